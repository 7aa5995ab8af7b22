// Knot insertion into surfaces: multiplicity limits, snapping, refusals,
// the surface kept unchanged by random insertions, and running out of
// memory part-way.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::closed_span_surface;
using surface_test::grid_surface;
using surface_test::knots;
using surface_test::periodic_surface;
using surface_test::random_surface;
using surface_test::refuse_at;
using surface_test::refusing_alloc;
using surface_test::runs;
using surface_test::sampled_difference;
using surface_test::sampled_difference_on;

namespace {

// Inserts knots into small surfaces, clamps their ends or splits them, and compares the outcome
// with expected runs of equal knots and, where the geometry matters, with an ag_copy of the
// surface. Insertion and clamping work in place, so the copy has to be taken before the call;
// ag_srf_split_closed_span instead hands back a new surface. Insertion reports how many copies
// went in, and nu or nv grows by that number, because the empty intervals between equal knots are
// counted too. Geometry is compared by sampling both surfaces over a common domain, to within
// 1e-12.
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
        // Lengths of the runs of equal knots from first to last. The untouched surface reads 3 1 2
        // 3; a triple knot at 0.5 adds a run of 3 after the start, which gives 3 3 1 2 3.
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
    // Insertion changes the knots in place, so every row builds its own surface; otherwise its
    // expected runs would depend on the rows before it.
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

// The same limit along v, where the quadratic degree caps a knot at 2 copies. The double knot at 1
// absorbs both requests, so nv stays 3, while a new knot at 0.5 asked for 5 times goes in twice.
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
    // The type is set by hand before an insertion to show that both Bezier tags fall back to 0
    // once an interior knot exists. The second tag goes onto a surface that already has the knot
    // at 0.5, so the reset follows from the tag and not from the number of spans.
    s->stype = AG_BEZIER;
    EXPECT_EQ(ag_srf_insert_knot_u_raw(0.5, 1, s, 1e-10), 1);
    EXPECT_EQ(s->stype, 0);
    s->stype = AG_BEZIER01;
    EXPECT_EQ(ag_srf_insert_knot_v(0.25, 1, s, 1e-10), 1);
    EXPECT_EQ(s->stype, 0);
    s->stype = AG_SRF_CYLINDER;
    EXPECT_EQ(ag_srf_insert_knot_v(0.75, 1, s, 1e-10), 1);
    EXPECT_EQ(s->stype, AG_SRF_CYLINDER) << "other types describe the geometry, which is the same";
    // A null surface is answered with 0 inserted knots and not with an error code.
    EXPECT_EQ(ag_srf_insert_knot_u(0.5, 0, nullptr, 1e-10), 0);
    ag_free(&s);
}

// Random surfaces of every point form, random values (sometimes an
// existing knot), one copy or full multiplicity, either direction.
TEST_F(SurfaceKnotInsertTest, RandomInsertionsLeaveTheSurfaceUnchanged)
{
    // The fixed seed makes the generator's sequence repeat from run to run. All trials draw from
    // this one generator, so an added or removed draw changes the surfaces of every later trial.
    std::mt19937 rng(20261218);
    const int rats[] = {0, 1, -1};
    int inserted_total = 0, clean = 0;
    // The moduli 3, 5 and 4 that pick point form, existing or new knot, and direction with copy
    // count have no common factor. 60 trials therefore meet each combination of residues exactly
    // once; a different trial count would break that balance.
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
        // With p the degree, the domain starts at index p - 1 and ends at size - p. For a cubic
        // with 9 knots these are indices 2 and 6; the knots outside them only shape the end spans.
        double lo = k[p - 1], hi = k[k.size() - p];
        double x = lo + (hi - lo) * std::uniform_real_distribution<double>(0.05, 0.95)(rng);
        if (trial % 5 == 4) {
            // Picks the last knot strictly inside the domain, since later matches overwrite
            // earlier ones. If the surface has no interior knot, the random x drawn above stays in
            // use.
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
        // Counts the trials whose original passes ag_check. Without the limit on this count below,
        // the equality above could hold merely by comparing one fault code with the same fault
        // code.
        clean += ag_check(orig) == 0;
        EXPECT_LE(sampled_difference(orig, s, 41), 1e-12) << "trial " << trial << " rat " << rat;
        ag_free(&s);
        ag_free(&orig);
    }
    EXPECT_GT(inserted_total, 60);
    EXPECT_GT(clean, 30);
}

// The second insertion works on the net the first one has already refined, so an error in the new
// columns would carry over into v. For a cubic, index 2 and size - 3 are the domain ends, which
// puts the new knots 63 % along u and 19 % along v.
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

// Follows unext k times from nd. It returns nd itself for k = 0 and null when the row ends before
// k steps are done.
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

// A periodic cubic in u repeats its first three control columns at the end, so columns 0, 1, 2
// must equal N, N + 1, N + 2 after an insertion too. N has to be read afterwards: one added copy
// shifts the position of the repeated columns by one.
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
        // The domain runs from k[2] to k[N + 2], and its length is the period. The two knots
        // before the start must be k[N] and k[N + 1] moved back by a period, and the two after the
        // end must be k[3] and k[4] moved forward by one.
        double period = k[N + 2] - k[2];
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(k[i], k[N + i] - period, 1e-14) << c.x;
            EXPECT_NEAR(k[N + 3 + i], k[3 + i] + period, 1e-14) << c.x;
        }
        // An insertion in a middle span leaves the outermost knots exactly as they were, so they
        // are compared without tolerance. Near an end this need not hold, because the images
        // beyond the domain are renewed there.
        if (c.x > 2 && c.x < 4) {
            EXPECT_EQ(k.front(), outer_before.front());
            EXPECT_EQ(k.back(), outer_before.back());
        }
        ag_free(&s);
        ag_free(&orig);
    }
    AG_SURFACE* open = grid_surface(3, 4, 2, 1);
    // The periodic form declines an open surface by inserting nothing. The general call takes the
    // direction as its fourth argument, 0 for u and 1 for v, and raises the same value to the full
    // cubic multiplicity in u.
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
    // Direction and end position follow trial % 4 and the point form follows trial % 3, so 12
    // consecutive trials cover every combination and the 36 trials cover each three times.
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
        // Either 30 % into the first span or one unit below the domain. The low value is expected
        // to act as the domain start itself, which is why the check further down wants lo and not
        // a.
        double a = inside ? lo + 0.3 * (k[p] - lo) : lo - 1.0;
        // Inside, b lies 60 % of the last span back from the end; otherwise it is the end exactly.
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
        // Clamping inside the end spans shortens the domain, so both surfaces are sampled over the
        // new u and v ranges only. Over the original's full domain the clamped surface would be
        // evaluated outside its own.
        EXPECT_LE(sampled_difference_on(orig, s, u, v, 41), 1e-12) << "trial " << trial << " rat " << rat;
        EXPECT_EQ(ag_check(s), ag_check(orig)) << trial;
        ag_free(&s);
        ag_free(&orig);
    }
}

// Both ends are full already, so nothing may move, even for v limits of -1 and 5 that lie beyond
// the domain. ag_compare returns 0 for equal surfaces, which makes this stricter than sampling. A
// null surface gives -1.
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
        // The probe is a copy with the same knots, so its insertion makes the requests that the
        // real one will make. The count is taken as a difference, because the running total also
        // holds earlier allocations.
        long total = kernel_test::total_allocations();
        ASSERT_EQ(ag_srf_insert_knot_u(x, 2, probe, 1e-10), 2);
        long needed = kernel_test::total_allocations() - total;
        ag_free(&probe);
        ASSERT_GT(needed, 0);
        ag_set_mem_fns(refusing_alloc, kernel_test::counting_free);
        // Each round refuses a different request, from the first to the last one counted, so every
        // point at which memory can run out is passed through. The same surface serves all rounds,
        // so a partial change left by one would also disturb the next.
        for (long n = 0; n < needed; ++n) {
            long live = kernel_test::live_allocations();
            refuse_at() = n;
            EXPECT_EQ(ag_srf_insert_knot_u(x, 2, s, 1e-10), AG_BS_INSERT_REFUSED) << n;
            // Switches the refusal off before the surface is compared with its copy.
            refuse_at() = -1;
            EXPECT_EQ(kernel_test::live_allocations(), live) << "nothing kept after refusal " << n;
            EXPECT_EQ(ag_compare(s, orig), 0) << n;
        }
        // The loop holds only EXPECT checks, which do not leave the test, so the ordinary
        // allocator is put back even after a failure. The last insertion then shows that the
        // surface is still usable after all the refusals.
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        EXPECT_EQ(ag_srf_insert_knot_u(x, 2, s, 1e-10), 2);
        ag_free(&s);
        ag_free(&orig);
    }
}

// Unclamped random surfaces clamped at the ends a and b select: the
// selected ends become full, the others stay, the geometry stays.
TEST_F(SurfaceKnotInsertTest, ClampEndsClampsWhatIsSelected)
{
    struct Case {
        int a, b;
        int result;
        bool u_start, u_end, v_start, v_end;
    } cases[] = {
        {0, 0, 0, true, true, true, true},     {-1, -2, 0, true, false, false, false},
        {1, -1, 0, false, true, true, false},  {-2, 1, 0, false, false, false, true},
        {2, 0, 1, false, false, false, false}, {0, -3, 1, false, false, false, false},
    };
    std::mt19937 rng(1103);
    for (const Case& c : cases)
        for (int rat : {0, 1, -1}) {
            AG_SURFACE* s = random_surface(rng, 3, 3, 2, 2, rat);
            AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
            // The argument a governs u and b governs v: 0 clamps both ends, -1 the start, 1 the
            // end and -2 neither. Another value gives 1 and leaves both directions alone, as {0,
            // -3} shows, where u alone would have been valid.
            EXPECT_EQ(ag_srf_clamp_ends(s, c.a, c.b), c.result);
            // The side numbers are 3 for the start of u, 1 for its end, 0 for the start of v and 2
            // for its end. An end is full at the degree, hence 3 for the cubic u and 2 for the
            // quadratic v.
            EXPECT_EQ(ag_srf_end_mult(s, 3) == 3, c.u_start) << c.a << " " << c.b;
            EXPECT_EQ(ag_srf_end_mult(s, 1) == 3, c.u_end) << c.a << " " << c.b;
            EXPECT_EQ(ag_srf_end_mult(s, 0) == 2, c.v_start) << c.a << " " << c.b;
            EXPECT_EQ(ag_srf_end_mult(s, 2) == 2, c.v_end) << c.a << " " << c.b;
            EXPECT_LE(sampled_difference(orig, s, 41), 1e-12);
            ag_free(&s);
            ag_free(&orig);
        }
    EXPECT_EQ(ag_srf_clamp_ends(nullptr, 0, 0), 1);
    // A periodic direction clamped at both ends is closed.
    AG_SURFACE* p = periodic_surface(5);
    AG_SURFACE* p0 = static_cast<AG_SURFACE*>(ag_copy(p));
    EXPECT_EQ(ag_srf_clamp_ends(p, 0, -2), 0);
    EXPECT_EQ(p->formu, 1);
    EXPECT_EQ(ag_srf_clamped_u(p), 1);
    EXPECT_LE(sampled_difference(p0, p, 41), 1e-12);
    ag_free(&p);
    ag_free(&p0);
    // A first span shorter than the knot tolerance cannot be clamped: code 2
    // before anything changes, also when v would have been fine.
    const double ku[] = {-2, -1, 0, 5e-11, 1, 2, 3, 4};
    int err = 0;
    // Three cubic spans use eight knots, and the domain runs from index 2 to index 5: 0, 5e-11, 1,
    // 2. The first span is thus 5e-11 long while the last has length 1, so only the start stands
    // in the way of clamping.
    AG_SURFACE* s = ag_srf_build(3, 3, ku, 2, 1, nullptr, 0, 0, nullptr, 3, 0, &err);
    ASSERT_NE(s, nullptr);
    AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
    EXPECT_EQ(ag_srf_clamp_ends(s, 0, 0), 2);
    EXPECT_EQ(ag_srf_clamp_ends(s, 1, 0), 0) << "the last end alone is fine";
    EXPECT_EQ(ag_srf_end_mult(s, 1), 3);
    EXPECT_EQ(ag_srf_end_mult(s, 3), 1);
    ag_free(&s);
    ag_free(&orig);
}

// These calls return 1 when the end was clamped and 0 when the value was declined. A value must
// stay clear of the neighbouring knot: 5e-11 before k[3] is too close, and so is the knot itself
// at the end of v.
TEST_F(SurfaceKnotInsertTest, ClampingOneEndAtAValue)
{
    std::mt19937 rng(8);
    AG_SURFACE* s = random_surface(rng, 3, 3, 3, 3, 1);
    AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
    std::vector<double> k = knots(s, true);  // node0 at index 2, next knot at 3
    EXPECT_EQ(ag_srf_clamp_u_start_at(s, k[3] - 5e-11), 0) << "not inside the first span";
    double a = 0.5 * (k[2] + k[3]);
    ASSERT_EQ(ag_srf_clamp_u_start_at(s, a), 1);
    EXPECT_EQ(ag_srf_end_mult(s, 3), 3);
    EXPECT_EQ(ag_srf_end_mult(s, 1), 1) << "the other end untouched";
    std::vector<double> kv = knots(s, false);
    // For a cubic, size - 3 is the end of the v domain and size - 4 the knot before it, so b is
    // the middle of the last span.
    double b = 0.5 * (kv[kv.size() - 3] + kv[kv.size() - 4]);
    EXPECT_EQ(ag_srf_clamp_v_end_at(s, kv[kv.size() - 4]), 0);
    ASSERT_EQ(ag_srf_clamp_v_end_at(s, b), 1);
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    EXPECT_EQ(u[0], a);
    EXPECT_EQ(v[1], b);
    EXPECT_LE(sampled_difference_on(orig, s, u, v, 61), 1e-12);
    EXPECT_EQ(ag_srf_clamp_v_start_at(s, kv[2] - 1.0), 1) << "below the start clamps at the start";
    EXPECT_EQ(ag_srf_end_mult(s, 0), 3);
    ag_free(&s);
    ag_free(&orig);
}

// The input is left in place for the comparison, and the split is a separate surface to be freed
// on its own. Halving the single cubic span adds one knot at 0.5, so nu becomes 2. A surface that
// is not closed gives null.
TEST_F(SurfaceKnotInsertTest, AClosedSingleSpanIsSplitInTheMiddle)
{
    AG_SURFACE* s = closed_span_surface();
    ASSERT_NE(s, nullptr);
    AG_SURFACE* split = ag_srf_split_closed_span(s);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(s->formu, 1);
    EXPECT_EQ(split->nu, 2);
    EXPECT_EQ(split->nv, 1);
    EXPECT_EQ(knots(split, true), (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    EXPECT_LE(sampled_difference(s, split, 61), 1e-12);
    AG_SURFACE* open = grid_surface(3, 1, 2, 1);
    EXPECT_EQ(ag_srf_split_closed_span(open), nullptr);
    ag_free(&open);
    ag_free(&split);
    ag_free(&s);
}

TEST_F(SurfaceKnotInsertTest, ASplinesKnotsGoIntoTheSurface)
{
    const double kt[] = {0, 0, 0.5, 0.5, 0.7, 1, 1};  // quadratic, 0.5 double
    // Four spans of degree 2 need six points, here with two coordinates. They can all be zero,
    // because only the spline's knots are used.
    std::vector<double> cps(6 * 2, 0.0);
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(2, 4, kt, 0, cps.data(), 2, 0, &err);
    ASSERT_NE(bs, nullptr);
    AG_SURFACE* s = grid_surface(3, 1, 2, 1);
    AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
    // Copies the spline's interior knots with their multiplicity: 0.5 twice and 0.7 once make 3.
    // In the cubic u the knot 0.5 stays double as well; it is not raised to the surface's degree.
    EXPECT_EQ(ag_srf_insert_bs_knots(s, bs, 1), 3);
    EXPECT_EQ(runs(s, false), (std::vector<int>{2, 2, 1, 2}));
    EXPECT_EQ(ag_srf_insert_bs_knots(s, bs, 1), 0) << "all there already";
    EXPECT_EQ(ag_srf_insert_bs_knots(s, bs, 0), 3);
    EXPECT_EQ(runs(s, true), (std::vector<int>{3, 2, 1, 3}));
    EXPECT_LE(sampled_difference(orig, s, 41), 1e-12);
    ag_free(&s);
    ag_free(&orig);
    ag_free(&bs);
}

TEST_F(SurfaceKnotInsertTest, KnotsGoWhereWeightedSamplesGather)
{
    // 9 distinct u knots (8 spans), samples in spans 1, 4 and 6 of u with
    // growing weight, and in v's only span.
    AG_SURFACE* s = grid_surface(2, 8, 2, 1);
    std::vector<double> uv, w;
    auto add = [&](double u, double v, double weight) {
        uv.insert(uv.end(), {u, v});
        w.push_back(weight);
    };
    // The total weights are 5 in span 1, 15 in span 4 and 45 in span 6. With room for two knots in
    // u and none in v, spans 6 and 4 get one each and span 1 goes without.
    for (int i = 0; i < 5; ++i) {
        add(1.2 + 0.01 * i, 0.5, 1.0);
        add(4.5, 0.3, 3.0);
        add(6.05, 0.9, 9.0);  // near the span's start: kept 20 % inside
    }
    // Its weight of 100 exceeds that of any span, so counting it would upset the order.
    add(20.0, 0.5, 100.0);  // outside the knots: ignored
    int n = -1;
    EXPECT_EQ(ag_srf_insert_knots_by_weight(s, w.data(), uv.data(), (int)w.size(), 2, 0, &n), 2);
    EXPECT_EQ(n, 2);
    std::vector<double> k = knots(s, true);
    EXPECT_NE(std::find(k.begin(), k.end(), 6.2), k.end()) << "heaviest span first, moved to 20 %";
    EXPECT_NE(std::find(k.begin(), k.end(), 4.5), k.end());
    EXPECT_EQ(std::find_if(k.begin(), k.end(), [](double x) { return x > 1 && x < 2; }), k.end());
    ag_free(&s);
    // A percentage of the knots: 50 % of 9 is at most 4, whatever the data.
    s = grid_surface(2, 8, 2, 1);
    uv.clear();
    w.clear();
    for (int i = 0; i < 8; ++i)
        add(i + 0.5, 0.25 + 0.05 * i, 1.0);
    // Negative counts are percentages. In u, 50 % of 9 knots is 4.5, cut to 4, so nu goes from 8
    // to 12; in v, 100 % of 2 allows two knots, but the only span takes one.
    EXPECT_EQ(ag_srf_insert_knots_by_weight(s, w.data(), uv.data(), (int)w.size(), -50, -100, &n), 4 + 1);
    EXPECT_EQ(s->nu, 12);
    EXPECT_EQ(s->nv, 2) << "v: 100 % of its 2 knots, one span to split";
    std::vector<double> none(w.size(), 0.0);
    // With zero weight everywhere no span stands out, so nothing is inserted although three knots
    // are allowed in each direction.
    EXPECT_EQ(ag_srf_insert_knots_by_weight(s, none.data(), uv.data(), (int)w.size(), 3, 3, &n), 0);
    ag_free(&s);
}

}  // namespace
