// The table of malformed table files: each one, loaded the way the game loads it and the way
// `rollgame check` does, is refused with a message that names the file and the place -- never an
// exception of another kind, a crash or a hang. Inputs that the fuzz targets (fuzz/) once broke
// the loader with belong here too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Data/TableCheck.h"
#include "Mgr/DataMgr.h"
#include "TableFixture.h"
#include "engine/Resources.h"

namespace {

// The table is a file name without ".json". The text is written as it stands rather than built
// from a JSON value, since several cases are not JSON at all.
struct Malformed {
  const char* name;
  const char* table;
  std::string text;
  std::string expected;  // in the message, after the file name
};

// Opens and closes the same number of arrays, so Nested(2) is "[[]]". The brackets balance, which
// leaves the depth as the one thing to refuse.
std::string Nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// The list is built on the first call, so it is ready when the suite is instantiated during static
// initialisation. Columns and records count from 1, while indices inside a field count from 0. In
// the first case the number starts at column 40; in CutOff the text has 23 characters and the
// error is placed at column 24, just past the end. When the Id itself cannot be read, the message
// has the record's position without "(Id n)".
const std::vector<Malformed>& Cases() {
  static const std::vector<Malformed> cases = {
      {"NumberBeyondDouble", "rollreward", R"([{"Id": 1, "RewardItemId": 7, "Count": 1e999}])",
       "line 1, column 40: number overflow parsing '1e999'"},
      {"NegativeNumberBeyondDouble", "rollcell", "[\n{\"Id\": -1e999}]",
       "line 2, column 8: number overflow"},
      {"DeepArrays", "rollmap", Nested(100000), "nest deeper than 64 levels"},
      {"DeepObjects", "icon", "[" + std::string(60000, '{'), "nest deeper than 64 levels"},
      {"IdBeyondInt", "rollitem", R"([{"Id": 1e20, "Name": "a", "Desc": "b", "Icon": 1}])",
       "record 1, field Id: value 1e+20 is outside the 32-bit range"},
      {"IndexBeyondInt", "rollturn",
       R"([{"Id": 1, "MapId": -3000000000, "TurnsRewardId": 1, "OneRewardId": 1}])",
       "record 1 (Id 1), field MapId: value -3000000000 is outside the 32-bit range"},
      {"IdBeyondSixtyFourBits", "rollreward",
       R"([{"Id": 18446744073709551615, "RewardItemId": 7, "Count": 1}])",
       "rollreward.json, record 1, field Id: value 18446744073709551615 is outside the 32-bit "
       "range"},
      {"WeightBeyondFloat", "rollmap",
       R"([{"Id": 1, "Cells": [{"RollCellId": 1, "Weight": 1e300, "Parameter1": "40",
            "Parameter2": ""}], "FaceList": []}])",
       "record 1 (Id 1), field Cells[0].Weight: value 1e+300 is outside the float range"},
      {"IdAsText", "rollcell",
       R"([{"Id": "1", "CellType": 1, "Name": "a", "Desc": "b", "Icon": 30}])",
       "record 1, field Id: expected a number, found a string"},
      {"FaceListOfText", "rollmap", R"([{"Id": 2, "Cells": [], "FaceList": [0, "1"]}])",
       "record 1 (Id 2), field FaceList[1]: expected a number, found a string"},
      {"NotAnArray", "audio", R"({"Id": 1})", "expected an array of records, found an object"},
      {"RecordNotAnObject", "rollstartwords", R"([{"Id": 1, "Desc": "a"}, null])",
       "record 2: expected an object, found null"},
      {"CutOff", "rollromdomreward", R"([{"Id": 1, "Rewards": [)",
       "line 1, column 24: syntax error while parsing value - unexpected end of input"},
      {"NotUtf8", "rollstartwords", "[{\"Id\": 1, \"Desc\": \"\xc3\x28\"}]", "line 1, column"},
  };
  return cases;
}

class MalformedTable : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedTable, TheGamesLoaderRefusesItNamingFileAndPlace) {
  const Malformed& c = GetParam();
  tabletest::TempAssets assets;
  assets.WriteEmptyTables();
  // The malformed text goes in after the empty tables, so that it replaces the empty one of the
  // same name and is the sole fault in the directory.
  assets.WriteText(c.table, c.text);
  // The current root is a plain pointer to a local object here. The old one is kept and put back
  // before this one is destroyed, or later tests would be left with a dangling pointer.
  engine::Resources* previous = engine::Resources::CurrentOrNull();
  engine::Resources resources(assets.Root());
  engine::Resources::SetCurrent(&resources);
  try {
    Mgr::DataMgr::GetCfgTables();
    // ADD_FAILURE records the failure and carries on, whereas FAIL would return at once and skip
    // the restoring of the previous root. An exception of another type is not caught here, and the
    // framework reports it as a failure.
    ADD_FAILURE() << "expected a TableDataError for " << c.name;
  } catch (const Data::TableDataError& e) {
    std::string what = e.what();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a "starts with" test.
    EXPECT_EQ(what.rfind(std::string(c.table) + ".json", 0), 0u) << what;
    EXPECT_NE(what.find(c.expected), std::string::npos)
        << "expected '" << c.expected << "' in: " << what;
  }
  engine::Resources::SetCurrent(previous);
}

TEST_P(MalformedTable, TheCheckReportsItAsOneProblemOfThatFile) {
  const Malformed& c = GetParam();
  tabletest::TempAssets assets;
  assets.WriteEmptyTables();
  assets.WriteText(c.table, c.text);
  std::vector<Data::TableProblem> problems;
  EXPECT_EQ(Data::LoadTablesFromDirectory(assets.Root(), Mgr::DataMgr::LoadJson, problems),
            nullptr);
  // This has to be an ASSERT, because the next lines read problems[0].
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, c.table);
  std::string text = problems[0].ToString();
  EXPECT_NE(text.find(c.expected), std::string::npos)
      << "expected '" << c.expected << "' in: " << text;
}

// The case name becomes the last part of the test's name, so it has to be unique in the list and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, MalformedTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableFaults, EveryBrokenFileAndEveryBrokenRecordIsReportedInOneRun) {
  tabletest::TempAssets assets;
  assets.WriteEmptyTables();
  // Record 1 has a text Id and lacks the other fields, yet one fault is expected for it: a record
  // stops at its first fault. Record 2 is valid. Record 3 repeats Id 2 and has a boolean Icon, and
  // the Icon is what gets reported.
  assets.WriteText("rollcell", R"([{"Id": "1"}, {"Id": 2, "CellType": 1, "Name": "a", "Desc": "b",
                                  "Icon": 30}, {"Id": 2, "CellType": 1, "Name": "a", "Desc": "b",
                                  "Icon": true}])");
  assets.WriteText("icon", "[1e999]");
  std::vector<Data::TableProblem> problems;
  EXPECT_EQ(Data::LoadTablesFromDirectory(assets.Root(), Mgr::DataMgr::LoadJson, problems),
            nullptr);
  std::vector<std::string> got;
  for (const auto& p : problems) got.push_back(p.ToString());
  std::vector<std::string> expected = {
      "rollcell.json, record 1, field Id: expected a number, found a string",
      "rollcell.json, record 3 (Id 2), field Icon: expected a number, found a boolean",
      "icon.json: resource CfgDataJson/icon is not valid JSON: line 1, column 2: number overflow "
      "parsing '1e999'",
  };
  // Comparing the whole vector checks the order as well: rollcell's faults in record order, then
  // icon's.
  EXPECT_EQ(got, expected);
}

TEST(TableFaults, ARepeatedIdIsReportedAtEachLaterRecord) {
  nlohmann::json words = nlohmann::json::array();
  // The first record with an id is the valid one, so three records with Id 5 give two faults, at
  // records 2 and 3.
  for (int i = 0; i < 3; ++i) words.push_back({{"Id", 5}, {"Desc", "x"}});
  std::vector<Data::TableDataError> faults = Data::RollStartWords::Faults(words);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_STREQ(faults[0].what(), "rollstartwords.json, record 2 (Id 5), field Id: duplicate id 5");
  EXPECT_STREQ(faults[1].what(), "rollstartwords.json, record 3 (Id 5), field Id: duplicate id 5");
}

TEST(TableFaults, AFileWithVeryManyFaultsListsTheFirstAndCountsTheRest) {
  tabletest::TempAssets assets;
  assets.WriteEmptyTables();
  nlohmann::json many = nlohmann::json::array();
  // Each record is a bare number instead of an object, which makes one fault per record. With 7
  // more than the limit, the list holds the limit's worth of faults plus one closing line that
  // counts the remaining 7.
  for (std::size_t i = 0; i < Data::kMaxFaultsPerTable + 7; ++i) many.push_back(i);
  assets.Write("rollstartwords", many);
  std::vector<Data::TableProblem> problems;
  Data::LoadTablesFromDirectory(assets.Root(), Mgr::DataMgr::LoadJson, problems);
  ASSERT_EQ(problems.size(), Data::kMaxFaultsPerTable + 1);
  EXPECT_EQ(problems.back().ToString(), "rollstartwords.json: 7 more faults like these");
}

}  // namespace
