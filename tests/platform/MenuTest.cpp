// MenuTest.cpp - the menu bar from a registered definition: check and grey state by id, commands.
#include "PlatformInternal.h"
#include "PlatformWidgets.h"
#include "RecorderWindow.h"
#include "Resources.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds menu bars from registered TMenuDef trees and checks them through the Windows-style calls
// and through the Qt menu objects behind them. The fixture registers its definition first, then
// creates a window that names it, binds each id of this enum to a handler that appends the id to
// Commands, and shows the window. Tests click items, press keys or change item states and read the
// result from Commands or from the PlatformTesting helpers. A command handler may delete the
// fixture's window, so a test that needs the handle after that keeps its own copy.
enum : int { Load = 1, Exit = 2, Small = 111, Medium = 113, Grid = 211, Index = 150 };

// Popups and separators carry id 0; only the commands have ids of their own, and CheckMenuItem,
// EnableMenuItem and BindCommand go by those. SetUp calls this before each test, so the same name
// is registered again and again.
void RegisterTestMenu()
{
    TMenuDef menu;
    menu.Name = "TestMenu";
    // Load starts grey and Medium starts checked, so the tests can see both flags arrive from the
    // definition and then be cleared at run time.
    menu.Popups = {
        {"&File", 0, MF_POPUP, {{"&Load...", Load, MF_GRAYED, {}}, {"", 0, MF_SEPARATOR, {}}, {"E&xit", Exit, 0, {}}}},
        {"&Options", 0, MF_POPUP, {
            {"Cell Size", 0, MF_POPUP, {{"3 Pixels", Small, 0, {}}, {"7 Pixels", Medium, MF_CHECKED, {}}}},
            {"", 0, MF_SEPARATOR, {}},
            {"&Show Grid", Grid, 0, {}},
        }},
        {"\b&Help", 0, MF_POPUP, {{"&Index", Index, 0, {}}}},
    };
    RegisterMenu(menu);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestMenu();
        Window = std::make_unique<TRecorderWindow>(CS_DBLCLKS, "testmenu");   // any case finds it
        for (int id : {Load, Exit, Small, Medium, Grid, Index})
            Window->BindCommand(id, [this, id](TMessage&) { Commands.push_back(id); });
        PlatformTesting::CreateAndShow(Window.get());
    }
    void TearDown() override
    {
        Window.reset();
        // Events still queued when the window goes are handled here and not in the middle of the
        // next test.
        PlatformTesting::ProcessEvents();
    }
    // Gives null once a handler has deleted the window, so it may still be called then.
    HWND Wnd() const { return Window ? Window->HWindow : nullptr; }

    std::unique_ptr<TRecorderWindow> Window;
    std::vector<int> Commands;
};

TEST_F(MenuTest, ItemsStartAsDefinedAndThePopupMarkedWithABackspaceStandsAtTheRightEnd)
{
    // The backspace that marks the right-end popup stays in the reported text, and the order is
    // that of the definition.
    EXPECT_EQ(PlatformTesting::MenuBarTexts(Wnd()), (std::vector<std::string>{"&File", "&Options", "\b&Help"}));
    EXPECT_TRUE(PlatformTesting::MenuItemGrayed(Wnd(), Load));
    EXPECT_FALSE(PlatformTesting::MenuItemGrayed(Wnd(), Exit));
    EXPECT_TRUE(PlatformTesting::MenuItemChecked(Wnd(), Medium));
    EXPECT_FALSE(PlatformTesting::MenuItemChecked(Wnd(), Small));
    EXPECT_EQ(PlatformTesting::MenuItemText(Wnd(), Grid), "&Show Grid");
    EXPECT_NE(GetMenu(Wnd()), nullptr);
}

TEST_F(MenuTest, CheckAndEnableChangeTheItemAtOnceAndReturnThePreviousState)
{
    HMENU menu = GetMenu(Wnd());
    // The result is the state before the call: Medium was defined as checked, so clearing it
    // returns MF_CHECKED.
    EXPECT_EQ(CheckMenuItem(menu, Medium, MF_UNCHECKED), int(MF_CHECKED));
    EXPECT_FALSE(PlatformTesting::MenuItemChecked(Wnd(), Medium));
    EXPECT_EQ(CheckMenuItem(menu, Small, MF_CHECKED), int(MF_UNCHECKED));
    EXPECT_TRUE(PlatformTesting::MenuItemChecked(Wnd(), Small));
    EXPECT_EQ(EnableMenuItem(menu, Load, MF_ENABLED), int(MF_GRAYED));
    EXPECT_FALSE(PlatformTesting::MenuItemGrayed(Wnd(), Load));
    EXPECT_EQ(EnableMenuItem(menu, Exit, MF_GRAYED), int(MF_ENABLED));
    EXPECT_TRUE(PlatformTesting::MenuItemGrayed(Wnd(), Exit));
    // An id without an item gives -1. Zero could not signal this, because MF_UNCHECKED and
    // MF_ENABLED are both 0 in the Windows API.
    EXPECT_EQ(CheckMenuItem(menu, 9999, MF_CHECKED), -1);
    EXPECT_EQ(EnableMenuItem(menu, 9999, MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(nullptr, Small, MF_CHECKED), -1);
}

TEST_F(MenuTest, AClickSendsTheCommandUnlessTheItemIsGrey)
{
    const struct { const char* Name; int Id; bool Grey; } Cases[] = {
        {"enabled item", Grid, false}, {"item in a nested popup", Small, false},
        {"item of the right-end popup", Index, false}, {"grey from the start", Load, true},
        {"greyed later", Exit, true},
    };
    // Exit is greyed before the loop, so the table covers an item greyed at run time beside Load,
    // which is grey by definition.
    EnableMenuItem(GetMenu(Wnd()), Exit, MF_GRAYED);
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        Commands.clear();
        PlatformTesting::TriggerMenuCommand(Wnd(), test.Id);
        EXPECT_EQ(Commands, test.Grey ? std::vector<int>{} : std::vector<int>{test.Id});
    }
}

TEST_F(MenuTest, ClickingACheckedItemLeavesItsMarkToTheProgram)
{
    PlatformTesting::TriggerMenuCommand(Wnd(), Medium);
    EXPECT_EQ(Commands, std::vector<int>{Medium});
    // A checkable Qt action would flip its own mark when triggered. Medium starts checked and must
    // still be checked, as only CheckMenuItem changes the mark.
    EXPECT_TRUE(PlatformTesting::MenuItemChecked(Wnd(), Medium));
}

TEST_F(MenuTest, ACommandMayCloseAndDeleteItsWindow)
{
    // Wnd() gives null after the handler has run, so the handle is copied first.
    HWND handle = Wnd();
    // The window being deleted is the one that is dispatching this handler, so the reset comes
    // last and nothing captured is used after it.
    Window->BindCommand(Exit, [this](TMessage&) {
        Window->CloseWindow();
        Window.reset();
    });
    PlatformTesting::TriggerMenuCommand(handle, Exit);
    PlatformTesting::ProcessEvents();
    EXPECT_EQ(Window, nullptr);
    EXPECT_FALSE(PlatformTesting::WindowExists(handle));
}

/// The title of the popup that is open now, the innermost one first, or "" when none is.
std::string OpenPopup()
{
    // The cast gives null both when no popup is open and when the open one is not a menu.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? menu->title().toStdString() : std::string();
}

// The arrow keys walk the whole bar, the popup at the right end included, and round again; Right
// on an item with a submenu opens it, and Right on a plain item in a submenu goes on to the next
// popup, as Left in the first popup goes back to the last.
TEST_F(MenuTest, ArrowKeysReachEveryPopupOfTheBarHelpIncluded)
{
    TFrameworkWindow* frame = Layer::LiveFrame(Wnd());
    ASSERT_NE(frame, nullptr);
    QMenuBar* bar = frame->Menu.Bar;
    // Making the first action active also opens its popup, which gives the arrow keys a place to
    // start.
    bar->setActiveAction(bar->actions().front());
    ASSERT_TRUE(PlatformTesting::WaitFor([] { return OpenPopup() == "&File"; }));
    // One continuous walk, each step starting from the popup the last one left open. Right in
    // &Options opens Cell Size because that is its first item; Right on "3 Pixels" then leaves for
    // &Help, and the next Right wraps round to &File.
    const struct { Qt::Key Key; const char* Then; } Steps[] = {
        {Qt::Key_Right, "&Options"}, {Qt::Key_Right, "Cell Size"}, {Qt::Key_Right, "&Help"},
        {Qt::Key_Right, "&File"}, {Qt::Key_Left, "&Help"}, {Qt::Key_Left, "&Options"},
    };
    for (const auto& step : Steps) {
        SCOPED_TRACE(step.Then);
        QTest::keyClick(QApplication::activePopupWidget(), step.Key);
        const bool reached = PlatformTesting::WaitFor([&] { return OpenPopup() == step.Then; }, 2000);
        EXPECT_TRUE(reached) << "open: " << OpenPopup();
    }
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    PlatformTesting::ProcessEvents();
}

} // namespace

// After a tab the item's text names its key: the menu shows the key, and the key sends the
// command while the menu is closed, unless the item is grey.
TEST_F(MenuTest, AKeyAfterATabInTheTextSendsTheCommand)
{
    enum : int { Undo = 203, Redo = 204 };
    TMenuDef keyed;
    keyed.Name = "KeyedMenu";
    keyed.Popups = {{"&Edit", 0, MF_POPUP, {{"&Undo\tCtrl+Z", Undo, 0, {}}, {"&Redo\tCtrl+Shift+Z", Redo, MF_GRAYED, {}}}}};
    RegisterMenu(keyed);
    TRecorderWindow window(CS_DBLCLKS, "KeyedMenu");
    std::vector<int> sent;
    for (int id : {Undo, Redo})
        window.BindCommand(id, [&sent, id](TMessage&) { sent.push_back(id); });
    PlatformTesting::CreateAndShow(&window);
    EXPECT_EQ(PlatformTesting::MenuItemText(window.HWindow, Undo), "&Undo\tCtrl+Z");
    TFrameworkWindow* frame = Layer::LiveFrame(window.HWindow);
    ASSERT_NE(frame, nullptr);
    // The part after the tab has become the action's shortcut, while MenuItemText above still
    // returns the whole text.
    EXPECT_EQ(frame->Menu.Items[Undo].Action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(frame->Menu.Items[Redo].Action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    // Qt matches shortcuts against the active window, so the key presses below would do nothing
    // without this.
    frame->Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->Frame));
    QTest::keyClick(frame->Client, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(frame->Client, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    PlatformTesting::ProcessEvents();
    EXPECT_EQ(sent, std::vector<int>{Undo}) << "the grey Redo sends nothing";
    EnableMenuItem(GetMenu(window.HWindow), Redo, MF_ENABLED);
    // The same keys as before, so the item's state is the only difference between silence and a
    // command.
    QTest::keyClick(frame->Client, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    PlatformTesting::ProcessEvents();
    EXPECT_EQ(sent, (std::vector<int>{Undo, Redo}));
}
