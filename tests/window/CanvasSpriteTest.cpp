// CanvasSpriteTest.cpp - the canvas starts black and gives everything back; sprites copy their
// top-left square in their own colour.
#include "CanvasBitmap.h"
#include "CellSprite.h"
#include "PlatformTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The tests expect DcPixel to return this for a point outside the bitmap. RGB leaves the high byte
// zero, so no colour in the table can equal it.
constexpr COLORREF Invalid = 0xFFFFFFFF;
constexpr COLORREF White = RGB(255, 255, 255);

struct TSpriteCase {
    const char* Name;
    COLORREF Colour;
};

// Go by the numbers, not the names: "orange" is RGB(255, 0, 0), a brighter red than "red", and
// "blue" has full green as well. SpritesGiveBackTheirBitmapAndContext reads entries 0 to 7 by
// index, so removing one means changing its loop too.
constexpr TSpriteCase Sprites[] = {
    {"black", RGB(0, 0, 0)},         {"red", RGB(0xBF, 0, 0)},    {"orange", RGB(0xFF, 0, 0)},
    {"yellow", RGB(0xFF, 0xFF, 0)},  {"green", RGB(0, 0xFF, 0)},  {"blue", RGB(0, 0xFF, 0xFF)},
    {"indigo", RGB(0, 0, 0xBF)},     {"violet", RGB(0xBF, 0, 0xBF)},
};

/// The screen context the window makes its sprites and first canvas with.
class CanvasSprite : public ::testing::Test {
protected:
    void SetUp() override { Screen = GetDC(nullptr); }
    // A context taken with a null window is released with a null window. Canvases and sprites are
    // locals of the test bodies, so they are destroyed before this runs.
    void TearDown() override { ReleaseDC(nullptr, Screen); }

    /// Paints the whole canvas white, so that black copies show.
    static void PaintWhite(TCanvasBitmap& canvas)
    {
        // Rectangle draws its outline with the pen and its inside with the brush. With only the
        // brush white, the canvas would keep a border in the old pen's colour.
        SelectObject(canvas.MemDC, GetStockObject(WHITE_PEN));
        SelectObject(canvas.MemDC, GetStockObject(WHITE_BRUSH));
        // Rectangle leaves out the right and bottom coordinates, so passing the full width and
        // height paints up to the last column and row.
        Rectangle(canvas.MemDC, 0, 0, canvas.PixelWidth, canvas.PixelHeight);
    }

    /// Pixels of the canvas inside the square of that side at (x, y) that do not have the
    /// colour, plus pixels outside it that are not white.
    static int WrongPixels(const TCanvasBitmap& canvas, int x, int y, int side, COLORREF colour)
    {
        // Callers must paint the canvas white first, because every pixel outside the square is
        // compared with White.
        int wrong = 0;
        for (int v = 0; v < canvas.PixelHeight; ++v)
            for (int u = 0; u < canvas.PixelWidth; ++u) {
                // The square is half-open: x = 5 with side 3 covers columns 5, 6 and 7. With side
                // 0 no pixel is inside, so the whole canvas must be white.
                const bool inside = u >= x && u < x + side && v >= y && v < y + side;
                wrong += PlatformTesting::DcPixel(canvas.MemDC, u, v) != (inside ? colour : White);
            }
        return wrong;
    }

    HDC Screen = nullptr;
};

TEST_F(CanvasSprite, NewCanvasIsBlackEverywhereAndExactlyItsSize)
{
    const struct { int16_t Width, Height; } Sizes[] = {{1, 1}, {7, 3}, {393, 265}, {1013, 1013}};
    for (const auto& size : Sizes) {
        SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
        TCanvasBitmap canvas(Screen, size.Width, size.Height);
        EXPECT_EQ(canvas.PixelWidth, size.Width);
        EXPECT_EQ(canvas.PixelHeight, size.Height);
        // Counting first and checking once gives a single failure message; the largest canvas has
        // 1,026,169 pixels.
        int notBlack = 0;
        for (int y = 0; y < size.Height; ++y)
            for (int x = 0; x < size.Width; ++x)
                notBlack += PlatformTesting::DcPixel(canvas.MemDC, x, y) != RGB(0, 0, 0);
        EXPECT_EQ(notBlack, 0);
        // The first column and the first row past the edges must have no pixels. The count above
        // would also pass for a bitmap larger than asked for.
        EXPECT_EQ(PlatformTesting::DcPixel(canvas.MemDC, size.Width, 0), Invalid);
        EXPECT_EQ(PlatformTesting::DcPixel(canvas.MemDC, 0, size.Height), Invalid);
    }
}

TEST_F(CanvasSprite, CanvasHoldsTheBlackBrushAndPenAndItsBitmap)
{
    TCanvasBitmap canvas(Screen, 20, 20);
    // SelectObject returns the object it replaces, so getting the black brush back proves that it
    // was already selected. The pen and the bitmap are checked in the same way.
    EXPECT_EQ(SelectObject(canvas.MemDC, GetStockObject(BLACK_BRUSH)), GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(SelectObject(canvas.MemDC, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_NE(canvas.OldBitmap, nullptr);
    EXPECT_NE(canvas.OldBitmap, canvas.Bitmap);
    EXPECT_EQ(SelectObject(canvas.MemDC, canvas.Bitmap), canvas.Bitmap);
}

TEST_F(CanvasSprite, EachSpriteIsSeventyByTwentyPixelsOfItsColour)
{
    for (const TSpriteCase& sprite : Sprites) {
        SCOPED_TRACE(sprite.Name);
        TCellSprite loaded(nullptr, Screen, sprite.Name);
        ASSERT_NE(loaded.Bitmap, nullptr);
        EXPECT_EQ(PlatformTesting::DcPixel(loaded.MemDC, 0, 0), sprite.Colour);
        // (69, 19) is the last pixel of a 70 x 20 bitmap; (70, 0) and (0, 20) are the first ones
        // beyond it.
        EXPECT_EQ(PlatformTesting::DcPixel(loaded.MemDC, 69, 19), sprite.Colour);
        EXPECT_EQ(PlatformTesting::DcPixel(loaded.MemDC, 70, 0), Invalid);
        EXPECT_EQ(PlatformTesting::DcPixel(loaded.MemDC, 0, 20), Invalid);
    }
}

TEST_F(CanvasSprite, SpriteNamesMatchWithoutRegardToCase)
{
    for (const char* name : {"VIOLET", "Violet", "vIoLeT"}) {
        SCOPED_TRACE(name);
        TCellSprite loaded(nullptr, Screen, name);
        EXPECT_EQ(PlatformTesting::DcPixel(loaded.MemDC, 5, 5), RGB(0xBF, 0, 0xBF));
    }
}

TEST_F(CanvasSprite, DrawSquareCopiesOneSquareOfTheSpriteColour)
{
    // A side of 20 uses the sprite's full height. All three squares fit on the 40 x 40 canvas; the
    // last ends at row 36.
    const struct { int Side, X, Y; } Squares[] = {{3, 5, 7}, {20, 1, 1}, {7, 0, 30}};
    for (const TSpriteCase& sprite : Sprites)
        for (const auto& square : Squares) {
            SCOPED_TRACE(std::string(sprite.Name) + " side " + std::to_string(square.Side));
            TCellSprite loaded(nullptr, Screen, sprite.Name);
            TCanvasBitmap canvas(Screen, 40, 40);
            // A new canvas is black, so without this the copy of the black sprite could not be
            // told from no copy at all.
            PaintWhite(canvas);
            loaded.DrawSquare(canvas.MemDC, square.X, square.Y, square.Side);
            EXPECT_EQ(WrongPixels(canvas, square.X, square.Y, square.Side, sprite.Colour), 0);
        }
}

TEST_F(CanvasSprite, DrawSquareTakesTheTopLeftSquare)
{
    TCellSprite sprite(nullptr, Screen, "green");
    // White marks at (0, 0) and (2, 2), inside the 3 x 3 square, and at (3, 0) and (0, 3), just outside.
    SelectObject(sprite.MemDC, GetStockObject(WHITE_PEN));
    const POINT marks[] = {{0, 0}, {2, 2}, {3, 0}, {0, 3}};
    for (const POINT& mark : marks) {
        MoveTo(sprite.MemDC, mark.x, mark.y);
        // LineTo leaves out its end point, so a line one pixel long sets just the pixel at the
        // mark.
        LineTo(sprite.MemDC, mark.x + 1, mark.y);
    }
    TCanvasBitmap canvas(Screen, 10, 10);
    sprite.DrawSquare(canvas.MemDC, 4, 4, 3);
    // Source (0, 0) lands on (4, 4), so the marks at (0, 0) and (2, 2) appear at (4, 4) and (6,
    // 6). The marks at (3, 0) and (0, 3) would land on (7, 4) and (4, 7), which must stay black
    // like the rest of the canvas.
    const struct { int X, Y; COLORREF Expected; } Pixels[] = {
        {4, 4, White}, {6, 6, White}, {5, 4, RGB(0, 0xFF, 0)}, {4, 6, RGB(0, 0xFF, 0)},
        {7, 4, RGB(0, 0, 0)}, {4, 7, RGB(0, 0, 0)}, {3, 3, RGB(0, 0, 0)},
    };
    for (const auto& pixel : Pixels) {
        SCOPED_TRACE(std::to_string(pixel.X) + ", " + std::to_string(pixel.Y));
        EXPECT_EQ(PlatformTesting::DcPixel(canvas.MemDC, pixel.X, pixel.Y), pixel.Expected);
    }
}

TEST_F(CanvasSprite, TenThousandCanvasesLeaveNothingBehind)
{
    const int before = PlatformTesting::LiveGdiObjects();
    auto canvas = std::make_unique<TCanvasBitmap>(Screen, 1, 1);
    EXPECT_EQ(PlatformTesting::LiveGdiObjects(), before + 2);   // its bitmap and its context
    // The new canvas is built before the assignment destroys the old one, so two exist for a
    // moment. Widths run from 1 to 97 and heights from 1 to 89; a pair of sizes comes back only
    // after 8633 rounds.
    for (int i = 0; i < 10000; ++i)
        canvas = std::make_unique<TCanvasBitmap>(Screen, int16_t(1 + i % 97), int16_t(1 + i % 89));
    // The last canvas is still alive after the loop and would leave the count two too high.
    canvas.reset();
    EXPECT_EQ(PlatformTesting::LiveGdiObjects(), before);
}

TEST_F(CanvasSprite, SpritesGiveBackTheirBitmapAndContext)
{
    const int before = PlatformTesting::LiveGdiObjects();
    {
        // The inner block ends the sprites' lives before the final count. While they live, eight
        // sprites with a bitmap and a context each make 16 objects.
        std::unique_ptr<TCellSprite> sprites[8];
        for (int i = 0; i < 8; ++i)
            sprites[i] = std::make_unique<TCellSprite>(nullptr, Screen, Sprites[i].Name);
        EXPECT_EQ(PlatformTesting::LiveGdiObjects(), before + 16);
    }
    EXPECT_EQ(PlatformTesting::LiveGdiObjects(), before);
}

TEST_F(CanvasSprite, MissingSpriteDrawsNothingAndLeaksNothing)
{
    const int before = PlatformTesting::LiveGdiObjects();
    {
        TCellSprite missing(nullptr, Screen, "ultraviolet");
        EXPECT_EQ(missing.Bitmap, nullptr);
        TCanvasBitmap canvas(Screen, 8, 8);
        PaintWhite(canvas);
        missing.DrawSquare(canvas.MemDC, 0, 0, 8);
        // Side 0 makes this a check that all 64 pixels are still white.
        EXPECT_EQ(WrongPixels(canvas, 0, 0, 0, White), 0);
    }
    EXPECT_EQ(PlatformTesting::LiveGdiObjects(), before);
}

} // namespace
