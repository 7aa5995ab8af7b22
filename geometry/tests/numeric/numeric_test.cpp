// The kernel's free numerics: heap sorts and their tie order, the zero
// finder and polynomial roots against SciPy's brentq and numpy.roots,
// quadratics, small solvers, Romberg integration and polynomial arithmetic.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/ag_numeric.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using Numeric = KernelTest;

TEST_F(Numeric, SortsAscendAndIndexSortKeepsTheHeapTieOrder)
{
    double d[] = {3, 1, 2};
    ag_sort_dbl(d, 3);
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{1, 2, 3}));
    int idx[3];
    double keys[] = {3, 1, 2};
    ag_sort_index(keys, idx, 3);
    // The index sort leaves the keys alone and gives positions: keys[1] is the smallest, then
    // keys[2], then keys[0].
    EXPECT_EQ(std::vector<int>(idx, idx + 3), (std::vector<int>{1, 2, 0}));
    int one;
    // With a single key there is nothing to compare, but the one index still has to be written.
    ag_sort_index(keys, &one, 1);
    EXPECT_EQ(one, 0);
    // Equal keys: the order is the heap's, fixed by the input.
    double ties[] = {1, 1, 0, 1};
    int order[4];
    ag_sort_index(ties, order, 4);
    EXPECT_EQ(order[0], 2);
    // A stable sort would give 0, 1, 3 for the three equal keys. The expected 1, 3, 0 pins the
    // exchanges of this heap sort, so another algorithm would fail here even if it sorted
    // correctly.
    EXPECT_EQ(std::vector<int>(order + 1, order + 4), (std::vector<int>{1, 3, 0}));
    int ints[] = {5, -1, 4, 4, 0};
    ag_sort_int(ints, 5);
    EXPECT_EQ(std::vector<int>(ints, ints + 5), (std::vector<int>{-1, 0, 4, 4, 5}));
    int int_keys[] = {3, 1, 2};
    ag_sort_index_int(int_keys, idx, 3);
    EXPECT_EQ(std::vector<int>(idx, idx + 3), (std::vector<int>{1, 2, 0}));
}

// The sort's callbacks receive only two positions and no context, so the record has to be at file
// scope and be cleared before use.
std::vector<std::pair<int, int>> swaps;
void record_swap(int i, int j) { swaps.emplace_back(i, j); }
int never_greater(int, int) { return 0; }

TEST_F(Numeric, CallbackSortWithoutOrderOnlyExchangesDuringExtraction)
{
    swaps.clear();
    ag_sort_cb(record_swap, never_greater, 4);
    // As no element ever counts as greater, building the heap moves nothing. What remains is the
    // exchange of the root with the last place of a shrinking heap: 3, then 2, then 1.
    EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 1}}));
}

struct Reference {
    std::map<std::string, std::vector<double>> zeros;  // a, b, root
    struct Poly {
        double a, b;
        std::vector<double> c, roots;
    };
    std::vector<Poly> polys;
};

Reference read_reference()
{
    Reference ref;
    // If the file cannot be opened the loop does not run and the result is empty. The tests check
    // the number of entries first, so they fail and do not pass without having compared anything.
    std::ifstream file(std::string(QM_GEOMETRY_TEST_DIR) + "/numeric_reference.txt");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "zero") {
            std::string name;
            double a, b, r;
            in >> name >> a >> b >> r;
            ref.zeros[name] = {a, b, r};
        } else if (kind == "poly") {
            // A poly line holds the two ends, the degree n, n + 1 coefficients from the constant
            // upwards, a separator word, the number of roots and the roots themselves. That number
            // may be 0.
            Reference::Poly p;
            int n, m;
            std::string bar;
            in >> p.a >> p.b >> n;
            p.c.resize(n + 1);
            for (double& x : p.c)
                in >> x;
            in >> bar >> m;
            p.roots.resize(m);
            for (double& x : p.roots)
                in >> x;
            ref.polys.push_back(p);
        }
    }
    return ref;
}

double f_linear(double x, void*) { return x - 0.3; }
double f_cubic(double x, void*) { return x * x * x - 2 * x - 5; }
double f_cosine(double x, void*) { return std::cos(x) - x; }
double f_exp(double x, void*) { return std::exp(x) - 3.0; }
// The curve is steep at its root and almost flat elsewhere, which makes interpolation from distant
// ends a poor guide.
double f_steep(double x, void*) { return std::atan(1000 * (x - 0.123456)); }
double f_flat(double x, void*) { return std::pow(x - 0.7, 3); }

TEST_F(Numeric, ZeroFinderAgreesWithBrentq)
{
    Reference ref = read_reference();
    std::map<std::string, ag_zero_fn> fns = {{"linear", f_linear}, {"cubic", f_cubic}, {"cosine", f_cosine},
                                             {"exp", f_exp},       {"steep", f_steep}, {"flat", f_flat}};
    // The names in the file have to be the six of the table, because fns[name] would add a null
    // function for an unknown one.
    ASSERT_EQ(ref.zeros.size(), fns.size());
    for (auto& [name, v] : ref.zeros) {
        double r = ag_zero(v[0], v[1], 1e-13, fns[name], nullptr);
        // A triple root is only fixed to the cube root of the arithmetic.
        double tol = name == "flat" ? 1e-5 : 1e-12;
        // For the triple root, an error of 1e-5 in x changes the function by only 1e-15, which is
        // close to rounding, so a tighter bound would have no meaning there.
        EXPECT_NEAR(r, v[2], tol) << name;
    }
}

int calls;
double tiny_at_a(double x, void*)
{
    ++calls;
    // There is no change of sign on the interval, so only the tiny value at the left end can make
    // it a root.
    return x == 0.0 ? 1e-17 : 1.0;
}

TEST_F(Numeric, ZeroFinderTakesAnEndThatIsAlreadyARoot)
{
    calls = 0;
    EXPECT_EQ(ag_zero(0.0, 1.0, 1e-12, tiny_at_a, nullptr), 0.0);
    // One call means that the left end was accepted before the right end was even evaluated.
    EXPECT_EQ(calls, 1);
    // The function is exactly 0 at the right end, so the end itself must come back unchanged and
    // not a value near it.
    EXPECT_EQ(ag_zero(0.0, 0.3, 1e-12, f_linear, nullptr), 0.3);
}

TEST_F(Numeric, PolynomialRootsAgreeWithNumpy)
{
    Reference ref = read_reference();
    ASSERT_GE(ref.polys.size(), 8u);
    for (auto& p : ref.polys) {
        int n = (int)p.c.size() - 1;
        // A polynomial of degree n has at most n roots, so n + 1 places are enough.
        std::vector<double> r1(n + 1), r2(n + 1);
        int m1 = ag_poly_roots(p.c.data(), n, p.a, 1, p.b, 1, r1.data());
        int m2 = ag_poly_roots_cascade(p.c.data(), n, p.a, 1, p.b, 1, r2.data());
        // The counts are fatal checks because the loop below indexes all three arrays by m1. It
        // also compares by position, so both methods must give the roots in the order of the file.
        ASSERT_EQ(m1, (int)p.roots.size()) << "degree " << n << " on " << p.a << " " << p.b;
        ASSERT_EQ(m2, (int)p.roots.size()) << "degree " << n << " on " << p.a << " " << p.b;
        for (int i = 0; i < m1; ++i) {
            EXPECT_NEAR(r1[i], p.roots[i], 1e-7) << i;
            EXPECT_NEAR(r2[i], p.roots[i], 1e-7) << i;
        }
    }
}

TEST_F(Numeric, PolynomialRootEndsAndDegenerateCases)
{
    const double c[] = {-1, 0, 1};
    double r[4];
    ASSERT_EQ(ag_poly_roots(c, 2, -1, 1, 1, 1, r), 2);
    EXPECT_EQ(r[0], -1.0);
    EXPECT_EQ(r[1], 1.0);
    // The flag after each end says whether a root exactly there counts. Both roots of x^2 - 1 lie
    // on the ends, so two are found with the flags set and none without them.
    EXPECT_EQ(ag_poly_roots(c, 2, -1, 0, 1, 0, r), 0);
    ASSERT_EQ(ag_poly_roots_cascade(c, 2, -1, 1, 1, 1, r), 2);
    EXPECT_EQ(ag_poly_roots_cascade(c, 2, -1, 0, 1, 0, r), 0);
    const double zero[] = {0, 0, 0};
    // A polynomial that vanishes everywhere answers -1, which keeps it apart from the 0 of one
    // without roots.
    EXPECT_EQ(ag_poly_roots(zero, 2, 0, 1, 1, 1, r), -1);
    EXPECT_EQ(ag_poly_roots_cascade(zero, 2, 0, 1, 1, 1, r), -1);
    const double simple[] = {0.1, -0.7, 1};  // (x - 0.2)(x - 0.5)
    EXPECT_EQ(ag_poly_has_root_at(simple, 2, 0.5), 1);
    // The slope at 0.5 is 2 * 0.5 - 0.7 = 0.3, so this point has a value of about 1.5e-10, and
    // that must already be too much to count as a root.
    EXPECT_EQ(ag_poly_has_root_at(simple, 2, 0.5 + 5e-10), 0);
    const double dbl[] = {0.25, -1, 1};
    // This is (x - 0.5)^2, which touches zero without crossing it; a search for sign changes alone
    // would miss it, and it has to be counted once.
    ASSERT_EQ(ag_poly_roots(dbl, 2, 0, 1, 1, 1, r), 1);
    EXPECT_NEAR(r[0], 0.5, 1e-8);
    // Degree 25 takes the allocated work arrays.
    std::vector<double> big(26, 0.0);
    big[0] = -0.5;
    big[25] = 1.0;
    ASSERT_EQ(ag_poly_roots(big.data(), 25, 0, 1, 1, 1, r), 1);
    EXPECT_NEAR(r[0], std::pow(0.5, 1.0 / 25), 1e-12);
}

TEST_F(Numeric, QuadraticsAndQuadraticForms)
{
    double r[2];
    // Here the coefficients run from the square term down, the reverse of the ag_poly functions.
    // With no square term, 2x - 1 = 0 gives the single root 0.5.
    EXPECT_EQ(ag_quadratic_roots(0, 2, -1, r), 1);
    EXPECT_EQ(r[0], 0.5);
    EXPECT_EQ(ag_quadratic_roots(0, 0, 0, r), -1);
    EXPECT_EQ(ag_quadratic_roots(1, 0, 1, r), 0);
    ASSERT_EQ(ag_quadratic_roots(1, -3, 2, r), 2);
    EXPECT_DOUBLE_EQ(r[0], 1.0);
    EXPECT_DOUBLE_EQ(r[1], 2.0);
    double d1[2], d2[2];
    // x^2 - y^2 vanishes along the diagonals.
    ASSERT_EQ(ag_quad_form_null_dirs_5eps(1, 0, -1, d1, d2), 2);
    // The directions have unit length, but their sign is free, so only magnitudes are compared.
    EXPECT_NEAR(std::fabs(d1[0]), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(std::fabs(d2[1]), std::sqrt(0.5), 1e-15);
    EXPECT_EQ(ag_quad_form_null_dirs_5eps(1, 0, 1, d1, d2), 0);
    EXPECT_EQ(ag_quad_form_null_dirs_5eps(0, 0, 0, d1, d2), -1);
}

TEST_F(Numeric, SmallLinearSolvers)
{
    double x[3];
    // The arguments are two rows, each followed by its right side: 2x + y = 5 and x + 3y = 10. The
    // answer 1 means solved.
    EXPECT_EQ(ag_solve_2x2(x, 2, 1, 5, 1, 3, 10), 1);
    EXPECT_DOUBLE_EQ(x[0], 1.0);
    EXPECT_DOUBLE_EQ(x[1], 3.0);
    // The matrix is the identity, so the refusal comes from the size of the solution, 2e10, and
    // not from a vanishing determinant. The unknown is then set to 0.
    EXPECT_EQ(ag_solve_2x2(x, 1, 0, 2e10, 0, 1, 0), 0);
    EXPECT_EQ(x[0], 0.0);
    const double c1[] = {2, 0, 0}, c2[] = {0, 3, 0}, c3[] = {1, 0, 4}, rhs[] = {3, 6, 8};
    double det;
    // The vectors are columns, so the first equation reads 2x + z = 3. Unlike the 2x2 and Gauss
    // solvers, this one answers 0 for success.
    EXPECT_EQ(ag_solve_3x3(c1, c2, c3, rhs, x, &det), 0);
    EXPECT_DOUBLE_EQ(det, 24.0);
    EXPECT_DOUBLE_EQ(x[0], 0.5);
    EXPECT_DOUBLE_EQ(x[1], 2.0);
    EXPECT_DOUBLE_EQ(x[2], 2.0);
    // The first row starts with 0, so the elimination cannot succeed without exchanging rows.
    double r0[] = {0, 2, 1}, r1[] = {1, 1, 0}, r2[] = {3, 0, 1};
    double* rows[] = {r0, r1, r2};
    double b[] = {5, 3, 4};
    ASSERT_EQ(ag_solve_gauss(rows, b, x, 3), 1);
    EXPECT_NEAR(x[0], 1.0, 1e-14);
    EXPECT_NEAR(x[1], 2.0, 1e-14);
    EXPECT_NEAR(x[2], 1.0, 1e-14);
    const double p[] = {0, 0, 0}, q[] = {0, 1, 0}, dr[] = {1, 0, 0};
    double uv[2];
    EXPECT_EQ(ag_line_line_params(p, q, dr, dr, uv), 1);  // parallel
    EXPECT_EQ(uv[1], 0.0);
}

TEST_F(Numeric, LineLineClosestGivesTheUnitParameterDirection)
{
    const double x[] = {1, 0, 0}, y2[] = {0, 2, 0}, xy[] = {1, 1, 0}, zero[] = {0, 0, 0}, z[] = {0, 0, 1};
    const double down[] = {0, -1, 0}, back[] = {-3, 0, 1};
    struct Case {
        const double *D, *A, *B;
        double st[2];
        int error;
    } cases[] = {
        {xy, x, y2, {2 / std::sqrt(5.0), 1 / std::sqrt(5.0)}, 0},  // s A + t B = D at (1, 1/2)
        {down, zero, y2, {0, -1}, 0},                              // A vanishes: the sign of B.D
        {back, x, zero, {-1, 0}, 0},                               // B vanishes: the sign of A.D
        {xy, zero, zero, {0, 0}, 1},
        {xy, x, x, {0, 0}, 2},  // parallel partials
        {z, x, y2, {0, 0}, 3},  // D leaves their plane
    };
    for (const Case& c : cases) {
        double st[2] = {0, 0};
        // Starting from -7 shows that the error is written in every case, including the 0 of a
        // success.
        int error = -7;
        // The return value tells only success from failure, and error gives the reason. In the
        // third case D is not even parallel to A, yet with B vanishing only the sign of A.D = -3
        // matters.
        EXPECT_EQ(ag_line_line_closest(c.D, c.A, c.B, st, &error), c.error ? -1 : 0) << c.error;
        EXPECT_EQ(error, c.error);
        if (!c.error) {
            EXPECT_NEAR(st[0], c.st[0], 1e-15);
            EXPECT_NEAR(st[1], c.st[1], 1e-15);
        }
    }
}

int evaluations;
double cubic(double x, void*)
{
    // The callbacks count their own calls; jumpy also takes its sign from the parity of this
    // counter.
    ++evaluations;
    return 4 * x * x * x - 3 * x * x + 2 * x - 1;
}
// Never settles: every call answers the opposite of the one before.
double jumpy(double, void*) { return (evaluations++ % 2) ? 1e3 : -1e3; }

TEST_F(Numeric, RombergIsExactForCubicsAtLevelThree)
{
    double v = 0;
    evaluations = 0;
    EXPECT_EQ(ag_romberg(cubic, nullptr, 0.0, 2.0, 1e-12, &v), 0);
    // The antiderivative is x^4 - x^3 + x^2 - x, which is 10 at 2 and 0 at 0.
    EXPECT_DOUBLE_EQ(v, 16.0 - 8.0 + 4.0 - 2.0);
    EXPECT_EQ(evaluations, 5);  // two ends and three midpoints: levels 1 to 3
    EXPECT_EQ(ag_romberg(jumpy, nullptr, 0.0, 1.0, 1e-15, &v), 1);
    // v held 10 from the call before, so a failed integration must overwrite it with 0.
    EXPECT_EQ(v, 0.0);
}

void box_product(const double* x, int, double* out)
{
    out[0] = x[0] * x[1];
    out[1] = 1.0;
}

TEST_F(Numeric, RombergOverABox)
{
    const double lo[] = {0, 0}, hi[] = {1, 2};
    // With the relative tolerances at 0, only the absolute ones can end the refinement.
    const double abs_tol[] = {1e-12, 1e-12}, rel_tol[] = {0, 0};
    double result[2], error[2];
    EXPECT_EQ(ag_romberg_nd(box_product, 0, lo, hi, 2, 2, abs_tol, rel_tol, 8, result, error), 0);
    // Over [0, 1] x [0, 2] the product integrates to 1/2 * 2 = 1, and the constant 1 gives the
    // area, 2.
    EXPECT_NEAR(result[0], 1.0, 1e-12);
    EXPECT_NEAR(result[1], 2.0, 1e-12);
}

TEST_F(Numeric, PolynomialArithmetic)
{
    const double a[] = {1, 2}, b[] = {3, 0, 1};
    double out[8];
    int d;
    ag_poly_mul(a, 1, b, 2, out, &d);
    ASSERT_EQ(d, 3);
    EXPECT_EQ(std::vector<double>(out, out + 4), (std::vector<double>{3, 6, 1, 2}));
    // Degree -1 stands for the zero polynomial, and a product with it is zero again.
    ag_poly_mul(a, -1, b, 2, out, &d);
    EXPECT_EQ(d, -1);
    ag_poly_sub(b, 2, b, 2, out, &d);
    // The difference keeps the larger degree even when its leading coefficients cancel, so a
    // caller must not take d for the true degree. Scaling by 0 further down does answer -1.
    EXPECT_EQ(d, 2);
    EXPECT_EQ(out[2], 0.0);
    ag_poly_sub(a, 1, b, 2, out, &d);
    // The shorter polynomial counts as padded with zeros: 1 - 3, 2 - 0 and 0 - 1.
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{-2, 2, -1}));
    ag_poly_deriv(b, 2, out, &d);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(out[1], 2.0);
    // Passing degree 0 makes only the constant a[0] count, and its derivative is the zero
    // polynomial.
    ag_poly_deriv(a, 0, out, &d);
    EXPECT_EQ(d, -1);
    ag_poly_scale(0.0, a, 1, out, &d);
    EXPECT_EQ(d, -1);
    const double c[] = {1, -2, 0, 3, 1, 0.5};
    EXPECT_DOUBLE_EQ(ag_poly_eval(c, 5, 1.5), 1 - 3 + 3 * 3.375 + 5.0625 + 0.5 * 7.59375);
}

TEST_F(Numeric, InverseAndEigenvectorsNeedTheirOutputRows)
{
    // Without n output rows nothing is done and the answer says so.
    double a0[] = {2, 0}, a1[] = {0, 4}, i0[2] = {7, 7};
    double *A[] = {a0, a1}, *missing[] = {i0, nullptr};
    // The 7 in det and the values in A are there to show below that a refused call touches
    // neither.
    double det = 7;
    EXPECT_EQ(ag_mat_invert(A, 2, missing, &det), -1);
    EXPECT_EQ(a0[0], 2.0);
    EXPECT_EQ(det, 7.0);
    int not_converged = 0;
    // This routine has no return value, so a missing output row is reported through the flag that
    // also tells of failed convergence.
    ag_jacobi_eigen(A, missing, 2, 10, 1e-15, &not_converged);
    EXPECT_EQ(not_converged, 1);
    // With them, the inverse of the diagonal and its determinant.
    double i1[2];
    double* inverse[] = {i0, i1};
    // The same A is used again, so this result also depends on the eigenvector call having left it
    // unchanged.
    EXPECT_EQ(ag_mat_invert(A, 2, inverse, &det), 0);
    EXPECT_DOUBLE_EQ(inverse[0][0], 0.5);
    EXPECT_DOUBLE_EQ(inverse[1][1], 0.25);
    EXPECT_DOUBLE_EQ(det, 8.0);
}

}  // namespace
