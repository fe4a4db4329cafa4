// LifeGridRegion.cpp - rectangle operations between the live plane and the scratch plane.
#include "LifeGrid.h"

#include <algorithm>

// Corners come from outside and are not trusted: every loop runs only over positions inside
// columns and rows 1..253, reads of either plane outside that range see a dead cell, and a
// rectangle with x2 < x1 or y2 < y1 is empty. Arithmetic on corners is done in int, where
// x2 - x1 cannot overflow.

namespace {

struct TRect {
    int Left, Top, Right, Bottom;
};

TRect Corners(uint32_t p1, uint32_t p2) { return {PointX(p1), PointY(p1), PointX(p2), PointY(p2)}; }

TRect OnPlane(const TRect& rect)
{
    return {std::max(rect.Left, 1), std::max(rect.Top, 1), std::min(rect.Right, int(GridMax)),
            std::min(rect.Bottom, int(GridMax))};
}

uint8_t ByteAt(const uint8_t* plane, int x, int y) { return OnPlaneInterior(x, y) ? plane[CellIndex(x, y)] : 0; }

}

void TLifeGrid::CutRegion(uint32_t p1, uint32_t p2)
{
    const TRect rect = OnPlane(Corners(p1, p2));
    for (int x = rect.Left; x <= rect.Right; ++x) {
        for (int y = rect.Top; y <= rect.Bottom; ++y) {
            Scratch[CellIndex(x, y)] = Cells[CellIndex(x, y)];
            KillCell(x, y);
        }
    }
    RecomputeBox();
}

void TLifeGrid::CopyRegion(uint32_t p1, uint32_t p2)
{
    const TRect rect = OnPlane(Corners(p1, p2));
    for (int y = rect.Top; y <= rect.Bottom; ++y) {
        for (int x = rect.Left; x <= rect.Right; ++x)
            Scratch[CellIndex(x, y)] = Cells[CellIndex(x, y)];
    }
}

// Each scratch byte takes the live byte at its mirror position, so the mirror axis stays the
// middle of the rectangle asked for, even when part of that rectangle is off the plane.
void TLifeGrid::FlipHorizontal(uint32_t p1, uint32_t p2)
{
    const TRect asked = Corners(p1, p2);
    const TRect rect = OnPlane(asked);
    for (int y = rect.Top; y <= rect.Bottom; ++y) {
        for (int x = rect.Left; x <= rect.Right; ++x)
            Scratch[CellIndex(x, y)] = ByteAt(Cells, asked.Left + asked.Right - x, y);
    }
}

void TLifeGrid::FlipVertical(uint32_t p1, uint32_t p2)
{
    const TRect asked = Corners(p1, p2);
    const TRect rect = OnPlane(asked);
    for (int y = rect.Top; y <= rect.Bottom; ++y) {
        for (int x = rect.Left; x <= rect.Right; ++x)
            Scratch[CellIndex(x, y)] = ByteAt(Cells, x, asked.Top + asked.Bottom - y);
    }
}

void TLifeGrid::RotateRegion(uint32_t p1, uint32_t p2)
{
    const TRect source = Corners(p1, p2);
    // The turned block is as wide as the source is tall and as tall as it is wide, less what
    // would lie beyond the torus; its column i is the source's row y2 - i, read left to right.
    const int across = std::min(source.Bottom - source.Top, MaxX() - source.Left);
    const int down = std::min(source.Right - source.Left, MaxY() - source.Top);
    const TRect block{source.Left, source.Top, source.Left + across, source.Top + down};
    const TRect written = OnPlane(block);
    for (int y = written.Top; y <= written.Bottom; ++y) {
        for (int x = written.Left; x <= written.Right; ++x) {
            const int j = y - source.Top;
            const int i = x - source.Left;
            Scratch[CellIndex(x, y)] = ByteAt(Cells, source.Left + j, source.Bottom - i);
        }
    }
    ClearRegion(p1, p2);
    // The block's corners lie within the source's x1..253 and y1..253 whenever it is not empty,
    // so they survive packing into 16 bits.
    if (across >= 0 && down >= 0)
        PasteRegion(p1, MakePoint(int16_t(block.Right), int16_t(block.Bottom)), int16_t(block.Left),
                    int16_t(block.Top));
}

void TLifeGrid::ClearRegion(uint32_t p1, uint32_t p2)
{
    const TRect rect = OnPlane(Corners(p1, p2));
    for (int y = rect.Top; y <= rect.Bottom; ++y) {
        for (int x = rect.Left; x <= rect.Right; ++x)
            KillCell(x, y);
    }
    RecomputeBox();
}

// Only the right and bottom edges of the torus clip a block the caller placed inside it; a target
// corner left of column 1 or above row 1 loses the part that would lie off the torus as well.
void TLifeGrid::PasteRegion(uint32_t p1, uint32_t p2, int16_t tx, int16_t ty)
{
    const TRect source = Corners(p1, p2);
    const int right = tx + std::min(source.Right - source.Left, MaxX() - tx);
    const int bottom = ty + std::min(source.Bottom - source.Top, MaxY() - ty);
    for (int y = std::max<int>(ty, 1); y <= bottom; ++y) {
        for (int x = std::max<int>(tx, 1); x <= right; ++x) {
            const uint8_t block = ByteAt(Scratch, source.Left + x - tx, source.Top + y - ty);
            uint8_t& target = Cells[CellIndex(x, y)];
            if (block == 0) {
                KillCell(x, y);
                continue;
            }
            if (target == 0) {
                ++ColCount[x];
                ++RowCount[y];
                ++Population;
            }
            target = block;
        }
    }
    RecomputeBox();
}
