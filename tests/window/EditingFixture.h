// EditingFixture.h - real mouse, key and menu input for the editing tests, and readers of the grid and screen.
#pragma once

#include "WindowFixture.h"

#include <string>
#include <vector>

/// A shown window driven through Qt events, at the fixture's 49 x 33 cells of pitch 8. Cells are
/// named as the mouse sees them, 0-based (col, row); grid readers take 1-based grid cells.
class EditingFixture : public WindowFixture {
protected:
    static constexpr int Left = 0;    // mouse buttons
    static constexpr int Right = 1;

    HWND Wnd() const { return Window->HWindow; }

    void Press(int button, int col, int row)
    {
        PlatformTesting::MousePress(Wnd(), button, CellCenterX(col), CellCenterY(row));
        PlatformTesting::ProcessEvents();
    }
    void Release(int button, int col, int row)
    {
        PlatformTesting::MouseRelease(Wnd(), button, CellCenterX(col), CellCenterY(row));
        PlatformTesting::ProcessEvents();
    }
    void MoveTo(int col, int row) { MoveToPixel(CellCenterX(col), CellCenterY(row)); }
    void MoveToPixel(int x, int y)
    {
        PlatformTesting::MouseMove(Wnd(), x, y);
        PlatformTesting::ProcessEvents();
    }
    /// Press at one cell, move to the other, release there.
    void Drag(int button, int col0, int row0, int col1, int row1)
    {
        Press(button, col0, row0);
        MoveTo(col1, row1);
        Release(button, col1, row1);
    }
    void Select(int col0, int row0, int col1, int row1) { Drag(SelectButton(), col0, row0, col1, row1); }
    /// A double-click as the system reports it: press, release, double-click, release.
    void DoubleClick(int button, int col, int row)
    {
        PlatformTesting::MouseDoubleClick(Wnd(), button, CellCenterX(col), CellCenterY(row));
        PlatformTesting::ProcessEvents();
    }
    void PlaceMarkerAt(int col, int row) { DoubleClick(SelectButton(), col, row); }
    int SelectButton() const { return Window->ReverseButtons ? Left : Right; }

    void Key(WPARAM vk, bool autoRepeat = false)
    {
        PlatformTesting::KeyPress(Wnd(), vk, autoRepeat);
        PlatformTesting::ProcessEvents();
    }
    void Command(int id)
    {
        PlatformTesting::TriggerMenuCommand(Wnd(), id);
        PlatformTesting::ProcessEvents();
    }
    /// Starts a run with the timer taken away, so the grid only steps when a test says so.
    void StartQuietly()
    {
        KillTimer(Wnd(), RunTimerId);
        Window->DispatchChildNotify(ID_START, BN_CLICKED);
    }

    /// Grey state of Cut, Copy, Paste, Horizontal Flip, Vertical Flip, Rotate: 'e' enabled, 'g' grey.
    std::string EditItems() const
    {
        std::string states;
        for (int id = CM_CUT; id <= CM_ROTATE; ++id)
            states += PlatformTesting::MenuItemGrayed(Wnd(), id) ? 'g' : 'e';
        return states;
    }
    static constexpr const char* AllGrey = "gggggg";
    static constexpr const char* SelectionItems = "eegeee";
    static constexpr const char* PasteOnly = "ggeggg";

    /// Grid cells from (x, y), 1-based: '.' dead, else the age digit.
    std::vector<std::string> GridPicture(int x, int y, int width, int height) const
    {
        std::vector<std::string> rows;
        for (int j = 0; j < height; ++j) {
            std::string line;
            for (int i = 0; i < width; ++i) {
                const uint8_t cell = Window->Grid.CellAt(x + i, y + j);
                line += cell == 0 ? '.' : char('0' + cell / 16);
            }
            rows.push_back(line);
        }
        return rows;
    }
    /// What the window shows for the same cells: '.' black, else the digit of the sprite's colour.
    std::vector<std::string> ScreenPicture(int x, int y, int width, int height) const
    {
        std::vector<std::string> rows;
        for (int j = 0; j < height; ++j) {
            std::string line;
            for (int i = 0; i < width; ++i)
                line += ColourDigit(CellColor(int16_t(x + i), int16_t(y + j)));
            rows.push_back(line);
        }
        return rows;
    }
    static char ColourDigit(COLORREF colour)
    {
        if (colour == Black)
            return '.';
        for (int i = 1; i < 8; ++i)
            if (colour == SpriteColors[i])
                return char('0' + i);
        return '?';
    }

    /// The colour of every pixel of the closed outline around screen cells (l, t)..(r, b), offset
    /// outwards by d pixels: "white", "black", "grey" when all agree, else "mixed".
    std::string OutlineColour(int l, int t, int r, int b, int d = 0) const
    {
        const int p = Window->CellPitch;
        const int x0 = Window->OriginX + l * p - d, x1 = Window->OriginX + (r + 1) * p + d;
        const int y0 = Window->OriginY + t * p - d, y1 = Window->OriginY + (b + 1) * p + d;
        std::vector<COLORREF> seen;
        for (int x = x0; x <= x1; ++x) {
            seen.push_back(PlatformTesting::ClientPixel(Wnd(), x, y0));
            seen.push_back(PlatformTesting::ClientPixel(Wnd(), x, y1));
        }
        for (int y = y0; y <= y1; ++y) {
            seen.push_back(PlatformTesting::ClientPixel(Wnd(), x0, y));
            seen.push_back(PlatformTesting::ClientPixel(Wnd(), x1, y));
        }
        for (COLORREF c : seen)
            if (c != seen.front())
                return "mixed";
        return seen.front() == White ? "white" : seen.front() == Black ? "black" : seen.front() == GridGrey ? "grey" : "other";
    }

    /// Every pixel of the client area.
    std::vector<COLORREF> ClientPixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < Window->ClientHeight; ++y)
            for (int x = 0; x < Window->ClientWidth; ++x)
                pixels.push_back(PlatformTesting::ClientPixel(Wnd(), x, y));
        return pixels;
    }
    /// Every pixel of the canvas as the window shows it.
    std::vector<COLORREF> CanvasPixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < Window->CanvasHeight; ++y)
            for (int x = 0; x < Window->CanvasWidth; ++x)
                pixels.push_back(PlatformTesting::ClientPixel(Wnd(), Window->OriginX + x, Window->OriginY + y));
        return pixels;
    }
    /// True when the canvas holds exactly what the window shows.
    bool CanvasMatchesWindow() const
    {
        for (int y = 0; y < Window->CanvasHeight; ++y)
            for (int x = 0; x < Window->CanvasWidth; ++x)
                if (PlatformTesting::DcPixel(Window->Canvas->MemDC, x, y) !=
                    PlatformTesting::ClientPixel(Wnd(), Window->OriginX + x, Window->OriginY + y))
                    return false;
        return true;
    }

    /// Paints grid cell (x, y) green on the window only, as a stale pixel that only a redraw removes.
    void PaintStale(int x, int y)
    {
        const int p = Window->CellPitch;
        HDC dc = GetDC(Wnd());
        Window->Sprites[4]->DrawSquare(dc, Window->OriginX + (x - 1) * p + 1, Window->OriginY + (y - 1) * p + 1, p - 1);
        ReleaseDC(Wnd(), dc);
    }

    std::string Status() const
    {
        return PlatformTesting::WindowText(PlatformTesting::ChildWindow(Wnd(), -1));
    }
};
