// StepDifferentialTest.cpp - Step beside the plain reference stepper: random soups over tori of many shapes and rules, cells at the seams, gliders across the corners.
#include "GridTestSupport.h"
#include "ReferenceLife.h"

#include <random>

namespace {

// Where fresh cells go: anywhere, or only on the two lines next to each seam, where the ghost
// lines and the edges of the step's chunks are.
enum class TWhere { Anywhere, NearSeams };

bool NearSeam(int x, int y, int width, int height)
{
    return x <= 2 || x >= width - 1 || y <= 2 || y >= height - 1;
}

// Sets random cells in both, the way a user adds cells to a running pattern.
void Sprinkle(TLifeGrid& grid, TReferenceLife& life, std::mt19937& random, double density, TWhere where = TWhere::Anywhere)
{
    std::bernoulli_distribution live(density);
    for (int y = 1; y <= life.Height; ++y) {
        for (int x = 1; x <= life.Width; ++x) {
            if (!live(random) || (where == TWhere::NearSeams && !NearSeam(x, y, life.Width, life.Height)))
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
    TBox box = EmptyBox;
    for (int y = 0; y <= life.Height + 1; ++y) {
        for (int x = 0; x <= life.Width + 1; ++x) {
            const bool onTorus = x >= 1 && x <= life.Width && y >= 1 && y <= life.Height;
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

// Steps both side by side and compares them after every step; fresh cells every 30 steps, and
// whenever all have died, keep the seams busy on small tori that soon settle or die out.
void StepBeside(TLifeGrid& grid, TReferenceLife& life, int generations, std::mt19937& random, double density, TWhere where)
{
    uint32_t generation = grid.Generation;
    for (int step = 1; step <= generations; ++step) {
        if (step % 30 == 0 || life.Population() == 0)
            Sprinkle(grid, life, random, density / 3, where);
        if (life.Population() > 0)
            ++generation;
        grid.Step();
        life.Step();
        ASSERT_TRUE(Matches(grid, life)) << "after step " << step;
        ASSERT_EQ(grid.Generation, generation) << "after step " << step;
    }
    EXPECT_TRUE(HoldsInvariants(grid));
}

// The grid runs `rule`; the reference runs `runs`, what the grid is meant to make of it.
void RunBeside(const TTorus& torus, double density, unsigned seed, TWhere where = TWhere::Anywhere,
               TLifeRule rule = ConwayRule, TLifeRule runs = ConwayRule)
{
    TLifeGrid grid;
    grid.Width = int16_t(torus.Width);
    grid.Height = int16_t(torus.Height);
    grid.Rule = rule;
    TReferenceLife life(torus.Width, torus.Height);
    life.Rule = runs;
    std::mt19937 random(seed);
    Sprinkle(grid, life, random, density, where);
    StepBeside(grid, life, torus.Generations, random, density, where);
}

}

TEST(LifeGrid, StepMatchesAPlainStepperOnEveryShapeOfTorus)
{
    const TTorus Tori[] = {
        {1, 1, 300}, {1, 7, 300}, {7, 1, 300}, {2, 2, 300}, {2, 9, 300}, {9, 2, 300}, {3, 3, 300},
        {17, 5, 300}, {5, 17, 300}, {253, 1, 300}, {1, 253, 300}, {253, 2, 200}, {2, 253, 200}, {40, 31, 300},
        {100, 77, 60}, {253, 253, 24},
    };
    const double Densities[] = {0.15, 0.4, 0.7};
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

// Widths on both sides of the step's 16-cell chunks and of its 64- and 128-bit words put the
// ghost column Width + 1 in a new chunk or word; cells only by the seams keep the ghosts busy.
TEST(LifeGrid, StepMatchesAPlainStepperWithCellsAtTheSeams)
{
    const TTorus Tori[] = {
        {14, 3, 200}, {15, 4, 200}, {16, 3, 200}, {17, 5, 200}, {31, 6, 200}, {32, 2, 200}, {33, 1, 200},
        {63, 5, 200}, {64, 4, 200}, {65, 3, 200}, {126, 3, 150}, {127, 6, 150}, {128, 5, 150}, {129, 4, 150},
        {252, 7, 100}, {4, 15, 200}, {3, 16, 200}, {5, 17, 200}, {6, 128, 150}, {4, 129, 150}, {253, 253, 40},
    };
    unsigned seed = 100;
    for (const TTorus& torus : Tori) {
        SCOPED_TRACE(testing::Message() << torus.Width << " x " << torus.Height);
        RunBeside(torus, 0.5, seed++, TWhere::NearSeams);
        if (HasFatalFailure())
            return;
    }
}

TEST(LifeGrid, StepMatchesAPlainStepperUnderOtherRules)
{
    const char* Rules[] = {
        "B36/S23", "B2/S", "B3678/S34678", "B3/S012345678", "B1357/S1357", "B368/S245", "B178/S08", "B45678/S2345",
    };
    const TTorus Tori[] = {{1, 1, 100}, {2, 3, 100}, {3, 2, 100}, {9, 2, 100}, {17, 5, 100}, {40, 31, 100}, {129, 7, 60}, {253, 253, 12}};
    unsigned seed = 200;
    for (const char* text : Rules) {
        const TLifeRule rule = RuleFrom(text);
        for (const TTorus& torus : Tori) {
            SCOPED_TRACE(testing::Message() << text << " on " << torus.Width << " x " << torus.Height);
            RunBeside(torus, 0.3, seed++, TWhere::Anywhere, rule, rule);
            if (HasFatalFailure())
                return;
        }
    }
}

// Birth on 0 never reaches the field from the program, but if it does, Step leaves it out.
TEST(LifeGrid, StepLeavesOutBirthOnZeroInTheRuleField)
{
    const TLifeRule Rules[][2] = {
        {{0x1 | 0x8, 0xC}, ConwayRule},
        {{0x1 | 0x40 | 0x8, 0x1FF}, {0x40 | 0x8, 0x1FF}},
        {{0x1FF, 0}, {0x1FE, 0}},
    };
    unsigned seed = 300;
    for (const auto& rule : Rules) {
        SCOPED_TRACE(FormatRule(rule[0]));
        RunBeside({23, 11, 60}, 0.2, seed++, TWhere::Anywhere, rule[0], rule[1]);
        RunBeside({2, 1, 60}, 0.5, seed++, TWhere::Anywhere, rule[0], rule[1]);
    }
}

// A glider's box wraps on one axis, then on both, then on the other: the step's area and ghosts
// take every combination while the glider crosses each corner of the torus.
TEST(LifeGrid, StepCarriesGlidersAcrossTheCornersLikeAPlainStepper)
{
    const TPicture Gliders[] = {
        {".O.", "..O", "OOO"}, {".O.", "O..", "OOO"}, {"OOO", "..O", ".O."}, {"OOO", "O..", ".O."},
    };
    const TTorus Tori[] = {{9, 8, 40}, {20, 33, 140}, {64, 17, 300}, {253, 253, 24}};
    for (const TTorus& torus : Tori) {
        for (const TPicture& glider : Gliders) {
            SCOPED_TRACE(testing::Message() << torus.Width << " x " << torus.Height << ", glider " << glider[0]);
            TLifeGrid grid;
            grid.Width = int16_t(torus.Width);
            grid.Height = int16_t(torus.Height);
            PlacePicture(grid, torus.Width - 3, torus.Height - 3, glider);
            PlacePicture(grid, 1, 2, glider);
            TReferenceLife life = TReferenceLife::From(grid);
            std::mt19937 random(1);
            StepBeside(grid, life, torus.Generations, random, 0, TWhere::Anywhere);
            if (HasFatalFailure())
                return;
        }
    }
}
