// The autoplay driver of `rollgame play --headless --autoplay N`: the real game played through its
// real buttons, as a player's pointer would press them, with the seed choosing what the player
// does where a player would choose.
//
//   press the login button (a tap at its middle, through the UI root's pointer input)
//   every frame, in this order:
//     an ad plays: watch it to the end, or (now and then) tap its close button after a while
//     the directions page is open: tap its close button; the item detail page: tap its background
//     the confirm page offers a card: tap its confirm button at some moment of its three seconds,
//       or let it time out (about half each); a bomb that was let be is now and then defused too
//       late, with a tap on the board's remove-bomb card just after the page closed
//     the board is idle (its IsIdle()):
//       N rolls done: tap the coin counter (the exchange code of the run), Done
//       6 die fragments or more: tap the composite button
//       no dice: tap the ad button; when that is refused (past the ad limit): tap the coin
//         counter, OutOfDice
//       now and then: tap the add-point card or the refresh card (sometimes twice in a row, to
//         meet their refusals), or a reactive card where it does not work
//       else tap the roll button; a tap that reaches another widget counts as no roll
//
// The driver is a hook of the input phase of every frame, so its presses come where real pointer
// input comes, and an activity of the loop while it wants to press, so the virtual clock takes a
// frame (not a jump to the next timer) when a press is due; a planned tap's moment is marked with
// a timer, so the clock jumps to it instead of stepping frame by frame. It reads the game
// through the home page's IsIdle(), its bomb flags, the open pop-ups and the player's counters;
// it never calls a handler. Its choices come from its own generator seeded with --seed, so the
// game's random numbers are the game's alone and the same seed gives the same run.
//
// Every wait is bounded: a login, a roll or a pop-up that keeps the board busy for kWaitLimit
// seconds on the loop's clock ends the run with Stuck and a message, so a fault cannot hang a
// test. Main thread only.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/Loop.h"

class GameSession;
class AdView;
namespace ui {
class Widget;
}
namespace HotFix::UI {
class HomePageView;
}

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
    double openedAt = 0;
    bool confirm = false;
    double confirmAt = 0;
  };
  struct AdPlan {
    bool seen = false;
    bool close = false;
    double closeAt = 0;
  };

  void OnInputFrame();
  bool WantsFrame() const;
  // A timer that does nothing, so that the virtual clock stops at that time (game or real).
  void WakeAt(engine::TimeKind kind, double seconds);
  void PressLogin();
  // Each returns true when it acted this frame (or waits for its moment).
  bool HandleAd();
  bool HandleInfoPages();
  bool HandleConfirm(HotFix::UI::HomePageView& board);
  bool HandleTooLate(HotFix::UI::HomePageView& board);
  void PlayIdle(HotFix::UI::HomePageView& board);
  void PressRoll(HotFix::UI::HomePageView& board);
  void CopyExchangeCode(HotFix::UI::HomePageView& board);
  void PressCard(HotFix::UI::HomePageView& board, int itemType);
  void ObserveBomb(const HotFix::UI::HomePageView& board);
  // Taps a widget; false (and counts a miss) when the tap reached another one.
  bool Tap(const ui::Widget* widget, const char* what);
  bool Chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
  double Between(double low, double high) {
    return low + (high - low) * static_cast<double>(random_() % 1000) / 1000.0;
  }
  void Finish(End end, std::string message);
  void StartWait() { deadline_ = loop_.RealTime() + kWaitLimitSeconds; }

  GameSession& session_;
  engine::Loop& loop_;
  const int target_;
  std::mt19937_64 random_;
  Phase phase_ = Phase::Login;
  Result result_;
  int missedTaps_ = 0;
  double deadline_ = 0;
  ConfirmPlan confirm_;
  AdPlan ad_;
  double tooLateAt_ = -1;  // when to press the remove-bomb card too late; < 0 for never
  int againCard_ = -1;     // the card to press once more in the next frame; < 0 for none
  bool armed_ = false;     // the bomb flags seen at the last frame
  int lastBoomingState_ = 0;
  engine::Loop::HookId inputHook_ = 0, activity_ = 0;
};
