// The colour pad of the running program on a private Xvfb, driven with
// xdotool: Window > Color Puck shows it at its default place with the
// brush's colour in its disc; dragging the disc up makes the colour
// lighter and a stroke paints with it; the pad dragged by its ring to the
// left edge stops there; Ctrl+Q stores its place. Skipped without Xvfb and
// xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

struct Point {
    int x = -1, y = -1;
    bool found() const { return x >= 0; }
};

// The centre of the first side x side block of one colour (rows from the
// top), each sampled pixel within `tolerance` of it per channel.
Point findBlock(const ScreenPart& part, std::uint32_t colour, int side, int tolerance = 0)
{
    const auto near = [&](std::uint32_t pixel) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = int((pixel >> shift) & 0xFFu), b = int((colour >> shift) & 0xFFu);
            if (a - b > tolerance || b - a > tolerance)
                return false;
        }
        return true;
    };
    for (int y = part.y; y + side <= part.y + part.height; ++y)
        for (int x = part.x; x + side <= part.x + part.width; ++x) {
            bool all = true;
            for (int dy = 0; dy < side && all; dy += 3)
                for (int dx = 0; dx < side && all; dx += 3)
                    all = near(part.at(x + dx, y + dy));
            if (all)
                return {x + side / 2, y + side / 2};
        }
    return {};
}

class ProgramColourPadX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<bool name=\"Color Pad Visibility\" value=\"false\" default=\"true\"/>\n");
    }
    // The upper part of the window, where the pad's default place is (the
    // Rondel's corner below stays out).
    ScreenPart upperWindow() const { return readScreen(m_display, m_left, m_top, m_width, 260); }
    void dragThrough(const std::vector<Point>& points)
    {
        std::vector<std::string> arguments = {"mousemove", std::to_string(points[0].x), std::to_string(points[0].y),
                                              "mousedown", "1"};
        for (size_t i = 1; i < points.size(); ++i)
            arguments.insert(arguments.end(),
                             {"mousemove", std::to_string(points[i].x), std::to_string(points[i].y), "sleep", "0.02"});
        arguments.insert(arguments.end(), {"mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
    }
    static std::vector<Point> line(Point from, Point to, int steps)
    {
        std::vector<Point> points;
        for (int i = 0; i <= steps; ++i)
            points.push_back({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        return points;
    }
};

TEST_F(ProgramColourPadX11, TheDiscLightensTheBrushAndThePadStaysInTheView)
{
    // No black disc before the pad is shown.
    EXPECT_FALSE(findBlock(upperWindow(), 0x000000u, 14).found());
    // Window > Color Puck, the third item; keys sent before the new main
    // window takes them are sent again.
    Point disc;
    for (int attempt = 0; attempt < 3 && !disc.found(); ++attempt) {
        ASSERT_EQ(xdotool({"key", "alt+w", "Down", "Down", "Return"}), 0);
        eventually([&] { return (disc = findBlock(upperWindow(), 0x000000u, 14)).found(); });
    }
    ASSERT_TRUE(disc.found()) << "the pad's black disc is not shown\n" << output();
    // A window shows black where nothing is drawn yet: the disc's place is
    // read once the pad has been drawn whole.
    disc = findBlock(settled([&] { return upperWindow(); }), 0x000000u, 14);
    ASSERT_TRUE(disc.found()) << output();
    // Its default place: x 192 from the canvas's left, its top 42 below the
    // canvas's top; the disc's centre 47 and 48 pixels inside.
    EXPECT_NEAR(disc.x, m_left + 192 + 47, 2);
    const int canvasTop = disc.y - 48 - 42;

    // The disc dragged up 100 pixels: the luminance grows by what lies
    // beyond the 16-pixel threshold, about 0.17.
    dragThrough(line(disc, {disc.x, disc.y - 100}, 20));
    Point lighter;
    ASSERT_TRUE(eventually([&] { return (lighter = findBlock(upperWindow(), 0x2A2A2Au, 14, 10)).found(); }))
        << "the disc did not turn dark grey";
    EXPECT_NEAR(lighter.x, disc.x, 2);

    // A stroke across the middle of the canvas paints grey, not black.
    const int y = middleY(), x0 = m_left + 400, x1 = m_left + 700;
    for (int pass = 0; pass < 6; ++pass)
        drag(x0, x1, y, 6);
    ASSERT_TRUE(eventually([&] {
        const int darkest = darkestNear(window(), (x0 + x1) / 2, y);
        return darkest < 120;
    })) << "no stroke";
    const ScreenPart shown = settledWindow();
    const int darkest = darkestNear(shown, (x0 + x1) / 2, y);
    EXPECT_GE(darkest, 25) << "the stroke is black: the pad's colour did not reach the brush";

    // Dragged by its ring (10, 46 from the pad's top left) far to the left:
    // it stops at the canvas's left edge.
    const Point ring{disc.x - 37, disc.y - 2};
    dragThrough(line(ring, {m_left + 3, ring.y}, 20));
    Point moved;
    // The pad follows the drag as it comes: its last place is the edge.
    EXPECT_TRUE(eventually([&] {
        moved = findBlock(upperWindow(), 0x2A2A2Au, 14, 10);
        return moved.found() && std::abs(moved.x - (m_left + 47)) <= 2;
    })) << "the disc is at "
        << moved.x << ", " << moved.y << ", not at the left edge " << m_left + 47;
    EXPECT_NEAR(moved.y - 48 - 42, canvasTop, 2);

    quit();
    const std::string preferences = m_env.applicationFolder() + "/userPreferences.xml";
    std::ifstream in(preferences);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"Color Pad Position\""), std::string::npos) << text.str();
    EXPECT_EQ(runCommand({"xmllint", "--noout", preferences}), 0);
}

}  // namespace
