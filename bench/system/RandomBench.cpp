#include "System/FCRandom.h"

#include <benchmark/benchmark.h>

// Every die of every roll draws one number, so a draw must stay a few instructions.
static void RawNumbers(benchmark::State& state)
{
    FCRandomGenerator generator;
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.GetRandom());
}
BENCHMARK(RawNumbers);

static void DieRolls(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FC::GetRandom(1, 21));
}
BENCHMARK(DieRolls);

BENCHMARK_MAIN();
