/*
 * Checks when windows are painted and which area each paint covers. Invalidated areas gather per
 * window until the queue runs or an update is forced; a PaintRecorder installed as the spy's
 * handler then notes each paint. It is installed after the first paints have run, so its lists
 * begin empty. Rectangles are in the client coordinates of the window concerned. The last test
 * covers the region functions on their own.
 */
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

using namespace w32;
using w32test::Spy;

namespace {

// Records rcPaint of every WM_PAINT and validates as the default does.
struct PaintRecorder {
    // Entry i of both lists belongs to the same WM_PAINT, whichever window it was for.
    std::vector<RECT> painted;
    std::vector<BOOL> erase;
    Spy::Handler handler()
    {
        // The handler keeps a pointer to this recorder, which must therefore stay alive and in
        // place as long as the handler can be called.
        return [this](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            // BeginPaint also empties the update area. Without it the window would stay invalid
            // and WM_PAINT would keep coming.
            BeginPaint(hwnd, &ps);
            painted.push_back(ps.rcPaint);
            // TRUE means that an erase was asked for and the background was still not erased.
            erase.push_back(ps.fErase);
            EndPaint(hwnd, &ps);
            return 0;
        };
    }
};

bool same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(Painting, InvalidatedRectanglesGatherIntoOnePaint)
{
    Spy spy;
    PaintRecorder recorder;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    spy.setHandler(recorder.handler());
    RECT a{10, 10, 20, 20};
    RECT b{50, 40, 60, 300};  // clipped to the client area
    InvalidateRect(w, &a, TRUE);
    InvalidateRect(w, &b, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    w32test::runUntilIdle();
    ASSERT_EQ(recorder.painted.size(), 1u);
    // The paint rectangle is the box around both areas: left and top from a, right from b, and the
    // bottom of 300 cut to the window's 100.
    EXPECT_TRUE(same(recorder.painted[0], RECT{10, 10, 60, 100}));
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST(Painting, ValidatedAreaIsNotPainted)
{
    Spy spy;
    PaintRecorder recorder;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    spy.setHandler(recorder.handler());
    InvalidateRect(w, nullptr, FALSE);
    RECT left{0, 0, 50, 100};
    ValidateRect(w, &left);
    w32test::runUntilIdle();
    ASSERT_EQ(recorder.painted.size(), 1u);
    EXPECT_TRUE(same(recorder.painted[0], RECT{50, 0, 100, 100}));
    InvalidateRect(w, nullptr, FALSE);
    // Validating everything before the queue runs cancels the paint altogether, so the count stays
    // at 1.
    ValidateRect(w, nullptr);
    w32test::runUntilIdle();
    EXPECT_EQ(recorder.painted.size(), 1u);
}

TEST(Painting, UpdateWindowAndRedrawNowPaintAtOnce)
{
    Spy spy;
    PaintRecorder recorder;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    const HWND child = spy.create(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, w);
    w32test::runUntilIdle();
    spy.setHandler(recorder.handler());
    InvalidateRect(w, nullptr, FALSE);  // the child too: no WS_CLIPCHILDREN
    // UpdateWindow paints only w. The child stays invalid until RDW_ALLCHILDREN reaches it, and
    // its paint is reported from its own corner as 0, 0, 20, 20. The queue is not run in between,
    // so both paints happen inside the calls.
    UpdateWindow(w);
    EXPECT_EQ(recorder.painted.size(), 1u);
    RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_EQ(recorder.painted.size(), 2u);
    EXPECT_TRUE(same(recorder.painted[1], RECT{0, 0, 20, 20}));
    spy.clear();
    RedrawWindow(child, nullptr, nullptr, RDW_INTERNALPAINT);
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_PAINT, child), 1);  // an internal paint, with nothing to paint
    EXPECT_TRUE(same(recorder.painted.back(), RECT{0, 0, 0, 0}));
}

TEST(Painting, EraseIsSentWhenAskedAndReportedWhenNotDone)
{
    Spy spy;
    PaintRecorder recorder;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    spy.setHandler(recorder.handler());
    spy.clear();
    InvalidateRect(w, nullptr, TRUE);
    w32test::runUntilIdle();
    InvalidateRect(w, nullptr, FALSE);
    w32test::runUntilIdle();
    // Two paints but one erase: the second invalidation did not ask for it.
    EXPECT_EQ(spy.count(WM_ERASEBKGND, w), 1);
    EXPECT_EQ(recorder.erase, (std::vector<BOOL>{TRUE, FALSE}));  // no brush: not erased
}

TEST(Painting, HiddenWindowsAreNotPaintedAndGrowingOnlyPaintsTheNewPart)
{
    Spy spy;
    PaintRecorder recorder;
    const HWND hidden = spy.create(WS_POPUP, 0, 0, 100, 100);
    const HWND shown = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    spy.setHandler(recorder.handler());
    InvalidateRect(hidden, nullptr, FALSE);
    w32test::runUntilIdle();
    EXPECT_TRUE(recorder.painted.empty());
    SetWindowPos(shown, nullptr, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER);
    w32test::runUntilIdle();
    ASSERT_EQ(recorder.painted.size(), 1u);
    // The old 100 pixels of width stay valid, so just the new strip from 100 to 150 is painted.
    EXPECT_TRUE(same(recorder.painted[0], RECT{100, 0, 150, 100}));
}

TEST(Painting, AHiddenChildUncoversItsParentAndTheSiblingsUnderIt)
{
    Spy spy;
    PaintRecorder recorder;
    const HWND parent = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    const HWND under = spy.create(WS_CHILD | WS_VISIBLE, 0, 0, 40, 40, parent);
    const HWND child = spy.create(WS_CHILD | WS_VISIBLE, 20, 30, 50, 20, parent);
    w32test::runUntilIdle();
    spy.setHandler(recorder.handler());
    spy.clear();
    RECT update;
    ShowWindow(child, SW_HIDE);
    ASSERT_TRUE(GetUpdateRect(parent, &update, FALSE));
    // The child sat at (20, 30) and was 50 by 20, so it uncovers 20, 30, 70, 50 in the parent. The
    // sibling ends at 40 both ways and gets only the overlap, 20, 30, 40, 40. Both start at the
    // parent's corner, so their coordinates agree.
    EXPECT_TRUE(same(update, RECT{20, 30, 70, 50}));
    ASSERT_TRUE(GetUpdateRect(under, &update, FALSE));
    EXPECT_TRUE(same(update, RECT{20, 30, 40, 40}));
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_ERASEBKGND, parent), 1);
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
    // Hidden again, nothing more is uncovered.
    ShowWindow(child, SW_HIDE);
    EXPECT_FALSE(GetUpdateRect(parent, &update, FALSE));
}

TEST(Painting, RegionsCombine)
{
    const HRGN a = CreateRectRgn(0, 0, 10, 10);
    const HRGN b = CreateRectRgn(5, 5, 20, 20);
    const HRGN out = CreateRectRgn(0, 0, 0, 0);
    // The result replaces whatever out held, but out must already be a region. The return value
    // tells the shape: the overlap is a single rectangle, the union of the two offset squares is
    // not, and a minus itself is empty.
    EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), SIMPLEREGION);
    RECT box;
    GetRgnBox(out, &box);
    EXPECT_TRUE(same(box, RECT{5, 5, 10, 10}));
    EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
    // The right and bottom edges are outside: b ends at 20, so 19 is the last column in it.
    EXPECT_TRUE(PtInRegion(b, 19, 19));
    EXPECT_FALSE(PtInRegion(b, 20, 19));
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_FALSE(DeleteObject(a));
    // A deleted source makes the call fail, even though b and out are still valid.
    EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), RGN_ERROR);
    DeleteObject(b);
    DeleteObject(out);
}
