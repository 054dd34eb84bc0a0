// The home page, the board screen: a view of the "HomePage" package's "RollView" component,
// opened by the login button. This is the page's frame (window, package, open and close); the
// board and its bindings live in the board's own files.
#pragma once

#include "BaseUIView.h"

namespace HotFix::UI {

class HomePageView : public BaseUIView {
 public:
  HomePageView();
};

}  // namespace HotFix::UI
