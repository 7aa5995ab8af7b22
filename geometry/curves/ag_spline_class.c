/* The spline's geometric and parametric class methods that the generic
 * operations reach: its box, dimension, spans, breakpoints and split. */
#include "geometry/curves/ag_spline_internal.h"

/* With positive weights the control polygon bounds the curve, so its box
 * bounds the spline; other weights need the segment subdivided. Power
 * forms have no box. */
AG_BOX* ag_bs_box(void* ob)
{
    AG_SPLINE* bs = ob;
    if (!bs || bs->dim < 1 || !bs->node0)
        return NULL;
    if (!bs->box)
        bs->box = ag_box_new_empty(bs->dim);
    if (!bs->box)
        return NULL;
    if (ag_box_is_set(bs->box))
        return bs->box;
    /* Power coefficients are no points: their hull bounds nothing. */
    if (bs->ctype == AG_POWER || bs->ctype == AG_POWER01 || bs->ctype == AG_POWER_STD)
        return NULL;
    int dim = bs->dim;
    if (ag_bs_has_evaluator(bs))
        return ag_bs_exact_box(bs, 0, bs->box) == 0 ? bs->box : NULL;
    if (bs->rat == -1) {
        const AG_CNODE* q = bs->node0;
        while (q->next && q->Pw[dim] > 0.0)
            q = q->next;
        if (!(q->Pw[dim] > 0.0))
            return ag_bs_box_signed_weights(bs);
    }
    double local[AG_MAX_DIM];
    double* p = dim <= AG_MAX_DIM ? local : ag_alloc_dbl(dim);
    if (!p)
        return NULL;
    int first = 1;
    for (AG_CNODE* q = bs->node0; q; q = q->next) {
        if (bs->rat == -1 && q->Pw[dim] != 0.0)
            ag_v_scale(1.0 / q->Pw[dim], q->Pw, p, dim);
        else
            ag_v_copy(q->Pw, p, dim);
        ag_box_add_pt(first ? NULL : bs->box, p, bs->box, dim);
        first = 0;
    }
    if (p != local)
        ag_free_dbl(&p, dim);
    return bs->box;
}

int ag_bs_box_invalidate(void* ob)
{
    AG_SPLINE* bs = ob;
    if (bs && bs->box && bs->box->min && bs->box->max) {
        bs->box->min[0] = 1.0;
        bs->box->max[0] = -1.0;
    }
    return 0;
}

int ag_bs_dim(void* ob) { return ob ? ((AG_SPLINE*)ob)->dim : 0; }

int ag_bs_n_spans(void* ob) { return ag_bs_n_distinct_spans(ob); }

int ag_bs_breaks(void* ob, double* out)
{
    AG_SPLINE* bs = ob;
    if (!bs || !bs->node0 || !out)
        return -1;
    int k = 0;
    out[k++] = ag_knot(bs->node0);
    for (AG_CNODE* q = bs->node0->next; q && q != bs->noden->next; q = q->next)
        if (q->t != q->prev->t)
            out[k++] = ag_knot(q);
    return k;
}

void* ag_bs_split_m(void* ob, double t) { return ag_bs_split(ob, t); }
