// The fitters' shared tools: conic shape values from a middle point, the
// rational cubic inner control points they give, apex and weight of an
// arc, chain-step halving, knots, cutting planes and straightness tests.
#include <cmath>
#include <vector>

#include "geometry/ag_fit_samples.h"
#include "geometry/ag_param_fit.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using V3 = std::vector<double>;

double dist(const double* a, const V3& b, int n = 3)
{
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(s);
}

// The point at t of the rational quadratic P0, V (weight w), P1.
V3 conic_at(const V3& P0, const V3& V, const V3& P1, double w, double t)
{
    double b0 = (1 - t) * (1 - t), b1 = 2 * w * t * (1 - t), b2 = t * t, d = b0 + b1 + b2;
    V3 out(3);
    for (int i = 0; i < 3; ++i)
        out[i] = (b0 * P0[i] + b1 * V[i] + b2 * P1[i]) / d;
    return out;
}

// The point at t of the rational cubic P0, C1 (w1), C2 (w2), P1.
V3 cubic_at(const V3& P0, const double* C1, double w1, const double* C2, double w2, const V3& P1, double t)
{
    double s = 1 - t, b[4] = {s * s * s, 3 * s * s * t * w1, 3 * s * t * t * w2, t * t * t},
           d = b[0] + b[1] + b[2] + b[3];
    V3 out(3);
    for (int i = 0; i < 3; ++i)
        out[i] = (b[0] * P0[i] + b[1] * C1[i] + b[2] * C2[i] + b[3] * P1[i]) / d;
    return out;
}

class FitSamplesTest : public KernelTest {};

}  // namespace

TEST_F(FitSamplesTest, ShoulderRatioGivesTheCubicFormOfTheConic)
{
    // An elliptic arc: its shoulder in the control triangle gives w / (1 + w),
    // and the inner control points from it trace the same conic.
    V3 P0 = {0, 0, 0}, V = {1, 2, 0}, P1 = {3, 0, 0};
    for (double w : {0.4, 0.7071067811865476, 1.0, 1.8}) {
        V3 S = conic_at(P0, V, P1, w, 0.5);
        double rho;
        ASSERT_EQ(ag_tri_pt_shape(P0.data(), V.data(), P1.data(), S.data(), &rho), 1);
        EXPECT_NEAR(rho, w / (1 + w), 1e-14);
        double C1[3] = {1, 2, 0}, C2[3] = {1, 2, 0}, w1, w2;
        ag_cubic_inner_cvs(rho, 0.5, P0.data(), C1, C2, P1.data(), &w1, &w2);
        EXPECT_NEAR(w1, (1 + 2 * w) / 3, 1e-14);
        EXPECT_NEAR(w2, w1, 1e-14);
        // The same curve: every cubic point lies on the conic's implicit
        // form (barycentric b1^2 = 4 w^2 b0 b2).
        for (double t : {0.1, 0.3, 0.5, 0.8}) {
            V3 X = cubic_at(P0, C1, w1, C2, w2, P1, t);
            double y = X[1] / 2, x = (X[0] - y) / 3;  // X = P0 b0 + V b1 + P1 b2
            double b1 = y, b2 = x, b0 = 1 - b1 - b2;
            EXPECT_NEAR(b1 * b1, 4 * w * w * b0 * b2, 1e-13) << w << " " << t;
        }
    }
    // Outside the triangle, or on an edge: refused with 0.5.
    double rho, out[3] = {5, 5, 0}, edge[3] = {1.5, 0, 0};
    EXPECT_EQ(ag_tri_pt_shape(P0.data(), V.data(), P1.data(), out, &rho), 0);
    EXPECT_EQ(rho, 0.5);
    EXPECT_EQ(ag_tri_pt_shape(P0.data(), V.data(), P1.data(), edge, &rho), 0);
}

TEST_F(FitSamplesTest, MidFractionsFindTheShoulderOnTheApexLine)
{
    V3 P0 = {0, 0, 0}, V = {1, 2, 0}, P1 = {2, 0, 0}, M = {1, 0, 0};
    double w = 0.8, f1, f2;
    V3 S = conic_at(P0, V, P1, w, 0.5);
    EXPECT_EQ(ag_conic_mid_fracs(V.data(), V.data(), 1, M.data(), S.data(), 1e-6, &f1, &f2), 1);
    EXPECT_NEAR(f1, w / (1 + w), 1e-14);
    EXPECT_EQ(f2, 0.5);
    // Mode 0, or the middle point at the chord midpoint: 0.5 and 0.5.
    EXPECT_EQ(ag_conic_mid_fracs(V.data(), V.data(), 0, M.data(), S.data(), 1e-6, &f1, &f2), 0);
    EXPECT_EQ(ag_conic_mid_fracs(V.data(), V.data(), 1, M.data(), M.data(), 1e-6, &f1, &f2), 0);
    EXPECT_EQ(f1, 0.5);
    // Skew tangent lines: the line from M through S meets the segment
    // between their closest points.
    V3 p = {0.8, 2, -0.1}, q = {1.2, 2, 0.1}, s = {1, 0.9, 0};
    ASSERT_EQ(ag_conic_mid_fracs(p.data(), q.data(), 2, M.data(), s.data(), 1e-6, &f1, &f2), 1);
    EXPECT_NEAR(f1, 0.45, 1e-14);
    EXPECT_NEAR(f2, 0.5, 1e-14);
}

TEST_F(FitSamplesTest, ConicApexAndWeightIn2D)
{
    // A quarter of the unit circle: apex (1, 1), weight cos 45 degrees.
    double s = std::sqrt(0.5);
    double start[2] = {1, 0}, T0[2] = {0, 1}, end[2] = {0, 1}, T1[2] = {-1, 0}, mid[2] = {s, s}, apex[2], w;
    int err = 0;
    EXPECT_NE(ag_conic_apex_2d(start, T0, mid, end, T1, apex, &w, &err), 0);
    EXPECT_NEAR(apex[0], 1, 1e-15);
    EXPECT_NEAR(apex[1], 1, 1e-15);
    EXPECT_NEAR(w, s, 1e-15);
    // Tangents that do not meet ahead: the mirrored foot of the middle
    // point, result 0.
    double T0b[2] = {0, -1};
    EXPECT_EQ(ag_conic_apex_2d(start, T0b, mid, end, T1, apex, &w, &err), 0);
    EXPECT_NEAR(apex[0], s + (s - 0.5) * 1, 1e-15);
    EXPECT_EQ(err, 0);
    // A point chord: error 1349.
    EXPECT_EQ(ag_conic_apex_2d(start, T0b, mid, start, T1, apex, &w, &err), 0);
    EXPECT_EQ(err, 1349);
    // In 3D with the plane normal the same circle gives the same weight.
    double s3[3] = {1, 0, 0}, t03[3] = {0, 1, 0}, e3[3] = {0, 1, 0}, t13[3] = {-1, 0, 0}, m3[3] = {s, s, 0},
           n[3] = {0, 0, 1}, a3[3];
    err = 0;
    EXPECT_NE(ag_conic_apex_3d(s3, t03, m3, e3, t13, n, a3, &w, &err), 0);
    EXPECT_NEAR(w, s, 1e-15);
    EXPECT_NEAR(a3[0], 1, 1e-15);
}

TEST_F(FitSamplesTest, LineOrderTellsStraightArcAndNeither)
{
    // Chord from (0, 0) to (2, 0); test line x = 1 along +y.
    double a[2] = {0, 0}, b[2] = {2, 0}, p[2] = {1, 0}, q[2] = {0, 1};
    double up[2] = {std::sqrt(0.5), std::sqrt(0.5)}, down[2] = {std::sqrt(0.5), -std::sqrt(0.5)};
    double along[2] = {1, 0}, vertical[2] = {0, 1}, arc[2] = {1, 0.4}, over[2] = {1, 1.5}, on[2] = {1, 0};
    struct Case {
        const double *da, *db, *s;
        int result;
    } cases[] = {
        {up, down, arc, 2},        // between the chord and the tangents' crossing at y = 1
        {up, down, over, 0},       // beyond it
        {along, along, on, 1},     // tangents along the chord, the middle on it: straight
        {vertical, down, arc, 0},  // a tangent along the test line: refused
    };
    for (const Case& c : cases) {
        AG_LINE_ORDER rec = {-1, a, c.s, b, c.da, c.db};
        ag_line_order_test(p, 1e-6, q, &rec, 2);
        EXPECT_EQ(rec.result, c.result);
    }
}

TEST_F(FitSamplesTest, StepToolsHalvesKnotsPlanesAndStraightness)
{
    double P0[3] = {0, 0, 0}, M[3] = {1, 0, 0}, P1[3] = {2, 0, 0}, T[3] = {1, 0, 0}, k0, km, k1;
    AG_FIT_SAMPLE3 s;
    ag_sample3_set(P0, M, P1, T, T, T, &k0, &km, &k1, &s);
    ag_x_step_chord_knots(&s);
    EXPECT_EQ(k0, 0.0);
    EXPECT_EQ(k1, 2.0);
    EXPECT_EQ(km, 1.0);
    EXPECT_EQ(ag_x_step_is_straight(&s, 1e-6), 1);
    EXPECT_EQ(ag_x_step_on_tangents(&s, 1e-6), 1);
    // A middle point projecting within 1e-6 of an end is not straight.
    double nearEnd[3] = {5e-7, 0, 0};
    s.Pm = nearEnd;
    EXPECT_EQ(ag_x_step_is_straight(&s, 1e-6), 0);
    double off[3] = {1, 1e-3, 0};
    s.Pm = off;
    EXPECT_EQ(ag_x_step_is_straight(&s, 1e-6), 0);
    EXPECT_EQ(ag_x_step_is_straight(&s, 1e-2), 1);

    // Halving a chain step: the halves share the middle.
    double uv[6][2], d[6][2];
    AG_X_STEP step = {}, h1 = {}, h2 = {};
    step.s = s;
    step.s.Pm = M;
    step.uvA0 = uv[0], step.uvAm = uv[1], step.uvA1 = uv[2], step.uvB0 = uv[3], step.uvBm = uv[4], step.uvB1 = uv[5];
    step.dA0 = d[0], step.dAm = d[1], step.dA1 = d[2], step.dB0 = d[3], step.dBm = d[4], step.dB1 = d[5];
    ag_x_step_split(&h2, &h1, &step);
    EXPECT_EQ(h1.s.P0, P0);
    EXPECT_EQ(h1.s.P1, M);
    EXPECT_EQ(h2.s.P0, M);
    EXPECT_EQ(h2.s.P1, P1);
    EXPECT_EQ(h1.s.k1, &km);
    EXPECT_EQ(h2.s.k0, &km);
    EXPECT_EQ(h1.uvA1, uv[1]);
    EXPECT_EQ(h2.uvB0, uv[4]);
    EXPECT_EQ(h2.dB1, d[5]);

    // Cutting planes: kind 0 always the chord direction.
    double Q0[3] = {1, 1, 0}, Q1[3] = {1, 1, 0}, C[3], N[3];
    ASSERT_EQ(ag_fit_cut_plane(P0, Q0, Q1, P1, 0, C, N), 1);
    EXPECT_LT(dist(N, {1, 0, 0}), 1e-15);
    EXPECT_LT(dist(C, {1, 0, 0}), 1e-15);
    // Kind 1 with the apex above the chord midpoint: the normal lies in the
    // triangle's plane, across the line to the apex (here the chord).
    ASSERT_EQ(ag_fit_cut_plane(P0, Q0, Q1, P1, 1, C, N), 1);
    EXPECT_NEAR(std::fabs(N[0]), 1, 1e-15);
    EXPECT_EQ(ag_fit_cut_plane(P0, Q0, Q1, P0, 1, C, N), 0);

    // The Hermite guess: the straight mix for coincident ends, the cubic's
    // middle otherwise.
    double a[2] = {0.5, 0.5}, dd[2] = {1, 0}, out[2];
    ag_uv_hermite_at(0.3, a, dd, a, dd, out);
    EXPECT_EQ(out[0], 0.5);
    double b[2] = {3.5, 0.5}, up[2] = {0, 1};
    ag_uv_hermite_at(0.5, a, up, b, up, out);
    // Control points (0.5, .5), (0.5, 1.5), (3.5, -0.5), (3.5, .5).
    EXPECT_NEAR(out[0], 2.0, 1e-15);
    EXPECT_NEAR(out[1], 0.5 + 0.75 * 0.5 - 0.75 * 0.5, 1e-15);
}

TEST_F(FitSamplesTest, InertiaAxesOfARotatedBoxOfPoints)
{
    // The corners (+-2, +-1, +-0.5) turned by 20 degrees about z and moved
    // by c: the axes are the turned frame, the values those of the box.
    double a = 20 * M_PI / 180, ca = std::cos(a), sa = std::sin(a), c[3] = {1, -2, 3};
    AG_MOMENTS m = {};
    for (int i = 0; i < 8; ++i) {
        double x = i & 1 ? 2 : -2, y = i & 2 ? 1 : -1, z = i & 4 ? 0.5 : -0.5;
        double P[3] = {ca * x - sa * y + c[0], sa * x + ca * y + c[1], z + c[2]};
        m.n += 1;
        m.sx += P[0], m.sy += P[1], m.sz += P[2];
        m.sxx += P[0] * P[0], m.syy += P[1] * P[1], m.szz += P[2] * P[2];
        m.syz += P[1] * P[2], m.sxz += P[0] * P[2], m.sxy += P[0] * P[1];
    }
    double o[3] = {0, 0, 0}, ax[3][3], val[3];
    int err = 0;
    ag_inertia_axes(&m, o, c, 1e-13, ax[0], ax[1], ax[2], &val[0], &val[1], &val[2], &err);
    EXPECT_EQ(err, 0);
    double want[3][3] = {{ca, sa, 0}, {-sa, ca, 0}, {0, 0, 1}}, wval[3] = {8 * (1 + 0.25), 8 * (4 + 0.25), 8 * (4 + 1)};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(val[k], wval[k], 1e-12) << k;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ax[k][i], want[k][i], 1e-12) << k << " " << i;
    }
}

TEST_F(FitSamplesTest, OffsetCurveCallbackOnASphere)
{
    int code = 0;
    double c[3] = {0, 0, 0};
    AG_SURFACE* sph = ag_srf_sphere(c, 2.0, &code);
    double U[2], V[2];
    ag_srf_domain(sph, U, V);
    double a[2] = {U[0] + 0.2 * (U[1] - U[0]), V[0] + 0.3 * (V[1] - V[0])};
    double b[2] = {U[0] + 0.3 * (U[1] - U[0]), V[0] + 0.6 * (V[1] - V[0])};
    AG_CURVE* uv = ag_crv_line(a, b, 2);
    AG_UV_CRV_OFFSET rec = {{uv, sph}, 0.5};
    AG_UV_CRV_SRF on = {uv, sph};
    double dom[2];
    ag_crv_domain(uv, dom);
    for (double f : {0.0, 0.4, 1.0}) {
        double t = dom[0] + f * (dom[1] - dom[0]), P[3], T[3], Q[3], S[3];
        EXPECT_EQ(ag_uv_crv_offset_eval(t, &rec, P, T), 0);
        ag_uv_crv_srf_eval(t, &on, Q, S);
        // Offset outward (or inward, by the normal's sense) by 0.5, and
        // the offset of a sphere runs parallel to it.
        EXPECT_NEAR(std::fabs(ag_v_len(P, 3) - ag_v_len(Q, 3)), 0.5, 1e-12);
        EXPECT_NEAR(ag_v_len(T, 3), 1.0, 1e-12);
        EXPECT_NEAR(ag_v_dot(T, S, 3), 1.0, 1e-9);
    }
    void* p = uv;
    ag_free(&p);
    p = sph;
    ag_free(&p);
}

TEST_F(FitSamplesTest, AnOffsetWithoutANormalIsHeardOnceByTheFitThatMeetsIt)
{
    // A parameter line from a cone's apex, where the normal vanishes: the
    // offset's derivatives report it, and neither the callback's answer nor
    // the fit's adds a second report.
    int code = 0;
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 2};
    AG_SURFACE* cone = ag_srf_cone(p, q, 0.0, 1.0, &code);
    ASSERT_NE(cone, nullptr);
    double U[2], V[2];
    ASSERT_EQ(ag_srf_domain(cone, U, V), 0);
    const double u = U[0] + 0.3 * (U[1] - U[0]);
    double a[2] = {u, V[0]}, b[2] = {u, V[0] + 0.5 * (V[1] - V[0])};
    AG_SPLINE* uv = ag_bs_line(a, b, 2);
    AG_UV_CRV_OFFSET rec = {{uv, cone}, 0.25};
    {
        heard_errors::Recording heard;
        double P[3], T[3];
        EXPECT_EQ(ag_uv_crv_offset_eval(0.0, &rec, P, T), AG_PT_TAN_HEARD);
        EXPECT_EQ(heard_errors::list().size(), 1u);
    }
    {
        heard_errors::Recording heard;
        int err = 0;
        EXPECT_EQ(ag_x_param_crv_fit(0.0, 1.0, ag_uv_crv_offset_eval, &rec, 1e-4, &err), nullptr);
        EXPECT_EQ(err, 10);
        heard_errors::expect_one_report_if(true, 4195);
    }
    ag_bs_release(&uv);
    void* pc = cone;
    ag_free(&pc);
}

TEST_F(FitSamplesTest, SurfaceCallbacksFailWhereTheirCurveCannotBeEvaluated)
{
    int code = 0;
    double c[3] = {0, 0, 0}, a[2] = {0.2, 0.3}, b[2] = {0.4, 0.6};
    AG_SURFACE* sph = ag_srf_sphere(c, 2.0, &code);
    AG_SPLINE* uv = unreadable_spline::make_unreadable(ag_bs_line(a, b, 2));
    AG_UV_CRV_OFFSET rec = {{uv, sph}, 0.5};
    double P[3], T[3];
    for (double* tangent : {T, static_cast<double*>(nullptr)}) {
        EXPECT_EQ(ag_uv_crv_srf_eval(0.5, &rec.on, P, tangent), -1);
        EXPECT_EQ(ag_uv_crv_offset_eval(0.5, &rec, P, tangent), -1);
    }
    ag_bs_release(&uv);
    void* p = sph;
    ag_free(&p);
}
