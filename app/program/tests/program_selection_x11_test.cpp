// The running program's rectangle selection on a real X server (a private
// Xvfb), driven with xdotool: M makes the selection tool current, a drag
// selects part of a painted line, and Delete clears the line inside the
// rectangle only; Ctrl+C and Ctrl+V show the selected pixels again at the
// view's centre (compared by PIL), which a drag on the puck moves and
// Ctrl+Z puts back. Read back through the screen. Skipped without Xvfb and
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
    // The selection shows as black and white dashes along its sides.
    auto antsAlong = [&](int xa, int xb, int row) {
        bool black = false, white = false;
        for (int x = xa; x < xb; ++x)
            for (int d = -1; d <= 1; ++d) {
                const unsigned long pixel = screenPixel(m_display, x, row + d) & 0xFFFFFFu;
                black = black || pixel == 0;
                white = white || pixel == 0xFFFFFFu;
            }
        return black && white;
    };
    // The sides may reach the screen in separate repaints.
    EXPECT_TRUE(eventually([&] { return antsAlong(x0 + 120, x0 + 230, y - 60); })) << "no outline on top";
    EXPECT_TRUE(eventually([&] { return antsAlong(x0 + 120, x0 + 230, y + 60); })) << "no outline below";
    EXPECT_FALSE(antsAlong(x0 + 120, x0 + 230, y - 30)) << "no dashes inside";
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

namespace {

// PIL's grab of the screen: whether the band of 100 x 13 pixels centred on
// row y from x shows paint at the same points as the band on row sy from
// sx, sampled on a grid away from the ends, and whether it shows any.
std::string sameBandsScript()
{
    return "import sys\n"
           "from PIL import ImageGrab\n"
           "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
           "sx, sy, x, y = (int(v) for v in sys.argv[2:6])\n"
           "dark = lambda x, y: min(im.getpixel((x + i, y + j))[0] for i in (-1, 0, 1) for j in (-1, 0, 1)) < 160\n"
           "grid = [(dx, dy) for dx in range(6, 95, 8) for dy in (-8, -1, 0, 1, 8)]\n"
           "print(all(dark(sx + dx, sy + dy) == dark(x + dx, y + dy) for dx, dy in grid),\n"
           "      any(dark(x + dx, y + dy) for dx, dy in grid))\n";
}

TEST_F(ProgramSelectionX11, CopyAndPasteShowTheSelectedPixelsAtTheViewCentreAndMoveThem)
{
    // A line well above the middle, so that a paste at the view's centre
    // lands below it.
    const int x0 = m_left + 200, x1 = m_left + 600, y = middleY() - 150;
    dragAlong(x0, x1, y);
    ASSERT_TRUE(eventually([&] { return paintedAt(x0 + 200, y) && paintedAt(x1 - 40, y); }));
    settledWindow();

    // 100 x 80 view pixels around part of it, copied and pasted: the copy
    // holds the painted pixels (the stretch of line), which the paste
    // centres in the view.
    const int sx = x0 + 100;
    ASSERT_EQ(xdotool({"key", "m"}), 0);
    dragRectangle(sx, y - 40, sx + 100, y + 40);
    ASSERT_EQ(xdotool({"sleep", "0.2", "key", "ctrl+c", "sleep", "0.2", "key", "ctrl+v"}), 0);
    parkPointer();

    // Centred across the view; down the view the band's row is found (the
    // view lies below the menu bar).
    const int px = m_left + (m_width - 100) / 2;
    // The middle row of the paint in a column near a row, 0 for none.
    auto paintedRow = [&](int x, int nearY) {
        int first = 0, last = 0;
        for (int row = nearY - 30; row <= nearY + 30; ++row)
            if (paintedAt(x, row)) {
                first = first ? first : row;
                last = row;
            }
        return first ? (first + last) / 2 : 0;
    };
    auto pastedRow = [&] { return paintedRow(px + 50, middleY()); };
    ASSERT_TRUE(eventually([&] { return pastedRow() != 0; })) << output();
    settledWindow();
    const int py = pastedRow(), sy = paintedRow(sx + 50, y);
    auto compare = [&](int x) {
        settledWindow();
        return commandOutput("/usr/bin/python3 -c \"" + sameBandsScript() + "\" '" + m_xvfb->name() + "' " +
                             std::to_string(sx) + " " + std::to_string(sy) + " " + std::to_string(x) + " " +
                             std::to_string(py));
    };
    EXPECT_EQ(compare(px), "True True\n");
    EXPECT_TRUE(paintedAt(sx + 50, y)) << "the source stays";
    EXPECT_FALSE(paintedAt(px + 50, py + 30)) << "nothing else pasted";

    // Dragged 60 pixels right on the puck's move band: the pen enters the
    // selection and the puck shows about it (its face greys the white
    // canvas beside the band), then the pen goes out to the move band.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(px + 50), std::to_string(py)}), 0);
    ASSERT_TRUE(eventually([&] { return screenPixel(m_display, px + 50 + 30, py - 30) != 0xFFFFFFu; })) << output();
    std::vector<std::string> moves = {
        "mousemove", std::to_string(px + 105), std::to_string(py), "sleep", "0.1", "mousedown", "1"};
    for (int i = 1; i <= 6; ++i)
        moves.insert(moves.end(), {"mousemove", std::to_string(px + 105 + 10 * i), std::to_string(py)});
    moves.insert(moves.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(moves), 0);
    parkPointer();
    ASSERT_TRUE(eventually([&] { return !paintedAt(px + 20, py) && paintedAt(px + 110, py); })) << output();
    EXPECT_EQ(compare(px + 60), "True True\n");

    // Undo puts it back where it was pasted.
    ASSERT_EQ(xdotool({"key", "ctrl+z"}), 0);
    ASSERT_TRUE(eventually([&] { return paintedAt(px + 20, py) && !paintedAt(px + 150, py); })) << output();
    EXPECT_EQ(compare(px), "True True\n");
}

}  // namespace
