// The Rondel's colour pick in the running program on a private Xvfb, driven
// with xdotool and read back by PIL: with the brush editor open, Red chosen
// from a Rondel menu repaints the editor's preview strokes in red. Skipped
// without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

// The brush pane: 83 wide, below its title and toggle bars cells of 40.
constexpr int kPaneWidth = 83;
constexpr int kFirstCellTop = 18 + 40, kCell = 40;
constexpr int kEditorX = 940, kEditorY = 60;

struct Preview {
    int black = 0, red = 0;
};

class RondelColourPickX11 : public PaintingProgramX11 {
protected:
    // Button 0's upper item is Red.
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Brush Palette Visible\" value=\"true\" default=\"true\"/>\n"
                         "<point name=\"Brush Editor Position\" value=\"" +
                             std::to_string(kEditorX) + "," + std::to_string(kEditorY) +
                             "\" default=\"32767,32767\"/>\n");
        std::system(("mkdir -p '" + env.applicationFolder() + "'").c_str());
        std::ofstream(env.applicationFolder() + "/RondelMMDefinition.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RondelMMDefinition version=\"1.1\">\n"
               "  <MM name=\"MM0\">\n    <MMTooltip value=\"Mine\"/>\n"
               "    <MMRondelOverlay normal=\"ToolsMM.png\" disabled=\"ToolsMM.png\" rolledOver=\"ToolsMM_over.png\""
               " pressed=\"ToolsMM_pressed.png\"/>\n"
               "    <MMCmd name=\"0\" value=\"500\"/><MMCmd name=\"1\" value=\"558\"/><MMCmd name=\"2\" value=\"501\"/>"
               "<MMCmd name=\"3\" value=\"607\"/><MMCmd name=\"4\" value=\"604\"/><MMCmd name=\"5\" value=\"606\"/>"
               "<MMCmd name=\"6\" value=\"504\"/><MMCmd name=\"7\" value=\"605\"/>\n"
               "  </MM>\n</RondelMMDefinition>\n";
    }
    PaneFrame brushPane() const
    {
        return findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width == kPaneWidth; });
    }
    PaneFrame frameOf(Window window) const
    {
        PaneFrame frame;
        XWindowAttributes attributes;
        if (!window || !XGetWindowAttributes(m_display, window, &attributes))
            return frame;
        Window unused = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &frame.x, &frame.y, &unused);
        frame.width = attributes.width;
        frame.height = attributes.height;
        return frame;
    }
    // The black and the red pixels of the editor's top quarter, where its
    // preview strokes are.
    Preview readPreview(const PaneFrame& editor)
    {
        std::istringstream read(commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "x0, y0, w, h = (int(a) for a in sys.argv[2:6])\n"
            "px = [im.getpixel((x, y)) for y in range(y0, y0 + h // 4) for x in range(x0, x0 + w)]\n"
            "print(sum(1 for p in px if max(p) < 100), sum(1 for p in px if p[0] > 180 and p[1] < 100 and p[2] < 100))\n"
            "\" '" +
            m_xvfb->name() + "' " + std::to_string(editor.x) + " " + std::to_string(editor.y) + " " +
            std::to_string(editor.width) + " " + std::to_string(editor.height)));
        Preview preview;
        read >> preview.black >> preview.red;
        return preview;
    }
    // Press on a marking-menu button, rest, move 120 pixels up and release.
    void chooseUpperItem(int x, int y)
    {
        std::vector<std::string> arguments = {
            "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1", "sleep", "0.4"};
        for (int i = 1; i <= 6; ++i)
            arguments.insert(arguments.end(),
                             {"mousemove", std::to_string(x), std::to_string(y - 120 * i / 6), "sleep", "0.05"});
        arguments.insert(arguments.end(), {"sleep", "0.3", "mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
    }
};

TEST_F(RondelColourPickX11, RedFromTheRondelRepaintsTheBrushEditorsPreview)
{
    PaneFrame pane;
    ASSERT_TRUE(eventually([&] { return (pane = brushPane()).found() && std::abs(pane.x - m_left) <= 1; })) << output();
    // A double click on the second quick brush opens the editor.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(pane.x + 1 + kCell / 2),
                       std::to_string(pane.y + kFirstCellTop + kCell + kCell / 2), "click", "--repeat", "2", "--delay",
                       "80", "1"}),
              0);
    Window found = 0;
    ASSERT_TRUE(eventually([&] { return (found = findViewableWindow(m_display, "Brush Properties")) != 0; }))
        << output();
    const PaneFrame editor = frameOf(found);
    Preview preview;
    ASSERT_TRUE(eventually([&] { return (preview = readPreview(editor)).black > 50; }))
        << "the preview's black strokes: " << preview.black << "\n"
        << output();
    ASSERT_EQ(preview.red, 0);
    // The Rondel sits in the canvas's lower-left corner; its button 0.
    chooseUpperItem(m_left + 55, m_top + m_height - 1 - 131);
    EXPECT_TRUE(eventually([&] {
        preview = readPreview(editor);
        return preview.red > 50 && preview.black < 10;
    })) << "black " << preview.black << ", red " << preview.red;
}

}  // namespace
