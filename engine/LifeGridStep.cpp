// LifeGridStep.cpp - one generation of the grid's rule on the torus: cells packed into bits, full-adder logic on whole rows, ages written back.
#include "LifeGrid.h"
#include "RowPacking.h"
#include "RuleLogic.h"
#include "StepRows.h"

#include <algorithm>
#include <cstring>

using namespace LifeStep;

// The result is exactly that of tallying each cell's eight neighbours with positions taken modulo
// the torus size: ghost bits and ghost rows stand where those positions wrap, so on a torus one or
// two cells across a cell meets the same neighbour once for each direction it lies in. Only the
// area the step must cover is worked out and written back, and the counts, the population and the
// box come from the same bits, with no scan of the plane.

namespace {

struct TArea {
    int Left, Top, Right, Bottom;
    bool WrapsX, WrapsY;
};

// Every live cell lies in the box, so only cells within one line of it can change; across a seam
// that line is the far edge of the torus, so a box on an edge widens the area to the whole span.
TArea StepArea(const TLifeGrid& grid, int width, int height)
{
    TArea area{grid.BoxLeft - 1, grid.BoxTop - 1, grid.BoxRight + 1, grid.BoxBottom + 1, false, false};
    area.WrapsX = area.Left < 1 || area.Right > width;
    area.WrapsY = area.Top < 1 || area.Bottom > height;
    if (area.WrapsX) {
        area.Left = 1;
        area.Right = width;
    }
    if (area.WrapsY) {
        area.Top = 1;
        area.Bottom = height;
    }
    return area;
}

bool BitAt(const uint16_t* chunks, int x) { return (chunks[x / ChunkCells] >> (x % ChunkCells)) & 1u; }
void SetBit(uint16_t* chunks, int x) { chunks[x / ChunkCells] = uint16_t(chunks[x / ChunkCells] | (1u << (x % ChunkCells))); }

// Column 0 stands for column Width and column Width + 1 for column 1, so the row shifts bring the
// edge cells their neighbours from across the seam.
void AddGhostColumns(uint16_t* chunks, int width)
{
    if (BitAt(chunks, width))
        SetBit(chunks, 0);
    if (BitAt(chunks, 1))
        SetBit(chunks, width + 1);
}

// Packs the box's rows that hold cells, with their ghost columns, then the ghost rows. Rows of the
// area outside the box only get their flags cleared.
void PackBox(const TLifeGrid& grid, TStepRows& rows, const TArea& area, int width, int height)
{
    std::fill(rows.Live + area.Top - 1, rows.Live + area.Bottom + 2, false);
    const int first = grid.BoxLeft / ChunkCells;
    const int last = grid.BoxRight / ChunkCells;
    for (int y = grid.BoxTop; y <= grid.BoxBottom; ++y) {
        if (grid.RowCount[y] == 0)
            continue;
        // Chunk 15 ends on byte 255 of the row, which is the next row's border byte and so 0;
        // for row 253 that is still inside the plane.
        uint16_t chunks[RowChunks] = {};
        PackChunks(grid.Cells + CellIndex(0, y), first, last, chunks);
        if (area.WrapsX)
            AddGhostColumns(chunks, width);
        rows.Rows[y] = LoadChunks(chunks);
        rows.Live[y] = true;
    }
    if (!area.WrapsY)
        return;
    // Ghost columns are in place first, so the ghost rows carry the corners across both seams.
    // On a torus one row high both ghost rows are row 1 itself.
    rows.Rows[0] = rows.Rows[height];
    rows.Live[0] = rows.Live[height];
    rows.Rows[height + 1] = rows.Rows[1];
    rows.Live[height + 1] = rows.Live[1];
}

TRowSums SumsAt(const TStepRows& rows, int y) { return rows.Live[y] ? SumsOf(rows.Rows[y]) : ZeroSums(); }

/// What the new generation amounts to: its population, rows top..bottom and the columns it holds.
struct TNewCells {
    int Population = 0;
    int Top = -1, Bottom = -1;
    TBitRow Columns = ZeroRow();
};

// Rewrites row y of the plane from its next bits and takes its counts; a row empty before and
// after needs nothing. Old and new cells lie within the area's columns, so the chunks written are
// the area's.
void WriteBackRow(TLifeGrid& grid, TStepRows& rows, int y, const TBitRow& next, TNewCells& cells)
{
    if (!rows.Live[y] && IsZero(next))
        return;
    // Only chunks with a cell before or after can change: the others are 0 and stay so. The
    // ghost columns are no cells of this row.
    const TBitRow old = rows.Live[y] ? rows.Rows[y] & rows.TorusMask : ZeroRow();
    uint16_t chunks[RowChunks];
    StoreChunks(next, chunks);
    const int count = WriteBackChunks(grid.Cells + CellIndex(0, y), chunks, ChunksInUse(next | old), rows.ColumnTally);
    grid.RowCount[y] = int16_t(count);
    if (count == 0)
        return;
    cells.Population += count;
    if (cells.Top < 0)
        cells.Top = y;
    cells.Bottom = y;
    cells.Columns = cells.Columns | next;
}

// Each row's sums are made once, as the row below, and reused as it moves up. A row with no live
// cell in it or beside it stays empty and is skipped.
template <class TLogic>
TNewCells NextGeneration(TLifeGrid& grid, TStepRows& rows, const TArea& area, const TLogic& logic)
{
    TNewCells cells;
    TRowSums above = SumsAt(rows, area.Top - 1);
    TRowSums here = SumsAt(rows, area.Top);
    for (int y = area.Top; y <= area.Bottom; ++y) {
        const TRowSums below = SumsAt(rows, y + 1);
        if (rows.Live[y - 1] || rows.Live[y] || rows.Live[y + 1]) {
            const TBitRow alive = rows.Live[y] ? rows.Rows[y] : ZeroRow();
            // The mask drops what the ghost columns and anything beyond the torus worked out.
            const TBitRow next = logic.Next(CountNeighbours(above, here, below), alive) & rows.TorusMask;
            WriteBackRow(grid, rows, y, next, cells);
        }
        above = here;
        here = below;
    }
    return cells;
}

// Outside the area every column was empty and stays so; inside, the tally holds the new counts.
void TakeColumnCounts(TLifeGrid& grid, const TStepRows& rows, const TArea& area)
{
    for (int x = area.Left; x <= area.Right; ++x)
        grid.ColCount[x] = rows.ColumnTally[x];
}

void ClearColumnTally(TStepRows& rows, const TArea& area)
{
    const int first = area.Left / ChunkCells * ChunkCells;
    const int end = (area.Right / ChunkCells + 1) * ChunkCells;
    std::memset(rows.ColumnTally + first, 0, size_t(end - first));
}

}

void TLifeGrid::Step()
{
    if (Population == 0)
        return;
    const int width = MaxX();
    const int height = MaxY();
    // With cells, a grid that keeps its invariants has its box on the torus; one that does not
    // is left alone rather than stepped off the plane.
    if (BoxLeft < 1 || BoxLeft > BoxRight || BoxRight > width || BoxTop < 1 || BoxTop > BoxBottom || BoxBottom > height)
        return;
    TStepRows& rows = *StepRows;
    if (rows.MaskWidth != width) {
        rows.TorusMask = ColumnSpan(1, width);
        rows.MaskWidth = width;
    }
    const TArea area = StepArea(*this, width, height);
    PackBox(*this, rows, area, width, height);
    ClearColumnTally(rows, area);
    // Conway's rule has logic of its own, three operations instead of a line for every count; a
    // rule that is Conway's but for birth on 0 takes the general logic, which leaves that bit out.
    const TNewCells cells = IsConway(Rule) ? NextGeneration(*this, rows, area, TConwayLogic{})
                                           : NextGeneration(*this, rows, area, TAnyRuleLogic(Rule));
    TakeColumnCounts(*this, rows, area);
    Population = uint16_t(cells.Population);
    if (cells.Population == 0) {
        BoxLeft = BoxTop = 255;
        BoxRight = BoxBottom = 0;
    } else {
        BoxLeft = int16_t(LowestColumn(cells.Columns));
        BoxRight = int16_t(HighestColumn(cells.Columns));
        BoxTop = int16_t(cells.Top);
        BoxBottom = int16_t(cells.Bottom);
    }
    ++Generation;
}
