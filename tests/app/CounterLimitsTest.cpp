// Counters at the edge of their range through the real binary (built with the undefined-behaviour
// sanitizer in the asan preset, which stops the run at a signed overflow): a stored counter past
// the sane range loads clamped with a warning naming the file and the field, and a reward as large
// as the tables can hold saturates instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "DataSaveMgr.h"
#include "GameSession.h"
#include "HotFix/UI/HomePageMgr.h"
#include "RunRollgame.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kRange = HotFix::UI::HomePageMgr::kStoredRange;

// A player past the first game and its directions page, with these records stored.
void StoreProgress(const TempDir& data, const HotFix::Enum::PlayerData& progress,
                   const HotFix::Enum::PlayerItemData& items) {
  SessionOptions options;
  options.dataDir = data.Str();
  options.withGame = false;
  GameSession saving(options);
  ASSERT_TRUE(DataSaveMgr::Instance().Save("PlayerData", progress));
  ASSERT_TRUE(DataSaveMgr::Instance().Save("PlayerItemData", items));
}

HotFix::Enum::PlayerData Played() {
  HotFix::Enum::PlayerData p;
  p.PlayedGame = true;
  p.MapId = 1;
  p.CurTurnRewardId = 1;
  p.ShowTalkLevel = 1;
  p.noShowDirectionsView = true;
  return p;
}

// The "Field=value" lines of `rollgame save dump`.
std::map<std::string, long long> Dump(const TempDir& data) {
  RunResult r = RunRollgame({"save", "dump", "--data-dir", data.Str()});
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, long long> values;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    try {
      values[line.substr(0, eq)] = std::stoll(line.substr(eq + 1));
    } catch (const std::exception&) {
    }
  }
  return values;
}

struct StoredCase {
  const char* file;   // PlayerData or PlayerItemData
  const char* field;  // as the warning and the dump name it
  std::int32_t stored;
  void (*set)(HotFix::Enum::PlayerData&, HotFix::Enum::PlayerItemData&, std::int32_t);
};

const StoredCase kStoredCases[] = {
    {"PlayerData", "Coins", kMax, [](auto& p, auto&, std::int32_t v) { p.Coins = v; }},
    {"PlayerData", "Coins", kMin, [](auto& p, auto&, std::int32_t v) { p.Coins = v; }},
    {"PlayerData", "Turns", kMax, [](auto& p, auto&, std::int32_t v) { p.Turns = v; }},
    {"PlayerData", "turnCfgMultiple", kMax,
     [](auto& p, auto&, std::int32_t v) { p.turnCfgMultiple = v; }},
    {"PlayerData", "ShowTalkLevel", kMax,
     [](auto& p, auto&, std::int32_t v) { p.ShowTalkLevel = v; }},
    {"PlayerItemData", "ShaiziCount", kMax,
     [](auto&, auto& i, std::int32_t v) { i.ShaiziCount = v; }},
    {"PlayerItemData", "BoomItemCount", kMax,
     [](auto&, auto& i, std::int32_t v) { i.BoomItemCount = v; }},
    {"PlayerItemData", "JumpItemCount", kMax,
     [](auto&, auto& i, std::int32_t v) { i.JumpItemCount = v; }},
    {"PlayerItemData", "AddPointItemCount", kMax,
     [](auto&, auto& i, std::int32_t v) { i.AddPointItemCount = v; }},
};

}  // namespace

TEST(CounterLimits, AStoredCounterPastTheRangeLoadsClampedWithAWarning) {
  for (const StoredCase& c : kStoredCases) {
    SCOPED_TRACE(std::string(c.field) + "=" + std::to_string(c.stored));
    const TempDir data;
    HotFix::Enum::PlayerData progress = Played();
    HotFix::Enum::PlayerItemData items;
    items.ShaiziCount = 30;
    c.set(progress, items, c.stored);
    StoreProgress(data, progress, items);

    RunResult r = RunRollgame(
        {"play", "--headless", "--data-dir", data.Str(), "--autoplay", "20", "--seed", "3"});
    EXPECT_EQ(r.status, 0) << r.out << r.err.substr(0, 3000);
    const std::int32_t clamped = c.stored > 0 ? kRange : -kRange;
    const std::string warning = std::string(c.file) + ".dat, field " + c.field + ": the stored " +
                                std::to_string(c.stored) + " is outside " +
                                std::to_string(-kRange) + " to " + std::to_string(kRange) +
                                "; the game uses " + std::to_string(clamped);
    EXPECT_NE(r.err.find(warning), std::string::npos) << r.err.substr(0, 3000);
    // Play went on from the clamped value and never wrapped past the type's limits.
    const long long now = Dump(data)[c.field];
    if (c.stored > 0)
      EXPECT_GE(now, kRange - 100) << now;
    else
      EXPECT_LE(now, -kRange + 100) << now;
  }
}

TEST(CounterLimits, ARewardAsLargeAsATableHoldsSaturatesTheCounters) {
  const TempDir data;
  const fs::path assets = data.Path() / "assets";
  fs::copy(engine::Resources::DefaultRoot(), assets, fs::copy_options::recursive);
  const fs::path rewards = assets / "CfgDataJson/rollreward.json";
  nlohmann::json table = nlohmann::json::parse(Slurp(rewards));
  for (nlohmann::json& reward : table) reward["Count"] = kMax;
  std::ofstream(rewards, std::ios::trunc) << table.dump();
  const TempDir player;

  RunResult r = RunRollgame({"play", "--headless", "--assets", assets.string(), "--data-dir",
                             player.Str(), "--autoplay", "40", "--seed", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err.substr(0, 3000);
  std::map<std::string, long long> values = Dump(player);
  // Each counter that got a reward stands at the limit (less what play spent since), none below 0.
  for (const char* field : {"Coins", "ShaiziCount", "ShaiZiBreakCount", "JumpItemCount",
                            "RefreshItemCount", "AddPointItemCount", "BoomItemCount"}) {
    ASSERT_TRUE(values.count(field)) << field;
    EXPECT_GE(values[field], 0) << field;
  }
  EXPECT_GE(values["ShaiziCount"], kMax - 100);
}
