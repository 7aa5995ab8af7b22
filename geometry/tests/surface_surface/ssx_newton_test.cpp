// Newton tools of the surface/surface intersection: the touching point of
// two surfaces, the three formulations of the meeting or nearest point of
// two patches, and a line meeting a surface.
#include <cmath>
#include <vector>

#include "geometry/ag_ssx_newton.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/surface_surface/failing_surface.h"

namespace {

using V3 = std::vector<double>;

class SsxNewtonTest : public OwningKernelTest {
protected:
    AG_SURFACE* sphere(V3 c, double r)
    {
        int code = 0;
        return own(ag_srf_sphere(c.data(), r, &code));
    }
    // p + u a + v b over [0, 1]^2.
    AG_SURFACE* plane(V3 p, V3 a, V3 b)
    {
        const double rect[4] = {0, 0, 1, 1};
        return own(ag_srf_plane_rect(p.data(), a.data(), b.data(), rect));
    }
    static void uv_of(AG_SURFACE* srf, V3 P, double* uv)
    {
        int status = 0;
        ASSERT_TRUE(ag_srf_closest_param(srf, P.data(), uv, &status));
    }
    static V3 at(AG_SURFACE* srf, const double* uv)
    {
        V3 S(3);
        ag_srf_eval_pt(uv[0], uv[1], srf, S.data());
        return S;
    }
    static double dist(const V3& a, const V3& b) { return std::sqrt(ag_v_dist2(a.data(), b.data(), 3)); }
    // A unit direction away from the spheres' poles on the x axis.
    const V3 D = {0.36, 0.48, 0.8};
};

TEST_F(SsxNewtonTest, TwoSpheresTouchingExternallyConvergeToTheContact)
{
    // The contact lies away from the spheres' poles and seams.
    AG_SURFACE* A = sphere({0, 0, 0}, 1);
    AG_SURFACE* B = sphere({2 * D[0], 2 * D[1], 2 * D[2]}, 1);
    double uvA[2], uvB[2];
    uv_of(A, {D[0] + 0.05, D[1] - 0.04, D[2] + 0.03}, uvA);
    uv_of(B, {D[0] - 0.04, D[1] + 0.05, D[2] - 0.02}, uvB);
    int steps = ag_ssx_touch_newton(A, uvA, B, uvB, 1e-12, 1e-12, 30);
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 30);
    EXPECT_LT(dist(at(A, uvA), D), 1e-9);
    EXPECT_LT(dist(at(B, uvB), D), 1e-9);
}

TEST_F(SsxNewtonTest, TouchingIterationLimitsAndClamps)
{
    AG_SURFACE* A = sphere({0, 0, 0}, 1);
    AG_SURFACE* B = sphere({2 * D[0], 2 * D[1], 2 * D[2]}, 1);
    double uvA[2], uvB[2];
    uv_of(A, {D[0] + 0.05, D[1] - 0.04, D[2] + 0.03}, uvA);
    uv_of(B, {D[0] - 0.04, D[1] + 0.05, D[2] - 0.02}, uvB);
    double uvA0[2] = {uvA[0], uvA[1]};
    EXPECT_EQ(ag_ssx_touch_newton(A, uvA, B, uvB, 1e-12, 1e-12, 0), 0);
    EXPECT_NE(uvA[0], uvA0[0]);  // the one step was taken
    // Boxes too small to reach the contact: every step is clamped.
    uv_of(A, {-D[0], D[1], D[2]}, uvA);
    uv_of(B, {2 * D[0] + D[0], 2 * D[1] - D[1], 2 * D[2] + D[2]}, uvB);
    double loA[2] = {uvA[0] - 1e-3, uvA[1] - 1e-3}, hiA[2] = {uvA[0] + 1e-3, uvA[1] + 1e-3};
    double loB[2] = {uvB[0] - 1e-3, uvB[1] - 1e-3}, hiB[2] = {uvB[0] + 1e-3, uvB[1] + 1e-3};
    EXPECT_EQ(ag_ssx_touch_iterate(A, loA, hiA, B, loB, hiB, 1e-12, 1e-12, 20, uvB, uvA), -1);
}

// One sphere stops answering after each count of evaluations short of what
// the iteration needs: the iteration fails at once, never comparing a
// frame left from the step before and calling the point converged.
TEST_F(SsxNewtonTest, AnEvaluationThatFailsEndsTheTouchingIteration)
{
    AG_SURFACE* A = sphere({0, 0, 0}, 1);
    AG_SURFACE* B = sphere({2 * D[0], 2 * D[1], 2 * D[2]}, 1);
    failing_surface::Budget budget;
    failing_surface::attach(B, &budget);
    own(budget.plain);
    double startA[2], startB[2];
    uv_of(A, {D[0] + 0.05, D[1] - 0.04, D[2] + 0.03}, startA);
    uv_of(B, {D[0] - 0.04, D[1] + 0.05, D[2] - 0.02}, startB);
    const auto run = [&](long left) {
        double uvA[2] = {startA[0], startA[1]}, uvB[2] = {startB[0], startB[1]};
        budget.left = left;
        budget.made = 0;
        return ag_ssx_touch_newton(A, uvA, B, uvB, 1e-12, 1e-12, 30);
    };
    ASSERT_GT(run(-1), 0);
    const long needed = budget.made;
    ASSERT_GT(needed, 2);
    for (long left = 0; left < needed; ++left)
        EXPECT_EQ(run(left), -3) << "answered " << left << " of " << needed;
    EXPECT_GT(run(needed), 0);
    budget.left = -1;
}

// The formulation that converges names what was found.
TEST_F(SsxNewtonTest, NearPointReportsTheFormulationThatConverged)
{
    AG_SURFACE* A = sphere({0, 0, 0}, 1);
    double loA[2], hiA[2], loB[2], hiB[2];
    struct Case {
        const char* what;
        V3 centreB;
        V3 startA, startB;
        int expect;
        V3 pointA;  // where A's point ends, when it matters
    } cases[] = {
        {"apart: stationary distance", {3 * D[0], 3 * D[1], 3 * D[2]}, {0.4, 0.45, 0.8}, {0.75, 0.9, 1.65}, 3, D},
        {"touching", {2 * D[0], 2 * D[1], 2 * D[2]}, {0.4, 0.45, 0.8}, {0.3, 0.5, 0.82}, 2, D},
    };
    for (const Case& c : cases) {
        AG_SURFACE* B = sphere(c.centreB, 1);
        double uvA[2], uvB[2];
        uv_of(A, c.startA, uvA);
        uv_of(B, c.startB, uvB);
        // A neighbourhood of the start on each sphere, inside its domain.
        for (int i = 0; i < 2; ++i) {
            loA[i] = uvA[i] - 0.5, hiA[i] = uvA[i] + 0.5;
            loB[i] = uvB[i] - 0.5, hiB[i] = uvB[i] + 0.5;
        }
        EXPECT_EQ(ag_ssx_near_point(A, loA, hiA, B, loB, hiB, 1e-9, 40, uvB, uvA), c.expect) << c.what;
        EXPECT_LT(dist(at(A, uvA), c.pointA), 1e-7) << c.what;
    }
    // Boxes far from any answer: every formulation runs into them twice.
    AG_SURFACE* B = sphere({3 * D[0], 3 * D[1], 3 * D[2]}, 1);
    double uvA[2], uvB[2];
    uv_of(A, {-D[0], D[1], D[2]}, uvA);
    uv_of(B, {3 * D[0] + 0.5, 3 * D[1] + 0.5, 3 * D[2] - 0.5}, uvB);
    for (int i = 0; i < 2; ++i) {
        loA[i] = uvA[i] - 1e-3, hiA[i] = uvA[i] + 1e-3;
        loB[i] = uvB[i] - 1e-3, hiB[i] = uvB[i] + 1e-3;
    }
    EXPECT_EQ(ag_ssx_near_point(A, loA, hiA, B, loB, hiB, 1e-9, 40, uvB, uvA), 0);
}

TEST_F(SsxNewtonTest, NearPointFindsACrossingOfTwoPlanes)
{
    AG_SURFACE* A = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AG_SURFACE* B = plane({0, 0.5, -0.5}, {1, 0, 0}, {0, 0, 1});  // the plane y = 0.5
    double lo[2] = {0, 0}, hi[2] = {1, 1};
    double uvA[2] = {0.3, 0.3}, uvB[2] = {0.6, 0.7};
    EXPECT_EQ(ag_ssx_near_point(A, lo, hi, B, lo, hi, 1e-9, 30, uvB, uvA), 1);
    V3 PA = at(A, uvA), PB = at(B, uvB);
    EXPECT_LT(dist(PA, PB), 1e-9);
    EXPECT_NEAR(PA[1], 0.5, 1e-9);
    // The crossing line runs at the domain's v = 0.5 of B... and at u = 0.3,
    // but only within 1e-5 of A's v = 1 edge: refused.
    AG_SURFACE* C = plane({0, 1 - 5e-6, -0.5}, {1, 0, 0}, {0, 0, 1});
    double uvA2[2] = {0.3, 0.9}, uvC[2] = {0.3, 0.6};
    EXPECT_EQ(ag_ssx_near_point(A, lo, hi, C, lo, hi, 1e-9, 30, uvC, uvA2), 0);
}

TEST_F(SsxNewtonTest, LineAlongTheNormalConvergesInTwoEvaluations)
{
    AG_SURFACE* A = sphere({0, 0, 0}, 1);
    AG_LSX_REC rec = {};
    rec.srf = A;
    uv_of(A, {0.6, 0.0, 0.8}, rec.uv);
    V3 P = at(A, rec.uv);
    double P0[3] = {2 * P[0], 2 * P[1], 2 * P[2]}, D[3] = {P[0], P[1], P[2]};
    EXPECT_EQ(ag_line_srf_newton(&rec, P0, D, 1e-10), 2);
    EXPECT_LT(dist({rec.point[0], rec.point[1], rec.point[2]}, P), 1e-12);
    EXPECT_NEAR(ag_v_dot(rec.normal, rec.normal, 3), 1, 1e-12);
}

TEST_F(SsxNewtonTest, SlantedLineConvergesOntoTheSurface)
{
    AG_SURFACE* A = sphere({0, 0, 0}, 1);
    double P0[3] = {0.2, -2, 0.3}, D[3] = {0.05, 1, 0.02};
    for (int variant = 0; variant < 2; ++variant) {
        AG_LSX_REC rec = {};
        rec.srf = A;
        uv_of(A, {0.25, -0.9, 0.35}, rec.uv);
        int r = variant ? ag_line_srf_newton_span(&rec, P0, D, 1e-10) : ag_line_srf_newton(&rec, P0, D, 1e-10);
        EXPECT_GT(r, 1) << variant;
        V3 S = at(A, rec.uv);
        EXPECT_NEAR(dist(S, {0, 0, 0}), 1, 1e-9);
        // S lies on the line.
        double w[3], c[3];
        ag_v_sub(S.data(), P0, w, 3);
        ag_v_cross(w, D, c);
        EXPECT_LT(std::sqrt(ag_v_dot(c, c, 3) / ag_v_dot(D, D, 3)), 1e-9) << variant;
    }
}

TEST_F(SsxNewtonTest, LineParallelToTheTangentPlaneStopsAtOnce)
{
    AG_SURFACE* A = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    double P0[3] = {0, 0, 1}, D[3] = {1, 1, 0};
    AG_LSX_REC rec = {};
    rec.srf = A;
    rec.uv[0] = rec.uv[1] = 0.5;
    EXPECT_EQ(ag_line_srf_newton(&rec, P0, D, 1e-10), -1);
    rec.uv[0] = rec.uv[1] = 0.5;
    EXPECT_EQ(ag_line_srf_newton_span(&rec, P0, D, 1e-10), 0);
    EXPECT_EQ(rec.uv[0], 0.5);
}

TEST_F(SsxNewtonTest, ABoxClampsTheLineSearch)
{
    AG_SURFACE* A = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    double P0[3] = {0.9, 0.9, 1}, D[3] = {0, 0, -1};
    AG_BOX* box = ag_box_new(2);
    box->min[0] = box->min[1] = 0;
    box->max[0] = box->max[1] = 0.5;
    AG_LSX_REC rec = {};
    rec.srf = A;
    rec.box = box;
    rec.uv[0] = rec.uv[1] = 0.1;
    EXPECT_EQ(ag_line_srf_newton(&rec, P0, D, 1e-10), 0);
    EXPECT_EQ(rec.uv[0], 0.5);
    EXPECT_EQ(rec.uv[1], 0.5);
    ag_box_free(&box, 2);
}

}  // namespace
