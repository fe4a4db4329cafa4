// LifeGrid.cpp - construction of the grid and the bookkeeping of single cells, counts and box.
#include "LifeGrid.h"
#include "StepRows.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint8_t NewbornByte = 0x10;
constexpr int16_t EmptyBoxLow = 255;
constexpr int16_t EmptyBoxHigh = 0;

}

TLifeGrid::TLifeGrid()
{
    // The first plane is held until the second exists, so a failed allocation leaks nothing (the
    // step's rows are a member, freed by themselves).
    StepRows = std::make_unique<TStepRows>();
    std::unique_ptr<uint8_t[]> cells(new uint8_t[PlaneBytes]());
    Scratch = new uint8_t[PlaneBytes]();
    Cells = cells.release();
    std::fill(std::begin(RowCount), std::end(RowCount), int16_t(0));
    std::fill(std::begin(ColCount), std::end(ColCount), int16_t(0));
}

TLifeGrid::~TLifeGrid()
{
    // StepRows goes by itself; its type is complete here.
    delete[] Cells;
    delete[] Scratch;
}

int TLifeGrid::MaxX() const { return std::clamp<int>(Width, 1, GridMax); }
int TLifeGrid::MaxY() const { return std::clamp<int>(Height, 1, GridMax); }

void TLifeGrid::SetCell(int16_t x, int16_t y)
{
    // A plane row has room for columns 0..254 and the tables for indices 0..254, and 0 and 254
    // are border; anything else would land in another row or outside the grid altogether.
    if (!OnPlaneInterior(x, y))
        return;
    uint8_t& cell = Cells[CellIndex(x, y)];
    if (cell >= 16)
        return;
    cell = NewbornByte;
    BoxLeft = std::min(BoxLeft, x);
    BoxRight = std::max(BoxRight, x);
    BoxTop = std::min(BoxTop, y);
    BoxBottom = std::max(BoxBottom, y);
    ++ColCount[x];
    ++RowCount[y];
    ++Population;
}

void TLifeGrid::ClearCell(int16_t x, int16_t y)
{
    if (!OnPlaneInterior(x, y))
        return;
    if (KillCell(x, y))
        RecomputeBox();
}

bool TLifeGrid::KillCell(int x, int y)
{
    uint8_t& cell = Cells[CellIndex(x, y)];
    if (cell == 0)
        return false;
    cell = 0;
    --ColCount[x];
    --RowCount[y];
    --Population;
    return true;
}

void TLifeGrid::RecomputeBox()
{
    // The sentinels sit beyond every real coordinate, so the first counted line sets both edges.
    BoxLeft = BoxTop = EmptyBoxLow;
    BoxRight = BoxBottom = EmptyBoxHigh;
    for (int16_t x = 1; x <= MaxX(); ++x) {
        if (ColCount[x] == 0)
            continue;
        BoxLeft = std::min(BoxLeft, x);
        BoxRight = std::max(BoxRight, x);
    }
    for (int16_t y = 1; y <= MaxY(); ++y) {
        if (RowCount[y] == 0)
            continue;
        BoxTop = std::min(BoxTop, y);
        BoxBottom = std::max(BoxBottom, y);
    }
}

void TLifeGrid::Reset()
{
    std::memset(Cells, 0, PlaneBytes);
    std::fill(std::begin(RowCount), std::end(RowCount), int16_t(0));
    std::fill(std::begin(ColCount), std::end(ColCount), int16_t(0));
    BoxLeft = BoxTop = EmptyBoxLow;
    BoxRight = BoxBottom = EmptyBoxHigh;
    Population = 0;
    Generation = 0;
}
