// Span lookup, evaluation entries and normals: list orders, one-sided
// spans at knot lines, weights too small to divide by, no heap use, and
// exact rational sphere, cylinder and torus nets.
#include <cmath>
#include <vector>

#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;

namespace {

const double s2 = std::sqrt(0.5);

// The quadratic rational full circle: nine points, four quarter arcs.
const double circle[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
const double circle_w[9] = {1, s2, 1, s2, 1, s2, 1, s2, 1};
const double circle_knots[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};

// A surface of revolution about z of a rational profile in (rho, z): the
// profile's points and weights along v, its kernel knots and degree.
AG_SURFACE* revolve(const std::vector<double>& rho, const std::vector<double>& z, const std::vector<double>& w,
                    const std::vector<double>& vknots, int mv)
{
    std::vector<double> pts;
    for (size_t j = 0; j < rho.size(); ++j)
        for (int i = 0; i < 9; ++i)
            pts.insert(pts.end(), {rho[j] * circle[i][0], rho[j] * circle[i][1], z[j], circle_w[i] * w[j]});
    int nv = (int)vknots.size() - 2 * mv + 1;
    int err = 0;
    return ag_srf_build(2, 7, circle_knots, mv, nv, vknots.data(), 0, 0, pts.data(), 3, 1, &err);
}

AG_SURFACE* sphere(double r)
{
    return revolve({0, r, r, r, 0}, {-r, -r, 0, r, r}, {1, s2, 1, s2, 1}, {0, 0, 1, 1, 2, 2}, 2);
}

AG_SURFACE* cylinder(double r, double h) { return revolve({r, r}, {0, h}, {1, 1}, {0, 1}, 1); }

AG_SURFACE* torus(double R, double r)
{
    std::vector<double> rho, z, w;
    for (int i = 0; i < 9; ++i) {
        rho.push_back(R + r * circle[i][0]);
        z.push_back(r * circle[i][1]);
        w.push_back(circle_w[i]);
    }
    return revolve(rho, z, w, std::vector<double>(circle_knots, circle_knots + 10), 2);
}

double dist(const double* a, const double* b) { return std::sqrt(ag_v_dist2(a, b, 3)); }

// |N - sN'| for the sign s that fits.
double unit_gap(const double* N, const double* ref)
{
    double s = ag_v_dot(N, ref, 3) < 0 ? -1.0 : 1.0;
    double d[3] = {N[0] - s * ref[0], N[1] - s * ref[1], N[2] - s * ref[2]};
    return ag_v_len(d, 3);
}

}  // namespace

class SurfaceEvalTest : public KernelTest {};

TEST_F(SurfaceEvalTest, ListOrdersFollowTheRequest)
{
    AG_SURFACE* s = grid_surface(3, 2, 3, 2, [](int i, int j) { return 0.3 * i * i - 0.2 * j * i * j + 0.1 * j; });
    double t[10][3];
    double* all[10];
    for (int i = 0; i < 10; ++i)
        all[i] = t[i];
    ASSERT_EQ(ag_srf_eval_quadrant(0.7, 1.3, s, 1, 3, all), 0);
    // Total order: S; Su, Sv; Suu, Suv, Svv; ...
    struct Case {
        int du, dv;
        std::vector<int> total;  // which total-order entries the list holds
    };
    const Case cases[] = {{1, 2, {0, 1, 2, 4, 5}}, {2, 1, {0, 1, 3, 2, 4}}, {2, 2, {0, 1, 3, 2, 4, 5}}};
    for (const Case& c : cases) {
        double out[6][3] = {};
        double* list[6] = {out[0], out[1], out[2], out[3], out[4], out[5]};
        ASSERT_EQ(ag_srf_eval_list(0.7, 1.3, c.du, c.dv, s, list), 0);
        for (size_t k = 0; k < c.total.size(); ++k)
            for (int x = 0; x < 3; ++x)
                EXPECT_NEAR(out[k][x], t[c.total[k]][x], 1e-12) << c.du << c.dv << " entry " << k;
    }
    // A null entry is skipped, the others are still written.
    double S[3] = {}, Sv[3] = {};
    double* list[3] = {S, nullptr, Sv};
    ASSERT_EQ(ag_srf_eval_list(0.7, 1.3, 1, 1, s, list), 0);
    EXPECT_NEAR(Sv[2], t[2][2], 1e-12);
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, NodeGridsTakeTheEntriesTheyHold)
{
    AG_SURFACE* s = grid_surface(3, 2, 3, 2, [](int i, int j) { return 0.3 * i * i - 0.2 * j * i * j + 0.1 * j; });
    double t[6][3];
    double* all[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
    ASSERT_EQ(ag_srf_eval_quadrant(0.7, 1.3, s, 1, 2, all), 0);
    // A (2, 2) triangle of nodes, row l along vnext, column k along unext;
    // then the same with row 1 cut to one node.
    for (bool short_row : {false, true}) {
        AG_SNODE g[3][3] = {};
        double pw[3][3][3];
        for (int l = 0; l < 3; ++l)
            for (int k = 0; k < 3; ++k) {
                g[l][k].Pw = pw[l][k];
                pw[l][k][0] = pw[l][k][1] = pw[l][k][2] = -7.0;
                if (k < 2 && !(short_row && l == 1))
                    g[l][k].unext = &g[l][k + 1];
                if (l < 2)
                    g[l][k].vnext = &g[l + 1][k];
            }
        ASSERT_EQ(ag_srf_eval_derivs(0.7, 1.3, 2, 2, s, &g[0][0]), 1);
        for (int l = 0; l <= 2; ++l)
            for (int k = 0; k + l <= 2; ++k) {
                double expected = short_row && l == 1 && k == 1 ? -7.0 : t[(k + l) * (k + l + 1) / 2 + l][2];
                EXPECT_NEAR(pw[l][k][2], expected, 1e-12) << "k " << k << " l " << l << (short_row ? " short" : "");
            }
        EXPECT_EQ(pw[2][2][0], -7.0);  // outside the table
    }
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, OrdersAboveTheDegreeVanishOnPolynomials)
{
    AG_SURFACE* s = grid_surface(1, 2, 2, 1);
    double t[10][3];
    double* out[10];
    for (int i = 0; i < 10; ++i)
        out[i] = t[i];
    ASSERT_EQ(ag_srf_eval_quadrant(0.4, 0.6, s, 1, 3, out), 0);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(t[3][x], 0.0);  // Suu of a linear u direction
        EXPECT_EQ(t[6][x], 0.0);  // Suuu
        EXPECT_EQ(t[9][x], 0.0);  // Svvv of a quadratic v direction
    }
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, SpanLookupAtAndBeyondTheDomainEnds)
{
    AG_SURFACE* s = grid_surface(2, 3, 2, 2);
    EXPECT_EQ(ag_srf_find_span(3.0, 1.0, s), 1);
    EXPECT_EQ(*s->node->u, 2.0);
    EXPECT_EQ(ag_srf_find_span(3.5, 1.0, s), 0);
    EXPECT_EQ(*s->node->u, 2.0);
    EXPECT_EQ(*s->node->unext->u, 3.0);
    EXPECT_EQ(ag_srf_find_span(-0.5, 0.5, s), 0);
    EXPECT_EQ(s->node, s->node0);
    // One-sided: below the domain start there is no span.
    EXPECT_EQ(ag_srf_find_span_side(0.0, 0.5, -1.0, 1.0, s), 0);
    // At an interior knot from below: the span to the left.
    EXPECT_EQ(ag_srf_find_span_side(2.0, 0.5, -1.0, 1.0, s), 1);
    EXPECT_EQ(*s->node->u, 1.0);
    EXPECT_EQ(ag_srf_find_span_side(2.0, 0.5, 1.0, 1.0, s), 1);
    EXPECT_EQ(*s->node->u, 2.0);
    ag_free(&s);
}

// A cached node among the knot-only nodes left of and below node0 (where
// an edit may leave it) is no place for a span search to start: the
// evaluation is the same from every such node.
TEST_F(SurfaceEvalTest, SpanSearchesFromKnotOnlyNodesFindTheSpan)
{
    std::mt19937 rng(126);
    AG_SURFACE* s = surface_test::random_surface(rng, 3, 3, 3, 3, 0);
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    std::vector<AG_SNODE*> starts;
    for (AG_SNODE* nd = ag_srf_corner(s); nd; nd = nd->unext)
        starts.push_back(nd);
    for (AG_SNODE* nd = ag_srf_corner(s); nd; nd = nd->vnext)
        starts.push_back(nd);
    for (AG_SNODE* start : starts)
        for (double f : {0.0, 0.3, 1.0})
            for (double g : {0.0, 0.6, 1.0}) {
                double x = u[0] + f * (u[1] - u[0]), y = v[0] + g * (v[1] - v[0]), P[3], Q[3];
                s->node = s->node0;
                ag_srf_eval_pt(x, y, s, P);
                s->node = start;
                ASSERT_GE(ag_srf_eval_pt(x, y, s, Q), 0);
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(P[k], Q[k]);
            }
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, WrapMapsClosedDirectionsIntoTheDomain)
{
    AG_SURFACE* s = cylinder(2.0, 1.0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->formu, 1);
    double u = 4.0, v = 0.5;
    AG_SNODE* nd = ag_srf_find_span_wrap(s, &u, &v);
    EXPECT_EQ(u, 0.0);
    ASSERT_NE(nd, nullptr);
    EXPECT_EQ(*nd->u, 0.0);
    u = -1.0;
    nd = ag_srf_find_span_wrap(s, &u, &v);
    EXPECT_EQ(u, 3.0);
    EXPECT_EQ(*nd->u, 3.0);
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, QuadrantsPickTheSpanOnTheirSide)
{
    // A crease along u = 1: the two sides have different Su.
    const double uk[] = {0, 0, 1, 1, 2, 2};
    std::vector<double> pts;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 5; ++i)
            pts.insert(pts.end(), {double(i), double(j), i == 2 ? 1.0 : 0.0});
    int err = 0;
    AG_SURFACE* s = ag_srf_build(2, 3, uk, 1, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
    ASSERT_NE(s, nullptr);
    double P[3], Su_right[3], Su_left[3], Sv[3];
    double* right[3] = {P, Su_right, Sv};
    double* left[3] = {P, Su_left, Sv};
    ASSERT_EQ(ag_srf_eval_quadrant(1.0, 0.5, s, 1, 1, right), 0);
    EXPECT_EQ(*s->node->u, 1.0);
    ASSERT_EQ(ag_srf_eval_quadrant(1.0, 0.5, s, 2, 1, left), 0);
    EXPECT_EQ(*s->node->u, 0.0);
    EXPECT_NEAR(Su_left[2], 2.0, 1e-14);
    EXPECT_NEAR(Su_right[2], -2.0, 1e-14);
    EXPECT_EQ(ag_is_g1(s), 0);
    // The crease fails the check unless the relaxed switch is on; the
    // report names it either way.
    EXPECT_EQ(ag_check(s), 55);
    ag_chk_set_relaxed_srf(1);
    EXPECT_EQ(ag_check(s), 0);
    EXPECT_EQ(ag_check_report(s, 1), 100);
    ag_chk_set_relaxed_srf(0);
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, AWeightTooSmallToDivideByFails)
{
    // Homogeneous bilinear patch whose weights vanish at one corner.
    const double pts[] = {0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    int err = 0;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 1, &err);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ratu, -1);
    double P[3];
    EXPECT_EQ(ag_srf_eval_pt(0.0, 0.0, s, P), -1);
    EXPECT_EQ(ag_srf_eval_pt(0.5, 0.5, s, P), 1);
    EXPECT_NEAR(P[1], 2.0 / 3.0, 1e-15);
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, EvaluationMakesNoHeapAllocation)
{
    AG_SURFACE* s = sphere(1.0);
    AG_SURFACE* q = grid_surface(5, 4, 5, 3);
    long before = kernel_test::total_allocations();
    double t[15][3];
    double* out[15];
    for (int i = 0; i < 15; ++i)
        out[i] = t[i];
    for (int k = 0; k < 50; ++k) {
        ASSERT_EQ(ag_srf_eval_quadrant(0.08 * k, 0.04 * k, s, 1 + k % 4, 4, out), 0);
        ASSERT_EQ(ag_srf_eval_quadrant(0.08 * k, 0.06 * k, q, 1 + k % 4, 4, out), 0);
    }
    EXPECT_EQ(kernel_test::total_allocations(), before);
    ag_free(&s);
    ag_free(&q);
}

TEST_F(SurfaceEvalTest, ExactNetsLieAtTheirRadiusWithRadialNormals)
{
    const double r = 2.5, R = 6.0;
    AG_SURFACE* sph = sphere(r);
    AG_SURFACE* cyl = cylinder(r, 3.0);
    AG_SURFACE* tor = torus(R, r);
    ASSERT_TRUE(sph && cyl && tor);
    EXPECT_EQ(sph->polev, 3);
    const int n = 200;
    double worst_radius = 0, worst_normal = 0;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            double u = 4.0 * i / n, v = 2.0 * j / n;
            double P[3], N[3], ref[3];
            ASSERT_GE(ag_srf_pt_normal(u, v, sph, P, N), 0);
            worst_radius = std::max(worst_radius, std::fabs(ag_v_len(P, 3) - r) / r);
            ag_v_scale(1.0 / r, P, ref, 3);
            worst_normal = std::max(worst_normal, unit_gap(N, ref));

            ASSERT_GE(ag_srf_pt_normal(u, v / 2.0, cyl, P, N), 0);
            double rho = std::hypot(P[0], P[1]);
            worst_radius = std::max(worst_radius, std::fabs(rho - r) / r);
            double radial[3] = {P[0] / rho, P[1] / rho, 0};
            worst_normal = std::max(worst_normal, unit_gap(N, radial));

            ASSERT_GE(ag_srf_pt_normal(u, 2.0 * v, tor, P, N), 0);
            rho = std::hypot(P[0], P[1]);
            double C[3] = {R * P[0] / rho, R * P[1] / rho, 0};
            double tube = dist(P, C);
            worst_radius = std::max(worst_radius, std::fabs(tube - r) / r);
            double out_dir[3] = {(P[0] - C[0]) / tube, (P[1] - C[1]) / tube, P[2] / tube};
            worst_normal = std::max(worst_normal, unit_gap(N, out_dir));
        }
    EXPECT_LE(worst_radius, 1e-13);
    EXPECT_LE(worst_normal, 1e-12);
    ag_free(&sph);
    ag_free(&cyl);
    ag_free(&tor);
}

TEST_F(SurfaceEvalTest, SpherePoleNormalIsTheAxisFromEveryQuadrant)
{
    AG_SURFACE* s = sphere(1.0);
    const double axis[3] = {0, 0, 1};
    for (double u : {0.0, 0.5, 1.0, 2.0, 3.7, 4.0})
        for (double v : {0.0, 2.0})
            for (int q = 1; q <= 4; ++q) {
                double t[6][3];
                double* out[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
                ASSERT_EQ(ag_srf_eval_quadrant(u, v, s, q, 2, out), 0);
                double N[3];
                int r = ag_srf_normal_from_partials(u, v, t[1], t[2], t[4], s, N);
                EXPECT_GE(r, 0) << u << " " << v << " " << q;
                EXPECT_LE(unit_gap(N, axis), 1e-12) << u << " " << v << " " << q;
            }
    // The generic entry from each quadrant takes the second-order limit.
    for (int q = 1; q <= 4; ++q) {
        double M[3];
        EXPECT_EQ(ag_srf_unit_normal_side(1.3, 0.0, s, q, M), 1) << q;
        EXPECT_LE(unit_gap(M, axis), 1e-12) << q;
    }
    int nu = 0, nv = 0;
    EXPECT_EQ(ag_n_spans_uv(s, &nu, &nv), 0);
    EXPECT_EQ(nu, 4);
    EXPECT_EQ(nv, 2);
    double ub[5], vb[3];
    EXPECT_EQ(ag_breaks_uv(s, ub, vb), 0);
    EXPECT_EQ(ub[4], 4.0);
    EXPECT_EQ(vb[1], 1.0);
    // Without the pole marks the cross product of the partials is all
    // there is: Su vanishes, so there is no normal.
    s->polev = 0;
    double N[3];
    EXPECT_EQ(ag_srf_normal(1.0, 0.0, s, N), -1);
    ag_free(&s);
}

// The vanishing of a collapsed partial is judged against the surface's
// size: on a sphere of radius 1e7 rounding noise of 1e-9 in Su at the pole
// still counts as zero, so the normal is the axis, also when the box that
// gives the size cannot be allocated.
TEST_F(SurfaceEvalTest, APoleNormalKeepsTheSurfacesScaleWhenItsBoxIsRefused)
{
    AG_SURFACE* s = sphere(1e7);
    const double axis[3] = {0, 0, 1};
    double t[6][3];
    double* out[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
    ASSERT_EQ(ag_srf_eval_quadrant(1.0, 0.0, s, 1, 2, out), 0);
    const double noisy[3] = {t[1][0] + 1e-9, t[1][1] - 1e-9, t[1][2] + 1e-9};
    for (int refused = 0; refused < 2; ++refused) {
        ag_box_free(&s->box, 1);
        if (refused) {
            ag_set_mem_fns(surface_test::refusing_alloc, kernel_test::counting_free);
            surface_test::refuse_at() = 0;
        }
        double N[3];
        heard_errors::Recording heard;
        int r = ag_srf_normal_from_partials(1.0, 0.0, noisy, t[2], t[4], s, N);
        surface_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        EXPECT_GE(r, 0) << refused;
        EXPECT_LE(unit_gap(N, axis), 1e-12) << refused;
        EXPECT_TRUE(heard_errors::list().empty()) << refused;
    }
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, CylinderNormalCurvature)
{
    const double r = 2.5;
    AG_SURFACE* s = cylinder(r, 3.0);
    for (double u : {0.3, 1.0, 2.9}) {
        double P[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3], k = 0;
        ASSERT_EQ(ag_srf_eval_d2(u, 0.4, s, P, Su, Sv, Suu, Suv, Svv), 1);
        int e = 0;
        ASSERT_EQ(ag_srf_normal_curvature(1, 0, 0, Su, Sv, Suu, Suv, Svv, &k, &e), 0);
        EXPECT_NEAR(std::fabs(k), 1.0 / r, 1e-12);
        double flipped = 0;
        ASSERT_EQ(ag_srf_normal_curvature(1, 0, 1, Su, Sv, Suu, Suv, Svv, &flipped, &e), 0);
        EXPECT_NEAR(flipped, -k, 1e-15);
        ASSERT_EQ(ag_srf_normal_curvature(0, 1, 0, Su, Sv, Suu, Suv, Svv, &k, &e), 0);
        EXPECT_NEAR(k, 0.0, 1e-15);
    }
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, CylinderCurvatureAcrossAGivenVector)
{
    const double r = 2.5;
    AG_SURFACE* s = cylinder(r, 3.0);
    const double axis[3] = {0, 0, 1};
    for (double u : {0.3, 1.0, 2.9}) {  // 1.0 lies on a knot line
        const double uv[2] = {u, 0.4};
        double P[3], N[3], around[3];
        ASSERT_EQ(ag_srf_pt_normal(u, 0.4, s, P, N), 0);
        ag_v_cross(axis, N, around);
        double k = 0, k_order = 0, k_negated = 0, k_along = 7;
        // Across the axis: around the circle.
        EXPECT_EQ(ag_srf_curvature_along(uv, axis, 0, 0, s, &k), 0);
        EXPECT_NEAR(std::fabs(k), 1.0 / r, 1e-12) << u;
        EXPECT_EQ(ag_srf_curvature_along(uv, axis, 0, 1, s, &k_order), 0);
        EXPECT_NEAR(k_order, -k, 1e-15);  // the order flag also flips the normal
        EXPECT_EQ(ag_srf_curvature_along(uv, axis, 1, 0, s, &k_negated), 0);
        EXPECT_NEAR(k_negated, k, 1e-15);
        // Across the circle: along the axis.
        EXPECT_EQ(ag_srf_curvature_along(uv, around, 0, 0, s, &k_along), 0);
        EXPECT_NEAR(k_along, 0.0, 1e-14);
        // Across the normal itself there is no direction.
        EXPECT_EQ(ag_srf_curvature_along(uv, N, 0, 0, s, &k_along), 1);
        EXPECT_EQ(k_along, 0.0);
    }
    ag_free(&s);
}

TEST_F(SurfaceEvalTest, CurvatureComparisonOfTwoSurfaces)
{
    AG_SURFACE* narrow = cylinder(2.0, 3.0);
    AG_SURFACE* wide = cylinder(3.0, 3.0);
    const double axis[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    const double inside[2] = {0.3, 0.4}, knot_line[2] = {1.0, 0.4}, facing_x[2] = {0.0, 0.4};
    double k = 0;
    ASSERT_EQ(ag_srf_curvature_along(inside, axis, 0, 0, narrow, &k), 0);
    int wider_code = k > 0 ? 2 : -2;  // k2 - k1 = k (2/3 - 1)
    struct Case {
        AG_SURFACE *a, *b;
        const double *uv1, *uv2, *d;
        int side, code, final_code, failed;
    } cases[] = {
        {narrow, narrow, inside, knot_line, axis, 1, 3, 3, 0},  // equal, again from the other side
        {narrow, wide, inside, inside, axis, 1, wider_code, wider_code, 0},
        {narrow, narrow, inside, inside, axis, 0, -wider_code, -wider_code, 0},  // opposite senses: k + k
        {narrow, wide, facing_x, inside, x, 1, 0, 0, 1},                         // x is the first one's normal there
        {narrow, wide, inside, facing_x, x, 1, 0, 0, 2},
    };
    for (const Case& c : cases) {
        int code = 9, final_code = 9, failed = 9;
        int r = ag_srf_srf_curv_compare(c.d, c.side, 0, c.uv1, c.a, 0, c.uv2, c.b, &code, &final_code, &failed);
        EXPECT_EQ(r, c.failed ? -1 : 0);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(final_code, c.final_code);
    }
    ag_free(&narrow);
    ag_free(&wide);
}

TEST_F(SurfaceEvalTest, KnotLinesPolesAndTheDomainByParameter)
{
    AG_SURFACE* s = grid_surface(2, 3, 1, 2);  // knots 0..3 in u, 0..2 in v
    AG_SNODE* cursor = s->node0->unext;
    s->node = cursor;
    const struct {
        double x;
        int u, v;
    } cases[] = {{-1e-10, 1, 1},    {-2e-10, 0, 0}, {1.0, 1, 1}, {1.5, 0, 0},
                 {1 + 5e-11, 1, 1}, {2.5, 0, 0},    {3.0, 1, 0}, {4.0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ag_srf_u_at_knot(c.x, s), c.u) << c.x;
        EXPECT_EQ(ag_srf_v_at_knot(c.x, s), c.v) << c.x;
    }
    EXPECT_EQ(s->node, cursor);  // the lookups leave the cursor where it was
    EXPECT_EQ(ag_srf_in_domain(s, 3.0, 0.0), 1);
    EXPECT_EQ(ag_srf_in_domain(s, 3.0 + 1e-15, 0.0), 0);
    EXPECT_EQ(ag_srf_pole_edge_at(s, 0.0, 0.0), -1);  // no edge collapses
    ag_free(&s);

    AG_SURFACE* sph = sphere(2.0);  // poles at v = 0 and v = 2
    ASSERT_NE(sph->polev, 0);
    EXPECT_EQ(ag_srf_pole_edge_at(sph, 1.3, 0.0), 0);
    EXPECT_EQ(ag_srf_pole_edge_at(sph, 0.0, 0.0), 0);  // the corner: the bottom edge comes first
    EXPECT_EQ(ag_srf_pole_edge_at(sph, 1.3, 2.0), 2);
    EXPECT_EQ(ag_srf_pole_edge_at(sph, 1.3, 1.0), -1);
    EXPECT_EQ(ag_srf_pole_code_at(sph, 1.3, 0.0), -1);
    EXPECT_EQ(ag_srf_pole_code_at(sph, 1.3, 2.0), -2);
    EXPECT_EQ(ag_srf_pole_code_at(sph, 1.3, 1.0), 0);
    EXPECT_EQ(ag_srf_has_nonunit_weight(sph, 1e-12), 1);
    ag_free(&sph);
}

TEST_F(SurfaceEvalTest, PlanarityToleratesOnlyWhatItIsGiven)
{
    AG_SURFACE* s = grid_surface(2, 1, 2, 1, [](int i, int j) { return 0.5 * i - 0.25 * j; });
    double P[3], N[3];
    EXPECT_EQ(ag_srf_is_planar(s, 1e-9, P, N), 1);
    s->node0->unext->vnext->Pw[2] += 1e-6;
    EXPECT_EQ(ag_srf_is_planar(s, 1e-9, P, N), 0);
    ag_free(&s);
}
