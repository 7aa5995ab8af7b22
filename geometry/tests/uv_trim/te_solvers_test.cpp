// Newton solvers on trimming edges: two crossing and two skew edges, a
// point projected onto an arc (against a dense search) and beyond an
// edge's end, an arc's closest and tangent points on a plane, and a
// closest approach beyond the plane's u range; an edge that cannot be
// evaluated fails the solvers with one report.
#include <cmath>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace {

using TeSolvers = KernelTest;

struct Edge {
    AG_TEDGE* te;
    explicit Edge(AG_CURVE* crv) : te(ag_te_new(nullptr, nullptr, nullptr, crv, 0.0, 0, -1, 1, nullptr, 0.0, nullptr))
    {}
    ~Edge() { ag_te_release(&te); }
};

AG_CURVE* line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    const double a[3] = {x0, y0, z0}, b[3] = {x1, y1, z1};
    return topo_test::line(a, b, 3, 0, 1);
}

// The circle about c of radius r in the plane x-z, from its lowest point's
// left to its right: the arc from angle 200 to 340 degrees.
AG_CURVE* low_arc(double cx, double cy, double cz, double r)
{
    const double c[3] = {cx, cy, cz}, n[3] = {0, 1, 0};
    int status = 0;
    AG_CURVE* circle = ag_crv_from_bs(ag_bs_circle(c, r, n, 3, &status));
    double d[2];
    ag_crv_get_domain(circle, d);
    // Pick the parameters by the angle of the points.
    double lo = d[0], hi = d[1], best_lo = 1e9, best_hi = 1e9;
    for (int i = 0; i <= 3600; ++i) {
        double t = d[0] + (d[1] - d[0]) * i / 3600, P[3];
        ag_eval_pt(t, circle, P);
        double ang = std::atan2(P[2] - cz, P[0] - cx) * 180 / M_PI;
        if (ang < 0)
            ang += 360;
        if (std::fabs(ang - 200) < best_lo)
            best_lo = std::fabs(ang - 200), lo = t;
        if (std::fabs(ang - 340) < best_hi)
            best_hi = std::fabs(ang - 340), hi = t;
    }
    int err = 0;
    AG_CURVE* arc = ag_crv_extract(circle, std::fmin(lo, hi), std::fmax(lo, hi), &err);
    ag_free(&circle);
    return arc;
}

TEST_F(TeSolvers, EdgeEdgeClosest)
{
    Edge a(line(-1, 0, 0, 1, 0, 0)), b(line(0.3, -1, 0, 0.3, 1, 0));
    double t = 0.6, s = 0.4, PA[3], PB[3];
    int err = 0;
    ag_te_te_closest(a.te, b.te, &t, &s, PA, PB, &err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(t, 0.65, 1e-12);  // x = 0.3
    EXPECT_NEAR(s, 0.5, 1e-12);
    EXPECT_LT(ag_v_dist(PA, PB, 3), 1e-12);
    // Skew: a along x at z = 0, b along y at x = 0.3 moved up to z = 1.
    Edge b_up(line(0.3, -1, 1, 0.3, 1, 1));
    t = 0.2, s = 0.9;
    ag_te_te_closest(a.te, b_up.te, &t, &s, PA, PB, &err);
    EXPECT_NEAR(t, 0.65, 1e-10);
    EXPECT_NEAR(s, 0.5, 1e-10);
    EXPECT_NEAR(ag_v_dist(PA, PB, 3), 1.0, 1e-12);
}

TEST_F(TeSolvers, PointProjection)
{
    Edge arc(low_arc(0.5, 0.5, 1.5, 1.0));
    double d[2];
    ag_crv_get_domain(static_cast<AG_CURVE*>(arc.te->edge), d);
    const double P[3] = {0.8, 0.3, -0.2};
    double best = 1e300, best_t = 0;
    for (int i = 0; i <= 20000; ++i) {
        double t = d[0] + (d[1] - d[0]) * i / 20000, Q[3];
        ag_eval_pt(t, arc.te->edge, Q);
        if (ag_v_dist(P, Q, 3) < best)
            best = ag_v_dist(P, Q, 3), best_t = t;
    }
    double t = 0.5 * (d[0] + d[1]), C[3];
    int err = 0;
    EXPECT_EQ(ag_te_pt_project(P, arc.te, 20, d, &t, C, &err), 1);
    EXPECT_NEAR(t, best_t, 1e-4);
    // At least as near as the best sample, and not far from it.
    EXPECT_LE(ag_v_dist(P, C, 3), best + 1e-12);
    EXPECT_GT(ag_v_dist(P, C, 3), best - 1e-7);
    // Beyond the end of a line: pinned there.
    Edge l(line(0, 0, 0, 1, 0, 0));
    const double R[3] = {2, 1, 0}, range[2] = {0, 1};
    t = 0.5;
    EXPECT_EQ(ag_te_pt_project(R, l.te, 20, range, &t, C, &err), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(C[0], 1.0);
}

TEST_F(TeSolvers, EdgeSurfaceClosestAndTangent)
{
    AG_SURFACE* plane = uv_test::plane_srf(0, 1);  // z = 0, u = x, v = y
    Edge arc(low_arc(0.5, 0.5, 1.5, 1.0));         // lowest point (0.5, 0.5, 0.5)
    double d[2];
    ag_crv_get_domain(static_cast<AG_CURVE*>(arc.te->edge), d);
    const double ur[2] = {0, 1}, vr[2] = {0, 1};
    for (int tangent = 0; tangent < 2; ++tangent) {
        double t = d[0] + 0.3 * (d[1] - d[0]), u = 0.3, v = 0.6, C[3], S[3];
        int err = 0;
        int r = tangent ? ag_te_srf_tangent_pt(arc.te, plane, 30, d, ur, vr, &t, &u, &v, C, S, &err)
                        : ag_te_srf_closest(arc.te, plane, 30, d, ur, vr, &t, &u, &v, C, S, &err);
        EXPECT_EQ(r, 1) << tangent;
        EXPECT_NEAR(C[0], 0.5, 1e-9) << tangent;
        EXPECT_NEAR(C[2], 0.5, 1e-9) << tangent;
        EXPECT_NEAR(u, 0.5, 1e-9) << tangent;
        EXPECT_NEAR(v, 0.5, 1e-9) << tangent;
        EXPECT_NEAR(S[2], 0.0, 1e-12) << tangent;
    }
    // The same arc moved beyond the plane's u range (lowest point above
    // x = 2.5): the surface point is pinned on u = 1 and the edge point
    // re-projected from it, the arc point nearest (1, 0.5, 0).
    Edge far(low_arc(2.5, 0.5, 1.5, 1.0));
    ag_crv_get_domain(static_cast<AG_CURVE*>(far.te->edge), d);
    double t = 0.5 * (d[0] + d[1]), u = 0.5, v = 0.5, C[3], S[3];
    int err = 0;
    EXPECT_EQ(ag_te_srf_closest(far.te, plane, 50, d, ur, vr, &t, &u, &v, C, S, &err), -1);
    EXPECT_EQ(u, 1.0);
    EXPECT_NEAR(v, 0.5, 1e-9);
    EXPECT_NEAR(C[0], 2.5 - std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(C[2], 1.5 - std::sqrt(0.5), 1e-9);
    ag_free(&plane);
}

TEST_F(TeSolvers, UnreadableEdgeFails)
{
    Edge a(line(-1, 0, 0, 1, 0, 0)), b(line(0.3, -1, 0, 0.3, 1, 0));
    unreadable_spline::make_unreadable(static_cast<AG_CURVE*>(b.te->edge)->bs0);
    double t = 0.6, s = 0.4, PA[3], PB[3], Q[3] = {0.3, 0.2, 0}, C[3];
    int err = 0;
    {
        heard_errors::Recording heard;
        ag_te_te_closest(a.te, b.te, &t, &s, PA, PB, &err);
        EXPECT_EQ(err, 1);
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_TE_EVAL_ERR, 2}}));
    }
    heard_errors::Recording heard;
    const double range[2] = {0, 1};
    EXPECT_EQ(ag_te_pt_project(Q, b.te, 10, range, &s, C, &err), 0);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_TE_EVAL_ERR, 2}}));
}

}  // namespace
