// ApplicationTest.cpp - Run from start to the main window's close, resources by name, and help.
#include "RecorderWindow.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

/// The application Run drives: its main window is a recorder that notes its own deletion.
class TTestApp : public TApplication {
public:
    TTestApp(int& argc, std::function<void(TRecorderWindow&)> act) : TApplication("Test", argc, nullptr), Act(std::move(act)) {}
    void InitMainWindow() override
    {
        auto* window = new TRecorderWindow;
        MainWindow = window;
        // Once the loop runs, the test's act closes the window one way or another.
        QTimer::singleShot(0, [window, this] { Act(*window); });
    }
    std::function<void(TRecorderWindow&)> Act;
};

TEST(Application, RunEndsWhenTheMainWindowClosesAndDeletesIt)
{
    const struct { const char* Name; std::function<void(TRecorderWindow&)> Act; } Cases[] = {
        {"CloseWindow", [](TRecorderWindow& window) { window.CloseWindow(); }},
        {"title bar close", [](TRecorderWindow& window) { PlatformTesting::RequestClose(window.HWindow); }},
        {"command handler", [](TRecorderWindow& window) {
             window.BindCommand(202, [&window](TMessage&) { window.CloseWindow(); });
             window.DispatchCommand(202);
         }},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        int argc = 0;
        TTestApp app(argc, test.Act);
        app.Status = 7;
        EXPECT_EQ(app.Run(), 7);
        EXPECT_EQ(app.MainWindow, nullptr);
        EXPECT_EQ(TApplication::Current(), &app);
    }
    EXPECT_EQ(TApplication::Current(), nullptr);
}

TEST(Application, ARefusedCloseKeepsTheLoopRunning)
{
    int argc = 0;
    int asked = 0;
    TTestApp app(argc, [&asked](TRecorderWindow& window) {
        window.AllowClose = false;
        window.CloseWindow();
        asked = window.CloseQuestions;
        window.AllowClose = true;
        window.CloseWindow();
    });
    app.Run();
    EXPECT_EQ(asked, 1);
}

TEST(Resources, BitmapsAndIconsAreFoundByNameWithoutRegardToCase)
{
    for (const char* name : {"black", "BLACK", "Violet"}) {
        SCOPED_TRACE(name);
        HBITMAP bitmap = LoadBitmap(nullptr, name);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    EXPECT_EQ(LoadBitmap(nullptr, "ultraviolet"), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, nullptr), nullptr);
    HICON icon = LoadIcon(nullptr, "mossbank");
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, "MOSSBANK"), icon);   // one shared icon
    EXPECT_FALSE(DeleteObject(icon));
    EXPECT_NE(LoadIcon(nullptr, "Emblem"), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, "nosuchicon"), nullptr);
}

/// Runs the test in a fresh empty working directory, and goes back afterwards.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Previous = std::filesystem::current_path();
        Folder = std::filesystem::temp_directory_path() / ("mossbank-help-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder);
        std::filesystem::current_path(Folder);
        PlatformTesting::ClearShown();
    }
    void TearDown() override
    {
        WinHelp(nullptr, "MOSSBANK.HLP", HELP_QUIT, 0);
        std::filesystem::current_path(Previous);
        std::filesystem::remove_all(Folder);
        PlatformTesting::ProcessEvents();
    }
    std::filesystem::path Previous, Folder;
};

TEST_F(HelpTest, AMissingHelpFileChangesNothing)
{
    EXPECT_FALSE(WinHelp(nullptr, "MOSSBANK.HLP", HELP_INDEX, 0));
    EXPECT_FALSE(PlatformTesting::HelpViewerOpen());
    ASSERT_EQ(PlatformTesting::HelpCalls().size(), 1u);
    EXPECT_EQ(PlatformTesting::HelpCalls()[0].File, "MOSSBANK.HLP");
    EXPECT_EQ(PlatformTesting::HelpCalls()[0].Command, HELP_INDEX);
}

TEST_F(HelpTest, TheIndexOpensAViewerThatQuitCloses)
{
    std::ofstream(Folder / "mossbank.hlp") << "Conway's Game of Life\n\nHelp text.\n";
    EXPECT_TRUE(WinHelp(nullptr, "MOSSBANK.HLP", HELP_INDEX, 0));
    EXPECT_TRUE(PlatformTesting::HelpViewerOpen());
    EXPECT_TRUE(WinHelp(nullptr, "MOSSBANK.HLP", HELP_QUIT, 0));
    EXPECT_FALSE(PlatformTesting::HelpViewerOpen());
    EXPECT_EQ(PlatformTesting::HelpCalls().size(), 2u);
}

} // namespace
