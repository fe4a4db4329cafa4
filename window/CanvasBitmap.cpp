// CanvasBitmap.cpp - making a black canvas and giving it back.
#include "CanvasBitmap.h"

TCanvasBitmap::TCanvasBitmap(HDC reference, int16_t width, int16_t height)
{
    PixelWidth = width;
    PixelHeight = height;
    MemDC = CreateCompatibleDC(reference);
    // Compatible with the reference (the screen or the window), not with MemDC, so that the
    // bitmap has the screen's colour format.
    Bitmap = CreateCompatibleBitmap(reference, width, height);
    OldBitmap = SelectObject(MemDC, Bitmap);
    SelectObject(MemDC, GetStockObject(BLACK_BRUSH));
    Rectangle(MemDC, 0, 0, width, height);
}

TCanvasBitmap::~TCanvasBitmap()
{
    SelectObject(MemDC, OldBitmap);
    DeleteObject(Bitmap);
    DeleteDC(MemDC);
}
