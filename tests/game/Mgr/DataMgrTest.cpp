// The table owner: lazy build from the resource root, one read per build, retry after a failed
// build, a fresh read after UnInit, and the two loaders' errors.
#include "Mgr/DataMgr.h"
#include "Support/TestSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../Data/TableFixture.h"
#include "engine/Resources.h"

namespace {

// Checks that the table owner builds its container at the first access, keeps it until UnInit and
// holds nothing after a failed build. Each case has a temporary asset folder filled with empty
// tables and a session that reads from it. Single tables are overwritten or removed before
// CfgTables() is called, because the files are read during that build. HasCfgTables() and the
// resource load count show whether a build took place; the constant is the number of loads one
// build makes.
constexpr std::size_t kTableCount = 9;

class DataMgrTest : public ::testing::Test {
 protected:
  // The session already exists when the tables are written. That works because nothing is read
  // before the first CfgTables().
  void SetUp() override { assets_.WriteEmptyTables(); }
  // Leaves the owner without tables, so the next CfgTables() reads the current resource root.
  static void Reset() {
    Mgr::DataMgr::Instance().Init();
    Mgr::DataMgr::Instance().UnInit();
  }

  // The order of these members matters: the session's options need the folder's path, and the
  // current resources are taken once the session exists. Destruction runs the other way round, so
  // the folder outlives the session.
  tabletest::TempAssets assets_;
  GameSession session_{TestOptions({.assets = assets_.Root(), .withGame = false})};
  engine::Resources* resources_ = &engine::Resources::Current();
};

// The array call makes the outer level a list, and the inner pairs, each starting with a string,
// become one object. OneReward(5) gives [{"Id": 1, "RewardItemId": 7, "Count": 5}].
nlohmann::json OneReward(int count) {
  return nlohmann::json::array({{{"Id", 1}, {"RewardItemId", 7}, {"Count", count}}});
}

}  // namespace

TEST_F(DataMgrTest, TwoAccessesShareOneContainerAndReadTheResourcesOnce) {
  auto& mgr = Mgr::DataMgr::Instance();
  EXPECT_FALSE(mgr.HasCfgTables());
  const Data::Tables* first = &mgr.CfgTables();
  const Data::Tables* second = &mgr.CfgTables();
  EXPECT_EQ(first, second);
  // Nine loads and not eighteen: the second access read nothing.
  EXPECT_EQ(resources_->LoadCount(), kTableCount);
}

TEST_F(DataMgrTest, InitBuildsNothing) {
  auto& mgr = Mgr::DataMgr::Instance();
  mgr.Init();
  EXPECT_FALSE(mgr.HasCfgTables());
  EXPECT_EQ(resources_->LoadCount(), 0u);
}

TEST_F(DataMgrTest, AfterUnInitTheResourcesAreReadAgain) {
  auto& mgr = Mgr::DataMgr::Instance();
  assets_.Write("rollreward", OneReward(5));
  mgr.Init();
  EXPECT_EQ(mgr.CfgTables().RollReward.Get(1).Count, 5);
  mgr.UnInit();
  EXPECT_FALSE(mgr.HasCfgTables());

  // A changed file shows the new container was built from the files, not from cached text.
  assets_.Write("rollreward", OneReward(8));
  EXPECT_EQ(mgr.CfgTables().RollReward.Get(1).Count, 8);
  // The second build loads all nine tables again, not just the changed one, which makes eighteen.
  EXPECT_EQ(resources_->LoadCount(), 2 * kTableCount);
}

TEST_F(DataMgrTest, MissingResourceFailsThenTheNextAccessSucceeds) {
  auto& mgr = Mgr::DataMgr::Instance();
  assets_.Remove("rollcell");
  // The exception is caught by hand because its table name and its text are both checked.
  try {
    mgr.CfgTables();
    FAIL() << "expected the build to fail without rollcell";
  } catch (const Data::TableDataError& e) {
    EXPECT_EQ(e.File(), "rollcell");
    EXPECT_NE(std::string(e.what()).find("CfgDataJson/rollcell"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(mgr.HasCfgTables());

  // An empty array is a valid table, so the next access succeeds. The earlier failure is not
  // remembered, and no restart of the owner is needed.
  assets_.WriteText("rollcell", "[]");
  EXPECT_NO_THROW(mgr.CfgTables());
  EXPECT_TRUE(mgr.HasCfgTables());
}

TEST_F(DataMgrTest, TextThatIsNotJsonNamesTheResource) {
  // The text stops in the middle of a record, so it fails in the JSON parser before any field is
  // looked at.
  assets_.WriteText("icon", "[{\"Id\": 1,");
  try {
    Mgr::DataMgr::Instance().CfgTables();
    FAIL() << "expected a parse failure";
  } catch (const Data::TableDataError& e) {
    EXPECT_EQ(e.File(), "icon");
    EXPECT_NE(e.Message().find("resource CfgDataJson/icon is not valid JSON"), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(Mgr::DataMgr::Instance().HasCfgTables());
}

TEST_F(DataMgrTest, SchemaErrorReachesTheCallerAndKeepsNoTables) {
  // OneRewardId is left out on purpose. The message gives the record's position, counted from one,
  // as well as its Id, so the row can be found either way.
  assets_.WriteText("rollturn", R"([{"Id": 1, "MapId": 1, "TurnsRewardId": 1}])");
  try {
    Mgr::DataMgr::Instance().CfgTables();
    FAIL() << "expected a schema failure";
  } catch (const Data::TableDataError& e) {
    EXPECT_STREQ(e.what(), "rollturn.json, record 1 (Id 1), field OneRewardId: missing key");
  }
  EXPECT_FALSE(Mgr::DataMgr::Instance().HasCfgTables());
}

TEST_F(DataMgrTest, BinaryLoaderReadsBytesAndNamesAMissingResource) {
  std::filesystem::create_directories(assets_.Root() / "ExcelData_json");
  // The literal is streamed as a C string, so it ends at its terminator and exactly two bytes are
  // written. A zero byte inside the data would cut it short.
  std::ofstream(assets_.Root() / "ExcelData_json" / "rollmap.bytes", std::ios::binary)
      << "\x01\x02";
  Data::ByteBuf buf = Mgr::DataMgr::LoadByteBuf("rollmap");
  EXPECT_EQ(buf.Bytes(), (std::vector<unsigned char>{1, 2}));
  try {
    Mgr::DataMgr::LoadByteBuf("rollcell");
    FAIL() << "expected a missing resource";
  } catch (const Data::TableDataError& e) {
    EXPECT_NE(std::string(e.what()).find("ExcelData_json/rollcell"), std::string::npos) << e.what();
  }
}

TEST_F(DataMgrTest, ShippedTablesBuild) {
  engine::Resources shipped(engine::Resources::DefaultRoot());
  engine::Resources::SetCurrent(&shipped);
  // This reference is good only until the tables are dropped by Reset() below.
  const Data::Tables& tables = Mgr::DataMgr::Instance().CfgTables();
  EXPECT_EQ(tables.RollMap.DataList().size(), 20u);
  ASSERT_NE(tables.Audio.GetOrDefault(2), nullptr);
  EXPECT_EQ(tables.Audio.GetOrDefault(2)->Name, "BgMusic");
  // The tables built from the shipped resources are dropped so that the singleton does not carry
  // them into a later access with other resources.
  Reset();
  engine::Resources::SetCurrent(resources_);
}
