// The design-rule checker of the tables (see TableCheck.h). One function per table; each adds a
// problem per broken rule and goes on, so a single run lists everything that is wrong.
#include "Data/TableCheck.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <set>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "HotFix/Enum/GameEnums.h"
#include "engine/Resources.h"

namespace Data {
namespace {

using HotFix::Enum::CellType;

// Loads the design tables and tests them against rules that go beyond the schema, turning each
// broken one into a TableProblem. LoadTables makes a resource root current, reads each table alone
// to collect its faults, and builds the joint Tables object only when none had a fault.
// CheckDesignRules takes such an object and runs a Checker over it, whose methods look records up
// by id across tables and append to one shared list. Record positions are filled in last by
// PositionOf, which walks the same ForEachTable list as the loading does.
constexpr std::int32_t kMapCount = 20;  // the board has outline pages for maps 1 to 20
constexpr std::size_t kCellsPerMap = 20;
// CheckWeights sums this many cells, and its message spells the number out as "six", so the two
// change together.
constexpr std::size_t kRollReach = 6;  // a weighted roll reads the six cells ahead
constexpr std::size_t kMinLapRecords = 4;
constexpr std::size_t kMinStartWords = 5;
// CheckItems and CheckRewards write this range literally as "1 to 7" in their messages, so a new
// last item means changing those texts as well.
constexpr std::int32_t kFirstItemId = 1;
constexpr std::int32_t kLastItemId = 7;
constexpr std::int32_t kMusic = 1;
constexpr std::int32_t kEffect = 2;
// Upper end of the range tests in CheckCellKinds and CheckKindsInUse, so a kind numbered after
// GoZero would be refused until this constant moves.
constexpr std::int32_t kLastCellType = static_cast<std::int32_t>(CellType::GoZero);
// Sane ranges of the tables' numbers. The shipped tables stay far inside them (counts up to 200,
// steps up to 3, weights up to 10); past them the counters race toward their limits, a move takes
// hours of animation, and the six weights of a roll no longer add up as whole numbers.
constexpr std::int32_t kMaxRewardCount = 100'000;
// Limits the step count without its sign; 64 bits wide to match the widened magnitude it is
// compared with in CheckParameter2.
constexpr std::int64_t kMaxSteps = 100;
// Six weights at this limit add up to 6,000,000, which a double holds exactly, so sums of whole
// weights in CheckWeights carry no rounding.
constexpr double kMaxWeight = 1'000'000;

// CheckAudio finds the row by id and compares the other three members with it, adding one problem
// for each that differs.
struct RequiredSound {
  std::int32_t id;
  const char* name;
  std::int32_t type;
  bool loop;
};
// The sounds the game plays by id; their names are the clip files under Sound/.
constexpr std::array<RequiredSound, 12> kSounds{{
    {1, "GoAhead", kEffect, false},
    {2, "BgMusic", kMusic, true},
    {3, "BombFuse", kEffect, true},
    {4, "Step", kEffect, false},
    {5, "TryAgain", kEffect, false},
    {6, "GoBack", kEffect, false},
    {7, "CoinArrive", kEffect, false},
    {8, "CellBuild", kEffect, false},
    {9, "RefreshCard", kEffect, false},
    {10, "RandomReward", kEffect, false},
    {11, "RemoveBomb", kEffect, false},
    {12, "JumpOver", kEffect, false},
}};

// Only the id is checked against the Icon table; use is wording for the message when the row is
// missing.
struct FixedIcon {
  std::int32_t id;
  const char* use;
};
// Icon ids the game's code names directly.
constexpr std::array<FixedIcon, 9> kFixedIcons{{
    {6, "standing token"},
    {7, "jumping token"},
    {9, "roll button"},
    {10, "composite button"},
    {11, "remove-bomb card"},
    {13, "jump-over card"},
    {14, "add-point card"},
    {15, "refresh card"},
    {22, "ad button"},
}};

// CheckIcons also lists these names literally in its message, so a new package has to be added in
// both places.
constexpr std::array<const char*, 3> kPackages{{"LoginPage", "HomePage", "Common"}};

// The replacement for null matters because callers join the result into a std::string, which must
// not be built from a null pointer. CheckCell can ask for a kind value that CheckCellKinds has yet
// to report as out of range.
const char* CellTypeName(std::int32_t type) {
  const char* name = HotFix::Enum::CellTypeName(type);
  return name ? name : "unknown";
}

// A decimal integer text as the board reads it: an optional minus sign and digits, nothing else.
std::optional<std::int32_t> ParseDecimal(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12a" yields 12 with ptr short of
  // the end and is refused here. "+5", " 5" and numbers outside 32 bits fail through ec, while
  // "-3" gives -3.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// True when the text holds at least one character of the CJK Unified Ideographs block.
bool HasChinese(const std::string& text) {
  // Works on UTF-8 bytes: a lead byte of E4 to E9 followed by a continuation byte (10xxxxxx)
  // counts as a hit. The casts are needed because plain char may be signed and would never reach
  // 0xE4. Writing the bound as i + 1 < size() keeps the second read in range and avoids the wrap
  // of size() - 1 on an empty text.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    auto lead = static_cast<unsigned char>(text[i]);
    auto next = static_cast<unsigned char>(text[i + 1]);
    if (lead >= 0xE4 && lead <= 0xE9 && (next & 0xC0) == 0x80) return true;
  }
  return false;
}

// Lookups go through GetOrDefault and a null result is treated as a missing id, so a dangling
// reference becomes a problem instead of ending the run. The tables are held by reference and must
// outlive the object.
class Checker {
 public:
  explicit Checker(const Tables& tables) : t_(tables) {}

  // Good for one call, because the list is moved out at the end. The checks do not use each
  // other's results, so their order only sets the order of the report.
  std::vector<TableProblem> Run() {
    CheckMaps();
    CheckCellKinds();
    CheckItems();
    CheckRewards();
    CheckPools();
    CheckTurns();
    CheckAudio();
    CheckIcons();
    CheckStartWords();
    return std::move(problems_);
  }

 private:
  // recordIndex stays empty here, since the checks know records by id; CheckDesignRules fills it
  // in afterwards.
  void Add(const char* file, std::optional<std::int32_t> id, std::string field,
           std::string message) {
    problems_.push_back(
        TableProblem{file, id, std::move(field), std::move(message), std::nullopt, false});
  }
  // Relies on Add appending exactly one problem, which back() then marks.
  void Warn(const char* file, std::optional<std::int32_t> id, std::string field,
            std::string message) {
    Add(file, id, std::move(field), std::move(message));
    problems_.back().warning = true;
  }

  // An icon id that some record shows must have an Icon row.
  void NeedIcon(const char* file, std::int32_t id, const std::string& field, std::int32_t icon) {
    if (!t_.Icon.GetOrDefault(icon))
      Add(file, id, field, "icon " + std::to_string(icon) + " has no row in the icon table");
  }

  void CheckMaps() {
    const char* file = RollMap::kFileName;
    // Gaps are found by id first, then the maps that exist are inspected: a missing map 20 is
    // reported here, an extra map 21 in CheckMap.
    for (std::int32_t id = 1; id <= kMapCount; ++id)
      if (!t_.RollMap.GetOrDefault(id))
        Add(file, id, "Id",
            "map " + std::to_string(id) + " is missing (the board shows maps 1 to " +
                std::to_string(kMapCount) + ")");
    for (const auto& map : t_.RollMap.DataList()) CheckMap(*map);
    CheckKindsInUse();
  }

  // Goes on after a wrong size. The loops run over the real lengths, so a map with 18 cells still
  // has each of them checked and nothing is read past the end.
  void CheckMap(const RollMapData& map) {
    const char* file = RollMap::kFileName;
    if (map.Id < 1 || map.Id > kMapCount)
      Add(file, map.Id, "Id",
          "the board has outlines for maps 1 to " + std::to_string(kMapCount) + " only");
    if (map.Cells.size() != kCellsPerMap)
      Add(file, map.Id, "Cells",
          "has " + std::to_string(map.Cells.size()) + " cells, a board has exactly " +
              std::to_string(kCellsPerMap));
    if (map.FaceList.size() != kCellsPerMap)
      Add(file, map.Id, "FaceList",
          "has " + std::to_string(map.FaceList.size()) + " entries, one per cell (" +
              std::to_string(kCellsPerMap) + ") is needed");
    for (std::size_t i = 0; i < map.FaceList.size(); ++i)
      if (map.FaceList[i] != 0 && map.FaceList[i] != 1)
        Add(file, map.Id, "FaceList[" + std::to_string(i) + "]",
            "facing " + std::to_string(map.FaceList[i]) + " is neither 0 (left) nor 1 (right)");
    for (std::size_t i = 0; i < map.Cells.size(); ++i) CheckCell(map, i);
    CheckWeights(map);
  }

  // The index must lie inside map.Cells, as it is not tested here. Null means that the cell names
  // a kind without a row.
  const RollCellData* KindAt(const RollMapData& map, std::size_t index) const {
    return t_.RollCell.GetOrDefault(map.Cells[index]->RollCellId);
  }

  // Without a kind row the Start test and the Parameter2 test are skipped, since both depend on
  // the kind; the icon and the weight are still tested.
  void CheckCell(const RollMapData& map, std::size_t i) {
    const char* file = RollMap::kFileName;
    const RollCellContent& cell = *map.Cells[i];
    const std::string at = "Cells[" + std::to_string(i) + "].";
    const RollCellData* kind = KindAt(map, i);
    if (!kind) {
      Add(file, map.Id, at + "RollCellId",
          "cell kind " + std::to_string(cell.RollCellId) + " has no row in the rollcell table");
    } else if (i == 0 && kind->CellType != static_cast<std::int32_t>(CellType::Start)) {
      Add(file, map.Id, at + "RollCellId",
          std::string("cell 0 must be a Start cell, it is ") + CellTypeName(kind->CellType));
    }
    if (auto icon = ParseDecimal(cell.Parameter1))
      NeedIcon(file, map.Id, at + "Parameter1", *icon);
    else
      Add(file, map.Id, at + "Parameter1",
          "'" + cell.Parameter1 + "' is not a decimal icon id of the platform picture");
    // Comparing with trunc finds fractions: 2.5 becomes 2 and differs, 3 stays 3. The upper limit
    // is tried only on weights that pass this test, so a cell gets at most one problem about its
    // weight.
    if (cell.Weight < 0 || cell.Weight != std::trunc(cell.Weight))
      Add(file, map.Id, at + "Weight",
          "weight " + fmt::format("{}", cell.Weight) +
              " must be a whole number of at least 0: a weighted roll drops fractions and a "
              "fractional or negative weight can leave it without a point");
    else if (cell.Weight > kMaxWeight)
      Add(file, map.Id, at + "Weight",
          fmt::format("weight {} is outside the sane range 0 to {}", cell.Weight, kMaxWeight));
    if (kind) CheckParameter2(map, i, *kind, at + "Parameter2");
  }

  // The kind decides how the text is read: as a step count, a map id or a reward pool id. Each
  // failed test returns early, so CheckMoveTarget can count on 1 to kMaxSteps steps.
  void CheckParameter2(const RollMapData& map, std::size_t i, const RollCellData& kind,
                       const std::string& field) {
    const char* file = RollMap::kFileName;
    const std::string& text = map.Cells[i]->Parameter2;
    auto type = static_cast<CellType>(kind.CellType);
    bool needsNumber = type == CellType::GoBack || type == CellType::GoAhead ||
                       type == CellType::RefreshMap || type == CellType::RandomReward;
    // For the other kinds the text is not looked at, so an empty Parameter2 passes.
    if (!needsNumber) return;
    std::optional<std::int32_t> value = ParseDecimal(text);
    if (!value) {
      Add(file, map.Id, field,
          "'" + text + "' is not a decimal integer (a " + CellTypeName(kind.CellType) +
              " cell needs one)");
      return;
    }
    if (type == CellType::GoBack || type == CellType::GoAhead) {
      if (*value == 0) {
        Add(file, map.Id, field, "a step count of 0 lands on the same cell again without end");
        return;
      }
      // Widened before abs because -2147483648 has no positive counterpart in 32 bits. The sign is
      // dropped and the kind gives the direction: a GoBack cell with "-3" is checked as three
      // steps back, just like "3".
      const std::int64_t steps = std::abs(static_cast<std::int64_t>(*value));
      if (steps > kMaxSteps) {
        Add(file, map.Id, field,
            fmt::format("a step count of {} is outside the sane range -{} to {}", *value, kMaxSteps,
                        kMaxSteps));
        return;
      }
      CheckMoveTarget(map, i, type, steps, field);
    } else if (type == CellType::RefreshMap) {
      const RollMapData* target = t_.RollMap.GetOrDefault(*value);
      if (!target) {
        Add(file, map.Id, field, "map " + std::to_string(*value) + " does not exist");
      } else if (i < target->Cells.size()) {
        // A map that names itself is caught here too, because the cell found is then the
        // RefreshMap cell being checked. The size test above keeps KindAt in range when the target
        // map has fewer cells.
        const RollCellData* there = KindAt(*target, i);
        if (there && there->CellType == static_cast<std::int32_t>(CellType::RefreshMap))
          Add(file, map.Id, field,
              "map " + std::to_string(*value) +
                  " has a RefreshMap cell at the same index, so "
                  "the rebuild would rebuild again");
      }
    } else {
      // The sign is dropped, so "-4" refers to pool 4. Only -2147483648 gives a value above
      // INT32_MAX, and that test comes first so that the cast in the lookup cannot narrow.
      std::int64_t pool = std::abs(static_cast<std::int64_t>(*value));
      if (pool > INT32_MAX || !t_.RollRomdomReward.GetOrDefault(static_cast<std::int32_t>(pool)))
        Add(file, map.Id, field, "random reward pool " + std::to_string(pool) + " does not exist");
    }
  }

  // A go-back or go-ahead move that lands on another such cell chains moves without a roll and
  // can bounce between two cells for ever.
  void CheckMoveTarget(const RollMapData& map, std::size_t i, CellType type, std::int64_t steps,
                       const std::string& field) {
    // At least 1, because i is the index of a cell on this map; the remainders below depend on
    // that.
    auto n = static_cast<std::int64_t>(map.Cells.size());
    std::int64_t to = type == CellType::GoAhead ? static_cast<std::int64_t>(i) + steps
                                                : static_cast<std::int64_t>(i) - steps;
    // The remainder of a negative number is negative in C++, so n is added before the second %. On
    // 20 cells, 5 steps back from cell 2 give -3 and then 17; 5 ahead from cell 18 give 23 and
    // then 3. A count of 20 returns to the starting cell, which is a move cell itself, and is
    // reported.
    to = ((to % n) + n) % n;
    const RollCellData* there = KindAt(map, static_cast<std::size_t>(to));
    // CheckCell reports the missing kind when it comes to that cell, so nothing is added here.
    if (!there) return;
    auto kind = static_cast<CellType>(there->CellType);
    if (kind == CellType::GoBack || kind == CellType::GoAhead)
      Add(RollMap::kFileName, map.Id, field,
          "the move lands on cell " + std::to_string(to) + ", a " + CellTypeName(there->CellType) +
              " cell: moves would chain without a roll");
  }

  void CheckWeights(const RollMapData& map) {
    const std::size_t n = map.Cells.size();
    // Keeps % n from dividing by zero; CheckMap has already reported the wrong cell count.
    if (n == 0) return;
    for (std::size_t from = 0; from < n; ++from) {
      double total = 0;
      // The window wraps round the board: on 20 cells, from 17 covers 18, 19, 0, 1, 2 and 3. If
      // the weights are whole and not negative, a total below 1 means six zeros in a row. Each
      // start is reported on its own, so a single run of seven zeros gives two problems.
      for (std::size_t p = 1; p <= kRollReach; ++p) total += map.Cells[(from + p) % n]->Weight;
      if (total < 1)
        Add(RollMap::kFileName, map.Id, "Cells[" + std::to_string((from + 1) % n) + "].Weight",
            "the six cells after cell " + std::to_string(from) +
                " weigh less than 1 in total: a weighted roll there finds no point");
    }
  }

  void CheckKindsInUse() {
    // Gathered over the maps together, so one cell on one map is enough for a kind. Cells whose
    // kind has no row are passed over, as CheckCell reports them.
    std::set<std::int32_t> used;
    for (const auto& map : t_.RollMap.DataList())
      for (const auto& cell : map->Cells)
        if (const RollCellData* kind = t_.RollCell.GetOrDefault(cell->RollCellId))
          used.insert(kind->CellType);
    for (std::int32_t type = 0; type <= kLastCellType; ++type)
      if (!used.count(type))
        Add(RollMap::kFileName, std::nullopt, "Cells",
            std::string("no map has a cell of kind ") + CellTypeName(type) + " (" +
                std::to_string(type) + ")");
  }

  void CheckCellKinds() {
    const char* file = RollCell::kFileName;
    // Goes through the kind rows themselves, so a row that no map uses is checked as well.
    for (const auto& kind : t_.RollCell.DataList()) {
      if (kind->CellType < 0 || kind->CellType > kLastCellType)
        Add(file, kind->Id, "CellType",
            std::to_string(kind->CellType) + " is not a cell kind (0 to " +
                std::to_string(kLastCellType) + ")");
      if (kind->Desc.empty())
        Add(file, kind->Id, "Desc", "empty: tapping the cell would show an empty tip");
      NeedIcon(file, kind->Id, "Icon", kind->Icon);
    }
  }

  void CheckItems() {
    const char* file = RollItem::kFileName;
    for (std::int32_t id = kFirstItemId; id <= kLastItemId; ++id)
      if (!t_.RollItem.GetOrDefault(id))
        Add(file, id, "Id", "item " + std::to_string(id) + " is missing (items are 1 to 7)");
    // Runs over the rows present, so an item numbered 8 has its texts and icon checked although
    // the loop above does not ask for it.
    for (const auto& item : t_.RollItem.DataList()) {
      if (!HasChinese(item->Name)) Add(file, item->Id, "Name", "needs a Chinese name");
      if (!HasChinese(item->Desc)) Add(file, item->Id, "Desc", "needs a Chinese description");
      NeedIcon(file, item->Id, "Icon", item->Icon);
    }
  }

  void CheckRewards() {
    const char* file = RollReward::kFileName;
    for (const auto& reward : t_.RollReward.DataList()) {
      if (reward->RewardItemId < kFirstItemId || reward->RewardItemId > kLastItemId)
        Add(file, reward->Id, "RewardItemId",
            std::to_string(reward->RewardItemId) +
                " is not an item id (1 to 7): it grants nothing");
      // 0 and -5 fall into the first branch and 100,001 into the second; 1 and 100,000 both pass.
      if (reward->Count < 1)
        Add(file, reward->Id, "Count",
            std::to_string(reward->Count) + " grants nothing or takes items away");
      else if (reward->Count > kMaxRewardCount)
        Add(file, reward->Id, "Count",
            fmt::format("{} is outside the sane range 1 to {}", reward->Count, kMaxRewardCount));
    }
  }

  // id and field name the record that refers to the reward, not the reward itself, so the report
  // points at the place to edit.
  void NeedReward(const char* file, std::int32_t id, const std::string& field,
                  std::int32_t reward) {
    if (!t_.RollReward.GetOrDefault(reward))
      Add(file, id, field,
          "reward " + std::to_string(reward) + " has no row in the rollreward table");
  }

  void CheckPools() {
    const char* file = RollRomdomReward::kFileName;
    for (const auto& pool : t_.RollRomdomReward.DataList()) {
      if (pool->Rewards.empty())
        Add(file, pool->Id, "Rewards", "an empty pool cannot be drawn from");
      // A missing reward listed twice in one pool gives two problems, told apart by the index in
      // the field.
      for (std::size_t i = 0; i < pool->Rewards.size(); ++i)
        NeedReward(file, pool->Id, "Rewards[" + std::to_string(i) + "].RollRewardId",
                   pool->Rewards[i]->RollRewardId);
    }
  }

  void CheckTurns() {
    const char* file = RollTurn::kFileName;
    const auto& list = t_.RollTurn.DataList();
    if (list.size() < kMinLapRecords)
      Add(file, std::nullopt, "",
          "has " + std::to_string(list.size()) + " lap records, at least " +
              std::to_string(kMinLapRecords) + " are needed");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const RollTurnData& turn = *list[i];
      // The player's lap position walks the ids 1, 2, 3, ... and wraps once it passes the last
      // record's id, while the lap-count target counts the records: the two agree only when the
      // ids are 1 to n in file order. The game still plays otherwise, so this is a warning.
      if (turn.Id != static_cast<std::int32_t>(i + 1))
        Warn(file, turn.Id, "Id",
             "lap records should be numbered 1, 2, 3, ... in file order, this one should have id " +
                 std::to_string(i + 1) +
                 " (the lap wrap compares with the last record's id, the lap-count target counts "
                 "the records)");
      if (!t_.RollMap.GetOrDefault(turn.MapId))
        Add(file, turn.Id, "MapId", "map " + std::to_string(turn.MapId) + " does not exist");
      NeedReward(file, turn.Id, "TurnsRewardId", turn.TurnsRewardId);
      NeedReward(file, turn.Id, "OneRewardId", turn.OneRewardId);
    }
    // The game fetches each id it walks by itself: one missing among 1 to the last record's id
    // stops the lap that reaches it, so that is an error.
    if (list.empty()) return;
    // This is the last record in list order, not the highest id. Ids 1, 2, 4 warn at the third
    // record and then fail below because 3 is missing; ids 2, 1, 3 give two warnings and no error.
    const std::int32_t last = list.back()->Id;
    for (std::int32_t id = 1; id <= last; ++id)
      if (!t_.RollTurn.GetOrDefault(id)) {
        Add(file, std::nullopt, "",
            "has no lap record " + std::to_string(id) +
                ": the player's lap position walks the ids 1 to the last record's id (" +
                std::to_string(last) + ") and needs each of them");
        // Stops at the first gap; a mistyped last id of 1,000,000 would otherwise add a problem
        // for nearly every number up to it.
        break;
      }
  }

  void CheckAudio() {
    const char* file = Audio::kFileName;
    for (const RequiredSound& sound : kSounds) {
      const AudioData* row = t_.Audio.GetOrDefault(sound.id);
      if (!row) {
        Add(file, sound.id, "Id",
            std::string("the game plays sound ") + std::to_string(sound.id) + " (" + sound.name +
                "), it has no row");
        // The comparisons below read the row, so a missing one has to end this step.
        continue;
      }
      if (row->Name != sound.name)
        Add(file, sound.id, "Name",
            "'" + row->Name + "' should be '" + sound.name + "' (the clip Sound/" + sound.name +
                ")");
      if (row->AudioType != sound.type)
        Add(file, sound.id, "AudioType",
            std::to_string(row->AudioType) + " should be " + std::to_string(sound.type) +
                (sound.type == kMusic ? " (music)" : " (effect)"));
      if (row->IsLoop != sound.loop)
        Add(file, sound.id, "IsLoop",
            sound.loop ? "this sound must loop" : "this sound must not loop");
    }
    // Covers rows outside kSounds as well. A required sound whose type is 3 gets two problems, one
    // from each loop.
    for (const auto& row : t_.Audio.DataList()) {
      if (row->AudioType != kMusic && row->AudioType != kEffect)
        Add(file, row->Id, "AudioType",
            std::to_string(row->AudioType) + " is neither 1 (music) nor 2 (effect)");
      // A nonempty answer from CheckPath counts as a refusal. The separate search for '/' holds
      // names to a single level, so "a/b" is refused whatever CheckPath says.
      std::string why = engine::Resources::CheckPath("Sound/" + row->Name);
      if (!why.empty() || row->Name.find('/') != std::string::npos)
        Add(file, row->Id, "Name", "'" + row->Name + "' is not a plain clip name under Sound/");
    }
  }

  void CheckIcons() {
    const char* file = Icon::kFileName;
    for (const FixedIcon& icon : kFixedIcons)
      if (!t_.Icon.GetOrDefault(icon.id))
        Add(file, icon.id, "Id",
            std::string("the game shows icon ") + std::to_string(icon.id) + " (" + icon.use +
                "), it has no row");
    for (const auto& icon : t_.Icon.DataList()) {
      if (icon->ResName.empty() || icon->ResName.find('/') != std::string::npos)
        Add(file, icon->Id, "ResName", "'" + icon->ResName + "' is not a picture name");
      bool known = false;
      // The match is exact, including upper and lower case.
      for (const char* package : kPackages) known = known || icon->PackageName == package;
      if (!known)
        Add(file, icon->Id, "PackageName",
            "'" + icon->PackageName +
                "' is not a UI package of the game (LoginPage, HomePage, "
                "Common)");
    }
  }

  void CheckStartWords() {
    const char* file = RollStartWords::kFileName;
    const auto& list = t_.RollStartWords.DataList();
    if (list.size() < kMinStartWords)
      Add(file, std::nullopt, "",
          "has " + std::to_string(list.size()) + " opening phrases, at least " +
              std::to_string(kMinStartWords) + " are needed");
    // One Chinese character is enough, so a phrase that mixes scripts passes.
    for (const auto& words : list)
      if (!HasChinese(words->Desc)) Add(file, words->Id, "Desc", "needs a Chinese phrase");
  }

  const Tables& t_;
  std::vector<TableProblem> problems_;
};

// Makes a resource root current for the duration of a scope and restores the previous one.
class CurrentResources {
 public:
  // previous_ is read in the initializer, before the body switches roots; read afterwards, it
  // would hold the new root.
  explicit CurrentResources(engine::Resources& resources)
      : previous_(engine::Resources::CurrentOrNull()) {
    engine::Resources::SetCurrent(&resources);
  }
  // Runs on each way out of the scope, exceptions included, and puts back whatever CurrentOrNull
  // returned.
  ~CurrentResources() { engine::Resources::SetCurrent(previous_); }
  // A copy would put the previous root back a second time, possibly while another one is in use.
  CurrentResources(const CurrentResources&) = delete;
  CurrentResources& operator=(const CurrentResources&) = delete;

 private:
  engine::Resources* previous_;
};

// An empty tag that carries a table class as a value, so a generic lambda can receive the class
// without a table being built; the lambda reads it back through decltype(table)::type.
template <class T>
struct TableType {
  using type = T;
};

// Calls f(TableType<X>{}) for the nine table classes in build order.
template <class F>
void ForEachTable(F&& f) {
  // A new table needs a call here and a branch in TableOf. PositionOf instantiates TableOf for
  // each class listed, so a forgotten branch fails to compile.
  f(TableType<RollMap>{});
  f(TableType<RollCell>{});
  f(TableType<RollItem>{});
  f(TableType<RollReward>{});
  f(TableType<RollRomdomReward>{});
  f(TableType<RollTurn>{});
  f(TableType<Audio>{});
  f(TableType<Icon>{});
  f(TableType<RollStartWords>{});
}

template <class Table>
const auto& TableOf(const Tables& tables) {
  // if constexpr discards the branches that do not match, which leaves one return to deduce the
  // type from. With plain ifs the differing table types would conflict.
  if constexpr (std::is_same_v<Table, RollMap>) return tables.RollMap;
  if constexpr (std::is_same_v<Table, RollCell>) return tables.RollCell;
  if constexpr (std::is_same_v<Table, RollItem>) return tables.RollItem;
  if constexpr (std::is_same_v<Table, RollReward>) return tables.RollReward;
  if constexpr (std::is_same_v<Table, RollRomdomReward>) return tables.RollRomdomReward;
  if constexpr (std::is_same_v<Table, RollTurn>) return tables.RollTurn;
  if constexpr (std::is_same_v<Table, Audio>) return tables.Audio;
  if constexpr (std::is_same_v<Table, Icon>) return tables.Icon;
  if constexpr (std::is_same_v<Table, RollStartWords>) return tables.RollStartWords;
}

// Where the record with that id sits in its file, when it is there.
std::optional<std::size_t> PositionOf(const Tables& tables, const std::string& file,
                                      std::int32_t id) {
  std::optional<std::size_t> position;
  ForEachTable([&](auto table) {
    using Table = typename decltype(table)::type;
    // The lambda is compiled for each table, but only the one whose file name matches searches its
    // list.
    if (file != Table::kFileName) return;
    const auto& list = TableOf<Table>(tables).DataList();
    // Stops at the first match, counting from 0; an id that is not in the list leaves position
    // empty.
    for (std::size_t i = 0; i < list.size() && !position; ++i)
      if (list[i]->Id == id) position = i;
  });
  return position;
}

// The members are filled by position, so a change to the order in TableProblem must be repeated
// here and in the other brace lists.
TableProblem FromError(const TableDataError& error) {
  return TableProblem{error.File(),    error.RecordId(),    error.Field(),
                      error.Message(), error.RecordIndex(), false};
}

}  // namespace

// Location takes the index before the id, the reverse of the struct's order. When no part is
// known, as for a folder that is not there, the message stands without a colon in front.
std::string TableProblem::ToString() const {
  std::string where = TableDataError::Location(file, recordIndex, recordId, field);
  return (warning ? "warning: " : "") + where + (where.empty() ? "" : ": ") + message;
}

std::vector<TableProblem> CheckDesignRules(const Tables& tables) {
  std::vector<TableProblem> problems = Checker(tables).Run();
  // A missing map 7 has an id but no record, so it gets no position and ToString writes "Id 7"
  // alone.
  for (TableProblem& problem : problems)
    if (problem.recordId) problem.recordIndex = PositionOf(tables, problem.file, *problem.recordId);
  return problems;
}

// Problems are appended to the caller's list, which is not cleared first.
std::shared_ptr<const Tables> LoadTablesFromDirectory(const std::filesystem::path& dir,
                                                      const Tables::Loader& loader,
                                                      std::vector<TableProblem>& problems) {
  std::error_code ec;
  // The overload with an error code does not throw: a path that cannot be examined gives false and
  // is reported the same way as a plain file.
  if (!std::filesystem::is_directory(dir, ec)) {
    problems.push_back(TableProblem{"", std::nullopt, "", dir.string() + ": not a directory",
                                    std::nullopt, false});
    return nullptr;
  }
  // Outlives the call below, so LoadTables has put the previous root back before this one is
  // destroyed.
  engine::Resources resources(dir);
  return LoadTables(resources, loader, problems);
}

std::shared_ptr<const Tables> LoadTables(engine::Resources& resources, const Tables::Loader& loader,
                                         std::vector<TableProblem>& problems) {
  // Must come before the first loader call, since the loader reads from the current root.
  CurrentResources current(resources);
  bool eachLoads = true;
  ForEachTable([&](auto table) {
    using Table = typename decltype(table)::type;
    std::vector<TableDataError> faults;
    try {
      // A TableDataError thrown by the loader or by Faults becomes the table's only fault, and the
      // remaining tables are still read.
      faults = Table::Faults(loader(Table::kFileName));
    } catch (const TableDataError& error) {
      faults.push_back(error);
    }
    eachLoads = eachLoads && faults.empty();
    // With 23 faults, 20 are listed and one more problem says "3 more faults like these"; with
    // exactly 20 there is no such extra line.
    for (std::size_t i = 0; i < faults.size() && i < kMaxFaultsPerTable; ++i)
      problems.push_back(FromError(faults[i]));
    if (faults.size() > kMaxFaultsPerTable)
      problems.push_back(TableProblem{
          Table::kFileName, std::nullopt, "",
          std::to_string(faults.size() - kMaxFaultsPerTable) + " more faults like these",
          std::nullopt, false});
  });
  // Building the joint object from a broken table would report a fault that is already listed.
  if (!eachLoads) return nullptr;
  try {
    // The loader is used again here to build the real object, so errors are still caught although
    // each table passed on its own. TableDataError is caught before its base std::exception, which
    // would lose the file, record and field.
    return std::make_shared<const Tables>(loader);
  } catch (const TableDataError& error) {
    problems.push_back(FromError(error));
  } catch (const std::exception& error) {
    problems.push_back(TableProblem{"", std::nullopt, "",
                                    resources.Root().string() + ": " + error.what(), std::nullopt,
                                    false});
  }
  return nullptr;
}

}  // namespace Data
