// CanvasBitmap.h - the canvas: the off-screen image of the grid, in its own memory device context.
#pragma once

#include "Platform.h"

#include <cstdint>

/// A bitmap compatible with the reference context, selected into a memory context of its own.
/// It is black everywhere when made. MemDC holds the stock black brush for the canvas's whole
/// life, and between drawing passes the stock black pen. The window's empty rows are canvases too.
class TCanvasBitmap {
public:
    TCanvasBitmap(HDC reference, int16_t width, int16_t height);
    /// Gives back the bitmap and the memory context.
    ~TCanvasBitmap();
    TCanvasBitmap(const TCanvasBitmap&) = delete;
    TCanvasBitmap& operator=(const TCanvasBitmap&) = delete;

    HBITMAP Bitmap = nullptr;      ///< owned
    HBITMAP OldBitmap = nullptr;   ///< what MemDC held before Bitmap
    int16_t PixelWidth = 0;
    int16_t PixelHeight = 0;
    HDC MemDC = nullptr;           ///< owned
};
