// The french curve guide in the running program on a private Xvfb, read back
// from PNG screenshots by PIL and NumPy: F shows the default curve centred
// in the canvas view, and a wobbly stroke traced along it paints only along
// the curve.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramFrenchCurveGuideX11 : public PaintingProgramX11 {
protected:
    // The first row of the canvas view, from the ellipse guide's readout:
    // its badge, centred across the view, starts 21 rows below the view's
    // top.
    int viewTop() const
    {
        const ScreenPart shown = window();
        for (int y = m_top; y < m_top + m_height; ++y)
            if (shown.at(m_left + m_width / 2, y) != 0xFFFFFFu)
                return y - 21;
        return m_top;
    }
    std::string screenshot(const std::string& name) { return screenshotTo(m_scratch / name); }
    std::string script(const std::string& arguments)
    {
        return commandOutput("/usr/bin/python3 " QM_FRENCH_CURVE_STROKES " " + arguments);
    }

    ScratchDir m_scratch;
};

TEST_F(ProgramFrenchCurveGuideX11, AStrokeTracedAlongTheCurvePaintsOnlyAlongIt)
{
    parkPointer();
    // The ellipse's readout finds the view; F then closes it and shows the
    // french curve in its place.
    ASSERT_EQ(xdotool({"key", "e"}), 0);
    ASSERT_TRUE(eventually([&] { return guideReadoutShown(); })) << "the ellipse's readout never showed";
    const ScreenPart ellipse = settledWindow();
    const int top = viewTop(), viewWidth = m_width, viewHeight = m_top + m_height - top;
    ASSERT_EQ(xdotool({"key", "f"}), 0);
    ASSERT_TRUE(eventually([&] { return !(window() == ellipse); })) << "the french curve never showed";
    // Both pictures are taken once the window stops changing: a loaded
    // machine may still be drawing the guide or finishing the stroke.
    settledWindow();
    const std::string before = screenshot("curve_before.png");
    const int cx = m_left + (viewWidth >> 1), cy = top + viewHeight - (viewHeight >> 1);
    const std::string centre = " " QM_FRENCH_CURVE_TEMPLATES " " + std::to_string(cx) + " " + std::to_string(cy);

    std::istringstream trace(script("trace" + centre));
    std::vector<std::string> arguments;
    for (std::string x, y; trace >> x >> y;) {
        arguments.insert(arguments.end(), {"mousemove", x, y});
        if (arguments.size() == 3)
            arguments.insert(arguments.end(), {"mousedown", "1"});
    }
    ASSERT_GT(arguments.size(), 300u) << output();
    arguments.insert(arguments.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(arguments), 0);
    parkPointer();
    settledWindow();
    const std::string after = screenshot("curve_after.png");

    std::ostringstream box;
    // Below the guide's readout, which may still be fading in.
    box << " " << before << " " << after << " " << m_left + 280 << " " << top + kBelowReadout << " "
        << m_left + m_width - 20 << " " << m_top + m_height - 20;
    std::istringstream out(script("check" + centre + box.str()));
    std::vector<double> fit;
    for (double v; out >> v;)
        fit.push_back(v);
    ASSERT_EQ(fit.size(), 2u) << output();
    EXPECT_GT(fit[0], 200) << "the stroke painted";
    // The pencil's radius is 2: every painted pixel within 3 of the curve.
    EXPECT_LE(fit[1], 3.0) << "painted off the curve";
}

}  // namespace
