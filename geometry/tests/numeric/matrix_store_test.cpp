// The matrix store: its seven layouts converting into one another without
// change, the balanced tree rows, list-row arithmetic, the node pool and
// the mirroring of a lower triangle.
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "geometry/ag_matrix_store.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using MatrixStore = KernelTest;
using Entries = std::map<std::pair<int, int>, double>;

// Every element a matrix holds in the region its layout may store, read
// through ag_mat_elem (which never allocates). Zeros are left out, so that
// dense and sparse layouts compare alike.
Entries read_all(AG_MATRIX* M, bool lower_only, int border)
{
    Entries e;
    for (int i = 0; i < M->m; ++i) {
        // With lower_only and a border of 3, row 1 is read over columns 0 to 1 and row 4 over
        // columns 0 to 2. A negative border switches the second limit off, and without lower_only
        // whole rows are read.
        int top = lower_only ? i : M->m - 1;
        if (border >= 0 && i >= border)
            top = border - 1;
        for (int j = 0; j <= top; ++j) {
            // A null answer means that the layout holds no element there; it counts the same as a
            // stored zero.
            double* v = ag_mat_elem(M, i, j);
            if (v && *v != 0.0)
                e[{i, j}] = *v;
        }
    }
    return e;
}

// A pattern every layout can hold: with n = 6, rows 0..2 keep a lower
// triangle and rows 3..5 only columns 0..2, as the bordered layout does.
Entries shared_pattern()
{
    return {{{0, 0}, 4.0},  {{1, 0}, -1.5}, {{1, 1}, 3.0}, {{2, 1}, 0.25}, {{2, 2}, 7.0},
            {{3, 0}, 1e-3}, {{3, 2}, -2.0}, {{4, 1}, 5.5}, {{5, 0}, 9.0},  {{5, 2}, 1e-9}};
}

AG_MATRIX* filled(int type, int n, const Entries& entries)
{
    AG_MATRIX* M = ag_mat_new(n, type);
    // read_all walks M->m rows, so the count has to be set for the entries to be seen again.
    M->m = n;
    for (const auto& [at, v] : entries)
        *ag_mat_elem_new(M, at.first, at.second) = v;
    return M;
}

TEST_F(MatrixStore, EveryLayoutConvertsToEveryOtherAndBack)
{
    const Entries want = shared_pattern();
    // The valid layouts are numbered 1 to 7. The pairs include from equal to to, where a
    // conversion must change nothing.
    for (int from = 1; from <= 7; ++from)
        for (int to = 1; to <= 7; ++to) {
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            AG_MATRIX* M = filled(from, 6, want);
            ag_mat_convert(M, to);
            EXPECT_EQ(M->type, to);
            EXPECT_EQ(M->m, 6);
            // The comparison is exact, with no tolerance: a conversion may move values but not
            // recompute them, and even the 1e-9 in row 5 has to survive.
            EXPECT_EQ(read_all(M, true, 3), want);
            ag_mat_convert(M, from);
            EXPECT_EQ(M->type, from);
            EXPECT_EQ(read_all(M, true, 3), want);

            // M is back in its first layout by now, so this copy covers the same pair of layouts
            // through ag_mat_copy. D->m is not set here; the copy has to bring the row count with
            // it, or read_all would not find the entries.
            AG_MATRIX* D = ag_mat_new(6, to);
            ag_mat_copy(M, D);
            EXPECT_EQ(read_all(D, true, 3), want);
            ag_mat_free(D);
            ag_mat_free(M);
        }
}

// Every request of a change of layout refused in turn (the nodes of sparse
// rows, a fresh matrix and its blocks): the change is whole, or it answers 1
// and the matrix is as it was, layout and values. A mirrored triangle
// answers 1 or holds both halves.
TEST_F(MatrixStore, ARefusedRequestChangesTheLayoutWholeOrNotAtAll)
{
    const Entries want = shared_pattern();
    for (int from = 1; from <= 7; ++from)
        for (int to = 1; to <= 7; ++to) {
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            // M is declared outside the callables because they share it by reference: one builds
            // it, one changes its layout and one frees it.
            AG_MATRIX* M = nullptr;
            kernel_test::expect_error_or_whole(
                [&] { M = filled(from, 6, want); },
                [&](int* err) {
                    *err = ag_mat_convert(M, to);
                    // The values are checked after a refusal as well as after a success, since
                    // both must leave them intact; only the expected layout depends on the answer.
                    EXPECT_EQ(M->type, *err ? from : to);
                    EXPECT_EQ(read_all(M, true, 3), want);
                    return std::vector<double>{double(M->type)};
                },
                [&] { ag_mat_free(M); }, [](int err) { return err == 1; });
        }
    AG_MATRIX* M = nullptr;
    kernel_test::expect_error_or_whole(
        [&] { M = filled(AG_MAT_LIST, 6, shared_pattern()); },
        [&](int* err) {
            *err = ag_mat_symmetrize_lower(M);
            // The whole matrix is flattened into row, column and value triples, so a result with
            // only some of the mirrored elements differs from the complete one.
            std::vector<double> got;
            for (const auto& [at, v] : read_all(M, false, -1))
                got.insert(got.end(), {double(at.first), double(at.second), v});
            return got;
        },
        [&] { ag_mat_free(M); }, [](int err) { return err == 1; });
}

TEST_F(MatrixStore, FullLayoutsKeepBothTriangles)
{
    Entries want;
    // Element (0, 0) gives 0 and is left out, while (1, 2) gives 13 % 4 = 1 and is kept. The
    // values are multiples of 0.5 plus 0.125, so none is zero; read_all would drop a zero and the
    // comparison would fail.
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            if ((i * 7 + j * 3) % 4 != 0)
                want[{i, j}] = i - 0.5 * j + 0.125;
    const int full[] = {AG_MAT_LIST, AG_MAT_TREE, AG_MAT_DENSE, AG_MAT_DENSE_ROWS};
    for (int from : full)
        for (int to : full) {
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            AG_MATRIX* M = filled(from, 9, want);
            ag_mat_convert(M, to);
            EXPECT_EQ(read_all(M, false, -1), want);
            ag_mat_convert(M, from);
            EXPECT_EQ(read_all(M, false, -1), want);
            ag_mat_free(M);
        }
}

TEST_F(MatrixStore, PackedTriangleCopiesItsDiagonalIntoDenseLayouts)
{
    Entries want = {{{0, 0}, 1.0}, {{1, 0}, 2.0}, {{1, 1}, 3.0}, {{2, 2}, 4.0}};
    AG_MATRIX* P = filled(AG_MAT_PACKED, 3, want);
    for (int type : {AG_MAT_DENSE, AG_MAT_DENSE_ROWS, AG_MAT_LIST}) {
        // Reading the full square of D shows that nothing appears above the diagonal and that
        // diagonal elements arrive once, not doubled.
        AG_MATRIX* D = ag_mat_new(3, type);
        ag_mat_copy(P, D);
        EXPECT_EQ(read_all(D, false, -1), want) << type;
        ag_mat_free(D);
    }
    ag_mat_free(P);
}

TEST_F(MatrixStore, BorderedToListDropsNegligibleTriangleEntries)
{
    Entries want = {{{0, 0}, 1.0}, {{1, 0}, 2.0}, {{1, 1}, 3.0}, {{3, 1}, -6.0}};
    AG_MATRIX* M = filled(AG_MAT_BORDERED, 4, want);
    ag_mat_convert(M, AG_MAT_LIST);
    EXPECT_EQ(read_all(M, false, -1), want);
    ag_mat_free(M);

    // In the second half 1e-40 is not zero, yet next to a diagonal of 1.0 it must not become a
    // node.
    M = ag_mat_new(4, AG_MAT_BORDERED);
    M->m = 4;
    *ag_mat_elem_new(M, 1, 0) = 1e-40;
    *ag_mat_elem_new(M, 1, 1) = 1.0;
    ag_mat_convert(M, AG_MAT_LIST);
    // Null, and not a stored zero, is what shows that the list row has no node at this column.
    EXPECT_EQ(ag_mat_elem(M, 1, 0), nullptr);
    ASSERT_NE(ag_mat_elem(M, 1, 1), nullptr);
    ag_mat_free(M);
}

TEST_F(MatrixStore, EmptyMatrixHasOnlyItsHeader)
{
    AG_MATRIX* M = ag_mat_new(0, AG_MAT_LIST);
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(M->rows, nullptr);
    // The header is the only request counted so far, so a matrix of size 0 asks for no row
    // storage.
    EXPECT_EQ(kernel_test::total_allocations(), 1);
    ag_mat_free(M);
    // Layout numbers just outside 1 to 7 are refused with a null matrix.
    EXPECT_EQ(ag_mat_new(3, 0), nullptr);
    EXPECT_EQ(ag_mat_new(3, 8), nullptr);
}

TEST_F(MatrixStore, ElementAccessNeverReachesBeyondTheRowsOrAllocates)
{
    for (int type = 1; type <= 7; ++type) {
        AG_MATRIX* M = ag_mat_new(4, type);
        // The count is taken after the matrix is made, so its own storage does not enter the
        // comparison.
        long before = kernel_test::total_allocations();
        EXPECT_EQ(ag_mat_elem(M, 4, 0), nullptr);
        // ag_mat_elem_new may allocate for a row that exists, but for row 4 of four it must turn
        // back before taking a node.
        EXPECT_EQ(ag_mat_elem_new(M, 4, 0), nullptr);
        EXPECT_EQ(ag_mat_elem(M, -1, 0), nullptr);
        // The row exists here but was never filled. The answer is not looked at; only the absence
        // of an allocation matters.
        ag_mat_elem(M, 3, 1);
        EXPECT_EQ(kernel_test::total_allocations(), before) << type;
        ag_mat_free(M);
    }
}

// In a tree row, next is the right child and left the left one, so this gives the columns in
// ascending order; in a list row, next is simply the following node.
void in_order(AG_MAT_NODE* t, std::vector<int>& out)
{
    if (!t)
        return;
    in_order(t->left, out);
    out.push_back(t->col);
    in_order(t->next, out);
}

TEST_F(MatrixStore, TreeRowsStayBalancedAndFlattenInOrder)
{
    AG_MATRIX* M = ag_mat_new(8, AG_MAT_TREE);
    int inserted = -1;
    for (int c = 1; c <= 5; ++c) {
        // The address of the row's root pointer is passed because balancing can put another node
        // at the root.
        ag_mat_row_insert(&M->rows[0].nodes, c, M, &inserted);
        EXPECT_EQ(inserted, 1);
    }
    // Column 3 is there already, so the insertion must find it and answer 0 in place of adding a
    // duplicate.
    ag_mat_row_insert(&M->rows[0].nodes, 3, M, &inserted);
    EXPECT_EQ(inserted, 0);
    // Ascending insertions without balancing would make a chain of height 5. Two levels hold at
    // most three nodes, so 3 is the least height for five.
    EXPECT_EQ(M->rows[0].nodes->height, 3);
    std::vector<int> cols;
    in_order(M->rows[0].nodes, cols);
    EXPECT_EQ(cols, (std::vector<int>{1, 2, 3, 4, 5}));

    AG_MAT_NODE* last = nullptr;
    // After this the row is walked through next alone, and last has to be the tail of the list.
    ag_mat_tree_to_list(&M->rows[0].nodes, &last);
    cols.clear();
    for (AG_MAT_NODE* q = M->rows[0].nodes; q; q = q->next)
        cols.push_back(q->col);
    EXPECT_EQ(cols, (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->col, 5);

    // Two nodes: the second becomes the root over the first.
    M->rows[0].nodes->next->next = nullptr;
    // The list was cut after its second node just above, so only columns 1 and 2 go into the new
    // tree.
    ag_mat_list_to_tree(&M->rows[0].nodes, 0);
    AG_MAT_NODE* root = M->rows[0].nodes;
    EXPECT_EQ(root->col, 2);
    EXPECT_EQ(root->height, 2);
    ASSERT_NE(root->left, nullptr);
    EXPECT_EQ(root->left->col, 1);
    // The right child has to be cleared, since next still had a meaning as a list link before the
    // change.
    EXPECT_EQ(root->next, nullptr);
    ag_mat_free(M);
}

TEST_F(MatrixStore, DescendingInsertionsStayBalancedToo)
{
    AG_MATRIX* M = ag_mat_new(64, AG_MAT_TREE);
    for (int c = 63; c >= 0; --c)
        *ag_mat_elem_new(M, 5, c) = c;
    // Six full levels hold 63 nodes, so 64 nodes need at least 7; the bound allows only the least
    // possible height.
    EXPECT_LE(M->rows[5].nodes->height, 7);
    // Column 0 was given the value 0 and is still dereferenced here, so a stored zero must keep
    // its node.
    for (int c = 0; c < 64; ++c)
        EXPECT_EQ(*ag_mat_elem(M, 5, c), c);
    ag_mat_free(M);
}

// This follows next only, so it is meant for list rows; in a tree row it would miss everything
// hanging from left.
std::vector<std::pair<int, double>> row_of(AG_MATRIX* M, int i)
{
    std::vector<std::pair<int, double>> r;
    for (AG_MAT_NODE* q = M->rows[i].nodes; q; q = q->next)
        r.push_back({q->col, q->value});
    return r;
}

TEST_F(MatrixStore, RowAxpyMergesSortedRows)
{
    AG_MATRIX* M = ag_mat_new(6, AG_MAT_LIST);
    for (auto [c, v] : std::vector<std::pair<int, double>>{{0, 1.0}, {2, 2.0}, {5, 3.0}})
        *ag_mat_elem_new(M, 0, c) = v;
    for (auto [c, v] : std::vector<std::pair<int, double>>{{1, 10.0}, {2, 20.0}, {3, 30.0}})
        *ag_mat_elem_new(M, 1, c) = v;

    // With a negligible factor the target must stay as it is, without new nodes for columns 0 and
    // 5, which only the source row has.
    ag_mat_row_axpy(M, 1e-20, 0, 1);
    EXPECT_EQ(row_of(M, 1), (std::vector<std::pair<int, double>>{{1, 10.0}, {2, 20.0}, {3, 30.0}}));

    // Column 2 is in both rows and becomes 20 - 2 * 2 = 16. Columns 0 and 5 are inserted as -2 and
    // -6, and columns 1 and 3 keep their values.
    ag_mat_row_axpy(M, -2.0, 0, 1);
    EXPECT_EQ(row_of(M, 1),
              (std::vector<std::pair<int, double>>{{0, -2.0}, {1, 10.0}, {2, 16.0}, {3, 30.0}, {5, -6.0}}));

    AG_MATRIX* D = ag_mat_new(2, AG_MAT_LIST);
    // D has only two rows, yet its row takes column 5: a list row is not limited to as many
    // columns as the matrix has rows. Adding half of the source gives 1 + 0.5 = 1.5 in column 0.
    ag_mat_row_copy(M, 0, D, 1);
    ag_mat_row_axpy2(0.5, M, 0, D, 1);
    EXPECT_EQ(row_of(D, 1), (std::vector<std::pair<int, double>>{{0, 1.5}, {2, 3.0}, {5, 4.5}}));
    // The pop takes the first node, so the row then starts at column 2.
    ag_mat_row_pop(D, 1);
    EXPECT_EQ(row_of(D, 1).front().first, 2);
    ag_mat_row_clear(D, 1);
    EXPECT_TRUE(row_of(D, 1).empty());
    ag_mat_free(D);
    ag_mat_free(M);
}

TEST_F(MatrixStore, PoolGrowsByBlocksAndClearRecyclesEveryNode)
{
    AG_MATRIX* M = ag_mat_new(3, AG_MAT_LIST);
    long base = kernel_test::total_allocations();
    for (int c = 0; c < 3; ++c)
        *ag_mat_elem_new(M, 0, c) = 1.0;
    // A block serves three nodes here, so the first three insertions cost one request and the
    // fourth, in row 1, costs the second.
    EXPECT_EQ(kernel_test::total_allocations(), base + 1);
    ASSERT_NE(M->pool, nullptr);
    EXPECT_EQ(M->pool->col, 4);  // three nodes and the block's header
    *ag_mat_elem_new(M, 1, 0) = 1.0;
    EXPECT_EQ(kernel_test::total_allocations(), base + 2);

    // Two blocks of three give six nodes. The refill below takes 3 * 2 = 6, so it fits without a
    // request only if clearing gives all of them back, used or not.
    ag_mat_clear(M);
    EXPECT_EQ(M->rows[0].nodes, nullptr);
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 2; ++c)
            *ag_mat_elem_new(M, i, c) = 2.0;
    EXPECT_EQ(kernel_test::total_allocations(), base + 2);
    ag_mat_free(M);

    M = ag_mat_new(3, AG_MAT_TREE);
    // With one node to a block, each insertion needs a block of its own. The newest block counts
    // 2, its node and its header, and the header's next leads to the earlier block.
    M->pool_block = 1;
    *ag_mat_elem_new(M, 0, 0) = 1.0;
    *ag_mat_elem_new(M, 0, 1) = 1.0;
    EXPECT_EQ(M->pool->col, 2);
    ASSERT_NE(M->pool->next, nullptr);
    ag_mat_free(M);
}

TEST_F(MatrixStore, ClearZeroesDenseStorage)
{
    for (int type = 3; type <= 7; ++type) {
        AG_MATRIX* M = filled(type, 6, shared_pattern());
        ag_mat_clear(M);
        // read_all leaves zeros out, so an empty map means that no element it visits still holds a
        // value.
        EXPECT_TRUE(read_all(M, true, 3).empty()) << type;
        ag_mat_free(M);
    }
}

TEST_F(MatrixStore, SymmetrizeMirrorsTheLowerTriangle)
{
    Entries lower = {{{0, 0}, 1.0}, {{1, 0}, 2.0}, {{1, 1}, 3.0}, {{2, 0}, 4.0}, {{2, 2}, 5.0}, {{3, 1}, 6.0}};
    AG_MATRIX* M = filled(AG_MAT_LIST, 4, lower);
    ag_mat_symmetrize_lower(M);
    Entries want = lower;
    // A diagonal element mirrors onto itself, so the six entries grow to nine and not to twelve.
    for (const auto& [at, v] : lower)
        want[{at.second, at.first}] = v;
    EXPECT_EQ(read_all(M, false, -1), want);
    // The values were compared through element access; this walk checks the links themselves. The
    // strict comparison also rejects a column that was inserted twice, and starting from -1 lets
    // column 0 pass.
    for (int i = 0; i < 4; ++i) {
        int prev = -1;
        for (AG_MAT_NODE* q = M->rows[i].nodes; q; q = q->next) {
            EXPECT_GT(q->col, prev) << "row " << i << " out of order";
            prev = q->col;
        }
    }
    ag_mat_free(M);
}

TEST_F(MatrixStore, CopyIntoTooSmallMatrixLeavesItEmpty)
{
    AG_MATRIX* S = filled(AG_MAT_DENSE, 4, {{{3, 3}, 1.0}});
    AG_MATRIX* D = ag_mat_new(3, AG_MAT_DENSE);
    D->m = 3;
    // An old value is placed in D so that the test can tell a cleared matrix from one left
    // untouched.
    D->rows[0].values[0] = 5.0;
    // Four rows do not fit into three. The copy must then leave no partial result: the row count
    // falls to 0 and the old 5.0 is wiped.
    ag_mat_copy(S, D);
    EXPECT_EQ(D->m, 0);
    EXPECT_EQ(D->rows[0].values[0], 0.0);
    ag_mat_free(D);
    ag_mat_free(S);
}

}  // namespace
