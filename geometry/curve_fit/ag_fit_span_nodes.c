/* A chain of rational span control points grown in order and made into
 * one spline: spans meet at shared end points with one knot value per
 * span, repeated to the degree. */
#include "geometry/curve_fit/ag_fit_span_nodes.h"

#include <string.h>

#include "geometry/ag_conic_arcs.h"

static void grow(AG_FIT_NODES* b)
{
    if (b->n < b->cap || b->failed)
        return;
    int cap = b->cap ? 2 * b->cap : 16;
    AG_FIT_NODE* nodes = ag_alloc(sizeof *nodes * (size_t)cap);
    if (!nodes) {
        b->failed = 1;
        return;
    }
    if (b->nodes) {
        memcpy(nodes, b->nodes, sizeof *nodes * (size_t)b->n);
        ag_dealloc((void**)&b->nodes, sizeof *b->nodes * (size_t)b->cap);
    }
    b->nodes = nodes;
    b->cap = cap;
}

void ag_fit_nodes_start(AG_FIT_NODES* b, int dim, const double* P0, double t0)
{
    memset(b, 0, sizeof *b);
    b->dim = dim;
    ag_fit_nodes_add(b, P0, 1.0, t0, 1);
}

void ag_fit_nodes_add(AG_FIT_NODES* b, const double* P, double w, double t, int new_knot)
{
    grow(b);
    if (b->failed)
        return;
    AG_FIT_NODE* q = &b->nodes[b->n++];
    memset(q->P, 0, sizeof q->P);
    ag_v_copy(P, q->P, b->dim);
    q->w = w;
    q->t = t;
    q->new_knot = new_knot;
}

void ag_fit_nodes_add_cubic(AG_FIT_NODES* b, const double* C1, double w1, const double* C2, double w2, const double* P1,
                            double t1)
{
    ag_fit_nodes_add(b, C1, w1, t1, 1);
    ag_fit_nodes_add(b, C2, w2, t1, 0);
    ag_fit_nodes_add(b, P1, 1.0, t1, 0);
}

AG_SPLINE* ag_fit_nodes_spline(const AG_FIT_NODES* b, int degree)
{
    if (b->failed || b->n <= degree)
        return NULL;
    AG_SPLINE* bs = ag_bs_alloc(b->dim, NULL, NULL, 0, degree, b->n - degree, 1, 0);
    if (!bs)
        return NULL;
    ag_bs_build_start(bs, b->nodes[0].t, b->nodes[0].P, 1.0);
    for (int i = 1; i < b->n; ++i)
        ag_bs_build_next(bs, b->nodes[i].new_knot ? &b->nodes[i].t : NULL, b->nodes[i].P, b->nodes[i].w);
    bs->node = bs->node0;
    /* A knot that could not be allocated leaves its nodes without one: no
     * spline rather than one that cannot be evaluated. */
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        if (!q->t) {
            ag_bs_free((void**)&bs);
            return NULL;
        }
    return bs;
}

void ag_fit_nodes_free(AG_FIT_NODES* b)
{
    if (b->nodes)
        ag_dealloc((void**)&b->nodes, sizeof *b->nodes * (size_t)b->cap);
    b->n = b->cap = 0;
}
