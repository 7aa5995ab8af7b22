// The program's life on a real X server (a private Xvfb): its main window
// appears with an empty canvas, closing it the way a window manager does
// ends the program with exit code 0, the preference file it writes is
// well-formed XML and the shutdown runs in order. Skipped without Xvfb.
#include "app/program/sketch_window.h"
#include "app/program/tests/program_process.h"
#include "platform/x11/xvfb/xvfb_server.h"

#include <gtest/gtest.h>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/x11_session.h"

using namespace program_process;
using namespace x11_session;

TEST(ProgramLifecycleX11, WindowWithEmptyCanvasThenCloseEndsCleanly)
{
    if (!onPath("Xvfb") || !onPath("xmllint"))
        GTEST_SKIP() << "Xvfb and xmllint are needed";
    PrivateEnvironment env;
    x11test::XvfbServer xvfb(1280, 1024);
    ASSERT_TRUE(xvfb.running());
    Display* display = XOpenDisplay(xvfb.name().c_str());
    ASSERT_NE(display, nullptr);

    const Child child = start(env, {"/NOCHECK", "/CONSOLE"}, true);
    ASSERT_GT(child.pid, 0);
    Window window = 0;
    for (int attempt = 0; attempt < 3000 && !window; ++attempt) {
        window = findViewableWindow(display, "Quillmarch");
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
