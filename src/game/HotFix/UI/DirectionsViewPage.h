// The directions page: how to play, over the home page, with a tick box "不再自动弹出" that is
// ticked at every opening. The home page opens it from its directions button and, unless the
// player left the box ticked the last time, when its opening animation ends. Closing it (the
// dark background or the close button) stores the box's state in PlayerData.noShowDirectionsView;
// the record reaches the disk with the next save of PlayerData.
//
// Opened with UIMgr::Open<DirectionsViewPage>(false, {}). Nothing here fails. Main thread only.
#pragma once

#include <memory>

#include "BaseUIView.h"
#include "HotFix/UI/PageTrace.h"
#include "HotFix/UI/UI_DirectionsView.h"

namespace HotFix::UI {

class DirectionsViewPage : public BaseUIView {
 public:
  DirectionsViewPage();
  void InitElements() override;
  void OnShow(const UIViewParams& parameters) override;
  void OnHide() override;

  // Ticks the box.
  void InitView();
  // Closes the page, then keeps the box's state as noShowDirectionsView.
  void OnCloseClick();

  std::unique_ptr<HomePageComp::UI_DirectionsView> m_UiComp;

 private:
  PageTrace trace_{"DirectionsView"};
};

}  // namespace HotFix::UI
