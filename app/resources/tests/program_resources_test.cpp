// The program's menu bar and accelerator table as the main frame loads them.
#include "platform/w32/w32.h"

#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

const LPCWSTR kMainMenu = MAKEINTRESOURCEW(1001);
const char16_t kAccelerators[] = u"IDR_SKETCH_MENU_ACCEL";
constexpr int kF1 = 0x70;

// Every command id under a menu, sub-menus included.
void collectCommands(HMENU menu, std::set<UINT>* ids)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (const HMENU sub = GetSubMenu(menu, i))
            collectCommands(sub, ids);
        else if (GetMenuItemID(menu, i) != 0)
            ids->insert(GetMenuItemID(menu, i));
    }
}

std::u16string textOf(HMENU menu, UINT command)
{
    char16_t buffer[96] = {};
    GetMenuStringW(menu, command, buffer, 96, MF_BYCOMMAND);
    return buffer;
}

}  // namespace

TEST(ProgramResources, MainMenuHoldsTheCommandsWithTheirTextsAndKeys)
{
    const HMENU menu = LoadMenuW(nullptr, kMainMenu);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(6, GetMenuItemCount(menu));
    std::set<UINT> ids;
    collectCommands(menu, &ids);
    for (UINT id : ids) {
        EXPECT_GE(id, 33001u);
        EXPECT_LE(id, 33202u);
    }
    EXPECT_EQ(u"&New\tCtrl+N", textOf(menu, 33001));
    EXPECT_EQ(u"Save &As...\tCtrl+Shift+S", textOf(menu, 33004));
    EXPECT_EQ(u"Pre&ferences...\tCtrl+,", textOf(menu, 33015));
    EXPECT_EQ(u"Quillmarch Plenum &Help\tF1", textOf(menu, 33016));
    EXPECT_EQ(u"Clear Recent", textOf(menu, 33165));
    EXPECT_EQ(u"Brightness/Contrast", textOf(menu, 33170));
    EXPECT_EQ(u"&About Quillmarch Plenum", textOf(menu, 33018));
    // Commands that the main window adds itself are not in the resource.
    for (UINT added : {33185u, 33187u, 33198u, 33199u, 33200u, 33201u, 33202u})
        EXPECT_EQ(0u, ids.count(added)) << added;
    DestroyMenu(menu);
}

TEST(ProgramResources, AcceleratorsSendTheirCommands)
{
    Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32test::runUntilIdle();
    const HACCEL table = LoadAcceleratorsW(nullptr, kAccelerators);
    ASSERT_NE(nullptr, table);

    struct Case {
        std::vector<int> modifiers;
        int key;
        WPARAM command;
    };
    const Case cases[] = {
        {{VK_CONTROL}, 'N', 33001}, {{VK_CONTROL}, 'S', 33003}, {{VK_CONTROL, VK_SHIFT}, 'S', 33004},
        {{VK_CONTROL}, 188, 33015}, {{}, VK_DELETE, 33013},     {{}, VK_BACK, 33013},
        {{}, kF1, 33016},           {{VK_CONTROL}, 'D', 33137}, {{VK_CONTROL, VK_MENU}, '0', 33130},
        {{VK_CONTROL}, 'E', 33136},
    };
    for (const Case& c : cases) {
        spy.clear();
        for (int m : c.modifiers)
            w32test::pressKey(m);
        w32test::pressKey(c.key);
        w32test::releaseKey(c.key);
        for (auto m = c.modifiers.rbegin(); m != c.modifiers.rend(); ++m)
            w32test::releaseKey(*m);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!TranslateAcceleratorW(w, table, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        std::vector<WPARAM> sent;
        for (const w32test::SpiedMessage& m : spy.log())
            if (m.message == WM_COMMAND)
                sent.push_back(m.wParam);
        EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(static_cast<int>(c.command), 1)}), sent) << c.key;
    }
    DestroyWindow(w);
}

TEST(ProgramResources, FrameWithTheMenuChoosesByKeyboard)
{
    Spy spy;
    const HWND w = CreateWindowExW(0, spy.className(), u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                   LoadMenuW(nullptr, kMainMenu), nullptr, nullptr);
    ASSERT_NE(nullptr, w);
    w32test::runUntilIdle();
    spy.clear();
    // Alt, E, Down, Enter: the Edit menu's second item.
    for (auto [vk, text] : std::vector<std::pair<int, const char16_t*>>{
             {VK_MENU, nullptr}, {'E', u"e"}, {VK_DOWN, nullptr}, {VK_RETURN, nullptr}}) {
        w32test::pressKey(vk, text);
        w32test::releaseKey(vk);
    }
    w32test::runUntilIdle();
    std::vector<WPARAM> sent;
    for (const w32test::SpiedMessage& m : spy.log())
        if (m.message == WM_COMMAND)
            sent.push_back(m.wParam);
    EXPECT_EQ((std::vector<WPARAM>{33009}), sent);
    DestroyWindow(w);
}
