// ProfileTest.cpp - the user's settings: stored and read back, defaults, and files that cannot be used.
#include "Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path SettingsFile()
{
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "mossbank" / "mossbank.ini";
}

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Each test starts without a settings file and leaves none behind.
class Profile : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        std::error_code ignored;
        fs::remove_all(SettingsFile().parent_path(), ignored);
    }
};

TEST_F(Profile, ValuesAreReadBackFromTheFileAndMissingOnesGiveTheDefault)
{
    EXPECT_EQ(GetProfileInt("Options", "CellSize", 7), 7);
    EXPECT_EQ(GetProfileString("Files", "Folder", "none"), "none");

    ASSERT_TRUE(WriteProfileString("Options", "CellSize", "15"));
    ASSERT_TRUE(WriteProfileString("Files", "Folder", "/tmp/my patterns/é"));
    EXPECT_TRUE(fs::exists(SettingsFile()));
    EXPECT_EQ(GetProfileInt("Options", "CellSize", 7), 15);
    EXPECT_EQ(GetProfileString("Files", "Folder", ""), "/tmp/my patterns/é");
    EXPECT_EQ(GetProfileInt("Options", "Timing", 122), 122);
}

TEST_F(Profile, ANumberThatIsNoNumberGivesTheDefault)
{
    const struct { const char* Stored; int Expected; } Cases[] = {
        {"12", 12}, {" -3 ", -3}, {"", 99}, {"twelve", 99}, {"12abc", 99}, {"99999999999", 99},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Stored);
        ASSERT_TRUE(WriteProfileString("Options", "Value", test.Stored));
        EXPECT_EQ(GetProfileInt("Options", "Value", 99), test.Expected);
    }
}

TEST_F(Profile, ACorruptFileGivesDefaultsUntilGoodSettingsAreStored)
{
    fs::create_directories(SettingsFile().parent_path());
    {
        std::ofstream out(SettingsFile(), std::ios::binary);
        out << "\x01\xff[Options\nCellSize=\x80\x81\n=\n[[[\n\0\0garbage";
    }
    EXPECT_EQ(GetProfileInt("Options", "CellSize", 7), 7);
    EXPECT_EQ(GetProfileString("Options", "Missing", "d"), "d");
    // What can be made of the file is replaced by good settings once one is stored.
    ASSERT_TRUE(WriteProfileString("Options", "Timing", "123"));
    EXPECT_EQ(GetProfileInt("Options", "Timing", 0), 123);
}

// Root may write anywhere, so the folder is made impossible rather than forbidden: a plain file
// stands where the settings folder would be.
TEST_F(Profile, AnUnwritablePlaceFailsTheWriteAndKeepsWhatWasThere)
{
    const fs::path folder = SettingsFile().parent_path();
    fs::create_directories(folder.parent_path());
    {
        std::ofstream out(folder, std::ios::binary);
        out << "not a folder";
    }
    EXPECT_FALSE(WriteProfileString("Options", "CellSize", "15"));
    EXPECT_EQ(GetProfileInt("Options", "CellSize", 7), 7);
    EXPECT_EQ(Contents(folder), "not a folder");
    fs::remove(folder);
}

} // namespace
