// The program's life on a real X server (a private Xvfb): its main window
// appears with an empty canvas, closing it the way a window manager does
// ends the program with exit code 0, the preference file it writes is
// well-formed XML and the shutdown runs in order; a menu opened and closed
// leaves the screen as it was. Skipped without Xvfb.
#include "app/program/sketch_window.h"
#include "app/program/tests/program_process.h"
#include "platform/x11/xvfb/xvfb_server.h"

#include <gtest/gtest.h>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/x11_session.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace program_process;
using namespace x11_session;

namespace {

// The whole screen's colours, 0xRRGGBB.
std::vector<std::uint32_t> screenPixels(Display* display)
{
    const int screen = DefaultScreen(display);
    return readScreen(display, 0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)).pixels;
}

// Polls the screen until it equals the pixels; a bound, not a delay.
bool screenBecomes(Display* display, const std::vector<std::uint32_t>& pixels, std::vector<std::uint32_t>* last)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        *last = screenPixels(display);
        if (*last == pixels)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A key pressed and released through the XTEST extension, as a user would.
void tapKey(Display* display, KeySym key)
{
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// Whether the window has an X child window: the OpenGL canvas is the one.
bool hasChildWindow(Display* display, Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    if (children)
        XFree(children);
    return count > 0;
}

// Starts the program on the display and waits for its main window and its
// empty canvas; 0 when it did not come.
Window startAndShowCanvas(Display* display, const PrivateEnvironment& env, Child* child)
{
    *child = start(env, {"/NOCHECK", "/CONSOLE"}, true);
    if (child->pid <= 0)
        return 0;
    Window window = 0;
    for (int attempt = 0; attempt < 3000 && !window; ++attempt) {
        window = findViewableWindow(display, kMainFrameTitle, true);
        int status = 0;
        if (!window && ::waitpid(child->pid, &status, WNOHANG) == child->pid)
            return 0;
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!window)
        return 0;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 0;
    int x = 0, y = 0;
    Window unused = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), attributes.width / 2, attributes.height / 2, &x,
                          &y, &unused);
    // An empty canvas shows its stack's background: white.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (screenPixel(display, x, y) == 0xFFFFFFu)
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

}  // namespace

TEST(ProgramLifecycleX11, WindowWithEmptyCanvasThenCloseEndsCleanly)
{
    if (!onPath("Xvfb") || !onPath("xmllint"))
        GTEST_SKIP() << "Xvfb and xmllint are needed";
    PrivateEnvironment env;
    x11test::XvfbServer xvfb(1280, 1024);
    ASSERT_TRUE(xvfb.running());
    Display* display = XOpenDisplay(xvfb.name().c_str());
    ASSERT_NE(display, nullptr);

    // Not the first start, whose welcome page keeps the keys from the frame
    // while it shows (the splash test quits after it).
    writePreferences(env, "");
    const Child child = start(env, {"/NOCHECK", "/CONSOLE"}, true);
    ASSERT_GT(child.pid, 0);
    Window window = 0;
    for (int attempt = 0; attempt < 3000 && !window; ++attempt) {
        window = findViewableWindow(display, kMainFrameTitle, true);
        int status = 0;
        if (!window && ::waitpid(child.pid, &status, WNOHANG) == child.pid)
            FAIL() << "the program ended before showing its window:\n" << contents(child.outputPath);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(window, 0u);

    // The canvas colour at the window's centre, once the first frame is up.
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    int x = 0, y = 0;
    Window unused = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), attributes.width / 2, attributes.height / 2, &x,
                          &y, &unused);
    // An empty canvas shows its stack's background: white.
    const unsigned long canvas = 0xFFFFFFu;
    unsigned long pixel = 0;
    for (int attempt = 0; attempt < 1000 && pixel != canvas; ++attempt) {
        pixel = screenPixel(display, x, y);
        if (pixel != canvas)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(pixel, canvas);

    // Ctrl+Q is File > Exit through the accelerators; without xdotool the
    // window manager's close stands in.
    int status = -1;
    if (onPath("xdotool")) {
        EXPECT_EQ(runCommand({"env", "DISPLAY=" + xvfb.name(), "xdotool", "key", "ctrl+q"}), 0);
        // A bound, not a delay: a key that went nowhere must not hang the test.
        for (int attempt = 0; attempt < 3000 && status < 0; ++attempt) {
            int raw = 0;
            if (::waitpid(child.pid, &raw, WNOHANG) == child.pid)
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GE(status, 0) << "Ctrl+Q did not end the program";
    }
    if (status < 0) {
        requestClose(display, window);
        status = exitCode(child);
    }
    EXPECT_EQ(status, 0);
    XCloseDisplay(display);

    const std::string preferences = env.applicationFolder() + "/userPreferences.xml";
    EXPECT_EQ(runCommand({"xmllint", "--noout", preferences}), 0) << contents(preferences);
    EXPECT_EQ(checkLoggedSteps(contents(child.outputPath)), "");
}

// Each menu of the main menu bar, opened and closed with the keyboard (F10,
// Right to the menu, Down opens it, Escape twice), leaves the screen exactly
// as it was: the canvas it covered is drawn again, whichever road (an OpenGL
// child window or the DIB) the canvas took.
TEST(ProgramLifecycleX11, ClosedMenusLeaveTheScreenAsItWas)
{
    if (!onPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is needed";
    PrivateEnvironment env;
    x11test::XvfbServer xvfb(1280, 1024);
    ASSERT_TRUE(xvfb.running());
    Display* display = XOpenDisplay(xvfb.name().c_str());
    ASSERT_NE(display, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        GTEST_SKIP() << "the X server has no XTEST";
    }

    // The tool pane stays hidden: the popup is found as the one window the
    // window manager leaves alone.
    writePreferences(env, "");
    Child child;
    const Window window = startAndShowCanvas(display, env, &child);
    ASSERT_NE(window, 0u) << contents(child.outputPath);
    SCOPED_TRACE(hasChildWindow(display, window) ? "OpenGL canvas" : "DIB canvas");
    // The first frames settle: the same screen twice in a row.
    std::vector<std::uint32_t> before = screenPixels(display);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<std::uint32_t> again = screenPixels(display);
        if (again == before)
            break;
        before = std::move(again);
    }

    short firstMenuAt = -1;
    int menus = 0;
    for (int menu = 0; menu < 12; ++menu) {
        tapKey(display, XK_F10);
        for (int step = 0; step < menu; ++step)
            tapKey(display, XK_Right);
        tapKey(display, XK_Down);
        const XRectangle popup = shownPopup(display);
        ASSERT_GE(popup.x, 0) << "menu " << menu << " did not open";
        // Right past the last menu comes back to the first: every menu was seen.
        const bool wrapped = menu > 0 && popup.x == firstMenuAt;
        if (menu == 0)
            firstMenuAt = popup.x;
        tapKey(display, XK_Escape);
        tapKey(display, XK_Escape);
        std::vector<std::uint32_t> after;
        const bool restored = screenBecomes(display, before, &after);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < after.size() && i < before.size(); ++i)
            differing += after[i] != before[i];
        EXPECT_TRUE(restored) << "menu " << menu << " left " << differing << " pixels changed";
        if (wrapped)
            break;
        ++menus;
    }
    EXPECT_GE(menus, 2);

    requestClose(display, window);
    EXPECT_EQ(exitCode(child), 0);
    XCloseDisplay(display);
}
