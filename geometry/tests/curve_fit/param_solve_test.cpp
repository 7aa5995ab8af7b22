// Parameter iterations: parameters cross spans one at a time, stop at or
// wrap round the ends of open and closed splines and curves, rejected
// steps are halved down to a factor of 0.0625, the count of small errors
// ends the solve, and a callback's failure aborts it; the damped Newton
// driver halves in the same way.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using ParamSolve = KernelTest;

// A solver whose callbacks are lambdas, recording every evaluated value.
struct Driver {
    AG_PARAM_SOLVER s{};
    std::function<double(double)> target;  // proposed value from the current one
    std::function<double(double)> error;   // error at a value
    std::vector<double> trace;

    Driver(AG_SPLINE* bs, double t0, int form)
    {
        s.n_bs = 1;
        s.bs[0] = bs;
        s.bs_form[0] = form;
        s.bs_t[0] = t0;
        s.user = this;
        s.max_iter = 50;
        s.max_small = 2;
        s.step_fn = [](AG_PARAM_SOLVER* p) {
            auto* d = static_cast<Driver*>(p->user);
            p->bs_target[0] = d->target(p->bs_t[0]);
        };
        s.eval_fn = [](AG_PARAM_SOLVER* p) {
            auto* d = static_cast<Driver*>(p->user);
            d->trace.push_back(p->bs_t[0]);
            p->err = d->error(p->bs_t[0]);
        };
    }
};

AG_SPLINE* cubic()  // four unit spans on [0, 4]
{
    int err;
    return ag_bs_build(3, 4, nullptr, 0, nullptr, 2, 0, &err);
}

TEST_F(ParamSolve, FarTargetsCrossOneSpanAtATime)
{
    AG_SPLINE* bs = cubic();
    Driver d(bs, 0.5, 0);
    d.target = [](double) { return 3.7; };
    d.error = [](double t) { return 10.0 * std::fabs(t - 3.7); };
    EXPECT_EQ(ag_param_solve(&d.s), 0);
    EXPECT_NEAR(d.s.bs_t[0], 3.7, 1e-12);
    // The span of each evaluated value is at most one past the previous.
    for (size_t i = 1; i < d.trace.size(); ++i)
        EXPECT_LE(std::floor(d.trace[i] - 1e-9), std::floor(d.trace[i - 1] - 1e-9) + 1) << i;
    // Each span end is reached before the next span is entered.
    for (double end : {1.0, 2.0, 3.0})
        EXPECT_NE(std::find(d.trace.begin(), d.trace.end(), end), d.trace.end()) << end;
    ag_bs_release(&bs);
}

TEST_F(ParamSolve, EndsStopOpenSplinesAndWrapClosedOnes)
{
    for (int form : {0, 1}) {
        AG_SPLINE* bs = cubic();
        Driver d(bs, 3.5, form);
        d.s.max_iter = 4;
        d.target = [](double t) { return t + 2.0; };
        int calls = 0;
        d.error = [&](double) { return 100.0 - calls++; };  // every step improves
        EXPECT_EQ(ag_param_solve(&d.s), 1);
        ASSERT_GE(d.trace.size(), 4u);
        EXPECT_EQ(d.trace[1], 4.0);  // first to the end of the last span
        if (form == 0) {
            EXPECT_EQ(d.trace[2], 4.0);
            EXPECT_EQ(d.trace[3], 4.0);
        } else {
            EXPECT_EQ(d.trace[2], 0.0);  // then round to the first span
            EXPECT_GT(d.trace[3], 0.0);
            EXPECT_LE(d.trace[3], 1.0);
        }
        ag_bs_release(&bs);
    }
}

TEST_F(ParamSolve, RejectedStepsHalveToAFactorOfOneSixteenth)
{
    AG_SPLINE* bs = cubic();
    Driver d(bs, 0.1, 0);
    d.s.max_iter = 1;
    d.target = [](double t) { return t + 0.4; };
    d.error = [](double) { return 5.0; };  // never better
    EXPECT_EQ(ag_param_solve(&d.s), 1);
    std::vector<double> want = {0.1, 0.5, 0.3, 0.2, 0.15, 0.125};
    ASSERT_EQ(d.trace.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(d.trace[i], want[i], 1e-15) << i;
    ag_bs_release(&bs);
}

TEST_F(ParamSolve, SmallErrorsEndTheSolveAndFailuresAbort)
{
    AG_SPLINE* bs = cubic();
    Driver d(bs, 0.1, 0);
    d.target = [](double t) { return t + 0.1; };
    std::vector<double> errors = {5.0, 0.5, 0.4, 0.3, 0.2, 0.1};
    size_t n = 0;
    d.error = [&](double) { return errors[n++]; };
    EXPECT_EQ(ag_param_solve(&d.s), 0);
    // 0.4 and 0.3 follow errors below 1: the second of them ends it.
    EXPECT_EQ(n, 4u);

    Driver f(bs, 0.1, 0);
    f.target = [](double t) { return t + 0.1; };
    f.error = [&](double) { return 3.0; };
    f.s.step_fn = [](AG_PARAM_SOLVER* p) { p->fail = 1; };
    EXPECT_EQ(ag_param_solve(&f.s), -1);
    ag_bs_release(&bs);
}

// On a curve of two splines the parameter goes on into the second spline.
TEST_F(ParamSolve, CurveParametersMoveOnToTheNextSpline)
{
    int err;
    AG_SPLINE* a = ag_bs_build(2, 2, nullptr, 0, nullptr, 2, 0, &err);  // [0, 2]
    const double knots[] = {2, 2, 3, 4, 4};
    AG_SPLINE* b = ag_bs_build(2, 2, knots, 0, nullptr, 2, 0, &err);  // [2, 4]
    AG_CURVE* crv = ag_crv_from_bs(a);
    ag_crv_append_bs(crv, b);
    AG_PARAM_SOLVER s{};
    s.n_crv = 1;
    s.crv[0] = crv;
    s.crv_t[0] = 1.5;
    s.max_iter = 10;
    s.max_small = 1;
    static std::vector<std::pair<double, AG_SPLINE*>> trace;
    trace.clear();
    s.step_fn = [](AG_PARAM_SOLVER* p) { p->crv_target[0] = 3.5; };
    s.eval_fn = [](AG_PARAM_SOLVER* p) {
        trace.push_back({p->crv_t[0], p->crv[0]->bs});
        p->err = 10.0 * std::fabs(p->crv_t[0] - 3.5);
    };
    EXPECT_EQ(ag_param_solve(&s), 0);
    EXPECT_EQ(crv->bs, b);
    EXPECT_NEAR(s.crv_t[0], 3.5, 1e-12);
    bool entered_at_start = false;
    for (auto& [t, on] : trace)
        entered_at_start |= on == b && t == 2.0;
    EXPECT_TRUE(entered_at_start);
    void* p = crv;
    ag_crv_free(&p);
}

TEST_F(ParamSolve, NewtonDriverHalvesAnOvershootingStep)
{
    struct State {
        double x = 0, base = 0, step = 0;
        std::vector<double> factors;
    } st;
    AG_NEWTON2 p{};
    p.user = &st;
    p.max_iter = 10;
    p.max_small = 1;
    p.evaluate = [](AG_NEWTON2* q) {
        auto* s = static_cast<State*>(q->user);
        q->objective = 100.0 * (s->x - 3.0) * (s->x - 3.0);
    };
    p.accept = [](AG_NEWTON2* q) {
        auto* s = static_cast<State*>(q->user);
        s->base = s->x;
        s->step = 2.0 * (3.0 - s->x);  // twice too far
    };
    p.step = [](AG_NEWTON2* q, double f) {
        auto* s = static_cast<State*>(q->user);
        s->factors.push_back(f);
        s->x = s->base + f * s->step;
    };
    EXPECT_EQ(ag_newton2_drive(&p), 0);
    EXPECT_EQ(st.factors, (std::vector<double>{1.0, 0.5}));
    EXPECT_EQ(st.x, 3.0);

    p.accept = [](AG_NEWTON2* q) { q->fail = 1; };
    EXPECT_EQ(ag_newton2_drive(&p), -1);
}

}  // namespace

namespace {

struct Single {
    std::function<double(double)> step, error;
    std::vector<double> trace;
};

double single_step(double t, void* d, int*) { return static_cast<Single*>(d)->step(t); }
double single_error(double t, void* d, int*)
{
    auto* s = static_cast<Single*>(d);
    s->trace.push_back(t);
    return s->error(t);
}

TEST_F(ParamSolve, SingleParameterWalksSpansAndBisects)
{
    AG_SPLINE* bs = cubic();
    Single s;
    s.step = [](double) { return 2.5; };
    s.error = [](double t) { return 10.0 * std::fabs(t - 2.5); };
    double t = 0.2;
    EXPECT_EQ(ag_bs_param_iterate(bs, &t, single_step, single_error, &s, 10, 1), 0);
    EXPECT_EQ(t, 2.5);
    std::vector<double> walk(s.trace.begin(), s.trace.begin() + 6);
    EXPECT_EQ(walk, (std::vector<double>{0.2, 1.0, 1.0, 2.0, 2.0, 2.5}));

    // Open at the end: a step past the last knot stops there.
    s.trace.clear();
    s.step = [](double t) { return t + 3.0; };
    t = 3.5;
    EXPECT_EQ(ag_bs_param_iterate(bs, &t, single_step, single_error, &s, 10, 1), 1);
    EXPECT_EQ(t, 4.0);
    ag_bs_release(&bs);

    // One span: the overshooting steps are bracketed and bisected.
    int err;
    AG_SPLINE* one = ag_bs_build(3, 1, nullptr, 0, nullptr, 2, 0, &err);  // [0, 1]
    s.trace.clear();
    s.step = [](double t) { return t < 0.6 ? 0.6 + 3.0 * (0.6 - t) : 0.6 - 3.0 * (t - 0.6); };
    s.error = [](double t) { return 100.0 * std::fabs(t - 0.6); };
    t = 0.4;
    ag_bs_param_iterate(one, &t, single_step, single_error, &s, 3, 1);
    ASSERT_GE(s.trace.size(), 3u);
    EXPECT_EQ(s.trace[1], 1.0);  // cut at the span end
    EXPECT_EQ(s.trace[2], 0.7);  // the step to -0.6 leaves [0.4, 1]: midpoint
    ag_bs_release(&one);
}

}  // namespace
