// The confirm page: when the token lands where a reactive card would help (a go-back cell, a bomb
// cell), it offers that card for three seconds with its picture, the player's count, a confirm
// and a cancel button and the countdown "3秒后关闭". Confirming raises the event that makes the
// home page use the card ("UseJumpOverItem" or "UseRemoveItem"); the page itself neither checks
// nor spends anything. Cancelling or waiting closes the page and uses nothing.
//
// Opened with UIMgr::Open<ConfirmPageView>(false, {itemId}), itemId 3 (jump-over card) or 5
// (remove-bomb card). Each opening runs its own countdown (a routine of the root behaviour, one
// step per second of game time) and its own 3 s one-shot timer; both close the page when they run
// out. Closing the page ends that opening's countdown and cancels its timer, so an earlier
// opening can never close a later one, and a later opening always gets its full three seconds.
//
// Failure: a parameter list without an int first is a programming error (std::bad_any_cast or
// std::out_of_range from OnShow). An item id with no item record shows no picture and logs an
// error; the buttons still work. Main thread only; needs the routine host (Utils/RoutineHost.h) for
// the countdown.
#pragma once

#include <cstdint>
#include <memory>

#include "BaseUIView.h"
#include "HotFix/UI/PageTrace.h"
#include "HotFix/UI/UI_ConfirmPage.h"
#include "engine/Task.h"
#include "ui/Timer.h"

namespace HotFix::UI {

class ConfirmPageView : public BaseUIView {
 public:
  // Seconds on the countdown at each opening, and the one-shot timer's delay.
  static constexpr int kWaitSeconds = 3;
  static constexpr double kCloseSeconds = 3.0;
  // The countdown text follows the seconds left: "3秒后关闭".
  static constexpr const char* kTimerSuffix = "秒后关闭";

  ConfirmPageView();
  void InitElements() override;
  void OnShow(const UIViewParams& parameters) override;
  void OnHide() override;

  // Binds the buttons, shows the card and its count, arms the closing timer.
  void InitView();
  // The countdown of the current opening: shows the seconds left, closes the page at 0.
  engine::Task<void> CutTime();
  // Confirm: raises the offered card's event, then closes the page.
  void OnUseItem();
  // Cancel: closes the page without reopening the page below.
  void OnCloseClick();

  // Seconds left on the current opening's countdown.
  int waitTime() const { return countdown_->waitTime; }

  std::unique_ptr<HomePageComp::UI_ConfirmPage> m_UiComp;
  int itemId = 0;
  int itemType = 0;

 private:
  // Shared with the running countdown, which outlives neither its opening nor this view's use.
  struct Countdown {
    int waitTime = kWaitSeconds;
    std::uint64_t opening = 0;
  };
  void EndOpening();

  std::shared_ptr<Countdown> countdown_ = std::make_shared<Countdown>();
  ui::Timers::Id closeTimer_ = 0;
  PageTrace trace_{"ConfirmPage"};
};

}  // namespace HotFix::UI
