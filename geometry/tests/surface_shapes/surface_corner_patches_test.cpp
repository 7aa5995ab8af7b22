// Patches from corner data: the Coons patch through four corners with
// normals meets each corner in the tangent plane the normal gives, and the
// bicubically blended patch of a surface's own edges and cross
// derivatives gives that surface back.
#include <cmath>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SurfaceCornerPatchesTest : public KernelTest {};

TEST_F(SurfaceCornerPatchesTest, CornerNormalsSetTheTangentPlanesAtTheCorners)
{
    // Four points of the unit sphere around its north pole, the normals
    // radial; and four corners of a plane with its normal.
    const double s = std::sin(0.5), c = std::cos(0.5);
    const double sph[4][3] = {{s, 0, c}, {0, s, c}, {0, -s, c}, {-s, 0, c}};  // P0 P1 P2 P3: P3 -> P2 is a side
    const double pl[4][3] = {{0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}}, up[3] = {0, 0, 1};
    const double* P[4] = {sph[0], sph[1], sph[2], sph[3]};
    const double* Q[4] = {pl[0], pl[1], pl[3], pl[2]};  // P0 -> P1 -> P2 and P0 -> P3 -> P2
    const double* Nq[4] = {up, up, up, up};
    int err = 9;
    AG_SURFACE* cap = ag_srf_corner_normals(P, P, &err);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(err, 0);
    const double corner_ab[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // P0, P1, P2, P3 in (u, v)
    for (int k = 0; k < 4; ++k) {
        double uv[2], S[3], Su[3], Sv[3], N[3], x[3];
        surface_test::domain_point(cap, corner_ab[k][0], corner_ab[k][1], uv);
        ASSERT_EQ(ag_srf_eval_normal(uv[0], uv[1], cap, S, Su, Sv, N), 0);
        EXPECT_NEAR(ag_v_dist(S, P[k], 3), 0.0, 1e-12) << k;
        EXPECT_NEAR(ag_v_len(ag_v_cross(N, P[k], x), 3), 0.0, 1e-12) << k;
    }
    ag_srf_free((void**)&cap);

    AG_SURFACE* flat = ag_srf_corner_normals(Q, Nq, &err);
    ASSERT_NE(flat, nullptr);
    for (double a : {0.0, 0.3, 0.7, 1.0})
        for (double b : {0.0, 0.4, 1.0}) {
            double uv[2], S[3];
            surface_test::domain_point(flat, a, b, uv);
            ag_srf_eval_pt(uv[0], uv[1], flat, S);
            EXPECT_NEAR(S[2], 1.0, 1e-12);
        }
    ag_srf_free((void**)&flat);

    // Two corners in one place: no side between them.
    const double* R[4] = {pl[0], pl[0], pl[3], pl[2]};
    EXPECT_EQ(ag_srf_corner_normals(R, Nq, &err), nullptr);
    EXPECT_EQ(err, 1);
}

// A surface cubic in v (one span over [0, 1.5]) and in u (two spans over
// [0, 2]), its four edges and the edges plus their cross derivatives.
struct Blended {
    double P[5][4][3];
    AG_SURFACE* srf = nullptr;
    AG_SPLINE* curves[4] = {};
    AG_SPLINE* cross[4] = {};
    Blended()
    {
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) {
                P[i][j][0] = i + 0.1 * j * j;
                P[i][j][1] = 0.5 * j + 0.05 * i * j;
                P[i][j][2] = std::sin(1.0 + i) * std::cos(0.5 * j);
            }
        const double ku[7] = {0, 0, 0, 1, 2, 2, 2}, kv[6] = {0, 0, 0, 1.5, 1.5, 1.5};
        std::vector<double> pts;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 5; ++i)
                pts.insert(pts.end(), P[i][j], P[i][j] + 3);
        int err = 0;
        srf = ag_srf_build(3, 2, ku, 3, 1, kv, 0, 0, pts.data(), 3, 0, &err);
        // Edge derivatives: d/dv at v0 is 3 / 1.5 (row 1 - row 0); d/du at
        // u0 is 3 / 1 (column 1 - column 0), at u1 3 / 1 (4 - 3).
        std::vector<double> e0, d0, e2, d2, e3, d3, e1, d1;
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 3; ++k) {
                e0.push_back(P[i][0][k]);
                d0.push_back(P[i][0][k] + 2.0 * (P[i][1][k] - P[i][0][k]));
                e2.push_back(P[i][3][k]);
                d2.push_back(P[i][3][k] + 2.0 * (P[i][3][k] - P[i][2][k]));
            }
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 3; ++k) {
                e3.push_back(P[0][j][k]);
                d3.push_back(P[0][j][k] + 3.0 * (P[1][j][k] - P[0][j][k]));
                e1.push_back(P[4][j][k]);
                d1.push_back(P[4][j][k] + 3.0 * (P[4][j][k] - P[3][j][k]));
            }
        curves[0] = ag_bs_build(3, 2, ku, 0, e0.data(), 3, 0, &err);
        cross[0] = ag_bs_build(3, 2, ku, 0, d0.data(), 3, 0, &err);
        curves[2] = ag_bs_build(3, 2, ku, 0, e2.data(), 3, 0, &err);
        cross[2] = ag_bs_build(3, 2, ku, 0, d2.data(), 3, 0, &err);
        curves[3] = ag_bs_build(3, 1, kv, 0, e3.data(), 3, 0, &err);
        cross[3] = ag_bs_build(3, 1, kv, 0, d3.data(), 3, 0, &err);
        curves[1] = ag_bs_build(3, 1, kv, 0, e1.data(), 3, 0, &err);
        cross[1] = ag_bs_build(3, 1, kv, 0, d1.data(), 3, 0, &err);
    }
    ~Blended()
    {
        ag_srf_free((void**)&srf);
        for (int k = 0; k < 4; ++k) {
            ag_bs_free((void**)&curves[k]);
            ag_bs_free((void**)&cross[k]);
        }
    }
};

TEST_F(SurfaceCornerPatchesTest, HermitePatchOfASurfacesOwnEdgesIsThatSurface)
{
    Blended b;
    ASSERT_NE(b.srf, nullptr);
    double mismatch = -1;
    AG_SURFACE* h = ag_srf_hermite_patch(b.curves, b.cross, &mismatch);
    ASSERT_NE(h, nullptr);
    EXPECT_NEAR(mismatch, 0.0, 1e-12);
    double u[2], v[2];
    ag_srf_domain(h, u, v);
    EXPECT_EQ(u[1], 2.0);
    EXPECT_EQ(v[1], 1.5);
    for (double a : {0.0, 0.2, 0.5, 0.77, 1.0})
        for (double c : {0.0, 0.35, 0.6, 1.0}) {
            double S[3], H[3];
            ag_srf_eval_pt(2.0 * a, 1.5 * c, b.srf, S);
            ag_srf_eval_pt(2.0 * a, 1.5 * c, h, H);
            EXPECT_NEAR(ag_v_dist(S, H, 3), 0.0, 1e-12) << a << " " << c;
        }
    ag_srf_free((void**)&h);

    // Cross curves that disagree on a twist are still blended, and the
    // disagreement is reported.
    b.cross[0]->node0->next->Pw[2] += 0.1;
    AG_SURFACE* h2 = ag_srf_hermite_patch(b.curves, b.cross, &mismatch);
    ASSERT_NE(h2, nullptr);
    EXPECT_GT(mismatch, 0.01);
    // The boundary curves are still interpolated.
    double S[3], H[3];
    ag_eval_pt(0.7, b.curves[0], S);
    ag_srf_eval_pt(0.7, 0.0, h2, H);
    EXPECT_NEAR(ag_v_dist(S, H, 3), 0.0, 1e-12);
    ag_srf_free((void**)&h2);

    AG_SPLINE* missing[4] = {b.curves[0], nullptr, b.curves[2], b.curves[3]};
    EXPECT_EQ(ag_srf_hermite_patch(missing, b.cross, &mismatch), nullptr);
}

}  // namespace
