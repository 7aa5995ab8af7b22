#include "x11_fixture.h"

#include "platform/w32/window/icon_picture.h"
#include "platform/x11/xinput_pointers.h"

#include "foundation/core/program_clock.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <clocale>
#include <thread>

using namespace w32;
using namespace w32test;

namespace x11test {
namespace {

class X11InputTest : public X11Test {
protected:
    void SetUp() override
    {
        X11Test::SetUp();
        if (HasFatalFailure())
            return;
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(XTestQueryExtension(m_user, &event, &error, &major, &minor));
        frame = spy.create(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
        settle();
        XTestFakeMotionEvent(m_user, -1, 150, 150, CurrentTime);
        settle();
        spy.clear();
    }
    void TearDown() override
    {
        if (IsWindow(frame))
            DestroyWindow(frame);
        X11Test::TearDown();
    }

    void key(KeySym keysym, bool down)
    {
        XTestFakeKeyEvent(m_user, XKeysymToKeycode(m_user, keysym), down ? True : False, CurrentTime);
    }
    void tap(KeySym keysym)
    {
        key(keysym, true);
        key(keysym, false);
    }
    void button(unsigned number, bool down) { XTestFakeButtonEvent(m_user, number, down ? True : False, CurrentTime); }
    void move(int x, int y) { XTestFakeMotionEvent(m_user, -1, x, y, CurrentTime); }
    std::vector<SpiedMessage> messagesOf(UINT message)
    {
        std::vector<SpiedMessage> out;
        for (const auto& m : spy.log())
            if (m.message == message)
                out.push_back(m);
        return out;
    }

    Spy spy{CS_DBLCLKS};
    HWND frame = nullptr;
};

TEST_F(X11InputTest, ClicksAndDragsArriveInClientCoordinates)
{
    move(130, 120);
    button(1, true);
    move(160, 140);
    button(1, false);
    settle();
    EXPECT_EQ(spy.messagesAmong({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}, frame),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
    const auto downs = messagesOf(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(30, 20));
    const auto moves = messagesOf(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].lParam, MAKELPARAM(60, 40));
    EXPECT_TRUE(moves[1].wParam & MK_LBUTTON);
}

// A window manager takes the window into its frame and moves the frame:
// the window hears of its new place only when the manager tells it. A
// click before that still lands where the pointer is in the window.
TEST_F(X11InputTest, AClickLandsInPlaceBeforeTheWindowHearsItsFrameMoved)
{
    const Window window = m_backend->nativeWindow(frame);
    const Window border = XCreateSimpleWindow(m_user, DefaultRootWindow(m_user), 100, 100, 200, 150, 0, 0, 0);
    XMapWindow(m_user, border);
    XReparentWindow(m_user, window, border, 0, 0);
    XSync(m_user, False);
    settle();
    XMoveWindow(m_user, border, 300, 200);
    XSync(m_user, False);
    settle();
    spy.clear();
    move(330, 220);
    button(1, true);
    button(1, false);
    settle();
    const auto downs = messagesOf(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, frame);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(30, 20));
    XReparentWindow(m_user, window, DefaultRootWindow(m_user), 100, 100);
    XDestroyWindow(m_user, border);
    XSync(m_user, False);
}

// The program moves its window (a pane dragged by its grip) while motion
// the server measured against the window's old place waits to be read: the
// pointer did not move with the window, so that motion lands where the
// pointer is on the screen. Motion made after the move measures against the
// new place and lands there too.
TEST_F(X11InputTest, MotionMadeBeforeTheProgramMovedItsWindowLandsWhereThePointerIs)
{
    move(160, 140);
    XSync(m_user, False);  // made with the window at 100, 100
    SetWindowPos(frame, nullptr, 140, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    settle();
    move(170, 150);
    settle();
    const auto moves = messagesOf(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(160 - 140, 140 - 130));
    EXPECT_EQ(moves[1].lParam, MAKELPARAM(170 - 140, 150 - 130));
}

// A popup over the window takes a press and is destroyed before the
// program reads it: the press, and the drag it begins, go to the window
// under the pointer then, or to the one holding capture.
TEST_F(X11InputTest, PointerInputForADestroyedWindowGoesWhereThePointerIsWhenRead)
{
    const HWND aside = spy.create(WS_POPUP | WS_VISIBLE, 400, 300, 100, 100);
    for (const bool captured : {false, true}) {
        SCOPED_TRACE(captured ? "capture held" : "no capture");
        const HWND cover = spy.create(WS_POPUP | WS_VISIBLE, 120, 110, 100, 80);
        settle();
        move(150, 140);
        settle();
        ASSERT_EQ(WindowFromPoint(POINT{150, 140}), cover);
        if (captured)
            SetCapture(aside);
        spy.clear();
        button(1, true);
        // The press waits in the back end's queue while the popup goes.
        XSync(m_user, False);
        m_backend->sync();
        DestroyWindow(cover);
        move(170, 150);
        button(1, false);
        settle();
        const HWND target = captured ? aside : frame;
        EXPECT_EQ(spy.messagesAmong({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}, target),
                  (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
        const auto downs = messagesOf(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].hwnd, target);
        const POINT client = captured ? POINT{150 - 400, 140 - 300} : POINT{150 - 100, 140 - 100};
        EXPECT_EQ(downs[0].lParam, MAKELPARAM(client.x, client.y));
        ReleaseCapture();
    }
    DestroyWindow(aside);
}

// Pen frames carry screen positions: one reported to a destroyed window
// still reaches the window there.
TEST_F(X11InputTest, PenInputForADestroyedWindowReachesTheWindowBeneath)
{
    const HWND cover = spy.create(WS_POPUP | WS_VISIBLE, 120, 110, 100, 80);
    settle();
    const Window gone = m_backend->nativeWindow(cover);
    ASSERT_NE(gone, 0u);
    DestroyWindow(cover);
    settle();
    x11::PointerDevice pen;
    pen.kind = x11::PointerDevice::Kind::Pen;
    unsigned char noValuators[1] = {};
    XIDeviceEvent press{};
    press.event = gone;
    press.sourceid = 40;
    press.detail = 1;
    press.root_x = 150;
    press.root_y = 140;
    press.valuators.mask_len = sizeof noValuators;
    press.valuators.mask = noValuators;
    m_backend->takeDeviceEvent(XI_ButtonPress, &press, pen);
    runUntilIdle();
    EXPECT_EQ(spy.count(WM_POINTERDOWN, frame), 1);
}

TEST_F(X11InputTest, TwoQuickClicksMakeADoubleClick)
{
    kyOS::ScopedManualClock clock;  // the two clicks happen at one instant
    for (int i = 0; i < 2; ++i) {
        button(1, true);
        button(1, false);
    }
    settle();
    EXPECT_EQ(spy.messagesAmong({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}, frame),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(X11InputTest, WheelNotchesAre120)
{
    button(4, true);
    button(4, false);
    button(5, true);
    button(5, false);
    settle();
    const auto wheels = messagesOf(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(static_cast<short>(HIWORD(wheels[0].wParam)), 120);
    EXPECT_EQ(static_cast<short>(HIWORD(wheels[1].wParam)), -120);
}

TEST_F(X11InputTest, TypingGivesKeysAndCharacters)
{
    tap(XK_a);
    key(XK_Shift_L, true);
    tap(XK_b);
    key(XK_Shift_L, false);
    tap(XK_slash);
    tap(XK_bracketleft);
    tap(XK_F2);
    settle();
    std::vector<WPARAM> keys;
    for (const auto& m : messagesOf(WM_KEYDOWN))
        keys.push_back(m.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{'A', VK_SHIFT, 'B', 0xBF, 0xDB, 0x71}));
    std::u16string typed;
    for (const auto& m : messagesOf(WM_CHAR))
        typed += static_cast<char16_t>(m.wParam);
    EXPECT_EQ(typed, u"aB/[");
}

TEST_F(X11InputTest, CtrlSIsTheSKeyWithControlDown)
{
    bool controlDown = false;
    spy.setHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wParam == 'S')
            controlDown = GetKeyState(VK_CONTROL) < 0;
        return std::nullopt;
    });
    key(XK_Control_L, true);
    tap(XK_s);
    key(XK_Control_L, false);
    settle();
    EXPECT_TRUE(controlDown);
    EXPECT_EQ(spy.count(WM_KEYDOWN), 2);
}

TEST_F(X11InputTest, AltF4ClosesTheWindow)
{
    key(XK_Alt_L, true);
    tap(XK_F4);
    key(XK_Alt_L, false);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(frame); }));
    EXPECT_GT(spy.count(WM_SYSKEYDOWN), 0);
}

TEST_F(X11InputTest, GetMessageWakesUpForXInput)
{
    // A timer bounds the wait, should the wake-up never come.
    const UINT_PTR bound = SetTimer(nullptr, 0, 30000, nullptr);
    // The key comes from another thread, most likely while GetMessageW
    // already sleeps; either order must deliver it.
    std::thread typist([this] {
        tap(XK_a);
        XSync(m_user, False);
    });
    MSG msg{};
    int timers = 0;
    while (spy.count(WM_KEYDOWN) == 0 && timers == 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        timers += msg.message == WM_TIMER;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    typist.join();
    KillTimer(nullptr, bound);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(spy.count(WM_KEYDOWN), 1);
}

}  // namespace
}  // namespace x11test

namespace x11test {
namespace {

// The input method needs a UTF-8 character type before the back end opens.
class X11ComposeTest : public X11InputTest {
protected:
    void SetUp() override
    {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        X11InputTest::SetUp();
    }
    void TearDown() override
    {
        X11InputTest::TearDown();
        std::setlocale(LC_CTYPE, "C");
    }
};

TEST_F(X11ComposeTest, AComposeSequenceTypesOneCharacter)
{
    // Xvfb's keyboard has no compose key: give one to a spare key code.
    int low = 0;
    int high = 0;
    XDisplayKeycodes(m_user, &low, &high);
    KeySym compose = XK_Multi_key;
    XChangeKeyboardMapping(m_user, high, 1, &compose, 1);
    settle();
    tap(XK_Multi_key);
    tap(XK_e);
    tap(XK_apostrophe);
    settle();
    const auto chars = messagesOf(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, 0x00E9u);
}

}  // namespace
}  // namespace x11test

namespace x11test {
namespace {

// The cursor the server shows where the pointer is: whether any pixel of it
// is visible.
bool cursorVisible(Display* d)
{
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    bool visible = false;
    for (int i = 0; image && i < image->width * image->height; ++i)
        visible = visible || (image->pixels[i] & 0xFF000000ul) != 0;
    if (image)
        XFree(image);
    return visible;
}

TEST_F(X11InputTest, NoCursorHidesItOverOurWindows)
{
    ASSERT_TRUE(cursorVisible(m_user));
    SetCursor(nullptr);
    m_backend->sync();
    EXPECT_FALSE(cursorVisible(m_user));
}

// The cursor the server shows, as words, with its size and hot spot.
struct ShownCursor {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<std::uint32_t> pixels;
    bool operator==(const ShownCursor& o) const
    {
        return width == o.width && height == o.height && hotX == o.hotX && hotY == o.hotY && pixels == o.pixels;
    }
};

ShownCursor shownCursor(Display* d)
{
    ShownCursor shown;
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (!image)
        return shown;
    shown = {image->width, image->height, image->xhot, image->yhot, {}};
    for (int i = 0; i < image->width * image->height; ++i)
        shown.pixels.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    XFree(image);
    return shown;
}

HBITMAP wordsBitmap(int width, int height, const std::vector<std::uint32_t>& words)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::copy(words.begin(), words.end(), static_cast<std::uint32_t*>(bits));
    return bitmap;
}

TEST_F(X11InputTest, AMadeCursorShowsItsPictureAndHotSpot)
{
    // 3 x 2 with straight alpha: opaque red, half-transparent green, clear.
    HBITMAP colour = wordsBitmap(3, 2, {0xFFFF0000u, 0x8000FF00u, 0u, 0xFF0000FFu, 0xFFFFFFFFu, 0x40000000u});
    HBITMAP mask = wordsBitmap(3, 2, std::vector<std::uint32_t>(6, 0u));
    ICONINFO info{FALSE, 2, 1, mask, colour};
    const HCURSOR made = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    ASSERT_NE(made, nullptr);
    w32::IconFileImage picture;
    ASSERT_TRUE(w32::detail::iconPicture(made, &picture));

    SetCursor(made);
    m_backend->sync();
    const ShownCursor expected{3, 2, 2, 1, picture.pixels};
    EXPECT_EQ(shownCursor(m_user), expected);

    // A system cursor in between, then the same handle again.
    SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
    m_backend->sync();
    EXPECT_FALSE(shownCursor(m_user) == expected);
    SetCursor(made);
    m_backend->sync();
    EXPECT_EQ(shownCursor(m_user), expected);
    SetCursor(nullptr);
    DestroyCursor(made);
}

TEST_F(X11InputTest, SystemCursorsTakeTheDesktopsOwnShapes)
{
    w32::IconFileImage ownCross;
    ASSERT_TRUE(w32::detail::iconPicture(LoadCursorW(nullptr, IDC_CROSS), &ownCross));
    SetCursor(LoadCursorW(nullptr, IDC_CROSS));
    m_backend->sync();
    const ShownCursor cross = shownCursor(m_user);
    EXPECT_TRUE(cursorVisible(m_user));
    EXPECT_FALSE(cross ==
                 (ShownCursor{ownCross.width, ownCross.height, ownCross.hotX, ownCross.hotY, ownCross.pixels}));
    SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
    m_backend->sync();
    EXPECT_FALSE(shownCursor(m_user) == cross);
    SetCursor(nullptr);
    m_backend->sync();
    EXPECT_FALSE(cursorVisible(m_user));
}

}  // namespace
}  // namespace x11test
