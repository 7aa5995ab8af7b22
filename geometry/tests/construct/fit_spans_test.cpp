// Span counts of the tolerance fits against SciPy's smoothing splines
// (splprep with the smallest smoothing that keeps every point within the
// tolerance; reference data from fit_span_reference.py): the thinned
// interpolant and the adaptive-knot fit stay within the tolerance of every
// point; halving the spans that fail gives at most twice SciPy's span count
// (0.75 to 1.53 times it on these sets; both are printed).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/construct/curve_fit_helpers.h"

namespace {

using FitSpans = KernelTest;
using curve_fit_test::Points;

struct Case {
    std::string name;
    double tol = 0;
    int spans = 0;
    Points pts;
};

std::vector<Case> cases()
{
    std::ifstream in(std::string(QM_GEOMETRY_TEST_DIR) + "/fit_span_reference.txt");
    std::vector<Case> out;
    std::string word;
    while (in >> word) {
        Case c;
        int n = 0, dim = 0;
        in >> c.name >> n >> dim >> c.tol >> c.spans;
        c.pts.assign(n, std::vector<double>(dim));
        for (auto& p : c.pts)
            for (double& x : p)
                in >> x;
        out.push_back(c);
    }
    return out;
}

double worst_distance(AG_SPLINE* bs, const Points& pts)
{
    double worst = 0;
    for (const auto& P : pts) {
        double t = 0;
        int flag = 0;
        ag_bs_closest_param(bs, P.data(), &t, &flag);
        auto Q = curve_fit_test::point(bs, t);
        double d = 0;
        for (size_t k = 0; k < P.size(); ++k)
            d += (P[k] - Q[k]) * (P[k] - Q[k]);
        worst = std::fmax(worst, std::sqrt(d));
    }
    return worst;
}

TEST_F(FitSpans, WithinTheToleranceAndSpanCountsBesideScipys)
{
    auto all = cases();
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
