// The run trace's cost per event, as the game's call sites pay it: the fields built at the call
// and the line written to a file on tmpfs. A roll writes about 30 events (most of them sounds
// and saves).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Loop.h"
#include "engine/Trace.h"

namespace {

void BM_TraceEmit(benchmark::State& state) {
  const std::string dir = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  const std::string path = dir + "/rollgame-trace-bench.trace";
  engine::Loop loop(engine::ClockMode::Virtual);
  std::string error;
  if (!engine::trace::Open(path, error)) return state.SkipWithError(error.c_str());
  int i = 0;
  for (auto _ : state) {
    if (engine::trace::On()) engine::trace::Emit("sound", {{"id", 4}});
    if (engine::trace::On())
      engine::trace::Emit("credit", {{"item", 7}, {"delta", 5}, {"value", ++i}});
  }
  state.counters["per_event"] =
      benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::trace::Close(error);
  std::filesystem::remove(path);
}
BENCHMARK(BM_TraceEmit);

}  // namespace
