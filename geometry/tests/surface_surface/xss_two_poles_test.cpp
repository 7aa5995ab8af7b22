// Intersection branches where the apexes of two cones meet: the common
// directions of the two cones of rulings, found through a coordinate plane
// or through the circle/plane fallback, and the start directions on both
// parameter planes.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_poles.h"
#include "geometry/ag_xss_spanpair.h"
#include "geometry/tests/owning_fixture.h"

namespace {

using V3 = std::vector<double>;

class XssTwoPolesTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        ag_xss_branch_list_free(&branches);
        OwningKernelTest::TearDown();
    }
    // A cone with its apex at the origin around the unit axis, half-angle
    // atan(r), and its collapsed edge.
    AG_SURFACE* cone(V3 axis, double r, int* edge)
    {
        double o[3] = {0, 0, 0};
        ag_v_unit(axis.data(), 3);
        int code = 0;
        AG_SURFACE* s = ag_srf_cone(o, axis.data(), 0.0, r, &code);
        own(s);
        *edge = -1;
        for (int e = 0; e < 4 && s && *edge < 0; ++e)
            if (ag_srf_edge_singular(s, e))
                *edge = e;
        EXPECT_GE(*edge, 0);
        return s;
    }
    // A pyramid with its apex at the origin (v = 0 collapsed): the rulings
    // v * L(u) over the line L through (-sx, -1, 1), (0, 0, 1), (sx, 1, 1),
    // an interior knot at u = 0.5.
    AG_SURFACE* pyramid(double sx)
    {
        double pts[2][3][3] = {};
        for (int i = 0; i < 3; ++i) {
            pts[1][i][0] = sx * (i - 1.0);
            pts[1][i][1] = i - 1.0;
            pts[1][i][2] = 1;
        }
        int err = 0;
        AG_SURFACE* s = own(ag_srf_build(1, 2, nullptr, 1, 1, nullptr, 0, 0, &pts[0][0][0], 3, 0, &err));
        ag_srf_reparam_u(s, 0, 1);
        ag_srf_reparam_v(s, 0, 1);
        return s;
    }
    std::vector<AG_XSS_BRANCH*> list() const
    {
        std::vector<AG_XSS_BRANCH*> out;
        for (AG_XSS_BRANCH* b = branches; b; b = b->next)
            out.push_back(b);
        return out;
    }
    // Every branch runs along one of want, its start directions on A and B
    // lead away from the apex along it, and each of want is met.
    void expect_branches(AG_SURFACE* A, AG_SURFACE* B, const std::vector<V3>& want) const
    {
        auto got = list();
        ASSERT_EQ(got.size(), want.size());
        for (const V3& d : want) {
            double best = -2;
            for (AG_XSS_BRANCH* b : got)
                best = std::fmax(best, ag_v_dot(d.data(), b->dir, 3));
            EXPECT_GT(best, 1 - 1e-9);
        }
        for (AG_XSS_BRANCH* b : got) {
            EXPECT_EQ(b->kind, 2);
            EXPECT_EQ(b->degen, 0);
            EXPECT_EQ(b->tag, 99);
            for (int side = 0; side < 2; ++side) {
                AG_SURFACE* s = side ? B : A;
                const double* uv = side ? b->uvB : b->uvA;
                const double* duv = side ? b->duvB : b->duvA;
                double h = 1e-5, P[3];
                ASSERT_GE(ag_srf_eval_pt(uv[0] + h * duv[0], uv[1] + h * duv[1], s, P), 0);
                ASSERT_TRUE(ag_v_unit(P, 3));
                EXPECT_GT(ag_v_dot(P, b->dir, 3), 1 - 1e-6) << "side " << side;
            }
        }
    }
    AG_XSS_BRANCH* branches = nullptr;
};

// The unit directions at angle acos(ca) from axis a and acos(cb) from b.
std::vector<V3> common_dirs(V3 a, double ca, V3 b, double cb)
{
    ag_v_unit(a.data(), 3);
    ag_v_unit(b.data(), 3);
    double ab = ag_v_dot(a.data(), b.data(), 3), det = 1 - ab * ab;
    double x = (ca - ab * cb) / det, y = (cb - ab * ca) / det;
    V3 n(3);
    ag_v_cross(a.data(), b.data(), n.data());
    ag_v_unit(n.data(), 3);
    double r2 = 1 - (x * x + y * y + 2 * x * y * ab);
    std::vector<V3> out;
    for (double s : {1.0, -1.0}) {
        V3 d(3);
        for (int k = 0; k < 3; ++k)
            d[k] = x * a[k] + y * b[k] + s * std::sqrt(r2) * n[k];
        out.push_back(d);
    }
    return out;
}

TEST_F(XssTwoPolesTest, ConesOnOneSideOfACoordinatePlaneMeetAlongTheirCommonRulings)
{
    int eA, eB;
    AG_SURFACE* A = cone({0, 0, 1}, 1.0, &eA);
    AG_SURFACE* B = cone({1, 0, 1}, std::tan(20 * M_PI / 180), &eB);
    int err = 0;
    branches = ag_xss_branches_at_two_poles(A, eA, B, eB, &err);
    EXPECT_EQ(err, 0);
    expect_branches(A, B, common_dirs({0, 0, 1}, std::cos(M_PI / 4), {1, 0, 1}, std::cos(20 * M_PI / 180)));
    auto got = list();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0]->orient, 0);
    EXPECT_EQ(got[0]->orient, -got[1]->orient);
}

TEST_F(XssTwoPolesTest, ConesStraddlingEveryCoordinatePlaneMeetThroughTheFallback)
{
    int eA, eB;
    AG_SURFACE* A = cone({0, 0, 1}, 1.0, &eA);
    AG_SURFACE* B = cone({1, 0, 0}, 2.0, &eB);
    int err = 0;
    branches = ag_xss_branches_at_two_poles(A, eA, B, eB, &err);
    EXPECT_EQ(err, 0);
    // B's edge parameters come from B's own cone, not from the polyline.
    expect_branches(A, B, common_dirs({0, 0, 1}, std::cos(M_PI / 4), {1, 0, 0}, 1 / std::sqrt(5.0)));
}

TEST_F(XssTwoPolesTest, ConesOnOppositeSidesOfAPlaneGiveNothing)
{
    int eA, eB;
    AG_SURFACE* A = cone({0, 0, 1}, 1.0, &eA);
    AG_SURFACE* B = cone({0.3, 0, -1}, 0.5, &eB);
    int err = 0;
    branches = ag_xss_branches_at_two_poles(A, eA, B, eB, &err);
    EXPECT_EQ(branches, nullptr);
    EXPECT_EQ(err, 0);
}

TEST_F(XssTwoPolesTest, ADirectionOnInteriorKnotsOfBothEdgesGivesFourRecords)
{
    // Two pyramids whose lines cross at (0, 0, 1), the interior knot of both.
    AG_SURFACE* A = pyramid(1);
    AG_SURFACE* B = pyramid(-1);
    ASSERT_TRUE(ag_srf_edge_singular(A, 0));
    ASSERT_TRUE(ag_srf_edge_singular(B, 0));
    int err = 0;
    branches = ag_xss_branches_at_two_poles(A, 0, B, 0, &err);
    EXPECT_EQ(err, 0);
    std::vector<std::pair<int, int>> codes;
    for (AG_XSS_BRANCH* b : list()) {
        EXPECT_NEAR(b->dir[2], 1, 1e-12);
        EXPECT_EQ(b->kvA, -2);
        EXPECT_EQ(b->kvB, -2);
        EXPECT_EQ(b->uvA[0], 0.5);
        codes.push_back({b->kuA, b->kuB});
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}));
}

TEST_F(XssTwoPolesTest, PoleFlagsOfAPointReachAcrossAClosedDirection)
{
    AG_SURFACE* A = pyramid(1);
    int flags[4] = {7, 7, 7, 7};
    double inside[2] = {0.3, 0.5}, on_pole[2] = {0.3, 0.0};
    EXPECT_EQ(ag_srf_pt_poles(A, inside, flags), 0);
    EXPECT_EQ(flags[0], 7);  // untouched
    ASSERT_EQ(ag_srf_pt_poles(A, on_pole, flags), 1);
    EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{1, 0, 0, 0}));
    // Closed in v, the v-min end is the v-max end too.
    A->formv = 1;
    ASSERT_EQ(ag_obj_pt_poles(A, 0.3, 0.0, flags), 1);
    EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{1, 0, 1, 0}));
    A->formv = 0;
    EXPECT_EQ(ag_obj_pt_poles(nullptr, 0.3, 0.0, flags), 0);
}

TEST_F(XssTwoPolesTest, RefusesRegularEdges)
{
    int eA, eB;
    AG_SURFACE* A = cone({0, 0, 1}, 1.0, &eA);
    AG_SURFACE* B = cone({1, 0, 1}, 0.4, &eB);
    int err = 0;
    EXPECT_EQ(ag_xss_branches_at_two_poles(A, (eA + 2) % 4, B, eB, &err), nullptr);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(ag_xss_branches_at_two_poles(A, eA, B, (eB + 2) % 4, &err), nullptr);
    EXPECT_EQ(err, 2);
}

TEST_F(XssTwoPolesTest, ProjectionDropsOneCoordinateAsTheWeight)
{
    double knots[2] = {0, 1}, cps[2][3] = {{1, 2, -2}, {3, 4, -1}};
    int e = 0;
    AG_SPLINE* bs = ag_bs_build(1, 1, knots, 3, &cps[0][0], 3, 0, &e);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(ag_bs_project_coord(bs, 3), nullptr);
    AG_SPLINE* p = ag_bs_project_coord(bs, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->dim, 2);
    EXPECT_EQ(p->rat, -1);
    // The first weight was negative: every point flips, so the weights
    // stay positive and the projected points are (x / z, y / z).
    ag_bs_to_nonhomogeneous(p);
    double P[2];
    ASSERT_GE(ag_bs_eval_pt(0, p, P), 0);
    EXPECT_NEAR(P[0], -0.5, 1e-15);
    EXPECT_NEAR(P[1], -1.0, 1e-15);
    ASSERT_GE(ag_bs_eval_pt(1, p, P), 0);
    EXPECT_NEAR(P[0], -3.0, 1e-15);
    EXPECT_NEAR(P[1], -4.0, 1e-15);
    EXPECT_GT(p->node0->Pw[2], 0);
    ag_bs_release(&p);
    ag_bs_release(&bs);
}

}  // namespace
