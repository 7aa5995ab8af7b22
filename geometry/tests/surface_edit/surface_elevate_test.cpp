// Degree elevation, Bezier splitting, joining and control-net sums: the
// geometry kept on dense grids, the knot runs and shapes that result, the
// refusals, and running out of memory part-way.
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface_edit.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::clamped_surface;
using surface_test::copy_of;
using surface_test::grid_surface;
using surface_test::random_surface;
using surface_test::refuse_at;
using surface_test::refusing_alloc;
using surface_test::runs;
using surface_test::sampled_difference;
using surface_test::sampled_difference_on;

namespace {

// Checks each edit against a copy taken beforehand, by sampling both surfaces on a grid or, where
// nothing may change, with ag_compare. ag_srf_bezier_elevate, ag_srf_raise_degree, the splits and
// the joins work in place and return 0 or -1, while the ag_srf_elevate calls and the sums return a
// new surface for the test to free. A clamped end of degree m is a run of m equal knots, so a
// direction of n spans has n + 2m - 1 knots and n + m control points.
class SurfaceElevateTest : public KernelTest {};

TEST_F(SurfaceElevateTest, ABilinearPatchRaisedInUGetsTheEdgeMidpoints)
{
    // The heights at (0,0), (1,0), (0,1) and (1,1) are 1, 3, 4 and 10. The i * j term gives the
    // two u edges different slopes, so their midpoint heights, 2 and 7, cannot be had from each
    // other by a constant offset.
    AG_SURFACE* s = grid_surface(1, 1, 1, 1, [](int i, int j) { return 1.0 + 2.0 * i + 3.0 * j + 4.0 * i * j; });
    ASSERT_EQ(ag_srf_bezier_elevate(s, 0), 0);
    EXPECT_EQ(s->mu, 2);
    EXPECT_EQ(s->mv, 1);
    EXPECT_EQ(runs(s, true), (std::vector<int>{2, 2}));
    // The middle column holds the midpoints of the bottom and top u edges.
    const double* bottom = s->node0->unext->Pw;
    const double* top = s->node0->unext->vnext->Pw;
    EXPECT_DOUBLE_EQ(bottom[0], 0.5);
    EXPECT_DOUBLE_EQ(bottom[2], 2.0);
    EXPECT_DOUBLE_EQ(top[1], 1.0);
    EXPECT_DOUBLE_EQ(top[2], 0.5 * (4.0 + 10.0));
    EXPECT_EQ(ag_check(s), 0);
    ag_free(&s);
}

// Random Bezier patches of every point form raised in place to (4, 3)
// keep their geometry; a rational one comes out with (x, w) points.
TEST_F(SurfaceElevateTest, BezierPatchesRaisedInPlaceKeepTheirGeometry)
{
    std::mt19937 rng(105);
    for (int rat : {0, 1, -1}) {
        // Degrees 2 and 1 both go up by two, so one call has to do more than a single elevation in
        // each direction.
        AG_SURFACE* s = clamped_surface(rng, 2, 1, 1, 1, rat);
        AG_SURFACE* orig = copy_of(s);
        ASSERT_EQ(ag_srf_raise_degree(s, 4, 3), 0);
        EXPECT_EQ(s->mu, 4);
        EXPECT_EQ(s->mv, 3);
        EXPECT_EQ(runs(s, true), (std::vector<int>{4, 4}));
        EXPECT_EQ(runs(s, false), (std::vector<int>{3, 3}));
        // Point form -1 ends as 1 here, whereas the general elevation tested further down keeps
        // the ratu of its input.
        EXPECT_EQ(s->ratu, rat ? 1 : 0);
        EXPECT_EQ(ag_check(s), 0);
        EXPECT_LE(sampled_difference(orig, s, 201), 1e-12) << rat;
        ag_free(&s);
        ag_free(&orig);
    }
    // Two spans, or an unclamped span, are not a Bezier direction.
    AG_SURFACE* two = grid_surface(2, 2, 1, 1);
    AG_SURFACE* orig = copy_of(two);
    // A refusal has to come before the first change to the surface; the comparison with the copy
    // shows that it does.
    EXPECT_EQ(ag_srf_bezier_elevate(two, 0), -1);
    EXPECT_EQ(ag_compare(two, orig), 0);
    EXPECT_EQ(ag_srf_bezier_elevate(two, 1), 0) << "v is one span";
    EXPECT_EQ(ag_srf_bezier_elevate(nullptr, 0), -1);
    AG_SURFACE* unclamped = random_surface(rng, 2, 1, 2, 1, 0);
    EXPECT_EQ(ag_srf_bezier_elevate(unclamped, 0), -1);
    ag_free(&unclamped);
    ag_free(&two);
    ag_free(&orig);
}

TEST_F(SurfaceElevateTest, ACubicWithADoubleKnotBecomesAQuarticWithATripleKnot)
{
    // Eight knots for degree 3 and the three spans [0, 1], [1, 1] and [1, 2]: 3 + 2 * 3 - 1 = 8.
    const double ku[] = {0, 0, 0, 1, 1, 2, 2, 2};  // cubic, 1 double
    int err = 0;
    std::vector<double> pts;
    // Six columns (3 spans + degree 3) by three rows (1 + 2), with u running fastest.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 6; ++i)
            pts.insert(pts.end(), {double(i), double(j), std::sin(1.0 + i * j)});
    AG_SURFACE* s = ag_srf_build(3, 3, ku, 2, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
    ASSERT_NE(s, nullptr);
    AG_SURFACE* r = ag_srf_elevate_u(s);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mu, 4);
    // Each distinct knot gains one in multiplicity, 3, 2, 3 becoming 4, 3, 4, so degree less
    // multiplicity at the knot 1 stays 1 and the continuity there is kept. The 11 knots give 11 -
    // 2 * 4 + 1 = 4 spans, two of them of zero length.
    EXPECT_EQ(r->nu, 4);  // the zero-length span counts
    EXPECT_EQ(runs(r, true), (std::vector<int>{4, 3, 4}));
    EXPECT_EQ(r->stype, 0);
    EXPECT_EQ(ag_check(r), 0);
    EXPECT_LE(sampled_difference(s, r, 201), 1e-12);
    ag_free(&r);
    ag_free(&s);
}

// General elevation in u, v and both on random surfaces with unclamped
// ends and repeated knots: the same surface over the same domain.
TEST_F(SurfaceElevateTest, GeneralElevationKeepsTheSurface)
{
    std::mt19937 rng(20261219);
    using Elevate = AG_SURFACE* (*)(AG_SURFACE*);
    // The order matters to the degree checks below: index 0 raises only u, 1 only v, 2 both, so
    // "which != 1" adds one to mu and "which != 0" adds one to mv.
    const Elevate ops[] = {ag_srf_elevate_u, ag_srf_elevate_v, ag_srf_elevate_uv};
    for (int trial = 0; trial < 36; ++trial) {
        int rat = trial % 3 == 0 ? 0 : trial % 3 == 1 ? 1 : -1;
        int mu = 1 + rng() % 4, mv = 1 + rng() % 4;
        AG_SURFACE* s = random_surface(rng, mu, 1 + rng() % 4, mv, 1 + rng() % 4, rat);
        ASSERT_NE(s, nullptr);
        AG_SURFACE* orig = copy_of(s);
        int which = trial % 3;
        AG_SURFACE* r = ops[which](s);
        ASSERT_NE(r, nullptr) << trial;
        EXPECT_EQ(ag_compare(s, orig), 0) << "the input is not changed";
        EXPECT_EQ(r->mu, mu + (which != 1));
        EXPECT_EQ(r->mv, mv + (which != 0));
        EXPECT_EQ(r->ratu, s->ratu);
        double u[2], v[2], ru[2], rv[2];
        ag_srf_domain(s, u, v);
        ag_srf_domain(r, ru, rv);
        // Exact equality on purpose: the ends of the domain must come through without rounding,
        // unclamped ends included.
        EXPECT_EQ(ru[0], u[0]);
        EXPECT_EQ(ru[1], u[1]);
        EXPECT_EQ(rv[0], v[0]);
        EXPECT_EQ(rv[1], v[1]);
        // The first three trials, one for each operation, are sampled more densely than the other
        // 33.
        EXPECT_LE(sampled_difference_on(s, r, u, v, trial < 3 ? 201 : 61), 1e-12)
            << "trial " << trial << " rat " << rat;
        // A random input may itself fail ag_check, so the result is held to it only where the
        // input passes.
        if (ag_check(s) == 0) {
            EXPECT_EQ(ag_check(r), 0) << trial;
        }
        ag_free(&r);
        ag_free(&s);
        ag_free(&orig);
    }
}

TEST_F(SurfaceElevateTest, TheDegreeLimitIsThirtyTwo)
{
    AG_SURFACE* s = grid_surface(31, 1, 1, 1);
    AG_SURFACE* r = ag_srf_elevate_u(s);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mu, 32);
    // The refused call leaves r usable: it is elevated in v next.
    EXPECT_EQ(ag_srf_elevate_u(r), nullptr);
    EXPECT_EQ(ag_srf_elevate_u(nullptr), nullptr);
    // The limit holds for each direction by itself, so v can still go from 1 to 2 while u stands
    // at 32.
    AG_SURFACE* rv = ag_srf_elevate_v(r);
    ASSERT_NE(rv, nullptr);
    EXPECT_EQ(rv->mv, 2);
    ag_free(&rv);
    ag_free(&r);
    ag_free(&s);
}

TEST_F(SurfaceElevateTest, RunningOutOfMemoryChangesNothing)
{
    std::mt19937 rng(5);
    AG_SURFACE* s = clamped_surface(rng, 2, 1, 2, 2, 1);
    AG_SURFACE* orig = copy_of(s);
    AG_SURFACE* probe = copy_of(s);
    // Elevation in place changes its argument, so the count is taken on a probe copy and s stays
    // as the input for the refusals. ag_srf_elevate_v leaves its input alone and can be counted on
    // s itself.
    long in_place = surface_test::allocations_of([&] { ASSERT_EQ(ag_srf_bezier_elevate(probe, 0), 0); });
    ag_free(&probe);
    AG_SURFACE* r = nullptr;
    long general = surface_test::allocations_of([&] { r = ag_srf_elevate_v(s); });
    ASSERT_NE(r, nullptr);
    ag_free(&r);
    // Only the allocator is exchanged; the counting free stays, so that live_allocations keeps
    // balancing during the refusals.
    ag_set_mem_fns(refusing_alloc, kernel_test::counting_free);
    // Every allocation of both operations is refused once. The operations need different numbers
    // of them, so each is called only while n is below its own count; past that, the call in place
    // would succeed and change s.
    for (long n = 0; n < std::max(in_place, general); ++n) {
        long live = kernel_test::live_allocations();
        refuse_at() = n;
        if (n < in_place) {
            EXPECT_EQ(ag_srf_bezier_elevate(s, 0), -1) << n;
        }
        // Set again so that the second operation meets its refusal at its own allocation n,
        // whatever the first one used up.
        refuse_at() = n;
        if (n < general) {
            EXPECT_EQ(ag_srf_elevate_v(s), nullptr) << n;
        }
        refuse_at() = -1;
        // An unchanged count shows that whatever was allocated before the refusal has been
        // released.
        EXPECT_EQ(kernel_test::live_allocations(), live) << n;
        EXPECT_EQ(ag_compare(s, orig), 0) << n;
    }
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    ag_free(&s);
    ag_free(&orig);
}

// ---- Splitting and joining --------------------------------------------------------------------

TEST_F(SurfaceElevateTest, BezierSplitsKeepBothParts)
{
    std::mt19937 rng(11);
    // The stype decides how x is read. With AG_BEZIER01 it is a fraction of the domain, so 0.25 on
    // [2, 4] splits at 2 + 0.25 * 2 = 2.5; with AG_BEZIER or 0 it is the parameter itself, so 3.0
    // on [2, 4] splits at 3.0.
    struct Case {
        int stype;
        double lo, hi, x, at;  // domain in the split direction, argument, split value
        bool along_u;
    } cases[] = {
        {AG_BEZIER01, 0.0, 1.0, 0.5, 0.5, true},
        {AG_BEZIER, 2.0, 4.0, 3.0, 3.0, true},
        {AG_BEZIER01, 2.0, 4.0, 0.25, 2.5, false},
        {0, -1.0, 1.0, 0.3, 0.3, false},
    };
    for (const Case& c : cases)
        for (int rat : {0, 1}) {
            AG_SURFACE* s = clamped_surface(rng, 3, 1, 2, 1, rat);
            c.along_u ? ag_srf_reparam_u(s, c.lo, c.hi) : ag_srf_reparam_v(s, c.lo, c.hi);
            s->stype = c.stype;
            AG_SURFACE* orig = copy_of(s);
            // The caller supplies the surface that receives the lower part, with the degrees and
            // point form of s; a different point size is refused, as the end of this test shows.
            AG_SURFACE* before = ag_srf_new(3, 2, rat, rat, 3);
            ASSERT_EQ((c.along_u ? ag_srf_bezier_split_u : ag_srf_bezier_split_v)(s, c.x, before), 0);
            double u[2], v[2], bu[2], bv[2];
            ag_srf_domain(s, u, v);
            ag_srf_domain(before, bu, bv);
            // The lower part [lo, at] goes into before and s keeps the upper part.
            EXPECT_EQ(c.along_u ? u[0] : v[0], c.at);
            EXPECT_EQ(c.along_u ? bu[1] : bv[1], c.at);
            EXPECT_EQ(c.along_u ? bu[0] : bv[0], c.lo);
            int n = &c == cases ? 201 : 61;
            // Both parts keep the parameters of the original, so the same (u, v) can be evaluated
            // on either side without any mapping.
            EXPECT_LE(sampled_difference_on(orig, s, u, v, n), 1e-12);
            EXPECT_LE(sampled_difference_on(orig, before, bu, bv, n), 1e-12);
            EXPECT_EQ(ag_check(before), 0);
            ag_free(&before);
            ag_free(&orig);
            ag_free(&s);
        }
    AG_SURFACE* s = grid_surface(2, 2, 2, 1);
    AG_SURFACE* t = ag_srf_new(2, 2, 0, 0, 3);
    EXPECT_EQ(ag_srf_bezier_split_u(s, 0.5, t), -1) << "two spans";
    AG_SURFACE* rational = ag_srf_new(2, 2, 1, 1, 3);
    AG_SURFACE* one = grid_surface(2, 1, 2, 1);
    EXPECT_EQ(ag_srf_bezier_split_u(one, 0.5, rational), -1) << "points of another size";
    // The split value must lie strictly inside the domain [0, 1]; at an end one part would have no
    // width.
    EXPECT_EQ(ag_srf_bezier_split_u(one, 1.0, t), -1) << "at the end";
    ag_free(&one);
    ag_free(&rational);
    ag_free(&t);
    ag_free(&s);
}

// b's first control column (row) made a's last, and its second the mirror
// image of a's last but one in it, all three with the seam's weights, so
// that the two meet smoothly.
void make_seam(AG_SURFACE* a, AG_SURFACE* b, bool along_u)
{
    // Walks k control points in the direction of the join, while across moves along the seam.
    auto step = [&](AG_SNODE* nd, int k) {
        while (k-- > 0)
            nd = along_u ? nd->unext : nd->vnext;
        return nd;
    };
    auto across = [&](AG_SNODE* nd) { return along_u ? nd->vnext : nd->unext; };
    // Index of the last control column or row, n + m - 1: for one cubic span that is 3, so inner
    // is 2 and seam is 3.
    int last = along_u ? a->nu + a->mu - 1 : a->nv + a->mv - 1;
    AG_SNODE* inner = step(a->node0, last - 1);
    AG_SNODE* seam = step(a->node0, last);
    AG_SNODE* b0 = b->node0;
    AG_SNODE* b1 = step(b->node0, 1);
    // The four pointers advance together and the loop stops at the first to run out, so a and b
    // need equally many points along the seam.
    for (; inner && seam && b0 && b1; inner = across(inner), seam = across(seam), b0 = across(b0), b1 = across(b1))
        for (int i = 0; i < ag_srf_cv_size(a); ++i) {
            if (i == 3)
                inner->Pw[i] = seam->Pw[i];
            b0->Pw[i] = seam->Pw[i];
            // Mirrors inner in the seam point: with seam 1.0 and inner 0.8 the result is 1.2.
            // Index 3 is the weight, which is copied, since the mirror image is meant for
            // positions only.
            b1->Pw[i] = i < 3 ? 2.0 * seam->Pw[i] - inner->Pw[i] : seam->Pw[i];
        }
}

TEST_F(SurfaceElevateTest, JoiningTwoBicubicPatchesGivesATripleSeamKnot)
{
    std::mt19937 rng(12);
    for (bool along_u : {true, false})
        for (int rat : {0, 1}) {
            AG_SURFACE* a = clamped_surface(rng, 3, 1, 3, 1, rat);
            AG_SURFACE* b = clamped_surface(rng, 3, 1, 3, 1, rat);
            // The two agree on [0, 1] along the seam, but in the join direction a covers [0, 1]
            // and b [5, 7], so the join has to move b's knots. As b's span is twice as long, its
            // speed at the seam is half of a's and only the tangent direction agrees.
            along_u ? ag_srf_reparam_u(a, 0, 1) : ag_srf_reparam_v(a, 0, 1);
            along_u ? ag_srf_reparam_v(a, 0, 1) : ag_srf_reparam_u(a, 0, 1);
            along_u ? ag_srf_reparam_u(b, 5, 7) : ag_srf_reparam_v(b, 5, 7);
            along_u ? ag_srf_reparam_v(b, 0, 1) : ag_srf_reparam_u(b, 0, 1);
            make_seam(a, b, along_u);
            // A successful join changes a and consumes b, so both references have to be copied
            // first.
            AG_SURFACE* a0 = copy_of(a);
            AG_SURFACE* b0 = copy_of(b);
            ASSERT_EQ((along_u ? ag_srf_join_u : ag_srf_join_v)(a, &b), 0);
            EXPECT_EQ(b, nullptr);
            // The knots are 0, 1 and 3, three times each, so there are 9 - 2 * 3 + 1 = 4 spans,
            // two of them of zero length at the seam.
            EXPECT_EQ(along_u ? a->nu : a->nv, 4);
            EXPECT_EQ(runs(a, along_u), (std::vector<int>{3, 3, 3}));
            EXPECT_EQ(runs(a, !along_u), (std::vector<int>{3, 3}));
            EXPECT_EQ(ag_check(a), 0) << along_u << " " << rat;
            double u[2], v[2];
            ag_srf_domain(a, u, v);
            EXPECT_EQ(along_u ? u[1] : v[1], 3.0) << "b moved to start at a's end";
            // In the join direction lo is the part that came from a and hi the part that came from
            // b; unit is the range along the seam.
            double lo[2] = {0, 1}, unit[2] = {0, 1}, hi[2] = {1, 3};
            EXPECT_LE(sampled_difference_on(a0, a, along_u ? lo : unit, along_u ? unit : lo, 41), 1e-12);
            // The first argument is the new start, not an offset: b0 goes from [5, 7] to [1, 3],
            // and its other direction stays at 0.
            ag_srf_shift_u(along_u ? 1.0 : 0.0, b0);
            ag_srf_shift_v(along_u ? 0.0 : 1.0, b0);
            EXPECT_LE(sampled_difference_on(b0, a, along_u ? hi : unit, along_u ? unit : hi, 41), 1e-12);
            ag_free(&a);
            ag_free(&a0);
            ag_free(&b0);
        }
    // Shapes that do not fit are refused with both left alone.
    AG_SURFACE* a = grid_surface(3, 1, 3, 1);
    AG_SURFACE* b = grid_surface(3, 1, 2, 1);
    AG_SURFACE* a0 = copy_of(a);
    EXPECT_EQ(ag_srf_join_u(a, &b), -1);
    // After a refusal b still belongs to the caller, who has to free it.
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(ag_compare(a, a0), 0);
    ag_free(&b);
    std::mt19937 r2(1);
    b = random_surface(r2, 3, 1, 3, 1, 0);  // unclamped start
    EXPECT_EQ(ag_srf_join_u(a, &b), -1);
    ag_free(&b);
    ag_free(&a);
    ag_free(&a0);
}

// ---- Sums --------------------------------------------------------------------------------------

TEST_F(SurfaceElevateTest, SumsCombineTheControlNets)
{
    std::mt19937 rng(13);
    AG_SURFACE* a = random_surface(rng, 3, 2, 2, 2, 0);
    // Copying a gives b the same degrees and knots. Adding control points adds the surfaces only
    // when both share one basis, so only the points are altered below.
    AG_SURFACE* b = copy_of(a);
    for (AG_SNODE* r = b->node0; r; r = r->vnext)
        for (AG_SNODE* nd = r; nd; nd = nd->unext)
            for (int i = 0; i < 3; ++i)
                nd->Pw[i] = std::cos(nd->Pw[i] + i);
    // The last argument selects the sum when it is 1 and the difference when it is 0.
    AG_SURFACE* zero = ag_srf_add_sub(a, a, 0);
    AG_SURFACE* sum = ag_srf_add_sub(a, b, 1);
    AG_SURFACE* diff = ag_srf_add_sub(a, b, 0);
    AG_SURFACE* comb = ag_srf_lin_comb(2.0, a, -0.5, b);
    ASSERT_TRUE(zero && sum && diff && comb);
    for (AG_SNODE* r = zero->node0; r; r = r->vnext)
        for (AG_SNODE* nd = r; nd; nd = nd->unext)
            EXPECT_EQ(ag_v_len(nd->Pw, 3), 0.0);
    double u[2], v[2];
    ag_srf_domain(a, u, v);
    for (double s : {0.1, 0.5, 0.93})
        for (double t : {0.0, 0.4, 1.0}) {
            // Sample points are fractions of the domain, since the ends of a random surface are
            // not known in advance.
            double x = u[0] + s * (u[1] - u[0]), y = v[0] + t * (v[1] - v[0]);
            double A[3], B[3], S[3], D[3], C[3];
            ag_srf_eval_pt(x, y, a, A);
            ag_srf_eval_pt(x, y, b, B);
            ag_srf_eval_pt(x, y, sum, S);
            ag_srf_eval_pt(x, y, diff, D);
            ag_srf_eval_pt(x, y, comb, C);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(S[i], A[i] + B[i], 1e-13);
                EXPECT_NEAR(D[i], A[i] - B[i], 1e-13);
                EXPECT_NEAR(C[i], 2.0 * A[i] - 0.5 * B[i], 1e-13);
            }
        }
    // A rational operand is the one copied, its weights times the other's.
    AG_SURFACE* w = copy_of(a);
    ASSERT_NE(ag_srf_make_rational(w), nullptr);
    // One weight other than 1 shows how weights combine: the polynomial operand counts as 1,
    // giving 1 * 2 = 2, and w with itself gives 2 * 2 = 4.
    w->node0->Pw[3] = 2.0;
    AG_SURFACE* mixed = ag_srf_add_sub(a, w, 0);
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->ratu, 1);
    EXPECT_EQ(mixed->node0->Pw[3], 2.0);
    EXPECT_EQ(mixed->node0->Pw[0], 0.0) << "A - B with A the polynomial operand";
    AG_SURFACE* both = ag_srf_add_sub(w, w, 1);
    EXPECT_EQ(both->node0->Pw[3], 4.0);
    EXPECT_EQ(ag_srf_add_sub(a, nullptr, 1), nullptr);
    for (AG_SURFACE** p : {&a, &b, &zero, &sum, &diff, &comb, &w, &mixed, &both})
        ag_free(p);
}

}  // namespace
