/* Evaluation of a curve at a parameter by its spline and span that hold it,
 * the same for a lone spline through a one-spline curve record of its own, and
 * the Frenet frame of a space curve. */
#include <string.h>

#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

/* Picks the curve's spline and that spline's span for t; interior knots
 * belong to the span on their right. 1 when t is inside the domain. */
int ag_crv_find_bs(AG_CURVE* crv, double* t)
{
    AG_SPLINE* bs = crv->bs;
    if (bs && bs->node && bs->node->next && bs->node->t != bs->node->next->t && *t >= ag_knot(bs->node) &&
        *t <= ag_knot(bs->node->next) && ag_knot(bs->node0) <= ag_knot(bs->node) &&
        ag_knot(bs->node) < ag_knot(bs->noden))
        return 1;
    AG_SPLINE *first = crv->bs0, *last = first->prev;
    double d0 = ag_knot(first->node0), d1 = ag_knot(last->noden);
    if (crv->form > 0 || (crv->nbs == 1 && first->form > 0))
        ag_param_wrap(d0, d1, t);
    if (*t >= ag_knot(last->node0))
        bs = last;
    else if (*t < ag_knot(first->noden))
        bs = first;
    else {
        if (!bs)
            bs = first;
        while (*t < ag_knot(bs->node0) && bs != first)
            bs = bs->prev;
        while (*t >= ag_knot(bs->noden) && bs != last)
            bs = bs->next;
    }
    crv->bs = bs;
    AG_CNODE* lastspan = bs->noden->prev;
    AG_CNODE* q;
    if (*t >= ag_knot(lastspan)) {
        q = lastspan;
    } else {
        q = bs->node && bs->node->next ? bs->node : bs->node0;
        while (*t < ag_knot(q) && q != bs->node0)
            q = q->prev;
        q = ag_knot_run_last(q, bs->noden);
        while (*t >= ag_knot(q->next) && q->next != bs->noden)
            q = ag_knot_run_last(q->next, bs->noden);
    }
    bs->node = q;
    return *t >= d0 && *t <= d1;
}

int ag_crv_eval_derivs(double t, int n, AG_CURVE* crv, AG_CNODE* list)
{
    if (!crv || !crv->bs0)
        return -1;
    int inside = ag_crv_find_bs(crv, &t);
    if (ag_bs_eval_list(t, n, crv->bs, list) < 0)
        return -1;
    return inside;
}

/* The one-spline curve (the caller's record) that wraps a lone spline for
 * the curve evaluators. */
static AG_CURVE* wrap(AG_SPLINE* bs, AG_CURVE* crv)
{
    memset(crv, 0, sizeof *crv);
    crv->type = AG_CURVE_ID;
    crv->dim = bs->dim;
    crv->nbs = 1;
    crv->form = bs->form > 0 ? bs->form : 0;
    crv->bs0 = crv->bs = bs;
    crv->box = NULL;
    return crv;
}

int ag_bs_eval_derivs_wrap(double t, int n, AG_SPLINE* bs, AG_CNODE* list)
{
    if (!bs)
        return -1;
    /* A spline linked into a ring is still evaluated on its own. */
    AG_SPLINE *next = bs->next, *prev = bs->prev;
    bs->next = bs->prev = bs;
    AG_CURVE crv;
    int r = ag_crv_eval_derivs(t, n, wrap(bs, &crv), list);
    bs->next = next;
    bs->prev = prev;
    return r;
}

int ag_crv_eval_frenet(double t, AG_CURVE* crv, double* T, double* curvature, double* N, double* B, double* torsion)
{
    if (!crv || crv->dim != 3)
        return -1;
    double scratch_T[3], scratch_N[3], scratch_B[3];
    if (!T)
        T = scratch_T;
    if (!N)
        N = scratch_N;
    if (!B)
        B = scratch_B;
    double P[3], D1[3], D2[3], D3[3];
    AG_CNODE n3 = {NULL, NULL, D3, NULL}, n2 = {&n3, NULL, D2, NULL}, n1 = {&n2, NULL, D1, NULL},
             n0 = {&n1, NULL, P, NULL};
    if (ag_crv_eval_derivs(t, 3, crv, &n0) < 0)
        return -1;
    double speed = ag_v_len(D1, 3);
    if (speed < ag_tol.eps)
        return -1;
    ag_v_scale(1.0 / speed, D1, T, 3);
    double c[3];
    ag_v_cross(D1, D2, c);
    double cl = ag_v_len(c, 3);
    double k = cl / (speed * speed * speed);
    if (curvature)
        *curvature = k;
    if (cl < ag_tol.eps * speed * speed) {
        ag_v_zero(N, 3);
        ag_v_zero(B, 3);
        if (torsion)
            *torsion = 0.0;
        return 1;
    }
    ag_v_scale(1.0 / cl, c, B, 3);
    ag_v_cross(B, T, N);
    if (torsion)
        *torsion = ag_v_dot(c, D3, 3) / (cl * cl);
    return 0;
}

int ag_bs_eval_frenet(double t, AG_SPLINE* bs, double* T, double* curvature, double* N, double* B, double* torsion)
{
    if (!bs)
        return -1;
    AG_SPLINE *next = bs->next, *prev = bs->prev;
    bs->next = bs->prev = bs;
    AG_CURVE crv;
    int r = ag_crv_eval_frenet(t, wrap(bs, &crv), T, curvature, N, B, torsion);
    bs->next = next;
    bs->prev = prev;
    return r;
}
