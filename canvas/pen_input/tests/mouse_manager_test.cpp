// The mouse manager: the left button as a pen of constant pressure, held
// back 20 ms while a tablet path is on (and dropped when the pen claims the
// input), 50 ms of quiet after a tablet pen lifts, the keyboard modifiers,
// and the flip to y upward.
#include "canvas/pen_input/mouse_manager.h"
#include "canvas/pen_input/tests/pen_window.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

using namespace w32;

namespace {

// A tablet path the test switches on and whose pen it puts down and lifts.
class FakeTablet : public ZnInkInputHandler, public ZnInputReceiver {
public:
    explicit FakeTablet(ZnWin32Window& window) : ZnInputReceiver(window) {}
    bool isEnabled() const override { return m_enabled; }
    void enable() { m_enabled = true; }
    void penGoesDown()
    {
        m_penDown = true;
        mouseStrokeStarts();
    }
    void penLifts()
    {
        m_penDown = false;
        mousePenLifted();
    }
    void setEraser() { m_inverted = true; }
};

class TabletFactory : public ZnPenInputHandlerFactory {
public:
    std::unique_ptr<ZnInkInputHandler> createInkHandler(ZnWin32Window& window) override
    {
        return std::make_unique<FakeTablet>(window);
    }
};

// Installed before the window is made, which asks it for its receivers.
struct TabletFactoryInstalled {
    TabletFactoryInstalled() { ZnInputHandlerFactory::install(&factory); }
    ~TabletFactoryInstalled() { ZnInputHandlerFactory::install(nullptr); }
    TabletFactory factory;
};

class MouseManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.make(10, 10, 300, 400));
        // The pointer rests over the window, so tracking it reports no leave.
        w32test::moveMouse(POINT{20, 20});
        w32test::runUntilIdle();
        window.clear();
    }

    ZnMouseMgr& mouse() { return *dynamic_cast<ZnMouseMgr*>(window.mouseHandler()); }
    FakeTablet& tablet() { return *dynamic_cast<FakeTablet*>(window.inkHandler()); }
    void advance(int ms) { w32test::advanceAndRun(clock.clock(), ms); }

    kyOS::ScopedManualClock clock;
    TabletFactoryInstalled installed;
    PenWindow window;
};

TEST_F(MouseManager, WithoutATabletPathTheButtonPaintsAtOnce)
{
    mouse().onMouseMove(MAKELPARAM(5, 0), 0);
    mouse().onLeftButtonDown(MAKELPARAM(5, 0), MK_LBUTTON);
    mouse().onMouseMove(MAKELPARAM(6, 10), MK_LBUTTON);
    mouse().onLeftButtonUp(MAKELPARAM(7, 20), 0);
    mouse().onMouseMove(MAKELPARAM(8, 30), 0);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"hover", "down", "drag", "up", "hover"}));
    const std::vector<float> pressures{0.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < pressures.size(); ++i) {
        EXPECT_EQ(window.events[i].pressure(), pressures[i]) << i;
        EXPECT_EQ(window.events[i].source(), ZnPenEvent::kMouse);
    }
    // The top row of a client area 400 high.
    EXPECT_EQ(window.events[0].y(), 400.0f);
    EXPECT_EQ(window.events[2].y(), 390.0f);
}

TEST_F(MouseManager, AButtonlessMoveAfterALostReleaseEndsThePressWithoutPenUp)
{
    mouse().onLeftButtonDown(MAKELPARAM(5, 5), MK_LBUTTON);
    mouse().onMouseMove(MAKELPARAM(6, 5), 0);
    mouse().onLeftButtonUp(MAKELPARAM(6, 5), 0);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"down", "hover"}));
}

TEST_F(MouseManager, WithATabletPathAPressIsHeldTwentyMillisecondsWithTheCapture)
{
    tablet().enable();
    tablet().setEraser();
    mouse().onLeftButtonDown(MAKELPARAM(5, 5), MK_LBUTTON);
    advance(5);
    mouse().onMouseMove(MAKELPARAM(6, 5), MK_LBUTTON);
    mouse().onMouseMove(MAKELPARAM(7, 5), MK_LBUTTON);
    advance(5);
    mouse().onLeftButtonUp(MAKELPARAM(7, 5), 0);
    EXPECT_EQ(window.calls, std::vector<std::string>{});
    EXPECT_EQ(GetCapture(), window.handle());
    advance(9);
    EXPECT_EQ(window.calls, std::vector<std::string>{});
    advance(1);
    // The held input arrives in order, after the tablet returned to the tip.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"tip", "down", "drag", "drag", "up"}));
    EXPECT_EQ(window.events[1].x(), 6.0f);
    EXPECT_EQ(window.events[2].x(), 7.0f);
    EXPECT_NE(GetCapture(), window.handle());
    EXPECT_FALSE(mouse().isHolding());
}

TEST_F(MouseManager, APenDownWithinTheHoldDropsTheHeldPress)
{
    tablet().enable();
    mouse().onLeftButtonDown(MAKELPARAM(5, 5), MK_LBUTTON);
    advance(10);
    tablet().penGoesDown();
    EXPECT_FALSE(mouse().isHolding());
    EXPECT_NE(GetCapture(), window.handle());
    mouse().onMouseMove(MAKELPARAM(9, 5), MK_LBUTTON);
    advance(50);
    EXPECT_EQ(window.calls, std::vector<std::string>{});
}

TEST_F(MouseManager, NothingHappensForFiftyMillisecondsAfterAPenLifts)
{
    // The pointer leaves for another window, so a move that came through
    // would enter again.
    PenWindow beside;
    ASSERT_TRUE(beside.make(400, 0, 100, 100));
    w32test::moveMouse(POINT{420, 20});
    advance(1);
    ASSERT_FALSE(window.isMouseInside());
    window.clear();
    tablet().enable();
    tablet().penGoesDown();
    tablet().penLifts();
    advance(30);
    // A second lift restarts the quiet period.
    tablet().penLifts();
    advance(49);
    w32test::moveMouse(POINT{20, 20});
    w32test::runUntilIdle();
    mouse().onMouseMove(MAKELPARAM(5, 5), 0);
    mouse().onLeftButtonDown(MAKELPARAM(5, 5), MK_LBUTTON);
    mouse().onLeftButtonUp(MAKELPARAM(5, 5), 0);
    advance(30);
    EXPECT_EQ(window.calls, std::vector<std::string>{});
    EXPECT_FALSE(window.isMouseInside());
    advance(1);
    mouse().onMouseMove(MAKELPARAM(5, 5), 0);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"enter", "hover"}));
}

TEST_F(MouseManager, ShiftAndCtrlAreTheModifierBits)
{
    struct Case {
        std::vector<int> keys;
        int modifiers;
    };
    for (const Case& c : {Case{{VK_SHIFT}, 1}, Case{{VK_CONTROL}, 2}, Case{{VK_SHIFT, VK_CONTROL}, 3}}) {
        for (int key : c.keys)
            injectKeyInput(key, true, nullptr);
        w32test::runUntilIdle();
        window.clear();
        mouse().onMouseMove(MAKELPARAM(5, 5), 0);
        ASSERT_FALSE(window.events.empty());
        EXPECT_EQ(window.events.back().modifiers(), c.modifiers);
        for (int key : c.keys)
            injectKeyInput(key, false, nullptr);
        w32test::runUntilIdle();
    }
}

}  // namespace
