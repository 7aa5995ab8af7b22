// Zeros along a curve bracketed by spans: the guess's own span, its
// neighbours, the relaxed retry (wrapping on a closed curve, clamping on an
// open one), the curve's cursor kept; and the perpendicular foot on an
// edge's curve on its surface against a dense search.
#include <cmath>

#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using ZeroSpan = KernelTest;

// A 1D-looking polyline in the plane over [0, 3], three spans.
AG_CURVE* three_spans()
{
    const double pts[] = {0, 0, 1, 0, 2, 0, 3, 0};
    const double knots[] = {0, 1, 2, 3};
    int err = 0;
    return ag_crv_from_bs(ag_bs_build(1, 3, knots, 0, pts, 2, 0, &err));
}

// f(t) = z - t: its zero is z and t + f(t) lands on it.
long double toward(double t, void* data) { return *static_cast<double*>(data) - t; }

TEST_F(ZeroSpan, Brackets)
{
    AG_CURVE* crv = three_spans();
    crv->form = 0;
    struct Row {
        double guess, zero;
        int retry, found;
        double expect;
    } rows[] = {
        {1.25, 1.25, 0, 1, 1.25},  // already a zero
        {1.5, 1.2, 0, 1, 1.2},     // in the guess's span
        {0.5, 1.6, 0, 1, 1.6},     // in the next span
        {2.5, 1.4, 0, 1, 1.4},     // in the span before
        {0.5, 2.7, 0, 0, 0.5},     // two spans away: no bracket
        {0.5, 2.7, 1, 1, 2.7},     // found after the relaxed steps
        {1.5, 3.5, 1, 0, 3.0},     // beyond the open end: clamped there
    };
    for (const Row& r : rows) {
        double t = r.guess, z = r.zero;
        AG_SPLINE* cursor = crv->bs;
        AG_CNODE* node = crv->bs->node;
        EXPECT_EQ(ag_crv_zero_span(&t, toward, 1e-12, &z, crv, r.retry), r.found) << r.guess << " " << r.zero;
        EXPECT_NEAR(t, r.expect, 1e-10) << r.guess << " " << r.zero;
        EXPECT_EQ(crv->bs, cursor);
        EXPECT_EQ(crv->bs->node, node);
    }
    // Closed, the same steps wrap round instead: 1.5 + 2 = 3.5 -> 0.5.
    crv->form = 1;
    double t = 1.5, z = 3.5;
    EXPECT_EQ(ag_crv_zero_span(&t, toward, 1e-12, &z, crv, 1), 0);
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 3.0);
    ag_free(&crv);
}

TEST_F(ZeroSpan, PerpendicularFootOnCurveOnSurface)
{
    AG_FACE* face = topo_test::cylinder_face_with_hole();
    // The hole's top arc: u 0.3..0.45 at height 0.7 on the unit cylinder.
    AG_TEDGE* arc = face->ob->next->te0->next;
    for (double ang : {0.35, 0.4, 0.44}) {
        double a = 2 * M_PI * ang;
        double P[3] = {1.7 * std::cos(a), 1.7 * std::sin(a), 0.9};
        // The nearest point of the arc by dense search over its pedge.
        double d[2];
        ag_crv_get_domain(arc->pedge, d);
        double best = 1e300, best_s = d[0];
        for (int k = 0; k <= 20000; ++k) {
            double s = d[0] + (d[1] - d[0]) * k / 20000, uv[2], S[3];
            ag_eval_pt(s, arc->pedge, uv);
            ag_srf_eval_pt(uv[0], uv[1], face->srf, S);
            double dist = ag_v_dist(P, S, 3);
            if (dist < best)
                best = dist, best_s = s;
        }
        double t = 0.5 * (d[0] + d[1]), uv[2];
        ASSERT_EQ(ag_te_pcrv_closest(P, arc, &t, uv, 1), 1);
        EXPECT_NEAR(t, best_s, 2e-4);
        double S[3];
        ag_srf_eval_pt(uv[0], uv[1], face->srf, S);
        EXPECT_NEAR(ag_v_dist(P, S, 3), best, 1e-9);
        // The surface point lies in the direction of the query's angle.
        EXPECT_NEAR(std::atan2(S[1], S[0]), a > M_PI ? a - 2 * M_PI : a, 1e-9);
    }
    ag_free(&face);
}

}  // namespace
