// LifeWindowDraw.cpp - everything the main window draws: the canvas, the grid lines, the
// selection outline, the paste marker, the status panel and its text.
#include "LifeWindow.h"

#include <algorithm>
#include <cstdio>

// Under Conway's rule the text is what it always was; any other rule is named after it.
void TLifeWindow::FormatStatusText()
{
    const int length = std::snprintf(StatusText, sizeof StatusText, "%s %u   %s %u", "Pop: ",
                                     unsigned(Grid.Population), " Gen: ", unsigned(Grid.Generation));
    if (!IsConway(Grid.Rule) && length > 0 && size_t(length) < sizeof StatusText)
        std::snprintf(StatusText + length, sizeof StatusText - size_t(length), "    %s", FormatRule(Grid.Rule).c_str());
}

void TLifeWindow::ShowStatusText()
{
    FormatStatusText();
    if (StatusStatic->HWindow)
        SetWindowText(StatusStatic->HWindow, StatusText);
}

void TLifeWindow::Redraw()
{
    TBusyHold hold(Busy);
    const int p = CellPitch;
    const bool whole = DirtyValid == 0;
    int left = Grid.BoxLeft, top = Grid.BoxTop, right = Grid.BoxRight, bottom = Grid.BoxBottom;
    if (!whole) {
        left = DirtyRect.left;
        top = DirtyRect.top;
        right = DirtyRect.right;
        bottom = DirtyRect.bottom;
        // A change next to one edge of the torus can show at the opposite edge.
        if (left == 1)
            right = Grid.Width;
        if (right == Grid.Width)
            left = 1;
        if (top == 1)
            bottom = Grid.Height;
        if (bottom == Grid.Height)
            top = 1;
        // An empty grid's box gives an inverted region: nothing there to draw, and the canvas
        // already shows the empty grid.
        left = std::max(left, 1);
        top = std::max(top, 1);
        right = std::min<int>(right, Grid.Width);
        bottom = std::min<int>(bottom, Grid.Height);
    }
    const bool region = whole || (left <= right && top <= bottom);
    if (region) {
        HDC canvas = Canvas->MemDC;
        if (whole)
            ::Rectangle(canvas, 0, 0, CanvasWidth, CanvasHeight);
        else
            ::Rectangle(canvas, (left - 1) * p, (top - 1) * p, right * p + 1, bottom * p + 1);
        PaintCells(left, top, right, bottom);
        if (ShowGrid == 1)
            DrawGridLines(whole, left, top, right, bottom);
        CopyCanvasToWindow(whole, left, top, right, bottom);
    }
    ShowOverlays();
    ShowStatusText();
    DirtyValid = 0;
}

TCellSprite* TLifeWindow::SpriteFor(uint8_t cell) const
{
    if (ColorIndex != 0 && cell != 0)
        return Sprites[ColorIndex];
    return Sprites[std::min(cell / 16, SpriteCount - 1)];
}

void TLifeWindow::PaintCells(int left, int top, int right, int bottom)
{
    const int p = CellPitch;
    HDC canvas = Canvas->MemDC;
    for (int x = left; x <= right; ++x) {
        if (Grid.ColCount[x] == 0)
            continue;
        for (int y = top; y <= bottom; ++y) {
            const uint8_t cell = Grid.CellAt(x, y);
            if (cell != 0)
                SpriteFor(cell)->DrawSquare(canvas, (x - 1) * p + 1, (y - 1) * p + 1, p - 1);
        }
    }
}

void TLifeWindow::DrawGridLines(bool whole, int left, int top, int right, int bottom)
{
    const int p = CellPitch;
    HDC canvas = Canvas->MemDC;
    SelectObject(canvas, GridPen);
    if (whole) {
        left = 1;
        top = 1;
        right = Grid.Width;
        bottom = Grid.Height;
    }
    for (int k = left - 1; k <= right; ++k) {
        MoveTo(canvas, k * p, (top - 1) * p);
        LineTo(canvas, k * p, bottom * p + 1);
    }
    for (int k = top - 1; k <= bottom; ++k) {
        MoveTo(canvas, (left - 1) * p, k * p);
        LineTo(canvas, right * p + 1, k * p);
    }
    SelectObject(canvas, GetStockObject(BLACK_PEN));
}

void TLifeWindow::CopyCanvasToWindow(bool whole, int left, int top, int right, int bottom)
{
    const int p = CellPitch;
    TempDC = GetDC(HWindow);
    if (whole) {
        BitBlt(TempDC, OriginX, OriginY, CanvasWidth, CanvasHeight, Canvas->MemDC, 0, 0, SRCCOPY);
    } else {
        const int u = (left - 1) * p;
        const int v = (top - 1) * p;
        BitBlt(TempDC, OriginX + u, OriginY + v, (right - left + 1) * p + 1, (bottom - top + 1) * p + 1,
               Canvas->MemDC, u, v, SRCCOPY);
    }
    ReleaseDC(HWindow, TempDC);
    TempDC = nullptr;
}

void TLifeWindow::DrawSelection(int16_t show, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    TBusyHold hold(Busy);
    TempDC = GetDC(HWindow);
    // Erasing paints the outline in the colour the canvas has on those grid-line pixels.
    HGDIOBJ pen = show == 1 ? GetStockObject(WHITE_PEN) : ShowGrid == 1 ? GridPen : GetStockObject(BLACK_PEN);
    SelectObject(TempDC, pen);
    const int p = CellPitch;
    const int x0 = OriginX + left * p, x1 = OriginX + (right + 1) * p;
    const int y0 = OriginY + top * p, y1 = OriginY + (bottom + 1) * p;
    MoveTo(TempDC, x0, y0);
    LineTo(TempDC, x1, y0);
    LineTo(TempDC, x1, y1);
    LineTo(TempDC, x0, y1);
    LineTo(TempDC, x0, y0);
    SelectObject(TempDC, GetStockObject(BLACK_PEN));
    ReleaseDC(HWindow, TempDC);
    TempDC = nullptr;
}

void TLifeWindow::DrawSelection(int16_t show)
{
    DrawSelection(show, SelRect.left, SelRect.top, SelRect.right, SelRect.bottom);
}

void TLifeWindow::HideSelection()
{
    if (SelectionShown != 1)
        return;
    DrawSelection(0);
    SelectionShown = 0;
}

void TLifeWindow::HideMarker()
{
    if (MarkerShown != 1)
        return;
    DrawMarker(0, int16_t(MarkerX - 1), int16_t(MarkerY - 1));
    MarkerShown = 0;
}

void TLifeWindow::ShowOverlays()
{
    if (SelectionShown == 1)
        DrawSelection(1);
    if (MarkerShown == 1)
        DrawMarker(1, int16_t(MarkerX - 1), int16_t(MarkerY - 1));
}

void TLifeWindow::DrawMarker(int16_t show, int16_t column, int16_t row)
{
    TBusyHold hold(Busy);
    TempDC = GetDC(HWindow);
    const int p = CellPitch;
    const int x0 = OriginX + column * p, y0 = OriginY + row * p;
    if (show == 1) {
        // LineTo leaves out its end point, so both diagonals stay inside the cell's square.
        SelectObject(TempDC, GetStockObject(WHITE_PEN));
        MoveTo(TempDC, x0 + 1, y0 + 1);
        LineTo(TempDC, x0 + p, y0 + p);
        MoveTo(TempDC, x0 + p - 1, y0 + 1);
        LineTo(TempDC, x0, y0 + p);
        SelectObject(TempDC, GetStockObject(BLACK_PEN));
    } else if (column >= 0 && row >= 0 && column < Grid.Width && row < Grid.Height) {
        // The canvas already holds the cell; only the window needs it back.
        SpriteFor(Grid.CellAt(column + 1, row + 1))->DrawSquare(TempDC, x0 + 1, y0 + 1, p - 1);
    }
    ReleaseDC(HWindow, TempDC);
    TempDC = nullptr;
}

void TLifeWindow::DrawStatusFrame(HDC dc, const TRect16& rect)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    HGDIOBJ keptBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    HGDIOBJ keptPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    ::Rectangle(dc, l, t, r, b);

    HPEN ring = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    SelectObject(dc, ring);
    ::Rectangle(dc, l + 1, t + 1, r - 1, b - 1);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    DeleteObject(ring);

    const POINT innerLit[] = {{l + 2, b - 3}, {r - 3, b - 3}, {r - 3, t + 2}};
    Polyline(dc, innerLit, 3);
    HPEN shadow = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    SelectObject(dc, shadow);
    const POINT outerShadow[] = {{l, b - 1}, {r - 1, b - 1}, {r - 1, t}};
    Polyline(dc, outerShadow, 3);
    const POINT innerShadow[] = {{l + 2, b - 3}, {l + 2, t + 2}, {r - 3, t + 2}};
    Polyline(dc, innerShadow, 3);

    SelectObject(dc, keptBrush);
    SelectObject(dc, keptPen);
    DeleteObject(shadow);
}

void TLifeWindow::Paint(HDC dc, PAINTSTRUCT&)
{
    TBusyHold hold(Busy);
    ShowOverlays();
    DrawStatusFrame(dc, StatusRect);
    if (StatusStatic->HWindow)
        SetWindowText(StatusStatic->HWindow, StatusText);
    Redraw();
}

void TLifeWindow::WMCtlColor(TMessage& msg)
{
    SetBkColor(reinterpret_cast<HDC>(msg.WParam), GetSysColor(COLOR_GRAYTEXT));
    msg.Result = reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
}
