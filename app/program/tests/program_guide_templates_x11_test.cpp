// The guides' templates in the running program on a private Xvfb, driven
// with xdotool: F shows the french curve and E the ellipse over the tinted
// plastic of their physical templates, not as bare outlines. Skipped
// without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramGuideTemplatesX11 : public PaintingProgramX11 {
protected:
    // Pixels of the frame in the plastic's tint over the white canvas: a
    // pale blue-green, bluer than it is red by a clear margin.
    int plasticPixels() const
    {
        const ScreenPart shown = readScreen(m_display, m_left, m_top, m_width, m_height);
        int count = 0;
        for (std::uint32_t pixel : shown.pixels) {
            const int r = int(pixel >> 16) & 0xFF, g = int(pixel >> 8) & 0xFF, b = int(pixel) & 0xFF;
            count += r >= 200 && r <= 232 && b - r >= 12 && g - r >= 10 && b <= 250;
        }
        return count;
    }
    // The tint's count before the guide shows (the pucks' edges have some).
    int showGuide(const char* key)
    {
        waitForWhiteCanvas();
        // The keys go to the canvas once a press gave it the focus.
        EXPECT_EQ(xdotool({"mousemove", std::to_string(m_left + m_width - 60), std::to_string(m_top + 80), "click",
                           "1"}),
                  0);
        const int before = plasticPixels();
        EXPECT_EQ(xdotool({"key", key}), 0);
        return before;
    }
};

TEST_F(ProgramGuideTemplatesX11, TheFrenchCurveLiesOnItsTemplatesPlastic)
{
    const int before = showGuide("f");
    EXPECT_TRUE(eventually([&] { return plasticPixels() > before + 5000; })) << plasticPixels();
}

TEST_F(ProgramGuideTemplatesX11, TheEllipseLiesInTheHoleOfItsTemplatesPlate)
{
    const int before = showGuide("e");
    EXPECT_TRUE(eventually([&] { return plasticPixels() > before + 1000; })) << plasticPixels();
}

}  // namespace
