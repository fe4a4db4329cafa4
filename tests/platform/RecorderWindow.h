// RecorderWindow.h - a small window for the layer's tests that records every message it gets.
#pragma once

#include "Framework.h"
#include "Platform.h"
#include "PlatformTesting.h"

#include <algorithm>
#include <vector>

/// A main window with a light grey background that logs its messages, paints a 10 x 10 black
/// square at the client origin, asks for a minimum size of 280 x 210 and closes as told.
class TRecorderWindow : public TWindow {
public:
    explicit TRecorderWindow(UINT extraStyle = CS_DBLCLKS, const char* menu = nullptr)
        : TWindow(nullptr, "Recorder"), ExtraStyle(extraStyle)
    {
        Attr.X = 10;
        Attr.Y = 10;
        Attr.W = 320;
        Attr.H = 240;
        if (menu)
            AssignMenu(menu);
        for (UINT message : {WM_SIZE, WM_TIMER, WM_KEYDOWN, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
                             WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK})
            BindMessage(message, [this](TMessage& msg) { Log.push_back(msg); });
        BindMessage(WM_GETMINMAXINFO, [](TMessage& msg) {
            reinterpret_cast<MINMAXINFO*>(msg.LParam)->ptMinTrackSize = {280, 210};
        });
    }

    // Tests bind further handlers of their own.
    using TWindow::BindChildNotify;
    using TWindow::BindCommand;
    using TWindow::BindMessage;

    void GetWindowClass(TWndClass& wndClass) override
    {
        TWindow::GetWindowClass(wndClass);
        wndClass.Background = GetStockObject(LTGRAY_BRUSH);
        wndClass.Style = CS_HREDRAW | CS_VREDRAW | ExtraStyle;
    }

    void Paint(HDC dc, PAINTSTRUCT& paint) override
    {
        TMessage record;
        record.Message = WM_PAINT;
        record.WParam = paint.fErase;
        Log.push_back(record);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Rectangle(dc, 0, 0, 10, 10);
    }

    bool CanClose() override
    {
        ++CloseQuestions;
        return AllowClose;
    }

    int Count(UINT message) const
    {
        return int(std::count_if(Log.begin(), Log.end(), [message](const TMessage& m) { return m.Message == message; }));
    }

    /// The messages logged from position `from` on, of the given kinds only.
    std::vector<TMessage> Since(size_t from, std::vector<UINT> kinds) const
    {
        std::vector<TMessage> picked;
        for (size_t i = from; i < Log.size(); ++i)
            if (std::find(kinds.begin(), kinds.end(), Log[i].Message) != kinds.end())
                picked.push_back(Log[i]);
        return picked;
    }

    UINT ExtraStyle;
    std::vector<TMessage> Log;
    bool AllowClose = true;
    int CloseQuestions = 0;
};
