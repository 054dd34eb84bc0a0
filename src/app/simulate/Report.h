// A simulation's result as a whole (its run parameters and one Statistics per configuration),
// in the three forms the simulator writes: a table for a terminal, JSON for tools and for
// `rollgame simulate merge`, and CSV with one row per configuration.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "simulate/Statistics.h"

namespace sim {

struct ConfigResult {
  std::string label;
  std::vector<std::string> edits;
  Statistics statistics;
  bool operator==(const ConfigResult&) const = default;
};

struct Report {
  std::uint64_t players = 0;  // per configuration, in the whole run (all shards)
  int rolls = 0;
  std::uint64_t seed = 0;
  int shard = 0, shards = 0;  // 0 of 0: not a shard
  std::vector<ConfigResult> configs;
  bool operator==(const Report&) const = default;

  std::string Text() const;
  std::string Json() const;
  std::string Csv() const;
  // False, with the reason, when the text is not a report as Json() writes it.
  static bool FromJson(const std::string& text, Report& out, std::string& error);
};

// The shards' reports combined into the report of the whole run. False, with the reason naming
// the file, when they are not shards of one run (other players, rolls, seed or configurations),
// a shard comes twice, or one is missing.
bool MergeShards(const std::vector<std::pair<std::string, Report>>& shards, Report& out,
                 std::string& error);

}  // namespace sim
