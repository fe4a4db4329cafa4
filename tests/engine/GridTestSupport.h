// GridTestSupport.h - grids from small pictures and back, whole-grid snapshots, rules from text, and the invariant checker.
#pragma once

#include "LifeGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

/// A picture of cells, one string per row: '.' dead, 'O' live with age 1, '1'..'7' live with that age.
using TPicture = std::vector<std::string>;

/// Sets the picture's live cells with its top-left character on (left, top); Width and Height are
/// left alone, and cells already live stay live.
inline void PlacePicture(TLifeGrid& grid, int left, int top, const TPicture& picture)
{
    for (size_t row = 0; row < picture.size(); ++row) {
        for (size_t col = 0; col < picture[row].size(); ++col) {
            const char mark = picture[row][col];
            if (mark == '.')
                continue;
            const int x = left + int(col);
            const int y = top + int(row);
            grid.SetCell(int16_t(x), int16_t(y));
            if (mark >= '1' && mark <= '7')
                grid.Cells[CellIndex(x, y)] = uint8_t((mark - '0') << 4);
        }
    }
}

/// Empties the grid, makes the torus exactly as large as the picture and sets its cells.
inline void PlaceOnTorus(TLifeGrid& grid, const TPicture& picture)
{
    grid.Reset();
    size_t width = 0;
    for (const std::string& row : picture)
        width = std::max(width, row.size());
    grid.Width = int16_t(width);
    grid.Height = int16_t(picture.size());
    PlacePicture(grid, 1, 1, picture);
}

/// The rectangle left..right by top..bottom of a plane as a picture: 'O' for live cells, or their ages.
inline TPicture PlanePicture(const uint8_t* plane, int left, int top, int right, int bottom, bool withAges)
{
    TPicture picture;
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x) {
            const uint8_t cell = plane[CellIndex(x, y)];
            row += cell == 0 ? '.' : withAges ? char('0' + (cell >> 4)) : 'O';
        }
        picture.push_back(row);
    }
    return picture;
}

inline TPicture PictureOf(const TLifeGrid& grid, int left, int top, int right, int bottom,
                          bool withAges = false)
{
    return PlanePicture(grid.Cells, left, top, right, bottom, withAges);
}

inline TPicture ScratchPictureOf(const TLifeGrid& grid, int left, int top, int right, int bottom,
                                 bool withAges = false)
{
    return PlanePicture(grid.Scratch, left, top, right, bottom, withAges);
}

/// The whole torus, 1..Width by 1..Height.
inline TPicture Picture(const TLifeGrid& grid) { return PictureOf(grid, 1, 1, grid.Width, grid.Height); }
inline TPicture AgePicture(const TLifeGrid& grid)
{
    return PictureOf(grid, 1, 1, grid.Width, grid.Height, true);
}

/// Sets random cells of the torus with random ages 1..7, each position live with the given chance.
inline void SowSoup(TLifeGrid& grid, std::mt19937& random, double density)
{
    std::bernoulli_distribution live(density);
    std::uniform_int_distribution<int> age(1, 7);
    for (int y = 1; y <= grid.Height; ++y) {
        for (int x = 1; x <= grid.Width; ++x) {
            if (!live(random))
                continue;
            grid.SetCell(int16_t(x), int16_t(y));
            grid.Cells[CellIndex(x, y)] = uint8_t(age(random) << 4);
        }
    }
}

/// Fits the pattern to a new cols x rows torus the way the window's layout does; returns whether
/// Truncate removed any cell, with Truncated itself put back to 0 as the window does.
inline bool FitLikeTheWindow(TLifeGrid& grid, int16_t cols, int16_t rows)
{
    grid.MoveToCorner();
    grid.Truncate(cols, rows);
    const bool truncated = grid.Truncated == 1;
    grid.Truncated = 0;
    grid.Width = cols;
    grid.Height = rows;
    grid.CenterIn(cols, rows);
    return truncated;
}

/// The rule a text names, which must be well formed.
inline TLifeRule RuleFrom(const char* text)
{
    TLifeRule rule = ConwayRule;
    EXPECT_EQ(ParseRule(text, rule), TRuleStatus::Ok) << text;
    return rule;
}

struct TBox {
    int Left, Top, Right, Bottom;
    bool operator==(const TBox&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const TBox& box)
{
    return out << "(" << box.Left << ", " << box.Top << ")..(" << box.Right << ", " << box.Bottom << ")";
}
inline TBox BoxOf(const TLifeGrid& grid) { return {grid.BoxLeft, grid.BoxTop, grid.BoxRight, grid.BoxBottom}; }
constexpr TBox EmptyBox{255, 255, 0, 0};

/// Every byte and field of a grid, to show that an operation changed nothing at all.
struct TGridSnapshot {
    std::vector<uint8_t> Cells, Scratch;
    std::vector<int16_t> RowCount, ColCount;
    std::vector<int64_t> Fields;
    bool operator==(const TGridSnapshot&) const = default;
};

inline TGridSnapshot Snapshot(const TLifeGrid& grid)
{
    return {{grid.Cells, grid.Cells + PlaneBytes},
            {grid.Scratch, grid.Scratch + PlaneBytes},
            {std::begin(grid.RowCount), std::end(grid.RowCount)},
            {std::begin(grid.ColCount), std::end(grid.ColCount)},
            {grid.Width, grid.Height, grid.BoxLeft, grid.BoxTop, grid.BoxRight, grid.BoxBottom,
             grid.Population, grid.Generation, grid.Truncated}};
}

namespace GridTestDetail {

inline bool OnBorder(int x, int y) { return x == 0 || y == 0 || x == PlaneSide - 1 || y == PlaneSide - 1; }

inline bool WellFormed(int byte) { return (byte & 0x0F) == 0 && byte <= 0x70; }

// Every byte is 0 or a live cell with no tally, and live cells lie on the torus; the scratch
// plane's border is never written. Counts the live cells line by line on the way.
inline ::testing::AssertionResult ScanPlanes(const TLifeGrid& grid, int* rows, int* cols, TBox& box)
{
    for (int y = 0; y < PlaneSide; ++y) {
        const uint8_t* cells = grid.Cells + CellIndex(0, y);
        const uint8_t* kept = grid.Scratch + CellIndex(0, y);
        for (int x = 0; x < PlaneSide; ++x) {
            if (!WellFormed(kept[x]) || (kept[x] != 0 && OnBorder(x, y)))
                return ::testing::AssertionFailure() << "scratch byte " << int(kept[x]) << " at (" << x << ", " << y << ")";
            if (cells[x] == 0)
                continue;
            if (!WellFormed(cells[x]) || x < 1 || x > grid.Width || y < 1 || y > grid.Height)
                return ::testing::AssertionFailure() << "live byte " << int(cells[x]) << " at (" << x << ", " << y << ")";
            ++rows[y];
            ++cols[x];
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x), std::max(box.Bottom, y)};
        }
    }
    return ::testing::AssertionSuccess();
}

// Compares the counts of the plane with the tables, the population and the box.
inline ::testing::AssertionResult CountsAgree(const TLifeGrid& grid, const int* rows, const int* cols, const TBox& box)
{
    int total = 0;
    for (int i = 0; i < PlaneSide; ++i) {
        if (rows[i] != grid.RowCount[i])
            return ::testing::AssertionFailure() << "RowCount[" << i << "] is " << grid.RowCount[i] << ", row holds " << rows[i];
        if (cols[i] != grid.ColCount[i])
            return ::testing::AssertionFailure() << "ColCount[" << i << "] is " << grid.ColCount[i] << ", column holds " << cols[i];
        total += rows[i];
    }
    if (total != grid.Population)
        return ::testing::AssertionFailure() << "Population is " << grid.Population << ", plane holds " << total;
    if (BoxOf(grid) != box)
        return ::testing::AssertionFailure() << "box is " << BoxOf(grid) << ", live cells span " << box;
    return ::testing::AssertionSuccess();
}

}

/// The grid's invariants between operations: a torus of 1..253 by 1..253; the row and column
/// counts agree with the plane and sum to Population; the box is tight, or the empty box; every
/// byte is 0 or a live cell on the torus with no tally left; the scratch plane's border is 0.
inline ::testing::AssertionResult HoldsInvariants(const TLifeGrid& grid)
{
    if (grid.Width < 1 || grid.Width > GridMax || grid.Height < 1 || grid.Height > GridMax)
        return ::testing::AssertionFailure() << "torus " << grid.Width << " x " << grid.Height;
    int rows[PlaneSide] = {}, cols[PlaneSide] = {};
    TBox box = EmptyBox;
    ::testing::AssertionResult bytes = GridTestDetail::ScanPlanes(grid, rows, cols, box);
    if (!bytes)
        return bytes;
    return GridTestDetail::CountsAgree(grid, rows, cols, box);
}
