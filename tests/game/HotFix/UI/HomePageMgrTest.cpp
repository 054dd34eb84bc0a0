// The player's state: first start, stored values, the lap table and the item counters.
#include "HotFix/UI/HomePageMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "DataSaveMgr.h"
#include "Mgr/DataMgr.h"
#include "Support/TempGameFiles.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;
using HotFix::UI::HomePageMgr;

namespace {

// A fresh data folder and a copy of the shipped tables whose lap table has exactly four records.
class HomePageMgrTest : public ::testing::Test {
 protected:
  // The table is written before the test body runs, so it is in place before Start() calls Init.
  // The ids run from 1 to 4 without a gap, so 5 is the first id past the end, which the two lap
  // tests rely on.
  void SetUp() override {
    files.WriteTable("rollturn", R"([
      {"Id":1,"MapId":1,"TurnsRewardId":1,"OneRewardId":1},
      {"Id":2,"MapId":2,"TurnsRewardId":1,"OneRewardId":1},
      {"Id":3,"MapId":3,"TurnsRewardId":1,"OneRewardId":1},
      {"Id":4,"MapId":4,"TurnsRewardId":1,"OneRewardId":1}])");
  }
  // The manager is a singleton that outlives the fixture, so its state has to be dropped here or
  // it would carry into the next test.
  void TearDown() override { HomePageMgr::Instance().UnInit(); }
  // The UnInit first makes a second call within one test act as a restart: what the manager knows
  // afterwards comes from the stored records. UnInit therefore also runs on a manager that is not
  // initialised.
  HomePageMgr& Start() {
    HomePageMgr::Instance().UnInit();
    HomePageMgr::Instance().Init();
    return HomePageMgr::Instance();
  }
  TempGameFiles files;
};

}  // namespace

TEST_F(HomePageMgrTest, FirstStartFillsTheFirstRunValuesAndSavesAllThree) {
  HomePageMgr& home = Start();
  const auto& p = home.playerData();
  EXPECT_EQ(p.MapId, 1);
  EXPECT_EQ(p.CurTurnRewardId, 1);
  EXPECT_EQ(p.ShowTalkLevel, 1);
  EXPECT_EQ(p.Coins, 0);
  EXPECT_EQ(p.Turns, 0);
  EXPECT_EQ(p.turnCfgMultiple, 0);
  EXPECT_EQ(p.CurStandCellIndex, 0);
  EXPECT_FALSE(p.PlayedGame);
  EXPECT_FALSE(p.noShowDirectionsView);
  EXPECT_EQ(home.playerItemData(), HotFix::Enum::PlayerItemData{});
  // The pattern is a random (version 4) UUID in lower case: the third group begins with 4 and the
  // fourth with 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(
      home.userData().ObjectId,
      std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << home.userData().ObjectId;
  for (const char* name : {"PlayerData", "PlayerItemData", "UserData"}) {
    auto stored = DataSaveMgr::Instance().Exit(name);
    EXPECT_TRUE(stored) << name << " was not saved";
  }
  auto saved = DataSaveMgr::Instance().Load<HotFix::Enum::PlayerData>("PlayerData");
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved.value, p);
}

// Coins and Turns mark the stored record: were it replaced by a first-run one instead of mended,
// 250 and 7 would be lost.
TEST_F(HomePageMgrTest, ZeroIdsAreMendedOnEveryStartAndSavedBack) {
  HotFix::Enum::PlayerData stored;
  stored.Coins = 250;
  stored.Turns = 7;
  DataSaveMgr::Instance().Save("PlayerData", stored);
  HomePageMgr& home = Start();
  EXPECT_EQ(home.playerData().MapId, 1);
  EXPECT_EQ(home.playerData().CurTurnRewardId, 1);
  EXPECT_EQ(home.playerData().ShowTalkLevel, 1);
  EXPECT_EQ(home.playerData().Coins, 250);
  EXPECT_EQ(home.playerData().Turns, 7);
  // Read from the store rather than the manager, so a mend made only in memory fails here.
  EXPECT_EQ(DataSaveMgr::Instance().Load<HotFix::Enum::PlayerData>("PlayerData").value->MapId, 1);
}

TEST_F(HomePageMgrTest, IdentityIsKeptAcrossStartsAndAnEmptyOneIsReplaced) {
  std::string first = Start().userData().ObjectId;
  EXPECT_EQ(Start().userData().ObjectId, first);
  HomePageMgr::Instance().UnInit();
  DataSaveMgr::Instance().Save("UserData", HotFix::Enum::UserData{});
  std::string replaced = Start().userData().ObjectId;
  // 32 hex digits and 4 hyphens.
  EXPECT_EQ(replaced.size(), 36u);
  EXPECT_NE(replaced, first);
}

// Each record stands for five laps and a round has four records. Record 4 in the first round gives
// 4 * 5 = 20; after one wrap, record 1 gives (4 + 1) * 5 = 25.
TEST_F(HomePageMgrTest, LapTableWrapsAfterItsLastRecord) {
  HomePageMgr& home = Start();
  home.playerData().CurTurnRewardId = 4;
  EXPECT_EQ(home.GetTurnRewardTurn(), 20);
  home.playerData().CurTurnRewardId += 1;
  // Asking with true changes the player: id 5 has no record, so the id goes back to 1 and
  // turnCfgMultiple rises by one.
  const Data::RollTurnData* turn = home.GetTurnData(true);
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->Id, 1);
  EXPECT_EQ(home.playerData().CurTurnRewardId, 1);
  EXPECT_EQ(home.playerData().turnCfgMultiple, 1);
  EXPECT_EQ(home.GetTurnRewardTurn(), 25);
  EXPECT_TRUE(home.CheckGetTurnsReward(25));
  auto saved = DataSaveMgr::Instance().Load<HotFix::Enum::PlayerData>("PlayerData");
  EXPECT_EQ(saved.value->turnCfgMultiple, 1) << "the wrap is saved at once";
}

// With false the call only reads: the id stays at 5, and the caller has to handle null.
TEST_F(HomePageMgrTest, ReadingBeyondTheLastLapRecordWithoutWrapGivesNone) {
  HomePageMgr& home = Start();
  home.playerData().CurTurnRewardId = 5;
  EXPECT_EQ(home.GetTurnData(false), nullptr);
  EXPECT_EQ(home.playerData().CurTurnRewardId, 5);
  EXPECT_EQ(home.playerData().turnCfgMultiple, 0);
}

TEST_F(HomePageMgrTest, ItemCountsByItemId) {
  HomePageMgr& home = Start();
  auto& items = home.playerItemData();
  // The last two values are swapped on purpose of the check: the fifth field belongs to item 6 and
  // the sixth to item 5, so the field order is not the id order.
  items = {11, 12, 13, 14, 16, 15};
  home.playerData().Coins = 99;
  struct Case {
    // Item 7 is the coins, which are in the player record and not among the counters. Ids outside
    // 1 to 7 count as 0.
    int id, expected;
  } cases[] = {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15},
               {6, 16}, {7, 99}, {0, 0},  {8, 0},  {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(home.GetItemCount(c.id), c.expected) << "item " << c.id;
}

TEST_F(HomePageMgrTest, FaceListOfABoard) {
  HomePageMgr& home = Start();
  const std::vector<int>* faces = home.FaceLeftList(1);
  ASSERT_NE(faces, nullptr);
  // One entry for each of the board's 20 cells.
  EXPECT_EQ(faces->size(), 20u);
  EXPECT_EQ(home.FaceLeftList(9999), nullptr);
}

TEST_F(HomePageMgrTest, UnreadableRecordStartsFromDefaultsAndIsKeptAside) {
  Start().playerData().Coins = 500;
  HomePageMgr::Instance().UnInit();
  fs::path dataFile = files.Data() / "DataType" / "PlayerData.dat";
  ASSERT_TRUE(fs::exists(dataFile));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the next start reads it.
  std::ofstream(dataFile, std::ios::binary | std::ios::trunc) << "garbage";
  engine::LogCapture log;
  HomePageMgr& home = Start();
  EXPECT_EQ(home.playerData().Coins, 0);
  EXPECT_EQ(home.playerData().MapId, 1);
  EXPECT_TRUE(log.Contains("PlayerData")) << "the broken file is named in the log";
  bool keptAside = false;
  // Only a part of the name is looked for, so the test does not depend on how the rest of it is
  // built.
  for (const auto& entry : fs::directory_iterator(files.Data() / "DataType"))
    if (entry.path().filename().string().find("unreadable") != std::string::npos) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::string body((std::istreambuf_iterator<char>(in)), {});
      keptAside = body == "garbage";
    }
  EXPECT_TRUE(keptAside) << "the unreadable file is kept aside unchanged";
}
