// Curves in a surface's (u, v) space evaluated on the surface, points
// replaced by surface points, and (u, v) classified against the domain.
#include <cmath>
#include <vector>

#include "geometry/ag_deriv_series.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;

class SurfaceCurveOnTest : public KernelTest {};

namespace {

// Biquadratic, with a double knot at v = 1 so the surface is only C0
// there: Sv differs below and above the knot line.
AG_SURFACE* creased_surface()
{
    const double ku[] = {0, 0, 1, 2, 2}, kv[] = {0, 0, 1, 1, 2, 2};
    std::vector<double> pts;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 4; ++i) {
            pts.push_back(i);
            pts.push_back(j);
            pts.push_back(j == 2 ? 1.0 : 0.1 * i * j);
        }
    int err = 0;
    return ag_srf_build(2, 2, ku, 2, 3, kv, 0, 0, pts.data(), 3, 0, &err);
}

}  // namespace

TEST_F(SurfaceCurveOnTest, ChainRuleMatchesDifferences)
{
    AG_SURFACE* s = grid_surface(3, 2, 3, 2, [](int i, int j) { return std::sin(i + 0.3 * j); });
    const double a[2] = {0.2, 0.3}, b[2] = {1.7, 1.1};
    AG_SPLINE* line = ag_bs_line(a, b, 2);
    ASSERT_NE(line, nullptr);
    double P[3], D1[3], D2[3];
    double* out[3] = {P, D1, D2};
    const double t = 0.37, h = 1e-5;
    ASSERT_EQ(ag_crv_on_srf_eval(t, line, s, 2, 0, out), 0);
    double Pm[3], Pp[3];
    double* om[1] = {Pm};
    double* op[1] = {Pp};
    ASSERT_EQ(ag_crv_on_srf_eval(t - h, line, s, 0, 0, om), 0);
    ASSERT_EQ(ag_crv_on_srf_eval(t + h, line, s, 0, 0, op), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(D1[i], (Pp[i] - Pm[i]) / (2 * h), 1e-7);
        EXPECT_NEAR(D2[i], (Pp[i] - 2 * P[i] + Pm[i]) / (h * h), 1e-3);
    }

    // The spline callbacks give the same point and derivative.
    double Q[3], D[3];
    AG_CRV_ON_SRF rec = {t, line, s, Q, D};
    ASSERT_EQ(ag_crv_on_srf_d1_cb(&rec), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Q[i], P[i], 1e-14);
        EXPECT_NEAR(D[i], D1[i], 1e-13);
    }
    rec.P = Q;
    ASSERT_EQ(ag_crv_on_srf_pt_cb(&rec), 0);
    EXPECT_NEAR(Q[0], P[0], 1e-14);

    // Bad calls: order 3 or negative, a missing object, a 3D spline for
    // the callbacks.
    EXPECT_EQ(ag_crv_on_srf_eval(t, line, s, 3, 0, out), -1);
    EXPECT_EQ(ag_crv_on_srf_eval(t, line, s, -1, 0, out), -1);
    EXPECT_EQ(ag_crv_on_srf_eval(t, nullptr, s, 0, 0, out), -1);
    const double a3[3] = {0, 0, 0}, b3[3] = {1, 1, 1};
    AG_SPLINE* line3 = ag_bs_line(a3, b3, 3);
    AG_CRV_ON_SRF bad = {t, line3, s, Q, D};
    EXPECT_EQ(ag_crv_on_srf_pt_cb(&bad), 1);
    bad.bs = line;
    bad.srf = nullptr;
    EXPECT_EQ(ag_crv_on_srf_d1_cb(&bad), 1);
    ag_free(&line3);
    ag_free(&line);
    ag_free(&s);
}

TEST_F(SurfaceCurveOnTest, SideChoosesTheQuadrantTheCurveTravelsInto)
{
    AG_SURFACE* s = creased_surface();
    ASSERT_NE(s, nullptr);
    // u' = 0, v' < 0, crossing the crease at t = 0.5: from above in t the
    // curve moves to smaller v, so the surface is seen from quadrant 4.
    const double a[2] = {0.5, 1.5}, b[2] = {0.5, 0.5};
    AG_SPLINE* line = ag_bs_line(a, b, 2);
    double P[3], D1[3];
    double* out[2] = {P, D1};
    ASSERT_EQ(ag_crv_on_srf_eval(0.5, line, s, 1, 1, out), 0);
    double S[3], Su[3], Sv4[3], Sv1[3], Sa[3], Sua[3];
    double* q4[3] = {S, Su, Sv4};
    double* q1[3] = {Sa, Sua, Sv1};
    ASSERT_EQ(ag_eval_srf(0.5, 1.0, s, 4, 1, q4), 0);
    ASSERT_EQ(ag_eval_srf(0.5, 1.0, s, 1, 1, q1), 0);
    ASSERT_GT(std::fabs(Sv4[2] - Sv1[2]), 0.1);  // the crease is real
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(D1[i], -Sv4[i], 1e-12);  // v' = -1
    ag_free(&line);
    ag_free(&s);
}

TEST_F(SurfaceCurveOnTest, PointsAndParameterClasses)
{
    AG_SURFACE* s = grid_surface(2, 2, 2, 1);  // domain [0, 2] x [0, 1]
    AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, 0, 3);
    ASSERT_NE(list, nullptr);
    const double uv[2][3] = {{0.5, 0.25, 9}, {2.0, 1.0, 9}};
    for (const auto& p : uv)
        ag_cp_append_pt(list, p, 3);
    ASSERT_EQ(ag_srf_eval_pts(s, list), 0);
    AG_CPOINT* cp = list->cp1;
    for (const auto& p : uv) {
        double S[3];
        ag_srf_eval_pt(p[0], p[1], s, S);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(cp->P[i], S[i]);
        cp = cp->next;
    }
    ag_free(&list);

    struct Case {
        double u, v;
        int expected;
    } cases[] = {{1.0, 0.5, 1},    {0.0, 0.5, 2},        {1.0, 1.0, 2},           {2.0 + 1e-11, 0.5, 3},
                 {1.0, -1e-11, 3}, {2.0 + 1e-9, 0.5, 0}, {-1e-9, 1.0 + 1e-11, 0}, {0.0, 1.0 + 1e-11, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(ag_srf_param_class(s, c.u, c.v), c.expected) << c.u << " " << c.v;
    EXPECT_EQ(ag_srf_param_class(nullptr, 0, 0), -1);
    ag_free(&s);
}

TEST_F(SurfaceCurveOnTest, ProjectedCurveDerivativesDecomposeOnThePartials)
{
    // The surface curve S(u0 + 2t + t^2, v0 + 3t) of a bicubic at t = 0:
    // a = 2, b = 3, A = 2, B = 0 and no third parameter derivatives, so
    // each e_k is the curve's own k-th derivative.
    AG_SURFACE* srf =
        grid_surface(3, 2, 3, 2, [](int i, int j) { return 0.2 * i * j - 0.1 * j * j + 0.05 * i * i * i; });
    const double u0 = 0.8, v0 = 1.1;
    double s[10][3];
    double* S[10];
    for (int k = 0; k < 10; ++k)
        S[k] = s[k];
    ASSERT_GE(ag_eval_srf_d3(u0, v0, srf, S), 0);
    const double a = 2, b = 3, A = 2, B = 0;
    double d1[3], d2[3], d3[3];
    for (int i = 0; i < 3; ++i) {
        d1[i] = a * s[1][i] + b * s[2][i];
        d2[i] = A * s[1][i] + B * s[2][i] + a * a * s[3][i] + 2 * a * b * s[4][i] + b * b * s[5][i];
        d3[i] = 3 * a * A * s[3][i] + 3 * (A * b + a * B) * s[4][i] + 3 * b * B * s[5][i] + a * a * a * s[6][i] +
                3 * a * a * b * s[7][i] + 3 * a * b * b * s[8][i] + b * b * b * s[9][i];
    }
    // A uv line through (u0, v0) to refine along.
    const double cps[4] = {u0 - 0.3, v0 - 0.2, u0 + 0.6, v0 + 0.4};
    int err = 0;
    AG_SPLINE* line = ag_bs_build(1, 1, nullptr, 0, cps, 2, 0, &err);
    ASSERT_NE(line, nullptr);
    for (int keep : {1, 0}) {
        double got[10][3], e1[3], e2[3], e3[3], u = -1, v = -1;
        double* G[10];
        for (int k = 0; k < 10; ++k)
            G[k] = got[k];
        ASSERT_EQ(ag_srf_crv_proj_derivs(3, 2, s[0], d1, d2, d3, srf, line, keep, G, e1, e2, e3, &u, &v), 1);
        EXPECT_NEAR(u, u0, 1e-9);
        EXPECT_NEAR(v, v0, 1e-9);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(e1[i], d1[i], 1e-9) << keep;
            EXPECT_NEAR(e2[i], d2[i], 1e-8) << keep;
            EXPECT_NEAR(e3[i], d3[i], 1e-7) << keep;
        }
    }
    // iso 0 keeps the u part only: e1 = a Su.
    double got[10][3], e1[3], e2[3], e3[3], u, v;
    double* G[10];
    for (int k = 0; k < 10; ++k)
        G[k] = got[k];
    ASSERT_EQ(ag_srf_crv_proj_derivs(1, 0, s[0], d1, d2, d3, srf, nullptr, 1, G, e1, e2, e3, &u, &v), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(e1[i], a * got[1][i], 1e-9);
    EXPECT_EQ(ag_srf_crv_proj_derivs(-1, 2, s[0], d1, d2, d3, srf, nullptr, 1, G, e1, e2, e3, &u, &v), 0);
    EXPECT_EQ(ag_srf_crv_proj_derivs(4, 2, s[0], d1, d2, d3, srf, nullptr, 1, G, e1, e2, e3, &u, &v), 0);
    ag_bs_free((void**)&line);
    ag_srf_free((void**)&srf);
}
