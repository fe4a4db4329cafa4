// ShiftTest.cpp - the four shifts, Truncate, MoveToCorner, CenterIn and the window's fitting sequence.
#include "GridTestSupport.h"

namespace {

using TShift = void (TLifeGrid::*)(int16_t);

// Digits are ages and dots are dead cells. The six live cells all have different ages, so a mix-up
// of two cells shows, and each outer row and column holds a live cell, so the box is exactly 3 by
// 3.
const TPicture Aged = {"1.7", "23.", ".45"};

}

TEST(LifeGrid, ShiftsMoveThePatternWithItsAgesAndStopAtTheEdges)
{
    // The torus is 20 by 15 and the picture 3 by 3, so its left column can reach at most 18 (18 to
    // 20) and its top row at most 13 (13 to 15). A shift that is too long is cut to the room there
    // is: left by 5 from column 3 moves by 2. Zero and negative distances do nothing and do not
    // shift the other way.
    const struct {
        const char* Name;
        int FromX, FromY;
        TShift Shift;
        int16_t Distance;
        int ToX, ToY;
    } Cases[] = {
        {"left by one, overlapping", 3, 4, &TLifeGrid::ShiftLeft, 1, 2, 4},
        {"left past the edge stops at column 1", 3, 4, &TLifeGrid::ShiftLeft, 5, 1, 4},
        {"right by one, overlapping", 3, 4, &TLifeGrid::ShiftRight, 1, 4, 4},
        {"right by a huge distance stops at Width", 3, 4, &TLifeGrid::ShiftRight, 32767, 18, 4},
        {"right when already on the edge", 18, 4, &TLifeGrid::ShiftRight, 1, 18, 4},
        {"up by two", 3, 4, &TLifeGrid::ShiftUp, 2, 3, 2},
        {"up past the edge stops at row 1", 3, 4, &TLifeGrid::ShiftUp, 9, 3, 1},
        {"up when already on the edge", 3, 1, &TLifeGrid::ShiftUp, 3, 3, 1},
        {"down by one, overlapping", 3, 4, &TLifeGrid::ShiftDown, 1, 3, 5},
        {"down by a huge distance stops at Height", 3, 4, &TLifeGrid::ShiftDown, 32767, 3, 13},
        {"left by zero", 3, 4, &TLifeGrid::ShiftLeft, 0, 3, 4},
        {"right by a negative distance", 3, 4, &TLifeGrid::ShiftRight, -1, 3, 4},
        {"up by the most negative distance", 3, 4, &TLifeGrid::ShiftUp, -32768, 3, 4},
        {"down by zero", 3, 4, &TLifeGrid::ShiftDown, 0, 3, 4},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        TLifeGrid grid;
        grid.Width = 20;
        grid.Height = 15;
        PlacePicture(grid, test.FromX, test.FromY, Aged);
        (grid.*test.Shift)(test.Distance);
        EXPECT_EQ(PictureOf(grid, test.ToX, test.ToY, test.ToX + 2, test.ToY + 2, true), Aged);
        // The parentheses around TBox are needed because the preprocessor would take the commas
        // inside the braces as separators of macro arguments.
        EXPECT_EQ(BoxOf(grid), (TBox{test.ToX, test.ToY, test.ToX + 2, test.ToY + 2}));
        EXPECT_EQ(grid.Population, 6);
        EXPECT_TRUE(HoldsInvariants(grid)); // and so nothing was left behind
    }
}

// The picture is 17 columns wide, so after a shift by one its old and new places share 16 columns.
// Moving the cells in the wrong order would overwrite some before they are read, and the uneven
// pattern makes that visible.
TEST(LifeGrid, ShiftsOfAWidePatternByOneKeepEveryCell)
{
    const TPicture Wide = {"OO.O..OOO.O.O..OO", ".O.OO..O..OO.O.O."};
    TLifeGrid grid;
    PlacePicture(grid, 10, 10, Wide);
    grid.ShiftRight(1);
    EXPECT_EQ(PictureOf(grid, 11, 10, 27, 11), Wide);
    // Left by one undoes the shift to columns 11 to 27, and down by one moves rows 10 and 11 to 11
    // and 12, so only the rows differ from the start.
    grid.ShiftLeft(1);
    grid.ShiftDown(1);
    EXPECT_EQ(PictureOf(grid, 10, 11, 26, 12), Wide);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, ShiftsOfAnEmptyGridChangeNothing)
{
    const TShift Shifts[] = {&TLifeGrid::ShiftLeft, &TLifeGrid::ShiftRight, &TLifeGrid::ShiftUp, &TLifeGrid::ShiftDown};
    TLifeGrid grid;
    const TGridSnapshot before = Snapshot(grid);
    for (const TShift shift : Shifts) {
        (grid.*shift)(3);
        EXPECT_EQ(Snapshot(grid), before);
    }
}

// With no live cells, or with a size of zero or less, Truncate clears the Truncated flag and does
// nothing else: even a wrong box stays as it is.
TEST(LifeGrid, TruncateRequestsThatCutNothing)
{
    const struct { const char* Name; bool Empty; int16_t Cols, Rows; } Cases[] = {
        {"empty grid", true, 10, 10},
        {"no columns", false, 0, 10},
        {"no rows", false, 10, 0},
        {"negative size", false, -5, -32768},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        TLifeGrid grid;
        if (!test.Empty)
            PlacePicture(grid, 20, 20, Aged);
        grid.BoxRight = 100; // a stale box shows whether the box was rebuilt
        const TGridSnapshot before = Snapshot(grid);
        // Set by hand so that the check for 0 proves the flag is cleared, not just never set.
        grid.Truncated = 1;
        grid.Truncate(test.Cols, test.Rows);
        EXPECT_EQ(grid.Truncated, 0);
        EXPECT_EQ(Snapshot(grid), before);
    }
}

// The picture covers columns 2 to 4 and rows 3 to 5, so the limits 4 and 5 are its own last lines.
// Limits are inclusive and nothing is cut, but as the size is positive the stale BoxRight must be
// replaced.
TEST(LifeGrid, TruncateOfAFittingPatternRebuildsOnlyTheBox)
{
    TLifeGrid grid;
    PlacePicture(grid, 2, 3, Aged);
    grid.BoxRight = 100;
    grid.Truncate(4, 5);
    EXPECT_EQ(grid.Truncated, 0);
    EXPECT_EQ(PictureOf(grid, 2, 3, 4, 5, true), Aged);
    EXPECT_TRUE(HoldsInvariants(grid));
}

// One cell is too far right, one too far down, and (10, 10) lies on both limits and stays. Row 3
// and column 4 are inside the limits, yet their counts must also drop to 0, since their only cells
// went with column 11 and row 12.
TEST(LifeGrid, TruncateRemovesCellsBeyondTheColumnsAndRows)
{
    TLifeGrid grid;
    grid.SetCell(11, 3);
    grid.SetCell(4, 12);
    grid.SetCell(10, 10);
    grid.Truncate(10, 10);
    EXPECT_EQ(grid.Truncated, 1);
    EXPECT_EQ(grid.Population, 1);
    EXPECT_EQ(grid.ColCount[11], 0);
    EXPECT_EQ(grid.RowCount[3], 0);
    EXPECT_EQ(grid.ColCount[4], 0);
    EXPECT_EQ(grid.RowCount[12], 0);
    EXPECT_EQ(BoxOf(grid), (TBox{10, 10, 10, 10}));
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, TruncateToMoreThanThePlaneHoldsStaysOnThePlane)
{
    TLifeGrid grid;
    PlacePicture(grid, 250, 1, {"OOOO"});
    PlacePicture(grid, 250, 20, {"OOOO"});
    grid.SetCell(5, 21); // where column 260 of row 20 would be, were rows 255 bytes wider
    // Nine cells go in and four stay: the five in rows 20 and 21 lie below row 10, while the 300
    // columns reach past all of them. Each removed cell must be counted off once for Population to
    // end at 4.
    grid.Truncate(300, 10);
    EXPECT_EQ(grid.Truncated, 1);
    EXPECT_EQ(grid.Population, 4);
    EXPECT_EQ(BoxOf(grid), (TBox{250, 1, 253, 1}));
    EXPECT_TRUE(HoldsInvariants(grid));
    // Nothing is left to cut, so this call must also clear the flag the first one set.
    grid.Truncate(32767, 32767);
    EXPECT_EQ(grid.Truncated, 0);
    EXPECT_EQ(grid.Population, 4);
}

TEST(LifeGrid, CornerThenCentreLeavesTheOddSpareLineLeftAndAbove)
{
    // Start is the first column and row after centring. A side of 3 in 10 leaves 7 spare lines, 4
    // before and 3 after, so Start is 5. A side of 4 leaves 6, split 3 and 3, so Start is 4.
    const struct { const char* Name; int Side, Start, Width; } Cases[] = {
        {"3 by 3 in 10 by 10", 3, 5, 10},
        {"4 by 4 in 10 by 10", 4, 4, 10},
        {"as wide as the torus", 10, 1, 10},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        TLifeGrid grid;
        grid.Width = grid.Height = int16_t(test.Width);
        const TPicture square(size_t(test.Side), std::string(size_t(test.Side), 'O'));
        // The square starts in the bottom right corner, columns and rows 8 to 10 for a side of 3,
        // so MoveToCorner has to move it on both axes. The square as wide as the torus is already
        // in place.
        PlacePicture(grid, test.Width - test.Side + 1, test.Width - test.Side + 1, square);
        grid.MoveToCorner();
        EXPECT_EQ(BoxOf(grid), (TBox{1, 1, test.Side, test.Side}));
        grid.CenterIn(int16_t(test.Width), int16_t(test.Width));
        const int end = test.Start + test.Side - 1;
        EXPECT_EQ(BoxOf(grid), (TBox{test.Start, test.Start, end, end}));
        EXPECT_EQ(PictureOf(grid, test.Start, test.Start, end, end), square);
        EXPECT_TRUE(HoldsInvariants(grid));
    }
}

TEST(LifeGrid, FittingToASmallerTorusKeepsTheTopLeftPartCentred)
{
    TLifeGrid grid;
    PlacePicture(grid, 100, 50, {"O.O.OO", ".OO..O", "O....O", "OOO...", "..O.OO"});
    EXPECT_TRUE(FitLikeTheWindow(grid, 4, 3));
    // The top left 4 by 3 part is "O.O.", ".OO.", "O...". Its fourth column is empty, so the box
    // is 3 wide and the one spare column goes to the left.
    EXPECT_EQ(Picture(grid), (TPicture{".O.O", "..OO", ".O.."}));
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, FittingAnEmptyGridChangesOnlyTheSize)
{
    TLifeGrid grid;
    // The result is false here, with nothing to cut, and true above, where cells were lost.
    EXPECT_FALSE(FitLikeTheWindow(grid, 49, 33));
    EXPECT_EQ(grid.Width, 49);
    EXPECT_EQ(grid.Height, 33);
    EXPECT_EQ(BoxOf(grid), EmptyBox);
    EXPECT_TRUE(HoldsInvariants(grid));
}
