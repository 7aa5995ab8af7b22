// A spline against a conic span through the conic's implicit equation, the
// description records of the conic kinds and the parallelogram about an
// arc.
#include <cmath>

#include "geometry/tests/curve_curve/intersect_helpers.h"
#include "geometry/tests/curve_curve/point_list_fixture.h"

namespace {

const double kW = std::sqrt(0.5);

AG_SPLINE* quarter(double w) { return spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, w}, {0, 1, 1}}, true); }

class ConicCasesTest : public PointListTest {};

TEST_F(ConicCasesTest, DescriptionCarriesTheKindAndItsData)
{
    struct Case {
        double w;
        int type;
    } cases[] = {{kW, AG_CIRCLE}, {0.5, AG_ELLIPSE}, {1.0, AG_PARABOLA}, {2.0, AG_HYPERBOLA}};
    for (const Case& c : cases) {
        AG_SPLINE* bs = keep(quarter(c.w));
        AG_CONIC_DESC desc = {};
        int err = -1;
        EXPECT_EQ(ag_bs_conic_desc(bs, &desc, &err), c.type) << c.w;
        EXPECT_EQ(desc.type, c.type);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(desc.conic.bs, bs);
        EXPECT_EQ(desc.conic.node, bs->node);
        EXPECT_EQ(desc.conic.dim, 2);
        EXPECT_EQ(std::fabs(desc.conic.normal[2]), 1.0);
    }
    AG_CONIC_DESC desc = {};
    ag_bs_conic_desc(splines[0], &desc, nullptr);
    EXPECT_NEAR(desc.conic.kind.circle.radius, 1, 1e-12);
    EXPECT_NEAR(desc.conic.kind.circle.centre[0], 0, 1e-12);
    AG_SPLINE* parabola = keep(spline_test::make(2, {0, 0, 1, 1}, {{-1, 1}, {0, -1}, {1, 1}}));
    ASSERT_EQ(ag_bs_conic_desc(parabola, &desc, nullptr), AG_PARABOLA);
    EXPECT_NEAR(desc.conic.kind.parabola.focus[1], 0.25, 1e-12);
    EXPECT_NEAR(desc.conic.kind.parabola.vertex[1], 0, 1e-12);

    // A line is only named; a flat span and a missing output describe nothing.
    AG_SPLINE* line = keep(spline_test::make(1, {0, 1}, {{0, 0}, {1, 1}}));
    EXPECT_EQ(ag_bs_conic_desc(line, &desc, nullptr), AG_LINE);
    AG_SPLINE* flat = keep(spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(ag_bs_conic_desc(flat, &desc, nullptr), 0);
    EXPECT_EQ(ag_conic_circle_desc(splines[0], nullptr, nullptr), 0);
    EXPECT_EQ(ag_conic_ellipse_desc(splines[0], nullptr, &desc.conic, nullptr), 0) << "a circle is no ellipse";
}

TEST_F(ConicCasesTest, ChordParallelogramOfAQuarterCircle)
{
    double start[3], chord[3], mid[3], len = 0, height = 0, normal[3];
    ASSERT_EQ(ag_bs_arc_chord_data(keep(quarter(kW)), start, chord, mid, &len, &height, normal), 1);
    EXPECT_EQ(start[0], 1);
    EXPECT_EQ(start[1], 0);
    EXPECT_NEAR(len, std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(chord[0], -kW, 1e-15);
    EXPECT_NEAR(chord[1], kW, 1e-15);
    EXPECT_NEAR(mid[0], kW, 1e-15);
    EXPECT_NEAR(mid[1], kW, 1e-15);
    EXPECT_NEAR(height, 1 - kW, 1e-15) << "the sagitta of a 90 degree arc";
    EXPECT_EQ(normal[2], 1.0);
    // A middle point on the chord leaves no height to span.
    AG_SPLINE* flat = keep(spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(ag_bs_arc_chord_data(flat, start, chord, mid, &len, &height, normal), 0);
}

// The diagonal y = x meets the ellipse quarter (middle weight 0.5) at
// (2/3, 2/3); a quadratic along it goes through the implicit equation, a
// 3D quadratic through the conic's plane.
TEST_F(ConicCasesTest, SplineMeetsConicSpan)
{
    AG_SPLINE* B2 = keep(quarter(0.5));
    AG_SPLINE* A2 = keep(spline_test::make(2, {0, 0, 3, 3}, {{0, 0}, {0.5, 0.5}, {1, 1}}));
    AG_SPLINE* B3 = keep(spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 0, 1}, {1, 1, 0, 0.5}, {0, 1, 0, 1}}, true));
    const double c = 2.0 / 3;
    AG_SPLINE* A3 =
        keep(spline_test::make(2, {0, 0, 1, 1}, {{c + 0.2, c + 0.3, -1}, {c, c - 0.3, 0}, {c - 0.2, c + 0.3, 1}}));
    struct Case {
        AG_SPLINE *A, *B;
        double s;
    } cases[] = {{A2, B2, 2.0}, {A3, B3, 0.5}};
    for (const Case& k : cases) {
        for (int swap : {0, 1}) {
            int inc = -1;
            ASSERT_EQ(ag_x_bs_conic(k.A, k.B, list, swap, &inc), 1);
            EXPECT_EQ(inc, 0);
            ASSERT_EQ(count(), 1) << "dim " << k.A->dim << " swap " << swap;
            AG_XCC_PT* p = list->pt0;
            double s = swap ? p->t : p->s, t = swap ? p->s : p->t;
            EXPECT_NEAR(s, k.s, 1e-9);
            EXPECT_NEAR(t, 0.5, 1e-9);
            EXPECT_NEAR(p->P[0], c, 1e-9);
            EXPECT_NEAR(p->P[1], c, 1e-9);
            auto PB = spline_test::point(k.B, t);
            EXPECT_NEAR(PB[0], c, 1e-9);
            ag_xcc_pt_ring_free(&list->pt0);
        }
    }
}

TEST_F(ConicCasesTest, CasesTheConicFormCannotTake)
{
    AG_SPLINE* B = keep(quarter(0.5));
    // A span lying on the conic makes the polynomial vanish: "not handled",
    // so that the general search reports the shared stretch.
    EXPECT_EQ(ag_x_bs_conic(keep(quarter(0.5)), B, list, 0, nullptr), 0);
    AG_SPLINE* A = keep(spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {0.5, 0.6}, {1, 1}}));
    AG_SPLINE* line = keep(spline_test::make(1, {0, 1}, {{0, 0}, {1, 1}}));
    EXPECT_EQ(ag_x_bs_conic(A, line, list, 0, nullptr), 0) << "B must be curved";
    AG_SPLINE* far = keep(spline_test::make(2, {0, 0, 1, 1}, {{5, 5}, {6, 7}, {7, 5}}));
    EXPECT_EQ(ag_x_bs_conic(far, B, list, 0, nullptr), 0) << "boxes apart";
    AG_SPLINE* B3 = keep(spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 0, 1}, {1, 1, 0, 0.5}, {0, 1, 0, 1}}, true));
    EXPECT_EQ(ag_x_bs_conic(A, B3, list, 0, nullptr), 0) << "dimensions differ";
    EXPECT_EQ(list->pt0, nullptr);
    // A straight A goes the line's way and still finds the point.
    ASSERT_EQ(ag_x_bs_conic(line, B, list, 0, nullptr), 1);
    EXPECT_EQ(count(), 1);
}

// x(r) = 2 r^2 / W(r) over [0, 1] mapped onto the knots [1, 3]: where it
// crosses the plane x = 0.5.
TEST_F(ConicCasesTest, PowerFormSpanAgainstPlane)
{
    const double q[2] = {0.5, 0}, n[2] = {1, 0};
    struct Case {
        bool rational;
        double w1, w2;
    } cases[] = {{false, 0, 0}, {true, 0.5, 0.5}};
    for (const Case& c : cases) {
        spline_test::Points cps = {{0, 0}, {0, 1}, {2, 0}};
        if (c.rational) {
            cps[0].push_back(1);
            cps[1].push_back(c.w1);
            cps[2].push_back(c.w2);
        }
        AG_SPLINE* bs = keep(spline_test::make(2, {1, 1, 3, 3}, cps, c.rational));
        double roots[4];
        ASSERT_EQ(ag_power_plane_params(bs, q, n, roots), 1);
        double r = (roots[0] - 1) / 2, W = 1 + c.w1 * r + c.w2 * r * r;
        EXPECT_NEAR(2 * r * r / W, 0.5, 1e-12) << "rational " << c.rational;
    }
}

// A parabola-shaped span resting on the quarter circle at 45 degrees: the
// double root gives one point, not two close ones.
TEST_F(ConicCasesTest, TangentTouchIsFoundOnce)
{
    const double r = std::sqrt(0.5), k = 0.3;
    AG_SPLINE* B = keep(quarter(kW));
    // Along the tangent x + y = sqrt 2, bending away from the circle.
    AG_SPLINE* A = keep(spline_test::make(
        2, {0, 0, 1, 1}, {{r - 0.5 + k, r + 0.5 + k}, {r - 2 * k * 0.5, r - 2 * k * 0.5}, {r + 0.5 + k, r - 0.5 + k}}));
    auto mid = spline_test::point(A, 0.5);
    ASSERT_NEAR(mid[0], r, 1e-15);
    ASSERT_NEAR(mid[1], r, 1e-15);
    ASSERT_EQ(ag_x_bs_conic(A, B, list, 0, nullptr), 1);
    ASSERT_EQ(count(), 1);
    EXPECT_NEAR(list->pt0->s, 0.5, 1e-6);
    EXPECT_NEAR(list->pt0->t, 0.5, 1e-6);
}

}  // namespace
