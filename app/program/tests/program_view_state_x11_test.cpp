// The canvas view's state in the running program on a private Xvfb: a full
// screen stored by the last run is where the next start opens, and a turn
// of the wheel over the canvas shows the new zoom in the main window's
// title.
#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

class ProgramViewStateX11 : public RunningProgramX11 {
protected:
    std::string title() const
    {
        char* name = nullptr;
        std::string text;
        if (XFetchName(m_display, m_window, &name) && name)
            text = name;
        if (name)
            XFree(name);
        return text;
    }
    // The frame's place and size on the screen now.
    XRectangle frame() const
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, m_window, &attributes))
            return XRectangle{-1, -1, 0, 0};
        int x = 0, y = 0;
        Window unused = 0;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &unused);
        return XRectangle{short(x), short(y), (unsigned short)attributes.width, (unsigned short)attributes.height};
    }
};

TEST_F(ProgramViewStateX11, AWheelTurnOverTheCanvasShowsTheNewZoomInTheTitle)
{
    waitForWhiteCanvas();
    const std::string before = title();
    EXPECT_NE(before.find(" @ 100.0%"), std::string::npos) << before;
    const int x = m_left + m_width / 2, y = middleY();
    ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "4"}), 0);
    std::string after;
    EXPECT_TRUE(eventually([&] {
        after = title();
        return after != before;
    })) << before;
    EXPECT_NE(after.find(" @ 106.1%"), std::string::npos) << after;
}

class FullScreenStoredX11 : public ProgramViewStateX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<bool name=\"IsFullScreen\" value=\"true\" default=\"false\"/>\n");
    }
};

TEST_F(FullScreenStoredX11, TheNextStartOpensFullScreen)
{
    // The frame covers the whole 1280 x 1024 screen.
    XRectangle shown{};
    EXPECT_TRUE(eventually([&] {
        shown = frame();
        return shown.x <= 0 && shown.y <= 0 && shown.x + shown.width >= 1280 && shown.y + shown.height >= 1024;
    })) << shown.x
        << "," << shown.y << " " << shown.width << " x " << shown.height << "\n"
        << output();
}

}  // namespace
