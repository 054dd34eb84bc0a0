// Values a tween leaves waiting on its widget: put on only when the widget is read or written,
// and then exactly what evaluating at every update would have put there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/Tween.h"

namespace ui::test {
namespace {

class TweenWaitingTest : public UiTest {};

// Everything a reader can see of a widget's tweened fields.
struct Seen {
  float x, y, scaleX, scaleY, alpha;
  bool operator==(const Seen&) const = default;
};

Seen Look(const Widget& w) {
  return {w.X(), w.Y(), w.ScaleX(), w.ScaleY(), w.Alpha()};
}

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{" << s.x << ", " << s.y << ", " << s.scaleX << ", " << s.scaleY << ", " << s.alpha
      << "}";
}

TEST_F(TweenWaitingTest, AWidgetNobodyReadsIsMovedOnlyWhenRead) {
  auto icon = std::make_shared<Widget>();
  TweenMove(icon, {100, 200}, 1.0)->SetEase(Ease::Linear);
  TweenFade(icon, 0, 1.0)->SetEase(Ease::Linear);
  const std::uint64_t applied = Tween::Applied();
  loop_.Advance(0.5);
  EXPECT_EQ(Tween::Applied(), applied) << "half a second of frames, and nobody looked";
  // Exactly the values at the time of the read (linear: the part of the second gone by).
  const float part = static_cast<float>(loop_.NowMicros(engine::TimeKind::Game) / 1e6);
  ASSERT_NEAR(part, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(icon->X(), 100 * part);
  EXPECT_EQ(Tween::Applied(), applied + 2) << "one read puts on both tweens' values";
  EXPECT_FLOAT_EQ(icon->Y(), 200 * part);
  EXPECT_FLOAT_EQ(icon->Alpha(), 1 - part);
  EXPECT_EQ(Tween::Applied(), applied + 2) << "and the next reads find them there";
}

// A tween with an update callback puts its values on at every update: the twin that shows what
// a reader must see.
TweenPtr Made(TweenPtr t, bool eager, std::vector<TweenPtr>& made) {
  if (eager) t->OnUpdate([] {});
  made.push_back(t);
  return t;
}

using Tweens = std::vector<TweenPtr>;

struct Case {
  std::string name;
  // Starts tweens on the widget (into `made`); `eager` asks each to put its values on at once.
  std::function<void(const std::shared_ptr<Widget>&, bool eager, Tweens& made)> start;
  // What happens between the clock's steps, at step 0 .. 9 (a write, a kill, ...).
  std::function<void(Widget&, int step, const Tweens& made)> meanwhile;
};

TEST_F(TweenWaitingTest, EveryReadSeesWhatUpdatingAtEveryStepShows) {
  auto nothing = [](Widget&, int, const Tweens&) {};
  const std::vector<Case> cases = {
      {"a later tween of the same field wins",
       [](const std::shared_ptr<Widget>& w, bool eager, Tweens& made) {
         Made(TweenMove(w, {300, 300}, 1.0), eager, made);
         Made(TweenMoveX(w, -100, 0.6), eager, made)->SetEase(Ease::BackOut);
       },
       nothing},
      {"a write between updates is overwritten by the next update",
       [](const std::shared_ptr<Widget>& w, bool eager, Tweens& made) {
         Made(TweenMoveY(w, 500, 1.0), eager, made)->SetEase(Ease::Linear);
       },
       [](Widget& w, int step, const Tweens&) {
         if (step == 3) w.SetPosition(7, 9);
       }},
      {"a write after the last update stays",
       [](const std::shared_ptr<Widget>& w, bool eager, Tweens& made) {
         Made(TweenMoveY(w, 500, 0.5), eager, made);
       },
       [](Widget& w, int step, const Tweens&) {
         if (step == 9) w.SetY(-3);
       }},
      {"a kill leaves the values of the last update",
       [](const std::shared_ptr<Widget>& w, bool eager, Tweens& made) {
         Made(TweenScaleFade(w, {2, 3}, 0.1f, 1.0), eager, made);
       },
       [](Widget&, int step, const Tweens& made) {
         if (step == 4) made[0]->Kill();
       }},
      {"a completed kill jumps to the end, under a tween that goes on",
       [](const std::shared_ptr<Widget>& w, bool eager, Tweens& made) {
         Made(TweenScale(w, {4, 4}, 2.0), eager, made);
         Made(TweenScale(w, {0.5f, 0.5f}, 0.3), eager, made)->SetRepeat(-1, true);
       },
       [](Widget&, int step, const Tweens& made) {
         if (step == 5) made[0]->Kill(true);
       }},
      {"a rewound pulse rests where it started",
       [](const std::shared_ptr<Widget>& w, bool eager, Tweens& made) {
         Made(TweenFade(w, 0.2f, 0.25), eager, made)->SetRepeat(-1, true);
       },
       [](Widget&, int step, const Tweens& made) {
         if (step == 6) made[0]->Rewind();
       }},
      {"a delayed tween waits for its start",
       [](const std::shared_ptr<Widget>& w, bool eager, Tweens& made) {
         Made(TweenMoveX(w, 80, 0.4), eager, made)->SetDelay(0.35);
       },
       nothing},
  };
  for (const Case& c : cases) {
    auto lazy = std::make_shared<Widget>();
    auto eager = std::make_shared<Widget>();
    for (const auto& w : {lazy, eager}) {
      w->SetPosition(10, 20);
      w->SetScale(1, 1);
      w->SetAlpha(1);
    }
    Tweens lazyTweens, eagerTweens;
    c.start(lazy, false, lazyTweens);
    c.start(eager, true, eagerTweens);
    // The eager twin's values go on at every update; the lazy one is read only at the end, and
    // must show the same.
    for (int step = 0; step < 10; ++step) {
      loop_.Advance(0.13);
      c.meanwhile(*lazy, step, lazyTweens);
      c.meanwhile(*eager, step, eagerTweens);
    }
    EXPECT_EQ(Look(*lazy), Look(*eager)) << c.name;
  }
}

TEST_F(TweenWaitingTest, ACallbackOfALaterTweenSeesTheValuesOfThisUpdate) {
  // A shown widget's values wait from one update to the next; a float tween made after it reads
  // the widget at every other update, in the same pass, and must find it where the clock says.
  auto box = std::make_shared<Component>();
  root().AddChild(box);
  auto icon = std::make_shared<Widget>();
  box->AddChild(icon);
  const double start = loop_.GameTime();
  TweenMoveX(icon, 100, 1.0)->SetEase(Ease::Linear);
  int updates = 0, reads = 0;
  TweenFloat(0, 1, 1.0, [&](float) {
    if (++updates % 2 != 0) return;
    ++reads;
    const double expected = std::min(1.0, loop_.GameTime() - start) * 100;
    EXPECT_NEAR(icon->X(), expected, 1e-3) << "read " << reads << " at " << loop_.GameTime();
  });
  loop_.Advance(0.5);
  EXPECT_GT(reads, 5);
  root().RemoveChild(*box);
}

TEST_F(TweenWaitingTest, ACompletionAndAWidgetTakenOffTheRootSeeTheValuesOnTheWidget) {
  auto shown = std::make_shared<Component>();
  shown->SetSize(100, 100);
  root().AddChild(shown);
  auto icon = std::make_shared<Widget>();
  shown->AddChild(icon);
  float atCompletion = -1;
  TweenMoveX(icon, 100, 0.5)->SetEase(Ease::Linear).OnComplete([&] { atCompletion = icon->X(); });
  auto fade = TweenFade(icon, 0, 2.0);
  fade->SetEase(Ease::Linear);
  loop_.Advance(0.6);
  EXPECT_FLOAT_EQ(atCompletion, 100) << "the end value was on the widget when it completed";
  loop_.Advance(0.4);
  const std::uint64_t applied = Tween::Applied();
  shown->RemoveChild(*icon);
  loop_.Advance(0.1);
  EXPECT_EQ(fade->State(), TweenState::Killed);
  EXPECT_EQ(Tween::Applied(), applied + 1) << "the value of the last update went on at the stop";
  EXPECT_NEAR(icon->Alpha(), 0.5f, 0.02f);
}

}  // namespace
}  // namespace ui::test
