// Poses: timelines sampled at and between keys (straight, stepped, before the first key, after the
// last), values relative to the set-up pose, and bones in skeleton space through their parents.
#include <gtest/gtest.h>

#include "anim/Pose.h"
#include "anim/SkeletonFile.h"

namespace anim {
namespace {

// Checks how a skeleton and an animation become bones and quads to draw. SetupPose gives the
// starting pose, Apply lays an animation's values at one time over it, UpdateWorld carries the
// bones through their parents into skeleton space, and DrawList makes a quad for each slot that
// shows something. The order matters: a bone changed by hand reaches the world transforms, and so
// the quads, after the next UpdateWorld. The tests use indices in file order: bone 1 is "arm",
// bone 2 is "hand", slot 0 is "s".
constexpr const char* kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 100, "rotation": 10, "scaleX": 2},
    {"name": "hand", "parent": "arm", "x": 50}
  ],
  "attachments": {
    "a": {"picture": "ui://P/a", "width": 20, "height": 10},
    "b": {"picture": "ui://P/b", "width": 4, "height": 4, "x": 10, "rotation": 90}
  },
  "slots": [{"name": "s", "bone": "hand", "attachment": "a", "color": "#FFFFFF"}],
  "animations": {
    "go": {
      "bones": {
        "arm": {
          "translate": [{"time": 0.2, "x": 10, "y": 20}, {"time": 0.6, "x": 30, "y": -20}],
          "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 720}],
          "scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}, {"time": 0.5, "x": 3, "y": 0.5}]
        }
      },
      "slots": {
        "s": {
          "attachment": [{"time": 0.3, "name": "b"}, {"time": 0.7, "name": null}],
          "color": [{"time": 0, "color": "#FF000000"}, {"time": 1, "color": "#0000FFFF"}]
        }
      }
    }
  }
})";

// The helpers build a fresh set-up pose for each sample, since animated values are relative to it
// and a sample must not carry over what an earlier one left behind.
class PoseTest : public ::testing::Test {
 protected:
  BonePose Arm(float t) {
    Pose pose = SetupPose(data_);
    Apply(data_, *data_.FindAnimation("go"), t, pose);
    return pose.bones[1];
  }
  SlotPose Slot(float t) {
    Pose pose = SetupPose(data_);
    Apply(data_, *data_.FindAnimation("go"), t, pose);
    return pose.slots[0];
  }
  SkeletonData data_ = ParseSkeleton(kSkeleton, "pose.json");
};

TEST_F(PoseTest, TheSetUpPoseIsTheBonesAndSlotsAsTheFileGivesThem) {
  Pose pose = SetupPose(data_);
  EXPECT_FLOAT_EQ(pose.bones[1].x, 100);
  EXPECT_FLOAT_EQ(pose.bones[1].rotation, 10);
  EXPECT_EQ(pose.slots[0].attachment, data_.FindAttachment("a"));
}

TEST_F(PoseTest, ResettingAPoseInPlaceUndoesWhatAnAnimationChanged) {
  Pose pose = SetupPose(data_);
  // 0.8 lies past the last translate key and past the null attachment key at 0.7, so both a bone
  // and a slot differ from the set-up before the reset.
  Apply(data_, *data_.FindAnimation("go"), 0.8f, pose);
  ASSERT_NE(pose.bones[1].x, 100);
  ASSERT_EQ(pose.slots[0].attachment, -1);
  SetupPose(data_, pose);
  EXPECT_FLOAT_EQ(pose.bones[1].x, 100);
  EXPECT_FLOAT_EQ(pose.bones[1].rotation, 10);
  EXPECT_EQ(pose.slots[0].attachment, data_.FindAttachment("a"));
  // Starts with five stale quads, so a list that was appended to would hold six.
  std::vector<DrawQuad> quads(5);
  UpdateWorld(data_, pose);
  DrawList(data_, pose, quads);
  EXPECT_EQ(quads.size(), 1u) << "the list is emptied first";
}

// The set-up x of 100 is added to the sampled offset. At 0.4, halfway between the keys at 0.2 and
// 0.6, the offset is (20, 0), which gives (120, 0).
TEST_F(PoseTest, TranslationsAreAddedToTheSetUpPoseAndInterpolatedBetweenKeys) {
  struct Case {
    float t, x, y;
  };
  for (Case c : {Case{0.0f, 110, 20},  // before the first key: the first key's value
                 Case{0.2f, 110, 20}, Case{0.4f, 120, 0}, Case{0.6f, 130, -20},
                 Case{0.9f, 130, -20}}) {  // after the last key: the last value
    BonePose b = Arm(c.t);
    EXPECT_NEAR(b.x, c.x, 1e-4) << "at " << c.t;
    EXPECT_NEAR(b.y, c.y, 1e-4) << "at " << c.t;
  }
}

// The keys go from 0 to 720, so half the time gives 360. Blending along the shortest turn would
// see no difference between the two keys and leave the arm still.
TEST_F(PoseTest, RotationsFollowTheNumbersWithoutWrapping) {
  EXPECT_NEAR(Arm(0.5f).rotation, 10 + 360, 1e-3);
  EXPECT_NEAR(Arm(0.25f).rotation, 10 + 180, 1e-3);
  EXPECT_NEAR(Arm(1.0f).rotation, 10 + 720, 1e-3);
}

// Blended in a straight line, the scale at 0.49 would be 2.96 and the result 5.92; the stepped key
// holds 1 up to 0.5, where 3 times the set-up's 2 gives 6.
TEST_F(PoseTest, ASteppedKeyHoldsItsValueUntilTheNextKeyAndScalesMultiply) {
  EXPECT_FLOAT_EQ(Arm(0.49f).scaleX, 2) << "setup 2 times the held 1";
  EXPECT_FLOAT_EQ(Arm(0.5f).scaleX, 6);
  EXPECT_FLOAT_EQ(Arm(0.5f).scaleY, 0.5f);
}

TEST_F(PoseTest, SlotsSwitchAttachmentsAtTheirKeysAndBlendColours) {
  EXPECT_EQ(Slot(0.1f).attachment, data_.FindAttachment("b")) << "before the first key";
  EXPECT_EQ(Slot(0.69f).attachment, data_.FindAttachment("b"));
  EXPECT_EQ(Slot(0.7f).attachment, -1) << "null shows nothing";
  // A quarter of the way from red with alpha 0 to blue with alpha 1; each channel, alpha included,
  // is blended by itself.
  Rgba c = Slot(0.25f).color;
  EXPECT_NEAR(c.r, 0.75f, 1e-5);
  EXPECT_NEAR(c.b, 0.25f, 1e-5);
  EXPECT_NEAR(c.a, 0.25f, 1e-5);
}

TEST_F(PoseTest, ChildBonesFollowTheirParentsTurnAndScale) {
  Pose pose = SetupPose(data_);
  pose.bones[1].rotation = 90;  // y is down: 90 degrees turns the x axis onto the y axis
  pose.bones[1].scaleX = 2;
  UpdateWorld(data_, pose);
  // The hand's 50 along the arm is doubled to 100 and turned to (0, 100), then the arm's own x of
  // 100 is added.
  Point hand = pose.world[2].Apply({0, 0});
  EXPECT_NEAR(hand.x, 100, 1e-3);
  EXPECT_NEAR(hand.y, 100, 1e-3) << "50 along the arm, doubled, straight down";
}

TEST_F(PoseTest, TheDrawListPutsEachAttachmentsCornersWhereItsBoneAndOwnTurnSay) {
  Pose pose = SetupPose(data_);
  // The arm is made neutral, with no offset or turn and scale 1, so that just the hand's 90
  // degrees and the attachment's own 90 count.
  pose.bones[1] = {0, 0, 0, 1, 1};
  pose.bones[2] = {0, 0, 90, 1, 1};
  pose.slots[0].attachment = data_.FindAttachment("b");
  UpdateWorld(data_, pose);
  std::vector<DrawQuad> quads = DrawList(data_, pose);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].attachment->name, "b");
  // b sits 10 along a bone turned 90 degrees (so at (0, 10)) and is turned another 90 itself:
  // its top-left corner (-2, -2) ends up at (2, 12) after the half turn.
  EXPECT_NEAR(quads[0].corners[0].x, 2, 1e-4);
  EXPECT_NEAR(quads[0].corners[0].y, 12, 1e-4);
  // Corner 2 is the opposite one, (2, 2): the half turn takes it to (-2, -2) and the offset of (0,
  // 10) to (-2, 8).
  EXPECT_NEAR(quads[0].corners[2].x, -2, 1e-4);
  EXPECT_NEAR(quads[0].corners[2].y, 8, 1e-4);
  pose.slots[0].attachment = -1;
  EXPECT_TRUE(DrawList(data_, pose).empty()) << "a slot showing nothing draws nothing";
}

}  // namespace
}  // namespace anim
