/* Knots brought into a surface from elsewhere: the middle of a closed
 * single-span direction, the knots of a spline, and knots placed where
 * weighted sample parameters concentrate. */
#include "geometry/surfaces/ag_srf_internal.h"

/* Adds knots to a surface from three sources: the midpoint of a closed direction that has one
   span, the interior knots of a spline, and sampled parameters weighted per span. Each path hands
   its parameter to the insertion routines with this tolerance, under which a value landing on an
   existing knot counts as that knot. The split works on a copy, while the other two change the
   surface passed in and keep knots already inserted if a later insertion fails. */
static const double KNOT_TOL = 1e-10;

AG_SURFACE* ag_srf_split_closed_span(AG_SURFACE* srf)
{
    if (!srf || !srf->node0 || !srf->noden)
        return NULL;
    (void)ag_srf_set_forms(srf); /* always answers 0 */
    AG_SURFACE* copy = NULL;
    for (int along_u = 1; along_u >= 0; --along_u) {
        if ((along_u ? srf->formu : srf->formv) <= 0 || (along_u ? srf->nu : srf->nv) != 1)
            continue;
        /* The copy is made only once a direction qualifies, so a surface with nothing to split
           gives NULL, and both directions share one copy. */
        if (!copy && !(copy = ag_srf_copy_data(srf, NULL)))
            return NULL;
        double mid = 0.5 * (**ag_snode_knot(copy->node0, along_u) + **ag_snode_knot(copy->noden, along_u));
        if ((along_u ? ag_srf_insert_knot_u : ag_srf_insert_knot_v)(mid, 1, copy, KNOT_TOL) != 1) {
            ag_free(&copy);
            return NULL;
        }
    }
    return copy;
}

int ag_srf_insert_bs_knots(AG_SURFACE* srf, AG_SPLINE* bs, int dir)
{
    if (!srf || !bs || !bs->node0 || !bs->noden)
        return 0;
    int total = 0;
    for (AG_CNODE* nd = bs->node0->next; nd && nd != bs->noden && nd->t != bs->noden->t;) {
        int m = 0;
        AG_CNODE* run = nd;
        /* Copies of one knot share a single double, so comparing pointers finds the run and m
           becomes its multiplicity. */
        while (run && run->t == nd->t) {
            ++m;
            run = run->next;
        }
        /* In the ordinary insertion m is the multiplicity to reach, not the number to add: m = 3
           on a knot already present once adds 2. */
        const int made = nd->t != bs->node0->t ? ag_srf_insert_knot(*nd->t, m, srf, dir, KNOT_TOL) : 0;
        if (made < 0)
            return -1;
        total += made;
        nd = run;
    }
    return total;
}

/* The span [t[i], t[i + 1]] of the k sorted values that holds x. */
static int span_of(const double* t, int k, double x)
{
    /* Needs k >= 2. An interior knot belongs to the span on its right, and the last value to the
       last span: in {0, 1, 2}, x = 1 gives 1 and x = 2 also gives 1. */
    int lo = 0, hi = k - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (x < t[mid])
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

/* One direction of ag_srf_insert_knots_by_weight; the number inserted, -1
 * when memory runs out. */
static int insert_by_weight(AG_SURFACE* srf, const double* w, const double* uv, int count, int request, int along_u)
{
    int k = 0;
    for (AG_SNODE* nd = srf->node0; nd; nd = ag_snode_next(nd, along_u)) {
        if (nd == srf->node0 || *ag_snode_knot(nd, along_u) != *ag_snode_knot(ag_snode_prev(nd, along_u), along_u))
            ++k;
        if (*ag_snode_knot(nd, along_u) == *ag_snode_knot(srf->noden, along_u))
            break;
    }
    if (k < 2)
        return 0;
    if (request < 0) {
        /* A negative request is a percentage of the distinct knots, rounded down but at least 1:
           -20 with k = 11 gives 2. */
        request = (int)(-request * 0.01 * k);
        if (request < 1)
            request = 1;
    }
    int spans = k - 1;
    /* Knots, then the two sums per span. */
    double* t = ag_alloc_dbl(k + 2 * spans);
    int* order = ag_alloc((size_t)spans * sizeof(int));
    int inserted = 0;
    if (!t || !order) {
        inserted = -1;
        goto done;
    }
    double *A = t + k, *W = A + spans;
    int i = 0;
    for (AG_SNODE* nd = srf->node0; nd && i < k; nd = ag_snode_next(nd, along_u))
        if (nd == srf->node0 || *ag_snode_knot(nd, along_u) != *ag_snode_knot(ag_snode_prev(nd, along_u), along_u))
            t[i++] = **ag_snode_knot(nd, along_u);
    for (int j = 0; j < spans; ++j)
        A[j] = W[j] = 0.0;
    for (int s = 0; s < count; ++s) {
        double x = uv[2 * s + (along_u ? 0 : 1)];
        /* Written as a negation so that a NaN parameter is skipped too. */
        if (!(x >= t[0] && x <= t[k - 1]))
            continue;
        int j = span_of(t, k, x);
        double t0 = t[j], t1 = t[j + 1], h = t1 - t0;
        /* The factor vanishes at both ends of the span, so samples sitting on a knot pull nothing
           towards it. */
        double c = (x - t0) * w[s] * (t1 - x) / (sqrt(h) * h);
        A[j] += c * x;
        W[j] += c;
    }
    ag_sort_index(W, order, spans);
    /* Heaviest spans come first, each receiving at most one knot. The spans stay valid during
       insertion because t holds copied values. */
    for (int r = spans - 1; r >= 0 && inserted < request; --r) {
        int j = order[r];
        if (!(W[j] > ag_tol.dist))
            break;
        double t0 = t[j], t1 = t[j + 1], margin = 0.2 * (t1 - t0);
        /* The weighted mean is kept a fifth of the span away from either end: in [2, 3], a mean of
           2.05 becomes 2.2. */
        double x = A[j] / W[j];
        if (x < t0 + margin)
            x = t0 + margin;
        if (x > t1 - margin)
            x = t1 - margin;
        const int made = (along_u ? ag_srf_insert_knot_u : ag_srf_insert_knot_v)(x, 1, srf, KNOT_TOL);
        if (made < 0) {
            inserted = -1;
            break;
        }
        inserted += made;
    }
done:
    if (t)
        ag_free_dbl(&t, k + 2 * spans);
    if (order)
        ag_dealloc((void**)&order, (size_t)spans * sizeof(int));
    return inserted;
}

int ag_srf_insert_knots_by_weight(AG_SURFACE* srf, const double* w, const double* uv, int count, int ru, int rv,
                                  int* n_out)
{
    int n = 0;
    if (srf && srf->node0 && srf->noden && w && uv && count > 0) {
        const int nu = ru ? insert_by_weight(srf, w, uv, count, ru, 1) : 0;
        /* A failure in u skips v and makes the result -1. */
        const int nv = rv && nu >= 0 ? insert_by_weight(srf, w, uv, count, rv, 0) : 0;
        n = nu < 0 || nv < 0 ? -1 : nu + nv;
    }
    if (n_out)
        *n_out = n;
    return n;
}
