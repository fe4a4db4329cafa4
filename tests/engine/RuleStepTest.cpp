// RuleStepTest.cpp - Step under other Life-like rules: small known behaviours on tori, each checked against the plain stepper too.
#include "GridTestSupport.h"
#include "ReferenceLife.h"

#include <random>

namespace {

// The torus as the reference's ages, for comparison with AgePicture.
TPicture ReferencePicture(const TReferenceLife& life)
{
    TPicture picture;
    for (int y = 1; y <= life.Height; ++y) {
        std::string row;
        for (int x = 1; x <= life.Width; ++x)
            row += life.AgeAt(x, y) == 0 ? '.' : char('0' + life.AgeAt(x, y));
        picture.push_back(row);
    }
    return picture;
}

// Steps grid and reference together, each step compared in full.
void StepBoth(TLifeGrid& grid, TReferenceLife& life, int steps)
{
    for (int step = 1; step <= steps; ++step) {
        grid.Step();
        life.Step();
        ASSERT_EQ(AgePicture(grid), ReferencePicture(life)) << "after step " << step;
        ASSERT_TRUE(HoldsInvariants(grid)) << "after step " << step;
    }
}

std::vector<std::pair<int, int>> LiveCells(const TLifeGrid& grid)
{
    std::vector<std::pair<int, int>> cells;
    for (int y = 1; y <= grid.Height; ++y) {
        for (int x = 1; x <= grid.Width; ++x) {
            if (grid.CellAt(x, y) != 0)
                cells.emplace_back(x, y);
        }
    }
    return cells;
}

}

TEST(LifeGrid, StepRunsLifeLikeRulesOnSmallTori)
{
    const struct {
        const char* Name;
        const char* Rule;
        TPicture Before, After; // After in ages
    } Cases[] = {
        {"Seeds: a domino seeds two and dies", "B2/S", {"......", "......", "..OO..", "......", "......"},
         {"......", "..11..", "......", "..11..", "......"}},
        {"Life without Death: a line grows and keeps every cell", "B3/S012345678", {".....", ".OOO.", "....."},
         {"..1..", ".222.", "..1.."}},
        {"HighLife: six neighbours give birth", "B36/S23", {"OOO", "...", "OOO"}, {"...", "111", "..."}},
        {"Conway: six neighbours do not", "B3/S23", {"OOO", "...", "OOO"}, {"...", "...", "..."}},
        {"S0: a lone cell lives on", "B3/S0", {".....", "..3..", "....."}, {".....", "..4..", "....."}},
        {"S0 without S8: a full torus dies", "B3/S0", {"OOO", "OOO", "OOO"}, {"...", "...", "..."}},
        {"B8/S8: a full torus keeps living", "B8/S8", {"O5O", "OOO"}, {"262", "222"}},
        {"B8: a hole in a full torus is filled", "B8/S", {"OOO", "O.O", "OOO"}, {"...", ".1.", "..."}},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        TLifeGrid grid;
        PlaceOnTorus(grid, test.Before);
        grid.Rule = RuleFrom(test.Rule);
        TReferenceLife life = TReferenceLife::From(grid);
        grid.Step();
        life.Step();
        EXPECT_EQ(AgePicture(grid), test.After);
        EXPECT_EQ(ReferencePicture(life), test.After);
        EXPECT_EQ(grid.Generation, 1u);
        EXPECT_TRUE(HoldsInvariants(grid));
    }
}

// The replicator makes two copies of itself two cells up-left and down-right every 12
// generations, and the inner pair of the next copies meet and vanish. Placed across the corner
// seam of a small torus, its copies are made across the seams too.
TEST(LifeGrid, HighLifeReplicatorCopiesItselfAcrossTheSeams)
{
    const TPicture Replicator = {"..OOO", ".O..O", "O...O", "O..O.", "OOO.."};
    const struct {
        int Size, Left, Top;
    } Cases[] = {{40, 18, 18}, {40, 38, 37}, {32, 1, 31}};
    for (const auto& test : Cases) {
        SCOPED_TRACE(testing::Message() << "at " << test.Left << ", " << test.Top);
        TLifeGrid grid;
        grid.Width = grid.Height = int16_t(test.Size);
        grid.Rule = RuleFrom("B36/S23");
        TLifeGrid expected;
        expected.Width = expected.Height = int16_t(test.Size);
        const auto place = [&](TLifeGrid& target, int offset) {
            const TPicture& p = Replicator;
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 5; ++x) {
                    if (p[size_t(y)][size_t(x)] == 'O')
                        target.SetCell(int16_t((test.Left + x + offset - 1 + test.Size) % test.Size + 1),
                                       int16_t((test.Top + y + offset - 1 + test.Size) % test.Size + 1));
                }
            }
        };
        place(grid, 0);
        TReferenceLife life = TReferenceLife::From(grid);
        StepBoth(grid, life, 12);
        place(expected, -2);
        place(expected, 2);
        EXPECT_EQ(Picture(grid), Picture(expected));
        EXPECT_EQ(grid.Population, 24);
        StepBoth(grid, life, 12);
        expected.Reset();
        place(expected, -4);
        place(expected, 4);
        EXPECT_EQ(Picture(grid), Picture(expected));
    }
}

// Day & Night treats live and dead alike: stepping the inverse of a pattern gives the inverse of
// its step. A full torus therefore stays full, as the empty one stays empty.
TEST(LifeGrid, DayAndNightStepsTheInverseToTheInverse)
{
    const TLifeRule dayAndNight = RuleFrom("B3678/S34678");
    std::mt19937 random(7);
    std::bernoulli_distribution live(0.5);
    const struct {
        int Width, Height;
        double Density;
    } Cases[] = {{5, 4, 1.0}, {253, 2, 1.0}, {31, 17, 0.5}, {130, 9, 0.5}};
    for (const auto& test : Cases) {
        SCOPED_TRACE(testing::Message() << test.Width << " x " << test.Height);
        TLifeGrid grid, inverse;
        for (TLifeGrid* g : {&grid, &inverse}) {
            g->Width = int16_t(test.Width);
            g->Height = int16_t(test.Height);
            g->Rule = dayAndNight;
        }
        std::bernoulli_distribution fill(test.Density);
        for (int y = 1; y <= test.Height; ++y) {
            for (int x = 1; x <= test.Width; ++x)
                (fill(random) ? grid : inverse).SetCell(int16_t(x), int16_t(y));
        }
        TReferenceLife life = TReferenceLife::From(grid);
        for (int step = 1; step <= 30; ++step) {
            grid.Step();
            inverse.Step();
            life.Step();
            ASSERT_EQ(grid.Population + inverse.Population, test.Width * test.Height) << "after step " << step;
            for (const auto& [x, y] : LiveCells(grid))
                ASSERT_EQ(inverse.CellAt(x, y), 0) << "after step " << step << " at " << x << ", " << y;
            ASSERT_EQ(AgePicture(grid), ReferencePicture(life)) << "after step " << step;
        }
        EXPECT_TRUE(HoldsInvariants(grid));
        EXPECT_TRUE(HoldsInvariants(inverse));
    }
}

TEST(LifeGrid, LifeWithoutDeathNeverLosesACell)
{
    TLifeGrid grid;
    grid.Width = 61;
    grid.Height = 47;
    grid.Rule = RuleFrom("B3/S012345678");
    std::mt19937 random(11);
    SowSoup(grid, random, 0.08);
    TReferenceLife life = TReferenceLife::From(grid);
    for (int step = 1; step <= 60; ++step) {
        const auto before = LiveCells(grid);
        grid.Step();
        life.Step();
        for (const auto& [x, y] : before)
            ASSERT_NE(grid.CellAt(x, y), 0) << "after step " << step << " at " << x << ", " << y;
        ASSERT_GE(grid.Population, before.size());
        ASSERT_EQ(AgePicture(grid), ReferencePicture(life)) << "after step " << step;
    }
    EXPECT_GT(grid.Population, 600);
    EXPECT_TRUE(HoldsInvariants(grid));
}

// Conway's rule named in any form runs as the default does, and through the table logic of
// other rules (B0 in the field makes it take that path, and is left out) it gives the same bytes.
TEST(LifeGrid, ConwaysRuleGivesTodaysBytesWhicheverWayItRuns)
{
    const TLifeRule Rules[] = {RuleFrom("B3/S23"), RuleFrom("23/3"), {0x1 | 0x8, 0xC}};
    for (const TLifeRule& rule : Rules) {
        SCOPED_TRACE(FormatRule(rule));
        TLifeGrid plain, ruled;
        ruled.Rule = rule;
        for (TLifeGrid* g : {&plain, &ruled}) {
            std::mt19937 random(5);
            SowSoup(*g, random, 0.4);
        }
        for (int step = 1; step <= 80; ++step) {
            plain.Step();
            ruled.Step();
        }
        ruled.Rule = ConwayRule;
        EXPECT_EQ(Snapshot(ruled), Snapshot(plain));
    }
}
