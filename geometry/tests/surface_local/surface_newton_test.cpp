// Newton projections onto surfaces, plane sections and surface/surface
// points against closed forms on spheres and planes, the parameter step's
// wrapping and clamping, and signed distances to special surfaces.
#include <cmath>

#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_newton.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SurfaceNewtonTest : public KernelTest {};

AG_SPROJ work_on(AG_SURFACE* srf, double u, double v)
{
    AG_SPROJ w = {};
    w.srf = srf;
    w.uv[0] = u;
    w.uv[1] = v;
    return w;
}

TEST_F(SurfaceNewtonTest, StepWrapsPeriodicDirectionsAndClampsTheOthers)
{
    AG_SURFACE* srf = surface_test::grid_surface(2, 3, 2, 2);  // [0, 3] x [0, 2]
    srf->formu = 2;
    double lo[2] = {0.5, 0.5}, hi[2] = {2.5, 1.5};
    AG_BOX box = {lo, hi};
    struct Case {
        double uv[2], duv[2];
        const AG_BOX* box;
        double out[2];
    } cases[] = {
        {{1.0, 1.0}, {3 * 3.0 + 0.5, 0.0}, nullptr, {1.5, 1.0}},  // three periods and a half
        {{1.0, 1.0}, {-2 * 3.0 - 0.25, 0.0}, nullptr, {0.75, 1.0}},
        {{1.0, 1.0}, {0.0, 5.0}, nullptr, {1.0, 2.0 + 1e-10}},  // just beyond the knots
        {{1.0, 1.0}, {0.0, -5.0}, nullptr, {1.0, -1e-10}},
        {{1.0, 1.0}, {1.9, 5.0}, &box, {2.5, 1.5}},
    };
    for (const Case& c : cases) {
        double uv[2] = {c.uv[0], c.uv[1]};
        ag_srf_uv_step(uv, c.duv, c.box, srf);
        EXPECT_NEAR(uv[0], c.out[0], 1e-14);
        EXPECT_EQ(uv[1], c.out[1]);
    }
    ag_srf_free((void**)&srf);
}

TEST_F(SurfaceNewtonTest, ProjectionReachesTheFootAlongTheNormal)
{
    const double c[3] = {1, -2, 0.5}, r = 2.0;
    int code = 0;
    AG_SURFACE* sphere = ag_srf_sphere(c, r, &code);
    ASSERT_NE(sphere, nullptr);
    double uv[2];
    surface_test::domain_point(sphere, 0.3, 0.6, uv);
    // A point on the surface is its own foot after one evaluation.
    AG_SPROJ w = work_on(sphere, uv[0], uv[1]);
    double S[3], q[3];
    ag_srf_eval_pt(uv[0], uv[1], sphere, S);
    EXPECT_EQ(ag_srf_project_pt_newton(S, &w, q, 1e-6), 1);

    // From a start near the foot (the iteration is local).
    double P[3], Su[3], Sv[3], N[3], p[3];
    ASSERT_EQ(ag_srf_eval_normal(uv[0], uv[1], sphere, P, Su, Sv, N), 0);
    ag_v_add_scaled(P, 0.1, N, p, 3);
    for (double tol : {1e-6, 0.0, -1e-9}) {
        AG_SPROJ w2 = work_on(sphere, uv[0] + 0.05, uv[1] - 0.05);
        int n = ag_srf_project_pt_newton(p, &w2, q, tol);
        ASSERT_GE(n, 1) << tol;
        EXPECT_NEAR(ag_v_dist(w2.P, P, 3), 0.0, tol > 0 ? 1e-6 : 1e-11) << tol;
        double back[3];
        ag_srf_eval_pt(w2.uv[0], w2.uv[1], sphere, back);
        EXPECT_EQ(ag_v_dist(back, w2.P, 3), 0.0);  // the record describes the final (u, v)
    }
    ag_srf_free((void**)&sphere);

    // A free-form patch: the foot's connecting vector is along the normal.
    AG_SURFACE* patch = surface_test::grid_surface(3, 2, 3, 2, [](int i, int j) { return 0.3 * i * j - 0.2 * i * i; });
    double P2[3], N2[3], p2[3];
    ASSERT_EQ(ag_srf_eval_normal(1.0, 1.0, patch, P2, Su, Sv, N2), 0);
    ag_v_add_scaled(P2, 0.05, N2, p2, 3);
    AG_SPROJ w3 = work_on(patch, 1.1, 0.9);
    ASSERT_GE(ag_srf_project_pt_newton(p2, &w3, q, 0.0), 1);
    EXPECT_NEAR(ag_v_dist(w3.P, P2, 3), 0.0, 1e-11);
    double d[3], x[3];
    ag_v_sub(p2, w3.P, d, 3);
    EXPECT_LT(ag_v_len(ag_v_cross(d, w3.N, x), 3), 1e-10);
    ag_srf_free((void**)&patch);
}

TEST_F(SurfaceNewtonTest, PlaneSectionAndIntersectionPointsOfASphere)
{
    const double c[3] = {0, 0, 0}, r = 1.0;
    int code = 0, bad = 9;
    AG_SURFACE* sphere = ag_srf_sphere(c, r, &code);
    // Start beside the sphere's point (0.8, 0.1, 0.5) roughly (the
    // iterations are local).
    double uv[2];
    const double near[3] = {0.8, 0.1, 0.5};
    int status = 0;
    ASSERT_TRUE(ag_srf_closest_param(sphere, near, uv, &status));
    uv[0] += 0.03;
    uv[1] -= 0.03;

    // The section by the plane z = 0.5 from a point beside it.
    const double q[3] = {0, 0, 0.5}, d[3] = {0, 0, 1}, p[3] = {0.86, 0.15, 0.51};
    AG_SPROJ w = work_on(sphere, uv[0], uv[1]);
    ASSERT_GE(ag_srf_plane_section_pt(p, &w, q, d, 1e-9, &bad), 1);
    EXPECT_EQ(bad, 0);
    EXPECT_NEAR(w.P[2], 0.5, 1e-9);
    EXPECT_NEAR(ag_v_len(w.P, 3), 1.0, 1e-9);

    // Sphere and the plane z = 0.5: the circle's point nearest to p.
    const double o[3] = {-3, -3, 0.5}, e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0}, rect[4] = {0, 0, 6, 6};
    AG_SURFACE* plane = ag_srf_plane_rect(o, e1, e2, rect);
    ASSERT_NE(plane, nullptr);
    const double p2[3] = {2.0, 0.0, 0.7};
    AG_SPROJ a = work_on(sphere, uv[0], uv[1]), b = work_on(plane, 4.5, 3.2);
    double x[3];
    for (double tol : {1e-8, 0.0}) {
        ASSERT_GE(ag_srf_srf_near_pt(p2, &a, &b, x, tol), 1);
        EXPECT_NEAR(x[0], std::sqrt(0.75), 1e-8);
        EXPECT_NEAR(x[1], 0.0, 1e-8);
        EXPECT_NEAR(x[2], 0.5, 1e-8);
    }

    // The tangent plane z = 1 touches the sphere: no transversal point.
    const double o1[3] = {-3, -3, 1};
    AG_SURFACE* tangent = ag_srf_plane_rect(o1, e1, e2, rect);
    double top[2];
    surface_test::domain_point(sphere, 0.5, 0.999999, top);
    AG_SPROJ a1 = work_on(sphere, top[0], top[1]), b1 = work_on(tangent, 3.0, 3.0);
    const double p3[3] = {0, 0, 2};
    EXPECT_EQ(ag_srf_srf_near_pt(p3, &a1, &b1, x, 1e-8), 0);
    ag_srf_free((void**)&tangent);
    ag_srf_free((void**)&plane);
    ag_srf_free((void**)&sphere);
}

TEST_F(SurfaceNewtonTest, SignedDistanceAlongTheNormalOfSpecialSurfaces)
{
    const double c[3] = {1, 2, -1}, axis[3] = {0, 0.6, 0.8}, p0[3] = {0, 0, 0}, p1[3] = {1, 2, 3};
    const double o[3] = {0, 0, 1}, e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0}, rect[4] = {0, 0, 2, 3};
    int code = 0;
    struct Case {
        const char* name;
        AG_SURFACE* srf;
    } cases[] = {
        {"plane", ag_srf_plane_rect(o, e1, e2, rect)},     {"cylinder", ag_srf_cylinder(p0, p1, 0.7, &code)},
        {"cone", ag_srf_cone(p0, p1, 0.4, 1.2, &code)},    {"sphere", ag_srf_sphere(c, 1.5, &code)},
        {"torus", ag_srf_torus(c, axis, 2.0, 0.5, &code)},
    };
    for (const Case& cs : cases) {
        ASSERT_NE(cs.srf, nullptr) << cs.name;
        ASSERT_NE(ag_srf_special(cs.srf), 0) << cs.name;
        for (double a : {0.2, 0.55, 0.8})
            for (double delta : {-0.1, 0.05}) {
                double uv[2], P[3], Su[3], Sv[3], N[3], p[3];
                surface_test::domain_point(cs.srf, a, 1.0 - a, uv);
                ASSERT_EQ(ag_srf_eval_normal(uv[0], uv[1], cs.srf, P, Su, Sv, N), 0);
                ag_v_add_scaled(P, delta, N, p, 3);
                int bad = 9;
                EXPECT_NEAR(ag_srf_special_signed_dist(p, cs.srf, &bad), delta, 1e-9) << cs.name << " " << a;
                EXPECT_EQ(bad, 0);
            }
        ag_srf_free((void**)&cs.srf);
    }
    AG_SURFACE* patch = surface_test::grid_surface(3, 1, 3, 1);
    int bad = 0;
    EXPECT_EQ(ag_srf_special_signed_dist(p0, patch, &bad), 0.0);
    EXPECT_EQ(bad, 1);
    ag_srf_free((void**)&patch);

    // Distances to a circle in 3D and in the plane.
    const double z[3] = {0, 0, 1}, q[3] = {3, 4, 2};
    EXPECT_NEAR(ag_pt_circle_dist(q, p0, z, 2.0, 3), std::sqrt(9.0 + 4.0), 1e-14);
    EXPECT_EQ(ag_pt_circle_dist(q, p0, z, 2.0, 2), 3.0);
}

}  // namespace
