// The one entry of the type model's benchmark program; each file adds its benchmarks.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
