// Surfaces of revolution and the quadrics built on them: every sample lies
// where the shape's closed form puts it, exact results carry their type and
// approximate ones stay general and polynomial within the tolerance.
#include <cmath>
#include <functional>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

// Builds surfaces of revolution, quadrics and patches of them, and checks them by sampling. Most
// shape checks hand worst_over a signed distance from the closed form, often written with
// radius_about, and bound the largest absolute value found. The revolve tests instead compare
// samples with the profile itself or measure the parameter range. Error codes start at a value
// other than the expected one wherever they are checked strictly, and surfaces and profiles are
// freed by the test that made them.
class SurfaceRevolveTest : public KernelTest {};

// Largest |f(S(u, v))| over a grid of samples across the domain.
double worst_over(AG_SURFACE* s, const std::function<double(const double*)>& f, int n = 23)
{
    // Both ends of each range are sampled, so the default n of 23 gives 24 x 24 = 576 points,
    // boundary curves included.
    double u[2], v[2], worst = 0;
    ag_srf_domain(s, u, v);
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            double P[3];
            // A failed evaluation answers infinity, so that every upper bound a caller sets on the
            // result fails.
            if (ag_srf_eval_pt(u[0] + (u[1] - u[0]) * i / n, v[0] + (v[1] - v[0]) * j / n, s, P) < 0)
                return INFINITY;
            worst = std::fmax(worst, std::fabs(f(P)));
        }
    return worst;
}

// Distance of P from the axis through o along a, by Pythagoras: the squared length of P - o less
// the square of its part along the axis. The axis must be a unit vector. With P - o = (3, 0, 4)
// and a = (0, 0, 1) this is sqrt(25 - 16) = 3. Rounding can push the difference just below 0 for a
// point on the axis, where the square root would give NaN, hence the clamp.
double radius_about(const double* P, const double* o, const double* a)
{
    double d[3];
    ag_v_sub(P, o, d, 3);
    double h = ag_v_dot(d, a, 3);
    return std::sqrt(std::fmax(ag_v_dot(d, d, 3) - h * h, 0.0));
}

TEST_F(SurfaceRevolveTest, EverySampleKeepsItsProfileRadiusAndHeight)
{
    // A polynomial and a rational profile about a slanted axis, each way
    // round, whole and over an arc.
    const double o[3] = {1, -1, 0.5};
    // Becomes (1/3, 2/3, 2/3); the radius and height measured below are true lengths only for a
    // unit axis.
    double a[3] = {1, 2, 2};
    ag_v_unit(a, 3);
    const double pts[4][3] = {{3, 0, 1}, {2, 2, 2}, {4, 1, 3}, {3, -2, 5}};
    // Each end knot is given three times, not four, for degree 3: 5 control points take 5 + 3 - 1
    // = 7 knots, with two spans that meet at 0.4.
    const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1},
                 cps[5][3] = {{3, 0, 1}, {2, 2, 2}, {4, 1, 3}, {3, -2, 5}, {5, 0, 6}};
    int err = 0;
    AG_SPLINE* cubic = ag_bs_build(3, 2, knots, 0, &cps[0][0], 3, 0, &err);
    ASSERT_NE(cubic, nullptr);
    int st = 0;
    AG_SPLINE* arc = ag_bs_arc_3pt(pts[0], pts[1], pts[2], 3, &st);
    ASSERT_NE(arc, nullptr);
    for (AG_SPLINE* profile : {cubic, arc})
        for (int swap = 0; swap < 2; ++swap)
            for (int kind = 0; kind < 3; ++kind) {
                // Starting at -1 makes the check for 0 prove that the call wrote its code.
                int code = -1;
                // Radius and height do not depend on the angle, so the same comparison serves the
                // whole turn, the turn with a given start and the arc from -0.5 to 2.0.
                AG_SURFACE* s = kind == 0   ? ag_srf_revolve(profile, o, a, swap, 0, &code)
                                : kind == 1 ? ag_srf_revolve_from(profile, o, a, 0.7, swap, &code)
                                            : ag_srf_revolve_arc(profile, o, a, -0.5, 2.0, swap, 0, &code);
                ASSERT_NE(s, nullptr) << kind;
                EXPECT_EQ(code, 0);
                EXPECT_EQ(s->stype, AG_SRF_REV);
                EXPECT_EQ(ag_srf_check(s), 0);
                // Sample the profile direction and compare at each sample the
                // radius and height of every point of its circle.
                double u[2], v[2];
                ag_srf_domain(s, u, v);
                // With swap set the profile runs along v and the circles along u; these two
                // pointers let the loops below ignore which is which.
                double* pr = swap ? v : u;
                double* pa = swap ? u : v;
                double dom[2];
                ag_bs_domain(profile, dom);
                for (int i = 0; i <= 10; ++i) {
                    double t = pr[0] + (pr[1] - pr[0]) * i / 10, Q[3];
                    // The same fraction of the profile's own domain as t is of the surface's, so
                    // the comparison also requires the surface to run along the profile at a
                    // proportional rate.
                    double tq = dom[0] + (dom[1] - dom[0]) * i / 10;
                    ag_bs_find_span(tq, profile);
                    ag_bs_eval_pt(tq, profile, Q);
                    // The height is signed, so a point mirrored to the other side of o would not
                    // pass.
                    double rq = radius_about(Q, o, a), hq = ag_v_dot_diff(Q, o, a, 3);
                    for (int j = 0; j <= 12; ++j) {
                        double w = pa[0] + (pa[1] - pa[0]) * j / 12, P[3];
                        // The arguments go back into (u, v) order here; t is the profile parameter
                        // and w the one around the axis.
                        ag_srf_eval_pt(swap ? w : t, swap ? t : w, s, P);
                        EXPECT_NEAR(radius_about(P, o, a), rq, 1e-12);
                        EXPECT_NEAR(ag_v_dot_diff(P, o, a, 3), hq, 1e-12);
                    }
                }
                ag_srf_free((void**)&s);
            }
    // The profiles outlive the loops because each of them is revolved six times.
    ag_bs_free((void**)&cubic);
    ag_bs_free((void**)&arc);
}

TEST_F(SurfaceRevolveTest, PathParametersScaleWithTheProfileRadius)
{
    // The unit circle's own parameter range, as the path is made.
    const double o[3] = {0, 0, 0}, a[3] = {0, 0, 1}, c1[2] = {1, 0}, c2[2] = {0, 1}, c3[2] = {0, -1};
    int st = 0;
    AG_SPLINE* circle = ag_bs_circle_3pt(c1, c2, c3, 2, &st);
    double cdom[2];
    // Only the length of this range is needed, so the circle can go at once. Measuring it keeps
    // the test independent of how a circle is parametrised.
    ag_bs_domain(circle, cdom);
    ag_bs_free((void**)&circle);
    struct Case {
        double p[3], q[3];
        double scale;  // 0: the profile's range over 2 pi
    } cases[] = {
        {{2, 0, 0}, {4, 0, 1}, 3.0},  // the mean radius of the ends
        {{0, 0, 0}, {0, 0, 3}, 0.0},  // on the axis
    };
    for (const Case& c : cases) {
        AG_SPLINE* line = ag_bs_line(c.p, c.q, 3);
        int code = 0;
        AG_SURFACE* s = ag_srf_revolve(line, o, a, 0, 0, &code);
        ASSERT_NE(s, nullptr);
        double u[2], v[2], dom[2];
        ag_srf_domain(s, u, v);
        ag_bs_domain(line, dom);
        // The first line has end radii 2 and 4, so its circles run 3 times the unit range. A line
        // on the axis has radius 0, which would collapse the range; the length of the profile's
        // range over 2 pi takes its place.
        double scale = c.scale > 0 ? c.scale : (dom[1] - dom[0]) / (2 * M_PI);
        // Swap is 0 in the call above, so the circles run along v.
        EXPECT_NEAR(v[1] - v[0], scale * (cdom[1] - cdom[0]), 1e-12);
        ag_srf_free((void**)&s);
        ag_bs_free((void**)&line);
    }
}

TEST_F(SurfaceRevolveTest, ExactQuadricsLieOnTheirClosedForms)
{
    const double p[3] = {1, 2, 3}, q[3] = {1, 2, 7}, c[3] = {0.5, -1, 2}, z[3] = {0, 0, 1};
    // Four units long on purpose of the check: the torus formula below uses the unit z, so the
    // length of the axis must not affect the shape.
    double axis[3] = {0, 0, 4};
    int code = -1;
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.5, &code);
    ASSERT_NE(cyl, nullptr);
    EXPECT_EQ(cyl->stype, AG_SRF_CYLINDER);
    EXPECT_LT(worst_over(cyl, [&](const double* P) { return radius_about(P, p, z) - 1.5; }), 1e-12);

    AG_SURFACE* cone = ag_srf_cone(p, q, 1.0, 3.0, &code);
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->stype, AG_SRF_CONE);
    // The radius grows from 1 at z = 3 to 3 at z = 7, a slope of 0.5; at z = 5 it has to be 2.
    EXPECT_LT(worst_over(cone, [&](const double* P) { return radius_about(P, p, z) - (1 + 0.5 * (P[2] - 3)); }), 1e-12);

    // End radii that differ by only 5e-7 count as equal, and the result is typed as a cylinder.
    AG_SURFACE* nearly = ag_srf_cone(p, q, 1.0, 1.0 + 5e-7, &code);
    ASSERT_NE(nearly, nullptr);
    EXPECT_EQ(nearly->stype, AG_SRF_CYLINDER);

    AG_SURFACE* sph = ag_srf_sphere(c, 2.0, &code);
    ASSERT_NE(sph, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sph->stype, AG_SRF_SPHERE);
    EXPECT_NE(sph->polev, 0);  // the meridian runs pole to pole in v
    EXPECT_LT(worst_over(sph, [&](const double* P) { return ag_v_dist(P, c, 3) - 2.0; }), 1e-12);

    AG_SURFACE* tor = ag_srf_torus(c, axis, 3.0, 1.0, &code);
    ASSERT_NE(tor, nullptr);
    EXPECT_EQ(tor->stype, AG_SRF_TORUS);
    EXPECT_LT(worst_over(tor,
                         [&](const double* P) {
                             // In the half plane through the axis, rho and h are the offsets from
                             // the centre of the tube, so their length must be the tube radius 1.
                             // The outermost point has rho = 4 - 3 = 1 and h = 0.
                             double rho = radius_about(P, c, z) - 3.0, h = P[2] - c[2];
                             return std::sqrt(rho * rho + h * h) - 1.0;
                         }),
              1e-12);
    // The loop variable is a copy, so freeing through it leaves cyl, cone and the others pointing
    // at released surfaces; they must not be used after this loop.
    for (AG_SURFACE* s : {cyl, cone, nearly, sph, tor}) {
        EXPECT_EQ(ag_srf_check(s), 0);
        ag_srf_free((void**)&s);
    }
}

TEST_F(SurfaceRevolveTest, PatchesCoverTheirAngles)
{
    // Neither the axis nor the reference is a unit vector, and the reference is not square to the
    // axis; only its side, towards +x, matters.
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 2}, ref[3] = {5, 0, 1}, z[3] = {0, 0, 1};
    int code = -1;
    // Meridian angles from the axis (colatitude), longitudes from the
    // reference side; the longitude runs from the second angle to the first.
    AG_SURFACE* sph = ag_srf_sphere_patch(c, 2.0, axis, ref, 0.5, 1.5, 0.25, 1.0, &code);
    ASSERT_NE(sph, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sph->stype, AG_SRF_SPHERE);
    EXPECT_LT(worst_over(sph, [&](const double* P) { return ag_v_dist(P, c, 3) - 2.0; }), 1e-12);
    double colat_lo = INFINITY, colat_hi = -INFINITY;
    // Used here just to visit the samples: the lambda records the extremes in the captured bounds
    // and its 0 is ignored. The grid includes the domain's edges, so the limits 0.5 and 1.5 are
    // really reached.
    worst_over(sph, [&](const double* P) {
        double t = std::acos(P[2] / 2.0);
        colat_lo = std::fmin(colat_lo, t), colat_hi = std::fmax(colat_hi, t);
        return 0.0;
    });
    EXPECT_NEAR(colat_lo, 0.5, 1e-9);
    EXPECT_NEAR(colat_hi, 1.5, 1e-9);
    double u[2], v[2], first[3], last[3];
    ag_srf_domain(sph, u, v);
    ag_srf_eval_pt(u[0], v[0], sph, first);
    ag_srf_eval_pt(u[1], v[0], sph, last);
    // The longitudes 0.25 and 1.0 differ by 0.75. The absolute value drops the direction of
    // travel, and both angles stay clear of the jump of atan2 at pi.
    EXPECT_NEAR(std::fabs(std::atan2(first[1], first[0]) - std::atan2(last[1], last[0])), 0.75, 1e-9);

    AG_SURFACE* tor = ag_srf_torus_patch(c, axis, 4.0, 1.0, ref, 0.0, 1.0, -1.0, 1.0, &code);
    ASSERT_NE(tor, nullptr);
    EXPECT_EQ(tor->stype, AG_SRF_TORUS);
    EXPECT_LT(worst_over(tor,
                         [&](const double* P) {
                             double rho = radius_about(P, c, z) - 4.0;
                             return std::sqrt(rho * rho + P[2] * P[2]) - 1.0;
                         }),
              1e-12);
    // The comparison turns into 1 or 0, so a worst value below 0.5 means no sample rose above sin
    // 1, about 0.841, the height a tube of radius 1 reaches at angle 1.
    EXPECT_LT(worst_over(tor, [&](const double* P) { return std::fabs(P[2]) > std::sin(1.0) + 1e-12; }), 0.5);
    for (AG_SURFACE* s : {sph, tor}) {
        EXPECT_EQ(ag_srf_check(s), 0);
        ag_srf_free((void**)&s);
    }
}

TEST_F(SurfaceRevolveTest, ToleranceGivesGeneralPolynomialCircleDirections)
{
    const double c[3] = {1, 1, 1}, p[3] = {0, 0, 0}, q[3] = {0, 0, 2}, axis[3] = {0, 1, 0};
    for (double tol : {1e-3, 1e-6}) {
        int code = -1;
        // Equal end radii make this cone a cylinder, straight along its axis, so only one
        // direction is approximated and the plain tolerance bounds the error below.
        AG_SURFACE* cyl = ag_srf_cone_tol(p, q, 2.0, 2.0, tol, &code);
        AG_SURFACE* sph = ag_srf_sphere_tol(c, 3.0, tol, &code);
        AG_SURFACE* tor = ag_srf_torus_tol(c, axis, 3.0, 1.0, tol, &code);
        ASSERT_TRUE(cyl && sph && tor);
        const double z[3] = {0, 0, 1}, y[3] = {0, 1, 0};
        EXPECT_LT(worst_over(cyl, [&](const double* P) { return radius_about(P, p, z) - 2.0; }), tol);
        // A sphere has circles in both directions and the two errors can add up, so twice the
        // tolerance is allowed, as for the torus.
        EXPECT_LT(worst_over(sph, [&](const double* P) { return ag_v_dist(P, c, 3) - 3.0; }), 2 * tol);
        EXPECT_LT(worst_over(tor,
                             [&](const double* P) {
                                 double rho = radius_about(P, c, y) - 3.0, h = P[1] - c[1];
                                 return std::sqrt(rho * rho + h * h) - 1.0;
                             }),
                  2 * tol);
        for (AG_SURFACE* s : {cyl, sph, tor}) {
            // Type 0 is the general surface and both rational flags are off, where the exact forms
            // above carry their quadric types.
            EXPECT_EQ(s->stype, 0);
            EXPECT_EQ(s->ratu, 0);
            EXPECT_EQ(s->ratv, 0);
            EXPECT_EQ(ag_srf_check(s), 0);
            ag_srf_free((void**)&s);
        }
    }
}

TEST_F(SurfaceRevolveTest, DegenerateInputIsRefusedWithItsCode)
{
    const double c[3] = {0, 0, 0}, zero[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, on_axis[3] = {0, 0, 5};
    // So close to c that the cone has almost no height, and with nearly equal radii no slant
    // either.
    const double q[3] = {0, 0, 1e-7};
    // The codes tell the refusals apart: 1 for a zero radius, 2 for a zero axis, 3 for a reference
    // on the axis. The collapsed cone is refused with code 0, so a caller has to test the pointer
    // and not rely on the code alone.
    struct Case {
        const char* name;
        std::function<AG_SURFACE*(int*)> make;
        int code;
    } cases[] = {
        {"cone collapsed to a point", [&](int* k) { return ag_srf_cone(c, q, 1.0, 1.0 + 1e-7, k); }, 0},
        {"sphere of radius 0", [&](int* k) { return ag_srf_sphere(c, 0.0, k); }, 1},
        {"sphere patch without axis", [&](int* k) { return ag_srf_sphere_patch(c, 1, zero, on_axis, 0, 1, 0, 1, k); },
         2},
        {"torus tube of radius 0", [&](int* k) { return ag_srf_torus(c, axis, 2.0, 0.0, k); }, 1},
        {"torus without axis", [&](int* k) { return ag_srf_torus(c, zero, 2.0, 1.0, k); }, 2},
        {"torus patch referenced on its axis",
         [&](int* k) { return ag_srf_torus_patch(c, axis, 2, 1, on_axis, 0, 1, 0, 1, k); }, 3},
    };
    for (const Case& cs : cases) {
        int code = -1;
        EXPECT_EQ(cs.make(&code), nullptr) << cs.name;
        EXPECT_EQ(code, cs.code) << cs.name;
    }
}

// A profile whose start cannot be evaluated (its weight there is 0) gives
// no surface, never one scaled by a radius from an unwritten point.
TEST_F(SurfaceRevolveTest, AProfileThatCannotBeEvaluatedGivesNoSurface)
{
    // Two control points of four numbers each, the weight last: the first has weight 0, the second
    // is (4, 0, 1) with weight 1.
    const double o[3] = {0, 0, 0}, a[3] = {0, 0, 1}, cps[8] = {2, 0, 0, 0, 4, 0, 1, 1};
    int err = 0;
    AG_SPLINE* profile = ag_bs_build(1, 1, nullptr, 0, cps, 3, 1, &err);
    ASSERT_NE(profile, nullptr);
    double P[3];
    // Confirms the premise: the build accepts the zero weight, and only evaluation at the start
    // reports failure.
    ASSERT_LT(ag_bs_eval_pt(0.0, profile, P), 0);
    for (int kind = 0; kind < 3; ++kind) {
        int code = 0;
        AG_SURFACE* s = kind == 0   ? ag_srf_revolve(profile, o, a, 0, 0, &code)
                        : kind == 1 ? ag_srf_revolve_from(profile, o, a, 0.7, 0, &code)
                                    : ag_srf_revolve_arc(profile, o, a, -0.5, 2.0, 0, 0, &code);
        EXPECT_EQ(s, nullptr) << kind;
        // The expectation above does not stop the test, so a surface returned by mistake is still
        // released.
        ag_srf_free((void**)&s);
    }
    ag_bs_free((void**)&profile);
}

}  // namespace
