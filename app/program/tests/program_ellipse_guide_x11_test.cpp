// The ellipse guide in the running program on a private Xvfb, read back from
// PNG screenshots by PIL and NumPy: E shows the default ellipse centred in
// the canvas view, and a rough circle drawn round it paints only along the
// ellipse.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramEllipseGuideX11 : public PaintingProgramX11 {
protected:
    // The first row of the canvas view, from the guide's readout: its badge,
    // centred across the view, starts 21 rows below the view's top.
    int viewTop() const
    {
        const ScreenPart shown = window();
        for (int y = m_top; y < m_top + m_height; ++y)
            if (shown.at(m_left + m_width / 2, y) != 0xFFFFFFu)
                return y - 21;
        return m_top;
    }
    std::string screenshot(const std::string& name) { return screenshotTo(m_scratch / name); }

    ScratchDir m_scratch;
};

TEST_F(ProgramEllipseGuideX11, ARoughCircleRoundTheEllipsePaintsOnlyAlongIt)
{
    parkPointer();
    ASSERT_EQ(xdotool({"key", "e"}), 0);
    // The view's top is read from the readout badge: wait for it, or the
    // ellipse's own top would be taken for it (and the stroke must not
    // start before the guide is there to follow anyway).
    ASSERT_TRUE(eventually([&] { return guideReadoutShown(); })) << "the guide's readout never showed";
    // Both pictures are taken once the window stops changing: a loaded
    // machine may still be drawing the guide or finishing the stroke.
    settledWindow();
    const std::string before = screenshot("ellipse_before.png");
    // The view's centre in view pixels (counted from its bottom edge) is
    // where the guide puts the ellipse: half axes 300 across and 100 up.
    const int top = viewTop(), viewWidth = m_width, viewHeight = m_top + m_height - top;
    const double cx = m_left + (viewWidth >> 1), cy = top + viewHeight - (viewHeight >> 1);
    // A wobbly circle of radius about 200 round the centre, from the right
    // end round the top.
    std::vector<std::string> arguments;
    for (int step = 0; step <= 120; ++step) {
        const double t = step * 2.0 * M_PI / 120.0 * 0.45;
        const double r = 200 + 25 * std::sin(step * 0.5);
        arguments.insert(arguments.end(), {"mousemove", std::to_string(int(cx + r * std::cos(t))),
                                           std::to_string(int(cy - r * std::sin(t)))});
        if (step == 0)
            arguments.insert(arguments.end(), {"mousedown", "1"});
    }
    arguments.insert(arguments.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(arguments), 0);
    parkPointer();
    settledWindow();
    const std::string after = screenshot("ellipse_after.png");
    // The box starts below the guide's readout, which may still be fading
    // in when the first screenshot is taken.
    std::ostringstream command;
    command << "/usr/bin/python3 " QM_ELLIPSE_STROKES " " << before << " " << after << " " << m_left + 280 << " "
            << top + kBelowReadout << " " << m_left + m_width - 20 << " " << m_top + m_height - 20 << " " << cx << " "
            << cy << " 300 100";
    std::istringstream out(commandOutput(command.str()));
    std::vector<double> fit;
    for (double v; out >> v;)
        fit.push_back(v);
    ASSERT_EQ(fit.size(), 2u) << output();
    EXPECT_GT(fit[0], 200) << "the stroke painted";
    // The pencil's radius is 2: every painted pixel within 3 of the ellipse.
    EXPECT_LE(fit[1], 3.0) << "painted off the ellipse";
}

}  // namespace
