// SaveTests.cpp - SavePatternFile: the format by name, and never destroying the file it replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "LifeGrid.h"
#include "PatternLoader.h"
#include "PatternSave.h"
#include "PatternTestSupport.h"
#include "FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;

// Masks out the file type and keeps the permission bits. A path that cannot be examined gives 0,
// which differs from each mode expected here.
mode_t ModeOf(const fs::path& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}


}  // namespace

TEST(PatternSave, WritesTheFormatTheNameAsksFor)
{
    TTempFolder folder;
    TLifeGrid grid;
    // The offset of 20 and 30 must not reach the file: the text covers only the box around the
    // live cells.
    PlacePicture(grid, {".O", "..O", "OOO"}, 20, 30);
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"glider.lif", ".*.\n..*\n***\n"},
        {"glider", ".*.\n..*\n***\n"},
        {"glider.RLE", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const fs::path path = folder.Path() / test.Name;
        ASSERT_EQ(SavePatternFile(path.string(), grid), TSaveStatus::Saved);
        EXPECT_EQ(FileText(path), test.Text);
        TLoadedPattern loaded;
        ASSERT_EQ(LoadPatternFile(path.string(), loaded), TLoadStatus::Loaded);
        // Read back, the glider sits at column and row 1, whichever format it went through.
        EXPECT_EQ(SortedCells(loaded), (TCellList{{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}));
    }
    // Lists the whole folder, so that a leftover temporary fails the test.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"glider", "glider.RLE", "glider.lif"}));
}

TEST(PatternSave, ReplacesAFileKeepingItsPermissions)
{
    TTempFolder folder;
    const fs::path path = folder.Path() / "old.lif";
    WriteFile(path, "old contents\n");
    // A mode other than a new file's default, so that keeping it can be told from making the file
    // afresh.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    TLifeGrid grid;
    grid.SetCell(5, 5);
    ASSERT_EQ(SavePatternFile(path.string(), grid), TSaveStatus::Saved);
    EXPECT_EQ(FileText(path), "*\n");
    EXPECT_EQ(ModeOf(path), mode_t(0640));

    const fs::path fresh = folder.Path() / "new.lif";
    // The mask belongs to the process and is put back after the save. With 022, a file made with
    // 0666 ends up as 0644.
    const mode_t mask = umask(022);
    EXPECT_EQ(SavePatternFile(fresh.string(), grid), TSaveStatus::Saved);
    umask(mask);
    EXPECT_EQ(ModeOf(fresh), mode_t(0644));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"new.lif", "old.lif"}));
}

TEST(PatternSave, WritesThroughASymbolicLink)
{
    TTempFolder folder;
    WriteFile(folder.Path() / "target.lif", "old\n");
    // A relative target, found from the folder that holds the link.
    fs::create_symlink("target.lif", folder.Path() / "link.lif");
    TLifeGrid grid;
    grid.SetCell(1, 1);
    ASSERT_EQ(SavePatternFile((folder.Path() / "link.lif").string(), grid), TSaveStatus::Saved);
    // The text must go to the target while the name stays a link; a rename onto it would have
    // turned it into a plain file.
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.lif"));
    EXPECT_EQ(FileText(folder.Path() / "target.lif"), "*\n");
}

TEST(PatternSave, CannotOpenLeavesEverythingAsItWas)
{
    TTempFolder folder;
    WriteFile(folder.Path() / "plain-file", "not a folder\n");
    fs::create_directory(folder.Path() / "a-folder");
    TLifeGrid grid;
    grid.SetCell(1, 1);
    // None of these can take a pattern: the parent is missing or is no folder, or the path is a
    // folder, a device or empty.
    const std::string paths[] = {
        (folder.Path() / "no-such-folder" / "pattern.lif").string(),
        (folder.Path() / "plain-file" / "pattern.lif").string(),
        (folder.Path() / "a-folder").string(),
        "/dev/full",
        "",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SavePatternFile(path, grid), TSaveStatus::CannotOpen);
    }
    // Beyond the status, the folder's contents must be the same as before the five attempts.
    EXPECT_EQ(FileText(folder.Path() / "plain-file"), "not a folder\n");
    EXPECT_TRUE(fs::is_empty(folder.Path() / "a-folder"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a-folder", "plain-file"}));
}

TEST(PatternSave, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    TTempFolder folder;
    // At 5000 bytes the old file is itself over the 1000-byte limit, so it has to be written
    // before the limit starts.
    const std::string old(5000, 'o');
    TLifeGrid grid;
    for (int16_t i = 1; i <= GridMax; ++i)
        grid.SetCell(i, i);   // 64 KB in either format's worst case, far beyond the limit
    for (const char* name : {"pattern.lif", "pattern.rle"}) {
        SCOPED_TRACE(name);
        const fs::path path = folder.Path() / name;
        WriteFile(path, old);
        TSaveStatus status;
        {
            // The limit holds only inside this block, so the checks and the next pass run without
            // it.
            TFileSizeLimit limit(1000);
            status = SavePatternFile(path.string(), grid);
        }
        EXPECT_EQ(status, TSaveStatus::WriteFailed);
        // The old text must be whole, which rules out writing the new text over it before the
        // failure is known.
        EXPECT_EQ(FileText(path), old);
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"pattern.lif", "pattern.rle"}));
}
