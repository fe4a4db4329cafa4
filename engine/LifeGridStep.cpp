// LifeGridStep.cpp - one generation of Conway's Life on the torus, tallied in place in the cell bytes.
#include "LifeGrid.h"

#include <algorithm>
#include <array>

namespace {

// What a byte becomes in the rule pass. Its low nibble is the tally of the 3 by 3 block around the
// cell, the cell itself included, so a live cell survives on 3 or 4 and a dead one is born on 3.
constexpr std::array<uint8_t, 256> MakeRuleTable()
{
    std::array<uint8_t, 256> next{};
    for (int byte = 0; byte < 256; ++byte) {
        const int age = byte >> 4;
        const int tally = byte & 0x0F;
        if (age == 0)
            next[byte] = tally == 3 ? 0x10 : 0;
        else if (tally == 3 || tally == 4)
            next[byte] = uint8_t(std::min(age + 1, 7) << 4);
    }
    return next;
}
constexpr std::array<uint8_t, 256> RuleTable = MakeRuleTable();

struct TArea {
    int Left, Top, Right, Bottom;
};

void AddBlock(uint8_t* cells, int x, int y)
{
    for (int row = y - 1; row <= y + 1; ++row) {
        uint8_t* left = cells + CellIndex(x - 1, row);
        ++left[0];
        ++left[1];
        ++left[2];
    }
}

// A byte gets at most nine direct tallies, so a dead byte stays below 16 and still reads as dead
// while the pass goes on, and a live byte keeps its age.
void CountPass(TLifeGrid& grid)
{
    for (int y = grid.BoxTop; y <= grid.BoxBottom; ++y) {
        if (grid.RowCount[y] == 0)
            continue;
        const uint8_t* row = grid.Cells + CellIndex(0, y);
        for (int x = grid.BoxLeft; x <= grid.BoxRight; ++x) {
            if (row[x] >= 16)
                AddBlock(grid.Cells, x, y);
        }
    }
}

// The border rows are folded too, so a tally in a border corner travels along its row here and
// into the opposite corner of the universe with the row fold. On a torus one column wide both
// border columns land on column 1, which is right: that column is its own left and right neighbour.
void FoldColumns(uint8_t* cells, int width, int height)
{
    for (int y = 0; y <= height + 1; ++y) {
        uint8_t* row = cells + CellIndex(0, y);
        row[1] += row[width + 1];
        row[width] += row[0];
        row[width + 1] = 0;
        row[0] = 0;
    }
}

void FoldRows(uint8_t* cells, int width, int height)
{
    uint8_t* above = cells + CellIndex(0, 0);
    uint8_t* first = cells + CellIndex(0, 1);
    uint8_t* last = cells + CellIndex(0, height);
    uint8_t* below = cells + CellIndex(0, height + 1);
    for (int x = 0; x <= width + 1; ++x) {
        first[x] += below[x];
        last[x] += above[x];
        below[x] = 0;
        above[x] = 0;
    }
}

void RulePass(TLifeGrid& grid, const TArea& area)
{
    for (int y = area.Top; y <= area.Bottom; ++y) {
        uint8_t* row = grid.Cells + CellIndex(0, y);
        for (int x = area.Left; x <= area.Right; ++x) {
            const uint8_t before = row[x];
            const uint8_t after = RuleTable[before];
            row[x] = after;
            if ((before >= 16) == (after >= 16))
                continue;
            const int change = after >= 16 ? 1 : -1;
            grid.ColCount[x] += change;
            grid.RowCount[y] += change;
            grid.Population += change;
        }
    }
}

}

void TLifeGrid::Step()
{
    if (Population == 0)
        return;
    const int width = MaxX();
    const int height = MaxY();
    // Both tests use the box before the step: tallies reach one line beyond it, so only a box on
    // an edge puts any into the border, and only then must the rule pass cover the whole span.
    const bool wrapsX = BoxLeft <= 1 || BoxRight >= width;
    const bool wrapsY = BoxTop <= 1 || BoxBottom >= height;
    CountPass(*this);
    if (wrapsX)
        FoldColumns(Cells, width, height);
    if (wrapsY)
        FoldRows(Cells, width, height);
    TArea area{BoxLeft - 1, BoxTop - 1, BoxRight + 1, BoxBottom + 1};
    if (wrapsX) {
        area.Left = 1;
        area.Right = width;
    }
    if (wrapsY) {
        area.Top = 1;
        area.Bottom = height;
    }
    RulePass(*this, area);
    RecomputeBox();
    ++Generation;
}
