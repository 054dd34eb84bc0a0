// The autoplay's bound on a wait: a fault that keeps the board busy cannot hang a test run.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "DataSaveMgr.h"
#include "GameSession.h"
#include "RunRollgame.h"
#include "Support/ReturningPlayer.h"
#include "Support/TestSession.h"
#include "engine/PersistentData.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

// A board whose cell 1 rebuilds the same board, and every roll lands there: the landing starts
// again after each rebuild and the board is never idle. The run stops at the wait's bound, shuts
// down as usual and still prints its summary.
TEST(AutoplayBound, ARollThatNeverEndsStopsTheRunWithAMessage) {
  TempDir data;
  const fs::path assets = data.Path() / "assets";
  fs::copy(engine::Resources::DefaultRoot(), assets, fs::copy_options::recursive);
  const fs::path maps = assets / "CfgDataJson/rollmap.json";
  std::stringstream text;
  text << std::ifstream(maps).rdbuf();
  nlohmann::json table = nlohmann::json::parse(text.str());
  nlohmann::json& cells = table[0]["Cells"];
  cells[1] = {{"RollCellId", 3}, {"Weight", 10}, {"Parameter1", "40"}, {"Parameter2", "1"}};
  for (int i = 2; i <= 6; ++i) cells[i]["Weight"] = 0;
  std::ofstream(maps, std::ios::trunc) << table.dump();

  const TempDir player;
  auto saving = std::make_unique<GameSession>(TestOptionsIn(player.Str(), {.withGame = false}));
  const HotFix::Enum::PlayerData progress = ReturningPlayerProgress();
  const HotFix::Enum::PlayerItemData items = ReturningPlayerItems(5);
  ASSERT_TRUE(DataSaveMgr::Instance().Save("PlayerData", progress));
  ASSERT_TRUE(DataSaveMgr::Instance().Save("PlayerItemData", items));
  saving.reset();

  RunResult r = RunRollgame({"play", "--headless", "--assets", assets.string(), "--data-dir",
                             player.Str(), "--autoplay", "3", "--seed", "1"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("autoplay stopped: roll 1 did not end within 600 s"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("autoplay: 1 rolls,"), std::string::npos)
      << "the summary still comes: " << r.out;
}
