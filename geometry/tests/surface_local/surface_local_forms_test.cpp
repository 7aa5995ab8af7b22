// Directions between 3D and the parameter plane, the inverse of a planar
// map with its second derivatives, and the height form over the tangent
// plane, against closed forms.
#include <cmath>

#include "geometry/ag_surface_local.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SurfaceLocalFormsTest : public KernelTest {};

TEST_F(SurfaceLocalFormsTest, UvDirectionIsTheUnitPreimageOfTheTangent)
{
    const double Su[3] = {2, 0, 0}, Sv[3] = {1, 3, 0}, zero[3] = {0, 0, 0}, Sv2[3] = {4, 0, 0};
    struct Case {
        const char* name;
        const double *p, *Su, *Sv;
        int flag;
        double duv[2];
        int result;
    } cases[] = {
        {"along Su", Su, Su, Sv, 0, {1, 0}, 0},
        {"along Su, reversed", Su, Su, Sv, 1, {-1, 0}, 0},
        {"against Sv", (const double[]){-1, -3, 0}, Su, Sv, 0, {0, -1}, 0},
        {"normal to the plane", (const double[]){0, 0, 1}, Su, Sv, 0, {7, 7}, 1},
        {"parallel partials", (const double[]){-1, 0, 0}, Su, Sv2, 0, {-1, 0}, 0},
        {"Su vanishes", (const double[]){0, 1, 0}, zero, Sv, 0, {0, 1}, 0},
        {"both vanish", Su, zero, zero, 0, {7, 7}, 2},
    };
    for (const Case& c : cases) {
        double duv[2] = {7, 7};
        int err = 9;
        EXPECT_EQ(ag_srf_uv_dir(c.flag, c.p, c.Su, c.Sv, duv, &err), c.result) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_EQ(duv[0], c.duv[0]) << c.name;  // exact: the small component is cleared
        EXPECT_EQ(duv[1], c.duv[1]) << c.name;
    }
    // An oblique tangent: the image of duv is parallel to it and unit.
    const double p[3] = {3, 3, 0};
    double duv[2], img[3], x[3];
    int err = 0;
    ASSERT_EQ(ag_srf_uv_dir(0, p, Su, Sv, duv, &err), 0);
    ag_v_lin_comb(duv[0], Su, duv[1], Sv, img, 3);
    EXPECT_NEAR(ag_v_len(ag_v_cross(img, p, x), 3), 0.0, 1e-14);
    EXPECT_GT(ag_v_dot(img, p, 3), 0.0);
    EXPECT_NEAR(duv[0] * duv[0] + duv[1] * duv[1], 1.0, 1e-15);
}

TEST_F(SurfaceLocalFormsTest, SurfaceDirectionsRoundTrip)
{
    // The paraboloid-like bicubic z = 0.1 i j over its grid, at an interior
    // point.
    AG_SURFACE* srf = surface_test::grid_surface(3, 2, 3, 2);
    const double u = 0.7, v = 1.3;
    double S[3], Su[3], Sv[3], N[3], p[3];
    ASSERT_GE(ag_srf_eval_d1(u, v, srf, S, Su, Sv), 0);
    ag_v_lin_comb(2.0, Su, -3.0, Sv, p, 3);

    double duv[2];
    ASSERT_EQ(ag_srf_vec_to_uv(srf, p, u, v, duv), 1);
    EXPECT_NEAR(duv[0], 2.0, 1e-12);
    EXPECT_NEAR(duv[1], -3.0, 1e-12);

    int err = 9;
    ASSERT_EQ(ag_srf_dir_to_uv(srf, p, u, v, duv, &err), 1);
    EXPECT_EQ(err, 0);
    const double l = std::sqrt(13.0);
    EXPECT_NEAR(duv[0], 2.0 / l, 1e-12);
    EXPECT_NEAR(duv[1], -3.0 / l, 1e-12);

    double P[3], T[3];
    ASSERT_EQ(ag_srf_uv_to_dir(srf, u, v, duv, P, T), 1);
    EXPECT_NEAR(ag_v_dist(P, S, 3), 0.0, 1e-14);
    double pu[3];
    ag_v_scale(1.0 / ag_v_len(p, 3), p, pu, 3);
    EXPECT_NEAR(ag_v_dist(T, pu, 3), 0.0, 1e-12);

    // The normal has no preimage: duv stays as it was.
    ag_v_cross(Su, Sv, N);
    double kept[2] = {7, 7};
    EXPECT_EQ(ag_srf_dir_to_uv(srf, N, u, v, kept, &err), 0);
    EXPECT_EQ(kept[0], 7.0);
    const double none[2] = {0, 0};
    EXPECT_EQ(ag_srf_uv_to_dir(srf, u, v, none, P, T), 0);
    ag_srf_free((void**)&srf);
}

// A grid of 2-vectors of order 2 over its own storage.
struct Map2 {
    AG_SNODE_DERIV2 rec;
    AG_SNODE* g;
    Map2() : g(ag_snode_deriv2_init(&rec)) { memset(rec.vec, 0, sizeof rec.vec); }
    double* at(int i, int j)
    {
        AG_SNODE* n = g;
        for (int k = 0; k < i; ++k)
            n = n->unext;
        for (int k = 0; k < j; ++k)
            n = n->vnext;
        return n->Pw;
    }
};

TEST_F(SurfaceLocalFormsTest, JacobianInverseRefusesOnlyAZeroDeterminant)
{
    struct Case {
        double X[2], Y[2];
        int result;
    } cases[] = {{{2, 0}, {0, 4}, 0}, {{1, 2}, {2, 4}, 1}, {{1e-100, 0}, {0, 1e-100}, 0}};
    for (const Case& c : cases) {
        Map2 J, I;
        ag_v_copy(c.X, J.at(1, 0), 2);
        ag_v_copy(c.Y, J.at(0, 1), 2);
        ASSERT_EQ(ag_jac2_inverse(J.g, I.g), c.result);
        if (c.result)
            continue;
        // J^-1 J = identity: u_x x_u + u_y y_u = 1 and so on.
        const double *Ix = I.at(1, 0), *Iy = I.at(0, 1);
        EXPECT_NEAR(Ix[0] * c.X[0] + Iy[0] * c.X[1], 1.0, 1e-15);
        EXPECT_NEAR(Ix[1] * c.Y[0] + Iy[1] * c.Y[1], 1.0, 1e-15);
        EXPECT_NEAR(Ix[0] * c.Y[0] + Iy[0] * c.Y[1], 0.0, 1e-15);
    }
}

TEST_F(SurfaceLocalFormsTest, InverseSecondDerivativesOfPolarCoordinates)
{
    // (r, t) -> (r cos t, r sin t) at r = 2, t = 0.6; the inverse is
    // r = |(x, y)|, t = atan2(y, x).
    const double r = 2.0, t = 0.6, c = std::cos(t), s = std::sin(t);
    Map2 J, I;
    double* F[6] = {J.at(0, 0), J.at(1, 0), J.at(0, 1), J.at(2, 0), J.at(1, 1), J.at(0, 2)};
    const double vals[6][2] = {{r * c, r * s}, {c, s}, {-r * s, r * c}, {0, 0}, {-s, c}, {-r * c, -r * s}};
    for (int k = 0; k < 6; ++k)
        ag_v_copy(vals[k], F[k], 2);
    ASSERT_EQ(ag_jac2_inverse_d2(J.g, I.g), 0);
    const double x = r * c, y = r * s, r2 = r * r, r3 = r2 * r;
    // (r, t) partials by x and y.
    const double expect[5][2] = {{x / r, -y / r2},
                                 {y / r, x / r2},
                                 {y * y / r3, 2 * x * y / (r2 * r2)},
                                 {-x * y / r3, (y * y - x * x) / (r2 * r2)},
                                 {x * x / r3, -2 * x * y / (r2 * r2)}};
    double* got[5] = {I.at(1, 0), I.at(0, 1), I.at(2, 0), I.at(1, 1), I.at(0, 2)};
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(got[k][i], expect[k][i], 1e-14) << k << " " << i;

    Map2 S, G;
    ag_v_copy((const double[]){1, 2}, S.at(1, 0), 2);
    ag_v_copy((const double[]){2, 4}, S.at(0, 1), 2);
    EXPECT_EQ(ag_jac2_inverse_d2(S.g, G.g), 1);
}

TEST_F(SurfaceLocalFormsTest, HeightFormOverTheTangentPlane)
{
    // S(u, v) = (u + v^2, v, a x^2 + b x y + c y^2) at the origin, x = u +
    // v^2, y = v: the parametrisation bends in the plane, the height form
    // is still (2a, b, 2c) in the (x, y) frame and rotates with the frame.
    const double a = 0.75, b = -1.5, c = 2.0;
    AG_SNODE_DERIV2 rec;
    AG_SNODE* D = ag_snode_deriv2_init(&rec);
    const double vals[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2 * a}, {0, 0, b}, {2, 0, 2 * c}};
    for (int k = 0; k < 6; ++k)
        ag_v_copy(vals[k], rec.vec[k], 3);
    const double n[3] = {0, 0, 1};
    for (double angle : {0.0, 0.4}) {
        const double co = std::cos(angle), si = std::sin(angle);
        const double e1[3] = {co, si, 0}, e2[3] = {-si, co, 0};
        double o0[3] = {9, 9, 9}, o1[3] = {9, 9, 9}, o2[3] = {9, 9, 9};
        double* out[3] = {o0, o1, o2};
        EXPECT_EQ(ag_srf_local_hessian(D, e1, e2, n, out), 0);
        // R^T H R with H = [[2a, b], [b, 2c]].
        const double hxx = 2 * a * co * co + 2 * b * co * si + 2 * c * si * si;
        const double hxy = (2 * c - 2 * a) * co * si + b * (co * co - si * si);
        const double hyy = 2 * a * si * si - 2 * b * co * si + 2 * c * co * co;
        EXPECT_NEAR(o2[0], hxx, 1e-14) << angle;
        EXPECT_NEAR(o1[1], hxy, 1e-14) << angle;
        EXPECT_NEAR(o0[2], hyy, 1e-14) << angle;
        EXPECT_EQ(o1[0], 0.0);
        EXPECT_EQ(o0[0], 0.0);
        EXPECT_EQ(o0[1], 0.0);
    }
}

TEST_F(SurfaceLocalFormsTest, HeightFormOfPartialsNotSpanningTheFrameIsHeard)
{
    // Sv parallel to Su: no height over the plane, so no second derivatives
    // of one, however curved the partials are.
    AG_SNODE_DERIV2 rec;
    AG_SNODE* D = ag_snode_deriv2_init(&rec);
    const double vals[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    for (int k = 0; k < 6; ++k)
        ag_v_copy(vals[k], rec.vec[k], 3);
    const double e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0}, n[3] = {0, 0, 1};
    double o0[3] = {9, 9, 9}, o1[3] = {9, 9, 9}, o2[3] = {9, 9, 9};
    double* out[3] = {o0, o1, o2};
    heard_errors::Recording heard;
    EXPECT_EQ(ag_srf_local_hessian(D, e1, e2, n, out), 1);
    heard_errors::expect_one_report_if(true, AG_LOCAL_HESSIAN_ERR);
    EXPECT_EQ(o2[0], 0.0);
    EXPECT_EQ(o1[1], 0.0);
    EXPECT_EQ(o0[2], 0.0);
}

}  // namespace
