/* The matrix store's storage: making, freeing and clearing a matrix in any
 * of its layouts, the node pool of its sparse rows, and element access. */
#include <string.h>

#include "geometry/ag_matrix_store.h"
#include "geometry/ag_numeric.h"

/* Storage comes in three forms: one block of values shared by the rows, separately allocated value
   rows, and nodes carved from pool blocks. The first node of each pool block is a header: col
   holds the block's node count and next links the blocks, while the header of the first block also
   starts the free list, chained through left. Element access finds or creates entries by the row's
   form, and clearing resets the contents but keeps the memory for reuse. */
static size_t triangle(int h) { return (size_t)h * (size_t)(h + 1) / 2; }

static int is_sparse_row(const AG_MATRIX* M, int i)
{
    return M->type == AG_MAT_LIST || M->type == AG_MAT_TREE || (M->type == AG_MAT_BORDERED && i >= M->n / 2);
}

static double* zeroed(size_t count)
{
    double* block = ag_alloc(count * sizeof(double));
    if (block)
        memset(block, 0, count * sizeof(double));
    return block;
}

/* The block must hold h * (h + 1) / 2 values. Row i gets i + 1 of them, so row 3 starts at index
   6. */
void ag_mat_set_packed_rows(AG_MATRIX* M, double* block, int h)
{
    for (int i = 0; i < h; ++i)
        M->rows[i].values = block + triangle(i);
}

AG_MATRIX* ag_mat_new(int n, int type)
{
    if (type < AG_MAT_LIST || type > AG_MAT_BORDERED || n < 0)
        return NULL;
    AG_MATRIX* M = ag_alloc(sizeof *M);
    if (!M)
        return NULL;
    memset(M, 0, sizeof *M);
    M->type = type;
    M->n = n;
    if (n == 0)
        return M;
    M->rows = ag_alloc((size_t)n * sizeof *M->rows);
    if (!M->rows) {
        ag_dealloc((void**)&M, sizeof *M);
        return NULL;
    }
    memset(M->rows, 0, (size_t)n * sizeof *M->rows);
    /* The dense and packed layouts hold all their values in one block made
     * here; a matrix without it is no matrix. */
    size_t block_count = type == AG_MAT_DENSE                  ? (size_t)n * (size_t)n
                         : type == AG_MAT_PACKED               ? triangle(n)
                         : type == AG_MAT_BORDERED && n / 2 > 0 ? triangle(n / 2)
                                                                : 0;
    /* List and tree matrices start with empty rows, and the two row-wise layouts get each row from
       ag_mat_elem_new on first use. */
    if (block_count == 0)
        return M;
    double* block = zeroed(block_count);
    if (!block) {
        ag_dealloc((void**)&M->rows, (size_t)n * sizeof *M->rows);
        ag_dealloc((void**)&M, sizeof *M);
        return NULL;
    }
    if (type == AG_MAT_DENSE) {
        for (int i = 0; i < n; ++i)
            M->rows[i].values = block + (size_t)i * n;
    } else {
        ag_mat_set_packed_rows(M, block, type == AG_MAT_PACKED ? n : n / 2);
    }
    return M;
}

static void free_pool(AG_MATRIX* M)
{
    AG_MAT_NODE* block = M->pool;
    while (block) {
        /* The link is read first because the block it sits in is released before the step. */
        AG_MAT_NODE* next = block->next;
        ag_dealloc((void**)&block, (size_t)block->col * sizeof *block);
        block = next;
    }
    M->pool = NULL;
}

void ag_mat_free(AG_MATRIX* M)
{
    if (!M)
        return;
    int n = M->n;
    if (M->rows) {
        switch (M->type) {
        case AG_MAT_DENSE:
            ag_dealloc((void**)&M->rows[0].values, (size_t)n * (size_t)n * sizeof(double));
            break;
        case AG_MAT_PACKED:
            ag_dealloc((void**)&M->rows[0].values, triangle(n) * sizeof(double));
            break;
        case AG_MAT_BORDERED:
            /* With n = 1 there is no block and row 0 is a tree row, so its slot must not be
               released as values. */
            if (n / 2 > 0)
                ag_dealloc((void**)&M->rows[0].values, triangle(n / 2) * sizeof(double));
            break;
        case AG_MAT_DENSE_ROWS:
        case AG_MAT_LOWER_ROWS:
            for (int i = 0; i < n; ++i)
                if (M->rows[i].values)
                    ag_dealloc((void**)&M->rows[i].values,
                               (size_t)(M->type == AG_MAT_DENSE_ROWS ? n : i + 1) * sizeof(double));
            break;
        default:
            break;
        }
        ag_dealloc((void**)&M->rows, (size_t)n * sizeof *M->rows);
    }
    free_pool(M);
    ag_dealloc((void**)&M, sizeof *M);
}

void ag_mat_clear(AG_MATRIX* M)
{
    if (!M || !M->rows)
        return;
    int n = M->n;
    for (int i = 0; i < n; ++i)
        if (is_sparse_row(M, i))
            M->rows[i].nodes = NULL;
    /* Every node goes back at once, block by block, instead of row by row. */
    AG_MAT_NODE** tail = M->pool ? &M->pool->left : NULL;
    /* Index 0 is the header and stays out of the free list. The other nodes keep their old
       contents apart from left, since the code that takes a node fills it in. */
    for (AG_MAT_NODE* block = M->pool; block; block = block->next)
        for (int k = 1; k < block->col; ++k) {
            *tail = block + k;
            tail = &block[k].left;
        }
    if (tail)
        *tail = NULL;
    switch (M->type) {
    case AG_MAT_DENSE:
        memset(M->rows[0].values, 0, (size_t)n * (size_t)n * sizeof(double));
        break;
    case AG_MAT_PACKED:
        memset(M->rows[0].values, 0, triangle(n) * sizeof(double));
        break;
    case AG_MAT_BORDERED:
        if (n / 2 > 0)
            memset(M->rows[0].values, 0, triangle(n / 2) * sizeof(double));
        break;
    case AG_MAT_DENSE_ROWS:
    case AG_MAT_LOWER_ROWS:
        for (int i = 0; i < n; ++i)
            if (M->rows[i].values)
                memset(M->rows[i].values, 0, (size_t)(M->type == AG_MAT_DENSE_ROWS ? n : i + 1) * sizeof(double));
        break;
    default:
        break;
    }
}

AG_MAT_NODE* ag_mat_node_get(AG_MATRIX* M)
{
    if (!M->pool || !M->pool->left) {
        /* With n = 6 and no pool_block, 7 nodes are made: col becomes 7, and nodes 1 to 6 are
           chained, the last ending in the null that memset left. */
        int count = M->pool_block > 0 ? M->pool_block : (M->n > 0 ? M->n : 1);
        AG_MAT_NODE* block = ag_alloc((size_t)(count + 1) * sizeof *block);
        if (!block)
            return NULL;
        memset(block, 0, (size_t)(count + 1) * sizeof *block);
        block->col = count + 1;
        for (int k = 1; k < count; ++k)
            block[k].left = block + k + 1;
        /* A further block goes second, because the first block's header must stay in front as the
           holder of the free list. That list is empty here, so pointing it at the new nodes loses
           none. */
        if (M->pool) {
            block->next = M->pool->next;
            M->pool->next = block;
        } else {
            M->pool = block;
        }
        M->pool->left = block + 1;
    }
    AG_MAT_NODE* node = M->pool->left;
    M->pool->left = node->left;
    node->left = NULL;
    return node;
}

/* The node must come from this matrix's pool, which therefore exists. It becomes the next one
   handed out. */
void ag_mat_node_put(AG_MATRIX* M, AG_MAT_NODE* node)
{
    node->next = NULL;
    node->left = M->pool->left;
    M->pool->left = node;
}

/* Answers NULL for an element that has no storage, which stands for zero. The caller keeps j
   within the row, at most i in a triangular layout. */
double* ag_mat_elem(AG_MATRIX* M, int i, int j)
{
    if (!M || i < 0 || i >= M->n || j < 0)
        return NULL;
    if (is_sparse_row(M, i)) {
        AG_MAT_NODE* node = ag_mat_find(j, i, M);
        return node ? &node->value : NULL;
    }
    return M->rows[i].values ? M->rows[i].values + j : NULL;
}

double* ag_mat_elem_new(AG_MATRIX* M, int i, int j)
{
    if (!M || i < 0 || i >= M->n || j < 0)
        return NULL;
    if (is_sparse_row(M, i)) {
        AG_MAT_NODE* node = ag_mat_row_insert(&M->rows[i].nodes, j, M, NULL);
        return node ? &node->value : NULL;
    }
    /* Only the row-wise layouts can arrive here without values; the block layouts had their row
       pointers set at creation. */
    if (!M->rows[i].values)
        M->rows[i].values = zeroed((size_t)(M->type == AG_MAT_DENSE_ROWS ? M->n : i + 1));
    return M->rows[i].values ? M->rows[i].values + j : NULL;
}
