/* Arithmetic on the sorted list rows of the matrix store, the operations
 * the sparse eliminations are made of. Each walks its rows once. */
#include <math.h>

#include "geometry/ag_matrix_store.h"
#include "geometry/ag_numeric.h"

/* List rows are edited by relinking nodes that come from, and go back to, the owning matrix's
   pool. The code follows next as the list link and counts on ascending columns, so a tree row has
   to be flattened first. Copy and axpy answer 1 when the pool cannot supply a node. */
void ag_mat_row_pop(AG_MATRIX* M, int row)
{
    AG_MAT_NODE* first = M->rows[row].nodes;
    if (!first)
        return;
    M->rows[row].nodes = first->next;
    ag_mat_node_put(M, first);
}

void ag_mat_row_clear(AG_MATRIX* M, int row)
{
    while (M->rows[row].nodes)
        ag_mat_row_pop(M, row);
}

int ag_mat_row_copy(AG_MATRIX* S, int srow, AG_MATRIX* D, int drow)
{
    if (S == D && srow == drow)
        return 0;
    ag_mat_row_clear(D, drow);
    AG_MAT_NODE** tail = &D->rows[drow].nodes;
    for (AG_MAT_NODE* q = S->rows[srow].nodes; q; q = q->next) {
        AG_MAT_NODE* node = ag_mat_node_get(D);
        if (!node) {
            ag_mat_row_clear(D, drow);
            return 1;
        }
        node->height = 0;
        node->col = q->col;
        node->value = q->value;
        node->next = NULL;
        *tail = node;
        tail = &node->next;
    }
    return 0;
}

int ag_mat_row_axpy2(double x, AG_MATRIX* S, int s, AG_MATRIX* D, int d)
{
    if (fabs(x) < AG_EPS)
        return 0;
    AG_MAT_NODE** at = &D->rows[d].nodes;
    for (AG_MAT_NODE* q = S->rows[s].nodes; q; q = q->next) {
        /* The place in the destination never moves back, as both rows ascend. With x = 2, source
           {1: 3, 4: 1} and destination {1: 5} give {1: 11, 4: 2}; a sum that cancels stays as a
           stored zero. */
        while (*at && (*at)->col < q->col)
            at = &(*at)->next;
        if (*at && (*at)->col == q->col) {
            (*at)->value += x * q->value;
        } else {
            AG_MAT_NODE* node = ag_mat_node_get(D);
            if (!node)
                return 1;
            node->height = 0;
            node->col = q->col;
            node->value = x * q->value;
            node->next = *at;
            *at = node;
        }
        at = &(*at)->next;
    }
    return 0;
}

int ag_mat_row_axpy(AG_MATRIX* M, double x, int s, int d) { return ag_mat_row_axpy2(x, M, s, M, d); }
