// FileCommands.cpp - the File menu of the main window: Load, Save, Save As, Erase all and Center.
#include "LifeWindow.h"
#include "PatternLoader.h"
#include "PatternRule.h"
#include "PatternSave.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int OpenDialogId = 32512;
constexpr int SaveDialogId = 32513;
constexpr const char* ConfirmDialogName = "CONFIRMDIALOG";
constexpr const char* LoadFilter = "*.LIF";
constexpr const char* FileCaption = "Conway's LIFE";
constexpr const char* WarningCaption = "Conway's Life";

// Runs a modal dialog through the application, which disposes of it.
int RunDialog(TLifeWindow& window, TDialog* dialog)
{
    return window.App->ExecDialog(dialog);
}

void ShowFileError(TLifeWindow& window, const std::string& text)
{
    MessageBox(window.HWindow, text.c_str(), FileCaption, MB_OK);
}

// Existence is asked of the file system, not by opening the file: a file that cannot be read
// is still replaced by a save.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found
        && !error;
}

// Reads the whole file before the grid is touched: a file that cannot be opened or understood
// leaves the grid as it was, with the reason shown.
bool ReadWholePattern(TLifeWindow& window, const std::string& path, TLoadedPattern& pattern)
{
    switch (LoadPatternFile(path, pattern)) {
    case TLoadStatus::Loaded:
        return true;
    case TLoadStatus::CannotOpen:
        ShowFileError(window, "Can't open file " + path + ": " + pattern.Error);
        return false;
    case TLoadStatus::CannotRead:
        break;
    }
    ShowFileError(window, "Can't read file " + path + ": " + pattern.Error);
    return false;
}

// A pattern brings the rule its file names, and the user is told when that changes the rule in
// force. One written for a rule the grid cannot run still loads, under Conway's rule, and the
// user learns so. Formats that name no rule leave the rule in force.
void TakePatternRule(TLifeWindow& window, const TLoadedPattern& pattern)
{
    if (pattern.Rule.empty())
        return;
    TLifeRule rule = ConwayRule;
    std::string text;
    if (!RunnableRule(pattern.Rule, rule))
        text = "This pattern's rule is " + QuotedRule(pattern.Rule) + "; it runs here under Conway's rule " +
               FormatRule(ConwayRule) + ".";
    else if (rule != window.Grid.Rule)
        text = "The grid now runs this pattern's rule, " + FormatRule(rule) + ".";
    window.Grid.Rule = rule;
    if (!text.empty())
        MessageBox(window.HWindow, text.c_str(), WarningCaption, MB_OK);
}

// The file is written beside its destination and put in its place only when complete, so a
// failed save never costs the old file wherever the folder allows a new one. The system's reason
// follows "Can't open file": a user can do something about "Permission denied".
bool WriteGridTo(TLifeWindow& window, const std::string& path)
{
    std::string reason;
    switch (SavePatternFile(path, window.Grid, reason)) {
    case TSaveStatus::Saved:
        return true;
    case TSaveStatus::CannotOpen:
        ShowFileError(window, "Can't open file " + path + ": " + reason);
        return false;
    case TSaveStatus::WriteFailed:
        break;
    }
    ShowFileError(window, "Error writing file " + path);
    return false;
}

} // namespace

bool TLifeWindow::ReadPatternFile(const std::string& path, uint32_t& leftOut)
{
    TLoadedPattern pattern;
    if (!ReadWholePattern(*this, path, pattern))
        return false;
    TBusyHold hold(Busy);
    ApplyPattern(pattern, Grid);
    leftOut = pattern.LeftOut;
    TakePatternRule(*this, pattern);
    return true;
}

void TLifeWindow::LoadPattern()
{
    Running = 0;
    FileSpec = LoadFilter;
    if (RunDialog(*this, new TFileDialog(this, OpenDialogId, FileSpec)) != IDOK)
        return;
    TLoadedPattern pattern;
    if (!ReadWholePattern(*this, FileSpec, pattern))
        return;
    // Busy stays 1 until the pattern stands centred, also while the notices are open.
    TBusyHold hold(Busy);
    EraseAll();
    ApplyPattern(pattern, Grid);
    // The pattern goes to the corner before it is cut, so one that fits the grid keeps every cell.
    Grid.MoveToCorner();
    Grid.Truncate(Grid.Width, Grid.Height);
    if ((Grid.Truncated == 1 || pattern.LeftOut > 0) && NotifyTruncation == 1)
        ShowTruncationWarning();
    Grid.Truncated = 0;
    TakePatternRule(*this, pattern);
    CenterPattern();
}

void TLifeWindow::SavePattern()
{
    Running = 0;
    WriteGridTo(*this, FileName);
}

void TLifeWindow::SavePatternAs()
{
    Running = 0;
    std::string chosen = FileName;
    for (;;) {
        if (RunDialog(*this, new TFileDialog(this, SaveDialogId, chosen)) != IDOK)
            return;
        if (!FileExists(chosen))
            break;
        // Cancel asks again, starting from the name just declined; a dialog that failed to run
        // counts as going ahead.
        if (RunDialog(*this, new TDialog(this, ConfirmDialogName)) != IDCANCEL)
            break;
    }
    FileName = chosen;
    if (WriteGridTo(*this, FileName))
        EnableMenuItem(GetMenu(HWindow), CM_SAVE, MF_ENABLED);
}

// Running is left alone: a run in progress finds the grid empty at its next tick and stops.
// The clipboard survives.
void TLifeWindow::EraseAll()
{
    TBusyHold hold(Busy);
    Grid.Reset();
    SelectionShown = 0;
    MarkerShown = 0;
    UpdateMenu();
    DirtyValid = 0;
    Redraw();
}

// The selection and the marker keep their places on the screen; only the cells move.
void TLifeWindow::CenterPattern()
{
    TBusyHold hold(Busy);
    Grid.MoveToCorner();
    Grid.CenterIn(VisibleCols, VisibleRows);
    DirtyValid = 0;
    Redraw();
}
