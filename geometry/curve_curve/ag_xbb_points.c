/* The data points of one spline/spline intersection: made at a parameter
 * pair, kept in (s, t) order with near copies merged, removed, given their
 * from/to sides, and cleaned of far and duplicate points at the end. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/curve_curve/ag_cci.h"

#include <math.h>
#include <stdlib.h>

#define DUP_PT 4e-6
#define SCAN_S 2e-10

/* 0 when the capsules of the segment's tree show P farther than tol from
 * every piece (halving down to flat pieces, at most depth levels; the
 * halves stay in the tree for the search); 1 when it may be near. */
static int may_be_near(AG_CCI_INTERVAL* iv, AG_SPLINE* seg, const double* P, double tol, int depth)
{
    if (!ag_capsule_pt_within(iv->capsule, P, tol, seg->dim))
        return 0;
    if (depth == 0 || iv->capsule->flat < 0.1)
        return 1;
    int failed = 0;
    ag_cci_interval_split(iv, seg, &failed);
    if (failed || !iv->left || !iv->right)
        return 1;
    return may_be_near(iv->left, seg, P, tol, depth - 1) || may_be_near(iv->right, seg, P, tol, depth - 1);
}

int ag_bs_forms_may_be_near(AG_BS_FORMS* forms, const double* P, double tol)
{
    AG_SPLINE* seg = ag_bs_forms_nonhom(forms);
    int err = 0;
    AG_CCI_INTERVAL* tree = seg ? ag_bs_forms_segments(forms, &err) : NULL;
    if (!tree)
        return 1;
    int near = may_be_near(tree, seg, P, tol, 4);
    if (forms->segments != tree)
        ag_cci_interval_free(&tree);
    return near;
}

static void domain(AG_SPLINE* bs, double* a, double* b)
{
    *a = (*(bs->node0)->t);
    *b = (*(bs->noden)->t);
}

/* Snaps x onto an end of [a, b] within the parameter tolerance; the side to
 * evaluate from lies inside the domain. */
static int snap(double* x, double a, double b, int* side)
{
    *side = 1;
    if (*x <= a + AG_PARAM_TOL) {
        *x = a;
        return 1;
    }
    if (*x >= b - AG_PARAM_TOL) {
        *x = b;
        *side = -1;
        return 1;
    }
    return 0;
}

/* The point and unit tangent at x from side; 0 when the point cannot be
 * evaluated. A vanishing tangent is geometry (a cusp, a collapsed
 * segment), not a failure: it is left zero and reads as not parallel. */
static int frame(double x, AG_SPLINE* bs, int side, double* P, double* T)
{
    if (ag_eval_frenet(x, bs, side, P, T, NULL) >= 0)
        return 1;
    ag_v_zero(T, bs->dim);
    return ag_eval_frenet(x, bs, side, P, NULL, NULL) >= 0;
}

AG_CCXD* ag_x_bs_bs_point(double s, double t, AG_XBB_DATA* data, int* err)
{
    *err = 0;
    AG_SPLINE* A = ag_bs_forms_nonhom(data->bsfA);
    AG_SPLINE* B = ag_bs_forms_nonhom(data->bsfB);
    if (!A || !B) {
        *err = 1;
        return NULL;
    }
    int dim = A->dim;
    double a0, a1, b0, b1;
    domain(A, &a0, &a1);
    domain(B, &b0, &b1);
    int side_s, side_t;
    int at_s = snap(&s, a0, a1, &side_s), at_t = snap(&t, b0, b1, &side_t);
    double PA[3] = {0, 0, 0}, PB[3] = {0, 0, 0}, TA[3] = {0, 0, 0}, TB[3] = {0, 0, 0};
    AG_CCXD* p = NULL;
    int evaluated = frame(s, A, side_s, PA, TA) && frame(t, B, side_t, PB, TB);
    if (evaluated)
        p = ag_ccxd_new(NULL, NULL, s, t, PA, PB, ag_v_dist(PA, PB, dim), 0, dim);
    if (!p) {
        ag_call_error_fn(AG_CCI_ERR, 2, 904, 2, NULL);
        /* Callers pass a refused record on as running out of memory. */
        *err = evaluated ? 2 : 1;
        return NULL;
    }
    double c = ag_v_dot(TA, TB, dim), e = 0.01 * sqrt(AG_EPS);
    p->parallel = c > 1.0 - e ? 1 : c < e - 1.0 ? -1 : 0;
    p->at_s_knot = at_s;
    p->at_t_knot = at_t;
    if (at_s || at_t) {
        double d[3];
        ag_v_sub(PA, PB, d, dim);
        p->md_A_to_B = fabs(ag_v_dot(d, TB, dim)) < sqrt(AG_EPS);
        p->md_B_to_A = fabs(ag_v_dot(d, TA, dim)) < sqrt(AG_EPS);
    } else {
        /* An interior point comes from a closest-approach solution. */
        p->md_A_to_B = p->md_B_to_A = 1;
    }
    return p;
}

static void link_before(AG_CCXD* pt, AG_CCXD* next)
{
    pt->next = next;
    pt->prev = next->prev;
    next->prev->next = pt;
    next->prev = pt;
}

int ag_x_bs_bs_add_point(AG_XBB_DATA* data, double s, double t, double ds, double dt)
{
    int err = 0;
    AG_CCXD* p = ag_x_bs_bs_point(s, t, data, &err);
    if (!p)
        return 0;
    if (!ag_ccxd_insert_near(p, ds, dt, data))
        ag_ccxd_free(&p);
    return 1;
}

static int sorts_after(const AG_CCXD* pt, const AG_CCXD* q) { return pt->s > q->s || (pt->s == q->s && pt->t > q->t); }

int ag_ccxd_insert_near(AG_CCXD* pt, double ds, double dt, AG_XBB_DATA* data)
{
    AG_CCXD* head = data->ccxd0;
    if (!head) {
        pt->next = pt->prev = pt;
        data->ccxd0 = pt;
        return 1;
    }
    AG_CCXD* r = head;
    do {
        if (fabs(r->s - pt->s) < ds && fabs(r->t - pt->t) < dt) {
            if (pt->at_s_knot)
                r->at_s_knot = 1;
            if (pt->at_t_knot)
                r->at_t_knot = 1;
            if (pt->md_A_to_B)
                r->md_A_to_B = 1;
            if (pt->md_B_to_A)
                r->md_B_to_A = 1;
            if (pt->from != -1)
                r->from = pt->from;
            if (pt->to != -1)
                r->to = pt->to;
            return 0;
        }
        r = r->next;
    } while (r != head);
    if (sorts_after(pt, head->prev)) {
        link_before(pt, head);
        return 1;
    }
    AG_CCXD* q = head;
    while (pt->s > q->s && q->next != head)
        q = q->next;
    while (pt->s == q->s && pt->t >= q->t && q->next != head)
        q = q->next;
    link_before(pt, q);
    if (q == head)
        data->ccxd0 = pt;
    return 1;
}

void ag_ccxd_remove(AG_XBB_DATA* data, AG_CCXD** ppt)
{
    AG_CCXD* pt = *ppt;
    if (!pt)
        return;
    if (pt->next == pt) {
        data->ccxd0 = NULL;
    } else {
        if (pt->to == 1 && pt != data->ccxd0)
            pt->prev->to = 1;
        if (pt->from == 1 && pt->next != data->ccxd0)
            pt->next->from = 1;
        pt->prev->next = pt->next;
        pt->next->prev = pt->prev;
        if (data->ccxd0 == pt)
            data->ccxd0 = pt->next;
    }
    pt->next = pt->prev = pt;
    ag_ccxd_free(ppt);
}

int ag_ccxd_set_from_to(AG_XBB_DATA* data)
{
    AG_CCXD* head = data->ccxd0;
    if (!head)
        return 0;
    double eps = data->eps;
    AG_SPLINE* A = ag_bs_forms_power(data->bsfA);
    AG_SPLINE* B = ag_bs_forms_nonhom(data->bsfB);
    AG_SPLINE* An = ag_bs_forms_nonhom(data->bsfA);
    if (!A || !B || !An)
        return -1;
    int dim = A->dim;
    double a0, a1;
    domain(An, &a0, &a1);
    head->from = head->at_s_knot && head->s == a0 ? -1 : 1;
    for (AG_CCXD* P = head; P->next != head; P = P->next) {
        AG_CCXD* Q = P->next;
        if (P->dist > eps || Q->dist > eps) {
            P->to = Q->dist > eps;
            Q->from = P->dist > eps;
            continue;
        }
        double X[3] = {0, 0, 0}, Y[3] = {0, 0, 0}, t = (P->t + Q->t) / 2.0;
        int flag = 0;
        if (ag_eval_pt((P->s + Q->s) / 2.0, An, X) < 0)
            return -1;
        /* Capsules settle the usual case, a middle far from B, at once. */
        const int found = ag_bs_forms_may_be_near(data->bsfB, X, eps) ? ag_bs_closest_param(B, X, &t, &flag) : 0;
        if (found == AG_CLOSEST_REFUSED)
            return -1;
        if (found != 1) {
            P->to = Q->from = 1;
            continue;
        }
        if (ag_eval_pt(t, B, Y) < 0)
            return -1;
        P->to = Q->from = ag_v_dist2(X, Y, dim) > eps * eps;
    }
    AG_CCXD* last = head->prev;
    last->to = last->at_s_knot && last->s == a1 ? -1 : 1;
    return 0;
}

static int both_flags(const AG_CCXD* p) { return p->md_A_to_B && p->md_B_to_A && p->parallel; }

static int duplicates(const AG_CCXD* P, const AG_CCXD* Q, int dim)
{
    return both_flags(P) && both_flags(Q) && ag_v_within(P->A, Q->A, DUP_PT, dim) &&
           ag_v_within(P->B, Q->B, DUP_PT, dim) && fabs(P->dist) < AG_DIST_TOL && fabs(P->dist - Q->dist) < 1e-9;
}

/* A third point near s0 (scanned back from before P, then on from after
 * Q, within the ring's seam) that lies at both knots and runs parallel. */
static int third_point_near(AG_XBB_DATA* data, AG_CCXD* P, AG_CCXD* Q, double s0)
{
    AG_CCXD* head = data->ccxd0;
    if (P != head)
        for (AG_CCXD* r = P->prev;; r = r->prev) {
            if (fabs(r->s - s0) >= SCAN_S)
                break;
            if (r->at_s_knot && r->at_t_knot && r->parallel)
                return 1;
            if (r == head)
                break;
        }
    for (AG_CCXD* r = Q->next; r != head; r = r->next) {
        if (fabs(r->s - s0) >= SCAN_S)
            break;
        if (r->at_s_knot && r->at_t_knot && r->parallel)
            return 1;
    }
    return 0;
}

/* Two polynomial segments that coincide over a stretch coincide on the
 * whole of their common extension, so a "together" stretch between two
 * interior points of both is one tangential touch that the search reached
 * from two pieces: the closer point stands for it, with the outer sides. */
static void join_touches(AG_XBB_DATA* data)
{
    AG_CCXD* P = data->ccxd0;
    while (P && P->next != data->ccxd0) {
        AG_CCXD* Q = P->next;
        if (P->to != 0 || P->at_s_knot || P->at_t_knot || Q->at_s_knot || Q->at_t_knot) {
            P = Q;
            continue;
        }
        if (Q->dist < P->dist) {
            Q->from = P->from;
            ag_ccxd_remove(data, &P);
            P = Q;
        } else {
            P->to = Q->to;
            ag_ccxd_remove(data, &Q);
        }
    }
}

void ag_ccxd_clean(AG_XBB_DATA* data)
{
    if (!data->ccxd0)
        return;
    AG_SPLINE* A = ag_bs_forms_nonhom(data->bsfA);
    int dim = A ? A->dim : 3;
    for (AG_CCXD* p = data->ccxd0; p && data->ccxd0;) {
        AG_CCXD* next = p->next == data->ccxd0 ? NULL : p->next;
        if (p->dist > data->eps)
            ag_ccxd_remove(data, &p);
        p = next;
    }
    AG_CCXD* P = data->ccxd0;
    while (P && data->ccxd0 && P->next != data->ccxd0) {
        AG_CCXD* Q = P->next;
        if (!duplicates(P, Q, dim)) {
            P = Q;
            continue;
        }
        int ps = abs(P->at_s_knot), pt = abs(P->at_t_knot), qs = abs(Q->at_s_knot), qt = abs(Q->at_t_knot);
        if (ps == qs && pt == qt) {
            if (Q->dist > P->dist) {
                ag_ccxd_remove(data, &Q);
            } else {
                ag_ccxd_remove(data, &P);
                P = Q;
            }
        } else if (ps >= qs && pt >= qt) {
            ag_ccxd_remove(data, &Q);
        } else if (qs >= ps && qt >= pt) {
            ag_ccxd_remove(data, &P);
            P = Q;
        } else {
            double s0 = P->at_s_knot ? P->s : Q->s;
            if (third_point_near(data, P, Q, s0)) {
                AG_CCXD* after = Q->next;
                int wraps = after == data->ccxd0;
                ag_ccxd_remove(data, &P);
                ag_ccxd_remove(data, &Q);
                P = wraps || !data->ccxd0 ? NULL : after;
            } else {
                P = Q;
            }
        }
    }
    join_touches(data);
}
