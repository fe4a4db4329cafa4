// StepTest.cpp - Step on small hand-worked cases: the rule, the seams, narrow tori, ages and counters.
#include "GridTestSupport.h"

namespace {

// The pictures are the whole torus, so their size is also its width and height. In Before an O is
// a live cell of age 1 and a digit gives the age.
struct TStepCase {
    const char* Name;
    TPicture Before, After; // After in ages
};

void CheckOneStep(const TStepCase& test)
{
    SCOPED_TRACE(test.Name);
    TLifeGrid grid;
    PlaceOnTorus(grid, test.Before);
    grid.Step();
    EXPECT_EQ(AgePicture(grid), test.After);
    // Before must hold at least one live cell, as a step on an empty grid is not counted.
    EXPECT_EQ(grid.Generation, 1u);
    EXPECT_TRUE(HoldsInvariants(grid));
}

}

TEST(LifeGrid, StepFollowsTheRuleOnATorus)
{
    // A survivor is one older than before and a newborn has age 1, so a blinker's centre reads 2
    // and its new ends 1. In the corner case the three live corners touch one another across the
    // seams: each has two neighbours and survives, and the empty fourth corner sees all three and
    // is born.
    const TStepCase Cases[] = {
        {"lone cell dies", {".....", "..O..", "....."}, {".....", ".....", "....."}},
        {"block is still and ages", {"....", ".OO.", ".OO.", "...."}, {"....", ".22.", ".22.", "...."}},
        {"blinker turns", {".....", ".OOO.", ".....", "....."}, {"..1..", "..2..", "..1..", "....."}},
        {"blinker across the left seam", {".....", "OO..O", ".....", "....."}, {"1....", "2....", "1....", "....."}},
        {"blinker across the top seam", {"..O..", ".....", "..O..", "..O.."}, {".....", ".....", ".....", ".121."}},
        {"corners are neighbours", {"O...O", ".....", ".....", ".....", "O...."},
         {"2...2", ".....", ".....", ".....", "2...1"}},
        {"old cells keep ageing, capped at 7", {"....", ".67.", ".77.", "...."}, {"....", ".77.", ".77.", "...."}},
    };
    for (const TStepCase& test : Cases)
        CheckOneStep(test);
}

// On a torus one or two cells across, a cell meets the same neighbour (or itself) from several
// directions and counts it once for each.
TEST(LifeGrid, StepCountsRepeatedNeighboursOnNarrowTori)
{
    // In 3x1 the rows above and below are the row itself, so an empty cell meets the live one in
    // three directions and is born, while the live cell meets itself twice and survives. In the
    // 2x2 full row each live cell has its partner on the left and right, 2 in all, but an empty
    // cell counts 2 straight and 4 diagonally, 6 in all, and stays dead.
    const TStepCase Cases[] = {
        {"1x1: the cell is its own eight neighbours", {"O"}, {"."}},
        {"2x1: the cell sees itself above and below", {"O."}, {"2."}},
        {"1x2: the cell sees itself left and right", {"O", "."}, {"2", "."}},
        {"3x1: the empty cells see the cell three times", {"O.."}, {"211"}},
        {"1x3: the same standing up", {"O", ".", "."}, {"2", "1", "1"}},
        {"3x1 full: eight live neighbours each", {"OOO"}, {"..."}},
        {"2x2: a lone cell sees only dead cells", {"O.", ".."}, {"..", ".."}},
        {"2x2: a full row sees its partner twice", {"OO", ".."}, {"22", ".."}},
        {"2x2: a diagonal pair sees four times", {"O.", ".O"}, {"..", ".."}},
        {"2x2 full: every cell dies", {"OO", "OO"}, {"..", ".."}},
    };
    for (const TStepCase& test : Cases)
        CheckOneStep(test);
}

TEST(LifeGrid, StepOnTheWorkedBlinker)
{
    TLifeGrid grid;
    PlacePicture(grid, 10, 10, {"OOO"});
    grid.Step();
    // The picture starts at (8, 8), so the 2 is the centre cell (11, 10), and the newborn cells
    // are at (11, 9) and (11, 11).
    EXPECT_EQ(PictureOf(grid, 8, 8, 14, 12, true),
              (TPicture{".......", "...1...", "...2...", "...1...", "......."}));
    EXPECT_EQ(grid.Population, 3);
    EXPECT_EQ(BoxOf(grid), (TBox{11, 9, 11, 11}));
    EXPECT_EQ(grid.Generation, 1u);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, StepFoldsTheWorkedBlinkerAcrossTheLeftEdge)
{
    TLifeGrid grid;
    grid.Width = grid.Height = 10;
    // Columns 10, 1 and 2 of row 5 form one blinker centred on column 1. It turns into column 1,
    // rows 4 to 6, so the box must shrink from the full width to a single column.
    PlacePicture(grid, 1, 5, {"OO"});
    grid.SetCell(10, 5);
    grid.Step();
    EXPECT_EQ(BoxOf(grid), (TBox{1, 4, 1, 6}));
    EXPECT_EQ(PictureOf(grid, 1, 4, 1, 6, true), (TPicture{"1", "2", "1"}));
    EXPECT_EQ(grid.Population, 3);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, StepWrapsAPatternOnTheRightEdge)
{
    TLifeGrid grid;
    grid.Width = 30;
    grid.Height = 20;
    PlacePicture(grid, 30, 9, {"O", "O", "O"});
    grid.Step();
    // The blinker turns into columns 29, 30 and 31, and 31 wraps to 1. The box is a plain minimum
    // and maximum, so three cells that straddle the seam stretch it over all 30 columns.
    EXPECT_EQ(BoxOf(grid), (TBox{1, 10, 30, 10}));
    EXPECT_EQ(grid.CellAt(29, 10), 0x10);
    EXPECT_EQ(grid.CellAt(30, 10), 0x20);
    EXPECT_EQ(grid.CellAt(1, 10), 0x10);
    EXPECT_EQ(grid.Population, 3);
    EXPECT_TRUE(HoldsInvariants(grid));
}

// The whole snapshot is compared, so a step that finds nothing alive must return before it alters
// anything.
TEST(LifeGrid, StepOnAnEmptyGridChangesNothing)
{
    TLifeGrid grid;
    const TGridSnapshot before = Snapshot(grid);
    grid.Step();
    EXPECT_EQ(Snapshot(grid), before);
}

TEST(LifeGrid, StepThatKillsEverythingStillCounts)
{
    TLifeGrid grid;
    grid.SetCell(100, 100);
    grid.Step();
    EXPECT_EQ(grid.Population, 0);
    EXPECT_EQ(BoxOf(grid), EmptyBox);
    EXPECT_EQ(grid.Generation, 1u);
    EXPECT_TRUE(HoldsInvariants(grid));
    // The first step began with a live cell and was counted; this one begins with none, so
    // Generation stays at 1.
    grid.Step();
    EXPECT_EQ(grid.Generation, 1u);
}

TEST(LifeGrid, StillAndOscillatingCellsAgeUpToSeven)
{
    TLifeGrid grid;
    // The two rows together make a 2 by 2 block, which never changes, and the blinker stands far
    // enough away not to touch it.
    PlacePicture(grid, 20, 20, {"OO"});
    PlacePicture(grid, 20, 21, {"OO"});
    PlacePicture(grid, 40, 40, {"OOO"});
    for (int step = 1; step <= 9; ++step) {
        SCOPED_TRACE(step);
        grid.Step();
        // Cells are placed with age 1, so after step n a survivor has age n + 1: 2 after the
        // first, 7 after the sixth, and still 7 after the ninth.
        const char age = char('0' + std::min(step + 1, 7));
        const std::string block(2, age);
        EXPECT_EQ(PictureOf(grid, 20, 20, 21, 21, true), (TPicture{block, block}));
        // Upright after odd steps and flat after even ones. Only the centre lives through them all
        // and ages like the block; the two ends are born anew each time and always read 1.
        const TPicture blinker = step % 2 == 1 ? TPicture{".1.", "." + std::string(1, age) + ".", ".1."}
                                               : TPicture{"...", "1" + std::string(1, age) + "1", "..."};
        EXPECT_EQ(PictureOf(grid, 40, 39, 42, 41, true), blinker);
    }
}

TEST(LifeGrid, GenerationCarriesPastSixteenBits)
{
    TLifeGrid grid;
    PlacePicture(grid, 5, 5, {"OO", "OO"});
    // One step from the top of 16 bits: a counter of that width would go to 0 here. The block
    // keeps the grid alive, so the step is counted.
    grid.Generation = 0xFFFF;
    grid.Step();
    EXPECT_EQ(grid.Generation, 0x10000u);
}

// Only a load puts cells beyond the torus, and its Truncate follows at once; a Step in between
// must not carry them off the plane.
TEST(LifeGrid, StepLeavesAGridWithCellsBeyondTheTorusAlone)
{
    TLifeGrid grid;
    PlacePicture(grid, 200, 30, {"OOO"});
    PlacePicture(grid, 30, 200, {"OOO"});
    // Each size leaves one of the two blinkers outside: at width 100 the one in columns 200 to
    // 202, at height 100 the one in row 200. The other still fits, yet Step must leave that one
    // alone too.
    for (const auto& [width, height] : {std::pair{100, 253}, std::pair{253, 100}}) {
        grid.Width = int16_t(width);
        grid.Height = int16_t(height);
        // Taken after the size is set, so that only what Step does can make a difference.
        const TGridSnapshot before = Snapshot(grid);
        grid.Step();
        EXPECT_EQ(Snapshot(grid), before);
    }
}
