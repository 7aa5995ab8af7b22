/* The square matrix that the fitting code assembles its linear systems in,
 * stored in one of seven layouts from dense to row-wise sparse, with the
 * conversions between them, element access and the row arithmetic the
 * sparse eliminations work with. Sparse rows take their nodes from a pool
 * of blocks owned by the matrix. */
#ifndef QM_GEOMETRY_AG_MATRIX_STORE_H
#define QM_GEOMETRY_AG_MATRIX_STORE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Layouts. */
enum {
    AG_MAT_LIST = 1,       /* sorted singly linked list of nodes per row */
    AG_MAT_TREE = 2,       /* height-balanced search tree of nodes per row */
    AG_MAT_DENSE = 3,      /* one n x n block */
    AG_MAT_PACKED = 4,     /* one packed lower triangle, row i holds 0..i */
    AG_MAT_DENSE_ROWS = 5, /* n doubles per row, made on first write */
    AG_MAT_LOWER_ROWS = 6, /* i + 1 doubles for row i, made on first write */
    AG_MAT_BORDERED = 7    /* packed triangle for rows below n/2, tree rows after */
};

/* One element of a sparse row. While free, `left` links the pool's free
 * list; in a pool block's first slot `col` is the block's slot count,
 * `left` the free-list head and `next` the next block. */
typedef struct AG_MAT_NODE {
    int height;
    struct AG_MAT_NODE* left;
    struct AG_MAT_NODE* next;
    int col;
    double value;
} AG_MAT_NODE;

/* A row is a node chain (list or tree root) or a block of doubles,
 * depending on the layout and, for layout 7, on the row. */
typedef union AG_MAT_ROW {
    AG_MAT_NODE* nodes;
    double* values;
} AG_MAT_ROW;

typedef struct AG_MATRIX {
    int type;
    int m; /* rows in use, set by the caller */
    int n; /* rows (and columns) the storage was made for */
    AG_MAT_ROW* rows;
    AG_MAT_NODE* pool;
    int pool_block; /* nodes per pool block; 0 means n */
} AG_MATRIX;

AG_MATRIX* ag_mat_new(int n, int type);
void ag_mat_free(AG_MATRIX* M);
void ag_mat_clear(AG_MATRIX* M);

AG_MAT_NODE* ag_mat_node_get(AG_MATRIX* M);
void ag_mat_node_put(AG_MATRIX* M, AG_MAT_NODE* node);
int ag_mat_node_height(AG_MAT_NODE* node);
void ag_mat_node_rebalance(AG_MAT_NODE** root);

AG_MAT_NODE* ag_mat_list_find(AG_MAT_NODE* first, int col);
AG_MAT_NODE* ag_mat_tree_find(AG_MAT_NODE* root, int col);
AG_MAT_NODE* ag_mat_find(int col, int row, AG_MATRIX* M);
AG_MAT_NODE* ag_mat_row_insert(AG_MAT_NODE** row, int col, AG_MATRIX* M, int* inserted);

double* ag_mat_elem(AG_MATRIX* M, int i, int j);
double* ag_mat_elem_new(AG_MATRIX* M, int i, int j);

/* Row operations on list rows (layout 1). Those that make nodes answer 0,
 * or 1 when a node was refused: the rows they were writing are then not
 * whole and the matrix is only fit to be freed (a copied row is left
 * empty). */
void ag_mat_row_pop(AG_MATRIX* M, int row);
void ag_mat_row_clear(AG_MATRIX* M, int row);
int ag_mat_row_copy(AG_MATRIX* S, int srow, AG_MATRIX* D, int drow);
int ag_mat_row_axpy(AG_MATRIX* M, double x, int s, int d);
int ag_mat_row_axpy2(double x, AG_MATRIX* S, int s, AG_MATRIX* D, int d);

/* 0, or 1 when memory was refused: a copy's D, or a mirrored M, then does
 * not hold the values whole; a change of layout leaves M as it was. */
int ag_mat_copy(AG_MATRIX* S, AG_MATRIX* D);
int ag_mat_convert(AG_MATRIX* M, int type);
int ag_mat_symmetrize_lower(AG_MATRIX* M);

/* Points rows 0..h-1 into a packed lower triangle held in block. */
void ag_mat_set_packed_rows(AG_MATRIX* M, double* block, int h);
void ag_mat_tree_to_list(AG_MAT_NODE** root, AG_MAT_NODE** last);
void ag_mat_list_to_tree(AG_MAT_NODE** row, int count);

#ifdef __cplusplus
}
#endif

#endif
