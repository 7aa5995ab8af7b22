/* One parameter on a spline driven by a step function: steps stop at the
 * ends of the current span before entering the next one, a bracket of the
 * root turns overshooting steps into bisection, and the budgets end it. */
#include "geometry/ag_fit.h"

static double knot(const AG_CNODE* q) { return *q->t; }

int ag_bs_param_iterate(AG_SPLINE* bs, double* pt, AG_PARAM_FN step_fn, AG_PARAM_FN err_fn, void* data, int n,
                        int n_bad)
{
    double t = *pt, first = knot(bs->node0), last = knot(bs->noden);
    int side = 0, fail = 0;
    if (t > last) {
        t = last;
        bs->node = ag_bs_prev_span(bs, bs->noden);
        side = 1;
    } else if (t < first) {
        t = first;
        bs->node = ag_bs_first_span(bs);
        side = -1;
    } else {
        /* t lies in the domain: its span is always found. */
        (void)ag_bs_find_span(t, bs);
    }
    AG_CNODE* initial = bs->node;
    int closed = ag_bs_form(bs) >= 1, budget = n, went_back = 0, have_lo = 0, have_hi = 0;
    double lo = 0.0, hi = 0.0;
    double e = err_fn(t, data, &fail);
    if (fail)
        return -1;
    ++n_bad;
    for (int iter = 0;; ++iter) {
        if (n_bad < 1 || n-- < 1)
            break;
        double m = step_fn(t, data, &fail), next;
        if (fail)
            return -1;
        if (m >= t && (!have_lo || t > lo)) {
            lo = t;
            have_lo = 1;
        } else if (m < t && (!have_hi || t < hi)) {
            hi = t;
            have_hi = 1;
        }
        AG_CNODE* span = bs->node;
        double a = knot(span), b = knot(span->next);
        if (have_lo && have_hi && (m < lo || m > hi)) {
            /* The root is bracketed and the step leaves the bracket. */
            next = (lo + hi) / 2;
            side = 0;
            /* The bracket lies in the domain: the span is always found. */
            (void)ag_bs_find_span(next, bs);
        } else if (m > t && side != 1) {
            next = m < b ? m : b;
            side = m < b ? 0 : 1;
        } else if (m <= t && side != -1) {
            next = m > a ? m : a;
            side = m > a ? 0 : -1;
        } else if (m > t) {
            have_lo = have_hi = 0;
            AG_CNODE* q = ag_bs_next_span(bs, span);
            next = t;
            if (!q && !closed)
                break;
            if (!q) {
                q = ag_bs_first_span(bs);
                next = first;
            }
            bs->node = q;
            side = -1;
            /* Progress into new ground renews the step budget. */
            if (q != initial && iter > 0 && !went_back)
                n = budget;
        } else {
            have_lo = have_hi = 0;
            AG_CNODE* q = ag_bs_prev_span(bs, span);
            next = t;
            if (!q && !closed)
                break;
            if (!q) {
                q = ag_bs_prev_span(bs, bs->noden);
                next = last;
            }
            bs->node = q;
            side = 1;
            went_back = 1;
        }
        double e_next = err_fn(next, data, &fail);
        if (fail)
            return -1;
        if (e < 1.0 && e_next > e) {
            bs->node = span;
            *pt = t;
            return 0;
        }
        if (e < 1.0)
            --n_bad;
        t = next;
        e = e_next;
    }
    *pt = t;
    return e <= 1.0 ? 0 : 1;
}
