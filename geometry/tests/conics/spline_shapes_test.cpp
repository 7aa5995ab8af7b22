// Lines, polylines, arcs and circles as splines: knots, control points,
// piece counts, exactness of the circles and the refusals.
#include <cmath>
#include <vector>

#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using spline_test::domain;
using spline_test::knot_values;
using spline_test::point;

// Although this class and the helpers are in the unnamed namespace, the test after its closing
// brace can still use them, because they stay visible for the rest of the source file.
class SplineShapes : public KernelTest {};

int count_cvs(const AG_SPLINE* bs)
{
    // The walk ends at a null next, so the chain must not be a ring, even for a closed spline
    // whose first and last points are equal.
    int n = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        ++n;
    return n;
}

std::vector<double> cv(const AG_SPLINE* bs, int i)
{
    // i counts from 0 and is not checked against the chain, so it must be below count_cvs. A
    // rational spline yields one value more than its dimension: in 3D the weight is at index 3.
    AG_CNODE* q = bs->node0;
    while (i-- > 0)
        q = q->next;
    return std::vector<double>(q->Pw, q->Pw + bs->dim + (bs->rat ? 1 : 0));
}

double dist3(const std::vector<double>& p, const double* c, int dim)
{
    // The sum runs over dim coordinates, not a fixed three. Extra entries in p are ignored, but p
    // and c must each hold at least dim values.
    double d = 0;
    for (int i = 0; i < dim; ++i)
        d += (p[i] - c[i]) * (p[i] - c[i]);
    return std::sqrt(d);
}

// Largest relative radius error over n + 1 points of the whole domain.
double radius_error(AG_SPLINE* bs, const double* c, double r, int n)
{
    // Both ends of the domain are sampled, at i = 0 and i = n. The error is divided by r, so one
    // bound such as 1e-14 serves circles of any size, and r and n must not be 0.
    auto d = domain(bs);
    double worst = 0;
    for (int i = 0; i <= n; ++i)
        worst = std::max(worst, std::fabs(dist3(point(bs, d[0] + (d[1] - d[0]) * i / n), c, bs->dim) - r) / r);
    return worst;
}

TEST_F(SplineShapes, LineKnotsAreZeroAndTheLength)
{
    // The offset is (3, 4, 0), of length exactly 5, so the knots can be compared without a
    // tolerance.
    double p[3] = {1, 2, 3}, q[3] = {4, 6, 3};
    AG_SPLINE* bs = ag_bs_line(p, q, 3);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->ctype, AG_LINE);
    EXPECT_EQ(bs->degree, 1);
    EXPECT_EQ(bs->spans, 1);
    EXPECT_EQ(bs->form, 0);
    EXPECT_EQ(bs->box, nullptr);
    EXPECT_EQ(knot_values(bs), (std::vector<double>{0, 5}));
    EXPECT_EQ(cv(bs, 1), (std::vector<double>{4, 6, 3}));
    ag_bs_free((void**)&bs);
}

TEST_F(SplineShapes, ShortLineIsRefusedButGivenParametersIsMade)
{
    // A length of 1e-7 is too short to serve as a knot interval. ag_bs_line_params takes its knots
    // 2 and 3 from the caller and accepts the same points, while the curve version with the same
    // arguments refuses them.
    double p[2] = {0, 0}, q[2] = {1e-7, 0};
    EXPECT_EQ(ag_bs_line(p, q, 2), nullptr);
    AG_SPLINE* bs = ag_bs_line_params(2, 3, p, q, 2);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(knot_values(bs), (std::vector<double>{2, 3}));
    ag_bs_free((void**)&bs);
    EXPECT_EQ(ag_crv_line_params(2, 3, p, q, 2), nullptr);
    double far[2] = {0, 2};
    AG_CURVE* crv = ag_crv_line(p, far, 2);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->nbs, 1);
    ag_crv_free((void**)&crv);
}

TEST_F(SplineShapes, PolylineKnotsAreChordLengths)
{
    // Each knot is the length run so far: the first chord is 5 and the second 1, which gives 0, 5,
    // 6. Two points are marked as a line and three are not. In the refused rows ctype is a filler.
    struct Case {
        std::vector<double> pts;
        int ctype;
        std::vector<double> knots;  // empty: refused
    } cases[] = {
        {{0, 0, 3, 4}, AG_LINE, {0, 5}},
        {{0, 0, 3, 4, 3, 5}, AG_NOTHING_SPECIAL, {0, 5, 6}},
        {{0, 0, 3, 4, 3, 4 + 1e-7}, 0, {}},  // consecutive points that coincide
        {{0, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        // pts holds x and y in turn, so six numbers make three points.
        AG_SPLINE* bs = ag_bs_polyline_pts((int)c.pts.size() / 2, c.pts.data(), 2);
        if (c.knots.empty()) {
            EXPECT_EQ(bs, nullptr);
            continue;
        }
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(bs->ctype, c.ctype);
        EXPECT_EQ(bs->spans, (int)c.knots.size() - 1);
        EXPECT_EQ(knot_values(bs), c.knots);
        ag_bs_free((void**)&bs);
    }
    EXPECT_EQ(ag_bs_polyline_pts(2, nullptr, 2), nullptr);
}

TEST_F(SplineShapes, PolylineOfAControlPointListMatchesItsPoints)
{
    AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, 0, 2);
    ASSERT_NE(list, nullptr);
    const double pts[] = {0, 0, 3, 4, 3, 5};
    // These are the points of the array test above, so the list version must arrive at the same
    // knots 0, 5, 6.
    for (int i = 0; i < 3; ++i)
        ag_cp_append_pt(list, pts + 2 * i, 2);
    AG_SPLINE* bs = ag_bs_polyline(list);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(knot_values(bs), (std::vector<double>{0, 5, 6}));
    EXPECT_EQ(bs->ctype, AG_NOTHING_SPECIAL);
    ag_bs_free((void**)&bs);
    AG_CURVE* crv = ag_crv_polyline(list);
    EXPECT_NE(crv, nullptr);
    ag_free((void**)&crv);
    // A count beyond the chain's points, and no list, make nothing.
    list->n = 4;
    EXPECT_EQ(ag_bs_polyline(list), nullptr);
    // The true count goes back before the list is freed at the end of the test.
    list->n = 3;
    EXPECT_EQ(ag_bs_polyline(nullptr), nullptr);
    EXPECT_EQ(ag_crv_polyline(nullptr), nullptr);
    ag_free((void**)&list);
}

// Arcs about the origin from (0, 1) clockwise about +z through `sweep`.
TEST_F(SplineShapes, ArcAboutCentreUsesOnePieceUpToAQuarter)
{
    // The number of pieces is the sweep divided by 90 degrees and rounded up. The exact multiples
    // 90, 180 and 270 are the delicate rows, since a rounding error in the sweep must not add a
    // piece.
    struct Case {
        double sweep_deg;
        int pieces;
    } cases[] = {{30, 1}, {90, 1}, {120, 2}, {180, 2}, {240, 3}, {270, 3}, {300, 4}, {350, 4}};
    double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, a[3] = {0, 1, 0};
    for (const Case& k : cases) {
        double s = k.sweep_deg * AG_PI / 180;
        // The end point is (0, 1) turned clockwise by s: at 90 degrees it is (1, 0).
        double b[3] = {std::sin(s), std::cos(s), 0};
        int status = -1;
        AG_SPLINE* bs = ag_bs_arc_center(a, b, c, n, 1.0, 3, &status);
        ASSERT_NE(bs, nullptr) << k.sweep_deg;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(bs->ctype, AG_CIRCLE);
        EXPECT_EQ(bs->rat, 1);
        // Pieces of degree 2 share their end points, so k pieces have 2k + 1 control points, and
        // spans is that number less the degree. Intervals of no length between doubled knots are
        // counted too: 4 pieces give 7.
        EXPECT_EQ(bs->spans, 2 * k.pieces - 1) << k.sweep_deg;
        EXPECT_LE(radius_error(bs, c, 1.0, 10000), 1e-14) << k.sweep_deg;
        // The middle weights are the cosines of half a piece's sweep.
        for (int j = 0; j < k.pieces; ++j)
            EXPECT_NEAR(cv(bs, 2 * j + 1)[3], std::cos(s / k.pieces / 2), 1e-15) << k.sweep_deg;
        // The start and end points fit both ways round the circle. Run the other way, the middle
        // would have x = -sin(s / 2), so the sign of this one coordinate settles the direction.
        auto mid = point(bs, (domain(bs)[0] + domain(bs)[1]) / 2);
        EXPECT_NEAR(mid[0], std::sin(s / 2), 1e-3) << "runs clockwise about the normal";
        ag_bs_free((void**)&bs);
    }
}

TEST_F(SplineShapes, ArcKnotsAreShoulderLengthEstimates)
{
    // The arc is a quarter of radius 2 about (1, 1), from the top clockwise to the right. The
    // points are 2D, yet the normal still has three components, as its sign gives the direction.
    double c[2] = {1, 1}, n[3] = {0, 0, 1}, a[2] = {1, 3}, b[2] = {3, 1};
    int status = -1;
    AG_SPLINE* bs = ag_bs_arc_center(a, b, c, n, 2.0, 2, &status);
    ASSERT_NE(bs, nullptr);
    // P0 (1, 3), P1 (3, 3) with weight cos 45, P2 (3, 1): the shoulder point
    // X = (1 - k) mid + k P1, k = w / (w + 1).
    double w = std::sqrt(0.5), k = w / (w + 1);
    double X[2] = {(1 - k) * 2 + k * 3, (1 - k) * 2 + k * 3};
    // The estimate is twice the chord from the start to the shoulder. X is about (2.414, 2.414),
    // the chord about 1.531 and L about 3.061, a little below the true quarter length of pi.
    double L = 2 * std::hypot(X[0] - 1, X[1] - 3);
    auto knots = knot_values(bs);
    ASSERT_EQ(knots.size(), 4u);
    EXPECT_EQ(knots[0], 0.0);
    EXPECT_EQ(knots[1], 0.0);
    EXPECT_NEAR(knots[2], L, 1e-15);
    EXPECT_EQ(knots[3], knots[2]);
    EXPECT_NEAR(L, AG_PI, 0.1) << "near the true quarter length";
    ag_bs_free((void**)&bs);
}

TEST_F(SplineShapes, ArcThroughThreePointsPassesTheMiddleOne)
{
    double p1[3] = {2, 0, 1}, p2[3] = {0, 2, 1}, p3[3] = {-2, 0, 1}, c[3] = {0, 0, 1};
    // The same half circle is drawn from either end. The middle point p2 stays the same and
    // decides which half is meant.
    for (auto order : {0, 1}) {
        const double* a = order ? p3 : p1;
        const double* b = order ? p1 : p3;
        int status = -1;
        AG_SPLINE* bs = ag_bs_arc_3pt(a, p2, b, 3, &status);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(bs->spans, 3);
        auto d = domain(bs);
        // p2 halves the arc, so it is the joint of the two equal pieces and sits at the middle of
        // the domain. A middle point elsewhere on the arc would not be found at this parameter.
        EXPECT_LE(dist3(point(bs, (d[0] + d[1]) / 2), p2, 3), 1e-14);
        EXPECT_LE(dist3(point(bs, d[1]), b, 3), 1e-15);
        EXPECT_LE(radius_error(bs, c, 2.0, 1000), 1e-14);
        ag_bs_free((void**)&bs);
    }
    int status = -1;
    // With p1 = (2, 0, 1) these points lie on a line along x, so no circle passes through them.
    // Status 2 reports that, and status 1 a dimension that is not supported.
    double q[3] = {1, 0, 1}, r[3] = {0, 0, 1};
    EXPECT_EQ(ag_bs_arc_3pt(p1, q, r, 3, &status), nullptr) << "collinear";
    EXPECT_EQ(status, 2);
    EXPECT_EQ(ag_bs_arc_3pt(p1, p2, p3, 4, &status), nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ag_crv_arc_3pt(p1, q, r, 3, &status), nullptr);
}

TEST_F(SplineShapes, ArcByAnglesAlmostAFullTurnClosesExactly)
{
    // ref sets the direction of angle 0 and not the radius: it is 2.5 from the centre while the
    // radius is 1.
    double c[2] = {0.5, -0.25}, ref[2] = {3, -0.25};
    AG_SPLINE* bs = ag_bs_arc_angles_2d(c, 1.0, ref, 0.3, 0.3 + 2 * AG_PI - 1e-9);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->spans, 7);
    // The sweep is 1e-9 short of a full turn, and the result is a closed circle of four pieces.
    // Its first and last control points are compared exactly, so the end has to be a copy of the
    // start, not a point computed from the end angle.
    EXPECT_EQ(bs->form, -2);
    EXPECT_EQ(cv(bs, 0), cv(bs, 8));
    EXPECT_LE(radius_error(bs, c, 1.0, 10000), 1e-14);
    ag_bs_free((void**)&bs);
}

TEST_F(SplineShapes, ArcByAnglesDirectionAndRefusals)
{
    double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
    // The sweep from 1.0 to 0.5 is negative. In 3D a direction is chosen by the normal, so this is
    // refused, while the 2D version further down takes a negative sweep as clockwise.
    EXPECT_EQ(ag_bs_arc_angles_3d(c, n, 1.0, ref, 1.0, 0.5), nullptr) << "3D needs a positive sweep";
    EXPECT_EQ(ag_bs_arc_angles_2d(c, 1.0, ref, 0.0, 1e-7), nullptr) << "sweep below the tolerance";
    EXPECT_EQ(ag_bs_arc_angles_2d(c, 1e-7, ref, 0.0, 1.0), nullptr) << "radius below the tolerance";
    // The reference point is the centre itself, so the vector between them has no length and no
    // direction.
    EXPECT_EQ(ag_bs_arc_angles_2d(c, 1.0, c, 0.0, 1.0), nullptr) << "no angle-0 direction";
    AG_SPLINE* cw = ag_bs_arc_angles_2d(c, 2.0, ref, 0.0, -AG_PI / 2);
    ASSERT_NE(cw, nullptr);
    EXPECT_EQ(cw->spans, 1);
    auto end = point(cw, domain(cw)[1]);
    EXPECT_NEAR(end[0], 0.0, 1e-15);
    EXPECT_NEAR(end[1], -2.0, 1e-15) << "2D arcs run clockwise for a negative sweep";
    ag_bs_free((void**)&cw);
    AG_CURVE* crv = ag_crv_arc_angles(c, n, 2.0, ref, 0.0, AG_PI, 3);
    ASSERT_NE(crv, nullptr);
    // A half turn from (2, 0, 0) has its middle at (0, 2, 0). In doubles cos(pi / 2) comes out
    // near 6e-17, so the exact 0 expected for x holds because such remains are set to zero.
    auto top = point(crv, (domain(crv)[0] + domain(crv)[1]) / 2);
    EXPECT_NEAR(top[1], 2.0, 1e-15) << "3D arcs run counter-clockwise about the normal";
    EXPECT_EQ(top[0], 0.0) << "components below the machine epsilon are cleared";
    ag_crv_free((void**)&crv);
}

TEST_F(SplineShapes, CircleThroughThreePointsHasFourQuarters)
{
    double p1[2] = {3, 1}, p2[2] = {1, 3}, p3[2] = {-1, 1}, c[2] = {1, 1};
    int status = -1;
    AG_SPLINE* bs = ag_bs_circle_3pt(p1, p2, p3, 2, &status);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(status, 0);
    // Four quarters of degree 2 take 2 * 4 + 1 = 9 control points, the last repeating the first,
    // and 9 + 2 - 1 = 10 knots that stand in five equal pairs.
    EXPECT_EQ(count_cvs(bs), 9);
    EXPECT_EQ(bs->form, -2);
    auto k = knot_values(bs);
    ASSERT_EQ(k.size(), 10u);
    for (int j : {0, 2, 4, 6, 8})
        EXPECT_EQ(k[j], k[j + 1]) << "double knot " << j;
    // k[4] is where the third quarter begins, half way round. The knots are sums of computed
    // lengths, so this is compared with a tolerance, whereas the two knots of a pair must be
    // equal.
    EXPECT_NEAR(k[4], k[9] / 2, 1e-14);
    EXPECT_EQ(cv(bs, 0), cv(bs, 8));
    EXPECT_LE(radius_error(bs, c, 2.0, 10000), 1e-14);
    ag_bs_free((void**)&bs);
}

TEST_F(SplineShapes, CircleAboutCentreAndItsRefusals)
{
    // The normal (1, 1, 1) has length sqrt(3), so the radius check would fail if it were used
    // without being scaled to unit length.
    double c[3] = {1, 2, 3}, n[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
    int status = -1;
    AG_SPLINE* bs = ag_bs_circle(c, 0.5, n, 3, &status);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_LE(radius_error(bs, c, 0.5, 10000), 1e-14);
    // Every point stays in the plane through c normal to n.
    auto p = point(bs, 0.3 * domain(bs)[1]);
    // The sum is the dot product of p - c with the normal (1, 1, 1), which is zero for a point in
    // the plane.
    EXPECT_NEAR((p[0] - 1) + (p[1] - 2) + (p[2] - 3), 0.0, 1e-15);
    ag_bs_free((void**)&bs);
    // Each row spoils one argument, so the status names its cause: 1 for the radius, 2 for a
    // normal without length and 4 for the dimension.
    struct Refusal {
        double r;
        const double* nrm;
        int dim, status;
    } refusals[] = {{1e-6, n, 3, 1}, {1.0, zero, 3, 2}, {1.0, n, 4, 4}};
    for (const Refusal& f : refusals) {
        EXPECT_EQ(ag_bs_circle(c, f.r, f.nrm, f.dim, &status), nullptr);
        EXPECT_EQ(status, f.status);
    }
}

TEST_F(SplineShapes, QuarticCircleHasTwelvePiecesWithFourfoldKnots)
{
    double p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0}, p3[3] = {-1, 0, 0}, c[3] = {0, 0, 0};
    int status = -1;
    AG_SPLINE* bs = ag_bs_circle_quartic(p1, p2, p3, 3, &status);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bs->degree, 4);
    // Twelve pieces of degree 4 share end points and take 12 * 4 + 1 = 49 control points, so spans
    // is 49 - 4 = 45. The 49 + 4 - 1 = 52 knots are 13 joints of four equal knots each.
    EXPECT_EQ(bs->spans, 45);
    EXPECT_EQ(count_cvs(bs), 49);
    auto k = knot_values(bs);
    ASSERT_EQ(k.size(), 52u);
    for (int j = 0; j < 13; ++j)
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(k[4 * j + i], k[4 * j]) << j;
    // The domain runs up to 1 here, not to a length estimate as for the circles of degree 2.
    EXPECT_NEAR(k.back(), 1.0, 1e-15);
    EXPECT_EQ(cv(bs, 0), cv(bs, 48));
    EXPECT_LE(radius_error(bs, c, 1.0, 10000), 1e-14);
    ag_bs_free((void**)&bs);
    EXPECT_EQ(ag_bs_circle_quartic(p1, p2, p3, 1, &status), nullptr);
    EXPECT_EQ(status, 1);
}

TEST_F(SplineShapes, ArcClosedBySegmentOrSector)
{
    double p1[2] = {1, 0}, p2[2] = {0, 1}, p3[2] = {-1, 0};
    // kind 0 leaves the arc alone, kind 1 adds the chord and kind 2 adds two radii, which makes 1,
    // 2 or 3 splines in the curve.
    struct Case {
        int kind, splines;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}};
    for (const Case& k : cases) {
        int status = -1;
        AG_CURVE* crv = ag_crv_arc_3pt_closed(p1, p2, p3, k.kind, 2, &status);
        ASSERT_NE(crv, nullptr);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(crv->nbs, k.splines) << k.kind;
        EXPECT_EQ(crv->form, -2);
        auto d = domain(crv);
        // A closed shape has to end where it starts. For kind 0 the end is that of the arc itself,
        // (-1, 0).
        EXPECT_LE(spline_test::dist(point(crv, d[1]), k.kind ? point(crv, d[0]) : std::vector<double>{-1, 0}), 1e-15);
        ag_crv_free((void**)&crv);
    }
}

TEST_F(SplineShapes, ArcMidpointReplacesTheCentre)
{
    // c goes in as the centre and comes out as the middle of the arc. The ends are 90 degrees
    // apart on radius 2, so the middle is at 45 degrees, (sqrt(2), sqrt(2)).
    double a[2] = {2, 0}, b[2] = {0, 2}, c[2] = {0, 0};
    EXPECT_EQ(ag_arc_mid_2d(a, b, c), 0);
    EXPECT_NEAR(c[0], std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(c[1], std::sqrt(2.0), 1e-15);
    double d[2] = {1, 0}, e[2] = {-1, 0}, f[2] = {0, 0};
    // For opposite ends the middle of the chord is the centre, which gives no direction towards
    // the arc, so a half circle returns -1.
    EXPECT_EQ(ag_arc_mid_2d(d, e, f), -1);
}

}  // namespace

// Memory refused at any request while a circle or an arc is made gives no
// spline, or a whole one; never one with a knot missing, and nothing leaks.
TEST_F(SplineShapes, ARefusedAllocationGivesNoCircleOrAWholeOne)
{
    const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, a[3] = {0, 1, 0}, b[3] = {1, 0, 0};
    // Each pass refuses a later memory request, so the failure strikes at a different stage of the
    // construction. Once refusal is beyond the number of requests made, the spline comes out
    // whole.
    for (int shape = 0; shape < 2; ++shape)
        for (long refusal = 0; refusal < 40; ++refusal) {
            SCOPED_TRACE(testing::Message() << (shape ? "arc" : "circle") << ", refusal " << refusal);
            // The count is taken before anything is allocated, so that it can be compared at the
            // end of the pass, whether or not a spline was made.
            const long live = kernel_test::live_allocations();
            int status = -1;
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = refusal;
            AG_SPLINE* bs = shape ? ag_bs_arc_center(a, b, c, n, 1.0, 3, &status) : ag_bs_circle(c, 1.0, n, 3, &status);
            // Refusal ends and the usual allocator returns before the checks below, so their own
            // requests cannot be refused and mistaken for a fault of the spline.
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            if (bs) {
                // Each node must have its knot pointer before ag_check and the evaluation run.
                // ASSERT leaves the test here, so neither of them meets an incomplete node.
                for (AG_CNODE* q = bs->node0; q; q = q->next)
                    ASSERT_NE(q->t, nullptr);
                EXPECT_EQ(ag_check(bs), 0);
                EXPECT_LE(radius_error(bs, c, 1.0, 400), 1e-14);
                ag_bs_free((void**)&bs);
            }
            // With pools on, freed memory need not go back to the allocator, so the counts would
            // not compare. Without them the count must return to live, also when no spline came
            // out and the parts already built had to be released.
            if (!kernel_test::pools_on()) {
                EXPECT_EQ(kernel_test::live_allocations(), live);
            }
        }
}
