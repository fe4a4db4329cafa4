// ReferenceLife.h - a plain Life stepper on a torus, to check the engine against and to time beside it.
#pragma once

#include "LifeGrid.h"

#include <algorithm>
#include <cstdint>
#include <vector>

/// The ages of the cells of a Width x Height torus (0 dead, 1..7 live), stepped the obvious way:
/// each cell looks at its eight neighbours with positions taken modulo the torus size, so on a
/// torus one or two cells across the same cell is counted once for each direction it lies in.
/// Rule is applied as it stands, birth on 0 included.
class TReferenceLife {
public:
    TReferenceLife(int width, int height)
        : Width(width), Height(height), Ages(size_t(width) * size_t(height), 0), Next(Ages.size(), 0),
          ColumnAt(size_t(width) + 2), RowAt(size_t(height) + 2)
    {
        for (int x = 0; x <= width + 1; ++x)
            ColumnAt[size_t(x)] = Wrap(x, width);
        for (int y = 0; y <= height + 1; ++y)
            RowAt[size_t(y)] = Wrap(y, height);
    }

    /// The torus, ages and rule a grid holds.
    static TReferenceLife From(const TLifeGrid& grid)
    {
        TReferenceLife life(grid.Width, grid.Height);
        life.Rule = grid.Rule;
        for (int y = 1; y <= grid.Height; ++y) {
            for (int x = 1; x <= grid.Width; ++x)
                life.Ages[life.Index(x, y)] = uint8_t(grid.CellAt(x, y) >> 4);
        }
        return life;
    }

    /// Makes (x, y) live with age 1 unless it is live already.
    void SetAlive(int x, int y)
    {
        uint8_t& age = Ages[Index(x, y)];
        age = std::max<uint8_t>(age, 1);
    }

    /// The age of cell (x, y), 1-based.
    uint8_t AgeAt(int x, int y) const { return Ages[Index(x, y)]; }
    int Population() const { return int(Ages.size() - size_t(std::count(Ages.begin(), Ages.end(), 0))); }

    void Step()
    {
        for (int y = 1; y <= Height; ++y) {
            for (int x = 1; x <= Width; ++x) {
                const int age = AgeAt(x, y);
                const int around = LiveNeighbours(x, y);
                int next = 0;
                if (age > 0 && (Rule.Survival >> around) & 1)
                    next = std::min(age + 1, 7);
                else if (age == 0 && (Rule.Birth >> around) & 1)
                    next = 1;
                Next[Index(x, y)] = uint8_t(next);
            }
        }
        Ages.swap(Next);
    }

    const int Width, Height;
    TLifeRule Rule = ConwayRule;

private:
    size_t Index(int x, int y) const { return size_t(y - 1) * size_t(Width) + size_t(x - 1); }
    static int Wrap(int value, int size) { return ((value - 1) % size + size) % size + 1; }

    int LiveNeighbours(int x, int y) const
    {
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx != 0 || dy != 0) && AgeAt(ColumnAt[size_t(x + dx)], RowAt[size_t(y + dy)]) > 0)
                    ++count;
            }
        }
        return count;
    }

    std::vector<uint8_t> Ages, Next;
    std::vector<int> ColumnAt, RowAt; // 0..size+1 taken modulo the size, back into 1..size
};
