/* Walking a spline's spans of nonzero length: the steps parameter
 * iterations take from one span to the next. */
#include "geometry/ag_spline.h"

static double knot_of(const AG_CNODE* q) { return *q->t; }

AG_CNODE* ag_bs_next_span(const AG_SPLINE* bs, AG_CNODE* q)
{
    for (q = q->next; q != bs->noden; q = q->next)
        if (knot_of(q->next) > knot_of(q))
            return q;
    return NULL;
}

AG_CNODE* ag_bs_prev_span(const AG_SPLINE* bs, AG_CNODE* q)
{
    while (q != bs->node0) {
        q = q->prev;
        if (knot_of(q->next) > knot_of(q))
            return q;
    }
    return NULL;
}

AG_CNODE* ag_bs_first_span(const AG_SPLINE* bs)
{
    AG_CNODE* q = bs->node0;
    return knot_of(q->next) > knot_of(q) ? q : ag_bs_next_span(bs, q);
}

AG_CNODE* ag_bs_last_span(const AG_SPLINE* bs) { return ag_bs_prev_span(bs, bs->noden); }
