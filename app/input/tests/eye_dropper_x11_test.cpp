// The eyedropper on a real X server: the colours are read from the root
// window, so the covering window must not show on it, and the pointer and
// keys come from XTest as a user's would.
#include "platform/x11/tests/x11_fixture.h"  // first: GoogleTest before X headers

#include "app/input/eye_dropper.h"
#include "app/input/tests/red_blue_window.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace {

using namespace w32;

// Each preview runs the next step of the user's part, so the input that
// follows the first move reaches the server while the pick is running.
class ScriptedDropper : public ZnWinEyeDropper {
public:
    void preview(const ZnPickedColor& color) override
    {
        previews.push_back(color);
        const HWND capture = GetCapture();
        RECT rect{};
        GetWindowRect(capture, &rect);
        coverSeen = coverSeen || (capture && IsWindowVisible(capture) && rect.left == 0 && rect.top == 0 &&
                                  rect.right == GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
                                  rect.bottom == GetSystemMetrics(SM_CYVIRTUALSCREEN));
        if (previews.size() <= steps.size())
            steps[previews.size() - 1]();
    }
    std::vector<ZnPickedColor> previews;
    std::vector<std::function<void()>> steps;
    bool coverSeen = false;
};

bool sameColor(const ZnPickedColor& c, int r, int g, int b)
{
    return c.red == r && c.green == g && c.blue == b && c.alpha == 255;
}

// A window at (100, 100), 200 x 100: left half red, right half blue.
class EyeDropperOnXTest : public x11test::X11Test {
protected:
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "needs Xvfb";
        X11Test::SetUp();
        if (HasFatalFailure())
            return;
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(m_user, &event, &error, &major, &minor));
        window = showRedAndBlueWindow(spy);
        ASSERT_TRUE(waitUntil([&] { return screenPixel(150, 150) == RGB(255, 0, 0); }))
            << "the window never showed on the X screen";
        move(10, 10);
        settle();
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
        X11Test::TearDown();
    }

    COLORREF screenPixel(int x, int y)
    {
        HDC screen = GetDC(nullptr);
        const COLORREF color = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        return color;
    }
    // Requests are flushed but not settled: the pick's own loop takes what
    // they cause.
    void move(int x, int y)
    {
        XTestFakeMotionEvent(m_user, -1, x, y, CurrentTime);
        XFlush(m_user);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(m_user, 1, down ? True : False, CurrentTime);
        XFlush(m_user);
    }
    void key(KeySym keysym, bool down)
    {
        XTestFakeKeyEvent(m_user, XKeysymToKeycode(m_user, keysym), down ? True : False, CurrentTime);
        XFlush(m_user);
    }

    w32test::Spy spy;
    HWND window = nullptr;
};

TEST_F(EyeDropperOnXTest, AClickPicksTheColourUnderThePointerAndEqualColoursPreviewOnce)
{
    ScriptedDropper dropper;
    COLORREF underThePaintedCover = 0;
    dropper.steps = {[&] {
                         // Even painted, the cover leaves the screen's colours to be read.
                         InvalidateRect(GetCapture(), nullptr, TRUE);
                         UpdateWindow(GetCapture());
                         m_backend->sync();
                         underThePaintedCover = screenPixel(150, 150);
                         move(250, 160);
                     },
                     [&] {
                         move(270, 170);  // the same blue: no second preview
                         button(true);
                         button(false);
                     }};
    move(120, 150);
    ZnPickedColor color;
    ASSERT_TRUE(dropper.pick(color));
    EXPECT_TRUE(sameColor(color, 0, 0, 255));
    ASSERT_EQ(dropper.previews.size(), 2u);
    EXPECT_TRUE(sameColor(dropper.previews[0], 255, 0, 0));
    EXPECT_TRUE(sameColor(dropper.previews[1], 0, 0, 255));
    EXPECT_TRUE(dropper.coverSeen);
    EXPECT_EQ(underThePaintedCover, RGB(255, 0, 0));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EyeDropperOnXTest, AltReleaseAfterTwoMovesGivesTheSecondColour)
{
    ScriptedDropper dropper;
    dropper.altMode = true;
    dropper.steps = {[&] { move(260, 130); }, [&] { key(XK_Alt_L, false); }};
    key(XK_Alt_L, true);
    move(110, 130);
    ZnPickedColor color;
    ASSERT_TRUE(dropper.pick(color));
    EXPECT_TRUE(sameColor(color, 0, 0, 255));
    EXPECT_TRUE(dropper.altReleased);
    EXPECT_EQ(dropper.previews.size(), 2u);
    EXPECT_TRUE(dropper.coverSeen);
}

}  // namespace
