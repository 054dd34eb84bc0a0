// The effect pool's choice of channel under long mixed runs: plays of looping, short, missing and
// broken sounds, pauses, resumes, stops, pitch changes, time passing, clicks, and clips changed on
// a channel's source behind the manager's back. Before every play the test works out from what it
// can see which channel the reuse rule must take, and the pool has to take that one, below and
// across its 66-channel threshold.
#include <gtest/gtest.h>

#include <random>

#include "AudioMgrFixture.h"

using Mgr::AudioState;
using Mgr::GroupID;

namespace audiotest {
namespace {

struct RunCase {
  unsigned seed;
  int busyFirst;  // looping effects started before the run, all still playing
  int steps;
};
void PrintTo(const RunCase& c, std::ostream* os) {
  *os << "seed " << c.seed << ", " << c.busyFirst << " busy first";
}

class AudioPoolRun : public AudioMgrTest, public ::testing::WithParamInterface<RunCase> {
 protected:
  const char* NameOf(int id) {
    return Mgr::DataMgr::Instance().CfgTables().Audio.GetOrDefault(id)->Name.c_str();
  }
  // The rule read off the channels as they are: newest first, the first one neither paused nor
  // playing that holds no clip or that clip (any clip from 66 channels on); -1 for a new one.
  long Expected(const std::string& name) {
    if (!mgr->Pool(GroupID::EAX)) return -1;
    const auto& channels = Effects();
    const bool anyClip = channels.size() >= static_cast<std::size_t>(mgr->EAXMaxPoolCount());
    for (std::size_t i = channels.size(); i-- > 0;) {
      const Mgr::AudioSourceData& c = *channels[i];
      if (c.curstate == AudioState::Pause) continue;
      const auto& clip = c.audiosource->Clip();
      if (!anyClip && clip && clip->Name() != name) continue;
      if (c.audiosource->IsPlaying()) continue;
      return static_cast<long>(i);
    }
    return -1;
  }
  Mgr::AudioSourceHandle Any(std::mt19937& random) {
    const auto& channels = Effects();
    return channels[random() % channels.size()];
  }
};

TEST_P(AudioPoolRun, EveryPlayTakesTheChannelTheRuleNames) {
  const RunCase& c = GetParam();
  std::mt19937 random(c.seed);
  PlayEffects(kFuse, c.busyFirst);
  static constexpr int kEffects[] = {kCoin, kCoin, kOther, kOther, kFuse, kMissing, kBroken};
  int plays = 0, reused = 0;
  for (int step = 0; step < c.steps; ++step) {
    const unsigned action = random() % 100;
    if (action < 50 || !mgr->Pool(GroupID::EAX) || Effects().empty()) {
      const int id = kEffects[random() % std::size(kEffects)];
      const long expected = Expected(NameOf(id));
      const std::size_t before = mgr->Pool(GroupID::EAX) ? Effects().size() : 0;
      const Mgr::AudioSourceHandle want = expected >= 0 ? Effects()[expected] : nullptr;
      Mgr::AudioSourceHandle got = mgr->PlayerEAXAudio(id, true);
      ASSERT_NE(got, nullptr);
      ++plays;
      if (want) {
        ++reused;
        ASSERT_EQ(got, want) << "step " << step << ": expected channel " << expected << " of "
                             << before << " for " << NameOf(id);
        ASSERT_EQ(Effects().size(), before);
      } else {
        ASSERT_EQ(Effects().size(), before + 1) << "step " << step << ": expected a new channel";
        ASSERT_EQ(got, Effects().back());
      }
    } else if (action < 58) {
      mgr->DoAudioState(Any(random), AudioState::Pause);
    } else if (action < 64) {
      mgr->DoAudioState(Any(random), AudioState::UnPause);
    } else if (action < 74) {
      mgr->DoAudioState(Any(random), AudioState::Stop);
    } else if (action < 90) {
      loop.Advance(static_cast<double>(random() % 600) / 1000.0);
    } else if (action < 94) {
      static constexpr float kPitches[] = {0.5f, 1.0f, 2.0f};
      mgr->SetEXAPitch(kPitches[random() % std::size(kPitches)]);
    } else if (action < 97) {
      audio::PlayOneShot(Any(random)->audiosource->Clip());
    } else {
      // Another channel's clip, or none, given straight to a channel's source.
      Any(random)->audiosource->SetClip(random() % 2 ? Any(random)->audiosource->Clip() : nullptr);
    }
  }
  // The run went through both kinds of outcome.
  EXPECT_GT(reused, plays / 10);
  EXPECT_LT(reused, plays);
}

INSTANTIATE_TEST_SUITE_P(Runs, AudioPoolRun,
                         ::testing::Values(RunCase{1, 0, 3000}, RunCase{2, 0, 3000},
                                           RunCase{3, 60, 2000}, RunCase{4, 64, 2000}),
                         [](const auto& info) {
                           return "Seed" + std::to_string(info.param.seed) + "Busy" +
                                  std::to_string(info.param.busyFirst);
                         });

}  // namespace
}  // namespace audiotest
