// The pictures of the layer pane's rows follow the layers in the running
// program on a private Xvfb: a stroke painted on the current layer shows,
// once the paint core's deferred refresh has run, in that layer's row.
// Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

// The layer pane shown from the start, without the introduction.
class ProgramLayerRowPicturesX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Layers Editor Visible\" value=\"true\" default=\"false\"/>\n"
                         "<bool name=\"Display Layers Introduction\" value=\"false\" default=\"true\"/>\n");
    }
    PaneFrame layerPane() const
    {
        return findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width == kLayerPaneWidth; });
    }
    // Pixels of grey ink (darker than the row's ground, red and blue
    // within 30 of each other, unlike the blue marking-menu mark) in a box
    // of the first row's picture, from the row's top-left corner.
    int inkInFirstRow(const PaneFrame& pane, const int box[4]) const
    {
        const ScreenPart part =
            readScreen(m_display, pane.x + box[0], pane.y + kFirstRowTop + box[1], box[2] - box[0], box[3] - box[1]);
        int ink = 0;
        for (std::uint32_t p : part.pixels)
            ink += (p >> 16 & 0xFFu) < 200 && (p >> 8 & 0xFFu) < 200 && (p & 0xFFu) < 200 &&
                   std::abs(int(p >> 16 & 0xFFu) - int(p & 0xFFu)) < 30;
        return ink;
    }
    static constexpr int kLayerPaneWidth = 169, kFirstRowTop = 88;
};

TEST_F(ProgramLayerRowPicturesX11, AStrokeOnTheCurrentLayerShowsInItsRow)
{
    PaneFrame pane;
    ASSERT_TRUE(eventually([&] {
        pane = layerPane();
        return pane.found();
    })) << output();
    // A band across the picture's middle, between the eye column and the
    // opacity slider, above the name: the picture's middle row crosses the
    // marking-menu mark.
    const int band[4] = {32, 25, 100, 40};
    ASSERT_TRUE(eventually([&] { return inkInFirstRow(pane, band) == 0; }))
        << inkInFirstRow(pane, band) << " ink pixels before the stroke\n"
        << output();

    // A zigzag across the canvas's middle, 80 pixels high, so that it
    // lands in the thumbnail's middle rows several rows high.
    const int y = m_top + m_height / 2;
    std::vector<std::string> zigzag = {"mousemove", std::to_string(m_left + m_width / 8), std::to_string(y - 40),
                                       "mousedown", "1"};
    for (int step = 1; step <= 60; ++step)
        zigzag.insert(zigzag.end(), {"mousemove", std::to_string(m_left + m_width / 8 + step * m_width / 80),
                                     std::to_string(step % 2 ? y + 40 : y - 40)});
    zigzag.insert(zigzag.end(), {"mouseup", "1"});
    ASSERT_EQ(xdotool(zigzag), 0);
    ASSERT_TRUE(eventually([&] { return !(window() == m_blank); })) << output();
    parkPointer();
    EXPECT_TRUE(eventually([&] { return inkInFirstRow(pane, band) >= 20; }))
        << inkInFirstRow(pane, band) << " ink pixels in the row's picture after the stroke\n"
        << output();
}

}  // namespace
