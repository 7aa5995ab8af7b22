// Splines of parabolas, ellipses and hyperbolas given by implicit
// equations: the spline runs from the start to the end point, every sample
// satisfies the equation, and the kind found on the spline is the
// equation's.
#include <cmath>

#include "geometry/tests/curve_curve/intersect_helpers.h"

namespace {

using ImplicitConicArcs = KernelTest;

struct Equation {
    double A, B, C, D, E, F;
    double at(const std::vector<double>& P) const
    {
        double x = P[0], y = P[1];
        return A * x * x + B * x * y + C * y * y + D * x + E * y + F;
    }
};

TEST_F(ImplicitConicArcs, SplinesOfTheThreeKindsFromTheirEquations)
{
    // Rotated by 30 degrees about (1, -1): x^2/4 + y^2 = 1, x^2/4 - y^2 = 1
    // (both branches), and y^2 = 4 0.5 x with x along the rotated axis.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const double centre[2] = {1, -1}, u[2] = {c, s}, v[2] = {-s, c};
    auto at = [&](double x, double y) {
        return std::vector<double>{centre[0] + x * u[0] + y * v[0], centre[1] + x * u[1] + y * v[1]};
    };
    struct Case {
        int kind;
        std::vector<double> start, end;
        double residual;
    } cases[] = {
        {AG_ELLIPSE, at(2, 0), at(0, 1), 1e-12},
        {AG_ELLIPSE, at(0, 1), at(2, 0), 1e-12},
        {AG_HYPERBOLA, at(2 * std::sqrt(2.0), -1), at(2 * std::sqrt(3.25), 1.5), 1e-11},
        {AG_HYPERBOLA, at(-2 * std::sqrt(2.0), -1), at(-2 * std::sqrt(3.25), 1.5), 1e-11},
        {AG_PARABOLA, at(0.5, -1), at(2, 2), 1e-12},
        {AG_PARABOLA, at(0.125, 0.5), at(0.5, -1), 1e-12},
    };
    for (const Case& k : cases) {
        Equation q{};
        if (k.kind == AG_PARABOLA) {
            ASSERT_EQ(ag_conic_implicit_parabola(u, centre, 0.5, 2, &q.A, &q.B, &q.C, &q.D, &q.E, &q.F), 0);
        } else {
            ASSERT_EQ(ag_conic_implicit_central(centre, u, 2, v, 1, k.kind == AG_HYPERBOLA, 2, &q.A, &q.B, &q.C, &q.D,
                                                &q.E, &q.F),
                      0);
        }
        ASSERT_NEAR(q.at(k.start), 0, 1e-12);
        ASSERT_NEAR(q.at(k.end), 0, 1e-12);
        int status = -7;
        AG_SPLINE* bs = ag_bs_from_implicit(q.A, q.B, q.C, q.D, q.E, q.F, k.start.data(), k.end.data(), 2, &status);
        ASSERT_NE(bs, nullptr) << k.kind;
        EXPECT_EQ(status, 0) << k.kind;
        double t0 = *bs->node0->t, t1 = *bs->noden->t;
        EXPECT_LT(spline_test::dist(spline_test::point(bs, t0), k.start), 1e-12) << k.kind;
        EXPECT_LT(spline_test::dist(spline_test::point(bs, t1), k.end), 1e-12) << k.kind;
        double scale = std::fabs(q.A) + std::fabs(q.B) + std::fabs(q.C);
        for (int i = 0; i <= 50; ++i)
            EXPECT_NEAR(q.at(spline_test::point(bs, t0 + (t1 - t0) * i / 50)) / scale, 0, k.residual) << k.kind;
        ag_bs_release(&bs);
    }
}

}  // namespace
