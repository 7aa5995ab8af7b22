// The running program's rectangle selection on a real X server (a private
// Xvfb), driven with xdotool: M makes the selection tool current, a drag
// selects part of a painted line, and Delete clears the line inside the
// rectangle only; a selected rectangle floats under its puck, whose move
// band carries it; Ctrl+C and Ctrl+V show the selected pixels again at the
// view's centre (compared by PIL), which a drag on the puck moves and
// Ctrl+Z puts back; a lasso loop clears what it encloses, and a lasso move
// undone together with its loop leaves the canvas untinted; a moved
// floating selection or a crop rectangle that choosing the brush put down
// comes back in its own tool with Ctrl+Z. Read back through the screen.
// Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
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
    // Whether a selection's outline, black and white dashes, crosses the
    // row between xa and xb.
    bool outlineAlong(int xa, int xb, int row) const
    {
        bool black = false, white = false;
        for (int x = xa; x < xb; ++x)
            for (int d = -1; d <= 1; ++d) {
                const unsigned long pixel = screenPixel(m_display, x, row + d) & 0xFFFFFFu;
                black = black || pixel == 0;
                white = white || pixel == 0xFFFFFFu;
            }
        return black && white;
    }
    // Until the outline of a rectangle dragged from (x0, y0) to (x1, y1)
    // shows along its top and bottom: the program has taken the release, so
    // a key sent now works on the selection. The sides may reach the screen
    // in separate repaints.
    void waitForRectangleOutline(int x0, int y0, int x1, int y1)
    {
        ASSERT_TRUE(eventually([&] { return outlineAlong(x0 + 20, x1 - 20, y0); })) << "no outline on top\n" << output();
        ASSERT_TRUE(eventually([&] { return outlineAlong(x0 + 20, x1 - 20, y1); })) << "no outline below\n" << output();
    }
    // A four-sided loop with leaning sides drawn with L's tool about part of
    // the line at row y from x0: it crosses the line at about x0 + 110 and
    // x0 + 260. It is drawn in paced steps, as a hand draws it: the lasso
    // keeps a point per move it is handed, and a burst of moves reaches it as
    // fewer. The key makes L's tool current before the press, which comes
    // after it in order.
    void drawLassoLoop(int x0, int y)
    {
        ASSERT_EQ(xdotool({"key", "l"}), 0);
        const int corners[][2] = {{x0 + 80, y - 60}, {x0 + 240, y - 70}, {x0 + 280, y + 70}, {x0 + 140, y + 60}};
        std::vector<std::string> arguments = {"mousemove", std::to_string(corners[0][0]), std::to_string(corners[0][1]),
                                              "mousedown", "1"};
        for (int side = 0; side < 4; ++side) {
            const int* a = corners[side];
            const int* b = corners[(side + 1) % 4];
            for (int i = 1; i <= 12; ++i)
                arguments.insert(arguments.end(), {"mousemove", std::to_string(a[0] + (b[0] - a[0]) * i / 12),
                                                   std::to_string(a[1] + (b[1] - a[1]) * i / 12), "sleep", "0.01"});
        }
        arguments.insert(arguments.end(), {"mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
        // The loop's outline shows as dashes where its left side runs from
        // 40 to 20 rows above the line (about x0 + 90 to x0 + 100). Dashes
        // of four black and four white pixels: over twenty rows some are
        // black, where the ants stand.
        ASSERT_TRUE(eventually([&] {
            const ScreenPart side = readScreen(m_display, x0 + 80, y - 40, 32, 21);
            for (std::uint32_t pixel : side.pixels)
                if ((pixel & 0xFFFFFFu) == 0)
                    return true;
            return false;
        })) << "no outline";
    }
    // With the pen over (cx, cy) inside a floating selection, a drag 60
    // pixels right on its puck's move band: the pen enters the selection and
    // the puck shows about it (its face greys the white canvas 30 pixels up
    // and right of the pen), then the pen goes out to the move band, where
    // the puck shows the band the press will take.
    void dragOnMoveBand(int cx, int cy)
    {
        ASSERT_EQ(xdotool({"mousemove", std::to_string(cx), std::to_string(cy)}), 0);
        ASSERT_TRUE(eventually([&] { return screenPixel(m_display, cx + 30, cy - 30) != 0xFFFFFFu; }))
            << "no puck about the pen\n"
            << output();
        const ScreenPart overFace = settledWindow();
        ASSERT_EQ(xdotool({"mousemove", std::to_string(cx + 55), std::to_string(cy)}), 0);
        waitForChangeFrom(overFace);
        std::vector<std::string> moves = {"mousedown", "1"};
        for (int i = 1; i <= 6; ++i)
            moves.insert(moves.end(), {"mousemove", std::to_string(cx + 55 + 10 * i), std::to_string(cy)});
        moves.insert(moves.end(), {"mouseup", "1"});
        ASSERT_EQ(xdotool(moves), 0);
        parkPointer();
    }
    std::string display() const { return "DISPLAY='" + m_xvfb->name() + "' "; }
    // Until the X clipboard offers a TIFF picture: a copy was taken, by the
    // program or another one.
    void waitForClipboardPicture()
    {
        ASSERT_TRUE(eventually([&] {
            return commandOutput(display() + "timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null")
                       .find("image/tiff") != std::string::npos;
        })) << "nothing on the clipboard\n" << output();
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
    waitForRectangleOutline(x0 + 100, y - 60, x0 + 250, y + 60);
    EXPECT_FALSE(outlineAlong(x0 + 120, x0 + 230, y - 30)) << "no dashes inside";
    ASSERT_EQ(xdotool({"key", "Delete"}), 0);

    // Inside the rectangle the line is gone; on both sides it stays.
    ASSERT_TRUE(eventually([&] { return !paintedAt(x0 + 175, y); })) << output();
    settledWindow();
    EXPECT_FALSE(paintedAt(x0 + 120, y));
    EXPECT_FALSE(paintedAt(x0 + 230, y));
    EXPECT_TRUE(paintedAt(x0 + 60, y));
    EXPECT_TRUE(paintedAt(x0 + 320, y));
    EXPECT_TRUE(paintedAt(x1 - 40, y));
}

// A rectangle dragged with M's tool lifts the pixels it holds at once: when
// the pen enters it the puck of a floating selection shows about the pen,
// and a drag on the puck's move band carries the lifted stretch of line
// along, leaving the canvas white where it was (a drag on the puck's inner
// disc would scale it, which leaves no white there).
TEST_F(ProgramSelectionX11, ASelectedRectangleFloatsUnderItsPuckAndMovesWithItsMoveBand)
{
    const int x0 = m_left + 200, x1 = m_left + 600, y = middleY();
    dragAlong(x0, x1, y);
    ASSERT_TRUE(eventually([&] { return paintedAt(x0 + 200, y) && paintedAt(x1 - 40, y); }));
    settledWindow();
    ASSERT_EQ(xdotool({"key", "m"}), 0);
    dragRectangle(x0 + 100, y - 60, x0 + 250, y + 60);
    waitForRectangleOutline(x0 + 100, y - 60, x0 + 250, y + 60);

    // The pen enters the selection below the line.
    dragOnMoveBand(x0 + 175, y + 20);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(eventually([&] { return !paintedAt(x0 + 130, y) && paintedAt(x0 + 200, y); })) << output();
    settledWindow();
    EXPECT_FALSE(paintedAt(x0 + 110, y)) << "the lifted stretch left nothing behind";
    EXPECT_TRUE(paintedAt(x0 + 80, y)) << "the line left of the rectangle stays";
    EXPECT_TRUE(paintedAt(x0 + 280, y)) << "the stretch moved 60 pixels right";
}

// Choosing the brush with S puts a floating selection down; Ctrl+Z then
// brings M's tool back with the lifted stretch still floating where its
// move band had carried it: its outline shows there, the pen entering it
// shows the puck, and the move band carries it on.
TEST_F(ProgramSelectionX11, UndoAfterChoosingTheBrushBringsBackTheMovedFloatingSelection)
{
    const int x0 = m_left + 200, x1 = m_left + 600, y = middleY();
    dragAlong(x0, x1, y);
    ASSERT_TRUE(eventually([&] { return paintedAt(x0 + 200, y) && paintedAt(x1 - 40, y); }));
    settledWindow();
    ASSERT_EQ(xdotool({"key", "m"}), 0);
    dragRectangle(x0 + 100, y - 60, x0 + 250, y + 60);
    waitForRectangleOutline(x0 + 100, y - 60, x0 + 250, y + 60);
    dragOnMoveBand(x0 + 175, y + 20);
    ASSERT_FALSE(HasFatalFailure());
    // Lifted from x0 + 100 on, the stretch now starts at x0 + 160.
    const auto movedOnce = [&] { return !paintedAt(x0 + 130, y) && paintedAt(x0 + 175, y); };
    ASSERT_TRUE(eventually(movedOnce)) << output();
    waitForRectangleOutline(x0 + 160, y - 60, x0 + 310, y + 60);

    // The brush: the stretch is put down where it is and its outline goes.
    ASSERT_EQ(xdotool({"key", "s"}), 0);
    ASSERT_TRUE(eventually([&] { return !outlineAlong(x0 + 180, x0 + 290, y - 60); })) << output();
    settledWindow();
    EXPECT_TRUE(movedOnce());

    ASSERT_EQ(xdotool({"key", "ctrl+z"}), 0);
    waitForRectangleOutline(x0 + 160, y - 60, x0 + 310, y + 60);
    settledWindow();
    EXPECT_TRUE(movedOnce()) << "undone in place, not moved back";
    EXPECT_FALSE(outlineAlong(x0 + 180, x0 + 290, y - 30)) << "no dashes inside";
    // Only M's tool with a floating selection shows the puck, and the
    // pen entering the stretch where it left the puck's move band finds
    // itself on the band again (the puck keeps where it was held); the
    // band carries the stretch 60 pixels on.
    const ScreenPart beforeHover = settledWindow();
    ASSERT_EQ(xdotool({"mousemove", std::to_string(x0 + 235), std::to_string(y + 20)}), 0);
    waitForChangeFrom(beforeHover);
    std::vector<std::string> moves = {"mousedown", "1"};
    for (int i = 1; i <= 6; ++i)
        moves.insert(moves.end(), {"mousemove", std::to_string(x0 + 235 + 10 * i), std::to_string(y + 20)});
    moves.insert(moves.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(moves), 0);
    parkPointer();
    EXPECT_TRUE(eventually([&] { return !paintedAt(x0 + 190, y) && paintedAt(x0 + 235, y); })) << output();
    settledWindow();
    EXPECT_TRUE(paintedAt(x0 + 80, y)) << "the line left of the rectangle stays";
    EXPECT_FALSE(paintedAt(x0 + 170, y)) << "nothing was left where it floated before";
}

// The lasso's loop is filled as a polygon: a four-sided loop with leaning
// sides drawn with L's tool around part of a line, whose dashes march, then
// Delete, clears the line where the loop crosses over it and nowhere else.
TEST_F(ProgramSelectionX11, DeleteClearsTheLineInsideALassoLoopOnly)
{
    const int x0 = m_left + 200, x1 = m_left + 600, y = middleY();
    dragAlong(x0, x1, y);
    ASSERT_TRUE(eventually([&] { return paintedAt(x0 + 200, y) && paintedAt(x1 - 40, y); }));
    settledWindow();

    drawLassoLoop(x0, y);
    ASSERT_FALSE(HasFatalFailure());
    // The loop's dashes march along it: its left side takes more looks than
    // the loop's last redraws give it (one before and one after the lift).
    const auto leftSide = [&] {
        const ScreenPart shown = readScreen(m_display, x0 + 80, y - 40, 32, 21);
        return shown.pixels;
    };
    std::vector<std::vector<std::uint32_t>> looks;
    EXPECT_TRUE(eventually([&] {
        const std::vector<std::uint32_t> now = leftSide();
        if (std::find(looks.begin(), looks.end(), now) == looks.end())
            looks.push_back(now);
        return looks.size() >= 4;
    })) << "the ants stand still: "
        << looks.size() << " looks\n"
        << output();
    ASSERT_EQ(xdotool({"key", "Delete"}), 0);

    ASSERT_TRUE(eventually([&] { return !paintedAt(x0 + 185, y); })) << output();
    settledWindow();
    for (int x : {x0 + 125, x0 + 150, x0 + 220, x0 + 245})
        EXPECT_FALSE(paintedAt(x, y)) << "inside the loop at " << x - x0;
    for (int x : {x0 + 60, x0 + 95, x0 + 275, x0 + 320, x1 - 40})
        EXPECT_TRUE(paintedAt(x, y)) << "outside the loop at " << x - x0;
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
    waitForRectangleOutline(sx, y - 40, sx + 100, y + 40);
    ASSERT_EQ(xdotool({"key", "ctrl+c"}), 0);
    waitForClipboardPicture();
    ASSERT_EQ(xdotool({"key", "ctrl+v"}), 0);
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
    // Over the move band the puck shows the band the press will take.
    const ScreenPart overFace = settledWindow();
    ASSERT_EQ(xdotool({"mousemove", std::to_string(px + 105), std::to_string(py)}), 0);
    waitForChangeFrom(overFace);
    std::vector<std::string> moves = {"mousedown", "1"};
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

namespace {

// The crop tool and the X clipboard: Image > Crop, a rectangle dragged
// over part of a line shades the canvas outside it, and Enter crops; the
// picture saved then is the rectangle (PIL). A copied selection is what
// xclip reads from the X clipboard (PIL compares it with the screen), and a
// TIFF another program put there pastes at the view's centre pixel for
// pixel.
class ProgramCropAndClipboardX11 : public ProgramSelectionX11 {
protected:
    std::string python(const std::string& script, const std::string& arguments)
    {
        return commandOutput("/usr/bin/python3 -c \"" + script + "\" " + arguments);
    }
    // The crop tool's shading: the white canvas greyed.
    bool shaded(int x, int row) const
    {
        const unsigned long red = (screenPixel(m_display, x, row) >> 16) & 0xFFu;
        return red > 60 && red < 230;
    }
    // Image > Crop, and a crop rectangle dragged from (x, y), w by h; the
    // pointer is parked after it.
    void dragCropRectangle(int x, int y, int w, int h)
    {
        ASSERT_EQ(xdotool({"key", "alt+i"}), 0);
        ASSERT_TRUE(eventually([&] { return shownPopup(m_display).x >= 0; })) << output();
        ASSERT_EQ(xdotool({"key", "r"}), 0);
        dragRectangle(x, y, x + w, y + h);
        parkPointer();
    }
    // Enter crops; once the cropped canvas shows, it is saved to path by
    // Save As and the program quits.
    void cropAndSaveAs(const std::string& path)
    {
        const ScreenPart beforeCrop = settledWindow();
        ASSERT_EQ(xdotool({"key", "Return"}), 0);
        waitForChangeFrom(beforeCrop);
        ASSERT_EQ(xdotool({"key", "ctrl+shift+s"}), 0);
        enterPath("Save As", path);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(eventually([&] { return std::ifstream(path).good(); })) << output();
        quit();
    }
};

TEST_F(ProgramCropAndClipboardX11, EnterCropsTheCanvasToTheShadedRectangle)
{
    const int x0 = m_left + 200, x1 = m_left + 600, y = middleY();
    dragAlong(x0, x1, y);
    ASSERT_TRUE(eventually([&] { return paintedAt(x0 + 200, y) && paintedAt(x1 - 40, y); }));
    settledWindow();

    const int cx = x0 + 100, cy = y - 50, cw = 160, ch = 100;
    dragCropRectangle(cx, cy, cw, ch);
    ASSERT_FALSE(HasFatalFailure());
    // Outside the rectangle the white canvas greys; inside it stays white.
    EXPECT_TRUE(eventually([&] { return shaded(cx - 40, cy + 20) && shaded(cx + 40, cy - 30); })) << output();
    EXPECT_EQ(screenPixel(m_display, cx + 40, cy + 20) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_TRUE(paintedAt(cx + 80, y));

    const std::string path = m_env.root() + "/cropped.png";
    cropAndSaveAs(path);
    ASSERT_FALSE(HasFatalFailure());
    // The saved picture has the rectangle's size and the line across it at
    // the line's height.
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "a = Image.open(sys.argv[1]).convert('RGB')\n"
        "w, h = a.size\n"
        "row = int(sys.argv[2])\n"
        "dark = sum(1 for x in range(w) if min(a.getpixel((x, r))[0] for r in range(row - 3, row + 4)) < 128)\n"
        "print(w, h, dark > w * 0.9)\n";
    EXPECT_EQ(python(script, "'" + path + "' " + std::to_string(y - cy)),
              std::to_string(cw) + " " + std::to_string(ch) + " True\n");
}

// Choosing the brush with S ends a crop rectangle unapplied: the shading
// and the crop handle beside the rectangle's lower right corner go. Ctrl+Z
// brings the crop tool back with the rectangle: shading and handle show as
// before S, the canvas outside the rectangle pixel for pixel as it was
// drawn (the undo's full redraw shows what the rectangle's own repaints
// showed: a neutral grey shade over the white canvas, with no tint of a
// selection under it), and Enter crops to that rectangle (the saved
// picture's size, read by PIL).
TEST_F(ProgramCropAndClipboardX11, UndoAfterChoosingTheBrushBringsBackTheCropRectangle)
{
    const int x0 = m_left + 200, x1 = m_left + 600, y = middleY();
    dragAlong(x0, x1, y);
    ASSERT_TRUE(eventually([&] { return paintedAt(x0 + 200, y) && paintedAt(x1 - 40, y); }));
    settledWindow();
    const int cx = x0 + 100, cy = y - 50, cw = 160, ch = 100;
    dragCropRectangle(cx, cy, cw, ch);
    ASSERT_FALSE(HasFatalFailure());
    const auto shading = [&] { return shaded(cx - 40, cy + 20) && shaded(cx + 40, cy - 30); };
    ASSERT_TRUE(eventually(shading)) << output();
    // The dark pixels below and right of the rectangle's corner.
    const auto handle = [&](const ScreenPart& shown) {
        int dark = 0;
        for (int row = cy + ch + 8; row < cy + ch + 60; ++row)
            for (int x = cx + cw + 8; x < cx + cw + 60; ++x)
                dark += ((shown.at(x, row) >> 16) & 0xFFu) < 150 ? 1 : 0;
        return dark;
    };
    ASSERT_TRUE(eventually([&] { return handle(window()) > 20; })) << "no crop handle\n" << output();
    const ScreenPart drawn = settledWindow();
    const int shownHandle = handle(drawn);
    // The shaded canvas left of and above the rectangle, clear of its
    // outline and handle.
    const auto forEachShaded = [&](auto&& visit) {
        for (int row = cy - 50; row < cy + ch; ++row)
            for (int x = cx - 80; x < cx - 6; ++x)
                visit(x, row);
        for (int row = cy - 50; row < cy - 6; ++row)
            for (int x = cx; x < cx + cw; ++x)
                visit(x, row);
    };
    // Grey has equal red, green and blue; a tint under the shade does not.
    int tinted = 0;
    forEachShaded([&](int x, int row) {
        const std::uint32_t p = drawn.at(x, row) & 0xFFFFFFu;
        tinted += ((p >> 16) & 0xFFu) != (p & 0xFFu) || ((p >> 8) & 0xFFu) != (p & 0xFFu) ? 1 : 0;
    });
    EXPECT_EQ(tinted, 0) << "the shade lies over a tint\n" << output();
    // Where `shown` differs from `drawn` there, and how.
    const auto outsideChange = [&](const ScreenPart& shown) {
        int changed = 0;
        std::ostringstream first;
        forEachShaded([&](int x, int row) {
            if (shown.at(x, row) == drawn.at(x, row))
                return;
            if (changed++ == 0)
                first << " first at (" << x << ", " << row << "): " << std::hex << drawn.at(x, row) << " became "
                      << shown.at(x, row);
        });
        return changed == 0 ? std::string() : std::to_string(changed) + " pixels changed," + first.str();
    };

    ASSERT_EQ(xdotool({"key", "s"}), 0);
    ASSERT_TRUE(eventually([&] { return !shaded(cx - 40, cy + 20) && !shaded(cx + 40, cy - 30); })) << output();
    const ScreenPart ended = settledWindow();
    EXPECT_EQ(handle(ended), 0);

    ASSERT_EQ(xdotool({"key", "ctrl+z"}), 0);
    ASSERT_TRUE(eventually([&] { return shading() && handle(window()) == shownHandle; }))
        << handle(window()) << " dark pixels about the handle, not " << shownHandle << "\n"
        << output();
    EXPECT_TRUE(eventually([&] { return (screenPixel(m_display, cx + 40, cy + 20) & 0xFFFFFFu) == 0xFFFFFFu; }))
        << "inside stays white";
    EXPECT_EQ(outsideChange(settledWindow()), "") << "the canvas outside the rectangle looks as when it was drawn";

    const std::string path = m_env.root() + "/cropped.png";
    cropAndSaveAs(path);
    ASSERT_FALSE(HasFatalFailure());
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "print(*Image.open(sys.argv[1]).size)\n";
    EXPECT_EQ(python(script, "'" + path + "'"), std::to_string(cw) + " " + std::to_string(ch) + "\n");
}

TEST_F(ProgramCropAndClipboardX11, ACopiedSelectionIsWhatOtherProgramsReadFromTheClipboard)
{
    const int x0 = m_left + 200, x1 = m_left + 600, y = middleY();
    dragAlong(x0, x1, y);
    ASSERT_TRUE(eventually([&] { return paintedAt(x0 + 200, y) && paintedAt(x1 - 40, y); }));
    settledWindow();
    const int sx = x0 + 100, sy = y - 40;
    ASSERT_EQ(xdotool({"key", "m"}), 0);
    dragRectangle(sx, sy, sx + 100, sy + 80);
    waitForRectangleOutline(sx, sy, sx + 100, sy + 80);
    ASSERT_EQ(xdotool({"key", "ctrl+c"}), 0);
    parkPointer();
    settledWindow();
    const std::string copied = m_env.root() + "/copied.tif";
    ASSERT_TRUE(eventually([&] {
        commandOutput(display() + "xclip -selection clipboard -t image/tiff -o > '" + copied + "' 2>/dev/null");
        return std::ifstream(copied).peek() != EOF;
    })) << output();
    // The copy is the painted part of the selection: the stretch of line,
    // 100 pixels wide, over transparency. Laid on white it equals the
    // screen at the line's rows (within rounding), away from the outline.
    const std::string script =
        "import sys\n"
        "from PIL import Image, ImageGrab\n"
        "c = Image.open(sys.argv[2]).convert('RGBA')\n"
        "w, h = c.size\n"
        "white = Image.new('RGBA', c.size, (255, 255, 255, 255))\n"
        "c = Image.alpha_composite(white, c).convert('RGB')\n"
        "x, y = int(sys.argv[3]), int(sys.argv[4])\n"
        "s = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
        "near = lambda a, b: all(abs(p - q) <= 2 for p, q in zip(a, b))\n"
        "def same(oy): return all(near(c.getpixel((i, j)), s.getpixel((x + i, y + oy + j)))\n"
        "                         for i in range(3, w - 3) for j in range(h))\n"
        "rows = [oy for oy in range(0, 81 - h) if same(oy)]\n"
        "dark = sum(1 for i in range(w) for j in range(h) if c.getpixel((i, j))[0] < 128)\n"
        "print(w, h < 20, bool(rows), dark > 100)\n";
    EXPECT_EQ(
        python(script, "'" + m_xvfb->name() + "' '" + copied + "' " + std::to_string(sx) + " " + std::to_string(sy)),
        "100 True True True\n");
}

// Ctrl+A from the brush makes the rectangle selection tool current with the
// whole canvas floating: Ctrl+C then copies both strokes (the painted part
// of the canvas), and the strokes stay where they are.
TEST_F(ProgramCropAndClipboardX11, SelectAllFromTheBrushLiftsTheWholeCanvas)
{
    const int x0 = m_left + 200, x1 = m_left + 600, y = middleY();
    dragAlong(x0, x1, y);
    dragAlong(x0, x1, y + 100);
    ASSERT_TRUE(eventually([&] { return paintedAt(x0 + 200, y) && paintedAt(x0 + 200, y + 100); }));
    const ScreenPart beforeSelecting = settledWindow();
    ASSERT_EQ(xdotool({"key", "ctrl+a"}), 0);
    // The whole canvas floats in the selection tool before the copy.
    waitForChangeFrom(beforeSelecting);
    ASSERT_EQ(xdotool({"key", "ctrl+c"}), 0);
    parkPointer();
    const std::string copied = m_env.root() + "/all.tif";
    ASSERT_TRUE(eventually([&] {
        commandOutput(display() + "xclip -selection clipboard -t image/tiff -o > '" + copied + "' 2>/dev/null");
        return std::ifstream(copied).peek() != EOF;
    })) << output();
    // Both strokes, 400 pixels long and 100 apart, fill the copy's top and
    // bottom rows.
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "c = Image.open(sys.argv[1]).convert('RGBA')\n"
        "w, h = c.size\n"
        "band = lambda rows: sum(1 for x in range(w) if any(c.getpixel((x, r))[3] > 128 for r in rows))\n"
        "print(abs(w - 400) < 20, abs(h - 100) < 20, band(range(0, 6)) > w * 0.9, band(range(h - 6, h)) > w * 0.9)\n";
    EXPECT_EQ(python(script, "'" + copied + "'"), "True True True True\n");
    settledWindow();
    EXPECT_TRUE(paintedAt(x0 + 200, y));
    EXPECT_TRUE(paintedAt(x0 + 200, y + 100));
    // Quitting with the selection floating ends the program cleanly.
    quit();
}

TEST_F(ProgramCropAndClipboardX11, ATiffAnotherProgramCopiedPastesAtTheViewCentre)
{
    // Red above blue with a green band, 60 x 40, put on the X clipboard by
    // xclip (which serves it for at most 20 seconds).
    const std::string tiff = m_env.root() + "/peer.tif";
    const std::string make =
        "import sys\n"
        "from PIL import Image\n"
        "a = Image.new('RGB', (60, 40), (220, 30, 30))\n"
        "a.paste((30, 30, 220), (0, 20, 60, 40))\n"
        "a.paste((30, 160, 30), (10, 15, 50, 25))\n"
        "a.save(sys.argv[1])\n";
    python(make, "'" + tiff + "'");
    commandOutput(display() + "timeout 20 xclip -quiet -selection clipboard -t image/tiff -i '" + tiff +
                  "' >/dev/null 2>&1 &");
    // The paste once xclip holds the clipboard.
    waitForClipboardPicture();
    ASSERT_EQ(xdotool({"key", "ctrl+v"}), 0);
    parkPointer();
    // Where it landed: the box of the red pixels and the blue ones.
    const std::string find =
        "import sys\n"
        "from PIL import Image, ImageGrab\n"
        "p = Image.open(sys.argv[2]).convert('RGB')\n"
        "s = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
        "hits = [(x, y) for y in range(s.size[1]) for x in range(s.size[0]) if s.getpixel((x, y)) == (220, 30, 30)]\n"
        "if not hits: print('none'); sys.exit()\n"
        "x0 = min(x for x, y in hits); y0 = min(y for x, y in hits)\n"
        "inner = [(i, j) for i in range(3, 57) for j in range(3, 37)]\n"
        "def same(ox, oy): return all(p.getpixel((i, j)) == s.getpixel((ox + i, oy + j)) for i, j in inner)\n"
        "at = [(x0 - d, y0 - e) for d in range(4) for e in range(4) if same(x0 - d, y0 - e)]\n"
        "print(*(at[0] if at else (x0, y0)), bool(at))\n";
    std::string found;
    ASSERT_TRUE(eventually([&] {
        found = python(find, "'" + m_xvfb->name() + "' '" + tiff + "'");
        return found != "none\n" && !found.empty();
    })) << output();
    settledWindow();
    found = python(find, "'" + m_xvfb->name() + "' '" + tiff + "'");
    std::istringstream read(found);
    int left = 0, top = 0;
    std::string same;
    ASSERT_TRUE(read >> left >> top >> same) << found;
    EXPECT_EQ(same, "True") << "pixel for pixel, at " << left << ", " << top;
    EXPECT_NEAR(left + 30, m_left + m_width / 2, 2) << "centred across the view";
    EXPECT_GT(top, m_top + 100) << "on the canvas";
}

}  // namespace
