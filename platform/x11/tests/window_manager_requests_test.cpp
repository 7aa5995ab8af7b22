#include "x11_fixture.h"

#include <vector>

using namespace w32;
using namespace w32test;

namespace x11test {
namespace {

// The test plays the window manager: it listens at the root for the client
// messages that applications send it.
class WindowManagerRequests : public X11Test {
protected:
    void listen()
    {
        XSelectInput(m_user, DefaultRootWindow(m_user), SubstructureNotifyMask);
        XSync(m_user, False);
    }
    // The messages of a type sent so far, in order.
    std::vector<XClientMessageEvent> received(const char* type)
    {
        m_backend->sync();
        XSync(m_user, False);  // the server sent every event before this reply
        std::vector<XClientMessageEvent> result;
        XEvent e;
        while (XCheckTypedEvent(m_user, ClientMessage, &e))
            if (e.xclient.message_type == XInternAtom(m_user, type, False))
                result.push_back(e.xclient);
        return result;
    }
};

TEST_F(WindowManagerRequests, FullScreenIsAskedWhileAFramelessWindowCoversTheMonitor)
{
    Spy spy;
    HWND frame = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    settle();
    listen();
    const LONG style = GetWindowLongW(frame, GWL_STYLE);
    SetWindowLongW(frame, GWL_STYLE, style & ~static_cast<LONG>(WS_OVERLAPPEDWINDOW));
    // A pixel larger than the monitor each way, as the program does it.
    MoveWindow(frame, 0, 0, GetSystemMetrics(SM_CXSCREEN) + 1, GetSystemMetrics(SM_CYSCREEN) + 1, TRUE);
    MoveWindow(frame, 0, 0, GetSystemMetrics(SM_CXSCREEN) + 1, GetSystemMetrics(SM_CYSCREEN) + 1, TRUE);
    SetWindowLongW(frame, GWL_STYLE, style);
    MoveWindow(frame, 50, 60, 300, 200, TRUE);

    std::vector<long> requests;
    const Atom fullScreen = XInternAtom(m_user, "_NET_WM_STATE_FULLSCREEN", False);
    for (const XClientMessageEvent& e : received("_NET_WM_STATE"))
        if (static_cast<Atom>(e.data.l[1]) == fullScreen && e.window == m_backend->nativeWindow(frame))
            requests.push_back(e.data.l[0]);
    EXPECT_EQ(requests, (std::vector<long>{1, 0}));  // added once, then removed
    DestroyWindow(frame);
}

TEST_F(WindowManagerRequests, FramelessWindowSmallerThanTheMonitorIsNotFullScreen)
{
    Spy spy;
    HWND frame = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    settle();
    listen();
    SetWindowLongW(frame, GWL_STYLE, WS_VISIBLE);
    MoveWindow(frame, 0, 0, GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN), TRUE);
    EXPECT_TRUE(received("_NET_WM_STATE").empty());
    DestroyWindow(frame);
}

TEST_F(WindowManagerRequests, SetForegroundWindowAsksForActivation)
{
    Spy spy;
    HWND first = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    HWND second = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 100);
    settle();
    listen();
    EXPECT_TRUE(SetForegroundWindow(first));
    EXPECT_EQ(GetForegroundWindow(), first);
    const std::vector<XClientMessageEvent> requests = received("_NET_ACTIVE_WINDOW");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].window, m_backend->nativeWindow(first));
    EXPECT_EQ(requests[0].data.l[0], 1);  // from an application
    DestroyWindow(second);
    DestroyWindow(first);
}

}  // namespace
}  // namespace x11test
