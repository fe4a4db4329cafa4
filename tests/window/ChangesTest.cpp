// ChangesTest.cpp - the changed mark: set by edits, not by runs, cleared by Load and Save; the
// question before Exit, Load and Erase all give up a changed pattern; the file's name shown.
#include "EditingFixture.h"

#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
// The ids of the edit fields that AnswerNextDialog fills in the rule and random fill dialogs.
constexpr int RuleEditId = 301;
constexpr int DensityEditId = 311;

// The question for a pattern that has no file yet; once there is one, the question names the file
// instead.
constexpr const char* NewQuestion = "Save changes to the new pattern?";

class Changes : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // The process id keeps test runs that go on at the same time out of each other's folder.
        // Anything left under the same name is removed first.
        Dir = fs::temp_directory_path() / ("mossbank-changes-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement.
        std::ofstream(File("glider.lif")) << ".*.\n..*\n***\n";
    }
    void TearDown() override
    {
        EditingFixture::TearDown();
        fs::remove_all(Dir);
    }
    std::string File(const std::string& name) const { return (Dir / name).string(); }

    /// Wide enough for a name after the counts.
    void ShowWide() { Show(600, 300); }

    /// A window with a block, changed by one click of the drawing button.
    void ShowChanged()
    {
        ShowWide();
        // Four cells here and one from the click make five, the population that later tests
        // expect.
        Place(10, 10, {"OO", "OO"});
        Click(30, 20);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Window->Changed);
    }
    void Click(int col, int row)
    {
        Press(Left, col, row);
        Release(Left, col, row);
    }
    std::string FileStatus() const
    {
        HWND label = PlatformTesting::ChildWindow(Wnd(), ID_FILESTATUS);
        // "(none)" tells a missing label from one whose text is empty.
        return label ? PlatformTesting::WindowText(label) : std::string("(none)");
    }
    int Questions() const
    {
        int count = 0;
        // Only a box with exactly these buttons and this icon is counted, so the message about a
        // failed save does not add to the number.
        for (const auto& shown : PlatformTesting::ShownMessages())
            count += shown.Style == (MB_SAVEDISCARDCANCEL | MB_ICONWARNING) ? 1 : 0;
        return count;
    }
    bool DialogShown(const std::string& name) const
    {
        for (const auto& shown : PlatformTesting::ShownDialogs())
            if (shown.ResourceName == name)
                return true;
        return false;
    }

    fs::path Dir;
};

TEST_F(Changes, EveryEditMarksThePatternChangedAndRunsDoNot)
{
    // The actions capture the fixture, not a window, so each works on the window that ShowWide has
    // made for its own case.
    const struct {
        const char* Name;
        std::function<void()> Act;
        bool Changes;
    } Cases[] = {
        {"click", [this] { Click(5, 5); }, true},
        {"cut", [this] { Select(8, 8, 11, 11); Command(CM_CUT); }, true},
        {"paste", [this] { Select(8, 8, 11, 11); Command(CM_COPY); PlaceMarkerAt(30, 20); Command(CM_PASTE); }, true},
        {"horizontal flip", [this] { Select(8, 8, 11, 11); Command(CM_HFLIP); }, true},
        {"vertical flip", [this] { Select(8, 8, 11, 11); Command(CM_VFLIP); }, true},
        {"rotate", [this] { Select(8, 8, 11, 12); Command(CM_ROTATE); }, true},
        {"delete", [this] { Select(8, 8, 11, 11); Key(VK_DELETE); }, true},
        {"block moved", [this] { Select(8, 8, 11, 11); Key(VK_RIGHT); }, true},
        {"pattern shifted", [this] { Key(VK_UP); }, true},
        {"erase all", [this] { Command(CM_ERASEALL); }, true},
        {"center", [this] { Command(CM_CENTER); }, true},
        {"space bar", [this] { Key(VK_SPACE); Key(VK_SPACE); }, false},
        {"run", [this] { StartQuietly(); Send(WM_TIMER, RunTimerId); Window->DispatchChildNotify(ID_STOP, BN_CLICKED); }, false},
        {"copy, selection and marker", [this] { Select(8, 8, 11, 11); Command(CM_COPY); PlaceMarkerAt(3, 3); }, false},
        {"rule chosen", [this] {
             // The answer has to be queued before the command, because the command opens the
             // dialog that takes it.
             PlatformTesting::AnswerNextDialog(IDOK, 0, {{RuleEditId, "B36/S23"}});
             Command(CM_RULE); }, false},
        {"random fill", [this] {
             Select(30, 5, 40, 12);
             PlatformTesting::AnswerNextDialog(IDOK, 0, {{DensityEditId, "50"}});
             Command(CM_RANDOMFILL); }, true},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        ShowWide();
        // The corner of three cells has neither left-right nor top-bottom symmetry, so both flips
        // really move cells. One generation turns it into a block and stands the row of three
        // upright, so the space bar case alters the grid and must still leave the mark off.
        Place(10, 10, {"OO", "O."});
        Place(20, 20, {"OOO"});
        EXPECT_FALSE(Window->Changed);
        EXPECT_EQ(FileStatus(), "(none)") << "a new unchanged pattern shows nothing";
        test.Act();
        EXPECT_EQ(Window->Changed, test.Changes);
        EXPECT_EQ(FileStatus(), test.Changes ? "new pattern *" : "(none)");
        // The next case needs a fresh window, with no mark, rule or selection left over from this
        // one.
        Window.reset();
    }
}

TEST_F(Changes, LoadAndSaveClearTheMarkAndNameTheFile)
{
    ShowChanged();
    // IDNO stands for Discard. Both answers are queued ahead, for the question first and then for
    // the file dialog.
    PlatformTesting::AnswerNextMessageBox(IDNO);
    PlatformTesting::AnswerNextFileDialog(File("glider.lif"));
    Command(CM_LOAD);
    EXPECT_FALSE(Window->Changed);
    EXPECT_EQ(Window->PatternPath, File("glider.lif"));
    EXPECT_EQ(FileStatus(), "glider.lif");

    Click(1, 1);
    EXPECT_EQ(FileStatus(), "glider.lif *");
    // Forgets the first question, so that the size check below counts only the one from the second
    // Load.
    PlatformTesting::ClearShown();
    // Cancel stops the Load before it asks for a file, so no file answer is queued. The pattern
    // stays changed for the Save As that follows.
    PlatformTesting::AnswerNextMessageBox(IDCANCEL);
    Command(CM_LOAD);
    ASSERT_EQ(PlatformTesting::ShownMessages().size(), 1u);
    EXPECT_EQ(PlatformTesting::ShownMessages()[0].Text, "Save changes to glider.lif?");

    PlatformTesting::AnswerNextFileDialog(File("mine.rle"));
    Command(CM_SAVEAS);
    EXPECT_FALSE(Window->Changed);
    EXPECT_EQ(FileStatus(), "mine.rle");
    Click(2, 2);
    // The pattern has a path by now, so Save is given no file dialog answer.
    Command(CM_SAVE);
    EXPECT_FALSE(Window->Changed);

    // Undo leads away from the saved file again.
    Command(CM_UNDO);
    // The click at (2, 2) was saved with the file; taking it back makes the grid differ from the
    // file.
    EXPECT_TRUE(Window->Changed);
    EXPECT_EQ(FileStatus(), "mine.rle *");
}

// The name stands at the right end of the status panel, clear of the counts; where it does not
// fit, the changed mark alone does.
TEST_F(Changes, TheNameGivesWayToTheCountsInANarrowWindow)
{
    ShowChanged();
    HWND label = PlatformTesting::ChildWindow(Wnd(), ID_FILESTATUS);
    ASSERT_NE(label, nullptr);
    const RECT rect = PlatformTesting::ChildRect(label);
    const RECT counts = PlatformTesting::ChildRect(PlatformTesting::ChildWindow(Wnd(), -1));
    EXPECT_EQ(rect.top, counts.top);
    EXPECT_LE(rect.right, counts.right);
    // Reckons 8 pixels for each character of the counts: with 18 characters the name may start no
    // less than 144 pixels from the panel's left edge.
    EXPECT_GE(rect.left, counts.left + int(std::strlen(Window->StatusText)) * 8);
    EXPECT_EQ(Status(), "Pop:  5    Gen:  0") << "the counts are left as they were";

    PlatformTesting::ResizeClient(Wnd(), 380, 300);
    // The label is read only once the window has taken on its new width.
    PlatformTesting::WaitFor([&] { return Window->ClientWidth == 380; });
    EXPECT_EQ(FileStatus(), "*");
}

// Exit, Load and Erase all each ask first: Save saves (through Save As for a new pattern) and
// goes on, Discard goes on, Cancel and a failed save change nothing.
TEST_F(Changes, ExitLoadAndEraseAllAskFirst)
{
    enum class TAnswer { SaveWorks, SaveFails, Discard, Cancel };
    const struct {
        const char* Name;
        int Command;
        TAnswer Answer;
    } Cases[] = {
        {"Exit, save", CM_EXIT, TAnswer::SaveWorks},       {"Exit, failed save", CM_EXIT, TAnswer::SaveFails},
        {"Exit, discard", CM_EXIT, TAnswer::Discard},      {"Exit, cancel", CM_EXIT, TAnswer::Cancel},
        {"Load, save", CM_LOAD, TAnswer::SaveWorks},       {"Load, failed save", CM_LOAD, TAnswer::SaveFails},
        {"Load, discard", CM_LOAD, TAnswer::Discard},      {"Load, cancel", CM_LOAD, TAnswer::Cancel},
        {"Erase all, save", CM_ERASEALL, TAnswer::SaveWorks}, {"Erase all, failed save", CM_ERASEALL, TAnswer::SaveFails},
        {"Erase all, discard", CM_ERASEALL, TAnswer::Discard}, {"Erase all, cancel", CM_ERASEALL, TAnswer::Cancel},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        PlatformTesting::ClearShown();
        ShowChanged();
        // The handle is kept because the Exit cases ask later whether this window still exists.
        HWND wnd = Wnd();
        const std::string saved = File("saved.lif");
        // A file left by an earlier case would make the exists check below pass or fail wrongly.
        fs::remove(saved);
        const bool saving = test.Answer == TAnswer::SaveWorks || test.Answer == TAnswer::SaveFails;
        PlatformTesting::AnswerNextMessageBox(saving ? IDYES : test.Answer == TAnswer::Discard ? IDNO : IDCANCEL);
        // The failing path lies in a folder that does not exist, so the file cannot be created.
        // This answer must be queued before the one for Load, since saving comes first.
        if (saving)
            PlatformTesting::AnswerNextFileDialog(test.Answer == TAnswer::SaveWorks ? saved : File("no/such/folder/x.lif"));
        if (test.Command == CM_LOAD)
            PlatformTesting::AnswerNextFileDialog(File("glider.lif"));
        Command(test.Command);

        const bool goesOn = test.Answer == TAnswer::SaveWorks || test.Answer == TAnswer::Discard;
        EXPECT_EQ(Questions(), 1);
        ASSERT_FALSE(PlatformTesting::ShownMessages().empty());
        // The question comes first in the list; when the save fails, the message about it is the
        // second entry.
        EXPECT_EQ(PlatformTesting::ShownMessages()[0].Text, NewQuestion);
        EXPECT_EQ(DialogShown("32513"), saving) << "a new pattern is saved through Save As";
        EXPECT_EQ(fs::exists(saved), test.Answer == TAnswer::SaveWorks);
        if (test.Answer == TAnswer::SaveFails) {
            EXPECT_EQ(PlatformTesting::ShownMessages().size(), 2u) << "the failure is told";
        }
        // Exit with Discard uses no folder, while Load with Discard remembers the one it loaded
        // from. Both good files lie in Dir, so one comparison serves all cases.
        const bool folderUsed = test.Answer == TAnswer::SaveWorks || (test.Command == CM_LOAD && goesOn);
        EXPECT_EQ(Window->Folder, folderUsed ? Dir.string() : "") << "only a folder that worked is remembered";
        switch (test.Command) {
        case CM_EXIT:
            // When the window must stay, the wait has to run its full time and come back false.
            EXPECT_EQ(PlatformTesting::WaitFor([&] { return !PlatformTesting::WindowExists(wnd); }, 1000), goesOn);
            break;
        case CM_LOAD:
            EXPECT_EQ(DialogShown("32512"), goesOn);
            // After a successful save and Load the path is the loaded file's, not that of
            // saved.lif.
            EXPECT_EQ(Window->PatternPath, goesOn ? File("glider.lif") : "");
            EXPECT_EQ(Window->Changed, !goesOn);
            break;
        default:
            // Erase all leaves no cells if it goes on; otherwise the block and the clicked cell
            // are still there.
            EXPECT_EQ(Window->Grid.Population, goesOn ? 0u : 5u);
            break;
        }
        Window.reset();
        // Where Load did not go on, its file answer is still queued and would be taken by the next
        // case's dialog.
        PlatformTesting::ClearAnswers();
    }
}

// The question as a user meets it: a real box in its own loop, answered by keys.
TEST_F(Changes, TheQuestionRunsInItsOwnLoopAndTakesKeys)
{
    ShowChanged();
    HWND wnd = Wnd();
    constexpr WPARAM Escape = 0x1B, DiscardKey = 'D';
    // Both cases share one window, so the order matters: Escape must leave it open for D to close.
    const struct { const char* Name; WPARAM Key; bool Closes; } Cases[] = {
        {"Escape cancels", Escape, false},
        {"D discards", DiscardKey, true},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        PlatformTesting::ClearShown();
        PlatformTesting::AnswerNextMessageBox(99, 5000);   // only if the key went astray
        // The key is arranged before the close request, which brings up the box that takes it.
        PlatformTesting::ModalKeyPressWhenOpen(test.Key);
        PlatformTesting::RequestClose(wnd);
        // The box must be gone before the window is looked at, as its answer decides whether the
        // window closes.
        EXPECT_TRUE(PlatformTesting::WaitFor([] { return !PlatformTesting::ModalOpen(); }));
        EXPECT_EQ(PlatformTesting::WaitFor([&] { return !PlatformTesting::WindowExists(wnd); }, 500), test.Closes);
        EXPECT_EQ(Questions(), 1);
        // Drops the fallback answer that the key press made needless.
        PlatformTesting::ClearAnswers();
    }
}

} // namespace
