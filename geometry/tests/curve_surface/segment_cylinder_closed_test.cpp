// Straight segments through a cylinder are answered from the segment's
// quadratic when the case is clear, and by the span route (polynomial roots,
// knot iso-curves, the segment's ends) otherwise. Both must give the same
// points with the same codes: random segments through the cylinder and
// segments built to be unclear (near a ruling or an end circle, grazing,
// ending on the surface, along the axis) are run both ways.
#include <cmath>
#include <random>
#include <string>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/tests/curve_surface/curve_surface_helpers.h"

using namespace xcs_test;

namespace {

class SegmentCylinderClosed : public CurveSurfaceTest {
protected:
    void SetUp() override
    {
        CurveSurfaceTest::SetUp();
        const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2};
        int code = 0;
        cyl = own(ag_srf_cylinder(p, q, 1.0, &code));
        ASSERT_NE(cyl, nullptr);
    }
    // The span route alone on the segment's one span, finished as the entry
    // finishes a curve.
    AG_XCS_HEADER* span_route(AG_CURVE* seg)
    {
        AG_XCS_HEADER* h = ag_xcs_header_new(seg, cyl, 1e-6, nullptr);
        AG_SPLINE* bs = seg->bs0;
        bs->node = bs->node0;
        AG_SPLINE* span = ag_bs_span_bezier(bs, nullptr);
        EXPECT_NE(span, nullptr);
        int err = -1;
        ag_x_bez_srf_special(span, h, &err);
        EXPECT_EQ(err, 0);
        ag_bs_release(&span);
        ag_xcs_mark_curve_ends(h);
        return h;
    }
    // 1 when the closed form answered the segment.
    int clear(AG_CURVE* seg)
    {
        AG_XCS_HEADER* h = ag_xcs_header_new(seg, cyl, 1e-6, nullptr);
        double roots[8], stat[8];
        int nr = 0, ns = 0, on[8];
        AG_XCS_SIDE_DISTS dists;
        int r = ag_xcs_segment_cyl_clear(seg->bs0, h, roots, &nr, on, stat, &ns, &dists);
        ag_xcs_header_free(&h);
        return r;
    }
    void expect_same(AG_CURVE* seg, const std::string& what)
    {
        auto ours = intersect(seg, cyl);
        AG_XCS_HEADER* ref = span_route(seg);
        auto theirs = points(ref);
        ASSERT_EQ(ours.size(), theirs.size()) << what;
        for (size_t i = 0; i < ours.size(); ++i) {
            const AG_CSXD *a = ours[i], *b = theirs[i];
            EXPECT_NEAR(a->t, b->t, 1e-12) << what << " point " << i;
            EXPECT_NEAR(a->uv[0], b->uv[0], 1e-12) << what << " point " << i;
            EXPECT_NEAR(a->uv[1], b->uv[1], 1e-12) << what << " point " << i;
            EXPECT_LT(ag_v_dist(a->C, b->C, 3), 1e-12) << what << " point " << i;
            EXPECT_LT(ag_v_dist(a->S, b->S, 3), 1e-12) << what << " point " << i;
            EXPECT_EQ(a->from, b->from) << what << " point " << i;
            EXPECT_EQ(a->to, b->to) << what << " point " << i;
            EXPECT_EQ(a->at_u_knot, b->at_u_knot) << what << " point " << i;
            EXPECT_EQ(a->at_v_knot, b->at_v_knot) << what << " point " << i;
            EXPECT_EQ(a->at_t_knot, b->at_t_knot) << what << " point " << i;
            EXPECT_EQ(a->parallel, b->parallel) << what << " point " << i;
            EXPECT_EQ(a->md_C_to_su, b->md_C_to_su) << what << " point " << i;
            EXPECT_EQ(a->md_C_to_sv, b->md_C_to_sv) << what << " point " << i;
        }
        ag_xcs_header_free(&ref);
    }
    AG_SURFACE* cyl = nullptr;
};

// The point of the cylinder at angle a (radians from +x) and height z.
V3 on_cyl(double a, double z, double r = 1.0) { return {r * std::cos(a), r * std::sin(a), z}; }

TEST_F(SegmentCylinderClosed, ClearAndUnclearSegmentsGiveTheSpanRoutesPoints)
{
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int answered = 0;
    for (int i = 0; i < 200; ++i) {
        // Through a point inside, at most 0.3 off the cross-section in
        // slope, ends outside.
        double X[3] = {0.6 * u(rng), 0.6 * u(rng), 1.2 * u(rng)}, d[3] = {u(rng), u(rng), 0.3 * u(rng)};
        if (std::hypot(d[0], d[1]) < 0.5)
            d[0] = 1.0;
        ag_v_unit(d, 3);
        double P[3], Q[3];
        ag_v_add_scaled(X, -3.0, d, P, 3);
        ag_v_add_scaled(X, 3.0, d, Q, 3);
        AG_CURVE* seg = line({P[0], P[1], P[2]}, {Q[0], Q[1], Q[2]});
        answered += clear(seg);
        expect_same(seg, "random segment " + std::to_string(i));
    }
    // Nearly every random segment is a clear case.
    EXPECT_GT(answered, 150);

    struct Row {
        const char* what;
        V3 P, Q;
        int clear;
    } rows[] = {
        {"across the middle", {-3, 0.2, 0.1}, {3, 0.3, -0.2}, 1},
        {"through the seam ruling", {-3, 0, 0.5}, {3, 0, 0.5}, 0},
        {"just beside the seam ruling", {-3, 1e-5, 0.5}, {3, 1e-5, 0.5}, 0},
        // Nearer a ruling than the reach of the smallest sine allowed, but
        // square on, so beyond the reach at this sine.
        {"a little beside the seam ruling", {-3, 0.015, 0.5}, {3, 0.015, 0.5}, 1},
        {"a little below the top circle", {-3, 0.3, 1.99}, {3, 0.3, 1.99}, 1},
        {"rising through the top circle", {-3, 0.3, 1.0}, {3, 0.3, 3.0}, 1},
        {"just below the top circle", {-3, 0.3, 2 - 1e-6}, {3, 0.3, 2 - 1e-6}, 0},
        {"ending on the surface", {-3, 0.3, 0.4}, on_cyl(0.7, 0.4), 0},
        {"ending just inside", {-3, 0.3, 0.4}, on_cyl(0.7, 0.4, 1.0 - 1e-7), 0},
        {"touching", {-3, 1, 0.4}, {3, 1, 0.4}, 0},
        {"grazing", {-3, 1 - 1e-6, 0.4}, {3, 1 - 1e-6, 0.4}, 0},
        {"missing", {-3, 1.5, 0.4}, {3, 1.5, 0.4}, 1},
        {"inside", {-0.5, 0.1, 0.4}, {0.5, 0.2, -0.4}, 1},
        {"along the axis", {0.2, 0.1, -3}, {0.2, 0.1, 3}, 0},
        {"steep, inside through both end discs", {-0.5, 0.0, -3}, {0.5, 0.3, 3}, 1},
        {"just above the bottom circle", {-3, 0.2, -2 + 1e-5}, {3, 0.3, -2 + 1e-5}, 0},
        {"crossing below the domain", {-3, 0.2, -2.5}, {3, 0.3, -2.4}, 1},
        // Answered before the boxes are asked: they would rule these out.
        {"far beside the surface's box", {-3, 5, 0.4}, {3, 5.5, 0.1}, 1},
        {"far above the surface's box", {-3, 0.2, 6}, {3, 0.3, 6.5}, 1},
    };
    for (const Row& r : rows) {
        AG_CURVE* seg = line(r.P, r.Q);
        EXPECT_EQ(clear(seg), r.clear) << r.what;
        expect_same(seg, r.what);
    }
}

// A partial cylinder: the rulings at its edges are knot iso-curves too, so
// a segment crossing near one is left to the span route, one crossing well
// inside the angular range is answered, and one crossing outside it gives
// no point either way.
TEST_F(SegmentCylinderClosed, APartialCylindersEdgeRulingsAreRespected)
{
    // Half of the upright cylinder, y >= 0, revolved as the cylinder maker
    // revolves the whole and typed as it types it.
    const double o[3] = {0, 0, -2}, a[3] = {0, 0, 1}, s[3] = {1, 0, -2}, e[3] = {1, 0, 2};
    AG_SPLINE* profile = ag_bs_line(s, e, 3);
    ASSERT_NE(profile, nullptr);
    int code = 0;
    AG_SURFACE* half = ag_srf_revolve_arc(profile, o, a, 0.0, M_PI, 1, 0.0, &code);
    ag_bs_free((void**)&profile);
    ASSERT_NE(half, nullptr);
    half->stype = AG_SRF_CYLINDER;
    cyl = own(half);
    AG_CLOSED_SRF cs;
    ASSERT_TRUE(ag_closed_srf_of(cyl, &cs));
    ASSERT_FALSE(cs.full_turn);
    struct Row {
        const char* what;
        V3 P, Q;
        int clear;
    } rows[] = {
        {"well inside the range", {-3, 0.5, 0.2}, {3, 0.6, 0.3}, 1},
        {"near the edge ruling at angle pi", {-3, 1e-6, 0.2}, {0, 1e-6, 0.2}, 0},
        {"beyond the range", {-3, -0.5, 0.2}, {3, -0.6, 0.3}, 1},
    };
    for (const Row& r : rows) {
        AG_CURVE* seg = line(r.P, r.Q);
        EXPECT_EQ(clear(seg), r.clear) << r.what;
        expect_same(seg, r.what);
    }
}

// Tilted cylinders of several radii against segments through points just
// off the surface (from 1e-9 to 1e-3 of the radius, in or out), a third of
// them ending there: most are answered in closed form, and every one gives
// the span route's points.
TEST_F(SegmentCylinderClosed, SegmentsThroughPointsNearTiltedCylindersGiveTheSpanRoutesPoints)
{
    std::mt19937 rng(31337);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int answered = 0, total = 0;
    for (int c = 0; c < 10; ++c) {
        double ax[3] = {0.5 * u(rng), 0.5 * u(rng), 1.0};
        ag_v_unit(ax, 3);
        const double r = 0.3 + (u(rng) + 1);
        const double p[3] = {-2 * ax[0], -2 * ax[1], -2 * ax[2]}, q[3] = {2 * ax[0], 2 * ax[1], 2 * ax[2]};
        int code = 0;
        cyl = own(ag_srf_cylinder(p, q, r, &code));
        ASSERT_NE(cyl, nullptr);
        double e0[3], e1[3], e2[3];
        ag_v_ortho_frame(ax, e0, e1, e2);
        for (int i = 0; i < 150; ++i) {
            const double th = 3.2 * u(rng), z = 2.2 * u(rng);
            const double rr = r * (1 + std::pow(10.0, -3 - 6 * (u(rng) + 1) / 2) * u(rng));
            double X[3], d[3] = {u(rng), u(rng), u(rng)};
            for (int k = 0; k < 3; ++k)
                X[k] = rr * (std::cos(th) * e1[k] + std::sin(th) * e2[k]) + z * ax[k];
            ag_v_unit(d, 3);
            const double back = i % 3 == 0 ? 0.0 : 0.2 + 1.5 * (u(rng) + 1), ahead = 0.2 + 1.5 * (u(rng) + 1);
            double P[3], Q[3];
            ag_v_add_scaled(X, -back, d, P, 3);
            ag_v_add_scaled(X, ahead, d, Q, 3);
            AG_CURVE* seg = line({P[0], P[1], P[2]}, {Q[0], Q[1], Q[2]});
            answered += clear(seg);
            ++total;
            expect_same(seg, "cylinder " + std::to_string(c) + ", segment " + std::to_string(i));
        }
    }
    EXPECT_GT(answered, total / 2);
    EXPECT_LT(answered, total);
}

}  // namespace
