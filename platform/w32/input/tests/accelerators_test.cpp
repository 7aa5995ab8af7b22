/*
 * Tests accelerator tables from key press to WM_COMMAND: keys are injected, a message loop offers
 * each message to the table, and the commands the spy logged are compared. The first test covers
 * modifier matching and the end of a loaded table, the second the refusals and the flags a created
 * entry keeps.
 */
#include "platform/w32/input/accelerators.h"

#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// A message loop that offers every message to the table first.
void runWithAccelerators(HWND hwnd, HACCEL table)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message the table took must not be dispatched as well, or the key would act twice.
        if (TranslateAcceleratorW(hwnd, table, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The whole chord is pressed and released before the loop runs, so the table has to match the
// modifiers as they were at the key's own event.
std::vector<WPARAM> commandsAfter(Spy& spy, HWND hwnd, HACCEL table, const std::vector<int>& modifiers, int key,
                                  const char16_t* text = nullptr)
{
    spy.clear();
    for (int modifier : modifiers)
        w32test::pressKey(modifier);
    w32test::pressKey(key, text);
    w32test::releaseKey(key);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        w32test::releaseKey(*m);
    runWithAccelerators(hwnd, table);
    std::vector<WPARAM> commands;
    for (const w32test::SpiedMessage& m : spy.log())
        if (m.message == WM_COMMAND)
            commands.push_back(m.wParam);
    return commands;
}

}  // namespace

TEST(Accelerators, KeysWithExactModifiersSendTheirCommandFromAnAcceleratorMessage)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    const HACCEL table = LoadAcceleratorsW(nullptr, u"TEST_ACCEL");
    ASSERT_NE(table, nullptr);
    // A null destination asks for the number of entries.
    EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 5);

    struct Case {
        std::vector<int> modifiers;
        int key;
        std::vector<WPARAM> commands;
    };
    // The high word 1 marks a command from an accelerator: MAKEWPARAM(100, 1) is 0x10064.
    const Case cases[] = {
        {{VK_CONTROL}, 'N', {MAKEWPARAM(100, 1)}},
        {{VK_CONTROL, VK_SHIFT}, 'S', {MAKEWPARAM(104, 1)}},
        {{VK_CONTROL}, 'S', {}},  // Shift missing
        {{VK_CONTROL}, 188, {MAKEWPARAM(105, 1)}},
        {{VK_CONTROL, VK_MENU}, '0', {MAKEWPARAM(106, 1)}},
        {{VK_CONTROL, VK_SHIFT}, 'N', {}},  // Shift too many
        {{}, 'N', {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandsAfter(spy, w, table, c.modifiers, c.key), c.commands) << c.key;
    // This press carries text, so TranslateMessage can post a WM_CHAR, which the loop offers to
    // the table in turn.
    EXPECT_EQ(commandsAfter(spy, w, table, {}, 'Q', u"q"), std::vector<WPARAM>{MAKEWPARAM(107, 1)});

    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    // The same chord gave command 100 while the table existed.
    EXPECT_EQ(commandsAfter(spy, w, table, {VK_CONTROL}, 'N'), std::vector<WPARAM>{});
}

TEST(Accelerators, MissingTableOrEntriesGiveNoTable)
{
    EXPECT_EQ(LoadAcceleratorsW(nullptr, u"NO_SUCH_TABLE"), nullptr);
    EXPECT_EQ(CreateAcceleratorTableW(nullptr, 3), nullptr);
    // The 0x80 bit set beside the flags must be absent from the copy read back.
    const ACCEL one{FVIRTKEY | FCONTROL | 0x80, 'X', 9};
    const HACCEL table = CreateAcceleratorTableW(&one, 1);
    ACCEL copy{};
    ASSERT_EQ(CopyAcceleratorTableW(table, &copy, 1), 1);
    EXPECT_EQ(copy.fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(copy.cmd, 9);
    DestroyAcceleratorTable(table);
}
