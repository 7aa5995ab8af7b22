/*
 * Exercises window lifetime, replaced procedures, class and window data, stacking, geometry and
 * activation through the public window calls. Spy windows record the messages they get, and the
 * tests compare that log, or the window tree, with an expected order; spy.clear() parts the setup
 * traffic from the step under test. The plain window procedures here cannot capture anything and
 * report through namespace-level variables. One test installs a back end of its own and puts the
 * former one back once its windows are gone.
 */
#include "platform/w32/core/headless_backend.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// The two destroy messages belong to the filter so that a window torn down during creation would
// show up in the comparison.
const std::vector<UINT> lifeMessages = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,   WM_SIZE,
                                        WM_MOVE,     WM_DESTROY,    WM_NCDESTROY};

}  // namespace

TEST(Windows, CreationSendsTheFiveMessagesInOrder)
{
    Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW, 10, 20, 400, 300, nullptr, 0, u"Title");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(spy.messagesAmong(lifeMessages, w),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    char16_t text[16];
    // The returned length leaves out the terminator: Title counts 5, though six characters are
    // written.
    EXPECT_EQ(GetWindowTextW(w, text, 16), 5);
    EXPECT_EQ(std::u16string(text), u"Title");
}

// The two messages refuse in different ways, WM_NCCREATE with 0 and WM_CREATE with -1. Either way
// WM_NCDESTROY still arrives once, which is where a procedure frees what it attached to the
// window.
TEST(Windows, CreationFailsWhenNcCreateOrCreateRefuses)
{
    Spy spy;
    for (UINT refused : {WM_NCCREATE, WM_CREATE}) {
        spy.setHandler([refused](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == refused)
                return refused == WM_CREATE ? -1 : 0;
            return std::nullopt;
        });
        spy.clear();
        EXPECT_EQ(spy.create(0, 0, 0, 10, 10), nullptr);
        // Counted without naming a window, since the failed call gives back no handle.
        EXPECT_EQ(spy.count(WM_NCDESTROY), 1);
        EXPECT_EQ(FindWindowW(spy.className(), nullptr), nullptr);
    }
}

// A procedure can still reach its children during WM_DESTROY, while WM_NCDESTROY comes after they
// are finished. For a chain of three the log therefore runs down the tree and then back up it.
TEST(Windows, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst)
{
    Spy spy;
    const HWND parent = spy.create(0, 0, 0, 100, 100);
    const HWND child = spy.create(WS_CHILD, 0, 0, 50, 50, parent);
    const HWND grandchild = spy.create(WS_CHILD, 0, 0, 10, 10, child);
    spy.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& m : spy.log())
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY)
            order.emplace_back(m.hwnd, m.message);
    const std::vector<std::pair<HWND, UINT>> expected = {{parent, WM_DESTROY},     {child, WM_DESTROY},
                                                         {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                                         {child, WM_NCDESTROY},    {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {parent, child, grandchild})
        EXPECT_FALSE(IsWindow(h));
}

// A message sent within one thread calls the procedure directly, so WM_APP + 1 lands between
// WM_CREATE and WM_SIZE although the creating call has not returned yet. A posted message would
// wait in the queue and come later.
TEST(Windows, MessageSentDuringCreationReachesTheClassProcedureBeforeItReturns)
{
    Spy spy;
    spy.setHandler([](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CREATE)
            SendMessageW(hwnd, WM_APP + 1, 0, 0);
        return std::nullopt;
    });
    const HWND w = spy.create(0, 0, 0, 10, 10);
    EXPECT_EQ(spy.messagesAmong({WM_CREATE, WM_APP + 1, WM_SIZE}, w),
              (std::vector<UINT>{WM_CREATE, WM_APP + 1, WM_SIZE}));
}

namespace {
// Holds the procedure that subclass passes messages on to; it has to be set before the first
// message the replacement does not answer itself.
WNDPROC g_previous = nullptr;
int g_subclassCalls = 0;
LRESULT subclass(HWND hwnd, UINT m, WPARAM w, LPARAM l)
{
    ++g_subclassCalls;
    if (m == WM_APP)
        return 42;
    return CallWindowProcW(g_previous, hwnd, m, w, l);
}
}  // namespace

TEST(Windows, SubclassingReplacesTheProcedureAndChainsToTheOldOne)
{
    Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    // The call returns the value it replaces, so one step both installs subclass and yields the
    // procedure to chain to.
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclass)));
    EXPECT_EQ(g_previous, &Spy::procedure);
    spy.clear();
    EXPECT_EQ(SendMessageW(w, WM_APP, 0, 0), 42);
    SendMessageW(w, WM_APP + 1, 0, 0);
    // Both messages pass through the replacement, including WM_APP, which it answers with 42 and
    // does not hand on; that is why the spy below sees WM_APP + 1 alone.
    EXPECT_EQ(g_subclassCalls, 2);
    EXPECT_EQ(spy.messages(w), std::vector<UINT>{WM_APP + 1});
}

TEST(Windows, SuperclassCopiesTheClassUnderANewName)
{
    Spy spy(CS_DBLCLKS);
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetClassInfoExW(nullptr, spy.className(), &info));
    EXPECT_EQ(info.style, CS_DBLCLKS);
    EXPECT_EQ(info.lpfnWndProc, &Spy::procedure);
    // With just the name changed, windows of the new class keep the spy's procedure and style.
    info.lpszClassName = u"Derived";
    ASSERT_NE(RegisterClassExW(&info), 0);
    EXPECT_EQ(RegisterClassExW(&info), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // Registered as Derived, created as derived and found as DERIVED: class names compare without
    // regard to case.
    const HWND w = CreateWindowExW(0, u"derived", nullptr, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetClassLongPtrW(w, GCL_STYLE), static_cast<LONG_PTR>(CS_DBLCLKS));
    EXPECT_EQ(FindWindowW(u"DERIVED", nullptr), w);
    DestroyWindow(w);
}

TEST(Windows, LongsExtraBytesAndProperties)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.cbWndExtra = 16;
    wc.lpszClassName = u"WithExtra";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    const HWND w =
        CreateWindowExW(0, u"WithExtra", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The value takes eight bytes, so at offset 8 it fills bytes 8 to 15, the last of the 16 extra
    // ones; at offset 12 it would need bytes up to 19. The old value returned is 0 because extra
    // bytes start out zeroed.
    EXPECT_EQ(SetWindowLongPtrW(w, 8, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(w, 8), 1234);
    EXPECT_EQ(GetWindowLongPtrW(w, 12), 0);  // would run past the end
    // Zero could also be a stored value, so the error code is what proves the refusal.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    SetWindowLongPtrW(w, GWLP_USERDATA, 77);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 77);
    EXPECT_EQ(GetWindowLongW(w, GWL_STYLE), static_cast<LONG>(WS_POPUP));

    int data = 0;
    EXPECT_TRUE(SetPropW(w, u"Key", &data));
    // Property names ignore case as well, and the property holds the pointer itself, which
    // RemovePropW hands back.
    EXPECT_EQ(GetPropW(w, u"KEY"), &data);
    EXPECT_EQ(RemovePropW(w, u"key"), &data);
    EXPECT_EQ(GetPropW(w, u"Key"), nullptr);
}

TEST(Windows, TreeAndZOrder)
{
    Spy spy;
    const HWND owner = spy.create(0, 0, 0, 100, 100);
    // The same argument means two things: with WS_POPUP it names the owner, with WS_CHILD below
    // the parent.
    const HWND popup = spy.create(WS_POPUP, 0, 0, 10, 10, owner);
    const HWND first = spy.create(WS_CHILD, 0, 0, 10, 10, owner);
    const HWND second = spy.create(WS_CHILD, 0, 0, 10, 10, owner);
    EXPECT_EQ(GetParent(first), owner);
    EXPECT_EQ(GetParent(popup), owner);  // a popup's parent is its owner
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetAncestor(second, GA_ROOT), owner);
    EXPECT_TRUE(IsChild(owner, second));
    // IsChild follows parents and not owners, although GetParent reports the owner for a pop-up.
    EXPECT_FALSE(IsChild(owner, popup));
    EXPECT_EQ(GetWindow(owner, GW_CHILD), second);  // newest on top
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(owner, GW_CHILD), first);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));  // owned windows go with their owner
}

TEST(Windows, OwnedWindowsStayAboveTheirOwnerWhenItIsRaisedOrActivated)
{
    Spy spy;
    const HWND main = spy.create(WS_VISIBLE, 0, 0, 300, 300);
    const HWND pane = spy.create(WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, main);
    // Owned by the pane and not by the main window, so the order has to hold along a chain of
    // owners.
    const HWND menu = spy.create(WS_POPUP | WS_VISIBLE, 30, 30, 20, 20, pane);
    const HWND other = spy.create(WS_VISIBLE, 0, 0, 300, 300);
    const auto order = [] {
        std::vector<HWND> top;
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
            top.push_back(w);
        return top;
    };
    // Raising the main window alone pulls its chain along: menu and pane land above it, and the
    // other window drops to the back.
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{menu, pane, main, other}));
    // The other window is activated first, so that activating the main one has an order to change.
    SetActiveWindow(other);
    SetActiveWindow(main);
    EXPECT_EQ(order(), (std::vector<HWND>{menu, pane, main, other}));
    POINT inPane{40, 40};
    // The point lies inside all four windows; the front one is found.
    EXPECT_EQ(WindowFromPoint(inPane), menu);
    // Sent to the back, the main window keeps its chain directly above it, so just the unrelated
    // window gets in front of them.
    SetWindowPos(main, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{other, menu, pane, main}));
    DestroyWindow(other);
    DestroyWindow(main);
}

namespace {
// A screen that records the stacking the layer last asked of it.
struct StackingScreen : HeadlessBackend {
    // Replaced whole by each call, so it shows the latest order and no history.
    std::vector<HWND> stacked;
    void topLevelsStacked(const std::vector<HWND>& topmostFirst) override { stacked = topmostFirst; }
};
}  // namespace

TEST(Windows, AShownDialogGoesAbovePanesStaysThereWhileModalAndTopmostWindowsStayAboveEverything)
{
    StackingScreen screen;
    // The former back end is kept to be put back at the end, because the screen is a local object
    // and must not stay installed after the test.
    Backend* previous = installBackend(&screen);
    {
        // The inner block ends the spy while the recording screen is still installed.
        Spy spy;
        const HWND main = spy.create(WS_VISIBLE, 0, 0, 300, 300);
        const HWND tip = spy.create(WS_POPUP | WS_VISIBLE, 5, 5, 20, 10, main, WS_EX_TOPMOST);
        const HWND pane = spy.create(WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, main, WS_EX_TOOLWINDOW);
        // Created without WS_VISIBLE, so that ShowWindow below is what brings it on screen.
        const HWND dialog = spy.create(WS_POPUP | WS_CAPTION, 10, 10, 100, 100, main);
        ShowWindow(dialog, SW_SHOWNORMAL);
        const auto order = [] {
            std::vector<HWND> top;
            // Hidden windows are left out, as the back end is told about shown ones only and the
            // two lists are compared.
            for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
                if (IsWindowVisible(w))
                    top.push_back(w);
            return top;
        };
        EXPECT_EQ(order(), (std::vector<HWND>{tip, dialog, pane, main}));
        EXPECT_EQ(screen.stacked, order());
        // A pane raised goes above a modeless dialog...
        SetWindowPos(pane, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_EQ(order(), (std::vector<HWND>{tip, pane, dialog, main}));
        EXPECT_EQ(screen.stacked, order());
        // ...but not above one running modal over their owner, whether raised
        // or shown again, and the modal one keeps the keyboard; the owner's
        // other windows keep their order below it.
        const HWND palette = spy.create(WS_POPUP | WS_VISIBLE, 200, 20, 50, 50, main, WS_EX_TOOLWINDOW);
        // The palette, being newest, stood above the pane and the dialog. Turning modal lifts the
        // dialog over both at once, without a raise, and leaves the palette above the pane; the
        // topmost tip stays in front.
        detail::setRunsModal(dialog, true);
        EXPECT_EQ(order(), (std::vector<HWND>{tip, dialog, palette, pane, main}));
        EXPECT_EQ(screen.stacked, order());
        SetWindowPos(pane, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The raised pane passes the palette but stops below the modal dialog.
        EXPECT_EQ(order(), (std::vector<HWND>{tip, dialog, pane, palette, main}));
        ShowWindow(palette, SW_HIDE);
        ShowWindow(palette, SW_SHOW);
        EXPECT_EQ(order(), (std::vector<HWND>{tip, dialog, pane, palette, main}));
        EXPECT_EQ(GetActiveWindow(), dialog) << "the modal dialog keeps the keyboard";
        // Activating the owner must leave the modal dialog active.
        SetActiveWindow(main);
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_EQ(screen.stacked, order());
        // Ending the modal state moves nothing by itself; it just lets the pane pass the dialog at
        // the next raise.
        detail::setRunsModal(dialog, false);
        SetWindowPos(pane, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_EQ(order(), (std::vector<HWND>{tip, pane, dialog, palette, main}));
        DestroyWindow(main);
    }
    installBackend(previous);
}

namespace {
// Set to the handle if IsWindow already denies it inside the procedure, else left null, so the
// test can tell that the window was gone before the call returned.
HWND g_selfDestroyed = nullptr;
LRESULT destroysItself(HWND hwnd, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_APP) {
        DestroyWindow(hwnd);
        // The record outlives this call: the layer may still touch it here.
        g_selfDestroyed = IsWindow(hwnd) ? nullptr : hwnd;
        return 5;
    }
    return DefWindowProcW(hwnd, m, w, l);
}
}  // namespace

TEST(Windows, WindowDestroyedInItsOwnProcedureIsFreedAfterItReturns)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &destroysItself;
    wc.lpszClassName = u"SelfDestroying";
    RegisterClassExW(&wc);
    const HWND w = CreateWindowExW(0, u"SelfDestroying", nullptr, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The answer 5 has to come through although the window died while computing it.
    EXPECT_EQ(SendMessageW(w, WM_APP, 0, 0), 5);
    EXPECT_EQ(g_selfDestroyed, w);
    EXPECT_FALSE(IsWindow(w));
}

TEST(Windows, FramedWindowIsLargerThanItsClientArea)
{
    Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW, 100, 50, 400, 300);
    RECT window;
    RECT client;
    GetWindowRect(w, &window);
    GetClientRect(w, &client);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.right - window.left, 400);
    // Going by the 8 and 23 expected below, the client area is 400 - 16 = 384 wide and 300 - 16 -
    // 23 = 261 high.
    EXPECT_EQ(client.right, 400 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(client.bottom, 300 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION));
    POINT p{0, 0};
    ClientToScreen(w, &p);
    // The client origin is the window's 100, 50 plus a border of 8, and downwards the title bar of
    // 23 as well: 108, 81.
    EXPECT_EQ(p.x, 108);
    EXPECT_EQ(p.y, 50 + 8 + 23);

    const HWND child = spy.create(WS_CHILD, 5, 6, 20, 20, w);
    POINT q{0, 0};
    // The child has no frame, so its client origin lies exactly at its position 5, 6 in the
    // parent's client area.
    MapWindowPoints(child, w, &q, 1);
    EXPECT_EQ(q.x, 5);
    EXPECT_EQ(q.y, 6);
}

TEST(Windows, MoveSendsSizeAndMoveOnlyForWhatChanged)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP, 0, 0, 100, 100);
    spy.clear();
    // The size stays at 100x100, so WM_SIZE is absent; the second call keeps 10, 10 and changes
    // the size, so WM_MOVE is.
    MoveWindow(w, 10, 10, 100, 100, TRUE);
    EXPECT_EQ(spy.messagesAmong({WM_SIZE, WM_MOVE}, w), std::vector<UINT>{WM_MOVE});
    spy.clear();
    MoveWindow(w, 10, 10, 50, 60, TRUE);
    EXPECT_EQ(spy.messagesAmong({WM_SIZE, WM_MOVE}, w), std::vector<UINT>{WM_SIZE});
    const auto log = spy.log();
    for (const auto& m : log) {
        if (m.message == WM_SIZE) {
            // This pop-up has no frame, which makes the client size equal to the window size.
            EXPECT_EQ(m.lParam, MAKELPARAM(50, 60));
        }
    }
}

TEST(Windows, HidingTheActiveWindowHandsTheKeyboardToItsOwner)
{
    Spy spy;
    const HWND main = spy.create(WS_VISIBLE, 0, 0, 300, 300);
    const HWND pane = spy.create(WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, main, WS_EX_TOOLWINDOW);
    const HWND dialog = spy.create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 100, main);
    // The dialog has to be active first, or hiding it would hand nothing over.
    SetActiveWindow(dialog);
    ASSERT_EQ(GetActiveWindow(), dialog);
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), main) << "not the pane, which takes no activation";
    EXPECT_NE(GetActiveWindow(), pane);
    DestroyWindow(main);
}
