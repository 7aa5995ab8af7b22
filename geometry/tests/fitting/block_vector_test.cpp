// Block vectors: blocks of either layout read and changed, each change
// scattered with its coefficients into the targets, and the refusals of
// mismatched layouts and blocks out of range.
#include <vector>

#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using BlockVector = KernelTest;

// Scatter tables of `count` entries from kernel memory, as ag_bvec_free
// expects them.
void scatter_tables(AG_BLOCK_VEC* v, int count)
{
    v->count = count;
    v->nscat = static_cast<int*>(ag_alloc(count * sizeof(int)));
    v->coefs = static_cast<double**>(ag_alloc(count * sizeof(double*)));
    v->targets = static_cast<double***>(ag_alloc(count * sizeof(double**)));
    for (int e = 0; e < count; ++e) {
        v->nscat[e] = 0;
        v->coefs[e] = static_cast<double*>(ag_alloc(sizeof(double)));
        v->targets[e] = static_cast<double**>(ag_alloc(sizeof(double*)));
    }
}

void scatter(AG_BLOCK_VEC* v, int e, std::vector<double> coefs, std::vector<double*> targets)
{
    ag_dealloc(reinterpret_cast<void**>(&v->coefs[e]), sizeof(double));
    ag_dealloc(reinterpret_cast<void**>(&v->targets[e]), sizeof(double*));
    int n = static_cast<int>(coefs.size());
    v->nscat[e] = n;
    v->coefs[e] = static_cast<double*>(ag_alloc(n * sizeof(double)));
    v->targets[e] = static_cast<double**>(ag_alloc(n * sizeof(double*)));
    for (int k = 0; k < n; ++k) {
        v->coefs[e][k] = coefs[k];
        v->targets[e][k] = targets[k];
    }
}

TEST_F(BlockVector, UniformBlocksScatterWholeVectors)
{
    AG_BLOCK_VEC* v = ag_bvec_new();
    ASSERT_EQ(v->kind, -1);
    v->kind = 1;
    scatter_tables(v, 2);
    double a[3] = {}, b[3] = {10, 10, 10};
    scatter(v, 0, {2.0, -1.0}, {a, b});
    int status = -1;
    EXPECT_EQ(ag_bvec_set_uniform(v, 3, &status), 3);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ag_bvec_set_uniform(v, 4, &status), 3);  // the width of a vector scatter stays
    EXPECT_EQ(status, 1);

    const double add[3] = {1, 2, 3};
    ag_bvec_add(v, 0, add, &status);
    EXPECT_EQ(status, 0);
    double set[3] = {5, 5, 5};
    ag_bvec_set(v, 0, set);  // a change of (4, 3, 2)
    EXPECT_EQ(std::vector<double>(set, set + 3), (std::vector<double>{5, 5, 5}));
    EXPECT_EQ(std::vector<double>(a, a + 3), (std::vector<double>{10, 10, 10}));
    EXPECT_EQ(std::vector<double>(b, b + 3), (std::vector<double>{5, 5, 5}));
    double out[3];
    ag_bvec_get(v, 0, out, &status);
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{5, 5, 5}));
    ag_bvec_get(v, 1, out, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out[0], 0.0);
    ag_bvec_get(v, 2, out, &status);
    EXPECT_EQ(status, 1);

    int sizes[1] = {2};
    ag_bvec_set_sizes(v, 1, sizes, &status);  // sized blocks only for scalar scatters
    EXPECT_EQ(status, 1);
    ag_bvec_free(&v);
    EXPECT_EQ(v, nullptr);
}

TEST_F(BlockVector, SizedBlocksScatterEachElement)
{
    AG_BLOCK_VEC* v = ag_bvec_new();
    v->kind = 0;
    scatter_tables(v, 3);  // one entry per element: blocks of 2 and 1
    double x = 1.0, y = 0.0;
    scatter(v, 1, {3.0}, {&x});            // second element of block 0
    scatter(v, 2, {0.5, -2.0}, {&x, &y});  // the element of block 1
    const int sizes[2] = {2, 1};
    int status = -1;
    ag_bvec_set_sizes(v, 2, sizes, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(v->total, 3);
    EXPECT_EQ(v->boff[1], 2);

    const double d0[2] = {7.0, 1.0}, d1[1] = {4.0};
    ag_bvec_add(v, 0, d0, &status);
    ag_bvec_add(v, 1, d1, &status);
    EXPECT_EQ(x, 1.0 + 3.0 * 1.0 + 0.5 * 4.0);
    EXPECT_EQ(y, -8.0);
    double out[2];
    ag_bvec_get(v, 0, out, &status);
    EXPECT_EQ(out[0], 7.0);
    EXPECT_EQ(out[1], 1.0);
    ag_bvec_free(&v);
}

}  // namespace
