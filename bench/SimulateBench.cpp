// The simulator's costs (rollgame simulate, src/app/simulate):
//
//   BM_SimulatedPlayer/R  one simulated player from a fresh install in memory through R rolls
//                         (session start included, the design data parsed by the players
//                         before), as a worker plays it; the counter
//                         rolls_per_second is the rate of one core; goal at least 25,000
//   BM_Simulation/J       64 players x 200 rolls on J worker processes, wall time (the workers
//                         run in other processes, so CPU time here means nothing); the counter
//                         rolls_per_second, compared across J, is the scaling: goal at least
//                         0.85 x J times J = 1 for J = 2, 4, 8, and 0.8 x J at all cores
#include <benchmark/benchmark.h>

#include <thread>

#include "simulate/PlayerRun.h"
#include "simulate/Simulation.h"

namespace {

void BM_SimulatedPlayer(benchmark::State& state) {
  sim::PlayerSetup setup;
  setup.rolls = static_cast<int>(state.range(0));
  setup.sharedAssets = std::make_shared<engine::SharedAssets>();
  std::uint64_t rolls = 0, index = 0;
  for (auto _ : state) {
    setup.seed = sim::PlayerSeed(1, index++);
    std::string message;
    sim::PlayerResult result = sim::RunPlayer(setup, message);
    rolls += static_cast<std::uint64_t>(result[sim::Measure::Rolls]);
  }
  state.counters["rolls_per_second"] =
      benchmark::Counter(static_cast<double>(rolls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedPlayer)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

constexpr std::uint64_t kPlayers = 64;
constexpr int kRolls = 200;

void BM_Simulation(benchmark::State& state) {
  sim::SimulationOptions o;
  o.players = kPlayers;
  o.rolls = kRolls;
  o.jobs = static_cast<int>(state.range(0));
  std::uint64_t rolls = 0;
  for (auto _ : state) {
    sim::Report report;
    std::string error;
    if (!sim::RunSimulation(o, report, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    rolls += static_cast<std::uint64_t>(report.configs[0].statistics[sim::Measure::Rolls].Sum());
  }
  state.counters["rolls_per_second"] =
      benchmark::Counter(static_cast<double>(rolls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Simulation)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
