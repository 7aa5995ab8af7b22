// The running program's canvas on a real X server (a private Xvfb), driven
// with xdotool as a person drives it: a drag paints from where the button
// went down to where it came up, and Undo and Redo, from their keys and from
// the Edit menu, take the stroke back and bring it again on screen, pixel
// for pixel. Skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"
#include "platform/x11/xvfb/xvfb_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/x11_session.h"

using namespace program_process;
using namespace x11_session;

namespace {

// A red channel below this is paint; the canvas is white.
constexpr int kDark = 160;

class ProgramCanvasX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        m_xvfb = std::make_unique<x11test::XvfbServer>(1280, 1024);
        ASSERT_TRUE(m_xvfb->running());
        m_display = XOpenDisplay(m_xvfb->name().c_str());
        ASSERT_NE(m_display, nullptr);
        m_child = start(m_env, {"/NOCHECK"}, true);
        ASSERT_GT(m_child.pid, 0);
        Window window = 0;
        eventually([&] {
            window = findViewableWindow(m_display, "Quillmarch");
            return window != 0 || ended();
        });
        ASSERT_NE(window, 0u) << "no window:\n" << contents(m_child.outputPath);
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(m_display, window, &attributes));
        Window unused = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &m_left, &m_top, &unused);
        m_width = attributes.width;
        m_height = attributes.height;
        // The canvas fills the window below the menu bar; its middle turns
        // white with the first frame.
        ASSERT_TRUE(eventually([&] { return screenPixel(m_display, m_left + m_width / 2, middleY()) == 0xFFFFFFu; }));
        m_blank = settledWindow();
    }

    void TearDown() override
    {
        if (m_child.pid > 0 && !m_exited) {
            xdotool({"key", "ctrl+q"});
            if (!eventually([&] { return ended(); })) {
                ::kill(m_child.pid, SIGKILL);
                ended();
            }
            EXPECT_EQ(m_status, 0) << "Ctrl+Q did not end the program cleanly:\n" << contents(m_child.outputPath);
        }
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool ended()
    {
        int raw = 0;
        if (m_exited || ::waitpid(m_child.pid, &raw, WNOHANG) != m_child.pid)
            return m_exited;
        m_exited = true;
        m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
        return true;
    }
    int xdotool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"env", "DISPLAY=" + m_xvfb->name(), "xdotool"});
        return runCommand(arguments);
    }
    int middleY() const { return m_top + m_height / 2; }
    ScreenPart window() const { return readScreen(m_display, m_left, m_top, m_width, m_height); }
    // The window once two looks in a row agree.
    ScreenPart settledWindow() const
    {
        ScreenPart previous = window(), now;
        eventually([&] {
            now = window();
            const bool same = now == previous;
            previous = now;
            return same;
        });
        return now;
    }
    // The red channel of the darkest pixel within two pixels of the point.
    static int darkestNear(const ScreenPart& screen, int x, int y)
    {
        int darkest = 255;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                darkest = std::min(darkest, int((screen.at(x + dx, y + dy) >> 16) & 0xFFu));
        return darkest;
    }
    // A left-button drag along y, pressed at x0, moved in steps of `step`
    // pixels and released at x1.
    void drag(int x0, int x1, int y, int step)
    {
        std::vector<std::string> arguments = {"mousemove", std::to_string(x0), std::to_string(y), "mousedown", "1"};
        for (int x = x0 + step; x < x1; x += step)
            arguments.insert(arguments.end(), {"mousemove", std::to_string(x), std::to_string(y)});
        arguments.insert(arguments.end(), {"mousemove", std::to_string(x1), std::to_string(y), "mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
    }

    PrivateEnvironment m_env;
    std::unique_ptr<x11test::XvfbServer> m_xvfb;
    Display* m_display = nullptr;
    Child m_child;
    bool m_exited = false;
    int m_status = -1;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    ScreenPart m_blank;
};

TEST_F(ProgramCanvasX11, ADragPaintsFromWhereTheButtonWentDownToWhereItCameUp)
{
    struct Case {
        int step, y;
    };
    // Many motion events and few.
    for (const Case& c : {Case{10, middleY() - 60}, Case{40, middleY() + 60}}) {
        const int x0 = m_left + 190, x1 = m_left + 190 + 40 * 17;
        drag(x0, x1, c.y, c.step);
        ASSERT_TRUE(eventually([&] { return darkestNear(window(), x1, c.y) < kDark; }))
            << "the stroke does not reach the release point, step " << c.step;
        const ScreenPart shown = settledWindow();
        EXPECT_LT(darkestNear(shown, x0, c.y), kDark) << "press point, step " << c.step;
        EXPECT_LT(darkestNear(shown, (x0 + x1) / 2, c.y), kDark) << "middle, step " << c.step;
        EXPECT_LT(darkestNear(shown, x1, c.y), kDark) << "release point, step " << c.step;
        // Nothing before the press or beyond the release.
        EXPECT_EQ(darkestNear(shown, x0 - 6, c.y), 255) << "step " << c.step;
        EXPECT_EQ(darkestNear(shown, x1 + 6, c.y), 255) << "step " << c.step;
    }
}

TEST_F(ProgramCanvasX11, UndoAndRedoTakeTheStrokeBackAndBringItAgain)
{
    const int y = middleY();
    drag(m_left + 200, m_left + 800, y, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 800, y) < kDark; }));
    const ScreenPart painted = settledWindow();
    ASSERT_FALSE(painted == m_blank);

    struct Step {
        std::vector<std::string> keys;
        bool strokeShown;
    };
    const Step steps[] = {
        {{"ctrl+z"}, false},
        {{"ctrl+y"}, true},  // the accelerators
        {{"alt+e", "u"}, false},
        {{"alt+e", "r"}, true},  // Edit > Undo, Edit > Redo
    };
    for (const Step& step : steps) {
        std::vector<std::string> arguments = {"key"};
        arguments.insert(arguments.end(), step.keys.begin(), step.keys.end());
        ASSERT_EQ(xdotool(arguments), 0);
        const ScreenPart& expected = step.strokeShown ? painted : m_blank;
        EXPECT_TRUE(eventually([&] { return window() == expected; }))
            << step.keys.front() << (step.strokeShown ? " did not bring the stroke" : " did not take the stroke back");
    }
}

}  // namespace
