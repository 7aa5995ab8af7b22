// The canvas badges in the running program on a private Xvfb, driven with
// xdotool: while the brush puck is dragged its size readout shows at the
// bottom of the canvas when the tool pane is docked across the top, and at
// the top when the pane is hidden. Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramReadoutPlaceX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, std::string(toolPaneShown ? "<bool name=\"Tool Palette Visible\" value=\"true\" "
                                                          "default=\"true\"/>\n"
                                                        : "") +
                                  "<point name=\"Brush Resize Pad Position\" value=\"400,300\" "
                                  "default=\"92,32767\"/>\n");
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

public:
    // Drags the pad's centre to the right and reads both bands once the
    // readout shows in the awaited one (or the wait ends), then lets go.
    auto readoutWhileDragging(bool awaitTop)
    {
        struct {
            int top = 0, bottom = 0;
        } seen;
        const std::string y = std::to_string(kPadCentreY);
        EXPECT_EQ(xdotool({"mousemove", std::to_string(kPadCentreX), y, "mousedown", "1"}), 0);
        for (int x = kPadCentreX + 10; x <= kPadCentreX + 60; x += 10)
            EXPECT_EQ(xdotool({"mousemove", std::to_string(x), y}), 0);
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

}  // namespace
