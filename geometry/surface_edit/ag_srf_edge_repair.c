/* Repairs of nearly degenerate boundaries: snapping neighbouring edge
 * control points together, and collapsing an edge whose points all lie
 * close in a chain to their mean. Both end by recomputing the pole and
 * form flags, which read the repaired net. */
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

static double dist2(const double* a, const double* b, int dim)
{
    double s = 0.0;
    for (int k = 0; k < dim; ++k)
        s += (a[k] - b[k]) * (a[k] - b[k]);
    return s;
}

static AG_SNODE* next_of(AG_SNODE* nd, int dir)
{
    switch (dir) {
    case 0:
        return nd->unext;
    case 1:
        return nd->vnext;
    case 2:
        return nd->uprev;
    default:
        return nd->vprev;
    }
}

/* Copies each point over its successor along dir when they lie within tol;
 * the number of copies. */
static int snap_walk(AG_SNODE* nd, int dir, double tol, int dim, int c)
{
    int moved = 0;
    for (AG_SNODE* nx = next_of(nd, dir); nx && nx->Pw; nd = nx, nx = next_of(nx, dir))
        if (sqrt(dist2(nd->Pw, nx->Pw, dim)) <= tol) {
            memcpy(nx->Pw, nd->Pw, sizeof(double) * (size_t)c);
            ++moved;
        }
    return moved;
}

void ag_srf_snap_edges(AG_SURFACE* srf, double tol)
{
    if (!srf || !srf->node0 || !srf->noden)
        return;
    AG_SNODE* top_right = srf->noden;
    while (top_right->unext)
        top_right = top_right->unext;
    while (top_right->vnext)
        top_right = top_right->vnext;
    int dim = srf->dim, c = ag_srf_cv_size(srf);
    int moved = snap_walk(srf->node0, 0, tol, dim, c);
    moved += snap_walk(srf->node0, 1, tol, dim, c);
    moved += snap_walk(top_right, 2, tol, dim, c);
    moved += snap_walk(top_right, 3, tol, dim, c);
    if (moved) {
        /* Both flag setters always answer 0. */
        (void)ag_srf_set_poles(srf);
        (void)ag_srf_set_forms(srf);
        ag_srf_box_invalidate(srf);
    }
}

/* Replaces the edge's points by their mean when every neighbouring pair
 * lies within tol; 1 when it did. Weights are left as they are. */
static int collapse_walk(AG_SNODE* first, int along_u, double tol, int dim)
{
    double mean[AG_MAX_DIM] = {0};
    int n = 1;
    AG_SNODE* nd = first;
    for (AG_SNODE* nx = along_u ? nd->unext : nd->vnext; nx; nd = nx, nx = along_u ? nx->unext : nx->vnext, ++n)
        if (dist2(nd->Pw, nx->Pw, dim) > tol * tol)
            return 0;
    for (nd = first; nd; nd = along_u ? nd->unext : nd->vnext)
        for (int k = 0; k < dim; ++k)
            mean[k] += nd->Pw[k] / n;
    for (nd = first; nd; nd = along_u ? nd->unext : nd->vnext)
        memcpy(nd->Pw, mean, sizeof(double) * (size_t)dim);
    return 1;
}

int ag_srf_collapse_edges(AG_SURFACE* srf, double tol)
{
    if (!srf || !srf->node0 || srf->dim > AG_MAX_DIM)
        return 0;
    AG_SNODE* row_end = srf->node0;
    while (row_end->unext)
        row_end = row_end->unext;
    AG_SNODE* col_end = srf->node0;
    while (col_end->vnext)
        col_end = col_end->vnext;
    /* Edges 0, 3, 1, 2: a corner collapsed by one is seen so by the next. */
    struct {
        AG_SNODE* first;
        int along_u, code;
    } edges[] = {{srf->node0, 1, 1}, {srf->node0, 0, 4}, {row_end, 0, 2}, {col_end, 1, 3}};
    int result = 0;
    for (int e = 0; e < 4; ++e)
        if (collapse_walk(edges[e].first, edges[e].along_u, tol, srf->dim))
            result = edges[e].code;
    if (result) {
        ag_srf_box_invalidate(srf);
        /* Both flag setters always answer 0. */
        (void)ag_srf_set_forms(srf);
        (void)ag_srf_set_poles(srf);
    }
    return result;
}
