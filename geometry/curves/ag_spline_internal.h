/* Helpers shared by the spline sources of the kernel. */
#ifndef QM_GEOMETRY_CURVES_AG_SPLINE_INTERNAL_H
#define QM_GEOMETRY_CURVES_AG_SPLINE_INTERNAL_H

#include <math.h>

#include "geometry/ag_spline.h"
#include "geometry/kernel/ag_internal.h"

/* The largest dimension a stream may give a spline or curve: it keeps one
 * control point read from a damaged stream small. */
#define AG_STREAM_MAX_DIM 64

/* Doubles in one control point: the coordinates, plus the weight. */
static inline int ag_bs_cv_size(const AG_SPLINE* bs) { return bs->dim + (bs->rat ? 1 : 0); }

/* Knot value of a node. */
static inline double ag_knot(const AG_CNODE* node) { return *node->t; }

/* Last node of the knot run that `q` belongs to, not past `stop` (null: the
 * end of the list). */
static inline AG_CNODE* ag_knot_run_last(AG_CNODE* q, const AG_CNODE* stop)
{
    while (q != stop && q->next && q->next->t == q->t)
        q = q->next;
    return q;
}

/* The node k steps along the list (negative: backwards), or null. */
static inline AG_CNODE* ag_cnode_step(AG_CNODE* node, int k)
{
    for (; node && k > 0; --k)
        node = node->next;
    for (; node && k < 0; ++k)
        node = node->prev;
    return node;
}

/* Links a self-linked spline into a ring between prev and next; with one
 * of them null it goes after prev or before next, with both it stays alone. */
void ag_bs_ring_insert(AG_SPLINE* bs, AG_SPLINE* next, AG_SPLINE* prev);

/* Frees the node list with its knots and control points. */
void ag_bs_free_nodes(AG_SPLINE* bs);

/* Swaps the node lists of a and b (knots, control points, span count,
 * degree, rationality, special type and closure), each keeping its own
 * header, attributes and ring: a spline edited on a copy takes the edit
 * whole. Both must have one dimension. */
void ag_bs_swap_nodes(AG_SPLINE* a, AG_SPLINE* b);

/* Marks the cached box stale and forgets the closure. */
void ag_bs_geometry_changed(AG_SPLINE* bs);

/* Makes the nodes from `from` to the end of the list (or, with dir -1, to the
 * start) share `from`'s knot double, freeing doubles no longer used. */
void ag_bs_share_knot_run(AG_CNODE* from, int dir);

/* The start moved to a (ends bit 1) and the end to b (bit 2), each as its
 * trim moves it: 1, 0 when there is nothing to do, or -1 when memory runs
 * out, with the spline as it was (both ends or neither). */
int ag_bs_reend(AG_SPLINE* bs, int ends, double a, double b);

/* De Boor evaluation of the span at `node` with the work arrays sized for the
 * request; the spline's node must already be chosen. */
int ag_bs_eval_span(double t, int n, AG_SPLINE* bs, double** values);

/* Box of a homogeneous spline with a weight that is not positive; null (and
 * the box marked empty) when the curve has a pole. */
AG_BOX* ag_bs_box_signed_weights(AG_SPLINE* bs);

/* Fresh control point arrays of n doubles for every node of bs (*count of
 * them), all made before any point is changed so that a refusal can leave
 * the spline as it was; null when memory runs out. The arrays not handed
 * to nodes are freed with ag_bs_fresh_points_free. */
double** ag_bs_fresh_points(const AG_SPLINE* bs, int n, int* count);
void ag_bs_fresh_points_free(double*** ppts, int count, int n);

#endif
