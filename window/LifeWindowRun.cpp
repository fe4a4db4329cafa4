// LifeWindowRun.cpp - run control of the main window: the timer, Start and Stop, Timing, Color and the toggles.
#include "LifeWindow.h"

#include <algorithm>

namespace {

constexpr UINT StartInterval = 500;
constexpr const char* TimerCaption = "Conway's Life";
constexpr const char* NoTimerText = "Too Many Timers";

int16_t Flipped(int16_t flag) { return flag == 1 ? 0 : 1; }

} // namespace

// The framework's own SetupWindow is not called: the child controls get their windows from the
// layout, which replaces the placeholders the constructor made.
void TLifeWindow::SetupWindow()
{
    if (SetTimer(HWindow, RunTimerId, StartInterval, nullptr) == 0)
        MessageBox(HWindow, NoTimerText, TimerCaption, MB_ICONWARNING);
    JoinDesktop();
}

void TLifeWindow::WMTimer(TMessage&)
{
    // A tick that arrives from a nested modal loop, or while the window is an icon, is dropped.
    if (Running != 1 || Busy != 0 || SizeType == int16_t(SIZE_MINIMIZED))
        return;
    Busy = 1;
    // The region is the box before the step grown by one: births happen at most one cell out.
    DirtyRect.left = int16_t(std::max<int>(Grid.BoxLeft - 1, 1));
    DirtyRect.top = int16_t(std::max<int>(Grid.BoxTop - 1, 1));
    DirtyRect.right = int16_t(std::min<int>(Grid.BoxRight + 1, Grid.Width));
    DirtyRect.bottom = int16_t(std::min<int>(Grid.BoxBottom + 1, Grid.Height));
    DirtyValid = 1;
    Grid.Step();
    Redraw();
    if (Grid.Population == 0) {
        Running = 0;
        UpdateMenu();
    }
    Busy = 0;
}

void TLifeWindow::StartClicked()
{
    HideMarker();
    HideSelection();
    UpdateMenu();
    // The click gave the focus to the button; the keys belong to the window.
    SetFocus(HWindow);
    Running = 1;
}

void TLifeWindow::StopClicked()
{
    Running = 0;
    UpdateMenu();
    SetFocus(HWindow);
}

// When no timer is free the old one is already gone and its item unchecked: no Timing item is
// checked until a later command succeeds, and TimingCmd keeps the old id meanwhile.
void TLifeWindow::SetTiming(UINT interval, int16_t commandId)
{
    KillTimer(HWindow, RunTimerId);
    HMENU menu = GetMenu(HWindow);
    CheckMenuItem(menu, UINT(TimingCmd), MF_UNCHECKED);
    if (SetTimer(HWindow, RunTimerId, interval, nullptr) == 0) {
        MessageBox(HWindow, NoTimerText, TimerCaption, MB_ICONWARNING);
        return;
    }
    TimingCmd = commandId;
    CheckMenuItem(menu, UINT(TimingCmd), MF_CHECKED);
}

void TLifeWindow::SetColor(int16_t colorIndex, int16_t commandId)
{
    TBusyHold hold(Busy);
    ColorIndex = colorIndex;
    MoveRadioCheck(ColorCmd, commandId);
    // Only live cells change colour, and they all lie in the box.
    DirtyRect = {Grid.BoxLeft, Grid.BoxTop, Grid.BoxRight, Grid.BoxBottom};
    DirtyValid = 1;
    Redraw();
}

void TLifeWindow::ToggleShowGrid()
{
    ShowGrid = Flipped(ShowGrid);
    UpdateMenu();
    DirtyValid = 0;
    Redraw();
}

void TLifeWindow::ToggleReverseButtons()
{
    ReverseButtons = Flipped(ReverseButtons);
    UpdateMenu();
}

void TLifeWindow::ToggleNotifyTruncation()
{
    NotifyTruncation = Flipped(NotifyTruncation);
    UpdateMenu();
}
