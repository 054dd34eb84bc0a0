// The design-rule checker: the shipped tables pass, and a copy broken in one place reports that
// place (file, record, field) -- one case per rule.
#include "Data/TableCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Mgr/DataMgr.h"
#include "TableFixture.h"

using nlohmann::json;

namespace {

// Makes the list readable in a failure message, one problem per line, and says "(none)" for an
// empty list so that the message does not simply stop.
std::string Describe(const std::vector<Data::TableProblem>& problems) {
  std::string text;
  for (const auto& p : problems) text += "  " + p.ToString() + "\n";
  return text.empty() ? "  (none)\n" : text;
}

// The map record with that id in a parsed rollmap file.
json& MapById(json& maps, int id) {
  // Searches by Id because a map's place in the file need not follow its id. The result refers
  // into the given array, so a change made through it reaches the file when the array is written
  // back. Adding or removing maps may invalidate it.
  for (json& map : maps)
    if (map["Id"] == id) return map;
  // Throwing here makes a test whose map has gone from the shipped tables fail with that reason,
  // rather than pass or fail over something else.
  throw std::runtime_error("no map " + std::to_string(id) + " in the shipped tables");
}

// The index of the first cell of map 1 with that cell kind id.
std::size_t FirstCellOfKind(const json& map, int kind) {
  // Cases look a cell up by kind, but their expected field still names a fixed index, such as
  // Cells[3]. Moving cells around in the shipped map 1 means updating those expectations.
  for (std::size_t i = 0; i < map["Cells"].size(); ++i)
    if (map["Cells"][i]["RollCellId"] == kind) return i;
  throw std::runtime_error("no cell of kind " + std::to_string(kind));
}

// Cell kind ids of the shipped rollcell table.
constexpr int kStartKind = 1, kNormalKind = 2, kRefreshKind = 3, kGoBackKind = 4, kGoAheadKind = 5,
              kRandomKind = 7, kRestKind = 9;

using Edit = std::function<void(const tabletest::TempAssets&)>;

// Applies an edit to the parsed JSON of one table file.
Edit EditFile(const char* table, std::function<void(json&)> change) {
  // The table name and the change are captured by value, because the edit is created while the
  // suite is being instantiated and run much later, inside the test.
  return [table, change](const tabletest::TempAssets& assets) {
    json j = assets.Read(table);
    change(j);
    assets.Write(table, j);
  };
}

Edit EditMap(int id, std::function<void(json&)> change) {
  // An edit of one map is an edit of the whole rollmap file that first picks out the map, so the
  // other maps are written back with the values they had.
  return EditFile("rollmap", [id, change](json& maps) { change(MapById(maps, id)); });
}

// The edit that breaks a fresh copy, and the problem that must follow. The record id is empty when
// the problem belongs to the whole file or the id could not be read, and the field is "" when no
// field is to blame.
struct BrokenCopy {
  const char* name;
  Edit edit;
  const char* file;
  std::optional<int> recordId;
  const char* field;
  const char* message;
};

class CheckBrokenCopy : public ::testing::TestWithParam<BrokenCopy> {};

TEST_P(CheckBrokenCopy, ReportsFileRecordAndField) {
  const BrokenCopy& c = GetParam();
  tabletest::TempAssets assets;
  // Each case starts from its own copy of the shipped tables, so edits neither pile up nor touch
  // the real files. The edit has to come after the copy, which would otherwise overwrite it.
  assets.CopyShippedTables();
  c.edit(assets);

  std::vector<Data::TableProblem> problems;
  auto tables = Data::LoadTablesFromDirectory(assets.Root(), Mgr::DataMgr::LoadJson, problems);
  // The rules need loaded tables. When loading fails the pointer is null and the loading problems
  // stand alone; otherwise the rule problems are added to the same list, so a case need not say
  // which stage should find its fault.
  if (tables) {
    auto found = Data::CheckDesignRules(*tables);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  // One matching problem is enough, since a single edit can break several rules. File, id and
  // field must be equal, and the message must contain the expected part.
  bool matched = false;
  for (const auto& p : problems)
    matched = matched || (p.file == c.file && p.recordId == c.recordId && p.field == c.field &&
                          p.message.find(c.message) != std::string::npos);
  std::string want = std::string(c.file) + ".json, Id " +
                     (c.recordId ? std::to_string(*c.recordId) : "-") + ", field " + c.field +
                     ": ..." + c.message + "...";
  EXPECT_TRUE(matched) << "expected " << want << "\ngot:\n" << Describe(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckBrokenCopy,
    ::testing::Values(
        // Loading failures become one problem naming the file.
        BrokenCopy{"MissingFile", [](const auto& a) { a.Remove("rollturn"); }, "rollturn",
                   std::nullopt, "", "CfgDataJson/rollturn"},
        BrokenCopy{"StringId", EditFile("rollcell", [](json& j) { j[0]["Id"] = "1"; }), "rollcell",
                   std::nullopt, "Id", "expected a number, found a string"},
        BrokenCopy{"DuplicateId", EditFile("rollitem", [](json& j) { j[3]["Id"] = j[2]["Id"]; }),
                   "rollitem", 3, "Id", "duplicate id 3"},
        BrokenCopy{"NotJson", [](const auto& a) { a.WriteText("icon", "[{"); }, "icon",
                   std::nullopt, "", "not valid JSON"},
        // Maps.
        BrokenCopy{"MapMissing", EditFile("rollmap", [](json& j) { j.erase(j.size() - 1); }),
                   "rollmap", 20, "Id", "map 20 is missing"},
        BrokenCopy{"MapBeyondTheOutlines",
                   EditFile("rollmap",
                            [](json& j) {
                              // A copy of a valid map under the next free id, so that the id 21 is
                              // the one thing wrong with it.
                              json extra = j[0];
                              extra["Id"] = 21;
                              j.push_back(extra);
                            }),
                   "rollmap", 21, "Id", "maps 1 to 20 only"},
        BrokenCopy{"NineteenCells", EditMap(3, [](json& m) { m["Cells"].erase(19); }), "rollmap", 3,
                   "Cells", "has 19 cells"},
        BrokenCopy{"ShortFaceList", EditMap(2, [](json& m) { m["FaceList"].erase(0); }), "rollmap",
                   2, "FaceList", "has 19 entries"},
        BrokenCopy{"FacingOutOfRange", EditMap(1, [](json& m) { m["FaceList"][4] = 2; }), "rollmap",
                   1, "FaceList[4]", "neither 0 (left) nor 1 (right)"},
        BrokenCopy{"FirstCellNotStart",
                   EditMap(1, [](json& m) { m["Cells"][0]["RollCellId"] = kNormalKind; }),
                   "rollmap", 1, "Cells[0].RollCellId", "must be a Start cell"},
        BrokenCopy{"UnknownCellKind", EditMap(4, [](json& m) { m["Cells"][5]["RollCellId"] = 99; }),
                   "rollmap", 4, "Cells[5].RollCellId", "cell kind 99 has no row"},
        BrokenCopy{"PlatformNotANumber",
                   EditMap(1, [](json& m) { m["Cells"][2]["Parameter1"] = "grass"; }), "rollmap", 1,
                   "Cells[2].Parameter1", "not a decimal icon id"},
        BrokenCopy{"PlatformIconMissing",
                   EditMap(1, [](json& m) { m["Cells"][2]["Parameter1"] = "999"; }), "rollmap", 1,
                   "Cells[2].Parameter1", "icon 999 has no row"},
        BrokenCopy{"FractionalWeight", EditMap(1, [](json& m) { m["Cells"][4]["Weight"] = 2.5; }),
                   "rollmap", 1, "Cells[4].Weight", "whole number"},
        BrokenCopy{"NegativeWeight", EditMap(1, [](json& m) { m["Cells"][4]["Weight"] = -1; }),
                   "rollmap", 1, "Cells[4].Weight", "at least 0"},
        BrokenCopy{"SixCellsWithoutWeight",
                   EditMap(5,
                           [](json& m) {
                             // The bounds are inclusive, so cells 8 to 13 are six in a row with
                             // weight 0. Their sum is 0, below the required 1, and the problem is
                             // placed at the first of the six.
                             for (int i = 8; i <= 13; ++i) m["Cells"][i]["Weight"] = 0;
                           }),
                   "rollmap", 5, "Cells[8].Weight", "after cell 7 weigh less than 1"},
        BrokenCopy{"ZeroSteps",
                   EditMap(1,
                           [](json& m) {
                             // Parameters are text, so the zero is a string. The first go-ahead
                             // cell of map 1 is at index 3, as the expected field shows.
                             m["Cells"][FirstCellOfKind(m, kGoAheadKind)]["Parameter2"] = "0";
                           }),
                   "rollmap", 1, "Cells[3].Parameter2", "step count of 0"},
        BrokenCopy{"StepsNotANumber",
                   EditMap(1,
                           [](json& m) {
                             // A plus sign is refused although many number parsers accept it. The
                             // cell found here is at index 10.
                             m["Cells"][FirstCellOfKind(m, kGoBackKind)]["Parameter2"] = "+1";
                           }),
                   "rollmap", 1, "Cells[10].Parameter2", "not a decimal integer"},
        BrokenCopy{"PoolWithALeadingSpace",
                   EditMap(1,
                           [](json& m) {
                             // The leading space must be refused and not skipped, and the quotes
                             // in the expected message make it visible.
                             m["Cells"][FirstCellOfKind(m, kRandomKind)]["Parameter2"] = " 2";
                           }),
                   "rollmap", 1, "Cells[5].Parameter2", "' 2' is not a decimal integer"},
        BrokenCopy{"MoveOntoAnotherMove",
                   EditMap(1,
                           [](json& m) {
                             // Both cells are replaced whole, so the case does not depend on what
                             // the shipped map has there. Cell 3 moves ahead 1 onto cell 4, and
                             // cell 4 moves back 1 onto cell 3, so the moves would never settle.
                             m["Cells"][3] = {{"RollCellId", kGoAheadKind},
                                              {"Weight", 10},
                                              {"Parameter1", "40"},
                                              {"Parameter2", "1"}};
                             m["Cells"][4] = {{"RollCellId", kGoBackKind},
                                              {"Weight", 10},
                                              {"Parameter1", "40"},
                                              {"Parameter2", "-1"}};
                           }),
                   "rollmap", 1, "Cells[3].Parameter2", "moves would chain"},
        BrokenCopy{"RebuildTargetMissing",
                   EditMap(1,
                           [](json& m) {
                             // The refresh cell is at index 19, the last of the 20 cells, and its
                             // parameter is the id of the map to rebuild into.
                             m["Cells"][FirstCellOfKind(m, kRefreshKind)]["Parameter2"] = "99";
                           }),
                   "rollmap", 1, "Cells[19].Parameter2", "map 99 does not exist"},
        BrokenCopy{"RebuildChains",
                   [](const tabletest::TempAssets& a) {
                     // Two maps have to change together, so this edits the file as a whole. Map 1
                     // then rebuilds into map 6 at cell 19, where map 6 has a refresh cell of its
                     // own. EditFile returns an edit, and the (a) at the end runs it on the copy.
                     EditFile("rollmap", [](json& maps) {
                       MapById(maps, 6)["Cells"][19]["RollCellId"] = kRefreshKind;
                       MapById(maps, 6)["Cells"][19]["Parameter2"] = "1";
                       MapById(maps, 1)["Cells"][19]["Parameter2"] = "6";
                     })(a);
                   },
                   "rollmap", 1, "Cells[19].Parameter2", "would rebuild again"},
        BrokenCopy{"PoolMissing",
                   EditMap(1,
                           [](json& m) {
                             // The sign is not part of the pool id: the text "-9" must be reported
                             // as pool 9.
                             m["Cells"][FirstCellOfKind(m, kRandomKind)]["Parameter2"] = "-9";
                           }),
                   "rollmap", 1, "Cells[5].Parameter2", "random reward pool 9 does not exist"},
        BrokenCopy{"KindNotInUse",
                   EditFile("rollmap",
                            [](json& maps) {
                              // Turns each rest cell in each map into a normal one, so that no map
                              // uses the kind any more. No single map is at fault, which is why
                              // the expected problem has no record id.
                              for (json& map : maps)
                                for (json& cell : map["Cells"])
                                  if (cell["RollCellId"] == kRestKind)
                                    cell["RollCellId"] = kNormalKind;
                            }),
                   "rollmap", std::nullopt, "Cells", "kind None (0)"},
        // Cell kinds, items, rewards, pools.
        BrokenCopy{"CellTypeOutOfRange",
                   EditFile("rollcell", [](json& j) { j[1]["CellType"] = 12; }), "rollcell",
                   kNormalKind, "CellType", "12 is not a cell kind"},
        BrokenCopy{"CellIconMissing", EditFile("rollcell", [](json& j) { j[0]["Icon"] = 999; }),
                   "rollcell", kStartKind, "Icon", "icon 999 has no row"},
        BrokenCopy{"CellWithoutDescription",
                   EditFile("rollcell", [](json& j) { j[0]["Desc"] = ""; }), "rollcell", kStartKind,
                   "Desc", "empty"},
        BrokenCopy{"ItemMissing", EditFile("rollitem", [](json& j) { j.erase(6); }), "rollitem", 7,
                   "Id", "item 7 is missing"},
        BrokenCopy{"ItemNameNotChinese",
                   EditFile("rollitem", [](json& j) { j[0]["Name"] = "Dice"; }), "rollitem", 1,
                   "Name", "Chinese"},
        BrokenCopy{"ItemIconMissing", EditFile("rollitem", [](json& j) { j[0]["Icon"] = 998; }),
                   "rollitem", 1, "Icon", "icon 998"},
        BrokenCopy{"RewardOfNoItem",
                   EditFile("rollreward", [](json& j) { j[0]["RewardItemId"] = 8; }), "rollreward",
                   1, "RewardItemId", "8 is not an item id"},
        BrokenCopy{"RewardOfNothing", EditFile("rollreward", [](json& j) { j[0]["Count"] = 0; }),
                   "rollreward", 1, "Count", "grants nothing"},
        BrokenCopy{"EmptyPool",
                   EditFile("rollromdomreward", [](json& j) { j[0]["Rewards"] = json::array(); }),
                   "rollromdomreward", 1, "Rewards", "empty pool"},
        BrokenCopy{
            "PoolRewardMissing",
            EditFile("rollromdomreward", [](json& j) { j[0]["Rewards"][0]["RollRewardId"] = 99; }),
            "rollromdomreward", 1, "Rewards[0].RollRewardId", "reward 99 has no row"},
        // Laps.
        BrokenCopy{"TooFewLapRecords",
                   EditFile("rollturn",
                            [](json& j) {
                              // Keeps three valid records, one below the minimum of four. The rule
                              // concerns the table as a whole, so neither an id nor a field is
                              // expected.
                              j = json::array({j[0], j[1], j[2]});
                            }),
                   "rollturn", std::nullopt, "", "has 3 lap records, at least 4"},
        BrokenCopy{"LapMapMissing", EditFile("rollturn", [](json& j) { j[0]["MapId"] = 42; }),
                   "rollturn", 1, "MapId", "map 42 does not exist"},
        BrokenCopy{"LapRewardMissing",
                   EditFile("rollturn", [](json& j) { j[1]["OneRewardId"] = 99; }), "rollturn", 2,
                   "OneRewardId", "reward 99"},
        BrokenCopy{"LapCountRewardMissing",
                   EditFile("rollturn", [](json& j) { j[1]["TurnsRewardId"] = 98; }), "rollturn", 2,
                   "TurnsRewardId", "reward 98"},
        BrokenCopy{"LapIdsWithAGap", EditFile("rollturn", [](json& j) { j[1]["Id"] = 70; }),
                   "rollturn", 70, "Id", "should have id 2"},
        // Sounds.
        BrokenCopy{"SoundMissing", EditFile("audio", [](json& j) { j.erase(j.size() - 1); }),
                   "audio", 12, "Id", "sound 12 (JumpOver)"},
        BrokenCopy{"SoundRenamed", EditFile("audio", [](json& j) { j[6]["Name"] = "Coin"; }),
                   "audio", 7, "Name", "should be 'CoinArrive'"},
        BrokenCopy{"MusicAsEffect", EditFile("audio", [](json& j) { j[1]["AudioType"] = 2; }),
                   "audio", 2, "AudioType", "should be 1 (music)"},
        BrokenCopy{"FuseNotLooping", EditFile("audio", [](json& j) { j[2]["IsLoop"] = false; }),
                   "audio", 3, "IsLoop", "must loop"},
        BrokenCopy{
            "SoundNameWithAPath",
            EditFile("audio",
                     [](json& j) {
                       // AudioType 3 is wrong here as well and may add a problem of its own. The
                       // test still passes because it looks for the name problem among those
                       // reported.
                       j.push_back(
                           {{"Id", 40}, {"Name", "../x"}, {"AudioType", 3}, {"IsLoop", false}});
                     }),
            "audio", 40, "Name", "not a plain clip name"},
        BrokenCopy{"SoundOfUnknownKind",
                   EditFile("audio",
                            [](json& j) {
                              // The same unknown type with a plain name, this time expecting the
                              // problem with the type.
                              j.push_back(
                                  {{"Id", 41}, {"Name", "x"}, {"AudioType", 3}, {"IsLoop", false}});
                            }),
                   "audio", 41, "AudioType", "neither 1 (music) nor 2 (effect)"},
        // Icons and phrases.
        BrokenCopy{"FixedIconMissing",
                   EditFile("icon",
                            [](json& j) {
                              // Looks for the id instead of relying on a position. After the erase
                              // the next record moves into slot i and is passed over, which does
                              // not matter since ids do not repeat within a table.
                              for (std::size_t i = 0; i < j.size(); ++i)
                                if (j[i]["Id"] == 22) j.erase(i);
                            }),
                   "icon", 22, "Id", "icon 22 (ad button)"},
        BrokenCopy{"IconInUnknownPackage",
                   EditFile("icon", [](json& j) { j[0]["PackageName"] = "Nope"; }), "icon", 1,
                   "PackageName", "'Nope' is not a UI package"},
        BrokenCopy{"IconWithoutName", EditFile("icon", [](json& j) { j[0]["ResName"] = ""; }),
                   "icon", 1, "ResName", "not a picture name"},
        BrokenCopy{"TooFewPhrases",
                   EditFile("rollstartwords",
                            [](json& j) {
                              // Keeps four valid phrases, so their number is the fault and not
                              // their content.
                              j = json::array({j[0], j[1], j[2], j[3]});
                            }),
                   "rollstartwords", std::nullopt, "", "has 4 opening phrases"},
        BrokenCopy{"PhraseNotChinese",
                   EditFile("rollstartwords", [](json& j) { j[0]["Desc"] = "roll!"; }),
                   "rollstartwords", 1, "Desc", "Chinese"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(TableCheck, ShippedTablesPassEveryRule) {
  std::vector<Data::TableProblem> problems;
  // Reads the real asset directory and not a copy, so this is the test that fails when a
  // designer's change breaks a rule.
  auto tables = Data::LoadTablesFromDirectory(engine::Resources::DefaultRoot(),
                                              Mgr::DataMgr::LoadJson, problems);
  ASSERT_NE(tables, nullptr) << Describe(problems);
  auto found = Data::CheckDesignRules(*tables);
  // Both lists must be empty, and since warnings are put in the same list as errors, the shipped
  // tables may not cause even a warning.
  EXPECT_TRUE(problems.empty() && found.empty()) << Describe(problems) << Describe(found);
}

// The control for the broken copies: if copying alone caused a problem, those cases could not put
// it down to their edit.
TEST(TableCheck, UntouchedCopyPasses) {
  tabletest::TempAssets assets;
  assets.CopyShippedTables();
  std::vector<Data::TableProblem> problems;
  auto tables = Data::LoadTablesFromDirectory(assets.Root(), Mgr::DataMgr::LoadJson, problems);
  ASSERT_NE(tables, nullptr) << Describe(problems);
  EXPECT_TRUE(Data::CheckDesignRules(*tables).empty());
}

TEST(TableCheck, MissingDirectoryIsOneProblem) {
  std::vector<Data::TableProblem> problems;
  EXPECT_EQ(Data::LoadTablesFromDirectory("/nonexistent/rollgame-assets", Mgr::DataMgr::LoadJson,
                                          problems),
            nullptr);
  ASSERT_EQ(problems.size(), 1u);
  // The path is printed as given, without the ".json" that a table name gets.
  EXPECT_EQ(problems[0].ToString(), "/nonexistent/rollgame-assets: not a directory");
}

TEST(TableCheck, LoadingLeavesTheCurrentResourceRootAlone) {
  tabletest::TempAssets assets;
  assets.CopyShippedTables();
  // May be null when no root is current. The comparison at the end holds for that case too, since
  // it compares the pointers themselves.
  engine::Resources* before = engine::Resources::CurrentOrNull();
  std::vector<Data::TableProblem> problems;
  Data::LoadTablesFromDirectory(assets.Root(), Mgr::DataMgr::LoadJson, problems);
  EXPECT_EQ(engine::Resources::CurrentOrNull(), before);
}

TEST(TableCheck, ProblemTextNamesFileRecordAndFieldAsADesignerLooksForThem) {
  // The values in each problem are file, record id, field, message, record index and the warning
  // flag. The index counts from 0 and is printed from 1, so index 2 gives "record 3". An id
  // without an index prints as "Id 21", for a record that is not in the file; with neither, the
  // text goes straight from the file name to the message.
  struct Case {
    Data::TableProblem problem;
    std::string expected;
  } cases[] = {
      {{"rollmap", 3, "Cells[4].Weight", "too heavy", 2, false},
       "rollmap.json, record 3 (Id 3), field Cells[4].Weight: too heavy"},
      {{"rollcell", std::nullopt, "Id", "expected a number, found a string", 0, false},
       "rollcell.json, record 1, field Id: expected a number, found a string"},
      {{"rollmap", 21, "Id", "map 21 is missing", std::nullopt, false},
       "rollmap.json, Id 21, field Id: map 21 is missing"},
      {{"rollturn", std::nullopt, "", "has 3 lap records", std::nullopt, false},
       "rollturn.json: has 3 lap records"},
      {{"rollturn", 7, "Id", "out of order", 1, true},
       "warning: rollturn.json, record 2 (Id 7), field Id: out of order"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.problem.ToString(), c.expected);
}

TEST(TableCheck, ProblemsOfRecordsInTheFileSayWhereTheRecordIs) {
  tabletest::TempAssets assets;
  assets.CopyShippedTables();
  // The edit is called directly on the copy here, outside the table of cases, because this test
  // needs the complete list of problems.
  EditMap(3, [](json& m) { m["FaceList"][4] = 2; })(assets);
  std::vector<Data::TableProblem> problems;
  auto tables = Data::LoadTablesFromDirectory(assets.Root(), Mgr::DataMgr::LoadJson, problems);
  ASSERT_NE(tables, nullptr) << Describe(problems);
  auto found = Data::CheckDesignRules(*tables);
  ASSERT_EQ(found.size(), 1u) << Describe(found);
  // Finds where map 3 stands among the loaded records, so the test does not assume that ids and
  // positions agree. The search has no bound because the assertion above has established that one
  // problem was found, and map 3 was there to be edited.
  std::size_t position = 0;
  while (tables->RollMap.DataList()[position]->Id != 3) ++position;
  EXPECT_EQ(found[0].recordIndex, position);
  // The stored index counts from 0 and the text from 1, hence the added 1.
  EXPECT_EQ(found[0].ToString(),
            "rollmap.json, record " + std::to_string(position + 1) +
                " (Id 3), field FaceList[4]: facing 2 is neither 0 (left) nor 1 (right)");
}

TEST(TableCheck, LapIdsOutOfOrderAreAWarningThatSaysWhy) {
  tabletest::TempAssets assets;
  assets.CopyShippedTables();
  // Swaps the ids alone, so record 1 carries Id 2 and record 2 carries Id 1. The ids are still
  // complete and unique, which is why this is a warning and not an error.
  EditFile("rollturn", [](json& j) { std::swap(j[0]["Id"], j[1]["Id"]); })(assets);
  std::vector<Data::TableProblem> problems;
  auto tables = Data::LoadTablesFromDirectory(assets.Root(), Mgr::DataMgr::LoadJson, problems);
  ASSERT_NE(tables, nullptr) << Describe(problems);
  auto found = Data::CheckDesignRules(*tables);
  // One warning for each of the two records that are out of place.
  ASSERT_EQ(found.size(), 2u) << Describe(found);
  for (const auto& p : found) {
    EXPECT_TRUE(p.warning) << p.ToString();
    EXPECT_NE(p.message.find("the lap wrap compares with the last record's id"), std::string::npos)
        << p.ToString();
  }
  EXPECT_EQ(found[0].ToString().rfind("warning: rollturn.json, record 1 (Id 2), field Id: ", 0), 0u)
      << found[0].ToString();
}

TEST(TableCheck, ALapIdTheGameWalksToButCannotFindIsAnError) {
  tabletest::TempAssets assets;
  assets.CopyShippedTables();
  EditFile("rollturn", [](json& j) {
    // Gives the ids 100, 107, 114 and so on: ascending and unique, but with gaps and without an id
    // 1.
    for (std::size_t i = 0; i < j.size(); ++i) j[i]["Id"] = 100 + 7 * static_cast<int>(i);
  })(assets);
  std::vector<Data::TableProblem> problems;
  auto tables = Data::LoadTablesFromDirectory(assets.Root(), Mgr::DataMgr::LoadJson, problems);
  ASSERT_NE(tables, nullptr) << Describe(problems);
  auto found = Data::CheckDesignRules(*tables);
  std::vector<std::string> errors;
  // The changed ids may also cause warnings about their order. Those are left out, so that the
  // count below covers errors alone.
  for (const auto& p : found)
    if (!p.warning) errors.push_back(p.ToString());
  // One error is expected for the whole table, not one per record, and it names the missing lap
  // record 1.
  ASSERT_EQ(errors.size(), 1u) << Describe(found);
  EXPECT_EQ(errors[0].rfind("rollturn.json: has no lap record 1: ", 0), 0u) << errors[0];
}

// Numbers past a sane range: the counters would race toward their limits (Utils/Saturating.h),
// a move would take hours.
INSTANTIATE_TEST_SUITE_P(
    SaneRanges, CheckBrokenCopy,
    ::testing::Values(
        BrokenCopy{"Weight", EditMap(1, [](json& m) { m["Cells"][4]["Weight"] = 1000001; }),
                   "rollmap", 1, "Cells[4].Weight",
                   "weight 1000001 is outside the sane range 0 to 1000000"},
        BrokenCopy{"Steps",
                   EditMap(1,
                           [](json& m) {
                             // One above the limit of 100, to pin down the edge of the range.
                             m["Cells"][FirstCellOfKind(m, kGoAheadKind)]["Parameter2"] = "101";
                           }),
                   "rollmap", 1, "Cells[3].Parameter2",
                   "a step count of 101 is outside the sane range -100 to 100"},
        BrokenCopy{"MostNegativeSteps",
                   EditMap(1,
                           [](json& m) {
                             // The smallest 32-bit integer has no positive counterpart in that
                             // type, so negating it would overflow. It must be read as a number
                             // and reported with its value intact, which a check on the absolute
                             // value alone could not do.
                             m["Cells"][FirstCellOfKind(m, kGoBackKind)]["Parameter2"] =
                                 "-2147483648";
                           }),
                   "rollmap", 1, "Cells[10].Parameter2",
                   "a step count of -2147483648 is outside the sane range -100 to 100"},
        BrokenCopy{"RewardCount",
                   EditFile("rollreward", [](json& j) { j[0]["Count"] = 2147483647; }),
                   "rollreward", 1, "Count", "2147483647 is outside the sane range 1 to 100000"}),
    [](const auto& info) { return std::string(info.param.name); });
