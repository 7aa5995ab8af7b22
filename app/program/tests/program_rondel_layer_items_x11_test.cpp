// The Rondel's layer items in the running program on a private Xvfb, driven
// with xdotool: Delete Layer, Merge Down and Merge All, each put on a Rondel
// menu by its menu file, are enabled once the pane added a second layer and
// leave one layer, as the pane's height shows; Edit Text Layer opens its
// dialog once the pane made a text layer.
// Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"
#include "app/program/tests/rondel_menu_x11.h"

using namespace x11_session;

namespace {

// The layer pane: 169 wide, its Add Layer button in the footer, a row 67
// high for each layer.
constexpr int kLayerPaneWidth = 169;
constexpr int kAddLayerX = 21, kAddTextLayerX = 61, kButtonsY = 36, kRowStep = 67;

class RondelLayerPaneX11 : public PaintingProgramX11 {
protected:
    // The command under test, on button 0's upper item.
    virtual int upperItem() const = 0;
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Layers Editor Visible\" value=\"true\" default=\"false\"/>\n"
                         "<bool name=\"Display Layers Introduction\" value=\"false\" default=\"true\"/>\n");
        writeRondelMenuWithUpperItem(env, upperItem());
    }
    PaneFrame layerPane() const
    {
        return findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width == kLayerPaneWidth; });
    }
    // The Rondel sits in the canvas's lower-left corner, the canvas view
    // down to the window's lower edge.
    void chooseUpperItem()
    {
        ASSERT_TRUE(chooseRondelUpperItem(m_display, [&](std::vector<std::string> arguments) { return xdotool(arguments); }, m_left, m_top + m_height)) << output();
    }
};

class RondelLayerItemsX11 : public RondelLayerPaneX11, public ::testing::WithParamInterface<int> {
protected:
    int upperItem() const override { return GetParam(); }
};

class RondelEditTextLayerX11 : public RondelLayerPaneX11 {
protected:
    int upperItem() const override { return 603; }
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
    chooseUpperItem();
    EXPECT_TRUE(eventually([&] { return layerPane().height == oneRow; })) << "the two layers stayed";
}

// 592 Delete Layer, 593 Merge Down, 594 Merge All.
INSTANTIATE_TEST_SUITE_P(LayerItems, RondelLayerItemsX11, ::testing::Values(592, 593, 594));

TEST_F(RondelEditTextLayerX11, TheItemOpensTheDialogOnceATextLayerIsCurrent)
{
    PaneFrame layers;
    ASSERT_TRUE(eventually([&] { return (layers = layerPane()).found(); })) << output();
    const int oneRow = layers.height;
    // The pane's Add Text Layer asks for the text in Edit Text Layer.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(layers.x + kAddTextLayerX), std::to_string(layers.y + kButtonsY),
                       "click", "1"}),
              0);
    ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, "Edit Text Layer") != 0; })) << output();
    ASSERT_EQ(xdotool({"type", "Hello"}), 0);
    ASSERT_EQ(xdotool({"key", "Tab", "Return"}), 0);
    ASSERT_TRUE(eventually([&] { return layerPane().height == oneRow + kRowStep; })) << "no text layer";
    ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, "Edit Text Layer") == 0; }));
    // The text layer is current: the item is enabled and opens the dialog.
    chooseUpperItem();
    EXPECT_TRUE(eventually([&] { return findViewableWindow(m_display, "Edit Text Layer") != 0; }))
        << "the item did not open Edit Text Layer";
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    EXPECT_TRUE(eventually([&] { return findViewableWindow(m_display, "Edit Text Layer") == 0; }));
}

}  // namespace
