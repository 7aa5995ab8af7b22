// The running program's layer commands on a real X server (a private Xvfb),
// driven with xdotool: a stroke, Add Layer (Ctrl+L), a second stroke on the
// new layer, then Merge With Below (Ctrl+E). The merge leaves the picture as
// it was and is one undo step: the first Ctrl+Z brings the two layers back
// (the picture still the same), the second takes back only the stroke on
// the upper layer. An opened PSD of two layers shows in the layer pane a
// row for each with that layer's picture and name. Skipped without Xvfb
// and xdotool.
#include <gtest/gtest.h>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

class ProgramLayersX11 : public PaintingProgramX11 {
protected:
    void stroke(int y)
    {
        drag(m_left + 200, m_left + 600, y, 10);
        // The middle of the path: the ends may taper.
        ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 400, y) < kDark; }));
    }
    void key(const char* name) { ASSERT_EQ(xdotool({"key", name}), 0); }
};

TEST_F(ProgramLayersX11, MergeDownKeepsThePictureAndIsOneUndoStep)
{
    const int lower = middleY() - 60, upper = middleY() + 60;
    stroke(lower);
    const ScreenPart firstStroke = settledWindow();
    key("ctrl+l");
    stroke(upper);
    const ScreenPart both = settledWindow();
    ASSERT_FALSE(both == firstStroke);

    key("ctrl+e");
    // The merged layer looks the same once the merge has landed (a frame
    // caught while the stack is composed again may differ on a busy
    // machine); the undo steps below show that the merge happened.
    EXPECT_TRUE(eventually([&] { return window() == both; })) << "the merge changed the picture";
    key("ctrl+z");
    EXPECT_TRUE(eventually([&] { return window() == both; })) << "undoing the merge changed the picture";
    // Had the merge not been one step (or not happened), this would already
    // have taken the upper stroke.
    const ScreenPart afterUndo = settledWindow();
    EXPECT_LT(darkestNear(afterUndo, m_left + 400, upper), kDark);
    key("ctrl+z");
    EXPECT_TRUE(eventually([&] { return window() == firstStroke; })) << "the upper layer's stroke stayed";
    key("ctrl+z");  // the added layer
    key("ctrl+z");  // the first stroke
    EXPECT_TRUE(eventually([&] { return window() == m_blank; }));
}

// The layer pane shown from the start, without the introduction.
class ProgramLayerRowsX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Layers Editor Visible\" value=\"true\" default=\"false\"/>\n"
                         "<bool name=\"Display Layers Introduction\" value=\"false\" default=\"true\"/>\n");
    }
};

// A point of a row's picture left of the current row's marking-menu mark,
// and the box of its name, from the row's top-left corner; the rows' tops
// from the pane's top.
constexpr int kPicturePoint[2] = {35, 35}, kNameBox[4] = {25, 46, 80, 62};
constexpr int kFirstRowTop = 88, kRowStep = 67, kLayerPaneWidth = 169;

TEST_F(ProgramLayerRowsX11, AnOpenedPsdShowsEachLayersPictureAndNameInItsRow)
{
    // 16 x 12 pixels: "Red" filled red below "Blue", blue on its left half.
    ASSERT_EQ(xdotool({"key", "ctrl+o"}), 0);
    answerFileDialog("Open", QM_TWO_LAYERS_PSD);
    ASSERT_TRUE(eventually([&] { return titled("two_layers.psd"); })) << output();
    parkPointer();
    PaneFrame pane;
    // The red channel over the blue one at a row's picture point; the dark
    // pixels of its name.
    const auto picture = [&](int row) {
        const unsigned long p = screenPixel(m_display, pane.x + kPicturePoint[0],
                                            pane.y + kFirstRowTop + kRowStep * row + kPicturePoint[1]);
        return std::make_pair(int(p >> 16 & 0xFFu), int(p & 0xFFu));
    };
    const auto nameInk = [&](int row) {
        const int top = pane.y + kFirstRowTop + kRowStep * row;
        const ScreenPart name = readScreen(m_display, pane.x + kNameBox[0], top + kNameBox[1],
                                           kNameBox[2] - kNameBox[0], kNameBox[3] - kNameBox[1]);
        int ink = 0;
        for (std::uint32_t p : name.pixels)
            ink += (p >> 16 & 0xFFu) < 60 && (p >> 8 & 0xFFu) < 60 && (p & 0xFFu) < 60;
        return ink;
    };
    // The top row is the upper layer's, blue; the one below it red.
    const auto shown = [&] {
        pane = findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width == kLayerPaneWidth; });
        if (!pane.found() || pane.height < kFirstRowTop + 2 * kRowStep)
            return false;
        const auto blue = picture(0), red = picture(1);
        return blue.second > 200 && blue.first < 60 && red.first > 200 && red.second < 60;
    };
    EXPECT_TRUE(eventually(shown)) << "pictures " << picture(0).first << "," << picture(0).second << " and "
                                   << picture(1).first << "," << picture(1).second << "\n"
                                   << output();
    EXPECT_GE(nameInk(0), 15) << "no name on the upper layer's row";
    EXPECT_GE(nameInk(1), 15) << "no name on the lower layer's row";
}

}  // namespace
