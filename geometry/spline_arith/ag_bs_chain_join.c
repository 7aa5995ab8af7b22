/* Joining a ring of splines into as few splines as their ends allow: all
 * made of one degree and rationality, each started where the one before
 * ends, and neighbours whose end and start points meet merged into one. */
#include "geometry/ag_spline.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

/* End and start points closer than this are one point. */
#define JOIN_DIST 1e-6

static AG_SPLINE* ring_next(AG_SPLINE* first, AG_SPLINE* q) { return q->next == first ? NULL : q->next; }

AG_SPLINE* ag_bs_chain_join(AG_SPLINE* first)
{
    if (!first)
        return NULL;
    int degree = 0, rat = 0;
    for (AG_SPLINE* q = first; q; q = ring_next(first, q)) {
        if (q->degree > degree)
            degree = q->degree;
        rat |= q->rat != 0;
    }
    for (AG_SPLINE* q = first; q; q = ring_next(first, q)) {
        if (ag_bs_raise_degree_to(q, degree) != 0)
            return NULL;
        if (rat && !q->rat && ag_bs_make_rational(q) != 1)
            return NULL;
    }
    for (AG_SPLINE* a = first; a && a->next && a->next != first;) {
        AG_SPLINE* b = a->next;
        ag_bs_set_start_param(ag_knot(a->noden), b);
        double pa[AG_MAX_DIM], pb[AG_MAX_DIM];
        if (a->dim <= AG_MAX_DIM && ag_bs_end_pt(a, 1, pa) >= 0 && ag_bs_end_pt(b, 0, pb) >= 0 &&
            ag_v_dist(pa, pb, a->dim) <= JOIN_DIST) {
            if (!ag_bs_join(a, &b))
                return NULL; /* heard in the join */
        } else {
            a = b;
        }
    }
    return first;
}
