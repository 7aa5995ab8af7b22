// A segment whose end has weight 0 cannot be evaluated there: the nearest
// point search answers a failure instead of going on with a point never
// written.
#include "geometry/ag_curve_intersect.h"
#include "geometry/tests/curve_curve/intersect_helpers.h"

using namespace intersect_test;

namespace {

class UnevaluableEndsTest : public KernelTest {
protected:
    void TearDown() override
    {
        for (AG_CURVE* c : curves)
            free_curve(c);
        KernelTest::TearDown();
    }
    std::vector<AG_CURVE*> curves;
};

TEST_F(UnevaluableEndsTest, NearestPointOfASegmentWithoutAnEndIsNotFound)
{
    curves = {conic({{0, 0, 1}, {1, 1, 1}, {2, 0, 0}})};
    AG_BS_NEAR near;
    const double p[2] = {1, 0.5};
    EXPECT_EQ(ag_bs_near_pt(p, curves[0]->bs0, &near), -1);
    EXPECT_EQ(near.found, 0);
}

// A segment past the degree the distance polynomials hold is no segment
// without a near point: both searches fail instead.
TEST_F(UnevaluableEndsTest, NearestPointPastThePolynomialsDegreeIsAFailure)
{
    const int degree = AG_BERNSTEIN_MAX_DEGREE + 1;
    std::vector<double> knots(degree, 0.0);
    knots.insert(knots.end(), degree, 1.0);
    Points cps;
    for (int i = 0; i <= degree; ++i)
        cps.push_back({double(i), 0.0});
    curves = {curve(spline_test::make(degree, knots, cps))};
    const double p[2] = {degree / 2.0, 0.0};
    AG_BS_NEAR near;
    EXPECT_EQ(ag_bs_near_pt(p, curves[0]->bs0, &near), -1);
    AG_PONCRV res;
    EXPECT_EQ(ag_bez_pt_near(p, curves[0]->bs0, 1e-6, &res), -1);
}

}  // namespace
