// Fits whose source spline cannot be evaluated where it is sampled: each
// fails with its own code, heard once, instead of fitting values that were
// never written.
#include <gtest/gtest.h>

#include "geometry/ag_curve_families.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/fitting/surface_build_helpers.h"
#include "geometry/tests/heard_errors.h"

using namespace surface_build_test;

namespace {

class UnreadableSource : public KernelTest {};

AG_SPLINE* wavy(double z)
{
    return spline(3, {{0, 0, z}, {1, 1.5, z}, {2, -1, z + 0.5}, {3, 1, z}, {4, -0.5, z - 0.5}, {5, 1, z}, {6, 0, z}},
                  {0, 0, 0, 1, 2, 3, 4, 4, 4});
}

TEST_F(UnreadableSource, FitsFailHeardOnce)
{
    struct Case {
        const char* name;
        int detail;
        // The fit's answer from a readable source a and an unreadable b;
        // true when it is the fit's failure.
        bool (*fails)(AG_SPLINE* a, AG_SPLINE* b);
    };
    const Case cases[] = {
        {"family to a degree", 1,
         [](AG_SPLINE* a, AG_SPLINE* b) {
             AG_SPLINE* src[2] = {a, b};
             AG_SPLINE* bs[2] = {nullptr, nullptr};
             int r = ag_bs_fit_family_to_degree(2, src, 1e-3, 3, bs);
             EXPECT_EQ(bs[0], nullptr);
             return r == 3;
         }},
        {"family onto targets", 1,
         [](AG_SPLINE* a, AG_SPLINE* b) {
             AG_SPLINE* src[2] = {a, b};
             AG_SPLINE* bs[2] = {spline(2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 4, 4}),
                                 spline(2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 4, 4})};
             int r = ag_bs_fit_family_onto(2, src, 1e-3, bs);
             ag_free(&bs[0]);
             ag_free(&bs[1]);
             return r == 4;
         }},
        {"refinement", 2, [](AG_SPLINE* a, AG_SPLINE* b) { return ag_bs_approx_refine(a, b, 1e-3) == -1; }},
        {"refit from samples", 3,
         [](AG_SPLINE*, AG_SPLINE* b) {
             int err = 0;
             AG_SPLINE* r = ag_bs_refit_sampled(b, 3, 1e-4, &err);
             bool failed = !r && err == -1;
             ag_free(&r);
             return failed;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AG_SPLINE* a = wavy(0);
        AG_SPLINE* b = unreadable_spline::make_unreadable(wavy(1));
        {
            heard_errors::Recording recording;
            EXPECT_TRUE(c.fails(a, b));
            EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_FIT_SAMPLE_ERR, c.detail}}));
        }
        ag_free(&a);
        ag_free(&b);
    }
}

}  // namespace
