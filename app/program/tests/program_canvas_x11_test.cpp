// The running program's canvas on a real X server (a private Xvfb), driven
// with xdotool as a person drives it: a drag paints from where the button
// went down to where it came up, and Undo and Redo, from their keys and from
// the Edit menu, take the stroke back and bring it again on screen, pixel
// for pixel. Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

using ProgramCanvasX11 = PaintingProgramX11;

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
