// The one entry of the client layer's benchmark program; each file adds its benchmarks.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
