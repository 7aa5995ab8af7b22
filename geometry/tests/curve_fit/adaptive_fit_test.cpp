// Cubic Bezier segment tools (closed-form evaluation, legs, the bend
// towards a point and the nearest parameter against brute force) and the
// adaptive piecewise-cubic fitter: straight and curved curves within the
// check's tolerance, the three-curve mode, the depth limit, a failing
// sample callback and the user hook.
#include <cmath>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/fitting/curve_fit_helpers.h"

namespace {

using AdaptiveFit = KernelTest;
using curve_fit_test::point;

TEST_F(AdaptiveFit, BezierSegmentTools)
{
    const double P0[2] = {0, 0}, P1[2] = {1, 2}, P2[2] = {3, 2.5}, P3[2] = {4, 0};
    double P[2], D[2], Q[2], E[2];
    ag_bez3_eval(2, P0, P1, P2, P3, 0.5, P, D);
    ag_bez3_eval(2, P0, P1, P2, P3, std::nextafter(0.5, 1.0), Q, E);
    EXPECT_NEAR(P[0], Q[0], 1e-15);
    EXPECT_NEAR(D[1], E[1], 1e-14);

    // A tangent pointing backwards gets the long leg 2L/3.
    const double A[2] = {0, 0}, B[2] = {3, 0}, back[2] = {-1, 0}, along[2] = {1, 0};
    double I1[2], I2[2];
    EXPECT_EQ(ag_bez3_inner(2, A, back, B, along, I1, I2), 0);
    EXPECT_NEAR(I1[0], -2, 1e-15);
    EXPECT_NEAR(I2[0], 2, 1e-15) << "along the chord: L/3";
    EXPECT_EQ(ag_bez3_inner(2, A, back, A, along, I1, I2), 1);

    // The bend: a factor of 2 leaves the inner points, 1.2 moves them.
    const double s = std::sqrt(0.5), T0[2] = {s, s}, T3[2] = {s, -s}, C3[2] = {2, 0};
    double U1[2], U2[2];
    ag_bez3_inner(2, A, T0, C3, T3, U1, U2);
    for (double lambda : {2.0, 1.2}) {
        // The point at t = 0.5 for that factor: G0 + lambda F.
        double X[2];
        for (int k = 0; k < 2; ++k) {
            double F = 0.75 * (0.5 * (U1[k] - A[k]) + 0.5 * (U2[k] - C3[k]));
            X[k] = 0.5 * A[k] + 0.5 * C3[k] + lambda * F;
        }
        double V1[2], V2[2];
        EXPECT_EQ(ag_bez3_fit_mid(2, A, T0, C3, T3, X, V1, V2), 0);
        double f = lambda <= 1.5 ? lambda : 1.0;
        EXPECT_NEAR(V1[1], f * U1[1], 1e-12) << lambda;
        EXPECT_NEAR(V2[0], C3[0] + f * (U2[0] - C3[0]), 1e-12) << lambda;
    }
    EXPECT_EQ(ag_bez3_fit_mid(0, A, T0, C3, T3, A, U1, U2), -2);

    // Nearest parameters against dense sampling.
    for (double x : {-1.0, 0.7, 2.0, 3.5, 5.0}) {
        for (double y : {-1.0, 1.0, 3.0}) {
            const double X[2] = {x, y};
            double best = 1e300, bt = 0;
            for (int i = 0; i <= 20000; ++i) {
                double t = i / 20000.0;
                ag_bez3_eval(2, P0, P1, P2, P3, t, P, nullptr);
                double d = std::hypot(P[0] - x, P[1] - y);
                if (d < best)
                    best = d, bt = t;
            }
            double t = 0.5;
            EXPECT_GE(ag_bez3_closest_t(2, P0, P1, P2, P3, 0, 1, X, -1, 1.49e-8, 8, &t), 0);
            ag_bez3_eval(2, P0, P1, P2, P3, t, P, nullptr);
            EXPECT_LE(std::hypot(P[0] - x, P[1] - y), best + 1e-12) << x << " " << y << " " << bt;
        }
    }
    double t = 0;
    EXPECT_EQ(ag_bez3_closest_t(2, P0, P1, P2, P3, 0, 1, P0, 1e-12, 1.49e-8, 8, &t), 1);
    EXPECT_EQ(t, 0);
    t = 0.5;
    EXPECT_EQ(ag_bez3_closest_t(2, P0, P1, P2, P3, 0.6, 1, P0, -1, 1.49e-8, 8, &t), -1) << "start outside";
    EXPECT_EQ(ag_bez3_closest_t(2, P0, P1, P2, P3, 0.6, 0.4, P0, -1, 1.49e-8, 8, &t), -1);
}

// Curves of one parameter for the fitter: each block's point and
// derivative at its own parameter.
struct Curve {
    int kind = 0;              // 0 line, 1 helix, 2 helix with (u, v) images
    double tol = 1e-5;         // the check's distance
    bool always_fail = false;  // the check rejects everything
    int fail_depth = -1;       // the sample callback fails at this depth
    int samples = 0;
};

void eval(const Curve& c, int block, double t, double* S, double* D)
{
    if (c.kind == 3) {
        S[0] = t, S[1] = (t - 0.3) * (t - 0.3);
        D[0] = 1, D[1] = 2 * (t - 0.3);
        return;
    }
    if (c.kind == 0) {
        S[0] = 1 + 2 * t, S[1] = -t, S[2] = 0.5 * t;
        D[0] = 2, D[1] = -1, D[2] = 0.5;
        return;
    }
    if (block == 0) {
        S[0] = std::cos(t), S[1] = std::sin(t), S[2] = 0.3 * t;
        D[0] = -std::sin(t), D[1] = std::cos(t), D[2] = 0.3;
    } else {
        double f = block == 1 ? 1.0 : -0.5;
        S[0] = t * f, S[1] = 0.2 * std::sin(t);
        D[0] = f, D[1] = 0.2 * std::cos(t);
    }
}

int sample(int depth, int, void* user, int n, const int* dims, const double*, const double*, const double*,
           const double*, const double*, const double*, const double* t, double* S, double* D)
{
    auto* c = static_cast<Curve*>(user);
    ++c->samples;
    if (depth == c->fail_depth)
        return -1;
    for (int b = 0, off = 0; b < n; off += dims[b], ++b)
        eval(*c, b, t[b], S + off, D + off);
    return 0;
}

int check(int, int, void* user, int n, const int* dims, const double* S, const double* F)
{
    auto* c = static_cast<Curve*>(user);
    if (c->always_fail)
        return 1;
    int total = 0;
    for (int b = 0; b < n; ++b)
        total += dims[b];
    for (int k = 0; k < total; ++k)
        if (std::fabs(S[k] - F[k]) > c->tol)
            return 1;
    return 0;
}

struct FitRun {
    int result = 0;
    std::vector<AG_SPLINE*> out;
    ~FitRun()
    {
        for (AG_SPLINE*& bs : out)
            if (bs)
                ag_bs_free((void**)&bs);
    }
};

void fit(Curve& c, const std::vector<int>& dims, double a, double b, int max_depth, int depth, FitRun& run,
         const double* lower = nullptr)
{
    int n = (int)dims.size(), total = 0;
    for (int d : dims)
        total += d;
    std::vector<double> ta(n, a), tm(n, 0.5 * (a + b)), tb(n, b);
    std::vector<double> S0(total), D0(total), Sm(total), Dm(total), S1(total), D1(total);
    for (int k = 0, off = 0; k < n; off += dims[k], ++k) {
        eval(c, k, a, &S0[off], &D0[off]);
        eval(c, k, 0.5 * (a + b), &Sm[off], &Dm[off]);
        eval(c, k, b, &S1[off], &D1[off]);
    }
    run.out.assign(n, nullptr);
    run.result =
        ag_fit_adaptive(check, sample, &c, n, dims.data(), lower, nullptr, ta.data(), S0.data(), D0.data(), tm.data(),
                        Sm.data(), Dm.data(), tb.data(), S1.data(), D1.data(), max_depth, depth, run.out.data());
}

TEST_F(AdaptiveFit, StraightAndCurvedCurves)
{
    Curve line;
    FitRun r;
    fit(line, {3}, 0, 2, 6, 0, r);
    EXPECT_EQ(r.result, 0);
    ASSERT_NE(r.out[0], nullptr);
    EXPECT_EQ(r.out[0]->spans, 1);
    EXPECT_EQ(*r.out[0]->noden->t, 2);

    Curve helix;
    helix.kind = 1;
    FitRun h;
    fit(helix, {3, 2}, 0, 4, 10, 0, h);
    EXPECT_EQ(h.result, 0);
    ASSERT_NE(h.out[0], nullptr);
    ASSERT_NE(h.out[1], nullptr);
    EXPECT_GT(h.out[0]->spans, 1);
    EXPECT_EQ(h.out[0]->spans, h.out[1]->spans);
    EXPECT_NEAR(*h.out[0]->node0->t, 0, 1e-15);
    EXPECT_NEAR(*h.out[0]->noden->t, 4, 1e-12);
    // C1 at the joints, and every sample near the curve.
    double worst = 0;
    for (int i = 0; i <= 400; ++i) {
        double t = 4.0 * i / 400;
        auto P = point(h.out[0], t);
        auto dist = [&](double u) {
            double S[3], D[3];
            eval(helix, 0, u, S, D);
            return std::hypot(P[0] - S[0], P[1] - S[1], P[2] - S[2]);
        };
        double bu = 0, best = 1e300;
        for (int j = 0; j <= 400; ++j)
            if (dist(4.0 * j / 400) < best)
                best = dist(4.0 * j / 400), bu = 4.0 * j / 400;
        double lo = std::max(0.0, bu - 0.01), hi = std::min(4.0, bu + 0.01);
        for (int k = 0; k < 100; ++k) {
            double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (dist(m1) < dist(m2))
                hi = m2;
            else
                lo = m1;
        }
        worst = std::max(worst, dist(0.5 * (lo + hi)));
    }
    EXPECT_LT(worst, 3e-5);
    for (AG_CNODE* q = h.out[0]->node0->next; q != h.out[0]->noden; q = q->next) {
        double L[3], R[3];
        ag_eval_unit_tan_left(*q->t, h.out[0], L);
        ag_eval_unit_tan(*q->t, h.out[0], R);
        EXPECT_NEAR(ag_v_dot(L, R, 3), 1, 1e-12);
    }
}

TEST_F(AdaptiveFit, ThreeCurveMode)
{
    Curve c;
    c.kind = 2;
    FitRun r;
    fit(c, {3, 2, 2}, 0, 3, 8, -3, r);
    EXPECT_EQ(r.result, 0);
    for (int b = 0; b < 3; ++b) {
        ASSERT_NE(r.out[b], nullptr) << b;
        EXPECT_EQ(r.out[b]->dim, b == 0 ? 3 : 2);
        EXPECT_EQ(*r.out[b]->node0->t, 0);
    }
    // Every block's domain is the length of the 3D control polygon.
    double L = *r.out[0]->noden->t;
    EXPECT_NEAR(*r.out[1]->noden->t, L, 1e-12);
    EXPECT_NEAR(*r.out[2]->noden->t, L, 1e-12);
    auto start = point(r.out[1], 0), end = point(r.out[1], L);
    EXPECT_NEAR(start[0], 0, 1e-15);
    EXPECT_NEAR(end[0], 3, 1e-12);
}

TEST_F(AdaptiveFit, InnerControlPointsKeepToTheBounds)
{
    // y = (t - 0.3)^2 from t = 0.25 starts just above y = 0 going down: the
    // first inner control point would fall below it.
    Curve dip;
    dip.kind = 3;
    dip.tol = 1e-3;
    const double lower[2] = {-10, 0};
    for (int bounded = 0; bounded < 2; ++bounded) {
        FitRun r;
        fit(dip, {2}, 0.25, 1, 0, 0, r, bounded ? lower : nullptr);
        ASSERT_NE(r.out[0], nullptr);
        double y1 = r.out[0]->node0->next->Pw[1];
        if (bounded)
            EXPECT_NEAR(y1, 0, 1e-15);
        else
            EXPECT_LT(y1, -1e-3);
    }
}

TEST_F(AdaptiveFit, LimitsAndFailures)
{
    // Nothing ever fits: segments are kept at the depth limit.
    Curve never;
    never.kind = 1;
    never.always_fail = true;
    FitRun r;
    fit(never, {3}, 0, 2, 2, 0, r);
    EXPECT_EQ(r.result, 1);
    ASSERT_NE(r.out[0], nullptr);
    EXPECT_EQ(r.out[0]->spans, 2 * 4 - 1) << "four segments at depth 2";
    FitRun r0;
    fit(never, {3}, 0, 2, 0, 0, r0);
    EXPECT_EQ(r0.result, 1) << "the failing step 0 plus 1";

    // The sample callback fails at depth 2: 10, with splines.
    Curve broken;
    broken.kind = 1;
    broken.tol = 1e-9;
    broken.fail_depth = 2;
    FitRun b;
    fit(broken, {3}, 0, 4, 6, 0, b);
    EXPECT_EQ(b.result, 10);
    ASSERT_NE(b.out[0], nullptr);

    // The user hook is asked on every hundredth segment of a fit, and stops
    // the fit when it says so.
    static int asked;
    asked = 0;
    ag_user_hook_fn old = ag_set_user_hook([]() -> void* {
        ++asked;
        return nullptr;
    });
    Curve helix;
    helix.kind = 1;
    FitRun h;
    fit(helix, {3}, 0, 60, 8, 0, h);
    ASSERT_GT(asked, 0) << "a fit this long tries at least a hundred segments";
    ASSERT_GE(h.result, 0);
    for (AG_SPLINE*& bs : h.out)
        ag_bs_free((void**)&bs);
    ag_set_user_hook([]() -> void* { return (void*)1; });
    fit(helix, {3}, 0, 60, 8, 0, h);
    EXPECT_EQ(h.result, -1);
    EXPECT_EQ(h.out[0], nullptr);
    ag_set_user_hook(old);
}

}  // namespace
