// Fitting a traced surface/surface piece as a 3D curve with its two (u, v)
// curves: the curves against the closed-form intersection, the straight
// cases, the reported tolerances and refused allocations.
#include <cmath>

#include "geometry/ag_srf_project.h"
#include "geometry/ag_ssx_fit.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/owning_fixture.h"

namespace {

// One end of a piece: its 3D point and tangent with their (u, v) and (u, v)
// tangents on both surfaces, found by projection.
struct End {
    double P[3], T[3], uvA[2], dA[2], uvB[2], dB[2];
};

struct Fit {
    AG_CURVE* crv[3] = {nullptr, nullptr, nullptr};
    double tol[3] = {0, 0, 0};
    int result = -9;
};

class SsxFitSegmentTest : public OwningKernelTest {
protected:
    void TearDown() override
    {
        release(fit);
        OwningKernelTest::TearDown();
    }
    static void release(Fit& f)
    {
        for (AG_CURVE*& c : f.crv)
            if (c)
                ag_crv_free((void**)&c);
    }
    End end_at(const double* P, const double* T)
    {
        End e;
        for (int i = 0; i < 3; ++i)
            e.P[i] = P[i], e.T[i] = T[i];
        EXPECT_GE(ag_srf_pt_project(P, T, A, 0, e.uvA, e.dA), 0);
        EXPECT_GE(ag_srf_pt_project(P, T, B, 0, e.uvB, e.dB), 0);
        return e;
    }
    static AG_UV_BOX domain(AG_SURFACE* s)
    {
        double u[2], v[2];
        ag_srf_domain(s, u, v);
        return {u[0], v[0], u[1], v[1]};
    }
    Fit run(const End& a, const End& b, double tol)
    {
        Fit f;
        AG_UV_BOX bA = domain(A), bB = domain(B);
        f.result = ag_ssx_fit_segment(a.P, a.T, b.P, b.T, a.uvA, a.dA, b.uvA, b.dA, a.uvB, a.dB, b.uvB, b.dB, A, B, &bA,
                                      &bB, tol, &f.crv[0], &f.crv[1], &f.crv[2], &f.tol[0], &f.tol[1], &f.tol[2]);
        return f;
    }
    // A sphere of radius 1 about the origin and the plane z = h.
    void sphere_and_plane(double h)
    {
        int code = 0;
        double o[3] = {0, 0, 0}, p[3] = {0, 0, h}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {-2, -2, 2, 2};
        A = own(ag_srf_plane_rect(p, x, y, rect));
        B = own(ag_srf_sphere(o, 1.0, &code));
    }
    // The planes z = 0 and x = y, with a piece of their line.
    void two_planes(End& a, End& b)
    {
        double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, d[3] = {M_SQRT1_2, M_SQRT1_2, 0}, z[3] = {0, 0, 1},
               rect[4] = {-2, -2, 2, 2};
        A = own(ag_srf_plane_rect(o, x, y, rect));
        B = own(ag_srf_plane_rect(o, d, z, rect));
        double P0[3] = {-1, -1, 0}, P1[3] = {1.2, 1.2, 0}, T[3] = {M_SQRT1_2, M_SQRT1_2, 0};
        a = end_at(P0, T);
        b = end_at(P1, T);
    }
    // The circle z = h on the sphere at angle a, its tangent running with a.
    End circle_end(double h, double a)
    {
        double r = std::sqrt(1.0 - h * h);
        double P[3] = {r * std::cos(a), r * std::sin(a), h}, T[3] = {-std::sin(a), std::cos(a), 0};
        return end_at(P, T);
    }

    void refusals(const End& a, const End& b);

    AG_SURFACE* A = nullptr;
    AG_SURFACE* B = nullptr;
    End ends[2];
    Fit fit;
};

double eval3(AG_CURVE* c, double t, double* P)
{
    EXPECT_EQ(ag_eval_pt(t, c, P), 0);
    return P[0];
}

// Distance of P from the circle of radius sqrt(1 - h^2) at height h.
double circle_gap(double h, const double* P)
{
    double rho = std::hypot(P[0], P[1]) - std::sqrt(1.0 - h * h);
    return std::hypot(rho, P[2] - h);
}

int degree(AG_CURVE* c) { return c->bs0->degree; }

// The three curves of a circular piece: the 3D curve lies on the sphere and
// the plane within its tolerance, and each (u, v) curve's image follows the
// 3D curve at the shared parameter; a tolerance below the fit's floor fits
// as the floor does.
TEST_F(SsxFitSegmentTest, CircularPieceLiesOnBothSurfaces)
{
    const double h = 0.3;
    sphere_and_plane(h);
    End a = circle_end(h, 0.4), b = circle_end(h, 2.1);
    for (double tol : {1e-4, 1e-6}) {
        release(fit);
        fit = run(a, b, tol);
        ASSERT_EQ(fit.result, 0) << tol;
        const double F = std::fmax(tol, 5e-5);
        for (double t : fit.tol) {
            EXPECT_LE(t, F);
            EXPECT_GT(t, 0.0);
        }
        // Each curve has its own parameter (knots from its legs): compare
        // its points, or its image, with the circle itself.
        AG_SURFACE* srf[3] = {nullptr, A, B};
        for (int k = 0; k < 3; ++k) {
            double dom[2];
            ASSERT_EQ(ag_crv_get_domain(fit.crv[k], dom), 0);
            const double allowed = fit.tol[0] + (k ? fit.tol[k] : 0.0);
            for (int i = 0; i <= 200; ++i) {
                double t = dom[0] + (dom[1] - dom[0]) * i / 200.0, P[3];
                if (k == 0) {
                    eval3(fit.crv[0], t, P);
                } else {
                    double uv[2];
                    ASSERT_EQ(ag_eval_pt(t, fit.crv[k], uv), 0);
                    ASSERT_EQ(ag_eval_srf_pt(uv[0], uv[1], srf[k], P), 0);
                }
                EXPECT_LE(circle_gap(h, P), allowed) << "curve " << k << " t " << t;
            }
        }
        double dom[2];
        ASSERT_EQ(ag_crv_get_domain(fit.crv[0], dom), 0);
        double P[3];
        eval3(fit.crv[0], dom[0], P);
        EXPECT_NEAR(P[0], a.P[0], 1e-12);
        eval3(fit.crv[0], dom[1], P);
        EXPECT_NEAR(P[1], b.P[1], 1e-12);
    }
    // Below the floor of 5e-5 the fit is the floor's: the same control points.
    Fit coarse = run(a, b, 5e-5), fine = run(a, b, 1e-9);
    ASSERT_EQ(coarse.result, 0);
    ASSERT_EQ(fine.result, 0);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(ag_bs_n_spans(coarse.crv[k]->bs0), ag_bs_n_spans(fine.crv[k]->bs0)) << k;
        EXPECT_EQ(coarse.tol[k], fine.tol[k]);
    }
    release(coarse);
    release(fine);
}

// Two planes meet in a line: all three curves come out as degree-1 lines
// within the acceptance distance.
TEST_F(SsxFitSegmentTest, TwoPlanesGiveThreeLines)
{
    End a, b;
    two_planes(a, b);
    fit = run(a, b, 1e-6);
    ASSERT_EQ(fit.result, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(degree(fit.crv[k]), 1) << k;
        EXPECT_LE(fit.tol[k], 5e-5) << k;
    }
    double P[3];
    eval3(fit.crv[0], fit.crv[0]->bs0->noden->t[0], P);
    EXPECT_NEAR(P[0], 1.2, 1e-12);
    EXPECT_NEAR(P[2], 0.0, 1e-12);
}

// Ends that coincide leave no cutting plane: the straight fallback, with
// the line's second knot 1 and tolerances far beyond any fit.
TEST_F(SsxFitSegmentTest, CoincidentEndsFallBackToLines)
{
    sphere_and_plane(0.3);
    End a = circle_end(0.3, 1.0);
    fit = run(a, a, 1e-4);
    ASSERT_EQ(fit.result, 2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(degree(fit.crv[k]), 1);
        EXPECT_EQ(fit.crv[k]->bs0->node0->t[0], 0.0);
        EXPECT_EQ(fit.crv[k]->bs0->noden->t[0], 1.0);
        EXPECT_GT(fit.tol[k], 1e100);
    }
}

TEST(SsxFitTol, ReportedTolerances)
{
    const double F = 5e-5;
    struct Case {
        double tracker;
        int result;
        double expected;
    } cases[] = {
        {(1.5e-7) * (1.5e-7), 0, 1.01e-6},      // 3e-7 reads 1.01e-6
        {(0.5e-17) * (0.5e-17), 0, 0.0},        // 1e-17 reads 0
        {(1e-5) * (1e-5), 0, 2e-5},             // measured, within F
        {(1e-4) * (1e-4), 0, F},                // capped at F
        {(1e-5) * (1e-5), 1, 10 * (F + 2e-5)},  // a failed fit widens it
        {-1.0, 0, F},                           // never measured
        {-1.0, 1, 1000 * (F + 1)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ag_ssx_fit_tol(c.tracker, F, c.result), c.expected) << c.tracker << " " << c.result;
}

TEST_F(SsxFitSegmentTest, UnitLineKnots)
{
    double p[3] = {1, 2, 2}, q[3] = {1, 5, 6};
    AG_SPLINE* bs = ag_bs_line_unit(3, p, q);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->noden->t[0], 5.0);
    ag_bs_free((void**)&bs);
    q[1] = 2 + 5e-7, q[2] = 2;
    bs = ag_bs_line_unit(3, p, q);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->noden->t[0], 1.0);
    ag_bs_free((void**)&bs);
    EXPECT_EQ(ag_bs_line_unit(0, p, q), nullptr);
    EXPECT_EQ(ag_bs_line_unit(3, nullptr, q), nullptr);
}

// Every allocation of a whole fit refused in turn: a result or -1, never a
// leak (the fixture also checks the end with the pools cleared); curved
// pieces, straightened lines and the straight fallback.
TEST_F(SsxFitSegmentTest, RefusedAllocationsLeaveNothingBehind)
{
    sphere_and_plane(0.3);
    refusals(circle_end(0.3, 0.4), circle_end(0.3, 2.1));
    refusals(circle_end(0.3, 0.4), circle_end(0.3, 0.4));
    two_planes(ends[0], ends[1]);
    refusals(ends[0], ends[1]);
}

void SsxFitSegmentTest::refusals(const End& a, const End& b)
{
    const long before = kernel_test::total_allocations();
    fit = run(a, b, 1e-6);
    ASSERT_GE(fit.result, 0);
    const long needed = kernel_test::total_allocations() - before;
    release(fit);
    ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
    for (long n = 0; n < needed; ++n) {
        const long live = kernel_test::live_allocations();
        kernel_test::refuse_at() = n;
        Fit f = run(a, b, 1e-6);
        kernel_test::refuse_at() = -1;
        if (f.result < 0) {
            for (AG_CURVE* c : f.crv)
                EXPECT_EQ(c, nullptr);
        }
        release(f);
        if (!kernel_test::pools_on()) {
            EXPECT_EQ(kernel_test::live_allocations(), live) << "refusal " << n;
        }
    }
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
}

AG_MARCHPT march_pt(int type, const End& e)
{
    AG_MARCHPT m = {};
    m.type = type;
    for (int i = 0; i < 3; ++i)
        m.P[i] = e.P[i], m.T[i] = e.T[i];
    for (int i = 0; i < 2; ++i)
        m.uvA[i] = e.uvA[i], m.dA[i] = e.dA[i], m.uvB[i] = e.uvB[i], m.dB[i] = e.dB[i];
    return m;
}

// A chain of two pieces along the circle is one curve of each kind through
// both, with the worst tolerance of the pieces; a one-piece chain gives
// that piece's own tolerances; malformed chains give nothing.
TEST_F(SsxFitSegmentTest, ChainCurvesJoinThePiecesInOrder)
{
    const double h = 0.3;
    sphere_and_plane(h);
    AG_MARCHPT m[4] = {march_pt(-1, circle_end(h, 0.4)), march_pt(1, circle_end(h, 1.2)),
                       march_pt(-1, circle_end(h, 1.2)), march_pt(0, circle_end(h, 2.0))};
    for (int i = 0; i < 3; ++i)
        m[i].next = &m[i + 1];
    Fit f;
    ASSERT_EQ(ag_xc_chain_curves(nullptr, nullptr, A, B, 1e-6, &m[0], &m[3], &f.crv[0], &f.crv[1], &f.crv[2], &f.tol[0],
                                 &f.tol[1], &f.tol[2]),
              1);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(f.crv[k], nullptr);
        EXPECT_EQ(f.crv[k]->nbs, 2) << k;
        EXPECT_GT(f.tol[k], 0.0);
    }
    double d[2], P[3];
    ag_crv_get_domain(f.crv[0], d);
    for (int i = 0; i <= 200; ++i) {
        ag_eval_pt(d[0] + (d[1] - d[0]) * i / 200.0, f.crv[0], P);
        EXPECT_LE(circle_gap(h, P), f.tol[0]);
    }
    ag_eval_pt(d[1], f.crv[0], P);
    EXPECT_NEAR(P[0], m[3].P[0], 1e-12);
    release(f);
    // One piece: its own tolerances.
    Fit one, direct = run(circle_end(h, 0.4), circle_end(h, 1.2), 1e-6);
    ASSERT_EQ(ag_xc_chain_curves(nullptr, nullptr, A, B, 1e-6, &m[0], &m[1], &one.crv[0], &one.crv[1], &one.crv[2],
                                 &one.tol[0], &one.tol[1], &one.tol[2]),
              1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(one.tol[k], direct.tol[k]);
    release(one);
    release(direct);
    // Starting on an end point, or running into the last point before
    // `last`: nothing.
    struct Bad {
        AG_MARCHPT *first, *last;
    } bad[] = {{&m[1], &m[3]}, {&m[2], &m[1]}};
    for (const Bad& b : bad) {
        Fit none;
        EXPECT_EQ(ag_xc_chain_curves(nullptr, nullptr, A, B, 1e-6, b.first, b.last, &none.crv[0], &none.crv[1],
                                     &none.crv[2], &none.tol[0], &none.tol[1], &none.tol[2]),
                  0);
        for (AG_CURVE* c : none.crv)
            EXPECT_EQ(c, nullptr);
    }
    Fit empty;
    EXPECT_EQ(ag_xc_chain_curves(nullptr, nullptr, A, B, 1e-6, nullptr, nullptr, &empty.crv[0], &empty.crv[1],
                                 &empty.crv[2], &empty.tol[0], &empty.tol[1], &empty.tol[2]),
              1);
    EXPECT_EQ(empty.crv[0], nullptr);
}

TEST(ChordSameDir, Table)
{
    const double a[2] = {1, 1};
    struct Case {
        double d[2], b[2];
        int same;
    } cases[] = {
        {{1, 0}, {3, 1}, 1},
        {{1, 0}, {-3, 1}, 0},
        {{1, 0}, {3, 1.01}, 0},  // 0.3 degree off: beyond a tenth of sin^2(0.5 degree)
        {{0, 2}, {1, 1.5}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_v2_chord_same_dir(c.d, a, c.b), c.same) << c.b[0] << " " << c.b[1];
}

}  // namespace
