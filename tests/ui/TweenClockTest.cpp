// Tweens on the two virtual clocks: a tween's end is an event of the loop, so the event-jumping
// clock completes it at exactly its end time in a few frames, and a chain of tweens, timers and
// waits runs in the same order, at the same times and with the same tween values either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Loop.h"
#include "engine/Task.h"
#include "ui/Context.h"
#include "ui/Root.h"
#include "ui/Timer.h"
#include "ui/Tween.h"
#include "ui/Window.h"

namespace ui {
namespace {

class TweenClockTest : public ::testing::Test {
 protected:
  Context ui_;
};

TEST_F(TweenClockTest, ATweensCompletionRunsAtItsEndTimeOnTheJumpingClock) {
  engine::Loop loop(engine::ClockMode::Virtual, engine::VirtualStep::Events);
  auto widget = std::make_shared<Widget>();
  loop.RunFor(0.2);
  std::int64_t completedAt = -1;
  float xAtCompletion = -1;
  TweenMoveX(widget, 100, 0.5)->OnComplete([&] {
    completedAt = loop.NowMicros(engine::TimeKind::Game);
    xAtCompletion = widget->X();
  });
  bool resumed = false;
  auto waiter = [&](TweenPtr t) -> engine::Task<void> {
    co_await t->Done();
    resumed = loop.NowMicros(engine::TimeKind::Game) == 700'000;
  };
  engine::Task<void> task = waiter(TweenFade(widget, 0, 0.5));
  std::uint64_t before = loop.FrameCount();
  loop.RunFor(10);
  EXPECT_EQ(completedAt, 700'000) << "0.2 s + 0.5 s, to the microsecond";
  EXPECT_FLOAT_EQ(xAtCompletion, 100) << "the tween is at its end when its completion runs";
  EXPECT_TRUE(resumed) << "a coroutine awaiting the tween resumes at the same time";
  EXPECT_LE(loop.FrameCount() - before, 4u) << "10 s with a 0.5 s tween costs a few frames";
}

// The loop asks for the next tween end before every event; a tween whose timing changes after
// it was asked for, or that is killed, moves that end.
TEST_F(TweenClockTest, TheNextEndFollowsTweensChangedKilledOrStartedAfterItWasAskedFor) {
  engine::Loop loop(engine::ClockMode::Virtual, engine::VirtualStep::Events);
  auto widget = std::make_shared<Widget>();
  std::vector<std::string> ends;
  auto track = [&](const char* name) {
    return [&, name] {
      ends.push_back(std::string(name) + "@" +
                     std::to_string(loop.NowMicros(engine::TimeKind::Game) / 1000));
    };
  };
  TweenPtr delayed = TweenFloat(0, 1, 0.5, nullptr);
  delayed->OnComplete(track("delayed"));
  TweenPtr repeated = TweenFloat(0, 1, 0.6, nullptr);
  repeated->OnComplete(track("repeated"));
  TweenPtr killed = TweenFloat(0, 1, 0.7, nullptr);
  killed->OnComplete(track("killed"));
  TweenFloat(0, 1, 2.0, nullptr)->OnComplete(track("last"));
  loop.RunFor(0.1);  // every end asked for at least once
  delayed->SetDelay(1.0);
  repeated->SetRepeat(1);
  killed->Kill();
  loop.RunFor(0.2);
  TweenFloat(0, 1, 0.1, nullptr)->OnComplete(track("started"));
  loop.RunFor(5);
  EXPECT_EQ(ends, (std::vector<std::string>{"started@400", "repeated@1200", "delayed@1500",
                                            "last@2000"}));
}

TEST_F(TweenClockTest, TenSecondsWithAHalfSecondTweenStepFramesOnlyOnTheFrameSteppedClock) {
  auto framesFor = [](engine::VirtualStep step) {
    engine::Loop loop(engine::ClockMode::Virtual, step);
    auto widget = std::make_shared<Widget>();
    TweenMoveY(widget, 50, 0.5);
    std::uint64_t before = loop.FrameCount();
    loop.RunFor(10);
    return loop.FrameCount() - before;
  };
  EXPECT_GE(framesFor(engine::VirtualStep::Frames), 30u);
  EXPECT_LE(framesFor(engine::VirtualStep::Events), 3u);
}

TEST_F(TweenClockTest, ATweenOfADelayAloneCompletesAtItsEndOnBothClocks) {
  for (engine::VirtualStep step : {engine::VirtualStep::Frames, engine::VirtualStep::Events}) {
    engine::Loop loop(engine::ClockMode::Virtual, step);
    std::int64_t completedAt = -1;
    // A delay that is no whole number of microseconds, and no duration.
    TweenFloat(0, 1, 0, nullptr)->SetDelay(0.1234564).OnComplete([&] {
      completedAt = loop.NowMicros(engine::TimeKind::Game);
    });
    loop.RunFor(1);
    EXPECT_EQ(completedAt, 123'456) << (step == engine::VirtualStep::Frames ? "frames" : "events");
  }
}

struct ChainRun {
  std::vector<std::string> events;
  std::uint64_t frames = 0;
};

// A dice-roll-like chain: a window shows, its piece hops twice (tweens chained by completions),
// a timer then a coroutine wait follow, a fade runs beside a wait, and an endless bob runs until
// the window hides. Each event notes the game time and where the piece is.
ChainRun RunChain(engine::VirtualStep step) {
  Context ui;
  ChainRun run;
  {
    engine::Loop loop(engine::ClockMode::Virtual, step);
    auto window = std::make_shared<Window>();
    auto content = std::make_shared<Component>();
    content->SetSize(kDesignWidth, kDesignHeight);
    auto piece = std::make_shared<Widget>();
    auto bobber = std::make_shared<Widget>();
    content->AddChild(piece);
    content->AddChild(bobber);
    window->SetContent(content);
    window->Show();
    auto note = [&](const std::string& what) {
      char text[160];
      std::snprintf(text, sizeof text, "%s@%lld x=%.3f y=%.3f bob=%.3f", what.c_str(),
                    static_cast<long long>(loop.NowMicros(engine::TimeKind::Game)), piece->X(),
                    piece->Y(), bobber->Y());
      run.events.push_back(text);
    };
    auto bob = TweenMoveY(bobber, 40, 0.37);
    bob->SetRepeat(-1, true);
    engine::Completion landed;
    TweenMoveX(piece, 100, 0.3)->SetEase(Ease::Linear).OnComplete([&] {
      note("hop 1");
      TweenMoveX(piece, 200, 0.3)->SetEase(Ease::QuadInOut).OnComplete([&] {
        note("hop 2");
        Timers::CallLater(piece, 0.25, [&] {
          note("timer");
          landed.Fire();
        });
      });
    });
    auto routine = [&]() -> engine::Task<void> {
      co_await landed;
      note("landed");
      co_await engine::WaitSeconds(0.125);
      note("waited");
      TweenMoveY(piece, 300, 0.5)->SetEase(Ease::BackOut).SetDelay(0.1);
      co_await engine::WaitSeconds(0.33);
      note("mid fall");
      co_await engine::WaitSeconds(0.4);
      note("after fall");
      window->Hide();
      co_await engine::WaitRealSeconds(0.5);
      note("closed");
    };
    engine::Task<void> task = routine();
    std::uint64_t before = loop.FrameCount();
    loop.RunFor(4);
    run.frames = loop.FrameCount() - before;
    note(bob->State() == TweenState::Killed ? "bob stopped" : "bob runs");
  }
  return run;
}

TEST_F(TweenClockTest, AChainOfTweensTimersAndWaitsRunsTheSameBothWays) {
  ChainRun frames = RunChain(engine::VirtualStep::Frames);
  ChainRun events = RunChain(engine::VirtualStep::Events);
  EXPECT_EQ(events.events, frames.events);
  ASSERT_EQ(frames.events.size(), 9u);
  EXPECT_EQ(frames.events.front().rfind("hop 1@300000 x=100.000", 0), 0u) << frames.events.front();
  EXPECT_EQ(frames.events.back().rfind("bob stopped", 0), 0u) << frames.events.back();
  EXPECT_GT(frames.frames, 5 * events.frames);
}

}  // namespace
}  // namespace ui
