// A picture saved as PSD from the running program on a private Xvfb keeps
// every layer row: two strokes, one upright and one slanted, leave on each
// row a short change, a transparent gap of every length from about 110 to
// 420 pixels and another change, the rows a run-length coder finds hardest
// around its group limits. psd-tools reads every row of the saved layers at
// its length and composes them to the merged image the file stores, and
// opening the file again shows the canvas as it was. Skipped without Xvfb
// and xdotool.
#include "app/program/tests/program_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramPsdRowsX11 : public PaintingProgramX11 {
protected:
    // A stroke from (x0, y0) to (x1, y1) of the window, in steps of ten rows.
    void stroke(int x0, int y0, int x1, int y1)
    {
        std::vector<std::string> arguments = {"mousemove", std::to_string(m_left + x0), std::to_string(m_top + y0),
                                              "mousedown", "1"};
        const int steps = (y1 - y0) / 10;
        for (int step = 1; step <= steps; ++step)
            arguments.insert(arguments.end(), {"mousemove", std::to_string(m_left + x0 + (x1 - x0) * step / steps),
                                               std::to_string(m_top + y0 + (y1 - y0) * step / steps)});
        arguments.insert(arguments.end(), {"mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
    }
    // Pixels of the canvas area that differ between two pictures of it.
    int differing(const ScreenPart& a, const ScreenPart& b) const
    {
        int count = 0;
        for (int y = m_top; y < m_top + m_height; ++y)
            for (int x = m_left; x < m_left + m_width; ++x)
                count += a.at(x, y) != b.at(x, y);
        return count;
    }
};

TEST_F(ProgramPsdRowsX11, EveryLayerRowOfASavedPsdReadsBackAtItsLength)
{
    const std::string path = m_env.root() + "/gaps.psd";
    // Right of the brush pucks and above the Rondel.
    ASSERT_GT(m_width, 850);
    ASSERT_GT(m_height, 620);
    stroke(380, 200, 380, 600);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 380, m_top + 400) < kDark; })) << output();
    stroke(500, 200, 800, 600);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 650, m_top + 400) < kDark; })) << output();
    parkPointer();
    const ScreenPart painted = settledWindow();

    ASSERT_EQ(xdotool({"key", "ctrl+s"}), 0);
    enterPath("Save As", path);
    ASSERT_TRUE(eventually([&] { return titled("gaps.psd"); })) << output();
    EXPECT_EQ(commandOutput("/usr/bin/python3 " QM_PSD_LAYERS_CHECK " '" + path + "' 2>&1"), "ok\n");

    // Ctrl+N on the saved document starts a white canvas without asking;
    // Ctrl+O opens the file again to the canvas as it was.
    ASSERT_EQ(xdotool({"key", "ctrl+n"}), 0);
    ASSERT_TRUE(eventually([&] { return titled("Untitled"); })) << output();
    ASSERT_EQ(xdotool({"key", "ctrl+o"}), 0);
    enterPath("Open", path);
    ASSERT_TRUE(eventually([&] { return titled("gaps.psd"); })) << output();
    parkPointer();
    ScreenPart reopened;
    EXPECT_TRUE(eventually([&] {
        reopened = settledWindow();
        return differing(painted, reopened) == 0;
    })) << differing(painted, reopened) << " pixels differ\n"
        << output();
}

}  // namespace
