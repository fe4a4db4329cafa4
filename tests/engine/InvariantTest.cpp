// InvariantTest.cpp - random sequences of every grid operation, the invariants checked after each one.
#include "GridTestSupport.h"

#include <sstream>

namespace {

// Picks arguments the way the program's callers do most of the time, and now and then the way
// a careless one might, so the operations meet both.
class TRandomEditor {
public:
    explicit TRandomEditor(unsigned seed) : Random(seed) {}

    // Applies one random operation and says what it did.
    std::string Apply(TLifeGrid& grid)
    {
        std::ostringstream did;
        const int choice = Pick(0, 9);
        if (choice == 0)
            EditCells(grid, did);
        else if (choice <= 2)
            StepSome(grid, did);
        else if (choice == 3)
            Shift(grid, did);
        else if (choice <= 5)
            Region(grid, did);
        else if (choice == 6)
            Resize(grid, did);
        else if (choice == 7)
            Load(grid, did);
        else if (choice == 8)
            Centre(grid, did);
        else
            Truncate(grid, did);
        return did.str();
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(Random); }

    // A coordinate on the torus mostly, anything a 16-bit value holds sometimes.
    int16_t Coordinate(int side)
    {
        if (Chance(0.9))
            return int16_t(Pick(1, side));
        return int16_t(Chance(0.5) ? Pick(-3, 257) : Pick(-32768, 32767));
    }

    // A cell on the torus mostly, off the plane's columns and rows 1..253 sometimes. (Cells on the
    // plane beyond the torus are legal only until the Truncate of a load, which Load does.)
    int16_t CellCoordinate(int side)
    {
        if (Chance(0.9))
            return int16_t(Pick(1, side));
        return int16_t(Chance(0.5) ? Pick(-32768, 0) : Pick(254, 32767));
    }

    void EditCells(TLifeGrid& grid, std::ostringstream& did)
    {
        const bool set = Chance(0.7);
        did << (set ? "SetCell" : "ClearCell") << " x20";
        for (int i = 0; i < 20; ++i) {
            const int16_t x = CellCoordinate(grid.Width), y = CellCoordinate(grid.Height);
            set ? grid.SetCell(x, y) : grid.ClearCell(x, y);
        }
    }

    void StepSome(TLifeGrid& grid, std::ostringstream& did)
    {
        const int steps = Pick(1, 5);
        did << "Step x" << steps;
        for (int i = 0; i < steps; ++i)
            grid.Step();
    }

    void Shift(TLifeGrid& grid, std::ostringstream& did)
    {
        const int16_t n = int16_t(Chance(0.9) ? Pick(-2, 30) : Pick(-32768, 32767));
        const int direction = Pick(0, 3);
        did << "Shift " << direction << " by " << n;
        const auto shifts = {&TLifeGrid::ShiftLeft, &TLifeGrid::ShiftRight, &TLifeGrid::ShiftUp, &TLifeGrid::ShiftDown};
        const uint16_t population = grid.Population;
        (grid.*(shifts.begin()[direction]))(n);
        EXPECT_EQ(grid.Population, population);
    }

    void Region(TLifeGrid& grid, std::ostringstream& did)
    {
        const int16_t x1 = Coordinate(grid.Width), y1 = Coordinate(grid.Height);
        const int16_t x2 = Chance(0.9) ? int16_t(Pick(x1, std::max<int>(x1, grid.Width))) : Coordinate(grid.Width);
        const int16_t y2 = Chance(0.9) ? int16_t(Pick(y1, std::max<int>(y1, grid.Height))) : Coordinate(grid.Height);
        const uint32_t p1 = MakePoint(x1, y1), p2 = MakePoint(x2, y2);
        const int operation = Pick(0, 6);
        did << "region operation " << operation << " on (" << x1 << ", " << y1 << ")..(" << x2 << ", " << y2 << ")";
        switch (operation) {
        case 0: grid.CutRegion(p1, p2); break;
        case 1: grid.CopyRegion(p1, p2); break;
        case 2: grid.FlipHorizontal(p1, p2); grid.PasteRegion(p1, p2, x1, y1); break;
        case 3: grid.FlipVertical(p1, p2); grid.PasteRegion(p1, p2, x1, y1); break;
        case 4: grid.RotateRegion(p1, p2); break;
        case 5: grid.ClearRegion(p1, p2); break;
        default: grid.PasteRegion(p1, p2, Coordinate(grid.Width), Coordinate(grid.Height)); break;
        }
    }

    void Resize(TLifeGrid& grid, std::ostringstream& did)
    {
        const int16_t cols = int16_t(Chance(0.5) ? Pick(1, 12) : Pick(1, GridMax));
        const int16_t rows = int16_t(Chance(0.5) ? Pick(1, 12) : Pick(1, GridMax));
        did << "fit to " << cols << " x " << rows;
        FitLikeTheWindow(grid, cols, rows);
    }

    // Sets cells anywhere on the plane, as a pattern file may, then cuts and centres them.
    void Load(TLifeGrid& grid, std::ostringstream& did)
    {
        did << "load";
        grid.Reset();
        const int cells = Pick(0, 400);
        for (int i = 0; i < cells; ++i)
            grid.SetCell(int16_t(Pick(1, Pick(1, GridMax))), int16_t(Pick(1, Pick(1, GridMax))));
        grid.Truncate(grid.Width, grid.Height);
        grid.Truncated = 0;
        Centre(grid, did);
    }

    void Centre(TLifeGrid& grid, std::ostringstream& did)
    {
        did << " centre";
        const uint16_t population = grid.Population;
        grid.MoveToCorner();
        grid.CenterIn(grid.Width, grid.Height);
        EXPECT_EQ(grid.Population, population);
    }

    void Truncate(TLifeGrid& grid, std::ostringstream& did)
    {
        const int16_t cols = int16_t(Pick(-1, 260)), rows = int16_t(Pick(-1, 260));
        did << "Truncate(" << cols << ", " << rows << ")";
        grid.Truncate(cols, rows);
    }

    std::mt19937 Random;
};

}

TEST(LifeGrid, RandomOperationsKeepTheInvariants)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TRandomEditor editor(seed);
        std::mt19937 random(seed);
        TLifeGrid grid;
        for (int i = 0; i < 300; ++i) {
            if (grid.Population < 50)
                SowSoup(grid, random, 0.2);
            const std::string did = editor.Apply(grid);
            ASSERT_TRUE(HoldsInvariants(grid)) << "operation " << i << ": " << did;
        }
    }
}
