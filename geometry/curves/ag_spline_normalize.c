/* Cleaning up a spline's parametrisation: by polygon length, with matched
 * speeds across its corners, and without the knots it does not need. */
#include "geometry/ag_curve.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

/* The first node whose knot lies strictly between v and the end knot, or
 * null when there is none. */
static AG_CNODE* interior_knot_after(const AG_SPLINE* bs, double v)
{
    double end = ag_knot(bs->noden);
    for (AG_CNODE* q = bs->node0->next; q && q != bs->noden; q = q->next) {
        double k = ag_knot(q);
        if (k > v && k < end)
            return q;
    }
    return NULL;
}

/* At every interior knot where the spline is at most C0, the parameter
 * after it is stretched so that the speed on the right equals the speed on
 * the left: stretching by f divides the right speed by f, so f is right
 * speed over left speed. The domain keeps its ends. 0, or -1 when a
 * joint's speeds cannot be evaluated (that joint as it was). */
static int match_joint_speeds(AG_SPLINE* bs)
{
    int dim = bs->dim, failed = 0;
    if (dim > AG_MAX_DIM)
        return -1;
    double t0 = ag_knot(bs->node0), t1 = ag_knot(bs->noden);
    for (AG_CNODE* q = interior_knot_after(bs, t0); q; q = interior_knot_after(bs, ag_knot(q))) {
        if (ag_knot_mult(q) < bs->degree)
            continue;
        double k = ag_knot(q), P[AG_MAX_DIM], L[AG_MAX_DIM], R[AG_MAX_DIM];
        /* A joint whose speeds cannot be evaluated keeps its parameters: the
         * curve is the same, the others are still matched. */
        if (ag_eval_d1_left(k, bs, P, L) < 0 || ag_eval_d1(k, bs, P, R) < 0) {
            failed = 1;
            continue;
        }
        double l = ag_v_len(L, dim), r = ag_v_len(R, dim);
        if (!(l > 0) || !(r > 0))
            continue;
        double f = r / l;
        if (!(fabs(ag_knot(bs->noden) - k) * fabs(1.0 - f) > ag_tol.param))
            continue;
        const double* prev = q->t;
        for (AG_CNODE* v = q->next; v; v = v->next) {
            if (v->t != prev)
                *v->t = k + f * (*v->t - k);
            prev = v->t;
        }
    }
    if (fabs(ag_knot(bs->noden) - t1) > ag_tol.param)
        ag_bs_reparam(bs, t0, t1);
    ag_attr_clear(&bs->attributes);
    return failed ? -1 : 0;
}

/* Removes each interior knot as often as its multiplicity allows within
 * tol, stopping at a knot's first refusal. */
static void remove_knots_within(AG_SPLINE* bs, double tol)
{
    double v = ag_knot(bs->node0);
    for (AG_CNODE* q = interior_knot_after(bs, v); q; q = interior_knot_after(bs, v)) {
        double u = ag_knot(q);
        for (int m = ag_knot_mult(q); m > 0 && q && ag_knot(q) == u; --m) {
            bs->node = q;
            /* A refused removal (reported) leaves the spline whole: the
             * simplification stops there. */
            if (ag_bs_remove_knot_tol(bs, tol, AG_REMOVE_WITHIN_TOL) <= 0)
                break;
            q = interior_knot_after(bs, v);
        }
        v = u;
    }
    bs->node = bs->node0;
}

int ag_bs_normalize_params(AG_SPLINE* bs, int by_length, int joints, int remove_knots, double tol)
{
    if (!bs || !bs->node0)
        return -1;
    if (by_length) {
        double L = ag_bs_polygon_length(bs);
        if (!(L > 0.0)) {
            ag_call_error_fn(AG_BS_NORMALIZE_ERR, 1, 0, 0, NULL);
            return -1;
        }
        ag_bs_reparam(bs, 0.0, L);
    }
    int failed = joints && match_joint_speeds(bs) != 0;
    if (remove_knots)
        remove_knots_within(bs, tol);
    bs->form = -2;
    (void)ag_bs_set_ctype(bs); /* answers the type it set */
    if (failed)
        ag_call_error_fn(AG_BS_NORMALIZE_ERR, 2, 0, 0, NULL);
    return failed ? -1 : 0;
}
