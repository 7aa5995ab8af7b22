/* Rectangular grids of points linked to their four neighbours, and the
 * point array record that holds one. */
#include "geometry/kernel/ag_internal.h"

/* The node keeps the pointer P itself, and ag_spoint_free later frees that array with the node.
   Links are set on both sides, so naming A as uprev and B as unext inserts the node between them.
   On NULL no neighbour has changed and P still belongs to the caller. */
AG_SPOINT* ag_spoint_new(AG_SPOINT* unext, AG_SPOINT* uprev, AG_SPOINT* vnext, AG_SPOINT* vprev, double* P)
{
    AG_SPOINT* sp = ag_alloc(sizeof *sp);
    if (!sp)
        return NULL;
    sp->unext = unext;
    sp->uprev = uprev;
    sp->vnext = vnext;
    sp->vprev = vprev;
    sp->P = P;
    if (unext)
        unext->uprev = sp;
    if (uprev)
        uprev->unext = sp;
    if (vnext)
        vnext->vprev = sp;
    if (vprev)
        vprev->vnext = sp;
    return sp;
}

/* Closes the gap in both directions first: freeing b in a-b-c leaves a and c linked to each other.
   dim has to be the length P was allocated with. */
void ag_spoint_free(AG_SPOINT** psp, int dim)
{
    if (!psp || !*psp)
        return;
    AG_SPOINT* sp = *psp;
    if (sp->unext)
        sp->unext->uprev = sp->uprev;
    if (sp->uprev)
        sp->uprev->unext = sp->unext;
    if (sp->vnext)
        sp->vnext->vprev = sp->vprev;
    if (sp->vprev)
        sp->vprev->vnext = sp->vnext;
    ag_free_dbl(&sp->P, dim);
    ag_dealloc((void**)psp, sizeof *sp);
}

/* Each freed node is relinked past, so from the lower-left corner the walk
 * snakes through the rows: along a row, up at its end, back along the
 * next. */
void ag_spoint_grid_free(AG_SPOINT** psp, int dim)
{
    if (!psp)
        return;
    AG_SPOINT* q = *psp;
    while (q) {
        /* Chosen before the free, while the links can still be read. In a 3 by 2 grid a b c / d e
           f the order is a b c f e d: at c the uprev link is already NULL, so vnext leads up to f. */
        AG_SPOINT* next = q->unext ? q->unext : q->uprev ? q->uprev : q->vnext;
        ag_spoint_free(&q, dim);
        q = next;
    }
    *psp = NULL;
}

AG_SPOINT* ag_spoint_grid_new(int nu, int nv, int dim)
{
    if (nu <= 0 || nv <= 0 || dim < 0)
        return NULL;
    AG_SPOINT* first = NULL;
    AG_SPOINT* below = NULL; /* first point of the row below */
    for (int j = 0; j < nv; ++j) {
        AG_SPOINT* left = NULL;
        AG_SPOINT* down = below;
        AG_SPOINT* row = NULL;
        for (int i = 0; i < nu; ++i) {
            double* P = dim > 0 ? ag_alloc_dbl(dim) : NULL;
            /* With dim 0 a NULL P is no failure, and the nodes simply carry no coordinates.
               Passing left and down is enough, since ag_spoint_new also sets their unext and
               vnext. */
            AG_SPOINT* sp = (P || dim == 0) ? ag_spoint_new(NULL, left, NULL, down, P) : NULL;
            if (!sp) {
                ag_free_dbl(&P, dim);
                ag_spoint_grid_free(&first, dim);
                return NULL;
            }
            ag_v_zero(P, dim);
            if (!first)
                first = sp;
            if (!row)
                row = sp;
            left = sp;
            /* Keeps down in the same column as the next point; in the first row it stays NULL. */
            down = down ? down->unext : NULL;
        }
        below = row;
    }
    return first;
}

/* A size of zero or less in either direction still gives a record, just without a grid. */
AG_SP_ARRAY* ag_spa_new(int nu, int nv, int dim)
{
    AG_SP_ARRAY* spa = ag_create(AG_SP_ARRAY_ID);
    if (!spa)
        return NULL;
    spa->dim = dim;
    spa->nu = nu;
    spa->nv = nv;
    if (nu > 0 && nv > 0) {
        spa->sp1 = ag_spoint_grid_new(nu, nv, dim);
        if (!spa->sp1) {
            ag_free(&spa);
            return NULL;
        }
        /* spn is the corner opposite sp1, nu - 1 steps along u and nv - 1 along v: for 3 by 2, two
           steps and then one. */
        AG_SPOINT* q = spa->sp1;
        for (int i = 1; i < nu; ++i)
            q = q->unext;
        for (int j = 1; j < nv; ++j)
            q = q->vnext;
        spa->spn = q;
    }
    return spa;
}
