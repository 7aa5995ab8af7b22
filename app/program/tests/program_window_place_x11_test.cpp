// The running program on a private Xvfb comes back where it was: the main
// window moved and resized, the program quit and started again, and the new
// main window has the place and size the last one had.
#include "app/program/sketch_window.h"
#include "app/program/tests/running_program_x11.h"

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

}  // namespace
