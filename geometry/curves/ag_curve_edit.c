/* Edits of a curve's ring: shifting and reversing parameters, joining,
 * splitting, extracting and removing a section. */
#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"
#include "geometry/ag_numeric.h"

#include <math.h>

void ag_crv_set_start_param(double t, AG_CURVE* crv)
{
    if (!crv || !crv->bs0)
        return;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        ag_bs_set_start_param(t, q);
        t = ag_knot(q->noden);
    }
}

void ag_crv_reverse(AG_CURVE* crv)
{
    if (!crv || !crv->bs0)
        return;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i) {
        AG_SPLINE* next = q->next;
        (void)ag_bs_reverse(q); /* fails only for a spline with no span, which a curve never holds */
        q->next = q->prev;
        q->prev = next;
        q = next;
    }
    crv->bs0 = crv->bs0->next; /* the former last spline */
    crv->bs = crv->bs0;
}

void ag_crv_reverse_params(AG_CURVE* crv)
{
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0)
        return;
    double shift = d[0] + d[1];
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        ag_attr_clear(&q->attributes);
        const double* prev = NULL;
        for (AG_CNODE* n = ag_bs_first_node(q); n; n = n->next) {
            if (n->t != prev)
                *n->t -= shift;
            prev = n->t;
        }
    }
}

void ag_crv_reverse_keep_domain(AG_CURVE* crv)
{
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0)
        return;
    ag_crv_reverse(crv);
    ag_crv_set_start_param(d[0], crv);
}

static void empty(AG_CURVE* crv)
{
    crv->bs0 = crv->bs = NULL;
    crv->nbs = 0;
}

AG_CURVE* ag_crv_join(AG_CURVE* a, AG_CURVE* b)
{
    if (!a)
        return b ? ag_crv_copy(b, NULL) : NULL;
    if (!b)
        return a;
    if (!a->bs0 && b->bs0) {
        a->bs0 = a->bs = b->bs0;
        if (b->box && ag_box_is_set(b->box)) {
            if (!a->box)
                a->box = ag_box_new(a->dim);
            ag_box_copy(b->box, a->box, a->dim);
        }
    } else if (a->bs0 && b->bs0) {
        if (ag_crv_form(a) != -1)
            ag_crv_set_start_param(ag_knot(a->bs0->prev->noden), b);
        if (a->box && b->box && ag_box_is_set(a->box) && ag_box_is_set(b->box))
            ag_box_union(a->box, b->box, a->box, a->dim);
        else
            ag_box_invalidate(a);
        ag_bs_ring_splice(a->bs0, b->bs0);
    }
    a->nbs += b->nbs;
    empty(b);
    a->form = -2;
    return a;
}

/* Cuts the ring so that `first` .. the spline before `second` become one
 * ring and `second` .. the former last another. */
static void cut_ring(AG_SPLINE* first, AG_SPLINE* second)
{
    AG_SPLINE *first_last = second->prev, *second_last = first->prev;
    first_last->next = first;
    first->prev = first_last;
    second_last->next = second;
    second->prev = second_last;
}

int ag_crv_split_at(AG_CURVE* crv, double t, AG_CURVE** out)
{
    *out = NULL;
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0)
        return 0;
    AG_SPLINE* P = ag_crv_locate_bs(crv, &t);
    if (!P) {
        if (fabs(t - d[1]) <= AG_PARAM_TOL)
            P = crv->bs0->prev;
        else if (fabs(t - d[0]) <= AG_PARAM_TOL)
            P = crv->bs0;
        else {
            ag_box_invalidate(crv);
            return 0;
        }
    }
    AG_SPLINE* last = crv->bs0->prev;
    /* The front's record is taken first: a refusal then leaves the curve
     * whole. */
    AG_CURVE* front = ag_crv_new(crv->dim);
    if (!front) {
        ag_call_error_fn(AG_CRV_SPLIT_ERR, 1, 904, 2, NULL);
        return AG_CRV_SPLIT_REFUSED;
    }
    const double start = ag_knot(P->node0);
    AG_SPLINE* piece;
    int refused = ag_bs_split_at(P, t, &piece) != 0;
    ag_box_invalidate(crv);
    AG_SPLINE* second;
    if (!piece) {
        /* Nothing before t in P, or the spline could not be cut there (its
         * cut has said so). */
        if (refused) {
            ag_free((void**)&front);
            return AG_CRV_SPLIT_REFUSED;
        }
        if (P == crv->bs0 || t > start + AG_PARAM_TOL) {
            ag_free((void**)&front);
            return 0;
        }
        second = P;
    } else if (piece == P) {
        if (P == last) {
            ag_free((void**)&front);
            *out = crv;
            return 0;
        }
        second = P->next;
    } else {
        second = P;
        if (P == crv->bs0)
            crv->bs0 = piece;
    }
    AG_SPLINE* first = crv->bs0;
    cut_ring(first, second);
    front->bs0 = front->bs = first;
    front->nbs = ag_crv_count_bs(front);
    crv->bs0 = crv->bs = second;
    crv->nbs = ag_crv_count_bs(crv);
    crv->form = -2;
    *out = front;
    return 0;
}

AG_CURVE* ag_crv_split(AG_CURVE* crv, double t)
{
    AG_CURVE* front = NULL;
    (void)ag_crv_split_at(crv, t, &front); /* a refusal leaves front null, which is this form's answer for it */
    return front;
}

/* Reports a cut that ag_crv_extract could not make; its answer is then null
 * rather than a longer stretch. */
static AG_CURVE* extract_refused(AG_CURVE** copy, AG_CURVE** other, int detail, int* err)
{
    ag_free(copy);
    ag_free(other);
    ag_call_error_fn(AG_CRV_EXTRACT_ERR, detail, 904, 2, err);
    return NULL;
}

/* A cut the split refused: it has been heard already, so only *err says it. */
static AG_CURVE* split_refused(AG_CURVE** copy, int* err)
{
    ag_free(copy);
    if (err)
        *err = AG_CRV_EXTRACT_ERR;
    return NULL;
}

AG_CURVE* ag_crv_extract(AG_CURVE* crv, double a, double b, int* err)
{
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0)
        return NULL;
    a = ag_clamp(a, d[0], d[1]);
    b = ag_clamp(b, d[0], d[1]);
    if (!(b > a))
        return NULL;
    AG_CURVE* copy = ag_crv_copy(crv, NULL);
    if (!copy)
        return extract_refused(&copy, NULL, 1, err);
    AG_CURVE* before = NULL;
    if (ag_crv_split_at(copy, a, &before) != 0)
        return split_refused(&copy, err);
    if (before == copy) {
        ag_free(&copy);
        return NULL;
    }
    ag_free(&before);
    AG_CURVE* mid = NULL;
    if (ag_crv_split_at(copy, b, &mid) != 0)
        return split_refused(&copy, err);
    AG_CURVE* out = copy;
    if (mid && mid != copy) {
        ag_free(&copy);
        out = mid;
    }
    /* A split lands on a knot within the parameter tolerance; a split that
     * was refused leaves the stretch longer than asked for. Nothing is
     * before a cut only when the stretch is shorter than that tolerance. */
    const double reach = 10.0 * AG_PARAM_TOL * fmax(1.0, fmax(fabs(a), fabs(b)));
    double e[2];
    if (ag_crv_get_domain(out, e) != 0)
        return extract_refused(&out, NULL, 2, err);
    if (fabs(e[0] - a) > reach || fabs(e[1] - b) > reach) {
        if (b - a <= reach) {
            ag_free(&out);
            return NULL;
        }
        return extract_refused(&out, NULL, 3, err);
    }
    return out;
}

AG_CURVE* ag_crv_remove_section(AG_CURVE* crv, double a, double b, int* err)
{
    if (err)
        *err = 0;
    if (!crv || !crv->bs0 || !(a < b))
        return NULL;
    AG_CURVE* after = ag_crv_copy(crv, NULL);
    if (!after)
        return extract_refused(&after, NULL, 1, err);
    AG_CURVE* front = NULL;
    if (ag_crv_split_at(after, b, &front) != 0)
        return split_refused(&after, err);
    if (front == after) { /* b at the end: only the part before a remains */
        front = after;
        after = NULL;
    }
    AG_CURVE* head = NULL;
    if (front) {
        if (ag_crv_split_at(front, a, &head) != 0) {
            ag_free(&front);
            return split_refused(&after, err);
        }
        if (head != front)
            ag_free(&front); /* the section itself */
    }
    if (!head)
        return after;
    if (!after)
        return head;
    head->form = -1;
    (void)ag_crv_join(head, after); /* only relinks: answers head itself */
    ag_free(&after);
    return head;
}

static int obj_end_pt(void* ob, int end, double* P)
{
    if (!P)
        return -1;
    int type = ag_type(ob);
    if (type == AG_SPLINE_ID)
        return ag_bs_end_pt(ob, end, P) == 0 ? 0 : -2;
    if (type == AG_CURVE_ID)
        return ag_crv_end_pt(ob, end, P) == 0 ? 0 : -2;
    return -2;
}

int ag_obj_start_pt(void* ob, double* P) { return obj_end_pt(ob, 0, P); }

int ag_obj_end_pt(void* ob, double* P) { return obj_end_pt(ob, 1, P); }
