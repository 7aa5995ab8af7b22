// The running program's layer commands on a real X server (a private Xvfb),
// driven with xdotool: a stroke, Add Layer (Ctrl+L), a second stroke on the
// new layer, then Merge With Below (Ctrl+E). The merge leaves the picture as
// it was and is one undo step: the first Ctrl+Z brings the two layers back
// (the picture still the same), the second takes back only the stroke on
// the upper layer. Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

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

}  // namespace
