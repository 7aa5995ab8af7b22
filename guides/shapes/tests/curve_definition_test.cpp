/*
 * Exercises the curve definition on the three real templates, from its fresh state through
 * sampling, template switching, thresholds and flips to snapping. Several cases take the outline
 * before and after an operation and compare the two lists point by point. The snapping case
 * instead searches a dense set of points evaluated straight from the kernel spline.
 */
#include "guides/shapes/curve_definition.h"

#include "geometry/ag_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<ZnCurvePoint> outline(const ZnBSplineCurveDefinition& curve, bool draft = false)
{
    std::vector<ZnCurvePoint> points;
    curve.sample(points, 0.0f, draft);
    return points;
}

// The largest difference in x or y between points of equal index, so a shifted start or reversed
// order counts as a gap even when the shape is the same. Lists of different lengths give 1e9,
// which fails each closeness check below.
double largestGap(const std::vector<ZnCurvePoint>& a, const std::vector<ZnCurvePoint>& b)
{
    double gap = 0.0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        gap = std::max({gap, double(std::fabs(a[i].x - b[i].x)), double(std::fabs(a[i].y - b[i].y))});
    return a.size() == b.size() ? gap : 1e9;
}

TEST(FrenchCurve, AFreshCurveIsTemplateTwoAtScaleTwelve)
{
    ZnFrenchCurve2DataProvider two;
    ZnBSplineCurveDefinition curve(&two);
    EXPECT_EQ(curve.scale(), 12.0f);
    EXPECT_EQ(curve.rotation(), 0.0f);
    // The template's extent: x from -34.72 to 35.14, y from -16.9 to 16.65.
    EXPECT_GT(curve.width(), 69.0f);
    EXPECT_LT(curve.width(), 71.0f);
    // The larger y extent counts twice: 2 × 16.9 = 33.8.
    EXPECT_GT(curve.height(), 32.0f);
    EXPECT_LT(curve.height(), 34.0f);
    EXPECT_EQ(curve.textureName(), kyString::IString(u"french_curve_2.png"));
    EXPECT_EQ(curve.imageScale(), 18.0f);
    double domain[2];
    ASSERT_EQ(ag_domain(curve.spline(), domain), 0);
    EXPECT_EQ(domain[0], 0.0);
    // 59 control points less the degree of 3 make 56 spans, each one parameter unit long.
    EXPECT_EQ(domain[1], 56.0);

    ZnCurvePoint top, left, right, bottom;
    curve.handlePositions(30, top, left, right, bottom);
    // Half the scaled width plus the margin: about 70.28 / 2 × 12 + 30 = 451.7.
    EXPECT_NEAR(right.x, curve.width() / 2 * 12 + 30, 1e-3);
    EXPECT_NEAR(right.y, 0, 1e-3);
    EXPECT_NEAR(top.x, 0, 1e-3);
    EXPECT_NEAR(top.y, curve.height() / 2 * 12 + 30, 1e-3);
    EXPECT_NEAR(left.x, -right.x, 1e-3);
    EXPECT_NEAR(bottom.y, -top.y, 1e-3);
}

TEST(FrenchCurve, SamplesCloseTheOutline)
{
    ZnFrenchCurve1DataProvider one;
    ZnBSplineCurveDefinition curve(&one);
    for (bool draft : {false, true}) {
        const std::vector<ZnCurvePoint> points = outline(curve, draft);
        // 200 steps have 201 ends, and 100 draft steps have 101.
        ASSERT_EQ(points.size(), draft ? 101u : 201u);
        EXPECT_NEAR(points.front().x, points.back().x, 1e-4);
        EXPECT_NEAR(points.front().y, points.back().y, 1e-4);
        // The first control point, scaled.
        EXPECT_NEAR(points.front().x, 20.363f * 12, 1e-3);
        EXPECT_NEAR(points.front().y, 0.2269f * 12, 1e-3);
    }
}

TEST(FrenchCurve, SwitchingTemplatesKeepsTheDisplayedHeightAndRotation)
{
    ZnFrenchCurve1DataProvider one;
    ZnFrenchCurve2DataProvider two;
    ZnFrenchCurve3DataProvider three;
    ZnBSplineCurveDefinition curve(&two);
    ASSERT_TRUE(curve.setRotation(0.5f));
    // The product is what a switch must preserve; height and scale each change with the template.
    const float shown = curve.height() * curve.scale();
    for (ZnBSplineDataProvider* next :
         {static_cast<ZnBSplineDataProvider*>(&three), static_cast<ZnBSplineDataProvider*>(&one),
          static_cast<ZnBSplineDataProvider*>(&two)}) {
        curve.setDataProvider(next);
        EXPECT_NEAR(curve.height() * curve.scale(), shown, shown * 1e-5);
        // Exact equality holds because the saved angle is stored again as it was, not recomputed.
        EXPECT_EQ(curve.rotation(), 0.5f);
        EXPECT_EQ(curve.textureName(), next->textureName());
    }
    // The round ends on the template it began with, so the scale has to come back to 12 after
    // passing through the two others.
    EXPECT_NEAR(curve.scale(), 12.0f, 1e-4);
}

TEST(FrenchCurve, TransformsWithinTheirThresholdsAreSkipped)
{
    ZnFrenchCurve2DataProvider two;
    ZnBSplineCurveDefinition curve(&two);
    const std::vector<ZnCurvePoint> before = outline(curve);
    testing::internal::CaptureStdout();
    // Both requests differ from the present value by 0.01, under the thresholds of 0.02 and 0.017.
    EXPECT_FALSE(curve.setScale(12.01f));
    EXPECT_FALSE(curve.setRotation(0.01f));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("skip scale within 0.0"), std::string::npos) << printed;
    EXPECT_NE(printed.find("skip rotate within 0.0"), std::string::npos) << printed;
    // Exactly zero: a skipped call must not touch the spline, not even by a rounding error.
    EXPECT_EQ(largestGap(outline(curve), before), 0.0);

    // A quarter turn takes the first outline point round the centre.
    ASSERT_TRUE(curve.setRotation(float(M_PI / 2)));
    const ZnCurvePoint p = outline(curve).front();
    // A quarter turn takes (x, y) to (-y, x).
    EXPECT_NEAR(p.x, -before.front().y, 1e-3);
    EXPECT_NEAR(p.y, before.front().x, 1e-3);
    ASSERT_TRUE(curve.setScale(24.0f));
    // Going from 12 to 24 doubles the outline as already turned, so the rotation must survive the
    // scaling.
    EXPECT_NEAR(outline(curve).front().x, -2 * before.front().y, 2e-3);
}

TEST(FrenchCurve, TwoFlipsRestoreTheCurveAndTheTemplateKeepsItsFlip)
{
    ZnFrenchCurve2DataProvider two;
    ZnFrenchCurve3DataProvider three;
    ZnBSplineCurveDefinition curve(&two);
    // A turned curve makes the mirror line depend on the rotation, which an angle of 0 would not
    // test.
    curve.setRotation(0.3f);
    const std::vector<ZnCurvePoint> before = outline(curve);
    curve.flip();
    EXPECT_TRUE(curve.isFlipped());
    // Without this check a flip that did nothing would pass the comparison after the second flip.
    EXPECT_GT(largestGap(outline(curve), before), 10.0);
    const std::vector<ZnCurvePoint> flipped = outline(curve);
    curve.flip();
    EXPECT_FALSE(curve.isFlipped());
    EXPECT_LT(largestGap(outline(curve), before), 1e-3);

    // This third flip leaves template two flipped. Template three brings its own unflipped state,
    // and the return to two must replay the mirroring on a newly built spline.
    curve.flip();
    curve.setDataProvider(&three);
    EXPECT_FALSE(curve.isFlipped());
    curve.setDataProvider(&two);
    EXPECT_TRUE(curve.isFlipped());
    EXPECT_LT(largestGap(outline(curve), flipped), 1e-3);
}

// Against the nearest of a dense sampling of the outline.
TEST(FrenchCurve, PointsSnapToTheNearestOutlinePoint)
{
    ZnFrenchCurve3DataProvider three;
    ZnBSplineCurveDefinition curve(&three);
    curve.setRotation(1.0f);
    std::vector<ZnCurvePoint> dense;
    double domain[2];
    ag_domain(curve.spline(), domain);
    for (int i = 0; i <= 40000; ++i) {
        double p[3], d[3];
        // The spline already carries scale and rotation, so these points share the frame of
        // closestPoint's results.
        ag_eval_d1(domain[0] + (domain[1] - domain[0]) * i / 40000.0, curve.spline(), p, d);
        dense.push_back({float(p[0]), float(p[1])});
    }
    // The fixed seed repeats the same pen positions on each run.
    std::mt19937 random(84);
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    for (int n = 0; n < 200; ++n) {
        const float qx = coordinate(random), qy = coordinate(random);
        double best = 1e18;
        for (const ZnCurvePoint& p : dense)
            best = std::min(best, std::hypot(double(p.x - qx), double(p.y - qy)));
        float x = qx, y = qy;
        ASSERT_TRUE(curve.closestPoint(x, y, 0.0f));
        // Distances are compared, not points, so either of two equally near places passes. The
        // tolerance covers the spacing of the dense samples, whose best distance can slightly
        // exceed the true one.
        EXPECT_NEAR(std::hypot(double(x - qx), double(y - qy)), best, 0.05) << qx << ", " << qy;
    }
    // An offset moves the snapped point off the outline by that much.
    float x = 100, y = 400, ox = 100, oy = 400;
    curve.closestPoint(x, y, 0.0f);
    curve.closestPoint(ox, oy, 10.0f);
    // The offset does not affect the search, so both calls use the same parameter and differ only
    // by the step of 10 along the normal.
    EXPECT_NEAR(std::hypot(double(ox - x), double(oy - y)), 10.0, 1e-3);
}

}  // namespace
