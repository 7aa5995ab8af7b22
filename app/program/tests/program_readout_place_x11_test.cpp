// The canvas badges in the running program on a private Xvfb, driven with
// xdotool: while the brush puck is dragged its size readout, and while the
// layer pane's opacity slider is dragged the opacity badge, shows at the
// bottom of the canvas when the tool pane is docked across the top, and at
// the top when the pane is hidden. Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

class ProgramReadoutPlaceX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        // The layer pane shows at the frame's right, clear of the bands.
        writePreferences(env, std::string(toolPaneShown ? "<bool name=\"Tool Palette Visible\" value=\"true\" "
                                                          "default=\"true\"/>\n"
                                                        : "") +
                                  "<point name=\"Brush Resize Pad Position\" value=\"400,300\" "
                                  "default=\"92,32767\"/>\n"
                                  "<bool name=\"Layers Editor Visible\" value=\"true\" default=\"false\"/>\n"
                                  "<bool name=\"Display Layers Introduction\" value=\"false\" "
                                  "default=\"true\"/>\n");
    }
    // Pixels that are not white in a band across the canvas's middle
    // third, rows y0 to y1 of the frame.
    int markedIn(int y0, int y1) const
    {
        const ScreenPart band = readScreen(m_display, m_left + m_width / 3, m_top + y0, m_width / 3, y1 - y0);
        int marked = 0;
        for (std::uint32_t pixel : band.pixels)
            marked += pixel != 0xFFFFFFu;
        return marked;
    }

    struct Bands {
        int top = 0, bottom = 0;
    };
    // Drags the pad's centre to the right and reads both bands while the
    // readout shows.
    Bands readoutWhileDragging(bool awaitTop)
    {
        std::vector<std::string> moves;
        for (int x = kPadCentreX + 10; x <= kPadCentreX + 60; x += 10)
            moves.insert(moves.end(), {"mousemove", std::to_string(x), std::to_string(kPadCentreY)});
        return bandsWhileDragging(kPadCentreX, kPadCentreY, moves, awaitTop);
    }
    // Drags the current layer's opacity slider in the layer pane down
    // from its middle and reads both bands while the badge shows.
    Bands opacityBadgeWhileDragging(bool awaitTop)
    {
        PaneFrame layers;
        EXPECT_TRUE(eventually([&] {
            return (layers = findPaneWindow(m_display, m_window,
                                            [](const PaneFrame& f) { return f.width == kLayerPaneWidth; }))
                .found();
        })) << output();
        const int x = layers.x + kSliderX, y = layers.y + kSliderMiddleY;
        std::vector<std::string> moves;
        for (int step = 5; step <= 25; step += 5)
            moves.insert(moves.end(), {"mousemove", std::to_string(x), std::to_string(y + step)});
        return bandsWhileDragging(x, y, moves, awaitTop);
    }

private:
    // Presses at (x, y), makes the moves, reads both bands once the badge
    // shows in the awaited one (or the wait ends), then lets go.
    Bands bandsWhileDragging(int x, int y, std::vector<std::string> moves, bool awaitTop)
    {
        Bands seen;
        moves.insert(moves.begin(), {"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
        EXPECT_EQ(xdotool(moves), 0);
        eventually([&] {
            seen.top = markedIn(40, 100);
            seen.bottom = markedIn(m_height - 70, m_height - 10);
            return (awaitTop ? seen.top : seen.bottom) > 100;
        });
        EXPECT_EQ(xdotool({"mouseup", "1"}), 0);
        return seen;
    }

protected:
    // The pad stored at (400, 300) of the view, 92 across: its centre on
    // the screen of the frame the fixture opens.
    static constexpr int kPadCentreX = 454, kPadCentreY = 364;
    // The layer pane, 169 wide, and its one row's opacity slider, from
    // the pane's corner.
    static constexpr int kLayerPaneWidth = 169, kSliderX = 113, kSliderMiddleY = 118;
    bool toolPaneShown = true;
};

class ReadoutWithoutToolPaneX11 : public ProgramReadoutPlaceX11 {
protected:
    ReadoutWithoutToolPaneX11() { toolPaneShown = false; }
};

TEST_F(ProgramReadoutPlaceX11, WithTheToolPaneAcrossTheTopTheReadoutShowsAtTheBottom)
{
    waitForWhiteCanvas();
    EXPECT_EQ(markedIn(m_height - 70, m_height - 10), 0);
    const auto shown = readoutWhileDragging(false);
    EXPECT_GT(shown.bottom, 100) << "no readout at the bottom";
}

TEST_F(ReadoutWithoutToolPaneX11, WithoutTheToolPaneTheReadoutShowsAtTheTop)
{
    waitForWhiteCanvas();
    EXPECT_EQ(markedIn(40, 100), 0);
    const auto shown = readoutWhileDragging(true);
    EXPECT_GT(shown.top, 100) << "no readout at the top";
    EXPECT_EQ(shown.bottom, 0);
}

TEST_F(ProgramReadoutPlaceX11, WithTheToolPaneAcrossTheTopTheOpacityBadgeShowsAtTheBottom)
{
    waitForWhiteCanvas();
    EXPECT_EQ(markedIn(m_height - 70, m_height - 10), 0);
    const auto shown = opacityBadgeWhileDragging(false);
    EXPECT_GT(shown.bottom, 100) << "no opacity badge at the bottom";
}

TEST_F(ReadoutWithoutToolPaneX11, WithoutTheToolPaneTheOpacityBadgeShowsAtTheTop)
{
    waitForWhiteCanvas();
    EXPECT_EQ(markedIn(40, 100), 0);
    const auto shown = opacityBadgeWhileDragging(true);
    EXPECT_GT(shown.top, 100) << "no opacity badge at the top";
    EXPECT_EQ(shown.bottom, 0);
}

}  // namespace
