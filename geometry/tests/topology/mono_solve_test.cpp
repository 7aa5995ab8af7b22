// The monotone spline solver: the value it answers lies on the spline
// (checked by bisection on the evaluated spline), for degrees 1 to 4,
// rational or not, rising or falling; the failure statuses; the side test
// against the bisected height.
#include <cmath>
#include <vector>

#include "geometry/ag_spline.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using MonoSolve = KernelTest;

struct Spline {
    AG_SPLINE* bs;
    explicit Spline(AG_SPLINE* b) : bs(b) {}
    ~Spline() { ag_bs_release(&bs); }
};

// cps in (u, v) or (u, v, w); knots spans + 2 degree - 1.
AG_SPLINE* build(int degree, const std::vector<double>& knots, const std::vector<double>& cps, bool rational)
{
    int dim = 2, stride = rational ? 3 : 2;
    int n = int(cps.size()) / stride, spans = n - degree;
    int err = 0;
    return ag_bs_build(degree, spans, knots.data(), 0, cps.data(), dim, rational ? 1 : 0, &err);
}

// The spline's other coordinate where coordinate a equals x, by bisection
// on the evaluated spline (monotone, so there is one such point).
double bisect(AG_SPLINE* bs, int a, double x, double* t_out)
{
    double d[2];
    ag_bs_domain(bs, d);
    double P[3], Q[3];
    ag_eval_pt(d[0], bs, P);
    ag_eval_pt(d[1], bs, Q);
    bool inc = P[a] < Q[a];
    double lo = d[0], hi = d[1];
    for (int i = 0; i < 200; ++i) {
        double m = 0.5 * (lo + hi);
        ag_eval_pt(m, bs, P);
        if ((P[a] < x) == inc)
            lo = m;
        else
            hi = m;
    }
    *t_out = 0.5 * (lo + hi);
    ag_eval_pt(*t_out, bs, P);
    return P[1 - a];
}

struct Case {
    const char* name;
    int degree;
    std::vector<double> knots;
    std::vector<double> cps;
    bool rational;
};

std::vector<Case> cases()
{
    return {
        {"polyline rising", 1, {0, 1, 2.5, 3}, {0, 0, 1, 0.5, 2, 2, 3, 2.2}, false},
        {"polyline falling", 1, {0, 1, 2}, {3, 1, 2, 2, -1, 4}, false},
        {"quadratic three spans", 2, {0, 0, 1, 2, 3, 3}, {0, 0, 1, 0.2, 2, 1, 2.5, 2, 3, 3.5}, false},
        // A quarter circle split in two rational spans, u falling.
        {"rational quarter circle",
         2,
         {0, 0, 1, 1, 2, 2},
         {1, 0, 1, 1, 0.4142135623730951, 0.9238795325112867, 0.7071067811865476, 0.7071067811865476, 1,
          0.4142135623730951, 1, 0.9238795325112867, 0, 1, 1},
         true},
        {"cubic with a double knot",
         3,
         {0, 0, 0, 1, 1, 2, 3, 3, 3},
         {0, 0, 0.5, 0.1, 1, 0.5, 1.5, 1, 2, 1.6, 3, 2, 3.2, 3},
         false},
        // Weights far from 1: the root must come from w (u - X).
        {"rational cubic", 3, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 3, 1, 0.5, 2, 4, 4, 3, 4.5, 1}, true},
        {"quartic falling", 4, {0, 0, 0, 0, 1, 2, 2, 2, 2}, {4, 0, 3.5, 0.2, 3, 0.9, 2, 1, 1, 1.5, 0, 2}, false},
    };
}

TEST_F(MonoSolve, AnswersLieOnTheSpline)
{
    for (const Case& c : cases()) {
        Spline s(build(c.degree, c.knots, c.cps, c.rational));
        ASSERT_NE(s.bs, nullptr) << c.name;
        double mn[2], mx[2];
        ag_bs_end_box(s.bs, mn, mx);
        for (int a = 0; a < 2; ++a)
            for (int k = 0; k <= 40; ++k) {
                double x = mn[a] + (mx[a] - mn[a]) * k / 40.0;
                double t_ref, ref = bisect(s.bs, a, x, &t_ref);
                double o = 0, t = 0;
                int status = -7;
                int r =
                    a == 0 ? ag_bs_mono_v_at_u(x, s.bs, &o, &t, &status) : ag_bs_mono_u_at_v(x, s.bs, &o, &t, &status);
                ASSERT_EQ(r, 1) << c.name << " axis " << a << " x " << x;
                EXPECT_EQ(status, 0);
                // The bisection loses digits where the tangent runs along the
                // other axis; the point check below is the tight one.
                EXPECT_NEAR(o, ref, 1e-7) << c.name << " axis " << a << " x " << x;
                double P[3];
                ag_eval_pt(t, s.bs, P);
                EXPECT_NEAR(P[a], x, 1e-9) << c.name << " axis " << a << " x " << x;
                EXPECT_NEAR(P[1 - a], o, 1e-9) << c.name;
            }
    }
}

TEST_F(MonoSolve, SideAgreesWithTheBisectedHeight)
{
    for (const Case& c : cases()) {
        Spline s(build(c.degree, c.knots, c.cps, c.rational));
        ASSERT_NE(s.bs, nullptr) << c.name;
        double mn[2], mx[2];
        ag_bs_end_box(s.bs, mn, mx);
        for (int k = 1; k < 20; ++k) {
            double x = mn[0] + (mx[0] - mn[0]) * k / 20.0, t;
            double v = bisect(s.bs, 0, x, &t);
            int status = 0;
            for (double dy : {-0.3, -1e-6, 0.0, 1e-6, 0.3}) {
                int expect = dy == 0.0 ? -1 : dy < 0 ? 1 : 0;
                EXPECT_EQ(ag_bs_mono_side(x, v + dy, s.bs, &status), expect) << c.name << " x " << x << " dy " << dy;
            }
            // Far below the whole spline: decided without solving.
            EXPECT_EQ(ag_bs_mono_side(x, mn[1] - 5, s.bs, &status), 1);
            EXPECT_EQ(ag_bs_mono_side(x, mx[1] + 5, s.bs, &status), 0);
        }
    }
}

TEST_F(MonoSolve, ControlPointTargetsAndEnds)
{
    // Degree 1: a target at a control point answers its v and knot exactly.
    Spline s(build(1, {0, 1, 2.5, 3}, {0, 0, 1, 0.5, 2, 2, 3, 2.2}, false));
    double v = 0, t = 0;
    int status = 0;
    ASSERT_EQ(ag_bs_mono_v_at_u(2.0, s.bs, &v, &t, &status), 1);
    EXPECT_EQ(v, 2.0);
    EXPECT_EQ(t, 2.5);
    // Beyond the last control point of a rising spline: nothing, no status.
    EXPECT_EQ(ag_bs_mono_v_at_u(3.5, s.bs, &v, &t, &status), 0);
    EXPECT_EQ(status, 0);
    // A quadratic target on the knot between two spans comes from the
    // point there.
    Spline q(build(2, {0, 0, 1, 2, 3, 3}, {0, 0, 1, 0.2, 2, 1, 2.5, 2, 3, 3.5}, false));
    double P[2];
    ag_eval_pt(1.0, q.bs, P);
    ASSERT_EQ(ag_bs_mono_v_at_u(P[0], q.bs, &v, &t, &status), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_NEAR(v, P[1], 1e-15);
}

TEST_F(MonoSolve, IntervalPosition)
{
    struct Row {
        int inc;
        double x;
        int expect;
    } rows[] = {{1, -1, -2}, {1, 0.05, -1}, {1, 0.5, 0}, {1, 0.95, 1}, {1, 2, 2},
                {0, 2, -2},  {0, 0.95, -1}, {0, 0.5, 0}, {0, 0.05, 1}, {0, -1, 2}};
    for (const Row& r : rows) {
        double a = r.inc ? 0.0 : 1.0, b = r.inc ? 1.0 : 0.0;
        EXPECT_EQ(ag_mono_interval_pos(r.inc, r.x, a, b, 0.1), r.expect) << r.inc << " " << r.x;
    }
}

std::vector<int>& recorded_errors()
{
    static std::vector<int> codes;
    return codes;
}

void record_error(int code, int a, int b, int c, int* status)
{
    (void)c;
    (void)status;
    recorded_errors().insert(recorded_errors().end(), {code, a, b});
}

TEST_F(MonoSolve, FailureStatuses)
{
    recorded_errors().clear();
    ag_set_error_fn(record_error);
    double o, t;
    int status = 0;
    // A target at a control point is answered there, even at a vertical
    // step.
    Spline step(build(1, {0, 1, 2}, {0, 0, 1, 1, 1, 2}, false));
    EXPECT_EQ(ag_bs_mono_v_at_u(1.0, step.bs, &o, &t, &status), 1);
    EXPECT_EQ(o, 1.0);
    // A first and last point of equal u make the spline falling: the walk
    // passes the rising first step and answers on the falling second.
    Spline same(build(1, {0, 1, 2}, {1, 0, 1.5, 1, 1, 2}, false));
    EXPECT_EQ(ag_bs_mono_v_at_u(1.2, same.bs, &o, &t, &status), 1);
    EXPECT_NEAR(o, 1.6, 1e-15);
    // The first step vertical and the target before it: status 2, with the
    // callback from the v solver only.
    Spline wall(build(1, {0, 1, 2}, {0, 0, 0, 1, 1, 2}, false));
    recorded_errors().clear();
    EXPECT_EQ(ag_bs_mono_v_at_u(-0.5, wall.bs, &o, &t, &status), 0);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(recorded_errors(), (std::vector<int>{7770, 2, 904}));
    recorded_errors().clear();
    Spline wall_v(build(1, {0, 1, 2}, {0, 0, 1, 0, 2, 1}, false));
    EXPECT_EQ(ag_bs_mono_u_at_v(-0.5, wall_v.bs, &o, &t, &status), 0);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(recorded_errors().empty());
    // Degree 3: a span whose equation has two roots in it (a spline that is
    // not monotone) gives status 2.
    Spline bump(build(3, {0, 0, 0, 1, 1, 1}, {0, 0, 3, 1, -2, 2, 1, 3}, false));
    EXPECT_EQ(ag_bs_mono_v_at_u(0.5, bump.bs, &o, &t, &status), 0);
    EXPECT_EQ(status, 2);
    ag_set_error_fn(nullptr);
}

}  // namespace
