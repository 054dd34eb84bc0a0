// Building tables and the container from a loader: order, lookups, duplicates and the failure
// that abandons the whole container.
#include "Data/Tables.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The brace list turns into a JSON object because each inner pair starts with a string: Reward(5,
// 1, 10) gives Id 5, RewardItemId 1, Count 10.
json Reward(int id, int item, int count) {
  return {{"Id", id}, {"RewardItemId", item}, {"Count", count}};
}

// A loader that serves the given tables (empty arrays for the rest) and records each call.
struct FakeLoader {
  std::map<std::string, json> files;
  std::vector<std::string> calls;

  // The returned function holds a pointer to this object, so the FakeLoader must outlive every
  // call made through it.
  Data::Tables::Loader Get() {
    return [this](const std::string& file) {
      calls.push_back(file);
      auto it = files.find(file);
      // A table that the test did not set reads as an empty array, so a test fills in just the
      // tables it is about.
      return it == files.end() ? json::array() : it->second;
    };
  }
};

// Returns a copy of the caught error, so callers can check its parts after the half-built
// container is gone. If the build succeeds, ADD_FAILURE marks the test failed without leaving the
// function, and a placeholder is returned because a value is required.
Data::TableDataError BuildError(FakeLoader& loader) {
  try {
    Data::Tables tables(loader.Get());
  } catch (const Data::TableDataError& e) {
    return e;
  }
  ADD_FAILURE() << "the tables built without an error";
  return Data::TableDataError("none");
}

}  // namespace

TEST(Tables, CallsTheLoaderInTheFixedOrder) {
  FakeLoader loader;
  Data::Tables tables(loader.Get());
  EXPECT_EQ(loader.calls, (std::vector<std::string>{"rollmap", "rollcell", "rollitem", "rollreward",
                                                    "rollromdomreward", "rollturn", "audio", "icon",
                                                    "rollstartwords"}));
}

TEST(Tables, EmptyArraysGiveEmptyTables) {
  FakeLoader loader;
  Data::Tables tables(loader.Get());
  EXPECT_TRUE(tables.RollMap.DataList().empty());
  EXPECT_TRUE(tables.RollMap.DataMap().empty());
  // Lookups by an unknown id, zero and negative included, give a null pointer and do not throw.
  for (int id : {0, 1, 20, -1}) {
    EXPECT_EQ(tables.RollMap.GetOrDefault(id), nullptr);
    EXPECT_EQ(tables.Audio.GetOrDefault(id), nullptr);
    EXPECT_EQ(tables.RollStartWords.GetOrDefault(id), nullptr);
  }
}

TEST(Tables, ListKeepsFileOrderAndMapFindsById) {
  FakeLoader loader;
  // The ids 5, 2, 9 are deliberately out of order: a list sorted by id would start with 2 and fail
  // the checks below.
  loader.files["rollreward"] = {Reward(5, 1, 10), Reward(2, 7, 20), Reward(9, 3, 1)};
  Data::Tables tables(loader.Get());
  const auto& list = tables.RollReward.DataList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Id, 5);
  EXPECT_EQ(list[1]->Id, 2);
  EXPECT_EQ(list[2]->Id, 9);
  ASSERT_NE(tables.RollReward.GetOrDefault(2), nullptr);
  EXPECT_EQ(tables.RollReward.GetOrDefault(2)->Count, 20);
  // Comparing addresses shows that the list and the map share one record and do not hold copies.
  EXPECT_EQ(tables.RollReward.GetOrDefault(9), list[2].get());
  EXPECT_EQ(tables.RollReward.DataMap().at(5), list[0]);
  EXPECT_EQ(tables.RollReward.GetOrDefault(3), nullptr);
}

TEST(Tables, GetThrowsNamingTableAndIdWhenMissing) {
  FakeLoader loader;
  loader.files["rollreward"] = {Reward(1, 7, 5)};
  Data::Tables tables(loader.Get());
  EXPECT_EQ(tables.RollReward.Get(1).Count, 5);
  EXPECT_EQ(tables.RollReward[1].RewardItemId, 7);
  try {
    tables.RollReward.Get(4);
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range& e) {
    // This message names the bare table, while the load errors below name the file with its .json
    // ending.
    EXPECT_STREQ(e.what(), "rollreward: no record with id 4");
  }
  // Indexing throws like Get; it does not insert a record as std::map does.
  EXPECT_THROW(tables.RollReward[4], std::out_of_range);
}

TEST(Tables, SharedRecordOutlivesTheContainer) {
  FakeLoader loader;
  loader.files["rollreward"] = {Reward(1, 7, 5)};
  std::shared_ptr<const Data::RollRewardData> kept;
  {
    Data::Tables tables(loader.Get());
    // The shared pointer takes part in ownership, so the record survives the end of this block,
    // where the container is destroyed.
    kept = tables.RollReward.GetShared(1);
    EXPECT_EQ(tables.RollReward.GetShared(2), nullptr);
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Count, 5);
}

TEST(Tables, DuplicateIdFailsNamingBothRecordAndId) {
  FakeLoader loader;
  loader.files["rollreward"] = {Reward(3, 1, 1), Reward(3, 2, 2)};
  Data::TableDataError e = BuildError(loader);
  EXPECT_EQ(e.File(), "rollreward");
  // The later of the two records is blamed. The index counts from zero and the message from one,
  // so index 1 is printed as "record 2".
  EXPECT_EQ(e.RecordIndex(), 1u);
  EXPECT_EQ(e.RecordId(), 3);
  EXPECT_EQ(e.Field(), "Id");
  EXPECT_STREQ(e.what(), "rollreward.json, record 2 (Id 3), field Id: duplicate id 3");
}

TEST(Tables, StringIdFailsTheWholeLoadAndStopsLoading) {
  FakeLoader loader;
  loader.files["rollitem"] = {{{"Id", "1"}, {"Name", "骰子"}, {"Desc", "d"}, {"Icon", 1}}};
  Data::TableDataError e = BuildError(loader);
  EXPECT_EQ(e.File(), "rollitem");
  EXPECT_EQ(e.RecordIndex(), 0u);
  // The id was text, so there is no number to report and the record can be named by its index
  // alone.
  EXPECT_EQ(e.RecordId(), std::nullopt);
  EXPECT_EQ(e.Field(), "Id");
  // The calls end at rollitem, which shows that each table is built before the next one is asked
  // for.
  EXPECT_EQ(loader.calls, (std::vector<std::string>{"rollmap", "rollcell", "rollitem"}));
}

TEST(Tables, NestedFieldErrorNamesRecordAndPath) {
  FakeLoader loader;
  // The first record is valid and has empty lists, so the error must point at the second. Its
  // Parameter1 is the number 40 where text is required.
  loader.files["rollmap"] = {
      {{"Id", 1}, {"Cells", json::array()}, {"FaceList", json::array()}},
      {{"Id", 7},
       {"Cells", {{{"RollCellId", 1}, {"Weight", 1}, {"Parameter1", 40}, {"Parameter2", ""}}}},
       {"FaceList", {0}}}};
  Data::TableDataError e = BuildError(loader);
  EXPECT_STREQ(e.what(),
               "rollmap.json, record 2 (Id 7), field Cells[0].Parameter1: expected a string, found "
               "a number");
}

TEST(Tables, TopLevelMustBeAnArrayOfObjects) {
  FakeLoader notArray;
  notArray.files["icon"] = json{{"Id", 1}};
  // An error about the table as a whole names no record and no field.
  EXPECT_STREQ(BuildError(notArray).what(),
               "icon.json: expected an array of records, found an object");

  FakeLoader notObject;
  // The outer array is acceptable and its one element is not, so the message has a record number
  // but no Id.
  notObject.files["audio"] = json::array({json::array()});
  EXPECT_STREQ(BuildError(notObject).what(),
               "audio.json, record 1: expected an object, found an array");
}
