// The rational tensor-product basis of one span: its values and partials,
// the growth of its work tables and their refusal of a nested call.
#include <cmath>
#include <vector>

#include "geometry/ag_numeric.h"
#include "geometry/ag_surface.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

// The work record of the calls, emptied after each test.
AG_BASIS_WORK work = {};

// The tests share one work record whose tables persist from call to call, so it is emptied between
// tests; otherwise the allocation counts would depend on the order in which tests run.
class SurfaceBasisTest : public KernelTest {
protected:
    void TearDown() override
    {
        // The tables are released while the base fixture is still set up, and zeroing the record
        // afterwards leaves no trace of them for the next test.
        ag_basis_work_release(&work);
        work = {};
        KernelTest::TearDown();
    }
};

// A biquadratic × cubic span with interior knots, positioned at the span
// [1, 2.5] in u and [0.5, 1] in v as ag_basis_derivs reads them.
const double U_KNOTS[] = {0, 0.5, 1, 2.5, 3, 4};
const double V_KNOTS[] = {-1, 0, 0.5, 1, 2, 2.5};
// Index 0 is the start of the span and 1 its end: U_SPAN[0] = 1 and U_SPAN[1] = 2.5. Negative
// indices reach the knots before it. A cubic depends on indices -2 to 3, exactly the six knots of
// V_KNOTS.
const double* const U_SPAN = U_KNOTS + 2;
const double* const V_SPAN = V_KNOTS + 2;
constexpr int P = 2, Q = 3;

// Result storage for the 3 x 4 functions, with the row pointers the evaluator writes through. The
// pointers aim into data: moving a Rows keeps them valid, but a copy's pointers would still lead
// to the original.
struct Rows {
    std::vector<double> data = std::vector<double>((P + 1) * (Q + 1));
    std::vector<double*> rows;
    Rows()
    {
        for (int i = 0; i <= P; ++i)
            rows.push_back(data.data() + i * (Q + 1));
    }
    // Row-major with Q + 1 = 4 entries a row, so at(1, 2) is data[6].
    double at(int i, int j) const { return data[i * (Q + 1) + j]; }
};

// Either all ones, or uneven positive weights that do not split into a factor in i times a factor
// in j, so the quotient cannot reduce to a product of two curve bases.
struct Weights {
    std::vector<double> data;
    std::vector<const double*> rows;
    explicit Weights(bool ones)
    {
        for (int i = 0; i <= P; ++i)
            for (int j = 0; j <= Q; ++j)
                data.push_back(ones ? 1.0 : 0.5 + 0.3 * i + 0.2 * j * j - 0.1 * i * j);
        // The row pointers are taken only after data is complete, since push_back may move the
        // storage while it grows.
        for (int i = 0; i <= P; ++i)
            rows.push_back(data.data() + i * (Q + 1));
    }
};

// Evaluates through the shared work record. Without a result pointer a nonzero code fails the
// test; with one the code is handed to the caller, who expects a refusal.
Rows rational(const Weights& w, double u, double v, int du, int dv, int* result = nullptr)
{
    Rows r;
    int got = ag_srf_rat_basis_derivs(&work, U_SPAN, V_SPAN, w.rows.data(), P, Q, u, v, r.rows.data(), du, dv);
    if (result)
        *result = got;
    else
        EXPECT_EQ(got, 0);
    return r;
}

TEST_F(SurfaceBasisTest, UnitWeightsGiveThePolynomialProducts)
{
    // The polynomial products sum to 1, so with unit weights the denominator is 1 and the quotient
    // changes nothing.
    Weights ones(true);
    const double u = 1.7, v = 0.8;
    // The last pair asks for a third derivative of a quadratic, so all its products are 0.
    const int orders[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 2}, {2, 2}, {3, 1}};
    for (const auto& o : orders) {
        std::vector<double> N(P + 1), M(Q + 1);
        ag_basis_deriv(U_SPAN, P, u, N.data(), o[0]);
        ag_basis_deriv(V_SPAN, Q, v, M.data(), o[1]);
        Rows r = rational(ones, u, v, o[0], o[1]);
        for (int i = 0; i <= P; ++i)
            for (int j = 0; j <= Q; ++j)
                EXPECT_NEAR(r.at(i, j), N[i] * M[j], 1e-12) << "order " << o[0] << "," << o[1];
    }
}

TEST_F(SurfaceBasisTest, RationalValuesSumToOneAndPartialsMatchDifferences)
{
    Weights w(false);
    // The step is small enough that u and v stay inside the span on both sides, where the
    // functions are smooth.
    const double u = 1.6, v = 0.7, h = 1e-5;
    Rows r = rational(w, u, v, 0, 0);
    double sum = 0.0;
    for (double x : r.data)
        sum += x;
    EXPECT_NEAR(sum, 1.0, 1e-14);
    // Each partial against a central difference of the order below it.
    const int orders[][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {0, 2}};
    for (const auto& o : orders) {
        Rows d = rational(w, u, v, o[0], o[1]);
        // One order is taken off in u if there is one, else in v: {2, 1} is checked against
        // differences of {1, 1} along u, and {0, 2} against {0, 1} along v.
        bool along_u = o[0] > 0;
        int lu = o[0] - (along_u ? 1 : 0), lv = o[1] - (along_u ? 0 : 1);
        Rows hi = rational(w, u + (along_u ? h : 0), v + (along_u ? 0 : h), lu, lv);
        Rows lo = rational(w, u - (along_u ? h : 0), v - (along_u ? 0 : h), lu, lv);
        double dsum = 0.0;
        for (int i = 0; i <= P; ++i)
            for (int j = 0; j <= Q; ++j) {
                EXPECT_NEAR(d.at(i, j), (hi.at(i, j) - lo.at(i, j)) / (2 * h), 1e-5)
                    << "order " << o[0] << "," << o[1] << " at " << i << "," << j;
                dsum += d.at(i, j);
            }
        EXPECT_NEAR(dsum, 0.0, 1e-11);  // the values sum to 1 everywhere
    }
}

TEST_F(SurfaceBasisTest, TablesGrowToTheLargestRequestAndDegreeZeroEmptiesThem)
{
    AG_PROD_TABLE* t = ag_prod_table_new();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->p, -1);
    // The arguments are degree and order in u, then degree and order in v. The result is 0 when
    // the table fits, -1 for a negative degree and -2 when both degrees are 0 and the storage is
    // given up.
    EXPECT_EQ(ag_prod_table_fit(t, 3, 2, 2, 1), 0);
    double* blocks = t->blocks;
    EXPECT_EQ(ag_prod_table_fit(t, 2, 1, 1, 0), 0);  // smaller: kept
    EXPECT_EQ(t->blocks, blocks);
    EXPECT_EQ(t->p, 3);
    // Allocations are counted instead of comparing addresses, because a remade table could land
    // where the old one was.
    long before = kernel_test::total_allocations();
    EXPECT_EQ(ag_prod_table_fit(t, 3, 2, 2, 2), 0);  // one size larger: remade
    EXPECT_GT(kernel_test::total_allocations(), before);
    EXPECT_EQ(t->dv, 2);
    EXPECT_EQ(ag_prod_table_fit(t, -1, 0, 1, 0), -1);
    EXPECT_EQ(ag_prod_table_fit(t, 0, 0, 0, 0), -2);
    EXPECT_EQ(t->blocks, nullptr);
    EXPECT_EQ(t->p, -1);
    ag_prod_table_release(&t);

    AG_BASIS_TABLE* b = ag_basis_table_new();
    // {1, 1} fits in the table made for {2, 1} and is kept. {3, 0} exceeds its degree, so the
    // table is remade, and the order falls from 1 to 0.
    const int cases[][3] = {{0, 0, -2}, {-1, 0, -1}, {2, -1, -1}, {2, 1, 0}, {1, 1, 0}, {3, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ag_basis_table_fit(b, c[0], c[1]), c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(b->degree, 3);
    EXPECT_EQ(b->order, 0);  // made exactly as large as the last request
    ag_basis_table_release(&b);
}

TEST_F(SurfaceBasisTest, RepeatedRequestsAllocateNothingOnceTheTablesFit)
{
    Weights w(false);
    // The highest orders come first, so the tables already hold what the two lower requests need.
    rational(w, 1.2, 0.6, 2, 2);
    long before = kernel_test::total_allocations();
    rational(w, 2.0, 0.9, 1, 2);
    rational(w, 1.5, 0.55, 0, 0);
    EXPECT_EQ(kernel_test::total_allocations(), before);
    // Degree 0 gives the storage back; the next request makes it again.
    Rows r;
    EXPECT_EQ(ag_srf_rat_basis_derivs(&work, nullptr, nullptr, nullptr, 0, 0, 0, 0, r.rows.data(), 0, 0), 1);
    // Emptying works again on tables that are already empty, and the null arguments are accepted
    // because degree 0 needs no knots.
    EXPECT_EQ(ag_srf_basis_products(&work, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0, 0), -2);
    rational(w, 1.5, 0.55, 1, 1);
    EXPECT_GT(kernel_test::total_allocations(), before);
}

TEST_F(SurfaceBasisTest, AZeroWeightedSumIsRefused)
{
    Weights w(true);
    // The denominator is the weighted sum of the products, so it is 0 at every parameter.
    for (double& x : w.data)
        x = 0.0;
    int result = 0;
    rational(w, 1.5, 0.7, 1, 0, &result);
    EXPECT_EQ(result, -1);
    AG_PROD_TABLE* t = ag_prod_table_new();
    ASSERT_EQ(ag_prod_table_fit(t, P, 0, Q, 0), 0);
    ASSERT_EQ(ag_srf_basis_products(&work, U_SPAN, V_SPAN, P, Q, 1.5, 0.7, t, 0, 0), 0);
    // The quotient step itself reports 1; the full evaluation above reports the same condition as
    // -1.
    EXPECT_EQ(ag_rat_basis_quotient(t, w.rows.data(), P, Q, 0, 0), 1);
    // A table fitted smaller than the request is not written past.
    EXPECT_EQ(ag_srf_basis_products(&work, U_SPAN, V_SPAN, P, Q, 1.5, 0.7, t, 1, 0), -1);
    ag_prod_table_release(&t);
}

// An allocation hook that calls back into the basis while the tables are
// being made, as a host's hook could.
int nested_result = 0;
void* reentrant_alloc(size_t size)
{
    // Stops the hook from recursing if the nested call allocates in its turn. It is cleared
    // afterwards, so each outer allocation tries again and nested_result keeps the last answer.
    static bool inside = false;
    if (!inside) {
        inside = true;
        Weights w(true);
        Rows r;
        nested_result =
            ag_srf_rat_basis_derivs(&work, U_SPAN, V_SPAN, w.rows.data(), P, Q, 1.5, 0.7, r.rows.data(), 0, 0);
        inside = false;
    }
    // The memory still comes from the counting allocator, so it matches the counting_free
    // installed beside this hook.
    return kernel_test::counting_alloc(size);
}

TEST_F(SurfaceBasisTest, ANestedCallIsRefusedAndTheOuterOneCompletes)
{
    ag_set_mem_fns(reentrant_alloc, kernel_test::counting_free);
    // Starting from 0 makes the later -1 proof that the hook ran. It does run because work begins
    // each test empty, so the first evaluation has to allocate.
    nested_result = 0;
    Weights w(false);
    Rows r = rational(w, 1.5, 0.7, 1, 1);
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    EXPECT_EQ(nested_result, -1);
    Rows again = rational(w, 1.5, 0.7, 1, 1);
    // Exact equality is intended: the same input through the same steps gives the same bits,
    // unless the nested call disturbed the outer one's tables.
    EXPECT_EQ(r.data, again.data);
}

}  // namespace
