// Local <-> global conversion through positions, scales and pivots, and the root's content
// scaling.
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "ui/Component.h"

namespace ui::test {
namespace {

using CoordinatesTest = UiTest;

// Places components in a tree, mostly under the UI root, and checks where points land, how the
// root takes its size from the screen and how a parent arranges its children. A local point is
// scaled about the widget's pivot and moved by its position, then passes through each parent in
// the same way; GlobalToLocal undoes these steps in reverse. The pivot is a fraction of the
// widget's size, so size, position, pivot and scale all take part in the result.
TEST_F(CoordinatesTest, NestedPositionsAddUp) {
  auto outer = std::make_shared<Component>();
  outer->SetPosition(100, 200);
  auto inner = std::make_shared<Component>();
  inner->SetPosition(30, 40);
  outer->AddChild(inner);
  root().AddChild(outer);
  EXPECT_EQ(inner->LocalToGlobal({5, 6}), (Vec2{135, 246}));
  EXPECT_EQ(inner->GlobalToLocal({135, 246}), (Vec2{5, 6}));
}

TEST_F(CoordinatesTest, ScalingAboutTheMiddleKeepsTheMiddleInPlace) {
  auto w = std::make_shared<Component>();
  w->SetSize(200, 100);
  w->SetPosition(100, 100);
  w->SetPivot(0.5f, 0.5f);
  root().AddChild(w);
  Vec2 middle = w->LocalToGlobal({100, 50});
  w->SetScale(0.8f, 0.8f);
  EXPECT_EQ(w->LocalToGlobal({100, 50}), middle);
  // The middle stays at (200, 150), the position plus half the size, and the corner moves in from
  // (100, 100) to (120, 110).
  Vec2 corner = w->LocalToGlobal({0, 0});
  EXPECT_FLOAT_EQ(corner.x, 200 - 0.8f * 100);
  EXPECT_FLOAT_EQ(corner.y, 150 - 0.8f * 50);
}

TEST_F(CoordinatesTest, ConversionRoundTripsThroughScaleAndFlip) {
  auto a = std::make_shared<Component>();
  a->SetSize(400, 400);
  a->SetPosition(50, 60);
  a->SetScale(2, 0.5f);
  auto b = std::make_shared<Component>();
  b->SetSize(100, 100);
  b->SetPosition(10, 20);
  // The pivot is halfway across b, so the scale of -1 mirrors it about its own middle. In a's
  // coordinates the point (13, 77) becomes x = 10 + 50 - (13 - 50) = 97 and y = 20 + 3 * 77 = 251.
  b->SetPivot(0.5f, 0);
  b->SetScale(-1, 3);
  a->AddChild(b);
  root().AddChild(a);
  for (Vec2 p : {Vec2{0, 0}, Vec2{13, 77}, Vec2{-5, 250}}) {
    Vec2 back = b->GlobalToLocal(b->LocalToGlobal(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
}

TEST_F(CoordinatesTest, MatchHeightScalesTheDesignHeightToTheScreen) {
  struct Case {
    int w, h;
    float scale, rootWidth;
  };
  // The scale is screen height over design height and the root's width is screen width over scale:
  // 1080x1200 gives 1200 / 1920 = 0.625 and 1080 / 0.625 = 1728. The root's height stays at the
  // design height, whatever the screen.
  for (Case c : {Case{540, 960, 0.5f, 1080}, Case{1080, 1920, 1, 1080},
                 Case{1000, 1000, 0.520833f, 1920}, Case{1080, 1200, 0.625f, 1728}}) {
    root().SetContentScaleFactor(kDesignWidth, kDesignHeight, ScreenMatchMode::MatchHeight);
    root().SetScreenSize(c.w, c.h);
    EXPECT_NEAR(root().ContentScale(), c.scale, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(root().Width(), c.rootWidth, 0.1) << c.w << "x" << c.h;
    EXPECT_NEAR(root().Height(), kDesignHeight, 0.1);
  }
}

TEST_F(CoordinatesTest, WithoutADisplayTheRootIsTheDesignSize) {
  EXPECT_FLOAT_EQ(root().ContentScale(), 1);
  EXPECT_FLOAT_EQ(root().Width(), kDesignWidth);
  EXPECT_FLOAT_EQ(root().Height(), kDesignHeight);
}

TEST_F(CoordinatesTest, CenterPlacesAWidgetInTheMiddleOfItsParentOrOfTheBoxItIsGiven) {
  auto parent = std::make_shared<Component>();
  parent->SetSize(600, 400);
  auto w = std::make_shared<Component>();
  w->SetSize(480, 320);
  w->SetPosition(5, 6);
  w->Center();
  EXPECT_EQ(w->Position(), (Vec2{5, 6})) << "without a parent it knows no box and stays";
  w->CenterIn(root());
  EXPECT_EQ(w->Position(), (Vec2{(kDesignWidth - 480) / 2, (kDesignHeight - 320) / 2}));
  // From here on Center finds its box in the parent: (600 - 480) / 2 = 60 and (400 - 320) / 2 =
  // 40.
  parent->AddChild(w);
  w->Center();
  EXPECT_EQ(w->Position(), (Vec2{60, 40}));
}

TEST_F(CoordinatesTest, AWidgetIsOnTheRootAtTheTopOfItsOwnParentChain) {
  auto page = std::make_shared<Component>();
  page->SetPosition(100, 200);
  auto w = std::make_shared<Component>();
  w->SetPosition(10, 20);
  page->AddChild(w);
  EXPECT_FALSE(w->OnRoot());
  root().AddChild(page);
  EXPECT_TRUE(w->OnRoot());
  // Taken before the inner Context exists, because Root::Instance() returns the other session's
  // root while that one lives.
  const Root& first = root();
  {
    Context other;
    ASSERT_NE(&Root::Instance(), &first);
    EXPECT_TRUE(w->OnRoot()) << "on its own root, not the current session's";
    EXPECT_EQ(w->LocalToGlobal({1, 2}), (Vec2{111, 222}));
    EXPECT_EQ(w->GlobalToLocal({111, 222}), (Vec2{1, 2}));
  }
}

// A view may hold one of its page's widgets after the page is gone (a pop-up closed while a
// tween still holds its icon): the widget stands alone, as one never added anywhere.
TEST_F(CoordinatesTest, AWidgetThatOutlivesItsParentHasNoParent) {
  auto page = std::make_shared<Component>();
  page->SetPosition(100, 200);
  auto w = std::make_shared<Component>();
  w->SetPosition(10, 20);
  page->AddChild(w);
  root().AddChild(page);
  // The root and the test both hold the page, so both references have to go before it is
  // destroyed; w lives on through the test's own pointer.
  root().RemoveChild(*page);
  page.reset();
  EXPECT_EQ(w->Parent(), nullptr);
  EXPECT_FALSE(w->OnRoot());
  EXPECT_EQ(w->LocalToGlobal({1, 2}), (Vec2{11, 22}));
  // Without a parent this changes nothing, and the widget can be added to the root afterwards.
  w->RemoveFromParent();
  root().AddChild(w);
  EXPECT_TRUE(w->OnRoot());
  EXPECT_EQ(w->LocalToGlobal({1, 2}), (Vec2{11, 22}));
}

TEST_F(CoordinatesTest, ChildrenFollowTheirRelationsWhenTheParentGrows) {
  auto page = std::make_shared<Component>();
  page->SetSize(1080, 1920);
  auto bg = std::make_shared<Component>();
  bg->SetSize(1080, 1920);
  auto button = std::make_shared<Component>();
  button->SetSize(560, 180);
  button->SetPosition(260, 1400);
  page->AddChild(bg);
  page->AddChild(button);
  // Relations are set after the children have their sizes and positions, since the later growth is
  // applied to the layout found here.
  page->SetRelation(*bg, Relation::Stretch);
  page->SetRelation(*button, Relation::CenterX);
  page->SetSize(1728, 1920);
  EXPECT_FLOAT_EQ(bg->Width(), 1728);
  // The page grows by 648, so the button moves by half of that, from x 260 to 584, and its middle
  // is at 584 + 280 = 864.
  EXPECT_FLOAT_EQ(button->X() + button->Width() / 2, 1728 / 2.0f);
  EXPECT_FLOAT_EQ(button->Y(), 1400);
}

TEST_F(CoordinatesTest, TheRelationShiftSaysHowFarTheLayoutMovedAChild) {
  auto page = std::make_shared<Component>();
  page->SetSize(1080, 1920);
  auto board = std::make_shared<Component>();
  auto free = std::make_shared<Component>();
  page->AddChild(board);
  page->AddChild(free);
  page->SetRelation(*board, Relation::CenterX);
  page->SetSize(1728, 1920);
  EXPECT_EQ(page->RelationShift(*board), (Vec2{324, 0}));
  page->SetSize(1280, 1920);
  // The shift is the total since the relation was set, not the last step: (1280 - 1080) / 2 = 100,
  // although this resize moved the board back by 224.
  EXPECT_EQ(page->RelationShift(*board), (Vec2{100, 0})) << "a narrower page moves it back";
  EXPECT_EQ(page->RelationShift(*free), (Vec2{0, 0})) << "a child without a relation";
  page->SetRelation(*board, Relation::CenterX);
  EXPECT_EQ(page->RelationShift(*board), (Vec2{0, 0})) << "counted from the relation's setting";
}

TEST_F(CoordinatesTest, SetChildIndexMovesOneChildAndKeepsTheOthersInOrder) {
  struct Case {
    int from, to;
    const char* after;
  };
  // The target index is the child's place in the finished order, so moving "a" from 0 to 3 puts it
  // last. Targets outside the range are clamped: 99 means the last place and -5 the first.
  const Case cases[] = {
      {0, 3, "bcda"}, {3, 0, "dabc"},  {1, 2, "acbd"},  {2, 1, "acbd"},
      {1, 1, "abcd"}, {0, 99, "bcda"}, {3, -5, "dabc"},
  };
  for (const Case& c : cases) {
    Component parent;
    for (const char* name : {"a", "b", "c", "d"}) {
      auto child = std::make_shared<Component>();
      child->SetName(name);
      parent.AddChild(child);
    }
    // Fetched before the move, because afterwards c.from may be the index of another child.
    const auto moved = parent.GetChildAt(c.from);
    parent.SetChildIndex(*moved, c.to);
    std::string order;
    for (const auto& child : parent.Children()) order += child->Name();
    EXPECT_EQ(order, c.after) << c.from << " -> " << c.to;
    EXPECT_EQ(moved->Parent(), &parent);
  }
}

}  // namespace
}  // namespace ui::test
