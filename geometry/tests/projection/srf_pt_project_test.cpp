// Point projection onto surfaces with the (u, v) direction of a 3D tangent:
// the direction against finite differences of the projection itself (also
// off the surface, where the offset partials matter), pole codes with and
// without a search, the second-order normal at a cone's apex, and the
// small linear algebra's degenerate cases.
#include <cmath>
#include <random>

#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SrfPtProjectTest : public OwningKernelTest {
protected:
    static double saddle(int i, int j) { return 0.1 * (i - 3) * (i - 3) - 0.05 * (j - 3) * (j - 3) + 0.02 * i * j; }
    // Sphere (poles at both v ends), cone with its apex at v = vmin,
    // cylinder, torus and a clamped bicubic free-form patch.
    std::vector<AG_SURFACE*> surfaces()
    {
        int code = 0;
        double o[3] = {0, 0, 0}, z[3] = {0, 0, 2}, zax[3] = {0, 0, 1};
        return {own(ag_srf_sphere(o, 1.0, &code)), own(ag_srf_cone(o, z, 0.0, 1.0, &code)),
                own(ag_srf_cylinder(o, z, 1.0, &code)), own(ag_srf_torus(o, zax, 3.0, 1.0, &code)),
                own(surface_test::grid_surface(3, 4, 3, 4, saddle))};
    }
};

}  // namespace

TEST_F(SrfPtProjectTest, RobustNormIsExactOnSimpleVectorsAndDoesNotOverflow)
{
    struct Case {
        std::vector<double> x;
        double len;
    } cases[] = {{{-2.5}, 2.5},
                 {{3, 4}, 5},
                 {{4, -3}, 5},
                 {{2, 2}, 2 * std::sqrt(2.0)},
                 {{1, 1, 1}, std::sqrt(3.0)},
                 {{0, 0, 0}, 0},
                 {{2, 3, 6}, 7},
                 {{1e200, 1e200}, 1e200 * std::sqrt(2.0)},
                 {{1e-200, 0, 1e-200}, 1e-200 * std::sqrt(2.0)},
                 {{1, 2, 2, 4}, 5}};
    for (const Case& c : cases)
        EXPECT_NEAR(ag_v_norm_robust(c.x.data(), (int)c.x.size()), c.len, 1e-15 * c.len) << c.x.size();
    const double ones[3] = {1, 1, 1};
    EXPECT_EQ(ag_v_norm_robust(ones, 3), 1.0 * std::sqrt(3.0));
}

TEST_F(SrfPtProjectTest, UvTangentFollowsTheProjectionOnEverySurfaceKind)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.2, 0.8), off(-0.3, 0.3);
    for (AG_SURFACE* s : surfaces()) {
        double d[4];
        ASSERT_EQ(ag_domain(s, d), 0);
        for (int k = 0; k < 8; ++k) {
            double uv[2] = {d[0] + unit(rng) * (d[2] - d[0]), d[1] + unit(rng) * (d[3] - d[1])}, S[3], N[3], P[3];
            ASSERT_GE(ag_srf_pt_normal_side(uv[0], uv[1], s, 1, S, N), 0);
            // A point off the surface along the normal and a tangent with a
            // normal component, which the (u, v) direction must ignore.
            double h = off(rng), T[3] = {off(rng), off(rng), off(rng)};
            ag_v_add_scaled(S, h, N, P, 3);
            double guess[2] = {uv[0], uv[1]}, duv[2];
            int code = ag_srf_pt_project(P, T, s, 1, guess, duv);
            ASSERT_TRUE(code == 0 || code == 5) << code;
            EXPECT_NEAR(guess[0], uv[0], 1e-7);
            EXPECT_NEAR(guess[1], uv[1], 1e-7);
            // The projection of P + delta T moves along duv.
            const double delta = 1e-6;
            double Q[3], uv2[2] = {guess[0], guess[1]};
            ag_v_add_scaled(P, delta, T, Q, 3);
            ASSERT_GE(ag_srf_pt_project(Q, nullptr, s, 1, uv2, nullptr), 0);
            double m[2] = {uv2[0] - guess[0], uv2[1] - guess[1]}, len = std::hypot(m[0], m[1]);
            ASSERT_GT(len, 0.0);
            EXPECT_NEAR(duv[0], m[0] / len, 1e-4);
            EXPECT_NEAR(duv[1], m[1] / len, 1e-4);
        }
    }
}

TEST_F(SrfPtProjectTest, ClassificationWithoutSearchNamesThePoleEdge)
{
    auto all = surfaces();
    AG_SURFACE *sphere = all[0], *cone = all[1], *cylinder = all[2];
    ASSERT_EQ(sphere->polev, 3);
    ASSERT_EQ(cone->polev, 1);
    double d[4], P[3] = {5, 5, 5};
    ag_domain(sphere, d);
    struct Case {
        AG_SURFACE* s;
        double u, v;
        int code;
    } cases[] = {{sphere, 1.0, d[3], 2},        {sphere, 1.0, d[1], 4}, {sphere, 1.0, d[3] - 1e-11, 2},
                 {sphere, 1.0, d[3] - 1e-9, 0}, {sphere, d[0], 1.0, 0}, {cone, 0.5, 0.0, 4},
                 {cylinder, 0.5, 0.0, 0}};
    for (const Case& c : cases) {
        double uv[2] = {c.u, c.v};
        EXPECT_EQ(ag_srf_pt_project(P, nullptr, c.s, -1, uv, nullptr), c.code) << c.u << " " << c.v;
        EXPECT_EQ(uv[0], c.u);  // never moved
        EXPECT_EQ(uv[1], c.v);
    }
    EXPECT_EQ(ag_srf_pt_project(P, nullptr, nullptr, 0, d, nullptr), -1);
}

TEST_F(SrfPtProjectTest, ApexOfAConeProjectsOntoThePoleWithASecondOrderTangent)
{
    AG_SURFACE* cone = surfaces()[1];
    double d[4];
    ag_domain(cone, d);
    // Below the apex the foot point is the apex itself.
    double P[3] = {0, 0, -1}, uv[2] = {0, 0}, duv[2];
    double T[3] = {0.6, 0.0, 0.8};
    int code = ag_srf_pt_project(P, T, cone, 0, uv, duv);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(uv[1], d[1]);
    EXPECT_NEAR(std::hypot(duv[0], duv[1]), 1.0, 1e-12);
    // At the apex the first partials degenerate: the normal comes from the
    // second-order form of the quadrant.
    double t[6][3];
    double* out[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
    ASSERT_EQ(ag_eval_srf(uv[0], uv[1], cone, 1, 2, out), 0);
    double N[3];
    EXPECT_EQ(ag_srf_normal_2nd(1, t[1], t[2], t[3], t[4], t[5], N), 1);
    EXPECT_NEAR(ag_v_len(N, 3), 1.0, 1e-12);
    EXPECT_NEAR(ag_v_dot(N, t[2], 3), 0.0, 1e-9 * ag_v_len(t[2], 3));
}

TEST_F(SrfPtProjectTest, TangentAlongTheNormalHasNoUvDirection)
{
    AG_SURFACE* cylinder = surfaces()[2];
    double uv[2] = {1.0, 1.0}, S[3], N[3];
    ag_srf_pt_normal_side(uv[0], uv[1], cylinder, 1, S, N);
    double duv[2];
    EXPECT_EQ(ag_srf_pt_project(S, N, cylinder, -1, uv, duv), -3);
    // The linear algebra beneath: parallel partials fall back on the one
    // that carries more of T.
    double A[3] = {1, 0, 0}, B[3] = {2, 0, 0}, T[3] = {0.5, 1, 0}, du, dv;
    EXPECT_EQ(ag_solve_tangent(A, B, T, &du, &dv), 1);
    EXPECT_EQ(du, 0.0);
    EXPECT_EQ(dv, 1.0);
    double C[3] = {0, 1, 0}, T2[3] = {2, 3, 7};
    EXPECT_EQ(ag_solve_tangent(A, C, T2, &du, &dv), 0);
    EXPECT_NEAR(du, 2.0, 1e-15);
    EXPECT_NEAR(dv, 3.0, 1e-15);
}

TEST_F(SrfPtProjectTest, DegeneratePartialsAreNegligibleOrParallel)
{
    struct Case {
        double a, b, c;
        int degenerate;
    } cases[] = {{1, 0, 1, 0}, {1, 0, 1e-17, 1}, {1e-17, 0, 1, 1}, {1, 1, 1, 1}, {1, 0.999, 1, 0}, {1, 1 - 1e-9, 1, 1}};
    for (const Case& c : cases) {
        double det = -1;
        EXPECT_EQ(ag_partials_degenerate(c.a, c.b, c.c, &det), c.degenerate) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(det, c.a * c.c - c.b * c.b);
    }
    double Su[3] = {0, 0, 0}, Sv[3] = {0, 1, 0}, Suu[3] = {0, 0, 0}, Nu[3] = {9, 9, 9}, Nv[3] = {9, 9, 9};
    EXPECT_EQ(ag_normal_derivs(Su, Sv, Suu, Suu, Suu, Nu, Nv), -1);
    EXPECT_EQ(ag_v_len(Nu, 3) + ag_v_len(Nv, 3), 0.0);
}
