// Closest points on surfaces by bounded descent: agreement with the global
// closest point on every surface kind, feet outside the rectangle ending on
// its edge or corner, points on the surface found by the grid, and the
// rectangle and knot-span questions the descent asks.
#include <cmath>
#include <random>

#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/projection/surface_kinds.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SrfClosestDescentTest : public OwningKernelTest {
protected:
    std::vector<AG_SURFACE*> surfaces()
    {
        std::vector<AG_SURFACE*> all = surface_kinds::six();
        for (AG_SURFACE* s : all)
            own(s);
        return all;
    }
};

double dist_at(AG_SURFACE* s, double u, double v, const double* p)
{
    double P[3];
    ag_eval_srf_pt(u, v, s, P);
    return std::sqrt(ag_v_dist2(P, p, 3));
}

}  // namespace

TEST_F(SrfClosestDescentTest, AgreesWithTheGlobalClosestPointOnEverySurfaceKind)
{
    std::mt19937 rng(3);
    // Feet away from the seams: the descent never leaves its rectangle, so
    // a foot just across a seam from the best grid point ends on the edge.
    std::uniform_real_distribution<double> unit(0.15, 0.85), off(-0.4, 0.4);
    for (AG_SURFACE* s : surfaces()) {
        double d[4];
        ASSERT_EQ(ag_domain(s, d), 0);
        for (int k = 0; k < 10; ++k) {
            double uv[2] = {d[0] + unit(rng) * (d[2] - d[0]), d[1] + unit(rng) * (d[3] - d[1])}, S[3], N[3], p[3];
            ag_srf_pt_normal_side(uv[0], uv[1], s, 1, S, N);
            ag_v_add_scaled(S, off(rng), N, p, 3);
            double g[2] = {0, 0};
            int status = 0;
            ASSERT_TRUE(ag_srf_closest_param(s, p, g, &status));
            double u = -1, v = -1, dist = -1;
            int r = ag_srf_closest_param_grid(s, d, p, 8, 8, &u, &v, &dist);
            EXPECT_EQ(r, 1) << "surface of degrees " << s->mu << " " << s->mv;
            EXPECT_NEAR(dist, dist_at(s, g[0], g[1], p), 1e-7);
            EXPECT_NEAR(dist, dist_at(s, u, v, p), 1e-12);
            EXPECT_GE(u, d[0]);
            EXPECT_LE(u, d[2]);
            EXPECT_GE(v, d[1]);
            EXPECT_LE(v, d[3]);
        }
    }
}

TEST_F(SrfClosestDescentTest, FeetOutsideTheRectangleEndOnItsBoundary)
{
    double o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 5, 5};
    AG_SURFACE* plane = own(ag_srf_plane_rect(o, a, b, rect));
    double d[4];
    ag_domain(plane, d);
    // The plane's parameters run over its domain; the sub-rectangle is the
    // middle fifth of it in each direction.
    auto at = [&](double x, double lo, double hi) { return lo + x * (hi - lo); };
    double box[4] = {at(0.2, d[0], d[2]), at(0.2, d[1], d[3]), at(0.4, d[0], d[2]), at(0.4, d[1], d[3])};
    double P[3];
    struct Case {
        double fu, fv;  // the foot's place in the domain
        double eu, ev;  // where it must end, in the domain
    } cases[] = {{0.6, 0.3, 0.4, 0.3}, {0.3, 0.1, 0.3, 0.2}, {0.7, 0.8, 0.4, 0.4}, {0.0, 0.0, 0.2, 0.2}};
    for (const Case& c : cases) {
        ag_eval_srf_pt(at(c.fu, d[0], d[2]), at(c.fv, d[1], d[3]), plane, P);
        double p[3] = {P[0], P[1], 1.0};
        for (int steps : {3, -1}) {
            double u = 0.5 * (box[0] + box[2]), v = 0.5 * (box[1] + box[3]), dist = -1;
            EXPECT_EQ(ag_srf_closest_param_from(plane, box, p, &u, &v, steps, &dist), 1);
            EXPECT_NEAR(u, at(c.eu, d[0], d[2]), 1e-7) << c.fu << " " << c.fv << " steps " << steps;
            EXPECT_NEAR(v, at(c.ev, d[1], d[3]), 1e-7) << c.fu << " " << c.fv << " steps " << steps;
            EXPECT_NEAR(dist, dist_at(plane, u, v, p), 1e-12);
        }
    }
}

TEST_F(SrfClosestDescentTest, PointOnTheSurfaceIsFoundByTheGrid)
{
    AG_SURFACE* s = surfaces()[5];
    double d[4], P[3];
    ag_domain(s, d);
    // A point of the 4 x 4 interior grid.
    double u0 = d[0] + 2 * (d[2] - d[0]) / 5, v0 = d[1] + 3 * (d[3] - d[1]) / 5;
    ag_eval_srf_pt(u0, v0, s, P);
    double u = 0, v = 0, dist = -1;
    EXPECT_EQ(ag_srf_closest_param_grid(s, d, P, 4, 4, &u, &v, &dist), 1);
    EXPECT_EQ(u, u0);
    EXPECT_EQ(v, v0);
    EXPECT_LT(dist, 1.5e-8);
    // Off the grid the descent reaches it.
    double Q[3];
    ag_eval_srf_pt(u0 + 0.137, v0 - 0.09, s, Q);
    EXPECT_EQ(ag_srf_closest_param_grid(s, d, Q, 4, 4, &u, &v, &dist), 1);
    EXPECT_LT(dist, 1e-7);
    EXPECT_NEAR(u, u0 + 0.137, 1e-6);
    EXPECT_NEAR(v, v0 - 0.09, 1e-6);
}

TEST_F(SrfClosestDescentTest, RectanglePositionsDirectionsAndClipping)
{
    const double box[4] = {0, 0, 2, 1};
    struct Locate {
        double u, v;
        int code;
    } places[] = {{1, 0.5, 0}, {1, 0, 1}, {2, 0.5, 2}, {1, 1, 3},          {0, 0.5, 4},      {2, 0, 5},
                  {2, 1, 6},   {0, 1, 7}, {0, 0, 8},   {2 + 1e-9, 0.5, 2}, {-1e-7, 0.5, -1}, {1, 1.1, -1}};
    for (const Locate& p : places)
        EXPECT_EQ(ag_uv_box_locate(box, p.u, p.v), p.code) << p.u << " " << p.v;
    EXPECT_TRUE(ag_uv_dir_leaves(2, 1, 0));
    EXPECT_FALSE(ag_uv_dir_leaves(2, -1, 0.5));
    EXPECT_TRUE(ag_uv_dir_leaves(8, 0, -1));
    EXPECT_FALSE(ag_uv_dir_leaves(0, 5, 5));
    EXPECT_TRUE(ag_uv_dir_leaves(-1, 0, 0));
    // Corners where the gradient points into the rectangle are stationary;
    // otherwise the direction runs along an edge.
    double du, dv;
    EXPECT_EQ(ag_uv_edge_dir(8, 1, 1, &du, &dv), 1);
    EXPECT_EQ(ag_uv_edge_dir(6, -1, -2, &du, &dv), 1);
    EXPECT_EQ(ag_uv_edge_dir(8, -1, 2, &du, &dv), 0);
    EXPECT_EQ(du, 1.0);
    EXPECT_EQ(dv, 0.0);
    EXPECT_EQ(ag_uv_edge_dir(2, 3, 0.5, &du, &dv), 0);
    EXPECT_EQ(du, 0.0);
    EXPECT_EQ(dv, -1.0);
    EXPECT_EQ(ag_uv_edge_dir(1, 1e-9, 4, &du, &dv), 1);
    // Clipping keeps the direction and stops at the boundary met first.
    du = 4, dv = 1;
    EXPECT_EQ(ag_uv_step_clip(box, 1, 0.5, &du, &dv), 0);
    EXPECT_DOUBLE_EQ(du, 1.0);
    EXPECT_DOUBLE_EQ(dv, 0.25);
    du = 0.5, dv = 0.1;
    EXPECT_EQ(ag_uv_step_clip(box, 1, 0.5, &du, &dv), 0);
    EXPECT_EQ(du, 0.5);  // fits
    du = 1, dv = 0;
    EXPECT_EQ(ag_uv_step_clip(box, 2 - 1e-9, 0.5, &du, &dv), -1);
    EXPECT_NEAR(du, 1e-9, 1e-15);
    du = 1, dv = 0;
    EXPECT_EQ(ag_uv_step_clip(box, 2, 0.5, &du, &dv), -2);
    EXPECT_EQ(du, 1.0);  // kept
    EXPECT_EQ(ag_uv_box_margin(box, 1, 0.5), 0);
    EXPECT_EQ(ag_uv_box_margin(box, 1e-9, 0.5), -1);
}

TEST_F(SrfClosestDescentTest, SpanBoxOnAKnotLineIsTheSpanTheDirectionPointsTo)
{
    AG_SURFACE* s = surfaces()[5];
    std::vector<double> ku = surface_test::knots(s, true);
    double d[4];
    ag_domain(s, d);
    // Distinct interior knots in u.
    std::vector<double> k;
    for (double x : ku)
        if (x > d[0] && x < d[2] && (k.empty() || x > k.back()))
            k.push_back(x);
    ASSERT_GE(k.size(), 2u);
    double span[4];
    ASSERT_EQ(ag_srf_span_box_at(s, k[0], d[1] + 1e-3, 1, 1, span), 0);
    EXPECT_EQ(span[0], k[0]);
    EXPECT_EQ(span[2], k[1]);
    EXPECT_EQ(span[1], d[1]);
    ASSERT_EQ(ag_srf_span_box_at(s, k[0], d[1] + 1e-3, -1, 1, span), 0);
    EXPECT_EQ(span[0], d[0]);
    EXPECT_EQ(span[2], k[0]);
    ASSERT_EQ(ag_srf_span_box_at(s, 0.5 * (k[0] + k[1]), d[3], 0, 1, span), 0);
    EXPECT_EQ(span[3], d[3]);
    EXPECT_LT(span[1], d[3]);
}
