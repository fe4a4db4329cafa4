// PlatformTesting.cpp - test hooks: headless start, queued answers, records and readers of windows.
#include "PlatformTesting.h"
#include "PlatformWidgets.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace PlatformTesting {

namespace {

QApplication* HeadlessApp = nullptr;

const TMenuObject::TItem* Item(HWND wnd, int id)
{
    TFrameworkWindow* frame = Layer::LiveFrame(wnd);
    if (!frame)
        return nullptr;
    auto found = frame->Menu.Items.find(id);
    return found != frame->Menu.Items.end() && found->second.Action ? &found->second : nullptr;
}

QTimer* Timer(HWND wnd, UINT id)
{
    TFrameworkWindow* frame = Layer::LiveFrame(wnd);
    if (!frame)
        return nullptr;
    auto found = frame->Timers.find(id);
    return found == frame->Timers.end() ? nullptr : found->second.data();
}

COLORREF PixelOf(const QImage* image, int x, int y)
{
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return 0xFFFFFFFF;
    return Layer::FromRgb(image->pixel(x, y));
}

} // namespace

void InitHeadless(int& argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance())
        HeadlessApp = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Layer::Testing().Enabled = true;
}

void ShutDown()
{
    Layer::CloseHelpViewer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Layer::ForgetIcons();
    delete HeadlessApp;
    HeadlessApp = nullptr;
}

void AnswerNextMessageBox(int result, int afterMilliseconds)
{
    Layer::Testing().MessageBoxAnswers.push_back({result, afterMilliseconds});
}

void AnswerNextDialog(int result, int afterMilliseconds)
{
    Layer::Testing().DialogAnswers.push_back({result, afterMilliseconds});
}

void AnswerNextFileDialog(std::optional<std::string> path)
{
    Layer::Testing().FileAnswers.push_back(std::move(path));
}

void ClearAnswers()
{
    Layer::Testing().MessageBoxAnswers.clear();
    Layer::Testing().DialogAnswers.clear();
    Layer::Testing().FileAnswers.clear();
    Layer::Testing().FailTimers = 0;
}

const std::vector<TShownMessage>& ShownMessages() { return Layer::Testing().Messages; }
const std::vector<TShownDialog>& ShownDialogs() { return Layer::Testing().Dialogs; }
const std::vector<THelpCall>& HelpCalls() { return Layer::Testing().HelpCalls; }

void ClearShown()
{
    Layer::Testing().Messages.clear();
    Layer::Testing().Dialogs.clear();
    Layer::Testing().HelpCalls.clear();
}

void SetTextMetrics(int height, int aveCharWidth)
{
    Layer::Testing().FixedHeight = height;
    Layer::Testing().FixedAveCharWidth = aveCharWidth;
}

void FailNextSetTimers(int count) { Layer::Testing().FailTimers = count; }

bool TimerActive(HWND wnd, UINT id)
{
    const QTimer* timer = Timer(wnd, id);
    return timer && timer->isActive();
}

UINT TimerInterval(HWND wnd, UINT id)
{
    const QTimer* timer = Timer(wnd, id);
    return timer && timer->isActive() ? UINT(timer->interval()) : 0;
}

int ClientWidth(HWND wnd)
{
    TFrameworkWindow* frame = Layer::LiveFrame(wnd);
    return frame && frame->Client ? frame->Client->width() : 0;
}

int ClientHeight(HWND wnd)
{
    TFrameworkWindow* frame = Layer::LiveFrame(wnd);
    return frame && frame->Client ? frame->Client->height() : 0;
}

COLORREF ClientPixel(HWND wnd, int x, int y)
{
    TFrameworkWindow* frame = Layer::LiveFrame(wnd);
    return PixelOf(frame && frame->Client ? &frame->Client->Surface : nullptr, x, y);
}

COLORREF DcPixel(HDC dc, int x, int y)
{
    TDcObject* context = Layer::LiveDc(dc);
    return PixelOf(context ? Layer::Target(context) : nullptr, x, y);
}

std::string WindowText(HWND wnd)
{
    TWindowObject* window = Layer::LiveWindow(wnd);
    if (!window || !window->Widget)
        return {};
    if (window->Kind == TWindowKind::Frame)
        return window->Widget->windowTitle().toStdString();
    return window->Text;
}

std::string WindowTitle(HWND wnd)
{
    TFrameworkWindow* frame = Layer::LiveFrame(wnd);
    return frame && frame->Frame ? frame->Frame->windowTitle().toStdString() : std::string();
}

HWND ChildWindow(HWND parent, int id)
{
    TFrameworkWindow* frame = Layer::LiveFrame(parent);
    if (!frame)
        return nullptr;
    for (TControl* child : frame->Children) {
        if (!child->HWindow)
            continue;
        if (id == -1 ? dynamic_cast<TStatic*>(child) != nullptr : child->Id == id)
            return child->HWindow;
    }
    return nullptr;
}

RECT ChildRect(HWND child)
{
    TWindowObject* window = Layer::LiveWindow(child);
    if (!window || !window->Widget)
        return {};
    const QRect area = window->Widget->geometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

bool MenuItemChecked(HWND wnd, int id)
{
    const TMenuObject::TItem* item = Item(wnd, id);
    return item && item->Action->isChecked();
}

bool MenuItemGrayed(HWND wnd, int id)
{
    const TMenuObject::TItem* item = Item(wnd, id);
    return item && !item->Action->isEnabled();
}

std::string MenuItemText(HWND wnd, int id)
{
    const TMenuObject::TItem* item = Item(wnd, id);
    return item ? item->Action->text().toStdString() : std::string();
}

std::vector<std::string> MenuBarTexts(HWND wnd)
{
    std::vector<std::string> texts;
    TFrameworkWindow* frame = Layer::LiveFrame(wnd);
    if (!frame || !frame->Menu.Bar)
        return texts;
    QMenuBar* bar = frame->Menu.Bar;
    int leftEnd = 0;
    for (QAction* action : bar->actions()) {
        texts.push_back(action->text().toStdString());
        leftEnd = std::max(leftEnd, bar->actionGeometry(action).right());
    }
    if (QMenuBar* right = frame->Menu.RightBar) {
        // Only a popup that is really drawn apart, right of all others, earns its mark.
        const bool apart = right->isVisible() && right->geometry().left() > leftEnd;
        for (QAction* action : right->actions())
            texts.push_back((apart ? "\b" : "") + action->text().toStdString());
    }
    return texts;
}

bool HelpViewerOpen() { return Layer::HelpViewerOpen(); }

int LiveGdiObjects() { return Layer::LiveCreatedObjects() + Layer::LiveMemoryDcs(); }

int LiveWindowDcs() { return Layer::LiveWindowDcs(); }

HWND FocusWindow() { return Layer::HandleOf(QApplication::focusWidget()); }

bool WindowExists(HWND wnd) { return Layer::LiveWindow(wnd) != nullptr; }

} // namespace PlatformTesting
