/*
 * Measures the benchmark loop's own overhead.
 */
#include <benchmark/benchmark.h>
// DoNotOptimize keeps the loop body from being discarded.
static void BM_Nothing(benchmark::State& state) { for (auto _ : state) benchmark::DoNotOptimize(0); }
BENCHMARK(BM_Nothing);
