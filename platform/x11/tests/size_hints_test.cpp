/*
 * Follows the size limits a window gives in answer to WM_GETMINMAXINFO to the X server and back.
 * Win32 limits count the whole window with its frame, while the native window is measured by its
 * client area, so the expected numbers subtract LimitedFrame::frameSize(). Hints are read over
 * m_user, a connection separate from the back end's, which is why the tests settle or sync the
 * back end before reading.
 */
#include "x11_fixture.h"

#include <X11/Xutil.h>

using namespace w32;
using namespace w32test;

namespace x11test {
namespace {

// A frame whose procedure answers WM_GETMINMAXINFO with changeable limits.
struct LimitedFrame {
    Spy spy;
    // Outer sizes, read afresh for each WM_GETMINMAXINFO, so a test can change them while the
    // window lives.
    POINT minTrack{200, 150};
    POINT maxTrack{400, 300};
    HWND frame = nullptr;

    explicit LimitedFrame(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE)
    {
        spy.setHandler([this](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            if (m != WM_GETMINMAXINFO)
                return std::nullopt;
            auto* info = reinterpret_cast<MINMAXINFO*>(l);
            info->ptMinTrackSize = minTrack;
            info->ptMaxTrackSize = maxTrack;
            return 0;
        });
        frame = spy.create(style, 40, 50, 300, 200);
    }
    ~LimitedFrame()
    {
        if (IsWindow(frame))
            DestroyWindow(frame);
    }
    // What the window manager takes off a window size: the frame it draws.
    SIZE frameSize() const
    {
        RECT window{};
        RECT client{};
        GetWindowRect(frame, &window);
        GetClientRect(frame, &client);
        // A client rectangle starts at 0, 0, so its right and bottom are already its width and
        // height.
        return SIZE{window.right - window.left - client.right, window.bottom - window.top - client.bottom};
    }
};

struct Hints {
    long flags = 0;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

Hints normalHints(Display* d, Window w)
{
    XSizeHints read{};
    long supplied = 0;
    Hints h;
    // A window without the property yields zeroed Hints, whose flags claim no limits.
    if (!XGetWMNormalHints(d, w, &read, &supplied))
        return h;
    h.flags = read.flags;
    h.minWidth = read.min_width;
    h.minHeight = read.min_height;
    h.maxWidth = read.max_width;
    h.maxHeight = read.max_height;
    return h;
}

TEST_F(X11Test, SizeLimitsBecomeTheWindowsNormalHints)
{
    LimitedFrame limited;
    settle();
    const Window xid = m_backend->nativeWindow(limited.frame);
    ASSERT_NE(xid, 0u);
    const SIZE frame = limited.frameSize();
    ASSERT_GT(frame.cy, 0);
    Hints h = normalHints(m_user, xid);
    EXPECT_EQ(h.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(h.minWidth, 200 - frame.cx);
    EXPECT_EQ(h.minHeight, 150 - frame.cy);
    EXPECT_EQ(h.maxWidth, 400 - frame.cx);
    EXPECT_EQ(h.maxHeight, 300 - frame.cy);
    EXPECT_EQ(h.flags & (USPosition | USSize), USPosition | USSize);

    // New answers reach the window manager the next time the window is sized.
    limited.minTrack = POINT{250, 180};
    limited.maxTrack = POINT{500, 420};
    // Changing the fields sends nothing by itself; this resize makes the window ask for its limits
    // again.
    MoveWindow(limited.frame, 40, 50, 320, 220, TRUE);
    m_backend->sync();
    h = normalHints(m_user, xid);
    EXPECT_EQ(h.minWidth, 250 - frame.cx);
    EXPECT_EQ(h.minHeight, 180 - frame.cy);
    EXPECT_EQ(h.maxWidth, 500 - frame.cx);
    EXPECT_EQ(h.maxHeight, 420 - frame.cy);
}

TEST_F(X11Test, AWindowWithoutLimitsHasNoSizeHints)
{
    // The procedure still answers with limits. What differs is the style, which lacks the
    // WS_THICKFRAME contained in WS_OVERLAPPEDWINDOW.
    LimitedFrame popup(WS_POPUP | WS_CAPTION | WS_VISIBLE);
    settle();
    const Window xid = m_backend->nativeWindow(popup.frame);
    ASSERT_NE(xid, 0u);
    EXPECT_EQ(normalHints(m_user, xid).flags & (PMinSize | PMaxSize), 0);
}

TEST_F(X11Test, ASizeBeyondTheLimitsFromTheServerIsTakenBack)
{
    LimitedFrame limited;
    settle();
    const Window xid = m_backend->nativeWindow(limited.frame);
    const SIZE frame = limited.frameSize();
    // As a window manager that ignores the hints would.
    XResizeWindow(m_user, xid, 900, 700);
    // Makes sure the server has handled the resize before the wait begins.
    XSync(m_user, False);
    RECT r{};
    EXPECT_TRUE(waitUntil([&] {
        GetWindowRect(limited.frame, &r);
        return r.right - r.left == 400;
    }));
    EXPECT_EQ(r.bottom - r.top, 300);
    XWindowAttributes shown{};
    // Correcting the Win32 rectangle is half of it; the native window must be shrunk from 900 by
    // 700 as well.
    EXPECT_TRUE(waitUntil([&] {
        XGetWindowAttributes(m_user, xid, &shown);
        return shown.width == 400 - frame.cx && shown.height == 300 - frame.cy;
    }));
}

}  // namespace
}  // namespace x11test
