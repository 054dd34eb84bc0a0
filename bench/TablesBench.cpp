// Building all nine design tables from the shipped files, as the first CfgTables() of a run does
// (goal: under 2 ms). "Cached" parses and builds from texts already in the resource cache;
// "FromDisk" also reads the nine files each time.
#include <benchmark/benchmark.h>

#include "Mgr/DataMgr.h"
#include "engine/Resources.h"

namespace {

void BM_BuildTablesCached(benchmark::State& state) {
  engine::Resources* previous = engine::Resources::CurrentOrNull();
  engine::Resources resources(engine::Resources::DefaultRoot());
  engine::Resources::SetCurrent(&resources);
  for (auto _ : state) benchmark::DoNotOptimize(Mgr::DataMgr::GetCfgTables());
  engine::Resources::SetCurrent(previous);
}
BENCHMARK(BM_BuildTablesCached)->Unit(benchmark::kMicrosecond);

void BM_BuildTablesFromDisk(benchmark::State& state) {
  engine::Resources* previous = engine::Resources::CurrentOrNull();
  engine::Resources resources(engine::Resources::DefaultRoot());
  engine::Resources::SetCurrent(&resources);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Mgr::DataMgr::GetCfgTables());
    resources.UnloadUnused();
  }
  engine::Resources::SetCurrent(previous);
}
BENCHMARK(BM_BuildTablesFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
