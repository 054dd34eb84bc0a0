// The audio manager's effects and pools: channel creation, the reuse rule and its 66-channel
// threshold, handles that follow their channel, silent missing clips, pause and resume, pitch,
// group operations and clearing.
#include "Mgr/AudioMgr.h"

#include <gtest/gtest.h>

#include "AudioMgrFixture.h"
#include "engine/Log.h"

using Mgr::AudioState;
using Mgr::GroupID;

namespace audiotest {
namespace {

TEST_F(AudioMgrTest, FirstEffectMakesTheEAXNodeUnderTheManagerWithOneFlatChannel) {
  EXPECT_EQ(mgr->Pool(GroupID::EAX), nullptr);
  auto h = mgr->PlayerEAXAudio(kCoin, true);
  ASSERT_NE(h, nullptr);
  Mgr::AudioPool* pool = mgr->Pool(GroupID::EAX);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Root().Name(), "EAX");
  EXPECT_EQ(pool->Root().Parent(), mgr->GameRoot());
  EXPECT_NE(scene->FindObject("EAX"), nullptr);
  ASSERT_EQ(pool->Pool().size(), 1u);
  EXPECT_EQ(h, pool->Pool()[0]);
  EXPECT_FALSE(h->is3d);
  EXPECT_EQ(h->slot, pool->Root());
  EXPECT_FLOAT_EQ(h->audiosource->SpatialBlend(), 0.0f);
  EXPECT_EQ(h->groupname, "EAX");
  EXPECT_EQ(h->respath, "Coin");
  EXPECT_EQ(h->curstate, AudioState::Play);
  EXPECT_TRUE(Playing(h));
  EXPECT_EQ(mgr->Pool(GroupID::BG), nullptr);
}

TEST_F(AudioMgrTest, FirstMusicMakesTheBGNodeWithOneChannel) {
  auto h = mgr->PlayerBgAudio(kMusic);
  ASSERT_NE(h, nullptr);
  Mgr::AudioPool* pool = mgr->Pool(GroupID::BG);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Root().Name(), "BG");
  EXPECT_EQ(pool->Root().Parent(), mgr->GameRoot());
  EXPECT_EQ(pool->Pool().size(), 1u);
  EXPECT_EQ(h->groupname, "BG");
  EXPECT_TRUE(h->audiosource->Loop());
  // Another music replaces it on the same channel.
  EXPECT_EQ(mgr->PlayerBgAudio(kTune), h);
  EXPECT_EQ(h->audiosource->Clip()->Name(), "Tune");
  EXPECT_EQ(pool->Pool().size(), 1u);
}

TEST_F(AudioMgrTest, QuickCopiesOverlapOnChannelsOfTheirOwn) {
  PlayEffects(kCoin, 5);
  ASSERT_EQ(Effects().size(), 5u);
  for (const auto& h : Effects()) EXPECT_TRUE(Playing(h));
  EXPECT_EQ(output->Starts().size(), 5u);
}

TEST_F(AudioMgrTest, EndedChannelHoldingTheSameClipIsReusedWithoutLoading) {
  PlayEffects(kCoin, 2);
  loop.Advance(kCoinSeconds + 0.1);
  const std::size_t loads = resources->LoadCount();
  const int decodes = Effects()[1]->audiosource->Clip()->DecodeCount();
  auto third = mgr->PlayerEAXAudio(kCoin, true);
  EXPECT_EQ(Effects().size(), 2u);
  EXPECT_EQ(third, Effects()[1]);  // the newest idle one
  EXPECT_TRUE(Playing(third));
  EXPECT_EQ(resources->LoadCount(), loads);
  EXPECT_EQ(third->audiosource->Clip()->DecodeCount(), decodes);
  EXPECT_TRUE(mgr->AudioAssetBundles().empty());
}

TEST_F(AudioMgrTest, BelowTheThresholdIdleChannelsWithOtherClipsAreNotTaken) {
  PlayEffects(kOther, 10);
  loop.Advance(1);
  auto h = mgr->PlayerEAXAudio(kCoin, true);
  EXPECT_EQ(Effects().size(), 11u);
  EXPECT_EQ(h, Effects().back());
}

// With `idle` channels that all hold another clip and have ended, a new sound...
struct ThresholdCase {
  int idle;
  std::size_t channelsAfter;
  bool reusesLast;
};
void PrintTo(const ThresholdCase& c, std::ostream* os) {
  *os << c.idle << " idle channels";
}

class AudioPoolThreshold : public AudioMgrTest,
                           public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(AudioPoolThreshold, FromSixtySixChannelsAnyIdleChannelIsTaken) {
  const ThresholdCase& c = GetParam();
  PlayEffects(kOther, c.idle);
  loop.Advance(1);
  Mgr::AudioSourceHandle last = Effects().back();
  std::shared_ptr<audio::Clip> oldClip = last->audiosource->Clip();
  auto h = mgr->PlayerEAXAudio(kCoin, true);
  EXPECT_EQ(Effects().size(), c.channelsAfter);
  EXPECT_EQ(h == last, c.reusesLast);
  EXPECT_EQ(h->audiosource->Clip()->Name(), "Coin");
  EXPECT_TRUE(Playing(h));
  // Taking a channel that held another clip releases that clip's samples.
  EXPECT_EQ(oldClip->HasSamples(), !c.reusesLast);
}

INSTANTIATE_TEST_SUITE_P(Counts, AudioPoolThreshold,
                         ::testing::Values(ThresholdCase{65, 66, false},
                                           ThresholdCase{66, 66, true},
                                           ThresholdCase{70, 70, true}),
                         [](const auto& info) { return "Idle" + std::to_string(info.param.idle); });

TEST_F(AudioMgrTest, SixtySixIsNotACapWhenEveryChannelIsBusy) {
  EXPECT_EQ(mgr->EAXMaxPoolCount(), 66);
  PlayEffects(kFuse, 66);  // looping: all stay busy
  auto h = mgr->PlayerEAXAudio(kCoin, true);
  EXPECT_EQ(Effects().size(), 67u);
  EXPECT_EQ(h, Effects().back());
}

TEST_F(AudioMgrTest, PausedChannelIsNeverTakenEvenAtSixtySix) {
  PlayEffects(kOther, 66);
  Mgr::AudioSourceHandle paused = Effects().back();
  mgr->DoAudioState(paused, AudioState::Pause);
  loop.Advance(1);
  auto h = mgr->PlayerEAXAudio(kCoin, true);
  EXPECT_EQ(Effects().size(), 66u);
  EXPECT_EQ(h, Effects()[64]);
  EXPECT_EQ(paused->curstate, AudioState::Pause);
  EXPECT_EQ(paused->audiosource->Clip()->Name(), "Other");
}

TEST_F(AudioMgrTest, HandleFollowsItsChannelToTheNextSound) {
  auto fuse = mgr->PlayerEAXAudio(kCoin, true);
  loop.Advance(kCoinSeconds + 0.1);
  auto next = mgr->PlayerEAXAudio(kCoin, true);
  ASSERT_EQ(next, fuse);
  ASSERT_TRUE(Playing(next));
  mgr->DoAudioState(fuse, AudioState::Stop);  // the old handle stops the new sound
  EXPECT_FALSE(Playing(next));
  EXPECT_EQ(next->curstate, AudioState::Stop);
}

TEST_F(AudioMgrTest, EffectStopsAtOnceAndAnEndedOneIgnoresPause) {
  auto fuse = mgr->PlayerEAXAudio(kFuse, true);
  ASSERT_TRUE(Playing(fuse));
  mgr->DoAudioState(fuse, AudioState::Stop);
  EXPECT_FALSE(Playing(fuse));
  EXPECT_EQ(fuse->curstate, AudioState::Stop);
  mgr->DoAudioState(fuse, AudioState::Play);  // a stopped channel waits for a new PlayAudio
  EXPECT_FALSE(Playing(fuse));

  auto coin = mgr->PlayerEAXAudio(kCoin, true);
  loop.Advance(kCoinSeconds + 0.1);
  mgr->DoAudioState(coin, AudioState::Pause);
  EXPECT_EQ(coin->curstate, AudioState::Play);
  EXPECT_FALSE(coin->audiosource->IsPaused());
}

TEST_F(AudioMgrTest, PauseAndResumeCarryOnWhereTheSoundWas) {
  auto coin = mgr->PlayerEAXAudio(kCoin, true);
  loop.Advance(0.2);
  mgr->DoAudioState(coin, AudioState::Pause);
  EXPECT_EQ(coin->curstate, AudioState::Pause);
  EXPECT_FALSE(Playing(coin));
  loop.Advance(3);
  mgr->DoAudioState(coin, AudioState::UnPause);
  EXPECT_EQ(coin->curstate, AudioState::Play);
  EXPECT_TRUE(Playing(coin));
  loop.Advance(kCoinSeconds - 0.2 - 0.01);
  EXPECT_TRUE(Playing(coin));
  loop.Advance(0.02);
  EXPECT_FALSE(Playing(coin));
}

TEST_F(AudioMgrTest, MissingOrBrokenClipIsSilentWithOneWarningAndOthersPlay) {
  for (int id : {kMissing, kBroken}) {
    engine::LogCapture log;
    auto h = mgr->PlayerEAXAudio(id, true);
    ASSERT_NE(h, nullptr);  // the channel was reserved for it
    EXPECT_FALSE(Playing(h));
    EXPECT_EQ(h->curstate, AudioState::NoInit);
    const std::size_t loads = resources->LoadCount();
    mgr->PlayerEAXAudio(id, true);
    mgr->PlayerEAXAudio(id, true);
    EXPECT_EQ(resources->LoadCount(), loads) << "id " << id << " was loaded again";
    ASSERT_EQ(log.Lines().size(), 1u) << "id " << id;
    const std::string name = id == kMissing ? "Missing" : "Broken";
    EXPECT_NE(log.Lines()[0].text.find("Sound/" + name), std::string::npos) << log.Lines()[0].text;
    auto coin = mgr->PlayerEAXAudio(kCoin, true);
    EXPECT_TRUE(Playing(coin));
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST_F(AudioMgrTest, WrongKindOrUnknownIdPlaysNothingAndSaysNothing) {
  engine::LogCapture log;
  EXPECT_EQ(mgr->PlayerEAXAudio(kMusic, true), nullptr);
  EXPECT_EQ(mgr->PlayerBgAudio(kCoin), nullptr);
  EXPECT_EQ(mgr->PlayerEAXAudio(99, true), nullptr);
  EXPECT_EQ(mgr->PlayerBgAudio(0), nullptr);
  EXPECT_EQ(mgr->Pool(GroupID::EAX), nullptr);
  EXPECT_EQ(mgr->Pool(GroupID::BG), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(output->Starts().empty());
}

TEST_F(AudioMgrTest, TablesThatCannotBeLoadedSilenceSoundsWithOneError) {
  std::ofstream(root / "CfgDataJson/audio.json") << R"([{"Id": "1", "Name": "Coin"}])";
  ResetTables();
  engine::LogCapture log;
  EXPECT_EQ(mgr->PlayerEAXAudio(kCoin, true), nullptr);
  EXPECT_EQ(mgr->PlayerBgAudio(kMusic), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("audio"), std::string::npos) << log.Errors()[0];
  EXPECT_TRUE(output->Starts().empty());
}

struct PitchCase {
  bool setPitch;
  bool isCanPitch;
  float expected;
};
void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << "pitch set " << c.setPitch << ", can pitch " << c.isCanPitch;
}

class AudioEffectPitch : public AudioMgrTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioEffectPitch, EffectTakesTheGlobalPitchOnlyWhenAllowed) {
  const PitchCase& c = GetParam();
  if (c.setPitch) mgr->SetEXAPitch(1.5f);
  auto h = mgr->PlayerEAXAudio(kCoin, c.isCanPitch);
  EXPECT_FLOAT_EQ(h->audiosource->Pitch(), c.expected);
  EXPECT_FLOAT_EQ(output->PitchOf(h->audiosource->Voice()), c.expected);
  // The sound lasts its length at that pitch.
  loop.Advance(kCoinSeconds / c.expected - 0.01);
  EXPECT_TRUE(Playing(h));
  loop.Advance(0.02);
  EXPECT_FALSE(Playing(h));
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioEffectPitch,
                         ::testing::Values(PitchCase{false, true, 1.0f},
                                           PitchCase{true, true, 1.5f},
                                           PitchCase{true, false, 1.0f}),
                         [](const auto& info) {
                           return std::string(info.param.setPitch ? "Pitch15" : "NoPitchSet") +
                                  (info.param.isCanPitch ? "CanPitch" : "FixedPitch");
                         });

TEST_F(AudioMgrTest, SetEXAPitchReachesPlayingEffectsThatFollowIt) {
  auto follows = mgr->PlayerEAXAudio(kFuse, true);
  auto fixed = mgr->PlayerEAXAudio(kFuse, false);
  mgr->SetEXAPitch(2);
  EXPECT_FLOAT_EQ(follows->audiosource->Pitch(), 2.0f);
  EXPECT_FLOAT_EQ(fixed->audiosource->Pitch(), 1.0f);
}

TEST_F(AudioMgrTest, EffectVolumeReachesChannelsNewSoundsAndClicks) {
  auto playing = mgr->PlayerEAXAudio(kFuse, true);
  mgr->SetAudioEffectVolume(0.5f);
  EXPECT_FLOAT_EQ(VolumeOf(playing), 0.5f);
  EXPECT_FLOAT_EQ(audio::OneShotVolume(), 0.5f);
  auto next = mgr->PlayerEAXAudio(kCoin, true);
  EXPECT_FLOAT_EQ(output->Starts().back().volume, 0.5f);
  EXPECT_FLOAT_EQ(VolumeOf(next), 0.5f);
  mgr->SetAudioEffectVolume(1);
}

TEST_F(AudioMgrTest, GroupStateAndGroupStopReachEveryChannelOfTheGroup) {
  PlayEffects(kFuse, 3);
  auto music = mgr->PlayerBgAudio(kMusic);
  mgr->SetGroupState(GroupID::EAX, AudioState::Pause);
  for (const auto& h : Effects()) EXPECT_EQ(h->curstate, AudioState::Pause);
  for (const auto& h : Effects()) EXPECT_TRUE(h->audiosource->IsPaused());
  EXPECT_TRUE(Playing(music));
  mgr->SetGroupState(GroupID::EAX, AudioState::UnPause);
  for (const auto& h : Effects()) EXPECT_TRUE(Playing(h));
  mgr->StopBgAndBattle(GroupID::EAX);
  for (const auto& h : Effects()) {
    EXPECT_FALSE(Playing(h));
    EXPECT_EQ(h->curstate, AudioState::Stop);
    EXPECT_FLOAT_EQ(VolumeOf(h), 0.0f);
  }
  EXPECT_TRUE(Playing(music));
}

TEST_F(AudioMgrTest, PositionalChannelFollowsItsSlotAndGoesBackUnderThePool) {
  Mgr::AudioNode token = Mgr::AudioNode::Create("Token", Mgr::AudioNode());
  auto row = Mgr::DataMgr::Instance().CfgTables().Audio.GetOrDefault(kCoin);
  auto h = mgr->PlayAudio(row, false, 1, GroupID::EAX, &token, AudioState::Play, true);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->is3d);
  EXPECT_EQ(h->slot.Name(), Mgr::AudioPool::kPositionalNodeName);
  EXPECT_EQ(h->slot.Parent(), token);
  EXPECT_FLOAT_EQ(h->audiosource->SpatialBlend(), 1.0f);
  EXPECT_EQ(h->audiosource->RolloffMode(), audio::Rolloff::Linear);
  loop.Advance(1);
  // A flat request walks past it: it is moved back under the pool node but not taken.
  auto flat = mgr->PlayerEAXAudio(kCoin, true);
  EXPECT_NE(flat, h);
  EXPECT_EQ(h->slot.Parent(), mgr->Pool(GroupID::EAX)->Root());
  EXPECT_EQ(Effects().size(), 2u);
}

TEST_F(AudioMgrTest, ChannelWhoseNodeWasDestroyedIsDroppedAtTheNextSearch) {
  auto old = mgr->PlayerEAXAudio(kCoin, true);
  loop.Advance(1);
  scene->Destroy(*mgr->Pool(GroupID::EAX)->Root().Object());
  auto h = mgr->PlayerEAXAudio(kCoin, true);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(h, old);
  EXPECT_EQ(old->audiosource, nullptr);
  EXPECT_EQ(Effects().size(), 1u);
  EXPECT_TRUE(Playing(h));
}

TEST_F(AudioMgrTest, ClearAllAudioDestroysBothPoolsAndLeavesHandlesHarmless) {
  auto fuse = mgr->PlayerEAXAudio(kFuse, true);
  auto music = mgr->PlayerBgAudio(kMusic);
  loop.Advance(0.3);
  mgr->ClearAllAudio();
  EXPECT_EQ(mgr->Pool(GroupID::EAX), nullptr);
  EXPECT_EQ(mgr->Pool(GroupID::BG), nullptr);
  EXPECT_EQ(scene->FindObject("EAX"), nullptr);
  EXPECT_EQ(scene->FindObject("BG"), nullptr);
  EXPECT_EQ(fuse->audiosource, nullptr);
  EXPECT_EQ(output->VoiceCount(), 0u);
  mgr->DoAudioState(fuse, AudioState::Stop);
  mgr->DoAudioState(music, AudioState::Play);
  loop.Advance(2);  // the music's fade ends early
  EXPECT_EQ(output->VoiceCount(), 0u);
  // The next sound makes a new pool.
  EXPECT_TRUE(Playing(mgr->PlayerEAXAudio(kCoin, true)));
}

TEST_F(AudioMgrTest, DestroyingTheManagerClearsItsPools) {
  mgr->PlayerEAXAudio(kFuse, true);
  mgr->PlayerBgAudio(kMusic);
  scene->Destroy(mgr->Object());
  EXPECT_EQ(scene->FindObject("EAX"), nullptr);
  EXPECT_EQ(scene->FindObject("BG"), nullptr);
  EXPECT_EQ(output->VoiceCount(), 0u);
}

TEST_F(AudioMgrTest, NoSoundOnceTheManagersNodeHasGone) {
  Mgr::AudioMgr& gone = *mgr;
  scene->Destroy(gone.Object());
  EXPECT_EQ(gone.PlayerEAXAudio(kCoin, true), nullptr);
  EXPECT_TRUE(output->Starts().empty());
}

TEST_F(AudioMgrTest, AGroupThatDoesNotExistIsRefused) {
  EXPECT_THROW(mgr->AudioSource(false, 1, static_cast<GroupID>(0), false, "Coin"),
               std::invalid_argument);
}

TEST(AudioMgrInstance, FirstRequestMakesAKeptObjectNamedAfterTheClass) {
  GameSession session{TestOptions({.withGame = false})};
  engine::Scene& scene = session.Scene();
  Mgr::AudioMgr* mgr = Mgr::AudioMgr::Instance();
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(mgr->Object().Name(), "AudioMgr");
  EXPECT_TRUE(mgr->Object().KeepsAcrossSceneLoads());
  EXPECT_EQ(Mgr::AudioMgr::Instance(), mgr);
  EXPECT_EQ(mgr->GroupIdMap().at(GroupID::BG), "BG");
  EXPECT_EQ(mgr->GroupIdMap().at(GroupID::EAX), "EAX");
  scene.LoadScene();
  EXPECT_TRUE(mgr->Alive());
}

}  // namespace
}  // namespace audiotest
