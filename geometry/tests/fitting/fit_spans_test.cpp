// Span counts of the tolerance fits against SciPy's smoothing splines
// (splprep with the smallest smoothing that keeps every point within the
// tolerance; reference data from fit_span_reference.py): the thinned
// interpolant and the adaptive-knot fit stay within the tolerance of every
// point; halving the spans that fail gives at most twice SciPy's span count
// (0.75 to 1.53 times it on these sets; both are printed).
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/fitting/curve_fit_helpers.h"

namespace {

using FitSpans = KernelTest;
using curve_fit_test::Points;

double worst_distance(AG_SPLINE* bs, const Points& pts)
{
    double worst = 0;
    for (const auto& P : pts)
        worst = std::fmax(worst, curve_fit_test::distance_to(bs, P.data()));
    return worst;
}

TEST_F(FitSpans, WithinTheToleranceAndSpanCountsBesideScipys)
{
    auto all = curve_fit_test::span_cases();
    ASSERT_EQ(all.size(), 6u);
    for (auto& c : all) {
        curve_fit_test::CpList list(c.pts);
        int err = -1;
        AG_SPLINE* thin = ag_bs_interp_cubic_tol(list.get(), c.tol, nullptr, 0, nullptr, 0, 0, &err);
        ASSERT_NE(thin, nullptr) << c.name;
        std::vector<double*> rows;
        for (auto& p : c.pts)
            rows.push_back(p.data());
        int dim = (int)c.pts[0].size(), e = -1;
        AG_SPLINE* fit =
            ag_bs_fit_pts_cubic(dim, (int)rows.size(), rows.data(), nullptr, nullptr, c.tol, c.tol, 1, nullptr, &e);
        ASSERT_NE(fit, nullptr) << c.name;
        EXPECT_EQ(e, 0) << c.name;
        std::printf("%-7s tol %-6g spans: SciPy %3d, thinned interpolant %3d, adaptive knots %3d\n", c.name.c_str(),
                    c.tol, c.spans, thin->spans, ag_bs_n_distinct_spans(fit));
        EXPECT_LT(worst_distance(thin, c.pts), c.tol) << c.name;
        EXPECT_LT(worst_distance(fit, c.pts), c.tol) << c.name;
        EXPECT_LE(thin->spans, 2 * c.spans) << c.name << " " << c.tol;
        EXPECT_LE(ag_bs_n_distinct_spans(fit), 2 * c.spans) << c.name << " " << c.tol;
        ag_bs_free((void**)&thin);
        ag_bs_free((void**)&fit);
    }
}

}  // namespace
