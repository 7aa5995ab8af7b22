/* Node-grid navigation: walks along the four links of a surface's grid to
 * its ends, to a grid index, or over runs of shared knot pointers. */
#include "geometry/ag_surface_grid.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <stdlib.h>

/* Finds nodes of a surface's grid and counts along it by following links. The basic walks run to
   the end of a row or column, and the corner, index and knot functions build on such walks, with
   node0 and noden marking the domain's ends. Nodes belong to one knot when their u or v pointers
   are equal, so equal values in separate doubles are different knots. */
AG_SNODE* ag_snode_row_first(AG_SNODE* nd)
{
    while (nd && nd->uprev)
        nd = nd->uprev;
    return nd;
}

AG_SNODE* ag_snode_row_last(AG_SNODE* nd)
{
    while (nd && nd->unext)
        nd = nd->unext;
    return nd;
}

AG_SNODE* ag_snode_col_first(AG_SNODE* nd)
{
    while (nd && nd->vprev)
        nd = nd->vprev;
    return nd;
}

AG_SNODE* ag_snode_col_last(AG_SNODE* nd)
{
    while (nd && nd->vnext)
        nd = nd->vnext;
    return nd;
}

AG_SNODE* ag_srf_first_node(const AG_SURFACE* srf)
{
    return srf ? ag_snode_col_first(ag_snode_row_first(srf->node0)) : NULL;
}

AG_SNODE* ag_srf_last_node(const AG_SURFACE* srf)
{
    return srf ? ag_snode_col_last(ag_snode_row_last(srf->noden)) : NULL;
}

/* Takes the larger magnitude of the first and last knot, but at least AG_PARAM_TOL: ends of -5 and
   2 give 5. */
static double knot_scale(const AG_SURFACE* srf, int along_u)
{
    AG_SNODE *a = ag_srf_first_node(srf), *b = ag_srf_last_node(srf);
    if (!a || !b)
        return 0.0;
    const double *x = along_u ? a->u : a->v, *y = along_u ? b->u : b->v;
    if (!x || !y)
        return 0.0;
    return fmax(fmax(fabs(*x), fabs(*y)), AG_PARAM_TOL);
}

double ag_srf_knot_scale_u(const AG_SURFACE* srf) { return knot_scale(srf, 1); }
double ag_srf_knot_scale_v(const AG_SURFACE* srf) { return knot_scale(srf, 0); }

/* array stands for node0's knot, not the start of the buffer: with degree 3 the first write goes
   to array[-2], so the caller needs degree - 1 doubles in front of it. */
int ag_srf_knots_get(const AG_SURFACE* srf, double* array, int dir)
{
    AG_SNODE* nd = ag_srf_first_node(srf);
    if (!nd || !array)
        return -1;
    int p = dir ? srf->mv : srf->mu;
    for (int i = 1 - p; nd; ++i, nd = dir ? nd->vnext : nd->unext)
        array[i] = dir ? *nd->v : *nd->u;
    return 0;
}

/* v is only a flag: non-null counts along v, null along u. The whole run is counted, wherever in
   it nd stands. */
int ag_snode_knot_mult(const AG_SNODE* nd, const void* v)
{
    if (!nd)
        return 0;
    const double* k = v ? nd->v : nd->u;
    if (!k)
        return 0;
    while (v ? nd->vprev && nd->vprev->v == k : nd->uprev && nd->uprev->u == k)
        nd = v ? nd->vprev : nd->uprev;
    int m = 0;
    for (; nd && (v ? nd->v : nd->u) == k; nd = v ? nd->vnext : nd->unext)
        ++m;
    return m;
}

/* Answers the last node of the next knot's run, or NULL if that knot is noden's: over knots a a b
   b c c with noden on c, either a leads to the second b, and b to NULL. */
AG_SNODE* ag_snode_next_knot(const AG_SURFACE* srf, AG_SNODE* nd, int u)
{
    if (!srf || !nd || !srf->noden)
        return NULL;
    const double* k = u ? nd->u : nd->v;
    while (u ? nd->unext && nd->unext->u == k : nd->vnext && nd->vnext->v == k)
        nd = u ? nd->unext : nd->vnext;
    AG_SNODE* q = u ? nd->unext : nd->vnext;
    if (!q || (u ? q->u == srf->noden->u : q->v == srf->noden->v))
        return NULL;
    k = u ? q->u : q->v;
    while (u ? q->unext && q->unext->u == k : q->vnext && q->vnext->v == k)
        q = u ? q->unext : q->vnext;
    return q;
}

/* Counts the nodes passed in crossing k runs. A start inside a run counts the rest of it: from the
   second of three equal knots, followed by a single one, k = 2 gives base + 3. */
static int skip_knots(const AG_SNODE* nd, int k, int base, int along_u)
{
    if (!nd)
        return 0;
    int steps = 0;
    for (int i = 0; i < k && nd; ++i) {
        const double* t = along_u ? nd->u : nd->v;
        while (nd && (along_u ? nd->u : nd->v) == t) {
            nd = along_u ? nd->unext : nd->vnext;
            ++steps;
        }
    }
    return base + steps;
}

int ag_snode_skip_knots_u(const AG_SNODE* nd, int k, int base) { return skip_knots(nd, k, base, 1); }
int ag_snode_skip_knots_v(const AG_SNODE* nd, int k, int base) { return skip_knots(nd, k, base, 0); }

/* From nd along u (v) to the node whose knot pointer is k. */
static AG_SNODE* walk_to_knot(AG_SNODE* nd, const double* k, int along_u, int forward)
{
    while (nd && (along_u ? nd->u : nd->v) != k)
        nd = along_u ? (forward ? nd->unext : nd->uprev) : (forward ? nd->vnext : nd->vprev);
    return nd;
}

AG_SNODE* ag_srf_grid_node(const AG_SURFACE* srf, int col, int row)
{
    if (!srf || !srf->node0 || !srf->noden)
        return NULL;
    /* Starts at the end that spares the longer walk: column 2, row 0 on 10 by 3 spans starts at
       noden. Either start suits the knot walks below, since one already on the wanted knot stops
       at once. */
    int from_end = (col > 1 && (row > 1 || srf->nu >= srf->nv)) || (col <= 1 && row > 1 && srf->nu < srf->nv);
    AG_SNODE* nd = from_end ? srf->noden : srf->node0;
    switch (col) {
    case 0:
        nd = ag_snode_row_first(nd);
        break;
    case 1:
        nd = walk_to_knot(nd, srf->node0->u, 1, 0);
        break;
    case 2:
        nd = walk_to_knot(nd, srf->noden->u, 1, 1);
        break;
    default:
        nd = ag_snode_row_last(nd);
    }
    switch (row) {
    case 0:
        return ag_snode_col_first(nd);
    case 1:
        return walk_to_knot(nd, srf->node0->v, 0, 0);
    case 2:
        return walk_to_knot(nd, srf->noden->v, 0, 1);
    default:
        return ag_snode_col_last(nd);
    }
}

AG_SNODE* ag_srf_node_at(const AG_SURFACE* srf, int i, int j)
{
    if (!srf || i <= -srf->mu || i >= srf->nu + srf->mu || j <= -srf->mv || j >= srf->nv + srf->mv)
        return NULL;
    int ni = srf->nu, nj = srf->nv;
    if (abs(ni - i) + abs(nj - j) < abs(i) + abs(j))
        return ag_snode_step_v(ag_snode_step_u(srf->noden, i - ni), j - nj);
    return ag_snode_step_v(ag_snode_step_u(srf->node0, i), j);
}

int ag_snode_index(const AG_SURFACE* srf, const AG_SNODE* nd, int* i, int* j)
{
    if (!srf || !nd)
        return -1;
    /* A row's last node has index nu + mu - 1, so the nodes after nd fix its own: with nu 4 and mu
       3, two nodes after it mean 4. */
    int su = 0, sv = 0;
    for (const AG_SNODE* q = nd; q->unext; q = q->unext)
        ++su;
    for (const AG_SNODE* q = nd; q->vnext; q = q->vnext)
        ++sv;
    *i = srf->nu + srf->mu - 1 - su;
    *j = srf->nv + srf->mv - 1 - sv;
    return 0;
}

AG_SNODE* ag_srf_last_cv_node(const AG_SURFACE* srf)
{
    return srf ? ag_snode_step_v(ag_snode_step_u(srf->noden, srf->mu - 1), srf->mv - 1) : NULL;
}

int ag_srf_sub_cv_count(const double* a, const double* b, AG_SURFACE* srf)
{
    if (srf->nu <= 1 && srf->nv <= 1)
        return (srf->mv + srf->nv) * (srf->mu + srf->nu);
    /* The span search leaves its result in srf->node, which stays on b's span at return. */
    srf->node = srf->node0;
    /* A corner beyond the domain is counted in the end span where the walk
     * stops (a loop's box may stand a little outside): whole spans either
     * way. */
    (void)ag_srf_find_span(a[0], a[1], srf);
    AG_SNODE* A = srf->node;
    (void)ag_srf_find_span(b[0], b[1], srf);
    AG_SNODE* B = srf->node;
    /* Nodes up to the end knot of B's span add one each, repeated knots included. Degree 3 both
       ways with e = 3 and f = 1 gives 4 * 6 = 24 points. */
    int e = 1, f = 1;
    for (AG_SNODE* q = A->unext; q && q->u != B->unext->u; q = q->unext)
        ++e;
    for (AG_SNODE* q = A->vnext; q && q->v != B->vnext->v; q = q->vnext)
        ++f;
    return (srf->mv + f) * (srf->mu + e);
}
