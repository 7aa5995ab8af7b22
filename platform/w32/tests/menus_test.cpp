/*
 * Checks the menu functions at three levels: menus as data (items, states, sub-menus and
 * ownership), menus loaded from resources, and menus in use on a window. Most tests share the tree
 * that fileMenu builds, with commands 100 to 103. Where a window is involved, a Spy logs its
 * messages, and runUntilIdle must run before posted commands can be seen in the log. Ownership
 * decides the clean-up: a sub-menu goes with its parent unless it was removed first.
 */
#include "platform/w32/menus.h"

#include "platform/w32/w32test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// Reads up to 63 characters and a NUL. The zeroed buffer makes a failed call come back as empty
// text.
std::u16string itemText(HMENU menu, UINT position)
{
    char16_t buffer[64] = {};
    GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
    return buffer;
}

// File (New, Open, separator, Recent > None), Help: as a program builds it.
HMENU fileMenu()
{
    // Positions in File are 0 New, 1 Open, 2 separator and 3 Recent. With MF_POPUP the command
    // argument carries the sub-menu's handle, and the new parent owns it, so destroying the bar
    // destroys all three menus.
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    const HMENU recent = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, 102, u"None");
    AppendMenuW(file, MF_STRING, 100, u"&New\tCtrl+N");
    AppendMenuW(file, MF_STRING | MF_GRAYED, 101, u"&Open...");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"&Recent");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    AppendMenuW(bar, MF_STRING, 103, u"&Help");
    return bar;
}

// Keeps the whole wParam, so comparing with 102 also shows that the high word is 0, as it is for
// menu commands.
std::vector<WPARAM> commands(const Spy& spy)
{
    std::vector<WPARAM> found;
    for (const w32test::SpiedMessage& m : spy.log())
        if (m.message == WM_COMMAND)
            found.push_back(m.wParam);
    return found;
}

}  // namespace

TEST(Menus, ItemsAreFoundByPositionOrByCommandInSubMenus)
{
    const HMENU bar = fileMenu();
    ASSERT_EQ(2, GetMenuItemCount(bar));
    const HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(nullptr, file);
    // An item that opens a sub-menu has no command and answers -1, the same as a position past the
    // end.
    EXPECT_EQ(UINT(-1), GetMenuItemID(bar, 0));
    EXPECT_EQ(103u, GetMenuItemID(bar, 1));
    EXPECT_EQ(0u, GetMenuItemID(file, 2));  // the separator
    EXPECT_EQ(UINT(-1), GetMenuItemID(file, 9));
    EXPECT_EQ(u"&New\tCtrl+N", itemText(file, 0));

    // By command, the whole tree answers; the previous state comes back.
    EXPECT_EQ(DWORD(MF_UNCHECKED), CheckMenuItem(bar, 102, MF_BYCOMMAND | MF_CHECKED));
    // This call returns what the line before it set, and clears the check again.
    EXPECT_EQ(DWORD(MF_CHECKED), CheckMenuItem(bar, 102, MF_BYCOMMAND | MF_UNCHECKED));
    // Open was built grayed, so that is the previous state returned here.
    EXPECT_EQ(BOOL(MF_GRAYED), EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_ENABLED));
    EXPECT_EQ(BOOL(MF_ENABLED), EnableMenuItem(file, 0, MF_BYPOSITION | MF_GRAYED));
    // The line above grayed New by its position in File; here the same item is found from the bar
    // by its command.
    EXPECT_EQ(UINT(MF_GRAYED), GetMenuState(bar, 100, MF_BYCOMMAND));
    // -1 tells a missing item apart from a previous state of 0.
    EXPECT_EQ(DWORD(-1), CheckMenuItem(bar, 999, MF_BYCOMMAND));
    EXPECT_EQ(-1, EnableMenuItem(bar, 999, MF_BYCOMMAND));

    // Inserted before the item with command 100; replaced in place.
    ASSERT_TRUE(InsertMenuW(bar, 100, MF_BYCOMMAND | MF_STRING, 104, u"First"));
    // The insert was asked of the bar but landed in File, where command 100 lives; New has moved
    // to position 1.
    EXPECT_EQ(104u, GetMenuItemID(file, 0));
    ASSERT_TRUE(ModifyMenuW(file, 0, MF_BYPOSITION | MF_STRING, 105, u"Changed"));
    EXPECT_EQ(105u, GetMenuItemID(file, 0));
    EXPECT_EQ(u"Changed", itemText(file, 0));
    EXPECT_TRUE(DestroyMenu(bar));
    // Destroying the bar reached down to File, though no call named it.
    EXPECT_FALSE(IsMenu(file));
}

TEST(Menus, DeleteDestroysTheSubMenuAndRemoveHandsItBack)
{
    const HMENU bar = fileMenu();
    const HMENU file = GetSubMenu(bar, 0);
    const HMENU recent = GetSubMenu(file, 3);
    // Removing detaches Recent and leaves it alive. It no longer belongs to File, so the test has
    // to destroy it itself below.
    ASSERT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    EXPECT_EQ(3, GetMenuItemCount(file));
    ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(1, GetMenuItemCount(bar));
    // Neither a position past the end nor an unknown command may remove anything.
    EXPECT_FALSE(DeleteMenu(bar, 5, MF_BYPOSITION));
    EXPECT_FALSE(RemoveMenu(bar, 555, MF_BYCOMMAND));
    DestroyMenu(recent);
    DestroyMenu(bar);
    // A destroyed handle is refused: the count is -1, not 0 as for an empty menu.
    EXPECT_EQ(-1, GetMenuItemCount(bar));
    EXPECT_FALSE(AppendMenuW(bar, MF_STRING, 1, u"x"));
}

TEST(Menus, ItemInfoSetsAndReadsEachPart)
{
    const HMENU menu = CreatePopupMenu();
    const HMENU sub = CreatePopupMenu();
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA;
    info.wID = 7;
    info.fState = MFS_CHECKED;
    info.dwItemData = 42;
    // dwTypeData is a pointer to writable text, so the string needs an array and not a literal.
    char16_t text[] = u"Seven";
    info.dwTypeData = text;
    ASSERT_TRUE(InsertMenuItemW(menu, 0, TRUE, &info));
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    separator.fType = MFT_SEPARATOR;
    // Inserted at position 0 again, this pushes Seven down to position 1, which is why More goes
    // in at 2 and the later read by position uses 1.
    ASSERT_TRUE(InsertMenuItemW(menu, 0, TRUE, &separator));
    MENUITEMINFOW popup{};
    popup.cbSize = sizeof popup;
    popup.fMask = MIIM_SUBMENU | MIIM_STRING;
    popup.hSubMenu = sub;
    char16_t more[] = u"More";
    popup.dwTypeData = more;
    ASSERT_TRUE(InsertMenuItemW(menu, 2, TRUE, &popup));
    EXPECT_EQ(sub, GetSubMenu(menu, 2));

    // Text cut at the buffer with a NUL; a null buffer asks for the length.
    MENUITEMINFOW read{};
    read.cbSize = sizeof read;
    read.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_FTYPE;
    // Filled with x so that a missing NUL would show in the comparison.
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    read.dwTypeData = small;
    // On input cch is the buffer size including the NUL, on output the characters copied: 4 goes
    // in, "Sev" and 3 come back.
    read.cch = 4;
    // FALSE makes the 7 a command; the TRUE calls further down take a position.
    ASSERT_TRUE(GetMenuItemInfoW(menu, 7, FALSE, &read));
    EXPECT_EQ(std::u16string(u"Sev"), std::u16string(small));
    EXPECT_EQ(3u, read.cch);
    EXPECT_EQ(7u, read.wID);
    EXPECT_EQ(UINT(MFS_CHECKED), read.fState);
    EXPECT_EQ(42u, read.dwItemData);
    // With no buffer nothing is copied, and cch reports the full length of "Seven", 5.
    read.dwTypeData = nullptr;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 1, TRUE, &read));
    EXPECT_EQ(5u, read.cch);
    read.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &read));
    EXPECT_EQ(UINT(MFT_SEPARATOR), read.fType);
    EXPECT_FALSE(GetMenuItemInfoW(menu, 9, TRUE, &read));
    DestroyMenu(menu);
}

TEST(Menus, LoadedFromTheDescriptions)
{
    const HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(300));
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(2, GetMenuItemCount(bar));
    EXPECT_EQ(u"&File", itemText(bar, 0));
    const HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(4, GetMenuItemCount(file));
    EXPECT_EQ(u"&New\tCtrl+N", itemText(file, 0));
    // Masked, because this check concerns the grayed bit alone; the separator below is compared
    // with its whole state.
    EXPECT_EQ(UINT(MF_GRAYED), GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(UINT(MF_SEPARATOR), GetMenuState(file, 2, MF_BYPOSITION));
    EXPECT_EQ(UINT(MF_CHECKED), GetMenuState(bar, 102, MF_BYCOMMAND));
    EXPECT_EQ(103u, GetMenuItemID(bar, 1));
    DestroyMenu(bar);
    // An identifier with no menu behind it gives null rather than an empty menu.
    EXPECT_EQ(nullptr, LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(301)));

    // The same template through memory: read within its resource only.
    const HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(300), RT_MENU);
    // LockResource returns a pointer into the loaded module, so there is nothing to free.
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, resource)));
    const HMENU again = LoadMenuIndirectW(bytes);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(2, GetMenuItemCount(again));
    DestroyMenu(again);
    // Starting near its end, the reader runs out of the resource and refuses.
    EXPECT_EQ(nullptr, LoadMenuIndirectW(bytes + SizeofResource(nullptr, resource) - 4));
}

TEST(Menus, TrackedPopupSendsItsChoice)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Delivers what creating the window left in the queue, so it can't mix with the messages under
    // test.
    w32test::runUntilIdle();
    const HMENU bar = fileMenu();
    const HMENU file = GetSubMenu(bar, 0);
    const HMENU recent = GetSubMenu(file, 3);

    w32test::chooseFromPopupMenus([](HMENU) { return 102u; });
    spy.clear();
    // With TPM_RETURNCMD the command is the return value and no WM_COMMAND may follow. Command 102
    // sits in Recent, so two menus open on the way: File, then Recent.
    EXPECT_EQ(102, TrackPopupMenuEx(file, TPM_RETURNCMD, 10, 10, w, nullptr));
    EXPECT_EQ((std::vector<UINT>{WM_INITMENUPOPUP, WM_INITMENUPOPUP}),
              spy.messagesAmong({WM_INITMENUPOPUP, WM_COMMAND}));
    // WM_INITMENUPOPUP carries the menu's handle in wParam. The index counts the full log, not the
    // filtered one, so an extra message before Recent opens would shift this check.
    EXPECT_EQ(reinterpret_cast<WPARAM>(recent), spy.log()[2].wParam);
    w32test::runUntilIdle();
    EXPECT_TRUE(commands(spy).empty());

    spy.clear();
    // Without TPM_RETURNCMD the result just says that something was chosen, and the command
    // arrives as a message once the queue runs. TPM_NONOTIFY silences the WM_INITMENUPOPUP
    // messages but not the command.
    EXPECT_TRUE(TrackPopupMenu(file, TPM_NONOTIFY, 10, 10, 0, w, nullptr));
    w32test::runUntilIdle();
    EXPECT_EQ((std::vector<WPARAM>{102}), commands(spy));
    EXPECT_EQ(0, spy.count(WM_INITMENUPOPUP));

    // A grayed item, a command that is not there, and a dismissed menu send nothing.
    for (UINT choice : {101u, 555u, 0u}) {
        // The choice is captured by value because the chooser is stored and called later.
        w32test::chooseFromPopupMenus([choice](HMENU) { return choice; });
        spy.clear();
        EXPECT_FALSE(TrackPopupMenuEx(file, 0, 0, 0, w, nullptr)) << choice;
        w32test::runUntilIdle();
        EXPECT_TRUE(commands(spy).empty()) << choice;
    }
    // Without a chooser the menu waits for the user, who dismisses it.
    w32test::chooseFromPopupMenus(nullptr);
    // The key has to be queued first: the tracking call below runs its own loop and does not
    // return until the menu is dismissed.
    w32test::pressKey(VK_ESCAPE);
    EXPECT_EQ(0, TrackPopupMenuEx(file, TPM_RETURNCMD, 0, 0, w, nullptr));
    DestroyMenu(bar);
    DestroyWindow(w);
}

TEST(Menus, MenuBarBelongsToItsWindowAndSendsCommands)
{
    Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    EXPECT_EQ(nullptr, GetMenu(w));
    const HMENU bar = fileMenu();
    ASSERT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(bar, GetMenu(w));
    EXPECT_TRUE(DrawMenuBar(w));
    w32test::runUntilIdle();

    spy.clear();
    EXPECT_TRUE(w32test::pickFromMenuBar(w, 100));
    w32test::runUntilIdle();
    // New lies directly in File, so a single pop-up opens between WM_INITMENU and the command.
    EXPECT_EQ((std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
              spy.messagesAmong({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
    EXPECT_EQ((std::vector<WPARAM>{100}), commands(spy));

    spy.clear();
    // Open is grayed, so the walk yields no command and nothing is posted.
    EXPECT_FALSE(w32test::pickFromMenuBar(w, 101));
    w32test::runUntilIdle();
    EXPECT_TRUE(commands(spy).empty());
    // Detached first, since a window destroys the menu it still has; the bar is then the test's
    // own to destroy. DrawMenuBar now has nothing to draw and fails.
    ASSERT_TRUE(SetMenu(w, nullptr));
    EXPECT_FALSE(DrawMenuBar(w));
    DestroyMenu(bar);
    DestroyWindow(w);
}
