// One-shot sounds (the button click): overlapping plays, reuse of ended sources, the volume
// factor the audio manager keeps equal to its effect volume.
#include "audio/OneShot.h"

#include <gtest/gtest.h>

#include "audio/Context.h"
#include "audio/headless/HeadlessOutput.h"
#include "engine/Loop.h"

namespace {

// The clip is built from a ClipInfo alone, with no file written for it. The context is given the
// headless output, so the tests can read every one-shot back from Starts().
class OneShotTest : public ::testing::Test {
 protected:
  std::shared_ptr<audio::Clip> click = std::make_shared<audio::Clip>(
      "UI_click", "UI_click.wav", audio::ClipInfo{8000, 1, 400});  // 50 ms
  engine::Loop loop;
  std::shared_ptr<audio::HeadlessOutput> output = std::make_shared<audio::HeadlessOutput>();
  audio::Context audio_{output};
};

TEST_F(OneShotTest, OverlappingClicksGetSourcesOfTheirOwnAndEndedOnesAreReused) {
  audio::PlayOneShot(click);
  // No time passes between the two calls, so the first click is still sounding and its source
  // cannot be taken for the second.
  audio::PlayOneShot(click);
  EXPECT_EQ(audio::OneShotSources(), 2u);
  // 400 frames at 8000 Hz last 0.05 s, so after 0.06 s both clicks have ended. The third play
  // takes one of their sources: three starts, still two sources.
  loop.Advance(0.06);
  audio::PlayOneShot(click);
  EXPECT_EQ(audio::OneShotSources(), 2u);
  EXPECT_EQ(output->Starts().size(), 3u);
}

TEST_F(OneShotTest, PlaysAtVolumeTimesTheOneShotVolume) {
  audio::SetOneShotVolume(0.5f);
  audio::PlayOneShot(click, 0.8f);
  // A factor of 0 does not suppress the play: the start is still recorded, at volume 0, after the
  // first one at 0.8 * 0.5 = 0.4.
  audio::SetOneShotVolume(0);
  audio::PlayOneShot(click, 1.0f);
  ASSERT_EQ(output->Starts().size(), 2u);
  EXPECT_FLOAT_EQ(output->Starts()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(output->Starts()[1].volume, 0.0f);
}

TEST_F(OneShotTest, TheEndOfASessionStopsItsOneShotsAndTheNextStartsAtFullVolume) {
  auto other = std::make_shared<audio::HeadlessOutput>();
  {
    // The test keeps its own pointer to this output, so the voices can still be counted once the
    // inner session has gone.
    audio::Context session(other);
    audio::SetOneShotVolume(0.25f);
    audio::PlayOneShot(click);
    ASSERT_EQ(other->Starts().size(), 1u);
    EXPECT_EQ(other->VoiceCount(), 1u);
  }
  EXPECT_EQ(other->VoiceCount(), 0u) << "its source gone with its session";
  audio::Context next(output);
  // The 0.25 set in the ended session does not carry over.
  EXPECT_FLOAT_EQ(audio::OneShotVolume(), 1.0f);
  EXPECT_EQ(audio::OneShotSources(), 0u);
}

TEST_F(OneShotTest, NullClipDoesNothing) {
  audio::PlayOneShot(nullptr);
  EXPECT_EQ(audio::OneShotSources(), 0u);
  EXPECT_TRUE(output->Starts().empty());
}

}  // namespace
