// File > Add Image in the running program on a private Xvfb, driven with
// xdotool: the picture arrives as a floating paste in the middle of the
// view, not as a layer at the canvas's corner, and a drag of the
// rectangle selection moves it before it is put down. Skipped without
// Xvfb and xdotool.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool found() const { return right >= left; }
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
};

class ProgramAddImageX11 : public PaintingProgramX11 {
protected:
    // The pure red pixels of the frame, in screen coordinates.
    Box redBox() const
    {
        const ScreenPart shown = readScreen(m_display, m_left, m_top, m_width, m_height);
        Box box;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (shown.pixels[std::size_t(y) * std::size_t(shown.width) + std::size_t(x)] == 0xFF0000u) {
                    box.left = std::min(box.left, m_left + x);
                    box.right = std::max(box.right, m_left + x);
                    box.top = std::min(box.top, m_top + y);
                    box.bottom = std::max(box.bottom, m_top + y);
                }
        return box;
    }
};

TEST_F(ProgramAddImageX11, TheAddedPictureFloatsInTheMiddleOfTheViewAndMovesWithADrag)
{
    const std::string picture = m_env.root() + "/red.png";
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (80, 60), (255, 0, 0))"
                           ".save('" +
                           picture + "')\"")
                              .c_str()),
              0);
    waitForWhiteCanvas();
    ASSERT_EQ(xdotool({"key", "alt+f", "i"}), 0);
    enterPath("Add Image", picture);
    ASSERT_FALSE(HasFatalFailure());
    Box box;
    ASSERT_TRUE(eventually([&] { return (box = redBox()).found() && box.right - box.left >= 60; })) << output();
    // Centred in the frame's canvas area, well away from its corners.
    EXPECT_LT(std::abs(box.centreX() - (m_left + m_width / 2)), 20) << box.left << ".." << box.right;
    EXPECT_GT(box.top, m_top + 100);
    EXPECT_LT(box.bottom, m_top + m_height - 100);

    // The rectangle selection holds it: the pen over it shows the puck
    // about it, and a drag on the puck's move band, 55 pixels right of
    // its centre, moves it.
    const Box before = box;
    const std::string y = std::to_string(before.centreY());
    ASSERT_EQ(xdotool({"mousemove", std::to_string(before.centreX()), y}), 0);
    const int band = before.centreX() + 55;
    ASSERT_TRUE(eventually([&] { return screenPixel(m_display, band, before.centreY()) != 0xFFFFFFu; }))
        << "no puck about the picture";
    // Over the band the puck shows the band the press will take.
    const ScreenPart overFace = settledWindow();
    ASSERT_EQ(xdotool({"mousemove", std::to_string(band), y}), 0);
    waitForChangeFrom(overFace);
    std::vector<std::string> drag = {"mousedown", "1"};
    for (int step = 1; step <= 6; ++step)
        drag.insert(drag.end(), {"mousemove", std::to_string(band + 10 * step), y});
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(drag), 0);
    parkPointer();
    EXPECT_TRUE(eventually([&] {
        box = redBox();
        return box.found() && std::abs(box.left - (before.left + 60)) <= 2 && std::abs(box.top - before.top) <= 2;
    })) << box.left << " wanted " << before.left + 60;
}

}  // namespace
