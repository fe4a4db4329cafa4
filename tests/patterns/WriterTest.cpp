// WriterTest.cpp - the RLE writer, round trips between formats, and writers that cannot write.
#include <gtest/gtest.h>

#include <cerrno>
#include <random>

#include "LifeGrid.h"
#include "PatternFile.h"
#include "PatternLoader.h"
#include "PatternRule.h"
#include "PatternTestSupport.h"
#include "RleFormat.h"

namespace {

/// A stream that takes `Budget` bytes and fails every write after them.
struct TFailingStream {
    // What is left of the allowance; it shrinks with each accepted write.
    size_t Budget;
    std::string Taken;
    // Counts the refused writes too, so a writer that goes on after a failure is found out.
    int Writes = 0;
};

// Takes a chunk whole or not at all: one larger than the remaining budget leaves both Taken and
// Budget as they were, so Taken ends at the end of a chunk.
ssize_t FailingWrite(void* cookie, const char* data, size_t size)
{
    auto& stream = *static_cast<TFailingStream*>(cookie);
    ++stream.Writes;
    if (size > stream.Budget) {
        errno = ENOSPC;
        return -1;
    }
    stream.Taken.append(data, size);
    stream.Budget -= size;
    return ssize_t(size);
}

// The stream keeps the address of `stream` as its cookie, so the struct must outlive the returned
// file.
std::FILE* OpenFailing(TFailingStream& stream)
{
    // Only writing is provided; reading, seeking and closing have no function of their own.
    const cookie_io_functions_t functions{nullptr, FailingWrite, nullptr, nullptr};
    std::FILE* file = fopencookie(&stream, "w", functions);
    if (file)
        std::setvbuf(file, nullptr, _IOLBF, 4096);   // each line reaches the cookie as it ends
    return file;
}

// Supplies the line buffer, which gives the native writer the same signature as WriteRle, so both
// fit in one table.
bool WriteNative(std::FILE* file, const TLifeGrid& grid)
{
    char lineBuf[LineBufSize];
    return WritePattern(file, grid, lineBuf);
}

// About one cell in three lives, and the fixed seed makes the same pattern on each run. The first
// and last corners are always set, so the box is exactly width by height and starts at (1, 1).
void RandomPattern(TLifeGrid& grid, int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    for (int16_t y = 1; y <= height; ++y) {
        for (int16_t x = 1; x <= width; ++x) {
            if (random() % 3 == 0 || (x == 1 && y == 1) || (x == width && y == height))
                grid.SetCell(x, y);
        }
    }
}

}  // namespace

TEST(RleFormat, WritesRunsAsOtherLifeProgramsDo)
{
    // In RLE, b is a dead cell, o a live one and $ the end of a row, with a count before repeats.
    // Two empty rows after the first make three row ends, "3$"; "OO.O" becomes "2obo".
    const struct {
        const char* Name;
        std::vector<std::string> Picture;
        std::string Text;
    } cases[] = {
        {"glider", {".O", "..O", "OOO"}, "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"},
        {"empty rows merge", {"O", "", "", "O.O"}, "x = 3, y = 4, rule = B3/S23\no3$obo!\n"},
        {"trailing dead cells are left out", {"OO.O", "O"}, "x = 4, y = 2, rule = B3/S23\n2obo$o!\n"},
        {"empty grid", {}, "x = 0, y = 0, rule = B3/S23\n!\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TLifeGrid grid;
        PlacePicture(grid, test.Picture, 30, 40);
        EXPECT_EQ(WrittenText(WriteRle, grid), test.Text);
    }
}

TEST(RleFormat, KeepsLinesShortAndReadsBackTheSameCells)
{
    const struct {
        int Width, Height;
    } sizes[] = {{253, 253}, {200, 3}, {1, 140}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
        TLifeGrid grid;
        // The seed comes from the size, for example 200003 for 200 x 3, so each size has its own
        // repeatable pattern.
        RandomPattern(grid, size.Width, size.Height, unsigned(size.Width * 1000 + size.Height));
        const std::string text = WrittenText(WriteRle, grid);
        size_t start = 0, longest = 0;
        // Each pass measures one line without its line end. Afterwards `start` lies just past the
        // last line end, which the check below compares with the text's length.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            longest = std::max(longest, end - start);
        EXPECT_LE(longest, RleLineMax);
        EXPECT_EQ(start, text.size());   // every line ends with a line end

        TLoadedPattern loaded;
        ASSERT_EQ(LoadPatternText(text, "random.rle", loaded), TLoadStatus::Loaded) << loaded.Error;
        // The lists match without shifting, because the corner cell at (1, 1) is live and loading
        // numbers from there.
        EXPECT_EQ(SortedCells(loaded), LiveCells(grid));
    }
}

TEST(RleFormat, RoundTripsNativeThroughRleToTheSameText)
{
    TLifeGrid original;
    PlacePicture(original, {".*...", "..*..", "***..", ".....", "....*"}, 9, 4);
    const std::string native = WritePatternText(original);

    TLoadedPattern loaded;
    ASSERT_EQ(LoadPatternText(WrittenText(WriteRle, original), "x.rle", loaded), TLoadStatus::Loaded);
    TLifeGrid back;
    ApplyPattern(loaded, back);
    // Native text holds no position, so the two texts agree although the pattern has moved to the
    // grid's corner.
    EXPECT_EQ(WritePatternText(back), native);
    EXPECT_EQ(back.BoxLeft, 1);
    EXPECT_EQ(back.BoxTop, 1);
}

// Native rows are 4 bytes each, so a budget of 9 takes two, leaves 1 and refuses the third: three
// writes. The RLE header is 28 bytes and fails at once against 10.
TEST(PatternWriters, StopAtTheFirstLineThatCannotBeWritten)
{
    const struct {
        const char* Name;
        bool (*Writer)(std::FILE*, const TLifeGrid&);
        size_t Budget;
        std::string Taken;
        int Writes;
    } cases[] = {
        {"native", WriteNative, 9, "*..\n.*.\n", 3},
        {"RLE header", WriteRle, 10, "", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TLifeGrid grid;
        PlacePicture(grid, {"O..", ".O.", "..O"});
        TFailingStream stream{test.Budget, {}};
        std::FILE* file = OpenFailing(stream);
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(test.Writer(file, grid));
        // Closed before the counts are checked, so a further write made while closing would be
        // counted too.
        std::fclose(file);
        EXPECT_EQ(stream.Taken, test.Taken);
        EXPECT_EQ(stream.Writes, test.Writes);   // nothing more is tried after the failure
    }
}

TEST(PatternWriters, ReportFailureOnAFullDevice)
{
    TLifeGrid grid;
    RandomPattern(grid, 253, 253, 1);
    for (auto writer : {WriteNative, WriteRle}) {
        // The device opens normally and refuses each write for lack of space.
        std::FILE* file = std::fopen("/dev/full", "w");
        ASSERT_NE(file, nullptr);
        // Buffering can delay the error until a flush, yet the writer must report it itself,
        // before the file is closed.
        EXPECT_FALSE(writer(file, grid));
        std::fclose(file);
    }
}

TEST(PatternWriters, WriteTheRuleAndReadItBack)
{
    // Native text names a rule only when it is not Conway's, while the RLE header always does.
    const struct {
        const char* Rule;
        const char* NativeStart;   // the native text up to the first row
        const char* RleHeader;
    } Cases[] = {
        {"B3/S23", "", "x = 3, y = 2, rule = B3/S23\n"},
        {"B36/S23", "#rule B36/S23\n", "x = 3, y = 2, rule = B36/S23\n"},
        {"B3678/S34678", "#rule B3678/S34678\n", "x = 3, y = 2, rule = B3678/S34678\n"},
        {"B2/S", "#rule B2/S\n", "x = 3, y = 2, rule = B2/S\n"},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Rule);
        TLifeGrid grid;
        ASSERT_EQ(ParseRule(test.Rule, grid.Rule), TRuleStatus::Ok);
        PlacePicture(grid, {"O.O", ".O."}, 5, 7);
        const std::string native = WritePatternText(grid);
        EXPECT_EQ(native, std::string(test.NativeStart) + "*.*\n.*.\n");
        const std::string rle = WrittenText(WriteRle, grid);
        EXPECT_EQ(rle, std::string(test.RleHeader) + "obo$bo!\n");

        // The program's own reader, the loader, and the stream reader of the startup file.
        for (const auto& [text, name] : {std::pair{native, "p.lif"}, std::pair{rle, "p.rle"}}) {
            TLoadedPattern loaded;
            ASSERT_EQ(LoadPatternText(text, name, loaded), TLoadStatus::Loaded);
            TLifeRule rule = ConwayRule;
            // A file without a rule is right only if the grid's rule is Conway's. Otherwise the
            // text must parse into `rule` and equal the grid's.
            EXPECT_TRUE(loaded.Rule.empty() ? IsConway(grid.Rule) : RunnableRule(loaded.Rule, rule) && rule == grid.Rule)
                << name << " names \"" << loaded.Rule << "\"";
            EXPECT_EQ(SortedCells(loaded).size(), 3u);
        }
        // A rule the file must replace, or keep when Conway's pattern names none.
        const TLifeRule other{1u << 3 | 1u << 8, 0};
        TLifeGrid reread;
        reread.Rule = other;
        EXPECT_EQ(ReadPatternText(native, reread), 0u);
        // B36/S23 replaces the grid's rule because the text names it; the B3/S23 text has no rule
        // line, so `other` stays.
        EXPECT_EQ(reread.Rule, IsConway(grid.Rule) ? other : grid.Rule);
        EXPECT_EQ(LiveCells(reread), (TCellList{{1, 1}, {3, 1}, {2, 2}}));
    }
}
