// The scroll bars of a window's frame: shown only with the style and a range
// longer than the page, taking their room from the client area; drawn as two
// arrow buttons and a trough with a thumb that follows the position; and a
// left press on an arrow or the trough sends the scroll message of that part.
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// The windows stand away from the screen's origin, at different x and y, so mixing up window and
// screen coordinates shows. Injected mouse input needs these added.
constexpr int kLeft = 10, kTop = 20;

// The range starts at 0. Running until idle lets the frame change and repaint finish before a test
// looks at sizes or pixels.
void setBar(HWND hwnd, int bar, int maximum, int page, int position)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, maximum, UINT(page), position, 0};
    SetScrollInfo(hwnd, bar, &info, TRUE);
    w32test::runUntilIdle();
}

SIZE clientSize(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    return SIZE{client.right, client.bottom};
}

std::uint32_t shownAt(HWND hwnd, int x, int y)
{
    const PixelImage image = w32test::windowImage(hwnd);
    // The alpha byte is masked off to match the plain colour constants. The coordinates count from
    // the window's top left corner, frame included.
    return image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] & 0xFFFFFFu;
}

constexpr std::uint32_t kTrough = 0xF0F0F0u, kButton = 0xE5E5E5u, kThumb = 0xC2C2C2u, kArrow = 0x606060u;

}  // namespace

TEST(FrameScrollBars, AShownBarTakesItsThicknessFromTheClientAreaAndSaysSo)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, kLeft, kTop, 200, 150);
    const HWND plain = spy.create(WS_POPUP | WS_VISIBLE, kLeft, kTop, 200, 150);
    struct Step {
        HWND hwnd;
        int bar, maximum, page;
        SIZE client;
    };
    // The steps build on each other, each starting with the bars the last one left. A bar takes 17
    // pixels: 200 - 17 = 183 across and 150 - 17 = 133 down. In the fourth step the range 0 .. 182
    // is 183 long, just the page, so the bar goes.
    const Step steps[] = {
        {w, SB_VERT, 299, 150, {183, 150}},                                      // a range longer than the page
        {w, SB_HORZ, 399, 183, {183, 133}},     {w, SB_VERT, 0, 0, {200, 133}},  // no range: hidden
        {w, SB_HORZ, 182, 183, {200, 150}},                                      // the page covers the range
        {plain, SB_VERT, 299, 150, {200, 150}},                                  // without the style
    };
    for (const Step& step : steps) {
        // Empties the log so that the WM_SIZE count covers this step alone.
        spy.clear();
        setBar(step.hwnd, step.bar, step.maximum, step.page, 0);
        const SIZE now = clientSize(step.hwnd);
        EXPECT_EQ(now.cx, step.client.cx) << step.bar << " " << step.maximum;
        EXPECT_EQ(now.cy, step.client.cy) << step.bar << " " << step.maximum;
        // Each step on w shows or hides one bar and so sends one WM_SIZE; the window without the
        // styles keeps its size.
        const bool resized = step.hwnd == w;
        EXPECT_EQ(spy.count(WM_SIZE, step.hwnd), resized ? 1 : 0) << step.bar << " " << step.maximum;
    }
    DestroyWindow(plain);
    DestroyWindow(w);
}

TEST(FrameScrollBars, ArrowsTroughAndAThumbThatFollowsThePosition)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, kLeft, kTop, 100, 200);
    // The bar is x 83..99; the track between the arrows is 166 long and the
    // thumb half of it.
    struct Case {
        int position;
        int thumbY, troughY;
    };
    // With 0 .. 399 and a page of 200 the last position is 200. The thumb is 83 long and covers y
    // 17 .. 99 at position 0 and 100 .. 182 at 200, so the thumb and trough points swap.
    for (const Case& c : {Case{0, 50, 150}, Case{200, 150, 50}}) {
        setBar(w, SB_VERT, 399, 200, c.position);
        EXPECT_EQ(shownAt(w, 84, 2), kButton) << c.position;
        // The arrow widens from its tip at row 6 down to row 9, which is why x = 88 is arrow at
        // row 9 but still button at row 6.
        EXPECT_EQ(shownAt(w, 91, 6), kArrow) << "the upper arrow's tip, " << c.position;
        EXPECT_EQ(shownAt(w, 88, 9), kArrow) << c.position;
        EXPECT_EQ(shownAt(w, 88, 6), kButton) << c.position;
        EXPECT_EQ(shownAt(w, 91, 192), kArrow) << "the lower arrow's tip, " << c.position;
        EXPECT_EQ(shownAt(w, 85, 197), kButton) << c.position;
        EXPECT_EQ(shownAt(w, 91, c.thumbY), kThumb) << c.position;
        EXPECT_EQ(shownAt(w, 83, c.thumbY), kTrough) << "the trough frames the thumb, " << c.position;
        EXPECT_EQ(shownAt(w, 91, c.troughY), kTrough) << c.position;
    }
    DestroyWindow(w);
}

TEST(FrameScrollBars, APressOnAnArrowOrTheTroughSendsItsScrollMessage)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, kLeft, kTop, 200, 200);
    // 399 - 182 = 217 is the highest position for a page of 183. Both bars are shown, so each is
    // 183 long.
    setBar(w, SB_VERT, 399, 183, 217);  // thumb at the bottom of its track
    setBar(w, SB_HORZ, 399, 183, 0);    // thumb at the left
    // The points below rely on both bars being there, so the test stops here if they are not.
    ASSERT_EQ(clientSize(w).cx, 183);
    ASSERT_EQ(clientSize(w).cy, 183);
    struct Case {
        POINT at;
        UINT message;
        WORD code;  // SB_ENDSCROLL: no message at all
    };
    // In either bar the arrows take 17 pixels at each end, leaving a track of 149 with a thumb of
    // about 68. The vertical thumb at the bottom starts near y = 98, so 40 is above it and 130 on
    // it; the horizontal one ends near x = 85, so 150 is past it.
    const Case cases[] = {
        {{191, 5}, WM_VSCROLL, SB_LINEUP},     {{191, 178}, WM_VSCROLL, SB_LINEDOWN},
        {{191, 40}, WM_VSCROLL, SB_PAGEUP},    {{191, 130}, WM_VSCROLL, SB_THUMBPOSITION},  // the thumb
        {{5, 191}, WM_HSCROLL, SB_LINEUP},     {{178, 191}, WM_HSCROLL, SB_LINEDOWN},
        {{150, 191}, WM_HSCROLL, SB_PAGEDOWN}, {{191, 191}, WM_VSCROLL, SB_ENDSCROLL},  // the corner
    };
    for (const Case& c : cases) {
        const POINT screen{kLeft + c.at.x, kTop + c.at.y};
        spy.clear();
        // The pointer is moved to the spot first, then pressed and released without moving, so a
        // press on the thumb gives no SB_THUMBTRACK.
        injectMouseInput(InjectedMouse::Move, 0, screen, 0);
        injectMouseInput(InjectedMouse::Down, 0, screen, 0);
        injectMouseInput(InjectedMouse::Up, 0, screen, 0);
        w32test::runUntilIdle();
        std::vector<std::pair<UINT, WORD>> sent;
        for (const w32test::SpiedMessage& m : spy.log())
            if (m.message == WM_VSCROLL || m.message == WM_HSCROLL)
                sent.emplace_back(m.message, LOWORD(m.wParam));
        std::vector<std::pair<UINT, WORD>> expected;
        // A press sends its part's code and then SB_ENDSCROLL; for the corner the expected list
        // stays empty.
        if (c.code != SB_ENDSCROLL)
            expected = {{c.message, c.code}, {c.message, SB_ENDSCROLL}};
        EXPECT_EQ(sent, expected) << c.at.x << ", " << c.at.y;
    }
    DestroyWindow(w);
}

TEST(FrameScrollBars, AChildsBarsAreDrawnWhenItsHiddenParentIsShown)
{
    Spy spy;
    const HWND top = spy.create(WS_POPUP, kLeft, kTop, 200, 200);
    const HWND child = spy.create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 200, top);
    // The child has WS_VISIBLE but its parent is hidden, so the bar is set while nothing is on the
    // screen. Showing the parent must draw it without another call to a scroll function.
    setBar(child, SB_VERT, 399, 200, 0);
    ShowWindow(top, SW_SHOW);
    w32test::runUntilIdle();
    // The child sits at 0, 0 of a frameless parent, so its bar has the same coordinates in the
    // parent's image.
    EXPECT_EQ(shownAt(top, 91, 6), kArrow);
    EXPECT_EQ(shownAt(top, 91, 50), kThumb);
    DestroyWindow(top);
}

TEST(FrameScrollBars, TheThumbDraggedFollowsThePointerAndEndsWhereItIsLetGo)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, kLeft, kTop, 100, 200);
    // Track 17..183 (166 long), thumb half of it (83): 200 positions over 83 pixels.
    setBar(w, SB_VERT, 399, 200, 0);
    // y = 40 in the window lies on the thumb, which covers 17 .. 99 at position 0.
    const POINT grab{kLeft + 91, kTop + 40};
    injectMouseInput(InjectedMouse::Move, 0, grab, 0);
    injectMouseInput(InjectedMouse::Down, 0, grab, 0);
    injectMouseInput(InjectedMouse::Move, 0, POINT{grab.x, grab.y + 40}, 0);
    // 150 pixels down is more than the 83 the thumb can travel, so the position stops at 200. The
    // pointer is also left of the bar, at x = 61, and the drag must go on there.
    injectMouseInput(InjectedMouse::Move, 0, POINT{grab.x - 30, grab.y + 150}, 0);  // beyond the end
    injectMouseInput(InjectedMouse::Up, 0, POINT{grab.x - 30, grab.y + 150}, 0);
    w32test::runUntilIdle();
    std::vector<std::pair<WORD, int>> sent;
    // For the thumb codes the high word of wParam carries the position.
    for (const w32test::SpiedMessage& m : spy.log())
        if (m.message == WM_VSCROLL)
            sent.emplace_back(LOWORD(m.wParam), HIWORD(m.wParam));
    // Stops the test before the entries are indexed if the count is wrong.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].first, SB_THUMBTRACK);
    // 40 pixels of 83 over 200 positions is 96; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(sent[0].second, 40 * 200 / 83, 2);
    EXPECT_EQ(sent[1], (std::pair<WORD, int>{SB_THUMBTRACK, 200}));
    EXPECT_EQ(sent[2], (std::pair<WORD, int>{SB_THUMBPOSITION, 200}));
    EXPECT_EQ(sent[3].first, SB_ENDSCROLL);
    // The capture must be let go when the drag ends, or later mouse input would still go to this
    // window.
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(w);
}
