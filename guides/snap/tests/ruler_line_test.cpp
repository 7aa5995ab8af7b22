// The ruler's geometry: snapping onto the unbounded line, straightening,
// recentring, stretching to the minimum length and clipping to the view.
#include "guides/snap/ruler_line.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RulerLine, SnappingKeepsTheFreeCoordinateOfAStraightRulerAndDropsAFootOtherwise)
{
    struct Case {
        float m, px, py, x, y;
    };
    const Case cases[] = {
        {kRulerVerticalSlope, 900, -40, 100, -40},  // vertical: x from the ruler
        {1.0e-8f, -500, 900, -500, 50},             // nearly horizontal: y from the ruler
        {0.0f, 30, 70, 30, 50},
        {1.0f, 100, 250, 200, 150},  // y = x - 50: foot of (100, 250)
        {1.0f, 1000, 0, 525, 475},   // far beyond the ruler's ends
        {-2.0f, 100, 50, 100, 50},   // a point on the line stays
    };
    for (const Case& c : cases) {
        float x = c.px, y = c.py;
        projectOntoRuler(100, 50, c.m, x, y);
        EXPECT_NEAR(x, c.x, 1e-3f) << c.m << " " << c.px;
        EXPECT_NEAR(y, c.y, 1e-3f) << c.m << " " << c.px;
    }
}

TEST(RulerLine, SlopeMidpointAndLength)
{
    ZnRulerLine line{{350, 250}, {650, 550}};
    EXPECT_FLOAT_EQ(rulerSlope(line), 1.0f);
    EXPECT_FLOAT_EQ(rulerAngleDegrees(rulerSlope(line)), 45.0f);
    EXPECT_FLOAT_EQ(rulerMidpoint(line).x, 500.0f);
    EXPECT_FLOAT_EQ(rulerMidpoint(line).y, 400.0f);
    EXPECT_EQ(rulerLength(line), 424);
    line.end.x = line.start.x;
    EXPECT_EQ(rulerSlope(line), kRulerVerticalSlope);
    EXPECT_FLOAT_EQ(rulerAngleDegrees(0.0f), 0.0f);
    EXPECT_NEAR(rulerAngleDegrees(kRulerVerticalSlope), 90.0f, 1e-4f);
}

TEST(RulerLine, StraighteningChoosesTheAxisBySlopeHalfAndKeepsTheNamedEnd)
{
    struct Case {
        ZnRulerLine line;
        int which, minimum;
        ZnRulerLine expected;
        bool vertical;
    };
    const Case cases[] = {
        // Steeper than 0.5 (0.6): vertical through the kept end's x.
        {{{100, 100}, {200, 160}}, 1, 10, {{100, 100}, {100, 160}}, true},
        {{{100, 100}, {200, 160}}, 2, 10, {{200, 100}, {200, 160}}, true},
        // 0.4: horizontal through the kept end's y, x range sorted.
        {{{300, 100}, {200, 140}}, 2, 10, {{200, 140}, {300, 140}}, false},
        // Shorter than the minimum: widened about the old range's middle.
        {{{50, 100}, {52, 120}}, 1, 100, {{50, 60}, {50, 160}}, true},
    };
    for (const Case& c : cases) {
        ZnRulerLine line = c.line;
        const float slope = straightenRuler(line, rulerSlope(line), c.which, c.minimum);
        EXPECT_EQ(slope, c.vertical ? kRulerVerticalSlope : 0.0f);
        EXPECT_FLOAT_EQ(line.start.x, c.expected.start.x);
        EXPECT_FLOAT_EQ(line.start.y, c.expected.start.y);
        EXPECT_FLOAT_EQ(line.end.x, c.expected.end.x);
        EXPECT_FLOAT_EQ(line.end.y, c.expected.end.y);
    }
}

TEST(RulerLine, RecentringAndTheMinimumLengthKeepTheDirection)
{
    ZnRulerLine line{{400, 400}, {700, 700}};
    recentreRuler(line, 1000, 800);
    EXPECT_FLOAT_EQ(line.start.x, 350);
    EXPECT_FLOAT_EQ(line.start.y, 250);
    EXPECT_FLOAT_EQ(line.end.x, 650);
    EXPECT_FLOAT_EQ(line.end.y, 550);

    ZnRulerLine shortLine{{110, 90}, {90, 110}};  // slope -1, length 28
    enforceRulerMinimumLength(shortLine, rulerSlope(shortLine), 100);
    EXPECT_NEAR(shortLine.start.x, 100 + 50 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(shortLine.start.y, 100 - 50 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(rulerLength(shortLine), 100, 1);
    EXPECT_FLOAT_EQ(rulerSlope(shortLine), -1.0f);
}

TEST(RulerLine, TheLineIsClippedToTheViewEdgesItCrosses)
{
    struct Case {
        float x0, y0, m;
        ZnRulerLine expected;
    };
    const Case cases[] = {
        {300, 10, kRulerVerticalSlope, {{300, 0}, {301, 800}}},
        {10, 200, 0.0f, {{0, 200}, {1000, 201}}},
        {350, 250, 1.0f, {{100, 0}, {900, 800}}},  // k = -100: starts on the bottom edge
        {0, 700, 0.5f, {{0, 700}, {200, 800}}},    // leaves through the top
        {0, 100, -0.5f, {{0, 100}, {200, 0}}},     // leaves through the bottom
    };
    for (const Case& c : cases) {
        ZnRulerLine line = clipRulerToView(c.x0, c.y0, c.m, 1000, 800);
        EXPECT_FLOAT_EQ(line.start.x, c.expected.start.x);
        EXPECT_FLOAT_EQ(line.start.y, c.expected.start.y);
        EXPECT_FLOAT_EQ(line.end.x, c.expected.end.x);
        EXPECT_FLOAT_EQ(line.end.y, c.expected.end.y);
    }
}
