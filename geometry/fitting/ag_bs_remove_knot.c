/* Knot removal by refitting: the spline is sampled at its Greville
 * abscissae and their midpoints, the knot's node goes, and the remaining
 * control points are fitted to the samples by least squares. Unlike the
 * removal that inverts knot insertion, it always succeeds for an interior
 * knot and spreads the change over the neighbouring spans. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

#define knot ag_fit_knot

/* The removal on bs itself, whose knot at bs->node is interior: 1 done,
 * -1 when a request is refused or the refit fails (bs is then spoiled). */
static int remove_in_place(AG_SPLINE* bs)
{
    AG_CNODE* q = bs->node;
    double t0 = knot(bs->node0), t1 = knot(bs->noden);
    while (q->prev && q->prev->t == q->t)
        q = q->prev;
    int periodic = ag_bs_form(bs) == 2;
    int count = 0, m = 0;
    double* g = ag_bs_greville(bs, NULL, &count);
    double* s = g ? ag_params_subdivide(NULL, &m, g, count, 2) : NULL;
    if (g)
        ag_free_dbl(&g, count);
    if (!s)
        return ag_fit_refused(6);
    int n = 0;
    for (int i = 0; i < m; ++i)
        if (s[i] - t0 > AG_PARAM_TOL && t1 - s[i] > AG_PARAM_TOL)
            s[n++] = s[i];
    /* A rational spline is fitted as a polynomial one of one more
     * dimension, in homogeneous coordinates. */
    int rat = bs->rat, dim = bs->dim;
    if (rat) {
        if (rat == 1)
            (void)ag_bs_to_homogeneous(bs); /* answers bs itself */
        bs->rat = 0;
        bs->dim = dim + 1;
    }
    int d = bs->dim;
    double* pts = ag_alloc_dbl((n + 2) * d);
    double** rows = ag_alloc(sizeof(double*) * (size_t)(n > 0 ? n : 1));
    int done = pts && rows ? -1 : ag_fit_refused(6);
    if (pts && rows) {
        double *start = pts + (size_t)n * d, *end = start + d;
        AG_CNODE* keep = bs->node;
        int unread = 0;
        for (int i = 0; i < n; ++i) {
            rows[i] = pts + (size_t)i * d;
            (void)ag_bs_find_span(s[i], bs); /* s[i] lies inside the domain */
            unread |= ag_bs_eval_pt(s[i], bs, rows[i]) != 0;
        }
        bs->node = bs->node0;
        unread |= ag_bs_eval_pt(t0, bs, start) != 0;
        bs->node = bs->noden->prev;
        unread |= ag_bs_eval_pt(t1, bs, end) != 0;
        bs->node = keep;
        if (unread) {
            /* A fit to samples never written would be no refit of this spline. */
            done = ag_fit_unreadable(3);
        } else {
            /* The node goes; the current node moves on over a shared run,
             * else back. */
            AG_CNODE* next = q->next->t == q->t ? q->next : q->prev;
            ag_cnode_free(&q, d);
            bs->spans -= 1;
            while (next->next && next->next->t == next->t && next != bs->noden)
                next = next->next;
            bs->node = next;
            if (!periodic || ag_bs_periodic_knots(bs) == 1)
                done = ag_bs_fit_step(bs, n, rows, s, start, NULL, end, NULL, -1.0, -1.0) == 0 ? 1 : -1;
        }
    }
    if (rows)
        ag_dealloc((void**)&rows, sizeof(double*) * (size_t)(n > 0 ? n : 1));
    if (pts)
        ag_free_dbl(&pts, (n + 2) * d);
    ag_free_dbl(&s, m);
    if (rat) {
        bs->dim = dim;
        bs->rat = -1;
        if (rat == 1)
            (void)ag_bs_to_nonhomogeneous(bs); /* answers bs itself */
    }
    ag_bs_form_reset(bs);
    ag_box_invalidate(bs);
    return done;
}

int ag_bs_remove_knot(AG_SPLINE* bs)
{
    if (!bs || !bs->node || !bs->node0 || !bs->noden || !bs->node->t || bs->dim >= AG_MAX_DIM)
        return 0;
    double u = knot(bs->node), t0 = knot(bs->node0), t1 = knot(bs->noden);
    if (!(t0 < u && u < t1))
        return 0;
    /* Worked on a copy, so that a removal that cannot be finished leaves
     * the spline as it was. */
    int at = 0;
    AG_CNODE* first = ag_bs_first_node(bs);
    for (AG_CNODE* q = first; q && q != bs->node; q = q->next)
        ++at;
    AG_SPLINE* work = ag_bs_copy(bs, NULL, NULL);
    if (!work)
        return ag_fit_refused(6);
    AG_CNODE* q = ag_bs_first_node(work);
    for (int i = 0; i < at && q; ++i)
        q = q->next;
    work->node = q;
    int r = q && q->t ? remove_in_place(work) : -1;
    if (r == 1)
        ag_bs_replace(bs, &work);
    else
        ag_bs_free((void**)&work);
    return r;
}
