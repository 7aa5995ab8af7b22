// Fitting callback curves by rational cubic spans and by conic arcs: the
// straight and exact-conic cases, closed pieces, fits within tolerance at
// dense samples, backwards fits and the reversed-direction flag.
#include <cmath>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_param_fit.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using V3 = std::vector<double>;

// A curve given by its point function; tangents by its derivative.
// With fail_after >= 0 every call after that many fails.
struct Curve {
    // The derivative need not have unit length; curve_cb scales it.
    V3 (*point)(double t);
    V3 (*deriv)(double t);
    // Only calls that succeed are counted, so once the limit in fail_after is reached every
    // further call fails too.
    int calls = 0;
    // This holds the direction flag seen by the latest successful call, or -1 if there was none.
    int reversed_seen = -1;
    int fail_after = -1;
};

// The fits see a curve through this function alone: data is the Curve, P receives the point, T the
// unit tangent if it is wanted, and a result other than 0 reports failure.
int curve_cb(double t, void* data, double* P, double* T)
{
    Curve* c = static_cast<Curve*>(data);
    // The test comes before anything is written, so a failed call leaves P and T untouched. With
    // fail_after 0 the very first call fails.
    if (c->fail_after >= 0 && c->calls >= c->fail_after)
        return 1;
    ++c->calls;
    c->reversed_seen = ag_fit_reversed();
    V3 p = c->point(t);
    for (size_t i = 0; i < p.size(); ++i)
        P[i] = p[i];
    if (T) {
        V3 d = c->deriv(t);
        double l = 0;
        for (double x : d)
            l += x * x;
        l = std::sqrt(l);
        // A zero derivative becomes a zero tangent instead of a division by zero, and the call
        // still succeeds.
        for (size_t i = 0; i < d.size(); ++i)
            T[i] = l > 0 ? d[i] / l : 0.0;
    }
    return 0;
}

V3 line_pt(double t) { return {1 + 2 * t, 2 + t, 3}; }
V3 line_d(double) { return {2, 1, 0}; }
V3 circle_pt(double t) { return {2 * std::cos(t), 2 * std::sin(t), 0.5}; }
V3 circle_d(double t) { return {-2 * std::sin(t), 2 * std::cos(t), 0}; }
V3 helix_pt(double t) { return {std::cos(t), std::sin(t), 0.3 * t}; }
V3 helix_d(double t) { return {-std::sin(t), std::cos(t), 0.3}; }
V3 ellipse2_pt(double t) { return {2 * std::cos(t), std::sin(t)}; }
V3 ellipse2_d(double t) { return {-2 * std::sin(t), std::cos(t)}; }
V3 wave2_pt(double t) { return {t, 0.5 * std::sin(2 * t)}; }
V3 wave2_d(double t) { return {1, std::cos(2 * t)}; }
V3 tilted_ellipse_pt(double t)
{
    // 3 cos t e1 + sin t e2 in the plane x + y + z = 1.
    double s = std::sqrt(0.5), r = std::sqrt(1.0 / 6.0);
    // The centre is (1/3, 1/3, 1/3), e1 is (s, -s, 0) and e2 is (r, r, -2r). Both are unit vectors
    // whose coordinates add up to 0, which keeps every point in the plane.
    return {1.0 / 3 + 3 * std::cos(t) * s + std::sin(t) * r, 1.0 / 3 - 3 * std::cos(t) * s + std::sin(t) * r,
            1.0 / 3 - 2 * std::sin(t) * r};
}
V3 tilted_ellipse_d(double t)
{
    double s = std::sqrt(0.5), r = std::sqrt(1.0 / 6.0);
    return {-3 * std::sin(t) * s + std::cos(t) * r, 3 * std::sin(t) * s + std::cos(t) * r, -2 * std::cos(t) * r};
}
// The point stands still while its derivative is not zero, so a fit gets good directions but no
// chord.
V3 still_pt(double) { return {1, 1, 1}; }
V3 still_d(double) { return {1, 0, 0}; }
// Paired with a moving point this gives the opposite case: samples with a place but a zero
// tangent.
V3 no_direction(double) { return {0, 0, 0}; }

V3 spline_pt(AG_SPLINE* bs, double t)
{
    V3 P(bs->dim);
    ag_eval_pt(t, bs, P.data());
    return P;
}

double dist(const V3& a, const V3& b)
{
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i)
        s += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(s);
}

// Largest distance from n samples of the spline to the curve on [a, b]
// (closest parameter by a fine scan and Newton on the squared distance).
double deviation(AG_SPLINE* bs, const Curve& c, double a, double b, int n)
{
    // Only the spline is sampled, so a stretch of the curve that the spline leaves out does not
    // show. The ends a and b may come in either order.
    double lo = (*bs->node0->t), hi = (*bs->noden->t), worst = 0;
    const int scan = 300;
    for (int i = 0; i <= n; ++i) {
        V3 S = spline_pt(bs, lo + (hi - lo) * i / n);
        // The scan of 301 parameters picks the start for Newton, which by itself could settle on a
        // nearer but wrong minimum, for example on another turn of a wave.
        double best_t = a, best = 1e300;
        for (int k = 0; k <= scan; ++k) {
            double t = a + (b - a) * k / scan, d = dist(S, c.point(t));
            if (d < best)
                best = d, best_t = t;
        }
        double t = best_t;
        // g is half the slope of the squared distance and h the squared length of the derivative;
        // the term with the second derivative is left out. On a straight line one step is exact.
        // The derivative must not vanish, as h is the divisor.
        for (int it = 0; it < 20; ++it) {
            V3 P = c.point(t), D = c.deriv(t), e(P.size());
            double g = 0, h = 0;
            for (size_t j = 0; j < P.size(); ++j) {
                g += (P[j] - S[j]) * D[j];
                h += D[j] * D[j];
            }
            // Clamping keeps the parameter on the fitted piece, so a spline that runs past an end
            // of the curve is measured to that end and not to the curve's continuation.
            t = std::min(std::max(t - g / h, std::min(a, b)), std::max(a, b));
        }
        worst = std::max(worst, dist(S, c.point(t)));
    }
    return worst;
}

class ParamCrvFitTest : public KernelTest {};

// Samples that cannot be had, or memory refused, are a failure heard once,
// never "no pairs".
TEST_F(ParamCrvFitTest, ParameterPairsThatCannotBeHadFail)
{
    // Two straight segments in the plane, from (0, 0) to (1, 0) and from (0, 1) to (2, 1).
    const double a[] = {0, 0, 1, 0}, b[] = {0, 1, 2, 1};
    int err = 0;
    AG_SPLINE* A = ag_bs_build(1, 1, nullptr, 0, a, 2, 0, &err);
    AG_SPLINE* B = ag_bs_build(1, 1, nullptr, 0, b, 2, 0, &err);
    AG_SPLINE* unreadable = unreadable_spline::make_unreadable(ag_bs_build(1, 1, nullptr, 0, a, 2, 0, &err));
    double** pairs = nullptr;
    // The count starts at -1 so that the 0 expected after a failure must have been written by the
    // call.
    int count = -1;
    {
        heard_errors::Recording heard;
        // A curve that cannot be sampled is told apart from refused memory by the result: -1 here,
        // AG_FIT_REFUSED below.
        EXPECT_EQ(ag_crv_crv_param_pairs(unreadable, B, 5, &pairs, &count), -1);
        EXPECT_EQ(pairs, nullptr);
        EXPECT_EQ(count, 0);
        heard_errors::expect_one_report_if(true, AG_FIT_SAMPLE_ERR);
    }
    int answer = 0;
    const auto heard =
        kernel_test::heard_with_first_refused([&] { answer = ag_crv_crv_param_pairs(A, B, 5, &pairs, &count); });
    EXPECT_EQ(answer, AG_FIT_REFUSED);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(int(AG_FIT_MEMORY_ERR), 10));
    // Each request refused in turn, the pair block's among them.
    kernel_test::expect_error_or_whole([] {},
                                       [&](int* e) {
                                           // pairs and count are shared by all tries. After a
                                           // refusal count is 0, so the loop adds nothing and the
                                           // block call has no pairs to give back.
                                           std::vector<double> got;
                                           *e = ag_crv_crv_param_pairs(A, B, 5, &pairs, &count) == AG_FIT_REFUSED;
                                           for (int i = 0; i < count; ++i)
                                               got.insert(got.end(), {pairs[i][0], pairs[i][1]});
                                           // A block exists exactly when there are pairs, so a
                                           // caller can test either one.
                                           EXPECT_EQ(pairs == nullptr, count == 0);
                                           ag_ptr_block_free(&pairs, count, 2);
                                           return got;
                                       },
                                       [] {}, [](int e) { return e == 1; });
    ag_bs_release(&A);
    ag_bs_release(&B);
    ag_bs_release(&unreadable);
}

}  // namespace

TEST_F(ParamCrvFitTest, StraightCurveIsOneSpanWithInnerPointsAtAThird)
{
    Curve c{line_pt, line_d};
    int err = -1;
    AG_SPLINE* bs = ag_x_param_crv_fit(0, 3, curve_cb, &c, 1e-6, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bs->degree, 3);
    EXPECT_EQ(bs->rat, 1);
    EXPECT_EQ(bs->spans, 1);
    V3 P0 = line_pt(0), P1 = line_pt(3);
    // From t = 0 to 3 the line is 3 * sqrt(5), about 6.708 long, and T is its unit direction.
    double L = dist(P0, P1), T[3] = {2 / std::sqrt(5.0), 1 / std::sqrt(5.0), 0};
    AG_CNODE* n = bs->node0;
    // The factor has just ten digits on purpose of the comparison: an exact third would move the
    // expected points by about 2.2e-10, far more than the 1e-12 allowed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(n->next->Pw[i], P0[i] + 0.3333333333 * L * T[i], 1e-12);
        EXPECT_NEAR(n->next->next->Pw[i], P1[i] - 0.3333333333 * L * T[i], 1e-12);
    }
    // The weight follows the three coordinates; the spline is rational even for a straight line,
    // with weight 1.
    EXPECT_EQ(n->next->Pw[3], 1.0);
    EXPECT_NEAR((*bs->noden->t), L, 1e-12);  // chord-length knots
    EXPECT_LT(deviation(bs, c, 0, 3, 50), 1e-12);
    ag_bs_release(&bs);
}

TEST_F(ParamCrvFitTest, ExactConicIsReproducedByOneArc)
{
    // A 2D ellipse arc and a 3D ellipse in a tilted plane.
    Curve e2{ellipse2_pt, ellipse2_d};
    int err = -1;
    AG_SPLINE* bs = ag_x_param_crv_fit_conic(0.2, 1.7, curve_cb, &e2, nullptr, 1e-6, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bs->degree, 2);
    EXPECT_EQ(bs->dim, 2);
    EXPECT_EQ(bs->spans, 1);
    double worst = 0;
    for (int i = 0; i <= 1000; ++i) {
        double t = (*bs->node0->t) + ((*bs->noden->t) - (*bs->node0->t)) * i / 1000;
        V3 P = spline_pt(bs, t);
        // Distance to x^2/4 + y^2 = 1 from the implicit form and its gradient.
        double F = P[0] * P[0] / 4 + P[1] * P[1] - 1, g = std::hypot(P[0] / 2, 2 * P[1]);
        // The implicit value alone is no distance. Near (0, 1) its gradient has length 2 and near
        // (2, 0) length 1, so dividing by that length gives the distance to first order at both.
        worst = std::max(worst, std::fabs(F) / g);
    }
    EXPECT_LE(worst, 1e-12);
    ag_bs_release(&bs);

    Curve e3{tilted_ellipse_pt, tilted_ellipse_d};
    // This is the unit normal of the plane x + y + z = 1, in which the tilted ellipse lies.
    double normal[3] = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
    bs = ag_x_param_crv_fit_conic(0.6, 2.2, curve_cb, &e3, normal, 1e-6, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->spans, 1);
    EXPECT_LE(deviation(bs, e3, 0.6, 2.2, 1000), 1e-10);
    ag_bs_release(&bs);
}

TEST_F(ParamCrvFitTest, FullCircleIsFittedAsTwoClosedHalves)
{
    Curve c{circle_pt, circle_d};
    for (int conic = 0; conic < 2; ++conic) {
        int err = -1;
        double normal[3] = {0, 0, 1};
        // Over a full turn both end points coincide and there is no chord between them, so the
        // piece has to be split before spans can be fitted.
        AG_SPLINE* bs = conic ? ag_x_param_crv_fit_conic(0, 2 * M_PI, curve_cb, &c, normal, 1e-6, &err)
                              : ag_x_param_crv_fit(0, 2 * M_PI, curve_cb, &c, 1e-6, &err);
        ASSERT_NE(bs, nullptr) << conic;
        EXPECT_EQ(err, 0);
        // Form 1 goes with a spline whose ends meet, which the next check confirms by evaluating
        // both.
        EXPECT_EQ(bs->form, 1);
        EXPECT_LT(dist(spline_pt(bs, (*bs->node0->t)), spline_pt(bs, (*bs->noden->t))), 1e-12);
        EXPECT_LE(deviation(bs, c, 0, 2 * M_PI, 400), 1e-6);
        if (conic) {
            // Circles are conics: each half one arc (or two for a half turn).
            EXPECT_LE(bs->spans, 7);
        }
        ag_bs_release(&bs);
    }
}

TEST_F(ParamCrvFitTest, FitsStayWithinToleranceAtDenseSamples)
{
    struct Case {
        Curve c;
        double a, b, tol;
        bool conic;
    } cases[] = {
        {{helix_pt, helix_d}, 0, 7, 1e-4, false},
        {{helix_pt, helix_d}, 0, 7, 1e-7, false},
        {{wave2_pt, wave2_d}, -2, 3, 1e-4, true},
        {{wave2_pt, wave2_d}, -2, 3, 1e-7, true},
    };
    // The cases are taken by reference because the callback writes its call count and the flag it
    // saw into the curve.
    for (Case& k : cases) {
        int err = -1;
        AG_SPLINE* bs = k.conic ? ag_x_param_crv_fit_conic(k.a, k.b, curve_cb, &k.c, nullptr, k.tol, &err)
                                : ag_x_param_crv_fit(k.a, k.b, curve_cb, &k.c, k.tol, &err);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(err, 0);
        // Neither a helix nor a sine wave is matched by a single span here, so more than one shows
        // that the piece was divided to reach the tolerance.
        EXPECT_GT(bs->spans, 1);
        EXPECT_LE(deviation(bs, k.c, k.a, k.b, 1500), k.tol) << k.tol << " conic " << k.conic;
        ag_bs_release(&bs);
    }
}

TEST_F(ParamCrvFitTest, BackwardsFitRunsFromTheFirstParameter)
{
    Curve c{helix_pt, helix_d};
    int err = -1;
    AG_SPLINE* bs = ag_x_param_crv_fit(5, 1, curve_cb, &c, 1e-6, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    // The flag is raised while the callback runs, so a callback can tell that the piece is being
    // followed towards falling parameters.
    EXPECT_EQ(c.reversed_seen, 1);
    EXPECT_LT(dist(spline_pt(bs, (*bs->node0->t)), helix_pt(5)), 1e-12);
    EXPECT_LT(dist(spline_pt(bs, (*bs->noden->t)), helix_pt(1)), 1e-12);
    // The curve is the same set of points in both directions, so the range is given here in rising
    // order.
    EXPECT_LE(deviation(bs, c, 1, 5, 500), 1e-6);
    // The start tangent points towards falling parameters.
    double P[3], D[3];
    ag_eval_d1((*bs->node0->t), bs, P, D);
    V3 d = helix_d(5);
    // helix_d is the derivative for a rising parameter; a negative dot product means the spline
    // sets out the other way.
    EXPECT_LT(D[0] * d[0] + D[1] * d[1] + D[2] * d[2], 0);
    ag_bs_release(&bs);
}

TEST_F(ParamCrvFitTest, CoincidentSamplesGiveNoSpline)
{
    Curve c{still_pt, still_d};
    int err = 0;
    EXPECT_EQ(ag_x_param_crv_fit(0, 1, curve_cb, &c, 1e-6, &err), nullptr);
    EXPECT_EQ(err, 8);
    EXPECT_EQ(ag_x_param_crv_fit_conic(0, 1, curve_cb, &c, nullptr, 1e-6, &err), nullptr);
    // err still held 8 from the cubic fit, so this 0 was written by the conic fit. For that one
    // the null pointer is the only sign that there is no spline.
    EXPECT_EQ(err, 0);
}

TEST_F(ParamCrvFitTest, ReversedFlagIsRestoredOnEveryExit)
{
    // Whatever the flag was, a fit leaves it so, done or failed.
    for (int before : {0, 1}) {
        Curve line{line_pt, line_d}, still{still_pt, still_d};
        int err;
        // The flag is shared by all fits and their callbacks, so each fit sets it for its own
        // direction and must put the earlier value back.
        ag_fit_set_reversed(before);
        AG_SPLINE* bs = ag_x_param_crv_fit(0, 3, curve_cb, &line, 1e-6, &err);
        EXPECT_EQ(line.reversed_seen, 0);  // a forward fit sees it clear
        EXPECT_EQ(ag_fit_reversed(), before);
        ag_bs_release(&bs);
        // This is the exit on failure: the still curve yields no spline, but its callback must
        // have seen the flag set and the old value must return.
        EXPECT_EQ(ag_x_param_crv_fit(1, 0, curve_cb, &still, 1e-6, &err), nullptr);
        EXPECT_EQ(still.reversed_seen, 1);
        EXPECT_EQ(ag_fit_reversed(), before);
        bs = ag_x_param_crv_fit_conic(3, 0, curve_cb, &line, nullptr, 1e-6, &err);
        EXPECT_EQ(ag_fit_reversed(), before);
        ag_bs_release(&bs);
    }
    // The flag outlives the test, so it is cleared for the tests that follow.
    ag_fit_set_reversed(0);
}

TEST_F(ParamCrvFitTest, FirstSpansFromARecord)
{
    // A quarter of the circle of radius 2: the first cubic span is an arc
    // (tangent lines meet: kind 2) lying on the circle.
    Curve c{circle_pt, circle_d};
    double P0[3], Pm[3], P1[3], T0[3], Tm[3], T1[3], k0, km, k1, root = -1;
    AG_FIT_SAMPLE3 rec;
    // The record keeps the addresses of these locals, so what a fit stores through rec can be read
    // from Pm, k0, km and k1 afterwards, and they must live as long as rec is used.
    ag_sample3_set(P0, Pm, P1, T0, Tm, T1, &k0, &km, &k1, &rec);
    // The caller samples both ends before the first span is fitted; the fit adds the middle point
    // itself.
    curve_cb(0.0, &c, P0, T0);
    curve_cb(M_PI / 2, &c, P1, T1);
    int err = 0;
    AG_SPLINE* bs = ag_fit_cubic_first(0.0, M_PI / 2, curve_cb, &c, 1e-6, &root, &rec, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(rec.kind, 2);
    // By symmetry the middle sample of the quarter lies at half the angle.
    EXPECT_NEAR(root, M_PI / 4, 1e-9);
    EXPECT_NEAR(std::hypot(Pm[0], Pm[1]), 2.0, 1e-12);
    EXPECT_EQ(k0, 0.0);
    // The middle point is 4 * sin(pi / 8), about 1.531, from the start, so the knots come out near
    // 0, 1.531 and 3.061.
    EXPECT_NEAR(k1, 2 * dist(V3(P0, P0 + 3), V3(Pm, Pm + 3)), 1e-12);  // chord lengths
    EXPECT_EQ(km, k1 / 2);
    EXPECT_LT(deviation(bs, c, 0, M_PI / 2, 200), 1e-12);
    ag_bs_release(&bs);
    // A straight piece by the conic engine: kind 1, the apex its middle
    // point with weight 1.
    Curve l{line_pt, line_d};
    curve_cb(0.0, &l, P0, T0);
    curve_cb(2.0, &l, P1, T1);
    // Without a normal the fit works in two coordinates, so the weight checked below is at Pw[2],
    // where a spline in space would hold the line's z of 3.
    bs = ag_fit_conic_first(0.0, 2.0, curve_cb, &l, nullptr, 1e-6, &root, &err, &rec);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(rec.kind, 1);
    EXPECT_NEAR(root, 1.0, 1e-12);
    EXPECT_EQ(bs->spans, 1);
    EXPECT_NEAR(bs->node0->next->Pw[2], 1.0, 1e-15);  // weight (2D + weight)
    ag_bs_release(&bs);
}

TEST_F(ParamCrvFitTest, ACallbackThatFailsFailsTheFit)
{
    // Whenever the callback fails (at the ends, the first middle point or
    // deep in the halving), the fit answers null with its code and one
    // report, never the spans it had.
    const double normal[3] = {0, 0, 1};
    struct Case {
        bool conic;
        Curve c;
        double a, b;
        const double* normal;
        int err;
    } cases[] = {
        {false, {helix_pt, helix_d}, 0, 6, nullptr, 10},
        {false, {circle_pt, circle_d}, 0, 2 * M_PI, nullptr, 10},  // closed: fitted in halves
        {true, {ellipse2_pt, ellipse2_d}, 0.2, 2.5, nullptr, 6},
        {true, {circle_pt, circle_d}, 0, 2 * M_PI, normal, 6},
    };
    for (Case& k : cases) {
        // The first fit runs undisturbed to count the callback's calls, which tells the loop below
        // where a failure can be placed.
        int err = 0;
        AG_SPLINE* whole = k.conic ? ag_x_param_crv_fit_conic(k.a, k.b, curve_cb, &k.c, k.normal, 1e-6, &err)
                                   : ag_x_param_crv_fit(k.a, k.b, curve_cb, &k.c, 1e-6, &err);
        ASSERT_NE(whole, nullptr);
        ag_bs_release(&whole);
        int calls = k.c.calls;
        // With more than 8 calls the five places are all different: calls / 2 is at least 4 and
        // calls - 1 at least 8.
        ASSERT_GT(calls, 8);
        // The last value lets everything succeed except the final call, when nearly all spans are
        // already there.
        for (int after : {0, 1, 2, calls / 2, calls - 1}) {
            // The curve is copied so that the count and limit set here do not carry over to the
            // next round.
            Curve f = k.c;
            f.calls = 0;
            f.fail_after = after;
            heard_errors::Recording heard;
            AG_SPLINE* bs = k.conic ? ag_x_param_crv_fit_conic(k.a, k.b, curve_cb, &f, k.normal, 1e-6, &err)
                                    : ag_x_param_crv_fit(k.a, k.b, curve_cb, &f, 1e-6, &err);
            EXPECT_EQ(bs, nullptr) << k.conic << " " << after;
            EXPECT_EQ(err, k.err) << k.conic << " " << after;
            heard_errors::expect_one_report_if(true, AG_FIT_SAMPLE_ERR);
            // A failure in the callback must also leave the direction flag as it was, which is 0
            // here.
            EXPECT_EQ(ag_fit_reversed(), 0);
            ag_bs_release(&bs);
        }
    }
}

TEST_F(ParamCrvFitTest, PlaneRootAndFirstSpansSayTheCallbackFailed)
{
    Curve c{circle_pt, circle_d};
    // The plane through M, the origin, with normal N is x = y. The normal is parallel to the
    // quarter's chord from (2, 0) to (0, 2), and the circle crosses the plane at pi / 4.
    double P0[3], Pm[3], P1[3], T0[3], Tm[3], T1[3], k0, km, k1, root = -1, M[3] = {0, 0, 0}, N[3] = {1, -1, 0}, Z[3] = {0, 0, 1};
    AG_FIT_SAMPLE3 rec;
    ag_sample3_set(P0, Pm, P1, T0, Tm, T1, &k0, &km, &k1, &rec);
    curve_cb(0.0, &c, P0, T0);
    curve_cb(M_PI / 2, &c, P1, T1);
    // The root search's ends, its inside, and the point at the root.
    for (int after : {0, 1, 2, 4}) {
        Curve f = c;
        f.calls = 0;
        f.fail_after = after;
        EXPECT_EQ(ag_fit_plane_root(0.0, M_PI / 2, M, N, 3, curve_cb, &f, &root, Pm, Tm), -1) << after;
        // The count stands at its limit after the failure, so it is set back; otherwise the next
        // function would fail at its first call whatever the value of after.
        f.calls = 0;
        EXPECT_EQ(ag_fit_mid_sample_3d(&rec, 0.0, M_PI / 2, M, N, curve_cb, &f, &root), -1) << after;
        f.calls = 0;
        int err = 0;
        // This function answers 0 and gives the reason in err, unlike the two above, which return
        // -1.
        EXPECT_EQ(ag_fit_mid_sample_2d(0.0, M_PI / 2, curve_cb, &f, Z, 1e-6, &root, &rec, &err), 0);
        EXPECT_EQ(err, 3);
        for (bool conic : {false, true}) {
            f.calls = 0;
            err = 0;
            heard_errors::Recording heard;
            AG_SPLINE* bs = conic ? ag_fit_conic_first(0.0, M_PI / 2, curve_cb, &f, Z, 1e-6, &root, &err, &rec)
                                  : ag_fit_cubic_first(0.0, M_PI / 2, curve_cb, &f, 1e-6, &root, &rec, &err);
            EXPECT_EQ(bs, nullptr) << conic << " " << after;
            EXPECT_EQ(err, 3) << conic << " " << after;
            heard_errors::expect_one_report_if(true, AG_FIT_SAMPLE_ERR);
        }
    }
    // A middle point without a direction is no sample for the halves.
    Curve flat{line_pt, no_direction};
    // The ends are sampled first here too, and T0 and T1 come out as zero vectors.
    curve_cb(0.0, &flat, P0, T0);
    curve_cb(2.0, &flat, P1, T1);
    int err = 0;
    EXPECT_EQ(ag_fit_mid_sample_2d(0.0, 2.0, curve_cb, &flat, Z, 1e-6, &root, &rec, &err), 0);
    // Code 4 differs from the 3 of a failed callback: every call succeeded, but the tangent at the
    // middle had no length.
    EXPECT_EQ(err, 4);
}
