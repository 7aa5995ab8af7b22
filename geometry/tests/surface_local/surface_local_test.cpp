// Local geometry at a surface point: frames, tangent directions in the
// parameter plane, and principal curvatures with their directions against
// the closed forms of planes, spheres, cylinders, tori and a saddle.
#include <cmath>

#include "geometry/ag_surface_local.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

// Checks tangent frames, parameter directions and curvatures against values that can be worked out
// by hand. A Frame evaluates a surface at one (u, v) and fills a record; curvatures_at builds such
// a Frame and passes its record to ag_srf_curvatures, so the record has to be set first. Other
// tests skip the surface and feed vectors or fundamental form coefficients straight to the
// functions under test. Many outputs are preset to values a passing call would not leave there, so
// a result that was never written shows up as a mismatch.
class SurfaceLocalTest : public KernelTest {};

// The arrays and nodes handed to ag_ssx_rec_set are members, not constructor locals, so they live
// as long as the record that is built from them.
struct Frame {
    double uv[2] = {0, 0}, P[3], Su[3], Sv[3], N[3];
    AG_SNODE nodes[3];
    AG_SSX_REC rec;
    Frame(AG_SURFACE* s, double u, double v)
    {
        // The parameters go in through uv, and the call may change them: the plane test passes 9,
        // 9 and finds 0, 0 here afterwards.
        uv[0] = u, uv[1] = v;
        ag_ssx_rec_set(s, uv, P, Su, Sv, N, ag_snode_link3(&nodes[0], &nodes[1], &nodes[2], nullptr, nullptr, nullptr),
                       nullptr, &rec);
    }
};

struct Curvatures {
    double k[2] = {0, 0}, pdir[2][3], puv[2][2], adir[2][3], auv[2][2];
    // Neither preset is an expected result: the tests want status 0 and a sign of -1, 0 or 1.
    int status = -1, sign = 9;
};

Curvatures curvatures_at(AG_SURFACE* s, double a, double b)
{
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    Frame f(s, u[0] + (u[1] - u[0]) * a, v[0] + (v[1] - v[0]) * b);
    Curvatures c;
    c.sign = ag_srf_curvatures(&f.rec, nullptr, c.k, c.pdir, c.puv, c.adir, c.auv, &c.status);
    return c;
}

TEST_F(SurfaceLocalTest, TangentsTurnIntoUnitParameterDirections)
{
    const double Su[3] = {2, 0, 0}, Sv[3] = {1, 3, 0}, zero[3] = {0, 0, 0};
    struct Case {
        const char* name;
        // T is the tangent to convert and d the expected (du, dv). For the tangent {2, 0, 5}, the
        // 5 lies along the normal of Su and Sv and drops out, leaving {2, 0, 0} = 1 * Su and so
        // {1, 0}.
        const double *T, *Su, *Sv;
        double d[2];
        int status;
    } cases[] = {
        {"along Su", Su, Su, Sv, {1, 0}, 0},
        {"against Sv", (const double[]){-1, -3, 0}, Su, Sv, {0, -1}, 0},
        {"out of the plane", (const double[]){2, 0, 5}, Su, Sv, {1, 0}, 0},
        {"Su vanishes", (const double[]){0, -1, 0}, zero, Sv, {0, -1}, 0},
        {"Sv vanishes", (const double[]){1, 0, 0}, Su, zero, {1, 0}, 0},
        {"both vanish", Su, zero, zero, {7, 7}, 2},
        {"parallel partials", Su, Su, (const double[]){4, 0, 0}, {7, 7}, 3},
    };
    for (const Case& c : cases) {
        // The two failing cases expect 7, 7 back, which pins down that d stays untouched when the
        // status is 2 or 3.
        double d[2] = {7, 7};
        int status = -1;
        ag_srf_tan_to_uv(c.T, c.Su, c.Sv, d, &status);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(d[0], c.d[0]) << c.name;  // snapped exactly onto the axis
        EXPECT_EQ(d[1], c.d[1]) << c.name;
    }
    // A general direction comes back unit and maps onto T.
    const double T[3] = {3, 3, 0};
    double d[2];
    int status = -1;
    ag_srf_tan_to_uv(T, Su, Sv, d, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(std::hypot(d[0], d[1]), 1, 1e-15);
    double img[3];
    ag_v_lin_comb(d[0], Su, d[1], Sv, img, 3);
    // Normalising d loses the length of T, so the check is for parallelism. T = Su + Sv gives d =
    // (0.707, 0.707) and the image (2.12, 2.12, 0), whose cross product with T is zero.
    EXPECT_NEAR(img[0] * T[1] - img[1] * T[0], 0, 1e-14);
}

TEST_F(SurfaceLocalTest, UnitNormalOfParallelTangentsTellsTheirSense)
{
    const double a[3] = {1, 0, 0}, b[3] = {0, 2, 0}, same[3] = {3, 0, 0}, back[3] = {-1, 0, 0};
    double n[3];
    EXPECT_EQ(ag_v_unit_normal(a, b, n), 0);
    EXPECT_DOUBLE_EQ(n[2], 1);
    // The cross product is zero for both parallel cases, so the return value alone tells them
    // apart: 1 for the same sense, -1 for the opposite one, with n a zero vector in the first.
    EXPECT_EQ(ag_v_unit_normal(a, same, n), 1);
    EXPECT_EQ(ag_v_len(n, 3), 0);
    EXPECT_EQ(ag_v_unit_normal(a, back, n), -1);
}

TEST_F(SurfaceLocalTest, PlaneFrameComesFromTheFirstPatch)
{
    const double p[3] = {1, 1, 0}, q[3] = {4, 1, 0}, r[3] = {1, 3, 0};
    AG_SURFACE* s = ag_srf_plane_3pt(p, q, r);
    Frame f(s, 9, 9);
    EXPECT_EQ(ag_ssx_rec_plane(&f.rec), 1);
    EXPECT_EQ(f.uv[0], 0);
    EXPECT_EQ(f.uv[1], 0);
    // The side from p to q has length 3 but Su has length 1, so the plane is parameterised by
    // distance along its sides.
    EXPECT_DOUBLE_EQ(f.Su[0], 1);
    EXPECT_DOUBLE_EQ(f.Sv[1], 1);
    EXPECT_DOUBLE_EQ(f.N[2], 1);
    ag_srf_free((void**)&s);
}

TEST_F(SurfaceLocalTest, CurvaturesMatchClosedForms)
{
    const double c[3] = {0, 0, 0}, z[3] = {0, 0, 1}, p[3] = {0, 0, 0}, q[3] = {0, 0, 5};
    int code = 0;
    AG_SURFACE* sphere = ag_srf_sphere(c, 2.0, &code);
    AG_SURFACE* cylinder = ag_srf_cylinder(p, q, 0.5, &code);
    AG_SURFACE* torus = ag_srf_torus(c, z, 3.0, 1.0, &code);
    // The corners are passed in order around the patch, and each z is the product of its x and y,
    // for example 1 * -1 = -1 at q10.
    const double q00[3] = {-1, -1, 1}, q10[3] = {1, -1, -1}, q11[3] = {1, 1, 1}, q01[3] = {-1, 1, -1};
    AG_SURFACE* saddle = ag_srf_bilinear_4pt(q00, q10, q11, q01);  // z = xy
    const double f0[3] = {0, 0, 0}, f1[3] = {1, 0, 0}, f2[3] = {0, 1, 0};
    AG_SURFACE* plane = ag_srf_plane_3pt(f0, f1, f2);
    ASSERT_TRUE(sphere && cylinder && torus && saddle && plane);

    struct Case {
        const char* name;
        AG_SURFACE* s;
        double a, b;
        // Comparing sorted magnitudes keeps the test independent of the normal's side and of which
        // curvature comes first. The values are reciprocal radii: 1 / 2.0 = 0.5 for the sphere, 1
        // / 0.5 = 2 for the cylinder.
        double k_abs[2];  // sorted magnitudes
        // Sign of the product of the two curvatures, which does not change when the normal is
        // flipped.
        int sign;
    } cases[] = {
        {"sphere", sphere, 0.3, 0.4, {0.5, 0.5}, 1},
        {"cylinder", cylinder, 0.2, 0.7, {0, 2}, 0},
        {"plane", plane, 0.5, 0.5, {0, 0}, 0},
    };
    for (const Case& cs : cases) {
        Curvatures k = curvatures_at(cs.s, cs.a, cs.b);
        EXPECT_EQ(k.status, 0) << cs.name;
        EXPECT_EQ(k.sign, cs.sign) << cs.name;
        double lo = std::fmin(std::fabs(k.k[0]), std::fabs(k.k[1])),
               hi = std::fmax(std::fabs(k.k[0]), std::fabs(k.k[1]));
        EXPECT_NEAR(lo, cs.k_abs[0], 1e-9) << cs.name;
        EXPECT_NEAR(hi, cs.k_abs[1], 1e-9) << cs.name;
    }

    // Torus: at a point at distance rho from the axis the curvatures are
    // 1/r around the tube and cos(phi) / rho along the parallel, so both
    // signs appear on the inside and one sign on the outside.
    double u[2], v[2];
    ag_srf_domain(torus, u, v);
    for (double a : {0.1, 0.3, 0.45, 0.6, 0.9}) {
        double uu = u[0] + (u[1] - u[0]) * 0.25, vv = v[0] + (v[1] - v[0]) * a, P[3];
        ag_srf_eval_pt(uu, vv, torus, P);
        // The axis is z through the origin, so rho is the distance in xy. At rho = 2.5, cosphi is
        // -0.5, the smaller curvature is 0.5 / 2.5 = 0.2 and the sign is -1.
        double rho = std::hypot(P[0], P[1]), cosphi = (rho - 3.0) / 1.0;
        Curvatures k = curvatures_at(torus, 0.25, a);
        ASSERT_EQ(k.status, 0);
        double lo = std::fmin(std::fabs(k.k[0]), std::fabs(k.k[1])),
               hi = std::fmax(std::fabs(k.k[0]), std::fabs(k.k[1]));
        // The tube's curvature is the larger one everywhere: rho is at least 2, so the other
        // cannot exceed 1 / 2.
        EXPECT_NEAR(hi, 1.0, 1e-9);
        EXPECT_NEAR(lo, std::fabs(cosphi) / rho, 1e-9);
        EXPECT_EQ(k.sign, std::fabs(cosphi) < 1e-8 ? 0 : cosphi > 0 ? 1 : -1) << a;
    }

    // The saddle's centre: asymptotic directions along the parameter axes,
    // principal ones on the diagonals.
    Curvatures k = curvatures_at(saddle, 0.5, 0.5);
    EXPECT_EQ(k.status, 0);
    EXPECT_EQ(k.sign, -1);
    for (int i = 0; i < 2; ++i) {
        // A zero product means one component vanishes, so the direction lies along a parameter
        // axis.
        EXPECT_NEAR(std::fabs(k.auv[i][0] * k.auv[i][1]), 0, 1e-12);
        EXPECT_NEAR(std::fabs(k.puv[i][0]), std::fabs(k.puv[i][1]), 1e-12);
    }
    // A determinant of 1 rules out the same axis being returned twice.
    EXPECT_NEAR(std::fabs(k.auv[0][0] * k.auv[1][1] - k.auv[0][1] * k.auv[1][0]), 1, 1e-12);

    // The loop variable is a copy, so the five named pointers keep their old values and must not
    // be used after this.
    for (AG_SURFACE* s : {sphere, cylinder, torus, saddle, plane})
        ag_srf_free((void**)&s);
}

TEST_F(SurfaceLocalTest, DirectionEquationsHandleTheirDegenerateForms)
{
    double d1[2], d2[2];
    int st = -1;
    // Umbilic: every coefficient vanishes, the axes are returned.
    EXPECT_EQ(ag_principal_dirs(1, 0, 1, 2, 0, 2, d1, d2, &st), 2);
    // The second form (2, 0, 2) is twice the first (1, 0, 1), so every direction is principal.
    EXPECT_EQ(st, 0);
    EXPECT_EQ(d1[0], 1);
    EXPECT_EQ(d2[1], 1);
    // A plane has no asymptotic directions; a cylinder's one runs twice.
    EXPECT_EQ(ag_asymptotic_dirs(0, 0, 0, d1, d2, &st), 0);
    EXPECT_EQ(ag_asymptotic_dirs(0, 0, 2, d1, d2, &st), 1);
    // With L = M = 0 the equation shrinks to 2 * dv * dv = 0, whose double root is dv = 0, the u
    // axis.
    EXPECT_EQ(d1[0], 1);
    // Elliptic forms have none, hyperbolic ones two conjugate roots.
    EXPECT_EQ(ag_asymptotic_dirs(1, 0.2, 3, d1, d2, &st), 0);
    // The count follows the sign of M * M - L * N: 0.04 - 3 is negative and gives no root, 0.25 +
    // 3 is positive and gives two.
    ASSERT_EQ(ag_asymptotic_dirs(1, 0.5, -3, d1, d2, &st), 2);
    for (double* d : {d1, d2})
        EXPECT_NEAR(d[0] * d[0] + 2 * 0.5 * d[0] * d[1] - 3 * d[1] * d[1], 0, 1e-14);
    // General principal directions make the first and second forms
    // simultaneously diagonal.
    const double E = 2, F = 0.3, G = 1.5, L = 0.7, M = -0.4, N = 1.1;
    ASSERT_EQ(ag_principal_dirs(E, F, G, L, M, N, d1, d2, &st), 2);
    // I12 = 0 means the directions are perpendicular in space, not necessarily in (u, v), because
    // F is not zero; II12 = 0 means they are conjugate.
    double I12 = E * d1[0] * d2[0] + F * (d1[0] * d2[1] + d1[1] * d2[0]) + G * d1[1] * d2[1];
    double II12 = L * d1[0] * d2[0] + M * (d1[0] * d2[1] + d1[1] * d2[0]) + N * d1[1] * d2[1];
    EXPECT_NEAR(I12, 0, 1e-14);
    EXPECT_NEAR(II12, 0, 1e-14);
}

TEST_F(SurfaceLocalTest, PoleDirectionsLeaveOrEnterAlongTheGivenDirection)
{
    const double c[3] = {1, 0, 0};
    int code = 0;
    AG_SURFACE* sphere = ag_srf_sphere(c, 2.0, &code);
    ASSERT_NE(sphere, nullptr);
    // The rest of the test takes the edge v = v[0] as the pole, where any u gives the same point.
    ASSERT_NE(sphere->polev, 0);
    double u[2], v[2], pole[3];
    ag_srf_domain(sphere, u, v);
    ag_srf_eval_pt(u[0], v[0], sphere, pole);
    // A unit vector, 0.36 + 0.64 = 1, so the dot product with the unit step below can reach 1 or
    // -1.
    double d[3] = {0, 0.6, -0.8};
    for (int arrive = 0; arrive < 2; ++arrive) {
        double uv[2], duv[2];
        int err = -1;
        ASSERT_EQ(ag_srf_pole_dir(sphere, pole, d, arrive, uv, duv, &err), 1) << arrive;
        EXPECT_EQ(err, 0);
        EXPECT_EQ(uv[1], v[0]);
        // Moving in u does not leave the pole, so the direction is purely in v, and d is matched
        // by the choice of uv[0].
        EXPECT_EQ(duv[0], 0);
        EXPECT_EQ(duv[1], arrive ? -1 : 1);
        // A small step into the surface from there moves along d when
        // leaving, against it when arriving.
        double P[3], step[3];
        // The step goes inwards in both passes; the 1e-3 tolerance leaves room for the surface
        // curving away over its length.
        ag_srf_eval_pt(uv[0], v[0] + 1e-4 * (v[1] - v[0]), sphere, P);
        ag_v_sub(P, pole, step, 3);
        ag_v_unit(step, 3);
        EXPECT_NEAR(ag_v_dot(step, d, 3), arrive ? -1 : 1, 1e-3) << arrive;
    }
    // A point 0.01 away from the pole is not accepted as the pole, and the call returns 0.
    double off[3] = {pole[0], pole[1] + 0.01, pole[2]}, uv[2], duv[2];
    int err = 0;
    EXPECT_EQ(ag_srf_pole_dir(sphere, off, d, 0, uv, duv, &err), 0);
    ag_srf_free((void**)&sphere);
}

}  // namespace
