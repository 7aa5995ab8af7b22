/* Making the splines of one curve, or of several curves, alike: one
 * degree, rationality and knot vector per position, joints at the same
 * parameters, tangent-continuous neighbours merged. */
#include "geometry/ag_curve.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

/* Gives a and b one degree and one rationality; 1 when a degree could not
 * be raised. */
static int same_degree_and_weights(AG_SPLINE* a, AG_SPLINE* b)
{
    if (a->degree < b->degree && ag_bs_raise_degree_to(a, b->degree) != 0)
        return 1;
    if (b->degree < a->degree && ag_bs_raise_degree_to(b, a->degree) != 0)
        return 1;
    if ((a->rat || b->rat) && (ag_bs_make_rational(a) < 0 || ag_bs_make_rational(b) < 0))
        return 1;
    return 0;
}

void ag_crv_merge_g1(AG_CURVE* crv)
{
    if (!crv || !crv->bs0 || crv->nbs < 2)
        return;
    AG_SPLINE* s = crv->bs0;
    while (crv->nbs >= 2 && s->next != crv->bs0) {
        AG_SPLINE* r = s->next;
        if (!ag_bs_g1_joint(s, r) || same_degree_and_weights(s, r) != 0) {
            s = r;
            continue;
        }
        /* r leaves the ring and is freed; the form the join answers is
         * worked out again below. A join refused (heard) keeps the joint,
         * as a refused degree raise does. */
        if (ag_bs_join_form(s, &r) == AG_BS_JOIN_REFUSED) {
            s = r;
            continue;
        }
        --crv->nbs;
    }
    crv->bs = crv->bs0;
    crv->form = -2;
    ag_box_invalidate(crv);
}

int ag_crv_bs_compatible(AG_CURVE* crv, double tol)
{
    if (!crv || !crv->bs0 || crv->nbs < 2)
        return 0;
    AG_SPLINE* first = crv->bs0;
    double a = ag_knot(first->node0), b = ag_knot(first->noden);
    int changed = 0;
    for (AG_SPLINE* q = first->next; q != first; q = q->next) {
        if (ag_bs_same_knots(first, q))
            continue;
        ag_bs_reparam(q, a, b);
        if (ag_bs_same_knots(first, q))
            continue;
        if (ag_bs_make_compatible(first, 0.0, q, tol) != 0)
            return 1;
        ++changed;
    }
    /* Knots merged into the first spline later must reach the earlier ones. */
    if (changed > 1 || (changed == 1 && crv->nbs > 2))
        for (AG_SPLINE* q = first->next; q != first; q = q->next)
            if (!ag_bs_same_knots(first, q) && ag_bs_make_compatible(first, 0.0, q, tol) != 0)
                return 1;
    return 0;
}

int ag_crvs_make_compatible(int n, AG_CURVE** crvs)
{
    int r = ag_crvs_common_breaks(n, crvs);
    if (r != 0 || n < 2)
        return r;
    double d[2];
    (void)ag_crv_get_domain(crvs[0], d); /* fails only for a curve without splines */
    double tol = 0.5 * AG_PARAM_TOL * fmax(1.0, d[1] - d[0]);
    AG_CURVE* last = crvs[n - 1];
    AG_SPLINE* s = last->bs0;
    int failed = 0;
    /* Each curve's walk goes round its own ring once, ending at its start. */
    for (int j = 0; j < last->nbs; ++j, s = s->next) {
        for (int i = n - 2; i >= 0; --i) {
            AG_SPLINE* q = crvs[i]->bs;
            if (j == 0)
                q = crvs[i]->bs = crvs[i]->bs0;
            if (ag_bs_make_compatible(s, tol, q, tol) != 0)
                failed = 1;
        }
        /* Knots that later pairings added to s reach the earlier partners. */
        for (int i = n - 2; i >= 0; --i) {
            if (ag_bs_make_compatible(s, tol, crvs[i]->bs, tol) != 0)
                failed = 1;
            crvs[i]->bs = crvs[i]->bs->next;
        }
    }
    for (int i = 0; i < n; ++i) {
        crvs[i]->bs = crvs[i]->bs0;
        ag_box_invalidate(crvs[i]);
    }
    return failed;
}
