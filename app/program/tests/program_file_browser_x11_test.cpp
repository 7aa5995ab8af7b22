// Opening through the file browser in the running program on a private
// Xvfb: File > Open shows the system dialog, the path of a PNG that PIL
// wrote is typed into it (xdotool), and the canvas shows the picture's two
// halves. Skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"

#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramFileBrowserX11 : public PaintingProgramX11 {
protected:
    // Red, green and blue within a few steps of the expected colour.
    static bool near(unsigned long pixel, unsigned long expected)
    {
        for (int shift : {0, 8, 16}) {
            const int a = int((pixel >> shift) & 0xFFu), b = int((expected >> shift) & 0xFFu);
            if (a - b > 6 || b - a > 6)
                return false;
        }
        return true;
    }
};

TEST_F(ProgramFileBrowserX11, FileOpenWithATypedPathShowsThePicture)
{
    const std::string path = m_env.root() + "/halves.png";
    ASSERT_EQ(commandOutput("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                            "im = Image.new('RGB', (800, 600), (200, 30, 40)); "
                            "im.paste((20, 60, 210), (400, 0, 800, 600)); im.save(sys.argv[1]); print('ok')\" '" +
                            path + "'"),
              "ok\n");
    ASSERT_EQ(xdotool({"key", "alt+f"}), 0);
    ASSERT_TRUE(eventually([&] { return shownPopup(m_display).x >= 0; })) << output();
    ASSERT_EQ(xdotool({"key", "o"}), 0);
    ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, "Open") != 0; })) << output();
    ASSERT_EQ(xdotool({"type", path}), 0);
    ASSERT_EQ(xdotool({"key", "Return"}), 0);

    const int x = m_left + m_width / 2, y = middleY();
    ASSERT_TRUE(eventually([&] {
        return near(screenPixel(m_display, x - 40, y), 0xC81E28u) && near(screenPixel(m_display, x + 40, y), 0x143CD2u);
    })) << std::hex
        << screenPixel(m_display, x - 40, y) << " " << screenPixel(m_display, x + 40, y) << "\n"
        << output();
    EXPECT_NE(findViewableWindow(m_display, (std::string(kMainFrameTitle) + "halves.png @").c_str(), true), 0u);
}

}  // namespace
