// The statistics of a configuration, and their JSON (see Statistics.h).
#include "simulate/Statistics.h"

namespace sim {

// Derives the players' seeds, and fills, adds up, saves and reloads the statistics of a
// configuration. In memory the measures are found by their enum number, in JSON by their name, so
// reordering the enum leaves saved reports readable. PlayerSeed relies on unsigned wraparound, and
// each of its steps can be undone, so within one run no two players get the same seed. Shards of a
// run agree on a player's seed only while this formula stays the same.
std::uint64_t PlayerSeed(std::uint64_t runSeed, std::uint64_t index) {
  std::uint64_t z = runSeed + (index + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Statistics::Add(const PlayerResult& player) {
  ++players;
  if (player.end == RunEnd::Stuck) ++stuck;
  // kNone is skipped, so a measure's count can be lower than `players`, and its mean covers only
  // the players it applies to.
  for (int m = 0; m < kMeasureCount; ++m)
    if (player.values[m] != PlayerResult::kNone) measures[m].Add(player.values[m]);
}

void Statistics::Merge(const Statistics& other) {
  players += other.players;
  stuck += other.stuck;
  for (int m = 0; m < kMeasureCount; ++m) measures[m].Merge(other.measures[m]);
}

nlohmann::ordered_json Statistics::ToJson() const {
  nlohmann::ordered_json out;
  out["players"] = players;
  out["stuck"] = stuck;
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const MeasureInfo& info : kMeasures) {
    const Histogram& h = (*this)[info.measure];
    nlohmann::ordered_json bins = nlohmann::ordered_json::array();
    for (const auto& [bin, n] : h.Bins()) bins.push_back({bin, n});
    // The mean and percentiles are there for other readers; FromJson ignores them and takes only
    // the count, sum, min, max and bins.
    all[std::string(info.name)] = {
        {"count", h.Count()},      {"sum", h.Sum()},          {"min", h.Min()},
        {"max", h.Max()},          {"mean", h.Mean()},        {"p10", h.Percentile(10)},
        {"p50", h.Percentile(50)}, {"p90", h.Percentile(90)}, {"bins", std::move(bins)}};
  }
  out["measures"] = std::move(all);
  return out;
}

bool Statistics::FromJson(const nlohmann::json& json, Statistics& out, std::string& error) {
  try {
    out = Statistics{};
    out.players = json.at("players").get<std::uint64_t>();
    out.stuck = json.at("stuck").get<std::uint64_t>();
    const nlohmann::json& all = json.at("measures");
    for (const MeasureInfo& info : kMeasures) {
      const std::string name(info.name);
      // Adding a measure to kMeasures makes earlier reports fail here, while a measure in the file
      // that the table lacks is ignored.
      if (!all.contains(name)) {
        error = "the measure \"" + name + "\" is missing";
        return false;
      }
      const nlohmann::json& m = all.at(name);
      std::map<std::int32_t, std::uint64_t> bins;
      // Adding instead of assigning means a bin listed twice keeps both counts.
      for (const nlohmann::json& pair : m.at("bins"))
        bins[pair.at(0).get<std::int32_t>()] += pair.at(1).get<std::uint64_t>();
      // The sum, min and max are handed over beside the bins, as they were saved. If Restore
      // refuses one measure, the whole report is rejected.
      if (!out.measures[static_cast<int>(info.measure)].Restore(
              m.at("count").get<std::uint64_t>(), m.at("sum").get<std::int64_t>(),
              m.at("min").get<std::int64_t>(), m.at("max").get<std::int64_t>(), std::move(bins))) {
        error = "the bins of \"" + name + "\" do not add up to its count";
        return false;
      }
    }
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace sim
