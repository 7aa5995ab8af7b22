/*
 * Tests that pointer queries made inside a window handler describe the frame of the message being
 * handled. Frames are injected first and turned into messages by runUntilIdle; the handlers query
 * by the id in wParam and store what they get for the checks at the end. Further cases cover the
 * history buffer, pen against touch, and skipping a frame.
 */
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

using namespace w32;

namespace {

// A sample of pointer 7. The tests tell frames apart by pressure.
POINTER_PEN_INFO penAt(int x, int y, UINT32 pressure, POINTER_FLAGS flags)
{
    POINTER_PEN_INFO pen{};
    pen.pointerInfo.pointerId = 7;
    pen.pointerInfo.pointerFlags = flags;
    pen.pointerInfo.ptPixelLocation = POINT{x, y};
    pen.penMask = PEN_MASK_PRESSURE;
    pen.pressure = pressure;
    return pen;
}

}  // namespace

TEST(Pointer, FrameOfTheRetrievedMessageIsReported)
{
    w32test::Spy spy;
    std::vector<UINT32> pressures;
    std::vector<UINT32> historyCounts;
    spy.setHandler([&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // Other messages get their default handling.
        if (m != WM_POINTERDOWN && m != WM_POINTERUPDATE)
            return std::nullopt;
        POINTER_INPUT_TYPE type = 0;
        EXPECT_TRUE(GetPointerType(GET_POINTERID_WPARAM(w), &type));
        EXPECT_EQ(type, PT_PEN);
        POINTER_PEN_INFO info;
        EXPECT_TRUE(GetPointerPenInfo(GET_POINTERID_WPARAM(w), &info));
        pressures.push_back(info.pressure);
        UINT32 entries = 0;
        UINT32 pointers = 0;
        // A null buffer asks only for the count.
        EXPECT_TRUE(GetPointerFramePenInfoHistory(GET_POINTERID_WPARAM(w), &entries, &pointers, nullptr));
        historyCounts.push_back(entries);
        return 0;  // handled: no mouse promotion
    });
    spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    // Both frames are stored before the first message is handled. At WM_POINTERDOWN the newest
    // frame has pressure 300, yet 100 must be reported, so a query that simply took the newest
    // would fail here.
    injectPenFrame(penAt(10, 10, 100, POINTER_FLAG_DOWN | POINTER_FLAG_PRIMARY));
    injectPenFrame(penAt(12, 10, 300, POINTER_FLAG_UPDATE | POINTER_FLAG_PRIMARY),
                   {penAt(11, 10, 200, POINTER_FLAG_UPDATE)});
    w32test::runUntilIdle();
    EXPECT_EQ(pressures, (std::vector<UINT32>{100, 300}));
    // The down frame has only its own sample; the update adds one coalesced sample.
    EXPECT_EQ(historyCounts, (std::vector<UINT32>{1, 2}));

    POINTER_PEN_INFO history[2];
    // Room for one where two exist: the first call fails and sets entries to 2, which lets the
    // second succeed with the same variables. The update is still the current frame after the
    // loop.
    UINT32 entries = 1;
    UINT32 pointers = 0;
    EXPECT_FALSE(GetPointerFramePenInfoHistory(7, &entries, &pointers, history));
    EXPECT_EQ(entries, 2u);
    ASSERT_TRUE(GetPointerFramePenInfoHistory(7, &entries, &pointers, history));
    EXPECT_EQ(history[0].pressure, 300u);  // newest first
    EXPECT_EQ(history[1].pressure, 200u);
    POINTER_TOUCH_INFO touch;
    // Pointer 7 is a pen, so the touch query fails; pointer 99 was never injected.
    EXPECT_FALSE(GetPointerTouchInfo(7, &touch));
    EXPECT_FALSE(GetPointerPenInfo(99, history));
}

TEST(Pointer, TouchFramesAreReportedAsTouch)
{
    w32test::Spy spy;
    // Stays 0 if the handler never sees the message, which fails the final check.
    UINT32 orientation = 0;
    spy.setHandler([&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_POINTERDOWN)
            return std::nullopt;
        POINTER_TOUCH_INFO info;
        EXPECT_TRUE(GetPointerTouchInfo(GET_POINTERID_WPARAM(w), &info));
        orientation = info.orientation;
        return 0;
    });
    spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    POINTER_TOUCH_INFO touch{};
    touch.pointerInfo.pointerId = 2;
    touch.pointerInfo.pointerFlags = POINTER_FLAG_DOWN;
    touch.pointerInfo.ptPixelLocation = POINT{5, 5};
    touch.orientation = 90;
    injectTouchFrame(touch);
    w32test::runUntilIdle();
    EXPECT_EQ(orientation, 90u);
}

// The down message has already left the queue when its handler skips the frame, and the queued
// update belongs to a frame with another id. Each message therefore still arrives once.
TEST(Pointer, SkipDropsTheQueuedMessagesOfTheCurrentFrame)
{
    w32test::Spy spy;
    spy.setHandler([](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_POINTERDOWN)
            SkipPointerFrameMessages(GET_POINTERID_WPARAM(w));
        return m == WM_POINTERDOWN || m == WM_POINTERUPDATE ? std::optional<LRESULT>(0) : std::nullopt;
    });
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    spy.clear();
    injectPenFrame(penAt(10, 10, 100, POINTER_FLAG_DOWN | POINTER_FLAG_PRIMARY));
    injectPenFrame(penAt(11, 10, 100, POINTER_FLAG_UPDATE | POINTER_FLAG_PRIMARY));
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_POINTERDOWN, w), 1);
    EXPECT_EQ(spy.count(WM_POINTERUPDATE, w), 1);  // another frame: kept
}
