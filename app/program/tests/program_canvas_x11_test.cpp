// The running program's canvas on a real X server (a private Xvfb), driven
// with xdotool as a person drives it: a drag paints with the brush along its
// path, tapering in and out at its ends (a mouse presses with full
// pressure), and Undo and Redo, from their keys and from the Edit menu, take
// the stroke back and bring it again on screen, pixel for pixel. Skipped
// without Xvfb and xdotool.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

using ProgramCanvasX11 = PaintingProgramX11;

TEST_F(ProgramCanvasX11, ADragPaintsItsPathDarkBetweenTaperedEnds)
{
    struct Case {
        int step, y;
    };
    // Many motion events and few.
    for (const Case& c : {Case{10, middleY() - 60}, Case{40, middleY() + 60}}) {
        const int x0 = m_left + 190, x1 = m_left + 190 + 40 * 17;
        drag(x0, x1, c.y, c.step);
        ASSERT_TRUE(eventually([&] { return darkestNear(window(), x1 - 60, c.y) < kDark; }))
            << "the stroke does not reach the end of the path, step " << c.step;
        const ScreenPart shown = settledWindow();
        for (int x = x0 + 120; x <= x1 - 60; x += 40)
            EXPECT_LT(darkestNear(shown, x, c.y), kDark) << "at " << x - x0 << ", step " << c.step;
        // The tapers: painted, lighter, up to the last sample.
        EXPECT_LT(darkestNear(shown, x0 + 2 * c.step, c.y), 255) << "step " << c.step;
        EXPECT_LT(darkestNear(shown, x1 - 4, c.y), 255) << "step " << c.step;
        // Nothing before the press or beyond the release, nor beside the path.
        EXPECT_EQ(darkestNear(shown, x0 - 6, c.y), 255) << "step " << c.step;
        EXPECT_EQ(darkestNear(shown, x1 + 6, c.y), 255) << "step " << c.step;
        EXPECT_EQ(darkestNear(shown, (x0 + x1) / 2, c.y + 12), 255) << "step " << c.step;
    }
    // The same as another reader of the screen sees it: PIL's grab of the
    // X display, the red channel along the first path and beside it.
    const int x0 = m_left + 190, y = middleY() - 60;
    const std::string script =
        "import sys\n"
        "from PIL import ImageGrab\n"
        "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
        "x0, y = int(sys.argv[2]), int(sys.argv[3])\n"
        "red = lambda x, y: min(im.getpixel((x + i, y + j))[0] for i in (-1, 0, 1) for j in (-1, 0, 1))\n"
        "print(all(red(x, y) < 160 for x in range(x0 + 120, x0 + 620, 50)),\n"
        "      all(red(x, y + 15) == 255 for x in range(x0 + 120, x0 + 620, 50)))\n";
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"" + script + "\" '" + m_xvfb->name() + "' " + std::to_string(x0) +
                            " " + std::to_string(y)),
              "True True\n");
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
