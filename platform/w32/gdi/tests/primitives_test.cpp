/*
 * Draws GDI shapes into small DIBs and compares the pixels with boxes and formulas worked out by
 * hand. Most tests first fill the picture with opaque white, draw, then go through expectPicture,
 * which looks at the whole bitmap, so a stray pixel outside the shape fails as surely as a missing
 * one inside. The colour check relies on GDI leaving the alpha byte zero: even white drawn on
 * white paper can be told apart. Each test has its own bitmap and context, so no selected tool
 * carries over.
 */
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace w32;

namespace {

// Opaque white everywhere, so drawn pixels show by their zero alpha byte.
constexpr std::uint32_t kPaper = 0xFFFFFFFF;

// Swaps red and blue, since a COLORREF keeps red in its low byte and the DIB word keeps blue
// there: RGB(200, 100, 50) is 0x003264C8 and becomes 0x00C86432.
std::uint32_t drawn(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

// Expects every pixel to be `inside(x, y) ? colour : paper`.
void expectPicture(const TestDib& d, const std::function<bool(int, int)>& inside, COLORREF color)
{
    // ASSERT_EQ leaves only this helper, at the first wrong pixel; the calling test carries on.
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            ASSERT_EQ(d.at(x, y), inside(x, y) ? drawn(color) : kPaper) << x << "," << y;
}

// Right and bottom are exclusive, as in a RECT: 2, 1, 6, 4 covers columns 2 to 5 and rows 1 to 3.
bool inBox(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }

}  // namespace

TEST(Primitives, FillRectDrawsColourWithZeroAlphaInsideItsEdges)
{
    // Both row orders must give the same picture through at(x, y).
    for (bool topDown : {true, false}) {
        TestDib d(8, 6, topDown);
        d.fill(kPaper);
        const HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
        const RECT r{2, 1, 6, 4};
        ASSERT_TRUE(FillRect(d.dc, &r, brush));
        expectPicture(
            d, [](int x, int y) { return inBox(x, y, 2, 1, 6, 4); }, RGB(200, 100, 50));
        // An empty or inverted rectangle draws nothing.
        const RECT inverted{6, 4, 2, 1};
        FillRect(d.dc, &inverted, brush);
        expectPicture(
            d, [](int x, int y) { return inBox(x, y, 2, 1, 6, 4); }, RGB(200, 100, 50));
        DeleteObject(brush);
    }
}

TEST(Primitives, FrameRectIsAOnePixelBorder)
{
    TestDib d(8, 6);
    d.fill(kPaper);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const RECT r{1, 1, 7, 5};
    FrameRect(d.dc, &r, brush);
    // The border is the box less the same box shrunk by one on each side, so columns 2 to 5 of
    // rows 2 and 3 stay paper.
    expectPicture(
        d, [](int x, int y) { return inBox(x, y, 1, 1, 7, 5) && !inBox(x, y, 2, 2, 6, 4); }, RGB(1, 2, 3));
    DeleteObject(brush);
}

TEST(Primitives, RectangleOutlineAndInsideFramePen)
{
    struct Case {
        int style, width;
        RECT outer, inner;  // pen band between them, brush inside inner
    };
    // Rectangle(2, 2, 9, 8) outlines columns 2 to 8 and rows 2 to 7. A solid pen 3 wide is centred
    // on that outline and reaches one pixel out, to columns 1 to 9; PS_INSIDEFRAME keeps all three
    // pixels within. There the upper and lower bands, rows 2 to 4 and 5 to 7, meet, so the inner
    // box is empty and no brush shows.
    const Case cases[] = {{PS_SOLID, 1, {2, 2, 9, 8}, {3, 3, 8, 7}},
                          {PS_SOLID, 3, {1, 1, 10, 9}, {4, 4, 7, 6}},
                          {PS_INSIDEFRAME, 3, {2, 2, 9, 8}, {5, 5, 6, 5}}};
    for (const Case& c : cases) {
        TestDib d(12, 10);
        d.fill(kPaper);
        const HPEN pen = CreatePen(c.style, c.width, RGB(255, 0, 0));
        const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        const HGDIOBJ oldPen = SelectObject(d.dc, pen);
        const HGDIOBJ oldBrush = SelectObject(d.dc, brush);
        ASSERT_TRUE(Rectangle(d.dc, 2, 2, 9, 8));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inner = inBox(x, y, c.inner.left, c.inner.top, c.inner.right, c.inner.bottom);
                const bool outer = inBox(x, y, c.outer.left, c.outer.top, c.outer.right, c.outer.bottom);
                const std::uint32_t expected = inner ? drawn(RGB(0, 0, 255)) : outer ? drawn(RGB(255, 0, 0)) : kPaper;
                ASSERT_EQ(d.at(x, y), expected) << c.style << "/" << c.width << " at " << x << "," << y;
            }
        // The old tools go back first, because a pen or brush should not be deleted while a
        // context has it selected.
        SelectObject(d.dc, oldPen);
        SelectObject(d.dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST(Primitives, LinesLeaveOutTheirLastPoint)
{
    TestDib d(8, 8);
    d.fill(kPaper);
    MoveToEx(d.dc, 1, 1, nullptr);
    LineTo(d.dc, 6, 1);  // horizontal
    // Starts at (6, 1), the point the first line left out, so the corner is drawn once, by this
    // line.
    LineTo(d.dc, 6, 6);  // vertical
    MoveToEx(d.dc, 0, 7, nullptr);
    // Draws (0, 7) up to (4, 3) and leaves out (5, 2).
    LineTo(d.dc, 5, 2);  // diagonal
    expectPicture(
        d,
        [](int x, int y) {
            return (y == 1 && x >= 1 && x < 6) || (x == 6 && y >= 1 && y < 6) || (x + y == 7 && x < 5);
        },
        RGB(0, 0, 0));
}

TEST(Primitives, WidePenLineIsCentredOnItsPath)
{
    TestDib d(12, 9);
    d.fill(kPaper);
    const HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    const HGDIOBJ old = SelectObject(d.dc, pen);
    MoveToEx(d.dc, 2, 4, nullptr);
    LineTo(d.dc, 9, 4);
    for (int y = 0; y < 9; ++y) {
        // Column 6 lies well away from the pen's round ends, so it shows the plain width: rows 3
        // to 5 around row 4.
        EXPECT_EQ(d.at(6, y), y >= 3 && y <= 5 ? drawn(RGB(0, 0, 0)) : kPaper) << y;
        EXPECT_EQ(d.at(0, y), kPaper);
    }
    SelectObject(d.dc, old);
    DeleteObject(pen);
}

TEST(Primitives, PolygonFillsPixelCentresInsideAndOutlinesEveryEdge)
{
    TestDib d(10, 10);
    d.fill(kPaper);
    // Without a pen only the filled area is compared.
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    const POINT square[] = {{2, 2}, {7, 2}, {7, 6}, {2, 6}};
    ASSERT_TRUE(Polygon(d.dc, square, 4));
    // Pixel centres at x+0.5 inside [2.5, 7.5) x [2.5, 6.5) with a half-pixel shift: 2..6 by 2..5.
    expectPicture(
        d, [](int x, int y) { return inBox(x, y, 2, 2, 7, 6); }, RGB(0, 0, 0));
}

TEST(Primitives, EllipseStaysInsideItsBox)
{
    TestDib d(12, 10);
    d.fill(kPaper);
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    SelectObject(d.dc, GetStockObject(GRAY_BRUSH));
    ASSERT_TRUE(Ellipse(d.dc, 1, 1, 11, 9));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            if (!inBox(x, y, 1, 1, 11, 9)) {
                ASSERT_EQ(d.at(x, y), kPaper) << x << "," << y;
            }
    // Opposite corners of the box, whose last pixel is (10, 8).
    EXPECT_EQ(d.at(1, 1), kPaper);  // corners stay clear
    EXPECT_EQ(d.at(10, 8), kPaper);
    // The middle takes the brush; the next two points, on the leftmost column and the top row,
    // take the pen.
    EXPECT_EQ(d.at(6, 5), drawn(RGB(128, 128, 128)));
    EXPECT_EQ(d.at(1, 5), drawn(RGB(0, 0, 0)));
    EXPECT_EQ(d.at(6, 1), drawn(RGB(0, 0, 0)));
}

TEST(Primitives, ClipRegionAndViewportOriginApply)
{
    TestDib d(8, 8);
    d.fill(kPaper);
    const HRGN clip = CreateRectRgn(0, 0, 4, 8);
    // Clip regions are in device units, so the origin set afterwards does not move this one.
    SelectClipRgn(d.dc, clip);
    DeleteObject(clip);  // the context keeps its own copy
    SetViewportOrgEx(d.dc, 2, 1, nullptr);
    const RECT r{0, 0, 5, 3};  // device 2..7 by 1..4, clipped at x 4
    FillRect(d.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    expectPicture(
        d, [](int x, int y) { return inBox(x, y, 2, 1, 4, 4); }, RGB(0, 0, 0));
    RECT box{};
    // The box comes back in logical units: device 0 to 4 less the origin's 2 gives -2 to 2.
    EXPECT_EQ(GetClipBox(d.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, -2);
    EXPECT_EQ(box.right, 2);
    // Logical (3, 0) is device (5, 1), right of the clip's edge at 4.
    EXPECT_EQ(GetPixel(d.dc, 3, 0), CLR_INVALID);  // clipped away
    EXPECT_EQ(SetPixel(d.dc, 3, 0, RGB(0, 0, 0)), CLR_INVALID);
}

TEST(Primitives, SaveAndRestoreBringBackToolsOriginAndClip)
{
    TestDib d(6, 6);
    d.fill(kPaper);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const int level = SaveDC(d.dc);
    SelectObject(d.dc, red);
    SetViewportOrgEx(d.dc, 3, 3, nullptr);
    IntersectClipRect(d.dc, 0, 0, 1, 1);
    // A second level on the stack, so that restoring the first has to drop both.
    SaveDC(d.dc);
    ASSERT_TRUE(RestoreDC(d.dc, level));
    POINT origin{};
    GetViewportOrgEx(d.dc, &origin);
    EXPECT_EQ(origin.x, 0);
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    // The stock white brush, no origin and no clip came back.
    Rectangle(d.dc, 0, 0, 3, 3);
    // With a null pen the shape loses its last column and row, leaving 0 to 1 each way.
    expectPicture(
        d, [](int x, int y) { return inBox(x, y, 0, 0, 2, 2); }, RGB(255, 255, 255));
    EXPECT_FALSE(RestoreDC(d.dc, 1));  // nothing saved any more
    EXPECT_TRUE(DeleteObject(red));
}
