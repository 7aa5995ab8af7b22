// The tool pane and the layer pane in the running program on a private Xvfb,
// driven with xdotool and read back by PIL: the tool pane docked at the top
// of the frame, its ruler button switching the ruler on (the ruler's line
// on the screen, a wavy drag painted along it) and staying pressed; the
// layer pane at the frame's right, two layers added with its footer button,
// the middle one hidden by its eye, the top one set to Multiply with the
// blend chooser, saved as PSD and read by psd-tools. Skipped without Xvfb
// and xdotool.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

using Frame = PaneFrame;

// The layer pane's layout from its top-left corner: the title bar, then the
// footer's buttons and blend chooser, then the rows, each a step high with
// its eye near the left.
constexpr int kLayerPaneWidth = 169;
constexpr int kAddLayerX = 21, kButtonsY = 36;
constexpr int kNextBlendX = 142, kBlendY = 65;
constexpr int kFirstRowTop = 86, kRowStep = 67, kEyeX = 15, kEyeY = 13;
// The tool pane: a strip 44 high; the ruler button after a grip of 18, eight
// buttons of 40 and two separators of 5.
constexpr int kToolPaneHeight = 44;
constexpr int kRulerCentreX = 18 + 8 * 40 + 2 * 5 + 20;
// A pressed button's colour.
constexpr std::uint32_t kPressedButton = 0x7896BAu;

class ProgramPanesX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Tool Palette Visible\" value=\"true\" default=\"true\"/>\n"
                         "<bool name=\"Layers Editor Visible\" value=\"true\" default=\"false\"/>\n"
                         "<bool name=\"Display Layers Introduction\" value=\"false\" default=\"true\"/>\n");
    }
    template <class Fits>
    Frame paneWindow(Fits fits) const
    {
        return findPaneWindow(m_display, m_window, fits);
    }
    Frame toolPane() const
    {
        return paneWindow([](const Frame& f) { return f.height == kToolPaneHeight && f.width > 600; });
    }
    Frame layerPane() const
    {
        return paneWindow([](const Frame& f) { return f.width == kLayerPaneWidth; });
    }
    void click(int x, int y)
    {
        ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
    }
    // How many pixels of the box show the colour.
    int pixelsOf(std::uint32_t colour, int x0, int y0, int x1, int y1) const
    {
        const ScreenPart shown = readScreen(m_display, x0, y0, x1 - x0, y1 - y0);
        int count = 0;
        for (std::uint32_t pixel : shown.pixels)
            count += pixel == colour;
        return count;
    }
    std::string screenshot(const std::string& name) { return screenshotTo(m_scratch / name); }

    ScratchDir m_scratch;
};

TEST_F(ProgramPanesX11, TheToolPaneDocksAtTheTopAndItsRulerButtonShowsTheRulerAndStaysPressed)
{
    Frame tools;
    ASSERT_TRUE(eventually([&] { return (tools = toolPane()).found(); })) << output();
    // Docked at the top of the frame's client area, centred on it.
    EXPECT_LE(std::abs(tools.centreX() - (m_left + m_width / 2)), 1);
    EXPECT_GE(tools.y, m_top);
    EXPECT_LT(tools.y, m_top + 60);
    // PIL at the pane's place: the Free button pressed, the pane's grey
    // beside it, the canvas's white below.
    const std::string shot = screenshot("panes.png");
    const int rulerX = tools.x + kRulerCentreX, buttonY = tools.y + kToolPaneHeight / 2;
    const std::string pixels = commandOutput(
        "/usr/bin/python3 -c \"import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
        "for x, y in zip(sys.argv[2::2], sys.argv[3::2]):\n    print('%02x%02x%02x' % im.getpixel((int(x), "
        "int(y))))\" '" +
        shot + "' " + std::to_string(rulerX - 16) + " " + std::to_string(buttonY) + " " +
        std::to_string(tools.x + kRulerCentreX + 5 * 40 + 2 * 5 + 2) + " " + std::to_string(buttonY) + " " +
        std::to_string(rulerX) + " " + std::to_string(tools.y + kToolPaneHeight + 8));
    std::istringstream read(pixels);
    std::string ruler, freeButton, below;
    read >> ruler >> freeButton >> below;
    EXPECT_EQ(ruler, "ececec") << "the pane's grey behind the ruler button";
    EXPECT_EQ(freeButton, "7896ba") << "the Free button pressed";
    EXPECT_EQ(below, "ffffff");

    // The ruler button: the ruler shows and the button stays pressed.
    const int canvasTop = tools.y + kToolPaneHeight + 2;
    const auto canvas = [&] { return readScreen(m_display, m_left, canvasTop, m_width, m_top + m_height - canvasTop); };
    const ScreenPart bare = canvas();
    click(rulerX, buttonY);
    parkPointer();
    const auto rulerPressed = [&] {
        return pixelsOf(kPressedButton, rulerX - 18, tools.y + 4, rulerX + 18, tools.y + kToolPaneHeight - 4) > 400;
    };
    ASSERT_TRUE(eventually(rulerPressed)) << "the ruler button is not pressed";
    // The stroke is compared with the canvas as the ruler left it: wait for
    // the ruler to be drawn first.
    ASSERT_TRUE(eventually([&] { return !(canvas() == bare); })) << "the ruler never showed";
    const std::string before = screenshot("ruler_before.png");
    wavyDrag();
    parkPointer();
    std::istringstream fit(
        commandOutput("/usr/bin/python3 " QM_GUIDE_STROKES " ruler " + before + " " + screenshot("ruler_after.png") +
                      " " + std::to_string(m_left + 260) + " " + std::to_string(tools.y + kToolPaneHeight) + " " +
                      std::to_string(m_left + m_width / 2 + 200) + " " + std::to_string(m_top + m_height - 1)));
    std::vector<double> values;
    for (double v; fit >> v;)
        values.push_back(v);
    ASSERT_EQ(values.size(), 5u) << output();
    EXPECT_GT(values[0], 200) << "the stroke painted";
    EXPECT_LE(values[1], 3.0) << "painted off the ruler's line";
    EXPECT_GT(values[4], 10) << "no ruler line on the screen";
    EXPECT_TRUE(rulerPressed()) << "the ruler button let go";
}

TEST_F(ProgramPanesX11, LayersAddedHiddenAndBlendedInTheLayerPaneAreThoseOfTheSavedPsd)
{
    Frame layers;
    ASSERT_TRUE(eventually([&] { return (layers = layerPane()).found(); })) << output();
    // At the frame's right edge, over the canvas.
    EXPECT_GT(layers.x, m_left + m_width / 2);
    EXPECT_LE(layers.x + layers.width, m_left + m_width);
    const int oneRow = layers.height;

    // Two layers from the footer's Add Layer button: a row more each.
    for (int added = 1; added <= 2; ++added) {
        click(layers.x + kAddLayerX, layers.y + kButtonsY);
        ASSERT_TRUE(eventually([&] {
            layers = layerPane();
            return layers.height == oneRow + added * kRowStep;
        })) << "added "
            << added << ": " << layers.height;
    }
    // The rows list the top layer first: the middle one's eye hides it.
    const int middleRow = layers.y + kFirstRowTop + kRowStep;
    const ScreenPart shown = readScreen(m_display, layers.x, middleRow, layers.width, kRowStep);
    click(layers.x + kEyeX, middleRow + kEyeY);
    ASSERT_TRUE(eventually([&] {
        return !(readScreen(m_display, layers.x, middleRow, layers.width, kRowStep) == shown);
    })) << "the eye did not change";
    // Next twice from Normal: Add, then Multiply, on the current (top) layer.
    for (int press = 0; press < 2; ++press) {
        const ScreenPart blend = readScreen(m_display, layers.x, layers.y + kBlendY - 10, layers.width, 20);
        click(layers.x + kNextBlendX, layers.y + kBlendY);
        ASSERT_TRUE(eventually([&] {
            return !(readScreen(m_display, layers.x, layers.y + kBlendY - 10, layers.width, 20) == blend);
        })) << "press "
            << press;
    }

    const std::string path = m_env.root() + "/panes.psd";
    saveAsNamed(path);
    if (HasFatalFailure())
        return;
    const std::string read = commandOutput(
        "/usr/bin/python3 -c \"import sys, psd_tools\n"
        "d = psd_tools.PSDImage.open(sys.argv[1])\n"
        "print(len(list(d)))\n"
        "for l in d:\n"
        "    print(int(l.visible), str(l.blend_mode).split('.')[-1])\" '" +
        path + "' 2>&1");
    EXPECT_EQ(read, "3\n1 NORMAL\n0 NORMAL\n1 MULTIPLY\n");
}

}  // namespace
