// The main loop: one frame at a time, on one thread, with a game clock and a real clock.
//
// One frame (Step) does, in this order:
//
//   input hooks                       window events, pointer input
//   start hooks                       behaviours created since the last frame are told they started
//   frame-stepped routines            NextFrame / WaitSeconds / WaitRealSeconds waits that are due
//   timers and task continuations     Delay waits, one-shot callback timers, posted continuations
//   tween hooks                       position, scale and alpha tweens
//   layout hooks
//   render hooks
//
// Clocks. Game time is scaled by TimeScale() and stands still while paused; real time never does.
// With ClockMode::Wall both follow the wall clock; with ClockMode::Virtual nothing moves until a
// test or the simulator calls Advance or RunFor, which jumps straight to the next due wait when no
// frame work is pending. The same game code runs under both: nothing outside this file reads the
// wall clock or sleeps.
//
// Cancellation. Every coroutine wait is registered here together with the routine host that was
// current when it began. Cancelling a host (a behaviour being destroyed) or destroying the loop
// resumes those waits with TaskCancelled, so every coroutine frame unwinds and nothing leaks.
//
// Everything here is main thread only. An idle frame allocates nothing.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_set>
#include <vector>

namespace engine {

enum class ClockMode { Virtual, Wall };
enum class TimeKind { Game, Real };
enum class HookPhase { Input, Start, Tweens, Layout, Render };

// Set on a wait that was cancelled; the awaiting coroutine then throws TaskCancelled.
struct WaitState {
  bool cancelled = false;
};

class Loop {
 public:
  using HookId = std::uint64_t;
  using TimerId = std::uint64_t;
  using HostId = std::uint64_t;
  static constexpr HostId kNoHost = 0;
  // Frame length of the virtual clock while something moves.
  static constexpr std::int64_t kVirtualFrameMicros = 16'667;
  // Longest game-time step one wall-clock frame may take, so a stall does not warp the game; real
  // time always follows the wall clock.
  static constexpr std::int64_t kMaxWallFrameMicros = 250'000;

  explicit Loop(ClockMode mode = ClockMode::Virtual);
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // The loop of the running game. Aborts with a message when there is none (a programming error).
  static Loop& Main();
  static Loop* MainOrNull();

  ClockMode Mode() const { return mode_; }
  // A number no other loop of this process had: a new loop may reuse an old one's address, so
  // layers that attach to "the current loop" compare this instead.
  std::uint64_t Serial() const { return serial_; }

  // --- frames -----------------------------------------------------------------------------
  void Step();                   // one frame; virtual clock: advances by nothing
  void Advance(double seconds);  // virtual clock only: moves time on, frame by frame
  void RunFor(double seconds) { Advance(seconds); }
  // Wall clock: frames until RequestQuit; between frames with nothing moving, the idle wait is
  // asked to block for at most the time to the next due wait (or until input arrives).
  void RunUntilQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void SetIdleWait(std::function<void(double maxSeconds)> wait) { idleWait_ = std::move(wait); }
  std::uint64_t FrameCount() const { return frameCount_; }

  // --- clocks -----------------------------------------------------------------------------
  double GameTime() const { return gameMicros_ / 1e6; }
  double RealTime() const { return realMicros_ / 1e6; }
  double DeltaTime() const { return deltaGameMicros_ / 1e6; }
  double RealDeltaTime() const { return deltaRealMicros_ / 1e6; }
  std::int64_t NowMicros(TimeKind kind) const {
    return kind == TimeKind::Game ? gameMicros_ : realMicros_;
  }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }

  // --- hooks of the layers above ------------------------------------------------------------
  HookId AddHook(HookPhase phase, std::function<void()> hook);
  void RemoveHook(HookId id);
  // A predicate that says "something moves": the virtual clock then steps frame by frame.
  HookId AddActivity(std::function<bool()> busy);

  // --- one-shot callback timers -------------------------------------------------------------
  TimerId AddTimer(TimeKind kind, double delaySeconds, std::function<void()> callback);
  bool CancelTimer(TimerId id);
  bool TimerPending(TimerId id) const;
  // Runs callback in the timers phase of this frame (if not yet reached) or the next one.
  void Post(std::function<void()> callback) { AddTimer(TimeKind::Real, 0, std::move(callback)); }

  // --- coroutine waits (used by the awaitables of Task.h) -------------------------------------
  enum class WaitPhase { Routines, Timers };
  void WaitUntil(WaitPhase phase, TimeKind kind, std::int64_t dueMicros, std::coroutine_handle<> h,
                 WaitState* state);
  void WaitNextFrame(std::coroutine_handle<> h, WaitState* state);
  // Waits parked under a key until Release(key) makes them due.
  void Park(std::uint64_t key, std::coroutine_handle<> h, WaitState* state);
  void Release(std::uint64_t key);
  void CancelParked(std::uint64_t key);
  std::uint64_t NewParkKey() { return ++nextParkKey_; }

  // The routine host of the code that runs now; waits begun now belong to it.
  HostId CurrentHost() const { return currentHost_; }
  HostId NewHost() { return ++nextHost_; }
  // Runs fn with host as the current host (a behaviour starting its routine).
  void RunAsHost(HostId host, const std::function<void()>& fn);
  // Resumes every wait of host with TaskCancelled; waits that host begins meanwhile cancel at once.
  void CancelHost(HostId host);
  // True when a wait begun now must cancel at once (its host is being cancelled, or the loop ends).
  bool CancelsNow() const;

  std::size_t PendingWaits() const;
  bool HasFrameWork() const;

 private:
  struct Entry {
    std::coroutine_handle<> handle;
    WaitState* state = nullptr;
    HostId host = kNoHost;
    std::function<void()> callback;
    TimerId id = 0;
  };
  using Queue = std::multimap<std::pair<std::int64_t, std::uint64_t>, Entry>;

  Queue& QueueFor(WaitPhase phase, TimeKind kind);
  void RunDue(WaitPhase phase);
  void RunDueIn(Queue& queue, TimeKind kind, std::uint64_t seqLimit);
  void Resume(Entry& entry, bool cancelled);
  void RunHooks(HookPhase phase);
  void MoveClocks(std::int64_t realMicros, std::int64_t gameMicrosUnscaled);
  std::int64_t MicrosToNextDue() const;  // -1: nothing due at all
  void CancelEverything();

  ClockMode mode_;
  std::uint64_t serial_;
  std::int64_t gameMicros_ = 0, realMicros_ = 0, deltaGameMicros_ = 0, deltaRealMicros_ = 0;
  std::int64_t wallOrigin_ = 0, lastWallMicros_ = 0;
  float timeScale_ = 1.0f;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool ending_ = false;
  std::uint64_t frameCount_ = 0;

  Queue queues_[2][2];
  std::vector<Entry> nextFrame_, nextFrameSwap_;
  std::map<std::uint64_t, std::vector<Entry>> parked_;
  struct TimerPlace {
    Queue* queue;
    std::pair<std::int64_t, std::uint64_t> key;
  };
  std::map<TimerId, TimerPlace> timers_;
  std::uint64_t seq_ = 0, nextTimer_ = 0, nextParkKey_ = 0, nextHook_ = 0;
  HostId nextHost_ = 0, currentHost_ = kNoHost;
  std::unordered_set<HostId> cancelling_;

  struct Hook {
    HookId id;
    HookPhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  std::vector<std::pair<HookId, std::function<bool()>>> activities_;
  std::function<void(double)> idleWait_;
};

}  // namespace engine
