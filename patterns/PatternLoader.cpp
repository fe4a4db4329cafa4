// PatternLoader.cpp - picks the reader for a pattern file and places what it reads.
#include "PatternLoader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "LifeGrid.h"
#include "NativeScanner.h"
#include "PatternCells.h"
#include "PatternFormats.h"
#include "TextLines.h"

namespace {

bool HasExtension(std::string_view name, std::string_view extension)
{
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(uint8_t(tail[i])) != extension[i])
            return false;
    }
    return true;
}

/// The first line that is neither a "#" comment nor blank is the RLE header, if there is one.
bool HasRleHeader(std::string_view text)
{
    TTextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (!StartsWith(line, "#") && !IsBlankLine(line))
            return IsRleHeader(line);
    }
    return false;
}

TFormatReader ReaderFor(TPatternFormat format)
{
    switch (format) {
    case TPatternFormat::Rle: return ReadRleText;
    case TPatternFormat::Plaintext: return ReadPlaintextText;
    case TPatternFormat::Life105: return ReadLife105Text;
    case TPatternFormat::Life106: return ReadLife106Text;
    case TPatternFormat::Native: break;
    }
    return nullptr;
}

void LoadNative(std::string_view text, TLoadedPattern& out)
{
    TCellPlacer placer(1, 1);
    TNativeScanner scanner;
    auto capped = [](uint64_t position) { return int64_t(std::min<uint64_t>(position, PositionCap)); };
    scanner.Feed(text.data(), text.size(),
                 [&](uint64_t x, uint64_t y) { placer.AddRun(capped(x), capped(y), 1); });
    out.Cells = std::move(placer.Cells);
    out.LeftOut = SaturateCount(placer.LeftOut);
}

/// Reads twice: once to find the top-left of the live cells, once to place them from there. Only
/// cells that fit are kept, so a pattern of any extent needs no more than one grid's worth.
bool LoadOtherFormat(TFormatReader reader, std::string_view text, TLoadedPattern& out)
{
    TPatternInfo info;
    TBoundsFinder bounds;
    if (!reader(text, bounds, info)) {
        out.Error = info.Error;
        return false;
    }
    TCellPlacer placer(bounds.MinX, bounds.MinY);
    TPatternInfo again;
    reader(text, placer, again);
    out.Cells = std::move(placer.Cells);
    out.LeftOut = SaturateCount(placer.LeftOut);
    out.Rule = info.Rule;
    out.ConwayRule = IsConwayRule(info.Rule);
    return true;
}

}  // namespace

TPatternFormat DetectPatternFormat(std::string_view text, std::string_view nameHint)
{
    if (StartsWith(text, "#Life 1.05"))
        return TPatternFormat::Life105;
    if (StartsWith(text, "#Life 1.06"))
        return TPatternFormat::Life106;
    if (HasRleHeader(text))
        return TPatternFormat::Rle;
    if (StartsWith(text, "!"))
        return TPatternFormat::Plaintext;
    if (HasExtension(nameHint, ".rle"))
        return TPatternFormat::Rle;
    if (HasExtension(nameHint, ".cells"))
        return TPatternFormat::Plaintext;
    return TPatternFormat::Native;
}

TLoadStatus LoadPatternText(std::string_view text, std::string_view nameHint, TLoadedPattern& out)
{
    out = TLoadedPattern();
    out.Format = DetectPatternFormat(text, nameHint);
    const TFormatReader reader = ReaderFor(out.Format);
    if (!reader) {
        LoadNative(text, out);
        return TLoadStatus::Loaded;
    }
    return LoadOtherFormat(reader, text, out) ? TLoadStatus::Loaded : TLoadStatus::CannotRead;
}

TLoadStatus LoadPatternFile(const std::string& path, TLoadedPattern& out)
{
    out = TLoadedPattern();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        out.Error = std::strerror(errno);
        return TLoadStatus::CannotOpen;
    }
    std::string text;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        if (text.size() + got > MaxPatternFileBytes) {
            out.Error = "the file is larger than " + std::to_string(MaxPatternFileBytes >> 20) + " MiB";
            return TLoadStatus::CannotRead;
        }
        text.append(chunk, got);
    }
    if (std::ferror(file.get())) {
        out.Error = std::string("read error: ") + std::strerror(errno);
        return TLoadStatus::CannotRead;
    }
    return LoadPatternText(text, path, out);
}

void ApplyPattern(const TLoadedPattern& pattern, TLifeGrid& grid)
{
    for (const auto& [x, y] : pattern.Cells)
        grid.SetCell(x, y);
}
