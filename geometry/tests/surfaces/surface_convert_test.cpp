// Control-point representations: weights into and out of the coordinates,
// a weight added, a Bezier patch to power coefficients and back, and the
// boxes of the grid and of one span.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;

namespace {

class SurfaceConvertTest : public KernelTest {};

AG_SNODE* at(AG_SURFACE* s, int i, int j)
{
    AG_SNODE* nd = s->node0;
    for (; i > 0; --i)
        nd = nd->unext;
    for (; j > 0; --j)
        nd = nd->vnext;
    return nd;
}

std::vector<double> point(AG_SURFACE* s, int i, int j, int c)
{
    const double* P = at(s, i, j)->Pw;
    return std::vector<double>(P, P + c);
}

TEST_F(SurfaceConvertTest, BilinearBezierAndPowerCoefficientsConvertBothWays)
{
    // Corners P00, P10, P01, P11, row by row.
    double pts[] = {1, 2, 3, 4, 2, 3, 0, 5, 7, 6, 9, 1};
    int err = 0;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 0, &err);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(ag_srf_bezier_to_power(s), s);
    EXPECT_EQ(s->stype, AG_POWER);
    EXPECT_EQ(point(s, 0, 0, 3), (std::vector<double>{1, 2, 3}));   // P00
    EXPECT_EQ(point(s, 1, 0, 3), (std::vector<double>{3, 0, 0}));   // P10 - P00
    EXPECT_EQ(point(s, 0, 1, 3), (std::vector<double>{-1, 3, 4}));  // P01 - P00
    EXPECT_EQ(point(s, 1, 1, 3), (std::vector<double>{3, 4, -6}));  // P11 - P10 - P01 + P00
    ASSERT_EQ(ag_srf_power_to_bezier(s), s);
    EXPECT_EQ(s->stype, AG_BEZIER);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(point(s, k % 2, k / 2, 3), std::vector<double>(pts + 3 * k, pts + 3 * k + 3)) << k;
    ag_free(&s);
}

TEST_F(SurfaceConvertTest, PowerCoefficientsEvaluateAsTheBezierPatchDid)
{
    // A bicubic x quadratic patch, polynomial and rational.
    for (int rational = 0; rational <= 1; ++rational) {
        int c = 3 + rational;
        std::vector<double> pts;
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 3; ++i) {
                pts.insert(pts.end(), {double(i), double(j), std::sin(1.0 + i * j)});
                if (rational)
                    pts.push_back(0.5 + 0.25 * i + 0.5 * (j == 1));
            }
        int err = 0;
        AG_SURFACE* s = ag_srf_build(3, 1, nullptr, 2, 1, nullptr, 0, 0, pts.data(), 3, rational, &err);
        ASSERT_NE(s, nullptr);
        std::vector<double> before;
        const double uv[][2] = {{0, 0}, {0.3, 0.7}, {1, 0.5}, {0.9, 1}};
        for (const auto& p : uv) {
            double S[3], Su[3], Sv[3];
            ASSERT_GE(ag_srf_eval_d1(p[0], p[1], s, S, Su, Sv), 0);
            before.insert(before.end(), {S[0], S[1], S[2], Su[0], Su[1], Su[2], Sv[0], Sv[1], Sv[2]});
        }
        ag_srf_bezier_to_power(s);
        size_t k = 0;
        for (const auto& p : uv) {
            double S[3], Su[3], Sv[3];
            ASSERT_GE(ag_srf_eval_d1(p[0], p[1], s, S, Su, Sv), 0);
            for (double x : {S[0], S[1], S[2], Su[0], Su[1], Su[2], Sv[0], Sv[1], Sv[2]})
                EXPECT_NEAR(x, before[k++], 1e-12) << "rational " << rational;
        }
        if (!rational) {  // and back to the same points
            ag_srf_power_to_bezier(s);
            for (int j = 0; j <= 2; ++j)
                for (int i = 0; i <= 3; ++i)
                    for (int x = 0; x < c; ++x)
                        EXPECT_NEAR(at(s, i, j)->Pw[x], pts[(j * 4 + i) * c + x], 1e-13);
        }
        ag_free(&s);
    }
}

TEST_F(SurfaceConvertTest, WeightsFoldIntoAndOutOfTheCoordinates)
{
    // Weights 2, 0, 1 and 4 on the corners of a bilinear patch.
    double pts[] = {2, 4, 6, 2, 1, 1, 1, 0, 3, 3, 3, 1, 4, 8, 12, 4};
    int err = 0;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 1, &err);
    ASSERT_NE(s, nullptr);
    for (int k = 0; k < 4; ++k)  // stored homogeneous as given
        std::copy(pts + 4 * k, pts + 4 * k + 4, at(s, k % 2, k / 2)->Pw);
    s->ratu = 0;
    s->ratv = -1;
    ag_srf_to_nonhomogeneous(s);
    EXPECT_EQ(s->ratu, 0);
    EXPECT_EQ(s->ratv, 1);
    EXPECT_EQ(point(s, 0, 0, 4), (std::vector<double>{1, 2, 3, 2}));
    EXPECT_EQ(point(s, 1, 0, 4), (std::vector<double>{1, 1, 1, 0}));  // weight 0: untouched
    EXPECT_EQ(point(s, 0, 1, 4), (std::vector<double>{3, 3, 3, 1}));
    EXPECT_EQ(point(s, 1, 1, 4), (std::vector<double>{1, 2, 3, 4}));
    ag_srf_to_nonhomogeneous(s);  // already: nothing changes
    EXPECT_EQ(point(s, 0, 0, 4), (std::vector<double>{1, 2, 3, 2}));
    ag_srf_to_homogeneous(s);
    EXPECT_EQ(s->ratv, -1);
    EXPECT_EQ(point(s, 0, 0, 4), (std::vector<double>{2, 4, 6, 2}));
    EXPECT_EQ(point(s, 1, 0, 4), (std::vector<double>{0, 0, 0, 0}));  // multiplied by 0
    ag_free(&s);
}

TEST_F(SurfaceConvertTest, MakingRationalAddsUnitWeightsAndKeepsTheSurface)
{
    AG_SURFACE* s = grid_surface(3, 2, 2, 2);
    ASSERT_NE(s, nullptr);
    double before[3], after[3];
    ASSERT_GE(ag_srf_eval_pt(1.3, 0.4, s, before), 0);
    ASSERT_EQ(ag_srf_make_rational(s), s);
    EXPECT_EQ(s->ratu, 1);
    EXPECT_EQ(s->ratv, 1);
    EXPECT_EQ(at(s, 2, 3)->Pw[3], 1.0);
    ASSERT_GE(ag_srf_eval_pt(1.3, 0.4, s, after), 0);
    for (int x = 0; x < 3; ++x)
        EXPECT_NEAR(after[x], before[x], 1e-15);
    EXPECT_EQ(ag_srf_check(s), 0);
    double* P = at(s, 1, 1)->Pw;
    ASSERT_EQ(ag_srf_make_rational(s), s);  // rational already: unchanged
    EXPECT_EQ(at(s, 1, 1)->Pw, P);
    ag_free(&s);
    // Polynomial surfaces only get a box invalidation from the homogeneous form.
    s = grid_surface(1, 1, 1, 1);
    ASSERT_NE(ag_srf_box(s), nullptr);
    EXPECT_EQ(ag_srf_to_homogeneous(s), 0);
    EXPECT_EQ(s->ratu, 0);
    EXPECT_FALSE(ag_box_is_set(s->box));
    ag_free(&s);
}

TEST_F(SurfaceConvertTest, SpanBoxHoldsTheSpansControlPointsOnly)
{
    // Point (i, j) is (i, j, 0.1 i j): span (1, 1) of a bicubic with two
    // spans each way uses columns and rows 1..4.
    AG_SURFACE* s = grid_surface(3, 2, 3, 2);
    ASSERT_NE(s, nullptr);
    ag_srf_find_span(1.5, 1.5, s);
    AG_BOX* box = ag_srf_span_box(s, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->min[0], 1.0);
    EXPECT_EQ(box->max[0], 4.0);
    EXPECT_EQ(box->min[1], 1.0);
    EXPECT_EQ(box->max[1], 4.0);
    EXPECT_DOUBLE_EQ(box->max[2], 1.6);
    ag_box_free(&box, 3);
    AG_BOX* whole = ag_srf_box_calc(s);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->min[0], 0.0);
    EXPECT_EQ(whole->max[0], 4.0);
    ag_free(&s);
}

}  // namespace
