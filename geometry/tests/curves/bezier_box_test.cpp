// Halving a Bezier segment and the box of a homogeneous segment whose
// weights change sign: the box must hold every point of the curve.
#include <cmath>
#include <vector>

#include "geometry/ag_spline.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using BezierBox = KernelTest;

// de Casteljau on m-coordinate points.
std::vector<double> eval(const std::vector<double>& pts, int m, int p, double t)
{
    // The triangle is worked in place on a copy. Row i is overwritten from rows i and i + 1 in
    // rising order, so row i + 1 still holds the previous round when it is read.
    std::vector<double> w = pts;
    for (int r = 1; r <= p; ++r)
        for (int i = 0; i <= p - r; ++i)
            for (int k = 0; k < m; ++k)
                w[i * m + k] = (1 - t) * w[i * m + k] + t * w[(i + 1) * m + k];
    // After p rounds the first row is the point at t. A weight is blended like any other
    // coordinate and not divided out, so rational callers divide by it themselves.
    return std::vector<double>(w.begin(), w.begin() + m);
}

TEST_F(BezierBox, HalvesReproduceTheCurve)
{
    const int p = 3, m = 3;  // planar, rational
    std::vector<double> pts = {0, 0, 1, 2, 4, 2, 6, -2, 0.5, 8, 1, 1};
    // Two halves of p + 1 points share the middle one: 2p + 1 = 7 rows for a cubic.
    std::vector<double> out((2 * p + 1) * m);
    ASSERT_EQ(ag_bez_halve(pts.data(), 2, 1, p, out.data()), 0);
    for (double s : {0.0, 0.3, 1.0}) {
        // Parameter s of a half is s / 2 or 0.5 + s / 2 of the whole: s = 0.3 compares the left
        // half with t = 0.15 and the right with t = 0.65.
        auto a = eval(pts, m, p, s / 2), b = eval(pts, m, p, 0.5 + s / 2);
        std::vector<double> left(out.begin(), out.begin() + (p + 1) * m);
        // Starts at row p, the shared point, which is also the last row of the left half.
        std::vector<double> right(out.begin() + p * m, out.end());
        auto l = eval(left, m, p, s), r = eval(right, m, p, s);
        for (int k = 0; k < m; ++k) {
            EXPECT_NEAR(l[k], a[k], 1e-14);
            EXPECT_NEAR(r[k], b[k], 1e-14);
        }
    }
    // Each bad argument has its own code: dimension, degree, input, then output.
    EXPECT_EQ(ag_bez_halve(pts.data(), 0, 1, p, out.data()), -1);
    EXPECT_EQ(ag_bez_halve(pts.data(), 2, 1, 0, out.data()), -2);
    EXPECT_EQ(ag_bez_halve(nullptr, 2, 1, p, out.data()), -3);
    EXPECT_EQ(ag_bez_halve(pts.data(), 2, 1, p, nullptr), -4);
}

// One segment of degree p, its p + 1 rows stored end to end. Empty pts asks the test to generate
// the rows.
struct Case {
    const char* name;
    int p;
    std::vector<double> pts;  // (w x, w y, w)
};

TEST_F(BezierBox, BoxHoldsTheCurveWhateverTheWeightSigns)
{
    // Control points divided by their weights do not bound the second case. They are (0, 0), (1,
    // 2) and (2, 0), yet at t = 1/2 the weight is 0.4 and w y is -0.2, so the curve reaches y =
    // -0.5.
    const Case cases[] = {
        {"positive weights", 2, {0, 0, 1, 1, 2, 1, 2, 0, 1}},
        {"negative middle weight", 2, {0, 0, 1, -0.2, -0.4, -0.2, 2, 0, 1}},
        {"all negative", 2, {0, 0, -1, -1, -2, -1, -2, 0, -1}},
        {"cubic with two sign changes", 3, {0, 0, 1, -0.3, 0.6, -0.3, 4, 4, 2, 3, 0, 1}},
        {"many coordinates need the heap", 6, {}},
    };
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.name);
        Case c = c0;
        int dim = 2;
        if (c.pts.empty()) {  // dim 10, degree 6: work and scratch box allocated
            dim = 10;
            for (int i = 0; i <= c.p; ++i) {
                // The negative weight stays small enough to avoid a pole: the sum is lowest at t =
                // 1/2, where it is 1 - 1.1 * 20/64, about 0.66.
                double w = i == 3 ? -0.1 : 1.0;
                for (int k = 0; k < dim; ++k)
                    c.pts.push_back(w * std::sin(i + 0.7 * k));
                c.pts.push_back(w);
            }
        }
        int m = dim + 1;
        std::vector<double> min(dim), max(dim);
        ASSERT_EQ(ag_bez_box_homog(dim, 1, c.p, c.pts.data(), min.data(), max.data()), 0);
        std::vector<double> lo(dim, 1e300), hi(dim, -1e300);
        for (int j = 0; j <= 400; ++j) {
            auto q = eval(c.pts, m, c.p, j / 400.0);
            for (int k = 0; k < dim; ++k) {
                double v = q[k] / q[dim];
                EXPECT_GE(v, min[k] - 1e-12);
                EXPECT_LE(v, max[k] + 1e-12);
                lo[k] = std::fmin(lo[k], v);
                hi[k] = std::fmax(hi[k], v);
            }
        }
        // not wildly loose either: ends of the curve are corners of the pieces
        for (int k = 0; k < dim; ++k)
            EXPECT_LT(max[k] - min[k], 4.0 * (hi[k] - lo[k]) + 1e-9);
    }
}

TEST_F(BezierBox, PolesAreRefused)
{
    double min[2], max[2];
    // The weight runs from 1 to -1, so it must cross zero somewhere between.
    double ends_differ[] = {0, 0, 1, 1, 1, 1, 2, 0, -1};
    EXPECT_EQ(ag_bez_box_homog(2, 1, 2, ends_differ, min, max), -1);
    // w(t) = (1 - t)^2 - 2 t (1 - t) + t^2 vanishes at 1/2 +- sqrt(3)/6
    double inner_pole[] = {0, 0, 1, -1, -1, -1, 2, 0, 1};
    EXPECT_EQ(ag_bez_box_homog(2, 1, 2, inner_pole, min, max), -1);
    EXPECT_GT(min[0], max[0]);  // marked empty
    // Not rational, so rows are plain (x, y) pairs. Both extremes checked below are end points of
    // the curve, hence the exact comparison.
    double plain[] = {0, 3, 1, -1, 2, 5};
    ASSERT_EQ(ag_bez_box_homog(2, 0, 2, plain, min, max), 0);
    EXPECT_EQ(min[0], 0.0);
    EXPECT_EQ(max[1], 5.0);
}

// A homogeneous spline (w x, w y, w) with a negative weight, one span and
// several: its box must hold the sampled curve.
TEST_F(BezierBox, SplineBoxWithNegativeWeightHoldsTheCurve)
{
    struct SplineCase {
        std::vector<double> knots;
        spline_test::Points cps;
    };
    // At degree 2 the knots number one more than the control points: four for one span, five for
    // two.
    const SplineCase cases[] = {
        {{0, 0, 1, 1}, {{0, 0, 1}, {-0.2, -0.4, -0.2}, {2, 0, 1}}},
        {{0, 0, 1, 2, 2}, {{0, 0, 1}, {-0.2, -0.4, -0.2}, {2, 0, 1}, {3, 3, 1}}},
        {{0, 0, 1, 2, 2}, {{0, 0, 1}, {2, 1, 1}, {-0.5, 0.2, -0.25}, {3, 3, 1}}},
    };
    for (const SplineCase& c : cases) {
        AG_SPLINE* bs = spline_test::make(2, c.knots, c.cps, true);
        ASSERT_NE(bs, nullptr);
        bs->rat = -1;  // rows are homogeneous
        // The rows are written again after the switch, so that Pw holds the listed homogeneous
        // values whatever make stored.
        int i = 0;
        for (AG_CNODE* q = bs->node0; q; q = q->next, ++i)
            ag_v_copy(c.cps[i].data(), q->Pw, 3);
        // The nodes were changed directly, so a box kept from before would describe the old
        // points. This has to precede the request.
        ag_bs_box_invalidate(bs);
        AG_BOX* box = ag_bs_box(bs);
        ASSERT_NE(box, nullptr);
        double t1 = c.knots.back();
        for (int j = 0; j <= 200; ++j) {
            auto p = spline_test::point(bs, t1 * j / 200.0);
            for (int k = 0; k < 2; ++k) {
                EXPECT_GE(p[k], box->min[k] - 1e-12);
                EXPECT_LE(p[k], box->max[k] + 1e-12);
            }
        }
        ag_bs_free((void**)&bs);
    }
}

TEST_F(BezierBox, SplineWithAPoleHasNoBox)
{
    AG_SPLINE* bs = spline_test::make(2, {0, 0, 1, 1}, {{0, 0, 1}, {1, 1, 1}, {2, 0, 1}}, true);
    ASSERT_NE(bs, nullptr);
    bs->rat = -1;
    // The other weights are 1, and such rows read the same in homogeneous form, so only this entry
    // needs writing.
    bs->node0->next->Pw[2] = -1.0;  // w(t) vanishes inside the span
    ag_bs_box_invalidate(bs);
    EXPECT_EQ(ag_bs_box(bs), nullptr);
    ag_bs_free((void**)&bs);
}

}  // namespace

namespace {

// Power coefficients are not points: a box over them would bound nothing.
TEST_F(BezierBox, PowerFormsHaveNoBox)
{
    for (int ctype : {AG_POWER, AG_POWER01, AG_POWER_STD}) {
        AG_SPLINE* bs = spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 0}});
        ASSERT_NE(bs, nullptr);
        ag_bs_bezier_to_power(bs);
        // Sets the tag by hand, so the same coefficients are tried under each of the three power
        // forms.
        bs->ctype = ctype;
        ag_bs_box_invalidate(bs);
        EXPECT_EQ(ag_bs_box(bs), nullptr) << ctype;
        ag_bs_free((void**)&bs);
    }
}

}  // namespace
