// The running program's tools on a real X server (a private Xvfb), driven
// with xdotool: the ] key widens the brush, Space held with a drag pans the
// canvas, V held with a drag on the transform puck moves the layer, and an
// Alt-click on a red patch makes the brush paint red, on the bitmap and on
// the OpenGL canvas. Read back through PIL's grab of the display. Skipped
// without Xvfb and xdotool.
#include "app/program/tests/outline_fill_recording.h"

#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/shown_cursor_x11.h"

using namespace x11_session;

namespace {

class ProgramToolsX11 : public PaintingProgramX11 {
protected:
    void drag(int x0, int x1, int y) { dragAlong(x0, x1, y); }
    bool paintedAt(int x, int y) const { return (screenPixel(m_display, x, y) & 0xFFu) < 200; }
    // Until the cursor over the canvas is another than `before`: the key or
    // button just sent was taken (a held key's tool, a press and a release
    // each show their own). Returns the cursor now shown.
    unsigned long cursorAfter(unsigned long before, const char* what)
    {
        unsigned long now = before;
        EXPECT_TRUE(eventually([&] { return (now = shownCursor(m_display)) != before; }))
            << what << " did not change the cursor\n" << output();
        return now;
    }
    // The script's output, run by PIL over a grab of the display with the
    // given arguments after it.
    std::string pil(const std::string& body, const std::vector<int>& numbers) const
    {
        std::string command =
            "/usr/bin/python3 -c \"import sys\nfrom PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "n = [int(a) for a in sys.argv[2:]]\n" +
            body + "\" '" + m_xvfb->name() + "'";
        for (int number : numbers)
            command += " " + std::to_string(number);
        return commandOutput(command);
    }
};

TEST_F(ProgramToolsX11, ThreeStepsOfTheBracketKeyPaintAWiderLine)
{
    const int x0 = m_left + 200, x1 = m_left + 600, y1 = middleY() - 80, y2 = middleY() + 80;
    drag(x0, x1, y1);
    ASSERT_TRUE(eventually([&] { return paintedAt(x1 - 60, y1); }));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(xdotool({"key", "bracketright"}), 0);
    drag(x0, x1, y2);
    ASSERT_TRUE(eventually([&] { return paintedAt(x1 - 60, y2); }));
    settledWindow();
    // The width across each path: the painted pixels of a column, at
    // several places along it; the narrowest of each line is compared.
    const std::string body =
        "def width(x, y):\n"
        "    return sum(1 for d in range(-20, 21) if im.getpixel((x, y + d))[0] < 230)\n"
        "w = [min(width(x, y) for x in range(n[0] + 100, n[1] - 60, 20)) for y in n[2:4]]\n"
        "print(w[0] >= 1, w[1] >= w[0] + 2)\n";
    EXPECT_EQ(pil(body, {x0, x1, y1, y2}), "True True\n");
}

TEST_F(ProgramToolsX11, SpaceHeldWithADragPansTheCanvas)
{
    // The canvas at actual size fills the view from its top-left corner; a
    // pan shows the grey beyond the corner, as wide as the drag.
    const int px = m_left + 600, py = middleY();
    const std::string body =
        "grey = lambda p: p == (128, 128, 128)\n"
        "row = [im.getpixel((x, n[1]))[0] for x in range(n[0], n[0] + 300)]\n"
        "left = next(i for i, r in enumerate(row) if r == 255)\n"
        "band = sum(1 for y in range(n[2], n[2] + 300) if grey(im.getpixel((n[3], y))))\n"
        "print(left, band)\n";
    const std::vector<int> where = {m_left, middleY(), m_top, m_left + m_width / 2};
    const std::string before = pil(body, where);
    // A release comes back to the program as the mouse behind keys already
    // queued, so each step waits for the cursor that shows it was taken:
    // Space's hand, the press's grip, and the hand again on the release.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(px), std::to_string(py)}), 0);
    ASSERT_TRUE(eventually([&] { return shownCursor(m_display) != 0; })) << "no cursor over the canvas";
    const unsigned long brush = shownCursor(m_display);
    ASSERT_EQ(xdotool({"keydown", "space"}), 0);
    const unsigned long hand = cursorAfter(brush, "Space held");
    ASSERT_EQ(xdotool({"mousemove", std::to_string(px), std::to_string(py + 50), "mousedown", "1"}), 0);
    const unsigned long grip = cursorAfter(hand, "the press");
    std::vector<std::string> arguments;
    for (int i = 1; i <= 6; ++i)
        arguments.insert(arguments.end(),
                         {"mousemove", std::to_string(px + 10 * i), std::to_string(py + 50 + (20 * i) / 3)});
    arguments.insert(arguments.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(arguments), 0);
    cursorAfter(grip, "the release");
    ASSERT_EQ(xdotool({"keyup", "space"}), 0);
    std::string after;
    const auto moved = [&] {
        after = pil(body, where);
        return after != before;
    };
    ASSERT_TRUE(eventually(moved)) << "the canvas did not move";
    settledWindow();
    after = pil(body, where);
    const int left0 = std::stoi(before), band0 = std::stoi(before.substr(before.find(' ')));
    const int left1 = std::stoi(after), band1 = std::stoi(after.substr(after.find(' ')));
    EXPECT_EQ(band0, 0) << before;
    EXPECT_EQ(left1 - left0, 60) << before << after;
    EXPECT_EQ(band1, 40) << after;
}

TEST_F(ProgramToolsX11, VHeldWithADragOnThePucksOuterRingMovesTheLayer)
{
    // A short line; V held shows the transform puck where the pointer is,
    // a drag on its outer ring moves the layer, and letting V go commits.
    const int x0 = m_left + 300, x1 = m_left + 420, y = middleY() - 60;
    drag(x0, x1, y);
    ASSERT_TRUE(eventually([&] { return paintedAt(x1 - 20, y); }));
    settledWindow();
    const int cx = m_left + 500, cy = middleY() + 60;
    ASSERT_EQ(xdotool({"mousemove", std::to_string(cx), std::to_string(cy)}), 0);
    ASSERT_TRUE(eventually([&] { return shownCursor(m_display) != 0; })) << "no cursor over the canvas";
    const unsigned long brush = shownCursor(m_display);
    ASSERT_EQ(xdotool({"keydown", "v"}), 0);
    const unsigned long held = cursorAfter(brush, "V held");
    ASSERT_EQ(xdotool({"mousemove", std::to_string(cx + 1), std::to_string(cy)}), 0);
    // The puck's face darkens the white canvas about the pointer.
    ASSERT_TRUE(eventually([&] { return screenPixel(m_display, cx + 30, cy) != 0xFFFFFFu; })) << output();
    // The press on the outer ring, the drag and the release each wait for
    // their cursor, so that V goes up only after the release was taken.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(cx + 55), std::to_string(cy), "mousedown", "1"}), 0);
    const unsigned long dragging = cursorAfter(held, "the press on the ring");
    std::vector<std::string> moves;
    for (int i = 1; i <= 8; ++i)
        moves.insert(moves.end(), {"mousemove", std::to_string(cx + 55 + 10 * i), std::to_string(cy)});
    moves.insert(moves.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(moves), 0);
    cursorAfter(dragging, "the release");
    ASSERT_EQ(xdotool({"keyup", "v"}), 0);
    parkPointer();
    // Moved 80 pixels right (the line's thick part is read: its start
    // tapers off): bare where it began, painted beyond its old end.
    const auto moved = [&] { return !paintedAt(x1 - 40, y) && paintedAt(x1 + 60, y); };
    ASSERT_TRUE(eventually(moved)) << output();
    settledWindow();
    EXPECT_TRUE(moved());
    EXPECT_FALSE(paintedAt(x1 + 100, y));
    // Undoing the commit and the move with the brush current reopens the
    // transform as it was before the move; the next V shows it there.
    // Keys reach the program in order, so only the result is waited for.
    const auto back = [&] { return paintedAt(x1 - 40, y) && !paintedAt(x1 + 60, y); };
    ASSERT_EQ(xdotool({"key", "ctrl+z", "key", "ctrl+z"}), 0);
    ASSERT_TRUE(eventually(back)) << output();
    ASSERT_EQ(xdotool({"keydown", "v", "keyup", "v"}), 0);
    settledWindow();
    EXPECT_TRUE(back()) << output();
}

class ProgramEyeDropperX11 : public ProgramToolsX11 {
protected:
    // The program plays a recording that leaves a red square on its canvas
    // and the brush black.
    void prepare(const PrivateEnvironment& env) override
    {
        // The bitmap canvas: no OpenGL child window is shown.
        writePreferences(env, "<bool name=\"Enable Rotate Canvas\" value=\"false\" default=\"true\"/>\n");
        prepareRecording(env);
    }
    void prepareRecording(const PrivateEnvironment& env)
    {
        m_recording = env.root() + "/red_square.xml";
        ASSERT_TRUE(outline_fill::recordOutlineAndFill(m_recording, true));
    }
    std::vector<std::string> arguments(const PrivateEnvironment&) const override
    {
        return {"/NOCHECK", "/TESTRECORDING=" + m_recording, "/CANVASX=640", "/CANVASY=480"};
    }
    // The X child windows of the main window: the OpenGL canvas's surface.
    std::size_t nativeChildren() const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, m_window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        return count;
    }
    // The whole window, the Rondel's corner too, settled.
    ScreenPart wholeWindowSettled() const
    {
        return settled([&] { return RunningProgramX11::window(); });
    }
    // Whether a pick's cover shows: a viewable window the window manager
    // leaves alone, as wide and high as the screen.
    bool pickCoverShown() const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return false;
        const int screenWidth = DisplayWidth(m_display, DefaultScreen(m_display));
        const int screenHeight = DisplayHeight(m_display, DefaultScreen(m_display));
        bool shown = false;
        for (unsigned i = 0; i < count && !shown; ++i) {
            XWindowAttributes a;
            shown = XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable &&
                    a.override_redirect && a.width >= screenWidth && a.height >= screenHeight;
        }
        if (children)
            XFree(children);
        return shown;
    }
    // Finds the red square, shows that the brush paints black, Alt-clicks
    // the square and shows that the brush paints red.
    void pickRedAndPaint()
    {
        // The red square's middle on screen.
        const std::string find =
            "red = [(x, y) for y in range(n[1], n[1] + n[3], 4) for x in range(n[0], n[0] + n[2], 4)\n"
            "       if im.getpixel((x, y)) == (255, 0, 0)]\n"
            "xs, ys = sorted(p[0] for p in red), sorted(p[1] for p in red)\n"
            "print(xs[len(xs) // 2], ys[len(ys) // 2], ys[-1]) if red else print(-1, -1, -1)\n";
        std::string found;
        ASSERT_TRUE(eventually([&] {
            return (found = pil(find, {m_left, m_top, m_width, m_height})) != "-1 -1 -1\n";
        })) << output();
        settledWindow();
        found = pil(find, {m_left, m_top, m_width, m_height});
        int rx = 0, ry = 0, bottom = 0;
        ASSERT_EQ(std::sscanf(found.c_str(), "%d %d %d", &rx, &ry, &bottom), 3) << found;
        const int y = std::min(bottom + 60, m_top + m_height - 40);
        // How a line on white looks: the reddest pixel along it, and whether
        // it is red.
        const std::string look =
            "p = min((im.getpixel((x, d)) for x in range(n[0], n[1], 3) for d in range(n[2] - 2, n[2] + 3)),\n"
            "        key=lambda p: p[1])\n"
            "print(p[1] < 200, p[0] > 200 and p[0] - p[1] > 60 and p[0] - p[2] > 60)\n";
        drag(rx - 150, rx + 150, y);
        ASSERT_TRUE(eventually([&] { return pil(look, {rx - 100, rx + 100, y}).front() == 'T'; }));
        settledWindow();
        EXPECT_EQ(pil(look, {rx - 100, rx + 100, y}), "True False\n") << "the brush was black";

        // Alt held alone makes the eyedropper the tool, which the window
        // shows (its mode and its button); a press then starts the pick: a
        // see-through cover over the whole screen takes the pointer until
        // the button goes up.
        ASSERT_EQ(xdotool({"mousemove", std::to_string(rx), std::to_string(ry)}), 0);
        const ScreenPart beforeAlt = wholeWindowSettled();
        ASSERT_EQ(xdotool({"keydown", "alt"}), 0);
        ASSERT_TRUE(eventually([&] { return !(RunningProgramX11::window() == beforeAlt); }))
            << "Alt held showed no tool\n" << output();
        ASSERT_EQ(xdotool({"mousedown", "1"}), 0);
        ASSERT_TRUE(eventually([&] { return pickCoverShown(); })) << "the press started no pick\n" << output();
        ASSERT_EQ(xdotool({"mouseup", "1"}), 0);
        ASSERT_TRUE(eventually([&] { return !pickCoverShown(); })) << "the click did not end the pick\n" << output();
        ASSERT_EQ(xdotool({"keyup", "alt"}), 0);
        const int y2 = y + 20;
        drag(rx - 150, rx + 150, y2);
        ASSERT_TRUE(eventually([&] { return pil(look, {rx - 100, rx + 100, y2}).front() == 'T'; }));
        settledWindow();
        EXPECT_EQ(pil(look, {rx - 100, rx + 100, y2}), "True True\n") << "the line after the pick is red";
    }
    std::string m_recording;
};

TEST_F(ProgramEyeDropperX11, AnAltClickOnARedPatchMakesTheBrushPaintRed)
{
    EXPECT_EQ(nativeChildren(), 0u);
    pickRedAndPaint();
}

// The OpenGL canvas, which draws into an X child window of its own. Xvfb's
// pixel formats are generic, which the program takes for no real driver:
// the driver check is skipped so that the canvas draws through OpenGL.
class ProgramEyeDropperOpenGLX11 : public ProgramEyeDropperX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        ::setenv("QMP_DISABLE_ICD_CHECK", "1", 1);
        prepareRecording(env);
    }
    void TearDown() override
    {
        ProgramEyeDropperX11::TearDown();
        ::unsetenv("QMP_DISABLE_ICD_CHECK");
    }
};

TEST_F(ProgramEyeDropperOpenGLX11, AnAltClickOnARedPatchOfTheOpenGLCanvasMakesTheBrushPaintRed)
{
    ASSERT_EQ(nativeChildren(), 1u) << "the canvas is not on the OpenGL road";
    pickRedAndPaint();
}

}  // namespace
