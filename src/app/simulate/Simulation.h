// A whole simulation: the configurations built from the trial values, the shard's players of
// each configuration shared out over the workers, their results gathered into one Statistics
// per configuration (and, when asked, one line per player). `rollgame simulate` is this plus
// its options and outputs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "simulate/Report.h"
#include "simulate/TableEdits.h"

namespace sim {

struct SimulationOptions {
  std::uint64_t players = 1;  // per configuration, in the whole run
  int rolls = 1;
  std::uint64_t seed = 0;
  int jobs = 1;
  std::filesystem::path assets;  // empty: the built-in assets
  std::vector<TableEdit> sets;
  std::optional<Sweep> sweep;
  int shard = 0, shards = 0;  // the K-th of N slices of the players (from 1); 0 of 0: all
  bool progress = false;      // draw the progress bar on stderr
};

// The players [first, last) of shard K of N (contiguous slices, as even as they come).
std::pair<std::uint64_t, std::uint64_t> ShardSlice(std::uint64_t players, int shard, int shards);

// Runs the simulation into `report`. `playersOut`, when given, gets one JSON line per player, in
// the order of configurations and then of players. False with `error` (naming the argument,
// table, worker or player at fault) when it cannot run.
bool RunSimulation(const SimulationOptions& options, Report& report, std::string& error,
                   std::ostream* playersOut = nullptr);

// One player's line of --players-out.
std::string PlayerLine(const PlayerResult& result);

}  // namespace sim
