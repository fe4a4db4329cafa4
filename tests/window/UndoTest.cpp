// UndoTest.cpp - Undo and Redo: every kind of step taken back and replayed, merged steps, runs,
// the menu's grey state, the history's bounds and the packing of the plane.
#include "EditingFixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <unistd.h>

namespace {

constexpr int RuleEditId = 301;
constexpr int DensityEditId = 311;

namespace fs = std::filesystem;

/// What a step must bring back: every byte of the plane with its age, the counts, box and
/// generation, and the selection and marker.
struct TSnapshot {
    std::vector<uint8_t> Plane;
    std::vector<int16_t> Counts;
    uint16_t Population = 0;
    std::vector<int16_t> Box;
    uint32_t Generation = 0;
    std::string Rule;
    std::vector<int16_t> Overlays;
    bool operator==(const TSnapshot&) const = default;
};

TSnapshot Snapshot(const TLifeWindow& window)
{
    const TLifeGrid& grid = window.Grid;
    TSnapshot shot;
    shot.Plane.assign(grid.Cells, grid.Cells + PlaneBytes);
    shot.Counts.assign(grid.RowCount, grid.RowCount + PlaneSide);
    shot.Counts.insert(shot.Counts.end(), grid.ColCount, grid.ColCount + PlaneSide);
    shot.Population = grid.Population;
    shot.Box = {grid.BoxLeft, grid.BoxTop, grid.BoxRight, grid.BoxBottom};
    shot.Generation = grid.Generation;
    shot.Rule = FormatRule(grid.Rule);
    const TRect16& sel = window.SelRect;
    shot.Overlays = {window.SelectionShown, window.MarkerShown};
    if (window.SelectionShown == 1)
        shot.Overlays.insert(shot.Overlays.end(), {sel.left, sel.top, sel.right, sel.bottom});
    if (window.MarkerShown == 1)
        shot.Overlays.insert(shot.Overlays.end(), {window.MarkerX, window.MarkerY});
    return shot;
}

class Undo : public EditingFixture {
protected:
    /// A pattern with ages 1..3 at generation 2: a block aged 3 and a blinker.
    void PlaceAgedPattern()
    {
        Place(10, 10, {"OO", "OO"});
        Place(20, 12, {"OOO"});
        Window->Grid.Step();
        Window->Grid.Step();
        Place(11, 13, {"O"});
    }
    bool Grey(int id) const { return PlatformTesting::MenuItemGrayed(Wnd(), id); }

    /// The window shows the cells, the selection's white outline and the marker's white cross.
    void ExpectScreenShowsState() const
    {
        std::vector<std::string> expected = GridPicture(1, 1, 49, 33);
        if (Window->MarkerShown == 1)
            expected[size_t(Window->MarkerY - 1)][size_t(Window->MarkerX - 1)] = '?';
        EXPECT_EQ(ScreenPicture(1, 1, 49, 33), expected);
        const TRect16& sel = Window->SelRect;
        if (Window->SelectionShown == 1) {
            EXPECT_EQ(OutlineColour(sel.left, sel.top, sel.right, sel.bottom), "white");
        }
    }
};

TEST_F(Undo, EachStepIsTakenBackWholeAndReplayed)
{
    const std::string file = (fs::temp_directory_path() / ("mossbank-undo-" + std::to_string(::getpid()) + ".lif")).string();
    std::ofstream(file) << "#P 0 0\n.*.\n..*\n***\n";
    const std::string highLife = file + ".rle";
    std::ofstream(highLife) << "x = 3, y = 1, rule = B36/S23\n3o!\n";
    const struct {
        const char* Name;
        std::function<void()> Prepare;
        std::function<void()> Act;
    } Cases[] = {
        {"click that adds", {}, [this] { Press(Left, 30, 5); Release(Left, 30, 5); }},
        {"click that kills", {}, [this] { Press(Left, 9, 9); Release(Left, 9, 9); }},
        {"stroke", {}, [this] {
             Press(Left, 30, 20); MoveTo(31, 20); MoveTo(32, 21); Release(Left, 32, 21); }},
        {"cut", [this] { Select(8, 8, 12, 12); }, [this] { Command(CM_CUT); }},
        {"paste", [this] { Select(8, 8, 12, 12); Command(CM_COPY); PlaceMarkerAt(30, 20); },
         [this] { Command(CM_PASTE); }},
        {"horizontal flip", [this] { Select(8, 8, 12, 12); }, [this] { Command(CM_HFLIP); }},
        {"vertical flip", [this] { Select(8, 8, 12, 12); }, [this] { Command(CM_VFLIP); }},
        {"rotate", [this] { Select(8, 8, 12, 13); }, [this] { Command(CM_ROTATE); }},
        {"delete", [this] { Select(8, 8, 12, 12); }, [this] { Key(VK_DELETE); }},
        {"block moved three times", [this] { Select(8, 8, 12, 12); },
         [this] { Key(VK_RIGHT); Key(VK_RIGHT); Key(VK_DOWN); }},
        {"pattern shifted twice", {}, [this] { Key(VK_LEFT); Key(VK_UP); }},
        {"erase all", {}, [this] { Command(CM_ERASEALL); }},
        {"center", {}, [this] { Command(CM_CENTER); }},
        {"three space-bar steps", {}, [this] { Key(VK_SPACE); Key(VK_SPACE); Key(VK_SPACE); }},
        {"run from Start to Stop", {}, [this] {
             StartQuietly();
             for (int i = 0; i < 4; ++i)
                 Send(WM_TIMER, RunTimerId);
             Window->DispatchChildNotify(ID_STOP, BN_CLICKED); }},
        {"load", {}, [this, &file] {
             PlatformTesting::AnswerNextFileDialog(file);
             Command(CM_LOAD); }},
        {"load that takes the file's rule", {}, [this, &highLife] {
             PlatformTesting::AnswerNextFileDialog(highLife);
             Command(CM_LOAD); }},
        {"rule chosen", {}, [this] {
             PlatformTesting::AnswerNextDialog(IDOK, 0, {{RuleEditId, "B2/S"}});
             Command(CM_RULE); }},
        {"paste from another program, with its rule", [this] { PlaceMarkerAt(30, 20); }, [this] {
             ASSERT_TRUE(SetClipboardText("x = 3, y = 1, rule = B36/S23\n3o!\n"));
             Command(CM_PASTE); }},
        {"random fill of the selection", [this] { Select(30, 5, 40, 12); }, [this] {
             Window->FillRandom.seed(3);
             PlatformTesting::AnswerNextDialog(IDOK, 0, {{DensityEditId, "40"}});
             Command(CM_RANDOMFILL); }},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        Show();
        PlaceAgedPattern();
        if (test.Prepare)
            test.Prepare();
        const TSnapshot before = Snapshot(*Window);
        EXPECT_TRUE(Grey(CM_UNDO));
        test.Act();
        const TSnapshot after = Snapshot(*Window);
        ASSERT_NE(after, before) << "the command changed nothing";
        EXPECT_FALSE(Grey(CM_UNDO));
        EXPECT_TRUE(Grey(CM_REDO));

        Command(CM_UNDO);
        EXPECT_EQ(Snapshot(*Window), before);
        EXPECT_TRUE(Grey(CM_UNDO)) << "one command, one step";
        EXPECT_FALSE(Grey(CM_REDO));
        ExpectScreenShowsState();

        Command(CM_REDO);
        EXPECT_EQ(Snapshot(*Window), after);
        EXPECT_TRUE(Grey(CM_REDO));
        ExpectScreenShowsState();
        Window.reset();
        PlatformTesting::ClearAnswers();
        SetClipboardText("");
    }
    fs::remove(file);
    fs::remove(highLife);
}

TEST_F(Undo, StepsGoBackInTurnAndANewEditEmptiesTheRedoList)
{
    Show();
    const TSnapshot empty = Snapshot(*Window);
    Press(Left, 5, 5); Release(Left, 5, 5);
    const TSnapshot one = Snapshot(*Window);
    Press(Left, 7, 5); Release(Left, 7, 5);
    Command(CM_UNDO);
    EXPECT_EQ(Snapshot(*Window), one);
    Command(CM_UNDO);
    EXPECT_EQ(Snapshot(*Window), empty);
    Command(CM_REDO);
    EXPECT_EQ(Snapshot(*Window), one);
    EXPECT_FALSE(Grey(CM_REDO));
    Press(Left, 9, 9); Release(Left, 9, 9);
    EXPECT_TRUE(Grey(CM_REDO)) << "the new edit replaces what was undone";
    EXPECT_EQ(Window->History.StepCount(), 2u);
}

TEST_F(Undo, MovesOfAnotherBlockAreAStepOfTheirOwn)
{
    Show();
    PlaceAgedPattern();
    Select(8, 8, 12, 12);
    Key(VK_RIGHT);
    const TSnapshot afterFirstBlock = Snapshot(*Window);
    Select(18, 10, 22, 12);
    Key(VK_LEFT);
    Key(VK_LEFT);
    Command(CM_UNDO);
    EXPECT_EQ(Window->Grid.CellAt(20, 12), afterFirstBlock.Plane[CellIndex(20, 12)]);
    EXPECT_EQ(std::vector<uint8_t>(Window->Grid.Cells, Window->Grid.Cells + PlaneBytes), afterFirstBlock.Plane);
    EXPECT_FALSE(Grey(CM_UNDO)) << "the first block's move is still there to undo";
}

// Undo in the middle of a run stops it and goes back to where Start found the pattern.
TEST_F(Undo, UndoWhileRunningStopsTheRunAndReturnsToItsStart)
{
    Show();
    PlaceAgedPattern();
    const TSnapshot atStart = Snapshot(*Window);
    StartQuietly();
    EXPECT_FALSE(Grey(CM_UNDO));
    for (int i = 0; i < 3; ++i)
        Send(WM_TIMER, RunTimerId);
    const TSnapshot running = Snapshot(*Window);
    ASSERT_EQ(running.Generation, 5u);
    Command(CM_UNDO);
    EXPECT_EQ(Window->Running, 0);
    EXPECT_EQ(Snapshot(*Window), atStart);
    Send(WM_TIMER, RunTimerId);
    EXPECT_EQ(Snapshot(*Window), atStart) << "the run stays stopped";
    Command(CM_REDO);
    EXPECT_EQ(Snapshot(*Window), running);
    EXPECT_EQ(Window->Running, 0);
}

// A stroke drawn while running splits the run: the stroke alone is undone, then the run's first part.
TEST_F(Undo, AStrokeWhileRunningIsAStepBetweenTwoPartsOfTheRun)
{
    Show();
    PlaceAgedPattern();
    const TSnapshot atStart = Snapshot(*Window);
    StartQuietly();
    Send(WM_TIMER, RunTimerId);
    const TSnapshot beforeStroke = Snapshot(*Window);
    Press(Left, 40, 25);
    Release(Left, 40, 25);
    const TSnapshot afterStroke = Snapshot(*Window);
    Send(WM_TIMER, RunTimerId);
    Command(CM_UNDO);
    EXPECT_EQ(Snapshot(*Window), afterStroke);
    Command(CM_UNDO);
    EXPECT_EQ(Snapshot(*Window), beforeStroke);
    Command(CM_UNDO);
    EXPECT_EQ(Snapshot(*Window), atStart);
}

// The keys a user expects: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo; Y alone does nothing.
TEST_F(Undo, KeysUndoAndRedo)
{
    Show();
    const TSnapshot empty = Snapshot(*Window);
    Press(Left, 5, 5);
    Release(Left, 5, 5);
    const TSnapshot drawn = Snapshot(*Window);
    const struct { const char* Name; WPARAM Key; WPARAM Modifiers; const TSnapshot& Expected; } Cases[] = {
        {"Ctrl+Z", 'Z', MK_CONTROL, empty},
        {"Ctrl+Shift+Z", 'Z', MK_CONTROL | MK_SHIFT, drawn},
        {"Ctrl+Z again", 'Z', MK_CONTROL, empty},
        {"Y alone", 'Y', 0, empty},
        {"Ctrl+Y", 'Y', MK_CONTROL, drawn},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        PlatformTesting::KeyPressWith(Wnd(), test.Key, test.Modifiers);
        PlatformTesting::ProcessEvents();
        EXPECT_EQ(Snapshot(*Window), test.Expected);
    }
}

TEST(UndoHistory, KeepsTheNewestThousandStepsAndDropsTheOldestFirst)
{
    TUndoHistory history;
    for (uint32_t i = 0; i < 1005; ++i) {
        TUndoRecord step;
        step.Before.Generation = i;
        step.After.Generation = i + 1;
        history.Record(std::move(step), false);
    }
    EXPECT_EQ(history.StepCount(), 1000u);
    uint32_t last = 0;
    while (history.CanUndo())
        last = history.Undo().Before.Generation;
    EXPECT_EQ(last, 5u);
    EXPECT_EQ(history.RedoCount(), 1000u);
}

TEST(UndoHistory, KeepsWithinSixtyFourMegabytesOfFullPlanes)
{
    std::mt19937 random(7);
    std::vector<uint8_t> plane(PlaneBytes);
    TUndoHistory history;
    for (int i = 0; i < 700; ++i) {
        for (uint8_t& cell : plane)
            cell = uint8_t((random() % 8) * 16);
        TUndoRecord step;
        step.Before.Cells = PackPlane(plane.data());
        step.After.Cells = step.Before.Cells;
        step.After.Generation = uint32_t(i);
        history.Record(std::move(step), false);
        ASSERT_LE(history.Bytes(), TUndoHistory::MaxBytes);
    }
    EXPECT_LT(history.StepCount(), 700u);
    EXPECT_GT(history.StepCount(), 400u) << "a full plane costs about 2 x 64 KB a step";
    EXPECT_EQ(history.Undo().After.Generation, 699u) << "the newest is kept";
}

TEST(UndoHistory, PlanesPackSmallAndComeBackWhole)
{
    TLifeGrid grid;
    const struct { int X, Y; uint8_t Value; } Cells[] = {{1, 1, 0x10}, {2, 1, 0x70}, {4, 1, 0x30}, {253, 253, 0x20}, {100, 7, 0x10}};
    TLifeGrid source;
    for (const auto& cell : Cells) {
        source.SetCell(int16_t(cell.X), int16_t(cell.Y));
        source.Cells[CellIndex(cell.X, cell.Y)] = cell.Value;
    }
    const std::vector<uint8_t> packed = PackPlane(source.Cells);
    EXPECT_LT(packed.size(), 40u);
    UnpackPlane(packed, grid);
    EXPECT_EQ(std::memcmp(grid.Cells, source.Cells, PlaneBytes), 0);
    EXPECT_EQ(grid.Population, 5u);
    EXPECT_EQ(grid.BoxLeft, 1);
    EXPECT_EQ(grid.BoxRight, 253);
    EXPECT_EQ(grid.RowCount[1], 3);
    EXPECT_EQ(grid.ColCount[253], 1);

    std::vector<uint8_t> full(PlaneBytes, 0x10);
    EXPECT_LE(PackPlane(full.data()).size(), size_t(PlaneBytes) + 16) << "a full plane costs little more than itself";

    // A grid shrunk since keeps only what still lies on it; a broken packing leaves it empty.
    grid.Width = 50;
    grid.Height = 50;
    UnpackPlane(packed, grid);
    EXPECT_EQ(grid.Population, 3u);
    EXPECT_EQ(grid.BoxRight, 4);
    UnpackPlane({0x81}, grid);
    EXPECT_EQ(grid.Population, 0u);
}

} // namespace
