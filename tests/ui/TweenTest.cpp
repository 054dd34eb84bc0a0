// Tweens on the virtual clock: easing, repeat, yoyo, callbacks, kills, completions and loop
// activity.
#include "ui/Tween.h"

#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "engine/Task.h"
#include "ui/Window.h"

namespace ui::test {
namespace {

// Google Test builds a new fixture for each test, so a test may move, fade or even reset widget_
// without touching the next one.
class TweenTest : public UiTest {
 protected:
  std::shared_ptr<Widget> widget_ = std::make_shared<Widget>();
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut, Ease::CubicOut,
                 Ease::SineInOut, Ease::BackIn, Ease::BackOut}) {
    // The end points are compared with a small tolerance because a curve computed in floats may
    // miss 0 or 1 by a rounding error. The number printed on failure is the enum value of the
    // curve.
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5) << static_cast<int>(e);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << static_cast<int>(e);
  }
}

TEST(Ease, ShapesOfTheCurvesTheGameUses) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  // Quad-out runs ahead of linear, and is the default.
  EXPECT_GT(Evaluate(kDefaultEase, 0.5f), 0.5f);
  EXPECT_EQ(kDefaultEase, Ease::QuadOut);
  float peak = 0;
  // Samples the curve at 101 points. It ends at 1, so a peak above 1.05 can only come from inside
  // the curve.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::BackOut, i / 100.0f));
  EXPECT_GT(peak, 1.05f) << "back-out overshoots before settling";
}

// With linear easing, half of the second takes Y from 100 to 150; the tolerance of 2 leaves room
// for where the last frame falls. At 1.1 s the tween is past its end, so Y must be exactly 200.
// The last advance checks that a completed tween neither runs its callback again nor stays in the
// running count.
TEST_F(TweenTest, MovesToTheTargetAndCompletesOnce) {
  widget_->SetPosition(10, 100);
  int completed = 0;
  auto t = TweenMoveY(widget_, 200, 1.0);
  t->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  loop_.Advance(0.5);
  EXPECT_NEAR(widget_->Y(), 150, 2);
  EXPECT_FLOAT_EQ(widget_->X(), 10);
  EXPECT_EQ(completed, 0);
  loop_.Advance(0.6);
  EXPECT_FLOAT_EQ(widget_->Y(), 200);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->State(), TweenState::Completed);
  loop_.Advance(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::RunningCount(), 0u);
}

// One repeat means two cycles, 2 s in all: alpha goes from 1 to 0 in the first second and back to
// 1 in the next. At 1.5 s it is halfway back, at 0.5. Completion belongs to the whole run and not
// to a cycle, so the count is still 0 there and becomes 1 by 2.1 s.
TEST_F(TweenTest, YoyoRepeatRunsBackAndEndsWhereItStarted) {
  widget_->SetAlpha(1);
  int completed = 0;
  TweenFade(widget_, 0, 1.0)->SetEase(Ease::Linear).SetRepeat(1, true).OnComplete([&] {
    ++completed;
  });
  loop_.Advance(1.0);
  EXPECT_NEAR(widget_->Alpha(), 0, 0.02);
  loop_.Advance(0.5);
  EXPECT_NEAR(widget_->Alpha(), 0.5, 0.02) << "second cycle runs backwards";
  EXPECT_EQ(completed, 0);
  loop_.Advance(0.6);
  EXPECT_FLOAT_EQ(widget_->Alpha(), 1);
  EXPECT_EQ(completed, 1);
}

// Two repeats make three cycles of 1 s, each from 0 to 100. At 1.5 s the second cycle is half
// done, so X is 50 again; at 3.1 s the run is over and X rests on the target, not on the start as
// a yoyo with one repeat would.
TEST_F(TweenTest, RepeatWithoutYoyoStartsEachCycleAgain) {
  widget_->SetX(0);
  TweenMoveX(widget_, 100, 1.0)->SetEase(Ease::Linear).SetRepeat(2);
  loop_.Advance(1.5);
  EXPECT_NEAR(widget_->X(), 50, 2);
  loop_.Advance(1.6);
  EXPECT_FLOAT_EQ(widget_->X(), 100);
  EXPECT_EQ(Tweens::RunningCount(), 0u);
}

// A repeat count of -1 has no end. The 600 steps of 0.1 s cover 60 s, which is twenty 3 s cycles
// or ten round trips, so the lowest and highest values seen should come close to both ends of the
// range.
TEST_F(TweenTest, ForeverYoyoNeverCompletesAndStaysInItsRange) {
  widget_->SetY(500);
  bool completed = false;
  auto t = TweenMoveY(widget_, 400, 3.0);
  t->SetRepeat(-1, true).OnComplete([&] { completed = true; });
  // Each starts at the opposite end or beyond it, so neither can pass its check unless the widget
  // really gets there.
  float low = 500, high = 0;
  for (int i = 0; i < 600; ++i) {
    loop_.Advance(0.1);
    low = std::min(low, widget_->Y());
    high = std::max(high, widget_->Y());
  }
  EXPECT_TRUE(t->Running());
  EXPECT_FALSE(completed);
  EXPECT_NEAR(low, 400, 1);
  EXPECT_NEAR(high, 500, 1);
}

TEST_F(TweenTest, ScaleFadeMovesScaleAndAlphaInStep) {
  widget_->SetScale(1, 1);
  widget_->SetAlpha(0.2f);
  TweenScaleFade(widget_, {2, 3}, 1.0f, 1.0)->SetEase(Ease::Linear);
  loop_.Advance(0.25);
  // A quarter of the way for each of the three values at once.
  EXPECT_NEAR(widget_->ScaleX(), 1.25f, 0.02f);
  // Scale Y goes from 1 to 3, so a quarter of the way is 1 + 0.25 * 2 = 1.5. Alpha goes from 0.2
  // to 1, giving 0.2 + 0.25 * 0.8 = 0.4.
  EXPECT_NEAR(widget_->ScaleY(), 1.5f, 0.04f);
  EXPECT_NEAR(widget_->Alpha(), 0.4f, 0.02f);
  loop_.Advance(1);
  EXPECT_EQ(widget_->Scale(), (Vec2{2, 3}));
  EXPECT_FLOAT_EQ(widget_->Alpha(), 1.0f);
}

TEST_F(TweenTest, MoveFadeShowsWhatAMoveAndAFadeTogetherShow) {
  // The flying icons' one tween stands for a move and a fade of the same length and easing: at
  // every point of the way each value is exactly the one the two tweens would have shown.
  auto pair = std::make_shared<Widget>();
  // Both widgets need the same starting values, since the comparisons below are exact and the
  // tweens are given only their targets.
  for (auto* w : {pair.get(), widget_.get()}) {
    w->SetPosition(-40, 300);
    w->SetAlpha(1);
  }
  TweenMove(pair, {250, -60}, 0.5);
  TweenFade(pair, 0.5f, 0.5);
  TweenMoveFade(widget_, {250, -60}, 0.5f, 0.5);
  EXPECT_EQ(Tweens::RunningCount(), 3u);
  // Seven steps of 0.09 s reach 0.63 s. The first five sample the way, up to 0.45 s, and the last
  // two fall after the 0.5 s end, so the resting values are compared as well.
  for (int i = 0; i < 7; ++i) {
    loop_.Advance(0.09);
    EXPECT_EQ(widget_->Position(), pair->Position()) << "step " << i;
    EXPECT_EQ(widget_->Alpha(), pair->Alpha()) << "step " << i;
  }
  EXPECT_EQ(widget_->Position(), (Vec2{250, -60}));
  EXPECT_FLOAT_EQ(widget_->Alpha(), 0.5f);
  EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST_F(TweenTest, AForeverPulseRewoundRestsWhereItStartedAndDoesNotComplete) {
  widget_->SetScale(1, 1);
  widget_->SetAlpha(0.4f);
  bool completed = false;
  auto pulse = TweenScaleFade(widget_, {1.2f, 1.2f}, 1.0f, 0.5);
  pulse->SetRepeat(-1, true).OnComplete([&] { completed = true; });
  float highScale = 0, lowAlpha = 1;
  // 73 steps make 7.3 s. After fourteen half-second cycles the pulse is 0.3 s into the fifteenth,
  // a forward one, so it stops between its ends. Rewinding from there has to move the widget
  // visibly.
  for (int i = 0; i < 73; ++i) {
    loop_.Advance(0.1);
    highScale = std::max(highScale, widget_->ScaleX());
    lowAlpha = std::min(lowAlpha, widget_->Alpha());
    // Both values are at the same point of the pulse.
    EXPECT_NEAR((widget_->ScaleX() - 1) / 0.2f, (widget_->Alpha() - 0.4f) / 0.6f, 1e-3f);
  }
  EXPECT_NEAR(highScale, 1.2f, 0.01f);
  EXPECT_NEAR(lowAlpha, 0.4f, 0.01f);
  ASSERT_TRUE(pulse->Running());
  ASSERT_NE(widget_->ScaleX(), 1.0f) << "stopped mid-pulse";

  // Rewind puts the starting values back and ends the tween as killed. Done() fires, so a
  // coroutine awaiting it is released, but the OnComplete callback does not run.
  pulse->Rewind();
  EXPECT_EQ(pulse->State(), TweenState::Killed);
  EXPECT_TRUE(pulse->Done().Fired());
  EXPECT_EQ(widget_->Scale(), (Vec2{1, 1}));
  EXPECT_FLOAT_EQ(widget_->Alpha(), 0.4f);
  loop_.Advance(1);
  EXPECT_EQ(widget_->Scale(), (Vec2{1, 1})) << "nothing moves it after the rewind";
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST_F(TweenTest, RewindOfAnEndedTweenLeavesTheWidgetAlone) {
  widget_->SetX(0);
  auto t = TweenMoveX(widget_, 100, 0.5);
  loop_.Advance(1);
  ASSERT_EQ(t->State(), TweenState::Completed);
  // On a tween that has already completed, Rewind changes neither the widget nor the state: X
  // stays at 100 and does not return to 0.
  t->Rewind();
  EXPECT_FLOAT_EQ(widget_->X(), 100);
  EXPECT_EQ(t->State(), TweenState::Completed);
}

// Kill leaves the scale wherever the tween had brought it and skips the callback. KillFor with
// true as its second argument puts the widget's tween at its target and runs OnComplete. Both
// callbacks raise the same counter, so the final 1 belongs to the second tween alone.
TEST_F(TweenTest, KillStopsWithoutCallbackAndKillCompleteJumpsToTheEnd) {
  widget_->SetScale(1, 1);
  int completed = 0;
  auto a = TweenScale(widget_, {2, 2}, 1.0);
  a->OnComplete([&] { ++completed; });
  loop_.Advance(0.2);
  a->Kill();
  float sx = widget_->ScaleX();
  loop_.Advance(1);
  EXPECT_FLOAT_EQ(widget_->ScaleX(), sx);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(a->State(), TweenState::Killed);

  auto b = TweenScale(widget_, {3, 3}, 1.0);
  b->OnComplete([&] { ++completed; });
  // No loop time passes between the start of this tween and the call, so a scale of 3 can come
  // only from the jump to the end.
  Tweens::KillFor(*widget_, true);
  EXPECT_FLOAT_EQ(widget_->ScaleX(), 3);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, AWidgetThatIsGoneEndsItsTweenQuietly) {
  bool completed = false;
  auto t = TweenMoveX(widget_, 100, 1.0);
  t->OnComplete([&] { completed = true; });
  // The fixture held the only strong reference. The tween does not keep its widget alive; it ends
  // as killed and its completion never runs.
  widget_.reset();
  loop_.Advance(2);
  EXPECT_EQ(t->State(), TweenState::Killed);
  EXPECT_FALSE(completed);
}

// The weak pointer is read inside the callback, right after the last strong reference is dropped.
// It is expired there only if the tween holds no reference of its own while it calls out. Code
// that steps a tween must therefore not count on the widget after a callback returns.
TEST_F(TweenTest, AWidgetWhoseLastHoldACallbackDropsGoesAtOnce) {
  std::weak_ptr<Widget> seen = widget_;
  bool goneInUpdate = false, goneInCompletion = false;
  auto t = TweenMoveX(widget_, 100, 1.0);
  t->OnUpdate([&] {
    // The null check must come first, because widget_ is empty once the callback has dropped it.
    // The threshold of 50 puts the drop in the middle of the way to 100.
    if (widget_ && widget_->X() > 50) {
      widget_.reset();
      goneInUpdate = seen.expired();
    }
  });
  loop_.Advance(2);
  EXPECT_TRUE(goneInUpdate) << "the tween held the widget through its update callback";
  EXPECT_EQ(t->State(), TweenState::Killed);

  auto other = std::make_shared<Widget>();
  // The weak pointer is reused for the second widget; the completion callback captures it by
  // reference and so sees this value.
  seen = other;
  auto u = TweenFade(other, 0, 0.5);
  u->OnComplete([&] {
    other.reset();
    goneInCompletion = seen.expired();
  });
  loop_.Advance(1);
  EXPECT_TRUE(goneInCompletion) << "the tween held the widget through its completion";
  // Losing the widget inside the completion does not turn the result into a kill, unlike the loss
  // in mid-run above.
  EXPECT_EQ(u->State(), TweenState::Completed);
}

// Runs a table of tween kinds, each on a fresh widget, so that values left by one kind cannot
// satisfy the check of another. Several end checks also look at values the kind must leave alone,
// such as scale and alpha after a move. The exact comparisons hold because a finished tween rests
// on its target, and targets such as 0.25 and 0.5 are exact in a float.
TEST_F(TweenTest, EachKindMovesItsOwnValuesAndNoOthers) {
  struct Case {
    const char* name;
    std::function<TweenPtr(const std::shared_ptr<Widget>&)> start;
    std::function<bool(const Widget&)> atEnd;
  };
  const Case cases[] = {
      {"move",
       [](auto& w) {
         return TweenMove(w, {30, 40}, 0.5);
       },
       [](const Widget& w) {
         return w.X() == 30 && w.Y() == 40 && w.ScaleX() == 1 && w.Alpha() == 1;
       }},
      {"move x", [](auto& w) { return TweenMoveX(w, 30, 0.5); },
       [](const Widget& w) { return w.X() == 30 && w.Y() == 0; }},
      {"move y", [](auto& w) { return TweenMoveY(w, 40, 0.5); },
       [](const Widget& w) { return w.X() == 0 && w.Y() == 40; }},
      {"scale",
       [](auto& w) {
         return TweenScale(w, {2, 3}, 0.5);
       },
       [](const Widget& w) { return w.ScaleX() == 2 && w.ScaleY() == 3 && w.X() == 0; }},
      {"fade", [](auto& w) { return TweenFade(w, 0.25f, 0.5); },
       [](const Widget& w) { return w.Alpha() == 0.25f && w.ScaleX() == 1; }},
      {"scale and fade",
       [](auto& w) {
         return TweenScaleFade(w, {2, 2}, 0.5f, 0.5);
       },
       [](const Widget& w) { return w.ScaleX() == 2 && w.ScaleY() == 2 && w.Alpha() == 0.5f; }},
      {"move and fade",
       [](auto& w) {
         return TweenMoveFade(w, {30, 40}, 0.5f, 0.5);
       },
       [](const Widget& w) { return w.X() == 30 && w.Y() == 40 && w.Alpha() == 0.5f; }},
  };
  for (const Case& c : cases) {
    auto w = std::make_shared<Widget>();
    auto t = c.start(w);
    loop_.Advance(1);
    EXPECT_EQ(t->State(), TweenState::Completed) << c.name;
    EXPECT_TRUE(c.atEnd(*w)) << c.name << ": at x " << w->X() << " y " << w->Y() << " scale "
                             << w->ScaleX() << "," << w->ScaleY() << " alpha " << w->Alpha();
  }
  // The start value lies outside the range from 1 to 5, so the check fails if the setter is never
  // called.
  float last = -1;
  auto f = TweenFloat(1, 5, 0.5, [&](float v) { last = v; });
  loop_.Advance(1);
  EXPECT_FLOAT_EQ(last, 5) << "a float of nobody's";
}

TEST(TweenValuesDeathTest, MoreValuesThanATweenHoldsAbortWithAMessage) {
  // EXPECT_DEATH runs the statement in a child process and matches the text against its error
  // output, so the abort does not end the test run.
  EXPECT_DEATH(TweenValues({1, 2, 3, 4}), "at most 3 values, not 4");
}

// The delay comes before the 1 s duration. At 0.45 s nothing has moved; at 1.0 s the tween has run
// for 0.5 s, which puts a linear move at 50.
TEST_F(TweenTest, DelayHoldsTheStart) {
  widget_->SetX(0);
  TweenMoveX(widget_, 100, 1.0)->SetEase(Ease::Linear).SetDelay(0.5);
  loop_.Advance(0.45);
  EXPECT_FLOAT_EQ(widget_->X(), 0);
  loop_.Advance(0.55);
  EXPECT_NEAR(widget_->X(), 50, 2);
}

TEST_F(TweenTest, ACoroutineAwaitsTheTweensCompletion) {
  bool resumed = false;
  auto t = TweenMoveX(widget_, 100, 0.5);
  // The lambda takes the tween and the flag as parameters and captures nothing. Parameters are
  // kept in the coroutine's frame, so the tween pointer stays valid across the suspension. The
  // flag is only a reference and must outlive the task.
  auto wait = [](TweenPtr tween, bool& flag) -> engine::Task<> {
    co_await tween->Done();
    flag = true;
  };
  engine::Task<> task = wait(t, resumed);
  loop_.Advance(0.4);
  EXPECT_FALSE(resumed);
  loop_.Advance(0.2);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(task.Done());
}

// Compares one second without tweens to one second with a tween running. Idle, the clock may skip
// ahead in fewer than 5 frames; with the tween it must step about one frame per
// kVirtualFrameMicros. Dividing that by 1e6 gives the frame length in seconds, and the -1 allows
// for one frame fewer at the edges.
TEST_F(TweenTest, ARunningTweenMakesTheVirtualClockStepFrames) {
  std::uint64_t before = loop_.FrameCount();
  loop_.Advance(1.0);
  std::uint64_t idleFrames = loop_.FrameCount() - before;
  TweenMoveX(widget_, 100, 1.0);
  before = loop_.FrameCount();
  loop_.Advance(1.0);
  std::uint64_t busyFrames = loop_.FrameCount() - before;
  EXPECT_LT(idleFrames, 5u);
  EXPECT_GE(busyFrames,
            static_cast<std::uint64_t>(1.0 / (engine::Loop::kVirtualFrameMicros / 1e6)) - 1);
}

TEST_F(TweenTest, ATweenStartedByACompletionChainsOn) {
  widget_->SetX(0);
  // The second tween starts from the first one's completion at about 0.2 s and ends at about 0.4
  // s, inside the 0.5 s advance. Starting a tween from within a completion must therefore work.
  TweenMoveX(widget_, 10, 0.2)->OnComplete([this] { TweenMoveX(widget_, -10, 0.2); });
  loop_.Advance(0.5);
  EXPECT_FLOAT_EQ(widget_->X(), -10);
}

// A window as the game shows its pages: a full-size content with one child to animate.
struct ShownPage {
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::shared_ptr<Component> content = std::make_shared<Component>();
  std::shared_ptr<Widget> button = std::make_shared<Widget>();
  // The window is filled but not shown, so each test decides whether its tween starts before Show,
  // after it or without it.
  ShownPage() {
    content->SetSize(kDesignWidth, kDesignHeight);
    button->SetSize(100, 40);
    content->AddChild(button);
    window->SetContent(content);
  }
};

TEST_F(TweenTest, AnEndlessTweenStopsWhenItsWindowIsHidden) {
  ShownPage page;
  bool completed = false;
  // As a view does: the bob starts while its elements are made, before the window shows.
  auto bob = TweenMoveY(page.button, 50, 0.6);
  bob->SetRepeat(-1, true).OnComplete([&] { completed = true; });
  page.window->Show();
  loop_.Advance(2);
  ASSERT_TRUE(bob->Running()) << "the bob runs while its window shows";
  page.window->Hide();
  loop_.Advance(0.1);
  EXPECT_EQ(bob->State(), TweenState::Killed);
  EXPECT_TRUE(bob->Done().Fired());
  EXPECT_FALSE(completed) << "a stopped tween does not complete";
  EXPECT_EQ(Tweens::RunningCount(), 0u);
  std::uint64_t before = loop_.FrameCount();
  loop_.Advance(10);
  EXPECT_LT(loop_.FrameCount() - before, 5u) << "nothing moves: the clock no longer steps frames";
}

// The tween lasts 5 s, so at 1 s it is still under way. The page keeps its own reference to the
// button, so it is the removal that ends the tween, not the loss of the widget. X is read just
// before the removal and must not change afterwards.
TEST_F(TweenTest, ATweenStopsWhenItsWidgetIsTakenOffTheRoot) {
  ShownPage page;
  page.window->Show();
  auto t = TweenMoveX(page.button, 300, 5.0);
  loop_.Advance(1);
  ASSERT_TRUE(t->Running());
  float x = page.button->X();
  page.content->RemoveChild(*page.button);
  loop_.Advance(1);
  EXPECT_EQ(t->State(), TweenState::Killed);
  EXPECT_FLOAT_EQ(page.button->X(), x) << "the widget stays where the tween left it";
}

// A root of another session's tree, as far as the tweens can tell.
struct OtherRoot : Component {
  bool IsRoot() const override { return true; }
};

// Each case builds a root, a box and an icon, lets a 5 s tween run for 1 s, changes the tree and
// looks again after another second. Changes around the icon must leave the tween running; it stops
// once the icon no longer hangs from a root at the top of its tree.
TEST_F(TweenTest, AShownWidgetsTweenStopsWhenAndOnlyWhenSomethingTakesItOffItsRoot) {
  struct Case {
    const char* what;
    std::function<void(Component& top, Component& box, const std::shared_ptr<Widget>& icon)> change;
    bool stops;
  };
  std::shared_ptr<Component> holder;  // what the root is put under, kept for the case
  const Case cases[] = {
      {"widgets added and reordered around it",
       [](Component& top, Component& box, const std::shared_ptr<Widget>& icon) {
         box.AddChild(std::make_shared<Widget>());
         top.AddChildAt(std::make_shared<Component>(), 0);
         // The box now has two children, so this moves the icon from index 0 to index 1 while it
         // stays under the same parent.
         box.SetChildIndex(*icon, box.NumChildren() - 1);
       },
       false},
      {"another widget taken off",
       [](Component& top, Component&, const std::shared_ptr<Widget>&) {
         auto other = std::make_shared<Widget>();
         top.AddChild(other);
         top.RemoveChild(*other);
       },
       false},
      {"its parent taken off",
       [](Component& top, Component& box, const std::shared_ptr<Widget>&) { top.RemoveChild(box); },
       true},
      {"moved under a parent off the root",
       [](Component&, Component&, const std::shared_ptr<Widget>& icon) {
         auto loose = std::make_shared<Component>();
         // Adding the icon to another parent takes it away from the box. The new parent goes away
         // when the lambda returns, but the loop below still holds the icon.
         loose->AddChild(icon);
       },
       true},
      {"its root put under a parent",
       [&holder](Component& top, Component&, const std::shared_ptr<Widget>&) {
         holder = std::make_shared<Component>();
         // The old root still answers true to IsRoot() but now has a parent, and that is enough to
         // stop the tween. The new parent is kept in the outer variable so that it is still there
         // when the loop advances.
         holder->AddChild(top.shared_from_this());
       },
       true},
  };
  for (const Case& c : cases) {
    auto top = std::make_shared<OtherRoot>();
    auto box = std::make_shared<Component>();
    auto icon = std::make_shared<Widget>();
    box->AddChild(icon);
    top->AddChild(box);
    auto t = TweenMoveX(icon, 300, 5.0);
    loop_.Advance(1);
    ASSERT_TRUE(t->Running()) << c.what;
    c.change(*top, *box, icon);
    loop_.Advance(1);
    EXPECT_EQ(t->State(), c.stops ? TweenState::Killed : TweenState::Running) << c.what;
    // Ends the tweens that are meant to survive, so none of them runs on into the next case. For
    // the others the tween is already killed.
    t->Kill();
  }
}

// The tween starts while its widget hangs from no root, and that alone does not stop it. Once the
// box has been on the root during a step, taking the icon out kills the tween.
TEST_F(TweenTest, ATweenStartedBeforeItsWidgetIsShownStopsWhenTakenOffOnceShown) {
  auto box = std::make_shared<Component>();
  auto icon = std::make_shared<Widget>();
  box->AddChild(icon);
  auto t = TweenMoveX(icon, 300, 5.0);
  loop_.Advance(0.5);
  ASSERT_TRUE(t->Running()) << "its values wait on a widget nobody shows yet";
  root().AddChild(box);
  loop_.Advance(0.5);
  ASSERT_TRUE(t->Running());
  box->RemoveChild(*icon);
  loop_.Advance(0.5);
  EXPECT_EQ(t->State(), TweenState::Killed) << "it was seen on the root while it was there";
  root().RemoveChild(*box);
}

// The window is never shown, so the button never reaches the root. Only leaving a root ends a
// tween early; one that was never there runs its full second.
TEST_F(TweenTest, ATweenOfAWidgetThatWasNeverShownRunsToItsEnd) {
  ShownPage page;
  auto t = TweenFade(page.button, 0, 1.0);
  loop_.Advance(1.1);
  EXPECT_EQ(t->State(), TweenState::Completed);
  EXPECT_FLOAT_EQ(page.button->Alpha(), 0);
}

}  // namespace
}  // namespace ui::test

// Each call of the lambda makes a local loop and destroys it on return, so the second loop will
// usually sit at the address of the first. Anything that recognises a loop by its address alone
// could take the new one for the old and leave the second tween unstepped, with X still at 0.
TEST(TweenOnANewLoop, StepsOnALoopThatReusesTheOldOnesAddress) {
  auto step = [](float& x) {
    engine::Loop loop;
    auto w = std::make_shared<ui::Widget>();
    ui::TweenMoveX(w, 100, 1.0);
    loop.Advance(2.0);
    x = w->X();
  };
  // One context spans both loops, so whatever it keeps about the first is still there when the
  // second starts.
  ui::Context ui;
  float first = 0, second = 0;
  step(first);
  step(second);
  EXPECT_FLOAT_EQ(first, 100);
  EXPECT_FLOAT_EQ(second, 100) << "tweens must run on a second loop made where the first was";
}
