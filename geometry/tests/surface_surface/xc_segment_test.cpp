// Segment records of a traced branch: filled from marching points, split
// at the middle, given chord-length parameters, and classed straight, a
// consistent arc or neither, in space and in a surface's (u, v).
#include <cmath>
#include <functional>

#include "geometry/ag_fit_samples.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xc_segment.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/surface_local/surface_invert.h"

namespace {

using XcSegment = KernelTest;

// A segment from two marching points and a middle of the caller's.
struct Seg {
    AG_MARCHPT a{}, b{};
    double Pm[3], Tm[3], uvAm[2], dAm[2], uvBm[2], dBm[2], t0 = 0, tm = 0, t1 = 0;
    AG_XC_SEG seg{};
    Seg()
    {
        ag_xc_seg_set_ends(&a, &b, &seg);
        ag_xc_seg_set_mid(Pm, Tm, uvAm, dAm, uvBm, dBm, &t0, &tm, &t1, &seg);
    }
};

void set3(double* x, double a, double b, double c) { x[0] = a, x[1] = b, x[2] = c; }

// The quarter circle of radius 1 from (1, 0) to (0, 1), in space (z = 0)
// and as the (u, v) curve on surface A; its middle at 45 degrees.
void quarter(Seg& s)
{
    const double r = std::sqrt(0.5);
    set3(s.a.P, 1, 0, 0), set3(s.a.T, 0, 1, 0), set3(s.b.P, 0, 1, 0), set3(s.b.T, -1, 0, 0);
    set3(s.Pm, r, r, 0), set3(s.Tm, -r, r, 0);
    s.a.uvA[0] = 1, s.a.uvA[1] = 0, s.a.dA[0] = 0, s.a.dA[1] = 2;
    s.b.uvA[0] = 0, s.b.uvA[1] = 1, s.b.dA[0] = -2, s.b.dA[1] = 0;
    s.uvAm[0] = r, s.uvAm[1] = r;
}

TEST_F(XcSegment, StraightAndArcSegmentsAreClassed)
{
    Seg line;
    set3(line.a.P, 0, 0, 0), set3(line.a.T, 1, 0, 0), set3(line.b.P, 2, 0, 0), set3(line.b.T, 1, 0, 0);
    set3(line.Pm, 1, 0, 0), set3(line.Tm, 1, 0, 0);
    EXPECT_EQ(ag_xc_seg_is_straight(&line.seg, 1e-9), 1);
    EXPECT_EQ(ag_xc_seg_classify(0, 1, &line.seg, 1e-9), 1);
    EXPECT_EQ(ag_xc_seg_classify(3, 1, &line.seg, 1e-9), 4);  // a caller's count wins
    EXPECT_EQ(line.seg.flag, 4);
    const double F[3] = {1, 0, 0}, up[3] = {0, 1, 0};
    EXPECT_EQ(ag_xc_seg_bulge_3d(1e-9, F, &line.seg, up), 1);

    Seg arc;
    quarter(arc);
    EXPECT_EQ(ag_xc_seg_is_straight(&arc.seg, 1e-3), 0);
    EXPECT_EQ(ag_xc_seg_classify(0, 0, &arc.seg, 1e-3), 0);
    const double r = std::sqrt(0.5), foot[3] = {0.5, 0.5, 0}, out[3] = {r, r, 0};
    EXPECT_EQ(ag_xc_seg_bulge_3d(1e-6, foot, &arc.seg, out), 2);
    int err = 0;
    EXPECT_EQ(ag_xc_seg_bulge_2d(1, &arc.seg, &err), 2);
    EXPECT_EQ(arc.seg.flagA, 2);
    EXPECT_EQ(err, 0);
    // A middle beyond where the end tangents meet bends no consistent way.
    set3(arc.Pm, 1.5, 1.5, 0);
    EXPECT_EQ(ag_xc_seg_bulge_3d(1e-6, foot, &arc.seg, out), 0);
    // A zero (u, v) chord cannot be classed.
    arc.b.uvA[0] = 1, arc.b.uvA[1] = 0;
    EXPECT_EQ(ag_xc_seg_bulge_2d(1, &arc.seg, &err), 0);
    EXPECT_NE(err, 0);
}

TEST_F(XcSegment, SplitHalvesShareTheMiddleAndChordParameters)
{
    Seg s;
    quarter(s);
    ag_xc_seg_chord_params(&s.seg);
    const double chord = 2 * std::sqrt(2 - std::sqrt(2.0));  // two chords of 45 degrees
    EXPECT_EQ(s.t0, 0.0);
    EXPECT_NEAR(s.t1, chord, 1e-15);
    EXPECT_EQ(s.tm, 0.5 * s.t1);
    AG_XC_SEG first, second;
    ag_xc_seg_split(&s.seg, &first, &second);
    EXPECT_EQ(first.P0, s.a.P);
    EXPECT_EQ(first.P1, s.Pm);
    EXPECT_EQ(first.t1, &s.tm);
    EXPECT_EQ(first.uvA1, s.uvAm);
    EXPECT_EQ(second.P0, s.Pm);
    EXPECT_EQ(second.T0, s.Tm);
    EXPECT_EQ(second.P1, s.b.P);
    EXPECT_EQ(second.dB1, s.b.dB);
}

}  // namespace

// ---- The middle point on two surfaces and on a plane ----------------------------------------

namespace {

// One surface's evaluation record with its own buffers.
struct Eval {
    double uv[2] = {0, 0}, P[3], Su[3], Sv[3], N[3];
    AG_SSX_REC rec;
    explicit Eval(AG_SURFACE* srf) { ag_ssx_rec_set(srf, uv, P, Su, Sv, N, nullptr, nullptr, &rec); }
};

using Curve = std::function<void(double t, double* P, double* T)>;

class XcSegMid : public OwningKernelTest {
protected:
    AG_SURFACE* plane(const double* p, const double* a, const double* b)
    {
        const double rect[4] = {-5, -5, 5, 5};
        return own(ag_srf_plane_rect(p, a, b, rect));
    }
    AG_SURFACE* unit_sphere()
    {
        const double c[3] = {0, 0, 0};
        int code = 0;
        return own(ag_srf_sphere(c, 1.0, &code));
    }
    AG_SURFACE* cylinder(const double* p, const double* q, double r)
    {
        int code = 0;
        return own(ag_srf_cylinder(p, q, r, &code));
    }
    // The segment between the curve's points at t0 and t1, as marching
    // points carry it, with parameters 0 and 1; the (u, v) chords must
    // stay clear of the surfaces' seams.
    void ends(Seg& s, AG_SURFACE* A, AG_SURFACE* B, const Curve& c, double t0, double t1)
    {
        AG_MARCHPT* m[2] = {&s.a, &s.b};
        const double t[2] = {t0, t1};
        for (int i = 0; i < 2; ++i) {
            c(t[i], m[i]->P, m[i]->T);
            ag_v_unit(m[i]->T, 3);
            invert_on_surface(A, m[i]->P, m[i]->T, m[i]->uvA, m[i]->dA);
            invert_on_surface(B, m[i]->P, m[i]->T, m[i]->uvB, m[i]->dB);
            double SA[3], SB[3];
            ag_srf_eval_pt(m[i]->uvA[0], m[i]->uvA[1], A, SA);
            ag_srf_eval_pt(m[i]->uvB[0], m[i]->uvB[1], B, SB);
            ASSERT_LT(ag_v_dist(SA, m[i]->P, 3), 1e-9);
            ASSERT_LT(ag_v_dist(SB, m[i]->P, 3), 1e-9);
        }
        ASSERT_LT(ag_v_dist(s.a.uvA, s.b.uvA, 2), 4.0);
        ASSERT_LT(ag_v_dist(s.a.uvB, s.b.uvB, 2), 4.0);
        s.t0 = 0, s.tm = -1, s.t1 = 1;
    }
    // The stored middle lies on both surfaces at its (u, v), its tangent
    // is the unit N_B x N_A, and each (u, v) direction maps onto it.
    static void expect_middle_on(const Seg& s, AG_SURFACE* A, AG_SURFACE* B)
    {
        const double* uv[2] = {s.uvAm, s.uvBm};
        const double* d[2] = {s.dAm, s.dBm};
        AG_SURFACE* srf[2] = {A, B};
        EXPECT_NEAR(ag_v_len(s.Tm, 3), 1.0, 1e-12);
        double N[2][3], across[3];
        for (int i = 0; i < 2; ++i) {
            double S[3], Su[3], Sv[3], img[3];
            ASSERT_GE(ag_srf_eval_normal(uv[i][0], uv[i][1], srf[i], S, Su, Sv, N[i]), 0);
            EXPECT_LT(ag_v_dist(S, s.Pm, 3), 1e-7) << "surface " << i;
            EXPECT_NEAR(ag_v_dot(N[i], s.Tm, 3), 0.0, 1e-7) << "surface " << i;
            ag_v_lin_comb(d[i][0], Su, d[i][1], Sv, img, 3);
            ASSERT_TRUE(ag_v_unit(img, 3));
            EXPECT_NEAR(ag_v_dot(img, s.Tm, 3), 1.0, 1e-9) << "surface " << i;
        }
        // In the sense of N_B x N_A.
        ag_v_cross(N[1], N[0], across);
        EXPECT_GT(ag_v_dot(across, s.Tm, 3), 0.0);
    }
};

// The circle x = 0.3 of the unit sphere (whose axis is x, seam towards +y),
// about its point towards -y.
void sphere_circle(double t, double* P, double* T)
{
    const double x = 0.3, r = std::sqrt(1 - x * x);
    set3(P, x, r * std::cos(t), r * std::sin(t));
    set3(T, 0, -std::sin(t), std::cos(t));
}

// The cylinders x^2 + y^2 = 1 and y^2 + z^2 = 2.25 meet below in
// (cos t, sin t, -sqrt(2.25 - sin^2 t)).
void cylinders_curve(double t, double* P, double* T)
{
    double s = std::sin(t), c = std::cos(t), z = std::sqrt(2.25 - s * s);
    set3(P, c, s, -z);
    set3(T, -s, c, s * c / z);
}

const double kPi = 3.14159265358979323846;

TEST_F(XcSegMid, MiddleBetweenTwoSurfacesLiesOnBothInTheCuttingPlane)
{
    const double ox[3] = {0.3, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    const double z0[3] = {0, 0, -3}, z1[3] = {0, 0, 3}, x0[3] = {-3, 0, 0}, x1[3] = {3, 0, 0};
    AG_SURFACE* slice = plane(ox, ey, ez);
    AG_SURFACE* ball = unit_sphere();
    AG_SURFACE* upright = cylinder(z0, z1, 1.0);
    AG_SURFACE* lying = cylinder(x0, x1, 1.5);
    // Angles on the cylinders count from the upright one's seam.
    double u[2], v[2], S[3];
    ag_srf_domain(upright, u, v);
    ag_srf_eval_pt(u[0], 0.5 * (v[0] + v[1]), upright, S);
    const double seam = std::atan2(S[1], S[0]);
    const Curve crossing = [seam](double t, double* P, double* T) { cylinders_curve(seam + t, P, T); };
    enum Cut { kBisector, kAlongMidGuess };
    struct Case {
        const char* name;
        AG_SURFACE *A, *B;
        Curve curve;
        double t0, t1;
        Cut cut;
        double fraction;  // where the answer was found
        bool on_circle;
    } cases[] = {
        {"plane and sphere", slice, ball, sphere_circle, kPi - 0.6, kPi + 0.6, kBisector, 0.5, true},
        {"sphere and plane", ball, slice, sphere_circle, kPi - 0.5, kPi + 0.7, kBisector, 0.5, true},
        {"crossing cylinders", upright, lying, crossing, 1.2, 1.8, kBisector, 0.5, false},
        // The cutting plane holds the curve's direction at the first guess:
        // the solver cannot start there, and the quarter guess finds it.
        {"retried at a quarter", slice, ball, sphere_circle, kPi - 0.6, kPi + 0.6, kAlongMidGuess, 0.25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seg s;
        ASSERT_NO_FATAL_FAILURE(ends(s, c.A, c.B, c.curve, c.t0, c.t1));
        double p[3], n[3];
        if (c.cut == kBisector) {
            ag_v_mid(s.a.P, s.b.P, p, 3);
            ag_v_sub(s.b.P, s.a.P, n, 3);
        } else {
            // The cutting plane across the sphere's radius through its first
            // guess, a little inside: it crosses the circle on either side.
            AG_SURFACE* srf = c.B;
            double uv[2], Q[3];
            ag_uv_hermite_at(0.5, s.a.uvB, s.a.dB, s.b.uvB, s.b.dB, uv);
            ASSERT_GE(ag_srf_eval_pt(uv[0], uv[1], srf, Q), 0);
            set3(n, 0, Q[1], Q[2]);
            ASSERT_TRUE(ag_v_unit(n, 3));
            set3(p, 0.3, 0.95 * std::sqrt(0.91) * n[1], 0.95 * std::sqrt(0.91) * n[2]);
        }
        ASSERT_TRUE(ag_v_unit(n, 3));
        Eval a(c.A), b(c.B);
        int err = 0;
        ASSERT_EQ(ag_xc_seg_mid_ssx(p, n, &a.rec, &b.rec, &s.seg, &err), 1);
        EXPECT_EQ(err, 0);
        expect_middle_on(s, c.A, c.B);
        EXPECT_NEAR(ag_v_dot_diff(s.Pm, p, n, 3), 0.0, 1e-8);
        EXPECT_DOUBLE_EQ(s.tm, c.fraction);
        // A chord's bisecting plane meets a circle in the middle of its arc.
        if (c.on_circle) {
            double P[3], T[3];
            c.curve(0.5 * (c.t0 + c.t1), P, T);
            EXPECT_LT(ag_v_dist(P, s.Pm, 3), 1e-8);
            EXPECT_NEAR(std::fabs(ag_v_dot(T, s.Tm, 3)), 1.0, 1e-12);
        }
    }
}

// The ellipse where the plane z = y / 2 cuts the cylinder x^2 + y^2 = 1.
void ellipse_curve(double t, double* P, double* T)
{
    set3(P, std::cos(t), std::sin(t), 0.5 * std::sin(t));
    set3(T, -std::sin(t), std::cos(t), 0.5 * std::cos(t));
}

TEST_F(XcSegMid, MiddleOnAPlaneIsFoundAcrossTheChordAndClassed)
{
    const double o[3] = {0, 0, 0}, ox[3] = {0.3, 0, 0}, x1[3] = {1, 0, 0}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0},
                 ez[3] = {0, 0, 1}, tilt[3] = {0, 1, 0.5}, z0[3] = {0, 0, -3}, z1[3] = {0, 0, 3};
    AG_SURFACE* slice = plane(ox, ey, ez);
    AG_SURFACE* ball = unit_sphere();
    AG_SURFACE* floor = plane(o, ex, ey);
    AG_SURFACE* wall = plane(x1, ey, ez);
    AG_SURFACE* slant = plane(o, ex, tilt);
    AG_SURFACE* upright = cylinder(z0, z1, 1.0);
    const Curve line = [](double t, double* P, double* T) { set3(P, 1, t, 0), set3(T, 0, 1, 0); };
    // The power form of the cylinder's span about the ellipse's point at
    // t = -2.25, as the tracer meets a patch.
    double P[3], T[3], uv[2], d[2];
    ellipse_curve(-2.25, P, T);
    ASSERT_NO_FATAL_FAILURE(invert_on_surface(upright, P, T, uv, d));
    ag_srf_find_span(uv[0], uv[1], upright);
    int status = 0;
    AG_SURFACE* patch = own(ag_srf_patch_power(upright, nullptr, &status));
    ASSERT_EQ(patch->stype, AG_POWER);
    struct Case {
        const char* name;
        int side;
        AG_SURFACE *A, *B;
        Curve curve;
        double t0, t1;
        int flag;
        bool on_circle;
        double z_floor;  // the surface's (u, v) kept above this height
    } cases[] = {
        {"plane and sphere", 1, slice, ball, sphere_circle, kPi - 0.5, kPi + 0.7, 2, true, NAN},
        {"sphere and plane", 2, ball, slice, sphere_circle, kPi - 0.5, kPi + 0.7, 2, true, NAN},
        {"slanted plane and cylinder", 1, slant, upright, ellipse_curve, -2.9, -1.6, 2, false, NAN},
        {"slanted plane and a power patch", 1, slant, patch, ellipse_curve, -2.5, -2.0, 2, false, NAN},
        {"two planes", 1, floor, wall, line, -1, 2, 1, false, NAN},
        // The ellipse dips to z = -0.5 halfway and to -0.46 at a quarter:
        // below -0.48 the line has nothing to meet.
        {"retried at a quarter", 1, slant, upright, ellipse_curve, -kPi / 2 - 0.9, -kPi / 2 + 0.9, 2, false, -0.48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seg s;
        ASSERT_NO_FATAL_FAILURE(ends(s, c.A, c.B, c.curve, c.t0, c.t1));
        Eval a(c.A), b(c.B);
        double lo[2], hi[2];
        AG_BOX box = {lo, hi};
        if (!std::isnan(c.z_floor)) {
            double u[2], v[2], cut[3] = {0, -1, c.z_floor}, uv[2], d[2];
            ag_srf_domain(c.B, u, v);
            ASSERT_NO_FATAL_FAILURE(invert_on_surface(c.B, cut, ex, uv, d));
            const bool rising = s.a.uvB[1] > uv[1];
            lo[0] = u[0], hi[0] = u[1], lo[1] = rising ? uv[1] : v[0], hi[1] = rising ? v[1] : uv[1];
            b.rec.uvbox = &box;
        }
        int err = 0;
        ASSERT_EQ(ag_xc_seg_mid_plane(c.side, &a.rec, &b.rec, c.A, c.B, 1e-7, &s.seg, &err), 1);
        EXPECT_EQ(err, 0);
        expect_middle_on(s, c.A, c.B);
        EXPECT_EQ(s.seg.flag, c.flag);
        // The plane's own normal is left in its record.
        double S[3], N[3];
        ASSERT_GE(ag_srf_pt_normal(0, 0, c.side == 1 ? c.A : c.B, S, N), 0);
        EXPECT_NEAR(std::fabs(ag_v_dot(N, c.side == 1 ? a.N : b.N, 3)), 1.0, 1e-12);
        // The middle parameter divides the segment as the middle divides
        // the two chords (equal when found halfway, on the bisector).
        const double s0 = ag_v_dist(s.a.P, s.Pm, 3), s1 = ag_v_dist(s.Pm, s.b.P, 3);
        EXPECT_NEAR(s.tm, s0 / (s0 + s1), 1e-15);
        if (c.on_circle) {
            double P[3], T[3];
            c.curve(0.5 * (c.t0 + c.t1), P, T);
            EXPECT_LT(ag_v_dist(P, s.Pm, 3), 1e-8);
        } else if (!std::isnan(c.z_floor)) {
            double chord[3], off[3];
            ag_v_sub(s.b.P, s.a.P, chord, 3);
            ag_v_sub(s.Pm, s.a.P, off, 3);
            EXPECT_NEAR(ag_v_dot(off, chord, 3) / ag_v_dot(chord, chord, 3), 0.25, 1e-12);
            EXPECT_GT(s.Pm[2], c.z_floor);
            EXPECT_LT(s.tm, 0.4);
        } else if (c.flag == 1) {
            const double M[3] = {1, 0.5, 0};
            EXPECT_LT(ag_v_dist(M, s.Pm, 3), 1e-12);
        }
    }
}

TEST_F(XcSegMid, NoMiddleAnswersZero)
{
    const double o[3] = {0, 0, 0}, up[3] = {0, 0, 1}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
    AG_SURFACE* floor = plane(o, ex, ey);
    AG_SURFACE* ceiling = plane(up, ex, ey);
    AG_SURFACE* again = plane(o, ex, ey);
    const double x[3] = {0.2, 0, 0}, ez[3] = {0, 0, 1};
    AG_SURFACE* wall = plane(x, ey, ez);
    struct Case {
        const char* name;
        bool on_plane;
        AG_SURFACE *A, *B;
        double P0[3], P1[3];
    } cases[] = {
        // The solver finds no line where the tangent planes are parallel.
        {"parallel planes", false, floor, ceiling, {0, 0, 0.5}, {1, 0, 0.5}},
        // A search line in the other surface never meets it.
        {"one plane twice", true, floor, again, {0, 0, 0}, {1, 0, 0}},
        // Across chords this short, or this nearly along the plane's normal,
        // the search line has no direction (the wall would be met).
        {"a chord too short", true, floor, wall, {0.2, 0.3, 0}, {0.2, 0.3 + 5e-7, 0}},
        {"a chord along the normal", true, floor, wall, {0.2, 0.3, 0}, {0.2, 0.3 + 5e-7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seg s;
        for (int i = 0; i < 3; ++i)
            s.a.P[i] = c.P0[i], s.b.P[i] = c.P1[i], s.a.T[i] = s.b.T[i] = ex[i];
        s.a.dA[0] = s.b.dA[0] = s.a.dB[0] = s.b.dB[0] = 1;
        s.b.uvA[0] = s.b.uvB[0] = 1;
        s.t1 = 1, s.tm = -1;
        Eval a(c.A), b(c.B);
        int err = 0;
        if (c.on_plane) {
            EXPECT_EQ(ag_xc_seg_mid_plane(1, &a.rec, &b.rec, c.A, c.B, 1e-7, &s.seg, &err), 0);
        } else {
            const double p[3] = {0.5, 0, 0.5};
            EXPECT_EQ(ag_xc_seg_mid_ssx(p, ex, &a.rec, &b.rec, &s.seg, &err), 0);
        }
        EXPECT_EQ(s.tm, -1);
    }
}

}  // namespace
