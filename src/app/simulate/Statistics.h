// The statistics of one configuration: a Histogram per measure, filled player by player, merged
// across worker processes and shards, written to and read from JSON (the format that
// `rollgame simulate merge` combines).
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "simulate/Histogram.h"
#include "simulate/PlayerResult.h"

namespace sim {

struct Statistics {
  std::uint64_t players = 0;
  std::uint64_t stuck = 0;  // runs the autoplay had to stop (a fault; its message was printed)
  std::array<Histogram, kMeasureCount> measures;

  void Add(const PlayerResult& player);
  void Merge(const Statistics& other);
  const Histogram& operator[](Measure m) const { return measures[static_cast<int>(m)]; }
  bool operator==(const Statistics&) const = default;

  nlohmann::ordered_json ToJson() const;
  // False, with the reason, when the JSON is not what ToJson writes.
  static bool FromJson(const nlohmann::json& json, Statistics& out, std::string& error);
};

}  // namespace sim
