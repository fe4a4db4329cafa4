// LoaderFuzzer.cpp - libFuzzer entry: any bytes through the pattern loader, then the loader's promises.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "LifeGrid.h"
#include "PatternFile.h"
#include "PatternLoader.h"
#include "PatternRule.h"
#include "RleFormat.h"

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

/// Writes the pattern as RLE from a grid and loads it again: the same cells must come back,
/// moved so that their top-left is at (1, 1).
void CheckRleRoundTrip(const TLoadedPattern& pattern)
{
    TLifeGrid grid;
    ApplyPattern(pattern, grid);
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    Require(file && WriteRle(file, grid));
    std::fclose(file);
    TLoadedPattern again;
    Require(LoadPatternText(std::string_view(buffer, size), "again.rle", again) == TLoadStatus::Loaded);
    std::free(buffer);
    std::set<std::pair<int, int>> expected, found;
    for (auto [x, y] : pattern.Cells)
        expected.emplace(x - grid.BoxLeft + 1, y - grid.BoxTop + 1);
    for (auto [x, y] : again.Cells)
        found.emplace(x, y);
    Require(found == expected && again.LeftOut == 0);
}

/// A native text reads the same through ReadPattern on a stream, as the startup file is read, as
/// through the loader: the same cells, the same count left out, the rule the loader found when the
/// grid can run it, and nothing at all for a text the loader refuses.
void CheckStreamReadsAlike(std::string_view text, const TLoadedPattern& pattern, TLoadStatus status)
{
    if (text.empty())
        return;   // fmemopen wants at least one byte; the empty text is read alike by construction
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    Require(file != nullptr);
    TLifeGrid read;
    char lineBuf[LineBufSize];
    const uint32_t leftOut = ReadPattern(file, read, lineBuf);
    std::fclose(file);
    TLifeGrid loaded;
    ApplyPattern(pattern, loaded);
    Require(status == TLoadStatus::Loaded || read.Population == 0);
    Require(leftOut == pattern.LeftOut && read.Population == loaded.Population);
    TLifeRule named = ConwayRule;
    RunnableRule(pattern.Rule, named);
    Require(read.Rule == named);
    for (auto [x, y] : pattern.Cells)
        Require(read.CellAt(x, y) >= 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the name the text comes with, so extensions get their share.
    static const char* const names[] = {"pattern", "pattern.rle", "pattern.cells", "pattern.LIF"};
    const std::string_view name = size > 0 ? names[data[0] % 4] : names[0];
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    TLoadedPattern pattern;
    const TLoadStatus status = LoadPatternText(text, name, pattern);
    Require((status == TLoadStatus::Loaded) == pattern.Error.empty());
    Require(status == TLoadStatus::Loaded || pattern.Cells.empty());
    std::set<std::pair<int, int>> seen;
    int minX = GridMax, minY = GridMax;
    for (auto [x, y] : pattern.Cells) {
        Require(x >= 1 && x <= GridMax && y >= 1 && y <= GridMax && seen.emplace(x, y).second);
        minX = std::min<int>(minX, x);
        minY = std::min<int>(minY, y);
    }
    // The corner is the whole pattern's; cells left out may be the ones that lie on it.
    if (!pattern.Cells.empty() && pattern.Format != TPatternFormat::Native && pattern.LeftOut == 0)
        Require(minX == 1 && minY == 1);
    if (pattern.Format == TPatternFormat::Native)
        CheckStreamReadsAlike(text, pattern, status);
    if (status == TLoadStatus::Loaded)
        CheckRleRoundTrip(pattern);
    return 0;
}
