// The one entry of the shared rules' benchmark program; each file adds its benchmarks.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
