// The home page's window.
#include "HotFix/UI/HomePageView.h"

namespace HotFix::UI {

HomePageView::HomePageView() {
  CreateWindow("HomePage", "RollView", false);
}

}  // namespace HotFix::UI
