// Solid fills and shapes on a 32-bit DIB go down in runs of whole words; a
// 24-bit DIB still takes them pixel by pixel. The same drawing on both gives
// the same colours everywhere, under a clip region with holes.
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace w32;

namespace {

constexpr int kWidth = 61, kHeight = 47;

std::uint32_t background(int x, int y) { return std::uint32_t((x * 37 + y * 11) & 0xFF) * 0x010101u | 0x7F000000u; }

void paintBackground(const TestDib& d)
{
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const std::uint32_t v = background(x, y);
            unsigned char* p = d.row(y) + x * (d.bitsPerPixel / 8);
            for (int c = 0; c < d.bitsPerPixel / 8; ++c)
                p[c] = static_cast<unsigned char>(v >> (8 * c));
        }
}

// A frame with rounded corners stroked and filled, an ellipse and boxes,
// all inside a clip region of two rectangles less a hole.
void draw(HDC dc)
{
    const HRGN clip = CreateRectRgn(2, 3, 50, 40);
    const HRGN more = CreateRectRgn(30, 20, 61, 47);
    const HRGN hole = CreateRectRgn(10, 10, 20, 25);
    CombineRgn(clip, clip, more, RGN_OR);
    CombineRgn(clip, clip, hole, RGN_DIFF);
    SelectClipRgn(dc, clip);
    const HBRUSH brush = CreateSolidBrush(RGB(200, 30, 90));
    const HPEN pen = CreatePen(PS_INSIDEFRAME, 1, RGB(168, 168, 168));
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    BeginPath(dc);
    MoveToEx(dc, 1 + 7, 1, nullptr);
    AngleArc(dc, 1 + 7, 1 + 7, 7, 90, 90);
    LineTo(dc, 1, 44 - 5);
    AngleArc(dc, 1 + 5, 44 - 5, 5, 180, 90);
    LineTo(dc, 58, 44);
    LineTo(dc, 58, 1);
    CloseFigure(dc);
    EndPath(dc);
    SetPolyFillMode(dc, WINDING);
    StrokeAndFillPath(dc);
    Ellipse(dc, 20, 5, 55, 30);
    const RECT box{5, 30, 45, 46};
    FillRect(dc, &box, brush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    DeleteObject(more);
    DeleteObject(hole);
}

}  // namespace

TEST(SolidRuns, WholeWordRunsGiveThePixelsOfPixelByPixelWrites)
{
    TestDib words(kWidth, kHeight, true, 32), bytes(kWidth, kHeight, true, 24);
    paintBackground(words);
    paintBackground(bytes);
    draw(words.dc);
    draw(bytes.dc);
    int painted = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* w = words.row(y) + 4 * x;
            const unsigned char* b = bytes.row(y) + 3 * x;
            ASSERT_EQ(w[0], b[0]) << x << "," << y;
            ASSERT_EQ(w[1], b[1]) << x << "," << y;
            ASSERT_EQ(w[2], b[2]) << x << "," << y;
            const bool changed = (words.at(x, y) & 0xFFFFFF) != (background(x, y) & 0xFFFFFF);
            // A GDI fill leaves the alpha byte zero; elsewhere it stays.
            EXPECT_EQ(w[3], changed ? 0 : 0x7F) << x << "," << y;
            painted += changed;
        }
    EXPECT_GT(painted, 500);
}
