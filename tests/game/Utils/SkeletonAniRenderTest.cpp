// The die drawn for real: the shipped skeleton in an animation loader on the UI root, rendered to
// PNG through the SDL software renderer at 540 x 960 window pixels (the design screen at half
// size) over a plain green backdrop. The die's pixels are where its bones put its body: turned
// when the bones turn it, upright at the end.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "HotFix/Enum/GameConst.h"
#include "Support/TempDir.h"
#include "Support/TestSession.h"
#include "Utils/SkeletonAni.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/RootLink.h"
#include "ui/sdl/SdlRenderer.h"
#include "ui/sdl/SdlScreenshot.h"

namespace {

constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr ui::Color kBackdrop{0, 200, 0, 255};

struct Pixel {
  std::uint8_t r, g, b;
  // The die's body and pips are greys, whites and violets; the backdrop and the shadow over it
  // are green.
  bool IsDie() const { return g < r + 60; }
};

class SkeletonAniRender : public ::testing::Test {
 protected:
  SkeletonAniRender() {
    ui::Root& root = ui::Root::Instance();
    root.SetContentScaleFactor(ui::kDesignWidth, ui::kDesignHeight,
                               ui::ScreenMatchMode::MatchHeight);
    root.SetScreenSize(kWindowWidth, kWindowHeight);
    auto backdrop = std::make_shared<ui::Graph>();
    backdrop->SetSize(root.Width(), root.Height());
    backdrop->SetFillColor(kBackdrop);
    backdrop->SetFilled(true);
    root.AddChild(backdrop);
    loader_->SetSize(SkeletonAni::kSourceWidth, SkeletonAni::kSourceHeight);
    loader_->SetPivot(0.5f, 0.5f);
    loader_->SetPosition(root.Width() / 2 - SkeletonAni::kSourceWidth / 2,
                         root.Height() / 2 - SkeletonAni::kSourceHeight / 2);
    root.AddChild(loader_);
    ani_.InitAnimation(1, 1);
    loader_->SetVisible(true);
  }

  // Renders the screen to a PNG file and reads it back.
  ui::sdl::SurfacePtr Shoot() {
    std::string error, file = (dir_.Path() / "die.png").string();
    EXPECT_TRUE(ui::sdl::SaveFramePng(
        kWindowWidth, kWindowHeight, [](ui::Renderer& r) { ui::DrawRoot(r); }, file, error))
        << error;
    ui::sdl::SurfacePtr png(IMG_Load(file.c_str()));
    EXPECT_TRUE(png) << IMG_GetError();
    if (png) png.reset(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
    return png;
  }
  static Pixel At(SDL_Surface* s, float x, float y) {
    int px = std::clamp(static_cast<int>(x), 0, s->w - 1);
    int py = std::clamp(static_cast<int>(y), 0, s->h - 1);
    auto* p = static_cast<std::uint8_t*>(s->pixels) + py * s->pitch + px * 4;
    return {p[0], p[1], p[2]};
  }

  // The die's body as the pose puts it, in window pixels: its centre and its two half axes.
  struct Body {
    ui::Vec2 centre, across, down;
    ui::Vec2 At(float u, float v) const {  // u, v in -1 .. 1 of the body picture
      return {centre.x + across.x * u + down.x * v, centre.y + across.y * u + down.y * v};
    }
    float Degrees() const {
      return std::atan2(across.y, across.x) * 180 / std::numbers::pi_v<float>;
    }
  };
  Body BodyNow() {
    const anim::SkeletonData& data = *ani_.dataAsset;
    anim::Pose pose = anim::SetupPose(data);
    auto entry = ani_.CurrentEntry();
    if (entry) anim::Apply(data, entry->Animation(), entry->AnimationTime(), pose);
    anim::UpdateWorld(data, pose);
    float scale = ui::Root::Instance().ContentScale();
    ui::Vec2 origin = loader_->LocalToGlobal(loader_->ContentOrigin());
    for (const anim::DrawQuad& q : anim::DrawList(data, pose)) {
      if (q.attachment->name != "body") continue;
      auto win = [&](anim::Point p) {
        return ui::Vec2{(origin.x + p.x) * scale, (origin.y + p.y) * scale};
      };
      ui::Vec2 c0 = win(q.corners[0]), c1 = win(q.corners[1]), c2 = win(q.corners[2]);
      return {{(c0.x + c2.x) / 2, (c0.y + c2.y) / 2},
              {(c1.x - c0.x) / 2, (c1.y - c0.y) / 2},
              {(c2.x - c1.x) / 2, (c2.y - c1.y) / 2}};
    }
    ADD_FAILURE() << "the pose draws no body";
    return {};
  }

  GameSession session_{TestOptions({.withGame = false})};
  engine::Loop& loop_ = session_.Loop();
  engine::Resources& resources_ = engine::Resources::Current();
  TempDir dir_{"rollgame-die"};
  std::shared_ptr<ui::AnimationLoader> loader_ = std::make_shared<ui::AnimationLoader>();
  SkeletonAni ani_{loader_, HotFix::Enum::GameConst::ShaiziPath};
};

// The body picture's die fills it to about 0.92 of its half size, with rounded corners.
constexpr float kInside = 0.75f, kCornerInside = 0.68f, kOutside = 1.1f;

TEST_F(SkeletonAniRender, AtTheThrowTheDieIsDrawnTurnedAsItsBonesTurnIt) {
  ani_.PlayAnimation("point3", false, nullptr);
  ani_.SetSpeed(0);  // hold the first moment
  Body body = BodyNow();
  EXPECT_NEAR(body.Degrees(), -30, 0.5) << "the spin bone turns the die at the throw";
  auto png = Shoot();
  ASSERT_TRUE(png);
  for (auto [u, v] : {std::pair{0.0f, 0.0f},
                      {kInside, 0.0f},
                      {0.0f, -kInside},
                      {kCornerInside, kCornerInside},
                      {-kCornerInside, -kCornerInside}}) {
    ui::Vec2 p = body.At(u, v);
    EXPECT_TRUE(At(png.get(), p.x, p.y).IsDie())
        << "expected the die at (" << u << ", " << v << ") of its body = pixel " << p.x << ", "
        << p.y << "; got the backdrop";
  }
  // Where an upright die would have its corners, the turned one has none.
  float half = std::hypot(body.across.x, body.across.y);
  for (auto [sx, sy] : {std::pair{1, 1}, {-1, -1}, {1, -1}, {-1, 1}}) {
    ui::Vec2 p{body.centre.x + sx * half * 0.88f, body.centre.y + sy * half * 0.88f};
    EXPECT_FALSE(At(png.get(), p.x, p.y).IsDie())
        << "expected the backdrop at an upright corner " << p.x << ", " << p.y;
  }
  ui::Vec2 beside = body.At(kOutside, 0);
  EXPECT_FALSE(At(png.get(), beside.x, beside.y).IsDie()) << "expected the backdrop beside the die";
}

TEST_F(SkeletonAniRender, AtTheEndTheDieStandsUprightOnItsRestingPlace) {
  ani_.PlayAnimation("point5", false, nullptr);
  loop_.Advance(1.0);
  Body body = BodyNow();
  EXPECT_NEAR(std::fmod(body.Degrees() + 360, 90), 0, 0.01) << "expected an upright die";
  // The resting place is the middle of the loader's box: the middle of the window.
  EXPECT_NEAR(body.centre.x, kWindowWidth / 2.0, 0.5);
  EXPECT_NEAR(body.centre.y, kWindowHeight / 2.0, 0.5);
  auto png = Shoot();
  ASSERT_TRUE(png);
  for (auto [u, v] : {std::pair{kCornerInside, kCornerInside},
                      {-kCornerInside, kCornerInside},
                      {kInside, 0.0f},
                      {0.0f, -kInside}}) {
    ui::Vec2 p = body.At(u, v);
    EXPECT_TRUE(At(png.get(), p.x, p.y).IsDie())
        << "expected the die at (" << u << ", " << v << ") = pixel " << p.x << ", " << p.y;
  }
  for (auto [u, v] : {std::pair{kOutside, 0.0f}, {0.0f, -kOutside}}) {
    ui::Vec2 p = body.At(u, v);
    EXPECT_FALSE(At(png.get(), p.x, p.y).IsDie())
        << "expected the backdrop at " << p.x << ", " << p.y;
  }
  // Half-size window: the die is about 90 pixels wide.
  EXPECT_NEAR(2 * std::hypot(body.across.x, body.across.y), 100, 1) << "the body picture's width";
}

TEST_F(SkeletonAniRender, AWholeAnimationIsDrawnFromAFewRastersOfEachPicture) {
  ui::sdl::SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, kWindowWidth, kWindowHeight, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(surface);
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> software(
      SDL_CreateSoftwareRenderer(surface.get()), &SDL_DestroyRenderer);
  ASSERT_TRUE(software) << SDL_GetError();
  std::size_t bodyRasters = 0, frames = 0;
  {
    ui::sdl::SdlRenderer renderer(software.get());
    ani_.PlayAnimation("point2", false, nullptr);
    while (ani_.CurrentEntry()->Completions() == 0) {
      ui::DrawRoot(renderer);
      loop_.Advance(1.0 / 60);
      ++frames;
    }
    auto body = ui::Packages::PictureFor("ui://Dice/body");
    ASSERT_TRUE(body);
    bodyRasters = renderer.RasterSizes(body->file).size();
  }
  // The body squashes, stretches and thins on almost every frame.
  EXPECT_GE(frames, 50u);
  EXPECT_GE(bodyRasters, 2u) << "the body is drawn at the sizes it needs";
  EXPECT_LE(bodyRasters, frames / 3) << "expected a few rasters for " << frames << " frames";
}

TEST_F(SkeletonAniRender, TheWindowsFrameComparisonSeesTheDieMoveAndThenRest) {
  ui::sdl::SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, kWindowWidth, kWindowHeight, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(surface);
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> software(
      SDL_CreateSoftwareRenderer(surface.get()), &SDL_DestroyRenderer);
  ASSERT_TRUE(software) << SDL_GetError();
  ui::sdl::SdlRenderer renderer(software.get());
  // A frame as the window draws it: surveyed, compared with the last drawn one, drawn.
  auto frame = [&](SDL_Rect& part) {
    renderer.BeginSurvey();
    ui::DrawRoot(renderer);
    renderer.EndSurvey();
    auto change = renderer.Changes().Compare(kWindowWidth, kWindowHeight, part);
    ui::DrawRoot(renderer);
    renderer.Changes().Drawn();
    return change;
  };
  SDL_Rect part{};
  ani_.PlayAnimation("point6", false, nullptr);
  frame(part);
  for (int i = 0; i < 20; ++i) {
    loop_.Advance(1.0 / 60);
    using Change = ui::sdl::FrameChanges::Change;
    Change change = frame(part);
    ASSERT_NE(change, Change::None) << "frame " << i << ": the tumbling die changes the screen";
    if (change != Change::Part) continue;
    Body body = BodyNow();
    SDL_Point centre{static_cast<int>(body.centre.x), static_cast<int>(body.centre.y)};
    EXPECT_TRUE(SDL_PointInRect(&centre, &part))
        << "frame " << i << ": the changed part holds the die";
  }
  loop_.Advance(1.0);
  frame(part);
  EXPECT_EQ(frame(part), ui::sdl::FrameChanges::Change::None) << "a die at rest changes nothing";
}

}  // namespace
