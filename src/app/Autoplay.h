// The autoplay driver of `rollgame play --headless --autoplay N`: the real game played through its
// real buttons, as a player's pointer would press them, with its own generator (seeded with
// --seed) choosing where a player would choose.
//
//   press the login button (a tap at its middle, through the UI root's pointer input)
//   then, whenever something is to be done:
//     an ad plays: watch it to the end, or (now and then) tap its close button after a while
//     the directions page is open: tap its close button; the item detail page: its background
//     the confirm page offers a card: tap its confirm button at a moment of its three seconds, or
//       let it time out (about half each); a bomb that was let be is now and then defused too
//       late, with a tap on the board's remove-bomb card just after the page closed
//     the board is idle:
//       N rolls done: Done
//       6 die fragments or more: tap the composite button
//       no dice: tap the ad button; when that is refused (past the ad limit): OutOfDice
//       now and then: the add-point or the refresh card (sometimes twice in a row, to meet
//         their refusals), or a reactive card where it does not work
//       else tap the roll button; a tap that reaches another widget counts as no roll
//
// When presses come: the end of every frame (a layout hook) looks whether the board is idle, and
// if so the press falls due at the first point of the frame grid (16.667 ms steps of the loop's
// real clock) at or after that frame's end; the input hook of the frame that starts there
// presses, where a window's pointer input would come. While a press is due the driver is an
// activity of the loop, so the clock steps on the grid to it instead of jumping to the next timer;
// a press planned for later (a confirm at some moment of the page's countdown, an ad closed after a
// while) is a grid point marked with a timer, and the clock steps only from one frame before it.
// The board becomes idle at the same time on the frame-stepped and the event-jumping clock, so the
// presses, and everything after them, happen at the same times on both. The driver reads the game
// only through the home page's IsIdle() and the player's counters; it never calls a handler.
//
// Nothing grows with the number of rolls: the silent sound output of a headless run stops
// remembering the sounds it was asked for (a list only tests read). Every wait is bounded: a login,
// a roll or a pop-up that keeps the board busy for kWaitLimit seconds on the loop's clock ends the
// run with Stuck and a message, so a fault cannot hang a test. A roll, move or landing that failed
// (HomePageView::PlayFault, a table the board cannot play) ends it with Stuck and that failure
// too, so the run's exit status says it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "engine/Loop.h"

class GameSession;
namespace ui {
class Widget;
}
class AdView;
class ShowAdsDesktop;
namespace HotFix::UI {
class ConfirmPageView;
class DirectionsViewPage;
class HomePageView;
class ItemDetailPageView;
class LoginPageView;
}  // namespace HotFix::UI

class Autoplay {
 public:
  // Longest wait on the loop's clock for the board to open or for one roll to end.
  static constexpr double kWaitLimitSeconds = 600;
  // Taps in a row that reach another widget than the button before the run gives up.
  static constexpr int kMaxMissedTaps = 100;
  // Chances (in percent) of the player's choices.
  static constexpr int kConfirmPercent = 50;       // confirm the offered card
  static constexpr int kTooLatePercent = 40;       // a bomb let be: defuse it too late
  static constexpr int kCloseAdPercent = 20;       // close an ad early
  static constexpr int kAddPointPercent = 3;       // on an idle board, use the add-point card
  static constexpr int kRefreshPercent = 2;        // ... the refresh card
  static constexpr int kMisplacedCardPercent = 1;  // ... a reactive card where it does not work
  static constexpr int kTwicePercent = 35;         // press the same card again at once
  // The confirm button is pressed this long after the page opened, at the earliest and latest.
  static constexpr double kConfirmEarliest = 0.3, kConfirmLatest = 2.9;
  // A too-late removal comes this long after the confirm page opened (it closed at 3 s).
  static constexpr double kTooLateSeconds = 3.4;
  // An ad closed early is closed this long after it began, at the earliest and latest.
  static constexpr double kCloseAdEarliest = 1.0, kCloseAdLatest = 4.5;

  enum class End { Done, OutOfDice, Stuck };
  struct Result {
    End end = End::Done;
    int rolls = 0;        // roll presses that reached the roll button
    std::string message;  // OutOfDice and Stuck: what happened, for the player
    int cardsUsed = 0;    // card presses (board or confirm page) that spent or set a card
    int bombsDefused = 0, bombsExploded = 0;
    int adsClosed = 0;  // ads closed early (the rewarded ones are the player's adWatchCount)
    int rollsToOutOfDice =
        -1;  // rolls done when the board first stood idle without dice; -1: never
  };
  // The player's counters when the run stopped (a line for the summary).
  struct Counters {
    int laps = 0, coins = 0, dice = 0, map = 0, adsWatched = 0;
  };

  // session must have started (its login page is open). rolls >= 1.
  Autoplay(GameSession& session, int rolls, std::uint64_t seed = 0);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Runs the session's loop until the run ends (see the top of this file). The game is left
  // running: the caller shuts it down as after any run.
  Result Run();

  static Counters ReadCounters();
  // "autoplay: 2000 rolls, 57 laps, 9120 coins, 0 dice left, map 7, 31 cards used, 9 bombs
  // defused, 14 exploded, 40 ads watched (6 closed early)"
  static std::string Summary(const Result& result, const Counters& counters);

 private:
  enum class Phase { Login, Board, Finished };
  // What the player does with the confirm page that is open.
  struct ConfirmPlan {
    bool seen = false;
    bool confirm = false;
    std::int64_t confirmAt = 0;
  };
  struct AdPlan {
    bool seen = false;
    bool close = false;
    std::int64_t closeAt = 0;
  };

  void OnInputFrame();
  void OnFrameEnd();
  bool WantsFrame() const;
  // The press falls due at a grid point: at once (the next grid point) or at a planned time.
  void DueNow();
  void DueAt(std::int64_t micros);
  // Plans what to do with a pop-up that has just appeared; true when one is open.
  bool PlanAd();
  bool PlanConfirm();
  // The plans for a pop-up seen for the first time, apart from the checks made at every frame.
  [[gnu::cold]] void PlanNewAd();
  [[gnu::cold]] void PlanNewConfirm(const HotFix::UI::ConfirmPageView& page);
  void Act(HotFix::UI::HomePageView& board);
  void PlayIdle(HotFix::UI::HomePageView& board);
  void PressLogin();
  void PressRoll(HotFix::UI::HomePageView& board);
  void PressCard(HotFix::UI::HomePageView& board, int itemType);
  void ObserveBomb(const HotFix::UI::HomePageView& board);
  // Taps a widget; false (and counts a miss) when the tap reached another one.
  bool Tap(const ui::Widget* widget, const char* what);
  bool Chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
  std::int64_t Between(double low, double high) {
    return static_cast<std::int64_t>(
        (low + (high - low) * static_cast<double>(random_() % 1000) / 1000.0) * 1e6);
  }
  std::int64_t Now() const { return loop_.NowMicros(engine::TimeKind::Real); }
  void Finish(End end, std::string message);
  void StartWait() { deadline_ = loop_.RealTime() + kWaitLimitSeconds; }

  // The views the driver looks at, found when they are made rather than at every frame: a view
  // is made once in a session and stays (UIMgr::ViewCount), so a search is needed only for a
  // view not found yet and only after a new view was made. Each hook looks once, at its start:
  // within a hook the views are read only before its one tap, so no view can have been made
  // since. The accessors give each view as last found, and only while it is open.
  struct Views {
    std::size_t count = SIZE_MAX;  // UIMgr::ViewCount at the last search
    HotFix::UI::HomePageView* board = nullptr;
    HotFix::UI::ConfirmPageView* confirm = nullptr;
    HotFix::UI::DirectionsViewPage* directions = nullptr;
    HotFix::UI::ItemDetailPageView* detail = nullptr;
    HotFix::UI::LoginPageView* login = nullptr;
  };
  void FindViews();
  [[gnu::cold]] void FindNewViews(std::size_t count);
  HotFix::UI::HomePageView* Board();
  HotFix::UI::ConfirmPageView* Confirm();
  HotFix::UI::DirectionsViewPage* Directions();
  HotFix::UI::ItemDetailPageView* Detail();
  HotFix::UI::LoginPageView* Login();
  // The ad playing now, if any, through the desktop ad service (found once).
  AdView* PlayingAd();

  GameSession& session_;
  Views views_;
  ShowAdsDesktop* ads_ = nullptr;
  engine::Loop& loop_;
  const int target_;
  Phase phase_ = Phase::Login;
  Result result_;
  int missedTaps_ = 0;
  double deadline_ = 0;
  std::int64_t pressAt_ = -1;  // the loop's real time of the next press; -1: none due
  std::mt19937_64 random_;
  ConfirmPlan confirm_;
  AdPlan ad_;
  std::int64_t tooLateAt_ = -1;  // when to press the remove-bomb card too late; -1: never
  int againCard_ = -1;           // the card to press once more at the next press; -1: none
  engine::Loop::HookId inputHook_ = 0, frameEndHook_ = 0, activity_ = 0;
};
