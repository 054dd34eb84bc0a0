// The directions page: its bindings, the tick box and its close.
#include "HotFix/UI/DirectionsViewPage.h"

#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/UIMgr.h"

namespace HotFix::UI {

// Gives a popup two ways to close and keeps its tick box's state on the way out. The dark
// background and the close button share one handler, OnCloseClick, which does the storing. OnHide
// only tells the trace, so a close by another route stores nothing.
DirectionsViewPage::DirectionsViewPage() {
  CreateWindow("HomePage", HomePageComp::UI_DirectionsView::kComponent, false);
  UIViewType = UIViewTypeEnum::Popup;
}

void DirectionsViewPage::InitElements() {
  m_UiComp = std::make_unique<HomePageComp::UI_DirectionsView>(WndComp);
  if (m_UiComp->m_blackBg) m_UiComp->m_blackBg->SetClickHandler([this] { OnCloseClick(); });
  if (const auto& close = m_UiComp->m_directionsComp.m_closeBtn.m_btn)
    close->SetClickHandler([this] { OnCloseClick(); });
}

void DirectionsViewPage::OnShow(const UIViewParams& parameters) {
  (void)parameters;
  trace_.Opened();
  InitView();
}

void DirectionsViewPage::OnHide() {
  trace_.Closed();
}

void DirectionsViewPage::InitView() {
  if (const auto& box = m_UiComp->m_directionsComp.m_checkBox) box->SetSelected(true);
}

void DirectionsViewPage::OnCloseClick() {
  Mgr::UIMgr::Instance().Close<DirectionsViewPage>(false);
  // The box is read after Close, so the bindings must still exist then.
  if (const auto& box = m_UiComp->m_directionsComp.m_checkBox)
    HomePageMgr::Instance().playerData().noShowDirectionsView = box->Selected();
}

}  // namespace HotFix::UI
