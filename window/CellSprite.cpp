// CellSprite.cpp - loading a sprite, copying its squares, and giving it back.
#include "CellSprite.h"

TCellSprite::TCellSprite(HINSTANCE instance, HDC reference, const char* name)
{
    Bitmap = LoadBitmap(instance, name);
    MemDC = CreateCompatibleDC(reference);
    OldBitmap = SelectObject(MemDC, Bitmap);
}

TCellSprite::~TCellSprite()
{
    SelectObject(MemDC, OldBitmap);
    DeleteObject(Bitmap);
    DeleteDC(MemDC);
}

void TCellSprite::DrawSquare(HDC dest, int x, int y, int side) const
{
    BitBlt(dest, x, y, side, side, MemDC, 0, 0, SRCCOPY);
}
