// Reading single records from JSON objects: field kinds, nested lists, the located error, the
// text form and the type ids.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Data/AudioData.h"
#include "Data/IconData.h"
#include "Data/RollCellData.h"
#include "Data/RollItemData.h"
#include "Data/RollMapData.h"
#include "Data/RollRewardData.h"
#include "Data/RollRomdomRewardData.h"
#include "Data/RollStartWordsData.h"
#include "Data/RollTurnData.h"
#include "Data/TableDataError.h"

using nlohmann::json;

namespace {

// Both parameters are text in the schema, even where they hold a number such as "40" or "-2".
json Cell(int id, double weight, const std::string& p1, const std::string& p2) {
  return {{"RollCellId", id}, {"Weight", weight}, {"Parameter1", p1}, {"Parameter2", p2}};
}

}  // namespace

TEST(Record, MapReadsNestedCellsAndFacingsInArrayOrder) {
  // A brace list becomes an object when each element is a pair that starts with a string, and an
  // array otherwise. So the outer braces make the record, while the two cells and the two facings
  // become arrays.
  json j = {{"Id", 3},
            {"Cells", {Cell(1, 10, "40", ""), Cell(4, 2.5, "41", "-2")}},
            {"FaceList", {1, 0}}};
  auto map = Data::RollMapData::DeserializeRollMapData(j);
  EXPECT_EQ(map->Id, 3);
  ASSERT_EQ(map->Cells.size(), 2u);
  EXPECT_EQ(map->Cells[1]->RollCellId, 4);
  // The JSON holds a double and the record a float, hence the float comparison.
  EXPECT_FLOAT_EQ(map->Cells[1]->Weight, 2.5f);
  EXPECT_EQ(map->Cells[1]->Parameter1, "41");
  EXPECT_EQ(map->Cells[1]->Parameter2, "-2");
  EXPECT_EQ(map->FaceList, (std::vector<std::int32_t>{1, 0}));
}

TEST(Record, PoolReadsItsRewardEntries) {
  // The inner braces hold key and value pairs and become objects; the list of those two objects
  // becomes an array.
  json j = {{"Id", 2},
            {"Rewards", {{{"RollRewardId", 9}, {"Rate", 1}}, {{"RollRewardId", 4}, {"Rate", 98}}}}};
  auto pool = Data::RollRomdomRewardData::DeserializeRollRomdomRewardData(j);
  ASSERT_EQ(pool->Rewards.size(), 2u);
  EXPECT_EQ(pool->Rewards[0]->RollRewardId, 9);
  EXPECT_EQ(pool->Rewards[1]->Rate, 98);
}

TEST(Record, EmptyListsAreValid) {
  // The JSON library has no brace form for an empty array, so json::array() spells it out.
  auto map = Data::RollMapData::DeserializeRollMapData(
      json{{"Id", 1}, {"Cells", json::array()}, {"FaceList", json::array()}});
  EXPECT_TRUE(map->Cells.empty());
  EXPECT_TRUE(map->FaceList.empty());
}

// The additional "Comment" key must not cause an error or disturb the fields read beside it.
TEST(Record, ExtraKeysAreIgnored) {
  auto item = Data::RollItemData::DeserializeRollItemData(
      json{{"Id", 5}, {"Name", "拆弹卡"}, {"Desc", "d"}, {"Icon", 11}, {"Comment", "x"}});
  EXPECT_EQ(item->Name, "拆弹卡");
  EXPECT_EQ(item->Icon, 11);
}

// The negative value tells truncation from rounding down: -2.7 has to give -2, where rounding down
// would give -3. The positive one rules out rounding to nearest, which would turn 2.7 into 3.
TEST(Record, FractionalIntegersAreTruncatedTowardZero) {
  auto up = Data::RollRewardData::DeserializeRollRewardData(
      json{{"Id", 1}, {"RewardItemId", 7}, {"Count", 2.7}});
  auto down = Data::RollRewardData::DeserializeRollRewardData(
      json{{"Id", 1}, {"RewardItemId", 7}, {"Count", -2.7}});
  EXPECT_EQ(up->Count, 2);
  EXPECT_EQ(down->Count, -2);
}

// One faulty input and the error it must raise. The field is the full path inside the record, with
// list indices from 0, such as "Cells[1]"; the message is a part of the expected text.
struct BrokenRecord {
  const char* name;
  std::function<void(const json&)> read;
  json input;
  const char* field;
  const char* message;
};

class RecordErrors : public ::testing::TestWithParam<BrokenRecord> {};

TEST_P(RecordErrors, NameTheFieldAndWhatIsWrong) {
  const BrokenRecord& c = GetParam();
  try {
    c.read(c.input);
    // Reached when the read did not throw. FAIL records the failure and returns from the test.
    FAIL() << "expected TableDataError for " << c.input.dump();
  } catch (const Data::TableDataError& e) {
    // The field must match exactly, while the message below may have more text around the expected
    // part. A change of wording therefore breaks fewer cases than a change of path.
    EXPECT_EQ(e.Field(), c.field) << e.what();
    EXPECT_NE(e.Message().find(c.message), std::string::npos)
        << "expected '" << c.message << "' in: " << e.what();
  }
}

// These wrappers give the readers of four record types one signature, so that one table of cases
// can hold them. The record they return is dropped, since the cases look at the thrown error.
const auto kReward = [](const json& j) { Data::RollRewardData::DeserializeRollRewardData(j); };
const auto kMap = [](const json& j) { Data::RollMapData::DeserializeRollMapData(j); };
const auto kAudio = [](const json& j) { Data::AudioData::DeserializeAudioData(j); };
const auto kCellKind = [](const json& j) { Data::RollCellData::DeserializeRollCellData(j); };

// Apart from the fault under test, most inputs are valid. Two have further gaps on purpose or by
// being short: FirstBrokenFieldInDeclaredOrder has a boolean Id and no Count, and must report Id;
// FieldInsideANestedRecord leaves out both parameters, and must report Weight, which is read
// before them. The range cases step well outside the type: 3000000000 is above 2147483647, and
// 1e300 is above the largest float, about 3.4e38. An input that is no object at all is reported at
// the first field, Id.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordErrors,
    ::testing::Values(
        BrokenRecord{"IdAsString", kReward, json{{"Id", "1"}, {"RewardItemId", 7}, {"Count", 5}},
                     "Id", "expected a number, found a string"},
        BrokenRecord{"MissingKey", kReward, json{{"Id", 1}, {"RewardItemId", 7}}, "Count",
                     "missing key"},
        BrokenRecord{"FirstBrokenFieldInDeclaredOrder", kReward,
                     json{{"Id", true}, {"RewardItemId", 7}}, "Id", "found a boolean"},
        BrokenRecord{"IntOutsideThirtyTwoBits", kReward,
                     json{{"Id", 3000000000LL}, {"RewardItemId", 7}, {"Count", 5}}, "Id",
                     "outside the 32-bit range"},
        BrokenRecord{"NegativeIntOutsideThirtyTwoBits", kReward,
                     json{{"Id", 1}, {"RewardItemId", -3e10}, {"Count", 5}}, "RewardItemId",
                     "outside the 32-bit range"},
        BrokenRecord{"TextFieldGivenANumber", kCellKind,
                     json{{"Id", 1}, {"CellType", 2}, {"Name", 5}, {"Desc", ""}, {"Icon", 1}},
                     "Name", "expected a string, found a number"},
        BrokenRecord{"BoolFieldGivenANumber", kAudio,
                     json{{"Id", 2}, {"Name", "BgMusic"}, {"AudioType", 1}, {"IsLoop", 1}},
                     "IsLoop", "expected a boolean"},
        BrokenRecord{"ListFieldNotAnArray", kMap,
                     json{{"Id", 1}, {"Cells", json::object()}, {"FaceList", json::array()}},
                     "Cells", "expected an array, found an object"},
        BrokenRecord{"RecordListElementNotAnObject", kMap,
                     json{{"Id", 1}, {"Cells", {Cell(1, 1, "40", ""), 7}}, {"FaceList", {0}}},
                     "Cells[1]", "expected an object, found a number"},
        BrokenRecord{"FieldInsideANestedRecord", kMap,
                     json{{"Id", 1},
                          {"Cells", {{{"RollCellId", 1}, {"Weight", "heavy"}}}},
                          {"FaceList", {0}}},
                     "Cells[0].Weight", "expected a number, found a string"},
        BrokenRecord{"FloatOutsideItsRange", kMap,
                     json{{"Id", 1}, {"Cells", {Cell(1, 1e300, "40", "")}}, {"FaceList", {0}}},
                     "Cells[0].Weight", "outside the float range"},
        BrokenRecord{"IntListElementNotANumber", kMap,
                     json{{"Id", 1}, {"Cells", json::array()}, {"FaceList", {0, 1, "1"}}},
                     "FaceList[2]", "expected a number, found a string"},
        BrokenRecord{"RecordNotAnObject", kReward, json::array({1, 2}), "Id", "not an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text comes from a function, so each record is built when its test runs. A record that throws
// then fails its own test instead of the program's static initialisation.
struct TextCase {
  const char* name;
  std::function<std::string()> text;
  const char* expected;
};

class RecordText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordText, ListsEveryFieldInDeclaredOrder) {
  // The comparison is exact, so it pins the layout too: a space after the opening brace, a comma
  // after each field including the last, and no space before the closing brace.
  EXPECT_EQ(GetParam().text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordText,
    ::testing::Values(
        TextCase{"Reward",
                 [] {
                   return Data::RollRewardData(json{{"Id", 1}, {"RewardItemId", 7}, {"Count", 5}})
                       .ToString();
                 },
                 "{ Id:1,RewardItemId:7,Count:5,}"},
        TextCase{
            "TrueFlag",
            [] {
              // Booleans are written with a capital letter, True or False, unlike in JSON. This
              // case and the next cover both values.
              return Data::AudioData(
                         json{{"Id", 2}, {"Name", "BgMusic"}, {"AudioType", 1}, {"IsLoop", true}})
                  .ToString();
            },
            "{ Id:2,Name:BgMusic,AudioType:1,IsLoop:True,}"},
        TextCase{"FalseFlag",
                 [] {
                   return Data::AudioData(
                              json{
                                  {"Id", 4}, {"Name", "Step"}, {"AudioType", 2}, {"IsLoop", false}})
                       .ToString();
                 },
                 "{ Id:4,Name:Step,AudioType:2,IsLoop:False,}"},
        TextCase{"MapWithNestedListsAndFloats",
                 [] {
                   // Covers nesting and number format together. A whole float prints without
                   // decimals, 10 and not 10.0, while 2.5 keeps its fraction. List elements are
                   // joined by commas with none after the last, although the fields inside each
                   // nested record do end in one. An empty Parameter2 leaves nothing between its
                   // colon and comma.
                   return Data::RollMapData(
                              json{{"Id", 3},
                                   {"Cells", {Cell(1, 10, "40", ""), Cell(4, 2.5, "41", "-2")}},
                                   {"FaceList", {0, 1}}})
                       .ToString();
                 },
                 "{ Id:3,Cells:[{ RollCellId:1,Weight:10,Parameter1:40,Parameter2:,},"
                 "{ RollCellId:4,Weight:2.5,Parameter1:41,Parameter2:-2,}],FaceList:[0,1],}"},
        TextCase{"EmptyLists",
                 [] {
                   // An empty list still prints its field name and brackets, so the field does not
                   // vanish from the text.
                   return Data::RollRomdomRewardData(json{{"Id", 9}, {"Rewards", json::array()}})
                       .ToString();
                 },
                 "{ Id:9,Rewards:[],}"},
        TextCase{"PoolWithRates",
                 [] {
                   // The additional pair of braces around the entry makes a list with one object
                   // in it; without them, Rewards would itself be the object.
                   return Data::RollRomdomRewardData(
                              json{{"Id", 2}, {"Rewards", {{{"RollRewardId", 5}, {"Rate", 30}}}}})
                       .ToString();
                 },
                 "{ Id:2,Rewards:[{ RollRewardId:5,Rate:30,}],}"},
        TextCase{"CellKind",
                 [] {
                   return Data::RollCellData(json{{"Id", 3},
                                                  {"CellType", 4},
                                                  {"Name", "back"},
                                                  {"Desc", "go back"},
                                                  {"Icon", 33}})
                       .ToString();
                 },
                 "{ Id:3,CellType:4,Name:back,Desc:go back,Icon:33,}"},
        TextCase{"Item",
                 [] {
                   return Data::RollItemData(
                              json{{"Id", 5}, {"Name", "n"}, {"Desc", "d"}, {"Icon", 11}})
                       .ToString();
                 },
                 "{ Id:5,Name:n,Desc:d,Icon:11,}"},
        TextCase{
            "Lap",
            [] {
              return Data::RollTurnData(
                         json{{"Id", 1}, {"MapId", 2}, {"TurnsRewardId", 3}, {"OneRewardId", 4}})
                  .ToString();
            },
            "{ Id:1,MapId:2,TurnsRewardId:3,OneRewardId:4,}"},
        TextCase{"Icon",
                 [] {
                   return Data::IconData(json{{"Id", 6},
                                              {"ResName", "token_stand"},
                                              {"PackageName", "HomePage"}})
                       .ToString();
                 },
                 "{ Id:6,ResName:token_stand,PackageName:HomePage,}"},
        TextCase{"ChineseText",
                 [] {
                   // Text that is not ASCII must come out as it went in, without escapes.
                   return Data::RollStartWordsData(json{{"Id", 1}, {"Desc", "你好"}}).ToString();
                 },
                 "{ Id:1,Desc:你好,}"}),
    [](const auto& info) { return std::string(info.param.name); });

// The ids are written out as literals, so a changed id shows up here even if the code that uses it
// stays consistent with itself. The contents of the records do not matter, and most are filled
// with the least that will load.
TEST(Record, TypeIdsAreTheSchemaIdsThroughTheBase) {
  json cell = Cell(1, 1, "40", "");
  struct Row {
    // Holding each record through the base class makes the loop below call GetTypeId the way
    // generic code would, so a type that fails to override it is found. The nested types
    // RollCellContent and RollRewardRate have ids of their own and are listed as well.
    std::shared_ptr<const Data::TableRecord> record;
    std::int32_t id;
  };
  const Row rows[] = {
      {Data::AudioData::DeserializeAudioData(
           json{{"Id", 1}, {"Name", "a"}, {"AudioType", 2}, {"IsLoop", false}}),
       -2103294848},
      {Data::IconData::DeserializeIconData(json{{"Id", 1}, {"ResName", "r"}, {"PackageName", "p"}}),
       -673767453},
      {Data::RollCellContent::DeserializeRollCellContent(cell), -364056614},
      {Data::RollCellData::DeserializeRollCellData(
           json{{"Id", 1}, {"CellType", 1}, {"Name", ""}, {"Desc", ""}, {"Icon", 0}}),
       1863112681},
      {Data::RollItemData::DeserializeRollItemData(
           json{{"Id", 1}, {"Name", ""}, {"Desc", ""}, {"Icon", 0}}),
       -336754406},
      {Data::RollMapData::DeserializeRollMapData(
           json{{"Id", 1}, {"Cells", json::array()}, {"FaceList", json::array()}}),
       -1844993079},
      {Data::RollRewardData::DeserializeRollRewardData(
           json{{"Id", 1}, {"RewardItemId", 1}, {"Count", 1}}),
       -1361054730},
      {Data::RollRewardRate::DeserializeRollRewardRate(json{{"RollRewardId", 1}, {"Rate", 1}}),
       -1360637652},
      {Data::RollRomdomRewardData::DeserializeRollRomdomRewardData(
           json{{"Id", 1}, {"Rewards", json::array()}}),
       2019873096},
      {Data::RollStartWordsData::DeserializeRollStartWordsData(json{{"Id", 1}, {"Desc", ""}}),
       -407497298},
      {Data::RollTurnData::DeserializeRollTurnData(
           json{{"Id", 1}, {"MapId", 1}, {"TurnsRewardId", 1}, {"OneRewardId", 1}}),
       -1380071036},
  };
  for (const Row& row : rows) EXPECT_EQ(row.record->GetTypeId(), row.id) << row.record->ToString();
}
