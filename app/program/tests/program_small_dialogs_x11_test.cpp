// The stylus responsiveness and steady stroke windows of the running
// program on a real X server (a private Xvfb), opened from the Edit menu
// with the keyboard: each opens with its slider at the stored value, an
// arrow key moves it, and the value moved to is in the preference file
// after Ctrl+Q. Skipped without Xvfb and xdotool.
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <fstream>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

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

class ProgramSmallDialogsX11 : public RunningProgramX11 {
protected:
    // The values the windows open with.
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<float name=\"Steady Stroke Smoothness\" value=\"0.550000\" default=\"0.200000\"/>\n"
                         "<float name=\"Pen Pressure Multiplier\" value=\"1.500000\" default=\"1.000000\"/>\n");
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
    // Moves the slider one step to the right with the keyboard, the pointer
    // resting on the window so its keys go there.
    void pressRightIn(Window window)
    {
        const ScreenPart shown = windowImage(window);
        ASSERT_EQ(xdotool({"mousemove", std::to_string(shown.x + shown.width / 2),
                           std::to_string(shown.y + shown.height - 4), "key", "Right"}),
                  0);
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
};

TEST_F(ProgramSmallDialogsX11, SteadyStrokeOpensAtTheStoredValueAndKeepsTheMovedOne)
{
    const Window window = openFromEditMenu("o", "Steady Stroke");
    ASSERT_NE(window, 0u) << output();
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
    ASSERT_NE(window, 0u) << output();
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
