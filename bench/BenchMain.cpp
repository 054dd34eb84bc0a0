// Entry of the benchmark binary; each benchmark lives in its own file beside this one.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
