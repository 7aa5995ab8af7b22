/* The cell grid over a surface's spans: columns of u spans, rows of v
 * spans, spans without length left out, so that rows line up across
 * columns and each cell knows its four neighbours. */
#include "geometry/ag_kernel.h"
#include "geometry/ag_srf_cell.h"

/* The span starting at nd has length along u (along_u) or v. */
static int has_length(const AG_SNODE* nd, int along_u)
{
    /* With knots 0, 0, 1 the first node is skipped, since its successor is no larger, and the
       second starts the span from 0 to 1. */
    const AG_SNODE* nx = along_u ? nd->unext : nd->vnext;
    return nx && (along_u ? *nx->u > *nd->u : *nx->v > *nd->v);
}

/* Returns the cell with the lowest u and v, from which the rest is reached through next_u and
   next_v. The caller owns the grid and releases it with mode 0. */
AG_SRF_CELL* ag_srf_cell_grid(AG_SURFACE* srf)
{
    if (!srf || !srf->node0 || !srf->noden || !(*srf->noden->u > *srf->node0->u))
        return NULL;
    AG_SRF_CELL *first = NULL, *prev_column = NULL;
    for (AG_SNODE* cu = srf->node0; cu && *cu->u < *srf->noden->u; cu = cu->unext) {
        if (!has_length(cu, 1))
            continue;
        AG_SRF_CELL *below = NULL, *left = prev_column, *column = NULL;
        for (AG_SNODE* cv = cu; cv && *cv->v < *srf->noden->v; cv = cv->vnext) {
            if (!has_length(cv, 0))
                continue;
            AG_SRF_CELL* cell = ag_alloc(sizeof(AG_SRF_CELL));
            if (!cell) {
                /* Each finished cell is already linked to its neighbours, so the half-built grid
                   can be freed from its first cell. */
                ag_srf_cell_grid_free(0, &first);
                return NULL;
            }
            *cell = (AG_SRF_CELL){0};
            cell->node = cv;
            cell->prev_v = below;
            if (below)
                below->next_v = cell;
            cell->prev_u = left;
            /* The left column is climbed one cell per row; as both columns skip the same empty v
               spans, left is the neighbour in the same row. */
            if (left) {
                left->next_u = cell;
                left = left->next_v;
            }
            if (!column)
                column = cell;
            if (!first)
                first = cell;
            below = cell;
        }
        prev_column = column;
    }
    return first;
}

/* Frees the loops a cell made and forgets the shared ones. */
static void cell_loops_clear(AG_SRF_CELL* cell)
{
    /* Only loops marked with own 1 are freed; the others are just forgotten, which avoids freeing
       a shared loop twice. */
    for (int i = 0; i < 4; ++i) {
        if (cell->own[i] == 1)
            ag_ccxd_ring_free(&cell->xings[i]);
        cell->xings[i] = NULL;
        cell->own[i] = 0;
    }
}

static void cell_patches_free(AG_SRF_CELL* cell)
{
    if (cell->patch)
        ag_free(&cell->patch);
    if (cell->patch2)
        ag_free(&cell->patch2);
}

/* Mode 0 frees everything including the cells, mode 1 only the loops and mode 2 only the patches.
   In modes 1 and 2 the grid stays usable. */
void ag_srf_cell_grid_free(int mode, AG_SRF_CELL** first)
{
    if (!first || !*first)
        return;
    AG_SRF_CELL* column = *first;
    while (column) {
        /* Read before the column's first cell is freed. */
        AG_SRF_CELL* next_column = column->next_u;
        for (AG_SRF_CELL* cell = column; cell;) {
            AG_SRF_CELL* up = cell->next_v;
            if (mode != 2)
                cell_loops_clear(cell);
            if (mode != 1)
                cell_patches_free(cell);
            if (mode == 0)
                ag_dealloc((void**)&cell, sizeof(AG_SRF_CELL));
            cell = up;
        }
        column = next_column;
    }
    if (mode == 0)
        *first = NULL;
}

/* Walks from whichever cell is given. A value on a boundary belongs to the cell that starts there:
   with columns starting at 0, 1 and 2, u = 1 finds the second. Values beyond the grid end in its
   outermost cell. */
AG_SRF_CELL* ag_cell_find(AG_SRF_CELL* cell, const AG_SNODE* node)
{
    if (!cell || !node)
        return NULL;
    const double u = *node->u, v = *node->v;
    while (cell->next_u && *cell->next_u->node->u <= u)
        cell = cell->next_u;
    while (cell->prev_u && *cell->node->u > u)
        cell = cell->prev_u;
    while (cell->next_v && *cell->next_v->node->v <= v)
        cell = cell->next_v;
    while (cell->prev_v && *cell->node->v > v)
        cell = cell->prev_v;
    return cell;
}
