/* Finishing a filled curve/curve ring: sorted and de-duplicated, each true
 * intersection told whether the curves stay together before and after it,
 * near misses dropped, open ends marked and every point classified. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

static double domain_start(const AG_SPLINE* bs) { return *bs->node0->t; }
static double domain_end(const AG_SPLINE* bs) { return *bs->noden->t; }

int ag_bs_at_knot(double t, AG_SPLINE* bs)
{
    if (!bs || !bs->node0 || !bs->noden)
        return 0;
    for (AG_CNODE* q = bs->node0;; q = q->next) {
        if (q->t && fabs(*q->t - t) <= AG_PARAM_TOL)
            return 1;
        if (q == bs->noden || !q->next)
            return 0;
    }
}

/* Parameters of a closed curve are compared modulo its period. */
static int same_param(double a, double b, double period)
{
    if (period > 0) {
        a = fmod(a, period);
        b = fmod(b, period);
        if (a < 0)
            a += period;
        if (b < 0)
            b += period;
    }
    return fabs(a - b) <= AG_PARAM_TOL;
}

static int is_true(const AG_CCXD* p, double eps) { return eps > p->dist; }

/* One scan for both sides: step(q) is the neighbour on the side looked at. */
static int side_scan(double eps, double period, AG_CCXD* pt, AG_CCXD* limit, int forward)
{
    /* Nothing at all on this side of an open curve's first (last) point:
     * the curves cannot stay together there. */
    if (pt == limit)
        return 1;
    AG_CCXD* q = pt;
    for (;;) {
        q = forward ? q->next : q->prev;
        if (!same_param(q->s, pt->s, period))
            break;
        if (is_true(q, eps))
            return 0;
        if (q == limit)
            return q->dist >= eps ? 1 : 0;
    }
    double s2 = q->s;
    for (;;) {
        if (is_true(q, eps))
            return 0;
        if (q == limit)
            return q->dist >= eps ? 1 : 0;
        q = forward ? q->next : q->prev;
        if (!same_param(q->s, s2, period))
            return 1;
    }
}

int ag_ccxd_from_scan(double eps, double period, AG_CCXD* pt, AG_CCXD* limit)
{
    return side_scan(eps, period, pt, limit, 0);
}

int ag_ccxd_to_scan(double eps, double period, AG_CCXD* pt, AG_CCXD* limit)
{
    return side_scan(eps, period, pt, limit, 1);
}

void ag_ccxd_mark_open_ends(AG_XCC_HEADER* hdr)
{
    AG_SPLINE* bs = hdr && hdr->crvA ? hdr->crvA->bs : NULL;
    if (!bs || !hdr->ccxd0 || ag_bs_form(bs) != 0)
        return;
    double a = domain_start(bs), b = domain_end(bs);
    AG_CCXD* p = hdr->ccxd0;
    do {
        if (p->s == a)
            p->from = -1;
        if (p->s == b)
            p->to = -1;
        p = p->next;
    } while (p != hdr->ccxd0);
}

void ag_ccxd_ring_finish(AG_XCC_HEADER* hdr, int* status)
{
    if (status)
        *status = 0;
    if (!hdr || !hdr->ccxd0 || hdr->ccxd0->next == hdr->ccxd0)
        return;
    ag_ccxd_ring_sort(hdr);
    AG_SPLINE* bs = hdr->crvA ? hdr->crvA->bs : NULL;
    int open = !bs || ag_bs_form(bs) < 1;
    double period = bs && !open ? domain_end(bs) - domain_start(bs) : 0.0;
    double eps = hdr->eps;
    AG_CCXD* head = hdr->ccxd0;
    AG_CCXD* p = head;
    do {
        if (p->dist > eps) {
            p->from = p->to = -1;
        } else {
            p->from = ag_ccxd_from_scan(eps, period, p, open ? head : p->next);
            p->to = ag_ccxd_to_scan(eps, period, p, open ? head->prev : p->prev);
        }
        p = p->next;
    } while (p != head);
    /* Near misses go; the ring restarts at the first survivor. */
    AG_CCXD* first = NULL;
    p = head;
    AG_CCXD* last = head->prev;
    for (;;) {
        AG_CCXD* next = p->next;
        int done = p == last;
        if (p->dist > eps) {
            if (p->next == p)
                next = NULL;
            ag_ccxd_free(&p);
        } else if (!first) {
            first = p;
        }
        if (done)
            break;
        p = next;
    }
    hdr->ccxd0 = first;
    ag_ccxd_mark_open_ends(hdr);
    ag_ccxd_classify(hdr, status);
}

/* A tangent direction at the parameter: the first derivative, or the
 * second where the first vanishes (a cusp); 0 when both vanish. */
static int tangent(double t, AG_CURVE* crv, double* P, double* T)
{
    double D1[3] = {0, 0, 0}, D2[3] = {0, 0, 0};
    if (ag_eval_d2(t, crv, P, D1, D2) < 0)
        return 0;
    const double tiny = 10.0 * AG_EPS;
    if (ag_v_len(D1, crv->dim) >= tiny) {
        ag_v_copy(D1, T, 3);
        return 1;
    }
    if (ag_v_len(D2, crv->dim) >= tiny) {
        ag_v_copy(D2, T, 3);
        return 1;
    }
    return 0;
}

void ag_ccxd_classify(AG_XCC_HEADER* hdr, int* status)
{
    if (status)
        *status = 0;
    if (!hdr || !hdr->ccxd0 || !hdr->crvA || !hdr->crvB)
        return;
    const double g = 1.0 - 0.01 * sqrt(AG_EPS);
    const double md_tol = sqrt(AG_EPS);
    int dim = hdr->crvA->dim;
    AG_CCXD* p = hdr->ccxd0;
    do {
        double P[3] = {0, 0, 0}, TA[3] = {0, 0, 0}, TB[3] = {0, 0, 0};
        if (!tangent(p->s, hdr->crvA, P, TA) || !tangent(p->t, hdr->crvB, P, TB)) {
            if (status)
                *status = 1;
            p = p->next;
            continue;
        }
        p->at_s_knot = ag_bs_at_knot(p->s, hdr->crvA->bs);
        p->at_t_knot = ag_bs_at_knot(p->t, hdr->crvB->bs);
        double la = ag_v_len(TA, dim), lb = ag_v_len(TB, dim);
        double c = ag_v_dot(TA, TB, dim) / (la * lb);
        p->parallel = c > g ? 1 : c < -g ? -1 : 0;
        if (p->at_s_knot || p->at_t_knot) {
            double d[3];
            ag_v_sub(p->A, p->B, d, dim);
            p->md_A_to_B = fabs(ag_v_dot(d, TB, dim)) / lb < md_tol;
            p->md_B_to_A = fabs(ag_v_dot(d, TA, dim)) / la < md_tol;
        } else {
            p->md_A_to_B = p->md_B_to_A = 1;
        }
        p = p->next;
    } while (p != hdr->ccxd0);
}
