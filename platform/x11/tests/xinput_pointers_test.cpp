// Before any X header: X.h defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "platform/w32/testing/w32test.h"
#include "platform/x11/xinput_pointers.h"

using namespace w32;
using namespace w32::x11;

namespace {

// A tablet as the wacom driver describes it: x, y, pressure, tilt.
const std::vector<ValuatorLabel> tabletValuators = {{"Abs X", 0, 0, 44704},
                                                    {"Abs Y", 1, 0, 27940},
                                                    {"Abs Pressure", 2, 0, 65535},
                                                    {"Abs Tilt X", 3, -64, 63},
                                                    {"Abs Tilt Y", 4, -64, 63}};

// A device event with the given valuators set (number, value).
struct EventRecord {
    XIDeviceEvent event{};
    // Two bytes give one bit each to valuators 0 to 15, so a number above that would write past
    // the mask.
    unsigned char mask[2] = {};
    double values[8] = {};

    // The list must run in ascending valuator number and hold at most eight entries: values are
    // stored in list order, while a reader matches them to the mask bits from the lowest up. The
    // event points into this record's own arrays, so the record has to stay alive and in place
    // while the event is used; a copy would still point at the first record's arrays.
    EventRecord(int sourceId, int detail, double x, double y, std::vector<std::pair<int, double>> valuators = {})
    {
        event.sourceid = sourceId;
        event.detail = detail;
        event.root_x = x;
        event.root_y = y;
        // Counts the values stored so far, not valuator numbers: {{1, 10.0}, {4, 40.0}} fills
        // values[0] and values[1] and sets bits 1 and 4.
        int packed = 0;
        for (const auto& [number, value] : valuators) {
            XISetMask(mask, number);
            values[packed++] = value;
        }
        // The length is in bytes, as XInput 2 counts it, not in bits or set valuators.
        event.valuators.mask_len = sizeof mask;
        event.valuators.mask = mask;
        event.valuators.values = values;
    }
};

// Pen and eraser are given identical valuators here, so only the name can separate them; the touch
// screen also passes true for direct touch.
TEST(XInputPointers, DevicesAreToldApartByTheirValuatorsAndNames)
{
    EXPECT_EQ(describeDevice("Wacom Intuos Pen stylus", tabletValuators, false).kind, PointerDevice::Kind::Pen);
    EXPECT_EQ(describeDevice("Wacom Intuos Pen eraser", tabletValuators, false).kind, PointerDevice::Kind::Eraser);
    EXPECT_EQ(describeDevice("ELAN Touchscreen", {{"Abs MT Position X", 0, 0, 4000}}, true).kind,
              PointerDevice::Kind::Touch);
    EXPECT_EQ(describeDevice("Logitech USB Mouse", {{"Rel X", 0, -1, -1}, {"Rel Y", 1, -1, -1}}, false).kind,
              PointerDevice::Kind::Mouse);
    const PointerDevice pen = describeDevice("stylus", tabletValuators, false);
    // The numbers come from the matching labels in the table, and later tests rely on them when
    // they set 2 for pressure and 3 and 4 for tilt.
    EXPECT_EQ(pen.pressure.number, 2);
    EXPECT_EQ(pen.tiltY.number, 4);
}

// Looks up valuators in a sparse event, where the position in the value array differs from the
// valuator number.
TEST(XInputPointers, ValuatorValuesArePackedByMask)
{
    EventRecord r(9, 0, 0, 0, {{1, 10.0}, {4, 40.0}});
    // Valuator 4 has one set bit below it, that of valuator 1, so its value is the second one
    // packed.
    EXPECT_EQ(valuatorValue(r.event.valuators, 4), 40.0);
    EXPECT_EQ(valuatorValue(r.event.valuators, 1), 10.0);
    // A clear bit yields no value rather than 0, which keeps "not reported" apart from a real
    // zero.
    EXPECT_FALSE(valuatorValue(r.event.valuators, 2));
    EXPECT_FALSE(valuatorValue(r.event.valuators, 99)) << "beyond the mask";
    EXPECT_FALSE(valuatorValue(r.event.valuators, -1));
}

// Checks the unit conversion with fractional positions, for a pen and for a finger, and that the
// XInput source id comes through as the device handle.
TEST(XInputPointers, FramesCarryTheSubPixelPositionInHimetricUnitsAndTheirDevice)
{
    const PointerDevice stylus = describeDevice("stylus", tabletValuators, false);
    PointerFrames frames;
    // 96 pixels make an inch and an inch is 2540 himetric units, so one pixel is about 26.458
    // units.
    frames.setHimetricPerPixel(2540.0 / 96.0);
    EventRecord press(12, 1, 100.5, 60.25, {{2, 32767}});
    const auto d = frames.frameOf(XI_ButtonPress, press.event, stylus);
    ASSERT_TRUE(d);
    // The pixel position is rounded, 100.5 to 101, but the himetric one is taken from the
    // unrounded value: starting from 101 would give 2672 instead of 2659.
    EXPECT_EQ(d->pen.pointerInfo.ptPixelLocationRaw.x, 101);
    EXPECT_EQ(d->pen.pointerInfo.ptHimetricLocationRaw.x, 2659);  // 100.5 x 26.458
    EXPECT_EQ(d->pen.pointerInfo.ptHimetricLocationRaw.y, 1594);
    EXPECT_EQ(d->pen.pointerInfo.sourceDevice, reinterpret_cast<HANDLE>(12));
    // No valuators are needed for a touch screen; the direct-touch flag is enough.
    const PointerDevice screen = describeDevice("touch", {}, true);
    EventRecord finger(7, 3, 10.0, 20.0);
    const auto t = frames.frameOf(XI_TouchBegin, finger.event, screen);
    ASSERT_TRUE(t);
    // 20.0 x 26.458 is 529.17, rounded to 529.
    EXPECT_EQ(t->contact.pointerInfo.ptHimetricLocation.y, 529);
}

// Follows one stroke through a single PointerFrames: hover, tip down, side button, tip up. The
// calls depend on each other, because contact and button state carry over from one event to the
// next.
TEST(XInputPointers, AStylusStrokeGivesPenFrames)
{
    const PointerDevice stylus = describeDevice("stylus", tabletValuators, false);
    PointerFrames frames;
    EventRecord hover(12, 0, 50, 60, {{2, 0}, {3, 0}, {4, 0}});
    // Button 1 is the tip touching the surface and button 2 the side switch; the tilts are the two
    // ends of the table's range and must arrive unscaled.
    EventRecord press(12, 1, 50, 60, {{2, 32767}, {3, 63}, {4, -64}});
    EventRecord side(12, 2, 51, 60, {{2, 65535}});
    EventRecord lift(12, 1, 52, 61, {{2, 0}});

    const auto h = frames.frameOf(XI_Motion, hover.event, stylus);
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->touch);
    // The contact flag is part of the mask although it is not expected, so the check fails if a
    // hovering pen is reported as touching.
    EXPECT_EQ(h->pen.pointerInfo.pointerFlags & (POINTER_FLAG_INCONTACT | POINTER_FLAG_UPDATE | POINTER_FLAG_INRANGE),
              POINTER_FLAG_UPDATE | POINTER_FLAG_INRANGE);

    const auto d = frames.frameOf(XI_ButtonPress, press.event, stylus);
    ASSERT_TRUE(d);
    const POINTER_PEN_INFO& pen = d->pen;
    EXPECT_EQ(pen.pointerInfo.pointerType, PT_PEN);
    EXPECT_TRUE(pen.pointerInfo.pointerFlags & POINTER_FLAG_DOWN);
    EXPECT_TRUE(pen.pointerInfo.pointerFlags & POINTER_FLAG_INCONTACT);
    EXPECT_TRUE(pen.pointerInfo.pointerFlags & POINTER_FLAG_NEW);
    // Device pressure is scaled from 0..65535 to 0..1024: 32767 / 65535 x 1024 is just under 512
    // and rounds to it.
    EXPECT_EQ(pen.pressure, 512u);
    EXPECT_EQ(pen.tiltX, 63);
    EXPECT_EQ(pen.tiltY, -64);
    EXPECT_EQ(pen.penMask, PEN_MASK_PRESSURE | PEN_MASK_TILT_X | PEN_MASK_TILT_Y);
    EXPECT_EQ(pen.penFlags, 0u);
    EXPECT_EQ(pen.pointerInfo.ptPixelLocation.x, 50);

    // The side switch is pressed while the tip is down: it adds the barrel flag and must not end
    // or restart the contact.
    const auto s = frames.frameOf(XI_ButtonPress, side.event, stylus);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pen.penFlags, PEN_FLAG_BARREL);
    EXPECT_EQ(s->pen.pressure, 1024u);
    EXPECT_TRUE(s->pen.pointerInfo.pointerFlags & POINTER_FLAG_INCONTACT) << "still touching";

    // Releasing button 1 ends the contact even though the side switch was never released, and the
    // stroke keeps the pointer id it went down with.
    const auto u = frames.frameOf(XI_ButtonRelease, lift.event, stylus);
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->pen.pointerInfo.pointerFlags & POINTER_FLAG_UP);
    EXPECT_FALSE(u->pen.pointerInfo.pointerFlags & POINTER_FLAG_INCONTACT);
    EXPECT_EQ(u->pen.pointerInfo.pointerId, d->pen.pointerInfo.pointerId);
    EXPECT_FALSE(frames.frameOf(XI_ButtonRelease, lift.event, stylus)) << "a second release changes nothing";
}

// The eraser is inverted already while hovering; the eraser flag joins only in contact. Pressure
// scales as for the tip: 16384 of 65535 gives 256 of 1024.
TEST(XInputPointers, TheEraserEndIsInvertedAndErasesInContact)
{
    const PointerDevice eraser = describeDevice("Pen eraser", tabletValuators, false);
    PointerFrames frames;
    EventRecord hover(13, 0, 5, 5, {{2, 0}});
    EventRecord press(13, 1, 5, 5, {{2, 16384}});
    EXPECT_EQ(frames.frameOf(XI_Motion, hover.event, eraser)->pen.penFlags, PEN_FLAG_INVERTED);
    const auto d = frames.frameOf(XI_ButtonPress, press.event, eraser);
    EXPECT_EQ(d->pen.penFlags, PEN_FLAG_INVERTED | PEN_FLAG_ERASER);
    EXPECT_EQ(d->pen.pressure, 256u);
}

// Two fingers on one device are told apart by the event's detail, the touch id, here 7 and 8. The
// first to land is the primary one, and each gets a pointer id of its own.
TEST(XInputPointers, ATouchSequenceGivesTouchFrames)
{
    const PointerDevice screen = describeDevice("touch", {}, true);
    PointerFrames frames;
    EventRecord first(20, 7, 100, 100);
    EventRecord second(20, 8, 200, 100);
    EventRecord stray(20, 99, 0, 0);
    const auto a = frames.frameOf(XI_TouchBegin, first.event, screen);
    const auto b = frames.frameOf(XI_TouchBegin, second.event, screen);
    const auto moved = frames.frameOf(XI_TouchUpdate, second.event, screen);
    const auto endA = frames.frameOf(XI_TouchEnd, first.event, screen);
    ASSERT_TRUE(a && b && moved && endA);
    EXPECT_TRUE(a->touch);
    EXPECT_EQ(a->contact.pointerInfo.pointerType, PT_TOUCH);
    EXPECT_TRUE(a->contact.pointerInfo.pointerFlags & POINTER_FLAG_PRIMARY);
    EXPECT_TRUE(a->contact.pointerInfo.pointerFlags & POINTER_FLAG_DOWN);
    EXPECT_FALSE(b->contact.pointerInfo.pointerFlags & POINTER_FLAG_PRIMARY);
    EXPECT_NE(a->contact.pointerInfo.pointerId, b->contact.pointerInfo.pointerId);
    EXPECT_TRUE(moved->contact.pointerInfo.pointerFlags & POINTER_FLAG_UPDATE);
    EXPECT_TRUE(endA->contact.pointerInfo.pointerFlags & POINTER_FLAG_UP);
    EXPECT_FALSE(frames.frameOf(XI_TouchUpdate, stray.event, screen)) << "never began";
    // X also sends pointer events made from touches; a frame for those would report the same
    // finger twice.
    EXPECT_FALSE(frames.frameOf(XI_ButtonPress, first.event, screen)) << "emulated pointer events";
}

// Takes a frame the rest of the way, from injection to the window message and the pen data a
// handler reads while it is being delivered.
TEST(XInputPointers, PenFramesBecomePointerMessages)
{
    w32test::Spy spy;
    // The pop-up covers the screen from 0,0 to 200,200, so the press at 50,60 falls inside it.
    const HWND frame = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    w32test::runUntilIdle();
    const PointerDevice stylus = describeDevice("stylus", tabletValuators, false);
    PointerFrames frames;
    EventRecord press(12, 1, 50, 60, {{2, 32767}, {3, 10}, {4, -10}});
    // Starts at a value the test does not expect, so the final check also fails when the handler
    // never reads the pen data.
    UINT32 pressure = 0;
    spy.setHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        POINTER_PEN_INFO info{};
        if (message == WM_POINTERDOWN && GetPointerPenInfo(GET_POINTERID_WPARAM(wParam), &info))
            pressure = info.pressure;
        return std::nullopt;
    });
    injectPenFrame(frames.frameOf(XI_ButtonPress, press.event, stylus)->pen);
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_POINTERDOWN, frame), 1);
    EXPECT_EQ(pressure, 512u);
}

}  // namespace
