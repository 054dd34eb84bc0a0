// The autoplay driver of `rollgame play --headless --autoplay N`: the real game played through its
// real buttons, as a player's pointer would press them.
//
//   press the login button (a tap at its middle, through the UI root's pointer input)
//   wait until the home page is open and idle
//   while fewer than N rolls were pressed:
//     wait until the home page is idle again
//     no dice left: stop early (OutOfDice)
//     tap the roll button; a tap that reaches another widget (a pop-up over the board) counts
//     as no roll, and the next idle frame tries again
//   wait until the home page is idle after the last roll: Done
//
// The driver is a hook of the input phase of every frame, so its presses come where real pointer
// input comes, and an activity of the loop while it wants to press, so the virtual clock takes
// one frame (not a jump to the next timer) between the view becoming idle and the press. It reads
// the game only through the home page's IsIdle() and the player's counters; it never calls a
// handler.
//
// Every wait is bounded: a login, a roll or a pop-up that keeps the board busy for kWaitLimit
// seconds on the loop's clock ends the run with Stuck and a message, so a fault cannot hang a
// test. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Loop.h"

class GameSession;

class Autoplay {
 public:
  // Longest wait on the loop's clock for the board to open or for one roll to end.
  static constexpr double kWaitLimitSeconds = 600;
  // Taps in a row that reach another widget than the button before the run gives up.
  static constexpr int kMaxMissedTaps = 100;

  enum class End { Done, OutOfDice, Stuck };
  struct Result {
    End end = End::Done;
    int rolls = 0;        // roll presses that reached the roll button
    std::string message;  // OutOfDice and Stuck: what happened, for the player
  };
  // The player's counters when the run stopped (a line for the summary).
  struct Counters {
    int laps = 0, coins = 0, dice = 0, map = 0;
  };

  // session must have started (its login page is open). rolls >= 1.
  Autoplay(GameSession& session, int rolls);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Runs the session's loop until the run ends (see the top of this file). The game is left
  // running: the caller shuts it down as after any run.
  Result Run();

  static Counters ReadCounters();
  // "autoplay: 2000 rolls, 57 laps, 9120 coins, 0 dice left, map 7"
  static std::string Summary(int rolls, const Counters& counters);

 private:
  enum class Phase { Login, Board, Finished };

  void OnInputFrame();
  bool WantsFrame() const;
  void PressLogin();
  void PressRoll();
  void Finish(End end, std::string message);
  void StartWait() { deadline_ = loop_.RealTime() + kWaitLimitSeconds; }

  GameSession& session_;
  engine::Loop& loop_;
  const int target_;
  Phase phase_ = Phase::Login;
  Result result_;
  int missedTaps_ = 0;
  double deadline_ = 0;
  engine::Loop::HookId inputHook_ = 0, activity_ = 0;
};
