/*
 * Exercises the menu calls at two levels: the menu data itself (lookup, state, insertion, removal,
 * loading), then bars and pop-ups driven by choosers, injected keys and clicks. A test builds a
 * menu with fileMenu or sampleBar, ties it to a window made through a Spy, and compares the
 * messages the Spy logged with the expected ones. Input for a tracked pop-up is injected before
 * the tracking call, because that call does not return until the menu closes. A chosen command is
 * posted, so runUntilIdle has to run before the log is checked for WM_COMMAND, and spy.clear keeps
 * one step's messages out of the next.
 */
#include "platform/w32/menus/menus.h"

#include "platform/w32/core/headless_backend.h"
#include "platform/w32/menus/menu_tracking.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

std::u16string itemText(HMENU menu, UINT position)
{
    // Zeroed, so a lookup that writes nothing reads as an empty text. There is room for 63 units
    // and the terminator.
    char16_t buffer[64] = {};
    GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
    return buffer;
}

// File (New, Open, separator, Recent > None), Help: as a program builds it.
HMENU fileMenu()
{
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    const HMENU recent = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, 102, u"None");
    AppendMenuW(file, MF_STRING, 100, u"&New\tCtrl+N");
    AppendMenuW(file, MF_STRING | MF_GRAYED, 101, u"&Open...");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the id argument carries the sub-menu's handle, hence the cast. The sub-menu
    // then belongs to this menu and is destroyed along with it.
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"&Recent");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    AppendMenuW(bar, MF_STRING, 103, u"&Help");
    return bar;
}

// Returns the wParam of each WM_COMMAND in the order logged. A menu command has a zero high word,
// so the value equals the item's id, and comparing the whole vector checks count and order as
// well.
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
    // An item that opens a sub-menu has no command id and answers -1, the same answer as for
    // position 9, which is past the end.
    EXPECT_EQ(UINT(-1), GetMenuItemID(bar, 0));
    EXPECT_EQ(103u, GetMenuItemID(bar, 1));
    EXPECT_EQ(0u, GetMenuItemID(file, 2));  // the separator
    EXPECT_EQ(UINT(-1), GetMenuItemID(file, 9));
    EXPECT_EQ(u"&New\tCtrl+N", itemText(file, 0));

    // By command, the whole tree answers; the previous state comes back.
    EXPECT_EQ(DWORD(MF_UNCHECKED), CheckMenuItem(bar, 102, MF_BYCOMMAND | MF_CHECKED));
    // The return value is the state before the call, so this one has to report the check mark that
    // the previous call set.
    EXPECT_EQ(DWORD(MF_CHECKED), CheckMenuItem(bar, 102, MF_BYCOMMAND | MF_UNCHECKED));
    EXPECT_EQ(BOOL(MF_GRAYED), EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_ENABLED));
    // A position counts within the given menu alone, so this call names File itself. Its item 0 is
    // command 100, which the next line finds again through the bar.
    EXPECT_EQ(BOOL(MF_ENABLED), EnableMenuItem(file, 0, MF_BYPOSITION | MF_GRAYED));
    EXPECT_EQ(UINT(MF_GRAYED), GetMenuState(bar, 100, MF_BYCOMMAND));
    // An unknown command gives -1, which stays distinct from MF_UNCHECKED and MF_ENABLED because
    // both of those are 0.
    EXPECT_EQ(DWORD(-1), CheckMenuItem(bar, 999, MF_BYCOMMAND));
    EXPECT_EQ(-1, EnableMenuItem(bar, 999, MF_BYCOMMAND));

    // Inserted before the item with command 100; replaced in place.
    ASSERT_TRUE(InsertMenuW(bar, 100, MF_BYCOMMAND | MF_STRING, 104, u"First"));
    // The new item landed in File, the menu that holds command 100, although the call was made on
    // the bar.
    EXPECT_EQ(104u, GetMenuItemID(file, 0));
    ASSERT_TRUE(ModifyMenuW(file, 0, MF_BYPOSITION | MF_STRING, 105, u"Changed"));
    EXPECT_EQ(105u, GetMenuItemID(file, 0));
    EXPECT_EQ(u"Changed", itemText(file, 0));
    EXPECT_TRUE(DestroyMenu(bar));
    // Destroying the bar takes its sub-menus with it, so the handle of File is dead too.
    EXPECT_FALSE(IsMenu(file));
}

TEST(Menus, DeleteDestroysTheSubMenuAndRemoveHandsItBack)
{
    const HMENU bar = fileMenu();
    const HMENU file = GetSubMenu(bar, 0);
    const HMENU recent = GetSubMenu(file, 3);
    // Removing takes Recent out of File but leaves the menu alive, and File drops from four items
    // to three.
    ASSERT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    EXPECT_EQ(3, GetMenuItemCount(file));
    // Deleting destroys the pop-up behind the item. Recent was detached before this, so it is not
    // caught up in it.
    ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(1, GetMenuItemCount(bar));
    // One item is left, so position 5 is out of range. The next line does the same with a command
    // that does not exist.
    EXPECT_FALSE(DeleteMenu(bar, 5, MF_BYPOSITION));
    EXPECT_FALSE(RemoveMenu(bar, 555, MF_BYCOMMAND));
    // Recent no longer hangs under the bar, so it needs a destroy call of its own.
    DestroyMenu(recent);
    DestroyMenu(bar);
    EXPECT_EQ(-1, GetMenuItemCount(bar));
    EXPECT_FALSE(AppendMenuW(bar, MF_STRING, 1, u"x"));
}

TEST(Menus, ItemInfoSetsAndReadsEachPart)
{
    const HMENU menu = CreatePopupMenu();
    const HMENU sub = CreatePopupMenu();
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    // The mask says which fields the call looks at. A field that is filled in but not named here
    // would be ignored.
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA;
    info.wID = 7;
    info.fState = MFS_CHECKED;
    info.dwItemData = 42;
    // dwTypeData points to non-const text, so a local array is used where a literal would not
    // convert.
    char16_t text[] = u"Seven";
    info.dwTypeData = text;
    ASSERT_TRUE(InsertMenuItemW(menu, 0, TRUE, &info));
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    separator.fType = MFT_SEPARATOR;
    // Position 0 again, so the separator pushes Seven to position 1. The pop-up then goes in at 2,
    // which equals the item count and therefore appends.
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
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    read.dwTypeData = small;
    // On input cch is the buffer size including the NUL, on output the number of units copied.
    // Room for 4 gives "Sev" and a count of 3.
    read.cch = 4;
    // FALSE makes the 7 a command id; the calls below pass TRUE and give positions.
    ASSERT_TRUE(GetMenuItemInfoW(menu, 7, FALSE, &read));
    EXPECT_EQ(std::u16string(u"Sev"), std::u16string(small));
    EXPECT_EQ(3u, read.cch);
    EXPECT_EQ(7u, read.wID);
    EXPECT_EQ(UINT(MFS_CHECKED), read.fState);
    EXPECT_EQ(42u, read.dwItemData);
    read.dwTypeData = nullptr;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 1, TRUE, &read));
    // The full length of "Seven" without its NUL, not the 3 left in cch by the read above.
    EXPECT_EQ(5u, read.cch);
    read.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &read));
    EXPECT_EQ(UINT(MFT_SEPARATOR), read.fType);
    EXPECT_FALSE(GetMenuItemInfoW(menu, 9, TRUE, &read));
    DestroyMenu(menu);
}

TEST(Menus, LoadedFromTheDescriptions)
{
    // Menu 300 sits in the module's own resources and has the same outline as fileMenu: two items
    // on the bar, four in File.
    const HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(300));
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(2, GetMenuItemCount(bar));
    EXPECT_EQ(u"&File", itemText(bar, 0));
    const HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(4, GetMenuItemCount(file));
    EXPECT_EQ(u"&New\tCtrl+N", itemText(file, 0));
    // Masked, so that other state bits of the item do not matter to this check.
    EXPECT_EQ(UINT(MF_GRAYED), GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(UINT(MF_SEPARATOR), GetMenuState(file, 2, MF_BYPOSITION));
    EXPECT_EQ(UINT(MF_CHECKED), GetMenuState(bar, 102, MF_BYCOMMAND));
    EXPECT_EQ(103u, GetMenuItemID(bar, 1));
    DestroyMenu(bar);
    EXPECT_EQ(nullptr, LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(301)));

    // The same template through memory: read within its resource only.
    const HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(300), RT_MENU);
    // LockResource yields a pointer into the loaded module, so there is nothing to free
    // afterwards.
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
    // Handles what creating the window left in the queue before the test starts.
    w32test::runUntilIdle();
    const HMENU bar = fileMenu();
    const HMENU file = GetSubMenu(bar, 0);
    const HMENU recent = GetSubMenu(file, 3);

    // The chooser stands in for the user and answers 102 for whichever pop-up is tracked. It stays
    // in force until it is replaced, so the second tracking call below uses it as well.
    w32test::chooseFromPopupMenus([](HMENU) { return 102u; });
    spy.clear();
    EXPECT_EQ(102, TrackPopupMenuEx(file, TPM_RETURNCMD, 10, 10, w, nullptr));
    // Item 102 lies in Recent, so two pop-ups are announced: File, then Recent.
    EXPECT_EQ((std::vector<UINT>{WM_INITMENUPOPUP, WM_INITMENUPOPUP}),
              spy.messagesAmong({WM_INITMENUPOPUP, WM_COMMAND}));
    // The wParam of WM_INITMENUPOPUP is the menu about to open. The index counts the whole log, so
    // another message sent earlier would shift it.
    EXPECT_EQ(reinterpret_cast<WPARAM>(recent), spy.log()[2].wParam);
    w32test::runUntilIdle();
    // TPM_RETURNCMD hands the choice back as the return value, and no WM_COMMAND is posted.
    EXPECT_TRUE(commands(spy).empty());

    spy.clear();
    // TPM_NONOTIFY silences the messages about opening, but the command itself still arrives.
    EXPECT_TRUE(TrackPopupMenu(file, TPM_NONOTIFY, 10, 10, 0, w, nullptr));
    w32test::runUntilIdle();
    EXPECT_EQ((std::vector<WPARAM>{102}), commands(spy));
    EXPECT_EQ(0, spy.count(WM_INITMENUPOPUP));

    // A grayed item, a command that is not there, and a dismissed menu send nothing.
    for (UINT choice : {101u, 555u, 0u}) {
        // The choice is captured by value because the chooser is called later, from within the
        // tracking call.
        w32test::chooseFromPopupMenus([choice](HMENU) { return choice; });
        spy.clear();
        EXPECT_FALSE(TrackPopupMenuEx(file, 0, 0, 0, w, nullptr)) << choice;
        w32test::runUntilIdle();
        EXPECT_TRUE(commands(spy).empty()) << choice;
    }
    // Without a chooser the menu waits for the user, who dismisses it.
    w32test::chooseFromPopupMenus(nullptr);
    // Injected first, since the next call blocks until the menu is dismissed.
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
    // The bar is announced first, then the pop-up under it, and the command comes last because it
    // is posted.
    EXPECT_EQ((std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
              spy.messagesAmong({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
    EXPECT_EQ((std::vector<WPARAM>{100}), commands(spy));

    spy.clear();
    // Item 101 is grayed, so picking it reports failure and no command follows.
    EXPECT_FALSE(w32test::pickFromMenuBar(w, 101));
    w32test::runUntilIdle();
    EXPECT_TRUE(commands(spy).empty());
    // Taking the bar off the window hands it back to the test, which then destroys it itself. Left
    // attached, it would go with the window.
    ASSERT_TRUE(SetMenu(w, nullptr));
    EXPECT_FALSE(DrawMenuBar(w));
    DestroyMenu(bar);
    DestroyWindow(w);
}

// The menu bar and pop-up menus driven as a user would: injected keys and
// mouse clicks through the headless back end.

namespace {

// No id is 0, because TPM_RETURNCMD returns 0 for a menu closed without a choice.
constexpr UINT kNew = 100, kOpen = 101, kExit = 102, kUndo = 200, kRedo = 201, kRecentNone = 300;

// File (New, Open, separator, Recent > None, Exit), Edit (Undo grayed, Redo).
HMENU sampleBar()
{
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    const HMENU recent = CreatePopupMenu();
    const HMENU edit = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, kRecentNone, u"&None");
    // The positions in File are New 0, Open 1, separator 2, Recent 3 and Exit 4. The key and mouse
    // steps below count on this order.
    AppendMenuW(file, MF_STRING, kNew, u"&New\tCtrl+N");
    AppendMenuW(file, MF_STRING, kOpen, u"&Open...\tCtrl+O");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"&Recent");
    AppendMenuW(file, MF_STRING, kExit, u"E&xit");
    // Undo is the first item of Edit and grayed. The cases about disabled items depend on both.
    AppendMenuW(edit, MF_STRING | MF_GRAYED, kUndo, u"&Undo\tCtrl+Z");
    AppendMenuW(edit, MF_STRING | MF_CHECKED, kRedo, u"&Redo\tCtrl+Y");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"&Edit");
    return bar;
}

// A key stroke: press with its text, release.
struct Stroke {
    int vk;
    // Stays null for keys that type no character, such as the arrows, Escape or Alt.
    const char16_t* text = nullptr;
};

// Injects the strokes without waiting for an effect; they are handled when a message loop runs.
// Each key is released before the next goes down, so Alt in a list is a tap that enters the bar,
// not a held chord.
void type(const std::vector<Stroke>& strokes)
{
    for (const Stroke& s : strokes) {
        w32test::pressKey(s.vk, s.text);
        w32test::releaseKey(s.vk);
    }
}

// Gives each test a visible window with sampleBar attached and an empty log. The window is placed
// at (40, 30), so mixing up window and screen coordinates shows as a wrong result.
class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = sampleBar();
        w = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 400, 300);
        ASSERT_TRUE(SetMenu(w, bar));
        w32test::runUntilIdle();
        spy.clear();
    }
    void TearDown() override
    {
        // An attached bar is destroyed with the window, so there is no DestroyMenu here. A test
        // that detaches the bar has to attach it again first.
        if (IsWindow(w))
            DestroyWindow(w);
    }

    // The centre of a bar item on the screen.
    POINT barItemCentre(int item) const
    {
        RECT window{};
        GetWindowRect(w, &window);
        // The item rectangles are relative to the window's corner, so the corner is added to reach
        // the screen. at() throws for an item that does not exist.
        const RECT r = detail::menuBarItemRects(w).at(static_cast<std::size_t>(item));
        return POINT{window.left + (r.left + r.right) / 2, window.top + (r.top + r.bottom) / 2};
    }
    // The centre of an item of the pop-up that a bar item opens.
    POINT popupItemCentre(int barItem, int offsetY) const
    {
        RECT window{};
        GetWindowRect(w, &window);
        const RECT r = detail::menuBarItemRects(w).at(static_cast<std::size_t>(barItem));
        // The pop-up hangs from the lower left corner of its bar item. offsetY counts from the
        // inner edge of its border, and 30 to the right lies within the items.
        return POINT{window.left + r.left + 30, window.top + r.bottom + detail::kPopupBorder + offsetY};
    }

    Spy spy;
    HMENU bar = nullptr;
    HWND w = nullptr;
};

}  // namespace

TEST_F(MenuBarTest, BarTakesAStripOffTheClientArea)
{
    RECT window{};
    RECT client{};
    GetWindowRect(w, &window);
    GetClientRect(w, &client);
    RECT adjusted = client;
    // TRUE adds the menu strip to the frame. Growing the client rectangle this way must give the
    // window's real size; sizes are compared because the two rectangles have different origins.
    ASSERT_TRUE(AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, TRUE, 0));
    EXPECT_EQ(window.right - window.left, adjusted.right - adjusted.left);
    EXPECT_EQ(window.bottom - window.top, adjusted.bottom - adjusted.top);

    // Taking the bar away gives the strip back and tells the window its new size.
    ASSERT_TRUE(SetMenu(w, nullptr));
    RECT without{};
    GetClientRect(w, &without);
    EXPECT_EQ(client.bottom + detail::kMenuBarHeight, without.bottom);
    // SetUp emptied the log, so the one WM_SIZE comes from taking the bar away.
    EXPECT_EQ(1, spy.count(WM_SIZE));
    RECT after{};
    GetWindowRect(w, &after);
    EXPECT_EQ(window.bottom, after.bottom);
    EXPECT_EQ(detail::kMenuBarHeight, GetSystemMetrics(SM_CYMENU));
    // Attached again so that TearDown destroys it together with the window.
    SetMenu(w, bar);
}

TEST_F(MenuBarTest, BarIsDrawnAboveTheClientAreaAndAnswersHitTests)
{
    const POINT file = barItemCentre(0);
    // WM_NCHITTEST takes screen coordinates, packed into lParam.
    EXPECT_EQ(HTMENU, SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(file.x, file.y)));
    POINT clientOrigin{0, 0};
    ClientToScreen(w, &clientOrigin);
    // From the middle of the bar, half its height further down is the first client row: no gap and
    // no overlap.
    EXPECT_EQ(file.y + detail::kMenuBarHeight / 2, clientOrigin.y);

    // The strip is the window colour with the items' text on it.
    const PixelImage image = w32test::windowImage(w);
    RECT window{};
    GetWindowRect(w, &window);
    const RECT item = detail::menuBarItemRects(w).at(0);
    // Counts pixels whose lowest colour byte is under 0x80 as text. The limit of 10 below is low,
    // so the exact glyph shapes do not matter.
    int dark = 0;
    for (int y = item.top; y < item.bottom; ++y)
        for (int x = item.left; x < item.right; ++x)
            if ((image.pixels[static_cast<std::size_t>(y) * image.width + x] & 0xFF) < 0x80)
                ++dark;
    EXPECT_GT(dark, 10);
    // One pixel in from the item's corner is clear of the text and must be plain white. The top
    // byte is masked off because it holds no colour.
    EXPECT_EQ(0xFFFFFFu, image.pixels[static_cast<std::size_t>(item.top + 1) * image.width + item.left + 1] & 0xFFFFFF);
}

TEST_F(MenuBarTest, KeyboardChoosesThroughTheBar)
{
    struct Case {
        const char* name;
        // One Escape closes one level. The case that opens Recent therefore ends with three of
        // them: for Recent, for File and for the bar.
        std::vector<Stroke> keys;
        std::vector<WPARAM> sent;
    };
    // F opens File with New selected, so one Down and Enter give Open, while three Downs pass Open
    // and Recent and stop at Exit. The bar has two items, so Right from File and Left wrapping
    // round both reach Edit. There the first Down opens the pop-up on the grayed Undo and the
    // second moves to Redo.
    const std::vector<Case> cases = {
        {"Alt F Down Enter", {{VK_MENU}, {'F', u"f"}, {VK_DOWN}, {VK_RETURN}}, {kOpen}},
        {"F10 Enter Enter", {{VK_F10}, {VK_RETURN}, {VK_RETURN}}, {kNew}},
        {"Up wraps, separator skipped", {{VK_MENU}, {'F', u"f"}, {VK_UP}, {VK_RETURN}}, {kExit}},
        {"Down skips the separator", {{VK_MENU}, {'F', u"f"}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}}, {kExit}},
        {"Enter opens a sub-menu",
         {{VK_MENU}, {'F', u"f"}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}, {VK_ESCAPE}, {VK_ESCAPE}, {VK_ESCAPE}},
         {}},
        {"Mnemonic chooses", {{VK_MENU}, {'F', u"f"}, {'X', u"x"}}, {kExit}},
        {"Mnemonic opens a sub-menu", {{VK_MENU}, {'F', u"f"}, {'R', u"r"}, {VK_RETURN}}, {kRecentNone}},
        {"Right along the bar", {{VK_MENU}, {VK_RIGHT}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}}, {kRedo}},
        {"Left wraps along the bar", {{VK_MENU}, {VK_LEFT}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}}, {kRedo}},
        {"A disabled item sends nothing", {{VK_MENU}, {'E', u"e"}, {VK_RETURN}}, {}},
        {"Escape twice leaves", {{VK_MENU}, {'F', u"f"}, {VK_ESCAPE}, {VK_ESCAPE}, {VK_RETURN}}, {}},
    };
    for (const Case& c : cases) {
        spy.clear();
        type(c.keys);
        w32test::runUntilIdle();
        EXPECT_EQ(c.sent, commands(spy)) << c.name;
    }
}

TEST_F(MenuBarTest, KeysTheMenuTakesTypeNothingForTheWindow)
{
    // One sequence leaves the menu by choosing, the other by cancelling. The F stroke carries
    // text, so a key that slipped past the menu would show up as a character message.
    const std::vector<std::vector<Stroke>> sequences = {
        {{VK_MENU}, {'F', u"f"}, {VK_DOWN}, {VK_RETURN}},
        {{VK_MENU}, {'F', u"f"}, {VK_ESCAPE}, {VK_ESCAPE}},
    };
    for (const auto& keys : sequences) {
        spy.clear();
        type(keys);
        w32test::runUntilIdle();
        EXPECT_EQ(0, spy.count(WM_CHAR, w) + spy.count(WM_SYSCHAR, w)) << keys.back().vk;
    }
}

TEST_F(MenuBarTest, ChordOpensThePopupAndTellsTheWindow)
{
    // Here Alt is still down while F is pressed and released, unlike the taps that type()
    // produces.
    w32test::pressKey(VK_MENU);
    w32test::pressKey('F', u"f");
    w32test::releaseKey('F');
    w32test::releaseKey(VK_MENU);
    type({{VK_DOWN}, {VK_RETURN}});
    w32test::runUntilIdle();
    EXPECT_EQ((std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND}),
              spy.messagesAmong({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND}));
    // The pop-up opened on New, and the one Down moved to Open.
    EXPECT_EQ((std::vector<WPARAM>{kOpen}), commands(spy));
    // WM_MENUSELECT follows the selection and ends with the close notice.
    std::vector<UINT> selected;
    for (const w32test::SpiedMessage& m : spy.log())
        if (m.message == WM_MENUSELECT)
            selected.push_back(LOWORD(m.wParam));
    // Guards the access to the last but one entry below.
    ASSERT_GE(selected.size(), 3u);
    // The low word of wParam is the item's id. The last real selection is Open, and the closing
    // notice after it carries 0.
    EXPECT_EQ(kOpen, selected[selected.size() - 2]);
    EXPECT_EQ(0u, selected.back());
    // The menu is gone: a key is a key again.
    spy.clear();
    type({{'A', u"a"}});
    w32test::runUntilIdle();
    EXPECT_EQ(1, spy.count(WM_CHAR));
    EXPECT_EQ(0, spy.count(WM_ENTERMENULOOP));
}

TEST_F(MenuBarTest, MouseOpensAPopupAndChoosesAnItem)
{
    w32test::click(barItemCentre(0));
    // One whole item plus half of the next is the middle of the second item, Open.
    w32test::click(popupItemCentre(0, detail::kPopupItemHeight + detail::kPopupItemHeight / 2));
    w32test::runUntilIdle();
    EXPECT_EQ((std::vector<WPARAM>{kOpen}), commands(spy));

    // A click on the separator keeps the menu; one outside dismisses it.
    spy.clear();
    w32test::click(barItemCentre(0));
    // Two items come before the separator, and half its own height reaches its middle.
    w32test::click(popupItemCentre(0, 2 * detail::kPopupItemHeight + detail::kPopupSeparatorHeight / 2));
    RECT client{};
    GetClientRect(w, &client);
    POINT inClient{client.right - 10, client.bottom - 10};  // clear of the pop-up
    ClientToScreen(w, &inClient);
    w32test::click(inClient);
    w32test::runUntilIdle();
    EXPECT_TRUE(commands(spy).empty());
    EXPECT_EQ(1, spy.count(WM_EXITMENULOOP));

    // A disabled item chooses nothing either.
    spy.clear();
    // Bar item 1 is Edit, and the next click hits its first item, the grayed Undo.
    w32test::click(barItemCentre(1));
    w32test::click(popupItemCentre(1, detail::kPopupItemHeight / 2));
    type({{VK_ESCAPE}, {VK_ESCAPE}});
    w32test::runUntilIdle();
    EXPECT_TRUE(commands(spy).empty());
}

TEST(MenuBar, WindowCreatedWithAMenuDrawsItAndDestroysIt)
{
    Spy spy;
    const HMENU bar = sampleBar();
    const HMENU file = GetSubMenu(bar, 0);
    const HWND w =
        CreateWindowExW(0, spy.className(), u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, bar, nullptr, nullptr);
    ASSERT_TRUE(w);
    // The menu argument of the create call has the same effect as SetMenu afterwards.
    EXPECT_EQ(bar, GetMenu(w));
    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));

    // Made visible with its menu, a window draws the bar at once.
    const HWND shown = CreateWindowExW(0, spy.className(), u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                       nullptr, sampleBar(), nullptr, nullptr);
    // The image is taken without running the message loop first, so the bar has to be there from
    // creation alone.
    const PixelImage image = w32test::windowImage(shown);
    const RECT item = detail::menuBarItemRects(shown).at(0);
    EXPECT_EQ(0xFFFFFFu, image.pixels[static_cast<std::size_t>(item.top + 1) * image.width + item.left + 1] & 0xFFFFFF);
    DestroyWindow(shown);
}

TEST(PopupMenu, TrackedByKeysAndMouse)
{
    Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32test::runUntilIdle();
    // This bar is not attached to the window, so the test has to destroy it at the end.
    const HMENU bar = sampleBar();
    const HMENU file = GetSubMenu(bar, 0);

    // A pop-up tracked directly opens with nothing selected: the first Down lands on New, the
    // second on Open.
    type({{VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
    EXPECT_EQ(static_cast<BOOL>(kOpen), TrackPopupMenuEx(file, TPM_RETURNCMD, 100, 50, w, nullptr));
    // With nothing selected, Up starts from the bottom at Exit, and the second Up reaches Recent.
    // Right opens it on None, which Enter takes.
    type({{VK_UP}, {VK_UP}, {VK_RIGHT}, {VK_RETURN}});
    EXPECT_EQ(static_cast<BOOL>(kRecentNone), TrackPopupMenuEx(file, TPM_RETURNCMD, 100, 50, w, nullptr));
    type({{VK_DOWN}, {VK_ESCAPE}});
    EXPECT_EQ(0, TrackPopupMenuEx(file, TPM_RETURNCMD, 100, 50, w, nullptr));

    // Without TPM_RETURNCMD the choice is posted; the mouse picks New.
    spy.clear();
    // The pop-up's corner is at (100, 50), so this is 30 in from the left and halfway down the
    // first item.
    w32test::click(POINT{130, 50 + detail::kPopupBorder + detail::kPopupItemHeight / 2});
    EXPECT_TRUE(TrackPopupMenuEx(file, 0, 100, 50, w, nullptr));
    w32test::runUntilIdle();
    EXPECT_EQ((std::vector<WPARAM>{kNew}), commands(spy));
    EXPECT_EQ(1, spy.count(WM_INITMENUPOPUP));
    // The pop-up windows are gone.
    EXPECT_EQ(nullptr, FindWindowW(u"#32768", nullptr));
    DestroyMenu(bar);
    DestroyWindow(w);
}

TEST(PopupMenu, ClosedMenuLeavesTheScreenAsItWas)
{
    Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32test::runUntilIdle();
    const HMENU bar = sampleBar();
    const HMENU file = GetSubMenu(bar, 0);
    HeadlessBackend* backend = headlessBackend();
    constexpr RECT area{0, 0, 400, 300};
    // Keeps the three colour bytes of each pixel, so a difference in the top byte does not count
    // as a change.
    const auto colours = [&] {
        std::vector<std::uint32_t> result;
        for (std::uint32_t pixel : backend->grabScreen(area).pixels)
            result.push_back(pixel & 0xFFFFFF);
        return result;
    };
    const std::vector<std::uint32_t> before = colours();
    // While the menu is open (an item selected), the screen shows it.
    bool shown = false;
    // While the tracking call blocks, this handler is where the test can look at the screen.
    // "#32768" is the window class of pop-up menus. Once a difference is seen, shown stays true;
    // returning nullopt leaves the message to its normal handling.
    spy.setHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_MENUSELECT && IsWindowVisible(FindWindowW(u"#32768", nullptr)))
            shown = shown || colours() != before;
        return std::nullopt;
    });
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"Escape", [] { type({{VK_ESCAPE}}); }},
        {"a click elsewhere",
         [] {
             w32test::click(POINT{250, 150});
         }},
    };
    for (const auto& [how, close] : closings) {
        shown = false;
        // Selecting an item makes the menu send WM_MENUSELECT, the message on which the handler
        // compares the screen.
        type({{VK_DOWN}});
        close();
        EXPECT_EQ(0, TrackPopupMenuEx(file, TPM_RETURNCMD, 100, 50, w, nullptr)) << how;
        // Lets the window repaint what the pop-up covered before the colours are compared again.
        w32test::runUntilIdle();
        EXPECT_TRUE(shown) << how;
        EXPECT_EQ(colours(), before) << how;
    }
    // The handler refers to local variables, so it is taken off before the window is destroyed and
    // they go out of scope.
    spy.setHandler(nullptr);
    DestroyMenu(bar);
    DestroyWindow(w);
}
