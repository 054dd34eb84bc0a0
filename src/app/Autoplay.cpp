// The autoplay driver (see Autoplay.h).
#include "Autoplay.h"

#include <fmt/core.h>

#include <memory>
#include <utility>

#include "GameSession.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/UIMgr.h"
#include "ui/Root.h"

namespace {

using HotFix::UI::HomePageView;
using HotFix::UI::LoginPageView;

template <class View>
bool BoardIdle(View& view) {
  if constexpr (requires { view.IsIdle(); })
    return view.IsIdle();
  else
    return false;
}

template <class View>
ui::Widget* RollButton(View& view) {
  if constexpr (requires { view.m_UiComp.m_rollBtnComp.m_btnRoll.m_btn; })
    return std::to_address(view.m_UiComp.m_rollBtnComp.m_btnRoll.m_btn);
  else
    return nullptr;
}

HomePageView* OpenBoard() {
  return Mgr::UIMgr::Instance().GetActivePanel<HomePageView>();
}

}  // namespace

Autoplay::Autoplay(GameSession& session, int rolls)
    : session_(session), loop_(session.Loop()), target_(rolls) {
  inputHook_ = loop_.AddHook(engine::HookPhase::Input, [this] { OnInputFrame(); });
  activity_ = loop_.AddActivity([this] { return WantsFrame(); });
  StartWait();
}

Autoplay::~Autoplay() {
  loop_.RemoveHook(inputHook_);
  loop_.RemoveHook(activity_);
}

Autoplay::Result Autoplay::Run() {
  const double frame = engine::Loop::kVirtualFrameMicros / 1e6;
  while (phase_ != Phase::Finished) {
    // The input hook ends the run when the deadline has passed; run the loop at least that far.
    double left = deadline_ - loop_.RealTime();
    session_.RunFor(left > 0 ? left + frame : frame);
    if (phase_ != Phase::Finished && loop_.QuitRequested())
      Finish(End::Stuck, "the game quit during autoplay");
  }
  return result_;
}

bool Autoplay::WantsFrame() const {
  if (phase_ == Phase::Login) return true;
  if (phase_ != Phase::Board) return false;
  HomePageView* board = OpenBoard();
  return board && BoardIdle(*board);
}

void Autoplay::OnInputFrame() {
  if (phase_ == Phase::Finished) return;
  if (loop_.RealTime() > deadline_) {
    Finish(
        End::Stuck,
        result_.rolls == 0
            ? fmt::format("the board was not open and idle {} s after the start", kWaitLimitSeconds)
            : fmt::format("roll {} did not end within {} s", result_.rolls, kWaitLimitSeconds));
    return;
  }
  if (phase_ == Phase::Login) {
    PressLogin();
    return;
  }
  HomePageView* board = OpenBoard();
  if (!board || !BoardIdle(*board)) return;
  if (result_.rolls >= target_) {
    Finish(End::Done, {});
    return;
  }
  if (HotFix::UI::HomePageMgr::Instance().playerItemData().ShaiziCount <= 0) {
    Finish(End::OutOfDice, fmt::format("out of dice after {} of {} rolls", result_.rolls, target_));
    return;
  }
  PressRoll();
}

void Autoplay::PressLogin() {
  LoginPageView* login = Mgr::UIMgr::Instance().GetActivePanel<LoginPageView>();
  if (!login || !login->m_UiComp || !login->m_UiComp->m_loginBtn) {
    Finish(End::Stuck, "the login page with its button is not open");
    return;
  }
  const ui::Widget& button = *login->m_UiComp->m_loginBtn;
  if (ui::Root::Instance().Tap(button) != &button) {
    if (++missedTaps_ >= kMaxMissedTaps)
      Finish(End::Stuck, "a tap at the login button does not reach it");
    return;
  }
  missedTaps_ = 0;
  phase_ = Phase::Board;
  StartWait();
}

void Autoplay::PressRoll() {
  HomePageView* board = OpenBoard();
  ui::Widget* button = board ? RollButton(*board) : nullptr;
  if (!button) {
    Finish(End::Stuck, "the home page has no roll button");
    return;
  }
  // A pop-up over the board takes the tap (its background closes it, as for a player).
  if (ui::Root::Instance().Tap(*button) != button) {
    if (++missedTaps_ >= kMaxMissedTaps)
      Finish(End::Stuck, fmt::format("{} taps in a row at the roll button reached something else",
                                     kMaxMissedTaps));
    return;
  }
  missedTaps_ = 0;
  ++result_.rolls;
  StartWait();
}

void Autoplay::Finish(End end, std::string message) {
  phase_ = Phase::Finished;
  result_.end = end;
  result_.message = std::move(message);
  loop_.RequestQuit();
}

Autoplay::Counters Autoplay::ReadCounters() {
  auto& player = HotFix::UI::HomePageMgr::Instance();
  return {player.playerData().Turns, player.playerData().Coins, player.playerItemData().ShaiziCount,
          player.playerData().MapId};
}

std::string Autoplay::Summary(int rolls, const Counters& c) {
  return fmt::format("autoplay: {} rolls, {} laps, {} coins, {} dice left, map {}", rolls, c.laps,
                     c.coins, c.dice, c.map);
}
