// Events, the key tables, and the coalescing of pointer moves on the
// program clock.

#include "ui/events.h"
#include "foundation/core/program_clock.h"
#include "foundation/log/trace_log.h"
#include "ui/interaction_handler.h"
#include "ui/key_codes.h"
#include "ui/window.h"
#include "ui_test.h"

using namespace kyUI;
using kyUITest::UiTest;

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

MouseEvent move(double x, int buttons = 0)
{
    return MouseEvent(Point(x, 0), Point(x, 0), Point(x, 0), 0, buttons, 0, 0);
}
MouseEvent press(int button, int buttons) { return MouseEvent(Point(), Point(), Point(), button, buttons, 0, 0); }

// A panel that records what reaches its hooks and when.
class RecordingPanel : public PanelWindow {
public:
    bool onMouseEvent(MouseEvent& event) override
    {
        delivered.push_back(event.button() ? "press" : "move " + std::to_string(int(event.localPoint().x)));
        times.push_back(kyOS::clockNow());
        return true;
    }
    bool onMouseEnter() override
    {
        delivered.push_back("enter");
        return true;
    }
    std::vector<std::string> delivered;
    std::vector<kyOS::ClockNanoseconds> times;
};

class DeferTest : public UiTest {
protected:
    void advanceMs(int ms)
    {
        clock.advanceMilliseconds(ms);
        factory->runDueTimers();
    }
    kyOS::ScopedManualClock clock;
};

TEST_F(DeferTest, ABurstOfMovesArrivesAsItsLatestMoveAfterTheDelay)
{
    ky::RefPtr<RecordingPanel> window(new RecordingPanel);
    for (int i = 0; i < 3; ++i) {
        MouseEvent event = move(i + 1);
        window->handleMouseMove(event);
        advanceMs(10);
    }
    EXPECT_TRUE(window->delivered.empty());
    advanceMs(19);
    EXPECT_TRUE(window->delivered.empty());
    advanceMs(1);
    EXPECT_EQ(window->delivered, std::vector<std::string>({"move 3"}));
    EXPECT_EQ(window->times[0], 50 * kyOS::nanosecondsPerMillisecond);
    advanceMs(100);
    EXPECT_EQ(window->delivered.size(), 1u);
}

TEST_F(DeferTest, AnInitialPressThroughTheQueueFlushesFirst)
{
    ky::RefPtr<RecordingPanel> window(new RecordingPanel);
    MouseEvent m = move(4);
    window->handleMouseMove(m);
    MouseEvent p = press(ButtonLeft, ButtonLeft);
    window->handleMouseMove(p);
    EXPECT_EQ(window->delivered, std::vector<std::string>({"move 4", "press"}));
    advanceMs(60);
    EXPECT_EQ(window->delivered.size(), 2u);
}

TEST_F(DeferTest, APressDeliveredDirectlyLeavesTheQueueAlone)
{
    ky::RefPtr<RecordingPanel> window(new RecordingPanel);
    MouseEvent m = move(4);
    window->handleMouseMove(m);
    MouseEvent p = press(ButtonLeft, ButtonLeft);
    window->handleMouseEvent(p);
    EXPECT_EQ(window->delivered, std::vector<std::string>({"press"}));
    advanceMs(50);
    EXPECT_EQ(window->delivered, std::vector<std::string>({"press", "move 4"}));
}

TEST_F(DeferTest, DisabledDeferringDeliversAtOnceAndEnterFlushes)
{
    ky::RefPtr<RecordingPanel> window(new RecordingPanel);
    window->setDeferEnabled(false);
    MouseEvent a = move(1), b = move(2);
    window->handleMouseMove(a);
    window->handleMouseMove(b);
    EXPECT_EQ(window->delivered, std::vector<std::string>({"move 1", "move 2"}));
    window->setDeferEnabled(true);
    window->handleMouseMove(a);
    window->handleMouseEnter();
    EXPECT_EQ(window->delivered, std::vector<std::string>({"move 1", "move 2", "move 1", "enter"}));
    EXPECT_EQ(window->deferDelay(), 0.05);
}

TEST_F(DeferTest, AWindowDestroyedWithAMovePendingIsNeverCalled)
{
    {
        ky::RefPtr<RecordingPanel> window(new RecordingPanel);
        MouseEvent m = move(1);
        window->handleMouseMove(m);
        EXPECT_TRUE(factory->hasRunningTimer());
    }
    EXPECT_FALSE(factory->hasRunningTimer());
    advanceMs(100);  // nothing left to fire into freed memory
}

TEST(MouseEvent, PressReleaseAndDemotion)
{
    MouseEvent release(Point(), Point(), Point(), ButtonLeft, 0, 0, ModShift | ModAlt);
    EXPECT_TRUE(release.isFinalRelease());
    EXPECT_EQ(release.releasedButton(), ButtonLeft);
    EXPECT_TRUE(release.isShift() && release.isAlt() && !release.isCtrl());
    release.demoteFinalRelease();
    EXPECT_EQ(release.button(), 0);
    EXPECT_EQ(release.buttons(), ButtonLeft);
    EXPECT_FALSE(release.isFinalRelease());
    EXPECT_TRUE(release.isDown());

    MouseEvent second(Point(), Point(), Point(), ButtonRight, ButtonLeft | ButtonRight, 2, 0);
    EXPECT_FALSE(second.isInitialPress());
    EXPECT_EQ(second.pressedButton(), ButtonRight);
    EXPECT_TRUE(second.isDoubleClick());
}

TEST(MouseEvent, TranslationFlipsTheOtherAxes)
{
    MouseEvent event(Point(1, 1), Point(10, 10), Point(100, 100), 0, 0, 0, 0);
    event.translateLocal(Point(2, 3));
    EXPECT_EQ(event.localPoint(), Point(3, 4));
    EXPECT_EQ(event.windowPoint(), Point(12, 7));
    EXPECT_EQ(event.screenPoint(), Point(102, 97));
    event.translateWindow(Point(1, 1));
    EXPECT_EQ(event.localPoint(), Point(4, 3));
}

TEST(TabletEvent, MouseFormAndRelease)
{
    TabletEvent pen(eTabletMove, eTabletStylus, eTabletPen, Point(1, 2), Point(), Point(), Point(0.5, 0.5), 0.5, 0,
                    true, 0, 0);
    MouseEvent drag(pen);
    EXPECT_EQ(drag.button(), 0);
    EXPECT_EQ(drag.buttons(), ButtonLeft);
    TabletEvent up(eTabletRelease, eTabletStylus, eTabletPen, Point(), Point(), Point(), Point(), 0, 0, false, 0, 0);
    EXPECT_TRUE(up.isDown());
    MouseEvent released(up);
    EXPECT_TRUE(released.isFinalRelease());
    up.demoteFinalRelease();
    EXPECT_EQ(up.type(), eTabletMove);
    EXPECT_STREQ(tabletDeviceName(eTabletRotationStylus), "eTabletRotationStylus");
    EXPECT_EQ(tabletPointerName(4), nullptr);
}

TEST(KeyTables, NamesAndCodes)
{
    EXPECT_STREQ(keyName(0x10003, false), "eKeyBackspace");
    EXPECT_STREQ(keyName(0x10003, true), "Backspace");
    EXPECT_EQ(keyName(97, false), nullptr);
    EXPECT_STREQ(keyName(0x1002B, false), "eKeyF24");
    EXPECT_STREQ(keyName(95, false), "eKeyUnderscore");
    EXPECT_STREQ(keyName(126, true), "AsciiTilde");
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"PAGEUP", 0x10012}, {"pageup", 0x10012}, {"_", 95},  {"underscore", 95}, {"del", eKeyDelete},
                 {"a", 65},           {"F24", 0x1002B},    {" ", 32},  {"space", 32},      {"nonsense", -1},
                 {"7", 55},           {"unknown", -1},     {"~", 126}, {"none", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(keyFromName(c.name), c.code) << c.name;
    EXPECT_EQ(keyText(65, true), "a");
    EXPECT_EQ(keyText(65, false), "A");
    EXPECT_EQ(keyText(eKeyDelete, false), "Del");
    EXPECT_EQ(keyText(eKeyF1 + 11, false), "F12");
    EXPECT_EQ(keyText(97, false), "");
    EXPECT_EQ(shiftPartner('1'), '!');
    EXPECT_EQ(shiftPartner('?'), '/');
    EXPECT_EQ(shiftPartner('a'), 'a');
    EXPECT_TRUE(isAsciiKey(127));
    EXPECT_FALSE(isAsciiKey(128));
    EXPECT_STREQ(modifierName(8), "Meta");
    EXPECT_EQ(modifierName(3), nullptr);
    EXPECT_EQ(buttonFromKeyFlag(0x0010), ButtonMiddle);
    EXPECT_EQ(buttonFromKeyFlag(0x0004), 0);
}

}  // namespace

namespace {

std::string logOf(const std::function<void()>& write)
{
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/event_log.txt";
    kyOS::LogChannel& channel = kyOS::Log::instance().channel(0);
    channel.open(kyString::IString(path.c_str()), false);
    channel.setLevel(3);
    write();
    channel.close();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

TEST(EventDump, LinesCarryTheEventKindAndFields)
{
    MouseEvent press(Point(1, 2), Point(3, 4), Point(5, 6), ButtonLeft, ButtonLeft, 1, ModCtrl);
    WheelEvent wheel(15, true, Point(1, 2), Point(3, 4), Point(5, 6), 0, 0);
    KeyEvent key(true, u"a", 65, 0, 0, 2);
    KeyEvent bare(false, u"", eKeyF1, 1, 0, 0);
    const std::string text = logOf([&] {
        press.dump(3);
        wheel.dump(3);
        key.dump(3);
        bare.dump(3);
        press.dump(4);  // above the log's level: dropped
    });
    EXPECT_EQ(text,
              "MouseEvent: initialPress local (1.0, 2.0) window (3.0, 4.0) screen (5.0, 6.0) btn 1 btns 1 clickCount 1 "
              "modifiers 2 click 0:0\n"
              "WheelEvent: delta 15.000 vertical true local (1.0, 2.0) window (3.0, 4.0) screen (5.0, 6.0) btns 0 "
              "modifiers 0\n"
              "KeyEvent: press true repeat 2 text 'a' (97) name eKeyA (65) modifier 0 modifiers 0\n"
              "KeyEvent: press false repeat 0 text <none> name eKeyF1 (65556) modifier 1 modifiers 0\n");
}

// The stopwatch is process-wide, so the check runs in a fresh process.
void firstEventTimes()
{
    kyOS::ScopedManualClock clock(5 * kyOS::nanosecondsPerSecond);
    MouseEvent first(Point(), Point(), Point(), 0, 0, 0, 0);
    clock.advanceMilliseconds(250);
    MouseEvent later(Point(), Point(), Point(), 0, 0, 0, 0);
    std::exit(first.time() == 0.0 && later.time() == 0.25 ? 0 : 1);
}

TEST(EventTime, TheFirstEventStartsTheClock)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(firstEventTimes(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
