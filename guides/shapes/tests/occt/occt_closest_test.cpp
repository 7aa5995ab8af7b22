// The french curve's snapping against OpenCASCADE's projection of a point
// onto the same rational B-spline: the nearest outline point of 1000 random
// pen positions, for each template at scale 12.
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "guides/shapes/curve_definition.h"

namespace {

// The template's clamped uniform cubic on [0, spans], scaled like the
// curve's spline.
Handle(Geom2d_BSplineCurve) referenceCurve(const ZnBSplineDataProvider& template_, double scale)
{
    const int n = template_.controlPointCount(), p = template_.degree(), spans = n - p;
    // These arrays are indexed from 1, while the triples count from 0, hence the i + 1 below.
    TColgp_Array1OfPnt2d poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    const double* cps = template_.controlPoints();
    for (int i = 0; i < n; ++i) {
        // Uniform scaling moves the poles and leaves the weights as they are.
        poles.SetValue(i + 1, gp_Pnt2d(cps[3 * i] * scale, cps[3 * i + 1] * scale));
        weights.SetValue(i + 1, cps[3 * i + 2]);
    }
    TColStd_Array1OfReal knots(1, spans + 1);
    TColStd_Array1OfInteger multiplicities(1, spans + 1);
    for (int k = 0; k <= spans; ++k) {
        knots.SetValue(k + 1, double(k));
        // End knots repeated p + 1 times clamp the curve to its first and last poles. For 65 poles
        // of degree 3 the multiplicities add up to 4 + 61 + 4 = 69, the n + p + 1 that a B-spline
        // needs.
        multiplicities.SetValue(k + 1, k == 0 || k == spans ? p + 1 : 1);
    }
    return new Geom2d_BSplineCurve(poles, weights, knots, multiplicities, p);
}

template <class Template>
void compareWithReference()
{
    Template template_;
    ZnBSplineCurveDefinition curve(&template_);
    // The reference is only scaled, so the comparison relies on the curve being fresh: not rotated
    // and not flipped.
    const Handle(Geom2d_BSplineCurve) reference = referenceCurve(template_, curve.scale());
    const double size = std::max(curve.width(), curve.height()) * curve.scale();
    // Relative to the drawn size: about 843 pixels for template two allow 0.00084 pixels.
    const double tolerance = 1e-6 * size;
    std::mt19937 random(84);
    // The outline reaches at most 0.5 × size from the centre along x or y, so 0.8 gives positions
    // both inside and well outside it.
    std::uniform_real_distribution<float> coordinate(float(-0.8 * size), float(0.8 * size));
    int samePoint = 0;
    for (int i = 0; i < 1000; ++i) {
        const float qx = coordinate(random), qy = coordinate(random);
        float x = qx, y = qy;
        ASSERT_TRUE(curve.closestPoint(x, y, 0.0f));
        Geom2dAPI_ProjectPointOnCurve projection(gp_Pnt2d(qx, qy), reference);
        // NearestPoint and LowerDistance need at least one projection, so this check comes first.
        ASSERT_GT(projection.NbPoints(), 0);
        const gp_Pnt2d nearest = projection.NearestPoint();
        const double ours = std::hypot(double(x) - qx, double(y) - qy);
        // The same distance; a different point only where two outline
        // points are equally near.
        EXPECT_NEAR(ours, projection.LowerDistance(), tolerance) << qx << ", " << qy;
        if (std::hypot(double(x) - nearest.X(), double(y) - nearest.Y()) <= tolerance)
            ++samePoint;
    }
    // Up to 5 of the 1000 positions may snap to another place, while their distances must still
    // agree.
    EXPECT_GE(samePoint, 995);
}

TEST(FrenchCurveClosestPoint, TemplateOneAgreesWithTheReferenceProjection)
{
    compareWithReference<ZnFrenchCurve1DataProvider>();
}
TEST(FrenchCurveClosestPoint, TemplateTwoAgreesWithTheReferenceProjection)
{
    compareWithReference<ZnFrenchCurve2DataProvider>();
}
TEST(FrenchCurveClosestPoint, TemplateThreeAgreesWithTheReferenceProjection)
{
    compareWithReference<ZnFrenchCurve3DataProvider>();
}

}  // namespace
