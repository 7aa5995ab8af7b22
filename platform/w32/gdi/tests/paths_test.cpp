#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

using namespace w32;

namespace {

constexpr std::uint32_t kPaper = 0xFFFFFFFF;
constexpr std::uint32_t kInk = 0x00000000;  // black with a zero alpha byte

// The frame of a window with rounded corners, one radius for every corner.
void roundedFrame(HDC dc, int l, int t, int r, int b, int radius)
{
    BeginPath(dc);
    MoveToEx(dc, l + radius, t, nullptr);
    if (radius > 0)
        AngleArc(dc, l + radius, t + radius, radius, 90, 90);
    LineTo(dc, l, b - radius);
    if (radius > 0)
        AngleArc(dc, l + radius, b - radius, radius, 180, 90);
    LineTo(dc, r - radius, b);
    if (radius > 0)
        AngleArc(dc, r - radius, b - radius, radius, 270, 90);
    LineTo(dc, r, t + radius);
    if (radius > 0)
        AngleArc(dc, r - radius, t + radius, radius, 0, 90);
    LineTo(dc, l + radius, t);
    CloseFigure(dc);
    EndPath(dc);
}

int inked(const TestDib& d, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += d.at(x, y) == kInk;
    return n;
}

}  // namespace

TEST(Paths, SquareCornersFillExactlyTheBox)
{
    TestDib d(16, 12);
    d.fill(kPaper);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(d.dc, WINDING);
    roundedFrame(d.dc, 2, 1, 12, 9, 0);
    ASSERT_TRUE(FillPath(d.dc));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(d.at(x, y), x >= 2 && x < 12 && y >= 1 && y < 9 ? kInk : kPaper) << x << "," << y;
}

TEST(Paths, RoundedCornersCutTheSameAreaFromEachCorner)
{
    TestDib d(24, 18);
    d.fill(kPaper);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(d.dc, WINDING);
    roundedFrame(d.dc, 0, 0, 24, 18, 6);
    ASSERT_TRUE(FillPath(d.dc));
    EXPECT_EQ(d.at(0, 0), kPaper);
    EXPECT_EQ(d.at(23, 17), kPaper);
    EXPECT_EQ(d.at(0, 9), kInk);
    EXPECT_EQ(d.at(12, 0), kInk);
    EXPECT_EQ(inked(d, 6, 6, 18, 12), 12 * 6);  // the middle is solid
    const int topLeft = inked(d, 0, 0, 6, 6);
    EXPECT_GT(topLeft, 18);
    EXPECT_LT(topLeft, 36);
    // Pixel centres lie on the path's integer grid, so the shape is symmetric
    // about x = 12 and y = 9 (the last column and row lie on its far edges).
    for (int y = 1; y < 18; ++y)
        for (int x = 1; x < 24; ++x)
            ASSERT_EQ(d.at(x, y), d.at(24 - x, 18 - y)) << x << "," << y;
}

TEST(Paths, StrokeFollowsTheOutlineAndStrokeAndFillDoesBoth)
{
    TestDib d(12, 10);
    d.fill(kPaper);
    const HPEN pen = CreatePen(PS_INSIDEFRAME, 1, RGB(255, 0, 0));
    SelectObject(d.dc, pen);
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(d.dc, brush);
    roundedFrame(d.dc, 1, 1, 9, 7, 0);
    ASSERT_TRUE(StrokeAndFillPath(d.dc));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool outline = (x >= 1 && x <= 9 && (y == 1 || y == 7)) || (y >= 1 && y <= 7 && (x == 1 || x == 9));
            const bool inside = x > 1 && x < 9 && y > 1 && y < 7;
            ASSERT_EQ(d.at(x, y), outline ? 0x00FF0000u : inside ? 0x000000FFu : kPaper) << x << "," << y;
        }
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    SelectObject(d.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Paths, APathIsUsedOnceAndOnlyWhenFinished)
{
    TestDib d(4, 4);
    EXPECT_FALSE(StrokePath(d.dc));
    BeginPath(d.dc);
    LineTo(d.dc, 3, 3);
    EXPECT_FALSE(FillPath(d.dc));  // still open
    EXPECT_TRUE(EndPath(d.dc));
    EXPECT_TRUE(StrokePath(d.dc));
    EXPECT_FALSE(StrokePath(d.dc));
    EXPECT_FALSE(CloseFigure(d.dc));
}

TEST(Paths, AngleArcOutsideAPathDrawsFromTheCurrentPosition)
{
    TestDib d(20, 20);
    d.fill(kPaper);
    MoveToEx(d.dc, 0, 10, nullptr);
    ASSERT_TRUE(AngleArc(d.dc, 10, 10, 5, 0, 90));
    EXPECT_EQ(d.at(2, 10), kInk);   // the line to the arc's start
    EXPECT_EQ(d.at(15, 10), kInk);  // the start, due east
    EXPECT_EQ(d.at(10, 5), kInk);   // the end, due north
    EXPECT_EQ(d.at(5, 10), kInk);
    EXPECT_EQ(d.at(10, 15), kPaper);  // the southern half is not swept
    POINT at{};
    MoveToEx(d.dc, 0, 0, &at);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 5);
}

TEST(Paths, WindingFillsWhatAlternateLeavesOpen)
{
    // Two squares traced the same way round overlap in the middle.
    const POINT both[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {4, 4}, {12, 4}, {12, 12}, {4, 12}, {4, 4}};
    for (int mode : {ALTERNATE, WINDING}) {
        TestDib d(14, 14);
        d.fill(kPaper);
        SelectObject(d.dc, GetStockObject(NULL_PEN));
        SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
        EXPECT_EQ(SetPolyFillMode(d.dc, mode), ALTERNATE);
        Polygon(d.dc, both, 10);
        EXPECT_EQ(d.at(2, 2), kInk);
        EXPECT_EQ(d.at(6, 6), mode == WINDING ? kInk : kPaper) << mode;
    }
}

TEST(Brushes, PatternBrushRepeatsFromTheDeviceOrigin)
{
    TestDib pattern(2, 2, false);
    pattern.set(0, 0, 0x00FF0000);
    pattern.set(1, 0, 0x0000FF00);
    pattern.set(0, 1, 0x000000FF);
    pattern.set(1, 1, 0x00FFFFFF);
    const HBRUSH brush = CreatePatternBrush(pattern.bitmap);
    ASSERT_NE(brush, nullptr);
    TestDib d(7, 5);
    d.fill(kPaper);
    SetViewportOrgEx(d.dc, 1, 0, nullptr);  // moves the drawing, not the pattern
    const RECT all{-1, 0, 6, 5};
    FillRect(d.dc, &all, brush);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(d.at(x, y), pattern.at(x % 2, y % 2)) << x << "," << y;
    DeleteObject(brush);
}
