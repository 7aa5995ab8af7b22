// Coons patches from boundary splines: the patch runs through its sides
// whatever order and orientation they come in, a missing fourth side
// collapses to a corner, and too few sides are refused.
#include <cmath>
#include <vector>

#include "geometry/ag_spline_repr.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

class SurfaceCoonsTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        // c0 P00 -> P10 (quadratic), c1 P10 -> P11 (cubic, two spans),
        // c2 P01 -> P11 (line), c3 P00 -> P01 (rational arc).
        const double c0k[4] = {0, 0, 2, 2}, c0p[3][3] = {{0, 0, 0}, {1.5, -0.5, 1}, {3, 0, 0}};
        const double c1k[7] = {0, 0, 0, 1, 3, 3, 3};
        const double c1p[5][3] = {{3, 0, 0}, {3.5, 0.5, 0.2}, {3.2, 1, -0.4}, {3.4, 1.5, 0.1}, {3, 2, 0.5}};
        const double P01[3] = {0, 2, 0}, P11[3] = {3, 2, 0.5}, mid[3] = {-0.3, 1, 0}, P00[3] = {0, 0, 0};
        int err = 0, st = 0;
        side[0] = ag_bs_build(2, 1, c0k, 0, &c0p[0][0], 3, 0, &err);
        side[1] = ag_bs_build(3, 2, c1k, 0, &c1p[0][0], 3, 0, &err);
        side[2] = ag_bs_line(P01, P11, 3);
        side[3] = ag_bs_arc_3pt(P00, mid, P01, 3, &st);
        for (AG_SPLINE* s : side)
            ASSERT_NE(s, nullptr);
    }
    void TearDown() override
    {
        for (AG_SPLINE*& s : side)
            ag_bs_free((void**)&s);
        KernelTest::TearDown();
    }
    AG_SPLINE* side[4] = {};
};

void curve_pt(AG_SPLINE* bs, double lambda, double* P)
{
    double d[2];
    ag_bs_domain(bs, d);
    double t = d[0] + (d[1] - d[0]) * lambda;
    ag_bs_find_span(t, bs);
    ag_bs_eval_pt(t, bs, P);
}

void srf_pt(AG_SURFACE* s, double a, double b, double* P)
{
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    ag_srf_eval_pt(u[0] + (u[1] - u[0]) * a, v[0] + (v[1] - v[0]) * b, s, P);
}

// Largest distance between two patches over a grid of unit parameters.
double patch_gap(AG_SURFACE* a, AG_SURFACE* b)
{
    double worst = 0;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
            double P[3], Q[3];
            srf_pt(a, i / 10.0, j / 10.0, P);
            srf_pt(b, i / 10.0, j / 10.0, Q);
            worst = std::fmax(worst, ag_v_dist(P, Q, 3));
        }
    return worst;
}

TEST_F(SurfaceCoonsTest, PatchRunsThroughItsFourSides)
{
    AG_SURFACE* s = ag_srf_coons(side[0], side[1], side[2], side[3]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ag_srf_check(s), 0);
    for (int k = 0; k <= 20; ++k) {
        double l = k / 20.0, C[3], S[3];
        // Each side against the patch edge it lies on.
        const struct {
            int side;
            double a, b;
        } edges[4] = {{0, l, 0}, {1, 1, l}, {2, l, 1}, {3, 0, l}};
        for (const auto& e : edges) {
            curve_pt(side[e.side], l, C);
            srf_pt(s, e.a, e.b, S);
            EXPECT_LT(ag_v_dist(C, S, 3), 1e-12) << "side " << e.side << " at " << l;
        }
    }
    ag_srf_free((void**)&s);
}

TEST_F(SurfaceCoonsTest, SidesInAnyOrderAndOrientationGiveTheSamePatch)
{
    AG_SURFACE* ref = ag_srf_coons(side[0], side[1], side[2], side[3]);
    ASSERT_NE(ref, nullptr);
    struct Case {
        int order[4];
        int reversed;  // bit k: side k is given reversed
    } cases[] = {
        {{0, 3, 2, 1}, 0},
        {{0, 2, 1, 3}, 0b0110},
        {{0, 1, 2, 3}, 0b1111 & ~1},
        {{0, 2, 3, 1}, 0b1000},
    };
    for (const Case& c : cases) {
        AG_SPLINE* given[4];
        for (int k = 0; k < 4; ++k) {
            given[k] = ag_bs_copy(side[c.order[k]], nullptr, nullptr);
            if (c.reversed >> c.order[k] & 1)
                ag_bs_reverse(given[k]);
        }
        AG_SURFACE* s = ag_srf_coons(given[0], given[1], given[2], given[3]);
        ASSERT_NE(s, nullptr);
        EXPECT_LT(patch_gap(s, ref), 1e-12) << c.order[1] << c.order[2] << c.order[3] << " reversed " << c.reversed;
        ag_srf_free((void**)&s);
        for (AG_SPLINE*& g : given)
            ag_bs_free((void**)&g);
    }
    ag_srf_free((void**)&ref);
}

TEST_F(SurfaceCoonsTest, ThreeSidesCollapseTheFourthToACorner)
{
    // c0 and c3 as before, and a side from P10 straight to P01.
    const double P10[3] = {3, 0, 0}, P01[3] = {0, 2, 0};
    AG_SPLINE* diagonal = ag_bs_line(P10, P01, 3);
    AG_SURFACE* s = ag_srf_coons(side[0], diagonal, nullptr, side[3]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ag_srf_check(s), 0);
    EXPECT_NE(s->polev, 0);
    for (int k = 0; k <= 10; ++k) {
        double S[3];
        srf_pt(s, k / 10.0, 1, S);
        EXPECT_LT(ag_v_dist(S, P01, 3), 1e-12);
    }
    ag_srf_free((void**)&s);
    ag_bs_free((void**)&diagonal);
}

TEST_F(SurfaceCoonsTest, TooFewOrPlanarSidesAreRefused)
{
    EXPECT_EQ(ag_srf_coons(side[0], nullptr, nullptr, side[2]), nullptr);
    const double a[2] = {0, 0}, b[2] = {0, 2};
    AG_SPLINE* flat = ag_bs_line(a, b, 2);
    EXPECT_EQ(ag_srf_coons(side[0], side[1], side[2], flat), nullptr);
    ag_bs_free((void**)&flat);
}

TEST_F(SurfaceCoonsTest, CompatiblePairsGiveThePatchAndMismatchesNull)
{
    // Both pairs made compatible by hand: the straight sides raised and
    // refined to match their opposites.
    AG_SPLINE* a0 = ag_bs_copy(side[0], nullptr, nullptr);
    AG_SPLINE* a1 = ag_bs_copy(side[2], nullptr, nullptr);
    AG_SPLINE* b0 = ag_bs_copy(side[3], nullptr, nullptr);
    AG_SPLINE* b1 = ag_bs_copy(side[1], nullptr, nullptr);
    ASSERT_EQ(ag_bs_make_compatible_tol(a0, a1), 0);
    ASSERT_EQ(ag_bs_make_compatible_tol(b0, b1), 0);
    AG_SURFACE* s = ag_srf_coons_pairs(a0, a1, b0, b1);
    AG_SURFACE* ref = ag_srf_coons(side[0], side[1], side[2], side[3]);
    ASSERT_TRUE(s && ref);
    EXPECT_LT(patch_gap(s, ref), 1e-12);
    EXPECT_EQ(ag_srf_coons_pairs(a0, side[2], b0, b1), nullptr);  // a pair of different knots
    ag_bs_reverse_keep_domain(a1);
    EXPECT_EQ(ag_srf_coons_pairs(a0, a1, b0, b1), nullptr);  // corners apart
    ag_srf_free((void**)&s);
    ag_srf_free((void**)&ref);
    for (AG_SPLINE* bs : {a0, a1, b0, b1})
        ag_bs_free((void**)&bs);
}

}  // namespace
