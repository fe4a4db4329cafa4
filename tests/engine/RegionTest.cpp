// RegionTest.cpp - cut, copy, flips, rotation, clearing and pasting of rectangles, sound and unsound corners.
#include "GridTestSupport.h"

#include <functional>

namespace {

// Takes plain ints so the tables below can hold their corners without casts. Both are narrowed to
// 16 bits, so a value has to lie in -32768..32767 to arrive unchanged.
uint32_t At(int x, int y) { return MakePoint(int16_t(x), int16_t(y)); }

// The live plane and everything but the scratch plane, to show that a round trip restored the grid.
TGridSnapshot LiveSide(const TLifeGrid& grid)
{
    TGridSnapshot snapshot = Snapshot(grid);
    snapshot.Scratch.clear();
    return snapshot;
}

}

TEST(LifeGrid, CutThenPasteInPlaceRestoresTheGrid)
{
    TLifeGrid grid;
    std::mt19937 random(7);
    SowSoup(grid, random, 0.4);
    // Taken without the scratch plane, because the cut writes there and the paste does not undo
    // that.
    const TGridSnapshot before = LiveSide(grid);
    grid.CutRegion(At(30, 40), At(90, 70));
    // Corners are inclusive: columns 30..90 make 61 and rows 40..70 make 31, all dead after the
    // cut.
    EXPECT_EQ(PictureOf(grid, 30, 40, 90, 70), TPicture(31, std::string(61, '.')));
    EXPECT_TRUE(HoldsInvariants(grid));
    // The paste names the source rectangle again, since the scratch plane keeps the cut cells at
    // the coordinates they came from.
    grid.PasteRegion(At(30, 40), At(90, 70), 30, 40);
    EXPECT_EQ(LiveSide(grid), before);
}

TEST(LifeGrid, CopyThenPasteOverwritesTheTarget)
{
    TLifeGrid grid;
    PlacePicture(grid, 2, 2, {"3.", ".5"});
    PlacePicture(grid, 10, 10, {"77", "7."});
    grid.CopyRegion(At(2, 2), At(3, 3));
    // The copy leaves the live plane alone: two cells of the source and three of the target are
    // still counted.
    EXPECT_EQ(grid.Population, 5);
    EXPECT_EQ(BoxOf(grid), (TBox{2, 2, 11, 11}));
    EXPECT_EQ(ScratchPictureOf(grid, 2, 2, 3, 3, true), (TPicture{"3.", ".5"}));

    grid.PasteRegion(At(2, 2), At(3, 3), 10, 10);
    EXPECT_EQ(PictureOf(grid, 10, 10, 11, 11, true), (TPicture{"3.", ".5"}));
    // Dead cells are pasted too. The 7s at (11, 10) and (10, 11) die under the dots, (10, 10)
    // becomes 3 and (11, 11) is born as 5, which leaves two cells in each place.
    EXPECT_EQ(grid.Population, 4);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, PasteIsClippedAtWidthAndHeight)
{
    const TPicture Block = {"1234", "5.67"};
    // Landed is the part of the 4 x 2 block that fits a torus of 12 x 8. Pasted at column 11 only
    // columns 11 and 12 remain, so the rows are cut to "12" and "5."; an empty picture means that
    // nothing lands.
    const struct { const char* Name; int16_t Tx, Ty; TPicture Landed; } Cases[] = {
        {"reaching past Width", 11, 5, {"12", "5."}},
        {"reaching past Height", 3, 8, {"1234"}},
        {"corner on the last cell", 12, 8, {"1"}},
        {"beyond Width", 13, 5, {}},
        {"beyond Height", 3, 9, {}},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        TLifeGrid grid;
        PlacePicture(grid, 1, 1, Block);
        grid.CopyRegion(At(1, 1), At(4, 2));
        // The source has to go, or its seven live cells would be counted with the landed ones
        // below.
        grid.ClearRegion(At(1, 1), At(4, 2));
        grid.Width = 12;
        grid.Height = 8;
        grid.PasteRegion(At(1, 1), At(4, 2), test.Tx, test.Ty);
        const int cols = test.Landed.empty() ? 0 : int(test.Landed[0].size());
        // An empty Landed has no first row to measure and no rectangle to compare, so those cases
        // rest on the population being 0.
        if (cols > 0) {
            const int right = test.Tx + cols - 1, bottom = test.Ty + int(test.Landed.size()) - 1;
            EXPECT_EQ(PictureOf(grid, test.Tx, test.Ty, right, bottom, true), test.Landed);
        }
        int landed = 0;
        for (const std::string& row : test.Landed)
            landed += int(std::count_if(row.begin(), row.end(), [](char mark) { return mark != '.'; }));
        EXPECT_EQ(grid.Population, landed);
        EXPECT_TRUE(HoldsInvariants(grid)); // and so nothing landed off the torus
    }
}

TEST(LifeGrid, FlipsMirrorIntoTheScratchPlane)
{
    // A single column flipped left to right, or a single row flipped top to bottom, is its own
    // mirror image and must come through unchanged.
    const struct { const char* Name; bool Horizontal; TPicture Before, Mirrored; } Cases[] = {
        {"left to right", true, {"12.", "..3"}, {".21", "3.."}},
        {"top to bottom", false, {"12.", "..3"}, {"..3", "12."}},
        {"one column left to right", true, {"1", ".", "2"}, {"1", ".", "2"}},
        {"one row top to bottom", false, {"1.23"}, {"1.23"}},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        TLifeGrid grid;
        PlacePicture(grid, 6, 4, test.Before);
        const int right = 6 + int(test.Before[0].size()) - 1;
        const int bottom = 4 + int(test.Before.size()) - 1;
        const auto flip = test.Horizontal ? &TLifeGrid::FlipHorizontal : &TLifeGrid::FlipVertical;
        const TGridSnapshot live = LiveSide(grid);
        (grid.*flip)(At(6, 4), At(right, bottom));
        // A flip reads the live plane and writes its result to the scratch plane only; the live
        // cells change with the paste that follows.
        EXPECT_EQ(LiveSide(grid), live);
        EXPECT_EQ(ScratchPictureOf(grid, 6, 4, right, bottom, true), test.Mirrored);

        grid.PasteRegion(At(6, 4), At(right, bottom), 6, 4);
        EXPECT_EQ(PictureOf(grid, 6, 4, right, bottom, true), test.Mirrored);
        (grid.*flip)(At(6, 4), At(right, bottom));
        grid.PasteRegion(At(6, 4), At(right, bottom), 6, 4);
        // The second flip mirrors the picture already pasted, so two rounds give back the ages,
        // and the rest of the live side with them.
        EXPECT_EQ(LiveSide(grid), live);
    }
}

TEST(LifeGrid, RotateTurnsAQuarterClockwiseAboutTheTopLeftCell)
{
    TLifeGrid grid;
    PlacePicture(grid, 2, 2, {"123", "456"});
    grid.RotateRegion(At(2, 2), At(4, 3));
    // Each new row is an old column read from the bottom up. With two rows, the cell dx right and
    // dy down of the corner goes to 1 - dy right and dx down, so the 6 at (4, 3) lands on (2, 4).
    const TPicture Turned = {"41", "52", "63"};
    EXPECT_EQ(PictureOf(grid, 2, 2, 3, 4, true), Turned);
    EXPECT_EQ(ScratchPictureOf(grid, 2, 2, 3, 4, true), Turned);
    // The box loses column 4, which the turn emptied, and gains row 4.
    EXPECT_EQ(BoxOf(grid), (TBox{2, 2, 3, 4}));
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, RotatingALineTwiceGivesItBack)
{
    TLifeGrid grid;
    PlacePicture(grid, 5, 5, {"OOO"});
    grid.RotateRegion(At(5, 5), At(7, 5));
    EXPECT_EQ(PictureOf(grid, 5, 5, 7, 7), (TPicture{"O..", "O..", "O.."}));
    // The line now stands in column 5, so the second turn has to name that upright rectangle, not
    // the first one.
    grid.RotateRegion(At(5, 5), At(5, 7));
    EXPECT_EQ(PictureOf(grid, 5, 5, 7, 7), (TPicture{"OOO", "...", "..."}));
    EXPECT_EQ(grid.Population, 3);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, RotateIsClippedAtTheRightEdge)
{
    TLifeGrid grid;
    grid.Width = 20;
    PlacePicture(grid, 19, 1, {"12", "34", "56"});
    grid.RotateRegion(At(19, 1), At(20, 3));
    // The full turn would be "531" over "642" in columns 19..21. Column 21 is off the torus, so
    // the 1 and the 2 are lost, and row 3 of the source is left dead.
    EXPECT_EQ(PictureOf(grid, 19, 1, 20, 3, true), (TPicture{"53", "64", ".."}));
    EXPECT_EQ(grid.Population, 4);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, RotateOverwritesTheTurnedBlockOutsideTheSource)
{
    TLifeGrid grid;
    PlacePicture(grid, 5, 5, {"OOOO", "....", "O.O.", "O..."});
    grid.RotateRegion(At(5, 5), At(8, 6));
    // The turned block is two columns by four rows, ".O" in each. Its dead column kills the old
    // cells at (5, 7) and (5, 8), while (7, 7) lies outside both rectangles and survives.
    EXPECT_EQ(PictureOf(grid, 5, 5, 8, 8), (TPicture{".O..", ".O..", ".OO.", ".O.."}));
    EXPECT_EQ(grid.Population, 5);
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, ClearRegionKillsTheRectangleAndRebuildsTheBox)
{
    TLifeGrid grid;
    PlacePicture(grid, 3, 3, {"O...O", ".O...", "....O"});
    grid.ClearRegion(At(4, 3), At(6, 5));
    EXPECT_EQ(PictureOf(grid, 3, 3, 7, 5), (TPicture{"O...O", ".....", "....O"}));
    EXPECT_TRUE(HoldsInvariants(grid));

    grid.BoxLeft = 1; // a stale box shows whether the box was rebuilt
    // The rectangle is already dead, so this call kills nothing and still has to work out the box
    // from the three cells left.
    grid.ClearRegion(At(4, 3), At(6, 5));
    EXPECT_EQ(BoxOf(grid), (TBox{3, 3, 7, 5}));
    EXPECT_EQ(grid.Population, 3);
}

// Corners from a careless caller: nothing may be written outside columns and rows 1..253, and
// the grid must stay sound whatever is asked.
TEST(LifeGrid, RegionOperationsStayOnThePlaneWhateverTheCorners)
{
    const struct { int X1, Y1, X2, Y2; } Rects[] = {
        {-3, -3, 5, 5}, {250, 250, 300, 300}, {0, 0, 254, 254}, {-32768, -32768, 32767, 32767},
        {254, 1, 254, 253}, {300, 5, 400, 9}, {1, 254, 9, 32767}, {-32768, 5, -32700, 9},
    };
    const struct { int16_t X, Y; } Targets[] = {{-5, -5}, {0, 0}, {250, 250}, {-32768, 3}, {3, 32767}};
    using TOperation = std::function<void(TLifeGrid&, uint32_t, uint32_t)>;
    // std::function gives the six member functions one call form. PasteRegion needs a target as
    // well and has its own loop below.
    const TOperation Operations[] = {
        &TLifeGrid::CutRegion, &TLifeGrid::CopyRegion, &TLifeGrid::FlipHorizontal, &TLifeGrid::FlipVertical,
        &TLifeGrid::RotateRegion, &TLifeGrid::ClearRegion,
    };
    std::mt19937 random(11);
    TLifeGrid grid;
    for (const auto& rect : Rects) {
        SCOPED_TRACE(testing::Message() << "(" << rect.X1 << ", " << rect.Y1 << ")..(" << rect.X2 << ", " << rect.Y2 << ")");
        for (size_t i = 0; i < std::size(Operations); ++i) {
            SCOPED_TRACE(i);
            // Sown anew before each operation, as a cut or clear over the whole plane leaves no
            // live cells for the next one to work on.
            SowSoup(grid, random, 0.3);
            Operations[i](grid, At(rect.X1, rect.Y1), At(rect.X2, rect.Y2));
            // The grid is carried from case to case, so the test stops at the first broken state
            // instead of reporting its consequences.
            ASSERT_TRUE(HoldsInvariants(grid));
        }
        for (const auto& target : Targets) {
            SowSoup(grid, random, 0.3);
            grid.PasteRegion(At(rect.X1, rect.Y1), At(rect.X2, rect.Y2), target.X, target.Y);
            ASSERT_TRUE(HoldsInvariants(grid));
        }
    }
}

TEST(LifeGrid, RegionOperationsClipToThePlaneInterior)
{
    TLifeGrid grid;
    std::mt19937 random(5);
    SowSoup(grid, random, 0.5);
    grid.CopyRegion(At(0, 0), At(254, 254));
    EXPECT_EQ(ScratchPictureOf(grid, 1, 1, 253, 253, true), AgePicture(grid));
    EXPECT_TRUE(HoldsInvariants(grid));

    const TPicture corner = PictureOf(grid, 3, 3, 4, 4, true);
    // The shift is -2 both ways: (3, 3) lands on (1, 1) and (4, 4) on (2, 2), while source columns
    // and rows 1 and 2 fall off the plane.
    grid.PasteRegion(At(1, 1), At(4, 4), -1, -1);
    EXPECT_EQ(PictureOf(grid, 1, 1, 2, 2, true), corner);

    grid.ClearRegion(At(-3, -3), At(5, 5));
    EXPECT_EQ(PictureOf(grid, 1, 1, 5, 5), TPicture(5, "....."));
    // The scratch plane still holds the copy made at the start, so it shows that neither the paste
    // nor the clear reached beyond column 5.
    EXPECT_EQ(PictureOf(grid, 6, 1, 253, 253, true), ScratchPictureOf(grid, 6, 1, 253, 253, true));
    EXPECT_TRUE(HoldsInvariants(grid));
}

TEST(LifeGrid, EmptyRectanglesChangeNothing)
{
    // Crossed corners mean an empty rectangle and are not swapped. In the last one x2 - x1 is
    // -65535, which cut to 16 bits would be 1 and make it look two columns wide.
    const struct { int X1, Y1, X2, Y2; } Rects[] = {{5, 5, 4, 9}, {5, 9, 9, 8}, {200, 200, 1, 1}, {32767, 5, -32768, 5}};
    TLifeGrid grid;
    std::mt19937 random(3);
    SowSoup(grid, random, 0.4);
    // Fills the scratch plane with live cells, so that an operation wiping or mirroring it would
    // show in the full snapshot.
    grid.CopyRegion(At(1, 1), At(253, 253));
    const TGridSnapshot before = Snapshot(grid);
    for (const auto& rect : Rects) {
        SCOPED_TRACE(testing::Message() << "(" << rect.X1 << ", " << rect.Y1 << ")..(" << rect.X2 << ", " << rect.Y2 << ")");
        const uint32_t p1 = At(rect.X1, rect.Y1), p2 = At(rect.X2, rect.Y2);
        grid.CutRegion(p1, p2);
        grid.CopyRegion(p1, p2);
        grid.FlipHorizontal(p1, p2);
        grid.FlipVertical(p1, p2);
        grid.RotateRegion(p1, p2);
        grid.ClearRegion(p1, p2);
        grid.PasteRegion(p1, p2, 10, 10);
        EXPECT_EQ(Snapshot(grid), before);
    }
}
