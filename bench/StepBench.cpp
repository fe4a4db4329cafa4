// StepBench.cpp - the generation step on the largest torus beside a plain bit-parallel stepper, with the ratios of the two.
#include "LifeGrid.h"
#include "PlainLife.h"
#include "RatioReporter.h"
#include "ReferenceLife.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Each pair, StepX and PlainX, steps the same torus from the same cells; a soup pair steps the
// same generations (a fixed count of iterations), so both do the same work and end on the same
// population. Each iteration is one generation, so the time shown is the time per generation.

namespace {

constexpr int SoupWarmUp = 1000;
constexpr int SoupGenerations = 1000;

void FillHalf(TLifeGrid& grid)
{
    std::mt19937 random(1);
    std::bernoulli_distribution live(0.5);
    for (int16_t y = 1; y <= GridMax; ++y) {
        for (int16_t x = 1; x <= GridMax; ++x) {
            if (live(random))
                grid.SetCell(x, y);
        }
    }
}

// A half-filled 253 x 253 torus stepped until the early chaos has burned down to a mature soup.
void MakeMatureSoup(TLifeGrid& grid, const TLifeRule& rule)
{
    grid.Rule = rule;
    FillHalf(grid);
    for (int i = 0; i < SoupWarmUp; ++i)
        grid.Step();
}

void MakeLoneGlider(TLifeGrid& grid)
{
    const int16_t glider[][2] = {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    for (const auto& cell : glider)
        grid.SetCell(int16_t(cell[0] + 100), int16_t(cell[1] + 100));
}

constexpr TLifeRule HighLifeRule{(1u << 3) | (1u << 6), (1u << 2) | (1u << 3)};

void StepGrid(benchmark::State& state, TLifeGrid& grid)
{
    for (auto _ : state) {
        grid.Step();
        benchmark::DoNotOptimize(grid.Population);
    }
    state.counters["population"] = grid.Population;
    state.SetItemsProcessed(state.iterations());
}

void StepPlain(benchmark::State& state, TPlainLife& life)
{
    for (auto _ : state) {
        life.Step();
        benchmark::ClobberMemory();
    }
    state.counters["population"] = life.Population();
    state.SetItemsProcessed(state.iterations());
}

void StepMatureSoup(benchmark::State& state, TLifeRule rule)
{
    TLifeGrid grid;
    MakeMatureSoup(grid, rule);
    StepGrid(state, grid);
}
BENCHMARK_CAPTURE(StepMatureSoup, Conway, ConwayRule)->Iterations(SoupGenerations);

void PlainMatureSoup(benchmark::State& state, TLifeRule rule)
{
    TLifeGrid grid;
    MakeMatureSoup(grid, rule);
    TPlainLife life(grid);
    StepPlain(state, life);
}
BENCHMARK_CAPTURE(PlainMatureSoup, Conway, ConwayRule)->Iterations(SoupGenerations);

// Every iteration steps the same half-filled torus, put back with the timer stopped.
void StepHalfFill(benchmark::State& state)
{
    TLifeGrid fill, grid;
    FillHalf(fill);
    for (auto _ : state) {
        state.PauseTiming();
        grid.Reset();
        std::memcpy(grid.Cells, fill.Cells, PlaneBytes);
        std::copy(std::begin(fill.RowCount), std::end(fill.RowCount), grid.RowCount);
        std::copy(std::begin(fill.ColCount), std::end(fill.ColCount), grid.ColCount);
        grid.BoxLeft = fill.BoxLeft;
        grid.BoxTop = fill.BoxTop;
        grid.BoxRight = fill.BoxRight;
        grid.BoxBottom = fill.BoxBottom;
        grid.Population = fill.Population;
        state.ResumeTiming();
        grid.Step();
        benchmark::DoNotOptimize(grid.Population);
    }
    state.counters["population"] = grid.Population;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StepHalfFill);

void PlainHalfFill(benchmark::State& state)
{
    TLifeGrid fill;
    FillHalf(fill);
    const TPlainLife start(fill);
    TPlainLife life(fill);
    for (auto _ : state) {
        state.PauseTiming();
        life = start;
        state.ResumeTiming();
        life.Step();
        benchmark::ClobberMemory();
    }
    state.counters["population"] = life.Population();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PlainHalfFill);

void StepLoneGlider(benchmark::State& state)
{
    TLifeGrid grid;
    MakeLoneGlider(grid);
    StepGrid(state, grid);
}
BENCHMARK(StepLoneGlider);

void PlainLoneGlider(benchmark::State& state)
{
    TLifeGrid grid;
    MakeLoneGlider(grid);
    TPlainLife life(grid);
    StepPlain(state, life);
}
BENCHMARK(PlainLoneGlider);

// A soup matured and stepped under HighLife, to set beside Conway's.
BENCHMARK_CAPTURE(StepMatureSoup, HighLife, HighLifeRule)->Iterations(SoupGenerations);
BENCHMARK_CAPTURE(PlainMatureSoup, HighLife, HighLifeRule)->Iterations(SoupGenerations);

void ReferenceStepMatureSoup(benchmark::State& state)
{
    TLifeGrid grid;
    MakeMatureSoup(grid, ConwayRule);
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

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Each step beside the plain stepper on the same pattern, and HighLife beside Conway's rule.
    TRatioReporter reporter({{"StepMatureSoup/Conway", "PlainMatureSoup/Conway"},
                             {"StepHalfFill", "PlainHalfFill"},
                             {"StepLoneGlider", "PlainLoneGlider"},
                             {"StepMatureSoup/HighLife", "PlainMatureSoup/HighLife"},
                             {"StepMatureSoup/HighLife", "StepMatureSoup/Conway"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
