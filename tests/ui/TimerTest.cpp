// One-shot UI timers on the loop's game clock.
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Window.h"

namespace ui::test {
namespace {

using TimerTest = UiTest;

// The two advances add up to 2.99 and then 3.01 s around the 3.0 s due time. The further 10 s
// would expose a timer that repeats.
TEST_F(TimerTest, ATimerFiresOnceWhenItsTimeHasCome) {
  int fired = 0;
  Timers::Id id = Timers::CallLater(3.0, [&] { ++fired; });
  EXPECT_TRUE(Timers::Pending(id));
  loop_.Advance(2.99);
  EXPECT_EQ(fired, 0);
  loop_.Advance(0.02);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(Timers::Pending(id));
  loop_.Advance(10);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ACancelledTimerNeverFires) {
  int fired = 0;
  Timers::Id id = Timers::CallLater(1.0, [&] { ++fired; });
  EXPECT_TRUE(Timers::Cancel(id));
  EXPECT_FALSE(Timers::Cancel(id)) << "a second cancel finds nothing";
  loop_.Advance(2);
  EXPECT_EQ(fired, 0);
}

// The 5 s spent paused do not count towards the delay. The timer still needs its full second after
// the pause, which the 1.01 s step covers.
TEST_F(TimerTest, TimersFollowGameTimeAndStandStillWhilePaused) {
  int fired = 0;
  Timers::CallLater(1.0, [&] { ++fired; });
  loop_.SetPaused(true);
  loop_.Advance(5);
  EXPECT_EQ(fired, 0);
  loop_.SetPaused(false);
  loop_.Advance(1.01);
  EXPECT_EQ(fired, 1);
}

// Both halves share one counter. The timer dropped by the hide must leave it at 0, so the final 1
// can come only from the timer started after the second Show.
TEST_F(TimerTest, AWidgetsTimerDoesNotFireOnceItsWindowIsHidden) {
  auto window = std::make_shared<Window>();
  auto content = std::make_shared<Component>();
  content->SetSize(kDesignWidth, kDesignHeight);
  window->SetContent(content);
  window->Show();
  int fired = 0;
  Timers::CallLater(content, 1.0, [&] { ++fired; });
  window->Hide();
  loop_.Advance(2);
  EXPECT_EQ(fired, 0);

  window->Show();
  Timers::CallLater(content, 1.0, [&] { ++fired; });
  loop_.Advance(2);
  EXPECT_EQ(fired, 1) << "while the window shows, its timer fires";
}

TEST_F(TimerTest, AWidgetsTimerFiresWhileTheWidgetLivesOffTheRootAndNotAfterItIsGone) {
  auto widget = std::make_shared<Widget>();
  int fired = 0;
  Timers::CallLater(widget, 1.0, [&] { ++fired; });
  loop_.Advance(1.5);
  EXPECT_EQ(fired, 1) << "a widget never shown keeps its timer";
  Timers::CallLater(widget, 1.0, [&] { ++fired; });
  // This drops the last strong reference, so the timer itself must not keep its widget alive.
  widget.reset();
  loop_.Advance(1.5);
  EXPECT_EQ(fired, 1) << "the timer of a widget that is gone does not fire";
}

}  // namespace
}  // namespace ui::test
