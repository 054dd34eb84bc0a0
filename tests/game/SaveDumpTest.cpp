// The store listing of `rollgame save dump`: the lines it prints, its JSON, and that it reports
// a broken file without touching it.
#include "SaveDump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataSaveMgr.h"
#include "Save/SaveTestSupport.h"
#include "engine/PersistentData.h"

namespace fs = std::filesystem;

namespace {

// Each case stores records through the store singleton into a temporary data folder, then has
// Save::DumpStore read them back and checks the ok flag, the text and the errors it returns.
// StoreSample writes three of the four records the listing names and leaves StartWordsIndex out,
// so a case stores that one itself when it wants a full listing.
class SaveDumpTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE needs a void function and returns only from this helper, so a failed save is
  // recorded but the calling case still runs on.
  void StoreSample() {
    HotFix::Enum::PlayerData p;
    p.PlayedGame = true;
    p.Coins = -10;
    p.MapId = 2;
    p.CurTurnRewardId = 1;
    p.ShowTalkLevel = 1;
    HotFix::Enum::PlayerItemData items;
    items.ShaiziCount = 97;
    items.BoomItemCount = 1;
    ASSERT_TRUE(store.Save("PlayerData", p));
    ASSERT_TRUE(store.Save("PlayerItemData", items));
    ASSERT_TRUE(store.Save("UserData", HotFix::Enum::UserData{"玩家-1"}));
  }

  savetest::TempDataDir dir;
  DataSaveMgr& store = DataSaveMgr::Instance();
};

TEST_F(SaveDumpTest, ListsEveryFieldUnderItsName) {
  StoreSample();
  ASSERT_TRUE(store.Save("StartWordsIndex", 2));
  Save::Dump dump = Save::DumpStore(false);
  EXPECT_TRUE(dump.ok) << dump.errors;
  // Comparing the whole text pins the order of records and fields, the blank line between records
  // and the spelling True/False. Fields left at their defaults are listed too, such as Turns=0,
  // and a record that is a single number appears as a field under its own name.
  EXPECT_EQ(dump.text,
            "[PlayerData]\nPlayedGame=True\nCoins=-10\nMapId=2\nTurns=0\nCurTurnRewardId=1\n"
            "turnCfgMultiple=0\nCurStandCellIndex=0\nShowTalkLevel=1\nnoShowDirectionsView=False\n"
            "\n[PlayerItemData]\nShaiziCount=97\nShaiZiBreakCount=0\nJumpItemCount=0\n"
            "RefreshItemCount=0\nAddPointItemCount=0\nBoomItemCount=1\n"
            "\n[UserData]\nObjectId=玩家-1\n"
            "\n[StartWordsIndex]\nStartWordsIndex=2\n");
}

TEST_F(SaveDumpTest, JsonHoldsTheSameValuesAndNullForMissing) {
  StoreSample();
  Save::Dump dump = Save::DumpStore(true);
  EXPECT_TRUE(dump.ok) << dump.errors;
  nlohmann::json j = nlohmann::json::parse(dump.text);
  EXPECT_EQ(j["PlayerData"]["PlayedGame"], true);
  EXPECT_EQ(j["PlayerData"]["Coins"], -10);
  EXPECT_EQ(j["PlayerItemData"]["ShaiziCount"], 97);
  EXPECT_EQ(j["UserData"]["ObjectId"], "玩家-1");
  EXPECT_TRUE(j["StartWordsIndex"].is_null());
}

TEST_F(SaveDumpTest, BrokenFileIsReportedAndLeftInPlace) {
  StoreSample();
  const fs::path data = dir.Path() / "DataType" / "PlayerItemData.dat";
  savetest::Bytes broken = savetest::Hex("00 01 00 00 00 FF");
  savetest::WriteFile(data, broken);
  // Both forms read the same broken file, so the text pass must leave it as it was for the JSON
  // pass to report it again.
  for (bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    Save::Dump dump = Save::DumpStore(json);
    EXPECT_FALSE(dump.ok);
    EXPECT_NE(dump.errors.find(data.string()), std::string::npos) << dump.errors;
    EXPECT_NE(dump.errors.find("ends inside"), std::string::npos) << dump.errors;
    // The readable records are still listed.
    EXPECT_NE(dump.text.find("玩家-1"), std::string::npos);
  }
  EXPECT_EQ(savetest::ReadFile(data), broken);
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir.Path() / "DataType"))
    files += e.is_regular_file();
  // The three files are PlayerData, PlayerItemData and UserData; a fourth would mean that a dump
  // had put something beside the broken record.
  EXPECT_EQ(files, 3u);
}

TEST_F(SaveDumpTest, MissingDataFolderIsAnErrorAndIsNotMade) {
  const fs::path nowhere = dir.Path() / "typo";
  // The override names a folder that was never created, so the final check can tell whether merely
  // listing the store makes one.
  engine::PersistentData::SetOverride(nowhere.string());
  Save::Dump dump = Save::DumpStore(false);
  EXPECT_FALSE(dump.ok);
  EXPECT_NE(dump.errors.find(nowhere.string()), std::string::npos) << dump.errors;
  EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
