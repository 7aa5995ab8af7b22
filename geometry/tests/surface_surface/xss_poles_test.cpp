// Intersection branches at a pole: the directions in which the
// intersection leaves a sphere's pole, against dense sampling of the other
// surface around the pole, and the refusals.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_poles.h"
#include "geometry/ag_xss_spanpair.h"
#include "geometry/tests/owning_fixture.h"

namespace {

using V3 = std::vector<double>;

class XssPolesTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_xss_branch_list_free(&branches);
        OwningKernelTest::TearDown();
    }
    // The sphere of radius 1 at the origin and one of its collapsed edges.
    void make_sphere()
    {
        int code = 0;
        double c[3] = {0, 0, 0};
        A = own(ag_srf_sphere(c, 1.0, &code));
        for (int e = 0; e < 4 && edge < 0; ++e)
            if (ag_srf_edge_singular(A, e))
                edge = e;
        ASSERT_GE(edge, 0);
        double u[2], v[2];
        ag_srf_domain(A, u, v);
        double uv[2] = {edge == 1   ? u[1]
                        : edge == 3 ? u[0]
                                    : 0.5 * (u[0] + u[1]),
                        edge == 0   ? v[0]
                        : edge == 2 ? v[1]
                                    : 0.5 * (v[0] + v[1])};
        ag_srf_eval_pt(uv[0], uv[1], A, pole);
    }
    // Unit directions from the pole to where the other surface (signed
    // distance g) crosses the small circle of A at angle eps from the pole.
    std::vector<V3> sampled(double (*g)(const double*, const void*), const void* data, double eps) const
    {
        double axis[3], e1[3], e2[3];
        ag_v_ortho_frame(pole, axis, e1, e2);
        std::vector<V3> out;
        const int n = 20000;
        double prev = 0;
        V3 X(3), Xprev(3);
        for (int i = 0; i <= n; ++i) {
            double phi = 2 * M_PI * i / n;
            for (int k = 0; k < 3; ++k)
                X[k] = std::cos(eps) * pole[k] + std::sin(eps) * (std::cos(phi) * e1[k] + std::sin(phi) * e2[k]);
            double val = g(X.data(), data);
            if (i > 0 && (val < 0) != (prev < 0)) {
                V3 d(3);
                for (int k = 0; k < 3; ++k)
                    d[k] = X[k] - pole[k];
                ag_v_unit(d.data(), 3);
                out.push_back(d);
            }
            prev = val;
        }
        return out;
    }
    std::vector<AG_XSS_BRANCH*> list() const
    {
        std::vector<AG_XSS_BRANCH*> out;
        for (AG_XSS_BRANCH* b = branches; b; b = b->next)
            out.push_back(b);
        return out;
    }
    // Every sampled direction has a branch within tol, and the other way.
    void expect_match(const std::vector<V3>& want, double tol) const
    {
        auto got = list();
        ASSERT_EQ(got.size(), want.size());
        for (const V3& d : want) {
            double best = 1e9;
            for (AG_XSS_BRANCH* b : got)
                best = std::fmin(best, std::sqrt(ag_v_dist2(d.data(), b->dir, 3)));
            EXPECT_LT(best, tol);
        }
    }
    AG_SURFACE* A = nullptr;
    int edge = -1;
    double pole[3] = {0, 0, 0};
    AG_XSS_BRANCH* branches = nullptr;
};

struct SphereData {
    double c[3], r;
};

double sphere_dist(const double* X, const void* d)
{
    auto* s = static_cast<const SphereData*>(d);
    return std::sqrt(ag_v_dist2(X, s->c, 3)) - s->r;
}

TEST_F(XssPolesTest, BranchesAtASpherePoleFollowTheOtherSurface)
{
    make_sphere();
    // A sphere through the pole, its centre off every axis.
    SphereData sd = {{pole[0] + 0.4, pole[1] + 0.7, pole[2] - 0.5}, 0};
    sd.r = std::sqrt(ag_v_dist2(pole, sd.c, 3));
    int code = 0;
    AG_SURFACE* B = own(ag_srf_sphere(sd.c, sd.r, &code));
    double uvB[2];
    int status = 0;
    ASSERT_TRUE(ag_srf_closest_param(B, pole, uvB, &status));
    ag_srf_find_span(uvB[0], uvB[1], B);
    int err = 0;
    branches = ag_xss_branches_at_pole(A, edge, B, uvB[0], uvB[1], &err);
    EXPECT_EQ(err, 0);
    expect_match(sampled(sphere_dist, &sd, 1e-4), 1e-3);
    for (AG_XSS_BRANCH* b : list()) {
        EXPECT_EQ(b->kind, 1);
        EXPECT_EQ(b->degen, 0);
        EXPECT_NEAR(ag_v_dot(b->dir, b->dir, 3), 1, 1e-12);
        // The start direction is tangent to B, and A's parameter direction
        // is a unit pair.
        EXPECT_NEAR(ag_v_dot(b->dir, b->nrmB, 3), 0, 1e-9);
        EXPECT_NEAR(std::hypot(b->duvA[0], b->duvA[1]), 1, 1e-12);
        EXPECT_EQ(b->uvB[0], uvB[0]);
        EXPECT_EQ(b->sgnB0, 99);
        // The image of duvB on B runs along dir.
        double S[3], Su[3], Sv[3];
        ag_srf_eval_d1(uvB[0], uvB[1], B, S, Su, Sv);
        double img[3];
        for (int k = 0; k < 3; ++k)
            img[k] = b->duvB[0] * Su[k] + b->duvB[1] * Sv[k];
        ag_v_unit(img, 3);
        EXPECT_GT(ag_v_dot(img, b->dir, 3), 1 - 1e-9);
    }
    // Two branches leave in opposite senses.
    auto got = list();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_LT(ag_v_dot(got[0]->dir, got[1]->dir, 3), -1 + 1e-9);
    EXPECT_NE(got[0]->orient, 0);
    EXPECT_EQ(got[0]->orient, -got[1]->orient);
}

TEST_F(XssPolesTest, RefusesARegularEdgeAndAPointOutsideTheCurrentSpan)
{
    make_sphere();
    SphereData sd = {{pole[0] + 0.4, pole[1] + 0.7, pole[2] - 0.5}, 1};
    int code = 0;
    AG_SURFACE* B = own(ag_srf_sphere(sd.c, sd.r, &code));
    int regular = -1;
    for (int e = 0; e < 4; ++e)
        if (!ag_srf_edge_singular(A, e))
            regular = e;
    ASSERT_GE(regular, 0);
    double u[2], v[2];
    ag_srf_domain(B, u, v);
    double uv[2] = {0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1])};
    ag_srf_find_span(uv[0], uv[1], B);
    int err = 0;
    EXPECT_EQ(ag_xss_branches_at_pole(A, regular, B, uv[0], uv[1], &err), nullptr);
    EXPECT_EQ(err, 1);
    // The points made from the branches pass every refusal on: no branches
    // had is not "no branches".
    err = 0;
    EXPECT_EQ(ag_ssxd_at_pole(1, A, B, B->node, regular, uv, nullptr, 0, &err), nullptr);
    EXPECT_EQ(err, 1);
    err = 0;
    EXPECT_EQ(ag_xss_branches_at_pole(A, edge, B, u[1] + 1, uv[1], &err), nullptr);
    EXPECT_EQ(err, 5);
}

// A cone about z with its apex at the origin against the fan v Q(u) in the
// plane y = 0, whose directions Q zigzag about (1, 0, 1) on the cone: from
// (1, 0, -1), so that no coordinate plane parts the two sets, then z 1.2,
// 0.8, ... The fan meets the common direction in every one of its ten
// spans, and each meeting is a branch.
TEST_F(XssPolesTest, EveryCrossingOfACommonDirectionIsABranch)
{
    int code = 0;
    const double apex[3] = {0, 0, 0}, top[3] = {0, 0, 1};
    A = own(ag_srf_cone(apex, top, 0.0, 1.0, &code));
    int eA = -1;
    for (int e = 0; e < 4 && eA < 0; ++e)
        if (ag_srf_edge_singular(A, e))
            eA = e;
    ASSERT_GE(eA, 0);
    std::vector<double> pts(11 * 3, 0.0), ku;
    for (int i = 0; i <= 10; ++i) {
        pts.insert(pts.end(), {1.0, 0.0, i == 0 ? -1.0 : i % 2 ? 1.2 : 0.8});
        ku.push_back(i);
    }
    const double kv[] = {0, 1};
    int err = 0;
    AG_SURFACE* B = own(ag_srf_build(1, 10, ku.data(), 1, 1, kv, 0, 0, pts.data(), 3, 0, &err));
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(ag_srf_edge_singular(B, 0));
    branches = ag_xss_branches_at_two_poles(A, eA, B, 0, &err);
    ASSERT_EQ(err, 0);
    // z = 1 in span 0 at u = 1 / 1.1, then halfway along every other span.
    std::vector<double> want = {1 / 1.1}, got;
    for (int i = 1; i < 10; ++i)
        want.push_back(i + 0.5);
    for (AG_XSS_BRANCH* b : list())
        got.push_back(b->uvB[0]);
    std::sort(got.begin(), got.end());
    got.erase(std::unique(got.begin(), got.end(), [](double a, double b) { return std::fabs(a - b) < 1e-9; }),
              got.end());
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(got[k], want[k], 1e-9);
}

TEST_F(XssPolesTest, DirectionSplineFollowsTheCrossBoundaryDerivative)
{
    make_sphere();
    AG_SPLINE* D = ag_srf_pole_dir_bs(A, edge);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->rat, 0);
    double u[2], v[2];
    ag_srf_domain(A, u, v);
    bool even = edge == 0 || edge == 2;
    for (double s : {0.1, 0.37, 0.5, 0.81}) {
        double x = even ? u[0] + s * (u[1] - u[0]) : v[0] + s * (v[1] - v[0]);
        double uv[2] = {even ? x : (edge == 1 ? u[1] : u[0]), even ? (edge == 2 ? v[1] : v[0]) : x};
        // A point just inside the pole along the running parameter x.
        double in[2] = {uv[0], uv[1]};
        double h = 1e-5;
        if (edge == 0)
            in[1] += h;
        if (edge == 2)
            in[1] -= h;
        if (edge == 3)
            in[0] += h;
        if (edge == 1)
            in[0] -= h;
        double P0[3], P1[3], d[3], Dv[3];
        ag_srf_eval_pt(uv[0], uv[1], A, P0);
        ag_srf_eval_pt(in[0], in[1], A, P1);
        ag_v_sub(P1, P0, d, 3);
        ag_v_unit(d, 3);
        ag_bs_find_span(x, D);
        ag_bs_eval_pt(x, D, Dv);
        ag_v_unit(Dv, 3);
        EXPECT_GT(ag_v_dot(d, Dv, 3), 1 - 1e-6) << s;
    }
    ag_bs_release(&D);
    EXPECT_EQ(ag_srf_pole_dir_bs(A, 4), nullptr);
}

}  // namespace
