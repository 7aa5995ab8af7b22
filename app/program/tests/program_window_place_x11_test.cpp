// The running program on a private Xvfb comes back where it was: the main
// window moved and resized, the program quit and started again, and the new
// main window has the place and size the last one had. A window made
// larger shows the picture in the middle of the larger view.
#include "app/program/sketch_window.h"
#include "app/program/tests/running_program_x11.h"

#include <cstdlib>
#include <string>

using namespace x11_session;

namespace {

class ProgramWindowPlaceX11 : public RunningProgramX11 {
protected:
    // The main window's place and size on the screen.
    void placed(int& left, int& top, int& width, int& height) const
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, m_window, &attributes);
        Window unused = 0;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &left, &top, &unused);
        width = attributes.width;
        height = attributes.height;
    }
};

TEST_F(ProgramWindowPlaceX11, TheMainWindowComesBackWhereItWasClosed)
{
    const std::string id = std::to_string(m_window);
    ASSERT_EQ(xdotool({"windowmove", id, "140", "110", "windowsize", id, "760", "540"}), 0);
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(eventually([&] {
        placed(left, top, width, height);
        return left == 140 && top == 110 && width == 760 && height == 540;
    })) << left
        << ", " << top << " " << width << " x " << height;
    // The program has seen the move before it is asked to quit.
    ASSERT_EQ(xdotool({"mousemove", "400", "300"}), 0);
    settledWindow();
    quit();

    startProgram();
    EXPECT_EQ(m_left, 140);
    EXPECT_EQ(m_top, 110);
    EXPECT_EQ(m_width, 760);
    EXPECT_EQ(m_height, 540);
}

// The white canvas's extent through the view's middle: the last white row
// below the middle point, and the first and last white columns of the run
// through it, in screen coordinates. (Above the canvas the menu bar is
// white too.)
struct WhiteRun {
    int bottom = 0, left = 0, right = 0;
};

TEST_F(ProgramWindowPlaceX11, AnEnlargedWindowShowsThePictureInTheMiddleOfTheView)
{
    const auto run = [&](int centreX, int centreY) {
        const ScreenPart shown = window();
        WhiteRun r;
        const auto white = [&](int x, int y) { return (shown.at(x, y) & 0xFFFFFFu) == 0xFFFFFFu; };
        for (r.bottom = centreY; r.bottom + 1 < shown.y + shown.height && white(centreX, r.bottom + 1); ++r.bottom) {
        }
        for (r.left = centreX; r.left > shown.x && white(r.left - 1, centreY); --r.left) {
        }
        for (r.right = centreX; r.right + 1 < shown.x + shown.width && white(r.right + 1, centreY); ++r.right) {
        }
        return r;
    };
    waitForWhiteCanvas();
    const WhiteRun before = run(m_left + m_width / 2, middleY());
    ASSERT_GT(before.right - before.left, 200);

    // 200 pixels wider and higher: the view's middle moves by 100 each way,
    // and the picture with it.
    const std::string id = std::to_string(m_window);
    const int width = m_width + 200, height = m_height + 200;
    ASSERT_EQ(xdotool({"windowsize", id, std::to_string(width), std::to_string(height)}), 0);
    ASSERT_TRUE(eventually([&] {
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, m_window, &attributes);
        return attributes.width == width && attributes.height == height;
    }));
    m_width = width;
    m_height = height;
    WhiteRun after;
    const auto centred = [&] {
        after = run(m_left + m_width / 2, middleY());
        return std::abs(after.bottom - (before.bottom + 100)) <= 2 && std::abs(after.left - (before.left + 100)) <= 2 &&
               std::abs(after.right - (before.right + 100)) <= 2;
    };
    EXPECT_TRUE(eventually(centred)) << "the lowest row " << before.bottom << " became " << after.bottom << ", columns "
                                     << before.left << ".." << before.right << " became " << after.left << ".."
                                     << after.right;
}

}  // namespace
