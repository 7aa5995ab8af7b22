// Image > Rotate Image CW in the running program on a private Xvfb: a 640 x
// 480 canvas is shown 480 wide and 640 high afterwards, as PIL measures the
// screenshot. The canvas is made by a test recording with nothing in it,
// which leaves the program open on a canvas of the requested size.
#include "foundation/files/tests/file_test_support.h"
#include "services/actions/action_manager.h"
#include "services/recording/action_recording_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

class ProgramCanvasRotateX11 : public RunningProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        kyActionManager& actions = kyActionManager::instance();
        actions.beginLoadedRecording();
        actions.endLoadedRecording();
        kyActionRecordingIO::instance().saveRecording((env.root() + "/empty.xml").c_str());
        actions.clearRecording();
    }
    std::vector<std::string> arguments(const PrivateEnvironment& env) const override
    {
        return {"/NOCHECK", "/TESTRECORDING=" + env.root() + "/empty.xml", "/CANVASX=640", "/CANVASY=480"};
    }
    // The screenshot as a PPM file that PIL reads.
    std::string saved(const ScreenPart& shot, const char* name) const
    {
        const std::string path = m_env.root() + "/" + name + ".ppm";
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
        for (std::uint32_t pixel : shot.pixels) {
            const char rgb[3] = {char((pixel >> 16) & 0xFF), char((pixel >> 8) & 0xFF), char(pixel & 0xFF)};
            out.write(rgb, 3);
        }
        return path;
    }
    // The width and height of the white canvas in the screenshot, by PIL:
    // the white runs through the middle of the window (the menu bar above
    // is white too, but a grey band lies between).
    std::string canvasSize(const ScreenPart& shot, const char* name) const
    {
        const std::string script = m_env.root() + "/measure.py";
        std::ofstream(script) << R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
w, h = im.size
def run(points):
    return sum(1 for p in points if im.getpixel(p) == (255, 255, 255))
def extent(step):
    # From the middle outwards in both directions, while white.
    n = 0
    for sign in (1, -1):
        i = 0 if sign == 1 else 1
        while True:
            x, y = step(sign * i)
            if not (0 <= x < w and 0 <= y < h) or im.getpixel((x, y)) != (255, 255, 255):
                break
            n += 1
            i += 1
    return n
print(extent(lambda d: (w // 2 + d, h // 2)), extent(lambda d: (w // 2, h // 2 + d)))
)";
        return commandOutput("/usr/bin/python3 " + script + " " + saved(shot, name));
    }
};

TEST_F(ProgramCanvasRotateX11, RotateImageCWShowsTheCanvasTurned)
{
    // The fitted canvas is white in the middle, with the grey around it.
    ASSERT_TRUE(eventually([&] {
        return screenPixel(m_display, m_left + m_width / 2, m_top + m_height / 2) == 0xFFFFFFu &&
               screenPixel(m_display, m_left + 4, m_top + m_height / 2) != 0xFFFFFFu;
    })) << output();
    const ScreenPart before = settledWindow();
    const std::string wide = canvasSize(before, "before");
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(wide.c_str(), "%d %d", &width, &height), 2) << wide;
    ASSERT_NEAR(double(width) / double(height), 640.0 / 480.0, 0.01) << "a 640 x 480 canvas at one zoom: " << wide;

    // Image, then Rotate Image CW by its mnemonic once the menu is open.
    ASSERT_EQ(xdotool({"key", "alt+i"}), 0);
    ASSERT_TRUE(eventually([&] { return !(window() == before); })) << output();
    ASSERT_EQ(xdotool({"key", "w"}), 0);
    // Until the white run through the middle row is shorter.
    auto middleRun = [&](const ScreenPart& shot) {
        int run = 0;
        for (int x = shot.x; x < shot.x + shot.width; ++x)
            run += shot.at(x, shot.y + shot.height / 2) == 0xFFFFFFu;
        return run;
    };
    EXPECT_TRUE(eventually([&] { return middleRun(window()) < width * 9 / 10; })) << output();
    const std::string turned = canvasSize(settledWindow(), "after");
    int turnedWidth = 0, turnedHeight = 0;
    ASSERT_EQ(std::sscanf(turned.c_str(), "%d %d", &turnedWidth, &turnedHeight), 2) << turned;
    // The zoom stays: 480 canvas pixels are 480 / 640 of the width before.
    EXPECT_NEAR(turnedWidth * 640.0 / double(width), 480.0, 2.0) << wide << " then " << turned;
}

}  // namespace
