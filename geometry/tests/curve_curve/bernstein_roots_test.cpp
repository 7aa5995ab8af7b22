// Roots of Bernstein polynomials and the parameters of points on straight
// and Bezier spans.
#include <cmath>

#include "geometry/tests/curve_curve/intersect_helpers.h"

using namespace intersect_test;

namespace {

using BernsteinTest = KernelTest;

TEST_F(BernsteinTest, RootsOfSmallCases)
{
    struct Case {
        std::vector<double> c;
        double a, b;
        int include_a, include_b;
        std::vector<double> roots;
    } cases[] = {
        {{1, -1}, 0, 2, 0, 0, {1}},   {{0, 1, 1}, 0, 1, 1, 1, {0}},
        {{0, 1, 1}, 0, 1, 0, 1, {}},  {{1, -1, 1}, 0, 1, 0, 0, {0.5}},  // a double root, once
        {{1, 1, 0}, 0, 1, 0, 1, {1}}, {{2, 2, 2}, -1, 1, 1, 1, {}},
    };
    for (const Case& c : cases) {
        double roots[8];
        int n = ag_bernstein_roots(c.c.data(), (int)c.c.size() - 1, c.a, c.include_a, c.b, c.include_b, roots);
        ASSERT_EQ(n, (int)c.roots.size()) << "first coefficient " << c.c[0] << " degree " << c.c.size() - 1;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(roots[i], c.roots[i], 1e-12);
    }
}

// A polynomial given by its roots, converted to Bernstein form on [0, 1],
// gives those roots back in ascending order, on the stack and on the heap.
TEST_F(BernsteinTest, RootsOfHigherDegreesAscend)
{
    for (std::vector<double> want : {std::vector<double>{0.1, 0.35, 0.6, 0.9},
                                     std::vector<double>{0.05, 0.15, 0.3, 0.45, 0.55, 0.7, 0.85, 0.95}}) {
        int n = (int)want.size();
        // Power coefficients of prod (x - r), then to Bernstein form.
        std::vector<double> p(1, 1.0);
        for (double r : want) {
            std::vector<double> q(p.size() + 1, 0.0);
            for (size_t i = 0; i < p.size(); ++i) {
                q[i + 1] += p[i];
                q[i] -= r * p[i];
            }
            p = q;
        }
        // b_k = sum over i <= k of C(k, i) / C(n, i) p_i.
        std::vector<double> b(n + 1, 0.0);
        for (int k = 0; k <= n; ++k)
            for (int i = 0; i <= k; ++i) {
                double ratio = 1;
                for (int j = 0; j < i; ++j)
                    ratio *= (double)(k - j) / (n - j);
                b[k] += p[i] * ratio;
            }
        std::vector<double> roots(n + 2);
        ASSERT_EQ(ag_bernstein_roots(b.data(), n, 0, 1, 1, 1, roots.data()), n);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(roots[i], want[i], 1e-9);
        for (double x : want)
            EXPECT_NEAR(ag_bernstein_eval(n, b.data(), 0, 1, x), 0.0, 1e-12);
    }
}

TEST_F(BernsteinTest, PointOnSegmentAndBezierSpan)
{
    AG_SPLINE* line = spline_test::make(1, {2, 4}, {{0, 0}, {2, 2}});
    double P[2] = {1, 1}, t = 0;
    EXPECT_EQ(ag_line_pt_param(line, P, &t, 1e-9), 1);
    EXPECT_DOUBLE_EQ(t, 3.0);
    double off[2] = {1, 1.1};
    EXPECT_EQ(ag_line_pt_param(line, off, &t, 1e-3), 0);
    ag_bs_release(&line);

    AG_SPLINE* cubic = spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, -2}, {3, 0}});
    auto X = spline_test::point(cubic, 0.3);
    EXPECT_EQ(ag_bez_pt_param(cubic, X.data(), &t, 1e-18), 1);
    EXPECT_NEAR(t, 0.3, 1e-12);
    X[1] += 1e-3;
    EXPECT_EQ(ag_bez_pt_param(cubic, X.data(), &t, 1e-12), 0);
    ag_bs_release(&cubic);
}

}  // namespace
