// LifeGridShift.cpp - moving the whole pattern without wrapping, and cutting it to a size.
#include "LifeGrid.h"

#include <algorithm>

// Distances are worked out in int: in 16 bits a long request such as BoxRight + 32767 would
// wrap negative, pass the edge test and send the copy far off the plane.

void TLifeGrid::ShiftLeft(int16_t n)
{
    if (n <= 0 || Population == 0 || BoxLeft <= 1)
        return;
    MoveColumns(-std::min<int>(n, BoxLeft - 1));
}

void TLifeGrid::ShiftRight(int16_t n)
{
    if (n <= 0 || Population == 0 || BoxRight >= MaxX())
        return;
    MoveColumns(std::min<int>(n, MaxX() - BoxRight));
}

void TLifeGrid::ShiftUp(int16_t n)
{
    if (n <= 0 || Population == 0 || BoxTop <= 1)
        return;
    MoveRows(-std::min<int>(n, BoxTop - 1));
}

void TLifeGrid::ShiftDown(int16_t n)
{
    if (n <= 0 || Population == 0 || BoxBottom >= MaxY())
        return;
    MoveRows(std::min<int>(n, MaxY() - BoxBottom));
}

// Columns are taken starting at the side the pattern moves towards, so each destination is either
// outside the box, where everything is 0, or a column already moved and cleared: plain copies do.
void TLifeGrid::MoveColumns(int d)
{
    const int first = d < 0 ? BoxLeft : BoxRight;
    const int last = d < 0 ? BoxRight : BoxLeft;
    const int step = d < 0 ? 1 : -1;
    for (int x = first;; x += step) {
        ColCount[x + d] = ColCount[x];
        ColCount[x] = 0;
        for (int y = BoxTop; y <= BoxBottom; ++y) {
            Cells[CellIndex(x + d, y)] = Cells[CellIndex(x, y)];
            Cells[CellIndex(x, y)] = 0;
        }
        if (x == last)
            break;
    }
    BoxLeft = int16_t(BoxLeft + d);
    BoxRight = int16_t(BoxRight + d);
}

void TLifeGrid::MoveRows(int d)
{
    const int first = d < 0 ? BoxTop : BoxBottom;
    const int last = d < 0 ? BoxBottom : BoxTop;
    const int step = d < 0 ? 1 : -1;
    for (int y = first;; y += step) {
        RowCount[y + d] = RowCount[y];
        RowCount[y] = 0;
        for (int x = BoxLeft; x <= BoxRight; ++x) {
            Cells[CellIndex(x, y + d)] = Cells[CellIndex(x, y)];
            Cells[CellIndex(x, y)] = 0;
        }
        if (y == last)
            break;
    }
    BoxTop = int16_t(BoxTop + d);
    BoxBottom = int16_t(BoxBottom + d);
}

void TLifeGrid::Truncate(int16_t cols, int16_t rows)
{
    Truncated = 0;
    if (cols < 1 || rows < 1 || Population == 0)
        return;
    // The scan runs to 253 whatever the torus size, to catch cells a load set beyond it. The
    // row scan stops at column 253 as well: a wider request would run into the next plane row.
    const int keptCols = std::min<int>(cols, GridMax);
    for (int x = cols + 1; x <= GridMax; ++x) {
        for (int y = 1; y <= GridMax; ++y) {
            if (KillCell(x, y))
                Truncated = 1;
        }
    }
    for (int y = rows + 1; y <= GridMax; ++y) {
        for (int x = 1; x <= keptCols; ++x) {
            if (KillCell(x, y))
                Truncated = 1;
        }
    }
    RecomputeBox();
}

void TLifeGrid::MoveToCorner()
{
    ShiftLeft(int16_t(BoxLeft - 1));
    ShiftUp(int16_t(BoxTop - 1));
}

void TLifeGrid::CenterIn(int16_t cols, int16_t rows)
{
    // Integer division truncates toward zero, so an odd spare column goes to the left.
    ShiftRight(int16_t((cols - BoxRight + 1) / 2));
    ShiftDown(int16_t((rows - BoxBottom + 1) / 2));
}
