// Knot removal with a least-squares refit: a knot that insertion added
// comes out again without changing the curve (polynomial, rational and
// periodic splines), any other interior knot goes with the ends kept, and
// end knots stay.
#include <cmath>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/fitting/curve_fit_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using RemoveKnot = KernelTest;
using curve_fit_test::point;

AG_SPLINE* wavy_cubic()
{
    AG_SPLINE* bs = curve_fit_test::spline(3, {0, 0, 0, 1, 2.5, 3, 4, 4, 4}, 2);
    int i = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++i)
        ag_v2_set(q->Pw, i, std::sin(1.7 * i));
    return bs;
}

double max_gap(AG_SPLINE* a, AG_SPLINE* b)
{
    double t0 = *a->node0->t, t1 = *a->noden->t, worst = 0;
    for (int i = 0; i <= 200; ++i) {
        double t = t0 + (t1 - t0) * i / 200;
        auto P = point(a, t), Q = point(b, t);
        for (size_t k = 0; k < P.size(); ++k)
            worst = std::fmax(worst, std::fabs(P[k] - Q[k]));
    }
    return worst;
}

// Puts the node of knot t current.
void at_knot(AG_SPLINE* bs, double t)
{
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        if (*q->t == t) {
            bs->node = q;
            return;
        }
    FAIL() << t;
}

TEST_F(RemoveKnot, AnInsertedKnotComesOutAgain)
{
    AG_SPLINE* orig = wavy_cubic();
    AG_SPLINE* bs = ag_bs_copy(orig, nullptr, nullptr);
    ASSERT_GT(ag_bs_insert_knot(1.7, 1, bs, 1e-10), 0);
    ASSERT_EQ(bs->spans, orig->spans + 1);
    at_knot(bs, 1.7);
    EXPECT_EQ(ag_bs_remove_knot(bs), 1);
    EXPECT_EQ(bs->spans, orig->spans);
    EXPECT_LT(curve_fit_test::max_cv_diff(bs, orig), 1e-12);
    ag_bs_free((void**)&bs);

    // A double knot loses one of its two nodes.
    bs = ag_bs_copy(orig, nullptr, nullptr);
    ag_bs_insert_knot(2.5, 2, bs, 1e-10);
    at_knot(bs, 2.5);
    EXPECT_EQ(ag_bs_remove_knot(bs), 1);
    EXPECT_EQ(bs->spans, orig->spans);
    EXPECT_LT(max_gap(bs, orig), 1e-12);
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&orig);
}

TEST_F(RemoveKnot, RationalAndPeriodicSplines)
{
    // A quarter of the unit circle as two rational spans.
    const double w = std::sqrt(0.5);
    std::vector<double> knots = {0, 0, 1, 1};
    int err = 0;
    const double cps[] = {1, 0, 1, 1, 1, w, 0, 1, 1};
    AG_SPLINE* quarter = ag_bs_build(2, 1, knots.data(), 0, cps, 2, 1, &err);
    ASSERT_NE(quarter, nullptr);
    AG_SPLINE* bs = ag_bs_copy(quarter, nullptr, nullptr);
    ag_bs_insert_knot(0.4, 1, bs, 1e-10);
    at_knot(bs, 0.4);
    EXPECT_EQ(ag_bs_remove_knot(bs), 1);
    EXPECT_EQ(bs->rat, 1);
    EXPECT_EQ(bs->spans, 1);
    EXPECT_LT(max_gap(bs, quarter), 1e-12);
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&quarter);

    // A periodic cubic stays periodic.
    AG_SPLINE* ring = ag_bs_alloc_knots(2, nullptr, nullptr, 0, 3, 6, 0, 2, 1);
    const double base[6][2] = {{0, 0}, {2, -1}, {3, 1}, {2.5, 3}, {0.5, 3.5}, {-1, 1.5}};
    int k = 0;
    for (AG_CNODE* q = ring->node0; q; q = q->next, ++k)
        ag_v_copy(base[k % 6], q->Pw, 2);
    AG_SPLINE* copy = ag_bs_copy(ring, nullptr, nullptr);
    ag_bs_insert_knot(2.5, 1, copy, 1e-10);
    at_knot(copy, 2.5);
    EXPECT_EQ(ag_bs_remove_knot(copy), 1);
    EXPECT_EQ(copy->spans, 6);
    EXPECT_LT(max_gap(copy, ring), 1e-11);
    EXPECT_LT(curve_fit_test::max_wrap_diff(copy), 1e-11);
    ag_bs_free((void**)&copy);
    ag_bs_free((void**)&ring);
}

TEST_F(RemoveKnot, OtherKnotsAndEnds)
{
    AG_SPLINE* orig = wavy_cubic();
    AG_SPLINE* bs = ag_bs_copy(orig, nullptr, nullptr);
    at_knot(bs, 2.5);
    EXPECT_EQ(ag_bs_remove_knot(bs), 1);
    EXPECT_EQ(bs->spans, orig->spans - 1);
    auto a = point(bs, 0), b = point(orig, 0), c = point(bs, 4), d = point(orig, 4);
    EXPECT_EQ(a, b) << "the ends are kept";
    EXPECT_LT(std::fabs(c[1] - d[1]), 1e-14);
    double gap = max_gap(bs, orig);
    EXPECT_GT(gap, 1e-3) << "a knot that was needed";
    EXPECT_LT(gap, 1.0);
    bs->node = bs->node0;
    EXPECT_EQ(ag_bs_remove_knot(bs), 0) << "the start knot";
    bs->node = bs->noden;
    EXPECT_EQ(ag_bs_remove_knot(bs), 0) << "the end knot";
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&orig);
}

// Every request refused in turn, the fit's system and its rows among them:
// the knot goes and the points are refitted, or the removal says it failed
// (-1), heard once, and the spline is as it was. Before, a refused sample array gave 0
// ("not interior"), a refused matrix crashed and a refused row was dropped
// from the fit as if it were empty.
TEST_F(RemoveKnot, ARefusedRequestRemovesTheKnotWholeOrNotAtAll)
{
    AG_SPLINE* bs = nullptr;
    auto cvs = [](AG_SPLINE* s) {
        std::vector<double> v = {double(s->spans)};
        for (AG_CNODE* q = s->node0; q; q = q->next) {
            v.insert(v.end(), q->Pw, q->Pw + 2);
            v.push_back(*q->t);
        }
        return v;
    };
    std::vector<double> before;
    kernel_test::expect_error_or_whole(
        [&] {
            bs = wavy_cubic();
            at_knot(bs, 2.5);
            before = cvs(bs);
        },
        [&](int* err) {
            heard_errors::Recording heard;
            int r = ag_bs_remove_knot(bs);
            EXPECT_EQ(heard_errors::list().size(), r == -1 ? 1u : 0u);
            if (r != 1) {
                *err = r == -1 ? 1 : 2;
                EXPECT_EQ(cvs(bs), before) << "a removal that failed changed the spline";
                return std::vector<double>{};
            }
            return cvs(bs);
        },
        [&] { ag_bs_free((void**)&bs); }, [](int err) { return err == 1; });
}

// The removal's own requests (the copy it works on) refused: a failure
// heard once, the spline as it was.
TEST_F(RemoveKnot, ARefusedCopyIsHeardOnce)
{
    AG_SPLINE* bs = wavy_cubic();
    at_knot(bs, 2.5);
    int r = 0;
    auto heard = kernel_test::heard_with_first_refused([&] { r = ag_bs_remove_knot(bs); });
    EXPECT_EQ(r, -1);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{AG_FIT_MEMORY_ERR, 6}}));
    EXPECT_EQ(ag_bs_remove_knot(bs), 1);
    ag_bs_free((void**)&bs);
}

}  // namespace
