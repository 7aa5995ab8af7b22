/* The curve record: making, appending, copying, counting and freeing the
 * ring of splines, its form and domain, and locating the spline that holds
 * a parameter. */
#include <string.h>

#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

void* ag_crv_create(void)
{
    AG_CURVE* crv = ag_alloc(sizeof *crv);
    if (!crv)
        return NULL;
    memset(crv, 0, sizeof *crv);
    crv->type = AG_CURVE_ID;
    crv->form = -2;
    return crv;
}

AG_CURVE* ag_crv_new(int dim)
{
    AG_CURVE* crv = ag_create(AG_CURVE_ID);
    if (crv)
        crv->dim = dim;
    return crv;
}

static AG_SPLINE* last_bs(const AG_CURVE* crv) { return crv->bs0 ? crv->bs0->prev : NULL; }

void ag_bs_ring_splice(AG_SPLINE* a, AG_SPLINE* b)
{
    if (!a || !b)
        return;
    AG_SPLINE *a_last = a->prev, *b_last = b->prev;
    a_last->next = b;
    b->prev = a_last;
    b_last->next = a;
    a->prev = b_last;
}

void ag_crv_append_bs(AG_CURVE* crv, AG_SPLINE* bs)
{
    if (!crv || !bs)
        return;
    if (!bs->next || !bs->prev) {
        if (bs->next)
            bs->next->prev = NULL;
        if (bs->prev)
            bs->prev->next = NULL;
        bs->next = bs->prev = bs;
    } else {
        bs->next->prev = bs;
        bs->prev->next = bs;
    }
    if (crv->bs0)
        ag_bs_ring_splice(crv->bs0, bs);
    else
        crv->bs0 = crv->bs = bs;
    ag_box_invalidate(crv);
    crv->form = -2;
    AG_SPLINE* q = bs;
    do {
        ++crv->nbs;
        if (q != crv->bs0)
            ag_bs_set_start_param(ag_knot(q->prev->noden), q);
        q = q->next;
    } while (q != crv->bs0);
}

AG_CURVE* ag_crv_from_bs(AG_SPLINE* bs)
{
    if (!bs)
        return NULL;
    AG_CURVE* crv = ag_crv_new(bs->dim);
    ag_crv_append_bs(crv, bs);
    return crv;
}

AG_SPLINE* ag_bs_ring_copy(AG_SPLINE* bs)
{
    if (!bs)
        return NULL;
    AG_SPLINE* first = ag_bs_copy(bs, NULL, NULL);
    for (AG_SPLINE* q = bs->next; first && q && q != bs; q = q->next)
        if (!ag_bs_copy(q, first, NULL)) {
            /* A short ring would pass for the whole: none at all. */
            first->prev->next = NULL;
            while (first) {
                AG_SPLINE* next = first->next;
                first->next = first->prev = NULL;
                ag_bs_release(&first);
                first = next;
            }
        }
    return first;
}

AG_CURVE* ag_crv_copy(AG_CURVE* src, AG_CURVE* target)
{
    if (!src)
        return NULL;
    int made = !target;
    if (!target)
        target = ag_crv_new(src->dim);
    if (!target)
        return NULL;
    target->dim = src->dim;
    target->form = src->form;
    target->nbs = src->nbs;
    target->bs0 = target->bs = ag_bs_ring_copy(src->bs0);
    if (src->bs0 && !target->bs0) {
        /* The splines could not be copied: no half copy claiming them. */
        target->nbs = 0;
        if (made)
            ag_crv_free((void**)&target);
        return NULL;
    }
    if (src->box && ag_box_is_set(src->box)) {
        if (!target->box)
            target->box = ag_box_new(src->dim);
        if (target->box)
            ag_box_copy(src->box, target->box, src->dim);
    }
    return target;
}

void* ag_crv_copy_m(void* ob)
{
    AG_CURVE* src = ob;
    if (!src || src->nbs <= 0 || src->dim <= 0 || !src->bs0)
        return NULL;
    return ag_crv_copy(src, NULL);
}

int ag_crv_free(void** pcrv)
{
    AG_CURVE* crv = pcrv ? *pcrv : NULL;
    if (!crv)
        return 0;
    ag_box_free(&crv->box, crv->dim);
    if (crv->bs0) {
        crv->bs0->prev->next = NULL;
        for (AG_SPLINE* q = crv->bs0; q;) {
            AG_SPLINE* next = q->next;
            q->next = q->prev = NULL;
            ag_free(&q);
            q = next;
        }
    }
    ag_dealloc(pcrv, sizeof(AG_CURVE));
    return 0;
}

int ag_crv_count_bs(const AG_CURVE* crv)
{
    if (!crv || !crv->bs0)
        return 0;
    int n = 0;
    const AG_SPLINE* q = crv->bs0;
    do {
        ++n;
        q = q->next;
    } while (q && q != crv->bs0);
    return n;
}

int ag_crv_get_domain(const AG_CURVE* crv, double* out)
{
    if (!crv || !crv->bs0 || !out)
        return -1;
    out[0] = ag_knot(crv->bs0->node0);
    out[1] = ag_knot(crv->bs0->prev->noden);
    return 0;
}

int ag_crv_snap_param(const AG_CURVE* crv, double* t)
{
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0)
        return -2;
    if (*t < d[0] + AG_PARAM_TOL) {
        *t = d[0];
        return -1;
    }
    if (*t > d[1] - AG_PARAM_TOL) {
        *t = d[1];
        return 1;
    }
    return 0;
}

int ag_crv_end_pt(AG_CURVE* crv, int end, double* P)
{
    if (!crv || !crv->bs0 || !P)
        return -1;
    AG_SPLINE* bs = end ? last_bs(crv) : crv->bs0;
    double t = end ? ag_knot(bs->noden) : ag_knot(bs->node0);
    return ag_eval(t, bs, end ? -1 : 1, 0, &P) < 0 ? -1 : 0;
}

/* The end of `from` and the start of `to`; nonzero (heard once) when either
 * cannot be evaluated, so no form is judged from points never written. */
static int ends_unreadable(AG_SPLINE* from, AG_SPLINE* to, double* end, double* start)
{
    if (ag_bs_end_pt(from, 1, end) == 0 && ag_bs_end_pt(to, 0, start) == 0)
        return 0;
    ag_call_error_fn(AG_CRV_JOIN_ERR, 3, 0, 0, NULL);
    return 1;
}

/* The form: a single spline has its own; several are -1 when a neighbour
 * pair has a gap in position or parameter, else closed when the last end
 * meets the first start. */
int ag_crv_form(AG_CURVE* crv)
{
    if (!crv || !crv->bs0)
        return -2;
    if (crv->form != -2)
        return crv->form;
    if (crv->nbs == 1) {
        int f = ag_bs_form(crv->bs0);
        crv->form = f < 0 ? 0 : f;
        return crv->form;
    }
    int dim = crv->dim;
    double a[AG_MAX_DIM], b[AG_MAX_DIM];
    if (dim > AG_MAX_DIM)
        return crv->form = -1;
    double domain[2];
    if (ag_crv_get_domain(crv, domain) != 0)
        return -2;
    double span = fabs(domain[1] - domain[0]);
    double ptol = AG_PARAM_TOL * (span > 1.0 ? span : 1.0);
    AG_SPLINE* q = crv->bs0;
    for (int i = 1; i < crv->nbs; ++i, q = q->next) {
        if (ends_unreadable(q, q->next, a, b))
            return -2;
        if (ag_v_dist2(a, b, dim) > ag_tol.dist2 || fabs(ag_knot(q->noden) - ag_knot(q->next->node0)) > ptol)
            return crv->form = -1;
    }
    if (ends_unreadable(q, crv->bs0, a, b))
        return -2;
    crv->form = ag_v_dist2(a, b, dim) <= ag_tol.dist2 ? 1 : 0;
    return crv->form;
}

static int domain_of(const AG_SPLINE* bs, double* a, double* b)
{
    *a = ag_knot(bs->node0);
    *b = ag_knot(bs->noden);
    return 0;
}

/* The spline whose domain holds t, searched from the cursor; a closed
 * curve wraps t into its domain first. Null when t is outside. */
AG_SPLINE* ag_crv_locate_bs(AG_CURVE* crv, double* t)
{
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0)
        return NULL;
    if (crv->form > 0)
        ag_param_wrap(d[0], d[1], t);
    if (*t < d[0] || *t > d[1])
        return NULL;
    AG_SPLINE* q = crv->bs && crv->bs != crv->bs0 ? crv->bs : crv->bs0;
    double a, b;
    for (int i = 0; i <= crv->nbs; ++i) {
        domain_of(q, &a, &b);
        if (*t < a && q != crv->bs0)
            q = q->prev;
        else if (*t > b && q->next != crv->bs0)
            q = q->next;
        else
            break;
    }
    crv->bs = q;
    return q;
}

int ag_crv_domain(void* ob, double* out)
{
    AG_CURVE* crv = ob;
    if (!crv || crv->nbs <= 0 || !crv->bs0 || !out)
        return -1;
    if (ag_crv_form(crv) < 0)
        return -1;
    return ag_crv_get_domain(crv, out);
}

/* ---- Curve lists of splines as children --------------------------------------------- */

void* ag_crv_child(void* ob, int i)
{
    AG_CURVE* crv = ob;
    AG_SPLINE* q = crv ? crv->bs0 : NULL;
    for (; q && i > 0; --i)
        q = q->next;
    for (; q && i < 0; ++i)
        q = q->prev;
    return q;
}

int ag_crv_count(void* ob) { return ob ? ((AG_CURVE*)ob)->nbs : 0; }

int ag_crv_dim(void* ob) { return ob ? ((AG_CURVE*)ob)->dim : 0; }
