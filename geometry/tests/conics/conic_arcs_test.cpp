// Conic arcs as rational quadratics: the weights and kinds of the makers,
// elliptic arcs of one to four pieces that stay on their ellipse, short
// arcs cut out of a wider one, shoulder points, the parametric pieces, and
// the conic fit with its failures (an evaluator that fails or answers NaN
// ends the fit cleanly); the circle, curvature and plane solvers; and a
// point with given tangents forced onto a curve.
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/ag_conic_arcs.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"

namespace {

using ConicArcs = KernelTest;
using spline_test::point;

// Reads the weight stored after the coordinates of the second control point. That is the middle
// one just for a rational quadratic of a single piece, and a nonrational spline has no such slot.
double middle_weight(const AG_SPLINE* bs) { return bs->node0->next->Pw[bs->dim]; }

// Largest |x^2/a^2 + y^2/b^2 - 1| over samples of every span.
double ellipse_residual(AG_SPLINE* bs, double a, double b)
{
    // The ellipse is taken as centred on the origin with its axes along x and y, so arcs with
    // another centre need their own check.
    double worst = 0, t0 = *bs->node0->t, t1 = *bs->noden->t;
    for (int i = 0; i <= 200; ++i) {
        auto P = point(bs, t0 + (t1 - t0) * i / 200);
        worst = std::max(worst, std::fabs(P[0] * P[0] / (a * a) + P[1] * P[1] / (b * b) - 1));
    }
    return worst;
}

TEST_F(ConicArcs, EllipticArcsOfOneToFourPieces)
{
    const double C[2] = {0, 0}, Q[2] = {1, 0}, R[2] = {0, 1};
    int err = -1;
    AG_SPLINE* quarter = ag_bs_ellipse_arc(C, Q, R, 0, M_PI / 2, 2, &err);
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(quarter->spans, 1);
    EXPECT_EQ(quarter->ctype, AG_ELLIPSE);
    // The middle weight is the cosine of half the sweep: a quarter turn gives cos(45 degrees),
    // about 0.707.
    EXPECT_NEAR(middle_weight(quarter), std::cos(M_PI / 4), 1e-14);
    EXPECT_LT(ellipse_residual(quarter, 1, 1), 1e-14);
    ag_bs_release(&quarter);

    // One piece is used per started quarter turn. A sweep of 1.8 is 1.15 quarters and takes 2
    // pieces, 4.0 is 2.55 and takes 3, 5.5 takes 4. The sweep of 8.5 is cut to one full turn, also
    // 4, and the backward sweep of -2.5 takes 2.
    struct Case {
        double ta, tb;
        int pieces;
    } cases[] = {{0.2, 2.0, 2}, {0.0, 4.0, 3}, {-1.0, 4.5, 4}, {0.5, 9.0, 4}, {3.0, 0.5, 2}};
    // The axis vectors carry the radii in their lengths, 3 and 1.5.
    const double A[2] = {3, 0}, B[2] = {0, 1.5};
    for (const Case& c : cases) {
        AG_SPLINE* bs = ag_bs_ellipse_arc(C, A, B, c.ta, c.tb, 2, &err);
        ASSERT_NE(bs, nullptr) << c.ta << " " << c.tb;
        EXPECT_EQ(ag_bs_n_distinct_spans(bs), c.pieces) << c.tb;
        EXPECT_LT(ellipse_residual(bs, 3, 1.5), 1e-13) << c.tb;
        // Repeats the cut to one turn, so that 0.5 to 9.0 is expected to end at 0.5 + 2 pi, about
        // 6.78. Adding is enough because the one case beyond a turn runs forwards.
        double tb = std::fabs(c.tb - c.ta) > 2 * M_PI ? c.ta + 2 * M_PI : c.tb;
        auto P0 = point(bs, *bs->node0->t), P1 = point(bs, *bs->noden->t);
        EXPECT_NEAR(P0[0], 3 * std::cos(c.ta), 1e-13);
        EXPECT_NEAR(P0[1], 1.5 * std::sin(c.ta), 1e-13);
        EXPECT_NEAR(P1[0], 3 * std::cos(tb), 1e-13);
        EXPECT_NEAR(P1[1], 1.5 * std::sin(tb), 1e-13);
        ag_bs_release(&bs);
    }
    // A sweep of 1e-11 counts as empty and gives no arc.
    EXPECT_EQ(ag_bs_ellipse_arc(C, A, B, 1.0, 1.0 + 1e-11, 2, &err), nullptr);
}

TEST_F(ConicArcs, FullEllipseFromEqualEndPoints)
{
    // Q and R are unit directions here and the radii 2 and 0.5 are passed separately. S is C + 2Q
    // = (2.2, 3.6), the tip of the long axis.
    const double C[3] = {1, 2, 0}, Q[3] = {0.6, 0.8, 0}, R[3] = {-0.8, 0.6, 0}, S[3] = {1 + 2 * 0.6, 2 + 2 * 0.8, 0};
    int err = -1;
    // Equal start and end points mean a full turn, not an empty arc.
    AG_SPLINE* bs = ag_bs_ellipse_arc_pts(C, Q, 2, R, 0.5, S, S, 3, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_bs_n_distinct_spans(bs), 4);
    EXPECT_GT(ag_bs_form(bs), 0) << "closed";
    auto P0 = point(bs, *bs->node0->t), P1 = point(bs, *bs->noden->t);
    EXPECT_LT(spline_test::dist(P0, P1), 1e-13);
    EXPECT_LT(spline_test::dist(P0, {S[0], S[1], S[2]}), 1e-13);
    ag_bs_release(&bs);
}

TEST_F(ConicArcs, ShortArcsAreCutFromAWiderArc)
{
    const double C[2] = {0.5, -1}, Q[2] = {2, 0}, R[2] = {0, 1};
    for (double ta : {0.3, 2.0, -1.2}) {
        // The negative sweep runs backwards from ta, and the end points below must come out in
        // that order.
        for (double sweep : {0.01, -0.03, 0.05}) {
            int err = -1;
            AG_SPLINE* bs = ag_bs_ellipse_piece(C, Q, R, ta, ta + sweep, 2, &err);
            ASSERT_NE(bs, nullptr);
            EXPECT_EQ(err, 0);
            EXPECT_EQ(bs->spans, 1);
            EXPECT_NEAR(bs->node0->Pw[2], 1, 1e-15) << "end weights normalised";
            auto P0 = point(bs, *bs->node0->t), P1 = point(bs, *bs->noden->t);
            // The end points are allowed 1e-9 while the samples below must meet the ellipse to
            // 1e-12. A small error in where the piece is cut slides its end along the ellipse
            // without taking it off the curve.
            EXPECT_NEAR(P0[0], 0.5 + 2 * std::cos(ta), 1e-9);
            EXPECT_NEAR(P0[1], -1 + std::sin(ta), 1e-9);
            EXPECT_NEAR(P1[0], 0.5 + 2 * std::cos(ta + sweep), 1e-9);
            EXPECT_NEAR(P1[1], -1 + std::sin(ta + sweep), 1e-9);
            for (int i = 0; i <= 10; ++i) {
                auto P = point(bs, *bs->node0->t + (*bs->noden->t - *bs->node0->t) * i / 10);
                // Undoes the centre and the radii, so a point of the ellipse lands on the unit
                // circle.
                double x = (P[0] - 0.5) / 2, y = P[1] + 1;
                EXPECT_NEAR(x * x + y * y, 1, 1e-12);
            }
            ag_bs_release(&bs);
        }
    }
}

TEST_F(ConicArcs, ShoulderRatioAndShoulderPointChooseTheKind)
{
    const double P0[2] = {0, 0}, P1[2] = {1, 1}, P2[2] = {2, 0};
    // The middle weight is rho / (1 - rho): 0.25 gives 1/3, 0.5 gives 1 and 0.75 gives 3. A weight
    // below 1 is an ellipse and above 1 a hyperbola. Ratios within rounding of 0.5 must still come
    // out as a parabola with weight 1.
    struct Case {
        double rho;
        int ctype;
        double w;
    } cases[] = {{0.5, AG_PARABOLA, 1},
                 {0.5 + 1e-15, AG_PARABOLA, 1},
                 {0.5 - 1e-15, AG_PARABOLA, 1},
                 {0.25, AG_ELLIPSE, 1.0 / 3},
                 {0.75, AG_HYPERBOLA, 3}};
    for (const Case& c : cases) {
        AG_SPLINE* bs = ag_bs_conic_rho(P0, P1, P2, c.rho, 2);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(bs->ctype, c.ctype) << c.rho;
        EXPECT_NEAR(middle_weight(bs), c.w, 1e-15) << c.rho;
        // A single spline is linked to itself as a ring, so a walk along next must not wait for
        // null.
        EXPECT_EQ(bs->next, bs);
        // The parameter runs from 0 to the estimated length of the arc rather than to 1, so
        // samples have to be scaled by the last knot.
        EXPECT_NEAR(*bs->noden->t, ag_conic_length_est(P0, P1, P2, c.w, 2), 1e-15);
        ag_bs_release(&bs);
    }
    // At rho = 1 the weight would be infinite and at 0 it would vanish, so both ends of the range
    // are refused.
    EXPECT_EQ(ag_bs_conic_rho(P0, P1, P2, 1.0, 2), nullptr);
    EXPECT_EQ(ag_bs_conic_rho(P0, P1, P2, 0.0, 2), nullptr);

    // The quarter circle through its 45-degree point has w = sqrt(1/2).
    const double A[3] = {1, 0, 0}, X[3] = {1, 1, 0}, B[3] = {0, 1, 0}, S[3] = {std::sqrt(0.5), std::sqrt(0.5), 0};
    AG_SPLINE* bs = ag_bs_conic_shoulder(A, X, B, S, 3);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->ctype, AG_ELLIPSE);
    EXPECT_NEAR(middle_weight(bs), std::sqrt(0.5), 1e-15);
    // With both end weights 1 the shoulder is reached at half the parameter range.
    auto M = point(bs, 0.5 * *bs->noden->t);
    EXPECT_NEAR(M[0], S[0], 1e-15);
    ag_bs_release(&bs);
    // This point is the midpoint of the chord from A to B, so the three control points lie on one
    // line.
    const double line[3] = {0.5, 0.5, 0};
    EXPECT_EQ(ag_bs_conic_shoulder(A, line, B, S, 3), nullptr) << "collinear control points";

    // End weights other than 1 are normalised without moving the curve:
    // weights (2, 1, 1/2) and (1, 1, 1) give the parabola
    // y = 1 - (1 - sqrt(1 - x))^2.
    AG_SPLINE* odd = spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 2}, {1, 1, 1}, {0, 1, 0.5}}, true);
    // The samples are taken first because normalising changes the spline in place.
    std::vector<std::vector<double>> before;
    for (int i = 0; i <= 20; ++i)
        before.push_back(point(odd, i / 20.0));
    ag_bs_conic_normalize(odd);
    EXPECT_EQ(odd->node0->Pw[2], 1);
    EXPECT_EQ(odd->node0->next->next->Pw[2], 1);
    EXPECT_NEAR(middle_weight(odd), 1.0, 1e-15);
    for (const auto& P : before) {
        double s = std::sqrt(1 - P[0]);
        EXPECT_NEAR(P[1], 1 - (1 - s) * (1 - s), 1e-14);
        // The curve stays put but its parameters move. After normalising, x = 1 - s^2, so a point
        // is found again at s = sqrt(1 - x). The old parameter 0.5 gave x = 8/9, which now sits at
        // s = 1/3.
        auto Q = point(odd, s);
        EXPECT_LT(spline_test::dist(P, Q), 1e-14);
    }
    ag_bs_release(&odd);
}

TEST_F(ConicArcs, ParabolaAndHyperbolaPiecesLieOnTheirCurves)
{
    // y = x^2 / (4 f) with f = 0.5, from x = -1 to 2.
    const double V[2] = {0, 0}, Q[2] = {2, 0}, R[2] = {0, 3}, s[2] = {-1, 5}, e[2] = {2, 7};
    // The end points lie off the parabola: s is (-1, 5) and e is (2, 7). What counts is their
    // position along Q, so the arc runs from x = -1 to x = 2. Q and R have lengths 2 and 3 without
    // scaling the curve, so they act as directions.
    AG_SPLINE* par = ag_bs_parabola(V, Q, R, 0.5, s, e, 2);
    ASSERT_NE(par, nullptr);
    EXPECT_EQ(par->ctype, AG_PARABOLA);
    EXPECT_NEAR(middle_weight(par), 1, 1e-14);
    for (int i = 0; i <= 20; ++i) {
        auto P = point(par, *par->noden->t * i / 20);
        EXPECT_NEAR(P[1], P[0] * P[0] / 2, 1e-13);
    }
    EXPECT_NEAR(point(par, 0)[0], -1, 1e-14);
    EXPECT_NEAR(point(par, *par->noden->t)[0], 2, 1e-14);
    ag_bs_release(&par);
    EXPECT_EQ(ag_bs_parabola(V, Q, R, 0.5, s, s, 2), nullptr) << "empty range";

    // y^2 / 4 - x^2 / 9 = 1, upper branch, x from -3 to 6.
    const double C[2] = {0, 0}, X[2] = {1, 0}, Y[2] = {0, 1}, hs[2] = {-3, 0}, he[2] = {6, 0};
    AG_SPLINE* hyp = ag_bs_hyperbola(C, X, 3, Y, 2, hs, he, 2);
    ASSERT_NE(hyp, nullptr);
    EXPECT_EQ(hyp->ctype, AG_HYPERBOLA);
    for (int i = 0; i <= 20; ++i) {
        auto P = point(hyp, *hyp->noden->t * i / 20);
        EXPECT_NEAR(P[1] * P[1] / 4 - P[0] * P[0] / 9, 1, 1e-12);
        // The equation also holds on the lower branch, so the sign of y is checked separately.
        EXPECT_GT(P[1], 0);
    }
    ag_bs_release(&hyp);
    EXPECT_EQ(ag_bs_hyperbola(C, X, 3, Y, 2, hs, hs, 2), nullptr);
}

// Chooses what fit_eval returns and counts its calls, so a test can tell how soon a fit gave up.
struct FitCurve {
    int kind;  // 0 circle, 1 sine, 2 NaN, 3 failing
    int calls = 0;
};

// A nonzero return reports failure. The tangent is written without a test for null, so T has to be
// given.
int fit_eval(double t, void* data, double* P, double* T)
{
    auto* c = static_cast<FitCurve*>(data);
    ++c->calls;
    switch (c->kind) {
    case 0:
        P[0] = std::cos(t), P[1] = std::sin(t), T[0] = -std::sin(t), T[1] = std::cos(t);
        return 0;
    case 1:
        P[0] = t, P[1] = std::sin(t), T[0] = 1, T[1] = std::cos(t);
        return 0;
    case 2:
        // The call itself reports success, so the fit has to notice the bad numbers on its own.
        P[0] = P[1] = T[0] = T[1] = std::numeric_limits<double>::quiet_NaN();
        return 0;
    default:
        P[0] = t, P[1] = 0, T[0] = 1, T[1] = 0;
        // The line is fine up to t = 1.5, so a fit over 0 to 2 gets valid points before it meets
        // the failure.
        return t > 1.5 ? 1 : 0;
    }
}

TEST_F(ConicArcs, ConicFitFollowsTheCurveAndFailsCleanly)
{
    FitCurve circle{0};
    int err = -1;
    AG_SPLINE* bs = ag_bs_conic_fit(0, 2 * M_PI, fit_eval, &circle, 2, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    // A full turn takes four quarter arcs, as with the ellipse maker.
    EXPECT_EQ(ag_bs_n_distinct_spans(bs), 4);
    EXPECT_NEAR(*bs->node0->t, 0, 0);
    EXPECT_NEAR(*bs->noden->t, 2 * M_PI, 1e-15) << "knots are the curve's parameters";
    EXPECT_LT(ellipse_residual(bs, 1, 1), 1e-13);
    ag_bs_release(&bs);

    // Through an inflection: the fit halves there and ends on straight arcs.
    FitCurve sine{1};
    bs = ag_bs_conic_fit(-2, 3, fit_eval, &sine, 2, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    double worst = 0;
    for (int i = 0; i <= 500; ++i) {
        double t = -2 + 5.0 * i / 500;
        auto P = point(bs, t);
        // Compares with the sine at the point's own x, not at t: the fit may pass through a place
        // on the curve at a slightly different parameter.
        worst = std::max(worst, std::fabs(P[1] - std::sin(P[0])));
    }
    EXPECT_LT(worst, 2e-2);
    ag_bs_release(&bs);

    // A reversed range runs from P(b) down: knots are the negated parameters.
    bs = ag_bs_conic_fit(M_PI, 0, fit_eval, &circle, 2, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_NEAR(point(bs, *bs->node0->t)[0], -1, 1e-14);
    EXPECT_NEAR(point(bs, *bs->noden->t)[0], 1, 1e-14);
    ag_bs_release(&bs);

    FitCurve nan{2};
    EXPECT_EQ(ag_bs_conic_fit(0, 1, fit_eval, &nan, 2, &err), nullptr);
    // NaN values end with 3 and a failing evaluator with 1, so the two causes can be told apart.
    EXPECT_EQ(err, 3);
    // The low call count shows that the fit stops at the bad values instead of halving the range
    // again and again.
    EXPECT_LT(nan.calls, 10);

    FitCurve failing{3};
    EXPECT_EQ(ag_bs_conic_fit(0, 2, fit_eval, &failing, 2, &err), nullptr);
    EXPECT_EQ(err, 1);
}

TEST_F(ConicArcs, CircleCurvatureAndPlaneSolvers)
{
    double c[3], r = -1, n[3];
    const double P[2] = {1, 0}, Q[2] = {0, 1}, R[2] = {-1, 0};
    EXPECT_EQ(ag_circle_3pt(P, Q, R, 2, c, &r, n), 0);
    EXPECT_NEAR(c[0], 0, 1e-15);
    EXPECT_NEAR(c[1], 0, 1e-15);
    EXPECT_NEAR(r, 1, 1e-15);
    // The normal may point either way, so its sign is left open.
    EXPECT_NEAR(std::fabs(n[2]), 1, 1e-15);
    const double L[2] = {2, 0};
    // A marker value: if the collinear call wrote a centre, 42 would be gone.
    c[0] = 42;
    EXPECT_EQ(ag_circle_3pt(P, L, R, 2, c, &r, n), 3);
    EXPECT_EQ(c[0], 42) << "collinear: nothing written";

    const double A[3] = {1, 0, 0}, B[3] = {0, 1, 0}, O[3] = {0, 0, 0};
    double X[3], w = 0;
    int err = 0;
    // The tangents at (1, 0) and (0, 1) cross at (1, 1), and half of the quarter turn gives the
    // weight cos(45 degrees).
    ag_arc_apex_weight(A, B, O, X, &w, &err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(X[0], 1, 1e-15);
    EXPECT_NEAR(X[1], 1, 1e-15);
    EXPECT_NEAR(w, std::sqrt(0.5), 1e-15);

    // Circle of radius 2 about (1, 1) at angle 0.3; a line is straight.
    const double t = 0.3, Pc[2] = {1 + 2 * std::cos(t), 1 + 2 * std::sin(t)};
    const double D1[2] = {-2 * std::sin(t), 2 * std::cos(t)}, D2[2] = {-2 * std::cos(t), -2 * std::sin(t)};
    // The derivatives are those of the circle by angle. The radius is |D1|^3 / |D1 x D2| = 8 / 4 =
    // 2.
    EXPECT_EQ(ag_curvature_center(Pc, D1, D2, c, &r, 2), 0);
    EXPECT_NEAR(c[0], 1, 1e-14);
    EXPECT_NEAR(c[1], 1, 1e-14);
    EXPECT_NEAR(r, 2, 1e-14);
    const double zero[2] = {0, 0};
    EXPECT_EQ(ag_curvature_center(Pc, D1, zero, c, &r, 2), 1);
    EXPECT_EQ(ag_bs_curvature_center(nullptr, 0, c, &r), 3);

    // A tilted square is flat; points on a line give no plane.
    double sq[4][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}}, line[4][3];
    double* pts[4];
    for (int i = 0; i < 4; ++i)
        pts[i] = sq[i];
    double centroid[3], normal[3];
    int flag = -2;
    EXPECT_NEAR(ag_pts_plane_fit(4, pts, centroid, normal, &flag), 0, 1e-15);
    EXPECT_EQ(flag, 0);
    // The normal is (1, 0, -1) / sqrt(2) up to sign. Taking the absolute value of n0 - n2 gives
    // sqrt(2) either way, and a y part would raise the sum.
    EXPECT_NEAR(std::fabs(normal[0] - normal[2]) + std::fabs(normal[1]), std::sqrt(2), 1e-12);
    EXPECT_NEAR(centroid[0], 0.5, 1e-15);
    for (int i = 0; i < 4; ++i) {
        line[i][0] = i, line[i][1] = 2 * i, line[i][2] = -i;
        pts[i] = line[i];
    }
    ag_pts_plane_fit(4, pts, centroid, normal, &flag);
    EXPECT_EQ(flag, 1);
    // A point off the plane of three: the RMS distance of the four.
    double bent[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.4}};
    AG_CP_LIST* cpl = ag_cpl_new(nullptr, nullptr, 4, 3);
    int i = 0;
    for (AG_CPOINT* cp = cpl->cp1; cp; cp = cp->next)
        ag_v_copy(bent[i++], cp->P, 3);
    double rms = ag_cpl_plane_fit(cpl, centroid, normal, &flag);
    EXPECT_EQ(flag, 0);
    // Works the distance out again from the returned centroid and normal, dividing by all four
    // points.
    double check = 0;
    for (auto& p : bent)
        check += std::pow(ag_v_dot_diff(p, centroid, normal, 3), 2);
    EXPECT_NEAR(rms, std::sqrt(check / 4), 1e-14);
    ag_free(&cpl);
}

TEST_F(ConicArcs, APointWithTangentsIsForcedOntoTheCurve)
{
    const double P[2] = {2.5, 3.0}, dl[2] = {1, 1}, dr[2] = {1, -0.5};
    for (int degree : {1, 2, 3}) {
        // Eight control points need degree + 7 knots, with each end repeated degree times. Degree
        // 3 gives 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, and t = 2.5 lies inside a span for all three
        // degrees.
        spline_test::Points cps;
        std::vector<double> knots;
        for (int i = 0; i < 8; ++i)
            cps.push_back({i * 0.8, std::sin(i * 0.9)});
        for (int i = 0; i < degree - 1; ++i)
            knots.push_back(0);
        for (int i = 0; i <= 8 - degree; ++i)
            knots.push_back(i);
        for (int i = 0; i < degree - 1; ++i)
            knots.push_back(8 - degree);
        AG_SPLINE* bs = spline_test::make(degree, knots, cps);
        AG_CURVE* crv = ag_crv_from_bs(bs);
        // The change is made in place, so a copy is kept to compare the untouched stretches with.
        AG_CURVE* orig = ag_crv_copy(crv, nullptr);
        double t = 2.5;
        ASSERT_EQ(ag_crv_set_pt_tan(crv, &t, P, dl, dr), 0);
        auto on = point(crv, t);
        EXPECT_NEAR(on[0], P[0], 1e-13) << degree;
        EXPECT_NEAR(on[1], P[1], 1e-13) << degree;
        if (degree > 1) {
            double Tl[2], Tr[2];
            ag_eval_unit_tan_left(t, crv, Tl);
            ag_eval_unit_tan(t, crv, Tr);
            // A zero cross product shows the tangents are parallel, and the positive dot product
            // rules out the opposite direction. As dl and dr differ, the curve has a corner at t.
            EXPECT_NEAR(Tl[0] * dl[1] - Tl[1] * dl[0], 0, 1e-12) << degree;
            EXPECT_GT(Tl[0] * dl[0] + Tl[1] * dl[1], 0);
            EXPECT_NEAR(Tr[0] * dr[1] - Tr[1] * dr[0], 0, 1e-12) << degree;
            EXPECT_GT(Tr[0] * dr[0] + Tr[1] * dr[1], 0);
        }
        // Away from the point the curve keeps its course.
        EXPECT_LT(spline_test::dist(point(crv, 0.2), point(orig, 0.2)), 1e-14) << degree;
        EXPECT_LT(spline_test::dist(point(crv, 8 - degree - 0.1), point(orig, 8 - degree - 0.1)), 1e-14);
        ag_free(&crv);
        ag_free(&orig);
    }

    // A parameter on the junction of two splines changes both and snaps.
    AG_SPLINE* a = spline_test::make(3, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0.5}});
    AG_SPLINE* b = spline_test::make(3, {2, 2, 2, 3, 4, 4, 4}, {{4, 0.5}, {5, 1}, {6, 1}, {7, 0}, {8, 0}});
    AG_CURVE* crv = ag_crv_from_bs(a);
    ag_crv_append_bs(crv, b);
    // The splines meet at parameter 2. This t is 5e-11 past it, close enough to be moved to
    // exactly 2, which is why it is passed by address.
    double t = 2 + 5e-11;
    const double J[2] = {4, 2};
    ASSERT_EQ(ag_crv_set_pt_tan(crv, &t, J, dl, dr), 0);
    EXPECT_EQ(t, 2.0);
    // The last argument picks the side, so this reads the end of the first spline and the next
    // line the start of the second. Both have to move from (4, 0.5) to (4, 2), or a gap would
    // open.
    EXPECT_LT(spline_test::dist(point(crv, 2, -1), {4, 2}), 1e-14);
    EXPECT_LT(spline_test::dist(point(crv, 2, 1), {4, 2}), 1e-14);
    double Tl[2], Tr[2];
    ag_eval_unit_tan_left(2, crv, Tl);
    ag_eval_unit_tan(2, crv, Tr);
    EXPECT_NEAR(Tl[0] * dl[1] - Tl[1] * dl[0], 0, 1e-12);
    EXPECT_NEAR(Tr[0] * dr[1] - Tr[1] * dr[0], 0, 1e-12);
    // The curve ends at parameter 4, so 9 is out of range and gives 1.
    double far = 9;
    EXPECT_EQ(ag_crv_set_pt_tan(crv, &far, J, dl, dr), 1);
    const double none[2] = {0, 0};
    auto before = point(crv, 1);
    // A zero tangent is no error. The call returns 0, and the sample at t = 1 must be exactly what
    // it was.
    EXPECT_EQ(ag_crv_set_pt_tan(crv, &t, J, none, dr), 0);
    EXPECT_EQ(spline_test::dist(point(crv, 1), before), 0);
    ag_free(&crv);

    AG_CURVE* ring = ag_crv_from_bs(spline_test::periodic_cubic());
    t = 1;
    // A periodic curve is refused with a code of its own, 2, apart from the 1 for a parameter out
    // of range.
    EXPECT_EQ(ag_crv_set_pt_tan(ring, &t, J, dl, dr), 2);
    ag_free(&ring);
}

TEST_F(ConicArcs, SolversThatCannotAnswerSaySo)
{
    // A curvature centre needs the point and derivatives at t.
    AG_SPLINE* bs = unreadable_spline::make_unreadable(spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}));
    double c[3], r = -1;
    {
        // The inner block ends this recording before the second one starts, so each failure is
        // counted by itself.
        heard_errors::Recording heard;
        EXPECT_EQ(ag_bs_curvature_center(bs, 0.5, c, &r), 3);
        heard_errors::expect_one_report_if(true, AG_CONIC_EVAL_ERR);
    }
    ag_bs_release(&bs);
    // Ends and centre on one line span no plane: no apex to give.
    const double A[3] = {1, 0, 0}, B[3] = {-1, 0, 0}, O[3] = {0, 0, 0};
    double X[3] = {7, 7, 7}, w = 7;
    int err = 0;
    heard_errors::Recording heard;
    ag_arc_apex_weight(A, B, O, X, &w, &err);
    EXPECT_EQ(err, 2);
    EXPECT_EQ(w, 7) << "nothing written";
    heard_errors::expect_one_report_if(true, 1141);
}

}  // namespace
