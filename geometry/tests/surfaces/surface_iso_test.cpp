// Iso-parameter splines: they follow the surface at every fixed value and
// in every weight convention, copy the net at knots of full multiplicity,
// and refuse values beyond the domain's tolerance.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface_iso.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;
using surface_test::knots;
using surface_test::random_surface;

namespace {

class SurfaceIsoTest : public KernelTest {};

// Largest distance between the iso-curve at the fixed value x and the
// surface there, over n samples of the curve's domain.
double iso_deviation(AG_SURFACE* srf, AG_SPLINE* iso, int dir, double x, int n)
{
    // The samples cover only the curve's own domain, node0 to noden, and include both ends, so n
    // must be at least 2 or the division by n - 1 fails.
    double lo = *iso->node0->t, hi = *iso->noden->t;
    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = lo + (hi - lo) * i / (n - 1);
        double P[3], Q[3];
        ag_eval_pt(t, iso, P);
        if (dir == 0)
            ag_srf_eval_pt(x, t, srf, Q);
        else
            ag_srf_eval_pt(t, x, srf, Q);
        // The result is an absolute difference over the coordinates, not scaled by the size of the
        // surface as in sampled_difference_on.
        for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::fabs(P[k] - Q[k]));
    }
    return worst;
}

// Fixed values to try in one direction: the domain ends, every knot (some
// repeated) and the middle of every span.
std::vector<double> fixed_values(AG_SURFACE* srf, int dir)
{
    // Direction 0 fixes u, so the values to try come from the u knots and the resulting curve runs
    // in v; direction 1 is the reverse.
    std::vector<double> k = knots(srf, dir == 0), out;
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    double lo = dir == 0 ? u[0] : v[0], hi = dir == 0 ? u[1] : v[1];
    for (size_t i = 0; i < k.size(); ++i) {
        // The random surfaces have unclamped ends, so their outer knots lie outside the domain and
        // are skipped. With knots -1 0 1 1 2 3 and domain 0 to 2 the list becomes 0, 0.5, 1, 1,
        // 1.5, 2.
        if (k[i] >= lo && k[i] <= hi)
            out.push_back(k[i]);
        // A repeated knot makes a span of no length; the strict comparison drops its middle, which
        // would only be the knot again.
        if (i + 1 < k.size() && k[i] >= lo && k[i + 1] <= hi && k[i + 1] > k[i])
            out.push_back(0.5 * (k[i] + k[i + 1]));
    }
    return out;
}

TEST_F(SurfaceIsoTest, IsoCurvesFollowTheSurface)
{
    // The fixed seed gives the same surfaces on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // The degrees differ between u and v in most cases, so that a mix-up of the two directions
    // shows up in the degree, span and deviation checks. The three values of rat cover polynomial,
    // (x, w) and homogeneous points.
    struct Case {
        int mu, nu, mv, nv, rat;
    } cases[] = {{1, 3, 1, 2, 0},  {2, 4, 3, 3, 0}, {3, 5, 2, 4, 1},
                 {3, 4, 3, 3, -1}, {4, 3, 1, 2, 1}, {2, 1, 2, 1, -1}};
    for (const Case& c : cases) {
        AG_SURFACE* srf = random_surface(rng, c.mu, c.nu, c.mv, c.nv, c.rat);
        ASSERT_NE(srf, nullptr);
        for (int dir = 0; dir < 2; ++dir)
            for (double x : fixed_values(srf, dir)) {
                AG_SPLINE* iso = ag_srf_iso_bs(dir, x, srf, nullptr);
                ASSERT_NE(iso, nullptr) << c.mu << c.mv << " dir " << dir << " x " << x;
                // The curve takes its degree and spans from the direction that stays free: at a
                // fixed u these are mv and nv.
                EXPECT_EQ(iso->degree, dir == 0 ? c.mv : c.mu);
                EXPECT_EQ(iso->spans, dir == 0 ? c.nv : c.nu);
                EXPECT_EQ(iso->rat, c.rat);
                EXPECT_LT(iso_deviation(srf, iso, dir, x, 23), 1e-12) << c.mu << c.mv << " dir " << dir << " x " << x;
                ag_bs_release(&iso);
            }
        ag_srf_release(&srf);
    }
}

TEST_F(SurfaceIsoTest, GivenSplineIsReusedAndTheClassSlotAnswers)
{
    std::mt19937 rng(11);
    // Cubic with three spans in u but quadratic with four in v, so curves of the two directions
    // have different shapes; the refusal to write into iso further down depends on that.
    AG_SURFACE* srf = random_surface(rng, 3, 3, 2, 4, 1);
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    double x = 0.3 * u[0] + 0.7 * u[1];
    // The spline is first made at the start of the domain and then rewritten at x. Measuring the
    // deviation at x shows that its old points were really replaced.
    AG_SPLINE* iso = ag_srf_iso_bs_u(u[0], srf, nullptr);
    ASSERT_EQ(ag_srf_iso_bs_u(x, srf, iso), iso);
    EXPECT_LT(iso_deviation(srf, iso, 0, x, 17), 1e-12);

    // Direction 1 of the generic entry fixes u, any other v.
    AG_SPLINE* fixed_u = (AG_SPLINE*)ag_isocurve(srf, x, 1);
    ASSERT_NE(fixed_u, nullptr);
    EXPECT_LT(iso_deviation(srf, fixed_u, 0, x, 17), 1e-12);
    double y = 0.6 * v[0] + 0.4 * v[1];
    AG_SPLINE* fixed_v = (AG_SPLINE*)ag_isocurve(srf, y, 2);
    ASSERT_NE(fixed_v, nullptr);
    EXPECT_LT(iso_deviation(srf, fixed_v, 1, y, 17), 1e-12);

    // A spline of another shape is not written.
    EXPECT_EQ(ag_srf_iso_bs_v(y, srf, iso), nullptr);

    // The curve form wraps a single spline, reached through bs0, and is freed as a whole, so that
    // spline gets no release of its own.
    AG_CURVE* crv = ag_srf_iso_crv_v(y, srf, nullptr);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->nbs, 1);
    EXPECT_LT(iso_deviation(srf, crv->bs0, 1, y, 17), 1e-12);
    ag_free(&crv);
    ag_bs_release(&fixed_v);
    ag_bs_release(&fixed_u);
    ag_bs_release(&iso);
    ag_srf_release(&srf);
}

TEST_F(SurfaceIsoTest, FullMultiplicityKnotCopiesTheNetExactly)
{
    // Three spans of degree 3 give six control columns, and three copies of 1.5 raise that to
    // nine, numbered 0 to 8. The u knots are then 0 0 0 1 1.5 1.5 1.5 2 3 3 3; column i belongs to
    // knots i to i + 2, so column 4 has all three at 1.5 and lies on the surface.
    AG_SURFACE* srf = grid_surface(3, 3, 2, 2, [](int i, int j) { return std::sin(1.0 + i) * std::cos(0.3 * j); });
    ASSERT_EQ(ag_srf_insert_knot_u(1.5, 3, srf, 1e-10), 3);
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    // Column index of each fixed u: the ends and the inserted knot.
    struct Case {
        double x;
        int column;
    } cases[] = {{u[0], 0}, {1.5, 4}, {u[1], 8}, {u[0] - 5e-11, 0}, {1.5 + 5e-11, 4}};
    // The last two cases miss their knot by 5e-11 and must still give the very same column, as a
    // value within the tolerance counts as the knot itself.
    for (const Case& c : cases) {
        AG_SPLINE* iso = ag_srf_iso_bs_u(c.x, srf, nullptr);
        ASSERT_NE(iso, nullptr) << c.x;
        AG_SNODE* col = srf->node0;
        for (int i = 0; i < c.column; ++i)
            col = col->unext;
        AG_CNODE* d = iso->node0;
        // The column and the spline are walked in step, one control point per row. The comparison
        // is exact because the points should be copied; blending them could leave rounding errors.
        for (int j = 0; j < srf->nv + srf->mv; ++j, col = col->vnext, d = d->next)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(d->Pw[k], col->Pw[k]) << c.x << " row " << j;
        ag_bs_release(&iso);
    }
    ag_srf_release(&srf);
}

TEST_F(SurfaceIsoTest, ValuesBeyondTheDomainTolerance)
{
    AG_SURFACE* srf = grid_surface(2, 3, 3, 2);
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    // Together with the 5e-11 case below, these values place the tolerance between 5e-11 and 2e-10
    // outside the domain.
    for (double x : {u[0] - 2e-10, u[1] + 2e-10, u[1] + 1.0})
        EXPECT_EQ(ag_srf_iso_bs_u(x, srf, nullptr), nullptr) << x;
    for (double y : {v[0] - 2e-10, v[1] + 2e-10})
        EXPECT_EQ(ag_srf_iso_bs_v(y, srf, nullptr), nullptr) << y;
    EXPECT_EQ(ag_srf_iso_bs_u(0.5, nullptr, nullptr), nullptr);

    // Just inside the tolerance: the end's curve.
    AG_SPLINE* a = ag_srf_iso_bs_v(v[1] + 5e-11, srf, nullptr);
    AG_SPLINE* b = ag_srf_iso_bs_v(v[1], srf, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ag_bs_compare(a, b), 0);
    ag_bs_release(&a);
    ag_bs_release(&b);
    ag_srf_release(&srf);
}

TEST_F(SurfaceIsoTest, ClosedDirectionWrapsTheValue)
{
    AG_SURFACE* srf = grid_surface(2, 4, 2, 2);
    double u[2], v[2];
    ag_srf_domain(srf, u, v);
    // The grid is not closed in space; the form flag alone makes the call wrap its value. Here u
    // runs from 0 to 4, so x is 1.2 and the value asked for, 9.2, comes back to 1.2 after two
    // periods.
    srf->formu = 1;
    double L = u[1] - u[0], x = u[0] + 0.3 * L;
    AG_SPLINE* beyond = ag_srf_iso_bs_u(x + 2 * L, srf, nullptr);
    ASSERT_NE(beyond, nullptr);
    EXPECT_LT(iso_deviation(srf, beyond, 0, x, 9), 1e-12);
    ag_bs_release(&beyond);
    ag_srf_release(&srf);
}

// Edge k at its own parameter t against the surface's border point there.
TEST_F(SurfaceIsoTest, EdgesRunCounterClockwiseOverTheirDomains)
{
    std::mt19937 rng(3);
    AG_SURFACE* unclamped = random_surface(rng, 2, 3, 3, 2, 1);
    AG_SURFACE* clamped = grid_surface(3, 2, 2, 3);
    ag_srf_reparam_u(clamped, 0.0, 2.0);
    // One surface is rational with unclamped ends and the other polynomial and clamped, so the
    // edges must be right in both situations.
    for (AG_SURFACE* srf : {unclamped, clamped}) {
        double u[2], v[2];
        ag_srf_domain(srf, u, v);
        for (int edge = 0; edge < 4; ++edge) {
            AG_SPLINE* bs = ag_srf_edge_bs(srf, edge);
            ASSERT_NE(bs, nullptr) << edge;
            bool along_u = edge % 2 == 0;
            const double* d = along_u ? u : v;
            EXPECT_DOUBLE_EQ(*bs->node0->t, d[0]) << edge;
            EXPECT_DOUBLE_EQ(*bs->noden->t, d[1]) << edge;
            for (int i = 0; i <= 8; ++i) {
                // Edges 2 and 3 run against the surface's parameter but keep its domain, so their
                // parameter is mirrored. On a domain of 0 to 2, t = 0.5 on edge 2 is compared with
                // the surface at u = 1.5 on the top side.
                double t = d[0] + (d[1] - d[0]) * i / 8, back = d[0] + d[1] - t;
                double uv[4][2] = {{t, v[0]}, {u[1], t}, {back, v[1]}, {u[0], back}};
                double P[3], Q[3];
                ag_eval_pt(t, bs, P);
                ag_srf_eval_pt(uv[edge][0], uv[edge][1], srf, Q);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(P[k], Q[k], 1e-12) << "edge " << edge << " t " << t;
            }
            ag_bs_release(&bs);
        }
        AG_CURVE* all = ag_srf_edges_crv(srf);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->nbs, 4);
        ag_free(&all);
    }
    EXPECT_EQ(ag_srf_edge_bs(clamped, 4), nullptr);
    EXPECT_EQ(ag_srf_edge_bs(nullptr, 0), nullptr);
    ag_srf_release(&clamped);
    ag_srf_release(&unclamped);
}

TEST_F(SurfaceIsoTest, EdgeShapesAndCollapsedEdges)
{
    AG_SURFACE* bilinear = grid_surface(1, 2, 2, 1);
    AG_SPLINE* line = ag_srf_edge_bs(bilinear, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->ctype, AG_LINE);
    AG_SPLINE* side = ag_srf_edge_bs(bilinear, 1);
    EXPECT_NE(side->ctype, AG_CIRCLE);
    // Only the surface type changes here, not the points, yet the same edge is now reported as a
    // circle: the curve type follows the surface type.
    bilinear->stype = AG_SRF_CYLINDER;
    AG_SPLINE* arc = ag_srf_edge_bs(bilinear, 1);
    EXPECT_EQ(arc->ctype, AG_CIRCLE);
    // A left column of one point collapses.
    for (AG_SNODE* nd = bilinear->node0; nd; nd = nd->vnext)
        if (nd->Pw)
            nd->Pw[0] = nd->Pw[1] = nd->Pw[2] = 0.0;
    // An edge whose control points all coincide gives no spline, and the joined boundary leaves it
    // out, hence three pieces instead of four.
    EXPECT_EQ(ag_srf_edge_bs(bilinear, 3), nullptr);
    AG_CURVE* rest = ag_srf_edges_crv(bilinear);
    EXPECT_EQ(rest->nbs, 3);
    ag_free(&rest);
    ag_bs_release(&arc);
    ag_bs_release(&side);
    ag_bs_release(&line);
    ag_srf_release(&bilinear);
}

TEST_F(SurfaceIsoTest, ParameterRectangleEdges)
{
    AG_SURFACE* srf = grid_surface(2, 2, 2, 3);
    ag_srf_reparam_u(srf, 0.0, 1.0);
    ag_srf_reparam_v(srf, 0.0, 1.0);
    AG_CURVE* loop = ag_srf_uv_edges_crv(srf);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->nbs, 4);
    // The first corner is repeated at the end so that edge e always runs from corner e to corner e
    // + 1, including the last one, which closes the loop.
    const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    AG_SPLINE* bs = loop->bs0;
    for (int e = 0; e < 4; ++e, bs = bs->next) {
        EXPECT_EQ(bs->degree, 1);
        EXPECT_EQ(bs->ctype, AG_LINE);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(bs->node0->Pw[k], corners[e][k]) << e;
            EXPECT_EQ(bs->noden->Pw[k], corners[e + 1][k]) << e;
        }
    }
    ag_free(&loop);
    EXPECT_EQ(ag_srf_uv_edge_bs(nullptr, 0), nullptr);
    ag_srf_release(&srf);
}

// The draw hook receives nothing but a count and points, so the recorder and the test share this
// list. It outlives a single test and has to be cleared before drawing.
std::vector<std::vector<double>>& drawn()
{
    static std::vector<std::vector<double>> calls;
    return calls;
}

// Each call: the first and last homogeneous point handed over.
int record_draw(int n, double** points)
{
    drawn().push_back({points[0][0], points[0][1], points[0][2], points[n - 1][0], points[n - 1][1], points[n - 1][2]});
    return 0;
}

TEST_F(SurfaceIsoTest, TheSurfaceDrawsItsKnotLinesThenItsBoundary)
{
    // Quadratic in u over two spans (knot line u = 1), linear in v.
    AG_SURFACE* s = grid_surface(2, 2, 1, 1);
    EXPECT_EQ(ag_draw(s), -1) << "no draw hook";
    drawn().clear();
    ag_set_draw_fn(record_draw);
    EXPECT_EQ(ag_draw(s), 0);
    // The hook is global, so it is taken out before the first assertion that could end the test
    // early and leave it set for others.
    ag_set_draw_fn(nullptr);
    // u = 1 (one span in v), then u = 0, v = 0 (two spans), u = 2, v = 1.
    ASSERT_EQ(drawn().size(), 7u);
    double P[3], Q[3];
    ag_srf_eval_pt(1.0, 0.0, s, P);
    ag_srf_eval_pt(1.0, 1.0, s, Q);
    EXPECT_EQ(drawn()[0], (std::vector<double>{P[0], P[1], P[2], Q[0], Q[1], Q[2]}));
    // The calls are numbered in drawing order: 0 is the knot line, 1 is u = 0, 2 and 3 are v = 0,
    // 4 is u = 2, and 5 and 6 are v = 1. Slots 0 to 2 hold a call's first point and 3 to 5 its
    // last.
    EXPECT_EQ(drawn()[1][0], 0.0);
    EXPECT_EQ(drawn()[4][0], 3.0) << "the last control column of u = 2";
    EXPECT_EQ(drawn()[6][4], 1.0) << "the top edge last";
    ag_free(&s);
}

}  // namespace
