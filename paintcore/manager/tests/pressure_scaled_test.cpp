#include "paintcore/manager/stroke_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace paintcore {
namespace {

// Every pen stroke turns pressure into radius and opacity through this one
// rule; the live brush, replays and the previews rely on its exact values.
TEST(PressureScaled, ClampsThePressureAndPlacesItLinearlyBetweenTheEnds)
{
    struct Case {
        float pressure, atNoPressure, atFullPressure, expected;
    };
    const Case cases[] = {
        {0.0f, 2.0f, 10.0f, 2.0f},   // no pressure: the low end
        {1.0f, 2.0f, 10.0f, 10.0f},  // full pressure: the high end
        {0.5f, 2.0f, 10.0f, 6.0f},   // halfway
        {0.25f, 0.2f, 1.0f, 0.2f + 0.25f * (1.0f - 0.2f)},
        {-0.5f, 2.0f, 10.0f, 2.0f},                // below 0 counts as 0
        {3.0f, 2.0f, 10.0f, 10.0f},                // above 1 counts as 1
        {0.5f, 10.0f, 2.0f, 6.0f},                 // a reversed range thins with pressure
        {0.75f, 4.0f, 4.0f, 4.0f},                 // an empty range gives its one value
        {1.0f, 0.1f, 0.7f, 0.1f + (0.7f - 0.1f)},  // the high end as computed, not as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(PressureScaled(c.pressure, c.atNoPressure, c.atFullPressure), c.expected)
            << c.pressure << " in " << c.atNoPressure << ".." << c.atFullPressure;
    EXPECT_TRUE(std::isnan(PressureScaled(std::numeric_limits<float>::quiet_NaN(), 2.0f, 10.0f)));
}

TEST(PressureScaled, RadiusAndOpacityFollowTheBrushRanges)
{
    PaintParms parms;
    parms.minRadius = 1.5f;
    parms.maxRadius = 9.0f;
    parms.minOpacity = 0.25f;
    parms.maxOpacity = 0.75f;
    EXPECT_EQ(PressureRadius(parms, 0.4f), PressureScaled(0.4f, 1.5f, 9.0f));
    EXPECT_EQ(PressureOpacity(parms, 0.4f), PressureScaled(0.4f, 0.25f, 0.75f));
    EXPECT_EQ(PressureRadius(parms, 2.0f), 9.0f);
    EXPECT_EQ(PressureOpacity(parms, -1.0f), 0.25f);
}

}  // namespace
}  // namespace paintcore
