// The root's frame through the recording renderer: order, content scale, alpha, visibility,
// flips and clipping.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/ImageLoader.h"
#include "ui/RecordingRenderer.h"

namespace ui::test {
namespace {

class RenderTest : public UiTest {
 protected:
  // The graph is attached to the root straight away and is 100 by 50 in the root's units. A test
  // that wants it under another parent has to move it afterwards.
  std::shared_ptr<Graph> AddGraph(float x, float y, Color c) {
    auto g = std::make_shared<Graph>();
    g->SetPosition(x, y);
    g->SetSize(100, 50);
    g->SetFillColor(c);
    g->SetFilled(true);
    root().AddChild(g);
    return g;
  }
  RecordingRenderer r_;
};

TEST_F(RenderTest, ChildrenDrawInOrderScaledToTheWindow) {
  root().SetScreenSize(540, 960);
  AddGraph(100, 200, {255, 0, 0, 255});
  AddGraph(300, 400, {0, 0, 255, 255});
  root().Render(r_);
  ASSERT_EQ(r_.Calls().size(), 2u);
  EXPECT_EQ(r_.Calls()[0].color.r, 255);
  EXPECT_EQ(r_.Calls()[1].color.b, 255);
  // The window makes the root scale by half: position (100, 200) lands at (50, 100) and the width
  // of 100 becomes 50.
  EXPECT_FLOAT_EQ(r_.Calls()[0].rect.x, 50);
  EXPECT_FLOAT_EQ(r_.Calls()[0].rect.y, 100);
  EXPECT_FLOAT_EQ(r_.Calls()[0].rect.w, 50);
  EXPECT_EQ(r_.Frames(), 1);
}

TEST_F(RenderTest, AlphaMultipliesDownTheTreeAndHiddenWidgetsDrawNothing) {
  auto parent = std::make_shared<Component>();
  parent->SetAlpha(0.5f);
  root().AddChild(parent);
  auto g = AddGraph(0, 0, {});
  g->SetAlpha(0.5f);
  // AddGraph had put g under the root, so this moves it. The single draw call expected below shows
  // that it left its old parent, and its alpha of 0.25 is 0.5 times 0.5.
  parent->AddChild(g);
  AddGraph(0, 0, {})->SetVisible(false);
  root().Render(r_);
  ASSERT_EQ(r_.Calls().size(), 1u);
  EXPECT_FLOAT_EQ(r_.Calls()[0].alpha, 0.25f);
}

TEST_F(RenderTest, ANegativeScaleFlipsThePicture) {
  auto loader = std::make_shared<ImageLoader>();
  loader->SetTexture(Picture{"token.png", 100, 100});
  loader->SetSize(100, 100);
  loader->SetPivot(0.5f, 0.5f);
  loader->SetScale(-1, 1);
  root().AddChild(loader);
  root().Render(r_);
  ASSERT_EQ(r_.Calls().size(), 1u);
  EXPECT_TRUE(r_.Calls()[0].flipX);
  // Mirrored about its middle at x 50, the box covers 0 to 100 again. The flip is carried by the
  // flag, so the rectangle keeps a positive width.
  EXPECT_FLOAT_EQ(r_.Calls()[0].rect.x, 0);
  EXPECT_FLOAT_EQ(r_.Calls()[0].rect.w, 100);
}

TEST_F(RenderTest, FillModesPlaceThePictureInTheBox) {
  struct Case {
    FillMode fill;
    // None keeps the picture's size and centres it: (100 - 200) / 2 gives x -50. Scale uses the
    // smaller ratio, 0.5, for 100 by 50 with y at (100 - 50) / 2 = 25. ScaleMatchHeight and
    // ScaleNoBorder both end at ratio 1 and differ only in the clip.
    Rect expected;
    bool clipped;
  };
  // A 200 x 100 picture in a 100 x 100 box.
  for (Case c : {Case{FillMode::None, {-50, 0, 200, 100}, false},
                 Case{FillMode::Scale, {0, 25, 100, 50}, false},
                 Case{FillMode::ScaleFree, {0, 0, 100, 100}, false},
                 Case{FillMode::ScaleMatchHeight, {-50, 0, 200, 100}, false},
                 Case{FillMode::ScaleNoBorder, {-50, 0, 200, 100}, true}}) {
    auto loader = std::make_shared<ImageLoader>();
    loader->SetTexture(Picture{"wide.png", 200, 100});
    loader->SetSize(100, 100);
    loader->SetFill(c.fill);
    // The loader of the case before has to go, or FindPicture could return its call, as both draw
    // the same file name.
    root().RemoveChildren();
    root().AddChild(loader);
    root().Render(r_);
    const DrawCall* pic = r_.FindPicture("wide.png");
    ASSERT_NE(pic, nullptr);
    EXPECT_FLOAT_EQ(pic->rect.x, c.expected.x) << static_cast<int>(c.fill);
    EXPECT_FLOAT_EQ(pic->rect.y, c.expected.y) << static_cast<int>(c.fill);
    EXPECT_FLOAT_EQ(pic->rect.w, c.expected.w) << static_cast<int>(c.fill);
    EXPECT_FLOAT_EQ(pic->rect.h, c.expected.h) << static_cast<int>(c.fill);
    // A clip must be pushed before the picture is drawn to have an effect on it, so the first call
    // of the frame tells whether the mode clips.
    EXPECT_EQ(r_.Calls().front().kind == DrawCall::Kind::PushClip, c.clipped);
  }
}

TEST_F(RenderTest, AnAnimationLoaderDrawsThroughItsHookInWindowPixels) {
  root().SetScreenSize(540, 960);
  auto anim = std::make_shared<AnimationLoader>();
  anim->SetPosition(200, 400);
  anim->SetSize(300, 300);
  // Starts at zero, so a hook that is not called fails the checks. The box arrives already scaled
  // by half: x 200 becomes 100 and width 300 becomes 150.
  Rect seen{};
  anim->SetDrawHook([&](Renderer&, const Rect& box, float) { seen = box; });
  root().AddChild(anim);
  root().Render(r_);
  EXPECT_FLOAT_EQ(seen.x, 100);
  EXPECT_FLOAT_EQ(seen.w, 150);
}

}  // namespace
}  // namespace ui::test
