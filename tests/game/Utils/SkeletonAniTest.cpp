// The dice animation wrapper on the shipped die: loading and attaching, facing, speed, playing by
// name with its completion handler, and the six point animations.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>

#include "HotFix/Enum/GameConst.h"
#include "Support/TempDir.h"
#include "Support/TestSession.h"
#include "Utils/SkeletonAni.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "ui/RecordingRenderer.h"
#include "ui/Root.h"

namespace {

using HotFix::Enum::GameConst;

// The loop runs a timer with its clocks at the timer's due time, so a completion comes at its
// exact time (to the microsecond the timer is rounded up to).
constexpr double kOnTime = 2e-6;

// Each test gets a fresh session without the game and one loader on the UI root; the SkeletonAni
// is made in the test itself, because construction and loading are among the things checked.
class SkeletonAniTest : public ::testing::Test {
 protected:
  SkeletonAniTest() {
    loader_->SetSize(SkeletonAni::kSourceWidth, SkeletonAni::kSourceHeight);
    // The pivot is the middle of the box, so scaling and mirroring leave the skeleton's centre in
    // place.
    loader_->SetPivot(0.5f, 0.5f);
    ui::Root::Instance().AddChild(loader_);
  }

  // The attachment the die's face slot shows now.
  std::string Face(const SkeletonAni& ani) {
    const anim::SkeletonData& data = *ani.dataAsset;
    auto state = ani.CurrentEntry();
    anim::Pose pose = anim::SetupPose(data);
    if (state) anim::Apply(data, state->Animation(), state->AnimationTime(), pose);
    int slot = data.FindSlot("face");
    int a = pose.slots[static_cast<std::size_t>(slot)].attachment;
    // A negative index means the slot shows nothing, which is reported as an empty name.
    return a < 0 ? "" : data.attachments[static_cast<std::size_t>(a)].name;
  }

  // Must stay the first member: loop_ and resources_ are initialised from what the session sets
  // up.
  GameSession session_{TestOptions({.withGame = false})};
  engine::Loop& loop_ = session_.Loop();
  engine::Resources& resources_ = engine::Resources::Current();
  std::shared_ptr<ui::AnimationLoader> loader_ = std::make_shared<ui::AnimationLoader>();
};

TEST_F(SkeletonAniTest, TheConstructorStoresTheLoaderAndPathAndLoadsNothing) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  EXPECT_EQ(ani.Loader, loader_);
  EXPECT_EQ(ani.resPath, "Anim/Shaizi/shaizi");
  EXPECT_EQ(ani.dataAsset, nullptr);
  EXPECT_EQ(loader_->Content(), nullptr);
}

TEST_F(SkeletonAniTest, InitAnimationOneByOneLeavesTheLoaderHiddenUnscaledWithTheSkeletonCentred) {
  // A leftover scale of 3 proves that InitAnimation overwrites the scale and does not multiply it.
  loader_->SetScale(3, 3);
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.InitAnimation(1, 1);
  ASSERT_NE(ani.dataAsset, nullptr);
  EXPECT_FALSE(loader_->Visible());
  EXPECT_FLOAT_EQ(loader_->ScaleX(), 1);
  EXPECT_FLOAT_EQ(loader_->ScaleY(), 1);
  ASSERT_NE(loader_->Content(), nullptr);
  EXPECT_FLOAT_EQ(loader_->SourceSize().x, 50);
  EXPECT_FLOAT_EQ(loader_->SourceSize().y, 50);
  EXPECT_FLOAT_EQ(loader_->ContentOrigin().x, 25) << "the skeleton's origin is the box's middle";
  EXPECT_FLOAT_EQ(loader_->ContentOrigin().y, 25);

  // Shown, it draws the set-up pose: the die's body centred on the middle of the box.
  loader_->SetVisible(true);
  ui::RecordingRenderer r;
  ui::Root::Instance().Render(r);
  const ui::DrawCall* body = r.FindTriangles("body.svg");
  ASSERT_NE(body, nullptr) << "expected the die's body to be drawn";
  // The loader sits at 0, 0 in the root, so the middle of its 50 x 50 box is 25, 25. The body is
  // 200 wide and so reaches from -75 to 125, far outside the box, without being clipped or shrunk
  // to it.
  EXPECT_NEAR(body->rect.x + body->rect.w / 2, 25, 0.01);
  EXPECT_NEAR(body->rect.y + body->rect.h / 2, 25, 0.01);
  EXPECT_NEAR(body->rect.w, 200, 0.01) << "one skeleton unit is one design unit";
}

TEST_F(SkeletonAniTest, InitAnimationSetsTheScaleAndTheLoaderMirrorsTheSkeleton) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  // A negative horizontal scale is a valid argument and means mirrored.
  ani.InitAnimation(-2, 0.5f);
  EXPECT_FLOAT_EQ(loader_->ScaleX(), -2);
  EXPECT_FLOAT_EQ(loader_->ScaleY(), 0.5f);
  loader_->SetVisible(true);
  ui::RecordingRenderer r;
  ui::Root::Instance().Render(r);
  const ui::DrawCall* body = r.FindTriangles("body.svg");
  ASSERT_NE(body, nullptr);
  // The body is 200 units each way at scale 1, so the scales -2 and 0.5 give 400 by 100; the sign
  // shows only in the vertex order below.
  EXPECT_NEAR(body->rect.w, 400, 0.01);
  EXPECT_NEAR(body->rect.h, 100, 0.01);
  // Mirrored: the picture's left edge (u = 0) is on the right.
  EXPECT_GT(body->vertices[0].x, body->vertices[1].x) << "expected u 0 right of u 1";
}

TEST_F(SkeletonAniTest, TurningSetsTheSignOfTheHorizontalScaleOnly) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.InitAnimation(2, 3);
  ani.TurnLeft();
  EXPECT_FLOAT_EQ(loader_->ScaleX(), -2);
  ani.TurnRight();
  EXPECT_FLOAT_EQ(loader_->ScaleX(), 2);
  // Turning left twice in a row must end at -2 again: the call sets the sign and does not flip it.
  ani.TurnLeft();
  ani.TurnLeft();
  EXPECT_FLOAT_EQ(loader_->ScaleX(), -2);
  EXPECT_FLOAT_EQ(loader_->ScaleY(), 3);
}

TEST_F(SkeletonAniTest, SetLoaderPosMovesTheLoaderInItsParent) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.SetLoaderPos(120, -40);
  EXPECT_FLOAT_EQ(loader_->X(), 120);
  EXPECT_FLOAT_EQ(loader_->Y(), -40);
}

TEST_F(SkeletonAniTest, EachPointAnimationEndsShowingItsPointWithinASecondAndCompletesOnce) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.InitAnimation(1, 1);
  for (int p = 1; p <= 6; ++p) {
    int completions = 0;
    double completedAt = -1;
    double start = loop_.GameTime();
    // The previous round's handler hid the loader, so it is shown again for each point.
    loader_->SetVisible(true);
    // The handler captures this round's locals by reference, so the animation has to complete
    // before the round ends, which the advance of one second ensures for durations below 1.
    ani.PlayAnimation("point" + std::to_string(p), false, [&] {
      ++completions;
      completedAt = loop_.GameTime() - start;
      loader_->SetVisible(false);
    });
    EXPECT_LT(ani.CurrentEntry()->Animation().duration, 1.0f) << "point" << p;
    loop_.Advance(1.0);
    EXPECT_EQ(completions, 1) << "point" << p;
    EXPECT_GT(completedAt, 0.5) << "point" << p;
    EXPECT_LE(completedAt, 1.0) << "point" << p;
    EXPECT_FALSE(loader_->Visible()) << "the handler hid the loader";
    // The finished entry stays current and keeps its last moment, so the face can still be read
    // after completion.
    EXPECT_EQ(Face(ani), "face" + std::to_string(p)) << "point" << p;
    // Enough extra time for a second completion to show if a finished entry were to fire again.
    loop_.Advance(2.0);
    EXPECT_EQ(completions, 1) << "point" << p << " completes once";
  }
}

TEST_F(SkeletonAniTest, TheDieTumblesThroughOtherFacesBeforeItsPoint) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.InitAnimation(1, 1);
  ani.PlayAnimation("point4", false, nullptr);
  std::set<std::string> seen;
  // 40 samples 0.02 seconds apart cover the first 0.8 seconds. The set keeps each name once, so a
  // face that comes back does not raise the count.
  for (int i = 0; i < 40; ++i) {
    seen.insert(Face(ani));
    loop_.Advance(0.02);
  }
  EXPECT_GE(seen.size(), 4u) << "expected several faces during the tumble";
}

TEST_F(SkeletonAniTest, TheSameHandlerOnTwoEntriesRunsOncePerEntryThatCompletes) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.InitAnimation(1, 1);
  int calls = 0;
  SkeletonAni::Handler handler = [&] { ++calls; };
  ani.PlayAnimation("point1", false, handler);
  auto first = ani.CurrentEntry();
  // Replaces point1 before any time has passed, so the first entry is dropped without reaching its
  // end.
  ani.PlayAnimation("point2", false, handler);
  auto second = ani.CurrentEntry();
  EXPECT_NE(first, second);
  // Handlers belong to the entry and not to the wrapper; otherwise the second play would hold two
  // and one completion would call the handler twice.
  EXPECT_EQ(first->CompletionHandlers(), 1u);
  EXPECT_EQ(second->CompletionHandlers(), 1u);
  loop_.Advance(1.5);
  EXPECT_EQ(calls, 1) << "the replaced entry never completes; the new one once";
  ani.PlayAnimation("point3", false, handler);
  loop_.Advance(1.5);
  EXPECT_EQ(calls, 2);
}

TEST_F(SkeletonAniTest, ALoopingAnimationCompletesAtTheEndOfEveryCycle) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.InitAnimation(1, 1);
  int calls = 0;
  ani.PlayAnimation("point6", true, [&] { ++calls; });
  double d = ani.CurrentEntry()->Animation().duration;
  // Three and a half cycles: the extra half keeps the end well away from a cycle boundary, where
  // rounding could make the count 2 or 4.
  loop_.Advance(d * 3 + d / 2);
  EXPECT_EQ(calls, 3);
}

TEST_F(SkeletonAniTest, SetSpeedTwoMakesTheRunningAndTheNextAnimationTwiceAsFast) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.InitAnimation(1, 1);
  double completedAt = -1;
  // Stores the absolute game time; the check further down can use it as elapsed time because the
  // clock has not moved yet in this test.
  ani.PlayAnimation("point1", false, [&] { completedAt = loop_.GameTime(); });
  double d = ani.CurrentEntry()->Animation().duration;
  loop_.Advance(d / 4);
  ani.SetSpeed(2);
  EXPECT_FLOAT_EQ(ani.GetSpeed(), 2);
  loop_.Advance(d);
  // A quarter at speed 1, the other three quarters at speed 2.
  EXPECT_NEAR(completedAt, d / 4 + 3 * d / 8, kOnTime);

  // The clock has moved on by now, so the second animation is measured from its own start.
  // SetSpeed is not called again: the speed has to carry over to a new entry.
  double start = loop_.GameTime();
  ani.PlayAnimation("point2", false, [&] { completedAt = loop_.GameTime(); });
  loop_.Advance(d);
  EXPECT_NEAR(completedAt - start, d / 2, kOnTime);
}

TEST_F(SkeletonAniTest, AMissingAnimationNameThrowsAndRegistersNoHandler) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.InitAnimation(1, 1);
  ani.PlayAnimation("point1", false, nullptr);
  auto before = ani.CurrentEntry();
  int calls = 0;
  try {
    // The shipped die has points 1 to 6, so this name cannot be found. The lookup must fail before
    // the track changes, or point1 would be lost.
    ani.PlayAnimation("point7", false, [&] { ++calls; });
    ADD_FAILURE() << "expected anim::AnimationError";
  } catch (const anim::AnimationError& e) {
    EXPECT_NE(std::string(e.what()).find("'point7'"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ani.CurrentEntry(), before) << "the track plays on";
  // Long enough for point1 to finish too, so a handler wrongly attached to the entry that plays on
  // would be counted.
  loop_.Advance(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(SkeletonAniTest, MissingSkeletonDataLeavesTheLoaderEmptyAndPlayThrowsTheReason) {
  SkeletonAni ani(loader_, "Anim/Shaizi/nothing");
  // Missing data does not throw here: dataAsset stays null and the loader is hidden as usual. The
  // failure reaches the caller only at PlayAnimation, whose message carries the path.
  ani.InitAnimation(1, 1);
  EXPECT_EQ(ani.dataAsset, nullptr);
  EXPECT_EQ(loader_->Content(), nullptr);
  EXPECT_FALSE(loader_->Visible());
  try {
    ani.PlayAnimation("point1", false, [] {});
    ADD_FAILURE() << "expected anim::AnimationError";
  } catch (const anim::AnimationError& e) {
    EXPECT_NE(std::string(e.what()).find("Anim/Shaizi/nothing"), std::string::npos) << e.what();
  }
}

TEST_F(SkeletonAniTest, UnInitDropsTheDataAndTheLoaderAndTakesTheSkeletonOff) {
  SkeletonAni ani(loader_, GameConst::ShaiziPath);
  ani.InitAnimation(1, 1);
  ani.UnInit();
  EXPECT_EQ(ani.dataAsset, nullptr);
  EXPECT_EQ(ani.Loader, nullptr);
  // The fixture still holds the loader, so it can be seen that the content was taken off it and
  // not merely that the wrapper let go.
  EXPECT_EQ(loader_->Content(), nullptr);
  // Use after UnInit is reported as an exception, not as a silent no-op.
  EXPECT_THROW(ani.TurnLeft(), std::logic_error);
  EXPECT_THROW(ani.PlayAnimation("point1", false, nullptr), std::logic_error);
}

TEST_F(SkeletonAniTest, APictureThatCannotBeFoundIsLoggedOnceAndLeftOutOfTheDrawing) {
  TempDir dir;
  // Creates the parent folders first, because an output stream does not make them.
  auto write = [&](const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((dir.Path() / relative).parent_path());
    std::ofstream(dir.Path() / relative) << text;
  };
  write(
      "UIPackage/Tiny.json",
      R"({"name": "Tiny", "pictures": {"a": {"file": "Tiny/a.svg", "width": 10, "height": 10}}})");
  write(
      "UIPackage/Tiny/a.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
  write("Anim/test.json", R"({
    "bones": [{"name": "root"}],
    "attachments": {
      "good": {"picture": "ui://Tiny/a", "width": 10, "height": 10},
      "missing": {"picture": "ui://Tiny/nothing", "width": 10, "height": 10},
      "nopackage": {"picture": "ui://Nowhere/x", "width": 10, "height": 10},
      "noaddress": {"picture": "Tiny/a", "width": 10, "height": 10}
    },
    "slots": [
      {"name": "s1", "bone": "root", "attachment": "missing"},
      {"name": "s2", "bone": "root", "attachment": "good"},
      {"name": "s3", "bone": "root", "attachment": "nopackage"},
      {"name": "s4", "bone": "root", "attachment": "noaddress"}
    ],
    "animations": {"idle": {"duration": 1}}
  })");
  engine::Resources resources(dir.Path());
  // Resources are looked up through this global pointer, so it has to be set before InitAnimation
  // and put back before the local object is destroyed.
  engine::Resources::SetCurrent(&resources);
  engine::LogCapture log;
  SkeletonAni ani(loader_, "Anim/test");
  ani.InitAnimation(1, 1);
  // A second initialisation of the same skeleton, to show that its errors are not logged again.
  ani.InitAnimation(1, 1);
  engine::Resources::SetCurrent(&resources_);
  ASSERT_NE(ani.dataAsset, nullptr);
  std::vector<std::string> errors = log.Errors();
  EXPECT_EQ(errors.size(), 3u) << "one line per attachment, once";
  for (const char* what : {"attachment 'missing': no picture at ui://Tiny/nothing",
                           "attachment 'nopackage': UIPackage/Nowhere",
                           "attachment 'noaddress': 'Tiny/a' is not a ui:// address"})
    EXPECT_TRUE(log.Contains(what)) << "expected a line with \"" << what << "\"";
  EXPECT_TRUE(log.Contains("test.json: attachment")) << "the line names the skeleton file";

  loader_->SetVisible(true);
  ui::RecordingRenderer r;
  ui::Root::Instance().Render(r);
  // Four slots, of which three have no picture: those are skipped and the remaining one gives the
  // single call.
  ASSERT_EQ(r.Calls().size(), 1u) << "only the picture that exists is drawn";
  EXPECT_NE(r.FindTriangles("a.svg"), nullptr);
  // Playing must not throw although some pictures are missing, since the skeleton data itself was
  // loaded.
  ani.PlayAnimation("idle", false, nullptr);
}

}  // namespace
