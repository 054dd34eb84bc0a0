// The simulator's costs (rollgame simulate, src/app/simulate):
//
//   BM_SimulatedPlayer/R  one simulated player from a fresh install in memory through R rolls
//                         (session start included, the design data parsed by the players
//                         before), as a worker plays it; the counter
//                         rolls_per_second is the rate of one core; goal at least 25,000
//   BM_Simulation/J       weak scaling: J x 24 players x 500 rolls on J worker processes, so each
//                         worker has the same work (about 12,000 rolls) whatever J is, and the
//                         fork, the parse before it and the last players' tail weigh the same
//                         at every J; wall time (the workers run in other processes, so CPU time
//                         here means nothing). The counter rolls_per_second_per_worker, compared
//                         with J = 1's, is the scaling: goal at least 0.85 x J times J = 1's rate
//                         (0.85 per worker) for J = 2, 4, 8, and 0.8 x J at all cores
//   BM_SimulationFixed/J  strong scaling: one run of 240 players x 500 rolls on J workers (at all
//                         cores still 16 players a worker); rolls_per_second against J = 1's is
//                         the speed-up a designer sees on a run of that size
#include <benchmark/benchmark.h>

#include <algorithm>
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

constexpr std::uint64_t kPlayersPerWorker = 24;
constexpr int kRolls = 500;

// Rolls of `players` x kRolls on `jobs` workers, as many runs as the state asks for; false (and
// the state told) when a run fails.
bool RunAndCount(benchmark::State& state, std::uint64_t players, int jobs, std::uint64_t& rolls) {
  sim::SimulationOptions o;
  o.players = players;
  o.rolls = kRolls;
  o.jobs = jobs;
  for (auto _ : state) {
    sim::Report report;
    std::string error;
    if (!sim::RunSimulation(o, report, error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    rolls += static_cast<std::uint64_t>(report.configs[0].statistics[sim::Measure::Rolls].Sum());
  }
  return true;
}

void BM_Simulation(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  std::uint64_t rolls = 0;
  if (!RunAndCount(state, kPlayersPerWorker * static_cast<std::uint64_t>(jobs), jobs, rolls))
    return;
  state.counters["rolls_per_second"] =
      benchmark::Counter(static_cast<double>(rolls), benchmark::Counter::kIsRate);
  state.counters["rolls_per_second_per_worker"] =
      benchmark::Counter(static_cast<double>(rolls) / jobs, benchmark::Counter::kIsRate);
}

void BM_SimulationFixed(benchmark::State& state) {
  std::uint64_t rolls = 0;
  if (!RunAndCount(state, 240, static_cast<int>(state.range(0)), rolls)) return;
  state.counters["rolls_per_second"] =
      benchmark::Counter(static_cast<double>(rolls), benchmark::Counter::kIsRate);
}

void WorkerCounts(benchmark::internal::Benchmark* b) {
  for (int jobs : {1, 2, 4, 8}) b->Arg(jobs);
  b->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Simulation)->Apply(WorkerCounts);
BENCHMARK(BM_SimulationFixed)->Apply(WorkerCounts);

}  // namespace
