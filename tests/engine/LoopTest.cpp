// The frame order, the clocks and the one-shot timers of the main loop.
#include "engine/Loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Task.h"

using namespace engine;

// The hooks are added in a mixed order on purpose: the phase decides when each runs, not the order
// of adding. A waiting routine and a posted call show where resumed work falls, after Start and
// before Tweens.
TEST(Loop, OneFrameRunsThePhasesInOrder) {
  Loop loop;
  std::vector<std::string> order;
  loop.AddHook(HookPhase::Render, [&] { order.push_back("render"); });
  loop.AddHook(HookPhase::Tweens, [&] { order.push_back("tweens"); });
  loop.AddHook(HookPhase::Input, [&] { order.push_back("input"); });
  loop.AddHook(HookPhase::Layout, [&] { order.push_back("layout"); });
  loop.AddHook(HookPhase::Start, [&] { order.push_back("start"); });
  loop.AddHook(HookPhase::Commit, [&] { order.push_back("commit"); });
  auto routine = [&]() -> Task<void> {
    co_await NextFrame{};
    order.push_back("routine");
  };
  // Calling a routine runs it at once up to its first wait, so it is already waiting for a frame
  // when Step begins.
  Task<void> t = routine();
  loop.Post([&] { order.push_back("timer"); });
  loop.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"input", "start", "routine", "timer", "tweens",
                                             "layout", "commit", "render"}));
}

TEST(Loop, WorkBeforeTheCommitIsToldFromWhatComesAfterIt) {
  Loop loop;
  std::map<std::string, bool> before;
  // what is copied into the hook because it is a parameter of note and is gone by the time the
  // hook runs; before and loop outlive the hooks and are held by reference.
  auto note = [&](const char* what) { return [&, what] { before[what] = loop.BeforeCommit(); }; };
  loop.AddHook(HookPhase::Input, note("input"));
  loop.AddHook(HookPhase::Layout, note("layout"));
  loop.AddHook(HookPhase::Commit, note("commit"));
  loop.AddHook(HookPhase::Render, note("render"));
  loop.Post(note("event"));
  EXPECT_FALSE(loop.BeforeCommit());
  loop.Step();
  EXPECT_EQ(before, (std::map<std::string, bool>{{"input", true},
                                                 {"event", true},
                                                 {"layout", true},
                                                 {"commit", false},
                                                 {"render", false}}));
  EXPECT_FALSE(loop.BeforeCommit()) << "between frames";
}

TEST(Loop, AFrameCutShortByAThrowLeavesNothingWaitingForItsCommit) {
  Loop loop;
  bool committed = false;
  loop.AddHook(HookPhase::Commit, [&] { committed = true; });
  // The throw leaves through Step itself, so the rest of the frame, its commit included, never
  // runs.
  loop.Post([] { throw std::runtime_error("an event failed"); });
  EXPECT_THROW(loop.Step(), std::runtime_error);
  EXPECT_FALSE(committed);
  EXPECT_FALSE(loop.BeforeCommit()) << "what runs next must not wait for a commit";
}

TEST(Loop, AdvanceJumpsToTheNextDueTimerWhenNothingMoves) {
  Loop loop;
  double firedAt = -1;
  loop.AddTimer(TimeKind::Real, 3.0, [&] { firedAt = loop.RealTime(); });
  std::uint64_t before = loop.FrameCount();
  loop.Advance(10);
  EXPECT_DOUBLE_EQ(firedAt, 3.0);
  // Stepping 10 s at 60 frames a second would take about 600 frames; at most 3 shows that the
  // empty stretches were jumped over.
  EXPECT_LE(loop.FrameCount() - before, 3u);
  EXPECT_DOUBLE_EQ(loop.RealTime(), 10.0);
}

TEST(Loop, AdvanceStepsFrameByFrameWhileSomethingMoves) {
  Loop loop;
  bool moving = true;
  loop.AddActivity([&] { return moving; });
  loop.Advance(1.0);
  // One second is 60 frames; one more or less is allowed, since a sixtieth of a second is not a
  // whole number of micros.
  EXPECT_GE(loop.FrameCount(), 59u);
  EXPECT_LE(loop.FrameCount(), 61u);
}

TEST(Loop, CancelledTimerNeverFires) {
  Loop loop;
  bool fired = false;
  auto id = loop.AddTimer(TimeKind::Game, 1.0, [&] { fired = true; });
  EXPECT_TRUE(loop.TimerPending(id));
  EXPECT_TRUE(loop.CancelTimer(id));
  EXPECT_FALSE(loop.TimerPending(id));
  // The second cancel finds nothing left to cancel and says so, without being an error.
  EXPECT_FALSE(loop.CancelTimer(id));
  loop.Advance(2);
  EXPECT_FALSE(fired);
}

TEST(Loop, TimeScaleStretchesGameTimeOnly) {
  Loop loop;
  loop.SetTimeScale(0.5f);
  // The activity keeps the clock from jumping, so the scale is tried over some 120 frames: 2 s of
  // real time at 0.5 make 1 s of game time.
  loop.AddActivity([] { return true; });
  loop.Advance(2.0);
  EXPECT_NEAR(loop.RealTime(), 2.0, 1e-9);
  EXPECT_NEAR(loop.GameTime(), 1.0, 1e-3);
}

TEST(Loop, AHookMayRemoveItselfWhileHooksRun) {
  Loop loop;
  int a = 0, b = 0;
  // Declared before the hook that captures it by reference, because the id is known only when
  // AddHook returns, and is read only when the hook runs.
  Loop::HookId ida = 0;
  ida = loop.AddHook(HookPhase::Tweens, [&] {
    ++a;
    loop.RemoveHook(ida);
  });
  loop.AddHook(HookPhase::Tweens, [&] { ++b; });
  loop.Step();
  loop.Step();
  EXPECT_EQ(a, 1);
  // The second hook runs in both frames, so taking the first one out in the middle of the phase
  // did not make the loop skip its neighbour.
  EXPECT_EQ(b, 2);
}

TEST(Loop, AHookThatRemovesItselfMayStillUseWhatItHoldsAndIsGoneAfterTheFrame) {
  Loop loop;
  auto held = std::make_shared<std::string>("held");
  std::weak_ptr<std::string> seen = held;
  std::string used;
  Loop::HookId id = 0;
  // The hook owns a copy of held and reads it after removing itself. The loop must therefore keep
  // the function alive until it returns; destroying it inside RemoveHook would leave *held
  // pointing at freed memory.
  id = loop.AddHook(HookPhase::Layout, [&, held] {
    loop.RemoveHook(id);
    used = *held + " after removal";
  });
  // Now the hook's copy is the last owner, so seen expires exactly when the loop destroys the
  // hook.
  held.reset();
  loop.Step();
  EXPECT_EQ(used, "held after removal");
  EXPECT_TRUE(seen.expired()) << "the removed hook went with its phase";
  used.clear();
  loop.Step();
  EXPECT_EQ(used, "");
}

TEST(Loop, HooksAddedOrRemovedWhileAPhaseRunsKeepTheOrderOfEachPhase) {
  Loop loop;
  std::vector<std::string> order;
  Loop::HookId later = 0;
  loop.AddHook(HookPhase::Tweens, [&] {
    order.push_back("tweens 1");
    // The later hook is taken out before its turn in the running phase and so never runs at all.
    // The zero keeps the second frame from removing it again.
    if (later) {
      loop.RemoveHook(later);
      later = 0;
    }
  });
  later = loop.AddHook(HookPhase::Tweens, [&] { order.push_back("tweens removed"); });
  bool added = false;
  loop.AddHook(HookPhase::Tweens, [&] {
    order.push_back("tweens 3");
    // Without this the second frame would add the three hooks once more and the expected order
    // would grow.
    if (added) return;
    added = true;
    loop.AddHook(HookPhase::Tweens, [&] { order.push_back("tweens added"); });
    // The input phase of this frame is already over, so this hook first runs in the next one. The
    // hooks added to the running phase and to the later layout phase still run in this frame,
    // after those already there.
    loop.AddHook(HookPhase::Input, [&] { order.push_back("input added"); });
    loop.AddHook(HookPhase::Layout, [&] { order.push_back("layout added"); });
  });
  loop.AddHook(HookPhase::Layout, [&] { order.push_back("layout"); });
  loop.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"tweens 1", "tweens 3", "tweens added", "layout",
                                             "layout added"}));
  order.clear();
  loop.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"input added", "tweens 1", "tweens 3", "tweens added",
                                             "layout", "layout added"}));
}

TEST(Loop, CancellingAHostUnwindsItsWaitsOnly) {
  Loop loop;
  auto host = loop.NewHost();
  bool hostedCancelled = false, otherDone = false;
  auto hosted = [&]() -> Task<void> {
    try {
      // Delay counts in milliseconds, so both routines wait 1 s, and the Advance(1) at the end is
      // just enough for the one left over.
      co_await Delay(1000);
    } catch (const TaskCancelled&) {
      hostedCancelled = true;
      // Thrown on so that the task ends as Cancelled; swallowing it here would let the routine
      // finish as if its wait had been served.
      throw;
    }
  };
  auto other = [&]() -> Task<void> {
    co_await Delay(1000);
    otherDone = true;
  };
  Task<void> t1;
  // A wait begun inside RunAsHost belongs to that host. The other routine is started outside it,
  // and so the cancel passes it by.
  loop.RunAsHost(host, [&] { t1 = hosted(); });
  Task<void> t2 = other();
  loop.CancelHost(host);
  // Checked with no step in between: the routine is unwound before CancelHost returns.
  EXPECT_TRUE(hostedCancelled);
  EXPECT_EQ(t1.State(), TaskState::Cancelled);
  loop.Advance(1);
  EXPECT_TRUE(otherDone);
}

TEST(Loop, WallClockRealTimeFollowsALongStallWhileGameTimeIsCapped) {
  Loop loop(ClockMode::Wall);
  bool fired = false;
  loop.AddTimer(TimeKind::Real, 0.3, [&] { fired = true; });
  // Stalls past the 0.3 s timer before the first frame, so that a single step has to make up for
  // all of it.
  usleep(400'000);
  loop.Step();
  EXPECT_TRUE(fired) << "a real-time timer is due after 0.4 s of wall time, however long the frame";
  EXPECT_GE(loop.RealTime(), 0.4);
  // One frame adds at most kMaxWallFrameMicros to game time, however long the stall was. The 1e-9
  // allows for rounding in the division.
  EXPECT_LE(loop.GameTime(), Loop::kMaxWallFrameMicros / 1e6 + 1e-9);
}

TEST(Loop, EveryLoopHasItsOwnSerialEvenAtAReusedAddress) {
  std::uint64_t first;
  {
    // The second loop may well be placed where this one was, so an address cannot tell one loop
    // from the other; the serial has to.
    Loop a;
    first = a.Serial();
  }
  Loop b;
  EXPECT_NE(b.Serial(), first);
}

namespace {

// A stand-in for the tweens: things that end at known game times and move on screen until then.
class EndingThings {
 public:
  explicit EndingThings(Loop& loop) : loop_(loop) {
    // The loop asks moving whether frames are needed, next for the earliest end, and run to carry
    // it out. The functions keep this, so the object must not be moved and must live as long as
    // the loop steps.
    Loop::EventSource source;
    source.moving = [this] { return !ends_.empty(); };
    source.next = [this](std::int64_t& due, std::uint64_t& order) {
      // False means that nothing is due, and then due and order are left unset.
      if (ends_.empty()) return false;
      due = ends_.begin()->first.first;
      order = ends_.begin()->first.second;
      return true;
    };
    source.run = [this] {
      auto first = ends_.begin();
      // The callback is taken out and its entry erased before the call, because done may call
      // EndIn and change the map, and an end must not be offered twice.
      std::function<void()> done = std::move(first->second);
      ends_.erase(first);
      done();
    };
    loop.AddEventSource(std::move(source));
  }
  void EndIn(double seconds, std::function<void()> done) {
    // Rounded and not cut, so that a product just below a whole number does not lose a micro. An
    // end asked for in 0.25 s at 300000 is due at 550000.
    std::int64_t due = loop_.NowMicros(TimeKind::Game) + std::llround(seconds * 1e6);
    // The order number comes from the loop, so ends and timers due at the same micro can be put in
    // the order they were begun.
    ends_.emplace(std::make_pair(due, loop_.NextOrder()), std::move(done));
  }

 private:
  Loop& loop_;
  // Sorted by due time and then by order, which makes the first entry the next to end.
  std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> ends_;
};

struct ChainRun {
  std::vector<std::string> events;  // "what@game micros/real micros", in the order they ran
  std::uint64_t frames = 0;
};

// One chain of game and real waits, timers, a posted continuation, a completion and ending
// things, each begun by the one before, run for 3 s of virtual time.
ChainRun RunChain(VirtualStep step) {
  Loop loop(ClockMode::Virtual, step);
  ChainRun run;
  auto note = [&](const std::string& what) {
    run.events.push_back(what + "@" + std::to_string(loop.NowMicros(TimeKind::Game)) + "/" +
                         std::to_string(loop.NowMicros(TimeKind::Real)));
  };
  EndingThings things(loop);
  Completion landed;
  auto mover = [&]() -> Task<void> {
    co_await WaitSeconds(0.3);
    note("waited 0.3");
    // Due at 0.3 + 0.25 = 0.55 s, and the timer it starts at 0.55 + 0.05 = 0.6 s. The second wait
    // below is also due at 0.6 s but was begun at 0.3 s, before that timer, so it runs first.
    things.EndIn(0.25, [&] {
      note("move ended");
      loop.AddTimer(TimeKind::Game, 0.05, [&] {
        note("timer 0.05");
        landed.Fire();
      });
    });
    co_await WaitSeconds(0.3);
    note("waited 0.3 again");
  };
  auto follower = [&]() -> Task<void> {
    // Resumed at 0.6 s by the timer's Fire. From there the real wait ends at 0.61 s and the delay
    // at 0.617 s.
    co_await landed;
    note("landed");
    co_await WaitRealSeconds(0.01);
    note("real 0.01");
    co_await Delay(7);
    note("delay 7 ms");
    loop.Post([&] { note("posted"); });
    things.EndIn(0.4, [&] { note("second move ended"); });
    // Due at 1.017 s together with the second move, which was begun just before it and so ends
    // first.
    co_await WaitSeconds(0.4);
    note("waited 0.4 beside the move");
  };
  Task<void> a = mover();
  Task<void> b = follower();
  // Keeps something moving until 1.7 s, which makes the frame-stepped run take its frames. The
  // real timer below is due at the same moment on the other clock and was begun after it.
  things.EndIn(1.7, [&] { note("long move ended"); });
  loop.AddTimer(TimeKind::Real, 1.7, [&] { note("real timer 1.7"); });
  std::uint64_t before = loop.FrameCount();
  loop.RunFor(3);
  run.frames = loop.FrameCount() - before;
  return run;
}

}  // namespace

TEST(Loop, TheSameChainRunsInTheSameOrderAtTheSameTimesFrameSteppedAndEventJumping) {
  ChainRun frames = RunChain(VirtualStep::Frames);
  ChainRun events = RunChain(VirtualStep::Events);
  // The whole lists are compared, so both the order and the two clock readings of every event must
  // agree between the two ways of stepping.
  EXPECT_EQ(events.events, frames.events);
  ASSERT_EQ(frames.events.size(), 12u);
  EXPECT_EQ(frames.events[0], "waited 0.3@300000/300000");
  EXPECT_EQ(frames.events[1], "move ended@550000/550000") << "an end runs at its own time";
  EXPECT_EQ(frames.events[2], "waited 0.3 again@600000/600000")
      << "at equal times, what was begun first runs first";
  EXPECT_EQ(frames.events[3], "timer 0.05@600000/600000");
  EXPECT_EQ(frames.events[4], "landed@600000/600000") << "a completion resumes its waiter at once";
  // Movement lasts 1.7 s, which is about 102 frames at 60 a second.
  EXPECT_GT(frames.frames, 60u) << "frame-stepped: 60 frames a second while something moves";
  EXPECT_LT(events.frames, 20u) << "event-jumping: about one frame per event";
}

TEST(Loop, ChainedWaitsLandOnTheirDueTimesNotOnFrameBoundaries) {
  Loop loop;
  loop.AddActivity([] { return true; });
  std::vector<std::int64_t> at;
  auto chain = [&]() -> Task<void> {
    for (int i = 0; i < 10; ++i) {
      co_await WaitSeconds(0.1);
      at.push_back(loop.NowMicros(TimeKind::Game));
    }
  };
  Task<void> t = chain();
  loop.Advance(1.5);
  ASSERT_EQ(at.size(), 10u);
  // Each wait counts from the moment the last one was due: wait 4 ends at 500000. If waits resumed
  // at the end of a frame, the lateness would add up along the chain.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(at[i], (i + 1) * 100'000) << "wait " << i;
}

TEST(Loop, TheEventJumpingClockSkipsWhatMovesButStillStepsFramesForNextFrameWaits) {
  Loop loop(ClockMode::Virtual, VirtualStep::Events);
  EXPECT_EQ(loop.Stepping(), VirtualStep::Events);
  EndingThings things(loop);
  std::int64_t endedAt = -1;
  things.EndIn(0.5, [&] { endedAt = loop.NowMicros(TimeKind::Game); });
  std::uint64_t before = loop.FrameCount();
  loop.RunFor(10);
  EXPECT_EQ(endedAt, 500'000);
  // Something moves for the first 0.5 s, yet movement alone does not call for frames when the
  // clock jumps between events.
  EXPECT_LE(loop.FrameCount() - before, 3u);

  int polls = 0;
  auto poll = [&]() -> Task<void> {
    // 30 frames at 60 a second take half a second, well inside the second that is run.
    for (int i = 0; i < 30; ++i) {
      co_await NextFrame{};
      ++polls;
    }
  };
  Task<void> t = poll();
  loop.RunFor(1);
  EXPECT_EQ(polls, 30) << "a routine polling every frame still gets its frames";
}

TEST(Loop, SteppingCanBeChangedBetweenAdvances) {
  Loop loop;
  EXPECT_EQ(loop.Stepping(), VirtualStep::Frames);
  EndingThings things(loop);
  // Moves throughout both runs and ends in neither, so the difference in frame counts comes from
  // the stepping alone.
  things.EndIn(100, [] {});
  std::uint64_t before = loop.FrameCount();
  loop.RunFor(1);
  EXPECT_GE(loop.FrameCount() - before, 59u);
  loop.SetStepping(VirtualStep::Events);
  before = loop.FrameCount();
  loop.RunFor(1);
  EXPECT_LE(loop.FrameCount() - before, 1u);
}

TEST(Loop, AWaitBegunByAnEventAndDueWithinTheFrameRunsInThatFrame) {
  Loop loop;
  loop.AddActivity([] { return true; });
  std::vector<std::string> order;
  // The first is due at 1 ms and begins the second, due at 3 ms. Both fall inside one frame of
  // about 16.7 ms, so the loop has to look for due events again after each one it runs.
  loop.AddTimer(TimeKind::Game, 0.001, [&] {
    order.push_back("first");
    loop.AddTimer(TimeKind::Game, 0.002, [&] { order.push_back("second"); });
  });
  std::uint64_t before = loop.FrameCount();
  loop.Advance(Loop::kVirtualFrameMicros / 1e6);
  EXPECT_EQ(loop.FrameCount() - before, 1u);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(Loop, AFrameDidWorkOnlyWhenSomethingRanOrMoves) {
  Loop loop;
  loop.Step();
  EXPECT_FALSE(loop.FrameDidWork()) << "nothing due, nothing moving";
  loop.Post([] {});
  loop.Step();
  EXPECT_TRUE(loop.FrameDidWork()) << "an event ran";
  loop.Step();
  EXPECT_FALSE(loop.FrameDidWork());
  bool moving = true;
  loop.AddActivity([&] { return moving; });
  loop.Step();
  EXPECT_TRUE(loop.FrameDidWork()) << "something moves";
  // The movement is stopped so that the resumed routine is the only thing left that can count as
  // work.
  moving = false;
  auto routine = []() -> Task<void> { co_await NextFrame{}; };
  Task<void> t = routine();
  loop.Step();
  EXPECT_TRUE(loop.FrameDidWork()) << "a routine resumed";
}

TEST(Loop, ASourceRemovedWhileEventsRunIsNotAskedAgainAndTheOthersRunOnTime) {
  Loop loop(ClockMode::Virtual, VirtualStep::Events);
  int firstSyncs = 0, secondRuns = 0, selfRuns = 0;
  std::int64_t secondRanAt = -1;
  Loop::HookId first = 0, self = 0;
  Loop::EventSource a;
  // A source may leave out functions it does not need: this one has just sync, and the next has no
  // moving or sync.
  a.sync = [&] {
    ++firstSyncs;
    loop.RemoveHook(first);
  };
  first = loop.AddEventSource(std::move(a));
  // Ends once at 0.5 s, after the first source took itself off in the sync before its event.
  Loop::EventSource b;
  b.next = [&](std::int64_t& due, std::uint64_t& order) {
    due = 500'000;
    order = 1;
    // Once the event has run, nothing more is offered; otherwise the loop would be given the same
    // past event again.
    return secondRuns == 0;
  };
  b.run = [&] {
    ++secondRuns;
    secondRanAt = loop.NowMicros(TimeKind::Game);
  };
  loop.AddEventSource(std::move(b));
  // Takes itself off in its own run, and still reads what it holds.
  Loop::EventSource c;
  c.next = [&](std::int64_t& due, std::uint64_t& order) {
    due = 800'000;
    order = 2;
    // This goes on offering its event at 0.8 s, so a count of 1 run shows that the removal, and
    // not the source, ended it.
    return true;
  };
  // label is stored in the function itself and is read after the removal. A function destroyed too
  // early would give a wrong text or worse; the 100 makes a wrong text stand out in the count.
  c.run = [&, label = std::string("self")] {
    loop.RemoveHook(self);
    selfRuns += label == "self" ? 1 : 100;
  };
  self = loop.AddEventSource(std::move(c));
  loop.Advance(2);
  EXPECT_EQ(firstSyncs, 1) << "removed in its first sync, never asked again";
  EXPECT_EQ(secondRuns, 1);
  EXPECT_EQ(secondRanAt, 500'000);
  EXPECT_EQ(selfRuns, 1);
}

TEST(Loop, TimersFireByDueTimeThenByTheOrderAddedWithCancelledOnesLeftOut) {
  Loop loop;
  std::string fired;
  std::map<char, Loop::TimerId> ids;
  // Added out of due order, two pairs due at the same time.
  const std::pair<char, double> timers[] = {{'a', 3}, {'b', 1}, {'c', 2}, {'d', 1},
                                            {'e', 5}, {'f', 2}, {'g', 4}, {'h', 0.5}};
  for (auto [name, due] : timers)
    ids[name] = loop.AddTimer(TimeKind::Game, due, [&fired, name] { fired += name; });
  // The earliest, one in the middle and the latest.
  for (char name : {'h', 'c', 'e'}) EXPECT_TRUE(loop.CancelTimer(ids[name])) << name;
  // Eight were added and three cancelled; cancelled timers no longer count as waiting.
  EXPECT_EQ(loop.PendingWaits(), 5u);
  loop.Advance(1.5);
  // Both are due at 1 s, and b was added before d.
  EXPECT_EQ(fired, "bd");
  EXPECT_FALSE(loop.TimerPending(ids['b']));
  EXPECT_TRUE(loop.TimerPending(ids['f']));
  EXPECT_FALSE(loop.TimerPending(ids['c']));
  loop.Advance(10);
  // Of the rest, f is due at 2 s, a at 3 s and g at 4 s, so the order of adding gives way to the
  // due time.
  EXPECT_EQ(fired, "bdfag");
  EXPECT_EQ(loop.PendingWaits(), 0u);
}

TEST(Loop, CancellingAHostUnwindsItsWaitsEarliestFirst) {
  Loop loop;
  auto host = loop.NewHost();
  std::string unwound;
  auto waiter = [&](char name, double seconds) -> Task<void> {
    try {
      co_await WaitSeconds(seconds);
    } catch (const TaskCancelled&) {
      unwound += name;
      throw;
    }
  };
  std::vector<Task<void>> tasks;
  loop.RunAsHost(host, [&] {
    // Started as c, a, b, d with waits of 3, 1, 2 and 4 s, so unwinding in the order of starting
    // would give "cabd" and not "abcd".
    for (auto [name, seconds] : {std::pair{'c', 3.0}, {'a', 1.0}, {'b', 2.0}, {'d', 4.0}})
      tasks.push_back(waiter(name, seconds));
  });
  bool otherFired = false;
  // Added outside RunAsHost and due between b and c, so the cancel has to leave it standing in the
  // midst of the waits it takes out.
  loop.AddTimer(TimeKind::Game, 2.5, [&] { otherFired = true; });
  loop.CancelHost(host);
  EXPECT_EQ(unwound, "abcd");
  loop.Advance(3);
  EXPECT_TRUE(otherFired) << "a timer of nobody's stays";
}

// Where a game-time event falls on the real clock is worked out in whole micros, in long jumps of
// the clock too (where the product of the two spans leaves 64 bits).
TEST(Loop, EventsOfBothClocksDueAtOneRealMomentRunInTheOrderTheyWereBegun) {
  // At scale 2 a game timer of 2 s falls at 1 s of real time, the moment of the real timer. In the
  // long case the spans are 2e11 game micros and 1e11 real ones; their product, 2e22, is far
  // beyond the 9.2e18 that a signed 64-bit number can hold.
  for (double realSeconds : {1.0, 100'000.0}) {
    for (bool gameFirst : {true, false}) {
      Loop loop;
      loop.SetTimeScale(2);
      std::string order;
      std::int64_t gameAtGameTimer = -1, realAtGameTimer = -1;
      auto game = [&] {
        loop.AddTimer(TimeKind::Game, 2 * realSeconds, [&] {
          order += 'g';
          gameAtGameTimer = loop.NowMicros(TimeKind::Game);
          realAtGameTimer = loop.NowMicros(TimeKind::Real);
        });
      };
      auto real = [&] { loop.AddTimer(TimeKind::Real, realSeconds, [&] { order += 'r'; }); };
      // The order of these two calls is all that differs between the two runs, so it alone must
      // decide which timer fires first.
      if (gameFirst)
        game(), real();
      else
        real(), game();
      loop.Advance(2 * realSeconds);
      EXPECT_EQ(order, gameFirst ? "gr" : "rg") << realSeconds;
      const auto micros = static_cast<std::int64_t>(realSeconds * 1e6);
      // Exact whole micros are expected on both clocks, in the long jump too; one micro of
      // rounding would pull the two events apart and could turn their order round.
      EXPECT_EQ(gameAtGameTimer, 2 * micros) << realSeconds;
      EXPECT_EQ(realAtGameTimer, micros) << realSeconds;
    }
  }
}
