// The main loop: one frame at a time, on one thread, with a game clock and a real clock, run as a
// discrete-event clock: waits, timers and the ends of tweens are events with a due time, and a
// frame runs every event due by its end in the order of the due times, each with the clocks
// reading its own due time. Frames only decide when input is read and the screen drawn, so a
// chain of waits never drifts to frame boundaries.
//
// One frame from the clocks' readings (R0, G0) to its end (R1, G1) does, in this order:
//
//   input hooks                 window events, pointer input            clocks at (R0, G0)
//   start hooks                 behaviours created since the last frame are told they started
//   next-frame routines         NextFrame waits begun before this frame
//   events, earliest first      due WaitSeconds / WaitRealSeconds / Delay waits, one-shot
//                               timers, posted continuations and released Completions, and
//                               event sources (tween ends); each runs with the clocks moved to
//                               its due time, after the event sources were brought to that time;
//                               equal times run in the order they were begun; an event begun now
//                               and due by R1 / G1 runs in this frame too
//   clocks at (R1, G1)
//   tween hooks                 every tween evaluated at G1
//   layout hooks
//   commit hooks                what the frame changed is made to last (the save store writes
//                               the frame's saves) before any of it is drawn
//   render hooks
//
// Clocks. Game time is scaled by TimeScale() and stands still while paused; real time never does.
// With ClockMode::Wall both follow the wall clock (a frame ends at the wall clock's time). With
// ClockMode::Virtual nothing moves until a test or the simulator calls Advance or RunFor, which
// runs frames in one of two ways (VirtualStep):
//
//   Frames   while anything moves (an activity, a NextFrame wait, a moving event source such as a
//            running tween) frames end on the 16.667 ms grid of real time; with nothing moving
//            the clock jumps straight to the next event
//   Events   nothing is drawn between events: the clock jumps from event to event (the next due
//            wait, timer or tween end), and only activities and NextFrame waits make it step on
//            the frame grid; a roll of the dice then costs a few frames instead of hundreds
//
// Both ways run the same events in the same order at the same times; what happens at frame
// boundaries (input, start hooks, NextFrame routines, tween values between events) may fall up to
// one frame apart. The same game code runs under every mode: nothing outside this file reads the
// wall clock or sleeps.
//
// Cancellation. Every coroutine wait is registered here together with the routine host that was
// current when it began. Cancelling a host (a behaviour being destroyed) or destroying the loop
// resumes those waits with TaskCancelled, so every coroutine frame unwinds and nothing leaks.
//
// Everything here is main thread only. An idle frame (nothing due, nothing moving) allocates
// nothing.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

enum class ClockMode { Virtual, Wall };
// How Advance moves the virtual clock (see above).
enum class VirtualStep { Frames, Events };
enum class TimeKind { Game, Real };
// Render stays last: the loop counts its hooks by phase up to it.
enum class HookPhase { Input, Start, Tweens, Layout, Commit, Render };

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

  // Becomes the main loop until it goes; then the loop that was main before is main again.
  explicit Loop(ClockMode mode = ClockMode::Virtual, VirtualStep step = VirtualStep::Frames);
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // The loop of the running game. Aborts with a message when there is none (a programming error).
  static Loop& Main();
  static Loop* MainOrNull();

  ClockMode Mode() const { return mode_; }
  VirtualStep Stepping() const { return step_; }
  // Chooses how the virtual clock moves from the next Advance on.
  void SetStepping(VirtualStep step) { step_ = step; }
  // A number no other loop of this process had: a new loop may reuse an old one's address, so
  // layers that attach to "the current loop" compare this instead.
  std::uint64_t Serial() const { return serial_; }

  // --- frames -----------------------------------------------------------------------------
  void Step();                   // one frame; virtual clock: advances by nothing
  void Advance(double seconds);  // virtual clock only: moves time on, as Stepping() says
  void RunFor(double seconds) { Advance(seconds); }
  // Wall clock: frames until RequestQuit; between frames with nothing moving, the idle wait is
  // asked to block for at most the time to the next due wait (or until input arrives).
  void RunUntilQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void SetIdleWait(std::function<void(double maxSeconds)> wait) { idleWait_ = std::move(wait); }
  std::uint64_t FrameCount() const { return frameCount_; }
  // True when the frame under way (or the last one) may have changed what is on screen: it began
  // with frame work (HasFrameWork), resumed a NextFrame routine or ran an event. A display skips
  // drawing a frame that did not, unless its own input or window asked for it.
  bool FrameDidWork() const { return frameDidWork_; }
  // True from a frame's input hooks to the end of its layout hooks: work done now is followed, in
  // this frame, by the commit hooks. False between frames and in the commit and render hooks.
  bool BeforeCommit() const { return beforeCommit_; }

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
  // A predicate that says "something moves and needs every frame": the virtual clock then steps
  // frame by frame, whichever way it moves.
  HookId AddActivity(std::function<bool()> busy);

  // A layer whose work comes due at game times it knows in advance (the ends of tweens) and that
  // moves on screen in between. RemoveHook removes it.
  struct EventSource {
    // True while it moves on screen: the wall clock and the frame-stepped virtual clock then step
    // frames; the event-jumping clock does not.
    std::function<bool()> moving;
    // The earliest game time (micros) at which it has something to run, and the number of the
    // order it was begun in (NextOrder) to place it among events due at the same time; false
    // when nothing is due ever.
    std::function<bool(std::int64_t& dueGameMicros, std::uint64_t& order)> next;
    // Runs what next() named, with the game clock at that time.
    std::function<void()> run;
    // Brings it to the current clocks before any event runs (tweens evaluated at that time).
    std::function<void()> sync;
  };
  HookId AddEventSource(EventSource source);
  // A number that orders things begun now after everything begun before (waits, timers, tweens).
  std::uint64_t NextOrder() { return ++seq_; }

  // --- one-shot callback timers -------------------------------------------------------------
  TimerId AddTimer(TimeKind kind, double delaySeconds, std::function<void()> callback);
  bool CancelTimer(TimerId id);
  bool TimerPending(TimerId id) const;
  // Runs callback as an event due now: later in this frame when the frame's events are being run,
  // else in the next frame.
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
  // True when the next frame must come one frame later, not at the next event: an activity is
  // busy, a NextFrame wait is pending, or (wall clock and frame-stepped virtual clock) an event
  // source moves.
  bool HasFrameWork() const;

 private:
  struct Entry {
    std::coroutine_handle<> handle;
    WaitState* state = nullptr;
    HostId host = kNoHost;
    std::function<void()> callback;
    TimerId id = 0;
  };
  using Key = std::pair<std::int64_t, std::uint64_t>;  // due time, order begun (never equal)
  // A queue of waits, sorted latest first: the earliest is at the back, where it is taken from
  // and where new waits (mostly due soon) are put in. A vector keeps its room, so a wait costs no
  // allocation once the queue has grown to the session's usual size.
  struct Queue {
    std::vector<std::pair<Key, Entry>> items;
    bool empty() const { return items.empty(); }
    std::size_t size() const { return items.size(); }
    const Key& FirstKey() const { return items.back().first; }
    void Insert(Key key, Entry entry);
    // Takes the earliest wait out.
    Entry TakeFirst();
    // Takes the wait with this key out; false when there is none.
    bool Remove(const Key& key);
    // Moves every wait for which take(entry) holds, earliest first, to `out`.
    template <class Take>
    void MoveOut(std::vector<Entry>& out, Take take);
  };

  // The earliest event due by the end of the frame: a queue's first entry or a source.
  struct Due {
    std::int64_t realAt = 0;  // where it falls on the real clock (orders the two clocks' events)
    std::uint64_t order = 0;
    Queue* queue = nullptr;  // null: the event source `source`
    std::size_t source = 0;
    TimeKind kind = TimeKind::Real;
    std::int64_t micros = 0;  // its due time on its own clock
  };

  Queue& QueueFor(WaitPhase phase, TimeKind kind);
  // One frame that ends with the clocks at (endReal, endGame); frameWork: HasFrameWork() now.
  void Frame(std::int64_t endReal, std::int64_t endGame, bool frameWork);
  void RunEvents(std::int64_t endReal, std::int64_t endGame);
  // The earliest event due by (endReal, endGame) within the frame from (frameReal_, frameGame_).
  bool EarliestDue(std::int64_t endReal, std::int64_t endGame, Due& due);
  // The next event from now on: its due time on both clocks. False when there is none.
  bool NextEvent(std::int64_t& atReal, std::int64_t& atGame) const;
  void Resume(Entry& entry, bool cancelled);
  void RunHooks(HookPhase phase);
  std::int64_t MicrosToNextDue() const;  // real micros from now; -1: nothing due at all
  std::int64_t GameAfter(std::int64_t realMicros) const;  // game time after so much real time
  // The real micros a span of game micros takes at the time scale, rounded up.
  std::int64_t RealSpan(std::int64_t gameSpan) const;
  bool GameMoves() const { return !paused_ && timeScale_ > 0; }
  void CancelEverything();

  ClockMode mode_;
  VirtualStep step_;
  std::uint64_t serial_;
  Loop* previous_;                              // the main loop again when this one goes
  std::int64_t frameReal_ = 0, frameGame_ = 0;  // the clocks when the current frame began
  std::int64_t gameMicros_ = 0, realMicros_ = 0, deltaGameMicros_ = 0, deltaRealMicros_ = 0;
  std::int64_t lastWallMicros_ = 0;
  float timeScale_ = 1.0f;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool ending_ = false;
  std::uint64_t frameCount_ = 0;
  bool frameDidWork_ = false;
  bool beforeCommit_ = false;

  Queue queues_[2][2];
  std::vector<Entry> nextFrame_, nextFrameSwap_;
  std::map<std::uint64_t, std::vector<Entry>> parked_;
  struct TimerPlace {
    TimerId id;
    Queue* queue;
    Key key;
  };
  // The pending timers by id; ids only grow, so a new one goes at the end and the list stays
  // sorted.
  std::vector<TimerPlace> timers_;
  // Where the timer is in timers_; timers_.size() when it is not pending.
  std::size_t TimerIndex(TimerId id) const;
  std::uint64_t seq_ = 0, nextTimer_ = 0, nextParkKey_ = 0, nextHook_ = 0;
  HostId nextHost_ = 0, currentHost_ = kNoHost;
  std::unordered_set<HostId> cancelling_;

  struct Hook {
    HookId id;
    // On the heap, so that a hook stays where it is while hooks added meanwhile move the list.
    std::unique_ptr<std::function<void()>> fn;
    bool removed = false;  // removed while hooks ran; taken out when they are done
  };
  // By phase, each in the order added: a phase runs its own list only.
  std::vector<Hook> hooks_[static_cast<std::size_t>(HookPhase::Render) + 1];
  // Hook lists being walked (a frame under way): a hook removed meanwhile is only marked, so that
  // no hook is destroyed while it runs, and none needs holding to be called.
  int walkingHooks_ = 0;
  bool hooksRemoved_ = false;
  void SweepRemovedHooks();
  std::vector<std::pair<HookId, std::function<bool()>>> activities_;
  struct Source {
    HookId id;
    // On the heap, so that a source stays where it is while sources added meanwhile move the list.
    std::unique_ptr<EventSource> fn;
    bool removed = false;  // removed while events ran; taken out when they are done
  };
  std::vector<Source> sources_;
  // Where in sources_ the ones with a next, a sync and a moving part are, in the order added: the
  // loop asks them before every event, and most sources have only one part.
  std::vector<std::size_t> nextSources_, syncSources_, movingSources_;
  void IndexSource(std::size_t i);  // adds sources_[i] to the lists
  void IndexSources();              // the lists made afresh after sources_ changed
  // Events being run: a source removed meanwhile is only marked, so that none is destroyed while
  // it runs and none needs holding to be called (the loop asks every source before every event).
  int walkingSources_ = 0;
  bool sourcesRemoved_ = false;
  void SweepRemovedSources();
  std::function<void(double)> idleWait_;
};

}  // namespace engine
