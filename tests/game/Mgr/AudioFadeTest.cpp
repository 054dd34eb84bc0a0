// The music channel's fades, step by step on the virtual real-time clock: 12 steps of 0.1 s in
// and out, restarts during a fade, a silent music volume, and the clock they follow.
#include "Mgr/AudioMgr.h"

#include <gtest/gtest.h>

#include "AudioMgrFixture.h"

using Mgr::AudioState;

namespace audiotest {
namespace {

constexpr int kSteps = Mgr::AudioMgr::kFadeSteps;
constexpr double kStep = Mgr::AudioMgr::kFadeStepSeconds;

class AudioFadeTest : public AudioMgrTest {
 protected:
  double Position(const Mgr::AudioSourceHandle& h) const {
    return output->Position(h->audiosource->Voice());
  }
  // Starts the music and lets its fade-in run out.
  Mgr::AudioSourceHandle PlayFadedIn() {
    auto music = mgr->PlayerBgAudio(kMusic);
    loop.Advance(kSteps * kStep + 0.05);
    return music;
  }
};

TEST_F(AudioFadeTest, MusicFadesInTwelveRisesOneEveryTenthOfASecond) {
  auto music = mgr->PlayerBgAudio(kMusic);
  ASSERT_NE(music, nullptr);
  for (int step = 1; step <= kSteps; ++step) {
    EXPECT_NEAR(VolumeOf(music), step / 12.0f, 1e-6) << "step " << step;
    EXPECT_NEAR(output->VolumeOf(music->audiosource->Voice()), step / 12.0f, 1e-6);
    EXPECT_EQ(music->curstate, AudioState::FadeIn) << "step " << step;
    EXPECT_TRUE(Playing(music));
    loop.Advance(kStep);
  }
  EXPECT_EQ(music->curstate, AudioState::Play);
  EXPECT_FLOAT_EQ(VolumeOf(music), 1.0f);
  EXPECT_TRUE(Playing(music));
}

TEST_F(AudioFadeTest, StoppedMusicFadesOutThenStopsWithItsVolumeBack) {
  auto music = PlayFadedIn();
  mgr->DoAudioState(music, AudioState::Stop);
  EXPECT_EQ(music->curstate, AudioState::Stop);
  for (int step = 1; step <= kSteps; ++step) {
    EXPECT_NEAR(VolumeOf(music), (kSteps - step) / 12.0f, 1e-6) << "step " << step;
    EXPECT_TRUE(Playing(music)) << "still sounding while it fades, step " << step;
    loop.Advance(kStep);
  }
  EXPECT_FALSE(Playing(music));
  EXPECT_EQ(music->curstate, AudioState::Stop);
  EXPECT_FLOAT_EQ(VolumeOf(music), 1.0f);
}

TEST_F(AudioFadeTest, StoppingDuringAFadeInCancelsItAndTheMusicEndsStopped) {
  struct Case {
    const char* how;
    void (*stop)(Mgr::AudioMgr&, const Mgr::AudioSourceHandle&);
  } cases[] = {
      {"fading out (DoAudioState Stop)",
       [](Mgr::AudioMgr& m, const Mgr::AudioSourceHandle& h) {
         m.DoAudioState(h, AudioState::Stop);
       }},
      {"at once (StopBgAndBattle)",
       [](Mgr::AudioMgr& m, const Mgr::AudioSourceHandle&) {
         m.StopBgAndBattle(Mgr::GroupID::BG);
       }},
  };
  for (const Case& c : cases) {
    for (int stepsIn : {0, 1, 4, 11}) {
      SCOPED_TRACE(std::string(c.how) + ", after " + std::to_string(stepsIn) +
                   " steps of the fade-in");
      auto music = mgr->PlayerBgAudio(kMusic);
      loop.Advance(stepsIn * kStep);
      c.stop(*mgr, music);
      float last = VolumeOf(music);
      for (int step = 1; step <= 2 * kSteps; ++step) {
        loop.Advance(kStep);
        EXPECT_EQ(music->curstate, AudioState::Stop) << "step " << step;
        if (Playing(music)) {
          EXPECT_LE(VolumeOf(music), last) << "the volume never rises again";
        }
        last = VolumeOf(music);
      }
      EXPECT_FALSE(Playing(music));
      mgr->PlayerBgAudio(kMusic);
      loop.Advance(kSteps * kStep + 0.05);
      EXPECT_TRUE(Playing(music)) << "the next start plays again";
      EXPECT_EQ(music->curstate, AudioState::Play);
      EXPECT_FLOAT_EQ(VolumeOf(music), 1.0f);
      mgr->StopBgAndBattle(Mgr::GroupID::BG);
    }
  }
}

TEST_F(AudioFadeTest, PlayingTheSameMusicAgainRestartsItWithAFreshFadeIn) {
  auto music = PlayFadedIn();
  loop.Advance(0.5);
  EXPECT_GT(Position(music), 1.0);
  EXPECT_EQ(mgr->PlayerBgAudio(kMusic), music);
  EXPECT_NEAR(Position(music), 0.0, 1e-9);
  EXPECT_NEAR(VolumeOf(music), 1 / 12.0f, 1e-6);
  EXPECT_EQ(music->curstate, AudioState::FadeIn);
}

TEST_F(AudioFadeTest, StartingDuringAFadeOutCancelsItAndFadesInAfresh) {
  auto music = PlayFadedIn();
  mgr->DoAudioState(music, AudioState::Stop);
  loop.Advance(4 * kStep);
  ASSERT_NEAR(VolumeOf(music), 7 / 12.0f, 1e-6);
  mgr->PlayerBgAudio(kMusic);
  EXPECT_NEAR(VolumeOf(music), 1 / 12.0f, 1e-6);
  loop.Advance(3);  // long past the end of the cancelled fade-out
  EXPECT_TRUE(Playing(music));
  EXPECT_EQ(music->curstate, AudioState::Play);
  EXPECT_FLOAT_EQ(VolumeOf(music), 1.0f);
}

TEST_F(AudioFadeTest, SilentMusicVolumeEndsTheFadeAtOnce) {
  mgr->SetAudioMusicVolume(0);
  auto music = mgr->PlayerBgAudio(kMusic);
  EXPECT_EQ(music->curstate, AudioState::Play);
  EXPECT_FLOAT_EQ(VolumeOf(music), 0.0f);
  loop.Advance(2);
  EXPECT_FLOAT_EQ(VolumeOf(music), 0.0f);
  EXPECT_TRUE(Playing(music));
}

TEST_F(AudioFadeTest, FadeFollowsRealTimeNotTheGameClock) {
  loop.SetTimeScale(0);
  loop.SetPaused(true);
  auto music = mgr->PlayerBgAudio(kMusic);
  loop.Advance(kSteps * kStep + 0.05);
  EXPECT_EQ(music->curstate, AudioState::Play);
  EXPECT_FLOAT_EQ(VolumeOf(music), 1.0f);
}

TEST_F(AudioFadeTest, MusicVolumeReachesTheMusicChannelOnly) {
  auto music = PlayFadedIn();
  auto fuse = mgr->PlayerEAXAudio(kFuse, true);
  mgr->SetAudioMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(VolumeOf(music), 0.25f);
  EXPECT_FLOAT_EQ(VolumeOf(fuse), 1.0f);
}

TEST_F(AudioFadeTest, PausedAndResumedMusicGoesOn) {
  auto music = PlayFadedIn();
  mgr->PauseBGAudio();
  EXPECT_EQ(music->curstate, AudioState::Pause);
  EXPECT_FALSE(Playing(music));
  const double at = Position(music);
  loop.Advance(5);
  EXPECT_NEAR(Position(music), at, 1e-9);
  mgr->ResumeBGAudio();
  EXPECT_EQ(music->curstate, AudioState::Play);
  EXPECT_TRUE(Playing(music));
}

}  // namespace
}  // namespace audiotest
