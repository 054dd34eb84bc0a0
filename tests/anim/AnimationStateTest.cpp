// The animation state: entries on tracks, completion handlers (once, per cycle, never for a
// replaced entry), the time scale on running and next entries, completions as due timers of the
// loop, and the pose at the loop's current time.
#include <gtest/gtest.h>

#include <memory>

#include "anim/AnimationState.h"
#include "anim/SkeletonFile.h"

namespace anim {
namespace {

// "one" moves the bone from x 0 to 100 over 1 s; "half" lasts 0.5 s; "lift" keys y only.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
  "animations": {
    "one": {"bones": {"b": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 100}]}}},
    "half": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}}},
    "lift": {"duration": 2, "bones": {"b": {"translate": [{"time": 0, "y": -5}]}}}
  }
})";

// The loop runs a timer with its clocks at the timer's due time, so a completion comes at its
// exact time (to the microsecond the timer is rounded up to).
constexpr double kOnTime = 2e-6;

// The clock is virtual, so time moves just when a test calls Advance. The order of the members
// matters: they are destroyed from the last to the first, so the state goes while the loop that
// holds its timer still exists.
class AnimationStateTest : public ::testing::Test {
 protected:
  engine::Loop loop_{engine::ClockMode::Virtual};
  std::shared_ptr<const SkeletonData> data_ =
      std::make_shared<SkeletonData>(ParseSkeleton(kSkeleton, "state.json"));
  std::unique_ptr<AnimationState> state_ = std::make_unique<AnimationState>(data_, loop_);
};

// The two steps take the clock to 1.1, past the end at 1. The handler reads the time itself, which
// shows that it ran at 1.0 inside the step and not when the step was over.
TEST_F(AnimationStateTest, ANonLoopingEntryCompletesOnceAtItsEnd) {
  int calls = 0;
  double at = -1;
  auto entry = state_->SetAnimation(0, "one", false);
  entry->AddCompletion([&] {
    ++calls;
    at = loop_.GameTime();
  });
  loop_.Advance(0.9);
  EXPECT_EQ(calls, 0) << "not before its end";
  loop_.Advance(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(at, 1.0, kOnTime);
  loop_.Advance(3);
  EXPECT_EQ(calls, 1) << "once only";
  EXPECT_TRUE(entry->Finished());
  EXPECT_FLOAT_EQ(entry->AnimationTime(), 1) << "it holds its last pose";
  EXPECT_FALSE(state_->Playing());
}

// A single Advance spans several cycles of 0.5 s: ends at 0.5, 1.0, 1.5 and 2.0 make four
// completions, and the 0.25 s left over is the place in the fifth cycle.
TEST_F(AnimationStateTest, ALoopingEntryCompletesAtTheEndOfEveryCycle) {
  int calls = 0;
  auto entry = state_->SetAnimation(0, "half", true);
  entry->AddCompletion([&] { ++calls; });
  loop_.Advance(2.25);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(entry->Completions(), 4);
  EXPECT_NEAR(entry->AnimationTime(), 0.25, 1e-6) << "wrapped into the cycle";
  EXPECT_TRUE(state_->Playing());
}

// The replacement starts at 0.5 and lasts 0.5 s, so both entries would end at 1.0. The separate
// counters tell which of the two handlers ran.
TEST_F(AnimationStateTest, AReplacedEntryNeverCompletesAndTheNewOneDoes) {
  int first = 0, second = 0;
  auto a = state_->SetAnimation(0, "one", false);
  a->AddCompletion([&] { ++first; });
  loop_.Advance(0.5);
  auto b = state_->SetAnimation(0, "half", false);
  b->AddCompletion([&] { ++second; });
  EXPECT_TRUE(a->Replaced());
  EXPECT_EQ(state_->Current(0), b);
  loop_.Advance(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AnimationStateTest, ARemovedHandlerDoesNotRunAndTheOthersRunInOrder) {
  std::string order;
  auto entry = state_->SetAnimation(0, "half", false);
  entry->AddCompletion([&] { order += "a"; });
  auto id = entry->AddCompletion([&] { order += "b"; });
  entry->AddCompletion([&] { order += "c"; });
  EXPECT_TRUE(entry->RemoveCompletion(id));
  // The id is spent after the first removal, so a second one finds nothing and says so.
  EXPECT_FALSE(entry->RemoveCompletion(id));
  loop_.Advance(1);
  EXPECT_EQ(order, "ac");
}

// A failed call must change nothing: the entry that was playing stays current and is not marked as
// replaced. Tracks run from 0 to kMaxTracks - 1, so kMaxTracks is the first index refused.
TEST_F(AnimationStateTest, AnUnknownNameThrowsNamingTheFileAndLeavesTheTrackPlaying) {
  auto entry = state_->SetAnimation(0, "one", false);
  try {
    state_->SetAnimation(0, "two", false);
    ADD_FAILURE() << "expected AnimationError";
  } catch (const AnimationError& e) {
    EXPECT_STREQ(e.what(), "state.json: the skeleton has no animation 'two'");
  }
  EXPECT_EQ(state_->Current(0), entry);
  EXPECT_FALSE(entry->Replaced());
  EXPECT_THROW(state_->SetAnimation(kMaxTracks, "one", false), std::out_of_range);
  EXPECT_THROW(state_->SetAnimation(-1, "one", false), std::out_of_range);
}

TEST_F(AnimationStateTest, TheTimeScaleSpeedsUpTheRunningEntryAndTheNextOne) {
  double at = -1;
  state_->SetAnimation(0, "one", false)->AddCompletion([&] { at = loop_.GameTime(); });
  loop_.Advance(0.5);
  state_->SetTimeScale(2);
  // The new scale applies from now on. Were the track time worked out again as elapsed time times
  // scale, it would jump to 1.0 here.
  EXPECT_NEAR(state_->Current(0)->TrackTime(), 0.5, 1e-6) << "a change keeps the time reached";
  loop_.Advance(0.1);
  // 0.5 reached at normal speed, plus 0.1 s at double speed, is 0.7.
  EXPECT_NEAR(state_->Current(0)->TrackTime(), 0.7, 1e-6);
  loop_.Advance(1);
  // The remaining 0.5 s of the animation takes 0.25 s at scale 2, so the end moves from 1.0 to
  // 0.75.
  EXPECT_NEAR(at, 0.75, kOnTime) << "the second half at double speed";

  // The scale belongs to the state and is still 2, so a new entry of 1 s ends 0.5 s after its
  // start. The time is measured from here because the clock already stands at 1.6.
  double start = loop_.GameTime();
  state_->SetAnimation(0, "one", false)->AddCompletion([&] { at = loop_.GameTime(); });
  loop_.Advance(1);
  EXPECT_NEAR(at - start, 0.5, kOnTime);
}

TEST_F(AnimationStateTest, TimeScaleZeroHoldsTheEntryUntilItMovesAgain) {
  int calls = 0;
  state_->SetAnimation(0, "one", false)->AddCompletion([&] { ++calls; });
  loop_.Advance(0.25);
  state_->SetTimeScale(0);
  EXPECT_FALSE(state_->Playing());
  // Far longer than the animation: a completion timer left running at scale 0 would fire in this
  // step.
  loop_.Advance(5);
  EXPECT_EQ(calls, 0);
  EXPECT_NEAR(state_->Current(0)->TrackTime(), 0.25, 1e-6);
  state_->SetTimeScale(-3);
  EXPECT_FLOAT_EQ(state_->TimeScale(), 0) << "below 0 counts as 0";
  state_->SetTimeScale(1);
  // The entry goes on from 0.25, not from the start: 0.7 s more gives 0.95, just short of the end,
  // and the next 0.1 s passes it.
  loop_.Advance(0.7);
  EXPECT_EQ(calls, 0);
  loop_.Advance(0.1);
  EXPECT_EQ(calls, 1);
}

// Counts are compared with the number of waits before the first entry, so the test does not depend
// on what else the loop holds. Whatever happens to the entry, the state keeps at most one timer
// for this track.
TEST_F(AnimationStateTest, TheCompletionIsADueTimerOfTheLoopFromTheStart) {
  std::size_t before = loop_.PendingWaits();
  auto entry = state_->SetAnimation(0, "one", false);
  EXPECT_EQ(loop_.PendingWaits(), before + 1) << "one timer for the end";
  state_->SetTimeScale(3);
  EXPECT_EQ(loop_.PendingWaits(), before + 1) << "rescheduled, not added";
  state_->SetAnimation(0, "half", false);
  EXPECT_EQ(loop_.PendingWaits(), before + 1) << "the replaced entry's timer is gone";
  state_.reset();
  EXPECT_EQ(loop_.PendingWaits(), before) << "a state that is gone leaves no timer";
}

// With VirtualStep::Events the clock jumps from one due timer to the next. In 1.6 s the 0.5 s
// cycle ends at 0.5, 1.0 and 1.5, and the bound of 5 frames shows that the times between were not
// stepped through.
TEST(AnimationStateEvents, OnAnEventJumpingClockTheCompletionComesAtItsTimeWithoutFrames) {
  engine::Loop loop(engine::ClockMode::Virtual, engine::VirtualStep::Events);
  auto data = std::make_shared<SkeletonData>(ParseSkeleton(kSkeleton, "state.json"));
  AnimationState state(data, loop);
  std::vector<double> at;
  state.SetAnimation(0, "half", true)->AddCompletion([&] { at.push_back(loop.GameTime()); });
  std::uint64_t frames = loop.FrameCount();
  loop.Advance(1.6);
  ASSERT_EQ(at.size(), 3u);
  for (std::size_t i = 0; i < at.size(); ++i)
    EXPECT_NEAR(at[i], 0.5 * static_cast<double>(i + 1), 1e-5) << "completion " << i;
  EXPECT_LE(loop.FrameCount() - frames, 5u) << "expected a frame per completion, not every frame";
}

// The loop asks for frames as long as something moves; if a finished entry still counted, it would
// keep drawing an unchanged picture.
TEST_F(AnimationStateTest, WhileAnEntryMovesTheLoopDrawsEveryFrame) {
  state_->SetAnimation(0, "one", false);
  EXPECT_TRUE(loop_.HasFrameWork());
  loop_.Advance(1.1);
  EXPECT_FALSE(loop_.HasFrameWork()) << "a finished entry no longer moves";
}

TEST_F(AnimationStateTest, AnEntryKeptAfterItsStateAndDataAreDroppedStillKnowsItsAnimation) {
  // Its own data and state, not the fixture's, so that the resets below drop the test's last
  // references and the entry has to keep its animation alive by itself.
  auto data = std::make_shared<SkeletonData>(ParseSkeleton(kSkeleton, "kept.json"));
  auto state = std::make_unique<AnimationState>(data, loop_);
  auto entry = state->SetAnimation(0, "half", false);
  int calls = 0;
  entry->AddCompletion([&] { ++calls; });
  state.reset();
  data.reset();
  EXPECT_EQ(entry->Animation().name, "half");
  EXPECT_TRUE(entry->Replaced()) << "its state is gone";
  loop_.Advance(1);
  EXPECT_EQ(calls, 0) << "an entry of a state that is gone never completes";
}

// Both changes are made from inside a completion, while the state is still handling it. "half"
// ends at 0.5 and starts "one", which ends at 1.5 and destroys the state. A looping "half" that
// was not replaced would count further cycles up to 3 s.
TEST_F(AnimationStateTest, AHandlerMayReplaceTheAnimationOrDestroyTheState) {
  int calls = 0;
  state_->SetAnimation(0, "half", true)->AddCompletion([&] {
    ++calls;
    state_->SetAnimation(0, "one", false)->AddCompletion([&] {
      ++calls;
      state_.reset();
    });
  });
  loop_.Advance(3);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(state_, nullptr);
}

TEST_F(AnimationStateTest, ThePoseIsThatOfTheLoopsCurrentTimeWithLaterTracksOnTop) {
  state_->SetAnimation(0, "one", false);
  loop_.Advance(0.25);
  // A pose is a copy for the moment of the call, so it has to be fetched again after the clock
  // moves. Index 1 is "b", as the root comes first.
  Pose pose = state_->CurrentPose();
  EXPECT_NEAR(pose.bones[1].x, 25, 1e-3);
  EXPECT_NEAR(pose.world[1].Apply({0, 0}).x, 25, 1e-3);
  state_->SetAnimation(1, "lift", false);
  loop_.Advance(0.25);
  pose = state_->CurrentPose();
  // Track 0 alone would give x 50 at this time. The key of "lift" has no x, which counts as 0, and
  // that still replaces the lower track's value.
  EXPECT_NEAR(pose.bones[1].x, 0, 1e-3) << "track 1 keys the translation and wins";
  EXPECT_NEAR(pose.bones[1].y, -5, 1e-3);
}

}  // namespace
}  // namespace anim
