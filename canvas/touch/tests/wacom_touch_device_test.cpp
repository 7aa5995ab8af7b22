// The tablet touch device over the scriptable multi-touch library: start
// and its failures, attach and detach from the library's own threads, the
// confidence filter's cases, an opaque pad's coordinates, and reports racing
// with stop.
#include "canvas/touch/wacom_touch_device.h"
#include "canvas/testing/test_view_controller.h"
#include "canvas/touch/gesture_tracker.h"
#include "canvas/touch/tests/recording_centre.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wacommt;

namespace {

// An opaque pad whose logical extent is 1 by 1, so a finger's position and width are fractions of
// the pad. At 200 by 150 mm, X = 0.5 is 100 mm and Y = 0.25 is 37.5 mm.
WacomMTCapability pad(int id)
{
    WacomMTCapability c;
    c.DeviceID = id;
    c.Type = WMTDeviceTypeOpaque;
    c.LogicalWidth = c.LogicalHeight = 1.0f;
    c.PhysicalSizeX = 200.0f;
    c.PhysicalSizeY = 150.0f;
    return c;
}

class TabletTouch : public ::testing::Test {
protected:
    void SetUp() override { fake::install(true); }
    void TearDown() override
    {
        // The library's threads are joined first, so none still reports while the device stops and
        // the library goes. The two results outlive a test and go back to 0, or the next start or
        // attach would fail.
        fake::joinAll();
        device.stop();
        fake::install(false);
        fake::setInitializeResult(0);
        fake::setFingerRegistrationResult(0);
    }
    ZnWinWacomTouchDevice device;
};

TEST_F(TabletTouch, StartsOnlyWithTheWholeLibraryThatInitialises)
{
    fake::install(false);
    EXPECT_FALSE(device.start());
    // With one function name singled out, start must fail just as it does with no library at all.
    fake::install(true, "WacomMTRegisterRawReadHWND");
    EXPECT_FALSE(device.start());
    fake::install(true);
    fake::setInitializeResult(3);
    EXPECT_FALSE(device.start());
    fake::setInitializeResult(0);
    EXPECT_TRUE(device.start());
    EXPECT_TRUE(fake::initialized());
    // A second start needs no second stop: the single stop below leaves the library uninitialised.
    EXPECT_TRUE(device.start()) << "a started device says so again";
    device.stop();
    EXPECT_FALSE(fake::initialized());
}

TEST_F(TabletTouch, EachAttachedDeviceHasAGestureSetUntilItDetaches)
{
    ASSERT_TRUE(device.start());
    // The tracker is shared by the whole process, so its sets are counted against this baseline
    // and not against zero.
    const std::size_t sets = ZnGestureTracker::instance().setCount();
    ASSERT_TRUE(fake::attach(pad(4)));
    // Attaching the same id twice must leave one entry and one set, or the single detach below
    // would leave a set behind.
    ASSERT_TRUE(fake::attach(pad(4)));
    EXPECT_EQ(device.attachedCount(), 1u);
    EXPECT_EQ(ZnGestureTracker::instance().setCount(), sets + 1);
    fake::setFingerRegistrationResult(1);
    fake::attach(pad(5));
    EXPECT_EQ(device.attachedCount(), 1u) << "a device whose fingers cannot be read is ignored";
    EXPECT_EQ(ZnGestureTracker::instance().setCount(), sets + 1);
    fake::detach(4);
    EXPECT_EQ(device.attachedCount(), 0u);
    EXPECT_EQ(ZnGestureTracker::instance().setCount(), sets);
}

// A sample that passes on width and trust unless a case says otherwise. The id is always 1, so
// successive samples belong to the same finger.
ZnTouchContact moved(double t, float mmX, float size = 10.0f, bool trusted = true)
{
    ZnTouchContact c;
    c.id = 1;
    c.phase = ZnTouchContact::kMoved;
    c.physicalX = mmX;
    c.width = c.height = size;
    c.confident = trusted;
    c.time = t;
    return c;
}

TEST(TouchConfidenceFilter, AFingerIsTrustedOnlyOnceItSettled)
{
    ZnTouchContact down = moved(0.0, 0.0f);
    down.phase = ZnTouchContact::kDown;
    ZnTouchContact up = down;
    up.phase = ZnTouchContact::kUp;
    {
        // Lands and lifts within 40 ms: never confident.
        ZnTouchConfidenceFilter filter;
        EXPECT_FALSE(filter.filter(down, 0.0));
        EXPECT_FALSE(filter.filter(moved(0.03, 0.0f), 0.03));
        // The lift is held back too: a finger that never became confident shows nothing of itself,
        // not even its end.
        EXPECT_FALSE(filter.filter(up, 0.035));
    }
    {
        // A contact 4 mm wide never becomes confident.
        ZnTouchConfidenceFilter filter;
        filter.filter(down, 0.0);
        // Both samples come well after 40 ms, trusted and without sliding, so only the width can
        // reject them.
        EXPECT_FALSE(filter.filter(moved(0.1, 0.0f, 4.0f), 0.1));
        EXPECT_FALSE(filter.filter(moved(0.2, 0.0f, 4.0f), 0.2));
    }
    {
        // Slid more than 5 mm within its first 40 ms and kept reporting less
        // than 40 ms apart: each sample moves the reference time on.
        ZnTouchConfidenceFilter filter;
        filter.filter(down, 0.0);
        // At i = 9 the finger has been down for 0.27 s, but only 0.03 s have passed since the
        // sample before, so it still has not settled.
        for (int i = 1; i < 10; ++i)
            EXPECT_FALSE(filter.filter(moved(0.03 * i, 6.0f), 0.03 * i)) << i;
    }
    {
        // Settled, trusted: confident until it lifts.
        ZnTouchConfidenceFilter filter;
        filter.filter(down, 0.0);
        EXPECT_FALSE(filter.filter(moved(0.05, 1.0f, 10.0f, false), 0.05)) << "the library does not trust it";
        EXPECT_TRUE(filter.filter(moved(0.06, 1.0f), 0.06));
        // Once confident, a finger is not judged again: 2 mm wide and untrusted, it still passes.
        EXPECT_TRUE(filter.filter(moved(0.07, 1.0f, 2.0f, false), 0.07));
        // The lift passes as well, so whoever saw the finger learns that it has gone.
        EXPECT_TRUE(filter.filter(up, 0.08));
        EXPECT_FALSE(filter.filter(moved(0.09, 1.0f), 0.09)) << "forgotten once lifted";
    }
}

TEST(TabletContact, AnOpaquePadsCornerIsTheViewsTopLeftAndItsSizeIsInMillimetres)
{
    // The view is 300 by 200 with y running up, while the pad's y runs down. Y = 0.25 gives 200 -
    // 0.25 * 200 = 150, and the corner's Y = 0 gives 200. The physical position is not flipped.
    TestViewController view(0, 300, 200);
    const WacomMTCapability cap = pad(4);
    WacomMTFinger corner;
    corner.FingerID = 7;
    corner.TouchState = WMTFingerStateHold;
    corner.Width = 0.05f;
    const ZnTouchContact c = tabletContact(&cap, corner, 1.5);
    EXPECT_EQ(c.id, 7);
    EXPECT_EQ(c.phase, ZnTouchContact::kMoved);
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.y, 200.0f);
    EXPECT_EQ(c.width, 10.0f);
    WacomMTFinger middle;
    middle.X = 0.5f;
    middle.Y = 0.25f;
    const ZnTouchContact m = tabletContact(&cap, middle, 1.5);
    EXPECT_EQ(m.x, 150.0f);
    EXPECT_EQ(m.y, 150.0f);
    EXPECT_EQ(m.physicalX, 100.0f);
    EXPECT_EQ(m.physicalY, 37.5f);
    EXPECT_EQ(tabletContact(nullptr, middle, 0).x, 0.5f) << "no capability: as reported";
}

// Attach, finger and detach reports from the library's threads while the
// user-interface thread stops the device: ThreadSanitizer watches the
// device's and the tracker's maps.
TEST_F(TabletTouch, ReportsFromTheLibrarysThreadsRaceWithStopSafely)
{
    RecordingCentre centre;
    // Several rounds, because a device stopped amid reports must also start again.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(device.start());
        WacomMTFinger f[2];
        f[0].FingerID = 1;
        f[0].Confidence = true;
        f[1].FingerID = 2;
        f[1].X = 0.8f;
        for (int id = 1; id <= 4; ++id)
            fake::attachAsync(pad(id));
        for (int i = 0; i < 20; ++i) {
            // Only the first frame is a down, and it goes to pad 1; the other pads see their
            // fingers first as holds.
            f[0].TouchState = f[1].TouchState = i == 0 ? WMTFingerStateDown : WMTFingerStateHold;
            f[1].X = 0.8f - 0.01f * float(i);
            fake::sendFingersAsync(1 + i % 4, f, 2);
        }
        fake::detachAsync(2);
        // Stopping before the join is what makes the race: joined first, the reports would all be
        // over by now. An attach that arrives late must not leave a device behind either.
        device.stop();
        fake::joinAll();
        EXPECT_EQ(device.attachedCount(), 0u);
    }
}

}  // namespace
