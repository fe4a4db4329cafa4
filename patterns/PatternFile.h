// PatternFile.h - the native pattern text: one line per grid row, "*" live, "." dead.
#pragma once

#include <cstdint>
#include <cstdio>

class TLifeGrid;

/// Size of the line buffer the window lends to ReadPattern and WritePattern.
constexpr int LineBufSize = 256;

/// Adds the live marks of a native pattern text to the grid, the file's row 1, column 1 at cell
/// (1, 1); the grid is neither emptied nor cut. Comment lines ("#" first) are not rows; every
/// other line is one row, whatever its length. Marks beyond column 253 or row 253 are not set
/// (nor any mark after the 256th row) and the count of such marks is returned, saturated at
/// UINT32_MAX. A read error ends the reading like the end of the file. Reads through `lineBuf`
/// (LineBufSize bytes) only, so a file of any size or content needs no more memory.
uint32_t ReadPattern(std::FILE* file, TLifeGrid& grid, char* lineBuf);

/// Writes the box of the live cells as lines of "*" and "." of equal length, nothing for an empty
/// grid. Returns false at the first line that cannot be written; the stream is not closed.
bool WritePattern(std::FILE* file, const TLifeGrid& grid, char* lineBuf);
