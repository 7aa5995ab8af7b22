// The Preferences sheet's Rondel page in the running program on a private
// Xvfb: Ctrl+, and four page changes open it; it shows the Rondel preview
// and the button pictures; a click on the first generic picture gives it
// to the selected button MM0, which the preview then shows pressed; OK
// writes it into the Rondel menu file (xmllint). Skipped without Xvfb and
// xdotool.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

class ProgramRondelPageX11 : public RunningProgramX11 {
protected:
    // A colour inside the disc of a built Rondel button picture, 0xRRGGBB.
    static std::uint32_t discColour(const std::string& picture)
    {
        const std::string answer = commandOutput(
            "/usr/bin/python3 -c \"import sys\nfrom PIL import Image\n"
            "r, g, b, a = Image.open(sys.argv[1]).convert('RGBA').getpixel((6, 24))\nprint(r << 16 | g << 8 | b)\n\" "
            "'" +
            std::string(QM_MENU_ARTWORK) + "/" + picture + "'");
        return std::uint32_t(std::stoul(answer.empty() ? "0" : answer));
    }
    // The middle of the pixels of the colour in the window, screen
    // coordinates; false when fewer than 100 show it.
    static bool findColour(const ScreenPart& shown, std::uint32_t colour, int& x, int& y)
    {
        long sumX = 0, sumY = 0, count = 0;
        for (int row = 0; row < shown.height; ++row)
            for (int column = 0; column < shown.width; ++column)
                if ((shown.at(shown.x + column, shown.y + row) & 0xFFFFFFu) == colour) {
                    sumX += column;
                    sumY += row;
                    ++count;
                }
        if (count < 100)
            return false;
        x = shown.x + int(sumX / count);
        y = shown.y + int(sumY / count);
        return true;
    }
    std::string storedPicture(const char* menu)
    {
        const std::string file = m_env.applicationFolder() + "/RondelMMDefinition.xml";
        return commandOutput("xmllint --xpath 'string(//MM[@name=\"" + std::string(menu) +
                             "\"]/MMRondelOverlay/@normal)' '" + file + "' 2>&1");
    }
};

TEST_F(ProgramRondelPageX11, AGenericPictureGoesOnTheSelectedButtonAndOkStoresIt)
{
    const std::uint32_t generic = discColour("Generic1MM.png"), pressed = discColour("Generic1MM_pressed.png");
    ASSERT_NE(generic, 0u);
    ASSERT_EQ(xdotool({"key", "ctrl+comma"}), 0);
    Window sheet = 0;
    ASSERT_TRUE(eventually([&] { return (sheet = findViewableWindow(m_display, "Preferences")) != 0; })) << output();
    // Ctrl+Tab four times: General, Brush, Canvas, System, Rondel.
    const ScreenPart frame = windowImage(sheet);
    ASSERT_EQ(xdotool({"mousemove", std::to_string(frame.x + frame.width / 2), std::to_string(frame.y + 10)}), 0);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(xdotool({"key", "ctrl+Tab"}), 0);
    int x = 0, y = 0;
    ASSERT_TRUE(eventually([&] { return findColour(windowImage(sheet), generic, x, y); }))
        << "the generic button picture is not shown";
    int unused = 0;
    EXPECT_FALSE(findColour(windowImage(sheet), pressed, unused, unused));
    // A window just mapped may not take the pointer yet: clicked until the
    // preview shows the picture pressed on MM0 (a second click changes
    // nothing).
    ASSERT_TRUE(eventually([&] {
        xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
        return findColour(windowImage(sheet), pressed, unused, unused);
    })) << "the preview does not show the picture on the selected button";
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, "Preferences") == 0; })) << output();
    EXPECT_TRUE(eventually([&] { return storedPicture("MM0") == "Generic1MM.png\n"; })) << storedPicture("MM0");
    EXPECT_EQ(storedPicture("MM5"), "NubMM.png\n") << "the other buttons keep theirs";
}

}  // namespace
