/*
 * Checks how the answer to WM_GETMINMAXINFO shapes a window's size at creation, through MoveWindow
 * and SetWindowPos, and when maximised. The tests hand a Limits to answerWith, whose Spy handler
 * edits the MINMAXINFO in place, and read the outcome back from the window rectangle with hasSize.
 * The handler has to be set before the window is created, because the first question comes ahead
 * of WM_NCCREATE.
 */
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// Answers WM_GETMINMAXINFO with the given limits (a zero point keeps the default).
struct Limits {
    POINT minTrack{};
    POINT maxTrack{};
    POINT maxSize{};
    POINT maxPosition{};
    // Zero is a real maximised position, so a flag and not a zero test says whether it was
    // answered.
    bool setMaxPosition = false;
};

// The handler copies limits but keeps defaults as a bare pointer, so the vector has to live for as
// long as a window can still ask.
void answerWith(Spy& spy, const Limits& limits, std::vector<MINMAXINFO>* defaults = nullptr)
{
    spy.setHandler([limits, defaults](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m != WM_GETMINMAXINFO)
            return std::nullopt;
        auto* info = reinterpret_cast<MINMAXINFO*>(l);
        // Recorded before a field is overwritten, so the vector holds what the layer proposed and
        // not the test's answer.
        if (defaults)
            defaults->push_back(*info);
        // The x alone decides whether a pair is written: {0, 150} would leave both defaults in
        // place.
        if (limits.minTrack.x)
            info->ptMinTrackSize = limits.minTrack;
        if (limits.maxTrack.x)
            info->ptMaxTrackSize = limits.maxTrack;
        if (limits.maxSize.x)
            info->ptMaxSize = limits.maxSize;
        if (limits.setMaxPosition)
            info->ptMaxPosition = limits.maxPosition;
        return 0;
    });
}

SIZE windowSize(HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }

::testing::AssertionResult hasSize(HWND w, LONG cx, LONG cy)
{
    const SIZE s = windowSize(w);
    if (s == SIZE{cx, cy})
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.cx << "x" << s.cy << " instead of " << cx << "x" << cy;
}

RECT primaryWorkArea()
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

TEST(SizeLimits, AreAskedBeforeCreationAndHoldTheFirstSize)
{
    Spy spy;
    // Both requests fall outside this range: 100x100 is raised to 200x150, and 900x900 below is
    // cut to 400x300.
    answerWith(spy, Limits{{200, 150}, {400, 300}});
    const HWND small = spy.create(WS_OVERLAPPEDWINDOW, 10, 10, 100, 100);
    EXPECT_EQ(spy.messagesAmong({WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE}, small),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE}));
    EXPECT_TRUE(hasSize(small, 200, 150));
    EXPECT_TRUE(hasSize(spy.create(WS_OVERLAPPEDWINDOW, 10, 10, 900, 900), 400, 300));
    // A pop-up without a sizing frame is neither asked nor limited.
    spy.clear();
    const HWND popup = spy.create(WS_POPUP, 10, 10, 100, 100);
    EXPECT_EQ(spy.count(WM_GETMINMAXINFO, popup), 0);
    EXPECT_TRUE(hasSize(popup, 100, 100));
    EXPECT_TRUE(hasSize(spy.create(WS_POPUP | WS_THICKFRAME, 10, 10, 100, 100), 200, 150));
}

TEST(SizeLimits, SizingKeepsWithinTheTrackingSizes)
{
    Spy spy;
    answerWith(spy, Limits{{200, 150}, {400, 300}});
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    struct Case {
        int cx, cy;
        LONG expectedX, expectedY;
    };
    // The axes are clamped separately: 1000x250 loses width alone and becomes 400x250, while
    // 350x250 lies in range and passes unchanged.
    for (const Case& c :
         {Case{50, 50, 200, 150}, Case{1000, 250, 400, 250}, Case{250, 1000, 250, 300}, Case{350, 250, 350, 250}}) {
        MoveWindow(w, 5, 5, c.cx, c.cy, TRUE);
        EXPECT_TRUE(hasSize(w, c.expectedX, c.expectedY)) << c.cx << "x" << c.cy;
        SetWindowPos(w, nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_TRUE(hasSize(w, c.expectedX, c.expectedY)) << c.cx << "x" << c.cy;
    }
    // WM_SIZE reports the size the window got.
    spy.clear();
    // The loop left the window at 350x250, so this really resizes it, to 400x300; without a change
    // there would be no WM_SIZE to examine.
    MoveWindow(w, 5, 5, 1000, 1000, TRUE);
    RECT client{};
    GetClientRect(w, &client);
    ASSERT_EQ(spy.count(WM_SIZE, w), 1);
    for (const auto& m : spy.log())
        if (m.message == WM_SIZE) {
            EXPECT_EQ(m.lParam, MAKELPARAM(client.right, client.bottom));
        }
    // A move alone does not ask.
    spy.clear();
    SetWindowPos(w, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(spy.count(WM_GETMINMAXINFO, w), 0);
}

TEST(SizeLimits, ADefaultAnswerLimitsNothingAndMaximisesOntoTheWorkArea)
{
    Spy spy;
    std::vector<MINMAXINFO> asked;
    answerWith(spy, Limits{}, &asked);
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 40, 30);
    ASSERT_FALSE(asked.empty());
    const RECT work = primaryWorkArea();
    // A reference into the vector, used up before MoveWindow below can make the window ask again:
    // another push_back might move the elements.
    const MINMAXINFO& d = asked.front();
    EXPECT_EQ(d.ptMinTrackSize.x, 0);
    EXPECT_EQ(d.ptMinTrackSize.y, 0);
    EXPECT_EQ(d.ptMaxTrackSize.x, 32767);
    EXPECT_EQ(d.ptMaxTrackSize.y, 32767);
    EXPECT_EQ(d.ptMaxSize.x, work.right - work.left);
    EXPECT_EQ(d.ptMaxSize.y, work.bottom - work.top);
    // The position is relative to the work area, so zero means its top left corner.
    EXPECT_EQ(d.ptMaxPosition.x, 0);
    EXPECT_EQ(d.ptMaxPosition.y, 0);
    EXPECT_TRUE(hasSize(w, 40, 30));
    MoveWindow(w, 0, 0, 5000, 4000, TRUE);
    EXPECT_TRUE(hasSize(w, 5000, 4000));
    ShowWindow(w, SW_SHOWMAXIMIZED);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, work.left);
    EXPECT_EQ(r.top, work.top);
    EXPECT_TRUE(hasSize(w, work.right - work.left, work.bottom - work.top));
}

TEST(SizeLimits, MaximisingTakesTheAnsweredPlaceWithinTheTrackingSize)
{
    Spy spy;
    answerWith(spy, Limits{{0, 0}, {0, 0}, {500, 400}, {10, 20}, true});
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    // Drops the questions asked during creation, so the count below belongs to the maximising.
    spy.clear();
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_GE(spy.count(WM_GETMINMAXINFO, w), 1);
    const RECT work = primaryWorkArea();
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, work.left + 10);
    EXPECT_EQ(r.top, work.top + 20);
    EXPECT_TRUE(hasSize(w, 500, 400));
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(hasSize(w, 300, 200));

    // A largest tracking size smaller than the maximised size wins.
    answerWith(spy, Limits{{0, 0}, {450, 350}, {500, 400}, {10, 20}, true});
    // The new handler takes effect on a living window because maximising asks afresh; the answered
    // 500x400 is then cut to 450x350 as the size is set.
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(hasSize(w, 450, 350));
}
