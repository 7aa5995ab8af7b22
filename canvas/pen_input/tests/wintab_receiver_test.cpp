// The Wintab path over the scripted driver: the context's sub-pixel output
// for the screen's size and the back-off for coarse tablets, packet
// positions with their fractions, the first-packet filter of cursor 0, pen
// buttons as mouse actions (and cursor numbers that name no cursor), strokes and the eraser cursor, packets outside
// the window or on no screen, a driver's screen area that no context holds,
// and an open that fails and is tried again.
#include "canvas/pen_input/wintab_receiver.h"
#include "canvas/pen_input/mouse_manager.h"
#include "canvas/pen_input/pen_input_factory.h"
#include "canvas/pen_input/tests/pen_window.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

using namespace w32;
using namespace wintab;

namespace {

constexpr int kLeft = 100, kTop = 50, kHeight = 400;

// The members are destroyed in reverse order, so the window goes before the tablet and the
// installed factory. The driver itself is already taken out in TearDown.
class Wintab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tablet maps onto the screen area it reports itself.
        setenv("ORBEL_QUILLMARCH_USE_WACOM_NUMBERS", "1", 1);
        fake::install(&tablet);
        ASSERT_TRUE(window.make(kLeft, kTop, 300, kHeight));
        // Packets are dropped while the mouse is outside the window, so it is moved in first;
        // clear() then removes the calls this made, and each test starts from an empty list.
        w32test::moveMouse(POINT{kLeft + 10, kTop + 10});
        w32test::runUntilIdle();
        window.clear();
    }
    void TearDown() override
    {
        fake::install(nullptr);
        unsetenv("ORBEL_QUILLMARCH_USE_WACOM_NUMBERS");
    }
    ZnWintabReceiver& receiver() { return *dynamic_cast<ZnWintabReceiver*>(window.wintabHandler()); }
    // A test that changes tablet after SetUp calls this before enableWintab, so that the path
    // opens afresh against the changed values.
    void reinstall()
    {
        receiver().disableWintab();
        fake::install(&tablet);
    }
    // A packet at output coordinates, delivered.
    void packet(int x, int y, UINT pressure, DWORD buttons, UINT cursor = 1)
    {
        // buttons is a bit mask, so 1 presses button 0 and 2 presses button 1. Running the
        // messages at once delivers this packet before the next one is queued.
        fake::queuePacket(receiver().context(), PACKET{cursor, buttons, x, y, 0, pressure, 0, 0, 0});
        w32test::runUntilIdle();
    }
    // The output coordinate of a screen pixel with shift 5 on 1920 x 1080.
    static int outX(int screenX) { return screenX << 5; }
    // Output y grows upward from the bottom edge: row 100 becomes 34560 - 3200 = 31360, which
    // readPacket turns back with (34560 - 31360) >> 5 = 100.
    static int outY(int screenY) { return (1080 << 5) - (screenY << 5); }

    InstalledPenInput installed;
    fake::Tablet tablet;
    PenWindow window;
};

TEST_F(Wintab, TheOutputResolutionFollowsTheScreenSize)
{
    struct Case {
        int width, height, shift;
    };
    // One size from each bracket of shiftFor; the extents are the size times 2 to the shift, such
    // as 1920 << 5 = 61440.
    for (const Case& c : {Case{1920, 1080, 5}, Case{2560, 1440, 4}, Case{5120, 2880, 3}}) {
        tablet.sysExtX = c.width;
        tablet.sysExtY = c.height;
        reinstall();
        ASSERT_TRUE(receiver().enableWintab()) << c.width;
        EXPECT_EQ(receiver().device().subPixelShift(), c.shift);
        EXPECT_EQ(fake::lastOpened().lcOutExtX, c.width << c.shift);
        EXPECT_EQ(fake::lastOpened().lcOutExtY, c.height << c.shift);
        EXPECT_EQ(fake::lastOpened().lcPktData, 0x17E0u);
        EXPECT_EQ(fake::lastOpened().lcOptions & (CXO_MESSAGES | CXO_CSRMESSAGES), CXO_MESSAGES | CXO_CSRMESSAGES);
    }
    EXPECT_EQ(kyWintabDevice::shiftFor(2047, 2047), 5);
    // One side at the limit is enough to lower the shift, however small the other is.
    EXPECT_EQ(kyWintabDevice::shiftFor(2048, 100), 4);
    EXPECT_EQ(kyWintabDevice::shiftFor(4096, 100), 3);
}

TEST_F(Wintab, ATabletOfResolutionFiveHundredLosesOneBit)
{
    // The value is 16.16 fixed point, 0x01F4 being 500. open() first opens with shift 5, reads
    // this resolution, closes that context and reopens with shift 4.
    tablet.x.axResolution = 0x01F40000;
    reinstall();
    ASSERT_TRUE(receiver().enableWintab());
    EXPECT_EQ(receiver().device().subPixelShift(), 4);
    EXPECT_EQ(fake::lastOpened().lcOutExtX, 1920 << 4);
    EXPECT_EQ(fake::openContexts(), 1) << "the first context was closed";
}

TEST_F(Wintab, PacketsBecomeEventsWithTheirFractions)
{
    ASSERT_TRUE(receiver().enableWintab());
    // x 32005: pixel 1000 and 5 low bits 00101, a fraction of 40.
    packet(32005, 34559, 600, 1);
    ASSERT_EQ(window.calls, (std::vector<std::string>{"down"}));
    EXPECT_NEAR(window.events[0].x(), float(1000 - kLeft) + 40.0f / 255.0f, 1e-4f);
    // Output y 34559 lies on screen row 0 with a fraction of 8.
    EXPECT_NEAR(window.events[0].y(), float(kHeight) - (float(0 - kTop) + 8.0f / 255.0f), 1e-4f);
    EXPECT_EQ(window.events[0].source(), ZnPenEvent::kPen);
    WintabSample sample;
    // The message is built by hand, with the packet's serial in wParam and the context in lParam,
    // so that readPacket can be called directly and the raw sample seen.
    MSG bottom{};
    bottom.hwnd = window.handle();
    bottom.message = WT_PACKET;
    bottom.wParam = fake::queuePacket(receiver().context(), PACKET{1, 0, 0, 0, 0, 600, 0, 0, 0});
    bottom.lParam = reinterpret_cast<LPARAM>(receiver().context());
    ASSERT_TRUE(receiver().device().readPacket(bottom, sample));
    // Output y 0 gives 34560 >> 5 = 1080, one row below the last, 1079. It is accepted because the
    // limit is kMaxPenCoordinate, not the screen's edge.
    EXPECT_EQ(sample.y, 1080);
}

TEST_F(Wintab, APacketOnNoScreenIsRefused)
{
    ASSERT_TRUE(receiver().enableWintab());
    struct Case {
        std::int32_t x, y;
    };
    // Coordinates that lie beyond every screen, or wrap round when turned
    // into pixels; the first came from the fuzzer.
    for (const Case& c : {Case{-1229539658, outY(100)}, Case{INT32_MAX, outY(100)}, Case{INT32_MIN, outY(100)},
                          Case{outX(200), INT32_MIN}, Case{outX(200), INT32_MAX}}) {
        // Each case goes two ways: through the window, which must record no call, and straight
        // into readPacket, which must answer false. INT32_MIN as y makes the flipped value 34560 +
        // 2147483648, which needs more than 32 bits.
        packet(c.x, c.y, 500, 1);
        WintabSample sample;
        MSG m{};
        m.message = WT_PACKET;
        m.wParam = fake::queuePacket(receiver().context(), PACKET{1, 1, c.x, c.y, 0, 500, 0, 0, 0});
        m.lParam = reinterpret_cast<LPARAM>(receiver().context());
        EXPECT_FALSE(receiver().device().readPacket(m, sample)) << c.x << ", " << c.y;
        EXPECT_FALSE(sample.valid);
        // readPacket only peeks, so the message queued for the direct call is still waiting; it is
        // run off before the next case.
        w32test::runUntilIdle();
    }
    EXPECT_EQ(window.calls, std::vector<std::string>{});
    packet(outX(200), outY(100), 500, 1);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down"}));
}

TEST_F(Wintab, ADriversScreenAreaThatNoContextCanHoldLeavesThePathOff)
{
    struct Case {
        int width, height;
    };
    // Empty, negative, and too large for a context's output extent even
    // with the coarsest sub-pixel shift.
    for (const Case& c : {Case{0, 1080}, Case{1920, 0}, Case{-1920, 1080}, Case{1920, -1080}, Case{1 << 28, 1080},
                          Case{1920, INT32_MAX}}) {
        // A side of 1 << 28 times 8 is 2^31, one more than INT32_MAX; the area tried after the
        // loop is one pixel narrower, gives 2147483640 and fits.
        tablet.sysExtX = c.width;
        tablet.sysExtY = c.height;
        reinstall();
        EXPECT_FALSE(receiver().enableWintab()) << c.width << " x " << c.height;
        EXPECT_EQ(receiver().device().ownerWindow(), nullptr);
    }
    tablet.sysExtX = (1 << 28) - 1;
    tablet.sysExtY = 2000;
    reinstall();
    ASSERT_TRUE(receiver().enableWintab()) << "the widest area a shift of 3 holds";
    EXPECT_EQ(fake::lastOpened().lcOutExtX, ((1 << 28) - 1) * 8);
}

TEST_F(Wintab, CursorZerosFirstPacketsAtTheRangesEndsAreRefusedUntilOneLiesBetween)
{
    // The filter flag is shared by all devices in the process, so this test needs it set at the
    // start. The other tests here send cursor 1 or higher, which passes the filter without
    // clearing it.
    ASSERT_TRUE(receiver().enableWintab());
    packet(outX(200), outY(100), 0, 1, 0);
    packet(outX(200), outY(100), 1022, 1, 0);
    EXPECT_EQ(window.calls, std::vector<std::string>{});
    EXPECT_TRUE(kyWintabDevice::filteringFirstPackets());
    packet(outX(200), outY(100), 500, 1, 0);
    EXPECT_FALSE(kyWintabDevice::filteringFirstPackets());
    // 1023 is even nearer the top than the refused 1022, yet it makes a drag, since the 500 before
    // it has turned the filter off.
    packet(outX(201), outY(100), 1023, 1, 0);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down", "drag"}));
}

TEST_F(Wintab, OnlyButtonsMappedToALeftActionStartAStroke)
{
    ASSERT_TRUE(receiver().enableWintab());
    // Button 1 (the barrel) is mapped to a right click.
    packet(outX(200), outY(100), 0, 2);
    EXPECT_EQ(window.calls, std::vector<std::string>{});
    packet(outX(200), outY(100), 500, 1);
    packet(outX(202), outY(100), 500, 1);
    packet(outX(204), outY(100), 0, 0);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down", "drag", "up"}));
    // A lifted pen quiets the mouse for a while.
    EXPECT_TRUE(dynamic_cast<ZnMouseMgr*>(window.mouseHandler())->isSuppressing());
    // Hovering packets make nothing.
    packet(outX(210), outY(100), 0, 0);
    EXPECT_EQ(window.calls.size(), 3u);
}

TEST_F(Wintab, ACursorNumberBeyondTheCursorsNamesNoButtons)
{
    ASSERT_TRUE(receiver().enableWintab());
    // The second reaches the interface's category, whose answer is larger
    // than a button count (the fuzzer's find).
    for (UINT cursor : {UINT(kCategoriesOfAKind), UINT(WTI_INTERFACE - WTI_CURSORS), UINT(0xFFFFFFFFu)}) {
        // The number is added to WTI_CURSORS in unsigned arithmetic: the first case is one past
        // the last cursor category, the second lands on WTI_INTERFACE itself, and the third wraps
        // to the category just below WTI_CURSORS.
        MSG m{};
        m.message = WT_PACKET;
        m.wParam = fake::queuePacket(receiver().context(), PACKET{cursor, 1, outX(200), outY(100), 0, 500, 0, 0, 0});
        m.lParam = reinterpret_cast<LPARAM>(receiver().context());
        // Starting from true shows that readButtons clears all three even when it refuses.
        bool left = true, middle = true, right = true;
        EXPECT_FALSE(receiver().device().readButtons(m, left, middle, right)) << cursor;
        EXPECT_FALSE(left || middle || right);
        w32test::runUntilIdle();
    }
    EXPECT_EQ(window.calls, std::vector<std::string>{});
    packet(outX(200), outY(100), 500, 1, 1);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down"}));
}

TEST_F(Wintab, TheEraserCursorTurnsTheSide)
{
    ASSERT_TRUE(receiver().enableWintab());
    // The side is reported once, before the down that uses it: the lift with the same cursor
    // repeats nothing, and cursor 1 then brings "tip".
    packet(outX(200), outY(100), 500, 1, 2);
    packet(outX(200), outY(100), 0, 0, 2);
    packet(outX(200), outY(100), 500, 1, 1);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"eraser", "down", "up", "tip", "down"}));
}

TEST_F(Wintab, PacketsWhileThePointerIsOutsideAreDroppedAndPassedOn)
{
    ASSERT_TRUE(receiver().enableWintab());
    PenWindow beside;
    ASSERT_TRUE(beside.make(kLeft + 400, kTop, 100, 100));
    // The mouse goes to (520, 70), inside the second window and right of the first, which ends at
    // x 400. The packets still name pixel 200, so it is the mouse that decides, not the packet's
    // position.
    w32test::moveMouse(POINT{kLeft + 420, kTop + 20});
    w32test::runUntilIdle();
    ASSERT_FALSE(window.isMouseInside());
    window.clear();
    packet(outX(200), outY(100), 500, 1);
    packet(outX(201), outY(100), 500, 1);
    EXPECT_EQ(window.calls, std::vector<std::string>{});
    // Dropped packets must also leave the driver's queue, not pile up there.
    EXPECT_EQ(fake::queued(receiver().context()), 0);
}

// A toolkit window's receiver reaches it through its device-event relay.
struct Relay : ZnDeviceEventHandler {
    HWND handle = nullptr;
    std::vector<std::string> calls;
    HWND windowHandle() override { return handle; }
    void onPenDown(const ZnPenEvent&) override { calls.push_back("down"); }
    void onPenUp(const ZnPenEvent&) override { calls.push_back("up"); }
    void onEraserSide() override { calls.push_back("eraser"); }
    bool acceptsTabletInput() override { return true; }
};

TEST_F(Wintab, AToolkitWindowsReceiverCallsItsRelay)
{
    Relay relay;
    relay.handle = window.handle();
    ZnPenTabletReceiverFactory factory;
    std::unique_ptr<kyUI::TabletWintabReceiver> made = factory.makeWintabReceiver(relay);
    auto& toolkit = dynamic_cast<ZnWintabReceiver&>(*made);
    ASSERT_TRUE(toolkit.open());
    EXPECT_TRUE(toolkit.isOpen());
    for (const PACKET& p :
         {PACKET{2, 1, outX(200), outY(100), 0, 500, 0, 0, 0}, PACKET{2, 0, outX(200), outY(100), 0, 0, 0, 0, 0}}) {
        fake::queuePacket(toolkit.context(), p);
        MSG m;
        // The message is taken off before the window procedure can see it and handed to the
        // toolkit's receiver, so the window's own receiver records nothing.
        ASSERT_TRUE(PeekMessageW(&m, window.handle(), WT_PACKET, WT_PACKET, PM_REMOVE));
        toolkit.onPacket(m.wParam, m.lParam);
    }
    EXPECT_EQ(relay.calls, (std::vector<std::string>{"eraser", "down", "up"}));
    EXPECT_EQ(window.calls, std::vector<std::string>{});
    toolkit.close();
    EXPECT_FALSE(toolkit.isOpen());
}

TEST_F(Wintab, AFailedOpenLeavesTheDeviceFreeForTheNextAttempt)
{
    // Six failures use up exactly one round of openContext, so the second enabling meets a driver
    // that works. It also needs the owner window cleared, as open() refuses while one is set.
    tablet.failingOpens = 6;
    reinstall();
    EXPECT_FALSE(receiver().enableWintab());
    EXPECT_EQ(fake::openAttempts(), 6);
    EXPECT_EQ(receiver().device().ownerWindow(), nullptr);
    EXPECT_TRUE(receiver().enableWintab());
    EXPECT_TRUE(receiver().isEnabled());
}

TEST_F(Wintab, AMissingDriverOrEntryPointLeavesThePathOff)
{
    // load() wants every entry point; this one is the seventh it looks up, and the six already
    // found are dropped again.
    tablet.missing = "WTQueuePacketsEx";
    reinstall();
    EXPECT_FALSE(receiver().enableWintab());
    tablet.missing = nullptr;
    // Here the entry points are all present, but initialize() counts no devices and leaves m_ready
    // false.
    tablet.devices = 0;
    reinstall();
    EXPECT_FALSE(receiver().enableWintab());
    fake::install(nullptr);
    EXPECT_FALSE(receiver().enableWintab());
}

}  // namespace
