/* Straight splines: a segment between two points and a polyline through a
 * run of points, with chord-length knots, and their one-spline curves. */
#include "geometry/ag_spline_shapes.h"
#include "geometry/curves/ag_spline_internal.h"

/* This is a squared length: points up to 1e-6 apart count as the same. */
#define POLY_MIN_LEN2 1e-12

/* Neither the distance between the points nor the order of the knots is tested here; callers see
   to that. */
AG_SPLINE* ag_bs_line_params(double t0, double t1, const double* p, const double* q, int dim)
{
    if (!p || !q)
        return NULL;
    AG_SPLINE* bs = ag_bs_alloc(dim, NULL, NULL, AG_LINE, 1, 1, 0, 0);
    if (!bs)
        return NULL;
    ag_cnode_set_knot(bs->node0, t0);
    ag_cnode_set_knot(bs->noden, t1);
    /* A refused knot makes no line. */
    if (!bs->node0->t || !bs->noden->t) {
        ag_bs_free((void**)&bs);
        return NULL;
    }
    ag_v_copy(p, bs->node0->Pw, dim);
    ag_v_copy(q, bs->noden->Pw, dim);
    return bs;
}

/* The knots run from 0 to the length, so the parameter measures distance: from (0,0) to (3,4) they
   are 0 and 5, and 2.5 is the middle. */
AG_SPLINE* ag_bs_line(const double* p, const double* q, int dim)
{
    if (!p || !q)
        return NULL;
    double len = ag_v_dist(p, q, dim);
    if (len < AG_BS_LINE_MIN_LEN)
        return NULL;
    return ag_bs_line_params(0.0, len, p, q, dim);
}

/* pts holds n points of dim numbers in a row. Neighbours must differ, but the last point may
   repeat the first, so closed polylines pass. The points (0,0), (3,4), (3,5) get the knots 0, 5
   and 6. */
AG_SPLINE* ag_bs_polyline_pts(int n, const double* pts, int dim)
{
    if (!pts || n <= 1 || dim < 1)
        return NULL;
    /* Testing all chords before allocating means a refusal has nothing to free. The size_t casts
       keep the offset from overflowing an int. */
    for (int i = 1; i < n; ++i)
        if (ag_v_dist2(pts + (size_t)(i - 1) * dim, pts + (size_t)i * dim, dim) <= POLY_MIN_LEN2)
            return NULL;
    AG_SPLINE* bs = ag_bs_alloc(dim, NULL, NULL, n == 2 ? AG_LINE : AG_NOTHING_SPECIAL, 1, n - 1, 0, 0);
    if (!bs)
        return NULL;
    double t = 0.0;
    int i = 0;
    /* A degree 1 spline with n - 1 spans has n nodes, so i stays within pts. */
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++i) {
        const double* P = pts + (size_t)i * dim;
        if (i > 0) {
            double chord = ag_v_dist(P - dim, P, dim);
            /* Each step has a lower bound, so the knots keep rising. */
            t += chord > AG_BS_LINE_MIN_LEN ? chord : AG_BS_LINE_MIN_LEN;
        }
        ag_cnode_set_knot(q, t);
        if (!q->t) {
            ag_bs_free((void**)&bs);
            return NULL;
        }
        ag_v_copy(P, q->Pw, dim);
    }
    return bs;
}

AG_SPLINE* ag_bs_polyline(const AG_CP_LIST* list)
{
    if (!list || list->n <= 1 || list->dim < 1)
        return NULL;
    const int n = list->n, dim = list->dim;
    /* The size is kept because releasing the block asks for it again. */
    const size_t bytes = sizeof(double) * (size_t)n * (size_t)dim;
    double* pts = ag_alloc(bytes);
    if (!pts)
        return NULL;
    /* The list's points in a row; a chain shorter than its count makes none. */
    const AG_CPOINT* cp = list->cp1;
    int i = 0;
    for (; i < n && cp && cp->P; ++i, cp = cp->next)
        ag_v_copy(cp->P, pts + (size_t)i * dim, dim);
    /* The array is used only when all n points were found; either way it is released before
       returning. */
    AG_SPLINE* bs = i == n ? ag_bs_polyline_pts(n, pts, dim) : NULL;
    ag_dealloc((void**)&pts, bytes);
    return bs;
}

/* The curve of a new spline; the spline goes when no curve can be made for
 * it. */
static AG_CURVE* curve_of(AG_SPLINE* bs)
{
    /* A failed constructor hands in NULL, and then there is nothing to free. */
    AG_CURVE* crv = ag_crv_from_bs(bs);
    if (!crv && bs)
        ag_bs_free((void**)&bs);
    return crv;
}

AG_CURVE* ag_crv_line(const double* p, const double* q, int dim) { return curve_of(ag_bs_line(p, q, dim)); }

AG_CURVE* ag_crv_line_params(double t0, double t1, const double* p, const double* q, int dim)
{
    /* The distance is tested here because ag_bs_line_params does not do it, whereas ag_crv_line
       gets its test from ag_bs_line. */
    if (!p || !q || ag_v_dist2(p, q, dim) <= POLY_MIN_LEN2)
        return NULL;
    return curve_of(ag_bs_line_params(t0, t1, p, q, dim));
}

AG_CURVE* ag_crv_polyline_pts(int n, const double* pts, int dim) { return curve_of(ag_bs_polyline_pts(n, pts, dim)); }

AG_CURVE* ag_crv_polyline(const AG_CP_LIST* list) { return curve_of(ag_bs_polyline(list)); }
