// The running program's canvas window on a private Xvfb with the scroll-bar
// preference on: both bars show at the canvas's right and bottom edges, a
// press on the lower arrow scrolls the picture up a line at a time as far as
// the canvas reaches, and a left drag still paints; without the turning
// (OpenGL) canvas the bitmap canvas shows the same screen. Skipped without
// Xvfb and xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

// The stand-in's bar colours, as the screen shows them.
constexpr std::uint32_t kArrow = 0x606060u, kTrough = 0xF0F0F0u, kThumb = 0xC2C2C2u;
// A red channel below this is paint; the canvas is white.
constexpr int kDark = 160;
// One press on an arrow scrolls this many pixels.
constexpr int kLine = 10;

std::uint32_t rgb(const ScreenPart& shown, int x, int y) { return shown.at(x, y) & 0xFFFFFFu; }

// Where the bars are: the vertical bar's middle column and its two arrow
// tips, found as the rightmost column holding arrow pixels.
struct Bars {
    int column = -1;
    int upTip = -1, downTip = -1;
};

Bars findBars(const ScreenPart& shown)
{
    Bars bars;
    for (int x = shown.x + shown.width - 1; x >= shown.x + shown.width - 60 && bars.column < 0; --x)
        for (int y = shown.y; y < shown.y + shown.height; ++y)
            if (rgb(shown, x, y) == kArrow) {
                // The widest arrow row is seven pixels: its middle is three in.
                bars.column = x - 3;
                break;
            }
    if (bars.column < 0)
        return bars;
    for (int y = shown.y; y < shown.y + shown.height; ++y)
        if (rgb(shown, bars.column, y) == kArrow) {
            if (bars.upTip < 0)
                bars.upTip = y;
            bars.downTip = y;
        }
    return bars;
}

// The first dark row from the top in a column, or -1.
int firstDarkRow(const ScreenPart& shown, int x, int fromY, int toY)
{
    for (int y = fromY; y < toY; ++y)
        if (int((shown.at(x, y) >> 16) & 0xFFu) < kDark)
            return y;
    return -1;
}

// The scroll bars on, and a new canvas wider than the view and a few lines
// taller.
const char* const kViewPreferences =
    "<bool name=\"UseScrollBar\" value=\"true\" default=\"false\"/>\n"
    "<bool name=\"New Canvas Size From Window\" value=\"false\" default=\"true\"/>\n"
    "<float name=\"New Canvas Width\" value=\"1600\" default=\"1024\"/>\n"
    "<float name=\"New Canvas Height\" value=\"670\" default=\"1024\"/>\n";

class ProgramCanvasViewX11 : public RunningProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override { writePreferences(env, kViewPreferences); }
    void SetUp() override
    {
        RunningProgramX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The canvas turns white with its first frame.
        ASSERT_TRUE(eventually(
            [&] { return screenPixel(m_display, m_left + m_width / 2, m_top + m_height / 2) == 0xFFFFFFu; }));
        ASSERT_TRUE(eventually([&] {
            m_bars = findBars(window());
            return m_bars.downTip > m_bars.upTip + 100;
        })) << "no vertical scroll bar:\n"
            << output();
    }
    void drag(int x0, int x1, int y) { dragAlong(x0, x1, y); }

    Bars m_bars;
};

TEST_F(ProgramCanvasViewX11, BothScrollBarsShowAtTheCanvasEdges)
{
    const ScreenPart shown = window();
    const int x = m_bars.column;
    // The canvas window fills the frame's client area below the menu bar,
    // so the vertical bar's middle column lies 9 pixels in from the right
    // edge, its lower arrow's tip a button and 8 pixels above the bottom;
    // the horizontal bar's middle row lies 9 pixels up from the bottom, its
    // right arrow's tip a button left of the vertical bar's middle.
    const int right = m_left + m_width, bottom = m_top + m_height;
    EXPECT_EQ(x, right - 9);
    EXPECT_EQ(m_bars.downTip, bottom - 17 - 8);
    const int row = bottom - 9;
    EXPECT_EQ(rgb(shown, x - 16, row), kArrow) << "the horizontal bar's right arrow";
    EXPECT_EQ(rgb(shown, x, row), kTrough) << "the corner";
    // The canvas is larger than the view both ways: each bar has a thumb
    // and some trough beside it.
    auto count = [&](int x0, int y0, int dx, int dy, int steps, std::uint32_t colour) {
        int n = 0;
        for (int i = 0; i < steps; ++i)
            n += rgb(shown, x0 + i * dx, y0 + i * dy) == colour;
        return n;
    };
    const int along = m_bars.downTip - m_bars.upTip - 24;
    EXPECT_GT(count(x, m_bars.upTip + 12, 0, 1, along, kThumb), 0);
    EXPECT_GT(count(x, m_bars.upTip + 12, 0, 1, along, kTrough), 0);
    EXPECT_GT(count(m_left + 20, row, 1, 0, m_width - 60, kThumb), 0);
    EXPECT_GT(count(m_left + 20, row, 1, 0, m_width - 60, kTrough), 0);
    // Nothing of the bars over the canvas.
    EXPECT_EQ(count(x - 9, m_bars.upTip, 0, 1, along, kTrough), 0);
    EXPECT_EQ(count(m_left + 20, row - 9, 1, 0, m_width - 60, kTrough), 0);
}

TEST_F(ProgramCanvasViewX11, PressesOnTheLowerArrowScrollTheCanvasUpALineAtATime)
{
    // A stroke to follow; the canvas starts with its top shown.
    const int column = m_left + m_width / 2;
    const int y = m_top + m_height / 2;
    drag(column - 100, column + 100, y);
    ASSERT_TRUE(eventually([&] { return firstDarkRow(window(), column, y - 20, y + 20) >= 0; })) << output();
    const int start = firstDarkRow(window(), column, y - 20, y + 20);

    // Each press moves the picture a line, until the canvas's lower edge
    // reaches the view's: the last move is shorter, then nothing moves.
    std::vector<int> moves;
    int previous = start;
    for (int press = 1; press <= 5; ++press) {
        ASSERT_EQ(
            xdotool({"mousemove", std::to_string(m_bars.column), std::to_string(m_bars.downTip - 2), "click", "1"}), 0);
        const int now = firstDarkRow(settledWindow(), column, y - 60, y + 20);
        ASSERT_GE(now, 0) << "the stroke left the view at press " << press;
        moves.push_back(previous - now);
        previous = now;
    }
    std::size_t i = 0;
    while (i < moves.size() && moves[i] == kLine)
        ++i;
    EXPECT_GE(i, 2u) << "fewer than two whole lines";
    ASSERT_LT(i, moves.size()) << "the view never reached the canvas's edge";
    EXPECT_LT(moves[i], kLine);
    EXPECT_GE(moves[i], 0);
    for (++i; i < moves.size(); ++i)
        EXPECT_EQ(moves[i], 0) << "press " << i + 1;
    // The thumb went to the end of its track.
    const ScreenPart shown = window();
    EXPECT_EQ(rgb(shown, m_bars.column, m_bars.downTip - 20), kThumb);
}

// The bitmap canvas, which the program takes when "Enable Rotate Canvas" is
// off, shows what the OpenGL canvas shows: the same stroke, bars and canvas
// edge, each channel within 1. Xvfb's pixel formats are generic, which the
// program takes for no real driver: the driver check is skipped so that the
// first run draws through OpenGL.
TEST_F(ProgramCanvasViewX11, WithoutTheTurningCanvasTheSameStrokeLooksTheSame)
{
    struct DriverCheckSkipped {
        DriverCheckSkipped() { ::setenv("QMP_DISABLE_ICD_CHECK", "1", 1); }
        ~DriverCheckSkipped() { ::unsetenv("QMP_DISABLE_ICD_CHECK"); }
    } skipped;
    const int column = m_left + m_width / 2, y = m_top + m_height / 2;
    const auto paintAndLook = [&] {
        EXPECT_TRUE(eventually([&] { return screenPixel(m_display, column, y) == 0xFFFFFFu; })) << output();
        drag(column - 100, column + 100, y);
        EXPECT_TRUE(eventually([&] { return firstDarkRow(window(), column, y - 20, y + 20) >= 0; })) << output();
        return settledWindow();
    };
    quit();
    startProgram();
    const ScreenPart withOpenGL = paintAndLook();
    quit();
    writePreferences(m_env, std::string(kViewPreferences) +
                                "<bool name=\"Enable Rotate Canvas\" value=\"false\" default=\"true\"/>\n");
    startProgram();
    const ScreenPart withBitmap = paintAndLook();
    ASSERT_EQ(withBitmap.width, withOpenGL.width);
    ASSERT_EQ(withBitmap.height, withOpenGL.height);
    int most = 0, dark = 0;
    for (std::size_t i = 0; i < withOpenGL.pixels.size(); ++i) {
        const std::uint32_t a = withOpenGL.pixels[i], b = withBitmap.pixels[i];
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(most, std::abs(int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu)));
        dark += int((a >> 16) & 0xFFu) < kDark;
    }
    EXPECT_GT(dark, 100) << "the stroke is on the screen";
    EXPECT_LE(most, 1);
}

}  // namespace
