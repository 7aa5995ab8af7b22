/*
 * Checks how long GDI objects and device contexts live and where a context may draw. The lifetime
 * tests try to delete or use a handle at different moments and look at the result and the last
 * error. The clipping tests fill far more than the allowed area and then read back pixels, so a
 * missing clip shows as a wrong colour. GetPixel answers CLR_INVALID outside the clip, which the
 * tests use to tell a hidden pixel from a painted one.
 */
#include "platform/w32/testing/dib_fixture.h"

#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

using namespace w32;
using w32test::Spy;

namespace {

HBRUSH black() { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }

}  // namespace

TEST(DeviceContext, ObjectHeldByAContextIsNotFreedUntilLetGo)
{
    TestDib d(2, 2);
    const HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    // Kept because the brush can be deleted only after something else is selected in its place.
    const HGDIOBJ original = SelectObject(d.dc, brush);
    // Cleared so that ERROR_BUSY can come only from the delete that follows.
    SetLastError(0);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    // A saved state holds it too.
    SaveDC(d.dc);
    // The context itself lets go here, so the refusal on the next line is due to the saved state
    // alone.
    SelectObject(d.dc, original);
    EXPECT_FALSE(DeleteObject(brush));
    // Brings back the most recent saved state, and with it the brush as the selected one.
    ASSERT_TRUE(RestoreDC(d.dc, -1));
    // Rectangle draws its border with the current pen; without the null pen, pixel (0, 0) would
    // show the border and not the brush.
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    Rectangle(d.dc, 0, 0, 2, 2);  // still drawable: the brush lives
    EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(9, 9, 9));
    SelectObject(d.dc, original);
    // The saved state was used up by RestoreDC and the original is selected again, so nothing
    // holds the brush now.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(d.dc, brush), nullptr);  // a dead handle stays dead
    EXPECT_FALSE(DeleteObject(brush));
    // The selected bitmap is held the same way.
    EXPECT_FALSE(DeleteObject(d.bitmap));
}

TEST(DeviceContext, ReleasedTwiceIsReportedAndTheHandleStaysDead)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    const HDC dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    SetLastError(0);
    EXPECT_EQ(ReleaseDC(w, dc), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Reading and filling through the dead handle fail as well, each with its own failure value.
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    const RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(dc, &r, black()), 0);
    const HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
}

TEST(DeviceContext, ScreenResolutionIsNinetySixDotsAnInch)
{
    TestDib d(1, 1);
    EXPECT_EQ(GetDeviceCaps(d.dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(d.dc, LOGPIXELSY), 96);
}

TEST(DeviceContext, ChildDrawsAtItsOffsetInsideItsOwnClientArea)
{
    Spy spy;
    const HWND top = spy.create(WS_POPUP | WS_VISIBLE, 30, 40, 20, 16);
    // Covers x 5 .. 10 and y 4 .. 6 of the parent's client area; the parent's own place on the
    // screen must not matter.
    const HWND child = spy.create(WS_CHILD | WS_VISIBLE, 5, 4, 6, 3, top);
    w32test::runUntilIdle();
    const HDC topDc = GetDC(top);
    const RECT all{0, 0, 20, 16};
    // The parent lacks WS_CLIPCHILDREN, so its context covers the child's area too and can read
    // the child's pixels below. It must be filled first or it would paint over the child.
    FillRect(topDc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HDC childDc = GetDC(child);
    const RECT huge{-100, -100, 100, 100};
    FillRect(childDc, &huge, black());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inChild = x >= 5 && x < 11 && y >= 4 && y < 7;
            ASSERT_EQ(GetPixel(topDc, x, y), inChild ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
        }
    EXPECT_EQ(GetPixel(childDc, 0, 0), RGB(0, 0, 0));
    // The child is 6 wide, so x = 6 is the first column outside.
    EXPECT_EQ(GetPixel(childDc, 6, 0), CLR_INVALID);
    DestroyWindow(child);
    // The context is still held but its window is gone: the fill fails, and the parent's pixel
    // keeps its black.
    EXPECT_EQ(FillRect(childDc, &huge, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
    EXPECT_EQ(GetPixel(topDc, 5, 4), RGB(0, 0, 0));
    ReleaseDC(child, childDc);
    ReleaseDC(top, topDc);
}

TEST(DeviceContext, ClipChildrenAndClipSiblingsKeepOthersVisible)
{
    Spy spy;
    // In the parent's columns, lower covers 4 .. 7 and upper 2 .. 4, so they overlap in column 4.
    const HWND top = spy.create(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 4);
    const HWND lower = spy.create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 4, 0, 4, 4, top);
    const HWND upper = spy.create(WS_CHILD | WS_VISIBLE, 2, 0, 3, 4, top);  // created last: on top
    w32test::runUntilIdle();
    const RECT huge{-100, -100, 100, 100};
    // The order is the test: lower is filled after upper yet must leave column 4 red, and the last
    // green fill of the parent must leave both children alone.
    const std::pair<HWND, COLORREF> fills[] = {
        {top, RGB(255, 255, 255)}, {upper, RGB(255, 0, 0)}, {lower, RGB(0, 0, 255)}, {top, RGB(0, 255, 0)}};
    for (const auto& [hwnd, color] : fills) {
        const HDC dc = GetDC(hwnd);
        const HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &huge, brush);
        ReleaseDC(hwnd, dc);
        DeleteObject(brush);
    }
    // Each pixel read through the window that shows it: the others clip it away.
    const HDC topDc = GetDC(top), upperDc = GetDC(upper), lowerDc = GetDC(lower);
    const COLORREF expected[10] = {RGB(0, 255, 0), RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0),
                                   RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 255, 0), RGB(0, 255, 0)};
    for (int x = 0; x < 10; ++x) {
        // Subtracting 2 or 4 turns the parent's column into the child's own coordinate.
        const COLORREF seen = x >= 2 && x < 5   ? GetPixel(upperDc, x - 2, 1)
                              : x >= 5 && x < 8 ? GetPixel(lowerDc, x - 4, 1)
                                                : GetPixel(topDc, x, 1);
        EXPECT_EQ(seen, expected[x]) << x;
    }
    EXPECT_EQ(GetPixel(lowerDc, 0, 1), CLR_INVALID);  // under the upper sibling
    EXPECT_EQ(GetPixel(topDc, 3, 1), CLR_INVALID);    // a child's area
    for (auto [hwnd, dc] : {std::pair{top, topDc}, std::pair{upper, upperDc}, std::pair{lower, lowerDc}})
        ReleaseDC(hwnd, dc);
}

TEST(DeviceContext, BeginPaintDrawsOnlyWhereTheWindowWasInvalid)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 12, 10);
    w32test::runUntilIdle();
    const HDC dc = GetDC(w);
    const RECT all{0, 0, 12, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    spy.setHandler([&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        const HDC paintDc = BeginPaint(hwnd, &ps);
        // Asks for the whole client area; the clip set up by BeginPaint is what limits it.
        FillRect(paintDc, &all, black());
        EndPaint(hwnd, &ps);
        EXPECT_EQ(ReleaseDC(hwnd, paintDc), 0);  // already given back by EndPaint
        return 0;
    });
    // Two separate rectangles, so clipping to their bounding box, x 1 .. 7 and y 1 .. 8, would
    // blacken pixels between them and fail the loop below.
    const RECT a{1, 1, 4, 3}, b{6, 5, 8, 9};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    // Paints before returning, so the pixels can be read straight away.
    UpdateWindow(w);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool invalid = (x >= 1 && x < 4 && y >= 1 && y < 3) || (x >= 6 && x < 8 && y >= 5 && y < 9);
            ASSERT_EQ(GetPixel(dc, x, y), invalid ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
        }
    ReleaseDC(w, dc);
}

TEST(DeviceContext, SystemColourBrushOutlivesDeleteObject)
{
    TestDib d(1, 1);
    // The result is not checked; what counts is that the brush still paints its colour afterwards.
    DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT));
    RECT r{0, 0, 1, 1};
    FillRect(d.dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(d.dc, 0, 0), GetSysColor(COLOR_HIGHLIGHT));
}
