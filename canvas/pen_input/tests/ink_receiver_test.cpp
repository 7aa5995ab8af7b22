// The Ink path over the scripted ink platform, on a Tablet PC before
// Windows 8: the sink's messages with their 1/256 pixel fractions, repeated
// packets dropped, positions the messages cannot carry dropped, a tablet
// without pressure, the watchdog's pen up, the
// right button's veto, suspension, the mouse's cursor, events raised on the
// collector's own thread, and the failures that leave the path off.
#include "canvas/pen_input/ink_receiver.h"
#include "canvas/pen_input/tests/pen_window.h"
#include "canvas/pen_input/wintab_receiver.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace w32;

namespace {

// Where the client area lies on the screen, and its height: client x is screen x less 100, and
// events count y upward from the bottom of the 400 rows.
constexpr int kLeft = 100, kTop = 50, kHeight = 400;

// Set before anything asks the system what it is.
struct TabletPCBeforeWindows8 {
    TabletPCBeforeWindows8()
    {
        // Version 6.1 lies below Windows 8, which is 6.2. Nothing unsets the two variables, so
        // they hold for the rest of the process.
        setenv("QM_W32_VERSION", "6.1", 1);
        setenv("QM_W32_TABLET_PC", "1", 1);
    }
};

class Ink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ink platform is in place before the window and its receivers are made. The pointer
        // then rests at client 20, 30, and the calls this causes are cleared so that each test
        // starts with an empty record.
        ink::fake::install(&platform);
        ASSERT_TRUE(window.make(kLeft, kTop, 300, kHeight));
        w32test::moveMouse(POINT{kLeft + 20, kTop + 30});
        w32test::runUntilIdle();
        window.clear();
    }
    void TearDown() override { ink::fake::install(nullptr); }
    ZnInkReceiver& receiver() { return *dynamic_cast<ZnInkReceiver*>(window.inkHandler()); }
    void run() { w32test::runUntilIdle(); }

    // Members are built in this order and destroyed in reverse: the environment has to come first,
    // and the window last, after the clock and the installed input.
    TabletPCBeforeWindows8 system;
    kyOS::ScopedManualClock clock;
    InstalledPenInput installed;
    ink::fake::Platform platform;
    ink::fake::Cursor pen;
    PenWindow window;
};

TEST_F(Ink, APacketsPositionKeepsItsFractionInSteps256)
{
    ASSERT_TRUE(receiver().enableInk());
    EXPECT_EQ(ink::fake::collectorWindow(), window.handle());
    EXPECT_TRUE(ink::fake::collectorEnabled());
    EXPECT_TRUE(ink::fake::interestedIn(ink::ICEI_NewInAirPackets));
    EXPECT_FALSE(ink::fake::interestedIn(ink::ICEI_MouseDown));
    EXPECT_NEAR(receiver().host()->events().pixelsPerInkX(), 0.0378f, 0.00002f);
    ink::fake::cursorDown(pen);
    run();
    ASSERT_EQ(window.calls, (std::vector<std::string>{"down"}));
    // The test gives the cursor down no position: the event lies where SetUp left the mouse
    // pointer, and its pressure is 0 until a packet brings one.
    EXPECT_EQ(window.events[0].x(), 20.0f);
    EXPECT_EQ(window.events[0].pressure(), 0.0f);
    // At 0.0378 pixels an ink unit, x 100 is 3.78 pixels and y 50 is 1.89. Whole pixels travel in
    // lParam; the fractions are cut to 1/256 steps, 0.78 * 256 to 199 in the top byte of wParam
    // and 0.89 * 256 to 227 in the byte below.
    ink::fake::newPackets(pen, {100, 50, 512}, 1);
    MSG packet;
    // Peeked without removal, so the run below still dispatches the packet and produces the drag.
    ASSERT_TRUE(PeekMessageW(&packet, window.handle(), kyInkEvents::kPacket, kyInkEvents::kPacket, PM_NOREMOVE));
    EXPECT_EQ(GET_X_LPARAM(packet.lParam), 3);
    EXPECT_EQ(GET_Y_LPARAM(packet.lParam), 1);
    EXPECT_EQ((packet.wParam >> 24) & 0xFF, 199u);
    EXPECT_EQ((packet.wParam >> 16) & 0xFF, 227u);
    run();
    ASSERT_EQ(window.calls, (std::vector<std::string>{"down", "drag"}));
    EXPECT_EQ(window.events[1].x(), 3.0f + 199.0f / 256.0f);
    EXPECT_EQ(window.events[1].y(), float(kHeight) - (1.0f + 227.0f / 256.0f));
    EXPECT_EQ(window.events[1].source(), ZnPenEvent::kPen);
}

TEST_F(Ink, RepeatedPacketsAreDroppedAndAMissingPressureReads255)
{
    ASSERT_TRUE(receiver().enableInk());
    ink::fake::cursorDown(pen);
    run();
    window.clear();
    // Two values a packet: no pressure; the second packet repeats the first.
    ink::fake::newPackets(pen, {1000, 1000, 1000, 1000, 2000, 1000}, 3);
    std::vector<unsigned> pressures;
    MSG m;
    // Each packet is taken off the queue by hand so that the pressure in the low word of wParam
    // can be read before the window handles the message.
    while (PeekMessageW(&m, window.handle(), kyInkEvents::kPacket, kyInkEvents::kPacket, PM_REMOVE)) {
        pressures.push_back(unsigned(m.wParam & 0xFFFF));
        DispatchMessageW(&m);
    }
    EXPECT_EQ(pressures, (std::vector<unsigned>{255, 255}));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"drag", "drag"}));
}

TEST_F(Ink, PositionsBeyondWhatTheMessagesCarryAreDropped)
{
    ASSERT_TRUE(receiver().enableInk());
    ink::fake::cursorDown(pen);
    run();
    window.clear();
    // Ink space beyond 32767 pixels, the first as the fuzzer found it (some
    // 9.8e9 in 1/256 pixels), between two packets that fit.
    ink::fake::newPackets(pen, {100, 50, 512, 1010000000, 50, 512, 50, -1010000000, 512, 200, 50, 512}, 4);
    std::vector<int> xs;
    MSG m;
    while (PeekMessageW(&m, window.handle(), kyInkEvents::kPacket, kyInkEvents::kPacket, PM_REMOVE)) {
        xs.push_back(GET_X_LPARAM(m.lParam));
        DispatchMessageW(&m);
    }
    // Only x 100 (3.78 pixels) and x 200 (7.56) were posted. The halves of lParam are signed
    // 16-bit values, so a larger position would wrap round to a wrong place if it were sent.
    EXPECT_EQ(xs, (std::vector<int>{3, 7}));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"drag", "drag"}));
    // 866,000 ink units are 32,735 pixels, 867,000 are 32,773.
    ink::fake::newInAirPackets(pen, {867000, 50}, 1);
    EXPECT_FALSE(PeekMessageW(&m, window.handle(), kyInkEvents::kInAir, kyInkEvents::kInAir, PM_NOREMOVE));
    ink::fake::newInAirPackets(pen, {866000, 50}, 1);
    ASSERT_TRUE(PeekMessageW(&m, window.handle(), kyInkEvents::kInAir, kyInkEvents::kInAir, PM_NOREMOVE));
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 32735);
}

TEST_F(Ink, AStrokeEndsAndTheMouseKeepsQuiet)
{
    ASSERT_TRUE(receiver().enableInk());
    ink::fake::cursorDown(pen);
    ink::fake::newPackets(pen, {100, 50, 512}, 1);
    EXPECT_TRUE(ink::fake::stroke(pen)) << "the collector keeps no ink";
    run();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down", "drag", "up"}));
    // The up lies at the last packet's whole pixel, without the 199/256 that the drag carried.
    EXPECT_EQ(window.events[2].x(), 3.0f);
    EXPECT_FALSE(receiver().helper()->isWatching());
}

TEST_F(Ink, TheWatchdogLiftsAPenTheCollectorFellSilentOn)
{
    ASSERT_TRUE(receiver().enableInk());
    ink::fake::cursorDown(pen);
    run();
    w32test::advanceAndRun(clock.clock(), 60);
    // This packet, 60 ms after the down, keeps the pen down at the 100 ms mark. The following 100
    // ms bring nothing from the collector, and only then is the pen lifted.
    ink::fake::newPackets(pen, {100, 50, 512}, 1);
    w32test::advanceAndRun(clock.clock(), 40);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down", "drag"})) << "the collector spoke in that period";
    w32test::advanceAndRun(clock.clock(), 100);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down", "drag", "up"}));
}

TEST_F(Ink, APenDownWithTheRightButtonHeldIsIgnoredWithWhatFollows)
{
    ASSERT_TRUE(receiver().enableInk());
    injectMouseInput(InjectedMouse::Down, 1, POINT{kLeft + 20, kTop + 30}, 0);
    run();
    // The right press itself reaches the window, so its calls are cleared before the pen comes
    // down.
    window.clear();
    ink::fake::cursorDown(pen);
    ink::fake::newPackets(pen, {100, 50, 512}, 1);
    ink::fake::stroke(pen);
    run();
    EXPECT_EQ(window.calls, std::vector<std::string>{});
}

TEST_F(Ink, ASuspendedSinkMakesNoPacketsButAPenDown)
{
    ASSERT_TRUE(receiver().enableInk());
    // Suspending stops the packets but not the pen down, so the stroke is already open when
    // packets resume: the first one after it is a drag, with no second down.
    receiver().suspendInk();
    ink::fake::cursorDown(pen);
    ink::fake::newPackets(pen, {100, 50, 512}, 1);
    run();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down"}));
    receiver().resumeInk();
    ink::fake::newPackets(pen, {200, 50, 512}, 1);
    run();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down", "drag"}));
}

TEST_F(Ink, TheMousesCursorPostsNoPenDownSoItsPacketsAreIgnored)
{
    ASSERT_TRUE(receiver().enableInk());
    ink::fake::Cursor mouse;
    // Without hard proximity the cursor counts as the mouse. Its packets and stroke are still
    // raised here, and find no pen down to belong to.
    mouse.hardProximity = false;
    ink::fake::cursorDown(mouse);
    ink::fake::newPackets(mouse, {100, 50, 512}, 1);
    ink::fake::stroke(mouse);
    run();
    EXPECT_EQ(window.calls, std::vector<std::string>{});
}

TEST_F(Ink, EventsOnTheCollectorsOwnThreadTurnTheSideFirst)
{
    ASSERT_TRUE(receiver().enableInk());
    ink::fake::Cursor eraser = pen;
    eraser.inverted = true;
    // The last argument raises the event on the collector's thread. The side must turn before the
    // down, or the stroke would begin with the tip; leaving the range ends the stroke with an up,
    // without a stroke event.
    ink::fake::cursorDown(eraser, true);
    ink::fake::newPackets(eraser, {100, 50, 512}, 1, true);
    ink::fake::cursorOutOfRange(eraser, true);
    run();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"eraser", "down", "drag", "up"}));
}

TEST_F(Ink, ThePathStaysOffWhenWintabIsOnOrTheInkPlatformFails)
{
    wintab::fake::Tablet tablet;
    wintab::fake::install(&tablet);
    ASSERT_TRUE(window.wintabHandler()->open());
    EXPECT_FALSE(receiver().enableInk());
    // Wintab is closed again so that the refusals below can come only from the ink platform.
    window.wintabHandler()->close();
    wintab::fake::install(nullptr);
    platform.rendererFails = true;
    ink::fake::install(&platform);
    EXPECT_FALSE(receiver().enableInk());
    platform.rendererFails = false;
    platform.eventInterestFails = true;
    ink::fake::install(&platform);
    EXPECT_FALSE(receiver().enableInk());
    EXPECT_FALSE(receiver().isEnabled());
    platform.eventInterestFails = false;
    ink::fake::install(&platform);
    // A failed attempt leaves nothing behind that blocks a later one: the same receiver enables
    // once the platform works.
    EXPECT_TRUE(receiver().enableInk());
}

}  // namespace
