/* Knot utilities of the fitting drivers: samples per span, knot vectors
 * merged across splines or replaced, control points copied, deviations
 * between splines measured and reduced, and the extension knots of
 * periodic splines kept consistent. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_curve.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

#define knot ag_fit_knot

static int span_samples(double factor, int* counts, AG_SPLINE* bs, int wide)
{
    if (!bs || !counts)
        return 0;
    int m = bs->degree > 2 ? 2 * bs->degree : 6, hi = (wide ? 100 : 10) * m, i = 0;
    AG_CNODE* keep = bs->node;
    for (AG_CNODE* q = ag_bs_first_span(bs); q; q = ag_bs_next_span(bs, q)) {
        bs->node = q;
        int flag = 0;
        double len = ag_bs_span_length(bs, 0.1, &flag);
        if (flag)
            len = 1.0;
        double x = len * factor;
        int c = x > hi ? hi : (int)x;
        counts[i++] = c < m ? m : c > hi ? hi : c;
    }
    bs->node = keep;
    return 0;
}

int ag_bs_span_samples(double factor, int* counts, AG_SPLINE* bs) { return span_samples(factor, counts, bs, 0); }

int ag_bs_span_samples_wide(double factor, int* counts, AG_SPLINE* bs) { return span_samples(factor, counts, bs, 1); }

int ag_crv_span_samples(AG_CURVE* crv, double factor, int* counts)
{
    if (!crv || !crv->bs0 || !counts)
        return 0;
    AG_SPLINE* bs = crv->bs0;
    do {
        span_samples(factor, counts, bs, 0);
        counts += ag_bs_n_distinct_spans(bs);
        bs = bs->next;
    } while (bs && bs != crv->bs0);
    return 0;
}

/* The first knot of bs above x. */
static double next_knot(AG_SPLINE* bs, double x)
{
    (void)ag_bs_find_span(x, bs); /* past the end the last span is the start */
    AG_CNODE* q = bs->node;
    while (q->next && knot(q) <= x && q != bs->noden)
        q = q->next;
    return knot(q);
}

int ag_bss_knots_merge(int k, AG_SPLINE** splines)
{
    if (k < 1 || !splines || !splines[0])
        return 0;
    int result = 0;
    double d = knot(splines[0]->node0), limit = knot(splines[0]->noden) - AG_PARAM_TOL;
    for (int guard = 0; guard < 1 << 20; ++guard) {
        double e = INFINITY;
        for (int i = 0; i < k; ++i)
            e = fmin(e, next_knot(splines[i], d + AG_PARAM_TOL));
        if (!(e < limit))
            break;
        for (int i = 0; i < k && !result; ++i)
            if (next_knot(splines[i], d + AG_PARAM_TOL) > e + AG_PARAM_TOL &&
                ag_bs_insert_knot(e, 1, splines[i], AG_PARAM_TOL) < 0)
                result = -1;
        if (result)
            break;
        d = e;
    }
    for (int i = 0; i < k; ++i)
        splines[i]->node = splines[i]->node0;
    return result;
}

int ag_bs_periodic_knots_fix(AG_SPLINE* bs)
{
    if (!bs)
        return 0;
    if (bs->form == 2 && ag_bs_knots_periodic_ends(bs) != 0)
        return AG_FIT_REFUSED;
    return bs->form;
}

int ag_bs_knots_set(const double* values, AG_SPLINE* bs)
{
    if (!bs || !values || !bs->node0)
        return 0;
    /* The ends take their own doubles before a value moves, so the fix
     * after the values cannot be refused. */
    if (ag_bs_periodic_knots_fix(bs) == AG_FIT_REFUSED)
        return AG_FIT_REFUSED;
    int moved = 0, i = 0;
    for (AG_CNODE* q = bs->node0;; q = q->next) {
        int last = q == bs->noden;
        if (last || q->next->t != q->t) {
            if (fabs(*q->t - values[i]) > AG_PARAM_TOL)
                moved = 1;
            *q->t = values[i++];
        }
        if (last)
            break;
    }
    (void)ag_bs_periodic_knots_fix(bs); /* the ends own their doubles already */
    ag_box_invalidate(bs);
    return moved;
}

void ag_bs_cvs_copy(const AG_SPLINE* from, AG_SPLINE* to)
{
    if (!from || !to)
        return;
    int n = from->dim + (from->rat ? 1 : 0), count = from->spans + from->degree;
    AG_CNODE *s = from->node0, *d = to->node0;
    for (int i = 0; i < count && s && d; ++i, s = s->next, d = d->next)
        ag_v_copy(s->Pw, d->Pw, n);
    ag_box_invalidate(to);
}

/* 0, or nonzero when bs cannot be evaluated at t (not heard here). */
static int eval_at(AG_SPLINE* bs, double t, double* P)
{
    (void)ag_bs_find_span(t, bs); /* the span holding t, else the end span nearest */
    return ag_bs_eval_pt(t, bs, P);
}

/* Interior knots k_1 .. k_(m-1): m = spans, one more for a periodic
 * spline. */
static int interior_count(const AG_SPLINE* bs) { return bs->spans + (bs->form == 2 ? 1 : 0) - 1; }

double ag_bs_max_dev(AG_SPLINE* A, const double* params, AG_SPLINE* B)
{
    if (!A || !B || !params || A->dim > AG_MAX_DIM)
        return -1.0;
    int m = interior_count(A);
    if (m < 1)
        return -1.0;
    double worst = 0.0, P[AG_MAX_DIM], Q[AG_MAX_DIM];
    AG_CNODE* q = A->node0->next;
    for (int i = 0; i < m && q; ++i, q = q->next) {
        double t = knot(q);
        if (eval_at(A, t, P) != 0 || eval_at(B, params[i], Q) != 0) {
            (void)ag_fit_unreadable(3); /* reports; the answer is -2 below */
            worst = -2.0;
            break;
        }
        worst = fmax(worst, ag_v_dist(P, Q, A->dim));
    }
    A->node = A->node0;
    B->node = B->node0;
    return worst;
}

int ag_bs_knots_refine_dev(AG_SPLINE* A, AG_SPLINE* B, AG_SPLINE* C, const double* params, double tol)
{
    if (!A || !B || !C || !params || C->dim > AG_MAX_DIM)
        return 0;
    int m = interior_count(C), inserted = 0;
    double last_refined = NAN, P[AG_MAX_DIM], Q[AG_MAX_DIM];
    AG_CNODE* q = C->node0->next;
    for (int i = 0; i < m && q; ++i, q = q->next) {
        double t = knot(q), u = params[i];
        if (eval_at(C, t, P) != 0 || eval_at(A, u, Q) != 0) {
            (void)ag_fit_unreadable(3); /* reports; the answer is -2 below */
            inserted = -2;
            break;
        }
        if (!(ag_v_dist(P, Q, C->dim) > tol))
            continue;
        AG_CNODE *qa = A->node0, *qb = B->node0;
        while (qa->next != A->noden && qb->next != B->noden && knot(qa->next) < u + AG_PARAM_TOL) {
            qa = qa->next;
            qb = qb->next;
        }
        double a0 = knot(qa), a1 = knot(qa->next), b0 = knot(qb), b1 = knot(qb->next);
        if (a0 == last_refined || !(a1 > a0))
            continue;
        last_refined = a0;
        /* The matching parameters of B follow its span linearly. */
        double lo = 0.5 * (a0 + u), hi = 0.5 * (u + a1);
        double blo = b0 + (b1 - b0) * (lo - a0) / (a1 - a0), bhi = b0 + (b1 - b0) * (hi - a0) / (a1 - a0);
        const int made_lo = ag_bs_insert_knot(lo, 1, A, AG_PARAM_TOL);
        const int made_blo = made_lo < 0 ? -1 : ag_bs_insert_knot(blo, 1, B, AG_PARAM_TOL);
        const int made_hi = made_blo < 0 ? -1 : ag_bs_insert_knot(hi, 1, A, AG_PARAM_TOL);
        const int made_bhi = made_hi < 0 ? -1 : ag_bs_insert_knot(bhi, 1, B, AG_PARAM_TOL);
        if (made_bhi < 0) {
            inserted = -1;
            break;
        }
        inserted += (made_lo > 0) + (made_hi > 0);
    }
    if (inserted > 0 && A->spans == B->spans)
        ag_bs_cvs_copy(B, A);
    A->node = A->node0;
    B->node = B->node0;
    C->node = C->node0;
    return inserted < 0 ? inserted : 0;
}
