/* Search-tree rows of the matrix store: lookup, insertion kept balanced by
 * single rotations, and the flattening to and from sorted list rows. Sorted
 * lists are what the eliminations walk; trees are what assembly inserts
 * into without walking a whole row. */
#include "geometry/ag_matrix_store.h"

#include <stddef.h>

static int height_of(const AG_MAT_NODE* node) { return node ? node->height : 0; }

int ag_mat_node_height(AG_MAT_NODE* node)
{
    int l = height_of(node->left), r = height_of(node->next);
    node->height = (l > r ? l : r) + 1;
    return node->height;
}

void ag_mat_node_rebalance(AG_MAT_NODE** root)
{
    AG_MAT_NODE* r = *root;
    int l = height_of(r->left), h = height_of(r->next);
    if (h > l + 1) {
        AG_MAT_NODE* up = r->next;
        r->next = up->left;
        up->left = r;
        /* The heights are stored in the nodes; the answers repeat them. */
        (void)ag_mat_node_height(r);
        (void)ag_mat_node_height(up);
        *root = up;
    } else if (l > h + 1) {
        AG_MAT_NODE* up = r->left;
        r->left = up->next;
        up->next = r;
        /* The heights are stored in the nodes; the answers repeat them. */
        (void)ag_mat_node_height(r);
        (void)ag_mat_node_height(up);
        *root = up;
    }
}

AG_MAT_NODE* ag_mat_list_find(AG_MAT_NODE* first, int col)
{
    for (AG_MAT_NODE* q = first; q && q->col <= col; q = q->next)
        if (q->col == col)
            return q;
    return NULL;
}

AG_MAT_NODE* ag_mat_tree_find(AG_MAT_NODE* root, int col)
{
    while (root && root->col != col)
        root = col < root->col ? root->left : root->next;
    return root;
}

static AG_MAT_NODE* new_node(AG_MATRIX* M, int col)
{
    AG_MAT_NODE* node = ag_mat_node_get(M);
    if (!node)
        return NULL;
    node->height = 1;
    node->left = node->next = NULL;
    node->col = col;
    node->value = 0.0;
    return node;
}

/* *grew tells the caller that the subtree's height changed, so that it
 * recomputes its own and rebalances. */
static AG_MAT_NODE* tree_insert(AG_MAT_NODE** root, int col, AG_MATRIX* M, int* inserted, int* grew)
{
    AG_MAT_NODE* r = *root;
    if (!r) {
        *root = new_node(M, col);
        *inserted = *grew = *root != NULL;
        return *root;
    }
    if (r->col == col) {
        *inserted = 0;
        *grew = 0;
        return r;
    }
    AG_MAT_NODE* found = tree_insert(col < r->col ? &r->left : &r->next, col, M, inserted, grew);
    if (*grew) {
        int before = r->height;
        *grew = ag_mat_node_height(r) != before;
        if (*grew)
            ag_mat_node_rebalance(root);
    }
    return found;
}

AG_MAT_NODE* ag_mat_row_insert(AG_MAT_NODE** row, int col, AG_MATRIX* M, int* inserted)
{
    int dummy;
    if (!inserted)
        inserted = &dummy;
    if (M->type != AG_MAT_LIST) {
        int grew;
        return tree_insert(row, col, M, inserted, &grew);
    }
    AG_MAT_NODE** at = row;
    while (*at && (*at)->col < col)
        at = &(*at)->next;
    if (*at && (*at)->col == col) {
        *inserted = 0;
        return *at;
    }
    AG_MAT_NODE* node = new_node(M, col);
    if (!node) {
        *inserted = 0;
        return NULL;
    }
    node->next = *at;
    *at = node;
    *inserted = 1;
    return node;
}

static void flatten(AG_MAT_NODE* t, AG_MAT_NODE*** tail)
{
    if (!t)
        return;
    AG_MAT_NODE* right = t->next;
    flatten(t->left, tail);
    t->left = NULL;
    **tail = t;
    *tail = &t->next;
    flatten(right, tail);
}

void ag_mat_tree_to_list(AG_MAT_NODE** root, AG_MAT_NODE** last)
{
    AG_MAT_NODE** tail = root;
    flatten(*root, &tail);
    *tail = NULL;
    if (last) {
        AG_MAT_NODE* q = *root;
        while (q && q->next)
            q = q->next;
        *last = q;
    }
}

/* Builds a balanced tree from the next c nodes of the list at *cursor. */
static AG_MAT_NODE* build(AG_MAT_NODE** cursor, int c)
{
    if (c <= 0)
        return NULL;
    AG_MAT_NODE* left = build(cursor, c / 2);
    AG_MAT_NODE* root = *cursor;
    *cursor = root->next;
    root->left = left;
    root->next = build(cursor, c - c / 2 - 1);
    /* The height is stored in the node; the answer repeats it. */
    (void)ag_mat_node_height(root);
    return root;
}

void ag_mat_list_to_tree(AG_MAT_NODE** row, int count)
{
    if (count <= 0) {
        count = 0;
        for (AG_MAT_NODE* q = *row; q; q = q->next)
            ++count;
    }
    AG_MAT_NODE* cursor = *row;
    *row = build(&cursor, count);
}

AG_MAT_NODE* ag_mat_find(int col, int row, AG_MATRIX* M)
{
    if (!M || row < 0 || row >= M->n || !M->rows)
        return NULL;
    if (M->type == AG_MAT_LIST)
        return ag_mat_list_find(M->rows[row].nodes, col);
    if (M->type == AG_MAT_TREE || (M->type == AG_MAT_BORDERED && row >= M->n / 2))
        return ag_mat_tree_find(M->rows[row].nodes, col);
    return NULL;
}
