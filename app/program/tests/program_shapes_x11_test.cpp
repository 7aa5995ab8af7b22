// The rectangle tool in the running program on a private Xvfb, driven with
// xdotool and read back by PIL: the tool pane's Rectangle button engages
// it beside the brush, a drag paints the rectangle's outline and nothing
// inside, and Ctrl+Z takes it back. Skipped without Xvfb and xdotool.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

// The tool pane: a strip 44 high docked at the top; after a grip of 18 its
// buttons are 40 wide with a separator of 5 between groups. The Rectangle
// button is the seventeenth, after three separators.
constexpr int kToolPaneHeight = 44;
constexpr int kRectangleCentreX = 18 + 16 * 40 + 3 * 5 + 20;

class ProgramShapesX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<bool name=\"Tool Palette Visible\" value=\"true\" default=\"true\"/>\n");
    }
    // The tool pane's top-left corner on the screen; false until it shows.
    bool toolPane(int& x, int& y) const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        bool found = false;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return false;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (children[i] == m_window || !XGetWindowAttributes(m_display, children[i], &attributes) ||
                attributes.map_state != IsViewable || attributes.height != kToolPaneHeight || attributes.width <= 600)
                continue;
            Window unused = 0;
            XTranslateCoordinates(m_display, children[i], DefaultRootWindow(m_display), 0, 0, &x, &y, &unused);
            found = true;
        }
        if (children)
            XFree(children);
        return found;
    }
    // PIL's answer for a screenshot: whether each side of the box has paint
    // within two pixels of its middle, and whether inside and around it
    // stays white.
    std::string outline(const std::string& name, int x0, int y0, int x1, int y1)
    {
        const std::string shot = screenshotTo(m_scratch / name);
        const std::string script =
            "import sys\n"
            "from PIL import Image\n"
            "im = Image.open(sys.argv[1]).convert('RGB')\n"
            "l, t, r, b = [int(v) for v in sys.argv[2:6]]\n"
            "near = lambda x, y: min(min(im.getpixel((x + i, y + j))) for i in range(-2, 3) for j in range(-2, 3))\n"
            "cx, cy = (l + r) // 2, (t + b) // 2\n"
            "sides = all(near(x, y) < 128 for x, y in [(cx, t), (cx, b), (l, cy), (r, cy)])\n"
            "clear = [(cx, cy), (l + 20, t + 20), (r - 20, b - 20), (l - 20, cy), (r + 20, cy), (cx, t - 20), (cx, b + "
            "20)]\n"
            "print(sides, all(min(im.getpixel(p)) > 240 for p in clear))\n";
        return commandOutput("/usr/bin/python3 -c \"" + script + "\" '" + shot + "' " + std::to_string(x0) + " " +
                             std::to_string(y0) + " " + std::to_string(x1) + " " + std::to_string(y1));
    }

    ScratchDir m_scratch;
};

TEST_F(ProgramShapesX11, TheRectangleButtonMakesADragPaintAnOutlineThatUndoTakesBack)
{
    int paneX = 0, paneY = 0;
    ASSERT_TRUE(eventually([&] { return toolPane(paneX, paneY); })) << output();
    ASSERT_EQ(xdotool({"mousemove", std::to_string(paneX + kRectangleCentreX),
                       std::to_string(paneY + kToolPaneHeight / 2), "click", "1"}),
              0);
    parkPointer();
    const int x0 = m_left + 300, y0 = m_top + 200, x1 = m_left + 500, y1 = m_top + 300;
    EXPECT_EQ(outline("before.png", x0, y0, x1, y1), "False True\n");
    std::vector<std::string> drag = {"mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1"};
    for (int step = 1; step <= 10; ++step)
        drag.insert(drag.end(), {"mousemove", std::to_string(x0 + (x1 - x0) * step / 10),
                                 std::to_string(y0 + (y1 - y0) * step / 10)});
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(drag), 0);
    parkPointer();
    EXPECT_EQ(outline("painted.png", x0, y0, x1, y1), "True True\n") << output();
    ASSERT_EQ(xdotool({"key", "ctrl+z"}), 0);
    parkPointer();
    EXPECT_EQ(outline("undone.png", x0, y0, x1, y1), "False True\n");
}

}  // namespace
