// Picking colours from the composed headless screen: input is queued
// before the pick, which then runs its own loop over it.
#include "app/input/eye_dropper.h"
#include "app/input/tests/red_blue_window.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace w32;

// Keeps the colours in the order the pick previews them, so a test can check both how many
// previews came and which colour came when.
class CountingDropper : public ZnWinEyeDropper {
public:
    void preview(const ZnPickedColor& color) override { previews.push_back(color); }
    std::vector<ZnPickedColor> previews;
};

// Every call the pick makes on the view, apart from the two getters, lands in one log. Comparing
// that log as a whole therefore checks the order across different calls, and a discard entry
// carries its message number so that three discards can be told apart.
class RecordingView : public ZnEyeDropperView {
public:
    explicit RecordingView(HWND hwnd) : m_hwnd(hwnd) {}
    HWND window() override { return m_hwnd; }
    HINSTANCE module() override { return nullptr; }
    void suspendTabletInput() override { log.push_back("suspend"); }
    void trackMouse() override { log.push_back("track"); }
    void discardMessages(UINT message) override { log.push_back("discard " + std::to_string(message)); }
    void resumeTabletInput() override { log.push_back("resume"); }
    std::vector<std::string> log;

private:
    HWND m_hwnd;
};

// A window at (100, 100), 200 x 100: left half red, right half blue.
class EyeDropperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = showRedAndBlueWindow(spy);
        w32test::runUntilIdle();
    }
    void TearDown() override
    {
        // A view is a local of the test body and is gone by now, so the pointer is cleared before
        // destroying the window and running the queue can dispatch anything.
        ZnEyeDropperView::current() = nullptr;
        DestroyWindow(window);
        w32test::runUntilIdle();
    }

    w32test::Spy spy;
    HWND window = nullptr;
};

bool sameColor(const ZnPickedColor& c, int r, int g, int b)
{
    return c.red == r && c.green == g && c.blue == b && c.alpha == 255;
}

TEST_F(EyeDropperTest, AltReleaseAfterTwoMovesGivesTheSecondColour)
{
    RecordingView view(window);
    ZnEyeDropperView::current() = &view;
    CountingDropper dropper;
    dropper.altMode = true;
    w32test::pressKey(VK_MENU);
    // The pop-up's client area starts at (100, 100), so x 120 is 20 pixels in, on the red half,
    // and x 250 is 150 in, on the blue half, which starts at 100.
    w32test::moveMouse(POINT{120, 150});
    w32test::moveMouse(POINT{250, 150});
    w32test::releaseKey(VK_MENU);
    ZnPickedColor color;
    ASSERT_TRUE(dropper.pick(color));
    EXPECT_TRUE(sameColor(color, 0, 0, 255));
    EXPECT_TRUE(dropper.altReleased);
    ASSERT_EQ(dropper.previews.size(), 2u);
    EXPECT_TRUE(sameColor(dropper.previews[0], 255, 0, 0));
    EXPECT_TRUE(sameColor(dropper.previews[1], 0, 0, 255));
    // Tablet input is suspended first and resumed last, with the three discards just before the
    // resume.
    EXPECT_EQ(view.log, (std::vector<std::string>{"suspend", "track", "discard " + std::to_string(WT_PACKET),
                                                  "discard " + std::to_string(WM_APP + 3),
                                                  "discard " + std::to_string(WM_APP + 7), "resume"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EyeDropperTest, EqualColoursPreviewOnceAndButtonUpPicks)
{
    CountingDropper dropper;
    // The x values here and in the click run from 110 to 140, 10 to 40 pixels into the window and
    // so all on red. The pointer moves, but the colour never changes after the first preview.
    w32test::moveMouse(POINT{110, 120});
    w32test::moveMouse(POINT{130, 160});
    w32test::moveMouse(POINT{130, 160});
    w32test::click(POINT{140, 170});
    ZnPickedColor color;
    ASSERT_TRUE(dropper.pick(color));
    EXPECT_TRUE(sameColor(color, 255, 0, 0));
    EXPECT_EQ(dropper.previews.size(), 1u);
    EXPECT_FALSE(dropper.altReleased);
}

TEST_F(EyeDropperTest, AltReleaseWithoutAMoveReadsNothing)
{
    // No move is queued between the two Alt messages, so no colour has been read when the pick
    // ends: it returns false and previews nothing.
    CountingDropper dropper;
    w32test::pressKey(VK_MENU);
    w32test::releaseKey(VK_MENU);
    ZnPickedColor color;
    EXPECT_FALSE(dropper.pick(color));
    EXPECT_TRUE(dropper.previews.empty());
}

}  // namespace
