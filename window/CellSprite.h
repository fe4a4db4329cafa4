// CellSprite.h - one colour sprite: a bitmap resource loaded into its own memory device context.
#pragma once

#include "Platform.h"

/// The named bitmap (70 x 20 pixels of one colour) selected into a memory context compatible
/// with the reference. Only its top-left square is ever copied.
class TCellSprite {
public:
    TCellSprite(HINSTANCE instance, HDC reference, const char* name);
    /// Gives back the bitmap and the memory context.
    ~TCellSprite();
    TCellSprite(const TCellSprite&) = delete;
    TCellSprite& operator=(const TCellSprite&) = delete;

    /// Copies the sprite's top-left square of that side to (x, y) of the destination.
    void DrawSquare(HDC dest, int x, int y, int side) const;

    HBITMAP Bitmap = nullptr;      ///< owned
    HBITMAP OldBitmap = nullptr;   ///< what MemDC held before Bitmap
    HDC MemDC = nullptr;           ///< owned
};
