// Knot insertion into surfaces: multiplicity limits, snapping, refusals,
// the surface kept unchanged by random insertions, and running out of
// memory part-way.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;
using surface_test::knots;
using surface_test::random_surface;
using surface_test::refuse_at;
using surface_test::refusing_alloc;
using surface_test::runs;
using surface_test::sampled_difference;
using surface_test::sampled_difference_on;

namespace {

class SurfaceKnotInsertTest : public KernelTest {};

using InsertFn = int (*)(double, int, AG_SURFACE*, double);

TEST_F(SurfaceKnotInsertTest, MultiplicityIsCappedAndExistingCopiesCount)
{
    // Cubic in u over knots 0 0 0 1 2 2 3 3 3 (the 2 is double).
    const double ku[] = {0, 0, 0, 1, 2, 2, 3, 3, 3};
    struct Case {
        double x;
        int m;
        int inserted;
        std::vector<int> runs_after;
    } cases[] = {
        {0.5, 5, 3, {3, 3, 1, 2, 3}},       // a new knot: at most the degree
        {1.0, 5, 2, {3, 3, 2, 3}},          // already once: two more
        {2.0, 2, 0, {3, 1, 2, 3}},          // already at the request
        {2.0, 3, 1, {3, 1, 3, 3}},          // raised to full multiplicity
        {1.0 + 5e-11, 2, 1, {3, 2, 2, 3}},  // snaps onto the knot below
        {2.0 - 5e-11, 3, 1, {3, 1, 3, 3}},  // snaps onto the knot above
        {1e-11, 1, 0, {3, 1, 2, 3}},        // inside the start by less than the tolerance
        {3.0 - 1e-11, 1, 0, {3, 1, 2, 3}},  // likewise at the end
    };
    for (const Case& c : cases) {
        int err = 0;
        AG_SURFACE* s = ag_srf_build(3, 4, ku, 2, 1, nullptr, 0, 0, nullptr, 3, 0, &err);
        ASSERT_NE(s, nullptr);
        int nu = s->nu;
        EXPECT_EQ(ag_srf_insert_knot_u(c.x, c.m, s, 1e-10), c.inserted) << c.x;
        EXPECT_EQ(s->nu, nu + c.inserted);
        EXPECT_EQ(runs(s, true), c.runs_after) << c.x;
        EXPECT_EQ(ag_check(s), 0);
        ag_free(&s);
    }
}

TEST_F(SurfaceKnotInsertTest, FullMultiplicityAlreadyThereInsertsNothingInV)
{
    const double kv[] = {0, 0, 1, 1, 2, 2};  // quadratic, 1 already double
    int err = 0;
    AG_SURFACE* s = ag_srf_build(2, 1, nullptr, 2, 3, kv, 0, 0, nullptr, 3, 0, &err);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ag_srf_insert_knot_v(1.0, 2, s, 1e-10), 0);
    EXPECT_EQ(ag_srf_insert_knot_v(1.0, 5, s, 1e-10), 0);
    EXPECT_EQ(s->nv, 3);
    EXPECT_EQ(ag_srf_insert_knot_v(0.5, 5, s, 1e-10), 2);
    EXPECT_EQ(runs(s, false), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(ag_check(s), 0);
    ag_free(&s);
}

TEST_F(SurfaceKnotInsertTest, BezierBecomesGeneralOtherTypesStay)
{
    AG_SURFACE* s = grid_surface(3, 1, 3, 1);
    s->stype = AG_BEZIER;
    EXPECT_EQ(ag_srf_insert_knot_u_raw(0.5, 1, s, 1e-10), 1);
    EXPECT_EQ(s->stype, 0);
    s->stype = AG_BEZIER01;
    EXPECT_EQ(ag_srf_insert_knot_v(0.25, 1, s, 1e-10), 1);
    EXPECT_EQ(s->stype, 0);
    s->stype = AG_SRF_CYLINDER;
    EXPECT_EQ(ag_srf_insert_knot_v(0.75, 1, s, 1e-10), 1);
    EXPECT_EQ(s->stype, AG_SRF_CYLINDER) << "other types describe the geometry, which is the same";
    EXPECT_EQ(ag_srf_insert_knot_u(0.5, 0, nullptr, 1e-10), 0);
    ag_free(&s);
}

// Random surfaces of every point form, random values (sometimes an
// existing knot), one copy or full multiplicity, either direction.
TEST_F(SurfaceKnotInsertTest, RandomInsertionsLeaveTheSurfaceUnchanged)
{
    std::mt19937 rng(20261218);
    const int rats[] = {0, 1, -1};
    int inserted_total = 0, clean = 0;
    for (int trial = 0; trial < 60; ++trial) {
        int rat = rats[trial % 3];
        int mu = 1 + rng() % 4, mv = 1 + rng() % 4;
        int nu = 1 + rng() % 4, nv = 1 + rng() % 4;
        AG_SURFACE* s = random_surface(rng, mu, nu, mv, nv, rat);
        ASSERT_NE(s, nullptr);
        AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
        bool along_u = trial % 2 == 0;
        int p = along_u ? mu : mv;
        std::vector<double> k = knots(s, along_u);
        double lo = k[p - 1], hi = k[k.size() - p];
        double x = lo + (hi - lo) * std::uniform_real_distribution<double>(0.05, 0.95)(rng);
        if (trial % 5 == 4) {
            for (size_t i = p; i + p < k.size(); ++i)
                if (k[i] > lo && k[i] < hi)
                    x = k[i];
        }
        int m = trial % 4 < 2 ? 1 : p;
        InsertFn insert = along_u ? ag_srf_insert_knot_u : ag_srf_insert_knot_v;
        int n_before = along_u ? s->nu : s->nv;
        int r = insert(x, m, s, 1e-10);
        inserted_total += r;
        EXPECT_EQ((along_u ? s->nu : s->nv) - n_before, r);
        // A random net with a knot of full multiplicity may have a crease;
        // insertion must not add faults of its own.
        EXPECT_EQ(ag_check(s), ag_check(orig)) << trial;
        clean += ag_check(orig) == 0;
        EXPECT_LE(sampled_difference(orig, s, 41), 1e-12) << "trial " << trial << " rat " << rat;
        ag_free(&s);
        ag_free(&orig);
    }
    EXPECT_GT(inserted_total, 60);
    EXPECT_GT(clean, 30);
}

TEST_F(SurfaceKnotInsertTest, ADenseGridAfterFullMultiplicityInBothDirections)
{
    std::mt19937 rng(7);
    AG_SURFACE* s = random_surface(rng, 3, 4, 3, 3, 1);
    ASSERT_NE(s, nullptr);
    AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
    std::vector<double> ku = knots(s, true), kv = knots(s, false);
    EXPECT_EQ(ag_srf_insert_knot_u(0.37 * ku[2] + 0.63 * ku[ku.size() - 3], 3, s, 1e-10), 3);
    EXPECT_EQ(ag_srf_insert_knot_v(0.81 * kv[2] + 0.19 * kv[kv.size() - 3], 3, s, 1e-10), 3);
    EXPECT_EQ(ag_check(s), 0);
    EXPECT_LE(sampled_difference(orig, s, 201), 1e-12);
    ag_free(&s);
    ag_free(&orig);
}

// A cubic in u over uniform knots whose last three
// control columns repeat the first three: periodic in u.
AG_SURFACE* periodic_surface(int nu)
{
    const int mu = 3, mv = 2, nv = 1;
    std::vector<double> ku;
    for (int i = 0; i < nu + 2 * mu - 1; ++i)
        ku.push_back(i - (mu - 1));
    std::vector<double> pts;
    for (int j = 0; j < nv + mv; ++j)
        for (int i = 0; i < nu + mu; ++i) {
            int c = i % nu;
            double a = 2 * M_PI * c / nu;
            pts.push_back((2 + j) * std::cos(a));
            pts.push_back((2 + j) * std::sin(a) + 0.1 * c);
            pts.push_back(j + 0.3 * (c % 2));
        }
    int err = 0;
    AG_SURFACE* s = ag_srf_build(mu, nu, ku.data(), mv, nv, nullptr, 0, 0, pts.data(), 3, 0, &err);
    if (s)
        s->formu = 2;
    return s;
}

AG_SNODE* step_u(AG_SNODE* nd, int k)
{
    while (nd && k-- > 0)
        nd = nd->unext;
    return nd;
}

// Column c of control points from node0, bottom to top.
std::vector<double> column(AG_SURFACE* s, int c)
{
    std::vector<double> out;
    for (AG_SNODE* nd = step_u(s->node0, c); nd; nd = nd->vnext)
        out.insert(out.end(), nd->Pw, nd->Pw + 3);
    return out;
}

TEST_F(SurfaceKnotInsertTest, PeriodicInsertionKeepsTheWrapAround)
{
    struct Case {
        double x;
        int m;
        int inserted;
    } cases[] = {
        {3.5, 2, 2},  // a middle span: the ordinary insertion, any multiplicity
        {0.4, 2, 1},  // near the start: one copy, images restored
        {5.7, 3, 1},  // near the end
        {1.0, 1, 0},  // on a knot: refused by the periodic form
    };
    for (const Case& c : cases) {
        AG_SURFACE* s = periodic_surface(6);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(ag_srf_is_periodic_u(s), 1);
        AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
        std::vector<double> outer_before = knots(s, true);
        EXPECT_EQ(ag_srf_insert_knot(c.x, c.m, s, 0, 1e-10), c.inserted) << c.x;
        EXPECT_EQ(ag_srf_is_periodic_u(s), 1);
        EXPECT_LE(sampled_difference(orig, s, 61), 1e-12) << c.x;
        int N = s->nu;
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(column(s, col), column(s, N + col)) << c.x << " column " << col;
        std::vector<double> k = knots(s, true);
        double period = k[N + 2] - k[2];
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(k[i], k[N + i] - period, 1e-14) << c.x;
            EXPECT_NEAR(k[N + 3 + i], k[3 + i] + period, 1e-14) << c.x;
        }
        if (c.x > 2 && c.x < 4) {
            EXPECT_EQ(k.front(), outer_before.front());
            EXPECT_EQ(k.back(), outer_before.back());
        }
        ag_free(&s);
        ag_free(&orig);
    }
    AG_SURFACE* open = grid_surface(3, 4, 2, 1);
    EXPECT_EQ(ag_srf_insert_knot_u_per(1.5, open, 1e-10), 0) << "not periodic";
    EXPECT_EQ(ag_srf_insert_knot(1.5, 3, open, 1, 1e-10), 0) << "v has one span and no room";
    EXPECT_EQ(ag_srf_insert_knot(1.5, 3, open, 0, 1e-10), 3);
    ag_free(&open);
}

// Clamping random unclamped surfaces of every point form, at their own
// ends or inside the end spans: same geometry on the new domain, full end
// knots, the same number of control points. Homogeneous points are the
// case that went wrong when they were blended with their weights.
TEST_F(SurfaceKnotInsertTest, ClampingKeepsTheGeometryOfEveryPointForm)
{
    std::mt19937 rng(99);
    const int rats[] = {0, 1, -1};
    for (int trial = 0; trial < 36; ++trial) {
        int rat = rats[trial % 3];
        int mu = 2 + rng() % 3, mv = 2 + rng() % 3;
        AG_SURFACE* s = random_surface(rng, mu, 3, mv, 3, rat);
        ASSERT_NE(s, nullptr);
        AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
        bool along_u = trial % 2 == 0;
        int p = along_u ? mu : mv;
        std::vector<double> k = knots(s, along_u);
        double lo = k[p - 1], hi = k[k.size() - p];
        bool inside = trial % 4 >= 2;
        double a = inside ? lo + 0.3 * (k[p] - lo) : lo - 1.0;
        double b = inside ? hi - 0.6 * (hi - k[k.size() - p - 1]) : hi;
        int nu = s->nu, nv = s->nv;
        EXPECT_EQ((along_u ? ag_srf_clamp_u : ag_srf_clamp_v)(a, b, s), 0);
        EXPECT_EQ(s->nu, nu);
        EXPECT_EQ(s->nv, nv);
        EXPECT_EQ(along_u ? ag_srf_clamped_u(s) : ag_srf_clamped_v(s), 1) << trial;
        double u[2], v[2];
        ag_srf_domain(s, u, v);
        EXPECT_EQ(along_u ? u[0] : v[0], inside ? a : lo);
        EXPECT_EQ(along_u ? u[1] : v[1], b);
        EXPECT_LE(sampled_difference_on(orig, s, u, v, 41), 1e-12) << "trial " << trial << " rat " << rat;
        EXPECT_EQ(ag_check(s), ag_check(orig)) << trial;
        ag_free(&s);
        ag_free(&orig);
    }
}

TEST_F(SurfaceKnotInsertTest, ClampingAClampedSurfaceChangesNothing)
{
    AG_SURFACE* s = grid_surface(3, 2, 2, 2);
    AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
    EXPECT_EQ(ag_srf_clamp_u(0.0, 2.0, s), 0);
    EXPECT_EQ(ag_srf_clamp_v(-1.0, 5.0, s), 0);
    EXPECT_EQ(ag_compare(s, orig), 0);
    EXPECT_EQ(ag_srf_clamp_u(0.0, 1.0, nullptr), -1);
    ag_free(&s);
    ag_free(&orig);
}

TEST_F(SurfaceKnotInsertTest, RunningOutOfMemoryLeavesTheSurfaceAsItWas)
{
    std::mt19937 rng(3);
    for (int rat : {0, 1}) {
        AG_SURFACE* s = random_surface(rng, 3, 3, 2, 2, rat);
        ASSERT_NE(s, nullptr);
        AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
        // Count what one successful insertion asks for.
        AG_SURFACE* probe = static_cast<AG_SURFACE*>(ag_copy(s));
        std::vector<double> ku = knots(s, true);
        double x = 0.5 * (ku[2] + ku[ku.size() - 3]) + 1e-3;
        long total = kernel_test::total_allocations();
        ASSERT_EQ(ag_srf_insert_knot_u(x, 2, probe, 1e-10), 2);
        long needed = kernel_test::total_allocations() - total;
        ag_free(&probe);
        ASSERT_GT(needed, 0);
        ag_set_mem_fns(refusing_alloc, kernel_test::counting_free);
        for (long n = 0; n < needed; ++n) {
            long live = kernel_test::live_allocations();
            refuse_at() = n;
            EXPECT_EQ(ag_srf_insert_knot_u(x, 2, s, 1e-10), 0) << n;
            refuse_at() = -1;
            EXPECT_EQ(kernel_test::live_allocations(), live) << "nothing kept after refusal " << n;
            EXPECT_EQ(ag_compare(s, orig), 0) << n;
        }
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        EXPECT_EQ(ag_srf_insert_knot_u(x, 2, s, 1e-10), 2);
        ag_free(&s);
        ag_free(&orig);
    }
}

}  // namespace
