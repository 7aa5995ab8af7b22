// Tables of partial derivatives: the Leibniz-rule algebra against closed
// forms of exponentials, and the offset surface of a sphere, which is the
// sphere of the offset radius.
#include <cmath>

#include "geometry/ag_deriv_series.h"
#include "geometry/ag_snode_deriv.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {

// Checks derivative tables indexed [i][j], i partials in u and j in v, against cases whose exact
// answers are known. The first test covers how a record's vectors are laid out as a table of
// pointers. The second runs the root and quotient routines on exponentials, whose partials are
// constant multiples of the value. The third offsets a sphere and reads both surfaces through the
// same pointer tables. Each test also provokes refusals, seen in the return value or the error
// code.
class DgridTest : public KernelTest {};

using Table = double* [AG_DGRID_SIZE][AG_DGRID_SIZE];
using Scalars = double[AG_DGRID_SIZE][AG_DGRID_SIZE];

const double kPi = 3.14159265358979323846;

// The larger order bounds the total. For m = 4, n = 3, entry (3, 1) is in, while (2, 3) is out
// because 5 > 4, although each index is within its own limit.
bool in_triangle(int i, int j, int m, int n) { return i <= m && j <= n && i + j <= std::max(m, n); }

TEST_F(DgridTest, TableCoversTheTriangleOnly)
{
    AG_SNODE_DERIV2 rec;
    AG_SNODE* g = ag_snode_deriv2_init(&rec);
    // Only the address matters: an entry still pointing here was left alone by the call.
    double sentinel[3];
    // For (1, 1) the three entries are (0, 0), (1, 0) and (0, 1); the mixed partial has total
    // order 2 and stays out.
    struct Case {
        int m, n;
        int filled;  // entries of the order-2 grid in the triangle
    } cases[] = {{2, 0, 3}, {1, 1, 3}, {2, 2, 6}, {0, 0, 1}};
    for (const Case& c : cases) {
        Table t;
        for (auto& row : t)
            for (auto& e : row)
                e = sentinel;
        ASSERT_EQ(ag_dgrid_ptrs(g, t, c.m, c.n), 1);
        int filled = 0;
        for (int i = 0; i < AG_DGRID_SIZE; ++i)
            for (int j = 0; j < AG_DGRID_SIZE; ++j)
                if (t[i][j] != sentinel) {
                    ++filled;
                    EXPECT_TRUE(in_triangle(i, j, c.m, c.n)) << i << j;
                }
        EXPECT_EQ(filled, c.filled) << c.m << c.n;
    }
    Table t;
    EXPECT_EQ(ag_dgrid_ptrs(g, t, 3, 0), 0);  // the grid stops at order 2
}

TEST_F(DgridTest, RootsAndQuotientsOfExponentials)
{
    // w = exp(2(u + v)): sqrt(w) = exp(u + v), every partial the same.
    const double u = 0.3, v = -0.2, e = std::exp(u + v);
    const int m = 4, n = 3;
    Scalars w, g;
    // Each derivative in u or v brings down a factor 2, and e * e is exp(2(u + v)).
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= n; ++j)
            w[i][j] = std::pow(2.0, i + j) * e * e;
    int err = 0;
    ASSERT_EQ(ag_dgrid_sqrt(w, g, m, n, &err), 0);
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= n; ++j)
            if (in_triangle(i, j, m, n)) {
                EXPECT_NEAR(g[i][j], e, 1e-13) << i << j;
            }
    // In place too.
    ASSERT_EQ(ag_dgrid_sqrt(w, w, m, n, &err), 0);
    // Before the call this entry held 16 e * e, about 19.5, so the check cannot pass on stale
    // input.
    EXPECT_NEAR(w[3][1], e, 1e-13);

    // A = c exp(3u + 2v) over w = exp(u + v): Q = c exp(2u + v).
    const double c[3] = {1, -2, 0.5};
    double store[AG_DGRID_SIZE][AG_DGRID_SIZE][3], qstore[AG_DGRID_SIZE][AG_DGRID_SIZE][3];
    Table A, Q;
    Scalars d;
    for (int i = 0; i < AG_DGRID_SIZE; ++i)
        for (int j = 0; j < AG_DGRID_SIZE; ++j) {
            for (int k = 0; k < 3; ++k)
                store[i][j][k] = std::pow(3.0, i) * std::pow(2.0, j) * std::exp(3 * u + 2 * v) * c[k];
            // The divisor exp(u + v) equals each of its own partials, so the whole table is e.
            d[i][j] = e;
            A[i][j] = store[i][j];
            Q[i][j] = qstore[i][j];
        }
    ASSERT_EQ(ag_dgrid_div(A, d, Q, m, n, 3, &err), 0);
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k < 3 && in_triangle(i, j, m, n); ++k)
                EXPECT_NEAR(Q[i][j][k], std::pow(2.0, i) * std::exp(2 * u + v) * c[k], 1e-12) << i << j;
    EXPECT_EQ(err, 0);

    // Vanishing values are refused through the error hook.
    w[0][0] = 0.0;
    EXPECT_EQ(ag_dgrid_sqrt(w, g, m, n, &err), 1);
    EXPECT_EQ(err, 4195);
    d[0][0] = 1e-30;
    // Cleared because err still holds the root's code. The divisor above is tiny rather than zero,
    // so the refusal does not depend on an exact zero.
    err = 0;
    EXPECT_EQ(ag_dgrid_div(A, d, Q, m, n, 3, &err), 1);
    EXPECT_EQ(err, 4191);
}

TEST_F(DgridTest, OffsetOfASphereIsTheLargerSphere)
{
    const double R = 2.0, d = 0.5, u = 0.7, v = 0.4;
    // The normal is built from first partials, so offset partials of order 4 need the surface's
    // partials to order 5.
    AG_SNODE_TRI5 srec;
    AG_SNODE* S = surface_test::sphere_partials(srec, R, u, v);
    struct Case {
        int m, n, flip;
    } cases[] = {{0, 0, 0}, {4, 4, 0}, {2, 0, 1}, {1, 3, 0}};
    for (const Case& c : cases) {
        AG_SNODE_DERIV4 wrec;
        AG_SNODE* W = ag_snode_deriv4_init(&wrec);
        int err = 0;
        ASSERT_EQ(ag_srf_offset_derivs(S, d, c.flip, W, c.m, c.n, &err), 0);
        EXPECT_EQ(err, 0);
        Table St, Wt;
        ag_dgrid_ptrs(S, St, c.m, c.n);
        ag_dgrid_ptrs(W, Wt, c.m, c.n);
        // With the centre at the origin the offset multiplies the point and every partial by one
        // factor: 2.5 / 2 = 1.25, or 1.5 / 2 = 0.75 when flipped.
        const double scale = (R + (c.flip ? -d : d)) / R;
        for (int i = 0; i <= c.m; ++i)
            for (int j = 0; j <= c.n; ++j)
                for (int k = 0; k < 3 && in_triangle(i, j, c.m, c.n); ++k)
                    EXPECT_NEAR(Wt[i][j][k], scale * St[i][j][k], 1e-12) << i << j << k;
    }
    // At the pole Su vanishes: no normal.
    AG_SNODE* P = surface_test::sphere_partials(srec, R, u, kPi / 2);
    AG_SNODE_DERIV4 wrec;
    AG_SNODE* W = ag_snode_deriv4_init(&wrec);
    int err = 0;
    EXPECT_EQ(ag_srf_offset_derivs(P, d, 0, W, 1, 1, &err), 1);
    EXPECT_EQ(err, 4195);
}

}  // namespace
