// Splines fitted to points and derivatives: Hermite splines that take the
// given values and derivatives, least-squares control points with held
// ends, fits within a tolerance of the interpolant and with adaptive
// knots (every data point within the tolerance, refusals and the growth
// limit), control points from end derivatives, and the knot utilities.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/fitting/curve_fit_helpers.h"
#include "geometry/tests/heard_errors.h"

namespace {

using FitPoints = KernelTest;
using curve_fit_test::point;
using curve_fit_test::Points;

// The evaluator fills one row for each order from 0 to k, so all k + 1 rows must exist although
// only the last is returned. The side matters at knots where the k-th derivative jumps and at the
// ends of the domain, where the curve lies on one side only.
std::vector<double> deriv(AG_SPLINE* bs, double t, int k, int side = 1)
{
    std::vector<std::vector<double>> v(k + 1, std::vector<double>(bs->dim));
    std::vector<double*> out;
    for (auto& r : v)
        out.push_back(r.data());
    EXPECT_GE(ag_eval(t, bs, side, k, out.data()), 0);
    return v[k];
}

// Data points of the curve (cos u, sin 2u) with their derivatives.
std::vector<double> lissajous(double u, int k)
{
    double c = std::cos(u), s = std::sin(u), c2 = std::cos(2 * u), s2 = std::sin(2 * u);
    // Valid for k from 0 to 3. The derivatives of cos u repeat after four steps, but sin 2u gains
    // a factor 2 at each one, so its amplitudes 1, 2, 4 and 8 do not start over.
    switch (k % 4) {
    case 0:
        return {c, s2};
    case 1:
        return {-s, 2 * c2};
    case 2:
        return {-c, -4 * s2};
    default:
        return {s, -8 * c2};
    }
}

TEST_F(FitPoints, HermiteSplinesTakeTheValuesAndDerivatives)
{
    const double params[4] = {0, 0.4, 1.1, 1.5};
    for (int n : {0, 1, 2}) {
        // The array is a grid: unext goes from a value to its next derivative, and vnext goes from
        // one data point to the next. Hence the outer loop moves sp and the inner loop moves d.
        AG_SP_ARRAY* data = ag_spa_new(n + 1, 4, 2);
        AG_SPOINT* sp = data->sp1;
        for (int i = 0; i < 4; ++i, sp = sp->vnext) {
            AG_SPOINT* d = sp;
            for (int k = 0; k <= n; ++k, d = d->unext)
                ag_v_copy(lissajous(params[i], k).data(), d->P, 2);
        }
        AG_SPLINE* bs = ag_bs_hermite(4, n, 2, params, data);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(bs->degree, 2 * n + 1);
        // Four points with n + 1 conditions each fix 4 * (n + 1) control points. For n = 1 that is
        // 8, which at degree 3 means 5 spans, with the empty ones at the double interior knots
        // counted.
        EXPECT_EQ(bs->spans + bs->degree, 4 * (n + 1));
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k <= n; ++k)
                for (int side : {-1, 1}) {
                    // There is no curve to the left of the first parameter or to the right of the
                    // last. At the inner ones both sides are compared, which also shows that
                    // derivatives up to order n are continuous there.
                    if ((i == 0 && side < 0) || (i == 3 && side > 0))
                        continue;
                    auto D = deriv(bs, params[i], k, side), E = lissajous(params[i], k);
                    EXPECT_NEAR(D[0], E[0], 1e-12) << n << " " << i << " " << k;
                    EXPECT_NEAR(D[1], E[1], 1e-12) << n << " " << i << " " << k;
                }
        // At degree 1 the control points are the data points themselves, so they are compared
        // exactly instead of within a tolerance.
        if (n == 0) {
            int i = 0;
            for (AG_CNODE* q = bs->node0; q; q = q->next, ++i)
                EXPECT_EQ(q->Pw[0], lissajous(params[i], 0)[0]) << "the polyline through the points";
        }
        ag_bs_free((void**)&bs);
        ag_free(&data);
    }
}

TEST_F(FitPoints, HermiteCubicBetweenTwoPoints)
{
    // P0, P0 + (t1 - t0)/3 D0, P1 - (t1 - t0)/3 D1, P1.
    const double params[2] = {1, 4}, P0[2] = {0, 1}, D0[2] = {3, 0}, P1[2] = {5, 2}, D1[2] = {0, -6};
    AG_SP_ARRAY* data = ag_spa_new(2, 2, 2);
    ag_v_copy(P0, data->sp1->P, 2);
    ag_v_copy(D0, data->sp1->unext->P, 2);
    ag_v_copy(P1, data->sp1->vnext->P, 2);
    ag_v_copy(D1, data->sp1->vnext->unext->P, 2);
    AG_SPLINE* bs = ag_bs_hermite(2, 1, 2, params, data);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->spans, 1);
    // The interval has length 3, so a third of it is 1 and the derivatives enter unscaled: (0, 1)
    // + (3, 0) = (3, 1) and (5, 2) - (0, -6) = (5, 8).
    const double expect[4][2] = {{0, 1}, {3, 1}, {5, 8}, {5, 2}};
    int i = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++i) {
        EXPECT_NEAR(q->Pw[0], expect[i][0], 1e-15) << i;
        EXPECT_NEAR(q->Pw[1], expect[i][1], 1e-15) << i;
    }
    EXPECT_EQ(*bs->node0->t, 1);
    EXPECT_EQ(*bs->noden->t, 4);
    ag_bs_free((void**)&bs);
    ag_free(&data);
}

TEST_F(FitPoints, LeastSquaresControlPoints)
{
    // Samples of a cubic Bezier on [1, 3]; both ends held: the inner
    // control points come back.
    AG_SPLINE* target = curve_fit_test::spline(3, {1, 1, 1, 3, 3, 3}, 2);
    const double cv[4][2] = {{0, 0}, {1, 2}, {2.5, -1}, {4, 0.5}};
    int i = 0;
    for (AG_CNODE* q = target->node0; q; q = q->next, ++i)
        ag_v_copy(cv[i], q->Pw, 2);
    // Held ends are taken from the spline as it stands, so both end control points have to be set
    // before the solve. Only the two inner ones are unknown.
    AG_SPLINE* bs = curve_fit_test::spline(3, {1, 1, 1, 3, 3, 3}, 2);
    ag_v_copy(cv[0], bs->node0->Pw, 2);
    ag_v_copy(cv[3], ag_bs_last_node(bs)->Pw, 2);
    std::vector<double> u;
    Points X;
    for (int k = 0; k <= 10; ++k) {
        u.push_back(1 + 0.2 * k);
        X.push_back(point(target, u.back()));
    }
    std::vector<double*> rows;
    for (auto& x : X)
        rows.push_back(x.data());
    int err = -1;
    // The two flags before err hold the first and the last control point. The calls further down
    // pass 0 for both and leave every control point free.
    ag_bs_lsq_cvs(bs, (int)u.size(), u.data(), rows.data(), 1, 1, &err);
    EXPECT_EQ(err, 0);
    EXPECT_LT(curve_fit_test::max_cv_diff(bs, target), 1e-13);
    // A free control point that no data reaches: a singular system.
    AG_SPLINE* wide = curve_fit_test::spline(3, {0, 0, 0, 1, 2, 3, 3, 3}, 2);
    // Both parameters fall into the first span [0, 1], where only the first four of the six
    // control points have any influence. Nothing determines the last two, and the solver reports
    // error 2.
    double few[2] = {0.1, 0.2};
    double* fr[2] = {X[0].data(), X[1].data()};
    ag_bs_lsq_cvs(wide, 2, few, fr, 0, 0, &err);
    EXPECT_EQ(err, 2);
    // Degree 20 needs an offset of 20: refused before solving.
    std::vector<double> k20(40, 0.0);
    for (int j = 20; j < 40; ++j)
        k20[j] = 1.0;
    AG_SPLINE* high = curve_fit_test::spline(20, k20, 2);
    ag_bs_lsq_cvs(high, 2, few, fr, 0, 0, &err);
    EXPECT_EQ(err, 1);
    ag_bs_free((void**)&high);
    ag_bs_free((void**)&wide);
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&target);
}

// Samples a smooth graph over [0, 5] with both ends included. n must be at least 2, since the step
// divides by n - 1.
Points wave(int n)
{
    Points pts;
    for (int i = 0; i < n; ++i) {
        double u = 5.0 * i / (n - 1);
        pts.push_back({u, std::sin(u) + 0.3 * std::sin(2.3 * u)});
    }
    return pts;
}

// The rows point into pts and own nothing, so pts has to stay alive and unchanged in size for as
// long as a fit reads them.
std::vector<double*> rows_of(Points& pts)
{
    std::vector<double*> rows;
    for (auto& p : pts)
        rows.push_back(p.data());
    return rows;
}

TEST_F(FitPoints, FitsWithinTheToleranceOfTheInterpolant)
{
    Points pts = wave(80);
    auto rows = rows_of(pts);
    int err = -1;
    AG_SPLINE* bs = ag_bs_fit_pts_interp(2, 80, rows.data(), nullptr, nullptr, 1e-3, 1e-3, 2, nullptr, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    // Eighty points in a row have 79 gaps, so a smaller span count shows that the result is
    // simpler than one piece per gap.
    EXPECT_LT(bs->spans, 79);
    // distance_to is given no parameter value, so the check does not depend on how the fit
    // assigned parameters to the points.
    double worst = 0;
    for (auto& P : pts)
        worst = std::max(worst, curve_fit_test::distance_to(bs, P.data()));
    EXPECT_LT(worst, 1e-3);
    ag_bs_free((void**)&bs);

    Points line;
    for (int i = 0; i < 10; ++i)
        line.push_back({0.5 * i, 0.25 * i});
    auto lr = rows_of(line);
    bs = ag_bs_fit_pts_interp(2, 10, lr.data(), nullptr, nullptr, 1e-6, 1e-6, 1, nullptr, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    // Points on one line need no interior knot, so a single span has to remain.
    EXPECT_EQ(bs->spans, 1);
    ag_bs_free((void**)&bs);

    // The three values start and end at the same number and so cover no interval, which is
    // reported as error 4. ag_bs_fit_pts_cubic answers such values with 3, so the codes of the two
    // functions cannot be interchanged.
    const double flat[3] = {1, 2, 1};
    bs = ag_bs_fit_pts_interp(2, 10, lr.data(), nullptr, nullptr, 1e-6, 1e-6, 2, flat, &err);
    EXPECT_EQ(err, 4);
    ag_bs_free((void**)&bs);
    // One point does not make a curve: the result is null and the error 1.
    EXPECT_EQ(ag_bs_fit_pts_interp(2, 1, lr.data(), nullptr, nullptr, 1e-6, 1e-6, 2, nullptr, &err), nullptr);
    EXPECT_EQ(err, 1);
}

TEST_F(FitPoints, AdaptiveKnotsReachEveryPoint)
{
    // The same data is fitted at even and odd degrees, with an error code of 0 and the distance
    // limit required at each of them.
    for (int degree : {2, 3, 5}) {
        Points pts = wave(120);
        auto rows = rows_of(pts);
        int err = -1;
        AG_SPLINE* bs = ag_bs_fit_pts(2, degree, 120, rows.data(), nullptr, nullptr, 1e-4, 1e-4, 1, nullptr, &err);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(err, 0) << degree;
        double worst = 0;
        for (auto& P : pts)
            worst = std::max(worst, curve_fit_test::distance_to(bs, P.data()));
        EXPECT_LT(worst, 1e-4) << degree;
        EXPECT_LT(point(bs, *bs->node0->t)[1], 1e-15) << "the end point is kept";
        ag_bs_free((void**)&bs);
    }
    // A straight line passes at once with one span; two points are enough.
    Points line;
    for (int i = 0; i < 6; ++i)
        line.push_back({1.0 * i, -2.0 * i});
    auto lr = rows_of(line);
    int err = -1;
    AG_SPLINE* bs = ag_bs_fit_pts_cubic(2, 6, lr.data(), nullptr, nullptr, 1e-9, 1e-6, 1, nullptr, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bs->spans, 1);
    ag_bs_free((void**)&bs);
    bs = ag_bs_fit_pts_cubic(2, 2, lr.data(), nullptr, nullptr, 1e-9, 1e-6, 1, nullptr, &err);
    ASSERT_NE(bs, nullptr);
    ag_bs_free((void**)&bs);
    EXPECT_EQ(ag_bs_fit_pts_cubic(2, 1, lr.data(), nullptr, nullptr, 1e-9, 1e-6, 1, nullptr, &err), nullptr);
    EXPECT_EQ(err, 1);
    const double flat[3] = {2, 5, 2};
    bs = ag_bs_fit_pts_cubic(2, 6, lr.data(), nullptr, nullptr, 1e-9, 1e-6, 2, flat, &err);
    EXPECT_EQ(err, 3);
    ag_bs_free((void**)&bs);
    // Noise that no tolerance can follow: the spans stop at twice the
    // points with error 6 and the spline made so far.
    Points noisy;
    for (int i = 0; i < 12; ++i)
        noisy.push_back({0.1 * i, (i % 2) * 1.0});
    auto nr = rows_of(noisy);
    bs = ag_bs_fit_pts(2, 1, 12, nr.data(), nullptr, nullptr, 1e-12, 1e-6, 1, nullptr, &err);
    EXPECT_EQ(err, 6);
    // An error code does not imply a null result here: with error 6 the caller still receives a
    // spline and has to free it.
    ASSERT_NE(bs, nullptr);
    // The bound of 26 leaves two spans beyond twice the 12 points.
    EXPECT_LE(bs->spans, 2 * 12 + 2);
    ag_bs_free((void**)&bs);
}

TEST_F(FitPoints, ControlPointsFromEndDerivatives)
{
    // A clamped quintic: its value and derivatives at each end give back
    // its end control points.
    std::vector<double> knots = {0, 0, 0, 0, 0, 0.7, 1.6, 2, 2, 2, 2, 2};
    AG_SPLINE* src = curve_fit_test::spline(5, knots, 2);
    int i = 0;
    for (AG_CNODE* q = src->node0; q; q = q->next, ++i)
        q->Pw[0] = std::cos(1.3 * i), q->Pw[1] = i * 0.5 - i * i * 0.1;
    for (int end = 0; end < 2; ++end) {
        // m vectors, the value and the derivatives up to order m - 1, determine m control points
        // at that end. The largest case, 6, is degree + 1, beyond which further derivatives of a
        // quintic are zero.
        for (int m : {2, 4, 6}) {
            double t = end ? 2 : 0;
            Points D;
            for (int k = 0; k < m; ++k)
                D.push_back(deriv(src, t, k, end ? -1 : 1));
            auto V = rows_of(D);
            AG_SPLINE* bs = ag_bs_copy(src, nullptr, nullptr);
            // The copy already holds the control points it is expected to end with. The exchange
            // tested below is what shows that the call really wrote something.
            ag_bs_derivs_to_cvs(bs, m, V.data(), end);
            EXPECT_LT(curve_fit_test::max_cv_diff(bs, src), 1e-12) << end << " " << m;
            // The caller's vectors now hold the old control points.
            AG_CNODE* q = end ? ag_bs_last_node(src) : src->node0;
            // The vectors are ordered from the chosen end inwards, so the last one, D[m - 1],
            // belongs to the control point m - 1 steps from that end.
            for (int j = 0; j < m - 1; ++j)
                q = end ? q->prev : q->next;
            EXPECT_NEAR(D[m - 1][0], q->Pw[0], 1e-12);
            ag_bs_free((void**)&bs);
        }
    }
    ag_bs_free((void**)&src);

    // Bezier from derivatives: p = 3, m = 2, on [0, 2].
    AG_SPLINE* bez = ag_bs_new(3, 0, AG_BEZIER, 2);
    *bez->noden->t = 2;
    double v0[2] = {1, 1}, v1[2] = {3, 0}, w0[2] = {5, 2}, w1[2] = {0, -3};
    double *V[2] = {v0, v1}, *W[2] = {w0, w1};
    // A spline passed in is filled and returned itself, so there is no second object to free.
    ASSERT_EQ(ag_bs_bez_from_derivs(bez, V, W, 2, 3, 2), bez);
    AG_CNODE* q = bez->node0;
    EXPECT_EQ(q->Pw[0], 1);
    // The interval length over the degree is 2/3, so the second control point has x = 1 + 2/3 * 3
    // = 3. The third has y = 2 + 2/3 * 3 = 4, since the end derivative is subtracted.
    EXPECT_NEAR(q->next->Pw[0], 1 + 2.0 / 3 * 3, 1e-15);
    EXPECT_NEAR(q->next->next->Pw[1], 2 - 2.0 / 3 * -3, 1e-15);
    EXPECT_EQ(q->next->next->next->Pw[0], 5);
    // All four from the start: the derivatives of the result match.
    double d2[2] = {-1, 4}, d3[2] = {6, 6};
    double* all[4] = {v0, v1, d2, d3};
    // Without a spline to fill, the call makes a new one that the caller owns. Four vectors from
    // the start use up all four control points of a cubic, so no end data is needed.
    AG_SPLINE* made = ag_bs_bez_from_derivs(nullptr, all, nullptr, 4, 3, 2);
    ASSERT_NE(made, nullptr);
    for (int k = 0; k < 4; ++k) {
        auto D = deriv(made, 0, k);
        EXPECT_NEAR(D[0], all[k][0], 1e-13) << k;
        EXPECT_NEAR(D[1], all[k][1], 1e-13) << k;
    }
    // Five vectors are one more than a cubic has control points, so the request is refused.
    EXPECT_EQ(ag_bs_bez_from_derivs(nullptr, all, nullptr, 5, 3, 2), nullptr);
    AG_SPLINE* two = curve_fit_test::spline(3, {0, 0, 0, 1, 2, 2, 2}, 2);
    EXPECT_EQ(ag_bs_bez_from_derivs(two, V, W, 2, 3, 2), nullptr) << "two spans";
    ag_bs_free((void**)&two);
    ag_bs_free((void**)&made);
    ag_bs_free((void**)&bez);
}

TEST_F(FitPoints, KnotUtilities)
{
    AG_SPLINE* a = curve_fit_test::spline(1, {0, 1, 2}, 1);
    AG_SPLINE* b = curve_fit_test::spline(1, {0, 0.5, 2}, 1);
    AG_SPLINE* both[2] = {a, b};
    // Both splines end up with the union of the interior knots, 0.5 and 1, and the common ends are
    // not repeated.
    ag_bss_knots_merge(2, both);
    for (AG_SPLINE* s : both) {
        std::vector<double> k;
        for (AG_CNODE* q = s->node0; q; q = q->next)
            k.push_back(*q->t);
        EXPECT_EQ(k, (std::vector<double>{0, 0.5, 1, 2}));
    }
    // After the merge a has four knots, so four values are needed. The return value tells whether
    // anything changed: 1 when the knot at 1 moves to 1.5, and 0 when the same values are set
    // again.
    const double values[4] = {0, 0.5, 1.5, 2};
    EXPECT_EQ(ag_bs_knots_set(values, a), 1);
    EXPECT_EQ(*a->node0->next->next->t, 1.5);
    EXPECT_EQ(ag_bs_knots_set(values, a), 0);
    ag_bs_free((void**)&a);
    ag_bs_free((void**)&b);

    // Deviation at the interior knots: a copy moved by 0.5 deviates by 0.5;
    // a one-span spline has no interior knots.
    AG_SPLINE* wave = curve_fit_test::cubic_graph();
    // The two inserted knots leave the curve's shape alone but give it interior knots at which a
    // deviation can be measured. The array at below holds one parameter for each.
    ag_bs_insert_knot(-0.5, 1, wave, 1e-10);
    ag_bs_insert_knot(1.0, 1, wave, 1e-10);
    AG_SPLINE* moved = ag_bs_copy(wave, nullptr, nullptr);
    // The basis functions sum to one, so moving every control point by 0.5 moves the whole curve
    // by exactly that amount.
    for (AG_CNODE* q = moved->node0; q; q = q->next)
        q->Pw[1] += 0.5;
    const double at[2] = {-0.5, 1.0};
    EXPECT_NEAR(ag_bs_max_dev(wave, at, wave), 0, 1e-15);
    EXPECT_NEAR(ag_bs_max_dev(wave, at, moved), 0.5, 1e-14);
    AG_SPLINE* one = curve_fit_test::cubic_graph();
    // -1 means that there was nothing to measure. It has to be told apart from 0, which would mean
    // perfect agreement.
    EXPECT_EQ(ag_bs_max_dev(one, at, moved), -1);
    // Refining where A strays from C: knots go into A and its twin B
    // alike, and B's control points into A.
    AG_SPLINE* twin = curve_fit_test::cubic_graph();
    // The curve is 0.5 away from moved, well above the limit 0.1, so refinement has to take place.
    ag_bs_knots_refine_dev(one, twin, moved, at, 0.1);
    EXPECT_GT(one->spans, 1);
    EXPECT_EQ(one->spans, twin->spans);
    // The control points are copied over, not computed a second time, so the difference is exactly
    // zero.
    EXPECT_EQ(curve_fit_test::max_cv_diff(one, twin), 0);
    int spans = one->spans;
    // Refining changed the knots of one but not its shape, so it still follows wave and the
    // deviation stays below the limit.
    ag_bs_knots_refine_dev(one, twin, wave, at, 0.1);
    EXPECT_EQ(one->spans, spans) << "nothing strays: nothing inserted";
    ag_bs_free((void**)&twin);
    ag_bs_free((void**)&one);
    ag_bs_free((void**)&moved);
    ag_bs_free((void**)&wave);

    // Samples per span: a long line and a tiny cubic hit the clamps.
    AG_SPLINE* line = curve_fit_test::spline(1, {0, 1, 2}, 2);
    line->node0->next->Pw[0] = 100;
    // The second span covers only 0.001 in x and still gets the minimum of 6 samples, while the
    // first is cut off at 60.
    line->node0->next->next->Pw[0] = 100.001;
    int counts[4] = {0};
    ag_bs_span_samples(1.0, counts, line);
    EXPECT_EQ(counts[0], 60);
    EXPECT_EQ(counts[1], 6);
    AG_SPLINE* cubic = curve_fit_test::spline(3, {0, 0, 0, 1, 1, 1}, 2);
    int cc[1] = {0};
    ag_bs_span_samples(0.5, cc, cubic);
    EXPECT_EQ(cc[0], 6);
    // Moving one end far out takes the same cubic from the lower limit to the upper one.
    ag_v2_set(ag_bs_last_node(cubic)->Pw, 1000, 0);
    ag_bs_span_samples(1.0, cc, cubic);
    EXPECT_EQ(cc[0], 60);
    // The wide form allows ten times as many samples for the same curve and step, so a caller must
    // reserve room for them in whatever it sizes by these counts.
    ag_bs_span_samples_wide(1.0, cc, cubic);
    EXPECT_EQ(cc[0], 600);
    ag_bs_free((void**)&cubic);
    ag_bs_free((void**)&line);

    // Span checks: a window without points passes; a null point is
    // skipped by the tangent form.
    AG_SPLINE* seg = ag_bs_new(3, 0, AG_BEZIER, 2);
    int k = 0;
    // Evenly spaced control points from (0, 0) to (3, 0) make a straight segment on the x axis, so
    // the expected distances can be read off directly.
    for (AG_CNODE* q = seg->node0; q; q = q->next, ++k)
        ag_v2_set(q->Pw, k, 0);
    // p0 lies on the segment, off lies 1 above it, and tan is the direction of the segment.
    double params[3] = {5, 6, 7}, p0[2] = {0.5, 0.0}, off[2] = {0.5, 1.0}, tan[2] = {1, 0};
    double* pts[3] = {p0, p0, p0};
    EXPECT_EQ(ag_bs_fit_span_ok(nullptr, seg, nullptr, params, pts, 1e-9, 3), 1);
    double inside[3] = {0.1, 0.5, 0.9};
    double* some[3] = {p0, nullptr, off};
    double* tans[3] = {tan, tan, tan};
    // Only the first two entries count here: p0 passes and the null point is skipped. The next
    // call adds the third entry, off, whose distance of 1 is far beyond 1e-9, so the span fails.
    EXPECT_EQ(ag_bs_fit_span_ok_tan(2, nullptr, seg, nullptr, inside, some, tans, nullptr, 1e-9, 0.01, 0.01), 1);
    EXPECT_EQ(ag_bs_fit_span_ok_tan(3, nullptr, seg, nullptr, inside, some, tans, nullptr, 1e-9, 0.01, 0.01), 0);
    // The points lie on the curve, so the failure comes from the direction alone: this form wants
    // the curve perpendicular to the given vector, and here the two are parallel.
    double* dirs[1] = {tan};
    EXPECT_EQ(ag_bs_fit_span_ok_dir(1, nullptr, seg, nullptr, inside, pts, dirs, 1e-9, 0.01), 0)
        << "a curve along the direction is not perpendicular to it";
    ag_bs_free((void**)&seg);
}

// A span that cannot be evaluated is neither passed nor failed by the span
// checks: -1, heard once, never a verdict from points not written.
TEST_F(FitPoints, SpanChecksOfASpanThatCannotBeEvaluatedFail)
{
    AG_SPLINE* seg = ag_bs_new(3, 0, AG_BEZIER, 2);
    int k = 0;
    for (AG_CNODE* q = seg->node0; q; q = q->next, ++k)
        ag_v2_set(q->Pw, k, 0);
    unreadable_spline::make_unreadable(seg);
    // P is the middle of the straight segment, so the refusal cannot be put down to a point that
    // is off the curve.
    double inside[1] = {0.5}, P[2] = {1.5, 0.0}, tan[2] = {1, 0};
    double* pts[1] = {P};
    double* tans[1] = {tan};
    const std::vector<std::pair<int, int>> once{{AG_FIT_SAMPLE_ERR, 6}};
    for (int form = 0; form < 3; ++form) {  // plain, tangent, direction
        SCOPED_TRACE(form);
        // Declared inside the loop so that each form has a recording of its own; the comparison
        // below expects exactly one entry.
        heard_errors::Recording heard;
        int r = form == 0 ? ag_bs_fit_span_ok(nullptr, seg, nullptr, inside, pts, 1e-6, 1)
                : form == 1
                    ? ag_bs_fit_span_ok_tan(1, nullptr, seg, nullptr, inside, pts, tans, nullptr, 1e-6, 0.1, 0.1)
                    : ag_bs_fit_span_ok_dir(1, nullptr, seg, nullptr, inside, pts, nullptr, 1e-6, 0.1);
        // -1 counts as true in a plain condition, so a caller has to compare with 1, or test for a
        // negative result first, to avoid taking a failed evaluation for a pass.
        EXPECT_EQ(r, -1);
        EXPECT_EQ(heard_errors::list(), once);
    }
    ag_bs_free((void**)&seg);
}

}  // namespace
