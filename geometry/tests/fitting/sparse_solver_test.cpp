// The three sparse eliminations against NumPy on random sparse and banded
// systems, their row exchanges, singular systems, the inverse kept by the
// tracking solver, and the user hook that stops them.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/ag_construct.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using SparseSolver = KernelTest;

// One nonzero of a sparse matrix: value v at zero-based row i and column j.
struct Entry {
    int i, j;
    double v;
};

// A reference case A x = b with n unknowns and dim right-hand sides. Both b and x hold n rows of
// dim values, so a solved b compares with x element by element.
struct System {
    std::string name;
    int n = 0, dim = 0;
    std::vector<Entry> a;
    std::vector<std::vector<double>> b, x;
};

// Reads whitespace-separated cases: the word "case", name, n, dim and nonzero count, then the i j
// v triples, then the rows of b and those of x. A file that does not open gives an empty list,
// which the count of six in the first test catches.
std::vector<System> reference_systems()
{
    std::ifstream in(std::string(QM_GEOMETRY_TEST_DIR) + "/sparse_solver_reference.txt");
    std::vector<System> out;
    std::string word;
    while (in >> word) {
        EXPECT_EQ(word, "case");
        System s;
        int nonzeros = 0;
        in >> s.name >> s.n >> s.dim >> nonzeros;
        s.a.resize(nonzeros);
        for (Entry& e : s.a)
            in >> e.i >> e.j >> e.v;
        // The order of this list is the order of the two blocks in the file.
        for (auto* rows : {&s.b, &s.x}) {
            rows->assign(s.n, std::vector<double>(s.dim));
            for (auto& row : *rows)
                for (double& v : row)
                    in >> v;
        }
        out.push_back(s);
    }
    return out;
}

// Builds an n by n matrix in the given layout. Values are assigned, not summed, so a repeated
// position would keep its last value. The caller frees the result with ag_mat_free.
AG_MATRIX* matrix_of(const std::vector<Entry>& entries, int n, int type)
{
    AG_MATRIX* A = ag_mat_new(n, type);
    A->m = n;
    for (const Entry& e : entries)
        *ag_mat_elem_new(A, e.i, e.j) = e.v;
    return A;
}

enum Solver { SCALED, SIMPLE, TRACK };
const Solver kSolvers[] = {SCALED, SIMPLE, TRACK};

// Calls the chosen solver on pointers to the rows of b, so the solution replaces b in place; A is
// worked on too, so each run needs a fresh matrix. T reaches only the tracking solver. The result
// is null unless the user hook stopped the solve, when it is the hook's pointer.
void* run(Solver which, AG_MATRIX* A, std::vector<std::vector<double>>& b, int dim, AG_MATRIX* T, int* err)
{
    std::vector<double*> rows;
    for (auto& r : b)
        rows.push_back(r.data());
    switch (which) {
    case SCALED:
        return ag_mat_solve(A, rows.data(), dim, err);
    case SIMPLE:
        return ag_mat_solve_simple(A, rows.data(), dim, err);
    default:
        return ag_mat_solve_track(A, rows.data(), dim, T, err);
    }
}

TEST_F(SparseSolver, AgreesWithNumpyOnSparseAndBandedSystems)
{
    std::vector<System> systems = reference_systems();
    ASSERT_EQ(systems.size(), 6u);
    for (const System& s : systems)
        for (Solver which : kSolvers) {
            // The first usable pivot may be a cancellation residue when the
            // diagonal holds zeros; that solver is for systems that do not.
            if (which == SIMPLE && s.name.rfind("general", 0) == 0)
                continue;
            // Assembled as trees, as the fits do, and handed over as lists.
            for (int type : {AG_MAT_TREE, AG_MAT_LIST}) {
                SCOPED_TRACE(testing::Message() << s.name << " solver " << which << " layout " << type);
                AG_MATRIX* A = matrix_of(s.a, s.n, type);
                AG_MATRIX* T = which == TRACK ? ag_mat_new(s.n, AG_MAT_LIST) : nullptr;
                if (T)
                    T->m = s.n;
                // The solve overwrites its right sides, and s.b is needed again for the next
                // layout and solver.
                auto b = s.b;
                int err = -1;
                EXPECT_EQ(run(which, A, b, s.dim, T, &err), nullptr);
                EXPECT_EQ(err, 0);
                double worst = 0.0;
                for (int i = 0; i < s.n; ++i)
                    for (int k = 0; k < s.dim; ++k)
                        worst = std::max(worst, std::fabs(b[i][k] - s.x[i][k]) / (1.0 + std::fabs(s.x[i][k])));
                EXPECT_LT(worst, 1e-10);
                ag_mat_free(T);
                ag_mat_free(A);
            }
        }
}

TEST_F(SparseSolver, ExchangesRowsForAZeroDiagonal)
{
    for (Solver which : kSolvers) {
        // The equations are x1 = 1 and x0 = 2. Row 0 has no entry in column 0, so elimination must
        // exchange the rows, and b = (1, 2) becomes (2, 1).
        AG_MATRIX* A = matrix_of({{0, 1, 1.0}, {1, 0, 1.0}}, 2, AG_MAT_LIST);
        std::vector<std::vector<double>> b = {{1.0}, {2.0}};
        int err = -1;
        run(which, A, b, 1, nullptr, &err);
        EXPECT_EQ(err, 0) << which;
        EXPECT_EQ(b[0][0], 2.0) << which;
        EXPECT_EQ(b[1][0], 1.0) << which;
        ag_mat_free(A);
    }
}

TEST_F(SparseSolver, ReportsSingularSystems)
{
    struct Case {
        const char* what;
        std::vector<Entry> a;
        int n;
    };
    // In order: column 0 offers only 1e-17 as a pivot; column 1 has no entries; subtracting row 0
    // from row 1 leaves nothing; row 1 has no entries.
    const Case cases[] = {
        {"tiny lone diagonal", {{0, 0, 1e-17}, {0, 1, 1.0}, {1, 1, 1.0}}, 2},
        {"empty column", {{0, 0, 1.0}, {1, 0, 2.0}, {2, 0, 3.0}, {2, 2, 1.0}}, 3},
        {"repeated row", {{0, 0, 2.0}, {0, 1, 4.0}, {1, 0, 2.0}, {1, 1, 4.0}}, 2},
        {"empty row", {{0, 0, 1.0}, {0, 1, 1.0}}, 2},
    };
    for (const Case& c : cases)
        for (Solver which : kSolvers) {
            AG_MATRIX* A = matrix_of(c.a, c.n, AG_MAT_TREE);
            std::vector<std::vector<double>> b(c.n, std::vector<double>(2, 1.0));
            int err = 0;
            // Null together with err 1 means singular; a stop by the hook also sets err to 1 but
            // returns the hook's pointer.
            EXPECT_EQ(run(which, A, b, 2, nullptr, &err), nullptr);
            EXPECT_EQ(err, 1) << c.what << " solver " << which;
            ag_mat_free(A);
        }
}

TEST_F(SparseSolver, SimpleSolverRefusesATinyPivotThatScaledPivotingSkips)
{
    // Column 0 has a tiny first entry and a sound one below: the scaled
    // rule takes the sound row, the first-usable rule takes the tiny one and
    // refuses it.
    std::vector<Entry> a = {{0, 0, 1e-17}, {0, 1, 1.0}, {1, 0, 1.0}, {1, 1, 1.0}};
    AG_MATRIX* A = matrix_of(a, 2, AG_MAT_LIST);
    std::vector<std::vector<double>> b = {{1.0}, {3.0}};
    int err = -1;
    run(SCALED, A, b, 1, nullptr, &err);
    EXPECT_EQ(err, 0);
    // From 1e-17 x0 + x1 = 1 and x0 + x1 = 3, x1 is 1 and x0 is 2 to within rounding.
    EXPECT_NEAR(b[0][0], 2.0, 1e-15);
    EXPECT_NEAR(b[1][0], 1.0, 1e-15);
    ag_mat_free(A);

    A = matrix_of(a, 2, AG_MAT_LIST);
    b = {{1.0}, {3.0}};
    run(SIMPLE, A, b, 1, nullptr, &err);
    EXPECT_EQ(err, 1);
    ag_mat_free(A);
}

TEST_F(SparseSolver, TrackingSolverLeavesTheInverse)
{
    const System s = reference_systems()[1];
    AG_MATRIX* A = matrix_of(s.a, s.n, AG_MAT_TREE);
    AG_MATRIX* T = ag_mat_new(s.n, AG_MAT_TREE);
    T->m = s.n;
    // T starts as the identity, so the row operations that reduce A to the identity turn T into
    // the inverse of A.
    for (int i = 0; i < s.n; ++i)
        *ag_mat_elem_new(T, i, i) = 1.0;
    auto b = s.b;
    int err = -1;
    run(TRACK, A, b, s.dim, T, &err);
    ASSERT_EQ(err, 0);
    // A times T must be the identity.
    std::vector<std::vector<double>> dense(s.n, std::vector<double>(s.n, 0.0));
    for (const Entry& e : s.a)
        dense[e.i][e.j] = e.v;
    double worst = 0.0;
    for (int i = 0; i < s.n; ++i)
        for (int j = 0; j < s.n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < s.n; ++k) {
                // A null element is one that is not stored, and counts as zero in the product.
                double* t = ag_mat_elem(T, k, j);
                if (t)
                    sum += dense[i][k] * *t;
            }
            worst = std::max(worst, std::fabs(sum - (i == j ? 1.0 : 0.0)));
        }
    EXPECT_LT(worst, 1e-12);
    ag_mat_free(T);
    ag_mat_free(A);
}

int hook_calls = 0;
// A non-null result asks the solver to stop. The counter's address serves as that result, so the
// test can recognise it when the solver hands it back.
void* stop_at_once()
{
    ++hook_calls;
    return &hook_calls;
}

TEST_F(SparseSolver, UserHookStopsTheSolve)
{
    const System big = reference_systems()[2];  // 150 rows
    // Two of the solvers first ask the hook at the hundredth row; a smaller system would finish
    // without asking.
    ASSERT_GE(big.n, 100);
    ag_set_user_hook(stop_at_once);
    for (Solver which : kSolvers) {
        hook_calls = 0;
        AG_MATRIX* A = matrix_of(big.a, big.n, AG_MAT_TREE);
        AG_MATRIX* T = ag_mat_new(big.n, AG_MAT_LIST);
        T->m = big.n;
        auto b = big.b;
        int err = 0;
        EXPECT_EQ(run(which, A, b, big.dim, which == TRACK ? T : nullptr, &err), &hook_calls);
        EXPECT_EQ(err, 1);
        EXPECT_EQ(hook_calls, 1);
        if (which == TRACK) {
            // Asked before the first pivot: nothing was eliminated.
            EXPECT_EQ(b, big.b);
        } else {
            // Asked at the hundredth row only: 99 columns are reduced.
            EXPECT_NE(b, big.b);
            // Row 99 is the hundredth, counted from zero. With columns 0 to 98 eliminated its
            // first entry lies at column 99 or later; an empty row gives -1 and fails the check.
            int first = A->rows[99].nodes ? A->rows[99].nodes->col : -1;
            EXPECT_GE(first, 99);
        }
        ag_mat_free(T);
        ag_mat_free(A);
    }
    // The hook is set for the whole kernel, so leaving it in place would stop solves in later
    // tests.
    ag_set_user_hook(nullptr);
}

}  // namespace
