// RuleLogic.h - neighbour counts of whole rows by full-adder logic, and the rules applied to them.
#pragma once

#include "BitRow.h"
#include "LifeRule.h"

namespace LifeStep {

/// Per cell, in two bits, how many of a row's cells around it are live: its two side neighbours
/// (Side), and those two with the cell itself (All). A row's sums serve three output rows: as
/// Side for its own and as All for the rows above and below, so each row is summed once.
struct TRowSums {
    TBitRow SideOnes, SideTwos, AllOnes, AllTwos;
};

inline TRowSums SumsOf(const TBitRow& row)
{
    const TBitRow left = FromLeft(row);
    const TBitRow right = FromRight(row);
    const TBitRow sideOnes = left ^ right;
    const TBitRow sideTwos = left & right;
    return {sideOnes, sideTwos, sideOnes ^ row, sideTwos | (sideOnes & row)};
}

inline TRowSums ZeroSums() { return {ZeroRow(), ZeroRow(), ZeroRow(), ZeroRow()}; }

/// The number of live neighbours of each cell, 0..8, as four bit planes (Bit3 only for 8).
struct TNeighbours {
    TBitRow Bit0, Bit1, Bit2, Bit3;
};

// Two columns of full adders: the ones of the three rows make Bit0 and a carry, and the twos of
// the three rows with that carry make Bit1..Bit3.
inline TNeighbours CountNeighbours(const TRowSums& above, const TRowSums& here, const TRowSums& below)
{
    const TBitRow onesHalf = above.AllOnes ^ here.SideOnes;
    const TBitRow bit0 = onesHalf ^ below.AllOnes;
    const TBitRow carry = (above.AllOnes & here.SideOnes) | (onesHalf & below.AllOnes);
    const TBitRow twosHalf = above.AllTwos ^ here.SideTwos;
    const TBitRow twos = twosHalf ^ below.AllTwos;
    const TBitRow fours = (above.AllTwos & here.SideTwos) | (twosHalf & below.AllTwos);
    const TBitRow twosCarry = twos & carry;
    return {bit0, twos ^ carry, fours ^ twosCarry, fours & twosCarry};
}

/// Conway's rule: born on 3, survives on 2 or 3. Eight neighbours leave Bit1 clear, so Bit3 is
/// never needed.
struct TConwayLogic {
    TBitRow Next(const TNeighbours& n, const TBitRow& alive) const { return AndNot(n.Bit1, n.Bit2) & (n.Bit0 | alive); }
};

/// Any rule: one row of bits for each neighbour count, set where a cell has exactly that many,
/// and a cell is born (or survives) where a count the rule names for birth (or survival) holds.
class TAnyRuleLogic {
public:
    /// Birth on 0 is left out: the step never lights cells with no live neighbour.
    explicit TAnyRuleLogic(const TLifeRule& rule)
    {
        for (int count = 0; count <= 8; ++count) {
            if (count > 0 && (rule.Birth >> count) & 1u)
                BornOn[BornCounts++] = count;
            if ((rule.Survival >> count) & 1u)
                SurvivesOn[SurvivesCounts++] = count;
        }
    }

    TBitRow Next(const TNeighbours& n, const TBitRow& alive) const
    {
        TBitRow exactly[9];
        SplitCounts(n, exactly);
        const TBitRow born = AnyOf(exactly, BornOn, BornCounts);
        const TBitRow survives = AnyOf(exactly, SurvivesOn, SurvivesCounts);
        return born ^ ((born ^ survives) & alive);
    }

private:
    // Counts 0..7 from their three low bits; 8 is the only count with Bit3, and its low bits
    // are those of 0.
    static void SplitCounts(const TNeighbours& n, TBitRow* exactly)
    {
        const TBitRow lowBits[4] = {AndNot(FullRow(), n.Bit0 | n.Bit1), AndNot(n.Bit0, n.Bit1), AndNot(n.Bit1, n.Bit0),
                                    n.Bit0 & n.Bit1};
        for (int low = 0; low < 4; ++low) {
            exactly[low] = AndNot(lowBits[low], n.Bit2);
            exactly[low + 4] = lowBits[low] & n.Bit2;
        }
        exactly[0] = AndNot(exactly[0], n.Bit3);
        exactly[8] = n.Bit3;
    }

    static TBitRow AnyOf(const TBitRow* exactly, const int* counts, int size)
    {
        TBitRow any = ZeroRow();
        for (int i = 0; i < size; ++i)
            any = any | exactly[counts[i]];
        return any;
    }

    int BornOn[9] = {}, SurvivesOn[9] = {};
    int BornCounts = 0, SurvivesCounts = 0;
};
}
