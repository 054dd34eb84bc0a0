// The autoplay driver (see Autoplay.h).
#include "Autoplay.h"

#include <fmt/core.h>

#include <memory>
#include <utility>

#include "GameSession.h"
#include "HotFix/Enum/GameConst.h"
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/UI/ConfirmPageView.h"
#include "HotFix/UI/DirectionsViewPage.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "HotFix/UI/ItemDetailPageView.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/UIMgr.h"
#include "StandIns.h"
#include "ui/Root.h"

namespace {

using HotFix::Enum::ItemType;
using HotFix::UI::ConfirmPageView;
using HotFix::UI::DirectionsViewPage;
using HotFix::UI::HomePageMgr;
using HotFix::UI::HomePageView;
using HotFix::UI::ItemDetailPageView;
using HotFix::UI::LoginPageView;

// One step of the loop's virtual clock in microseconds; presses are placed on multiples of it.
constexpr std::int64_t kFrame = engine::Loop::kVirtualFrameMicros;

// Passes a null view through as null, so callers need one test for both not made yet and not open.
template <class T>
T* IfOpen(T* view) {
  return view && view->UIViewOpenStatus == ::UIViewOpenStatus::Open ? view : nullptr;
}

// Keeps a pointer already found; only an empty slot costs a search.
template <class T>
void FindOnce(T*& view) {
  if (!view) view = Mgr::UIMgr::Instance().GetActive<T>();
}

// The first point of the frame grid at or after a time of the loop's real clock.
std::int64_t GridAtOrAfter(std::int64_t micros) {
  // Rounds up by integer division: with a step of 16667, 20000 becomes 33334, while 33334 stays as
  // it is.
  return (micros + kFrame - 1) / kFrame * kFrame;
}

// The card's use button on the board.
const ui::Widget* CardButton(const HomePageView& board, int itemType) {
  const auto& cards = board.m_UiComp.m_itemComp;
  switch (static_cast<ItemType>(itemType)) {
    case ItemType::JumpOver:
      return cards.m_jumpOverCard.m_useBtn.m_btn.get();
    case ItemType::RefreshItem:
      return cards.m_refreshCard.m_useBtn.m_btn.get();
    case ItemType::RemoveItem:
      return cards.m_removeCard.m_useBtn.m_btn.get();
    case ItemType::AddPointItem:
      return cards.m_addPointCard.m_useBtn.m_btn.get();
  }
  // An item type without a card gives null, which Tap turns into a Stuck end.
  return nullptr;
}

int CardCount(int itemType) {
  return HomePageMgr::Instance().GetItemCount(
      HotFix::Enum::ItemIdOf(static_cast<ItemType>(itemType)));
}

}  // namespace

// Hooks call back into this object, so it must stay at one address until the destructor removes
// them. The first press, the login, is due at the next grid point, and the wait limit starts with
// it.
Autoplay::Autoplay(GameSession& session, int rolls, std::uint64_t seed)
    : session_(session), loop_(session.Loop()), target_(rolls), random_(seed) {
  inputHook_ = loop_.AddHook(engine::HookPhase::Input, [this] { OnInputFrame(); });
  frameEndHook_ = loop_.AddHook(engine::HookPhase::Layout, [this] { OnFrameEnd(); });
  activity_ = loop_.AddActivity([this] { return WantsFrame(); });
  pressAt_ = GridAtOrAfter(Now());
  // The silent output remembers every sound for tests; a run of many rolls would only grow it.
  if (audio::HeadlessOutput* silent = FindStandIns().silentOutput) silent->SetRecording(false);
  StartWait();
}

void Autoplay::FindViews() {
  const std::size_t count = Mgr::UIMgr::Instance().ViewCount();
  // The stored count starts at SIZE_MAX, so the first call searches.
  if (count != views_.count) FindNewViews(count);
}

void Autoplay::FindNewViews(std::size_t count) {
  views_.count = count;
  FindOnce(views_.board);
  FindOnce(views_.confirm);
  FindOnce(views_.directions);
  FindOnce(views_.detail);
  FindOnce(views_.login);
}

HomePageView* Autoplay::Board() {
  return IfOpen(views_.board);
}
ConfirmPageView* Autoplay::Confirm() {
  return IfOpen(views_.confirm);
}
DirectionsViewPage* Autoplay::Directions() {
  return IfOpen(views_.directions);
}
ItemDetailPageView* Autoplay::Detail() {
  return IfOpen(views_.detail);
}
LoginPageView* Autoplay::Login() {
  return IfOpen(views_.login);
}

AdView* Autoplay::PlayingAd() {
  // While the service is not found the lookup is repeated; once found, the pointer is kept.
  if (!ads_) ads_ = FindStandIns().ads;
  return ads_ ? ads_->Playing() : nullptr;
}

// The callbacks capture this, so all three must leave the loop before the object goes.
Autoplay::~Autoplay() {
  loop_.RemoveHook(inputHook_);
  loop_.RemoveHook(frameEndHook_);
  loop_.RemoveHook(activity_);
}

Autoplay::Result Autoplay::Run() {
  const double frame = kFrame / 1e6;
  while (phase_ != Phase::Finished) {
    // The input hook ends the run when the deadline has passed; run the loop at least that far.
    double left = deadline_ - loop_.RealTime();
    // Runs one frame past the deadline, because the input hook ends the run only when the clock is
    // beyond it. With 400 s left it asks for 400 s plus a frame; a deadline moved meanwhile by
    // StartWait is picked up on the next pass.
    session_.RunFor(left > 0 ? left + frame : frame);
    // Finish also requests a quit, so the phase is tested first to tell the driver's own end from
    // a quit by the game.
    if (phase_ != Phase::Finished && loop_.QuitRequested())
      Finish(End::Stuck, "the game quit during autoplay");
  }
  return result_;
}

bool Autoplay::WantsFrame() const {
  // A press planned for later takes no frames until the one before it (its timer ends the jump).
  return phase_ != Phase::Finished && pressAt_ >= 0 && Now() + kFrame >= pressAt_;
}

void Autoplay::DueNow() {
  pressAt_ = GridAtOrAfter(Now());
}

void Autoplay::DueAt(std::int64_t micros) {
  pressAt_ = GridAtOrAfter(micros);
  const std::int64_t wake = pressAt_ - kFrame;
  // The timer's callback is empty: its only work is to stop the clock one frame early, where
  // WantsFrame takes over. If that moment is already past, WantsFrame holds now and no timer is
  // needed.
  if (wake > Now()) loop_.AddTimer(engine::TimeKind::Real, (wake - Now()) / 1e6, [] {});
}

void Autoplay::OnFrameEnd() {
  if (phase_ != Phase::Board) return;
  FindViews();
  HomePageView* board = Board();
  if (!board) return;
  // Comes before the early returns below, so the bomb totals stay current while a press is
  // pending.
  ObserveBomb(*board);
  // A press already planned stands; planning again would move it.
  if (pressAt_ >= 0) return;
  if (againCard_ >= 0) return DueNow();
  if (PlanAd() || PlanConfirm()) return;
  if (Directions() || Detail()) return DueNow();
  // Reached only once the confirm page is gone, since PlanConfirm returns true while it is open.
  if (tooLateAt_ >= 0) return DueAt(tooLateAt_);
  if (board->IsIdle()) DueNow();
}

bool Autoplay::PlanAd() {
  if (!PlayingAd()) {
    // Forgetting the plan when no ad plays lets the next ad get its own.
    ad_ = {};
    return false;
  }
  if (!ad_.seen) PlanNewAd();
  return true;
}

void Autoplay::PlanNewAd() {
  ad_.seen = true;
  ad_.close = Chance(kCloseAdPercent);
  // Drawn even when the ad will not be closed, so each ad takes the same number of random values.
  // A draw of 500 gives 1.0 + 3.5 * 0.5 = 2.75 s.
  ad_.closeAt = Now() + Between(kCloseAdEarliest, kCloseAdLatest);
  // An ad gets a full wait limit of its own, apart from the time already spent on the roll.
  StartWait();
  if (ad_.close) DueAt(ad_.closeAt);
}

bool Autoplay::PlanConfirm() {
  ConfirmPageView* page = Confirm();
  if (!page) {
    confirm_ = {};
    return false;
  }
  if (!confirm_.seen) PlanNewConfirm(*page);
  return true;
}

void Autoplay::PlanNewConfirm(const ConfirmPageView& page) {
  confirm_.seen = true;
  confirm_.confirm = Chance(kConfirmPercent);
  confirm_.confirmAt = Now() + Between(kConfirmEarliest, kConfirmLatest);
  const bool bomb = page.itemId == HotFix::Enum::GameConst::RemoveItemId;
  // The second chance is drawn only for a bomb left alone: 40% of the remaining 50%, so about one
  // bomb page in five is pressed too late.
  if (bomb && !confirm_.confirm && Chance(kTooLatePercent))
    tooLateAt_ = Now() + static_cast<std::int64_t>(kTooLateSeconds * 1e6);
  // Without a confirm no press is planned, and the page is left to time out.
  if (confirm_.confirm) DueAt(confirm_.confirmAt);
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
  if (pressAt_ < 0 || Now() < pressAt_) return;
  // Cleared before acting, because the action may set a new due time, as a missed login tap does.
  pressAt_ = -1;
  FindViews();
  if (phase_ == Phase::Login) {
    PressLogin();
    return;
  }
  if (HomePageView* board = Board()) Act(*board);
}

void Autoplay::Act(HomePageView& board) {
  // Checked before any tap, so a failed roll or move ends the run with its own message and not
  // with a later symptom.
  if (!board.PlayFault().empty()) {
    Finish(End::Stuck, board.PlayFault());
    return;
  }
  // Pop-ups are looked at afresh here, in the order OnFrameEnd uses, since the one a press was
  // planned for may have closed by now.
  if (AdView* ad = PlayingAd()) {
    if (ad_.close && Tap(ad->Ui().m_closeBtn.m_btn.get(), "the ad's close button")) {
      ++result_.adsClosed;
      ad_ = {};
    }
    return;
  }
  if (DirectionsViewPage* page = Directions()) {
    Tap(page->m_UiComp->m_directionsComp.m_closeBtn.m_btn.get(), "the directions' close button");
    return;
  }
  if (Detail()) {
    // The dark background, in a corner where the panel is not.
    ui::Root::Instance().OnPointerDown(1, 1);
    ui::Root::Instance().OnPointerUp(1, 1);
    return;
  }
  if (ConfirmPageView* page = Confirm()) {
    if (!confirm_.confirm) return;
    const int card = page->itemType;
    // Read before the tap, so that a drop in the count shows the card was really spent.
    const int before = CardCount(card);
    if (Tap(page->m_UiComp->m_confirmComp.m_confirmBtn.get(), "the confirm button")) {
      if (CardCount(card) < before) ++result_.cardsUsed;
      // The page may stay open after the tap; this stops a second confirm on it.
      confirm_.confirm = false;
    }
    return;
  }
  if (tooLateAt_ >= 0 && Now() >= tooLateAt_) {
    tooLateAt_ = -1;
    PressCard(board, static_cast<int>(ItemType::RemoveItem));
    return;
  }
  if (againCard_ >= 0) {
    // Emptied before the press, so a card is repeated once at most.
    PressCard(board, std::exchange(againCard_, -1));
    return;
  }
  if (board.IsIdle()) PlayIdle(board);
}

void Autoplay::PlayIdle(HomePageView& board) {
  // Tested on an idle board only, so the last roll has fully ended before the run counts as done.
  if (result_.rolls >= target_) {
    Finish(End::Done, {});
    return;
  }
  HomePageMgr& player = HomePageMgr::Instance();
  const auto& items = player.playerItemData();
  // Fragments are turned into dice before the dice are counted, so a player who can still make a
  // die is not taken to be out of them.
  if (items.ShaiZiBreakCount >= HomePageView::kFragmentsPerDie) {
    Tap(board.m_UiComp.m_rollBtnComp.m_btnComposite.m_btn.get(), "the composite button");
    return;
  }
  if (items.ShaiziCount <= 0) {
    if (result_.rollsToOutOfDice < 0) result_.rollsToOutOfDice = result_.rolls;
    // Read before the tap, which may change the count. The comparison is strict: a count equal to
    // the limit is not yet a refusal.
    const bool refused = player.adWatchCount() > HotFix::Enum::GameConst::OnceMaxWatchAd;
    Tap(board.m_UiComp.m_rollBtnComp.m_btnAd.m_btn.get(), "the ad button");
    if (refused) {
      Finish(End::OutOfDice,
             fmt::format("out of dice after {} of {} rolls and {} ads, past the ad limit",
                         result_.rolls, target_, player.adWatchCount()));
    } else {
      StartWait();
    }
    return;
  }
  // The chances are drawn one after another, so each applies to what the earlier ones left:
  // refresh comes up in 2% of 97%, and a roll follows in about 94% of idle turns.
  if (Chance(kAddPointPercent)) {
    PressCard(board, static_cast<int>(ItemType::AddPointItem));
    if (Chance(kTwicePercent)) againCard_ = static_cast<int>(ItemType::AddPointItem);
    return;
  }
  if (Chance(kRefreshPercent)) {
    PressCard(board, static_cast<int>(ItemType::RefreshItem));
    if (Chance(kTwicePercent)) againCard_ = static_cast<int>(ItemType::RefreshItem);
    return;
  }
  if (Chance(kMisplacedCardPercent)) {
    PressCard(board, static_cast<int>(Chance(50) ? ItemType::JumpOver : ItemType::RemoveItem));
    return;
  }
  PressRoll(board);
}

void Autoplay::PressLogin() {
  LoginPageView* login = Login();
  if (!login || !login->m_UiComp || !login->m_UiComp->m_loginBtn) {
    Finish(End::Stuck, "the login page with its button is not open");
    return;
  }
  const ui::Widget& button = *login->m_UiComp->m_loginBtn;
  // Does not go through Tap, because a miss must plan its own retry: OnFrameEnd plans nothing
  // during the login phase.
  if (ui::Root::Instance().Tap(button) != &button) {
    if (++missedTaps_ >= kMaxMissedTaps)
      Finish(End::Stuck, "a tap at the login button does not reach it");
    // The added microsecond forces a later grid point; Now() may lie on the grid and would
    // otherwise be returned itself.
    pressAt_ = GridAtOrAfter(Now() + 1);
    return;
  }
  missedTaps_ = 0;
  phase_ = Phase::Board;
  // The board gets a full wait limit to open.
  StartWait();
}

void Autoplay::PressRoll(HomePageView& board) {
  const ui::Widget* button = board.m_UiComp.m_rollBtnComp.m_btnRoll.m_btn.get();
  if (!button) {
    Finish(End::Stuck, "the home page has no roll button");
    return;
  }
  if (!Tap(button, "the roll button")) return;
  ++result_.rolls;
  StartWait();
}

void Autoplay::PressCard(HomePageView& board, int itemType) {
  const int before = CardCount(itemType);
  // The order matters: the count is read again only after the tap has reached the card. A refused
  // card leaves it unchanged and is not counted.
  if (Tap(CardButton(board, itemType), "a card") && CardCount(itemType) < before)
    ++result_.cardsUsed;
}

void Autoplay::ObserveBomb(const HomePageView& board) {
  // The board keeps running totals, so they are copied, not added.
  result_.bombsDefused = board.bombsDefused;
  result_.bombsExploded = board.bombsExploded;
}

bool Autoplay::Tap(const ui::Widget* widget, const char* what) {
  if (!widget) {
    Finish(End::Stuck, fmt::format("the game has no {}", what));
    return false;
  }
  if (ui::Root::Instance().Tap(*widget) != widget) {
    if (++missedTaps_ >= kMaxMissedTaps)
      Finish(End::Stuck,
             fmt::format("{} taps in a row at {} reached something else", kMaxMissedTaps, what));
    return false;
  }
  // Any hit resets the count, so only misses in a row end the run.
  missedTaps_ = 0;
  return true;
}

void Autoplay::Finish(End end, std::string message) {
  // Once this is set, both hooks return at once and no more frames are asked for; the quit request
  // then lets Run leave the loop.
  phase_ = Phase::Finished;
  result_.end = end;
  result_.message = std::move(message);
  loop_.RequestQuit();
}

Autoplay::Counters Autoplay::ReadCounters() {
  auto& player = HomePageMgr::Instance();
  // Filled by position, so the order must match the fields of Counters.
  return {player.playerData().Turns, player.playerData().Coins, player.playerItemData().ShaiziCount,
          player.playerData().MapId, player.adWatchCount()};
}

std::string Autoplay::Summary(const Result& r, const Counters& c) {
  return fmt::format(
      "autoplay: {} rolls, {} laps, {} coins, {} dice left, map {}, {} cards used, {} bombs "
      "defused, {} exploded, {} ads watched ({} closed early)",
      r.rolls, c.laps, c.coins, c.dice, c.map, r.cardsUsed, r.bombsDefused, r.bombsExploded,
      c.adsWatched, r.adsClosed);
}
