// Tasks and their waits on the virtual clock.
#include "engine/Task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Checks coroutine tasks and their waits on a loop whose time moves when a test calls Step or
// Advance. A task runs at once up to its first wait; the loop resumes it when its time or frame
// comes, and co_await passes its result or exception to the awaiting task. The helpers here leave
// a trace, fail or wait without end, so that tests can see order, errors and unwinding. The loop
// is made before the tasks that wait on it.
Task<int> AfterDelay(std::vector<std::string>& trace, int ms, int value) {
  trace.push_back("start " + std::to_string(ms));
  co_await Delay(ms);
  trace.push_back("end " + std::to_string(ms));
  co_return value;
}

Task<void> Sum(std::vector<std::string>& trace, int& out) {
  int a = co_await AfterDelay(trace, 100, 1);
  // This task starts only when the first has finished, so the waits add up to 150 ms.
  int b = co_await AfterDelay(trace, 50, 2);
  out = a + b;
}

Task<void> Fails() {
  co_await Delay(10);
  throw std::runtime_error("board broke");
}

Task<void> Forever(bool& unwound) {
  struct Guard {
    bool& flag;
    ~Guard() { flag = true; }
  } guard{unwound};
  // The task never returns; only destroying its frame ends it and runs the guard.
  for (;;) co_await Delay(1000);
}

}  // namespace

TEST(Task, DelaysResumeInOrderOnTheVirtualClock) {
  Loop loop;
  std::vector<std::string> trace;
  int result = 0;
  Task<void> t = Sum(trace, result);
  EXPECT_EQ(trace, (std::vector<std::string>{"start 100"}));
  // One millisecond short of the delay, so nothing may resume yet.
  loop.Advance(0.099);
  EXPECT_EQ(trace.size(), 1u);
  loop.Advance(0.001);
  EXPECT_EQ(trace, (std::vector<std::string>{"start 100", "end 100", "start 50"}));
  loop.Advance(0.05);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(t.State(), TaskState::Finished);
  EXPECT_NEAR(loop.RealTime(), 0.15, 1e-9);
}

TEST(Task, FailureIsRethrownToTheAwaiter) {
  Loop loop;
  std::string caught;
  auto outer = [&]() -> Task<void> {
    try {
      // The exception comes out of co_await, so it can be caught here, and the outer task then
      // ends as Finished.
      co_await Fails();
    } catch (const std::exception& e) {
      caught = e.what();
    }
  };
  Task<void> t = outer();
  loop.Advance(1);
  EXPECT_EQ(caught, "board broke");
  EXPECT_EQ(t.State(), TaskState::Finished);
}

TEST(Task, DetachedFailureIsLogged) {
  Loop loop;
  LogCapture log;
  // A detached task has no awaiter to receive the exception, so the log is where it shows.
  Fails().Detach();
  loop.Advance(1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "task failed: board broke");
}

TEST(Task, EndingTheLoopUnwindsADetachedTaskQuietly) {
  bool unwound = false;
  LogCapture log;
  {
    // The loop ends with this block, while the flag and the log it may still write to live on.
    Loop loop;
    Forever(unwound).Detach();
    loop.Advance(5);
    EXPECT_FALSE(unwound);
  }
  EXPECT_TRUE(unwound);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Task, CompletionWakesEveryWaiterOnce) {
  Loop loop;
  Completion done;
  int woken = 0;
  auto waiter = [&]() -> Task<void> {
    co_await done;
    ++woken;
  };
  Task<void> a = waiter(), b = waiter();
  loop.Advance(1);
  EXPECT_EQ(woken, 0);
  done.Fire();
  // The second Fire must have no effect: two waiters give 2 wakes, not 4.
  done.Fire();
  loop.Step();
  EXPECT_EQ(woken, 2);
  Task<void> c = waiter();  // already fired: no wait at all
  EXPECT_EQ(woken, 3);
}

TEST(Task, WaitSecondsFollowsGameTimeAndStopsWhilePaused) {
  Loop loop;
  bool game = false, real = false;
  auto g = [&]() -> Task<void> {
    co_await WaitSeconds(1);
    game = true;
  };
  auto r = [&]() -> Task<void> {
    co_await WaitRealSeconds(1);
    real = true;
  };
  loop.SetPaused(true);
  Task<void> a = g(), b = r();
  // Two seconds are more than either wait needs, so only the pause can hold back the game-time
  // task.
  loop.Advance(2);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  loop.SetPaused(false);
  loop.Advance(1.1);
  EXPECT_TRUE(game);
}

TEST(Task, NextFrameResumesOnTheFollowingStep) {
  Loop loop;
  std::vector<std::uint64_t> frames;
  auto routine = [&]() -> Task<void> {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame{};
      frames.push_back(loop.FrameCount());
    }
  };
  Task<void> t = routine();
  for (int i = 0; i < 5; ++i) loop.Step();
  // Each wait takes one step, so the routine ends in frame 3 and the last two steps add nothing.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
}
