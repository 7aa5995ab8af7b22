// The welcome page on the program's first start for a user: shown over the
// main window as large as its picture and centred, gone by itself, the
// keyboard back with the main window; a later start shows none. Skipped
// without Xvfb and xdotool.
#include "app/program/tests/running_program_x11.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace x11_session;

constexpr const char* kWelcomeTitle = "Welcome to ";
// The splash picture drawn at build time, and its gradient's top and
// bottom colours at its left edge.
constexpr int kPictureWidth = 400, kPictureHeight = 240;
constexpr unsigned long kTopColour = 0x1F3A5F, kBottomColour = 0x608CBA;

bool near(unsigned long pixel, unsigned long expected)
{
    for (int shift : {0, 8, 16}) {
        const int a = int(pixel >> shift & 0xFF), b = int(expected >> shift & 0xFF);
        if (std::abs(a - b) > 3)
            return false;
    }
    return true;
}

class ProgramSplashX11 : public RunningProgramX11 {
protected:
    // No preference file: the first start for this user.
    void prepare(const PrivateEnvironment& env) override
    {
        std::remove((env.applicationFolder() + "/userPreferences.xml").c_str());
    }
    // The console log says when start-up has passed the welcome.
    std::vector<std::string> arguments(const PrivateEnvironment&) const override { return {"/NOCHECK", "/CONSOLE"}; }
    bool running() const { return output().find("Paint - running\n") != std::string::npos; }
    Window welcome() const { return findViewableWindow(m_display, kWelcomeTitle, true); }
};

}  // namespace

TEST_F(ProgramSplashX11, TheFirstStartWelcomesOverTheMainWindowAndALaterStartDoesNot)
{
    Window splash = 0;
    ASSERT_TRUE(eventually([&] { return (splash = welcome()) != 0; })) << output();
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(m_display, splash, &attributes));
    int left = 0, top = 0;
    Window unused = 0;
    XTranslateCoordinates(m_display, splash, DefaultRootWindow(m_display), 0, 0, &left, &top, &unused);
    // As large as the picture, centred on the screen the main window is on.
    EXPECT_EQ(attributes.width, kPictureWidth);
    EXPECT_EQ(attributes.height, kPictureHeight);
    const int screenWidth = DisplayWidth(m_display, DefaultScreen(m_display));
    const int screenHeight = DisplayHeight(m_display, DefaultScreen(m_display));
    EXPECT_LE(std::abs(left + attributes.width / 2 - screenWidth / 2), 1) << left;
    EXPECT_LE(std::abs(top + attributes.height / 2 - screenHeight / 2), 1) << top;
    // The picture fills it from its top-left corner.
    EXPECT_TRUE(eventually([&] {
        return near(screenPixel(m_display, left + 2, top + 1), kTopColour) &&
               near(screenPixel(m_display, left + 2, top + kPictureHeight - 1), kBottomColour);
    })) << std::hex
        << screenPixel(m_display, left + 2, top + 1) << " "
        << screenPixel(m_display, left + 2, top + kPictureHeight - 1);
    // Start-up goes on once it has closed itself.
    EXPECT_FALSE(running());
    ASSERT_TRUE(eventually([&] { return running(); })) << output();
    EXPECT_EQ(welcome(), 0u);
    // The keyboard is the main window's again.
    Window focus = 0;
    int revert = 0;
    EXPECT_TRUE(eventually([&] {
        XGetInputFocus(m_display, &focus, &revert);
        return focus == m_window;
    })) << focus
        << " " << m_window;
    quit();

    // The first run wrote the preference file: the next start is no first.
    startProgram();
    ASSERT_TRUE(eventually([&] { return running(); })) << output();
    EXPECT_EQ(welcome(), 0u);
}
