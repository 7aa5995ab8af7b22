// Knot clean-up of grids whose columns each hold their own knot double:
// nearly equal knots become shared runs that end at node0 and start at
// noden, overlong runs are cut at the degree and close knots kept apart.
#include <vector>

#include "geometry/ag_surface_grid.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

class SurfaceKnotCleanupTest : public KernelTest {};

// A cubic in u over the given full knot list (one column per value), one
// linear span in v; every column then gets its own knot double.
AG_SURFACE* unshared_cubic(const std::vector<double>& uk)
{
    int nu = (int)uk.size() - 5;
    std::vector<double> pts;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < nu + 3; ++i)
            pts.insert(pts.end(), {double(i), double(j), 0.0});
    const double vk[2] = {0, 1};
    AG_SURFACE* s = ag_srf_from_knot_arrays(3, 0, 3, 1, nu, 1, 0, 0, pts.data(), nullptr, 0, 0, uk.data(), vk);
    if (s)
        ag_srf_unshare_knots_u(s);
    return s;
}

TEST_F(SurfaceKnotCleanupTest, MergedRunsEndAtNode0AndStartAtNoden)
{
    struct Case {
        const char* name;
        std::vector<double> knots;
        std::vector<int> runs;
        std::vector<double> values;
    } cases[] = {
        {"clamped", {0, 0, 0, 1, 1, 1}, {3, 3}, {0, 0, 0, 1, 1, 1}},
        {"5e-11 apart at scale 1", {0, 0, 5e-11, 1, 1, 1}, {3, 3}, {0, 0, 0, 1, 1, 1}},
        {"2e-10 apart stay apart", {0, 0, 0, 2e-10, 1, 1, 1}, {3, 1, 3}, {0, 0, 0, 2e-10, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        AG_SURFACE* s = unshared_cubic(c.knots);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(surface_test::runs(s, true), std::vector<int>(c.knots.size(), 1)) << c.name;
        ASSERT_EQ(ag_srf_merge_knots_u(s), 0);
        EXPECT_EQ(surface_test::runs(s, true), c.runs) << c.name;
        EXPECT_EQ(surface_test::knots(s, true), c.values) << c.name;
        EXPECT_EQ(ag_snode_knot_mult(s->node0, nullptr), 3) << c.name;
        EXPECT_NE(s->node0->unext->u, s->node0->u) << c.name;
        EXPECT_NE(s->noden->uprev->u, s->noden->u) << c.name;
        ag_srf_free((void**)&s);
    }
}

TEST_F(SurfaceKnotCleanupTest, FixedRunsAreCutAtTheDegreeAndKeptApart)
{
    // Four equal interior knots in a cubic: the fourth moves 1e-10 up.
    AG_SURFACE* s = unshared_cubic({0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(ag_srf_merge_knots_u(s), 0);
    EXPECT_EQ(surface_test::runs(s, true), (std::vector<int>{3, 3, 1, 3}));
    std::vector<double> k = surface_test::knots(s, true);
    EXPECT_EQ(k[6], 0.5 + 1e-10);
    ag_srf_free((void**)&s);

    // Near 1e6 the knot after node0's run keeps a gap that grows with the
    // knots' size: (1e6 + 1e6) / 2 * 1e-15 = 1e-9.
    s = unshared_cubic({1e6, 1e6, 1e6, 1e6 + 1e-11, 1e6 + 1, 1e6 + 1, 1e6 + 1});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(ag_srf_merge_knots_u(s), 0);
    EXPECT_EQ(surface_test::runs(s, true), (std::vector<int>{3, 1, 3}));
    k = surface_test::knots(s, true);
    EXPECT_NEAR(k[3] - k[2], 1e-9, 2e-10);
    ag_srf_free((void**)&s);
}

// A cubic in u over the given full knot list as the builder shares it,
// points (x(i), j, 0.2 x(i)^2) for the given x of each column.
AG_SURFACE* cubic_over(const std::vector<double>& uk, const std::vector<double>& x)
{
    int nu = (int)uk.size() - 5;
    std::vector<double> pts;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < nu + 3; ++i)
            pts.insert(pts.end(), {x[i], double(j), 0.2 * x[i] * x[i]});
    const double vk[2] = {0, 1};
    return ag_srf_from_knot_arrays(3, 0, 3, 1, nu, 1, 0, 0, pts.data(), nullptr, 0, 0, uk.data(), vk);
}

TEST_F(SurfaceKnotCleanupTest, OnlyTheEndRunsAreUnshared)
{
    AG_SURFACE* s = cubic_over({0, 0, 0, 0.5, 0.5, 1, 1, 1}, {0, 0.2, 0.4, 0.6, 0.8, 1});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(surface_test::runs(s, true), (std::vector<int>{3, 2, 3}));
    ASSERT_EQ(ag_srf_unshare_end_knots_u(s), 0);
    EXPECT_EQ(surface_test::runs(s, true), (std::vector<int>{1, 1, 1, 2, 1, 1, 1}));
    EXPECT_EQ(surface_test::knots(s, true), (std::vector<double>{0, 0, 0, 0.5, 0.5, 1, 1, 1}));
    EXPECT_EQ(surface_test::runs(s, false), (std::vector<int>{1, 1}));
    ag_srf_free((void**)&s);
}

TEST_F(SurfaceKnotCleanupTest, OverlongRunsLoseCopiesByRemoval)
{
    // 0.5 four times in a cubic with the two points at the break equal: the
    // surface is continuous there and removing one copy changes nothing.
    AG_SURFACE* s = cubic_over({0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1}, {0, 0.1, 0.3, 0.5, 0.5, 0.6, 0.9, 1});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(surface_test::runs(s, true), (std::vector<int>{3, 4, 3}));
    std::vector<std::vector<double>> before;
    for (double u : {0.1, 0.3, 0.5, 0.7, 0.95}) {
        std::vector<double> P(3);
        ag_srf_eval_pt(u, 0.4, s, P.data());
        before.push_back(P);
    }
    ASSERT_EQ(ag_srf_reduce_mult_u(s), 0);
    EXPECT_EQ(surface_test::runs(s, true), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(s->node, s->node0);
    int i = 0;
    for (double u : {0.1, 0.3, 0.5, 0.7, 0.95}) {
        double P[3];
        ag_srf_eval_pt(u, 0.4, s, P);
        EXPECT_NEAR(ag_v_dist(P, before[i++].data(), 3), 0.0, 1e-12) << u;
    }
    EXPECT_EQ(ag_srf_reduce_mult_v(s), 0);  // nothing to do
    ag_srf_free((void**)&s);
}

TEST_F(SurfaceKnotCleanupTest, CloseKnotsAreSpreadAndShortDomainsStretched)
{
    const double d = 1e-10;  // the default knot tolerance times the range 1
    AG_SURFACE* s = cubic_over({0, 0, 0, 0.5, 0.5 + 1e-12, 1, 1, 1}, {0, 0.2, 0.4, 0.6, 0.8, 1});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(surface_test::runs(s, true), (std::vector<int>{3, 1, 1, 3}));
    ASSERT_EQ(ag_srf_spread_knots(s, 0), 0);
    std::vector<double> k = surface_test::knots(s, true);
    EXPECT_EQ(k[3], 0.5);
    EXPECT_EQ(k[4], 0.5 + 1e-12 + d);
    EXPECT_EQ(k[5], 1 + d);  // later knots move with it
    EXPECT_EQ(k[7], 1 + d);
    ag_srf_free((void**)&s);

    // With the flag a shared interior double knot is split first.
    s = cubic_over({0, 0, 0, 0.5, 0.5, 1, 1, 1}, {0, 0.2, 0.4, 0.6, 0.8, 1});
    ASSERT_EQ(ag_srf_spread_knots(s, 1), 0);
    EXPECT_EQ(surface_test::runs(s, true), (std::vector<int>{3, 1, 1, 3}));
    EXPECT_EQ(surface_test::knots(s, true)[4], 0.5 + d);
    ag_srf_free((void**)&s);

    struct Case {
        std::vector<double> knots;
        int force;
        double u1;
    } cases[] = {
        {{0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}, 0, 4},  // 4 spans over [0, 1]
        {{0, 0, 0, 10, 10, 10}, 0, 10},               // long enough already
        {{0, 0, 0, 10, 10, 10}, 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<double> x;
        for (size_t i = 0; i + 2 < c.knots.size(); ++i)
            x.push_back(double(i));
        s = cubic_over(c.knots, x);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(ag_srf_reparam_spans(s, c.force), 0);
        double u[2], v[2];
        ag_srf_domain(s, u, v);
        EXPECT_EQ(u[0], 0.0);
        EXPECT_EQ(u[1], c.u1);
        EXPECT_EQ(v[1], 1.0);  // one span over [0, 1] is long enough
        ag_srf_free((void**)&s);
    }
}

}  // namespace
