// The floating tool palette of the running program on a private Xvfb, with
// the palette UI forced and the panes off: it opens centred below the top
// of the main window, a click on "Line" shows the button's pressed picture
// (read back by PIL) and makes a drag on the canvas paint a straight line
// from its start to its end, not along the pointer's path, after which
// undo shows its normal picture instead of its disabled one. Skipped without
// Xvfb and xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

// The palette's client area: one row of 40-pixel buttons, 40 high, with a
// one-pixel gap before each group. "Line" is the sixteenth button, after
// three gaps.
constexpr int kClientWidth = 924, kClientHeight = 40;
constexpr int kLineLeft = 15 * 40 + 3;

class ProgramToolPaletteX11 : public PaletteUiProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<bool name=\"Tool Palette Visible\" value=\"true\" default=\"true\"/>\n");
    }
    // PIL's colour at a point of a screenshot, as "r g b".
    std::string colourAt(const std::string& name, int x, int y)
    {
        const std::string shot = screenshotTo(m_scratch / name);
        const std::string script =
            "import sys\n"
            "from PIL import Image\n"
            "print(*Image.open(sys.argv[1]).convert('RGB').getpixel((int(sys.argv[2]), int(sys.argv[3]))))\n";
        return commandOutput("/usr/bin/python3 -c \"" + script + "\" '" + shot + "' " + std::to_string(x) + " " +
                             std::to_string(y));
    }

    ScratchDir m_scratch;
};

TEST_F(ProgramToolPaletteX11, ThePaletteOpensBelowTheTopAndLineShowsPressedAndDrawsStraight)
{
    Window palette = 0;
    ASSERT_TRUE(eventually([&] { return (palette = findViewableWindow(m_display, "Tools")) != 0; })) << output();
    const ScreenPart shown = windowImage(palette);
    ASSERT_GE(shown.width, kClientWidth);
    // The frame is as wide left, right and below; the caption is above.
    const int border = (shown.width - kClientWidth) / 2;
    const int clientLeft = shown.x + border, clientTop = shown.y + shown.height - border - kClientHeight;
    EXPECT_NEAR(shown.x + shown.width / 2, m_left + m_width / 2, 2) << "centred on the main window";
    EXPECT_GT(shown.y, m_top);
    EXPECT_LT(shown.y, m_top + 120) << "just below the top of the main window's client area";

    // A point of the button's tile away from its sign.
    const int tileX = clientLeft + kLineLeft + 4, tileY = clientTop + 18;
    EXPECT_EQ(colourAt("before.png", tileX, tileY), "236 236 236\n");
    // Nothing to undo yet: undo shows its disabled picture.
    const int undoX = clientLeft + 4;
    EXPECT_NE(colourAt("undo_disabled.png", undoX, tileY), "236 236 236\n");
    ASSERT_EQ(xdotool({"mousemove", std::to_string(clientLeft + kLineLeft + 20), std::to_string(clientTop + 20),
                       "click", "1"}),
              0);
    parkPointer();
    EXPECT_EQ(colourAt("pressed.png", tileX, tileY), "120 150 186\n") << output();

    // A drag out along a bow and back: the line tool joins its two ends.
    const int x0 = m_left + 300, x1 = m_left + 600, y = m_top + 400, bow = 120;
    std::vector<std::string> drag = {"mousemove", std::to_string(x0), std::to_string(y), "mousedown", "1"};
    for (int step = 1; step <= 10; ++step)
        drag.insert(drag.end(), {"mousemove", std::to_string(x0 + (x1 - x0) * step / 10),
                                 std::to_string(y - (step < 10 ? bow : 0))});
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(drag), 0);
    parkPointer();
    // The line is committed when the pen comes up and may reach the screen
    // a repaint later.
    EXPECT_TRUE(eventually([&] { return darkestNear(window(), (x0 + x1) / 2, y) < kDark; }))
        << "no straight line between the ends";
    const ScreenPart canvas = settledWindow();
    EXPECT_GT(darkestNear(canvas, (x0 + x1) / 2, y - bow), kDark) << "nothing along the pointer's path";
    // The stroke can be undone: undo shows its normal picture.
    EXPECT_TRUE(eventually([&] { return colourAt("undo.png", undoX, tileY) == "236 236 236\n"; }));
}

}  // namespace
