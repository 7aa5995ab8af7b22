// The running program's layer commands on a real X server (a private Xvfb),
// driven with xdotool: a stroke, Add Layer (Ctrl+L), a second stroke on the
// new layer, then Merge With Below (Ctrl+E). The merge leaves the picture as
// it was and is one undo step: the first Ctrl+Z brings the two layers back
// (the picture still the same), the second takes back only the stroke on
// the upper layer. Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <algorithm>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

constexpr int kDark = 160;

class ProgramLayersX11 : public RunningProgramX11 {
protected:
    void SetUp() override
    {
        RunningProgramX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(eventually([&] { return screenPixel(m_display, m_left + m_width / 2, middleY()) == 0xFFFFFFu; }));
        m_blank = settledWindow();
    }

    int middleY() const { return m_top + m_height / 2; }
    static int darkestNear(const ScreenPart& screen, int x, int y)
    {
        int darkest = 255;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                darkest = std::min(darkest, int((screen.at(x + dx, y + dy) >> 16) & 0xFFu));
        return darkest;
    }
    void stroke(int y)
    {
        std::vector<std::string> arguments = {"mousemove", std::to_string(m_left + 200), std::to_string(y), "mousedown",
                                              "1"};
        for (int x = m_left + 210; x < m_left + 600; x += 10)
            arguments.insert(arguments.end(), {"mousemove", std::to_string(x), std::to_string(y)});
        arguments.insert(arguments.end(),
                         {"mousemove", std::to_string(m_left + 600), std::to_string(y), "mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
        ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 600, y) < kDark; }));
    }
    void key(const char* name) { ASSERT_EQ(xdotool({"key", name}), 0); }

    ScreenPart m_blank;
};

TEST_F(ProgramLayersX11, MergeDownKeepsThePictureAndIsOneUndoStep)
{
    const int lower = middleY() - 60, upper = middleY() + 60;
    stroke(lower);
    const ScreenPart firstStroke = settledWindow();
    key("ctrl+l");
    stroke(upper);
    const ScreenPart both = settledWindow();
    ASSERT_FALSE(both == firstStroke);

    key("ctrl+e");
    // Let the merge land, then compare: the merged layer looks the same.
    const ScreenPart merged = settledWindow();
    EXPECT_TRUE(merged == both) << "the merge changed the picture";
    key("ctrl+z");
    EXPECT_TRUE(eventually([&] { return window() == both; })) << "undoing the merge changed the picture";
    // Had the merge not been one step (or not happened), this would already
    // have taken the upper stroke.
    const ScreenPart afterUndo = settledWindow();
    EXPECT_LT(darkestNear(afterUndo, m_left + 400, upper), kDark);
    key("ctrl+z");
    EXPECT_TRUE(eventually([&] { return window() == firstStroke; })) << "the upper layer's stroke stayed";
    key("ctrl+z");  // the added layer
    key("ctrl+z");  // the first stroke
    EXPECT_TRUE(eventually([&] { return window() == m_blank; }));
}

}  // namespace
