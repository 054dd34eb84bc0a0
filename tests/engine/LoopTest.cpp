// The frame order, the clocks and the one-shot timers of the main loop.
#include "engine/Loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/Task.h"

using namespace engine;

TEST(Loop, OneFrameRunsThePhasesInOrder) {
  Loop loop;
  std::vector<std::string> order;
  loop.AddHook(HookPhase::Render, [&] { order.push_back("render"); });
  loop.AddHook(HookPhase::Tweens, [&] { order.push_back("tweens"); });
  loop.AddHook(HookPhase::Input, [&] { order.push_back("input"); });
  loop.AddHook(HookPhase::Layout, [&] { order.push_back("layout"); });
  loop.AddHook(HookPhase::Start, [&] { order.push_back("start"); });
  auto routine = [&]() -> Task<void> {
    co_await NextFrame{};
    order.push_back("routine");
  };
  Task<void> t = routine();
  loop.Post([&] { order.push_back("timer"); });
  loop.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"input", "start", "routine", "timer", "tweens",
                                             "layout", "render"}));
}

TEST(Loop, AdvanceJumpsToTheNextDueTimerWhenNothingMoves) {
  Loop loop;
  double firedAt = -1;
  loop.AddTimer(TimeKind::Real, 3.0, [&] { firedAt = loop.RealTime(); });
  std::uint64_t before = loop.FrameCount();
  loop.Advance(10);
  EXPECT_DOUBLE_EQ(firedAt, 3.0);
  EXPECT_LE(loop.FrameCount() - before, 3u);
  EXPECT_DOUBLE_EQ(loop.RealTime(), 10.0);
}

TEST(Loop, AdvanceStepsFrameByFrameWhileSomethingMoves) {
  Loop loop;
  bool moving = true;
  loop.AddActivity([&] { return moving; });
  loop.Advance(1.0);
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
  EXPECT_FALSE(loop.CancelTimer(id));
  loop.Advance(2);
  EXPECT_FALSE(fired);
}

TEST(Loop, TimeScaleStretchesGameTimeOnly) {
  Loop loop;
  loop.SetTimeScale(0.5f);
  loop.AddActivity([] { return true; });
  loop.Advance(2.0);
  EXPECT_NEAR(loop.RealTime(), 2.0, 1e-9);
  EXPECT_NEAR(loop.GameTime(), 1.0, 1e-3);
}

TEST(Loop, AHookMayRemoveItselfWhileHooksRun) {
  Loop loop;
  int a = 0, b = 0;
  Loop::HookId ida = 0;
  ida = loop.AddHook(HookPhase::Tweens, [&] {
    ++a;
    loop.RemoveHook(ida);
  });
  loop.AddHook(HookPhase::Tweens, [&] { ++b; });
  loop.Step();
  loop.Step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(Loop, CancellingAHostUnwindsItsWaitsOnly) {
  Loop loop;
  auto host = loop.NewHost();
  bool hostedCancelled = false, otherDone = false;
  auto hosted = [&]() -> Task<void> {
    try {
      co_await Delay(1000);
    } catch (const TaskCancelled&) {
      hostedCancelled = true;
      throw;
    }
  };
  auto other = [&]() -> Task<void> {
    co_await Delay(1000);
    otherDone = true;
  };
  Task<void> t1;
  loop.RunAsHost(host, [&] { t1 = hosted(); });
  Task<void> t2 = other();
  loop.CancelHost(host);
  EXPECT_TRUE(hostedCancelled);
  EXPECT_EQ(t1.State(), TaskState::Cancelled);
  loop.Advance(1);
  EXPECT_TRUE(otherDone);
}

TEST(Loop, WallClockRealTimeFollowsALongStallWhileGameTimeIsCapped) {
  Loop loop(ClockMode::Wall);
  bool fired = false;
  loop.AddTimer(TimeKind::Real, 0.3, [&] { fired = true; });
  usleep(400'000);
  loop.Step();
  EXPECT_TRUE(fired) << "a real-time timer is due after 0.4 s of wall time, however long the frame";
  EXPECT_GE(loop.RealTime(), 0.4);
  EXPECT_LE(loop.GameTime(), Loop::kMaxWallFrameMicros / 1e6 + 1e-9);
}

TEST(Loop, EveryLoopHasItsOwnSerialEvenAtAReusedAddress) {
  std::uint64_t first;
  {
    Loop a;
    first = a.Serial();
  }
  Loop b;
  EXPECT_NE(b.Serial(), first);
}
