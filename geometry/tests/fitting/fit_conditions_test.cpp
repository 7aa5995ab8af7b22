// Geometric conditions on fits: which rows each builder adds and when it
// refuses, that the conditions hold after the solve, the ties a surface's
// poles imply, the curve-to-surface-mean row, and point distances from a
// surface against dense sampling.
#include <cmath>
#include <vector>

#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using FitConditions = KernelTest;

// A curved bicubic patch over [0, 2] x [0, 2].
AG_SURFACE* patch(int poleu = 0)
{
    std::vector<double> pts;
    // Degree 3 with 2 spans takes 3 + 2 = 5 control points each way. The x index i runs fastest,
    // so point (i, j) starts at pts[3 * (5 * j + i)]; for example (2, 1) starts at pts[21].
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            pts.insert(pts.end(), {double(i), double(j), 0.6 * std::sin(1.1 * i) * std::cos(0.8 * j)});
    int err;
    AG_SURFACE* s = ag_srf_build(3, 2, nullptr, 3, 2, nullptr, 0, 0, pts.data(), 3, 0, &err);
    // A failed build is passed on as null, so the pole setting is written only on a surface that
    // exists.
    if (s)
        s->poleu = poleu;
    return s;
}

// Returns the derivative of the given order, with order 0 giving the point. The evaluator writes
// the orders from 0 up to the one asked for, so a call for order 1 on a 3D curve needs two rows of
// three numbers, of which the second is returned.
std::vector<double> curve_at(AG_SPLINE* bs, double t, int order)
{
    std::vector<std::vector<double>> d(order + 1, std::vector<double>(bs->dim));
    // These pointers lead into the rows of d, so d must keep its size from here until the
    // evaluation is done.
    std::vector<double*> out;
    for (auto& v : d)
        out.push_back(v.data());
    ag_eval(t, bs, 1, order, out.data());
    return d[order];
}

// Being parallel to a given direction takes one equation fewer than the dimension: one row in the
// plane, two in space. A refused condition must leave the count of hard rows at zero, so both the
// status and the count are compared for each case.
TEST_F(FitConditions, TangentRowsPerDimensionAndRefusals)
{
    struct Case {
        int dim, mode, want_status, want_rows;
    };
    // The third case is refused for its dimension of 4, and the last for mode 1, although its
    // dimension of 3 is accepted in mode 0. The two refusals have different codes, so they can be
    // told apart.
    const Case cases[] = {{2, 0, 0, 1}, {3, 0, 0, 2}, {4, 0, -3, 0}, {3, 1, -1, 0}};
    for (const Case& c : cases) {
        int err, status;
        AG_SPLINE* bs = ag_bs_build(3, 4, nullptr, 0, nullptr, c.dim, 0, &err);
        AG_FIT* fit = ag_fit_new_one(bs, c.mode, &status);
        ag_fit_build_system(fit, &status);
        // Four entries cover the largest dimension in the table, so the same array serves all four
        // cases.
        const double T[4] = {1.0, 2.0, 2.0, 0.0};
        ag_fit_tangent_eq(fit, 0, 1.5, T, &status);
        EXPECT_EQ(status, c.want_status) << c.dim;
        EXPECT_EQ(ag_lsq_nhard(fit), c.want_rows) << c.dim;
        ag_fit_free(&fit, &status);
        ag_bs_release(&bs);
    }
    // A tangent needs a curve.
    AG_SURFACE* s = patch();
    int status;
    AG_FIT* fit = ag_fit_new_one(s, 0, &status);
    ag_fit_build_system(fit, &status);
    const double T[3] = {1, 0, 0};
    ag_fit_tangent_eq(fit, 0, 0.5, T, &status);
    EXPECT_EQ(status, -2);
    ag_fit_free(&fit, &status);
    ag_srf_release(&s);
}

TEST_F(FitConditions, CurveConditionsHoldAfterTheSolve)
{
    int err, status;
    AG_SPLINE* bs = ag_bs_build(3, 6, nullptr, 0, nullptr, 3, 0, &err);
    AG_FIT* fit = ag_fit_new_one(bs, 0, &status);
    ag_fit_build_system(fit, &status);
    // The samples run from 0 to 6, the whole domain of the six unit spans, and t is its own x
    // coordinate.
    for (int i = 0; i <= 60; ++i) {
        double t = 0.1 * i, P[3] = {t, std::sin(t), 0.2 * t * t};
        ag_fit_data_w(fit, P, 0, &t, 1.0, &status);
    }
    // The conditions disagree with the data on purpose, so a row that was merely weighted would
    // show. The data have x' = 1 at t = 1 while T asks for 0; at t = 2 they have z = 0.8 while the
    // line lies at z = 1.
    const double T[3] = {0.0, 1.0, 1.0}, Q[3] = {2.0, 0.0, 1.0}, L[3] = {1.0, 1.0, 0.0};
    const double m[3] = {0.0, 0.0, 1.0}, R[3] = {0.0, 0.0, 3.0};
    // At t = 5 the data have z = 0.2 * 25 = 5, and the plane pulls the curve down to z = 3.
    const double t_line = 2.0, t_plane = 5.0;
    ag_fit_tangent_eq(fit, 0, 1.0, T, &status);
    EXPECT_EQ(status, 0);
    ag_fit_pt_on_line_eq(fit, 0, &t_line, Q, L, &status);
    EXPECT_EQ(status, 0);
    ag_fit_pt_on_plane_eq(fit, 0, &t_plane, R, m, &status);
    EXPECT_EQ(status, 0);
    // The tangent and the point on a line each take two rows in space; the point on a plane takes
    // one, along the plane's normal.
    EXPECT_EQ(ag_lsq_nhard(fit), 2 + 2 + 1);
    ag_fit_solve(fit, &status);
    EXPECT_EQ(status, 0);
    // The solution is stored in the curve itself, which the test owns, so the fit can go before
    // the curve is evaluated.
    ag_fit_free(&fit, &status);

    std::vector<double> d = curve_at(bs, 1.0, 1);
    // A derivative parallel to (0, 1, 1) has no x part and equal y and z parts. Its length and
    // sign stay free, so neither is compared.
    EXPECT_NEAR(d[0], 0.0, 1e-12);
    EXPECT_NEAR(d[1], d[2], 1e-12);
    std::vector<double> p = curve_at(bs, t_line, 0);
    EXPECT_NEAR(p[0] - Q[0], p[1] - Q[1], 1e-12);  // on the line through Q along (1, 1, 0)
    EXPECT_NEAR(p[2], Q[2], 1e-12);
    EXPECT_NEAR(curve_at(bs, t_plane, 0)[2], 3.0, 1e-12);
    ag_bs_release(&bs);
}

TEST_F(FitConditions, SurfaceNormalRowsHold)
{
    AG_SURFACE* s = patch();
    int status;
    AG_FIT* fit = ag_fit_new_one(s, 0, &status);
    ag_fit_build_system(fit, &status);
    for (int j = 0; j <= 20; ++j)
        for (int i = 0; i <= 20; ++i) {
            double uv[2] = {0.1 * i, 0.1 * j}, P[3] = {uv[0], uv[1], std::sin(uv[0] + uv[1])};
            ag_fit_data_w(fit, P, 0, uv, 1.0, &status);
        }
    // The data alone would slope by cos(2.0), about -0.42, both ways here, which gives a normal
    // along (0.42, 0.42, 1). The one asked for is clearly different, and it is not of unit length.
    const double uv[2] = {0.7, 1.3}, n[3] = {0.3, -0.2, 1.0};
    ag_fit_normal_eq(fit, 0, uv, n, &status);
    EXPECT_EQ(status, 0);
    ag_fit_solve(fit, &status);
    EXPECT_EQ(status, 0);
    ag_fit_free(&fit, &status);
    double P[3], Su[3], Sv[3];
    ag_eval_srf_d1(uv[0], uv[1], s, P, Su, Sv);
    // The surface is normal to n when both partial derivatives are perpendicular to it, so one dot
    // product is tested for u and one for v.
    EXPECT_NEAR(Su[0] * n[0] + Su[1] * n[1] + Su[2] * n[2], 0.0, 1e-12);
    EXPECT_NEAR(Sv[0] * n[0] + Sv[1] * n[1] + Sv[2] * n[2], 0.0, 1e-12);
    ag_srf_release(&s);
}

// Compares the number of unknowns with and without poles. The end conditions have to be in place
// before the numbering, since the numbering is what turns the ties into fewer unknowns. No system
// is built or solved here.
TEST_F(FitConditions, PolesCollapseTheirCoefficientColumns)
{
    for (int pole : {0, 1, 3}) {
        AG_SURFACE* s = patch(pole);
        int status;
        AG_FIT* fit = ag_fit_new_one(s, 0, &status);
        ag_fit_srf_end_conditions(fit, 0, &status);
        EXPECT_EQ(status, 0);
        ag_fit_number_unknowns(fit, &status);
        // The value 3 stands for a pole at both ends and so counts as two columns; 0 and 1 are
        // already the number of columns. The unknowns come to 25 * 3 = 75, 21 * 3 = 63 and 17 * 3
        // = 51.
        int columns = pole == 3 ? 2 : pole;  // each collapses 5 vectors into 1
        EXPECT_EQ(fit->nunknown, (25 - 4 * columns) * 3) << pole;
        ag_fit_free(&fit, &status);
        ag_srf_release(&s);
    }
}

// The curve point keeps its offset from the mean of three surface points
// while both functions are fitted to new data.
TEST_F(FitConditions, CurveFollowsTheMeanOfSurfacePoints)
{
    int err, status;
    AG_SPLINE* bs = ag_bs_build(3, 3, nullptr, 0, nullptr, 3, 0, &err);
    AG_SURFACE* s = patch();
    const double t = 1.2, uv[6] = {0.3, 0.4, 1.5, 0.2, 1.0, 1.8};
    // Captures by reference, so a call after the solve sees the changed curve and surface at the
    // same parameters as the call before it.
    auto offset = [&] {
        std::vector<double> c = curve_at(bs, t, 0);
        for (int k = 0; k < 3; ++k) {
            double P[3];
            ag_eval_srf_pt(uv[2 * k], uv[2 * k + 1], s, P);
            for (int i = 0; i < 3; ++i)
                c[i] -= P[i] / 3.0;
        }
        return c;
    };
    std::vector<double> before = offset();
    // The position in this array is the function number used below: 0 sends data to the curve, 1
    // to the surface.
    void* objects[2] = {bs, s};
    AG_FIT* fit = ag_fit_new(objects, 2, 0, &status);
    ag_fit_build_system(fit, &status);
    for (int i = 0; i <= 30; ++i) {
        double x = 0.1 * i, P[3] = {x, 1.0, std::cos(x)};
        ag_fit_data_w(fit, P, 0, &x, 1.0, &status);
    }
    for (int j = 0; j <= 10; ++j)
        for (int i = 0; i <= 10; ++i) {
            double p[2] = {0.2 * i, 0.2 * j}, P[3] = {p[0], p[1], 0.3 * p[0] * p[1]};
            ag_fit_data_w(fit, P, 1, p, 1.0, &status);
        }
    // Ties the curve at t to three points of function 1. Without it the data would draw the offset
    // to about (0.27, 0.2, 0.14), for instance 1.2 - (0.3 + 1.5 + 1.0) / 3 in x.
    ag_fit_crv_pt_mean(fit, 0, t, 1, 3, uv, nullptr, &status);
    EXPECT_EQ(status, 0);
    // One row for each coordinate, however many surface points enter the mean.
    EXPECT_EQ(ag_lsq_nhard(fit), 3);
    ag_fit_solve(fit, &status);
    EXPECT_EQ(status, 0);
    ag_fit_free(&fit, &status);
    std::vector<double> after = offset();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i], before[i], 1e-12);
    ag_bs_release(&bs);
    ag_srf_release(&s);
}

// Newton-refined distances against the least distance over a dense grid
// of the domain, the grid's own error being of the order of its step
// squared; a foot point outside the domain stops at its edge.
TEST_F(FitConditions, PointDistancesMatchDenseSampling)
{
    AG_SURFACE* s = patch();
    std::vector<std::vector<double>> targets = {{0.8, 1.1, 0.9}, {1.6, 0.4, -0.5}, {-0.7, 1.0, 0.1}, {1.0, 1.0, 0.0}};
    // The last start is a corner of the domain, far from the middle where its target lies, so the
    // steps have some way to go.
    std::vector<std::vector<double>> starts = {{1.0, 1.0}, {1.0, 1.0}, {0.5, 0.5}, {0.0, 2.0}};
    std::vector<double*> T, uv;
    for (size_t i = 0; i < targets.size(); ++i) {
        T.push_back(targets[i].data());
        uv.push_back(starts[i].data());
    }
    // The flag starts at -1 so that the 0 expected below must have been written by the call.
    int m = static_cast<int>(targets.size()), flag = -1;
    std::vector<double> d(m);
    ag_srf_pts_distance(s, T.data(), uv.data(), m, 20, d.data(), &flag);
    EXPECT_EQ(flag, 0);
    // The grid step is 2 / 800 = 0.0025, whose square is about 6e-6, well inside the 1e-4 allowed
    // below.
    const int N = 800;
    for (int i = 0; i < m; ++i) {
        double best = INFINITY;
        for (int a = 0; a <= N; ++a)
            for (int b = 0; b <= N; ++b) {
                double P[3];
                ag_eval_srf_pt(2.0 * a / N, 2.0 * b / N, s, P);
                double r = 0;
                for (int k = 0; k < 3; ++k)
                    r += (P[k] - T[i][k]) * (P[k] - T[i][k]);
                // Squares are compared in the loop, and the root is taken once the least is known.
                best = std::fmin(best, r);
            }
        // Grid points lie on the surface, so their least distance can be too large but not too
        // small. The refined distance may therefore fall a little below it, yet may exceed it by
        // no more than rounding.
        EXPECT_LE(d[i], std::sqrt(best) + 1e-12) << i;
        EXPECT_GE(d[i], std::sqrt(best) - 1e-4) << i;
    }
    // Without steps: the distance at the start parameters.
    ag_srf_pts_distance(s, T.data(), uv.data(), 1, 0, d.data(), &flag);
    double P[3];
    ag_eval_srf_pt(1.0, 1.0, s, P);
    EXPECT_DOUBLE_EQ(d[0], std::sqrt(std::pow(P[0] - 0.8, 2) + std::pow(P[1] - 1.1, 2) + std::pow(P[2] - 0.9, 2)));
    ag_srf_release(&s);
}

}  // namespace

namespace {

// Signed orders pick the derivative and the side it is taken from.
TEST_F(FitConditions, DerivativesBySignedOrders)
{
    // The parameters (0.7, 1.3) lie inside a span both ways, where the two sides agree. Orders 1
    // and -1 must therefore give the same value, and the reference derivatives serve for either
    // sign.
    AG_SURFACE* s = patch();
    const double uv[2] = {0.7, 1.3};
    double P[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3], out[3];
    ag_eval_srf_d2(uv[0], uv[1], s, P, Su, Sv, Suu, Suv, Svv);
    struct Case {
        int a, b;
        const double* want;
    };
    const Case cases[] = {{0, 0, P}, {1, 0, Su}, {-1, 0, Su}, {0, -1, Sv}, {1, 1, Suv}, {0, 2, Svv}, {-2, 0, Suu}};
    for (const Case& c : cases) {
        const int orders[2] = {c.a, c.b};
        ASSERT_EQ(ag_eval_deriv(uv, s, orders, out), 0) << c.a << "," << c.b;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.want[k], 1e-12) << c.a << "," << c.b;
    }
    const int too_high[2] = {10, 5};
    EXPECT_EQ(ag_eval_deriv(uv, s, too_high, out), -1);
    ag_srf_release(&s);

    // On a curve the sign chooses the side at a knot where the derivative
    // jumps: a quadratic with a double knot at 1.
    const double knots[] = {0, 0, 1, 1, 2, 2};
    // The five points are (0, 0), (1, 0), (1, 0), (1, 2), (2, 2), and the three spans count the
    // empty one between the knots at 1. The left derivative at 1 is 2 * ((1, 0) - (1, 0)) = (0,
    // 0), the right one 2 * ((1, 2) - (1, 0)) = (0, 4).
    const double cps[] = {0, 0, 1, 0, 1, 0, 1, 2, 2, 2};
    int err;
    AG_SPLINE* bs = ag_bs_build(2, 3, knots, 0, cps, 2, 0, &err);
    ASSERT_NE(bs, nullptr);
    double right[2], left[2], Q[2];
    ag_eval_d1(1.0, bs, Q, right);
    ag_eval_d1_left(1.0, bs, Q, left);
    // If the two sides agreed, the comparisons below would pass whatever the sign did, so the jump
    // is made certain first.
    ASSERT_NE(right[1], left[1]);
    const double t = 1.0;
    const int plus[1] = {1}, minus[1] = {-1};
    ag_eval_deriv(&t, bs, plus, out);
    EXPECT_EQ(out[1], right[1]);
    ag_eval_deriv(&t, bs, minus, out);
    EXPECT_EQ(out[1], left[1]);
    ag_bs_release(&bs);
}

}  // namespace

namespace {

// A plane z = h over [-1, 3] x [-1, 3], as a bilinear surface.
AG_SURFACE* plane(double h)
{
    // One linear span needs two knots. The corners have the knot values as coordinates, so a
    // parameter is also a position, and the plane reaches one unit beyond the patch on all sides.
    const double knots[] = {-1, 3};
    std::vector<double> pts = {-1, -1, h, 3, -1, h, -1, 3, h, 3, 3, h};
    int err;
    return ag_srf_build(1, 1, knots, 1, 1, knots, 0, 0, pts.data(), 3, 0, &err);
}

TEST_F(FitConditions, ProjectionsOntoAReferenceSurface)
{
    AG_SURFACE* R = patch();
    double S[3], N[3], uv[2], P[3];
    ag_eval_srf_pt(0.7, 1.3, R, S);
    ag_srf_normal(0.7, 1.3, R, N);
    // Moving off the surface along its normal makes the answer known in advance: the projection
    // has to come back to (0.7, 1.3).
    const double above[3] = {S[0] + 0.2 * N[0], S[1] + 0.2 * N[1], S[2] + 0.2 * N[2]};
    int flag = -1;
    ag_srf_project_pt(P, R, uv, above, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(uv[0], 0.7, 1e-8);
    EXPECT_NEAR(uv[1], 1.3, 1e-8);
    // Beside the domain the nearest point is on the edge, not on a normal.
    const double beside[3] = {-1.0, 1.0, 0.0};
    ag_srf_project_pt(P, R, uv, beside, &flag);
    EXPECT_EQ(flag, 1);

    // The fitted patch goes through the projected point with its normal
    // along n; then a second fit pulls its own point onto a plane.
    AG_SURFACE* s = patch();
    // The patch being fitted is a separate object from R, because the solve changes its shape
    // while R must stay as the surface projected onto.
    int status;
    AG_FIT* fit = ag_fit_new_one(s, 0, &status);
    ag_fit_build_system(fit, &status);
    for (int j = 0; j <= 20; ++j)
        for (int i = 0; i <= 20; ++i) {
            double p[2] = {0.1 * i, 0.1 * j}, Q[3] = {p[0], p[1], std::sin(p[0] + p[1])};
            ag_fit_data_w(fit, Q, 0, p, 1.0, &status);
        }
    const double n[3] = {0.0, 0.0, 1.0};
    // The projection onto R supplies the parameters, here (0.7, 1.3), and the patch is then held
    // to the point itself rather than to its foot on R. That is why F is compared with the point
    // above the surface.
    ag_fit_pt_normal_proj_eq(fit, 0, above, n, R, &status);
    EXPECT_EQ(status, 0);
    // This point has no foot on a normal, as the projection showed, and the status is 1 again. The
    // solve that follows must still succeed.
    ag_fit_pt_proj_eq(fit, 0, beside, R, &status);
    EXPECT_EQ(status, 1);
    ag_fit_solve(fit, &status);
    EXPECT_EQ(status, 0);
    ag_fit_free(&fit, &status);
    double F[3], Fu[3], Fv[3];
    ag_eval_srf_d1(0.7, 1.3, s, F, Fu, Fv);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(F[k], above[k], 1e-9);
    // With n along z, both partial derivatives must be level at the point.
    EXPECT_NEAR(Fu[2], 0.0, 1e-9);
    EXPECT_NEAR(Fv[2], 0.0, 1e-9);

    AG_SURFACE* flat = plane(0.5);
    // The second fit starts from the shape left by the first one and changes the same patch again.
    fit = ag_fit_new_one(s, 0, &status);
    ag_fit_build_system(fit, &status);
    // This fit has no data points, and a condition at a single point cannot settle 25 * 3 = 75
    // coefficients. The anchor supplies the remaining equations.
    ag_fit_anchor_fn(fit, 0, 1e-3, &status);  // everything else stays near
    const double at[2] = {1.2, 0.6};
    ag_fit_onto_srf_eq(fit, 0, at, flat, &status);
    EXPECT_EQ(status, 0);
    ag_fit_solve(fit, &status);
    EXPECT_EQ(status, 0);
    ag_fit_free(&fit, &status);
    ag_eval_srf_pt(at[0], at[1], s, F);
    // The earlier data put this point near z = sin(1.8), about 0.97, so the condition has to move
    // it by nearly half a unit.
    EXPECT_NEAR(F[2], 0.5, 1e-9);
    ag_srf_release(&flat);
    ag_srf_release(&s);
    ag_srf_release(&R);
}

}  // namespace

namespace {

TEST_F(FitConditions, DeviationFromAParallelPlane)
{
    AG_SURFACE* low = plane(0.0);
    AG_SURFACE* high = plane(0.25);
    // Both results start at -1, a value neither comparison accepts, so an output left unwritten
    // fails the test.
    double d = -1, e = -1;
    int flag = -1;
    ag_srf_srf_deviation(low, 0.3, 1.7, high, &d, &e, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(d, 0.25, 1e-12);
    EXPECT_NEAR(e, 0.0, 1e-12);
    ag_srf_release(&low);
    ag_srf_release(&high);
}

}  // namespace

namespace {

// One step of a walk: the parameters and the code returned with them. Exact comparison works
// because the expected parameters are multiples of 0.25, which binary fractions hold without
// error.
struct Sample {
    double u, v;
    int r;
    bool operator==(const Sample& o) const { return u == o.u && v == o.v && r == o.r; }
};

std::vector<Sample> walk_all(AG_SRF_SAMPLER& w)
{
    std::vector<Sample> out;
    // A grid walk ends on 0. The limit of 200 keeps a walk that does not end from hanging the
    // test.
    for (int r; (r = ag_srf_sampler_next(&w)) != 0 && out.size() < 200;) {
        out.push_back({w.u, w.v, r});
        // The code -2 closes an edge walk, and one more call would already continue the grid walk
        // around it. The loop therefore stops here, after recording the step.
        if (r == -2)
            break;
    }
    return out;
}

TEST_F(FitConditions, SurfaceWalksVisitEverySpan)
{
    AG_SURFACE* s = patch();  // 2 x 2 spans of [0, 2] x [0, 2]
    AG_SRF_SAMPLER w{};
    ASSERT_EQ(ag_srf_sampler_init(s, 1, 2, &w, 1), 0);
    std::vector<Sample> grid = walk_all(w);
    // The spans are taken with u running fastest. Within a span the single u sample is at its
    // middle and the two v samples at its quarter points; the first sample of a span comes with
    // -1, the next with 1.
    std::vector<Sample> want = {{0.5, 0.25, -1}, {0.5, 0.75, 1}, {1.5, 0.25, -1}, {1.5, 0.75, 1},
                                {0.5, 1.25, -1}, {0.5, 1.75, 1}, {1.5, 1.25, -1}, {1.5, 1.75, 1}};
    EXPECT_EQ(grid, want);
    // Automatic counts: (2 + 3 - 1) / 2 + 1 = 3 per span each way.
    ag_srf_sampler_init(s, 0, 0, &w, 1);
    // Three samples each way make 9 in a span, and 4 spans make 36.
    EXPECT_EQ(walk_all(w).size(), 36u);

    // An edge walk nested in a grid walk hands back the grid's place.
    ag_srf_sampler_init(s, 1, 1, &w, 1);
    ag_srf_sampler_next(&w);
    ASSERT_EQ(ag_srf_sampler_init(s, 0, 2, &w, -11), 1);  // along u = 2
    std::vector<Sample> edge = walk_all(w);
    // Two spans with two sub-steps give four samples on the edge. The fifth entry is the closing
    // -2, and it already holds the grid's parameters (0.5, 0.5).
    ASSERT_EQ(edge.size(), 5u);
    EXPECT_EQ(edge[0].u, 2.0);
    EXPECT_EQ(edge[0].v, 0.25);  // two sub-steps per span
    EXPECT_EQ(edge.back().r, -2);
    EXPECT_EQ(w.u, 0.5);
    EXPECT_EQ(w.v, 0.5);
    EXPECT_EQ(ag_srf_sampler_next(&w), -1);  // the grid goes on
    EXPECT_EQ(ag_srf_sampler_init(s, 1, 1, &w, 7), -1);
    ag_srf_release(&s);
}

// Smoothing trades closeness to noisy data for lower second derivatives.
TEST_F(FitConditions, SurfaceSmoothingLowersCurvature)
{
    // Fits the patch to the same noisy heights with smoothing x and returns the sum of squared
    // second u derivatives of z over an 11 x 11 grid. A fresh patch for each call keeps one fit
    // from influencing the next.
    auto bending = [](double x) {
        AG_SURFACE* s = patch();
        int status;
        AG_FIT* fit = ag_fit_new_one(s, 0, &status);
        ag_fit_build_system(fit, &status);
        for (int j = 0; j <= 20; ++j)
            for (int i = 0; i <= 20; ++i) {
                // The heights are a fixed pattern, so the test repeats exactly. The remainder runs
                // from 0 to 4 and z from -0.6 to 0.6: along j = 0 it begins -0.6, 0, 0.6. The x
                // and y data are linear in the parameters and carry no noise.
                double p[2] = {0.1 * i, 0.1 * j}, Q[3] = {p[0], p[1], 0.3 * (((i * 7 + j * 3) % 5) - 2)};
                ag_fit_data_w(fit, Q, 0, p, 1.0, &status);
            }
        // With x = 0 no smoothing rows are added, which gives the plain least squares fit as the
        // baseline.
        if (x > 0)
            ag_fit_srf_smooth(fit, 0, x, &status);
        EXPECT_EQ(status, 0);
        ag_fit_solve(fit, &status);
        ag_fit_free(&fit, &status);
        double sum = 0;
        for (int j = 0; j <= 10; ++j)
            for (int i = 0; i <= 10; ++i) {
                const double uv[2] = {0.2 * i, 0.2 * j};
                const int uu[2] = {2, 0};
                double d[3];
                ag_eval_deriv(uv, s, uu, d);
                sum += d[2] * d[2];
            }
        ag_srf_release(&s);
        return sum;
    };
    EXPECT_LT(bending(10.0), 0.5 * bending(0.0));
}

}  // namespace

namespace {

TEST_F(FitConditions, ParameterPairsBetweenTwoCurves)
{
    // Two parallel segments one unit apart, of lengths 1 and 2, both over the parameters 0 to 1.
    // The point of A at 0.5 has x = 0.5, which B reaches at 0.25.
    const double a[] = {0, 0, 1, 0}, b[] = {0, 1, 2, 1};
    int err;
    AG_SPLINE* A = ag_bs_build(1, 1, nullptr, 0, a, 2, 0, &err);
    AG_SPLINE* B = ag_bs_build(1, 1, nullptr, 0, b, 2, 0, &err);
    double** pairs = nullptr;
    int count = 0;
    ASSERT_EQ(ag_crv_crv_param_pairs(A, B, 5, &pairs, &count), 0);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i) {
        EXPECT_DOUBLE_EQ(pairs[i][0], 0.25 * i);
        EXPECT_NEAR(pairs[i][1], 0.125 * i, 1e-9);  // B runs twice as fast
    }
    // The pairs are made by the call and freed here, with the same row count and the row length of
    // 2.
    ag_ptr_block_free(&pairs, count, 2);
    ag_bs_release(&A);
    ag_bs_release(&B);
}

}  // namespace
