// Two surfaces touching at a point: how many intersection branches leave
// it (none for a sphere on a plane, one for a cylinder lying on it, two for
// crossed cylinders), and whether the surfaces are one surface.
#include "geometry/ag_analytic_families.h"
#include "geometry/tests/analytic_pairs/analytic_xss_fixture.h"

namespace {

using V = std::vector<double>;

class SurfaceContactTest : public SpecialXssTest {
protected:
    V uv_of(AG_SURFACE* s, const V& P)
    {
        double u = 0, v = 0, d = 0;
        int err = 0;
        EXPECT_TRUE(ag_srf_special_project(s, P.data(), &u, &v, 1e-9, &d, &err));
        return {u, v};
    }
    int dirs(AG_SURFACE* A, AG_SURFACE* B, const V& P)
    {
        int err = -1;
        int n = ag_srf_srf_branch_dirs(uv_of(A, P).data(), A, uv_of(B, P).data(), B, &err);
        EXPECT_EQ(err, 0);
        return n;
    }
};

TEST_F(SurfaceContactTest, BranchDirectionsFollowTheDifferenceOfCurvatures)
{
    AG_SURFACE* floor = plane({-3, -3, 0}, {6, 0, 0}, {0, 6, 0});
    AG_SURFACE* ball = sphere({0, 0, 1}, 1);
    AG_SURFACE* along_x = cylinder({-2, 0, 1}, {2, 0, 1}, 1);
    AG_SURFACE* along_y = cylinder({0, -2, 1}, {0, 2, 1}, 1);
    EXPECT_EQ(dirs(ball, floor, {0, 0, 0}), 0);
    EXPECT_EQ(dirs(along_x, floor, {0, 0, 0}), 1);
    EXPECT_EQ(dirs(along_x, along_y, {0, 0, 0}), 2);
    EXPECT_EQ(dirs(ball, sphere({0, 0, 1}, 1), {0, 0, 0}), -1);
    // The two directions of the crossed cylinders run along the diagonals,
    // the one of the lying cylinder along its axis.
    AG_SRF_D2 a, b;
    V ua = uv_of(along_x, {0, 0, 0}), ub = uv_of(along_y, {0, 0, 0}), uf = uv_of(floor, {0, 0, 0});
    ag_srf_eval_d2(ua[0], ua[1], along_x, a.S, a.Su, a.Sv, a.Suu, a.Suv, a.Svv);
    ag_srf_eval_d2(ub[0], ub[1], along_y, b.S, b.Su, b.Sv, b.Suu, b.Suv, b.Svv);
    double d1[3], d2[3];
    int err = 0;
    ASSERT_EQ(ag_ss_tangent_dirs(&a, &b, d1, d2, &err), 2);
    EXPECT_NEAR(std::fabs(d1[0]), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(std::fabs(d1[1]), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(std::fabs(d1[0] * d2[0] + d1[1] * d2[1]), 0.0, 1e-9);
    ag_srf_eval_d2(uf[0], uf[1], floor, b.S, b.Su, b.Sv, b.Suu, b.Suv, b.Svv);
    ASSERT_EQ(ag_ss_tangent_dirs(&a, &b, d1, d2, &err), 1);
    EXPECT_NEAR(std::fabs(d1[0]), 1.0, 1e-9);
}

TEST_F(SurfaceContactTest, ADifferenceFormOfOnlyAMixedTermGivesTheFrameAxes)
{
    // The saddle z = xy against its tangent plane: 2xy = 0, no square term
    // to solve along.
    AG_SRF_D2 saddle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}};
    AG_SRF_D2 flat = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double d1[3], d2[3];
    int err = 0;
    ASSERT_EQ(ag_ss_tangent_dirs(&saddle, &flat, d1, d2, &err), 2);
    EXPECT_EQ(err, 0);
    for (const double* d : {d1, d2}) {
        EXPECT_NEAR(ag_v_len(d, 3), 1.0, 1e-15);
        EXPECT_NEAR(std::fabs(d[0]) + std::fabs(d[1]), 1.0, 1e-15) << "along an axis of the plane";
    }
    EXPECT_NEAR(ag_v_dot(d1, d2, 3), 0.0, 1e-15);
}

TEST_F(SurfaceContactTest, CoincidenceOfSpecialAndGeneralSurfaces)
{
    AG_SURFACE* floor = plane({-3, -3, 0}, {6, 0, 0}, {0, 6, 0});
    AG_SURFACE* same_floor = plane({-1, -1, 0}, {2, 0, 0}, {0, 2, 0});
    AG_SURFACE* ball = sphere({0, 0, 1}, 1);
    int err = -1;
    double uv[2] = {0.5, 0.5};
    EXPECT_EQ(ag_srf_srf_coincide(uv, floor, uv, same_floor, 1e-6, &err), 1);
    EXPECT_EQ(err, 0);
    V ub = uv_of(ball, {0, 0, 0}), uf = uv_of(floor, {0, 0, 0});
    EXPECT_EQ(ag_srf_srf_coincide(ub.data(), ball, uf.data(), floor, 1e-6, &err), 0);
    // A twisted patch (not special) against itself agrees to second order.
    V p = {0, 0, 0}, q = {2, 0, 0}, r = {2, 2, 1}, s = {0, 2, 0};
    AG_SURFACE* twist = own(ag_srf_bilinear_4pt(p.data(), q.data(), r.data(), s.data()));
    ASSERT_EQ(ag_srf_special(twist), 0);
    double mid[2];
    double U[2], Vd[2];
    ag_srf_domain(twist, U, Vd);
    mid[0] = 0.5 * (U[0] + U[1]);
    mid[1] = 0.5 * (Vd[0] + Vd[1]);
    EXPECT_EQ(ag_srf_srf_coincide(mid, twist, mid, twist, 1e-6, &err), -1);
    EXPECT_EQ(err, 0);
}

}  // namespace
