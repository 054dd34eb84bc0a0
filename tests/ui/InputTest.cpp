// Hit testing and clicks through the UI root: window pixels to design units, the deepest
// touchable widget, buttons, the global click sound and click listeners.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Log.h"
#include "ui/Button.h"
#include "ui/Controller.h"
#include "ui/TextField.h"

namespace ui::test {
namespace {

// Puts widgets under the UI root, sends pointer events to it and checks which widget they reach
// and what runs. A test sends either a bare press and release through Click or a whole tap through
// root().Tap, which aims at a widget and returns the one that took the press. Listeners record
// into locals captured by reference, and the results are read right after the call, so events must
// be handled synchronously. Where a button has a "button" controller, its selected page shows
// whether the button looks held.
class InputTest : public UiTest {
 protected:
  // Some tests drop the returned pointer at once and still expect clicks, so the root must keep
  // its children alive. A button added later lies above the earlier ones.
  std::shared_ptr<Button> AddButton(float x, float y, float w, float h) {
    auto b = std::make_shared<Button>();
    b->SetPosition(x, y);
    b->SetSize(w, h);
    root().AddChild(b);
    return b;
  }
  // Press and release share one point with no move between them. Tests about leaving a button call
  // the pointer methods themselves.
  void Click(float px, float py) {
    root().OnPointerDown(px, py);
    root().OnPointerUp(px, py);
  }
};

TEST_F(InputTest, AButtonClickPlaysTheClickSoundFirstThenItsListeners) {
  std::vector<std::string> order;
  root().SetClickSound([&] { order.push_back("sound"); });
  auto b = AddButton(100, 100, 200, 100);
  b->AddClickListener([&] { order.push_back("first"); });
  b->AddClickListener([&] { order.push_back("second"); });
  Click(150, 150);
  EXPECT_EQ(order, (std::vector<std::string>{"sound", "first", "second"}));
}

TEST_F(InputTest, PointerPositionsAreWindowPixelsScaledToTheDesign) {
  root().SetContentScaleFactor(kDesignWidth, kDesignHeight, ScreenMatchMode::MatchHeight);
  // Matching by height makes one window pixel worth two design units here. The button spans x 100
  // to 300 in the design, which is 50 to 150 in pixels, so 60 hits and 160 misses.
  root().SetScreenSize(540, 960);
  int clicks = 0;
  AddButton(100, 100, 200, 100)->AddClickListener([&] { ++clicks; });
  Click(60, 60);  // design (120, 120): inside
  EXPECT_EQ(clicks, 1);
  Click(160, 60);  // design (320, 120): outside
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ATextInsideAButtonPassesTheClickToTheButton) {
  int clicks = 0;
  auto b = AddButton(0, 0, 300, 100);
  auto label = std::make_shared<TextField>();
  label->SetText("开始游戏");
  b->AddChild(label);
  b->AddClickListener([&] { ++clicks; });
  // The label has no listener, so the click climbs to the button around it. Tap returns the widget
  // that took the tap, which need not be the one it aimed at.
  EXPECT_EQ(root().Tap(*label), b.get());
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TheTopmostWidgetTakesTheClick) {
  int below = 0, above = 0;
  AddButton(0, 0, 300, 300)->AddClickListener([&] { ++below; });
  AddButton(100, 100, 300, 300)->AddClickListener([&] { ++above; });
  // (150, 150) lies in both buttons and must reach the upper one alone. (50, 50) lies only in the
  // first, because the second starts at 100.
  Click(150, 150);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Click(50, 50);
  EXPECT_EQ(below, 1);
}

TEST_F(InputTest, HiddenAndUntouchableWidgetsAreSkipped) {
  int below = 0, hidden = 0, untouchable = 0;
  AddButton(0, 0, 300, 300)->AddClickListener([&] { ++below; });
  // This button and the next each cover the first one completely, so a single click must pass over
  // both to get there.
  auto h = AddButton(0, 0, 300, 300);
  h->AddClickListener([&] { ++hidden; });
  h->SetVisible(false);
  auto u = AddButton(0, 0, 300, 300);
  u->AddClickListener([&] { ++untouchable; });
  u->SetTouchable(false);
  Click(10, 10);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(hidden + untouchable, 0);
}

TEST_F(InputTest, AReleaseAwayFromThePressIsNoClick) {
  int clicks = 0;
  AddButton(0, 0, 100, 100)->AddClickListener([&] { ++clicks; });
  root().OnPointerDown(50, 50);
  root().OnPointerUp(500, 500);
  EXPECT_EQ(clicks, 0);
}

// A button with the two-page "button" controller whose pressed page moves its one child down.
std::shared_ptr<Button> WithPressedPage(std::shared_ptr<Button> b, ButtonMode mode) {
  b->SetMode(mode);
  // The page states below address this child by index 0, so the button passed in must have no
  // children yet.
  b->AddChild(std::make_shared<Widget>());
  Controller& look = b->AddController("button", {"up", "down"});
  ChildPageState up, down;
  up.y = 0;
  down.y = 6;
  // The arguments are child index, page index and state. Page 0 puts the child at y 0 and page 1
  // at y 6, so a test can tell the page from the child's Y.
  look.SetChildState(0, 0, up);
  look.SetChildState(0, 1, down);
  return b;
}

TEST_F(InputTest, AButtonShowsItsPressedPageWhileHeldOverIt) {
  auto b = WithPressedPage(AddButton(100, 100, 200, 100), ButtonMode::Common);
  int clicks = 0;
  b->AddClickListener([&] { ++clicks; });
  Controller& look = *b->GetController("button");
  root().OnPointerDown(150, 150);
  EXPECT_TRUE(b->Held());
  EXPECT_EQ(look.SelectedIndex(), 1);
  EXPECT_FLOAT_EQ(b->GetChildAt(0)->Y(), 6);
  // The button spans y 100 to 200, so 190 is near its edge but inside, and the move must not
  // release it.
  root().OnPointerMove(190, 190);
  EXPECT_EQ(look.SelectedIndex(), 1) << "still over the button";
  root().OnPointerUp(190, 190);
  EXPECT_FALSE(b->Held());
  EXPECT_EQ(look.SelectedIndex(), 0);
  EXPECT_FLOAT_EQ(b->GetChildAt(0)->Y(), 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ATapHoldsTheButtonOnTheWayDownAndClicksItOnceReleased) {
  auto b = WithPressedPage(AddButton(100, 100, 200, 100), ButtonMode::Common);
  std::vector<int> pages;
  // Page changes are recorded as they happen, because the pressed page has come and gone by the
  // time Tap returns.
  b->GetController("button")->OnChanged([&](int page) { pages.push_back(page); });
  int clicks = 0;
  // Starts as true so that the check below also fails if the listener does not run.
  bool heldAtClick = true;
  b->AddClickListener([&] {
    ++clicks;
    heldAtClick = b->Held();
  });
  EXPECT_EQ(root().Tap(*b), b.get());
  EXPECT_EQ(pages, (std::vector<int>{1, 0})) << "held, then released";
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(heldAtClick);
  EXPECT_FALSE(b->Held());
}

TEST_F(InputTest, ATapOnACoveredButtonReachesTheCover) {
  auto b = AddButton(100, 100, 200, 100);
  // Added later and larger, the cover hides the whole button. Tap delivers to whatever lies on top
  // at the target, so a test cannot click through it by accident.
  auto cover = AddButton(0, 0, 400, 400);
  int under = 0, over = 0;
  b->AddClickListener([&] { ++under; });
  cover->AddClickListener([&] { ++over; });
  EXPECT_EQ(root().Tap(*b), cover.get());
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);
  EXPECT_FALSE(cover->Held());
}

TEST_F(InputTest, APressThatLeavesTheButtonLooksReleasedAndClicksNothing) {
  auto b = WithPressedPage(AddButton(100, 100, 200, 100), ButtonMode::Common);
  int clicks = 0;
  b->AddClickListener([&] { ++clicks; });
  Controller& look = *b->GetController("button");
  root().OnPointerDown(150, 150);
  // Leaving clears the held look but does not forget the press, which is why moving back holds the
  // button again without a second press.
  root().OnPointerMove(500, 500);
  EXPECT_FALSE(b->Held());
  EXPECT_EQ(look.SelectedIndex(), 0);
  root().OnPointerMove(160, 160);
  EXPECT_EQ(look.SelectedIndex(), 1) << "back over it, it is held again";
  // The button is left once more, so the release comes from outside and must not count as a click.
  root().OnPointerMove(500, 500);
  root().OnPointerUp(500, 500);
  EXPECT_EQ(look.SelectedIndex(), 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, ATickBoxKeepsShowingItsSelectedStateWhileHeld) {
  auto b = WithPressedPage(AddButton(100, 100, 200, 100), ButtonMode::Check);
  Controller& look = *b->GetController("button");
  root().OnPointerDown(150, 150);
  EXPECT_TRUE(b->Held());
  // In Check mode the page follows the selection and not the hold: Held() is true, yet page 0
  // stays until the click selects the box.
  EXPECT_EQ(look.SelectedIndex(), 0);
  root().OnPointerUp(150, 150);
  EXPECT_EQ(look.SelectedIndex(), 1) << "selected by the click";
  root().OnPointerDown(150, 150);
  EXPECT_EQ(look.SelectedIndex(), 1);
  // A press given up outside the box must not flip it, so page 1 stays.
  root().OnPointerMove(500, 500);
  root().OnPointerUp(500, 500);
  EXPECT_EQ(look.SelectedIndex(), 1);
}

TEST_F(InputTest, AClickOnAPlainWidgetWithAListenerPlaysNoClickSound) {
  int sounds = 0, clicks = 0;
  root().SetClickSound([&] { ++sounds; });
  // A component with a listener takes clicks on its own area, but the global sound is kept for
  // buttons.
  auto plain = std::make_shared<Component>();
  plain->SetSize(100, 100);
  plain->AddClickListener([&] { ++clicks; });
  root().AddChild(plain);
  Click(50, 50);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds, 0);
}

TEST_F(InputTest, SetClickHandlerReplacesEveryEarlierListener) {
  std::vector<int> calls;
  auto b = AddButton(0, 0, 100, 100);
  b->AddClickListener([&] { calls.push_back(1); });
  b->SetClickHandler([&] { calls.push_back(2); });
  b->SetClickHandler([&] { calls.push_back(3); });
  Click(10, 10);
  EXPECT_EQ(calls, std::vector<int>{3});
}

TEST_F(InputTest, ATickBoxFlipsBeforeItsListenersRun) {
  auto b = AddButton(0, 0, 100, 100);
  b->SetMode(ButtonMode::Check);
  std::vector<bool> seen;
  // The value is read inside the listener: the first click turns false into true before it runs,
  // the second turns it back.
  b->AddClickListener([&] { seen.push_back(b->Selected()); });
  Click(10, 10);
  Click(10, 10);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, AFailingListenerIsLoggedWithItsWidgetAndInputGoesOn) {
  // Created before the click so that it catches what is logged while the listener fails.
  engine::LogCapture log;
  auto b = AddButton(0, 0, 100, 100);
  b->SetName("loginBtn");
  // The exception must be caught during dispatch, and its text has to reach the log together with
  // the widget's name.
  b->SetClickHandler([] { throw std::runtime_error("no such package"); });
  EXPECT_NO_THROW(Click(10, 10));
  EXPECT_TRUE(log.Contains("loginBtn")) << "expected the widget's name in the log";
  EXPECT_TRUE(log.Contains("no such package"));
}

TEST_F(InputTest, AListenerMayRemoveItsOwnButton) {
  auto b = AddButton(0, 0, 100, 100);
  // Captured by reference on purpose: a copy would make the button own itself through its handler,
  // and the weak pointer below would not expire.
  b->SetClickHandler([&] { b->RemoveFromParent(); });
  std::weak_ptr<Button> weak = b;
  Click(10, 10);
  // After the removal this should be the last reference, so expiry shows that neither the root nor
  // the finished dispatch still holds the button.
  b.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(root().NumChildren(), 0);
}

TEST_F(InputTest, AScaledParentMapsHitsIntoItsChildren) {
  auto parent = std::make_shared<Component>();
  parent->SetSize(200, 200);
  parent->SetPosition(100, 100);
  parent->SetScale(2, 2);
  parent->SetOpaque(false);
  root().AddChild(parent);
  auto b = std::make_shared<Button>();
  b->SetSize(50, 50);
  b->SetPosition(100, 100);
  int clicks = 0;
  b->AddClickListener([&] { ++clicks; });
  parent->AddChild(b);
  // In the parent the button spans 100 to 150. Local 110 is 100 + 2 * 110 = 320 at the root and
  // hits; local 90 is 280 and misses. If the scale were ignored, 320 would map to 220 and miss
  // too.
  Click(100 + 2 * 110, 100 + 2 * 110);
  EXPECT_EQ(clicks, 1);
  Click(100 + 2 * 90, 100 + 2 * 90);
  EXPECT_EQ(clicks, 1);
}

// A widget that counts how often hit testing looks at it.
template <class Base>
class Counting : public Base {
 public:
  // Counts before delegating, so a test that finds nothing is counted as well.
  Widget* HitTest(Vec2 local) override {
    ++visits;
    return Base::HitTest(local);
  }
  int visits = 0;
};

// A button hit only through its one child, with a "button" look whose pages set the child as
// given (none: the page leaves it alone).
struct LookCase {
  const char* what;
  std::optional<float> upY, downY;
  std::optional<bool> upVisible, downVisible;
  // Adds a page listener, which could move or hide things itself, so the second hit test is
  // expected even when the pages cancel out.
  bool listener;
  float movedBefore;  // where code put the child before the tap
  // Expected HitTest calls on the button in one tap: one for the press, and a second if the
  // release has to look again.
  int hitTests;
  int clicks;
};

// One hit test is enough when the up page restores exactly what the press found. With the child at
// 0, pages 6 then 0 bring it back, so one visit. With the child at 3, the same pages leave it at
// 0, so two. When the down page hides the child and the up page does not show it, the second test
// finds nothing and no click follows.
TEST_F(InputTest, ATapHitTestsAgainOnReleaseOnlyWhenHoldingTheButtonChangedWhatIsUnderIt) {
  const LookCase cases[] = {
      {"up page puts back what the down page moves", 0.0f, 6.0f, {}, {}, false, 0, 1, 1},
      {"down page moves, up page leaves it moved", {}, 6.0f, {}, {}, false, 0, 2, 1},
      {"up page puts it where code had not left it", 0.0f, 6.0f, {}, {}, false, 3, 2, 1},
      {"someone listens to the look", 0.0f, 6.0f, {}, {}, true, 0, 2, 1},
      {"down page hides the child, up page shows it", {}, {}, true, false, false, 0, 1, 1},
      {"down page hides the child for good", {}, {}, {}, false, false, 0, 2, 0},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    root().RemoveChildren();
    auto b = std::make_shared<Counting<Button>>();
    b->SetPosition(100, 100);
    b->SetSize(200, 100);
    // An opaque button would still be hit on its own area after its child is hidden, and the last
    // case could not lose its click.
    b->SetOpaque(false);
    root().AddChild(b);
    auto child = std::make_shared<Widget>();
    child->SetSize(200, 100);
    child->SetY(c.movedBefore);
    b->AddChild(child);
    Controller& look = b->AddController("button", {"up", "down"});
    ChildPageState up, down;
    up.y = c.upY;
    down.y = c.downY;
    up.visible = c.upVisible;
    down.visible = c.downVisible;
    look.SetChildState(0, 0, up);
    look.SetChildState(0, 1, down);
    if (c.listener) look.OnChanged([](int) {});
    int clicks = 0;
    b->AddClickListener([&] { ++clicks; });
    // Holds in the last case too, where no click follows: the result names the widget that was
    // pressed.
    EXPECT_EQ(root().Tap(*b), b.get());
    EXPECT_EQ(b->visits, c.hitTests);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(InputTest, ATapOnAButtonWithoutALookOrAWidgetWithAListenerHitTestsOnce) {
  auto button = std::make_shared<Counting<Button>>();
  auto plain = std::make_shared<Counting<Component>>();
  // The targets are held as Component, which has no visit counter, so each is paired with a
  // pointer to its own.
  const std::pair<std::shared_ptr<Component>, const int*> targets[] = {{button, &button->visits},
                                                                       {plain, &plain->visits}};
  for (const auto& [target, visits] : targets) {
    root().RemoveChildren();
    target->SetSize(100, 100);
    int clicks = 0;
    target->AddClickListener([&] { ++clicks; });
    root().AddChild(target);
    EXPECT_EQ(root().Tap(*target), target.get());
    EXPECT_EQ(*visits, 1);
    EXPECT_EQ(clicks, 1);
  }
}

}  // namespace
}  // namespace ui::test
