// The running program's rectangle selection on a real X server (a private
// Xvfb), driven with xdotool: M makes the selection tool current, a drag
// selects part of a painted line, and Delete clears the line inside the
// rectangle only. Read back through the screen. Skipped without Xvfb and
// xdotool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramSelectionX11 : public PaintingProgramX11 {
protected:
    bool paintedAt(int x, int y) const { return ((screenPixel(m_display, x, y) >> 16) & 0xFFu) < kDark; }
    // A left-button drag from one corner to the other in small steps.
    void dragRectangle(int x0, int y0, int x1, int y1)
    {
        std::vector<std::string> arguments = {"mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1"};
        for (int i = 1; i <= 10; ++i)
            arguments.insert(arguments.end(), {"mousemove", std::to_string(x0 + (x1 - x0) * i / 10),
                                               std::to_string(y0 + (y1 - y0) * i / 10)});
        arguments.insert(arguments.end(), {"mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
    }
};

TEST_F(ProgramSelectionX11, DeleteClearsTheSelectedRectangleOnly)
{
    const int x0 = m_left + 200, x1 = m_left + 600, y = middleY();
    dragAlong(x0, x1, y);
    ASSERT_TRUE(eventually([&] { return paintedAt(x0 + 200, y) && paintedAt(x1 - 40, y); }));
    settledWindow();

    ASSERT_EQ(xdotool({"key", "m"}), 0);
    dragRectangle(x0 + 100, y - 60, x0 + 250, y + 60);
    ASSERT_EQ(xdotool({"sleep", "0.2", "key", "Delete"}), 0);

    // Inside the rectangle the line is gone; on both sides it stays.
    ASSERT_TRUE(eventually([&] { return !paintedAt(x0 + 175, y); })) << output();
    settledWindow();
    EXPECT_FALSE(paintedAt(x0 + 120, y));
    EXPECT_FALSE(paintedAt(x0 + 230, y));
    EXPECT_TRUE(paintedAt(x0 + 60, y));
    EXPECT_TRUE(paintedAt(x0 + 320, y));
    EXPECT_TRUE(paintedAt(x1 - 40, y));
}

}  // namespace
