// Audio sources on the headless output: play, pause, resume, stop and "is playing" true to time
// on the loop's virtual real-time clock, pitch, loops and the settings a source keeps.
#include "audio/Source.h"

#include <gtest/gtest.h>

#include "audio/headless/HeadlessOutput.h"
#include "engine/Loop.h"

namespace {

// Time moves only when a test advances the loop, so the moment a clip ends can be checked exactly
// from both sides without waiting. The fixture makes no audio context; each source is handed the
// output directly.
class SourceTest : public ::testing::Test {
 protected:
  // A clip of `seconds` that needs no file: the headless output only reads its length.
  static std::shared_ptr<audio::Clip> ClipOf(double seconds, const char* name = "Tone") {
    // The length is kept as whole frames, so 0.5 s becomes 4000 at 8000 Hz; a fraction of a frame
    // would be cut off.
    audio::ClipInfo info{8000, 1, static_cast<std::int64_t>(seconds * 8000)};
    return std::make_shared<audio::Clip>(name, std::string(name) + ".wav", info);
  }
  engine::Loop loop;
  std::shared_ptr<audio::HeadlessOutput> output = std::make_shared<audio::HeadlessOutput>();
};

TEST_F(SourceTest, PlaysForTheClipsLengthAtItsPitch) {
  struct {
    float pitch;
    double endsAfter;
  } cases[] = {{1.0f, 0.5}, {2.0f, 0.25}, {0.5f, 1.0}, {1.5f, 0.5 / 1.5}};
  for (const auto& c : cases) {
    audio::Source source(output);
    source.SetClip(ClipOf(0.5));
    source.SetPitch(c.pitch);
    double start = loop.RealTime();
    source.Play();
    // The two checks fall 10 ms before and 10 ms after the expected end, which is the length
    // divided by the pitch: 0.5 s at pitch 2 is looked at after 0.24 s and 0.26 s.
    loop.Advance(c.endsAfter - 0.01);
    EXPECT_TRUE(source.IsPlaying()) << "pitch " << c.pitch << " at " << loop.RealTime() - start;
    loop.Advance(0.02);
    EXPECT_FALSE(source.IsPlaying()) << "pitch " << c.pitch << " at " << loop.RealTime() - start;
  }
}

TEST_F(SourceTest, PauseHoldsThePlaceAndResumeGoesOn) {
  audio::Source source(output);
  source.SetClip(ClipOf(0.5));
  source.Play();
  loop.Advance(0.2);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  // Far longer than the clip, so a pause that let the clock run on would show as a wrong position.
  loop.Advance(5);
  EXPECT_NEAR(output->Position(source.Voice()), 0.2, 1e-6);
  source.Resume();
  EXPECT_TRUE(source.IsPlaying());
  // The voice goes on from 0.2 s: 0.29 more makes 0.49, just inside the clip, and the next 0.02
  // passes its end at 0.5.
  loop.Advance(0.29);
  EXPECT_TRUE(source.IsPlaying());
  loop.Advance(0.02);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceTest, PitchChangeWhilePlayingKeepsThePlace) {
  audio::Source source(output);
  source.SetClip(ClipOf(1.0));
  source.Play();
  loop.Advance(0.5);
  source.SetPitch(2);  // the other half now takes 0.25 s
  // Position is now 0.5 + 0.24 * 2 = 0.98 of 1.0 s; the next step takes it to 1.02.
  loop.Advance(0.24);
  EXPECT_TRUE(source.IsPlaying());
  loop.Advance(0.02);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceTest, LoopPlaysUntilStoppedAndPlayRestarts) {
  audio::Source source(output);
  source.SetClip(ClipOf(0.5));
  source.SetLoop(true);
  source.Play();
  // Twenty rounds of 0.5 s and 0.2 s into the next one, which is why the position below is 0.2 and
  // not 10.2.
  loop.Advance(10.2);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(output->Position(source.Voice()), 0.2, 1e-6);
  // Play on a voice that is already sounding starts it over from the beginning.
  source.Play();
  EXPECT_NEAR(output->Position(source.Voice()), 0.0, 1e-9);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.IsPaused());
}

TEST_F(SourceTest, WithoutAClipPlayIsSilent) {
  audio::Source source(output);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(output->Starts().empty());
}

TEST_F(SourceTest, KeepsItsSettingsWithinRange) {
  audio::Source source(output);
  source.SetVolume(1.7f);
  EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
  source.SetVolume(-0.2f);
  EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
  source.SetVolume(0.25f);
  // The volume reaches the voice at once, though the source has no clip and has not been played.
  EXPECT_FLOAT_EQ(output->VolumeOf(source.Voice()), 0.25f);
  // A pitch of 0 would never reach the end of a clip, so it is raised to the least pitch.
  source.SetPitch(0);
  EXPECT_FLOAT_EQ(source.Pitch(), audio::Source::kMinPitch);
  source.SetSpatialBlend(3);
  EXPECT_FLOAT_EQ(source.SpatialBlend(), 1.0f);
  source.SetRolloffMode(audio::Rolloff::Linear);
  EXPECT_EQ(source.RolloffMode(), audio::Rolloff::Linear);
}

// A voice is opened when its source is made and closed when the source is destroyed, whether or
// not anything was played.
TEST_F(SourceTest, EachSourceHasAVoiceOfItsOwnUntilDestroyed) {
  {
    audio::Source a(output), b(output);
    EXPECT_NE(a.Voice(), b.Voice());
    EXPECT_EQ(output->VoiceCount(), 2u);
  }
  EXPECT_EQ(output->VoiceCount(), 0u);
}

TEST_F(SourceTest, OutputRemembersEveryStart) {
  audio::Source source(output);
  source.SetClip(ClipOf(0.5, "Ping"));
  source.SetVolume(0.5f);
  source.SetPitch(1.25f);
  source.Play();
  ASSERT_EQ(output->Starts().size(), 1u);
  EXPECT_EQ(output->Starts()[0].clip, "Ping");
  EXPECT_FLOAT_EQ(output->Starts()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(output->Starts()[0].pitch, 1.25f);
}

}  // namespace

namespace {

// PlayAt(p) leaves the voice as SetPitch(p) and Play() do, also when nothing can start.
TEST_F(SourceTest, PlayAtEndsLikeSetPitchThenPlay) {
  struct {
    const char* what;
    bool clip;
    float before, at;
  } cases[] = {{"a clip, a new pitch", true, 2.0f, 1.0f},
               {"a clip, the same pitch", true, 1.0f, 1.0f},
               {"a clip, below the least pitch", true, 1.5f, 0.0f},
               {"no clip, a new pitch", false, 2.0f, 1.0f}};
  for (const auto& c : cases) {
    // Two sources are taken through the same steps on one output and clock: one then calls PlayAt,
    // the other SetPitch and Play. Whatever they do afterwards must agree.
    audio::Source at(output), twin(output);
    for (audio::Source* s : {&at, &twin}) {
      s->SetClip(ClipOf(0.5));
      s->SetPitch(c.before);
      s->Play();
    }
    // Moves both voices off the start, so that a restart can be told from simply playing on.
    loop.Advance(0.1);
    if (!c.clip) {
      at.SetClip(nullptr);
      twin.SetClip(nullptr);
    }
    // Forgets the starts made while setting up, so that just the compared calls are counted: one
    // per source with a clip, none without.
    output->ClearStarts();
    at.PlayAt(c.at);
    twin.SetPitch(c.at);
    twin.Play();
    ASSERT_EQ(output->Starts().size(), c.clip ? 2u : 0u) << c.what;
    if (c.clip) {
      // Compared exactly, not within a tolerance, since both ways should arrive at the very same
      // number.
      EXPECT_EQ(output->Starts()[0].pitch, output->Starts()[1].pitch) << c.what;
    }
    EXPECT_EQ(at.Pitch(), twin.Pitch()) << c.what;
    // The steps add up to 0, 0.2, 0.7 and 30.7 s after the start. At pitch 1 the 0.5 s clip is
    // still playing at the second and over by the third.
    for (double after : {0.0, 0.2, 0.5, 30.0}) {
      loop.Advance(after);
      EXPECT_EQ(output->PitchOf(at.Voice()), output->PitchOf(twin.Voice())) << c.what;
      EXPECT_EQ(at.IsPlaying(), twin.IsPlaying()) << c.what << " after " << after;
      EXPECT_EQ(output->Position(at.Voice()), output->Position(twin.Voice())) << c.what;
    }
  }
}

// Nothing is heard, so no voice holds on to the samples it was started with.
TEST_F(SourceTest, TheSilentOutputKeepsNoSamplesWhilePlaying) {
  auto clip = ClipOf(0.5);
  std::string error;
  const std::shared_ptr<audio::SampleData>& samples = clip->Samples(*output, error);
  ASSERT_NE(samples, nullptr) << error;
  // The count before either source plays is the baseline; a voice that kept the samples would
  // raise it.
  const long held = samples.use_count();
  audio::Source a(output), b(output);
  for (audio::Source* s : {&a, &b}) {
    s->SetClip(clip);
    s->Play();
  }
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(samples.use_count(), held);
}

// The source outlives the loop it was started under. Its voice began at 5 s on the first clock, so
// plain subtraction on the second, which starts at 0, would give a negative position.
TEST(HeadlessOutput, ANewLoopsClockDoesNotRunAVoiceBackwards) {
  auto output = std::make_shared<audio::HeadlessOutput>();
  audio::Source source(output);
  source.SetClip(std::make_shared<audio::Clip>("Tone", "Tone.wav", audio::ClipInfo{8000, 1, 8000}));
  {
    engine::Loop first;
    first.Advance(5);
    source.Play();
    first.Advance(0.25);
  }
  engine::Loop second;  // its real clock starts again at 0
  EXPECT_GE(output->Position(source.Voice()), 0.0);
  EXPECT_TRUE(source.IsPlaying());
  // A new start counts from the second clock, so the 8000 frames, 1 s, are over after 1.01 s.
  source.Play();
  second.Advance(1.01);
  EXPECT_FALSE(source.IsPlaying());
}

// The name a source answers to follows every clip it is given.
TEST_F(SourceTest, HoldsTheClipNamedAsItsLastClip) {
  audio::Source source(output);
  auto holds = [&](const std::string& name) {
    return source.HoldsClipNamed(name, audio::Source::NameKey(name));
  };
  EXPECT_FALSE(holds("Ping"));
  // A source without a clip does not answer to the empty name either.
  EXPECT_FALSE(holds(""));
  source.SetClip(ClipOf(0.5, "Ping"));
  EXPECT_TRUE(holds("Ping"));
  // The near misses are a name of equal length, a shorter and a longer one sharing its beginning,
  // and the empty one.
  for (const char* other : {"Pong", "Pin", "Ping2", ""}) EXPECT_FALSE(holds(other)) << other;
  source.SetClip(ClipOf(0.5, "Pong"));
  EXPECT_TRUE(holds("Pong"));
  EXPECT_FALSE(holds("Ping"));
  source.SetClip(nullptr);
  EXPECT_FALSE(holds("Pong"));
}

// Names that share their length and both ends have one key; the name itself still decides.
TEST_F(SourceTest, NamesAlikeAtBothEndsAreStillToldApart) {
  const std::string held = "RewardCoin-A-ArriveSound", other = "RewardCoin-B-ArriveSound";
  // The test depends on this collision: if the keys differed, they alone would tell the names
  // apart and the comparison of the full names would go untested.
  ASSERT_EQ(audio::Source::NameKey(held), audio::Source::NameKey(other));
  audio::Source source(output);
  source.SetClip(ClipOf(0.5, held.c_str()));
  EXPECT_TRUE(source.HoldsClipNamed(held, audio::Source::NameKey(held)));
  EXPECT_FALSE(source.HoldsClipNamed(other, audio::Source::NameKey(other)));
  // Short names differ in their keys at any byte.
  const std::string shortNames[] = {"",     "A",    "B",      "AB",     "BA",
                                    "Step", "Stop", "GoBack", "GoBock", "GoAhead"};
  // Every ordered pair is tried, among them swapped letters (AB, BA) and a change in the middle
  // only (Step, Stop).
  for (const std::string& name : shortNames) {
    for (const std::string& different : shortNames) {
      if (name == different) continue;
      EXPECT_NE(audio::Source::NameKey(name), audio::Source::NameKey(different))
          << name << " / " << different;
    }
  }
}

// Whoever indexes sources by their clips learns from the count that one of them changed.
TEST_F(SourceTest, EveryNewClipIsCountedAndTheSameClipAgainIsNot) {
  audio::Source a(output), b(output);
  auto ping = ClipOf(0.5, "Ping");
  // The steps run in order and build on each other. The count is shared by all sources, so b
  // taking the clip a already holds counts too. The last step counts although the name is the
  // same, because it is a different clip object.
  struct {
    audio::Source* source;
    std::shared_ptr<audio::Clip> clip;
    bool counted;
  } steps[] = {{&a, ping, true},    {&a, ping, false},    {&b, ping, true},
               {&a, nullptr, true}, {&a, nullptr, false}, {&b, ClipOf(0.5, "Ping"), true}};
  for (const auto& step : steps) {
    // The counter is static and carries over from earlier sources and tests, so only the
    // difference across one call means anything.
    const std::uint64_t before = audio::Source::ClipChanges();
    step.source->SetClip(step.clip);
    EXPECT_EQ(audio::Source::ClipChanges() - before, step.counted ? 1u : 0u)
        << (step.clip ? step.clip->Name() : "no clip");
    EXPECT_EQ(step.source->Clip(), step.clip);
  }
}

}  // namespace
