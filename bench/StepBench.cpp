// StepBench.cpp - the generation step on the largest torus, beside the plain reference stepper.
#include "LifeGrid.h"
#include "ReferenceLife.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int SoupWarmUp = 200;
// Both soup benchmarks step the same generations 200..1199, so they do the same work and end on
// the same population; a free-running count would let the faster one reach a thinner soup.
constexpr int SoupGenerations = 1000;

// A half-filled 253 x 253 torus stepped until the early chaos has burned down to a mature soup.
void MakeMatureSoup(TLifeGrid& grid)
{
    std::mt19937 random(1);
    std::bernoulli_distribution live(0.5);
    for (int16_t y = 1; y <= GridMax; ++y) {
        for (int16_t x = 1; x <= GridMax; ++x) {
            if (live(random))
                grid.SetCell(x, y);
        }
    }
    for (int i = 0; i < SoupWarmUp; ++i)
        grid.Step();
}

// Each iteration is one generation, so the time shown is the time per generation.
void StepMatureSoup(benchmark::State& state)
{
    TLifeGrid grid;
    MakeMatureSoup(grid);
    for (auto _ : state) {
        grid.Step();
        benchmark::DoNotOptimize(grid.Population);
    }
    state.counters["population"] = grid.Population;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StepMatureSoup)->Iterations(SoupGenerations);

void StepLoneGlider(benchmark::State& state)
{
    TLifeGrid grid;
    const int16_t glider[][2] = {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    for (const auto& cell : glider)
        grid.SetCell(int16_t(cell[0] + 100), int16_t(cell[1] + 100));
    for (auto _ : state) {
        grid.Step();
        benchmark::DoNotOptimize(grid.Population);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StepLoneGlider);

void ReferenceStepMatureSoup(benchmark::State& state)
{
    TLifeGrid grid;
    MakeMatureSoup(grid);
    TReferenceLife life = TReferenceLife::From(grid);
    for (auto _ : state) {
        life.Step();
        benchmark::ClobberMemory();
    }
    state.counters["population"] = life.Population();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReferenceStepMatureSoup)->Iterations(SoupGenerations);

}
