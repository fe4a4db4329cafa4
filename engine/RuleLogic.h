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

/// Any rule, read from a table of what a cell with each neighbour count becomes, as whole-row
/// constants: first by liveness, then a tree of selections by the count's bits.
class TAnyRuleLogic {
public:
    /// Birth on 0 is left out: the step never lights cells with no live neighbour.
    explicit TAnyRuleLogic(const TLifeRule& rule)
    {
        for (int count = 0; count <= 8; ++count) {
            const bool born = count > 0 && (rule.Birth >> count) & 1u;
            const bool survives = (rule.Survival >> count) & 1u;
            Born[count] = born ? FullRow() : ZeroRow();
            Differs[count] = born != survives ? FullRow() : ZeroRow();
        }
    }

    TBitRow Next(const TNeighbours& n, const TBitRow& alive) const
    {
        TBitRow fate[9];
        for (int count = 0; count <= 8; ++count)
            fate[count] = Born[count] ^ (Differs[count] & alive);
        const TBitRow upTo3 = Select(Select(fate[0], fate[1], n.Bit0), Select(fate[2], fate[3], n.Bit0), n.Bit1);
        const TBitRow from4 = Select(Select(fate[4], fate[5], n.Bit0), Select(fate[6], fate[7], n.Bit0), n.Bit1);
        // A count of 8 has Bit0..Bit2 clear, so it reads as 0 until Bit3 picks its own fate.
        return Select(Select(upTo3, from4, n.Bit2), fate[8], n.Bit3);
    }

private:
    /// Where bit is set, the cell of when1; elsewhere that of when0.
    static TBitRow Select(const TBitRow& when0, const TBitRow& when1, const TBitRow& bit)
    {
        return when0 ^ ((when0 ^ when1) & bit);
    }

    TBitRow Born[9], Differs[9];
};

}
