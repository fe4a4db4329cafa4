// CommandLineTest.cpp - the program's options, run as a user runs them: output and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct TRun {
    int Status = -1;
    std::string Out, Err;
};

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the program with the arguments (already quoted for the shell), headless, and collects
/// what it printed and its exit status.
TRun RunProgram(const std::string& arguments)
{
    const fs::path folder = fs::temp_directory_path() / ("mossbank-cli-" + std::to_string(::getpid()));
    fs::create_directories(folder / "runtime");
    // A runtime folder of its own, so that Qt has nothing to say about a missing one.
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + (folder / "runtime").string() +
                                "' '" MOSSBANK_PROGRAM "' " + arguments + " >'" +
                                (folder / "out").string() + "' 2>'" + (folder / "err").string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    TRun run;
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = ReadAll(folder / "out");
    run.Err = ReadAll(folder / "err");
    fs::remove_all(folder);
    return run;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

TEST(CommandLine, HelpAndVersionPrintToStandardOutputAndExitZero)
{
    const struct { const char* Arguments; const char* Starts; } cases[] = {
        {"--help", "Usage: mossbank [OPTION]... [FILE]\n"},
        {"-h", "Usage: mossbank [OPTION]... [FILE]\n"},
        {"glider.rle --help", "Usage: mossbank [OPTION]... [FILE]\n"},
        {"--version", "mossbank " MOSSBANK_VERSION "\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Arguments);
        const TRun run = RunProgram(test.Arguments);
        EXPECT_EQ(run.Status, 0);
        EXPECT_TRUE(StartsWith(run.Out, test.Starts)) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
    EXPECT_EQ(RunProgram("--version").Out, "mossbank " MOSSBANK_VERSION "\n");
    EXPECT_NE(RunProgram("--help").Out.find("--version"), std::string::npos);
}

// One line naming the option, then the usage, all on standard error; nothing starts.
TEST(CommandLine, UnknownOptionPrintsAnErrorAndTheUsageToStandardErrorAndExitsTwo)
{
    for (const char* option : {"--bogus", "-x", "--helpme"}) {
        SCOPED_TRACE(option);
        const TRun run = RunProgram(std::string(option) + " pattern.rle");
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(StartsWith(run.Err, "mossbank: unknown option '" + std::string(option) +
                                            "'\nUsage: mossbank [OPTION]... [FILE]\n")) << run.Err;
    }
}

} // namespace
