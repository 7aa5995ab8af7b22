// The Rondel's layer items in the running program on a private Xvfb, driven
// with xdotool: Delete Layer, Merge Down and Merge All, each put on a Rondel
// menu by its menu file, are enabled once the pane added a second layer and
// leave one layer, as the pane's height shows.
// Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

// The layer pane: 169 wide, its Add Layer button in the footer, a row 67
// high for each layer.
constexpr int kLayerPaneWidth = 169;
constexpr int kAddLayerX = 21, kButtonsY = 36, kRowStep = 67;

class RondelLayerItemsX11 : public PaintingProgramX11, public ::testing::WithParamInterface<int> {
protected:
    // Button 0's upper item is the command under test.
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Layers Editor Visible\" value=\"true\" default=\"false\"/>\n"
                         "<bool name=\"Display Layers Introduction\" value=\"false\" default=\"true\"/>\n");
        std::system(("mkdir -p '" + env.applicationFolder() + "'").c_str());
        std::ofstream(env.applicationFolder() + "/RondelMMDefinition.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RondelMMDefinition version=\"1.1\">\n"
               "  <MM name=\"MM0\">\n    <MMTooltip value=\"Mine\"/>\n"
               "    <MMRondelOverlay normal=\"ToolsMM.png\" disabled=\"ToolsMM.png\" rolledOver=\"ToolsMM_over.png\""
               " pressed=\"ToolsMM_pressed.png\"/>\n"
               "    <MMCmd name=\"0\" value=\"500\"/><MMCmd name=\"1\" value=\""
            << GetParam() << "\"/><MMCmd name=\"2\" value=\"501\"/>"
               "<MMCmd name=\"3\" value=\"607\"/><MMCmd name=\"4\" value=\"604\"/><MMCmd name=\"5\" value=\"606\"/>"
               "<MMCmd name=\"6\" value=\"504\"/><MMCmd name=\"7\" value=\"605\"/>\n"
               "  </MM>\n</RondelMMDefinition>\n";
    }
    PaneFrame layerPane() const
    {
        return findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width == kLayerPaneWidth; });
    }
    // A widget point of the right-handed Rondel (y up from its lower-left
    // corner) on the screen; the canvas view ends at the window's lower edge.
    int rondelX(int x) const { return m_left + x; }
    int rondelY(int y) const { return m_top + m_height - 1 - y; }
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

TEST_P(RondelLayerItemsX11, WithTwoLayersTheItemActsAndLeavesOne)
{
    PaneFrame layers;
    ASSERT_TRUE(eventually([&] { return (layers = layerPane()).found(); })) << output();
    const int oneRow = layers.height;
    ASSERT_EQ(xdotool({"mousemove", std::to_string(layers.x + kAddLayerX), std::to_string(layers.y + kButtonsY),
                       "click", "1"}),
              0);
    ASSERT_TRUE(eventually([&] { return (layers = layerPane()).height == oneRow + kRowStep; }));
    // With a layer below the current one, the item is enabled.
    chooseUpperItem(rondelX(55), rondelY(131));
    EXPECT_TRUE(eventually([&] { return layerPane().height == oneRow; })) << "the two layers stayed";
}

// 592 Delete Layer, 593 Merge Down, 594 Merge All.
INSTANTIATE_TEST_SUITE_P(LayerItems, RondelLayerItemsX11, ::testing::Values(592, 593, 594));

}  // namespace
