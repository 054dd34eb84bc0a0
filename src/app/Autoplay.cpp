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
#include "ShowAdsDesktop.h"
#include "TovaskAdMgr.h"
#include "ui/Root.h"

namespace {

using HotFix::Enum::ItemType;
using HotFix::UI::ConfirmPageView;
using HotFix::UI::DirectionsViewPage;
using HotFix::UI::HomePageMgr;
using HotFix::UI::HomePageView;
using HotFix::UI::ItemDetailPageView;
using HotFix::UI::LoginPageView;

HomePageView* OpenBoard() {
  return Mgr::UIMgr::Instance().GetActivePanel<HomePageView>();
}

AdView* PlayingAd(GameSession& session) {
  TovaskAdMgr* ads = session.Scene().FindBehaviour<TovaskAdMgr>();
  auto* service = ads ? dynamic_cast<ShowAdsDesktop*>(ads->Bridge()) : nullptr;
  return service ? service->Playing() : nullptr;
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
  return nullptr;
}

int CardCount(int itemType) {
  return HomePageMgr::Instance().GetItemCount(
      HotFix::Enum::ItemIdOf(static_cast<ItemType>(itemType)));
}

}  // namespace

Autoplay::Autoplay(GameSession& session, int rolls, std::uint64_t seed)
    : session_(session), loop_(session.Loop()), target_(rolls), random_(seed) {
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
  if (againCard_ >= 0) return true;
  // Waiting for the moment of a planned tap takes no frames: a wake-up timer ends the jump there.
  if (tooLateAt_ >= 0 && loop_.GameTime() >= tooLateAt_) return true;
  if (PlayingAd(session_)) return !ad_.seen || (ad_.close && loop_.RealTime() >= ad_.closeAt);
  auto& views = Mgr::UIMgr::Instance();
  if (views.CheckOpen<DirectionsViewPage>() || views.CheckOpen<ItemDetailPageView>()) return true;
  if (views.CheckOpen<ConfirmPageView>())
    return !confirm_.seen || (confirm_.confirm && loop_.GameTime() >= confirm_.confirmAt);
  HomePageView* board = OpenBoard();
  return board && board->IsIdle();
}

void Autoplay::WakeAt(engine::TimeKind kind, double seconds) {
  const double now = kind == engine::TimeKind::Game ? loop_.GameTime() : loop_.RealTime();
  loop_.AddTimer(kind, seconds > now ? seconds - now : 0, [] {});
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
  if (!board) return;
  ObserveBomb(*board);
  if (HandleAd() || HandleInfoPages() || HandleConfirm(*board) || HandleTooLate(*board)) return;
  if (againCard_ >= 0) {
    int card = std::exchange(againCard_, -1);
    PressCard(*board, card);
    return;
  }
  if (board->IsIdle()) PlayIdle(*board);
}

void Autoplay::PressLogin() {
  LoginPageView* login = Mgr::UIMgr::Instance().GetActivePanel<LoginPageView>();
  if (!login || !login->m_UiComp || !login->m_UiComp->m_loginBtn) {
    Finish(End::Stuck, "the login page with its button is not open");
    return;
  }
  if (!Tap(login->m_UiComp->m_loginBtn.get(), "the login button")) return;
  phase_ = Phase::Board;
  StartWait();
}

bool Autoplay::HandleAd() {
  AdView* ad = PlayingAd(session_);
  if (!ad) {
    ad_ = {};
    return false;
  }
  const double now = loop_.RealTime();
  if (!ad_.seen) {
    ad_.seen = true;
    ad_.close = Chance(kCloseAdPercent);
    ad_.closeAt = now + Between(kCloseAdEarliest, kCloseAdLatest);
    if (ad_.close) WakeAt(engine::TimeKind::Real, ad_.closeAt);
    StartWait();
  }
  if (ad_.close && now >= ad_.closeAt &&
      Tap(ad->Ui().m_closeBtn.m_btn.get(), "the ad's close button")) {
    ++result_.adsClosed;
    ad_ = {};
  }
  return true;
}

bool Autoplay::HandleInfoPages() {
  auto& views = Mgr::UIMgr::Instance();
  if (DirectionsViewPage* page = views.GetActivePanel<DirectionsViewPage>()) {
    Tap(page->m_UiComp->m_directionsComp.m_closeBtn.m_btn.get(), "the directions' close button");
    return true;
  }
  if (views.CheckOpen<ItemDetailPageView>()) {
    // The dark background, in a corner where the panel is not.
    ui::Root& root = ui::Root::Instance();
    root.OnPointerDown(1, 1);
    root.OnPointerUp(1, 1);
    return true;
  }
  return false;
}

bool Autoplay::HandleConfirm(HomePageView& board) {
  ConfirmPageView* page = Mgr::UIMgr::Instance().GetActivePanel<ConfirmPageView>();
  if (!page) {
    confirm_ = {};
    return false;
  }
  const double now = loop_.GameTime();
  if (!confirm_.seen) {
    confirm_.seen = true;
    confirm_.openedAt = now;
    confirm_.confirm = Chance(kConfirmPercent);
    confirm_.confirmAt = now + Between(kConfirmEarliest, kConfirmLatest);
    if (confirm_.confirm) WakeAt(engine::TimeKind::Game, confirm_.confirmAt);
    const bool bomb = page->itemId == HotFix::Enum::GameConst::RemoveItemId;
    if (bomb && !confirm_.confirm && Chance(kTooLatePercent)) {
      tooLateAt_ = now + kTooLateSeconds;
      WakeAt(engine::TimeKind::Game, tooLateAt_);
    }
  }
  if (confirm_.confirm && now >= confirm_.confirmAt) {
    const int card = page->itemType;
    const int before = CardCount(card);
    if (Tap(page->m_UiComp->m_confirmComp.m_confirmBtn.get(), "the confirm button")) {
      if (CardCount(card) < before) ++result_.cardsUsed;
      confirm_.confirm = false;
    }
  }
  (void)board;
  return true;
}

bool Autoplay::HandleTooLate(HomePageView& board) {
  if (tooLateAt_ < 0 || loop_.GameTime() < tooLateAt_) return false;
  tooLateAt_ = -1;
  PressCard(board, static_cast<int>(ItemType::RemoveItem));
  return true;
}

void Autoplay::PlayIdle(HomePageView& board) {
  if (result_.rolls >= target_) {
    CopyExchangeCode(board);
    Finish(End::Done, {});
    return;
  }
  auto& player = HomePageMgr::Instance();
  auto& items = player.playerItemData();
  if (items.ShaiZiBreakCount >= HomePageView::kFragmentsPerDie) {
    Tap(board.m_UiComp.m_rollBtnComp.m_btnComposite.m_btn.get(), "the composite button");
    return;
  }
  if (items.ShaiziCount <= 0) {
    const bool refused = player.adWatchCount() > HotFix::Enum::GameConst::OnceMaxWatchAd;
    Tap(board.m_UiComp.m_rollBtnComp.m_btnAd.m_btn.get(), "the ad button");
    if (refused) {
      CopyExchangeCode(board);
      Finish(End::OutOfDice, fmt::format("out of dice after {} of {} rolls and {} ads, past the "
                                         "ad limit",
                                         result_.rolls, target_, player.adWatchCount()));
    } else
      StartWait();
    return;
  }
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

void Autoplay::CopyExchangeCode(HomePageView& board) {
  Tap(board.m_UiComp.m_score.m_coinIcon.m_btn.get(), "the coin counter");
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
  if (Tap(CardButton(board, itemType), "a card") && CardCount(itemType) < before)
    ++result_.cardsUsed;
}

void Autoplay::ObserveBomb(const HomePageView& board) {
  if (armed_ && !board.readyBooming) {
    if (lastBoomingState_ == 1)
      ++result_.bombsExploded;
    else
      ++result_.bombsDefused;
  }
  armed_ = board.readyBooming;
  lastBoomingState_ = board.boomingState;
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
  missedTaps_ = 0;
  return true;
}

void Autoplay::Finish(End end, std::string message) {
  phase_ = Phase::Finished;
  result_.end = end;
  result_.message = std::move(message);
  loop_.RequestQuit();
}

Autoplay::Counters Autoplay::ReadCounters() {
  auto& player = HomePageMgr::Instance();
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
