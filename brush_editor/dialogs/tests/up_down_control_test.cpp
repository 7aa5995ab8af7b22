// The brush editor's up-down arrows on the headless window layer: messages
// in, the deltas the parent hears and the pixels drawn out.
#include "brush_editor/dialogs/up_down_control.h"

#include "foundation/core/program_clock.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w32;

namespace {

constexpr int kArrowsId = 77;
constexpr int kLeft = 10, kTop = 10, kWidth = 16, kHeight = 30;

// A frame holding one up-down item, attached as the editor attaches it; the
// frame records every delta it is told of.
struct UpDownTest : ::testing::Test {
    kyOS::ScopedManualClock clock;
    w32test::Spy spy;
    HWND frame = nullptr;
    HWND item = nullptr;
    ZnWin32UpDownArrows arrows;
    std::vector<int> deltas;

    UpDownTest()
    {
        registerUpDownClass();
        spy.setHandler([this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (message == WM_NOTIFY && int(header->code) == kUpDownDeltaPos)
                deltas.push_back(reinterpret_cast<const ZnUpDownNotify*>(lParam)->delta);
            return std::nullopt;
        });
        frame = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 60);
        item = CreateWindowExW(0, u"msctls_updown32", u"", WS_CHILD | WS_VISIBLE, kLeft, kTop, kWidth, kHeight, frame,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kArrowsId)), nullptr, nullptr);
        EXPECT_TRUE(arrows.attachToDialogItem(frame, kArrowsId));
        w32test::runUntilIdle();
    }
    ~UpDownTest() override
    {
        spy.setHandler(nullptr);
        DestroyWindow(frame);
    }

    void send(UINT message, int x, int y) { SendMessageW(item, message, MK_LBUTTON, MAKELPARAM(x, y)); }
    // The colour drawn at a point of the item.
    COLORREF colourAt(int x, int y)
    {
        RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const PixelImage image = w32test::windowImage(frame);
        const std::uint32_t p = image.pixels[static_cast<std::size_t>(kTop + y) * image.width + kLeft + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

}  // namespace

TEST_F(UpDownTest, AHeldArrowRepeatsOnTheTimerWhileThePointerStaysOnIt)
{
    send(WM_LBUTTONDOWN, kWidth / 2, 3);  // the upper arrow
    EXPECT_EQ(std::vector<int>{-1}, deltas);
    EXPECT_EQ(item, GetCapture());
    w32test::advanceAndRun(clock.clock(), kUpDownFirstRepeatMs - 1);
    EXPECT_EQ(1u, deltas.size()) << "no repeat before the first wait is over";
    w32test::advanceAndRun(clock.clock(), 1);
    EXPECT_EQ(2u, deltas.size());
    for (int i = 0; i < 3; ++i)
        w32test::advanceAndRun(clock.clock(), kUpDownRepeatMs);
    EXPECT_EQ(std::vector<int>(5, -1), deltas);

    // Off the arrow (onto the lower one) it waits; back on, it goes on.
    send(WM_MOUSEMOVE, kWidth / 2, kHeight - 3);
    w32test::advanceAndRun(clock.clock(), 3 * kUpDownRepeatMs);
    EXPECT_EQ(5u, deltas.size());
    send(WM_MOUSEMOVE, kWidth / 2, 3);
    w32test::advanceAndRun(clock.clock(), kUpDownRepeatMs);
    EXPECT_EQ(6u, deltas.size());

    send(WM_LBUTTONUP, kWidth / 2, 3);
    EXPECT_EQ(nullptr, GetCapture());
    w32test::advanceAndRun(clock.clock(), 10 * kUpDownRepeatMs);
    EXPECT_EQ(6u, deltas.size()) << "nothing repeats once let go";

    send(WM_LBUTTONDOWN, kWidth / 2, kHeight - 3);  // the lower arrow
    send(WM_LBUTTONUP, kWidth / 2, kHeight - 3);
    EXPECT_EQ(1, deltas.back());
    EXPECT_EQ(7u, deltas.size());
}

TEST_F(UpDownTest, TheWheelStepsOnceANotchForwardBeingUp)
{
    const struct {
        int wheel;
        std::vector<int> heard;
    } cases[] = {
        {WHEEL_DELTA, {-1}},
        {-2 * WHEEL_DELTA, {1, 1}},
        {WHEEL_DELTA / 2, {}},  // half a notch waits for the other half
    };
    for (const auto& c : cases) {
        deltas.clear();
        SendMessageW(item, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.wheel)), 0);
        EXPECT_EQ(c.heard, deltas) << c.wheel;
    }
    SendMessageW(item, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(std::vector<int>{-1}, deltas);
}

TEST_F(UpDownTest, AHeldArrowLooksPressedAndADisabledOneIsGrey)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    ASSERT_NE(face, shadow);
    EXPECT_EQ(face, colourAt(1, 1));
    send(WM_LBUTTONDOWN, kWidth / 2, 3);
    EXPECT_EQ(shadow, colourAt(1, 1)) << "the upper half sinks while held";
    EXPECT_EQ(face, colourAt(1, kHeight - 2)) << "the lower half does not";
    send(WM_LBUTTONUP, kWidth / 2, 3);
    EXPECT_EQ(face, colourAt(1, 1));

    // The middle of the upper arrow's triangle.
    const int arrowX = kWidth / 2, arrowY = kHeight / 4 + 1;
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), colourAt(arrowX, arrowY));
    EnableWindow(item, FALSE);
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), colourAt(arrowX, arrowY));
    EnableWindow(item, TRUE);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), colourAt(arrowX, arrowY));
}
