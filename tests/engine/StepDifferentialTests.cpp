// StepDifferentialTests.cpp - Step beside the plain reference stepper, on random soups over tori of many shapes.
#include "GridTestSupport.h"
#include "ReferenceLife.h"

#include <random>

namespace {

// Sets random cells in both, the way a user adds cells to a running pattern.
void Sprinkle(TLifeGrid& grid, TReferenceLife& life, std::mt19937& random, double density)
{
    std::bernoulli_distribution live(density);
    for (int y = 1; y <= life.Height; ++y) {
        for (int x = 1; x <= life.Width; ++x) {
            // A number is drawn for every cell, live or not, in a fixed order, so a seed gives the
            // same soup on each run.
            if (!live(random))
                continue;
            grid.SetCell(int16_t(x), int16_t(y));
            life.SetAlive(x, y);
        }
    }
}

// Compares the torus and its border byte by byte, then the counts, Population and the box with
// what the reference's cells make of them.
::testing::AssertionResult Matches(const TLifeGrid& grid, const TReferenceLife& life)
{
    std::vector<int> rows(size_t(life.Height) + 2), cols(size_t(life.Width) + 2);
    // With no live cell this stays EmptyBox, which is then what the grid must report.
    TBox box = EmptyBox;
    for (int y = 0; y <= life.Height + 1; ++y) {
        for (int x = 0; x <= life.Width + 1; ++x) {
            const bool onTorus = x >= 1 && x <= life.Width && y >= 1 && y <= life.Height;
            // The grid keeps a cell's age in the upper four bits of its byte, so age 2 is 0x20.
            // The lower bits must be 0 after a step, and so must every byte of the border.
            const int expected = onTorus ? life.AgeAt(x, y) << 4 : 0;
            if (grid.CellAt(x, y) != expected)
                return ::testing::AssertionFailure() << "byte at (" << x << ", " << y << ") is "
                                                     << int(grid.CellAt(x, y)) << ", not " << expected;
            if (expected == 0)
                continue;
            ++rows[size_t(y)];
            ++cols[size_t(x)];
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x), std::max(box.Bottom, y)};
        }
    }
    for (int y = 0; y <= life.Height + 1; ++y) {
        if (grid.RowCount[y] != rows[size_t(y)])
            return ::testing::AssertionFailure() << "RowCount[" << y << "] is " << grid.RowCount[y];
    }
    for (int x = 0; x <= life.Width + 1; ++x) {
        if (grid.ColCount[x] != cols[size_t(x)])
            return ::testing::AssertionFailure() << "ColCount[" << x << "] is " << grid.ColCount[x];
    }
    if (grid.Population != life.Population())
        return ::testing::AssertionFailure() << "Population is " << grid.Population << ", not " << life.Population();
    if (BoxOf(grid) != box)
        return ::testing::AssertionFailure() << "box is " << BoxOf(grid) << ", not " << box;
    return ::testing::AssertionSuccess();
}

struct TTorus {
    int Width, Height, Generations;
};

// The ASSERT macros return from this function only, and need it to be void; the caller has to ask
// HasFatalFailure before it goes on.
void RunBeside(const TTorus& torus, double density, unsigned seed)
{
    TLifeGrid grid;
    grid.Width = int16_t(torus.Width);
    grid.Height = int16_t(torus.Height);
    TReferenceLife life(torus.Width, torus.Height);
    std::mt19937 random(seed);
    Sprinkle(grid, life, random, density);
    uint32_t generation = 0;
    for (int step = 1; step <= torus.Generations; ++step) {
        // Small tori soon die out or settle; fresh cells keep the seams busy.
        if (step % 30 == 0 || life.Population() == 0)
            Sprinkle(grid, life, random, density / 3);
        // Looked at after the fresh cells and before the step, because a step that starts with
        // live cells counts even if it kills them all, and a step on an empty torus does not.
        if (life.Population() > 0)
            ++generation;
        grid.Step();
        life.Step();
        // Stops at the first difference, since after one wrong cell the two patterns drift apart
        // and later steps would tell nothing new.
        ASSERT_TRUE(Matches(grid, life)) << "after step " << step;
        ASSERT_EQ(grid.Generation, generation) << "after step " << step;
    }
    EXPECT_TRUE(HoldsInvariants(grid));
}

}

TEST(LifeGrid, StepMatchesAPlainStepperOnEveryShapeOfTorus)
{
    // Sides of 1 and 2 make a cell its own neighbour or the same neighbour twice, and 253 is the
    // longest side tried. Matches reads the whole torus after each step, 64009 cells at 253 by
    // 253, so the large ones run for fewer generations.
    const TTorus Tori[] = {
        {1, 1, 300}, {1, 7, 300}, {7, 1, 300}, {2, 2, 300}, {2, 9, 300}, {9, 2, 300}, {3, 3, 300},
        {17, 5, 300}, {5, 17, 300}, {253, 1, 300}, {1, 253, 300}, {253, 2, 200}, {40, 31, 300}, {100, 77, 60}, {253, 253, 24},
    };
    const double Densities[] = {0.15, 0.4, 0.7};
    // Each run takes the next number, so the 15 tori with 3 densities use seeds 1 to 45. Adding a
    // torus in the middle changes the soups of all that follow it.
    unsigned seed = 1;
    for (const TTorus& torus : Tori) {
        for (const double density : Densities) {
            SCOPED_TRACE(testing::Message() << torus.Width << " x " << torus.Height << ", density " << density);
            RunBeside(torus, density, seed++);
            if (HasFatalFailure())
                return;
        }
    }
}
