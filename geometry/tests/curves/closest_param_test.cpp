// Closest parameters on splines and curves against dense sampling with
// Newton polishing, the tie rules, the perpendicular-foot generator and the
// generic entry.
#include <functional>

#include "geometry/tests/curves/curve_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using namespace curve_test;
using ClosestParam = KernelTest;

TEST_F(ClosestParam, MatchesDenseSamplingOnRandomCurves)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-0.5, 1.5);
    for (int dim = 2; dim <= 3; ++dim) {
        for (int c = 0; c < 4; ++c) {
            AG_SPLINE* bs = random_cubic(rng, 6, dim);
            AG_CURVE* crv = ag_crv_from_bs(bs);
            ASSERT_EQ(ag_check(crv), 0);
            for (int k = 0; k < 15; ++k) {
                double P[3] = {u(rng), u(rng), u(rng)};
                Closest ref = reference_closest(bs, P, 600);
                double t = -1;
                int flag = 1;
                ASSERT_EQ(ag_crv_closest_param(crv, P, &t, &flag), 1);
                EXPECT_EQ(flag, 0);
                EXPECT_NEAR(dist2(bs, t, P), ref.d2, 1e-9);
                if (ref.runner_up - ref.d2 > 1e-6) {
                    EXPECT_NEAR(t, ref.t, 1e-9) << dim << " " << c;
                }
                double tg = -1;
                EXPECT_EQ(ag_closest_param(crv, P, &tg), 0);
                EXPECT_EQ(tg, t);
            }
            ag_free(&crv);
        }
    }
}

TEST_F(ClosestParam, SeveralSplinesShareTheBestDistance)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.5, 1.5);
    AG_CURVE* crv = ag_crv_from_bs(random_cubic(rng, 3, 2));
    for (int i = 0; i < 3; ++i)
        ag_crv_append_bs(crv, random_cubic(rng, 2, 2));
    crv->form = -1;  // the pieces do not meet: parameters still run on
    ASSERT_EQ(ag_check(crv), 0);
    for (int k = 0; k < 20; ++k) {
        double P[2] = {u(rng), u(rng)};
        int flag = 0;
        double best = 1e300, t = -1;
        AG_SPLINE* q = crv->bs0;
        for (int i = 0; i < crv->nbs; ++i, q = q->next)
            best = std::min(best, reference_closest(q, P, 400).d2);
        ASSERT_EQ(ag_crv_closest_param(crv, P, &t, &flag), 1);
        EXPECT_NEAR(dist2(crv->bs, t, P), best, 1e-9);
    }
    ag_free(&crv);
}

TEST_F(ClosestParam, RationalCircleAndTies)
{
    AG_SPLINE* circle = spline_test::unit_circle();
    double P[2] = {2 * std::cos(2.0), 2 * std::sin(2.0)}, t = -1;
    int flag = 0;
    ASSERT_EQ(ag_bs_closest_param(circle, P, &t, &flag), 1);
    auto X = spline_test::point(circle, t);
    EXPECT_NEAR(std::atan2(X[1], X[0]), 2.0, 1e-12);
    // Equidistant from both ends of one span, nearer than any interior
    // point: the start is tried first and kept.
    AG_SPLINE* arch = spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 0}});
    double below[2] = {1, -5};
    ASSERT_EQ(ag_bs_closest_param(arch, below, &t, &flag), 1);
    EXPECT_EQ(t, 0.0);
    // The feet-only generator never offers an end that is not a foot.
    AG_SPLINE* line = spline_test::make(1, {0, 1}, {{0, 0}, {1, 0}});
    double cand[8];
    double beyond[2] = {2, 1};
    AG_CLOSEST_FOOT foot = {beyond, cand, 8};
    EXPECT_EQ(ag_bs_closest_foot(line, &foot, beyond, &t, &flag), 0);
    double above[2] = {0.25, 1};
    foot.P = above;
    ASSERT_EQ(ag_bs_closest_foot(line, &foot, above, &t, &flag), 1);
    EXPECT_DOUBLE_EQ(t, 0.25);
    for (AG_SPLINE* bs : {circle, arch, line}) {
        EXPECT_EQ(ag_check(bs), 0);
        ag_free(&bs);
    }
}

TEST_F(ClosestParam, NearestInteriorKnotAndLongSplines)
{
    // A corner at the knot 1: the point outside the corner snaps to it.
    AG_SPLINE* corner = spline_test::make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {1, 1}});
    double P[2] = {2, -1}, t = -1;
    int flag = 0;
    ASSERT_EQ(ag_bs_closest_param(corner, P, &t, &flag), 1);
    EXPECT_EQ(t, 1.0);
    ag_free(&corner);
    // More than ten spans take the allocated per-span arrays.
    std::mt19937 rng(3);
    AG_SPLINE* bs = random_cubic(rng, 25, 2);
    double Q[2] = {0.4, 0.6};
    ASSERT_EQ(ag_bs_closest_param(bs, Q, &t, &flag), 1);
    EXPECT_NEAR(dist2(bs, t, Q), reference_closest(bs, Q, 3000).d2, 1e-9);
    ag_free(&bs);
}

// Searches run with each allocation refused in turn: each finds the
// whole answer or says AG_CLOSEST_REFUSED, heard by the error hook (a
// refusal once answered 0, "no closest point", which callers took for a
// point off the curve). The point on a spline takes the refusal as its
// error, not as "not on".
TEST_F(ClosestParam, ARefusedSearchSaysSoRatherThanNone)
{
    const double P[2] = {0.4, 0.6};
    struct Row {
        const char* name;
        std::function<int(AG_CURVE*, double*)> run;  // 1 found, 0 none, -1 refused
        bool heard = true;                           // the search's own refusal only
    };
    const Row rows[] = {
        {"a spline of 25 spans",
         [&](AG_CURVE* c, double* t) {
             int f = 0;
             return ag_bs_closest_param(c->bs0, P, t, &f);
         }},
        {"a curve of 12 splines",
         [&](AG_CURVE* c, double* t) {
             int f = 0;
             return ag_crv_closest_param(c, P, t, &f);
         }},
        {"the perpendicular feet",
         [&](AG_CURVE* c, double* t) {
             double cand[64];
             AG_CLOSEST_FOOT foot = {P, cand, 64};
             int f = 0;
             return ag_crv_closest_foot(c, &foot, P, t, &f);
         }},
        {"a point on a spline",
         [&](AG_CURVE* c, double* t) {
             int r = ag_bs_pt_on(c->bs0, P, 10.0, t);
             return r < 0 ? AG_CLOSEST_REFUSED : r;
         },
         false},
    };
    heard_errors::Recording hook;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AG_CURVE* crv = nullptr;
        long refusals = 0;
        kernel_test::expect_error_or_whole(
            [&] {
                heard_errors::list().clear();
                std::mt19937 rng(3);
                crv = ag_crv_from_bs(random_cubic(rng, 25, 2));
                for (int i = 0; i < 11; ++i)
                    ag_crv_append_bs(crv, random_cubic(rng, 2, 2));
                crv->form = -1;
            },
            [&](int* err) {
                double t = -1;
                int r = row.run(crv, &t);
                if (r == AG_CLOSEST_REFUSED)
                    *err = 1;
                if (r == AG_CLOSEST_REFUSED && row.heard) {
                    EXPECT_FALSE(heard_errors::list().empty());
                    if (!heard_errors::list().empty()) {
                        EXPECT_EQ(heard_errors::list().back().first, AG_CLOSEST_ERR);
                    }
                }
                return std::vector<double>{(double)r, t};
            },
            [&] { ag_free(&crv); }, [](int e) { return e > 0; }, 0.0, kernel_test::refusing_alloc, &refusals);
        EXPECT_GT(refusals, 0) << "no allocation was refused";
    }
}

TEST_F(ClosestParam, LineSegmentsAreProjectedDirectly)
{
    AG_SPLINE* line = spline_test::make(1, {2, 4}, {{0, 0}, {10, 0}});
    const std::vector<std::pair<std::vector<double>, double>> cases = {{{5, 1}, 3.0}, {{-1, 0}, 2.0}, {{12, 0}, 4.0}};
    for (auto& [P, expected] : cases) {
        double t = -1;
        EXPECT_EQ(ag_closest_param(line, P.data(), &t), 0);
        EXPECT_EQ(t, expected);
    }
    double off[2] = {5, 0.001}, t = -1;
    EXPECT_EQ(ag_pt_on(line, off, 0.01, &t), 1);
    EXPECT_EQ(t, 3.0);
    EXPECT_EQ(ag_pt_on(line, off, 0.0001, &t), 0);
    ag_free(&line);
}

TEST_F(ClosestParam, OnePowerSpanOverItsOwnKnots)
{
    AG_SPLINE* bs = spline_test::make(3, {2, 2, 2, 4, 4, 4}, {{0, 0}, {1, 2}, {2, -1}, {3, 1}});
    bs->node = bs->node0;
    AG_SPLINE* power = ag_bs_span_power(bs, nullptr, nullptr);
    ASSERT_NE(power, nullptr);
    double P[2] = {1.5, 0.2}, t = -1, tb = -1;
    int flag = 0;
    ASSERT_EQ(ag_power_closest_param(power, P, &t), 1);
    ASSERT_EQ(ag_bs_closest_param(bs, P, &tb, &flag), 1);
    EXPECT_NEAR(t, tb, 1e-12);
    EXPECT_EQ(power->ctype, AG_POWER);
    ag_bs_release(&power);
    ag_free(&bs);
}

}  // namespace

namespace {

using namespace curve_test;
using ClosestGuess = KernelTest;

TEST_F(ClosestGuess, NewtonFromAGuessAgreesWithTheGlobalSearch)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    AG_SPLINE* bs = random_cubic(rng, 8, 2);
    // A point on the curve with its own parameter as the guess.
    double t = 3.3;
    auto P = spline_test::point(bs, t);
    EXPECT_EQ(ag_closest_param_guess(bs, P.data(), 10, &t), 0);
    EXPECT_NEAR(t, 3.3, 1e-9);
    // Points near the curve with guesses nearby: the local answer is the
    // global one when the point is closest to that stretch.
    int agreed = 0;
    for (int k = 0; k < 30; ++k) {
        double t0 = 8 * u(rng);
        auto X = spline_test::point(bs, t0);
        double Q[2] = {X[0] + 0.01 * (u(rng) - 0.5), X[1] + 0.01 * (u(rng) - 0.5)};
        double guess = t0 + 0.05 * (u(rng) - 0.5), global = -1;
        int flag = 0;
        ASSERT_EQ(ag_closest_param_guess(bs, Q, 20, &guess), 0);
        ASSERT_EQ(ag_bs_closest_param(bs, Q, &global, &flag), 1);
        if (std::fabs(dist2(bs, guess, Q) - dist2(bs, global, Q)) < 1e-12)
            ++agreed;
    }
    EXPECT_GE(agreed, 27);
    // Beyond the start with the step pointing outwards: the start.
    auto S = spline_test::point(bs, 0.0);
    auto D = spline_test::point(bs, 1e-3);
    double beyond[2] = {S[0] - 100 * (D[0] - S[0]), S[1] - 100 * (D[1] - S[1])};
    t = 0.2;
    EXPECT_EQ(ag_closest_param_guess(bs, beyond, 10, &t), 0);
    EXPECT_EQ(t, 0.0);
    ag_free(&bs);
}

TEST_F(ClosestGuess, ClosedCurvesStayOnTheGuessSideOfTheSeam)
{
    AG_SPLINE* circle = spline_test::unit_circle();
    double P[2] = {2.0, 0.0}, t = 3.9;
    EXPECT_EQ(ag_closest_param_guess(circle, P, 10, &t), 0);
    EXPECT_NEAR(t, 4.0, 1e-9);
    t = 0.1;
    EXPECT_EQ(ag_closest_param_guess(circle, P, 10, &t), 0);
    EXPECT_NEAR(t, 0.0, 1e-9);
    ag_free(&circle);
}

}  // namespace

namespace {

using FootParams = KernelTest;

TEST_F(FootParams, RootsOfThePerpendicularCondition)
{
    AG_SPLINE* line = spline_test::make(1, {2, 4}, {{0, 0}, {1, 0}});
    line->node = line->node0;
    AG_SPLINE* power = ag_bs_span_power(line, nullptr, nullptr);
    ASSERT_EQ(power->ctype, AG_POWER);
    const double P[2] = {0.3, 1};
    double out[8];
    ASSERT_EQ(ag_bs_foot_params(P, power, 2, 4, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 2.6);  // 0.3 of the way along [2, 4]
    EXPECT_EQ(ag_bs_foot_params(P, power, 3, 3, out), 0);
    ag_bs_release(&power);
    // A cubic has at most five feet; the rational circle's feet are its two
    // points on the line through the centre.
    std::mt19937 rng(4);
    AG_SPLINE* bs = curve_test::random_cubic(rng, 1, 2);
    bs->node = bs->node0;
    power = ag_bs_span_power(bs, nullptr, nullptr);
    const double Q[2] = {0.5, 0.5};
    EXPECT_LE(ag_bs_foot_params(Q, power, 0, 1, out), 5);
    ag_bs_release(&power);
    AG_SPLINE* circle = spline_test::unit_circle();
    circle->node = circle->node0;
    power = ag_bs_span_power(circle, nullptr, nullptr);
    const double R[2] = {0.6, 0.8};
    ASSERT_EQ(ag_bs_foot_params(R, power, 0, 1, out), 1);
    auto X = spline_test::point(power, out[0]);
    EXPECT_NEAR(X[0], 0.6, 1e-12);
    EXPECT_NEAR(X[1], 0.8, 1e-12);
    ag_bs_release(&power);
    for (AG_SPLINE* s : {line, bs, circle})
        ag_free(&s);
}

}  // namespace

namespace {

using ParamRoots = KernelTest;

double shifted(void*, double t, void*) { return t - 0.3; }
double touching(void*, double t, void*) { return (t - 0.5) * (t - 0.5); }

TEST_F(ParamRoots, ScanningForSignChanges)
{
    double out[10];
    ASSERT_EQ(ag_bs_param_roots(nullptr, shifted, nullptr, 0, 1, 3, out), 1);
    EXPECT_NEAR(out[0], 0.3, 1e-8);
    EXPECT_EQ(ag_bs_param_roots(nullptr, touching, nullptr, 0, 1, 3, out), 0);
    // The feet on a circle from a point off it, by scanning.
    AG_SPLINE* circle = spline_test::unit_circle();
    const double P[2] = {0.3, 0.4};
    int n = ag_bs_perp_params(P, circle, 0, 4, out, 10);
    ASSERT_GE(n, 1);
    for (int i = 0; i < n; ++i) {
        auto X = spline_test::point(circle, out[i]);
        EXPECT_NEAR(std::fabs(X[0] * 0.8 - X[1] * 0.6), 0.0, 1e-7);  // on the line through P
    }
    ag_free(&circle);
}

TEST_F(ParamRoots, SampledBoxOfASegmentSettlesAndIsPadded)
{
    AG_SPLINE* line = spline_test::make(1, {0, 1}, {{0, 0}, {2, 1}});
    double lo[2], hi[2];
    AG_BOX box = {lo, hi};
    EXPECT_EQ(ag_bs_sample_box(line, 0, 1, 2, nullptr, nullptr, 1e-3, &box, nullptr), 0);
    EXPECT_NEAR(lo[0], -1e-4, 1e-15);
    EXPECT_NEAR(hi[0], 2 + 1e-4, 1e-15);
    EXPECT_NEAR(hi[1], 1 + 1e-4, 1e-15);
    // A limit that the box passes ends the sampling early.
    const int on[2] = {1, 0};
    const double low[2] = {0.5, 0};
    AG_BOX_LIMITS limits = {nullptr, on, nullptr, low};
    EXPECT_EQ(ag_bs_sample_box(line, 0, 1, 2, nullptr, nullptr, 1e-3, &box, &limits), 1);
    ag_free(&line);
}

}  // namespace

namespace {

using CurveCurve = KernelTest;

TEST_F(CurveCurve, ClosestApproachOfTwoCurves)
{
    // A parabola y = x^2 + 1 and the line y = -1 (as splines): nearest at
    // x = 0 on both.
    AG_SPLINE* parabola = spline_test::make(2, {-1, -1, 1, 1}, {{-1, 2}, {0, 0}, {1, 2}});
    AG_SPLINE* line = spline_test::make(1, {0, 1}, {{-2, -1}, {2, -1}});
    double t1 = 0.4, t2 = 0.8;
    ASSERT_EQ(ag_crv_crv_closest(parabola, &t1, line, &t2, nullptr), 0);
    EXPECT_NEAR(t1, 0.0, 1e-6);
    EXPECT_NEAR(t2, 0.5, 1e-6);
    // The same pair lifted into space at different heights, seen along z.
    AG_SPLINE* lifted = spline_test::make(2, {-1, -1, 1, 1}, {{-1, 2, 3}, {0, 0, -2}, {1, 2, 4}});
    AG_SPLINE* high = spline_test::make(1, {0, 1}, {{-2, -1, 7}, {2, -1, 9}});
    const double z[3] = {0, 0, 1};
    t1 = 0.4, t2 = 0.8;
    ASSERT_EQ(ag_crv_crv_closest(lifted, &t1, high, &t2, z), 0);
    EXPECT_NEAR(t1, 0.0, 1e-6);
    EXPECT_NEAR(t2, 0.5, 1e-6);
    // Skew lines in space: their common perpendicular.
    AG_SPLINE* a = spline_test::make(1, {0, 1}, {{0, 0, 0}, {1, 1, 0}});
    AG_SPLINE* b = spline_test::make(1, {0, 1}, {{1, 0, 5}, {0, 1, 5}});
    t1 = 0.2, t2 = 0.7;
    EXPECT_EQ(ag_crv_crv_closest(a, &t1, b, &t2, nullptr), 0);  // plain 3D: common perpendicular
    EXPECT_NEAR(t1, 0.5, 1e-6);
    EXPECT_NEAR(t2, 0.5, 1e-6);
    for (AG_SPLINE* s : {parabola, line, lifted, high, a, b})
        ag_free(&s);
}

}  // namespace
