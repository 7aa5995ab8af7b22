// The closed-form classifiers of special-surface pairs and their aids:
// kind tables with the points and directions each kind reports.
#include <cmath>

#include "geometry/ag_fit_samples.h"
#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/analytic_pairs/analytic_pair_records.h"

using pair_test::dist;
using pair_test::V3;

namespace {

const double kTol = 1e-6;

class SpecialPairTest : public OwningKernelTest {
protected:
    // p + u a + v b over [0, 1] x [0, 1].
    AG_SURFACE* plane(const V3& p, const V3& a, const V3& b)
    {
        double rect[4] = {0, 0, 1, 1};
        return own(ag_srf_plane_rect(p.data(), a.data(), b.data(), rect));
    }
};

}  // namespace

// ---- Aids -------------------------------------------------------------------------------

TEST_F(SpecialPairTest, TangentsApexMeetsAheadOfBothPoints)
{
    double P[2] = {0, 0}, Q[2] = {1, 0}, R[2] = {2, 2}, S[2] = {0, 1}, out[2];
    EXPECT_EQ(ag_tangents_apex(P, Q, R, S, out, 2), 1);
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    EXPECT_DOUBLE_EQ(out[1], 0.0);
    // Reversed at R: the common point lies ahead of R, so the midpoint.
    double S2[2] = {0, -1};
    EXPECT_EQ(ag_tangents_apex(P, Q, R, S2, out, 2), 0);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
}

TEST_F(SpecialPairTest, TangentsClosestTellsMeetingFromSkewAndRefusesParallel)
{
    struct Case {
        V3 P, Q, R, S;
        int kind;
        V3 first, second;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {0, 1, 0}, 1, {2, 0, 0}, {2, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {2, 2, 1}, {0, 1, 0}, 2, {2, 0, 0}, {2, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {1, 0, 0}, 0, {1, 1, 0}, {1, 1, 0}},
        // Meeting, but nearly at P (s / (s + t) below 0.1).
        {{0, 0, 0}, {1, 0, 0}, {0.05, 2, 0}, {0, 1, 0}, 0, {0.025, 1, 0}, {0.025, 1, 0}},
    };
    for (const Case& c : cases) {
        double a[3], b[3];
        EXPECT_EQ(ag_tangents_closest(c.P.data(), c.Q.data(), c.R.data(), c.S.data(), a, b), c.kind);
        EXPECT_LT(dist(a, c.first), 1e-14);
        EXPECT_LT(dist(b, c.second), 1e-14);
    }
}

TEST_F(SpecialPairTest, TrigPolyRootsGoldenCases)
{
    double out[16];
    // f = -(1 - x^2): roots +-1 give 0 and pi, no mirrored angles at the ends.
    double a0[1] = {0}, b1[1] = {1};
    ASSERT_EQ(ag_trig_poly_roots(a0, 0, b1, 0, out), 2);
    EXPECT_NEAR(out[0], 0.0, 1e-12);
    EXPECT_NEAR(out[1], M_PI, 1e-12);
    // cos x - 1/2 with b = 0: 60 and 300 degrees.
    double a1[2] = {-0.5, 1}, bz[1] = {0};
    ASSERT_EQ(ag_trig_poly_roots(a1, 1, bz, 0, out), 2);
    EXPECT_NEAR(out[0], M_PI / 3, 1e-12);
    EXPECT_NEAR(out[1], 5 * M_PI / 3, 1e-12);
    // cos x + sin x = 0 or cos x - sin x = 0: 45, 135, 225, 315 degrees.
    double a2[2] = {0, 1};
    ASSERT_EQ(ag_trig_poly_roots(a2, 1, b1, 0, out), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], M_PI / 4 + i * M_PI / 2, 1e-10);
    // a = b = 0 vanishes identically.
    EXPECT_EQ(ag_trig_poly_roots(a0, 0, bz, 0, out), -1);
}

TEST_F(SpecialPairTest, TrigPolyRootsAreZerosOfOneOfTheTwoForms)
{
    // a(x) = 0.3 - 0.8 x + 0.5 x^2, b(x) = 0.2 + x: every angle zeroes one
    // form, and a dense sweep finds no sign change the roots miss.
    double a[3] = {0.3, -0.8, 0.5}, b[2] = {0.2, 1}, out[16];
    int n = ag_trig_poly_roots(a, 2, b, 1, out);
    ASSERT_GT(n, 0);
    auto plus = [&](double x) {
        return ag_poly_eval(a, 2, std::cos(x)) + ag_poly_eval(b, 1, std::cos(x)) * std::sin(x);
    };
    auto minus = [&](double x) {
        return ag_poly_eval(a, 2, std::cos(x)) - ag_poly_eval(b, 1, std::cos(x)) * std::sin(x);
    };
    for (int i = 0; i < n; ++i) {
        EXPECT_LT(std::min(std::fabs(plus(out[i])), std::fabs(minus(out[i]))), 1e-10) << out[i];
        if (i) {
            EXPECT_LE(out[i - 1], out[i]);
        }
    }
    int changes = 0;
    for (int k = 0; k < 20000; ++k) {
        double x0 = 2 * M_PI * k / 20000, x1 = 2 * M_PI * (k + 1) / 20000;
        changes += (plus(x0) > 0) != (plus(x1) > 0);
        changes += (minus(x0) > 0) != (minus(x1) > 0);
    }
    EXPECT_EQ(changes, n);
}

TEST_F(SpecialPairTest, PointIsNewAgainstEarlierPointsOnly)
{
    double pts[9] = {0, 0, 0, 1, 0, 0, 1e-7, 0, 0};
    EXPECT_EQ(ag_pt_is_new(pts, 1), 1);
    EXPECT_EQ(ag_pt_is_new(pts, 2), 0);
    pts[6] = 2e-6;
    EXPECT_EQ(ag_pt_is_new(pts, 2), 1);
}

// ---- Plane pairs ------------------------------------------------------------------------

TEST_F(SpecialPairTest, PlanePlaneKinds)
{
    AG_SURFACE* A = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    double point[3], dir[3], d;
    int err = 0;
    // Parallel 0.5 tol apart coincide; 2 tol apart they are apart.
    EXPECT_EQ(ag_x_pln_pln_class(A, plane({0, 0, 0.5 * kTol}, {1, 0, 0}, {0, 1, 0}), kTol, point, dir, &d, &err), 2);
    EXPECT_NEAR(d, 0.5 * kTol, 1e-15);
    EXPECT_EQ(ag_x_pln_pln_class(A, plane({0, 0, 2 * kTol}, {1, 0, 0}, {0, 1, 0}), kTol, point, dir, &d, &err), 0);
    // Crossing: the line x = 0.5 in z = 0, along nB x nA.
    AG_SURFACE* B = plane({0.5, 0, -0.5}, {0, 1, 0}, {0, 0, 1});
    ASSERT_EQ(ag_x_pln_pln_class(A, B, kTol, point, dir, &d, &err), 1);
    EXPECT_NEAR(point[0], 0.5, 1e-15);
    EXPECT_NEAR(point[2], 0.0, 1e-15);
    EXPECT_NEAR(std::fabs(dir[1]), 1.0, 1e-15);
    // A plane through an edge of the other with both on one side: no straddle.
    double s = std::sqrt(0.5);
    EXPECT_EQ(ag_x_pln_pln_class(A, plane({0, 0, 0}, {0, 1, 0}, {-s, 0, s}), kTol, point, dir, &d, &err), 0);
    // Crossing planes: one straddling rectangle is enough; none, nothing.
    EXPECT_EQ(ag_x_pln_pln_class(A, plane({3, 0, -0.5}, {0, 1, 0}, {0, 0, 1}), kTol, point, dir, &d, &err), 1);
    EXPECT_EQ(ag_x_pln_pln_class(A, plane({3, 0, 0.5}, {0, 1, 0}, {0, 0, 1}), kTol, point, dir, &d, &err), 0);
    EXPECT_EQ(err, 0);
}

TEST_F(SpecialPairTest, PlaneCylinderKinds)
{
    AG_PAIR_LINES out;
    auto cyl = [](int sense) { return pair_test::cylinder({0, 0, 0}, {0, 0, 2}, 1.0, sense); };
    // Touching along a generator at distance r: the kind flips with the sign.
    AG_PLANE_DATA touch = pair_test::plane({1, 0, 0}, {1, 0, 0});
    AG_CYLINDER_DATA out_cyl = cyl(1), in_cyl = cyl(-1);
    EXPECT_EQ(ag_x_pln_cyl_class(&touch, &out_cyl, kTol, &out), 3);
    EXPECT_LT(dist(out.P, {1, 0, 0}), 1e-15);
    EXPECT_LT(dist(out.Q, {1, 0, 2}), 1e-15);
    EXPECT_LT(dist(out.R, {0, 0, 1}), 1e-15);
    EXPECT_EQ(ag_x_pln_cyl_class(&touch, &in_cyl, kTol, &out), 4);
    AG_PLANE_DATA touch_flipped = pair_test::plane({1, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(ag_x_pln_cyl_class(&touch_flipped, &out_cyl, kTol, &out), 4);
    // Two generators at y = +-sqrt(0.75), running opposite ways.
    AG_PLANE_DATA cut = pair_test::plane({0.5, 0, 0}, {1, 0, 0});
    ASSERT_EQ(ag_x_pln_cyl_class(&cut, &out_cyl, kTol, &out), 5);
    double h = std::sqrt(0.75);
    EXPECT_NEAR(std::fabs(out.P[1]), h, 1e-15);
    EXPECT_NEAR(out.S[1], -out.P[1], 1e-15);
    EXPECT_NEAR(out.R[2] * out.P3[2], -1.0, 1e-15);
    // Circle, ellipse, a plane beside the cylinder.
    AG_PLANE_DATA across = pair_test::plane({0, 0, 1}, {0, 0, 1});
    ASSERT_EQ(ag_x_pln_cyl_class(&across, &out_cyl, kTol, &out), 2);
    EXPECT_LT(dist(out.P4, {0, 0, 1}), 1e-15);
    AG_PLANE_DATA tilted = pair_test::plane({0, 0, 1}, {-0.5, 0, 1});
    ASSERT_EQ(ag_x_pln_cyl_class(&tilted, &out_cyl, kTol, &out), 1);
    EXPECT_LT(dist(out.P4, {0, 0, 1}), 1e-15);
    AG_PLANE_DATA beside = pair_test::plane({2, 0, 0}, {1, 0, 0});
    EXPECT_EQ(ag_x_pln_cyl_class(&beside, &out_cyl, kTol, &out), 0);
}

TEST_F(SpecialPairTest, PlaneConeKinds)
{
    // Apex at the origin, half angle 45 degrees, larger end at z = 1.
    AG_CONE_DATA cone = pair_test::cone({0, 0, 0}, 0.0, {0, 0, 1}, 1.0);
    AG_PAIR_LINES out;
    struct Case {
        V3 point, normal;
        int kind;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 7},       // through the apex, crossing the rim twice
        {{0, 0, 0}, {0, 0, 1}, 8},       // perpendicular through the apex
        {{0, 0, 0.5}, {0, 0, 1}, 2},     // circle
        {{0, 0, 0.5}, {-0.2, 0, 1}, 1},  // ellipse
        {{0, 0, 0.5}, {-1, 0, 1}, 3},    // parallel to a generator: parabola
        {{0.3, 0, 0}, {1, 0, 0}, 4},     // parallel to the axis: hyperbola
        {{0, 0, 0}, {1, 0, -1}, 5},      // through the apex along one generator
        {{0, 0, 2}, {0, 0, 1}, 0},       // beyond the larger end
    };
    for (const Case& c : cases) {
        AG_PLANE_DATA pln = pair_test::plane(c.point, c.normal);
        EXPECT_EQ(ag_x_pln_cone_class(&pln, &cone, kTol, &out), c.kind) << c.normal[0] << " " << c.normal[2];
    }
    // The two generators of kind 7 run through the apex.
    AG_PLANE_DATA pln = pair_test::plane({0, 0, 0}, {0, 1, 0});
    ASSERT_EQ(ag_x_pln_cone_class(&pln, &cone, kTol, &out), 7);
    EXPECT_LT(std::min(dist(out.P, {0, 0, 0}), dist(out.Q, {0, 0, 0})), 1e-15);
    EXPECT_LT(std::min(dist(out.S, {0, 0, 0}), dist(out.P2, {0, 0, 0})), 1e-15);
    // The touching generator kind flips with the orientation sign.
    AG_CONE_DATA inward = pair_test::cone({0, 0, 0}, 0.0, {0, 0, 1}, 1.0, -1);
    AG_PLANE_DATA touch = pair_test::plane({0, 0, 0}, {1, 0, -1});
    EXPECT_EQ(ag_x_pln_cone_class(&touch, &inward, kTol, &out), 6);
    EXPECT_LT(dist(out.P, {0, 0, 0}), 1e-15);
    EXPECT_LT(dist(out.Q, {1, 0, 1}), 1e-12);
    // A truncated cone cut through its axis: two generators joining the
    // end circles.
    AG_CONE_DATA cut = pair_test::cone({0, 0, 0}, 0.5, {0, 0, 1}, 1.0);
    ASSERT_EQ(ag_x_pln_cone_class(&pln, &cut, kTol, &out), 7);
    EXPECT_NEAR(std::fabs(out.P[0]), 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(out.Q[0]), 0.5, 1e-12);
}

TEST_F(SpecialPairTest, PlaneSphereKinds)
{
    AG_SPHERE_DATA sph = pair_test::sphere({0, 0, 0}, 2.0);
    struct Case {
        V3 point, normal;
        int kind;
        V3 centre;
        double radius;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 3, {0, 0, 0}, 2.0},                 // holds the pole axis
        {{0, 0, 1}, {0, 0, 1}, 2, {0, 0, 1}, std::sqrt(3.0)},      // constant latitude
        {{0, 0, 1}, {0, 1, 1}, 1, {0, 0.5, 0.5}, std::sqrt(3.5)},  // oblique
        {{0, 0, 2}, {0, 0, 1}, 4, {0, 0, 2}, 0.0},                 // touching
        {{0, 0, 2.1}, {0, 0, 1}, 0, {0, 0, 0}, 0.0},               // apart
    };
    for (const Case& c : cases) {
        AG_PLANE_DATA pln = pair_test::plane(c.point, c.normal);
        double centre[3], r = -1;
        ASSERT_EQ(ag_x_pln_sph_class(&pln, &sph, kTol, centre, &r), c.kind);
        if (c.kind) {
            EXPECT_LT(dist(centre, c.centre), 1e-15);
            EXPECT_NEAR(r, c.radius, 1e-15);
        }
    }
}

TEST_F(SpecialPairTest, CircleAgainstPlaneKinds)
{
    double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, pts[6];
    double sa = 0.0087265354983739;
    struct Case {
        V3 q, n;
        int kind;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 0}, {{0, 0, -1}, {0, 0, 1}, 1}, {{0, 0, 1}, {0, 0, 1}, 2}, {{-2, 0, 0}, {1, 0, 0}, 3},
        {{2, 0, 0}, {1, 0, 0}, 7}, {{-1, 0, 0}, {1, 0, 0}, 4}, {{1, 0, 0}, {1, 0, 0}, 6}, {{0.5, 0, 0}, {1, 0, 0}, 5},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ag_x_circle_pln_class(c, 1.0, kTol, sa, pts, axis, k.n.data(), k.q.data()), k.kind) << k.q[0];
}

// ---- Quadric pairs ----------------------------------------------------------------------

TEST_F(SpecialPairTest, CylinderCylinderKinds)
{
    AG_PAIR_LINES out;
    double d = -1;
    AG_CYLINDER_DATA a = pair_test::cylinder({0, 0, 0}, {0, 0, 2}, 1.0);
    // Equal coaxial cylinders overlapping along the axis: the same cylinder.
    AG_CYLINDER_DATA shifted = pair_test::cylinder({0, 0, 1}, {0, 0, 3}, 1.0);
    EXPECT_EQ(ag_x_cyl_cyl_class(&a, &shifted, kTol, &out, &d), 6);
    EXPECT_EQ(d, 0.0);
    AG_CYLINDER_DATA beyond = pair_test::cylinder({0, 0, 2.1}, {0, 0, 3}, 1.0);
    EXPECT_EQ(ag_x_cyl_cyl_class(&a, &beyond, kTol, &out, &d), 0);
    // Parallel radius-1 cylinders two apart touch from outside.
    AG_CYLINDER_DATA side = pair_test::cylinder({2, 0, 0}, {2, 0, 2}, 1.0);
    ASSERT_EQ(ag_x_cyl_cyl_class(&a, &side, kTol, &out, &d), 4);
    EXPECT_LT(dist(out.P, {1, 0, 0}), 1e-15);
    EXPECT_LT(dist(out.Q, {1, 0, 2}), 1e-15);
    AG_CYLINDER_DATA side_in = pair_test::cylinder({2, 0, 0}, {2, 0, 2}, 1.0, -1);
    EXPECT_EQ(ag_x_cyl_cyl_class(&a, &side_in, kTol, &out, &d), 3);
    // Touching from inside.
    AG_CYLINDER_DATA big = pair_test::cylinder({0, 0, 0}, {0, 0, 2}, 2.0);
    AG_CYLINDER_DATA small = pair_test::cylinder({1, 0, 0}, {1, 0, 2}, 1.0);
    ASSERT_EQ(ag_x_cyl_cyl_class(&big, &small, kTol, &out, &d), 3);
    EXPECT_LT(dist(out.P, {2, 0, 0}), 1e-15);
    // Two lines at x = 0.5, y = +-sqrt(0.75), one of them reversed.
    AG_CYLINDER_DATA near = pair_test::cylinder({1, 0, 0}, {1, 0, 2}, 1.0);
    ASSERT_EQ(ag_x_cyl_cyl_class(&a, &near, kTol, &out, &d), 5);
    for (const double* p : {out.P, out.Q, out.S, out.P2}) {
        EXPECT_NEAR(p[0], 0.5, 1e-15);
        EXPECT_NEAR(std::fabs(p[1]), std::sqrt(0.75), 1e-15);
    }
    EXPECT_NEAR(out.R[2] * out.P3[2], -1.0, 1e-15);
    // Crossing axes: a general curve; one touching point; apart.
    AG_CYLINDER_DATA cross = pair_test::cylinder({-2, 0, 1}, {2, 0, 1}, 0.5);
    EXPECT_EQ(ag_x_cyl_cyl_class(&a, &cross, kTol, &out, &d), 1);
    AG_CYLINDER_DATA touch = pair_test::cylinder({-2, 1.5, 1}, {2, 1.5, 1}, 0.5);
    ASSERT_EQ(ag_x_cyl_cyl_class(&a, &touch, kTol, &out, &d), 2);
    EXPECT_LT(dist(out.P4, {0, 1, 1}), 1e-15);
    // Closest axis points beyond a segment end: 1 without further test.
    AG_CYLINDER_DATA past = pair_test::cylinder({-2, 0, 2.8}, {2, 0, 2.8}, 1.0);
    EXPECT_EQ(ag_x_cyl_cyl_class(&a, &past, kTol, &out, &d), 1);
}

TEST_F(SpecialPairTest, CylinderSphereKinds)
{
    AG_CYLINDER_DATA cyl = pair_test::cylinder({0, 0, 0}, {0, 0, 4}, 1.0);
    double first[3], second[3], touch[3];
    struct Case {
        V3 centre;
        double r;
        int sense, kind;
    } cases[] = {
        {{0, 0, 2}, 1.0, 1, 3},   {{0, 0, 2}, 1.0, -1, 4},   {{0, 0, 2}, 2.0, 1, 7},
        {{0, 0, 0.5}, 2.0, 1, 5}, {{0, 0, 0.5}, 2.0, -1, 6}, {{0, 0, 2}, 0.5, 1, 0},
        {{3, 0, 2}, 2.0, 1, 2},   {{1.5, 0, 2}, 1.0, 1, 1},  {{5, 0, 2}, 1.0, 1, 0},
    };
    for (const Case& c : cases) {
        AG_SPHERE_DATA sph = pair_test::sphere(c.centre, c.r, c.sense);
        EXPECT_EQ(ag_x_cyl_sph_class(&cyl, &sph, kTol, first, second, touch), c.kind) << c.centre[0] << " " << c.r;
    }
    // Two circles at z = 2 +- sqrt(3); the touching point of the outside sphere.
    AG_SPHERE_DATA two = pair_test::sphere({0, 0, 2}, 2.0);
    ASSERT_EQ(ag_x_cyl_sph_class(&cyl, &two, kTol, first, second, touch), 7);
    EXPECT_LT(dist(first, {0, 0, 2 + std::sqrt(3.0)}), 1e-15);
    EXPECT_LT(dist(second, {0, 0, 2 - std::sqrt(3.0)}), 1e-15);
    AG_SPHERE_DATA outside = pair_test::sphere({3, 0, 2}, 2.0);
    ASSERT_EQ(ag_x_cyl_sph_class(&cyl, &outside, kTol, first, second, touch), 2);
    EXPECT_LT(dist(touch, {1, 0, 2}), 1e-15);
}

TEST_F(SpecialPairTest, SphereSphereClosedForm)
{
    AG_SPH_SPH_RESULT r;
    AG_SPHERE_DATA a = pair_test::sphere({0, 0, 0}, 1.0);
    // Unit spheres 1.5 apart: the circle at a = (d^2 + r1^2 - r2^2) / 2d.
    AG_SPHERE_DATA b = pair_test::sphere({1.5, 0, 0}, 1.0, -1);
    ASSERT_EQ(ag_x_sph_sph_class(&a, &b, kTol, &r), 5);
    EXPECT_LT(dist(r.point, {0.75, 0, 0}), 1e-15);
    EXPECT_NEAR(r.radius, std::sqrt(1 - 0.75 * 0.75), 1e-15);
    EXPECT_NEAR(std::fabs(r.dir[0]), 1.0, 1e-15);
    EXPECT_EQ(r.kind1, 1);  // the circle plane x = 0.75 holds neither pole
    // Unequal radii: the circle's plane and radius from the same formula.
    AG_SPHERE_DATA c = pair_test::sphere({0, 0, 2}, 1.5);
    ASSERT_EQ(ag_x_sph_sph_class(&a, &c, kTol, &r), 5);
    double h = (4 + 1 - 2.25) / 4;
    EXPECT_LT(dist(r.point, {0, 0, h}), 1e-15);
    EXPECT_NEAR(r.radius, std::sqrt(1 - h * h), 1e-15);
    EXPECT_EQ(r.kind1, 2);
    // w = R1 + R2 touches from outside; concentric; the same; apart.
    AG_SPHERE_DATA touching = pair_test::sphere({2, 0, 0}, 1.0);
    ASSERT_EQ(ag_x_sph_sph_class(&a, &touching, kTol, &r), 3);
    EXPECT_LT(dist(r.point, {1, 0, 0}), 1e-15);
    AG_SPHERE_DATA inner = pair_test::sphere({0, 0, 0}, 0.5);
    EXPECT_EQ(ag_x_sph_sph_class(&a, &inner, kTol, &r), 0);
    EXPECT_EQ(ag_x_sph_sph_class(&a, &a, kTol, &r), 4);
    AG_SPHERE_DATA far = pair_test::sphere({3, 0, 0}, 1.0);
    EXPECT_EQ(ag_x_sph_sph_class(&a, &far, kTol, &r), 1);
}

TEST_F(SpecialPairTest, SpheresTouchingFromInsideReportAPointOnBoth)
{
    // Either order: the point lies on both spheres.
    AG_SPHERE_DATA big = pair_test::sphere({0, 0, 0}, 2.0), small = pair_test::sphere({1, 0, 0}, 1.0);
    AG_SPH_SPH_RESULT r;
    ASSERT_EQ(ag_x_sph_sph_class(&big, &small, kTol, &r), 2);
    EXPECT_LT(dist(r.point, {2, 0, 0}), 1e-15);
    ASSERT_EQ(ag_x_sph_sph_class(&small, &big, kTol, &r), 2);
    EXPECT_LT(dist(r.point, {2, 0, 0}), 1e-15);
}

TEST_F(SpecialPairTest, ConeAndTorusSameness)
{
    int code = 0, err = 0;
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 2}, q2[3] = {0, 0, 1}, d = -1;
    AG_SURFACE* a = own(ag_srf_cone(p, q, 0.5, 1.5, &code));
    AG_SURFACE* b = own(ag_srf_cone(q, p, 1.5, 0.5, &code));      // the same cone from the other end
    AG_SURFACE* part = own(ag_srf_cone(p, q2, 0.5, 1.0, &code));  // a piece of it
    AG_SURFACE* other = own(ag_srf_cone(p, q, 0.5, 1.6, &code));
    ASSERT_TRUE(a && b && part && other);
    EXPECT_EQ(ag_cone_cone_same(&err, a, b, kTol, &d), 1);
    EXPECT_LT(d, 1e-12);
    EXPECT_EQ(ag_cone_cone_same(&err, a, part, kTol, &d), 1);
    EXPECT_EQ(ag_cone_cone_same(&err, a, other, kTol, &d), 0);
    EXPECT_GT(d, 0.01);
    double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    AG_SURFACE* t1 = own(ag_srf_torus(c, axis, 3.0, 1.0, &code));
    AG_SURFACE* t2 = own(ag_srf_torus(c, axis, 3.0, 1.0, &code));
    AG_SURFACE* t3 = own(ag_srf_torus(c, axis, 3.0, 0.9, &code));
    ASSERT_TRUE(t1 && t2 && t3);
    EXPECT_EQ(ag_tor_tor_same(t1, t2, &err, kTol, &d), 1);
    EXPECT_EQ(ag_tor_tor_same(t1, t3, &err, kTol, &d), 0);
    EXPECT_EQ(ag_cone_cone_same(&err, a, t1, kTol, &d), 0);
    EXPECT_EQ(err, 0);
}

// ---- Boundary points, iso-curve planes, curves on surfaces ------------------------------

TEST_F(SpecialPairTest, KnotIsoCurvesOfOneSurfaceCrossTheOther)
{
    // A sphere's meridians at its u knots cross the plane z = 0.3; its
    // parallels (poles skipped, the equator below) and the plane's edges
    // (beyond the sphere) do not.
    int code = 0;
    double c[3] = {0, 0, 0};
    AG_SURFACE* sph = own(ag_srf_sphere(c, 1.0, &code));
    AG_SURFACE* pl = plane({-2, -2, 0.3}, {4, 0, 0}, {0, 4, 0});
    double pts[3 * 64];
    int err = -1;
    int n = ag_x_ss_bnd_pts(pl, sph, pts, &err);
    EXPECT_EQ(err, 0);
    int knots_u = 0;
    double k[64];
    knots_u = ag_srf_iso_knots(sph, 0, k, 64);
    EXPECT_GE(knots_u, 3);
    EXPECT_GE(n, 4);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(pts[3 * i + 2], 0.3, 1e-9);
        EXPECT_NEAR(ag_v_len(pts + 3 * i, 3), 1.0, 1e-9);
        for (int j = 0; j < i; ++j)
            EXPECT_GT(ag_v_dist(pts + 3 * i, pts + 3 * j, 3), 1e-6);
    }
}

TEST_F(SpecialPairTest, IsoCurvePlanesOfAPlaneAndACylinder)
{
    int code = 0;
    double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 2};
    AG_SURFACE* cyl = own(ag_srf_cylinder(p0, p1, 1.5, &code));
    double U[2], V[2], q[3], n[3];
    ag_srf_domain(cyl, U, V);
    // The circle rows (degree 2 across) lie in planes z = const; the
    // straight rulings in planes through the axis.
    for (int dir = 0; dir < 2; ++dir) {
        double x = dir == 0 ? 0.5 * (U[0] + U[1]) : 0.5 * (V[0] + V[1]);
        ASSERT_EQ(ag_srf_iso_plane(cyl, dir, x, q, n), 1) << dir;
        double S[3];
        if (dir == 0)
            ag_srf_eval_pt(x, V[0] + 0.3 * (V[1] - V[0]), cyl, S);
        else
            ag_srf_eval_pt(U[0] + 0.3 * (U[1] - U[0]), x, cyl, S);
        EXPECT_LT(std::fabs(ag_v_dot_diff(S, q, n, 3)), 1e-12) << dir;
        EXPECT_NEAR(ag_v_len(n, 3), 1.0, 1e-15);
    }
}

TEST_F(SpecialPairTest, CurveOnSurfaceCallbackGivesPointAndUnitTangent)
{
    AG_SURFACE* pl = plane({0, 0, 1}, {2, 0, 0}, {0, 3, 0});
    double a[2] = {0.1, 0.2}, b[2] = {0.9, 0.4};
    AG_CURVE* uv = ag_crv_line(a, b, 2);
    AG_UV_CRV_SRF rec = {uv, pl};
    double P[3], T[3];
    EXPECT_EQ(ag_uv_crv_srf_eval(0.0, &rec, P, T), 0);
    double dom[2];
    ag_crv_domain(uv, dom);
    ag_uv_crv_srf_eval(dom[0], &rec, P, T);
    EXPECT_NEAR(P[0], 0.2, 1e-15);
    EXPECT_NEAR(P[1], 0.6, 1e-15);
    EXPECT_NEAR(P[2], 1.0, 1e-15);
    double d[3] = {1.6, 0.6, 0}, l = std::hypot(1.6, 0.6);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(T[i], d[i] / l, 1e-15);
    // Past the surface's (open) domain the (u, v) is clamped.
    double c2[2] = {-1, 0.5};
    ag_srf_uv_clamp_open(&c2[1], pl, &c2[0]);
    EXPECT_EQ(c2[0], 0.0);
    EXPECT_EQ(c2[1], 0.5);
    ag_uv_crv_srf_eval(dom[1], &rec, P, nullptr);
    EXPECT_NEAR(P[0], 1.8, 1e-15);
    void* p = uv;
    ag_free(&p);
}
