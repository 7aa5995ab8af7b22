// The plane crossing of a parameter-space curve's image on a surface:
// Newton steps through the surface, the refusals at a flat image and past
// an open curve's end, and a curved image on a sphere.
#include <cmath>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class UvPlaneCrossTest : public OwningKernelTest {};

}  // namespace

TEST_F(UvPlaneCrossTest, StraightLineOnAPlaneConvergesAtOnce)
{
    double p[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 5, 5};
    AG_SURFACE* srf = own(ag_srf_plane_rect(p, a, b, rect));
    double u0[2] = {0, 0}, u1[2] = {4, 2};
    AG_CURVE* crv = own(ag_crv_line(u0, u1, 2));
    double P[3] = {1, 0, 0}, N[3] = {1, 0, 0}, uv[2], X[3], t = 0.1;
    int n = ag_crv_uv_plane_cross(srf, crv, &t, P, N, uv, X, 1e-12);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 2);
    EXPECT_NEAR(uv[0], 1.0, 1e-12);
    EXPECT_NEAR(uv[1], 0.5, 1e-12);
    EXPECT_NEAR(X[0], 1.0, 1e-12);
    // The spline form gives the same.
    double t2 = 0.1;
    EXPECT_GE(ag_bs_uv_plane_cross(srf, crv->bs0, &t2, P, N, uv, X, 1e-12), 1);
    EXPECT_NEAR(t2, t, 1e-12);
}

TEST_F(UvPlaneCrossTest, FlatImageAndRootsPastAnOpenEndFail)
{
    double p[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 5, 5};
    AG_SURFACE* srf = own(ag_srf_plane_rect(p, a, b, rect));
    double u0[2] = {0, 1}, u1[2] = {4, 1};
    AG_CURVE* crv = own(ag_crv_line(u0, u1, 2));
    // The image runs along the plane y = 2: f' vanishes at once.
    double P[3] = {0, 2, 0}, N[3] = {0, 1, 0}, uv[2] = {-7, -7}, X[3], t = 0.3;
    EXPECT_EQ(ag_crv_uv_plane_cross(srf, crv, &t, P, N, uv, X, 1e-12), 0);
    double t2 = 0.3;
    EXPECT_EQ(ag_bs_uv_plane_cross(srf, crv->bs0, &t2, P, N, uv, X, 1e-12), 0);
    EXPECT_EQ(t2, 0.3);  // the spline form leaves t alone
    // The plane x = 4.5 lies beyond the curve's end: pinned at the end,
    // then refused.
    double Q[3] = {4.5, 0, 0}, M[3] = {1, 0, 0};
    t = 0.5;
    EXPECT_EQ(ag_crv_uv_plane_cross(srf, crv, &t, Q, M, uv, X, 1e-12), 0);
    double dom[2];
    ag_crv_domain(crv, dom);
    EXPECT_EQ(t, dom[1]);
    EXPECT_NEAR(uv[0], 4.0, 1e-12);
}

// Where the curve cannot be evaluated the crossing function has no value
// to give: NaN, never one of a point never written.
TEST_F(UvPlaneCrossTest, TheFunctionIsNaNWhereTheCurveCannotBeEvaluated)
{
    double p[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {0, 0, 5, 5};
    AG_SURFACE* srf = own(ag_srf_plane_rect(p, a, b, rect));
    double u0[2] = {0, 1}, u1[2] = {4, 1};
    AG_CURVE* crv = own(ag_crv_line(u0, u1, 2));
    unreadable_spline::make_unreadable(crv->bs0);
    const double P[3] = {1, 0, 0}, N[3] = {1, 0, 0};
    AG_UV_PLANE_CROSS block = {crv, srf, P, N};
    EXPECT_TRUE(std::isnan(ag_crv_uv_plane_cross_f(0.5, &block)));
    block.crv = crv->bs0;
    EXPECT_TRUE(std::isnan(ag_bs_uv_plane_cross_f(0.5, &block)));
}

TEST_F(UvPlaneCrossTest, CurvedImageOnASphere)
{
    int code = 0;
    double c[3] = {0, 0, 0};
    AG_SURFACE* sph = own(ag_srf_sphere(c, 2.0, &code));
    double U[2], V[2];
    ag_srf_domain(sph, U, V);
    double u0[2] = {U[0] + 0.1 * (U[1] - U[0]), V[0] + 0.3 * (V[1] - V[0])};
    double u1[2] = {U[0] + 0.4 * (U[1] - U[0]), V[0] + 0.6 * (V[1] - V[0])};
    AG_CURVE* crv = own(ag_crv_line(u0, u1, 2));
    // A plane through the image's middle point, across its direction.
    double dom[2], m[2], Pm[3], d[2], Su[3], Sv[3], N[3];
    ag_crv_domain(crv, dom);
    double tm = 0.37 * dom[0] + 0.63 * dom[1];
    ag_eval_d1(tm, crv, m, d);
    ag_srf_eval_d1(m[0], m[1], sph, Pm, Su, Sv);
    ag_v_lin_comb(d[0], Su, d[1], Sv, N, 3);
    ag_v_unit(N, 3);
    double uv[2], X[3], t = dom[0];
    int n = ag_crv_uv_plane_cross(sph, crv, &t, Pm, N, uv, X, 1e-12);
    ASSERT_GT(n, 0);
    EXPECT_NEAR(t, tm, 1e-9);
    EXPECT_LT(std::fabs(ag_v_dot_diff(X, Pm, N, 3)), 1e-12);
    EXPECT_NEAR(ag_v_len(X, 3), 2.0, 1e-12);
}
