// The drawing guides in the running program on a private Xvfb, read back
// from PNG screenshots by PIL: R switches the ruler on, and a wavy drag then
// paints only along the ruler's line; X switches symmetry on, and a stroke in
// the left half is mirrored into the right half.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramGuidesX11 : public PaintingProgramX11 {
protected:
    int viewBottom() const { return m_top + m_height; }
    // A guide's hotkey, and the guide showing over the canvas (right of the
    // Rondel).
    void pressKey(const char* key)
    {
        parkPointer();
        ASSERT_EQ(xdotool({"key", key}), 0);
        ASSERT_TRUE(eventually([&] { return changedRightOf(m_left + 300); }));
    }
    // Whether the window differs from the blank canvas right of x.
    bool changedRightOf(int x) const
    {
        const ScreenPart now = window();
        for (int y = m_top; y < m_top + m_height; ++y)
            for (int column = x; column < m_left + m_width; ++column)
                if (now.at(column, y) != m_blank.at(column, y))
                    return true;
        return false;
    }
    // The screen saved as a PNG by PIL, once it has settled.
    std::string screenshot(const std::string& name) { return screenshotTo(m_scratch / name); }
    std::vector<double> compare(const std::string& arguments)
    {
        std::istringstream out(commandOutput("/usr/bin/python3 " QM_GUIDE_STROKES " " + arguments));
        std::vector<double> values;
        for (double v; out >> v;)
            values.push_back(v);
        return values;
    }

    ScratchDir m_scratch;
};

TEST_F(ProgramGuidesX11, WithTheRulerOnAWavyDragPaintsOnlyAlongItsLine)
{
    pressKey("r");
    const std::string before = screenshot("ruler_before.png");
    wavyDrag();
    parkPointer();
    // Right of the Rondel, whose undo button wakes with the stroke.
    const std::vector<double> fit = compare(
        "ruler " + before + " " + screenshot("ruler_after.png") + " " + std::to_string(m_left + 260) + " " +
        std::to_string(m_top) + " " + std::to_string(m_left + m_width - 1) + " " + std::to_string(viewBottom() - 1));
    ASSERT_EQ(fit.size(), 5u) << output();
    EXPECT_GT(fit[0], 200) << "the stroke painted";
    // The pencil's radius is 2: every painted pixel within 3 of one line of
    // the ruler's direction...
    EXPECT_LE(fit[1], 3.0) << "painted off the ruler's line";
    // ...and that line is the one the ruler shows.
    EXPECT_GT(fit[4], 10) << "the ruler's own line is elsewhere";
}

TEST_F(ProgramGuidesX11, WithXSymmetryOnAStrokeInTheLeftHalfIsMirroredIntoTheRightHalf)
{
    pressKey("x");
    const int y = middleY() + 60;
    const std::string before = screenshot("mirror_before.png");
    drag(m_left + 150, m_left + m_width / 2 - 120, y, 10);
    parkPointer();
    const std::vector<double> m = compare("mirror " + before + " " + screenshot("mirror_after.png") + " " +
                                          std::to_string(y - 20) + " " + std::to_string(y + 20));
    ASSERT_EQ(m.size(), 6u) << output();
    EXPECT_GT(m[4], 100) << "the stroke in the left half";
    EXPECT_GT(m[5], 100) << "its mirror image in the right half";
    EXPECT_NEAR(m[4], m[5], m[4] * 0.02);
    // Within the few levels by which the paint core's random dither lets
    // two stamps of the same dab differ.
    EXPECT_LE(m[3], 4) << "the right half is the left half flipped";
}

}  // namespace
