// Cubic interpolation: the interpolation rows and both tridiagonal solves
// against dense solutions, the tangent estimates, the plane crossings, the
// open and periodic interpolants against SciPy with every end condition and
// parametrisation (reference data from cubic_interp_reference.py), their
// special cases, the span test's order of visits and the equal-leg bridge.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/fitting/curve_fit_helpers.h"

namespace {

using CubicInterp = KernelTest;
using curve_fit_test::CpList;
using curve_fit_test::point;

struct Reference {
    std::string name;
    int kind = 0, start = 0, end = 0, dim = 0;
    std::vector<std::vector<double>> points;
    std::vector<double> T0, Tn, knots;
    std::vector<std::vector<double>> samples;  // t, then the point
};

std::vector<Reference> references()
{
    std::ifstream in(std::string(QM_GEOMETRY_TEST_DIR) + "/cubic_interp_reference.txt");
    std::vector<Reference> out;
    std::string word;
    while (in >> word) {
        Reference r;
        int n = 0;
        in >> r.name >> r.kind >> r.start >> r.end >> r.dim >> n;
        auto row = [&](int size) {
            std::vector<double> v(size);
            for (double& x : v)
                in >> x;
            return v;
        };
        for (int i = 0; i < n; ++i)
            r.points.push_back(row(r.dim));
        r.T0 = row(r.dim);
        r.Tn = row(r.dim);
        r.knots = row(n);
        for (int i = 0; i < 41; ++i)
            r.samples.push_back(row(r.dim + 1));
        out.push_back(r);
    }
    return out;
}

TEST_F(CubicInterp, InterpolantsAgreeWithScipy)
{
    auto refs = references();
    ASSERT_EQ(refs.size(), 13u);
    for (auto& r : refs) {
        CpList list(r.points);
        int err = -1;
        AG_SPLINE* bs;
        if (r.start == 9)
            bs = ag_bs_interp_periodic(list.get(), r.kind, &err);
        else
            bs = ag_bs_interp_cubic(list.get(), r.T0.data(), r.start, r.Tn.data(), r.end, r.kind, &err);
        ASSERT_NE(bs, nullptr) << r.name;
        EXPECT_EQ(err, 0) << r.name;
        EXPECT_EQ(bs->spans, (int)r.points.size() - 1) << r.name;
        int i = 0;
        for (AG_CNODE* q = bs->node0; i < (int)r.knots.size(); q = q->next, ++i)
            EXPECT_NEAR(*q->t, r.knots[i], 1e-12) << r.name << " knot " << i;
        double worst = 0;
        for (auto& s : r.samples) {
            auto P = point(bs, s[0]);
            for (int k = 0; k < r.dim; ++k)
                worst = std::max(worst, std::fabs(P[k] - s[k + 1]));
        }
        EXPECT_LT(worst, 1e-10) << r.name;
        ag_bs_free((void**)&bs);
    }
}

TEST_F(CubicInterp, RowsAndSolvesOfTheSystems)
{
    // Uniform knots: every plain row is 1/6, 2/3, 1/6.
    AG_SPLINE* uni = ag_bs_alloc_knots(1, nullptr, nullptr, 0, 3, 8, 0, 0, 1);
    double a[6], b[6], c[6];
    int err = -1;
    ag_bs_cubic_rows_plain(4, uni->node0->next->next, a, b, c, &err);
    EXPECT_EQ(err, -1) << "no problem reported";
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i], 1.0 / 6, 1e-15);
        EXPECT_NEAR(b[i], 2.0 / 3, 1e-15);
        EXPECT_NEAR(c[i], 1.0 / 6, 1e-15);
    }
    ag_bs_free((void**)&uni);

    // Two equal knots: still built, reported as 1 or 2.
    AG_SPLINE* dbl = curve_fit_test::spline(3, {0, 0, 0, 1, 1, 1, 2, 2, 2}, 1);
    err = 0;
    ag_bs_cubic_rows_plain(2, dbl->node0, a, b, c, &err);
    EXPECT_TRUE(err == 1 || err == 2) << err;
    EXPECT_TRUE(std::isfinite(a[1]) && std::isfinite(b[1]) && std::isfinite(c[1]));
    ag_bs_free((void**)&dbl);

    // Open and cyclic solves against a dense elimination (2D right sides).
    for (int cyclic = 0; cyclic < 2; ++cyclic) {
        const int n = 7;
        std::vector<double> sa(n), sb(n), sc(n);
        std::vector<std::vector<double>> rhs(n, std::vector<double>(2));
        for (int i = 0; i < n; ++i) {
            sa[i] = 0.3 + 0.05 * i, sb[i] = 2 + 0.1 * (i % 3), sc[i] = 0.4 - 0.03 * i;
            rhs[i] = {std::sin(i + 1.0), std::cos(2.0 * i)};
        }
        std::vector<std::vector<double>> M(n, std::vector<double>(n, 0));
        for (int i = 0; i < n; ++i) {
            M[i][i] = sb[i];
            if (i > 0 || cyclic)
                M[i][(i + n - 1) % n] += sa[i];
            if (i < n - 1 || cyclic)
                M[i][(i + 1) % n] += sc[i];
        }
        auto x = curve_fit_test::dense_solve(M, rhs);
        curve_fit_test::NodeChain chain(rhs);
        err = 0;
        if (cyclic)
            ag_tridiag_solve_cyclic(n, sa.data(), sb.data(), sc.data(), chain.first(), 2, &err);
        else
            ag_tridiag_solve(n, sa.data(), sb.data(), sc.data(), chain.first(), 2, &err);
        EXPECT_EQ(err, 0);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 2; ++k)
                EXPECT_NEAR(chain.at(i)[k], x[i][k], 1e-13) << cyclic << " " << i;
    }
    // A zero pivot is replaced and reported; two cyclic unknowns are left.
    double za[2] = {0, 1}, zb[2] = {0, 1}, zc[2] = {0, 0};
    curve_fit_test::NodeChain two({{1, 2}, {3, 4}});
    err = 0;
    ag_tridiag_solve(2, za, zb, zc, two.first(), 2, &err);
    EXPECT_EQ(err, 1);
    double ca[2] = {1, 1}, cb[2] = {4, 4}, cc[2] = {1, 1};
    curve_fit_test::NodeChain left({{1, 2}, {3, 4}});
    ag_tridiag_solve_cyclic(2, ca, cb, cc, left.first(), 2, &err);
    EXPECT_EQ(left.at(1)[1], 4);
}

TEST_F(CubicInterp, DirectFormulaForOneInteriorPoint)
{
    // Two spans, one interior point: CV2 from the row directly.
    AG_SPLINE* bs = curve_fit_test::spline(3, {0, 0, 0, 1, 3, 3, 3}, 2);
    double P0[2] = {0, 0}, T0[2] = {1, 0}, P1[2] = {3, 0}, T1[2] = {1, 0}, D[2] = {1, 1};
    ag_bs_cubic_set_end_tangents(bs, P0, T0, P1, T1);
    double* data[1] = {D};
    int err = -1;
    bs->node = bs->node0;
    ag_bs_cubic_interp_pts(bs, 1, data, 1, 1, &err);
    EXPECT_EQ(err, 0);
    auto P = point(bs, 1);
    EXPECT_NEAR(P[0], 1, 1e-14);
    EXPECT_NEAR(P[1], 1, 1e-14);
    ag_bs_free((void**)&bs);
}

TEST_F(CubicInterp, TangentEstimates)
{
    double T[3];
    int flag = -1;
    const double p[2] = {0, 0}, q[2] = {1, 1}, r[2] = {2, 2};
    ag_v_circle_tangent(1, p, q, r, T, 2, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(T[0], std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(T[1], std::sqrt(0.5), 1e-15);
    // The circle x^2 + y^2 = 1 through three points: tangent at each.
    const double A[2] = {1, 0}, B[2] = {0, 1}, C[2] = {-1, 0};
    ag_v_circle_tangent(0, A, B, C, T, 2, &flag);
    EXPECT_NEAR(T[0], 0, 1e-15);
    EXPECT_NEAR(T[1], 1, 1e-15);
    ag_v_circle_tangent(2, A, B, C, T, 2, &flag);
    EXPECT_NEAR(T[0], 0, 1e-15);
    EXPECT_NEAR(T[1], -1, 1e-15);
    // Two coincident points: flag 1 and the other chord as it is.
    ag_v_circle_tangent(1, p, p, r, T, 2, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(T[0], 2);

    // Four points on a line at uneven spacing: its direction at both ends.
    const double l0[3] = {0, 0, 0}, l1[3] = {0.2, 0.4, 0.2}, l2[3] = {1, 2, 1}, l3[3] = {1.5, 3, 1.5};
    for (int end = 0; end < 2; ++end) {
        ag_v_end_tangent4(end, l0, l1, l2, l3, T, 3, &flag);
        EXPECT_EQ(flag, 0);
        EXPECT_NEAR(T[0], 1 / std::sqrt(6.0), 1e-14);
        EXPECT_NEAR(T[1], 2 / std::sqrt(6.0), 1e-14);
    }
    // The second point on the first: the circle estimate, pointing along
    // the curve at either end.
    const double c0[2] = {1, 0}, c2[2] = {0, 1}, c3[2] = {-1, 0};
    ag_v_end_tangent4(0, c0, c0, c2, c3, T, 2, &flag);
    EXPECT_EQ(flag, 2);
    EXPECT_NEAR(T[1], 1, 1e-14);
    ag_v_end_tangent4(1, c0, c0, c2, c3, T, 2, &flag);
    EXPECT_EQ(flag, 2);
    EXPECT_NEAR(T[1], -1, 1e-14) << "at (-1, 0) the curve runs downwards";
}

TEST_F(CubicInterp, PlaneCrossings)
{
    // y = x^3 - x on [-2, 2] as one cubic span; planes x = c.
    AG_SPLINE* bs = curve_fit_test::cubic_graph();
    double P[2] = {0.7, 0}, N[2] = {1, 0}, X[2];
    for (double start : {-1.9, 0.0, 1.5}) {
        double t = start;
        int evals = ag_bs_plane_cross(bs, &t, P, N, X, 1e-12);
        EXPECT_GT(evals, 0);
        EXPECT_LE(evals, 17);
        EXPECT_NEAR(X[0], 0.7, 1e-12);
        t = start;
        EXPECT_GT(ag_spl_plane_cross(bs, &t, P, N, X, 1e-12), 0);
        EXPECT_NEAR(X[0], 0.7, 1e-12);
    }
    // A plane along the tangent at the start: flat, no crossing, the start
    // parameter kept.
    double t = -2;
    double Dy[2], Py[2];
    ag_bs_eval_d1(-2, bs, Py, Dy);
    const double flatN[2] = {-Dy[1], Dy[0]};
    const double at[2] = {Py[0] + 5 * Dy[0], Py[1] + 5 * Dy[1]};
    t = -2;
    EXPECT_EQ(ag_bs_plane_cross(bs, &t, at, flatN, X, 1e-12), 0);
    EXPECT_EQ(t, -2);
    // Newton on y = t^3 - 2t + 2 from t = 0 cycles between 0 and 1: the
    // iteration restarts at the span's end and still finds the root.
    AG_SPLINE* cyc = curve_fit_test::cubic_bezier(
        -3, 3, [](double u, int k) { return k == 0 ? u * u * u - 2 * u + 2 : 3 * u * u - 2; });
    const double on_axis[2] = {0, 0}, up[2] = {0, 1};
    t = 0;
    int evals = ag_bs_plane_cross(cyc, &t, on_axis, up, X, 1e-12);
    EXPECT_GE(evals, 15);
    EXPECT_NEAR(X[1], 0, 1e-12);
    EXPECT_NEAR(t, -1.7692923542386314, 1e-10);
    ag_bs_free((void**)&cyc);
    // The node form leaves point and derivative in the chain.
    double C[2], D[2];
    AG_CNODE chain[2] = {{&chain[1], nullptr, C, nullptr}, {nullptr, &chain[0], D, nullptr}};
    t = 0;
    const double P2[2] = {-1.2, 0};
    EXPECT_GT(ag_bs_plane_cross_node(bs, &t, 1e-12, P2, N, chain), 0);
    EXPECT_NEAR(C[0], -1.2, 1e-12);
    EXPECT_NEAR(D[1], 3 * 1.44 - 1, 1e-11);
    EXPECT_EQ(ag_bs_plane_cross_node(bs, &t, 1e-12, P2, N, nullptr), 0);
    EXPECT_EQ(bs->node, bs->node0);
    ag_bs_free((void**)&bs);
}

TEST_F(CubicInterp, SpecialCasesOfTheOpenInterpolant)
{
    // Two points, no given tangent: the chord raised to a cubic.
    CpList two({{0, 0}, {3, 4}});
    int err = -1;
    AG_SPLINE* bs = ag_bs_interp_cubic(two.get(), nullptr, 0, nullptr, 3, 1, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bs->degree, 3);
    EXPECT_EQ(*bs->noden->t, 5);
    EXPECT_NEAR(point(bs, 2.5)[1], 2, 1e-15);
    ag_bs_free((void**)&bs);

    // A unit start tangent and the circle code at the end of one span.
    double T0[2] = {0, 2};
    bs = ag_bs_interp_cubic(two.get(), T0, 2, nullptr, 0, 0, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_NEAR(bs->node0->next->Pw[0], 0, 1e-15);
    EXPECT_NEAR(bs->node0->next->Pw[1], 5.0 / 3, 1e-15);
    EXPECT_NEAR(bs->node0->next->next->Pw[0], 3 - 0.6 * 5 / 3, 1e-15) << "end along the chord";
    ag_bs_free((void**)&bs);

    // A given vector of length 0.5 is used at that length.
    CpList three({{0, 0}, {1, 0}, {2, 1}});
    double half[2] = {0.5, 0};
    bs = ag_bs_interp_cubic(three.get(), half, -2, nullptr, 3, 0, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_NEAR(bs->node0->next->Pw[0], 1.0 / 6, 1e-15);
    ag_bs_free((void**)&bs);

    // Three points, four-point code: the circle estimate as with code 0.
    AG_SPLINE* four = ag_bs_interp_cubic(three.get(), nullptr, 1, nullptr, 1, 0, &err);
    AG_SPLINE* circle = ag_bs_interp_cubic(three.get(), nullptr, 0, nullptr, 0, 0, &err);
    EXPECT_EQ(curve_fit_test::max_cv_diff(four, circle), 0);
    ag_bs_free((void**)&four);
    ag_bs_free((void**)&circle);

    // Coincident neighbours: err 2; points too close for a line: null, 0.
    CpList dup({{0, 0}, {1, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(ag_bs_interp_cubic(dup.get(), nullptr, 0, nullptr, 0, 0, &err), nullptr);
    EXPECT_EQ(err, 2);
    CpList close({{0, 0}, {1e-7, 0}});
    EXPECT_EQ(ag_bs_interp_cubic(close.get(), nullptr, 0, nullptr, 0, 0, &err), nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_bs_interp_periodic(three.get(), 0, &err), nullptr) << "three points";
}

TEST_F(CubicInterp, SpanTestVisitsCoarseToFine)
{
    // A reference with six knots inside the span: 4, 2, 6, 1, 3, 5.
    std::vector<std::vector<double>> pts;
    for (int i = 0; i <= 8; ++i)
        pts.push_back({double(i), 0.1 * std::sin(double(i))});
    CpList list(pts);
    int err = 0;
    AG_SPLINE* R = ag_bs_interp_cubic(list.get(), nullptr, 3, nullptr, 3, 1, &err);
    ASSERT_NE(R, nullptr);
    AG_SPLINE* S = curve_fit_test::line_span(0.5, 6.5, R);
    EXPECT_EQ(ag_bs_span_within_tol(S, R, 1.0), 1);
    EXPECT_NEAR(*R->node->t, 5, 0) << "the last node tested";
    // Within a single span of the reference: accepted without evaluation.
    AG_SPLINE* inside = curve_fit_test::line_span(2.2, 2.8, R);
    EXPECT_EQ(ag_bs_span_within_tol(inside, R, 1e-30), 1);
    // Too far: fails.
    EXPECT_EQ(ag_bs_span_within_tol(S, R, 0.01), 0);
    ag_bs_free((void**)&S);
    ag_bs_free((void**)&inside);
    ag_bs_free((void**)&R);
}

TEST_F(CubicInterp, EqualLegBridge)
{
    const double P0[3] = {0, 0, 0}, T0[3] = {0, 1, 0}, P1[3] = {1, 0, 0}, T1[3] = {0, -1, 0};
    AG_SPLINE* bs = ag_bs_bezier_equal_legs(P0, T0, P1, T1, 3);
    ASSERT_NE(bs, nullptr);
    const double expect[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    int i = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(q->Pw[k], expect[i][k], 1e-15);
    EXPECT_EQ(*bs->noden->t, 1);
    ag_bs_free((void**)&bs);
    // Tangents pointing away from each other along the chord: no bridge.
    const double back[3] = {-1, 0, 0}, fwd[3] = {-1, 0, 0};
    EXPECT_EQ(ag_bs_bezier_equal_legs(P0, back, P1, fwd, 3), nullptr);
}

}  // namespace
