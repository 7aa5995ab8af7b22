// The stylus responsiveness and steady stroke windows of the running
// program on a real X server (a private Xvfb), opened from the Edit menu
// with the keyboard: each opens with its slider at the stored value, an
// arrow key moves it, and the value moved to is in the preference file
// after Ctrl+Q. Skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"
#include "platform/w32/w32.h"
#include "platform/x11/xvfb/xvfb_server.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/x11_session.h"

using namespace program_process;
using namespace x11_session;

namespace {

// A system colour as the screen shows it, 0xRRGGBB.
std::uint32_t screenColour(int index)
{
    const w32::COLORREF colour = w32::GetSysColor(index);
    return (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}

// Where a slider's thumb stands on its channel: the channel's ends and the
// thumb's centre, in screen columns; empty when no slider is seen.
struct SliderSeen {
    int left = -1, right = -1, thumb = -1;
    // The position the thumb shows on a 0 to 100 range.
    bool at(int position) const { return thumb - left == (right - left) * position / 100; }
};

SliderSeen findSlider(const ScreenPart& part)
{
    const std::uint32_t channel = screenColour(w32::COLOR_BTNSHADOW);
    const std::uint32_t knob = screenColour(w32::COLOR_HIGHLIGHT);
    SliderSeen seen;
    for (int y = part.y; y < part.y + part.height; ++y) {
        int first = -1, last = -1, knobFirst = -1, knobLast = -1;
        int channelPixels = 0;
        for (int x = part.x; x < part.x + part.width; ++x) {
            const std::uint32_t pixel = part.at(x, y);
            if (pixel != channel && pixel != knob)
                continue;
            channelPixels += pixel == channel;
            if (first < 0)
                first = x;
            last = x;
            if (pixel == knob) {
                if (knobFirst < 0)
                    knobFirst = x;
                knobLast = x;
            }
        }
        // The channel row: long, with the thumb's six columns on it.
        if (channelPixels > 100 && knobFirst >= 0 && knobLast - knobFirst <= 6) {
            seen.left = first;
            seen.right = last;
            seen.thumb = knobFirst + 3;
            return seen;
        }
    }
    return seen;
}

// Menus come and go while the windows are listed: a window gone between
// the listing and the question about it is no error here.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

class ProgramSmallDialogsX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        m_previousHandler = XSetErrorHandler(ignoreXError);
        // The values the windows open with.
        std::system(("mkdir -p '" + m_env.applicationFolder() + "'").c_str());
        std::ofstream(m_env.applicationFolder() + "/userPreferences.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userPreferences>\n"
            << "<float name=\"Steady Stroke Smoothness\" value=\"0.550000\" default=\"0.200000\"/>\n"
            << "<float name=\"Pen Pressure Multiplier\" value=\"1.500000\" default=\"1.000000\"/>\n"
            << "</userPreferences>\n";
        m_xvfb = std::make_unique<x11test::XvfbServer>(1280, 1024);
        ASSERT_TRUE(m_xvfb->running());
        m_display = XOpenDisplay(m_xvfb->name().c_str());
        ASSERT_NE(m_display, nullptr);
        m_child = start(m_env, {"/NOCHECK"}, true);
        ASSERT_GT(m_child.pid, 0);
        Window window = 0;
        eventually([&] {
            window = findViewableWindow(m_display, "Quillmarch");
            return window != 0 || ended();
        });
        ASSERT_NE(window, 0u) << "no window:\n" << contents(m_child.outputPath);
    }

    void TearDown() override
    {
        if (m_child.pid > 0 && !m_exited) {
            ::kill(m_child.pid, SIGKILL);
            ended();
        }
        if (m_display)
            XCloseDisplay(m_display);
        XSetErrorHandler(m_previousHandler);
    }

    bool ended()
    {
        int raw = 0;
        if (m_exited || ::waitpid(m_child.pid, &raw, WNOHANG) != m_child.pid)
            return m_exited;
        m_exited = true;
        m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
        return true;
    }
    int xdotool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"env", "DISPLAY=" + m_xvfb->name(), "xdotool"});
        return runCommand(arguments);
    }
    // Opens the window from the Edit menu with its mnemonic and answers it
    // as it shows on screen.
    Window openFromEditMenu(const char* mnemonic, const char* title)
    {
        EXPECT_EQ(xdotool({"key", "alt+e", mnemonic}), 0);
        Window found = 0;
        eventually([&] { return (found = findViewableWindow(m_display, title)) != 0; });
        return found;
    }
    ScreenPart windowImage(Window window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return {};
        int left = 0, top = 0;
        Window unused = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &left, &top, &unused);
        return readScreen(m_display, left, top, attributes.width, attributes.height);
    }
    // Moves the slider one step to the right with the keyboard, the pointer
    // resting on the window so its keys go there.
    void pressRightIn(Window window)
    {
        const ScreenPart shown = windowImage(window);
        ASSERT_EQ(xdotool({"mousemove", std::to_string(shown.x + shown.width / 2),
                           std::to_string(shown.y + shown.height - 4), "key", "Right"}),
                  0);
    }
    void quit()
    {
        ASSERT_EQ(xdotool({"key", "ctrl+q"}), 0);
        ASSERT_TRUE(eventually([&] { return ended(); })) << contents(m_child.outputPath);
        EXPECT_EQ(m_status, 0);
    }
    std::string storedValue(const char* key)
    {
        const std::string file = m_env.applicationFolder() + "/userPreferences.xml";
        std::string value;
        FILE* pipe = ::popen(
            ("xmllint --xpath 'string(//*[@name=\"" + std::string(key) + "\"]/@value)' '" + file + "'").c_str(), "r");
        if (pipe) {
            char buffer[64] = {};
            if (std::fgets(buffer, sizeof buffer, pipe))
                value = buffer;
            ::pclose(pipe);
        }
        return value;
    }

    PrivateEnvironment m_env;
    std::unique_ptr<x11test::XvfbServer> m_xvfb;
    Display* m_display = nullptr;
    Child m_child;
    bool m_exited = false;
    int m_status = -1;
    XErrorHandler m_previousHandler = nullptr;
};

TEST_F(ProgramSmallDialogsX11, SteadyStrokeOpensAtTheStoredValueAndKeepsTheMovedOne)
{
    const Window window = openFromEditMenu("o", "Steady Stroke");
    ASSERT_NE(window, 0u) << contents(m_child.outputPath);
    SliderSeen seen;
    ASSERT_TRUE(eventually([&] { return (seen = findSlider(windowImage(window))).at(55); }))
        << "thumb at " << seen.thumb << " on " << seen.left << ".." << seen.right;
    pressRightIn(window);
    EXPECT_TRUE(eventually([&] { return (seen = findSlider(windowImage(window))).at(56); }))
        << "thumb at " << seen.thumb << " on " << seen.left << ".." << seen.right;
    quit();
    EXPECT_FLOAT_EQ(std::stof(storedValue("Steady Stroke Smoothness")), 0.56f);
}

TEST_F(ProgramSmallDialogsX11, StylusResponsivenessOpensAtTheStoredValueAndKeepsTheMovedOne)
{
    const Window window = openFromEditMenu("s", "Stylus Responsiveness");
    ASSERT_NE(window, 0u) << contents(m_child.outputPath);
    SliderSeen seen;
    ASSERT_TRUE(eventually([&] { return (seen = findSlider(windowImage(window))).at(50); }))
        << "thumb at " << seen.thumb << " on " << seen.left << ".." << seen.right;
    pressRightIn(window);
    EXPECT_TRUE(eventually([&] { return (seen = findSlider(windowImage(window))).at(51); }))
        << "thumb at " << seen.thumb << " on " << seen.left << ".." << seen.right;
    quit();
    EXPECT_FLOAT_EQ(std::stof(storedValue("Pen Pressure Multiplier")), 1.49f);
}

}  // namespace
