// Circles against circles and spans: the crossing points, planes that
// cross, a tangent touch found once, and a span lying on the circle.
#include <cmath>

#include "geometry/tests/curve_curve/intersect_helpers.h"
#include "geometry/tests/curve_curve/point_list_fixture.h"

using namespace intersect_test;

namespace {

// A full circle of four rational quarter arcs about c with in-plane axes u
// and v (so u x v is its normal).
AG_SPLINE* circle(std::vector<double> c, double r, std::vector<double> u, std::vector<double> v)
{
    const double w = std::sqrt(0.5);
    const double cu[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, cv[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    Points cps;
    for (int i = 0; i < 9; ++i) {
        std::vector<double> p(c.size() + 1);
        for (size_t k = 0; k < c.size(); ++k)
            p[k] = c[k] + r * (cu[i] * u[k] + cv[i] * v[k]);
        p[c.size()] = i % 2 ? w : 1;
        cps.push_back(p);
    }
    return spline_test::make(2, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, cps, true);
}

class CircleCasesTest : public PointListTest {
protected:
    std::vector<std::vector<double>> points() const
    {
        std::vector<std::vector<double>> out;
        for (AG_XCC_PT* p = list->pt0; p; p = p->next == list->pt0 ? nullptr : p->next)
            out.push_back({p->P[0], p->P[1], p->P[2]});
        return out;
    }
    // Every point lies on both splines at its parameters.
    void expect_on_both(AG_SPLINE* A, AG_SPLINE* B)
    {
        for (AG_XCC_PT* p = list->pt0; p; p = p->next == list->pt0 ? nullptr : p->next) {
            auto PA = spline_test::point(A, p->s), PB = spline_test::point(B, p->t);
            for (int k = 0; k < A->dim; ++k) {
                EXPECT_NEAR(PA[k], p->P[k], 1e-9);
                EXPECT_NEAR(PB[k], p->P[k], 1e-9);
            }
        }
    }
};

TEST_F(CircleCasesTest, UnitCirclesOneApartMeetTwice)
{
    for (double flip : {1.0, -1.0}) {
        AG_SPLINE* A = keep(circle({0, 0, 0}, 1, {1, 0, 0}, {0, 1, 0}));
        AG_SPLINE* B = keep(circle({1, 0, 0}, 1, {1, 0, 0}, {0, flip, 0}));
        int inc = -1;
        ASSERT_EQ(ag_x_circle_circle(A, B, list, &inc), 1);
        EXPECT_EQ(inc, 0);
        auto P = points();
        ASSERT_EQ(P.size(), 2u) << "normal sign " << flip;
        EXPECT_NEAR(P[0][0], 0.5, 1e-12);
        EXPECT_NEAR(P[1][0], 0.5, 1e-12);
        EXPECT_NEAR(std::fabs(P[0][1]), std::sqrt(0.75), 1e-12);
        EXPECT_NEAR(P[0][1], -P[1][1], 1e-12);
        EXPECT_EQ(P[0][2], 0.0);
        expect_on_both(A, B);
        ag_xcc_pt_ring_free(&list->pt0);
    }
}

TEST_F(CircleCasesTest, CirclesInCrossingPlanes)
{
    AG_SPLINE* A = keep(circle({0, 0, 0}, 1, {1, 0, 0}, {0, 1, 0}));
    AG_SPLINE* B = keep(circle({0, 0, 0}, 1, {0, 1, 0}, {0, 0, 1}));
    ASSERT_EQ(ag_x_circle_circle(A, B, list, nullptr), 1);
    auto P = points();
    ASSERT_EQ(P.size(), 2u);
    for (auto& p : P) {
        EXPECT_NEAR(p[0], 0, 1e-12);
        EXPECT_NEAR(std::fabs(p[1]), 1, 1e-12);
    }
    expect_on_both(A, B);
}

TEST_F(CircleCasesTest, ConcentricCoplanarCirclesAreRefused)
{
    AG_SPLINE* A = keep(circle({0, 0}, 1, {1, 0}, {0, 1}));
    AG_SPLINE* B = keep(circle({0, 0}, 2, {1, 0}, {0, 1}));
    EXPECT_EQ(ag_x_circle_circle(A, B, list, nullptr), 0);
    EXPECT_EQ(list->pt0, nullptr);
}

TEST_F(CircleCasesTest, TangentCirclesTouchOnce)
{
    AG_SPLINE* A = keep(circle({0, 0}, 1, {1, 0}, {0, 1}));
    AG_SPLINE* B = keep(circle({2, 0}, 1, {1, 0}, {0, 1}));
    ASSERT_EQ(ag_x_circle_circle(A, B, list, nullptr), 1);
    auto P = points();
    ASSERT_EQ(P.size(), 1u);
    EXPECT_NEAR(P[0][0], 1, 1e-12);
    EXPECT_NEAR(P[0][1], 0, 1e-12);
}

TEST_F(CircleCasesTest, SpanAgainstCircle)
{
    // A cubic span crossing the unit circle twice.
    AG_SPLINE* A = keep(spline_test::make(3, {0, 0, 0, 2, 2, 2}, {{-2, 0.2}, {-0.5, 0.5}, {0.5, -0.5}, {2, 0.3}}));
    AG_SPLINE* B = keep(circle({0, 0}, 1, {1, 0}, {0, 1}));
    int inc = -1;
    ASSERT_EQ(ag_x_bs_circle(A, B, list, 0, &inc), 1);
    EXPECT_EQ(inc, 0);
    EXPECT_EQ(points().size(), 2u);
    expect_on_both(A, B);
}

// A quarter arc of the circle lies on it: the two ends of the shared arc
// come back, the first opening the stretch, instead of "no points".
TEST_F(CircleCasesTest, ArcLyingOnTheCircleGivesTheOverlapEnds)
{
    const double w = std::sqrt(0.5);
    AG_SPLINE* A = keep(spline_test::make(2, {0, 0, 1, 1}, {{0, 1, 1}, {-1, 1, w}, {-1, 0, 1}}, true));
    AG_SPLINE* B = keep(circle({0, 0}, 1, {1, 0}, {0, 1}));
    double roots[8];
    EXPECT_EQ(ag_bez_sphere_roots(A, std::vector<double>{0, 0}.data(), 1.0, roots), -1);
    ASSERT_EQ(ag_x_bs_circle(A, B, list, 0, nullptr), 1);
    ASSERT_EQ(points().size(), 2u);
    EXPECT_EQ(list->pt0->s, 0.0);
    EXPECT_NEAR(list->pt0->t, 1.0, 1e-9);
    EXPECT_EQ(list->pt0->mark, 1);
    EXPECT_EQ(list->pt0->next->s, 1.0);
    EXPECT_NEAR(list->pt0->next->t, 2.0, 1e-9);
    EXPECT_EQ(list->pt0->next->mark, 0);
}

// The quarter arc's chord parallelogram reaches 1 - sqrt(1/2) beyond the
// chord x + y = 1; a segment short of it cannot meet the arc.
TEST_F(CircleCasesTest, ArcAndSegmentApartByTheirParallelogram)
{
    const double w = std::sqrt(0.5);
    AG_SPLINE* arc = keep(spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, w}, {0, 1, 1}}, true));
    struct Case {
        std::vector<double> a, b;
        int near;
    } cases[] = {
        {{0, 0}, {0.3, 0.3}, 0},        // inside the arc's box, short of the chord
        {{0.5, 0.5}, {1.5, 1.5}, 1},    // through the arc
        {{1.1, 0.25}, {1.3, 0.25}, 1},  // off the arc, yet inside the parallelogram
        {{1.2, 1.2}, {2, 1.2}, 0},      // beyond the parallelogram
        {{0.3, 0.3}, {0.3, 0.3}, 1},    // no length to test with
    };
    for (const Case& c : cases) {
        AG_SPLINE* line = keep(spline_test::make(1, {0, 1}, {c.a, c.b}));
        EXPECT_EQ(ag_arc_line_apart(arc, line, 1e-6), c.near) << c.a[0] << "," << c.a[1];
    }
    AG_SPLINE* line3 = keep(spline_test::make(1, {0, 1}, {{0, 0, 0}, {0.3, 0.3, 0}}));
    EXPECT_EQ(ag_arc_line_apart(arc, line3, 1e-6), 1) << "dimensions differ";
}

TEST_F(CircleCasesTest, CircleRefinePolishesACrossing)
{
    AG_SPLINE* A = keep(spline_test::make(3, {0, 0, 0, 2, 2, 2}, {{-2, 0.2}, {-0.5, 0.5}, {0.5, -0.5}, {2, 0.3}}));
    const double C[3] = {0, 0, 0}, N[3] = {0, 0, 1};
    double roots[8];
    AG_SPLINE* B = keep(circle({0, 0}, 1, {1, 0}, {0, 1}));
    ASSERT_EQ(ag_x_bs_circle(A, B, list, 0, nullptr), 1);
    ASSERT_EQ(points().size(), 2u);
    roots[0] = list->pt0->s;
    for (double off : {1e-3, -1e-3}) {
        double t = roots[0] + off;
        ag_bs_circle_refine(&t, A, C, 1.0, N, std::sqrt(2.220446049250313e-16), 6);
        auto P = spline_test::point(A, t);
        EXPECT_NEAR(std::hypot(P[0], P[1]), 1.0, 1e-12) << off;
    }
    // A start on the circle's axis has no slope to follow.
    AG_SPLINE* through = keep(spline_test::make(1, {0, 1}, {{-1, 0}, {1, 0}}));
    double t = 0.5;
    ag_bs_circle_refine(&t, through, C, 1.0, N, 1e-8, 6);
    EXPECT_EQ(t, 0.5);
}

TEST_F(CircleCasesTest, PointOnConicSpanIsJudgedOnBothSidesOfItsPlane)
{
    const double w = std::sqrt(0.5), x = 1e-6;
    AG_SPLINE* arc = keep(spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 0, 1}, {1, 1, 0, w}, {0, 1, 0, 1}}, true));
    const double s = std::sqrt(0.5);
    for (double off : {2 * x, -2 * x}) {
        double P[3] = {s, s, off}, t = -1;
        int err = -1;
        EXPECT_EQ(ag_conic_pt_param(arc, nullptr, P, &t, x, &err), 0) << "offset " << off;
        EXPECT_EQ(err, 0);
    }
    double on[3] = {s, s, 0.5 * x}, t = -1;
    EXPECT_EQ(ag_conic_pt_param(arc, nullptr, on, &t, x, nullptr), 1);
    EXPECT_NEAR(t, 0.5, 1e-9);
}

TEST_F(CircleCasesTest, PointParamsOnSplines)
{
    AG_SPLINE* B = keep(circle({0, 0}, 1, {1, 0}, {0, 1}));
    double t = -1;
    double end[2] = {1, 0};
    int err = -1;
    EXPECT_EQ(ag_bs_pt_param(B, end, &t, 1e-6, &err), 1);
    EXPECT_EQ(t, 0.0) << "the start point wins";
    double P[2] = {-std::sqrt(0.5), -std::sqrt(0.5)};
    EXPECT_EQ(ag_bs_pt_param(B, P, &t, 1e-6, &err), 1);
    EXPECT_NEAR(t, 2.5, 1e-9);
    double off[2] = {0, 0.5};
    EXPECT_EQ(ag_bs_pt_param(B, off, &t, 1e-6, &err), 0);
    AG_SPLINE* cubic = keep(spline_test::cubic());
    auto last = spline_test::point(cubic, 3.0);
    EXPECT_EQ(ag_bs_pt_param(cubic, last.data(), &t, 1e-9, &err), 1);
    EXPECT_EQ(t, 3.0);
}

}  // namespace

namespace {

using CirclePlaneTest = KernelTest;

TEST_F(CirclePlaneTest, CrossingTouchingAndParallelPlanes)
{
    const double c[3] = {1, 2, 3}, axis[3] = {0, 0, 1}, q[3] = {1, 2, 3};
    double pts[2][3];
    // A plane through the centre: two points a radius away, mirrored
    // about the shared line.
    const double n[3] = {1, 0, 0};
    ASSERT_EQ(ag_circle_pln_x(c, axis, 2, q, n, 1e-9, 1e-6, pts), 2);
    for (auto& p : pts) {
        EXPECT_NEAR(std::hypot(p[0] - c[0], p[1] - c[1]), 2, 1e-12);
        EXPECT_NEAR(p[0], 1, 1e-12);
        EXPECT_NEAR(p[2], 3, 1e-12);
    }
    EXPECT_NEAR(pts[0][1] + pts[1][1], 4, 1e-12);
    // Tangent within the band: one point.
    const double touch[3] = {3 + 5e-7, 2, 3};
    ASSERT_EQ(ag_circle_pln_x(c, axis, 2, touch, n, 1e-9, 1e-6, pts), 1);
    EXPECT_NEAR(pts[0][0], 3, 1e-12);
    const double beyond[3] = {3.1, 2, 3};
    EXPECT_EQ(ag_circle_pln_x(c, axis, 2, beyond, n, 1e-9, 1e-6, pts), 0);
    // Parallel to the circle's plane, even through it.
    EXPECT_EQ(ag_circle_pln_x(c, axis, 2, q, axis, 1e-9, 1e-6, pts), 0);
}

}  // namespace
