// The confirm page: its opening, the countdown routine, the closing timer and the two buttons.
#include "HotFix/UI/ConfirmPageView.h"

#include <any>
#include <stdexcept>
#include <string>

#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/UIMgr.h"
#include "Utils/RoutineHost.h"
#include "Utils/UIUtils.h"
#include "engine/Log.h"
#include "ui/Root.h"

namespace HotFix::UI {

// Offers one card in a popup and closes itself if the player does nothing. OnShow ends whatever an
// earlier opening left running, fills the page through InitView, which also arms the closing
// timer, then starts CutTime on the routine host. The timer, the countdown and both buttons all
// end in the same Close call. EndOpening makes the two clocks harmless by changing the opening
// number and cancelling the timer.
ConfirmPageView::ConfirmPageView() {
  CreateWindow("HomePage", HomePageComp::UI_ConfirmPage::kComponent, false);
  UIViewType = UIViewTypeEnum::Popup;
}

void ConfirmPageView::InitElements() {
  m_UiComp = std::make_unique<HomePageComp::UI_ConfirmPage>(WndComp);
}

void ConfirmPageView::OnShow(const UIViewParams& parameters) {
  itemId = std::any_cast<int>(parameters.at(0));
  EndOpening();
  countdown_->waitTime = kWaitSeconds;
  // With 3 as the jump-over card's id, item 3 gives 0 and item 5 gives 2; OnUseItem compares this
  // with the ItemType values.
  itemType = itemId - Enum::ItemIdOf(Enum::ItemType::JumpOver);
  trace_.Opened();
  InitView();
  RoutineHost* host = RoutineHost::Current();
  if (!host) throw std::logic_error("ConfirmPageView: the countdown needs the running game");
  host->StartRoutine([this] { return CutTime(); });
}

void ConfirmPageView::OnHide() {
  EndOpening();
  trace_.Closed();
}

void ConfirmPageView::EndOpening() {
  // A CutTime still in its wait finds a number other than its own when it wakes, and returns.
  ++countdown_->opening;
  if (closeTimer_) ui::Timers::Cancel(closeTimer_);
  closeTimer_ = 0;
}

void ConfirmPageView::InitView() {
  const HomePageComp::UI_ConfirmComp& comp = m_UiComp->m_confirmComp;
  if (comp.m_cancelBtn) comp.m_cancelBtn->SetClickHandler([this] { OnCloseClick(); });
  if (comp.m_confirmBtn) comp.m_confirmBtn->SetClickHandler([this] { OnUseItem(); });
  const Data::RollItemData* item =
      Mgr::DataMgr::Instance().CfgTables().RollItem.GetOrDefault(itemId);
  if (!item)
    engine::Log::Error("HotFix.UI.ConfirmPageView: rollitem has no item " + std::to_string(itemId));
  if (comp.m_cardItem.m_itemIcon)
    comp.m_cardItem.m_itemIcon->SetUrl(
        item ? UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, item->Icon) : "");
  if (comp.m_cardItem.m_count)
    comp.m_cardItem.m_count->SetText(std::to_string(HomePageMgr::Instance().GetItemCount(itemId)));
  closeTimer_ = ui::Timers::CallLater(kCloseSeconds, [this] {
    // The timer has fired, so its id is dropped before the close leads to EndOpening, which would
    // otherwise cancel a spent id.
    closeTimer_ = 0;
    OnCloseClick();
  });
}

engine::Task<void> ConfirmPageView::CutTime() {
  // Only shared state is touched after the first wait: the view may be closed by then.
  std::shared_ptr<Countdown> countdown = countdown_;
  std::shared_ptr<ui::TextField> timerText = m_UiComp->m_confirmComp.m_timerText;
  const std::uint64_t opening = countdown->opening;
  for (;;) {
    // From 3 the text shows 3, 2 and 1 for a second each; the third wait brings the count to 0 and
    // the page closes.
    if (countdown->waitTime <= 0) {
      Mgr::UIMgr::Instance().Close<ConfirmPageView>(false);
      co_return;
    }
    if (timerText) timerText->SetText(std::to_string(countdown->waitTime) + kTimerSuffix);
    co_await engine::WaitSeconds{1.0};
    // This comes before the subtraction because the count is shared: an old routine would
    // otherwise take a second off the new opening.
    if (countdown->opening != opening) co_return;
    countdown->waitTime -= 1;
  }
}

void ConfirmPageView::OnUseItem() {
  using Enum::ItemType;
  // Any other item type raises no event, but the page still closes.
  if (itemType == static_cast<int>(ItemType::RemoveItem))
    ui::Root::Instance().DispatchEvent(Enum::GameEvents::UseRemoveItem);
  else if (itemType == static_cast<int>(ItemType::JumpOver))
    ui::Root::Instance().DispatchEvent(Enum::GameEvents::UseJumpOverItem);
  OnCloseClick();
}

void ConfirmPageView::OnCloseClick() {
  Mgr::UIMgr::Instance().Close<ConfirmPageView>(false);
}

}  // namespace HotFix::UI
