// DrawingModelTest.cpp - random rectangles, lines and block copies into bitmaps of odd sizes,
// checked pixel for pixel against a plain model that sets one pixel at a time.
#include "Platform.h"
#include "PlatformTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The pixels of a bitmap as the drawing calls define them, each set on its own.
class TModel {
public:
    TModel(int width, int height) : Width(width), Height(height), Pixels(size_t(width) * size_t(height), 0) {}

    COLORREF At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }

    void Set(int64_t x, int64_t y, COLORREF colour)
    {
        if (x >= 0 && y >= 0 && x < Width && y < Height)
            Pixels[size_t(y) * size_t(Width) + size_t(x)] = colour;
    }

    void Fill(int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF colour)
    {
        for (int64_t y = top; y < bottom; ++y)
            for (int64_t x = left; x < right; ++x)
                Set(x, y, colour);
    }

    void Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF pen, COLORREF brush)
    {
        const int64_t l = std::min(left, right), r = std::max(left, right);
        const int64_t t = std::min(top, bottom), b = std::max(top, bottom);
        if (l == r || t == b)
            return;
        Fill(l + 1, t + 1, r - 1, b - 1, brush);
        Fill(l, t, r, t + 1, pen);
        Fill(l, b - 1, r, b, pen);
        Fill(l, t, l + 1, b, pen);
        Fill(r - 1, t, r, b, pen);
    }

    /// One pixel per step along the longer axis, the other axis rounded to the ideal line; the end
    /// point left out.
    void Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, COLORREF pen)
    {
        const int64_t dx = x1 - x0, dy = y1 - y0;
        const int64_t steps = std::max(std::abs(dx), std::abs(dy));
        for (int64_t i = 0; i < steps; ++i) {
            // Rounded halves go away from the start, as i * d / steps + 1/2 rounded down does.
            auto along = [&](int64_t d) {
                const int64_t a = std::abs(d), offset = (2 * i * a + steps) / (2 * steps);
                return d < 0 ? -offset : offset;
            };
            Set(x0 + along(dx), y0 + along(dy), pen);
        }
    }

    /// Reads the whole block before writing any of it, clipped at both images' edges.
    void Copy(int64_t x, int64_t y, int64_t width, int64_t height, const TModel& source, int64_t sx, int64_t sy)
    {
        struct TPixel { int64_t X, Y; COLORREF Colour; };
        std::vector<TPixel> read;
        for (int64_t j = 0; j < height; ++j)
            for (int64_t i = 0; i < width; ++i)
                if (sx + i >= 0 && sy + j >= 0 && sx + i < source.Width && sy + j < source.Height)
                    read.push_back({x + i, y + j, source.At(int(sx + i), int(sy + j))});
        for (const TPixel& pixel : read)
            Set(pixel.X, pixel.Y, pixel.Colour);
    }

    int Width, Height;

private:
    std::vector<COLORREF> Pixels;
};

/// A memory bitmap of the given size and its model, both black.
struct TPair {
    TPair(int width, int height) : Model(width, height)
    {
        Dc = CreateCompatibleDC(nullptr);
        Bitmap = CreateCompatibleBitmap(nullptr, width, height);
        Old = SelectObject(Dc, Bitmap);
    }
    ~TPair()
    {
        DeleteObject(SelectObject(Dc, GetStockObject(BLACK_PEN)));
        SelectObject(Dc, Old);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    /// Deletes the bitmap and selects a new black one of the same size.
    void Renew()
    {
        SelectObject(Dc, Old);
        DeleteObject(Bitmap);
        Bitmap = CreateCompatibleBitmap(nullptr, Model.Width, Model.Height);
        SelectObject(Dc, Bitmap);
        Model = TModel(Model.Width, Model.Height);
    }
    /// The first pixel where the bitmap and the model differ, or "" when none does.
    std::string FirstDifference() const
    {
        for (int y = 0; y < Model.Height; ++y)
            for (int x = 0; x < Model.Width; ++x)
                if (PlatformTesting::DcPixel(Dc, x, y) != Model.At(x, y))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return "";
    }
    TModel Model;
    HDC Dc;
    HBITMAP Bitmap;
    HGDIOBJ Old;
};

const COLORREF Palette[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128), RGB(12, 34, 56), RGB(200, 10, 90)};
const int Brushes[] = {BLACK_BRUSH, WHITE_BRUSH, GRAY_BRUSH, LTGRAY_BRUSH};
const COLORREF BrushColours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128), RGB(192, 192, 192)};

/// Draws random shapes into bitmaps and their models alike, each step into one of them: grid-like
/// runs of vertical and horizontal lines, lines of any slope, rectangles, copies from any of the
/// bitmaps (itself included), and now and then a bitmap deleted and made anew.
class TRandomDrawing {
public:
    TRandomDrawing(std::vector<TPair*> pairs, unsigned seed) : Pairs(std::move(pairs)), Random(seed) {}

    void Step()
    {
        Target = Pairs[Pick(Pairs.size())];
        SelectPen(Palette[Pick(std::size(Palette))]);
        switch (Pick(13)) {
        case 0: case 1: return Grid();
        case 2: case 3: return Lines();
        case 4: case 5: return Rectangles();
        case 6: case 7: case 8: case 9: return Copy(*Pairs[Pick(Pairs.size())]);
        case 10: return Target->Renew();
        default: return Polyline();
        }
    }

private:
    int Pick(size_t count) { return int(Random() % count); }
    int Coordinate(int size) { return int(Random() % unsigned(size + 20)) - 10; }
    int X() { return Coordinate(Target->Model.Width); }
    int Y() { return Coordinate(Target->Model.Height); }

    void SelectPen(COLORREF colour)
    {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        DeleteObject(SelectObject(Target->Dc, pen));
        Pen = colour;
    }

    void Line(int x0, int y0, int x1, int y1)
    {
        MoveTo(Target->Dc, x0, y0);
        LineTo(Target->Dc, x1, y1);
        Target->Model.Line(x0, y0, x1, y1, Pen);
    }

    /// Evenly spaced lines over one span, now and then in a second colour or with a step out of
    /// line, drawn downwards or upwards.
    void Grid()
    {
        const int pitch = 1 + Pick(5), from = Y(), to = Y(), count = 1 + Pick(40);
        const int start = X(), across = X(), other = X();
        const bool vertical = Pick(4) != 0;
        for (int k = 0; k < count; ++k) {
            if (Pick(10) == 0)
                SelectPen(Palette[Pick(std::size(Palette))]);
            const int at = (Pick(12) == 0 ? other : start) + k * pitch;
            if (vertical)
                Line(at, from, at, to);
            else
                Line(from, at, to, at);
        }
        if (Pick(2) == 0)
            Line(start, across, other, across);
    }

    void Lines()
    {
        for (int k = 1 + Pick(6); k > 0; --k)
            Line(X(), Y(), X(), Y());
    }

    void Polyline()
    {
        POINT points[5];
        const int count = 2 + Pick(4);
        for (int k = 0; k < count; ++k)
            points[k] = {X(), Y()};
        ::Polyline(Target->Dc, points, count);
        for (int k = 1; k < count; ++k)
            Target->Model.Line(points[k - 1].x, points[k - 1].y, points[k].x, points[k].y, Pen);
    }

    void Rectangles()
    {
        const int brush = Pick(std::size(Brushes));
        SelectObject(Target->Dc, GetStockObject(Brushes[brush]));
        // Now and then the whole bitmap, so that fills of full rows are covered.
        const bool whole = Pick(4) == 0;
        const int l = whole ? 0 : X(), t = whole ? 0 : Y();
        const int r = whole ? Target->Model.Width : X(), b = whole ? Target->Model.Height : Y();
        ::Rectangle(Target->Dc, l, t, r, b);
        Target->Model.Rectangle(l, t, r, b, Pen, BrushColours[brush]);
    }

    void Copy(TPair& from)
    {
        const int x = X(), y = Y(), width = Pick(size_t(Target->Model.Width) + 4) - 2;
        const int height = Pick(size_t(Target->Model.Height) + 4) - 2;
        const int sx = Coordinate(from.Model.Width), sy = Coordinate(from.Model.Height);
        BitBlt(Target->Dc, x, y, width, height, from.Dc, sx, sy, SRCCOPY);
        Target->Model.Copy(x, y, width, height, from.Model, sx, sy);
    }

    std::vector<TPair*> Pairs;
    TPair* Target = nullptr;
    std::mt19937 Random;
    COLORREF Pen = 0;
};

/// Fills a pair with a pattern of lines of every colour, so that copies from it show where they read.
void Stripe(TPair& pair)
{
    for (int y = 0; y < pair.Model.Height; ++y) {
        const COLORREF colour = RGB(y * 7, 255 - y, y * 3);
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(pair.Dc, pen);
        MoveTo(pair.Dc, y % 3, y);
        LineTo(pair.Dc, pair.Model.Width, y);
        pair.Model.Line(y % 3, y, pair.Model.Width, y, colour);
        SelectObject(pair.Dc, old);
        DeleteObject(pen);
    }
}

TEST(DrawingModel, RandomShapesAndCopiesMatchThePlainModel)
{
    const struct { int Width, Height; } Sizes[] = {{1, 1}, {3, 2}, {7, 5}, {33, 9}, {37, 23}, {64, 17}, {301, 13}};
    for (const auto& size : Sizes) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height) + ", seed " +
                         std::to_string(seed));
            // Bitmaps of the size, of its transpose and a small one, copying to and from each other.
            TPair first(size.Width, size.Height), second(size.Height + 5, size.Width + 3), third(5, 4);
            Stripe(second);
            const std::vector<TPair*> pairs = {&first, &second, &third};
            TRandomDrawing drawing(pairs, seed);
            for (int step = 0; step < 24; ++step) {
                drawing.Step();
                // Reading now and then: a bitmap must show everything drawn so far whenever it is read.
                if (step % 7 == 6) {
                    ASSERT_EQ(pairs[step % 3]->FirstDifference(), "") << "after step " << step;
                }
            }
            for (const TPair* pair : pairs) {
                ASSERT_EQ(pair->FirstDifference(), "");
            }
        }
    }
}

TEST(DrawingModel, ManyVerticalLinesOfEveryRangeMatchThePlainModel)
{
    // More separate lines than are ever kept waiting, over ranges that overlap in every way.
    TPair pair(97, 61);
    std::mt19937 random(7);
    for (int k = 0; k < 500; ++k) {
        const COLORREF colour = Palette[random() % std::size(Palette)];
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(pair.Dc, pen);
        const int x = int(random() % 97), y0 = int(random() % 80) - 10, y1 = int(random() % 80) - 10;
        MoveTo(pair.Dc, x, y0);
        LineTo(pair.Dc, x, y1);
        pair.Model.Line(x, y0, x, y1, colour);
        SelectObject(pair.Dc, old);
        DeleteObject(pen);
    }
    EXPECT_EQ(pair.FirstDifference(), "");
}

} // namespace
