// Approximation of splines on prescribed knots: compatible approximations
// on averaged knots within tolerance, the refusals, the copy when nothing
// moves, and refits of another degree from dense samples.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ag_curve_families.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/fitting/surface_build_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

using namespace surface_build_test;

namespace {

// Builds small splines, runs them through the fitting calls and compares result and input as point
// sets, so a fit may run along the curve at a different speed and still pass. Results come back as
// raw pointers and go into Own holders, which free them even when a later check ends the test. The
// failure tests look at three things together: the returned code or null, the output pointer, and
// the list of errors reported during the call.
class ApproxOnKnots : public KernelTest {};

// The largest distance from dense samples of a to the curve b.
double deviation(AG_SPLINE* a, AG_SPLINE* b)
{
    // One-sided: samples of a are measured against b, not the reverse. Each sample is matched to
    // its closest point on b instead of to equal parameters, because the two domains can differ:
    // an input on 0 to 3.2 is compared with a fit on 0 to 3.6.
    double worst = 0;
    for (int i = 0; i <= 200; ++i) {
        double t = lo(a) + (hi(a) - lo(a)) * i / 200, s = 0;
        Pt P = at(a, t);
        int flag = 0;
        ag_bs_closest_param(b, P.data(), &s, &flag);
        worst = std::fmax(worst, dist(P, at(b, s)));
    }
    return worst;
}

// Seven control points of degree 3 take 7 + 3 - 1 = 9 knots, with each end knot given three times.
// The five distinct values of 0, 0, 0, 1, 2, 3, 4, 4, 4 bound four spans.
AG_SPLINE* wavy(double z, std::vector<double> knots)
{
    return spline(3, {{0, 0, z}, {1, 1.5, z}, {2, -1, z + 0.5}, {3, 1, z}, {4, -0.5, z - 0.5}, {5, 1, z}, {6, 0, z}},
                  std::move(knots));
}

TEST_F(ApproxOnKnots, CompatibleApproximationsOnAveragedKnots)
{
    Own<AG_SPLINE> a(wavy(0, {0, 0, 0, 1, 2, 3, 4, 4, 4}));
    Own<AG_SPLINE> b(wavy(2, {0, 0, 0, 0.4, 0.9, 2.6, 3.2, 3.2, 3.2}));
    // Copies are taken first because the call changes its inputs' domains; the deviations below
    // need the curves as they were built.
    Own<AG_SPLINE> a0(ag_bs_copy(a.get(), nullptr, nullptr)), b0(ag_bs_copy(b.get(), nullptr, nullptr));
    for (double tol : {1e-2, 1e-4}) {
        AG_SPLINE* in[2] = {a.get(), b.get()};
        AG_SPLINE* out[2] = {nullptr, nullptr};
        ASSERT_EQ(ag_bs_make_compatible_approx(2, in, tol, out), 0);
        Own<AG_SPLINE> oa(out[0]), ob(out[1]);
        // One knot vector, the averaged domain, within tolerance of each
        // input's curve.
        EXPECT_EQ(oa->spans, ob->spans);
        // The walk stops at the end of the shorter list, so it relies on the span counts compared
        // just before to show that no knot is left over.
        for (AG_CNODE *p = ag_bs_first_node(oa.get()), *q = ag_bs_first_node(ob.get()); p && q;
             p = p->next, q = q->next)
            EXPECT_NEAR(*p->t, *q->t, 1e-10);
        EXPECT_NEAR(lo(oa.get()), 0, 1e-12);
        // The mean of the end parameters 4 and 3.2. In the second round both inputs already end at
        // 3.6, so the average stays the same.
        EXPECT_NEAR(hi(oa.get()), 3.6, 1e-12);
        EXPECT_LT(deviation(a0.get(), oa.get()), 2 * tol);
        EXPECT_LT(deviation(b0.get(), ob.get()), 2 * tol);
        std::printf("tol %g: %d spans from 4\n", tol, oa->spans);
        // The inputs were mapped onto the averaged domain.
        EXPECT_NEAR(hi(a.get()), 3.6, 1e-12);
    }
}

TEST_F(ApproxOnKnots, KnotsThatNeedNotMoveGiveACopy)
{
    Own<AG_SPLINE> a(wavy(0, {0, 0, 0, 1, 2, 3, 4, 4, 4}));
    // One value per distinct knot, without the repeated ends. No count is passed, so the array has
    // to match the curve: four spans, five values.
    double knots[5] = {0, 1, 2, 3, 4};
    AG_SPLINE* out = nullptr;
    EXPECT_EQ(ag_bs_approx_on_knots(a.get(), knots, 1e-3, 0, &out), 2);
    Own<AG_SPLINE> copy(out);
    ASSERT_NE(copy.get(), nullptr);
    // Exact equality, since code 2 here means the control points were taken over and not fitted
    // again.
    EXPECT_EQ(cvs(copy.get()), cvs(a.get()));
    // Moved knots: a refit within tolerance, 1 or 2.
    double moved[5] = {0, 1.3, 2, 2.4, 4};
    AG_SPLINE* fit = nullptr;
    int r = ag_bs_approx_on_knots(a.get(), moved, 1e-3, 0, &fit);
    Own<AG_SPLINE> f(fit);
    EXPECT_GE(r, 1);
    EXPECT_LT(deviation(a.get(), f.get()), 2e-3);
    EXPECT_EQ(ag_bs_approx_on_knots(nullptr, moved, 1e-3, 0, &fit), -1);
    EXPECT_EQ(ag_bs_approx_on_knots(a.get(), nullptr, 1e-3, 0, &fit), -1);
}

// A spline that cannot be evaluated at its knots gives no approximation:
// never one measured against points that were not written; heard once.
TEST_F(ApproxOnKnots, ASplineThatCannotBeEvaluatedGivesNone)
{
    Own<AG_SPLINE> a(unreadable_spline::make_unreadable(wavy(0, {0, 0, 0, 1, 2, 3, 4, 4, 4})));
    double moved[5] = {0, 1.3, 2, 2.4, 4};
    AG_SPLINE* fit = nullptr;
    heard_errors::Recording heard;
    EXPECT_EQ(ag_bs_approx_on_knots(a.get(), moved, 1e-3, 0, &fit), -2);
    EXPECT_EQ(fit, nullptr);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_FIT_SAMPLE_ERR, 3}}));
}

TEST_F(ApproxOnKnots, Refusals)
{
    Own<AG_SPLINE> four(wavy(0, {0, 0, 0, 1, 2, 3, 4, 4, 4}));
    Own<AG_SPLINE> three(spline(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 0, 0}}));
    Own<AG_SPLINE> quad(spline(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 0, 0}}));
    // Seven control points like the first curve, but the double knot at 1 leaves three spans
    // instead of four.
    Own<AG_SPLINE> twice(spline(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}},
                                {0, 0, 0, 1, 1, 3, 4, 4, 4}));
    // A periodic cubic of four spans.
    std::vector<Pt> ring;
    // Points 4, 5 and 6 repeat points 0, 1 and 2, because the angle advances a quarter turn each
    // step. With uniform knots and the domain 0 to 4, the curve closes smoothly.
    for (int i = 0; i < 7; ++i)
        ring.push_back({std::cos(i * M_PI / 2), std::sin(i * M_PI / 2), 0});
    Own<AG_SPLINE> closed(spline(3, ring, {-2, -1, 0, 1, 2, 3, 4, 5, 6}));
    closed->form = 2;
    AG_SPLINE* out[2] = {nullptr, nullptr};
    struct Case {
        AG_SPLINE *a, *b;
        int count, want;
    };
    // Code 2 is expected where the degrees agree but the span structure differs. Code 1 covers
    // unequal degrees, a periodic input and a single curve, and also the null array below.
    for (Case c :
         {Case{four.get(), three.get(), 2, 2}, Case{four.get(), quad.get(), 2, 1}, Case{closed.get(), four.get(), 2, 1},
          Case{four.get(), twice.get(), 2, 2}, Case{four.get(), nullptr, 1, 1}}) {
        AG_SPLINE* in[2] = {c.a, c.b};
        EXPECT_EQ(ag_bs_make_compatible_approx(c.count, in, 1e-3, out), c.want);
        EXPECT_EQ(out[0], nullptr);
    }
    EXPECT_EQ(ag_bs_make_compatible_approx(2, nullptr, 1e-3, out), 1);
}

TEST_F(ApproxOnKnots, RefitOfAnotherDegree)
{
    Own<AG_SPLINE> a(wavy(0, {0, 0, 0, 1, 2, 3, 4, 4, 4}));
    for (int degree : {3, 5}) {
        // Starts nonzero so that the check for 0 proves the call wrote it.
        int err = 1;
        Own<AG_SPLINE> r(ag_bs_refit_sampled(a.get(), degree, 1e-4, &err));
        ASSERT_NE(r.get(), nullptr);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(r->degree, degree);
        EXPECT_EQ(lo(r.get()), 0);
        EXPECT_EQ(hi(r.get()), 4);
        EXPECT_LT(deviation(a.get(), r.get()), 1e-4);
        // The ends are held far tighter than the 1e-4 fitting tolerance: the refit has to meet the
        // curve's end points, not just pass near them.
        EXPECT_LT(dist(at(r.get(), 0), at(a.get(), 0)), 1e-12);
        EXPECT_LT(dist(at(r.get(), 4), at(a.get(), 4)), 1e-12);
    }
    // A null curve leaves the error code untouched, so the 7 survives, while the degree 1 line
    // below is refused with -1.
    int err = 7;
    EXPECT_EQ(ag_bs_refit_sampled(nullptr, 3, 1e-4, &err), nullptr);
    EXPECT_EQ(err, 7);
    Own<AG_SPLINE> flat(spline(1, {{0, 0}, {1, 0}}));
    EXPECT_EQ(ag_bs_refit_sampled(flat.get(), 3, 1e-4, &err), nullptr);
    EXPECT_EQ(err, -1);
}

TEST_F(ApproxOnKnots, ARefitWithMemoryRefusedIsHeardOnceOrWhole)
{
    // A raw pointer, because the setup callback builds the curve and the cleanup callback frees
    // it.
    AG_SPLINE* a = nullptr;
    long refusals = 0;
    kernel_test::expect_error_or_whole(
        [&] {
            a = wavy(0, {0, 0, 0, 1, 2, 3, 4, 4, 4});
        },
        [&](int* err) {
            // Created inside the callback so that each run counts only its own errors: exactly one
            // with a null result, none with a curve.
            heard_errors::Recording heard;
            int e = 0;
            Own<AG_SPLINE> r(ag_bs_refit_sampled(a, 3, 1e-4, &e));
            if (!r.get()) {
                *err = 1;
                EXPECT_EQ(e, -1);
                EXPECT_EQ(heard_errors::list().size(), 1u);
                return std::vector<double>();
            }
            EXPECT_TRUE(heard_errors::list().empty());
            return at(r.get(), 1.5);
        },
        [&] { ag_free(&a); }, [](int err) { return err == 1; }, 0.0, kernel_test::refusing_alloc, &refusals);
    // Guards against an empty pass: without refusals the failure branch above would never be
    // exercised.
    EXPECT_GT(refusals, 1);
}

TEST_F(ApproxOnKnots, ARefitWhoseSamplesAreRefusedIsHeardOnce)
{
    // Built before the refusal is set up, so the refused allocation falls in the refit and not in
    // the input.
    Own<AG_SPLINE> a(wavy(0, {0, 0, 0, 1, 2, 3, 4, 4, 4}));
    AG_SPLINE* r = nullptr;
    int err = 0;
    const auto heard = kernel_test::heard_with_first_refused([&] { r = ag_bs_refit_sampled(a.get(), 3, 1e-4, &err); });
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{AG_FIT_MEMORY_ERR, 11}}));
    // Frees a curve that came back against expectation, since the failed check above does not stop
    // the test.
    ag_free(&r);
}

}  // namespace
