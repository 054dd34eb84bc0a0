// The root behaviour's start-up and shutdown over the shipped assets, headless: the order of the
// managers, the login page as the first view, and a click on its button.
#include "GameEntry.h"
#include "Support/TestSession.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "DataSaveMgr.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/ResMgr.h"
#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"
#include "Support/TempDir.h"
#include "audio/Clip.h"
#include "audio/OneShot.h"
#include "audio/headless/HeadlessOutput.h"
#include "engine/Device.h"
#include "engine/PersistentData.h"
#include "engine/Resources.h"
#include "ui/Root.h"

namespace fs = std::filesystem;
using HotFix::UI::HomePageView;
using HotFix::UI::LoginPageView;

namespace {

// Runs the root behaviour in a session built with withGame off, so that each test adds GameEntry
// itself and sees its start-up and shutdown from outside. Start() makes the object and steps the
// loop; the tests then read the manager singletons, the active views and the files in a temporary
// data folder. Sounds go to a headless output that the fixture shares with the session, which is
// how Played() can look a clip up by name.
class GameEntryTest : public ::testing::Test {
 protected:
  GameEntry& Start() {
    GameEntry& entry = scene->CreateObject("GameEntry").AddBehaviour<GameEntry>();
    loop.Step();
    return entry;
  }

  bool Played(const std::string& clip) const {
    const auto& starts = output->Starts();
    return std::any_of(starts.begin(), starts.end(), [&](const auto& s) { return s.clip == clip; });
  }

  // Members are built from top to bottom and each needs the ones above it: the path needs the
  // folder, the session options need the path and the output, and loop and scene refer into the
  // session. On teardown the order reverses, so the session ends before its folder is removed.
  TempDir dataDir{"rollgame-entry"};
  const fs::path data = dataDir.Path();
  std::shared_ptr<audio::HeadlessOutput> output = std::make_shared<audio::HeadlessOutput>();
  GameSession session{TestOptionsIn(data.string(), {.output = output, .withGame = false})};
  engine::Loop& loop = session.Loop();
  engine::Scene* scene = &session.Scene();
  engine::HeadlessDevice& device = engine::DefaultHeadlessDevice();
};

}  // namespace

TEST_F(GameEntryTest, StartUpBringsEveryManagerUpAndOpensTheLoginPage) {
  GameEntry& entry = Start();
  ASSERT_TRUE(entry.Started());
  EXPECT_EQ(GameEntry::Intance(), &entry);
  ASSERT_NE(entry.Ao(), nullptr);
  EXPECT_EQ(entry.Ao()->ClassName(), "com.tovask.qmrt.ShowAds");
  EXPECT_EQ(device.Sleep(), engine::SleepTimeout::NeverSleep);
  EXPECT_EQ(ui::Root::Instance().TooltipWindowUrl(), "ui://Common/CcTips");
  EXPECT_TRUE(Mgr::UIMgr::Instance().IsInit());
  EXPECT_TRUE(HotFix::UI::HomePageMgr::Instance().IsInit());
  EXPECT_TRUE(Mgr::ResMgr::Instance().IsInit());
  EXPECT_TRUE(Mgr::DataMgr::Instance().IsInit());
  EXPECT_FALSE(Mgr::DataMgr::Instance().HasCfgTables()) << "tables are built on first use only";
  ASSERT_NE(Mgr::AudioMgr::Instance(), nullptr);
  EXPECT_EQ(Mgr::AudioMgr::Instance()->Object().Name(), "AudioMgr");
  EXPECT_TRUE(Mgr::UIMgr::Instance().CheckOpen<LoginPageView>());
  EXPECT_EQ(Mgr::UIMgr::Instance().GetActive<HomePageView>(), nullptr);
  EXPECT_TRUE(fs::exists(data / "DataType/PlayerData.dat")) << "the player state saved at start";
}

TEST_F(GameEntryTest, LoginButtonClicksAndOpensTheHomePageInPlaceOfTheLoginPage) {
  Start();
  // The pointer is read again after the page has closed, so the test relies on the view object
  // outliving its own closing.
  LoginPageView* login = Mgr::UIMgr::Instance().GetActive<LoginPageView>();
  ASSERT_NE(login, nullptr);
  ASSERT_NE(login->m_UiComp->m_loginBtn, nullptr);
  // Dropping the sounds recorded so far means a click played during start-up can't satisfy the
  // check after the tap.
  output->ClearStarts();
  EXPECT_NE(ui::Root::Instance().Tap(*login->m_UiComp->m_loginBtn), nullptr);
  EXPECT_TRUE(Played("UI_click")) << "the global click sound plays on the button";
  EXPECT_TRUE(Mgr::UIMgr::Instance().CheckOpen<HomePageView>());
  EXPECT_FALSE(Mgr::UIMgr::Instance().CheckOpen<LoginPageView>());
  EXPECT_FALSE(login->m_UiComp->m_com->OnRoot()) << "the login page is off the UI root";
}

TEST_F(GameEntryTest, ShutdownSavesThePlayerAndClosesEveryView) {
  GameEntry& entry = Start();
  // The value is changed in memory only. Start-up has already written a player file, so finding
  // 321 in it later proves that the shutdown wrote it again.
  HotFix::UI::HomePageMgr::Instance().playerData().Coins = 321;
  // No loop step follows, so the managers have to be down and the file written by the time Destroy
  // returns.
  scene->Destroy(entry.Object());
  EXPECT_FALSE(Mgr::UIMgr::Instance().IsInit());
  EXPECT_FALSE(HotFix::UI::HomePageMgr::Instance().IsInit());
  EXPECT_FALSE(Mgr::ResMgr::Instance().IsInit());
  EXPECT_FALSE(Mgr::DataMgr::Instance().IsInit());
  auto saved = DataSaveMgr::Instance().Load<HotFix::Enum::PlayerData>("PlayerData");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved.value->Coins, 321);
  EXPECT_EQ(GameEntry::Intance(), &entry) << "the root behaviour is not cleared";
}

TEST(GameEntryAssets, AMissingClickSoundIsNamedAndTheGameStillStarts) {
  TempDir copy{"rollgame-entry-assets"};
  // Works on a copy, because the next line deletes a file and the other tests need the shipped
  // assets whole.
  fs::copy(engine::Resources::DefaultRoot(), copy.Path() / "assets", fs::copy_options::recursive);
  fs::remove(copy.Path() / "assets/Sound/UI_click.ogg");
  TempDir data{"rollgame-entry-data"};
  // Opened before the session and read after it has ended, so messages from its construction,
  // start-up and shutdown are all within the capture.
  engine::LogCapture log;
  {
    GameSession session(
        TestOptionsIn(data.Str(), {.assets = copy.Path() / "assets", .withGame = false}));
    GameEntry& entry = session.Scene().CreateObject("GameEntry").AddBehaviour<GameEntry>();
    session.Loop().Step();
    EXPECT_TRUE(entry.Started());
    EXPECT_TRUE(Mgr::UIMgr::Instance().CheckOpen<LoginPageView>());
  }
  EXPECT_TRUE(log.Contains("Sound/UI_click")) << "the missing click is named";
}
