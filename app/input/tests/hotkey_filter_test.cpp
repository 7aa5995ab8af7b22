// The keyboard filter in a message loop of its own: keys injected through
// the headless back end, the Alt-hold timer on the test's clock, and a
// hotkey handler that logs what it is asked.
#include "app/input/hotkey_filter.h"
#include "app/input/hotkey_handler.h"
#include "platform/w32/dialogs/dialog_builder.h"
#include "platform/w32/testing/w32test.h"
#include "windows/window/accelerator_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace w32;

// The entries share one log, so a test sees the order of calls as well as their types: "run" for a
// one-shot command, "down" and "up" for the two ends of a held mode.
class LoggingHandler : public ZnWinHotkeyHandler {
public:
    void runCommand(int type) override { log.push_back("run " + std::to_string(type)); }
    void heldKeyDown(int type) override { log.push_back("down " + std::to_string(type)); }
    void heldKeyUp(int type) override { log.push_back("up " + std::to_string(type)); }
    bool isInteractionActive() override { return interaction; }
    // Answers true once for each time heldModeEnds is set, because asking clears the flag. A test
    // that sends several messages must set it again before each.
    bool endHeldMode() override
    {
        bool ended = heldModeEnds;
        heldModeEnds = false;
        return ended;
    }

    std::vector<std::string> log;
    bool interaction = false;
    bool heldModeEnds = false;
};

class HotkeyFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler is in place before the window exists. Whatever creation and focus then put
        // in the queue is pumped and cleared from the spy, so that a test's log starts with its
        // own keys.
        ZnWinHotkeyHandler::install(&handler);
        window = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
        SetFocus(window);
        pump();
        spy.clear();
    }
    void TearDown() override
    {
        // The handler is a member of this fixture, so it is taken out before the fixture dies and
        // before the last messages are pumped.
        ZnWinHotkeyHandler::install(nullptr);
        DestroyWindow(window);
        pump();
    }

    // The main loop: the filter first, then translation and dispatch.
    void pump()
    {
        MSG message;
        // A message the filter takes is neither translated nor dispatched, so the spy never sees
        // it. dispatchedKeys() relies on this to tell swallowed keys from those let through.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (!translateHotkeyMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
    }
    void press(int key)
    {
        // Pumping after each key means the filter has finished with it before the next key or
        // clock step, so the order in a test body is the order the filter sees.
        w32test::pressKey(key);
        pump();
    }
    void release(int key)
    {
        w32test::releaseKey(key);
        pump();
    }
    void wait(int milliseconds)
    {
        // Moving the clock only makes the timer due; the pump after it is what takes the timer's
        // message.
        clock.advanceMilliseconds(milliseconds);
        pump();
    }
    // Key messages that reached a window: "down 8", "up 8".
    std::vector<std::string> dispatchedKeys()
    {
        std::vector<std::string> keys;
        for (const w32test::SpiedMessage& m : spy.log()) {
            // Keys pressed while Alt is down arrive as the WM_SYSKEY messages, so both forms are
            // logged under the same word.
            if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
                keys.push_back("down " + std::to_string(m.wParam));
            else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP)
                keys.push_back("up " + std::to_string(m.wParam));
        }
        return keys;
    }

    // Declared first, so it is built before the other members and destroyed after them: time
    // stands still for their whole life.
    kyOS::ScopedManualClock clock;
    w32test::Spy spy;
    HWND window = nullptr;
    LoggingHandler handler;
};

using Log = std::vector<std::string>;

TEST_F(HotkeyFilter, AltReleasedWithinTheHoldTimeIsOnlyAKeyUp)
{
    // The hold time lies between the 10 ms here and the 25 ms of the next test. The further 50 ms
    // after the release show that the timer is stopped and no late "down 1" follows; the up is
    // reported although no down was.
    press(VK_MENU);
    wait(10);
    release(VK_MENU);
    wait(50);
    EXPECT_EQ(handler.log, (Log{"up 1"}));
}

TEST_F(HotkeyFilter, AltHeldAloneBecomesHeldModeOne)
{
    press(VK_MENU);
    wait(25);
    release(VK_MENU);
    EXPECT_EQ(handler.log, (Log{"down 1", "up 1"}));
}

TEST_F(HotkeyFilter, AnotherKeyWithinTheHoldTimeCancelsAlt)
{
    press(VK_MENU);
    // B comes at 5 ms, before the hold time is over, and starts held mode 4. The 50 ms that follow
    // would be enough for "down 1", so its absence shows the cancelled timer.
    wait(5);
    press('B');
    wait(50);
    release('B');
    release(VK_MENU);
    EXPECT_EQ(handler.log, (Log{"down 4", "up 4", "up 1"}));
}

TEST_F(HotkeyFilter, AMenuLetterWithinTheHoldTimeCancelsAltToo)
{
    press(VK_MENU);
    wait(5);
    // Unlike B, W starts nothing of its own in the log, yet it stops the Alt timer just the same.
    // Alt's own up is still reported.
    press('W');
    wait(50);
    release('W');
    release(VK_MENU);
    EXPECT_EQ(handler.log, (Log{"up 1"}));
}

TEST_F(HotkeyFilter, RepeatedSpaceIsSwallowedBracketsRepeat)
{
    // Three downs without an up between them stand for a key held down. Held mode 2 starts once,
    // while 0xDB runs its command on each down, two downs giving two entries.
    press(VK_SPACE);
    press(VK_SPACE);
    press(VK_SPACE);
    release(VK_SPACE);
    press(0xDB);
    press(0xDB);
    release(0xDB);
    EXPECT_EQ(handler.log, (Log{"down 2", "up 2", "run 20", "run 20"}));
    // A one-shot key's up goes on to the window.
    EXPECT_EQ(dispatchedKeys(), (Log{"up 219"}));
}

TEST_F(HotkeyFilter, KeyUpOfAnOrdinaryKeyIsSwallowed)
{
    // Every key up carries the repeat bit: J's down reaches the window, its
    // up does not.
    press('J');
    release('J');
    // 74 is the key code of J; no "up 74" may follow it.
    EXPECT_EQ(dispatchedKeys(), (Log{"down 74"}));
    EXPECT_TRUE(handler.log.empty());
}

TEST_F(HotkeyFilter, OneShotAndCommandKeys)
{
    // Alt is part of the choice: S runs 44 alone and nothing with Alt, while 0x7C runs 18 with Alt
    // and nothing alone.
    struct {
        int key;
        bool alt;
        Log expected;
    } cases[] = {
        {'9', false, {"run 16"}}, {'0', true, {"run 17"}},  {0xDD, true, {"run 23"}},    {0x7C, true, {"run 18"}},
        {0x7C, false, {}},        {'S', false, {"run 44"}}, {VK_TAB, false, {"run 35"}}, {VK_NEXT, false, {"run 34"}},
        {'S', true, {}},
    };
    for (const auto& c : cases) {
        handler.log.clear();
        if (c.alt) {
            press(VK_MENU);
            // Waits past the hold time so that Alt is already in held mode 1 when the key arrives,
            // rather than being cancelled by it.
            wait(25);
        }
        press(c.key);
        release(c.key);
        if (c.alt)
            release(VK_MENU);
        // Drops the entries Alt makes for itself, leaving only what the key under test caused to
        // compare with the expected list.
        Log log;
        for (const std::string& entry : handler.log)
            if (entry != "down 1" && entry != "up 1")
                log.push_back(entry);
        EXPECT_EQ(log, c.expected) << c.key << (c.alt ? " with Alt" : "");
    }
}

TEST_F(HotkeyFilter, EditControlGetsBackspaceDeleteAndOtherKeys)
{
    HWND edit =
        CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, window, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    pump();
    // Handed straight to the filter without the queue. The lParam of 1 is a repeat count of one
    // with the previous-state and release bits clear, so this is a first press.
    MSG message{edit, WM_KEYDOWN, VK_BACK, 1, 0, {0, 0}, 0};
    EXPECT_FALSE(translateHotkeyMessage(&message));
    message.wParam = VK_DELETE;
    EXPECT_FALSE(translateHotkeyMessage(&message));
    // B would start held mode 4; in an edit it is typed.
    message.wParam = 'B';
    EXPECT_FALSE(translateHotkeyMessage(&message));
    message.wParam = 'S';
    EXPECT_FALSE(translateHotkeyMessage(&message));
    EXPECT_TRUE(handler.log.empty());
}

// The main loop's accelerator table maps Delete and BackSpace to the clear
// command: while an edit has the focus it must not see them.
TEST_F(HotkeyFilter, EditKeepsBackspaceAndDeleteFromTheAcceleratorTable)
{
    HWND edit =
        CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, window, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    struct Case {
        HWND focus;
        UINT kind;
        WPARAM key;
        bool kept;
    };
    // Only the downs of Backspace and Delete are kept, and only in the edit. B is not, though the
    // filter also leaves it to the edit, since this check is about the two keys the accelerator
    // table maps.
    const Case cases[] = {
        {edit, WM_KEYDOWN, VK_BACK, true}, {edit, WM_KEYDOWN, VK_DELETE, true},  {edit, WM_KEYDOWN, 'B', false},
        {edit, WM_KEYUP, VK_BACK, false},  {window, WM_KEYDOWN, VK_BACK, false}, {window, WM_KEYDOWN, VK_DELETE, false},
    };
    for (const Case& c : cases) {
        SetFocus(c.focus);
        pump();
        const MSG message{c.focus, c.kind, c.key, 1, 0, {0, 0}, 0};
        EXPECT_EQ(isEditKeptKey(&message), c.kept) << c.key << (c.focus == edit ? " in the edit" : "");
    }
}

TEST_F(HotkeyFilter, ActiveInteractionLetsKeysThrough)
{
    handler.interaction = true;
    MSG message{window, WM_KEYDOWN, 'B', 1, 0, {0, 0}, 0};
    EXPECT_FALSE(translateHotkeyMessage(&message));
    // Held-key ups are still taken, so a mode never sticks.
    message.message = WM_KEYUP;
    // Bit 30 says the key was down before and bit 31 that it is being released, as in a real key
    // up.
    message.lParam = 1 | (1 << 30) | (1u << 31);
    EXPECT_TRUE(translateHotkeyMessage(&message));
    EXPECT_EQ(handler.log, (Log{"up 4"}));
}

TEST_F(HotkeyFilter, EndedHeldModeDecidesWhichKeysPass)
{
    struct {
        int key;
        bool consumed;
    } cases[] = {{'A', false},  {'I', false}, {'N', false}, {VK_F4, false},
                 {0xBF, false}, {'J', true},  {'Z', true},  {'S', true}};
    for (const auto& c : cases) {
        // endHeldMode() clears the flag when asked, so each pass sets it again.
        handler.heldModeEnds = true;
        MSG message{window, WM_KEYDOWN, WPARAM(c.key), 1, 0, {0, 0}, 0};
        EXPECT_EQ(translateHotkeyMessage(&message), c.consumed) << c.key;
    }
    // S is consumed here without its usual "run 44": the key that ends a held mode does not also
    // run a command.
    EXPECT_TRUE(handler.log.empty());
}

TEST_F(HotkeyFilter, RegisteredAcceleratorsTranslateBeforeHotkeys)
{
    // FVIRTKEY alone matches the virtual key S with no modifier held, the same key that gives "run
    // 44" when no accelerator is registered.
    ACCEL entry{FVIRTKEY, 'S', 4242};
    HACCEL table = CreateAcceleratorTableW(&entry, 1);
    acceleratorRegistry().push_back({window, table});
    press('S');
    // The registry outlives this test, so the entry goes before its table is destroyed; otherwise
    // a later key would be translated with a dead handle.
    acceleratorRegistry().clear();
    DestroyAcceleratorTable(table);
    EXPECT_TRUE(handler.log.empty());
    EXPECT_EQ(spy.count(WM_COMMAND, window), 1);
}

TEST_F(HotkeyFilter, OtherMessagesAndNoHandlerPass)
{
    MSG message{window, WM_CHAR, 'b', 1, 0, {0, 0}, 0};
    // A character message is not a key down or up, so it passes even with a handler installed.
    // With the handler removed, a key down passes as well.
    EXPECT_FALSE(translateHotkeyMessage(&message));
    ZnWinHotkeyHandler::install(nullptr);
    message.message = WM_KEYDOWN;
    EXPECT_FALSE(translateHotkeyMessage(&message));
}

TEST(HotkeyCommands, CommandIdsMapToOneShotTypes)
{
    LoggingHandler handler;
    // Six ids give four runs: an id without a one-shot type is passed over and leaves no entry.
    // The handler is called directly, so it need not be installed.
    for (int id : {33127, 33136, 33182, 33191, 33131, 33001})
        handler.commandToHotkey(id);
    EXPECT_EQ(handler.log, (Log{"run 44", "run 31", "run 43", "run 37"}));
}

}  // namespace

// Escape, Return and Tab in a dialog cancel, confirm and move in it; outside
// one they are the main window's commands.
TEST_F(HotkeyFilter, DialogKeysInADialogAreTheDialogs)
{
    const w32::detail::DialogTemplate palette = w32::detail::modalDialogFrame(u"Palette", RECT{0, 0, 80, 40});
    HWND dialog = w32::detail::createDialogFromTemplate(nullptr, palette, window, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    // The same keys sent to the main window are commands, Tab for one being "run 35", so it is the
    // window the message is for that decides here.
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN), WPARAM(VK_TAB)}) {
        MSG inDialog{dialog, WM_KEYDOWN, key, 1, 0, {0, 0}, 0};
        EXPECT_FALSE(translateHotkeyMessage(&inDialog)) << key;
    }
    EXPECT_TRUE(handler.log.empty());
    // The dialog is still open, which shows that its mere existence does not hand Escape over:
    // sent to the main window, the key is taken.
    MSG inWindow{window, WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}, 0};
    EXPECT_TRUE(translateHotkeyMessage(&inWindow));
    DestroyWindow(dialog);
}
