// ControlsTest.cpp - buttons and statics in a window: placement, clicks, texts, colours, life.
#include "PlatformInternal.h"
#include "RecorderWindow.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A recorder whose SetupWindow may skip the base version, which gives children their windows.
class TParentWindow : public TRecorderWindow {
public:
    explicit TParentWindow(bool baseSetup) : BaseSetup(baseSetup)
    {
        BindMessage(WM_CTLCOLOR, [this](TMessage& msg) {
            ColourQuestions.push_back(HWND(msg.LParam));
            SetBkColor(HDC(msg.WParam), GetSysColor(COLOR_GRAYTEXT));
            msg.Result = LRESULT(GetStockObject(LTGRAY_BRUSH));
        });
        BindChildNotify(101, [this](TMessage& msg) { Clicks.push_back(msg); });
    }
    void SetupWindow() override
    {
        if (BaseSetup)
            TWindow::SetupWindow();
    }
    bool BaseSetup;
    std::vector<HWND> ColourQuestions;
    std::vector<TMessage> Clicks;
};

class ControlsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Button.reset();
        Static.reset();
        Window.reset();
        PlatformTesting::ProcessEvents();
    }
    void Make(bool baseSetup)
    {
        Window = std::make_unique<TParentWindow>(baseSetup);
        Static = std::make_unique<TStatic>(Window.get(), -1, "", 125, 278, 263, 19, 14);
        Button = std::make_unique<TButton>(Window.get(), 101, "Start", 0, 200, 56, 28, false);
        PlatformTesting::CreateAndShow(Window.get());
    }
    std::unique_ptr<TParentWindow> Window;
    std::unique_ptr<TStatic> Static;
    std::unique_ptr<TButton> Button;
};

TEST_F(ControlsTest, OnlyTheBaseSetupWindowGivesChildrenTheirWindows)
{
    for (bool base : {true, false}) {
        SCOPED_TRACE(base ? "base SetupWindow" : "own SetupWindow");
        Make(base);
        EXPECT_EQ(Static->HWindow != nullptr, base);
        EXPECT_EQ(Button->HWindow != nullptr, base);
        EXPECT_TRUE(Button->Create());
        EXPECT_NE(Button->HWindow, nullptr);
    }
}

TEST_F(ControlsTest, ControlsSitAtTheirClientCoordinatesAndAskForTheirColours)
{
    Make(false);
    ASSERT_TRUE(Static->Create());
    ASSERT_TRUE(Button->Create());
    const RECT rect = PlatformTesting::ChildRect(Static->HWindow);
    EXPECT_EQ((std::vector<int>{rect.left, rect.top, rect.right, rect.bottom}), (std::vector<int>{125, 278, 388, 297}));
    EXPECT_EQ(PlatformTesting::ChildWindow(Window->HWindow, -1), Static->HWindow);
    EXPECT_EQ(PlatformTesting::ChildWindow(Window->HWindow, 101), Button->HWindow);
    EXPECT_EQ(Window->ColourQuestions, (std::vector<HWND>{Static->HWindow, Button->HWindow}));
    EXPECT_EQ(PlatformTesting::LiveWindowDcs(), 0);
    for (HWND control : {Static->HWindow, Button->HWindow}) {
        const QWidget* widget = Layer::LiveWindow(control)->Widget;
        EXPECT_TRUE(widget->autoFillBackground());
        EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(192, 192, 192));
    }
}

TEST_F(ControlsTest, ButtonClickReachesTheParentsChildHandler)
{
    Make(true);
    PlatformTesting::ClickButton(Button->HWindow);
    ASSERT_EQ(Window->Clicks.size(), 1u);
    EXPECT_EQ(Window->Clicks[0].Message, WM_COMMAND);
    EXPECT_EQ(Window->Clicks[0].WParam, 101u);
    EXPECT_EQ(HiWord(Window->Clicks[0].LParam), BN_CLICKED);
}

TEST_F(ControlsTest, SetWindowTextChangesAStaticOrTheTitle)
{
    Make(true);
    SetWindowText(Static->HWindow, "Pop:  123    Gen:  70000");
    EXPECT_EQ(PlatformTesting::WindowText(Static->HWindow), "Pop:  123    Gen:  70000");
    const auto* label = static_cast<const QLabel*>(Layer::LiveWindow(Static->HWindow)->Widget.data());
    EXPECT_EQ(label->text(), QString("Pop:  123    Gen:  70000"));
    SetWindowText(Window->HWindow, "Conway's Game of Life");
    EXPECT_EQ(PlatformTesting::WindowTitle(Window->HWindow), "Conway's Game of Life");
}

TEST_F(ControlsTest, DeletingAControlDestroysItsWindowAndAParentTakesItsControlsWindowsAlong)
{
    Make(true);
    HWND button = Button->HWindow;
    Button.reset();
    EXPECT_FALSE(PlatformTesting::WindowExists(button));
    EXPECT_EQ(PlatformTesting::ChildWindow(Window->HWindow, 101), nullptr);
    HWND label = Static->HWindow;
    Window.reset();
    EXPECT_FALSE(PlatformTesting::WindowExists(label));
    EXPECT_EQ(Static->HWindow, nullptr);
    EXPECT_EQ(Static->Parent, nullptr);
    EXPECT_FALSE(Static->Create());
}

TEST_F(ControlsTest, SetFocusMovesTheKeysBetweenButtonAndWindow)
{
    Make(true);
    SetFocus(Button->HWindow);
    EXPECT_EQ(PlatformTesting::FocusWindow(), Button->HWindow);
    EXPECT_EQ(SetFocus(Window->HWindow), Button->HWindow);
    EXPECT_EQ(PlatformTesting::FocusWindow(), Window->HWindow);
    const size_t from = Window->Log.size();
    PlatformTesting::KeyPress(Window->HWindow, VK_SPACE);
    EXPECT_EQ(Window->Since(from, {WM_KEYDOWN}).size(), 1u);
}

// Key messages belong to the main window: Tab does not move the focus to a button (where the
// space bar would press it), and a click works without taking the focus.
TEST_F(ControlsTest, ButtonsNeverTakeTheKeyboardFocusYetClicksStillWork)
{
    Make(true);
    ASSERT_EQ(PlatformTesting::FocusWindow(), Window->HWindow);
    const size_t from = Window->Log.size();
    PlatformTesting::KeyPress(Window->HWindow, 0x09);   // Tab
    PlatformTesting::KeyPress(Window->HWindow, VK_SPACE);
    EXPECT_EQ(PlatformTesting::FocusWindow(), Window->HWindow);
    const std::vector<TMessage> keys = Window->Since(from, {WM_KEYDOWN});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].WParam, VK_SPACE);
    EXPECT_TRUE(Window->Clicks.empty());
    PlatformTesting::ClickButton(Button->HWindow);
    EXPECT_EQ(Window->Clicks.size(), 1u);
    EXPECT_EQ(PlatformTesting::FocusWindow(), Window->HWindow);
}

} // namespace
