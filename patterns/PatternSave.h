// PatternSave.h - saves a grid to a pattern file without ever destroying the file it replaces.
#pragma once

#include <string>

#include "RleFormat.h"

class TLifeGrid;

enum class TSaveStatus { Saved, CannotOpen, WriteFailed };

/// Writes RLE when the name ends in ".rle" (any case), the native format otherwise. The pattern
/// goes to a new file in the same folder, which replaces the old file only once it is completely
/// written, flushed to the disk and closed; a replaced file's permission bits are kept. On any
/// failure the old file is as it was and no new file is left behind: CannotOpen when the new file
/// cannot be made (or the name is taken by something other than a file), WriteFailed otherwise.
TSaveStatus SavePatternFile(const std::string& path, const TLifeGrid& grid);
