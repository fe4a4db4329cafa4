// RowPacking.h - moving cells between the byte rows of a plane and the step's bit rows.
#pragma once

#include "BitRow.h"

#include <cstdint>

namespace LifeStep {

/// Sets bit j of chunks[k] for each live byte 16k + j of a plane row, for chunks first..last; the
/// other chunks are left as they are. Reads bytes 16 * first .. 16 * last + 15 of the row.
void PackChunks(const uint8_t* planeRow, int first, int last, uint16_t* chunks);

/// Rewrites the bytes of each chunk k in the set `chunks` (bit k) of a plane row from the cells'
/// next states (bit j of next[k] for byte 16k + j): a live cell one age older, held at 7 (a dead
/// byte reads as age 0 and is born at 1), a dead cell 0. Adds one to the column tally of every
/// live cell, and returns how many there are.
int WriteBackChunks(uint8_t* planeRow, const uint16_t* next, unsigned chunks, uint8_t* columnTally);

}
