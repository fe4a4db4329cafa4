// StepRows.h - the step's working memory: the live rows of the torus packed into bits, with ghost lines.
#pragma once

#include "BitRow.h"
#include "LifeGrid.h"

/// One per grid, allocated with its planes, so a step allocates nothing (about 8.7 KB).
/// Rows[y] is row y of the torus as bits, and Rows[0] and Rows[Height + 1] copy the opposite edge
/// when the pattern wraps; within a row, bits 0 and Width + 1 copy the opposite edge likewise. A
/// row whose Live flag is clear is empty and its bits are not read: only the flags are cleared at
/// the start of a step, not the 8 KB of rows.
struct TStepRows {
    LifeStep::TBitRow Rows[PlaneSide];
    bool Live[PlaneSide];
    /// Live cells per column of the new generation, counted during write-back (at most 253).
    alignas(16) uint8_t ColumnTally[LifeStep::RowBits];
    /// Columns 1..MaskWidth: what a new row may hold.
    LifeStep::TBitRow TorusMask;
    int MaskWidth = 0;
};
