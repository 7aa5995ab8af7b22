/* Copies between matrices of any two layouts, the change of a matrix's
 * layout in place, and the mirroring of a stored lower triangle. */
#include <math.h>

#include "geometry/ag_matrix_store.h"
#include "geometry/ag_numeric.h"

/* Values move between layouts one nonzero at a time: a source row is read from its nodes or its
   value array, and put stores each entry through ag_mat_elem_new, which makes whatever storage the
   destination's layout needs. ag_mat_convert relinks nodes between list and tree, rebuilds a
   bordered matrix as lists in place, and otherwise fills a fresh matrix and swaps headers with it.
   An answer of 1 means storage was refused. */
static int is_triangular(int type)
{
    return type == AG_MAT_PACKED || type == AG_MAT_LOWER_ROWS || type == AG_MAT_BORDERED;
}

static int is_sparse_row(const AG_MATRIX* M, int i)
{
    return M->type == AG_MAT_LIST || M->type == AG_MAT_TREE || (M->type == AG_MAT_BORDERED && i >= M->n / 2);
}

static int put(AG_MATRIX* D, int i, int col, double value)
{
    double* e = ag_mat_elem_new(D, i, col);
    if (!e)
        return 1;
    *e = value;
    return 0;
}

/* Sparse source rows are walked from their highest column down, which
 * visits the same elements as asking every column in turn without a search
 * per column. */
static int copy_list_row(AG_MAT_NODE* q, AG_MATRIX* D, int i, int top)
{
    /* Columns ascend along the list, so the first one past top ends the walk. Recursing before
       writing stores the highest column first, which lets each insert into a list destination stop
       at the head of its row. */
    if (!q || q->col > top)
        return 0;
    if (copy_list_row(q->next, D, i, top))
        return 1;
    return q->value != 0.0 ? put(D, i, q->col, q->value) : 0;
}

static int copy_tree_row(AG_MAT_NODE* q, AG_MATRIX* D, int i, int top)
{
    if (!q)
        return 0;
    if (copy_tree_row(q->next, D, i, top))
        return 1;
    if (q->col <= top && q->value != 0.0 && put(D, i, q->col, q->value))
        return 1;
    return copy_tree_row(q->left, D, i, top);
}

int ag_mat_copy(AG_MATRIX* S, AG_MATRIX* D)
{
    if (!S || !D || S == D)
        return 0;
    ag_mat_clear(D);
    if (D->n < S->m) {
        D->m = 0;
        return 0;
    }
    int m = S->m;
    D->m = m;
    int triangular = is_triangular(S->type) || is_triangular(D->type);
    /* Rows from half of n on are the border and keep only columns below that half. With n = 10,
       row 3 copies columns 0 to 3 and row 7 copies columns 0 to 4. */
    int bordered = S->type == AG_MAT_BORDERED ? S->n / 2 : (D->type == AG_MAT_BORDERED ? D->n / 2 : -1);
    for (int i = 0; i < m; ++i) {
        if (!S->rows[i].nodes)
            continue;
        int top = triangular ? i : m - 1;
        if (bordered >= 0 && i >= bordered)
            top = bordered - 1;
        if (is_sparse_row(S, i)) {
            int refused = S->type == AG_MAT_LIST ? copy_list_row(S->rows[i].nodes, D, i, top)
                                                 : copy_tree_row(S->rows[i].nodes, D, i, top);
            if (refused)
                return 1;
            continue;
        }
        for (int j = top; j >= 0; --j) {
            double v = S->rows[i].values[j];
            if (v != 0.0 && put(D, i, j, v))
                return 1;
        }
    }
    return 0;
}

static void lists_and_trees(AG_MATRIX* M, int type)
{
    /* Every row, not only those below m: a row left in the other layout
     * would be read wrongly later. */
    for (int i = M->n - 1; i >= 0; --i) {
        if (type == AG_MAT_LIST)
            ag_mat_tree_to_list(&M->rows[i].nodes, NULL);
        else
            ag_mat_list_to_tree(&M->rows[i].nodes, 0);
    }
    M->type = type;
}

static void swap_headers(AG_MATRIX* a, AG_MATRIX* b)
{
    AG_MATRIX t = *a;
    *a = *b;
    *b = t;
}

int ag_mat_convert(AG_MATRIX* M, int type)
{
    if (!M || M->type == type || type < AG_MAT_LIST || type > AG_MAT_BORDERED)
        return 0;
    if ((M->type == AG_MAT_LIST || M->type == AG_MAT_TREE) && (type == AG_MAT_LIST || type == AG_MAT_TREE)) {
        lists_and_trees(M, type);
        return 0;
    }
    if (M->type == AG_MAT_BORDERED && type == AG_MAT_LIST) {
        int h = M->n / 2;
        /* Row 0 points at the start of the whole triangular block. The address is kept for the
           copy, the way back and the release, since the rows are about to become node lists. */
        double* block = h > 0 ? M->rows[0].values : NULL;
        for (int i = 0; i < h; ++i)
            M->rows[i].nodes = NULL;
        M->type = AG_MAT_TREE;
        /* The type must be AG_MAT_LIST before the puts below, as ag_mat_row_insert chooses list or
           tree insertion by it. */
        lists_and_trees(M, AG_MAT_LIST);
        const double eps2 = AG_EPS * AG_EPS;
        int refused = 0;
        for (int i = 0; i < h && !refused; ++i)
            for (int j = i; j >= 0 && !refused; --j) {
                /* Row 3, column 1 sits at 3 * 4 / 2 + 1 = 7. Values up to AG_EPS squared are
                   dropped here, while ag_mat_copy drops exact zeros only. */
                double v = block[i * (i + 1) / 2 + j];
                refused = fabs(v) > eps2 && put(M, i, j, v);
            }
        if (refused) {
            /* Back to the bordered layout, values as they were. */
            for (int i = 0; i < h; ++i)
                ag_mat_row_clear(M, i);
            lists_and_trees(M, AG_MAT_TREE);
            M->type = AG_MAT_BORDERED;
            ag_mat_set_packed_rows(M, block, h);
            return 1;
        }
        if (block)
            ag_dealloc((void**)&block, (size_t)h * (size_t)(h + 1) / 2 * sizeof(double));
        return 0;
    }
    AG_MATRIX* fresh = ag_mat_new(M->n, type);
    if (!fresh)
        return 1;
    fresh->pool_block = M->pool_block;
    /* The matrix keeps its old layout and values unless the copy is whole. */
    int refused = ag_mat_copy(M, fresh);
    if (!refused)
        swap_headers(M, fresh);
    /* After a swap this holds the old storage, after a refusal the partial copy. */
    ag_mat_free(fresh);
    return refused;
}

/* Expects nothing stored right of the diagonal; such entries would stay behind the mirrored ones
   instead of merging with them. A refusal leaves the nodes mirrored so far in place. */
int ag_mat_symmetrize_lower(AG_MATRIX* M)
{
    if (!M || M->type != AG_MAT_LIST || M->n == 0)
        return 0;
    int n = M->n;
    AG_MAT_NODE*** tail = ag_alloc((size_t)n * sizeof *tail);
    if (!tail)
        return 1;
    int refused = 0;
    for (int i = 0; i < n && !refused; ++i) {
        AG_MAT_NODE** at = &M->rows[i].nodes;
        while (*at && (*at)->col < i) {
            int j = (*at)->col;
            AG_MAT_NODE* node = ag_mat_node_get(M);
            if (!node) {
                refused = 1;
                break;
            }
            node->height = 0;
            node->col = i;
            node->value = (*at)->value;
            /* tail[j] was set when the earlier row j was finished, and i only grows, so appending
               keeps row j sorted: entries (2,0) and (3,0) give row 0 column 2, then column 3. */
            node->next = *tail[j];
            *tail[j] = node;
            tail[j] = &node->next;
            at = &(*at)->next;
        }
        if (*at)
            at = &(*at)->next;
        tail[i] = at;
    }
    ag_dealloc((void**)&tail, (size_t)n * sizeof *tail);
    return refused;
}
