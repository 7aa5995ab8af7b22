// Conics of quadratic spans and of implicit equations: the kind and the
// geometric data of known cases.
#include <cmath>

#include "geometry/tests/curve_curve/intersect_helpers.h"

namespace {

using ConicTest = KernelTest;

// Builds one rational quadratic span from (1,0) to (0,1) with its middle control point at the
// corner (1,1). The end weights stay 1, so w alone decides the kind of conic. The caller owns the
// spline and must release it.
AG_SPLINE* quarter(double w) { return spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, w}, {0, 1, 1}}, true); }

// With end weights of 1, a middle weight below 1 gives an ellipse, exactly 1 a parabola and above
// 1 a hyperbola. The legs here are equal and meet at a right angle, so w = cos 45° = sqrt(0.5) is
// the one ellipse that is a circle.
TEST_F(ConicTest, KindFollowsTheMiddleWeight)
{
    struct Case {
        double w;
        int type;
    } cases[] = {{std::sqrt(0.5), AG_CIRCLE}, {0.5, AG_ELLIPSE}, {1.0, AG_PARABOLA}, {2.0, AG_HYPERBOLA}};
    for (const Case& c : cases) {
        AG_SPLINE* bs = quarter(c.w);
        EXPECT_EQ(ag_bs_conic_type(bs), c.type) << "weight " << c.w;
        ag_bs_release(&bs);
    }
    // A degree 1 span is reported as a line, and the circle query must then refuse the data
    // already computed for it.
    AG_SPLINE* line = spline_test::make(1, {0, 1}, {{0, 0}, {1, 1}});
    AG_CONIC_DATA cd = {};
    EXPECT_EQ(ag_bs_conic_data(line, &cd), AG_LINE);
    double centre[3], r, n[3];
    EXPECT_EQ(ag_conic_circle(line, &cd, centre, &r, n), 0);
    ag_bs_release(&line);
    // Collinear control points on a degree 2 span give kind 0, not AG_LINE, although the shape is
    // straight.
    AG_SPLINE* flat = spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(ag_bs_conic_type(flat), 0);
    ag_bs_release(&flat);
}

TEST_F(ConicTest, QuarterCircleHasUnitRadiusAboutTheOrigin)
{
    AG_SPLINE* bs = quarter(std::sqrt(0.5));
    double centre[3], r = 0, n[3];
    ASSERT_EQ(ag_conic_circle(bs, nullptr, centre, &r, n), 1);
    EXPECT_NEAR(centre[0], 0, 1e-12);
    EXPECT_NEAR(centre[1], 0, 1e-12);
    EXPECT_NEAR(r, 1, 1e-12);
    // The normal may point either way along z, so its sign is left open.
    EXPECT_EQ(std::fabs(n[2]), 1.0);
    ag_bs_release(&bs);
}

TEST_F(ConicTest, ParabolaVertexAndFocus)
{
    // These control points give x = 2t - 1 and y = (2t - 1)^2, which is y = x^2: vertex at the
    // origin, focus a quarter above it.
    AG_SPLINE* bs = spline_test::make(2, {0, 0, 1, 1}, {{-1, 1}, {0, -1}, {1, 1}});
    double focus[3], vertex[3], n[3];
    // Starting at -1 shows that the call itself writes the 0 checked below.
    int err = -1;
    ASSERT_EQ(ag_conic_parabola(bs, nullptr, focus, vertex, n, &err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(vertex[0], 0, 1e-12);
    EXPECT_NEAR(vertex[1], 0, 1e-12);
    EXPECT_NEAR(focus[0], 0, 1e-12);
    EXPECT_NEAR(focus[1], 0.25, 1e-12);
    ag_bs_release(&bs);
}

// The ellipse and hyperbola data lie where the span's own points say:
// every span point keeps the focal-distance sum (difference) of 2a.
TEST_F(ConicTest, EllipseAndHyperbolaFociAgreeWithTheSpan)
{
    // Weight 0.5 gives x^2 + xy + y^2 - x - y = 0, centred at (1/3, 1/3), with semi-axes sqrt(2/3)
    // and sqrt(2)/3. The major axis therefore runs across the span, along (1,-1).
    AG_SPLINE* e = quarter(0.5);
    double centre[3], f1[3], f2[3], maj[3], min[3], A = 0, B = 0, n[3];
    int err = -1;
    ASSERT_EQ(ag_conic_ellipse(e, nullptr, centre, f1, f2, maj, min, &A, &B, n, &err), 1);
    EXPECT_GE(A, B);
    for (double t : {0.0, 0.3, 0.7, 1.0}) {
        auto P = spline_test::point(e, t);
        double s = std::hypot(P[0] - f1[0], P[1] - f1[1]) + std::hypot(P[0] - f2[0], P[1] - f2[1]);
        EXPECT_NEAR(s, 2 * A, 1e-9) << t;
    }
    ag_bs_release(&e);

    AG_SPLINE* h = quarter(2.0);
    double focus[3], vertex[3], a = 0, plus[3], minus[3];
    ASSERT_EQ(ag_conic_hyperbola(h, nullptr, centre, focus, vertex, &a, plus, minus, n, &err), 1);
    // The other focus mirrors the first through the centre.
    double other[2] = {2 * centre[0] - focus[0], 2 * centre[1] - focus[1]};
    for (double t : {0.0, 0.4, 1.0}) {
        auto P = spline_test::point(h, t);
        // The sign of the difference depends on which branch the span lies on, so its magnitude is
        // compared.
        double d = std::hypot(P[0] - other[0], P[1] - other[1]) - std::hypot(P[0] - focus[0], P[1] - focus[1]);
        EXPECT_NEAR(std::fabs(d), 2 * a, 1e-9) << t;
    }
    ag_bs_release(&h);
}

TEST_F(ConicTest, ImplicitEquationsReduce)
{
    double P[2], X[2], Y[2], s1 = 0, s2 = 0;
    EXPECT_EQ(ag_conic_from_implicit(1, 0, 1, 0, 0, -1, 2, P, X, &s1, Y, &s2), AG_CIRCLE);
    EXPECT_NEAR(P[0], 0, 1e-15);
    EXPECT_NEAR(P[1], 0, 1e-15);
    EXPECT_DOUBLE_EQ(s1, 1.0);
    // x^2 + y^2 + 1 = 0 has no real points, which is answered with kind 0.
    EXPECT_EQ(ag_conic_from_implicit(1, 0, 1, 0, 0, 1, 2, P, X, &s1, Y, &s2), 0);
    // 2y^2 + 3x + 5y + 7 = 0 becomes (y + 1.25)^2 = -1.5 (x + 1.29167). The vertex is (-1.29167,
    // -1.25) and the focal distance, returned in s1, is 1.5 / 4 = 0.375. The x check is looser
    // because its expected value is rounded to four decimals.
    EXPECT_EQ(ag_conic_from_implicit(0, 0, 2, 3, 5, 7, 2, P, X, &s1, Y, &s2), AG_PARABOLA);
    EXPECT_NEAR(P[0], -1.2917, 5e-5);
    EXPECT_NEAR(P[1], -1.25, 1e-12);
    EXPECT_DOUBLE_EQ(s1, 0.375);
    // For a line, P is a point on it and X its direction; 3x + 7 = 0 is vertical, hence (0, 1).
    EXPECT_EQ(ag_conic_from_implicit(0, 0, 0, 3, 0, 7, 2, P, X, &s1, Y, &s2), AG_LINE);
    EXPECT_NEAR(P[0], -7.0 / 3.0, 1e-15);
    EXPECT_EQ(X[0], 0);
    EXPECT_EQ(X[1], 1);
    // x^2/4 + y^2 = 1 turned by 30 degrees: an ellipse with semi-axes 2 and 1.
    double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    double A = c * c / 4 + s * s, B = 2 * c * s * (1.0 / 4 - 1), C = s * s / 4 + c * c;
    EXPECT_EQ(ag_conic_from_implicit(A, B, C, 0, 0, -1, 2, P, X, &s1, Y, &s2), AG_ELLIPSE);
    EXPECT_NEAR(s1, 2, 1e-12);
    EXPECT_NEAR(s2, 1, 1e-12);
    EXPECT_NEAR(std::fabs(X[0] * c + X[1] * s), 1, 1e-12) << "the major axis runs at 30 degrees";
}

// Holds the six coefficients and evaluates the polynomial, which is zero on the conic. B
// multiplies xy in full, not halved.
struct Implicit {
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
    double at(double x, double y) const { return A * x * x + B * x * y + C * y * y + D * x + E * y + F; }
};

// Coefficients from the geometric form reduce back to it, and the
// conic's own points satisfy them.
TEST_F(ConicTest, CentralConicCoefficientsRoundTrip)
{
    // u is a unit axis at 0.5 radians and v is u turned a quarter turn, so the two are exactly
    // perpendicular.
    const double c[2] = {1, 2}, u[2] = {std::cos(0.5), std::sin(0.5)}, v[2] = {-u[1], u[0]};
    for (int hyperbola : {0, 1}) {
        Implicit q;
        ASSERT_EQ(ag_conic_implicit_central(c, u, 2, v, 1, hyperbola, 2, &q.A, &q.B, &q.C, &q.D, &q.E, &q.F), 0);
        for (double th : {-1.0, 0.0, 0.7, 2.5}) {
            // Coordinates along u and v for semi-axes 2 and 1; th = 0 gives the vertex (2, 0) in
            // both cases. For the hyperbola, cosh keeps the samples on the branch towards +u.
            double x = hyperbola ? 2 * std::cosh(th) : 2 * std::cos(th), y = hyperbola ? std::sinh(th) : std::sin(th);
            EXPECT_NEAR(q.at(c[0] + x * u[0] + y * v[0], c[1] + x * u[1] + y * v[1]), 0, 1e-12) << th;
        }
        double P[2], X[2], Y[2], s1 = 0, s2 = 0;
        EXPECT_EQ(ag_conic_from_implicit(q.A, q.B, q.C, q.D, q.E, q.F, 2, P, X, &s1, Y, &s2),
                  hyperbola ? AG_HYPERBOLA : AG_ELLIPSE);
        EXPECT_NEAR(P[0], 1, 1e-12);
        EXPECT_NEAR(P[1], 2, 1e-12);
        EXPECT_NEAR(s1, 2, 1e-12);
        EXPECT_NEAR(s2, 1, 1e-12);
        EXPECT_NEAR(std::fabs(X[0] * u[0] + X[1] * u[1]), 1, 1e-12);
    }
    // Axes a degree from perpendicular: refused, outputs untouched.
    const double w[2] = {-std::sin(0.5 + M_PI / 180), std::cos(0.5 + M_PI / 180)};
    Implicit q;
    // A marker value: both failing calls below return 1, and only A tells whether the outputs were
    // left alone or cleared.
    q.A = 42;
    EXPECT_EQ(ag_conic_implicit_central(c, u, 2, w, 1, 0, 2, &q.A, &q.B, &q.C, &q.D, &q.E, &q.F), 1);
    EXPECT_EQ(q.A, 42);
    // A vanishing semi-axis clears them.
    EXPECT_EQ(ag_conic_implicit_central(c, u, 0, v, 1, 0, 2, &q.A, &q.B, &q.C, &q.D, &q.E, &q.F), 1);
    EXPECT_EQ(q.A, 0);
}

TEST_F(ConicTest, ParabolaCoefficientsRoundTrip)
{
    // The axis w is deliberately not of unit length. W is w / 5 and N is W turned a quarter turn,
    // so the sampled points also check that the length of w does not change the result.
    const double w[2] = {3, 4}, V[2] = {1, -1}, W[2] = {0.6, 0.8}, N[2] = {-0.8, 0.6};
    Implicit q;
    // Focal distance 0.25 makes 4f = 1, so a point t along N lies t^2 along W from the vertex, as
    // sampled below.
    ASSERT_EQ(ag_conic_implicit_parabola(w, V, 0.25, 2, &q.A, &q.B, &q.C, &q.D, &q.E, &q.F), 0);
    for (double t : {-2.0, 0.0, 0.5, 3.0})
        EXPECT_NEAR(q.at(V[0] + t * t * W[0] + t * N[0], V[1] + t * t * W[1] + t * N[1]), 0, 1e-12) << t;
    double P[2], X[2], Y[2], s1 = 0, s2 = 0;
    ASSERT_EQ(ag_conic_from_implicit(q.A, q.B, q.C, q.D, q.E, q.F, 2, P, X, &s1, Y, &s2), AG_PARABOLA);
    EXPECT_NEAR(P[0], 1, 1e-12);
    EXPECT_NEAR(P[1], -1, 1e-12);
    EXPECT_NEAR(s1, 0.25, 1e-12);
    // No focal distance: the axis line through the vertex.
    EXPECT_EQ(ag_conic_implicit_parabola(w, V, 0, 2, &q.A, &q.B, &q.C, &q.D, &q.E, &q.F), 2);
    // Five times w from the vertex is (16, 19), which must lie on the axis line.
    EXPECT_NEAR(q.at(1 + 3 * 5.0, -1 + 4 * 5.0), 0, 1e-12);
    EXPECT_EQ(q.A, 0);
}

TEST_F(ConicTest, SplineBetweenTwoPointsOfAnImplicitConic)
{
    // The unit circle counter-clockwise from the start: a quarter one way,
    // three quarters the other.
    struct Case {
        // The point through tells the two arcs apart: going clockwise from (0,1) to (1,0) would
        // match both ends but miss (-1,0).
        double start[2], end[2], through[2];
    } arcs[] = {{{1, 0}, {0, 1}, {std::sqrt(0.5), std::sqrt(0.5)}}, {{0, 1}, {1, 0}, {-1, 0}}};
    for (const Case& c : arcs) {
        int status = -1;
        AG_SPLINE* bs = ag_bs_from_implicit(1, 0, 1, 0, 0, -1, c.start, c.end, 2, &status);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(status, 0);
        auto P0 = spline_test::point(bs, *bs->node0->t), P1 = spline_test::point(bs, *bs->noden->t);
        EXPECT_NEAR(P0[0], c.start[0], 1e-12);
        EXPECT_NEAR(P0[1], c.start[1], 1e-12);
        EXPECT_NEAR(P1[0], c.end[0], 1e-12);
        EXPECT_NEAR(P1[1], c.end[1], 1e-12);
        double t = 0;
        int err = 0;
        EXPECT_EQ(ag_bs_pt_param(bs, c.through, &t, 1e-9, &err), 1);
        ag_bs_release(&bs);
    }
    // 3x + 7 = 0: the points are taken to the line x = -7/3.
    const double a[2] = {0, 0}, b[2] = {1, 5};
    int status = -1;
    AG_SPLINE* line = ag_bs_from_implicit(0, 0, 0, 3, 0, 7, a, b, 2, &status);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(status, 0);
    auto L1 = spline_test::point(line, *line->noden->t);
    EXPECT_NEAR(L1[0], -7.0 / 3, 1e-12);
    EXPECT_NEAR(L1[1], 5, 1e-12);
    ag_bs_release(&line);
    EXPECT_EQ(ag_bs_from_implicit(1, 0, 1, 0, 0, 1, a, b, 2, &status), nullptr) << "no real points";
}

}  // namespace
