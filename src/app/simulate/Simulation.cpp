// A whole simulation (see Simulation.h).
#include "simulate/Simulation.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "simulate/Progress.h"
#include "simulate/Workers.h"

namespace sim {

// Turns the options into a list of tasks, has the workers play them and gathers the results.
// ShardSlice picks the players, RunSimulation pairs them with each configuration, and its callback
// adds each result to the report and writes it through PlayerLine when asked. Each slice begins
// where the one before ends, so none overlap and no player is left out: 10 players in 3 shards
// give [0, 3), [3, 6) and [6, 10). The product players * shard has to fit in 64 bits.
std::pair<std::uint64_t, std::uint64_t> ShardSlice(std::uint64_t players, int shard, int shards) {
  if (shards <= 0) return {0, players};
  const auto k = static_cast<std::uint64_t>(shard), n = static_cast<std::uint64_t>(shards);
  return {players * (k - 1) / n, players * k / n};
}

std::string PlayerLine(const PlayerResult& r) {
  nlohmann::ordered_json line;
  // Configurations are numbered from 1 in the output but from 0 in the result; players count from
  // 0 in both.
  line["config"] = r.config + 1;
  line["player"] = r.index;
  line["seed"] = r.seed;
  // Indexed by RunEnd, so the names must keep that enum's order.
  static constexpr const char* kEnds[] = {"done", "out-of-dice", "stuck"};
  line["end"] = kEnds[static_cast<int>(r.end)];
  for (const MeasureInfo& info : kMeasures) {
    const std::int64_t v = r[info.measure];
    // A measure that does not apply is written as null, so every line has the same keys.
    line[std::string(info.name)] =
        v == PlayerResult::kNone ? nlohmann::ordered_json() : nlohmann::ordered_json(v);
  }
  return line.dump();
}

bool RunSimulation(const SimulationOptions& o, Report& report, std::string& error,
                   std::ostream* playersOut) {
  const std::filesystem::path assets =
      o.assets.empty() ? engine::Resources::DefaultRoot() : o.assets;
  WorkPlan plan;
  plan.assets = assets;
  plan.configs = BuildConfigurations(assets, o.sets, o.sweep, error);
  if (plan.configs.empty()) return false;
  plan.rolls = o.rolls;
  plan.seed = o.seed;
  plan.jobs = o.jobs;
  const auto [first, last] = ShardSlice(o.players, o.shard, o.shards);
  // Configurations outside and players inside: this sets the order of the tasks.
  for (std::size_t c = 0; c < plan.configs.size(); ++c)
    for (std::uint64_t i = first; i < last; ++i)
      plan.tasks.push_back({static_cast<std::int32_t>(c), i});
  // No more jobs than tasks, but at least one, since a slice can be empty: shard 1 of 3 with 2
  // players gets [0, 0).
  if (plan.jobs > static_cast<int>(plan.tasks.size()))
    plan.jobs = std::max(1, static_cast<int>(plan.tasks.size()));

  report = Report{};
  report.players = o.players;
  report.rolls = o.rolls;
  report.seed = o.seed;
  report.shard = o.shard;
  report.shards = o.shards;
  // Entries keep the order of plan.configs, because the callback finds its statistics by r.config.
  for (const Configuration& c : plan.configs) report.configs.push_back({c.label, c.edits, {}});

  Progress progress(plan.tasks.size(), o.progress);
  const bool ok = RunWorkers(
      plan,
      [&](const PlayerResult& r, const std::string& message) {
        report.configs[static_cast<std::size_t>(r.config)].statistics.Add(r);
        if (!message.empty())
          fmt::print(stderr, "rollgame simulate: player {} (seed {}) stopped: {}\n", r.index,
                     r.seed, message);
        if (playersOut) *playersOut << PlayerLine(r) << '\n';
        progress.Done(static_cast<std::uint64_t>(r[Measure::Rolls]));
      },
      error);
  // Also reached after a failure, so that whatever is printed next starts on a new line.
  progress.Finish();
  return ok;
}

}  // namespace sim
