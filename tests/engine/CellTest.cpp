// CellTest.cpp - construction, SetCell, ClearCell, RecomputeBox and Reset of TLifeGrid.
#include "GridTestSupport.h"

#include <numeric>

TEST(LifeGrid, NewGridIsAnEmptyFullSizeTorus)
{
    TLifeGrid grid;
    EXPECT_EQ(grid.Width, 253);
    EXPECT_EQ(grid.Height, 253);
    EXPECT_EQ(grid.Population, 0);
    EXPECT_EQ(grid.Generation, 0u);
    EXPECT_EQ(BoxOf(grid), EmptyBox);
    EXPECT_EQ(std::accumulate(grid.Scratch, grid.Scratch + PlaneBytes, 0), 0);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, SetCellMakesANewbornAndWidensTheBox)
{
    TLifeGrid grid;
    grid.SetCell(5, 7);
    EXPECT_EQ(grid.Cells[7 * 255 + 5], 0x10);
    EXPECT_EQ(BoxOf(grid), (TBox{5, 7, 5, 7}));
    EXPECT_EQ(grid.ColCount[5], 1);
    EXPECT_EQ(grid.RowCount[7], 1);
    EXPECT_EQ(grid.Population, 1);

    grid.SetCell(9, 3);
    EXPECT_EQ(BoxOf(grid), (TBox{5, 3, 9, 7}));
    EXPECT_EQ(grid.Population, 2);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, SetCellOnALiveCellChangesNothing)
{
    TLifeGrid grid;
    PlacePicture(grid, 5, 7, {"O7"});
    const TGridSnapshot before = Snapshot(grid);
    grid.SetCell(5, 7);
    grid.SetCell(6, 7);
    EXPECT_EQ(Snapshot(grid), before);
    EXPECT_EQ(grid.CellAt(6, 7), 0x70);
}

TEST(LifeGrid, SetCellAtTheFarCornerLeavesTheBorderClear)
{
    TLifeGrid grid;
    grid.SetCell(253, 253);
    EXPECT_EQ(BoxOf(grid), (TBox{253, 253, 253, 253}));
    EXPECT_EQ(grid.CellAt(254, 253), 0);
    EXPECT_EQ(grid.CellAt(253, 254), 0);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, CellsOffThePlaneInteriorAreIgnored)
{
    const struct { int16_t X, Y; } Positions[] = {
        {0, 5}, {5, 0}, {254, 5}, {5, 254}, {255, 1}, {1, 255}, {-1, -1}, {32767, 5}, {5, -32768}, {-32768, 32767},
    };
    TLifeGrid grid;
    PlacePicture(grid, 1, 1, {"O.O", ".O.", "O.O"});
    const TGridSnapshot before = Snapshot(grid);
    for (const auto& at : Positions) {
        SCOPED_TRACE(testing::Message() << "(" << at.X << ", " << at.Y << ")");
        grid.SetCell(at.X, at.Y);
        EXPECT_EQ(Snapshot(grid), before);
        grid.ClearCell(at.X, at.Y);
        EXPECT_EQ(Snapshot(grid), before);
    }
}

TEST(LifeGrid, ClearCellOnADeadCellLeavesEvenAStaleBoxAlone)
{
    TLifeGrid grid;
    grid.SetCell(4, 4);
    grid.BoxRight = 200; // a stale box shows whether the box was rebuilt
    grid.ClearCell(5, 5);
    EXPECT_EQ(grid.BoxRight, 200);
    EXPECT_EQ(grid.Population, 1);
}

TEST(LifeGrid, ClearCellShrinksTheBoxToTheCellsLeft)
{
    TLifeGrid grid;
    PlacePicture(grid, 3, 3, {"O..", "...", "..O"});
    grid.ClearCell(5, 5);
    EXPECT_EQ(BoxOf(grid), (TBox{3, 3, 3, 3}));
    EXPECT_TRUE(HoldsInvariants(grid));
    grid.ClearCell(3, 3);
    EXPECT_EQ(BoxOf(grid), EmptyBox);
    EXPECT_EQ(grid.Population, 0);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, RecomputeBoxReadsOnlyTheTorus)
{
    TLifeGrid grid;
    PlacePicture(grid, 10, 10, {"O....O"});
    PlacePicture(grid, 12, 30, {"O"});
    grid.Width = 14;
    grid.Height = 20;
    grid.RecomputeBox();
    EXPECT_EQ(BoxOf(grid), (TBox{10, 10, 12, 10}));
}

TEST(LifeGrid, ResetEmptiesTheLivePlaneOnly)
{
    TLifeGrid grid;
    PlacePicture(grid, 2, 2, {"OO", "OO"});
    grid.CopyRegion(MakePoint(2, 2), MakePoint(3, 3));
    grid.Step();
    grid.Width = 40;
    grid.Height = 30;
    grid.Truncated = 1;
    grid.Reset();
    EXPECT_EQ(grid.Width, 40);
    EXPECT_EQ(grid.Height, 30);
    EXPECT_EQ(grid.Truncated, 1);
    EXPECT_EQ(grid.Generation, 0u);
    EXPECT_EQ(grid.Population, 0);
    EXPECT_EQ(grid.Scratch[CellIndex(3, 3)], 0x10);
    EXPECT_TRUE(HoldsInvariants(grid));
}
