// The one-shot hotkeys in the running program on a private Xvfb, driven
// with xdotool: Tab hides the tool and layer panes and brings back the
// same ones; Esc closes the ruler that R opened; Alt+[ and Alt+]
// make the layer below and above current, so a stroke lands in the layer
// they chose (read back from the saved PSD by psd-tools). Skipped without
// Xvfb and xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

// The tool pane: a strip 44 high. The layer pane: 169 wide, its Add Layer
// button in the footer.
constexpr int kToolPaneHeight = 44;
constexpr int kLayerPaneWidth = 169;
constexpr int kAddLayerX = 21, kButtonsY = 36, kRowStep = 67;

class ProgramHotkeysX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Tool Palette Visible\" value=\"true\" default=\"true\"/>\n"
                         "<bool name=\"Layers Editor Visible\" value=\"true\" default=\"false\"/>\n"
                         "<bool name=\"Display Layers Introduction\" value=\"false\" default=\"true\"/>\n");
    }
    PaneFrame toolPane() const
    {
        return findPaneWindow(m_display, m_window,
                              [](const PaneFrame& f) { return f.height == kToolPaneHeight && f.width > 600; });
    }
    PaneFrame layerPane() const
    {
        return findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width == kLayerPaneWidth; });
    }
    void click(int x, int y)
    {
        ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
    }
    // The canvas below the docked tool pane (whose pressed button's edge
    // reaches a few rows below it), right of the Rondel (whose undo button
    // lights up once the stroke is in the history).
    ScreenPart canvasBelow(const PaneFrame& tools) const
    {
        const int top = tools.y + kToolPaneHeight + 8, left = m_left + 230;
        return readScreen(m_display, left, top, m_left + m_width - kLayerPaneWidth - 10 - left, m_top + m_height - top);
    }
    // The canvas, settled.
    ScreenPart settledCanvasBelow(const PaneFrame& tools) const
    {
        return settled([&] { return canvasBelow(tools); });
    }
};

TEST_F(ProgramHotkeysX11, TabHidesThePanesAndBringsBackTheSameOnes)
{
    ASSERT_TRUE(eventually([&] { return toolPane().found() && layerPane().found(); })) << output();
    click(m_left + 300, m_top + 300);
    ASSERT_EQ(xdotool({"key", "Tab"}), 0);
    EXPECT_TRUE(eventually([&] { return !toolPane().found() && !layerPane().found(); })) << "the panes stayed";
    ASSERT_EQ(xdotool({"key", "Tab"}), 0);
    EXPECT_TRUE(eventually([&] { return toolPane().found() && layerPane().found(); })) << "the panes did not return";
    // T is the same key.
    ASSERT_EQ(xdotool({"key", "t"}), 0);
    EXPECT_TRUE(eventually([&] { return !toolPane().found() && !layerPane().found(); }));
}

TEST_F(ProgramHotkeysX11, EscapeClosesTheRulerThatROpened)
{
    PaneFrame tools;
    ASSERT_TRUE(eventually([&] { return (tools = toolPane()).found(); })) << output();
    // The keys go to the canvas once a press gave it the focus.
    click(m_left + 300, m_top + 300);
    parkPointer();
    ASSERT_TRUE(eventually([&] {
        for (std::uint32_t pixel : readScreen(m_display, m_left + 296, m_top + 296, 9, 9).pixels)
            if (pixel != 0xFFFFFFu)
                return true;
        return false;
    })) << "the press left no dot";
    const ScreenPart bare = settledCanvasBelow(tools);
    ASSERT_EQ(xdotool({"key", "r"}), 0);
    ASSERT_TRUE(eventually([&] { return !(canvasBelow(tools) == bare); })) << "the ruler never showed";
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    EXPECT_TRUE(eventually([&] { return canvasBelow(tools) == bare; })) << "the ruler stayed";
}

TEST_F(ProgramHotkeysX11, AltBracketsChooseTheLayerTheNextStrokeLandsIn)
{
    PaneFrame layers;
    ASSERT_TRUE(eventually([&] { return (layers = layerPane()).found(); })) << output();
    // The keys go to the canvas; the press that gives it the focus leaves
    // a dot on the bottom layer.
    click(m_left + 300, m_top + 300);
    const int oneRow = layers.height;
    for (int added = 1; added <= 2; ++added) {
        click(layers.x + kAddLayerX, layers.y + kButtonsY);
        ASSERT_TRUE(eventually([&] { return (layers = layerPane()).height == oneRow + added * kRowStep; }));
    }
    // From the top layer (3): down twice, the second held at the bottom
    // would stay; then up once: layer 2.
    ASSERT_EQ(xdotool({"key", "alt+bracketleft"}), 0);
    ASSERT_EQ(xdotool({"key", "alt+bracketleft"}), 0);
    ASSERT_EQ(xdotool({"key", "alt+bracketleft"}), 0);
    ASSERT_EQ(xdotool({"key", "alt+bracketright"}), 0);
    wavyDrag();
    parkPointer();

    const std::string path = m_env.root() + "/hotkeys.psd";
    saveAsNamed(path);
    if (HasFatalFailure())
        return;
    // Bottom first: how wide the paint of each layer spreads.
    const std::string read = commandOutput(
        "/usr/bin/python3 -c \"import sys, psd_tools\n"
        "d = psd_tools.PSDImage.open(sys.argv[1])\n"
        "for l in d:\n"
        "    a = l.topil().getchannel('A') if l.topil() is not None else None\n"
        "    b = a.getbbox() if a is not None else None\n"
        "    print(b[2] - b[0] if b else 0)\" '" +
        path + "' 2>&1");
    std::istringstream widths(read);
    int bottom = -1, middle = -1, top = -1;
    widths >> bottom >> middle >> top;
    EXPECT_LT(bottom, 10) << read;
    EXPECT_GT(middle, 300) << read;
    EXPECT_EQ(top, 0) << read;
}

}  // namespace
