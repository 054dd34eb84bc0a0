// The player state at the start and end of a whole game, headless over the shipped assets: a
// stored record that cannot be read stops the start and nothing is written; saves that fail at
// start-up are told with a tip as soon as the login page is up.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "DataSaveMgr.h"
#include "GameEntry.h"
#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"
#include "Save/SaveTestSupport.h"
#include "Support/TempDir.h"
#include "Support/TestSession.h"
#include "audio/Clip.h"
#include "audio/OneShot.h"
#include "audio/headless/HeadlessOutput.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "engine/Resources.h"
#include "ui/Root.h"

namespace fs = std::filesystem;
using HotFix::UI::HomePageMgr;

namespace {

class HomePageMgrStartTest : public ::testing::Test {
 protected:
  void Start() {
    scene->CreateObject("GameEntry").AddBehaviour<GameEntry>();
    loop.Step();
  }

  std::map<std::string, savetest::Bytes> Contents() const {
    std::map<std::string, savetest::Bytes> out;
    for (const auto& e : fs::recursive_directory_iterator(data))
      out[e.path().string()] =
          e.is_regular_file() ? savetest::ReadFile(e.path()) : savetest::Bytes{};
    return out;
  }

  std::vector<std::string> TipsShown() const {
    std::vector<std::string> texts;
    const auto* comp = Mgr::TipsMgr::Instance().TipsComp();
    if (!comp) return texts;
    for (const auto& item : comp->m_tipsList->Children())
      texts.push_back(Mgr::CommonComp::UI_CcTips2(item).m_title->Text());
    return texts;
  }

  TempDir dataDir{"rollgame-start"};
  const fs::path data = dataDir.Path();
  GameSession session{TestOptionsIn(data.string(), {.withGame = false})};
  engine::Loop& loop = session.Loop();
  engine::Scene* scene = &session.Scene();
};

TEST_F(HomePageMgrStartTest, ARecordThatCannotBeReadStopsTheStartAndNothingIsWritten) {
  HotFix::Enum::PlayerData progress;
  progress.Coins = 4321;
  progress.MapId = 2;
  DataSaveMgr& store = DataSaveMgr::Instance();
  ASSERT_TRUE(store.Save(HomePageMgr::kPlayerData, progress));
  ASSERT_TRUE(store.Save(HomePageMgr::kUserData, HotFix::Enum::UserData{"kept-identity"}));
  // A folder where the item counters' file should be: there, but not readable as a file (for
  // any user, root included).
  ASSERT_TRUE(store.Save(HomePageMgr::kPlayerItemData, HotFix::Enum::PlayerItemData{}));
  fs::remove(data / "DataType/PlayerItemData.dat");
  fs::create_directories(data / "DataType/PlayerItemData.dat");
  const auto before = Contents();

  engine::LogCapture log;
  try {
    Start();
    ADD_FAILURE() << "the start went on";
  } catch (const HotFix::UI::StoredStateUnreadable& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find((data / "DataType/PlayerItemData.dat").string()), std::string::npos)
        << what;
    EXPECT_NE(what.find("Is a directory"), std::string::npos) << what;
  }
  session.Shutdown();
  EXPECT_EQ(Contents(), before) << "nothing moved, nothing written, at start or at shutdown";
}

TEST_F(HomePageMgrStartTest, SavesThatFailAtStartUpAreToldOnceTheLoginPageIsUp) {
  savetest::WriteFile(data / "DataType", savetest::Text("not a folder"));
  engine::LogCapture log;
  Start();
  EXPECT_EQ(DataSaveMgr::Instance().FailedSaves(), 3);
  loop.Advance(0.1);
  EXPECT_EQ(TipsShown(), std::vector<std::string>{DataSaveMgr::kSaveFailedTip});
  EXPECT_FALSE(log.Contains("no tip shown")) << "the tip waited for its package";
}

}  // namespace
