/*
 * Runs the X11 back end against a real server and checks both directions: what Win32 calls make of
 * the native windows, and what server events make of the Win32 ones. The tests play user, window
 * manager or another program through m_user, a second connection whose requests are not ordered
 * with those of m_backend. Hence the pattern of settling or syncing one side before reading from
 * the other, and of polling with waitUntil where an event has to travel. Two tests first draw
 * their scene on a HeadlessBackend to obtain the expected pixels.
 */
#include "x11_fixture.h"

#include "platform/w32/core/headless_backend.h"
#include "platform/x11/x_errors.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <string>

using namespace w32;
using namespace w32test;

namespace x11test {
namespace {

// Reads a text property of a window, or gives an empty string when it is missing or not made of
// 8-bit items. The length 1024 counts 32-bit units, so up to 4096 bytes are fetched.
std::string property(Display* d, Window w, const char* name, const char* type)
{
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string result;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, XInternAtom(d, type, False), &actual,
                           &format, &items, &after, &data) == Success &&
        data && format == 8)
        result.assign(reinterpret_cast<char*>(data), items);
    // Xlib allocates the buffer, so it is released even when its contents were not used.
    if (data)
        XFree(data);
    return result;
}

// Reads the first atom of a property, or None. Xlib hands out 32-bit items as an array of long,
// the width of Atom, so the cast also holds where long has 64 bits.
Atom atomProperty(Display* d, Window w, const char* name)
{
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Atom result = None;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_ATOM, &actual, &format, &items, &after,
                           &data) == Success &&
        data && items == 1)
        result = *reinterpret_cast<Atom*>(data);
    if (data)
        XFree(data);
    return result;
}

// A frame with a child, both painting solid colours.
struct Scene {
    Spy spy;
    HWND frame = nullptr;
    HWND child = nullptr;

    Scene()
    {
        // Set before the windows are created so that their first paints are answered. The handler
        // looks at child when it runs, not when it is installed.
        spy.setHandler([this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH fill = CreateSolidBrush(hwnd == child ? RGB(200, 30, 40) : RGB(20, 120, 220));
            FillRect(dc, &client, fill);
            // Both windows draw this band in their own client coordinates, so a child drawn at a
            // wrong offset shows up in the comparison.
            RECT band{5, 5, 40, 12};
            HBRUSH mark = CreateSolidBrush(RGB(250, 250, 10));
            FillRect(dc, &band, mark);
            EndPaint(hwnd, &ps);
            DeleteObject(fill);
            DeleteObject(mark);
            return 0;
        });
        frame = spy.create(WS_POPUP | WS_VISIBLE, 30, 40, 160, 120);
        child = spy.create(WS_CHILD | WS_VISIBLE, 20, 30, 60, 40, frame);
    }
    ~Scene()
    {
        // Destroying the frame takes the child with it.
        if (IsWindow(frame))
            DestroyWindow(frame);
    }
};

// Ten pixels wider than the frame on each side, so the background around it is compared too.
constexpr RECT sceneArea{20, 30, 200, 170};

TEST_F(X11Test, ShowsTheSamePixelsAsTheHeadlessScreen)
{
    // The reference comes first, from the in-memory back end.
    HeadlessBackend headless;
    installBackend(&headless);
    PixelImage expected;
    {
        Scene scene;
        runUntilIdle();
        expected = headless.grabScreen(sceneArea);
    }
    // Lets the messages of the destroyed scene run out before the back end they belong to is
    // replaced.
    runUntilIdle();
    installBackend(m_backend.get());
    // Screen point (80, 90) lies in the child, which covers 50 to 110 across and 70 to 110 down,
    // and below its band. The index is 60 * 180 + 60 = 10860.
    ASSERT_EQ(expected.pixels[(90 - 30) * expected.width + (80 - 20)] & 0xFFFFFF, 0xC81E28u);  // the child

    Scene scene;
    PixelImage shown;
    // The server draws in its own time, so the picture is grabbed again until it matches. After a
    // timeout, shown still holds the last one.
    EXPECT_TRUE(waitUntil([&] {
        shown = m_backend->grabScreen(sceneArea);
        return sameColours(shown, expected);
    }));
    EXPECT_NE(m_backend->nativeWindow(scene.frame), 0u);
    EXPECT_EQ(m_backend->nativeWindow(scene.child), 0u) << "children are drawn into their top-level's image";
}

// A frame whose native window shows the menu bar above the client area.
struct FrameWithMenu {
    Spy spy;
    HWND frame = nullptr;

    FrameWithMenu()
    {
        spy.setHandler([](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH fill = CreateSolidBrush(RGB(20, 120, 220));
            FillRect(dc, &client, fill);
            EndPaint(hwnd, &ps);
            DeleteObject(fill);
            return 0;
        });
        const HMENU bar = CreateMenu();
        const HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 100, u"&New");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
        AppendMenuW(bar, MF_STRING | MF_GRAYED, 101, u"&Help");
        // Created directly because the menu handle has to be passed along; the spy's class name
        // still routes the messages to the handler above.
        frame = CreateWindowExW(0, spy.className(), u"", WS_POPUP | WS_VISIBLE, 30, 40, 200, 120, nullptr, bar, nullptr,
                                nullptr);
    }
    ~FrameWithMenu()
    {
        if (IsWindow(frame))
            DestroyWindow(frame);
    }
};

// Exactly the window's outer rectangle, 200 by 120 from (30, 40), so row 0 of an image is the top
// of the menu bar.
constexpr RECT frameArea{30, 40, 230, 160};

TEST_F(X11Test, MenuBarShowsTheSamePixelsAsTheHeadlessScreen)
{
    HeadlessBackend headless;
    installBackend(&headless);
    PixelImage expected;
    {
        FrameWithMenu scene;
        runUntilIdle();
        expected = headless.grabScreen(frameArea);
    }
    runUntilIdle();
    installBackend(m_backend.get());
    // Guards the reference: the first point must be in the white strip and the second in the
    // painted client area, otherwise a reference lacking either would be accepted.
    ASSERT_EQ(expected.pixels[5 * expected.width + 150] & 0xFFFFFF, 0xFFFFFFu);   // the bar, clear of its items
    ASSERT_EQ(expected.pixels[60 * expected.width + 100] & 0xFFFFFF, 0x1478DCu);  // the client area

    FrameWithMenu scene;
    PixelImage shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = m_backend->grabScreen(frameArea);
        return sameColours(shown, expected);
    }));
}

TEST_F(X11Test, ExposedAreasAreRedrawnFromTheLastImage)
{
    Scene scene;
    settle();
    const PixelImage before = m_backend->grabScreen(sceneArea);
    // Another window covers the scene, then goes away.
    XSetWindowAttributes a{};
    // Keeps a window manager out of it: the cover is mapped where it was asked to be, and at 300
    // by 300 it hides the whole scene area.
    a.override_redirect = True;
    a.background_pixel = 0;
    Window cover = XCreateWindow(m_user, DefaultRootWindow(m_user), 0, 0, 300, 300, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(m_user, cover);
    XSync(m_user, False);
    XDestroyWindow(m_user, cover);
    // Counted before messages are pumped again. The X calls above go over the test's own
    // connection and dispatch nothing, so any paint caused by the expose would come after this.
    const int paints = scene.spy.count(WM_PAINT);
    EXPECT_TRUE(waitUntil([&] { return sameColours(m_backend->grabScreen(sceneArea), before); }));
    EXPECT_EQ(scene.spy.count(WM_PAINT), paints) << "no WM_PAINT is needed for an expose";
}

TEST_F(X11Test, TitlesAreUtf8AndTheWindowFollowsTheProgram)
{
    Spy spy;
    // The caption has two characters outside ASCII: the accented letter takes two bytes in UTF-8
    // and the dash three, which the expected bytes below spell out.
    HWND frame = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200, nullptr, 0, u"Caf\u00e9 \u2013 1");
    settle();
    const Window xid = m_backend->nativeWindow(frame);
    ASSERT_NE(xid, 0u);
    EXPECT_EQ(property(m_user, xid, "_NET_WM_NAME", "UTF8_STRING"), "Caf\xc3\xa9 \xe2\x80\x93 1");
    SetWindowTextW(frame, u"Zweit");
    MoveWindow(frame, 100, 110, 320, 240, TRUE);
    settle();
    EXPECT_EQ(property(m_user, xid, "_NET_WM_NAME", "UTF8_STRING"), "Zweit");
    XWindowAttributes attributes;
    XGetWindowAttributes(m_user, xid, &attributes);
    RECT client;
    GetClientRect(frame, &client);
    POINT origin{0, 0};
    // The native window holds the client area, so its position is compared with the client origin
    // and not with the window rectangle. That works because its parent is the root; a window
    // manager that reparents would make x and y relative to its frame.
    ClientToScreen(frame, &origin);
    EXPECT_EQ(attributes.x, origin.x);
    EXPECT_EQ(attributes.y, origin.y);
    EXPECT_EQ(attributes.width, client.right);
    EXPECT_EQ(attributes.height, client.bottom);
    EXPECT_EQ(attributes.map_state, IsViewable);
    ShowWindow(frame, SW_HIDE);
    settle();
    // Hiding keeps the native window, so the same xid can still be queried.
    XGetWindowAttributes(m_user, xid, &attributes);
    EXPECT_EQ(attributes.map_state, IsUnmapped);
    DestroyWindow(frame);
}

TEST_F(X11Test, AMoveByTheServerMovesTheWindow)
{
    Spy spy;
    HWND frame = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    settle();
    RECT before;
    GetWindowRect(frame, &before);
    // Forgets the messages of creation, so the counts at the end belong to the server's move
    // alone.
    spy.clear();
    // As a window manager would.
    XMoveResizeWindow(m_user, m_backend->nativeWindow(frame), 200, 150, 250, 180);
    RECT after{};
    // The left edge is enough to wait for, since one request changes position and size together.
    EXPECT_TRUE(waitUntil([&] {
        GetWindowRect(frame, &after);
        return after.left != before.left;
    }));
    RECT client;
    GetClientRect(frame, &client);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    // The server speaks of the client area: the requested 200, 150, 250, 180 must come back as
    // client origin and client size, with the frame lying outside.
    EXPECT_EQ(origin.x, 200);
    EXPECT_EQ(origin.y, 150);
    EXPECT_EQ(client.right, 250);
    EXPECT_EQ(client.bottom, 180);
    EXPECT_GT(spy.count(WM_MOVE, frame), 0);
    EXPECT_GT(spy.count(WM_SIZE, frame), 0);
    DestroyWindow(frame);
}

// The server's notices of both changes arrive after the second was asked;
// acting on the first one's would ask for it again, and so on for ever.
TEST_F(X11Test, TwoQuickChangesSettleOnTheSecond)
{
    Spy spy;
    HWND frame = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    settle();
    MoveWindow(frame, 80, 90, 320, 240, TRUE);
    MoveWindow(frame, 120, 130, 360, 260, TRUE);
    // Several rounds, because each one could send a new request whose notice arrives in the next.
    for (int i = 0; i < 5; ++i)
        settle();
    RECT rect;
    GetWindowRect(frame, &rect);
    EXPECT_EQ(rect.left, 120);
    EXPECT_EQ(rect.top, 130);
    EXPECT_EQ(rect.right - rect.left, 360);
    // From here on nothing is asked for, so a single further WM_SIZE or WM_MOVE means the window
    // is still answering its own echoes.
    spy.clear();
    for (int i = 0; i < 5; ++i)
        settle();
    EXPECT_EQ(spy.count(WM_SIZE, frame), 0) << "the window keeps changing";
    EXPECT_EQ(spy.count(WM_MOVE, frame), 0);
    DestroyWindow(frame);
}

TEST_F(X11Test, TheCloseButtonAsksTheWindowToClose)
{
    Spy spy;
    HWND frame = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    settle();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = m_backend->nativeWindow(frame);
    e.xclient.message_type = XInternAtom(m_user, "WM_PROTOCOLS", False);
    // Client messages of format 32 carry their items in data.l, and WM_PROTOCOLS expects the
    // protocol atom in the first.
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_user, "WM_DELETE_WINDOW", False));
    XSendEvent(m_user, e.xclient.window, False, 0, &e);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(frame); }));
    // The spy's log outlives the window, which is already gone here. The request must have arrived
    // as SC_CLOSE, as from a caption button, and have led to exactly one WM_CLOSE.
    const auto log = spy.log();
    bool sawClose = false;
    for (const auto& m : log)
        sawClose = sawClose || (m.message == WM_SYSCOMMAND && m.wParam == SC_CLOSE);
    EXPECT_TRUE(sawClose);
    EXPECT_EQ(spy.count(WM_CLOSE), 1);
}

TEST_F(X11Test, WindowKindsTellTheWindowManagerWhatTheyAre)
{
    Spy spy;
    // The four differ by style alone: a caption with an owner makes a dialog, WS_EX_TOOLWINDOW a
    // utility window, and the topmost one without a caption also bypasses the window manager.
    HWND main = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    HWND dialog = spy.create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 120, 80, main);
    HWND panel = spy.create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 100, 80, main, WS_EX_TOOLWINDOW);
    HWND menu = spy.create(WS_POPUP | WS_VISIBLE, 80, 80, 90, 120, main, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    settle();
    struct Case {
        HWND hwnd;
        const char* type;
        bool transient;
        bool overrideRedirect;
    };
    const Case cases[] = {{main, "_NET_WM_WINDOW_TYPE_NORMAL", false, false},
                          {dialog, "_NET_WM_WINDOW_TYPE_DIALOG", true, false},
                          {panel, "_NET_WM_WINDOW_TYPE_UTILITY", true, false},
                          {menu, "_NET_WM_WINDOW_TYPE_UTILITY", true, true}};
    for (const Case& c : cases) {
        const Window xid = m_backend->nativeWindow(c.hwnd);
        ASSERT_NE(xid, 0u);
        EXPECT_EQ(atomProperty(m_user, xid, "_NET_WM_WINDOW_TYPE"), XInternAtom(m_user, c.type, False)) << c.type;
        // Stays 0 when the window has no transient hint, which is what the unowned main window
        // must show.
        Window owner = 0;
        XGetTransientForHint(m_user, xid, &owner);
        EXPECT_EQ(owner, c.transient ? m_backend->nativeWindow(main) : 0u) << c.type;
        XWindowAttributes attributes;
        XGetWindowAttributes(m_user, xid, &attributes);
        EXPECT_EQ(attributes.override_redirect != 0, c.overrideRedirect) << c.type;
        Atom protocol = XInternAtom(m_user, "WM_DELETE_WINDOW", False);
        Atom* protocols = nullptr;
        int count = 0;
        XGetWMProtocols(m_user, xid, &protocols, &count);
        // Exactly one protocol may be announced. The count is tested first, so the list is not
        // touched when it is empty.
        EXPECT_TRUE(count == 1 && protocols[0] == protocol);
        if (protocols)
            XFree(protocols);
    }
    // The other three are owned by main and go with it.
    DestroyWindow(main);
}

TEST_F(X11Test, AVanishedNativeWindowIsLoggedNotFatal)
{
    Scene scene;
    settle();
    // Compared as a difference, since the counter may already hold errors from before this test.
    const unsigned long before = x11::loggedErrorCount();
    XDestroyWindow(m_user, m_backend->nativeWindow(scene.frame));
    // The window has to be gone at the server before the back end sends its next requests, or
    // those would succeed and log nothing.
    XSync(m_user, False);
    InvalidateRect(scene.frame, nullptr, TRUE);
    MoveWindow(scene.frame, 10, 10, 100, 100, TRUE);
    settle();
    EXPECT_GT(x11::loggedErrorCount(), before);
    // By default Xlib ends the process on such an error. Getting here shows that it was handled,
    // and the Win32 window must live on without its native one.
    EXPECT_TRUE(IsWindow(scene.frame));
}

TEST_F(X11Test, MonitorsComeFromTheServer)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{1, 1}, 0), &info));
    EXPECT_EQ(info.rcMonitor.right, 800);
    EXPECT_EQ(info.rcMonitor.bottom, 600);
    // No window manager: the whole screen is work area.
    EXPECT_EQ(info.rcWork.bottom, 600);
    // Declared as long because Xlib takes 32-bit property items as longs, whatever their size. The
    // values are x, y, width and height, leaving 30 rows at the bottom outside the work area.
    const long workArea[4] = {0, 0, 800, 570};
    XChangeProperty(m_user, DefaultRootWindow(m_user), XInternAtom(m_user, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(workArea), 4);
    XSync(m_user, False);
    // No messages are pumped in between, so the new work area has to be seen by the call itself.
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{1, 1}, 0), &info));
    EXPECT_EQ(info.rcWork.bottom, 570);
}

TEST_F(X11Test, TheVirtualScreenIsKnownWithoutAskingTheServer)
{
    // This first question may go to the server; the ones after it may not.
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 800);
    Display* display = m_backend->display();
    // NextRequest gives the serial number of the connection's next request. It grows with each one
    // sent, so an unchanged number proves that the loop sent none.
    const unsigned long next = NextRequest(display);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
        EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), 0);
        EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 600);
    }
    EXPECT_EQ(NextRequest(display), next);
}

TEST_F(X11Test, AScreenChangeSendsTheNextVirtualScreenQuestionToTheServer)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 800);
    // Xvfb keeps its size and monitors; setting the same size again still
    // tells every client the screen changed.
    XRRSetScreenSize(m_user, DefaultRootWindow(m_user), 800, 600, DisplayWidthMM(m_user, 0),
                     DisplayHeightMM(m_user, 0));
    XSync(m_user, False);
    // Lets the back end receive the change notice. The serial number is taken after this, so that
    // requests made while handling the notice do not count.
    settle();
    Display* display = m_backend->display();
    const unsigned long next = NextRequest(display);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 800);
    // A larger number means the answer was fetched again, even though it is still 800.
    EXPECT_GT(NextRequest(display), next);
}

}  // namespace
}  // namespace x11test

namespace x11test {
namespace {

TEST_F(X11Test, MaximisingAsksTheWindowManager)
{
    Spy spy;
    HWND frame = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    settle();
    // The test listens at the root as a window manager would.
    XSelectInput(m_user, DefaultRootWindow(m_user), SubstructureNotifyMask);
    XSync(m_user, False);
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    ShowWindow(frame, SW_RESTORE);
    // Two connections, two steps: the back end's requests must reach the server before the test's
    // own round trip can collect the resulting events.
    m_backend->sync();
    XSync(m_user, False);  // the server sent every event before this reply
    std::vector<long> requests;
    XEvent e;
    // Takes each client message off the queue and keeps those for this frame whose first named
    // state is the vertical maximise. The first data item is the action: 1 adds the state, 0
    // removes it.
    while (XCheckTypedEvent(m_user, ClientMessage, &e))
        if (e.xclient.message_type == XInternAtom(m_user, "_NET_WM_STATE", False) &&
            static_cast<Atom>(e.xclient.data.l[1]) == XInternAtom(m_user, "_NET_WM_STATE_MAXIMIZED_VERT", False) &&
            e.xclient.window == m_backend->nativeWindow(frame))
            requests.push_back(e.xclient.data.l[0]);
    EXPECT_EQ(requests, (std::vector<long>{1, 0}));
    DestroyWindow(frame);
}

}  // namespace
}  // namespace x11test

namespace x11test {
namespace {

TEST_F(X11Test, ScreenResolutionComesFromXftDpi)
{
    Spy spy;
    HWND frame = spy.create(WS_POPUP, 0, 0, 10, 10);
    HDC dc = GetDC(frame);
    // Without the resource the usual 96 applies. This has to be asked before the property is
    // written below.
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96) << "unset";
    ReleaseDC(frame, dc);
    DestroyWindow(frame);
    // The resources are read when a connection opens.
    const char resources[] = "Xft.dpi:\t144\n";
    // The length leaves out the terminating null, which is not part of the property's text.
    XChangeProperty(m_user, DefaultRootWindow(m_user), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources), sizeof resources - 1);
    XSync(m_user, False);
    // The fixture's connection was opened before the resource existed, so a new one is needed to
    // see 144.
    auto second = X11Backend::open();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->screenDpi(), 144);
}

}  // namespace
}  // namespace x11test

namespace x11test {
namespace {

TEST_F(X11Test, TheWindowManagerMinimisesAndRestores)
{
    Spy spy;
    HWND frame = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    settle();
    const Window xid = m_backend->nativeWindow(frame);
    const Atom state = XInternAtom(m_user, "_NET_WM_STATE", False);
    const Atom hidden = XInternAtom(m_user, "_NET_WM_STATE_HIDDEN", False);
    // Writes the state the way a window manager does when it minimises a window; no Win32 call is
    // involved, so IsIconic can change through the property notice alone.
    XChangeProperty(m_user, xid, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&hidden),
                    1);
    EXPECT_TRUE(waitUntil([&] { return IsIconic(frame) != FALSE; }));
    // Replacing with zero items empties the list of states, which stands for the window being
    // shown again.
    XChangeProperty(m_user, xid, state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
    EXPECT_TRUE(waitUntil([&] { return !IsIconic(frame); }));
    DestroyWindow(frame);
}

}  // namespace
}  // namespace x11test
