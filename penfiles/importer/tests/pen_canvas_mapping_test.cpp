/*
 * Checks that a pen box is scaled evenly to fit a canvas and flipped vertically about its centre,
 * and that pen points become paint samples. The first two tests fix the scale and the mapped
 * coordinates; the third sends points through sample(), which must agree with that mapping and
 * answers false for points it refuses.
 */
#include "penfiles/importer/pen_canvas_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Epos::Point at(double x, double y, unsigned pressure = 0) { return Epos::Point(x, y, 0.0, pressure, 0, 0, 0); }

TEST(PenCanvasMapping, FitsTheLargerSpanToTheSmallerSideCentredWithYUp)
{
    // A 200 x 100 box on a 1000 x 800 canvas: 800 / 200 = 4.
    const PenCanvasMapping mapping(at(-50, 30), at(150, 130), 1000, 800);
    EXPECT_DOUBLE_EQ(mapping.scale, 4.0);
    struct Case {
        double penX, penY, x, y;
    };
    // The box centre (50, 80) lands on the canvas centre. The corner (-50, 30) is 100 left of it
    // and 50 below, so x = 500 - 400 = 100 and y = 400 + 200 = 600.
    for (const Case& c : {Case{50, 80, 500, 400}, Case{-50, 30, 100, 600}, Case{150, 130, 900, 200}}) {
        EXPECT_DOUBLE_EQ(mapping.mapX(c.penX), c.x) << c.penX;
        EXPECT_DOUBLE_EQ(mapping.mapY(c.penY), c.y) << c.penY;
    }
    // A tall box fits its height.
    EXPECT_DOUBLE_EQ(PenCanvasMapping(at(0, 0), at(10, 40), 1000, 800).scale, 20.0);
}

TEST(PenCanvasMapping, BoxWithoutExtentIsDrawnAtScaleOneAroundTheCanvasCentre)
{
    const PenCanvasMapping single(at(7, 9), at(7, 9), 64, 48);
    EXPECT_EQ(single.scale, 1.0);
    EXPECT_EQ(single.mapX(7), 32.0);
    EXPECT_EQ(single.mapY(9), 24.0);
    EXPECT_EQ(single.mapX(8), 33.0);

    // An infinite corner gives no usable span or centre, yet mapped coordinates must stay finite.
    const double inf = std::numeric_limits<double>::infinity();
    const PenCanvasMapping unbounded(at(0, 0), at(inf, 1), 64, 48);
    EXPECT_EQ(unbounded.scale, 1.0);
    EXPECT_TRUE(std::isfinite(unbounded.mapX(1)));
}

TEST(PenCanvasMapping, SamplesCarryPressureOver1023AndSkipNonFinitePoints)
{
    const PenCanvasMapping mapping(at(0, 0), at(100, 100), 100, 100);
    struct Case {
        unsigned pressure;
        float expected;
    };
    // Pressure 2046 gives 2, so values above 1023 are not clamped.
    for (const Case& c : {Case{1023, 1.0f}, Case{512, float(512 / 1023.0)}, Case{0, 0.0f}, Case{2046, 2.0f}}) {
        paintcore::StrokePointData sample;
        ASSERT_TRUE(mapping.sample(at(25, 25, c.pressure), sample));
        EXPECT_EQ(sample.pressure, c.expected) << c.pressure;
        EXPECT_EQ(sample.x, 25.0f);
        EXPECT_EQ(sample.y, 75.0f);
    }
    paintcore::StrokePointData sample;
    EXPECT_NEAR(mapping.sample(at(1, 1, 512), sample) ? sample.pressure : 0.0f, 0.5005f, 1e-4f);
    EXPECT_FALSE(mapping.sample(at(std::numeric_limits<double>::quiet_NaN(), 1), sample));
    EXPECT_FALSE(mapping.sample(at(1, std::numeric_limits<double>::infinity()), sample));
}

}  // namespace
