// PatternFile.cpp - ReadPattern and WritePattern on standard C streams.
#include "PatternFile.h"

#include <algorithm>

#include "LifeGrid.h"
#include "NativeScanner.h"
#include "PatternCells.h"

uint32_t ReadPattern(std::FILE* file, TLifeGrid& grid, char* lineBuf)
{
    // Reading stops placing at row 256 but goes on to the end, so that every mark that could not
    // be placed is counted; nothing past row 253 is placed either way.
    TNativeScanner scanner;
    uint64_t leftOut = 0;
    auto place = [&](uint64_t x, uint64_t y) {
        if (x <= uint64_t(GridMax) && y <= uint64_t(GridMax))
            grid.SetCell(int16_t(x), int16_t(y));
        else
            ++leftOut;
    };
    size_t got;
    while ((got = std::fread(lineBuf, 1, LineBufSize, file)) > 0)
        scanner.Feed(lineBuf, got, place);
    return SaturateCount(leftOut);
}

bool WritePattern(std::FILE* file, const TLifeGrid& grid, char* lineBuf)
{
    // The box always lies within 1..253; clamping it anyway keeps a line inside the buffer.
    const int left = std::max<int>(grid.BoxLeft, 1);
    const int right = std::min<int>(grid.BoxRight, GridMax);
    const int top = std::max<int>(grid.BoxTop, 1);
    const int bottom = std::min<int>(grid.BoxBottom, GridMax);
    for (int y = top; y <= bottom; ++y) {
        int length = 0;
        for (int x = left; x <= right; ++x)
            lineBuf[length++] = grid.CellAt(x, y) >= 16 ? '*' : '.';
        lineBuf[length] = '\0';
        if (std::fprintf(file, "%s\n", lineBuf) < 0)
            return false;
    }
    return true;
}
