// Tridiagonal, cyclic tridiagonal and banded solvers, each checked against
// the dense Gauss solve of the same system, and their zero-pivot failures.
#include <cmath>
#include <vector>

#include "geometry/ag_numeric.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using BandedSolver = KernelTest;
using Dense = std::vector<std::vector<double>>;

// Deterministic, irregular entries in [-1, 1).
double entry(int i, int j, int salt)
{
    // The unsigned product wraps modulo 2^32, so equal arguments give equal entries in every run.
    unsigned h = 2654435761u * static_cast<unsigned>(i * 131 + j * 17 + salt * 7919 + 1);
    // The remainder runs from 0 to 19999, so the result runs from -1.0 up to 0.9999 in steps of
    // 0.0001.
    return static_cast<double>((h >> 8) % 20000) / 10000.0 - 1.0;
}

// Solves A x = b for each of dim right sides with the dense solver.
std::vector<std::vector<double>> dense_solve(const Dense& a, const std::vector<std::vector<double>>& b, int dim)
{
    int n = static_cast<int>(a.size());
    std::vector<std::vector<double>> x(n, std::vector<double>(dim));
    for (int k = 0; k < dim; ++k) {
        // Each right side gets its own copy of the matrix, so whatever the solver does to the rows
        // it is handed, the next pass still starts from a.
        Dense m = a;
        std::vector<double*> rows(n);
        std::vector<double> rhs(n), sol(n);
        for (int i = 0; i < n; ++i) {
            rows[i] = m[i].data();
            rhs[i] = b[i][k];
        }
        // This has to be the non-fatal form, because GoogleTest's ASSERT macros do not compile in
        // a function that returns a value.
        EXPECT_EQ(ag_solve_gauss(rows.data(), rhs.data(), sol.data(), n), 1);
        for (int i = 0; i < n; ++i)
            x[i][k] = sol[i];
    }
    return x;
}

// Salt 99 is used for no matrix here, so the right sides are not scaled copies of coefficients;
// they lie in [-10, 10).
std::vector<std::vector<double>> right_sides(int n, int dim)
{
    std::vector<std::vector<double>> b(n, std::vector<double>(dim));
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < dim; ++k)
            b[i][k] = 10.0 * entry(i, k, 99);
    return b;
}

// A chain of nodes over the right sides, as the tridiagonal solvers take them.
struct Chain {
    // The links are addresses inside this vector and the data pointers lead into the rows of b.
    // The vector must therefore not be resized nor the chain copied, and b must outlive it; what a
    // solver writes through a node lands in b.
    std::vector<AG_CNODE> nodes;
    explicit Chain(std::vector<std::vector<double>>& b) : nodes(b.size())
    {
        for (size_t i = 0; i < b.size(); ++i) {
            nodes[i] = AG_CNODE{i + 1 < b.size() ? &nodes[i + 1] : nullptr, i > 0 ? &nodes[i - 1] : nullptr,
                                b[i].data(), nullptr};
        }
    }
};

// The tolerance is absolute near zero and relative for large values: 1e-12 where want is 0, 1e-11
// where it is 9.
void expect_same(const std::vector<std::vector<double>>& got, const std::vector<std::vector<double>>& want)
{
    for (size_t i = 0; i < want.size(); ++i)
        for (size_t k = 0; k < want[i].size(); ++k)
            EXPECT_NEAR(got[i][k], want[i][k], 1e-12 * (1.0 + std::fabs(want[i][k])))
                << "row " << i << " coordinate " << k;
}

struct Size {
    int n, dim;
};
// One row has no neighbours and two rows have no interior row, so the first sizes exercise the
// ends of the elimination alone.
const Size kSizes[] = {{1, 1}, {2, 3}, {3, 1}, {4, 2}, {7, 4}, {12, 3}};

TEST_F(BandedSolver, TridiagonalMatchesDenseSolve)
{
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.n);
        int n = s.n;
        std::vector<double> sub(n), diag(n), super(n);
        Dense a(n, std::vector<double>(n, 0.0));
        for (int i = 0; i < n; ++i) {
            sub[i] = i > 0 ? entry(i, 0, 1) : 0.0;
            super[i] = i + 1 < n ? entry(i, 1, 2) : 0.0;
            // The diagonal is at least 2 while the two neighbours together reach at most 2 in
            // magnitude, which keeps the pivots of an elimination without row exchanges away from
            // zero.
            diag[i] = 3.0 + entry(i, 2, 3);
            a[i][i] = diag[i];
            if (i > 0)
                a[i][i - 1] = sub[i];
            if (i + 1 < n)
                a[i][i + 1] = super[i];
        }
        auto b = right_sides(n, s.dim);
        // The dense answer must be taken first, since the solver below overwrites b through the
        // chain.
        auto want = dense_solve(a, b, s.dim);
        Chain chain(b);
        int status = 0;
        ag_solve_tridiag(n, sub.data(), diag.data(), super.data(), &chain.nodes[0], s.dim, &status);
        EXPECT_EQ(status, 0);
        expect_same(b, want);
    }
}

TEST_F(BandedSolver, CyclicTridiagonalMatchesDenseSolve)
{
    for (const Size& s : kSizes) {
        // Below three rows the left and right neighbours of a row are the same column, so the
        // corners would fall onto ordinary entries.
        if (s.n < 3)
            continue;
        SCOPED_TRACE(s.n);
        int n = s.n;
        std::vector<double> lastcol(n), diag(n), super(n);
        Dense a(n, std::vector<double>(n, 0.0));
        for (int i = 0; i < n; ++i) {
            diag[i] = 3.0 + entry(i, 2, 4);
            super[i] = entry(i, 1, 5);    // super[n-1] is the corner A[n-1][0]
            lastcol[i] = entry(i, 0, 6);  // lastcol[0] is the corner A[0][n-1]
            a[i][i] = diag[i];
            a[i][(i + 1) % n] += super[i];
            a[i][(i + n - 1) % n] += lastcol[i];
        }
        auto b = right_sides(n, s.dim);
        auto want = dense_solve(a, b, s.dim);
        Chain chain(b);
        int status = 0;
        ag_solve_tridiag_cyclic(n, lastcol.data(), diag.data(), super.data(), &chain.nodes[0], s.dim, &status);
        EXPECT_EQ(status, 0);
        expect_same(b, want);
    }
}

TEST_F(BandedSolver, BandMatchesDenseSolve)
{
    struct Band {
        int n, nsub, nsuper, dim;
    };
    const Band cases[] = {{1, 0, 0, 1}, {5, 0, 2, 2}, {5, 2, 0, 1}, {6, 1, 1, 3},
                          {8, 2, 3, 2}, {4, 3, 3, 1}, {9, 3, 1, 4}};
    for (const Band& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.nsub << " " << c.nsuper);
        int width = c.nsub + c.nsuper + 1;
        std::vector<std::vector<double>> d(width, std::vector<double>(c.n, 0.0));
        Dense a(c.n, std::vector<double>(c.n, 0.0));
        for (int i = 0; i < c.n; ++i)
            for (int k = 0; k < width; ++k) {
                // Diagonal k is indexed by row, and k equal to nsub is the main one. With nsub =
                // 2, row 0 has j = -2 for k = 0, which lies outside the matrix and stays zero.
                int j = i + k - c.nsub;
                if (j < 0 || j >= c.n)
                    continue;
                // The main entry is at least 2 * width - 1 and the other width - 1 entries are at
                // most 1 in magnitude, so every row is strictly dominant.
                d[k][i] = k == c.nsub ? 2.0 * width + entry(i, k, 7) : entry(i, k, 8);
                a[i][j] = d[k][i];
            }
        auto b = right_sides(c.n, c.dim);
        auto want = dense_solve(a, b, c.dim);
        std::vector<double*> diags(width), rhs(c.n);
        for (int k = 0; k < width; ++k)
            diags[k] = d[k].data();
        for (int i = 0; i < c.n; ++i)
            rhs[i] = b[i].data();
        // Starting from -1 shows that the solver itself writes the 0 on success.
        int status = -1;
        ag_solve_band(c.n, diags.data(), c.nsub, c.nsuper, rhs.data(), c.dim, &status);
        EXPECT_EQ(status, 0);
        expect_same(b, want);
    }
}

TEST_F(BandedSolver, ZeroPivotsAreReported)
{
    std::vector<std::vector<double>> b = {{1}, {2}, {3}};
    {
        Chain chain(b);
        double sub[] = {0, 1, 1}, diag[] = {1, 1, 1}, super[] = {1, 1, 0};
        int status = 0;  // the second pivot becomes 1 - 1 = 0
        ag_solve_tridiag(3, sub, diag, super, &chain.nodes[0], 1, &status);
        EXPECT_EQ(status, 9075);
    }
    {
        Chain chain(b);
        // Here the very first pivot is zero, and the cyclic solver reports it with a code of its
        // own, not the 9075 of the plain one.
        double lastcol[] = {0, 0, 0}, diag[] = {0, 1, 1}, super[] = {1, 1, 0};
        int status = 0;
        ag_solve_tridiag_cyclic(3, lastcol, diag, super, &chain.nodes[0], 1, &status);
        EXPECT_EQ(status, 9095);
    }
    {
        // [2 1; 1 0.5]: the second pivot vanishes once row 0 is eliminated.
        double d0[] = {0, 1}, d1[] = {2, 0.5}, d2[] = {1, 0};
        // By the row indexing, d0[1] is A[1][0] and d2[0] is A[0][1], while d0[0] and d2[1] lie
        // outside the matrix. The second pivot is 0.5 - (1 / 2) * 1 = 0.
        double* diags[] = {d0, d1, d2};
        double r0[] = {1}, r1[] = {1};
        double* rhs[] = {r0, r1};
        int status = 0;
        ag_solve_band(2, diags, 1, 1, rhs, 1, &status);
        EXPECT_EQ(status, 1);
    }
}

}  // namespace
