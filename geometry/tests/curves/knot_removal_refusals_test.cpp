// Knot removal on periodic splines with each memory request refused in
// turn: every run removes what a run without refusals removes, or says it
// was refused, once, and leaves a whole periodic spline on the same curve.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/ag_spline_repr.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using namespace spline_test;
using KnotRemovalRefusals = KernelTest;

AG_CNODE* node_at(AG_SPLINE* bs, double t)
{
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        if (std::fabs(*q->t - t) < 1e-12)
            return q;
    return nullptr;
}

std::vector<double> layout(const AG_SPLINE* bs)
{
    std::vector<double> got = knot_values(bs);
    for (const AG_CNODE* q = bs->node0; q; q = q->next)
        got.insert(got.end(), q->Pw, q->Pw + bs->dim);
    return got;
}

TEST_F(KnotRemovalRefusals, APeriodicRemovalIsWholeOrRefusedWithTheSplineWhole)
{
    // inserted: knots added to the periodic cubic first; at: the knot a
    // single removal takes out (every knot within tol when negative).
    struct Case {
        std::vector<double> inserted;
        double at;
        int mode;
    } cases[] = {{{0.25, 2.5, 4.75}, -1, AG_REMOVE_WITHIN_TOL},
                 {{0.5}, 0.5, AG_REMOVE_WITHIN_TOL},
                 {{}, 1.0, AG_REMOVE_ALWAYS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << " mode " << c.mode);
        AG_SPLINE *bs = nullptr, *orig = nullptr;
        kernel_test::expect_error_or_whole(
            [&] {
                orig = periodic_cubic();
                bs = periodic_cubic();
                for (double t : c.inserted)
                    ASSERT_EQ(ag_bs_insert_knot(t, 1, bs, 1e-10), 1);
                heard_errors::list().clear();
            },
            [&](int* err) {
                heard_errors::Recording rec;
                int r;
                if (c.at < 0) {
                    r = ag_bs_remove_knots(bs, 1e-9);
                } else {
                    bs->node = node_at(bs, c.at);
                    r = ag_bs_remove_knot_tol(bs, 1e-9, c.mode);
                }
                EXPECT_EQ(ag_check(bs), 0);
                EXPECT_EQ(ag_bs_closure(bs, 1e-10, 1e-6), 2);
                const auto& heard = heard_errors::list();
                if (r == AG_BS_KNOTS_REFUSED) {
                    *err = 1;
                    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{AG_BS_KNOTS_ERR, 6}}));
                    if (c.mode == AG_REMOVE_WITHIN_TOL) {
                        EXPECT_LE(max_difference(bs, orig, 0, 5, 40), 1e-8);
                    }
                    return std::vector<double>{};
                }
                EXPECT_TRUE(heard.empty());
                std::vector<double> got = layout(bs);
                got.push_back(r);
                return got;
            },
            [&] {
                ag_free(&bs);
                ag_free(&orig);
            },
            [](int e) { return e == 1; }, 1e-12);
    }
}

}  // namespace
