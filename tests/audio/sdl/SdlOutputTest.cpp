// The SDL2_mixer adapter, on SDL's "dummy" driver (no sound card): channels grow with the voices,
// clips decode, pitch plays from a resampled copy, pause, resume and stop reach the mixer.
#include "audio/sdl/SdlOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "../WavFixture.h"
#include "audio/Clip.h"
#include "engine/Loop.h"

namespace fs = std::filesystem;

namespace {

// Works on a real mixer with a real file: SetUp opens the output, writes a one-second WAV and
// reads its header into a clip. The samples are decoded only when a test asks for them through
// Samples(). If an ASSERT in SetUp fails, the test body is skipped, but TearDown still runs.
class SdlOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    output = audio::SdlOutput::Open("dummy", error);
    ASSERT_NE(output, nullptr) << "SDL's dummy audio driver did not open: " << error;
    file = fs::temp_directory_path() / ("rollgame-sdl-" + std::to_string(::getpid()) + ".wav");
    audio_test::WriteWav(file, 1.0);
    auto info = audio::ReadClipInfo(file, error);
    ASSERT_TRUE(info) << error;
    clip = std::make_shared<audio::Clip>("Tone", file, *info);
  }
  void TearDown() override {
    output.reset();
    fs::remove(file);
  }
  // A failed decode marks the test as failed but does not end it, so the caller may still receive
  // null.
  std::shared_ptr<audio::SampleData> Samples() {
    std::string error;
    auto samples = clip->Samples(*output, error);
    EXPECT_NE(samples, nullptr) << error;
    return samples;
  }
  engine::Loop loop;
  std::shared_ptr<audio::SdlOutput> output;
  fs::path file;
  std::shared_ptr<audio::Clip> clip;
};

TEST_F(SdlOutputTest, MixerChannelsGrowWithTheVoices) {
  std::vector<audio::VoiceId> voices;
  for (int i = 0; i < 20; ++i) voices.push_back(output->OpenVoice());
  EXPECT_GE(output->MixerChannels(), 20);
  EXPECT_EQ(output->VoiceCount(), 20u);
  // Closing one voice in the middle leaves a gap, and the next voice opened must fill it with the
  // same id instead of adding a channel.
  output->CloseVoice(voices[3]);
  EXPECT_EQ(output->OpenVoice(), voices[3]);  // a closed voice's channel is used again
}

TEST_F(SdlOutputTest, PlaysPausesResumesAndStops) {
  audio::VoiceId voice = output->OpenVoice();
  output->Play(voice, *clip, Samples(), 1.0f, 1.0f, true);
  EXPECT_TRUE(output->IsPlaying(voice));
  output->Pause(voice);
  EXPECT_FALSE(output->IsPlaying(voice));
  EXPECT_TRUE(output->IsPaused(voice));
  output->Resume(voice);
  EXPECT_TRUE(output->IsPlaying(voice));
  output->Stop(voice);
  EXPECT_FALSE(output->IsPlaying(voice));
  EXPECT_FALSE(output->IsPaused(voice));
}

TEST_F(SdlOutputTest, PitchPlaysFromAResampledCopy) {
  audio::VoiceId voice = output->OpenVoice();
  output->Play(voice, *clip, Samples(), 1.0f, 1.0f, true);
  const std::size_t asRecorded = output->PlayingFrames(voice);
  // The file holds 8000 frames, yet about kRate are playing: decoding converts to the output's
  // rate. The margin of 64 allows for the converter's rounding.
  EXPECT_NEAR(static_cast<double>(asRecorded), audio::SdlOutput::kRate, 64);
  output->SetPitch(voice, 2.0f);
  EXPECT_TRUE(output->IsPlaying(voice));
  EXPECT_NEAR(static_cast<double>(output->PlayingFrames(voice)), asRecorded / 2.0, 1);
  // The expected length is measured against the original, not the copy now playing. Slowing the
  // pitch 2 copy by half would give asRecorded frames again, not twice as many.
  output->SetPitch(voice, 0.5f);
  EXPECT_NEAR(static_cast<double>(output->PlayingFrames(voice)), asRecorded * 2.0, 1);
}

TEST_F(SdlOutputTest, ReleasedSamplesStayAliveWhileAVoicePlaysThem) {
  audio::VoiceId voice = output->OpenVoice();
  output->Play(voice, *clip, Samples(), 1.0f, 1.0f, true);
  // The pointer returned by Samples() ended with the Play statement, and this drops the clip's
  // own, so the voice must be keeping the samples alive itself.
  clip->Release();
  EXPECT_TRUE(output->IsPlaying(voice));
  EXPECT_GT(output->PlayingFrames(voice), 0u);
}

TEST_F(SdlOutputTest, UndecodableFileGivesAReason) {
  // The clip's header was read in SetUp while the file was still good, so it is the decoding that
  // meets the junk. Decode is called on the output directly, which returns its error to the test.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "RIFF....WAVEjunk";
  std::string error;
  EXPECT_EQ(output->Decode(*clip, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
