// The one main of the benchmark executable: every bench/*.cc only registers
// its benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
