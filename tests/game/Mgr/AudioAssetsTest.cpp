// The shipped sounds through the real Audio table: every row's clip exists under Sound/, loads
// and plays through the manager for its kind; the music is a long loop, the fuse loops, the
// click is there, and all of it stays small.
#include "Mgr/AudioMgr.h"

#include <gtest/gtest.h>

#include "Mgr/DataMgr.h"
#include "Mgr/ResMgr.h"
#include "Support/TestSession.h"
#include "audio/headless/HeadlessOutput.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace fs = std::filesystem;

namespace {

class AudioAssetsTest : public ::testing::Test {
 protected:
  std::shared_ptr<audio::HeadlessOutput> output = std::make_shared<audio::HeadlessOutput>();
  GameSession session{TestOptions({.output = output, .withGame = false})};
  engine::Loop& loop = session.Loop();
  engine::Resources& resources = engine::Resources::Current();
  Mgr::AudioMgr* mgr = &session.Scene().CreateObject("AudioMgr").AddBehaviour<Mgr::AudioMgr>();
};

TEST_F(AudioAssetsTest, EveryRowOfTheAudioTablePlaysItsShippedClip) {
  engine::LogCapture log;
  const auto& rows = Mgr::DataMgr::Instance().CfgTables().Audio.DataList();
  ASSERT_EQ(rows.size(), 12u);
  for (const auto& row : rows) {
    EXPECT_TRUE(fs::is_regular_file(resources.Root() / "Sound" / (row->Name + ".ogg")))
        << row->Name;
    auto h = row->AudioType == Mgr::AudioMgr::kMusicType ? mgr->PlayerBgAudio(row->Id)
                                                         : mgr->PlayerEAXAudio(row->Id, true);
    ASSERT_NE(h, nullptr) << "id " << row->Id;
    EXPECT_TRUE(h->audiosource->IsPlaying()) << row->Name;
    ASSERT_NE(h->audiosource->Clip(), nullptr) << row->Name;
    EXPECT_EQ(h->audiosource->Clip()->Name(), row->Name);
    EXPECT_GT(h->audiosource->Clip()->Length(), 0.0) << row->Name;
  }
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

TEST_F(AudioAssetsTest, MusicIsALongLoopAndTheFuseLoopsUntilStopped) {
  auto music = mgr->PlayerBgAudio(2);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->audiosource->Clip()->Name(), "BgMusic");
  EXPECT_GE(music->audiosource->Clip()->Length(), 30.0);
  auto fuse = mgr->PlayerEAXAudio(3, true);
  loop.Advance(95);
  EXPECT_TRUE(music->audiosource->IsPlaying());
  EXPECT_TRUE(fuse->audiosource->IsPlaying());
  mgr->DoAudioState(fuse, Mgr::AudioState::Stop);
  EXPECT_FALSE(fuse->audiosource->IsPlaying());
}

TEST_F(AudioAssetsTest, ClickSoundLoadsThroughTheResourceCache) {
  auto click = Mgr::ResMgr::Instance().Get<audio::Clip>("Sound/UI_click");
  ASSERT_NE(click, nullptr) << resources.LastError();
  EXPECT_LT(click->Length(), 0.2);
}

TEST_F(AudioAssetsTest, AllSoundsTogetherStayUnderTwoMegabytes) {
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(resources.Root() / "Sound"))
    total += entry.file_size();
  EXPECT_LT(total, 2u * 1024 * 1024);
}

}  // namespace
