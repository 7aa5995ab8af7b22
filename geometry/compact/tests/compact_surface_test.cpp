// The compact surface against the kernel's grid evaluation in all four
// quadrants, its unrolled reductions against the general loops, conversion
// back to AG_SURFACE, normals at poles, and pole and seam detection.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/compact/compact_surface.h"
#include "geometry/compact/compact_surface_eval.h"
#include "geometry/compact/tests/compact_test_helpers.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using kyAG::agCompactSurface;
using kyAG::agCompactSurfaceEval;

namespace {

class CompactSurfaceTest : public KernelTest {};

void freeSurface(AG_SURFACE* srf) { ag_srf_free(reinterpret_cast<void**>(&srf)); }

// A bicubic patch over [0, 1]² whose first u column (or first v row) can be
// collapsed onto one point, squeezed to `spread` or left unclamped.
agCompactSurface coneLike(bool clampedV = true, double columnSpread = 1.0)
{
    agCompactSurface cs(1, 1, 3, 3, 0, 0, 3, false);
    for (int i = -3; i <= 4; ++i) {
        *cs.knotRefU(i) = i < 0 ? 0.0 : i > 1 ? 1.0 : i;
        *cs.knotRefV(i) = i < 0 ? (clampedV ? 0.0 : i * 0.5) : i > 1 ? 1.0 : i;
    }
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            double* P = cs.cv(i, j);
            double r = j / 3.0;
            P[0] = r * std::cos(i * 0.5);
            P[1] = r * std::sin(i * 0.5);
            P[2] = j + 0.1 * i;
            if (i == 0) {
                P[0] = 5.0;
                P[1] = 5.0 + columnSpread * j;
                P[2] = 5.0;
            }
        }
    return cs;
}

}  // namespace

TEST_F(CompactSurfaceTest, EvaluationEqualsTheGridInEveryQuadrant)
{
    std::mt19937 rng(102);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int degrees[][2] = {{1, 1}, {2, 1}, {2, 3}, {3, 3}, {4, 2}, {5, 5}};
    for (const auto& deg : degrees)
        for (int rat = 0; rat <= 1; ++rat) {
            SCOPED_TRACE(testing::Message() << "degrees " << deg[0] << " " << deg[1] << " rational " << rat);
            AG_SURFACE* srf = surface_test::random_surface(rng, deg[0], 3, deg[1], 3, rat);
            ASSERT_NE(srf, nullptr);
            agCompactSurface cs(srf);
            double u0, u1, v0, v1;
            cs.domainU(&u0, &u1);
            cs.domainV(&v0, &v1);
            std::vector<std::pair<double, double>> params = {{cs.knotU(1), cs.knotV(2)}, {u0, v0}, {u1, v1}};
            for (int i = 0; i < 10; ++i)
                params.push_back({u0 + (u1 - u0) * unit(rng), v0 + (v1 - v0) * unit(rng)});
            const int n = 3;
            const int count = (n + 1) * (n + 2) / 2;
            for (auto [u, v] : params)
                for (int quadrant = 1; quadrant <= 4; ++quadrant) {
                    std::vector<double> want(count * 3), got(count * 3);
                    std::vector<double*> w(count), g(count);
                    for (int k = 0; k < count; ++k) {
                        w[k] = &want[k * 3];
                        g[k] = &got[k * 3];
                    }
                    bool sideU = quadrant == 1 || quadrant == 4, sideV = quadrant <= 2;
                    ASSERT_GE(ag_eval_srf(u, v, srf, quadrant, n, w.data()), 0);
                    ASSERT_TRUE(cs.evalAt(u, v, sideU, sideV, g.data(), n));
                    // Third-order partials go through more differences in
                    // both schemes: their rounding is larger.
                    for (int k = 0; k < count; ++k)
                        EXPECT_TRUE(compact_test::closeVectors(w[k], g[k], 3, k < 6 ? 1e-14 : 1e-13,
                                                               compact_test::largest(want)))
                            << "u " << u << " v " << v << " quadrant " << quadrant << " output " << k;
                }
            freeSurface(srf);
        }
}

TEST_F(CompactSurfaceTest, UnrolledReductionsEqualTheGeneralLoops)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-10.0, 10.0), gap(0.1, 2.0), unit(0.0, 1.0);
    for (int m : {3, 5}) {
        agCompactSurfaceEval a, b;
        ASSERT_TRUE(a.configure(m, m, 3, 3) && a.reserve(m + 1));
        ASSERT_TRUE(b.configure(m, m, 3, 3) && b.reserve(m + 1));
        for (int trial = 0; trial < 100000; ++trial) {
            double t = 0.0;
            for (int k = -m; k <= m + 1; ++k) {
                a.knotsU[k] = b.knotsU[k] = t;
                a.knotsV[k] = b.knotsV[k] = t * 0.7;
                t += gap(rng);
            }
            a.u = b.u = a.knotsU[0] + (a.knotsU[1] - a.knotsU[0]) * unit(rng);
            a.v = b.v = a.knotsV[0] + (a.knotsV[1] - a.knotsV[0]) * unit(rng);
            for (int i = 0; i <= m; ++i)
                for (int j = 0; j <= m; ++j)
                    for (int c = 0; c < 4; ++c)
                        a.slot(i, j)[c] = b.slot(i, j)[c] = value(rng);
            const int n = trial % 4;
            double outA[10][3], outB[10][3];
            double* pa[10];
            double* pb[10];
            for (int k = 0; k < 10; ++k) {
                pa[k] = outA[k];
                pb[k] = outB[k];
            }
            ASSERT_TRUE(a.evaluate(n, pa));
            ASSERT_TRUE(b.evaluateGeneral(n, pb));
            for (int k = 0; k < (n + 1) * (n + 2) / 2; ++k)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(outA[k][c], outB[k][c]) << "degree " << m << " trial " << trial;
        }
    }
}

TEST_F(CompactSurfaceTest, RoundTripThroughTheCompactFormComparesEqual)
{
    std::mt19937 rng(11);
    for (int rat = 0; rat <= 1; ++rat)
        for (int m = 1; m <= 4; ++m) {
            AG_SURFACE* srf = surface_test::random_surface(rng, m, 3, 5 - m, 2, rat);
            ASSERT_NE(srf, nullptr);
            agCompactSurface cs(srf);
            agCompactSurface copy(cs);
            AG_SURFACE* back = copy.toSurface();
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(ag_compare(srf, back), 0) << "degree " << m << " rational " << rat;
            EXPECT_EQ(surface_test::runs(srf, true), surface_test::runs(back, true));
            EXPECT_EQ(surface_test::runs(srf, false), surface_test::runs(back, false));
            freeSurface(back);
            freeSurface(srf);
        }
}

TEST_F(CompactSurfaceTest, MidSpanLoadsMirroredWithTheForwardResult)
{
    AG_SURFACE* srf = surface_test::grid_surface(3, 2, 2, 2);
    agCompactSurface cs(srf);
    agCompactSurfaceEval* e = kyAG::acquireSurfaceEvalFor(&cs);
    double mid[3], near[3];
    double* outs[1] = {mid};
    ASSERT_TRUE(cs.evaluate(e, 0.5, 0.25, true, true, outs, 0));
    EXPECT_FALSE(e->forwardU);
    EXPECT_TRUE(e->forwardV);
    double want[3];
    double* w[1] = {want};
    ag_eval_srf(0.5, 0.25, srf, 1, 0, w);
    EXPECT_TRUE(compact_test::closeVectors(want, mid, 3, 1e-15));
    outs[0] = near;
    ASSERT_TRUE(cs.evaluate(e, 0.25, 0.25, true, true, outs, 0));
    EXPECT_TRUE(e->forwardU);
    kyAG::releaseSurfaceEval(e);
    freeSurface(srf);
}

TEST_F(CompactSurfaceTest, PartialsAboveTheDegreesAreZero)
{
    AG_SURFACE* srf = surface_test::grid_surface(2, 2, 2, 2, [](int i, int j) { return 0.3 * i * i * j * j; });
    agCompactSurface cs(srf);
    double out[10][3];
    double* outs[10];
    for (int k = 0; k < 10; ++k) {
        outs[k] = out[k];
        out[k][0] = out[k][1] = out[k][2] = 99.0;
    }
    ASSERT_TRUE(cs.evalAt(0.7, 1.3, true, true, outs, 3));
    // Order 3: Suuu, Suuv, Suvv, Svvv at 6..9; u- or v-order above 2 is 0.
    for (int k : {6, 9})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out[k][c], 0.0) << k;
    EXPECT_NE(out[7][2], 0.0);
    freeSurface(srf);
}

TEST_F(CompactSurfaceTest, NormalAtAPoleTakesTheSecondOrderPath)
{
    const double C[3] = {0, 0, 0};
    AG_SURFACE* srf = surface_test::rational_sphere(C, 2.0);
    ASSERT_NE(srf, nullptr);
    agCompactSurface cs(srf);
    double N[3], P[3];
    EXPECT_EQ(cs.normal(0.5, 0.0, P, N), 1);
    EXPECT_NEAR(std::fabs(N[2]), 1.0, 1e-12);
    EXPECT_EQ(cs.normal(0.5, 1.0, P, N), 0);
    // On a sphere about the origin the normal is along the point.
    double len = std::sqrt(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(std::fabs(N[c]), std::fabs(P[c]) / len, 1e-12);
    freeSurface(srf);
}

TEST_F(CompactSurfaceTest, PoleDetectionOnCollapsedSides)
{
    agCompactSurface cone = coneLike(true, 0.0);
    EXPECT_TRUE(cone.computePoles() == false);
    EXPECT_EQ(cone.poleu, 1);
    EXPECT_EQ(cone.polev, 0);
    EXPECT_TRUE(cone.nearPole(5e-11, 0.5));
    EXPECT_FALSE(cone.nearPole(2e-10, 0.5));
    EXPECT_FALSE(cone.nearSeamU(0.0));
    // Coinciding points with an unclamped end are no pole.
    agCompactSurface open(1, 1, 3, 3, 0, 0, 3, false);
    open.assign(cone);
    for (int i = -3; i < 0; ++i)
        *open.knotRefU(i) = i * 0.5;
    open.resetDerived();
    open.computePoles();
    EXPECT_EQ(open.poleu, 0);
}

TEST_F(CompactSurfaceTest, DetectAndCollapseNearlyCollapsedColumn)
{
    agCompactSurface cs = coneLike(true, 1e-9 / 3.0);
    int pu = 0, pv = 0;
    cs.detectPoles(1e-6, false, &pu, &pv);
    EXPECT_EQ(pu & 1, 1);
    EXPECT_EQ(pv, 0);
    // A closed u form never sets pu by the absolute test.
    agCompactSurface closed(1, 1, 3, 3, 0, 0, 3, false);
    closed.assign(cs);
    closed.formu = 1;
    closed.detectPoles(1e-6, false, &pu, &pv);
    EXPECT_EQ(pu, 0);
    // A column 1e-6 long is short, but its points lie too far apart for a
    // pole: collapsing moves them onto their mean, and then it is one.
    agCompactSurface nearly = coneLike(true, 1e-6 / 3.0);
    EXPECT_TRUE(nearly.collapsePoles(1e-5));
    EXPECT_EQ(nearly.cv(0, 0)[1], nearly.cv(0, 3)[1]);
    EXPECT_NEAR(nearly.cv(0, 0)[1], 5.0 + 0.5e-6, 1e-15);
    EXPECT_FALSE(nearly.collapsePoles(1e-5));
}

TEST_F(CompactSurfaceTest, RaisedDegreesKeepTheSurface)
{
    std::mt19937 rng(21);
    for (int rat = 0; rat <= 1; ++rat) {
        AG_SURFACE* srf = surface_test::random_surface(rng, 2, 3, 1, 2, rat);
        ASSERT_NE(srf, nullptr);
        agCompactSurface before(srf), after(srf);
        ASSERT_TRUE(after.raiseDegree(3, 3));
        EXPECT_EQ(after.mu, 3);
        EXPECT_EQ(after.mv, 3);
        double u0, u1, v0, v1;
        before.domainU(&u0, &u1);
        before.domainV(&v0, &v1);
        for (double f : {0.0, 0.21, 0.5, 0.83, 1.0})
            for (double g : {0.0, 0.4, 1.0}) {
                double P[3], Q[3];
                ASSERT_TRUE(before.evalAt(u0 + f * (u1 - u0), v0 + g * (v1 - v0), P));
                ASSERT_TRUE(after.evalAt(u0 + f * (u1 - u0), v0 + g * (v1 - v0), Q));
                EXPECT_TRUE(compact_test::closeVectors(P, Q, 3, 1e-12)) << f << " " << g << " rational " << rat;
            }
        freeSurface(srf);
    }
}
