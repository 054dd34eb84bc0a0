// One simulated player: a fresh install (its store in memory, first-run gifts included), the
// game started over the configuration's tables, and `rolls` rolls of the autoplay driver, seeded
// as `rollgame play --headless --autoplay ROLLS --seed SEED` seeds them, so that command, run
// from an empty data folder, replays the player exactly. The game's own code throughout: the
// same session, driver and shutdown as `rollgame play`. Main thread only; one player at a time
// in a process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/SharedAssets.h"
#include "simulate/PlayerResult.h"

namespace sim {

struct PlayerSetup {
  std::filesystem::path assets;              // empty: the built-in assets
  std::map<std::string, std::string> texts;  // the configuration's tables (TableEdits.h)
  int rolls = 1;
  std::uint64_t seed = 0;
  // The design data parsed by earlier players of this process (one per worker); null: parse.
  std::shared_ptr<engine::SharedAssets> sharedAssets;
  std::string tracePath;  // when set, the run's trace is written there, as `play --trace` does
};

// The player's results. A run the driver had to stop (Stuck) gives end Stuck and `message`;
// a game that cannot start throws std::runtime_error.
PlayerResult RunPlayer(const PlayerSetup& setup, std::string& message);

}  // namespace sim
