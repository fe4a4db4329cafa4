// PlainLife.h - a plain bit-parallel Life stepper with no ages, counts or box, to time the engine's step against.
#pragma once

#include "LifeGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

/// The torus as rows of 256 bits in four 64-bit words (bit x of a row is column x), stepped with
/// full-adder logic over the band of rows that hold cells, grown by one row, or over every row
/// when the band touches an edge. Column 0 and row 0 and the ones past Width and Height are ghosts
/// copied from the opposite edge before each step, so neighbours wrap as on the engine's torus.
class TPlainLife {
public:
    /// The live cells and the rule of a grid.
    explicit TPlainLife(const TLifeGrid& grid) : Width(grid.Width), Height(grid.Height), Rule(grid.Rule)
    {
        for (int y = 1; y <= Height; ++y) {
            for (int x = 1; x <= Width; ++x) {
                if (grid.CellAt(x, y) != 0)
                    Rows[size_t(y)][size_t(x / 64)] |= uint64_t(1) << (x % 64);
            }
        }
        for (int x = 1; x <= Width; ++x)
            Mask[size_t(x / 64)] |= uint64_t(1) << (x % 64);
        for (int count = 0; count <= 8; ++count) {
            Born[count] = count > 0 && (Rule.Birth >> count) & 1 ? ~uint64_t(0) : 0;
            Survives[count] = (Rule.Survival >> count) & 1 ? ~uint64_t(0) : 0;
        }
        FindBand();
    }

    void Step()
    {
        if (Top > Bottom)
            return;
        int first = Top - 1, last = Bottom + 1;
        if (first < 1 || last > Height) {
            first = 1;
            last = Height;
        }
        AddGhosts(first, last);
        if (IsConway(Rule))
            NextRows(first, last, [](const TCount& n, uint64_t alive) { return n[1] & ~n[2] & (n[0] | alive); });
        else
            NextRows(first, last, [this](const TCount& n, uint64_t alive) { return AnyRule(n, alive); });
        Rows[0] = Rows[size_t(Height) + 1] = TRow{};
        // Rows outside first..last were empty and stay so.
        Top = Height + 1;
        Bottom = 0;
        for (int y = first; y <= last; ++y) {
            const TRow& row = Rows[size_t(y)] = Next[size_t(y)];
            if ((row[0] | row[1] | row[2] | row[3]) == 0)
                continue;
            Top = std::min(Top, y);
            Bottom = y;
        }
    }

    int Population() const
    {
        int count = 0;
        for (const TRow& row : Rows)
            for (const uint64_t word : row)
                count += std::popcount(word);
        return count;
    }

private:
    using TRow = std::array<uint64_t, 4>;
    using TCount = std::array<uint64_t, 4>; // bits 0..3 of the neighbour count, for one word

    struct TSums {
        TRow SideOnes, SideTwos, AllOnes, AllTwos;
    };

    static uint64_t Bit(const TRow& row, int x) { return (row[size_t(x / 64)] >> (x % 64)) & 1; }
    static void Set(TRow& row, int x, uint64_t bit) { row[size_t(x / 64)] |= bit << (x % 64); }

    void AddGhosts(int first, int last)
    {
        for (int y = first; y <= last; ++y) {
            TRow& row = Rows[size_t(y)];
            Set(row, 0, Bit(row, Width));
            Set(row, Width + 1, Bit(row, 1));
        }
        if (first == 1 && last == Height) {
            Rows[0] = Rows[size_t(Height)];
            Rows[size_t(Height) + 1] = Rows[1];
        }
    }

    TSums SumsOf(int y) const
    {
        const TRow& row = Rows[size_t(y)];
        TSums sums;
        for (size_t i = 0; i < 4; ++i) {
            const uint64_t left = (row[i] << 1) | (i > 0 ? row[i - 1] >> 63 : 0);
            const uint64_t right = (row[i] >> 1) | (i < 3 ? row[i + 1] << 63 : 0);
            sums.SideOnes[i] = left ^ right;
            sums.SideTwos[i] = left & right;
            sums.AllOnes[i] = left ^ right ^ row[i];
            sums.AllTwos[i] = (left & right) | ((left ^ right) & row[i]);
        }
        return sums;
    }

    template <class TNext>
    void NextRows(int first, int last, TNext next)
    {
        TSums above = SumsOf(first - 1), here = SumsOf(first);
        for (int y = first; y <= last; ++y) {
            const TSums below = SumsOf(y + 1);
            for (size_t i = 0; i < 4; ++i) {
                const uint64_t ones = above.AllOnes[i] ^ here.SideOnes[i];
                const uint64_t carry = (above.AllOnes[i] & here.SideOnes[i]) | (ones & below.AllOnes[i]);
                const uint64_t twos = above.AllTwos[i] ^ here.SideTwos[i];
                const uint64_t fours = (above.AllTwos[i] & here.SideTwos[i]) | (twos & below.AllTwos[i]);
                const uint64_t twosBit = twos ^ below.AllTwos[i];
                const TCount n = {ones ^ below.AllOnes[i], twosBit ^ carry, fours ^ (twosBit & carry), fours & twosBit & carry};
                Next[size_t(y)][i] = next(n, Rows[size_t(y)][i]) & Mask[i];
            }
            above = here;
            here = below;
        }
    }

    static uint64_t Select(uint64_t when0, uint64_t when1, uint64_t bit) { return when0 ^ ((when0 ^ when1) & bit); }

    // A tree of selections by the count's bits over what each count makes of a dead or live cell.
    uint64_t AnyRule(const TCount& n, uint64_t alive) const
    {
        uint64_t fate[9];
        for (int count = 0; count <= 8; ++count)
            fate[count] = Select(Born[count], Survives[count], alive);
        const uint64_t low = Select(Select(fate[0], fate[1], n[0]), Select(fate[2], fate[3], n[0]), n[1]);
        const uint64_t high = Select(Select(fate[4], fate[5], n[0]), Select(fate[6], fate[7], n[0]), n[1]);
        return Select(Select(low, high, n[2]), fate[8], n[3]);
    }

    void FindBand()
    {
        Top = Height + 1;
        Bottom = 0;
        for (int y = 1; y <= Height; ++y) {
            const TRow& row = Rows[size_t(y)];
            if ((row[0] | row[1] | row[2] | row[3]) == 0)
                continue;
            Top = std::min(Top, y);
            Bottom = y;
        }
    }

    int Width, Height;
    TLifeRule Rule;
    int Top = 1, Bottom = 0;
    TRow Mask{};
    uint64_t Born[9], Survives[9]; // all ones where a count gives birth, or lets a cell survive
    std::array<TRow, PlaneSide + 1> Rows{}, Next{};
};
