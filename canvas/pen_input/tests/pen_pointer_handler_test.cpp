// The pen pointer handler on the window layer's pointer frames: coalesced
// history thinned by a power-of-two step, oldest first; histories too large
// for the shared buffer, or for any system; positions beyond every screen;
// the eraser and barrel button; the calibration from
// himetric units; a hovering pen left to the mouse; the pointer path's curve.
#include "canvas/pen_input/pen_pointer_handler.h"
#include "canvas/pen_input/pressure_curves.h"
#include "canvas/pen_input/tests/pen_window.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace w32;

namespace {

constexpr int kLeft = 100, kTop = 50, kHeight = 400;
// A whole number, so that penRecord's himetric positions are exact multiples and come back as
// whole pixels once the device is calibrated.
constexpr int kHimetricPerPixel = 26;
constexpr UINT32 kPen = 7;

POINTER_PEN_INFO penRecord(int screenX, int screenY, UINT32 flags, UINT32 pressure = 512, UINT32 penFlags = 0)
{
    POINTER_PEN_INFO pen{};
    POINTER_INFO& info = pen.pointerInfo;
    info.pointerType = PT_PEN;
    info.pointerId = kPen;
    info.sourceDevice = reinterpret_cast<HANDLE>(1);
    info.pointerFlags = POINTER_FLAG_INRANGE | POINTER_FLAG_PRIMARY | flags;
    // The raw positions are the ones the handler converts and calibrates from; tests that move a
    // record off the 26 to 1 ratio therefore change only the raw fields.
    info.ptPixelLocation = info.ptPixelLocationRaw = POINT{screenX, screenY};
    info.ptHimetricLocation = info.ptHimetricLocationRaw =
        POINT{screenX * kHimetricPerPixel, screenY * kHimetricPerPixel};
    pen.penFlags = penFlags;
    pen.penMask = PEN_MASK_PRESSURE;
    pen.pressure = pressure;
    return pen;
}

constexpr UINT32 kContact = POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;

class PenPointer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.make(kLeft, kTop, 300, kHeight));
        // Until this call the handler leaves messages alone. What making the window posted is then
        // drained and cleared, so the tests see their own frames only.
        ASSERT_TRUE(handler().enablePointerPen());
        w32test::runUntilIdle();
        window.clear();
    }
    ZnPenPointerHandler& handler() { return *dynamic_cast<ZnPenPointerHandler*>(window.penPointerHandler()); }

    // An update in contact whose newest frame lies at x offset 0 and whose
    // i-th older frame at offset i.
    std::vector<float> deliveredOffsets(int frames)
    {
        std::vector<POINTER_PEN_INFO> history;
        for (int i = 1; i < frames; ++i)
            history.push_back(penRecord(kLeft + 10 + i, kTop + 20, kContact | POINTER_FLAG_UPDATE));
        // The newest frame is passed apart from the history, which runs from newer to older. With
        // three frames the history holds offsets 1 and 2.
        injectPenFrame(penRecord(kLeft + 10, kTop + 20, kContact | POINTER_FLAG_UPDATE), history);
        w32test::runUntilIdle();
        std::vector<float> offsets;
        // A call and its event share an index here because only drags are expected. A turn to the
        // eraser or the tip adds a call without an event and would shift the two lists.
        for (std::size_t i = 0; i < window.calls.size(); ++i)
            if (window.calls[i] == "drag")
                offsets.push_back(window.events[i].x() - 10.0f);
        window.clear();
        return offsets;
    }

    InstalledPenInput installed;
    PenWindow window;
};

TEST_F(PenPointer, CoalescedFramesAreThinnedOutOldestFirst)
{
    // The step doubles until at most eight frames are left: 70 frames by 8 would still be 9, so 16
    // is taken and 5 remain. Counting starts at the oldest frame, so the newest may be skipped, as
    // here where the last delivered is 5; 9 frames need a step of 2, and 8 are delivered whole.
    EXPECT_EQ(deliveredOffsets(70), (std::vector<float>{69, 53, 37, 21, 5}));
    EXPECT_EQ(deliveredOffsets(9), (std::vector<float>{8, 6, 4, 2, 0}));
    EXPECT_EQ(deliveredOffsets(8), (std::vector<float>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(deliveredOffsets(1), (std::vector<float>{0}));
    EXPECT_FALSE(handler().lastHistoryAllocated());
}

// 100 frames of two pointers, the message's and another.
BOOL twoPointerHistory(UINT32, UINT32* entries, UINT32* pointers, POINTER_PEN_INFO* info)
{
    *entries = 100;
    *pointers = 2;
    // The handler may ask for the counts alone, with no buffer to fill.
    if (info)
        for (int frame = 0; frame < 100; ++frame)
            for (int p = 0; p < 2; ++p) {
                // Records lie frame by frame, the pointers of one frame side by side. Both
                // pointers get the same position, so a record of the wrong one would show up as a
                // repeated offset.
                info[frame * 2 + p] = penRecord(kLeft + 10 + frame, kTop + 20, kContact | POINTER_FLAG_UPDATE);
                info[frame * 2 + p].pointerInfo.pointerId = p == 0 ? kPen : kPen + 1;
            }
    return TRUE;
}

TEST_F(PenPointer, AHistoryLargerThanTheSharedBufferStillDeliversOnlyTheMessagesPointer)
{
    ZnPenInputServices services = penInputServices();
    services.getPointerFramePenInfoHistory = twoPointerHistory;
    installPenInputServices(services);
    // The single injected frame only triggers the read; the 100 frames come from the replacement.
    // They are 200 records, over the 128 of the shared buffer, and the step of 16 counts frames,
    // not records: 99, 83 and so on down to 3.
    EXPECT_EQ(deliveredOffsets(1), (std::vector<float>{99, 83, 67, 51, 35, 19, 3}));
    EXPECT_TRUE(handler().lastHistoryAllocated());
}

// A history of 5000 frames, more than any system keeps; how often its
// records were asked for.
int g_historyReads = 0;
BOOL oversizedHistory(UINT32, UINT32* entries, UINT32* pointers, POINTER_PEN_INFO* info)
{
    *entries = ZnPenPointerHandler::kMaxHistoryRecords + 904;
    *pointers = 1;
    if (info) {
        // Counts only the calls that bring a buffer, so asking for the size leaves it at 0.
        ++g_historyReads;
        for (UINT32 i = 0; i < *entries; ++i)
            info[i] = penRecord(kLeft + 10, kTop + 20, kContact | POINTER_FLAG_UPDATE);
    }
    return TRUE;
}

TEST_F(PenPointer, AHistoryOfMoreRecordsThanAnySystemKeepsIsNotRead)
{
    ZnPenInputServices services = penInputServices();
    services.getPointerFramePenInfoHistory = oversizedHistory;
    installPenInputServices(services);
    // The whole update is dropped: not even the message's own record is delivered in place of the
    // history.
    EXPECT_EQ(deliveredOffsets(1), std::vector<float>{});
    EXPECT_EQ(g_historyReads, 0) << "no buffer was made for it";
}

TEST_F(PenPointer, APositionBeyondEveryScreenIsHeldAtTheirReach)
{
    // A device calibrated at a billionth of a himetric unit a pixel (as a
    // fuzzed digitiser may be) puts a record of 1000 units 10^12 pixels on.
    POINTER_PEN_INFO calibrating = penRecord(kLeft + 10, kTop + 20, kContact);
    // 2 himetric units over 2000000000 pixels give the ratio of 10^-9. Each makeEvent contributes
    // twice, so 13 calls offer 26 samples and fix the mean at 25, before the far record could
    // alter it.
    calibrating.pointerInfo.ptPixelLocationRaw = POINT{2000000000, 2000000000};
    calibrating.pointerInfo.ptHimetricLocationRaw = POINT{2, 2};
    for (int i = 0; i < 13; ++i)
        handler().makeEvent(calibrating);
    POINTER_PEN_INFO far = penRecord(kLeft + 10, kTop + 20, kContact);
    far.pointerInfo.ptHimetricLocationRaw = POINT{1000, -1000};
    const ZnPenEvent e = handler().makeEvent(far);
    // The limit applies to screen positions, so the client origin is still subtracted afterwards,
    // and y is then turned upward. Without the limit, 10^12 would not fit the 32-bit whole pixel.
    EXPECT_EQ(e.x(), float(kMaxPenCoordinate - kLeft));
    EXPECT_EQ(e.y(), float(kHeight) - float(-kMaxPenCoordinate - kTop));
}

TEST_F(PenPointer, TheEraserEndTouchingFirstTurnsTheSideBeforeThePress)
{
    injectPenFrame(penRecord(kLeft + 10, kTop + 20, kContact | POINTER_FLAG_DOWN, 512, PEN_FLAG_ERASER));
    // This frame no longer has the eraser flag, so the side turns back to the tip in the middle of
    // the stroke, before the drag is delivered.
    injectPenFrame(penRecord(kLeft + 11, kTop + 20, kContact | POINTER_FLAG_UPDATE));
    injectPenFrame(penRecord(kLeft + 12, kTop + 20, POINTER_FLAG_UP));
    w32test::runUntilIdle();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"eraser", "down", "tip", "drag", "up"}));
    EXPECT_EQ(window.events[0].source(), ZnPenEvent::kPen);
    // The turn to the eraser recorded no event, so the first event is the down.
    EXPECT_EQ(window.events[0].x(), 10.0f);
    EXPECT_EQ(window.events[0].y(), float(kHeight - 20));
}

TEST_F(PenPointer, TheBarrelButtonIsARightPressWithYFromTheTop)
{
    injectPenFrame(penRecord(kLeft + 30, kTop + 40, kContact | POINTER_FLAG_SECONDBUTTON | POINTER_FLAG_DOWN));
    w32test::runUntilIdle();
    // The second button takes precedence over contact: the frame also has the first button's flag,
    // yet no pen down is delivered.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"right"}));
    EXPECT_EQ(GET_X_LPARAM(window.rightButton), 30);
    EXPECT_EQ(GET_Y_LPARAM(window.rightButton), 40);
}

TEST_F(PenPointer, AHoveringPenReachesTheWindowAsTheMouse)
{
    // In range but not in contact, so the handler passes the message on and the default window
    // procedure turns it into mouse input.
    injectPenFrame(penRecord(kLeft + 30, kTop + 40, POINTER_FLAG_UPDATE));
    w32test::runUntilIdle();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"enter", "hover"}));
    EXPECT_EQ(window.events[0].source(), ZnPenEvent::kMouse);
}

TEST_F(PenPointer, HimetricPositionsKeepTheirSubPixelPart)
{
    // The device calibrates at 26 himetric units a pixel; a record a third of
    // a pixel on lands a third of a pixel on.
    for (int i = 0; i < 13; ++i)
        handler().makeEvent(penRecord(kLeft + 20 + i, kTop + 20, kContact));
    // Two samples an event: twelve events make 24, and the thirteenth adds one more before the
    // mean is fixed.
    EXPECT_EQ(handler().ratios().at(reinterpret_cast<HANDLE>(1)).samples, 25);
    POINTER_PEN_INFO record = penRecord(kLeft + 20, kTop + 20, kContact);
    record.pointerInfo.ptHimetricLocationRaw.x += 9;
    const ZnPenEvent e = handler().makeEvent(record);
    EXPECT_NEAR(e.x(), 20.0f + 9.0f / 26.0f, 1e-3f);
    // The calibration is final: a record of another ratio changes nothing.
    record.pointerInfo.ptHimetricLocationRaw.x = (kLeft + 20) * 40;
    handler().makeEvent(record);
    EXPECT_NEAR(handler().ratios().at(reinterpret_cast<HANDLE>(1)).ratioX, 26.0f, 1e-4f);
}

TEST_F(PenPointer, ASampleOnTheVirtualScreensEdgeIsLeftOutOfTheCalibration)
{
    // Screen x 0 is the left edge of the virtual screen, so the himetric position would be divided
    // by a distance of 0. The record is skipped for both axes, and with no ratio yet the event
    // falls back to the pixel position, 0 - 100.
    POINTER_PEN_INFO edge = penRecord(0, kTop + 20, kContact);
    const ZnPenEvent first = handler().makeEvent(edge);
    EXPECT_TRUE(std::isfinite(first.x()));
    EXPECT_EQ(first.x(), float(-kLeft));
    EXPECT_EQ(handler().ratios().at(reinterpret_cast<HANDLE>(1)).samples, 0);
    handler().makeEvent(penRecord(kLeft + 10, kTop + 20, kContact));
    EXPECT_EQ(handler().ratios().at(reinterpret_cast<HANDLE>(1)).samples, 2);
    EXPECT_NEAR(handler().ratios().at(reinterpret_cast<HANDLE>(1)).ratioX, 26.0f, 1e-4f);
}

float doubled() { return 2.0f; }

TEST_F(PenPointer, AMultiplierOfTwoMapsHalfPressureToTheTop)
{
    ZnPenInputServices services = penInputServices();
    services.pressureMultiplier = doubled;
    installPenInputServices(services);
    // Installing the services does not touch a curve already built; the multiplier is read when
    // the curve is rebuilt.
    handler().updatePressureCurve();
    // The range now ends at 1024 / 2 = 512, so this pressure is its top. The first result is 0.8
    // and not 1 because the curve smooths each pressure with the last.
    EXPECT_NEAR(handler().makeEvent(penRecord(kLeft + 10, kTop + 20, kContact, 512)).pressure(), 0.8f, 0.005f);
}

TEST_F(PenPointer, OtherPointersAndADisabledHandlerAreLeftAlone)
{
    PenWindow other;
    ASSERT_TRUE(other.make(kLeft, kTop + 500, 100, 100));
    // This window's handler was never enabled, so it refuses even a pen's message.
    EXPECT_FALSE(other.penPointerHandler()->handleMessage(WM_POINTERDOWN, MAKEWPARAM(kPen, 0), 0));
    POINTER_TOUCH_INFO touch{};
    touch.pointerInfo.pointerId = 9;
    touch.pointerInfo.pointerFlags = POINTER_FLAG_DOWN | POINTER_FLAG_INCONTACT;
    touch.pointerInfo.ptPixelLocation = POINT{kLeft + 5, kTop + 5};
    injectTouchFrame(touch);
    MSG msg;
    // Taken off the queue before it is dispatched, so the test can hand the touch message to the
    // enabled handler itself and see it refused.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_POINTERDOWN, WM_POINTERDOWN, PM_REMOVE));
    EXPECT_FALSE(handler().handleMessage(msg.message, msg.wParam, msg.lParam));
}

}  // namespace
