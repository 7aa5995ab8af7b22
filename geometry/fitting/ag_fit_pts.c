/* Spline fitting through points with adaptive knots: least squares at the
 * points' chord-length parameters, then a knot in the middle of every span
 * that misses one of its points, until every span passes; and the span
 * checks it and its relatives use. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_fit.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

/* Turns a row of points into a spline by repeating one cycle: solve over the current knots, cut
   the result into one-span Bezier copies, test each copy against the points in its parameter
   range, and split the spans that miss. The test searches for the foot of a point through
   window_foot, which calls span_foot on the span and, near its ends, on a neighbour. The
   chord-length array is computed once and serves both the solve and the tests, so parameters and
   knots share one scale. The direction and tangent checks run the same foot search and then
   compare the curve's unit tangent at the foot. */
#define knot ag_fit_knot

/* Rows are slices of one block: with m = 3 and k = 2 they start at elements 0 and 3. Sizes below 1
   leave both outputs null. */
void ag_fit_work_alloc(int m, int k, double** block, double*** rows)
{
    *block = NULL;
    *rows = NULL;
    if (m < 1 || k < 1)
        return;
    *block = ag_alloc_dbl(m * k);
    *rows = ag_alloc(sizeof(double*) * (size_t)k);
    if (!*block || !*rows) {
        ag_fit_work_free(m, k, rows, block);
        return;
    }
    for (int i = 0; i < k; ++i)
        (*rows)[i] = *block + (size_t)i * m;
}

/* m and k must be the values given to ag_fit_work_alloc, because the block sizes are recomputed
   from them. Either pointer may be null, which lets a half-made pair be handed in; note that rows
   comes before block here. */
void ag_fit_work_free(int m, int k, double*** rows, double** block)
{
    if (rows && *rows)
        ag_dealloc((void**)rows, sizeof(double*) * (size_t)k);
    if (block && *block)
        ag_free_dbl(block, m * k);
}

/* The foot of P on a one-span spline: the nearest of degree + 1 samples,
 * refined by Newton's method on (C - P) . C' inside the span. 1 when it
 * converged to a foot (a perpendicular one, or P on the curve), with the
 * parameter and the squared distance; -1 when the span cannot be
 * evaluated (not heard here). */
static int span_foot(AG_SPLINE* span, const double* P, double* t, double* d2)
{
    int dim = span->dim, p = span->degree;
    /* The work arrays below hold AG_MAX_DIM values, so a larger dimension has to be turned away
       before any evaluation. */
    if (dim > AG_MAX_DIM || !span->node0 || !span->node0->next)
        return 0;
    span->node = span->node0;
    double a = knot(span->node0), b = knot(span->node0->next);
    double C[AG_MAX_DIM], D1[AG_MAX_DIM], D2[AG_MAX_DIM], E[AG_MAX_DIM];
    /* A negative best means no sample yet, since a squared distance cannot be below zero. */
    double best = -1.0, x = a;
    for (int i = 0; i <= p; ++i) {
        /* Degree 3 on [0, 3] samples 0, 1, 2 and 3; degree 0 samples only a. */
        double s = a + (b - a) * i / (p > 0 ? p : 1);
        if (ag_bs_eval_pt(s, span, C) != 0)
            return -1;
        double d = ag_v_dist2(C, P, dim);
        if (best < 0.0 || d < best) {
            best = d;
            x = s;
        }
    }
    for (int it = 0; it < 40; ++it) {
        if (ag_bs_eval_d2(x, span, C, D1, D2) != 0)
            return -1;
        ag_v_sub(C, P, E, dim);
        /* g and h are half the first and second derivatives of the squared distance to P. */
        double g = ag_v_dot(E, D1, dim), h = ag_v_dot(D1, D1, dim) + ag_v_dot(E, D2, dim);
        /* Where the distance curves the wrong way, a Newton step could head for a maximum; keeping
           only C' . C' makes the step go downhill. The negated test also catches a NaN. */
        if (!(h > 0.0))
            h = ag_v_dot(D1, D1, dim);
        if (!(h > 0.0))
            break;
        double next = x - g / h;
        /* Clamping keeps the search on this span. An iterate pushed against the same end twice has
           step 0 and ends the loop. */
        if (next < a)
            next = a;
        if (next > b)
            next = b;
        double step = fabs(next - x);
        x = next;
        if (step <= 1e-14 * (b - a))
            break;
    }
    /* x moved after the last evaluation, so point and tangent are taken again at the final
       parameter. */
    if (ag_bs_eval_d1(x, span, C, D1) != 0)
        return -1;
    ag_v_sub(C, P, E, dim);
    double e = ag_v_len(E, dim), d = ag_v_len(D1, dim);
    *t = x;
    *d2 = e * e;
    /* The second test bounds the cosine between offset and tangent by 1e-6. A search that stopped
       at a span end with a slanted offset therefore answers 0, which lets window_foot try the
       neighbour. */
    return e <= 1e-12 || (d > 0.0 && fabs(ag_v_dot(E, D1, dim)) <= 1e-6 * e * d);
}

/* The first index with params >= a (binary search over ascending values). */
static int first_at_or_above(const double* params, int n, double a)
{
    /* For params 0, 1, 1, 2 and a = 1 the answer is 1, the first of the equal values. It is n when
       every value lies below a. */
    int lo = 0, hi = n;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (params[mid] < a)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

/* The foot of point i on the span, or near its ends on a neighbour: 1 with
 * the span it lies on and the foot parameter; -1 when a span tried cannot
 * be evaluated. */
static int window_foot(AG_SPLINE* prev, AG_SPLINE* span, AG_SPLINE* next, double param, const double* P, AG_SPLINE** on,
                       double* t, double* d2)
{
    /* A neighbour is tried only from the outer quarters: on [0, 4], below 1 for the previous span
       and above 3 for the next. */
    double a = knot(span->node0), b = knot(span->node0->next), q = 0.25 * (b - a);
    AG_SPLINE* tried[3] = {span, prev && param < a + q ? prev : NULL, next && param > b - q ? next : NULL};
    /* The first span with a nonzero answer wins, the point's own span before its neighbours, even
       if a neighbour's foot would be nearer. */
    for (int k = 0; k < 3; ++k) {
        int r = tried[k] ? span_foot(tried[k], P, t, d2) : 0;
        if (r != 0) {
            *on = tried[k];
            return r;
        }
    }
    return 0;
}

/* Params must ascend. The range is closed at both ends, so a point on a shared knot is tested with
   both spans, and a span without points passes. */
int ag_bs_fit_span_ok(AG_SPLINE* prev, AG_SPLINE* span, AG_SPLINE* next, const double* params, double** pts, double tol,
                      int n)
{
    if (!span || !span->node0 || !params || !pts)
        return 0;
    double a = knot(span->node0), b = knot(span->node0->next);
    for (int i = first_at_or_above(params, n, a); i < n && params[i] <= b; ++i) {
        AG_SPLINE* on = NULL;
        double t = 0, d2 = 0;
        int r = window_foot(prev, span, next, params[i], pts[i], &on, &t, &d2);
        if (r < 0)
            return ag_fit_unreadable(6);
        /* The distance must be strictly below tol; written as a negation, the test also rejects a
           NaN. */
        if (r == 0 || !(d2 < tol * tol))
            return 0;
    }
    return 1;
}

/* The shared form of the direction and tangent checks. */
static int span_ok_conditions(int n, AG_SPLINE* prev, AG_SPLINE* span, AG_SPLINE* next, const double* params,
                              double** pts, double** dirs, double** tans, double** normals, double tol,
                              double angle_tol, double cos_tol, int skip_null)
{
    if (!span || !span->node0 || !params || !pts || span->dim > AG_MAX_DIM)
        return 0;
    int dim = span->dim;
    double a = knot(span->node0), b = knot(span->node0->next);
    /* Without a neighbour the range is widened slightly, so that an end point whose parameter is
       rounded just past the end knot is still tested. */
    if (!prev)
        a -= AG_PARAM_TOL;
    if (!next)
        b += AG_PARAM_TOL;
    for (int i = first_at_or_above(params, n, a); i < n && params[i] <= b; ++i) {
        /* A null point is skipped by the tangent form and fails the direction form. */
        if (!pts[i]) {
            if (skip_null)
                continue;
            return 0;
        }
        AG_SPLINE* on = NULL;
        double t = 0, d2 = 0, C[AG_MAX_DIM], T[AG_MAX_DIM];
        int r = window_foot(prev, span, next, params[i], pts[i], &on, &t, &d2);
        if (r == 0)
            return 0;
        on->node = on->node0;
        if (r < 0 || ag_bs_eval_d1(t, on, C, T) != 0)
            return ag_fit_unreadable(6);
        /* T is normalized in place, so the products below are cosines when the given vectors have
           unit length. A vanishing tangent fails the span. */
        if (!ag_v_unit_tol(T, T, dim, AG_EPS) || !(ag_v_dist2(C, pts[i], dim) < tol * tol))
            return 0;
        /* The tangent must be nearly perpendicular to the direction: cos_tol = 0.01 asks for more
           than about 89.4 degrees. */
        if (dirs && dirs[i] && !(fabs(ag_v_dot(T, dirs[i], dim)) < cos_tol))
            return 0;
        if (tans && tans[i]) {
            double c = fabs(ag_v_dot(T, tans[i], dim));
            /* Rounding can lift c above 1, where acos gives NaN and would fail a perfect match.
               The absolute value in c accepts opposite tangents as parallel. */
            if (!((c >= 1.0 ? 0.0 : acos(c)) < angle_tol))
                return 0;
        }
        if (normals && normals[i] && !(fabs(ag_v_dot(T, normals[i], dim)) < cos_tol))
            return 0;
    }
    return 1;
}

int ag_bs_fit_span_ok_dir(int n, AG_SPLINE* prev, AG_SPLINE* span, AG_SPLINE* next, const double* params, double** pts,
                          double** dirs, double tol, double cos_tol)
{
    return span_ok_conditions(n, prev, span, next, params, pts, dirs, NULL, NULL, tol, 0.0, cos_tol, 0);
}

int ag_bs_fit_span_ok_tan(int n, AG_SPLINE* prev, AG_SPLINE* span, AG_SPLINE* next, const double* params, double** pts,
                          double** tans, double** normals, double tol, double angle_tol, double cos_tol)
{
    return span_ok_conditions(n, prev, span, next, params, pts, NULL, tans, normals, tol, angle_tol, cos_tol, 1);
}

/* The Bezier copies of every span of nonzero length, in order; -1 when a
 * copy failed. */
static int span_copies(AG_SPLINE* bs, AG_SPLINE*** out)
{
    int count = ag_bs_n_distinct_spans(bs);
    AG_SPLINE** copies = ag_alloc(sizeof(AG_SPLINE*) * (size_t)(count > 0 ? count : 1));
    if (!copies)
        return -1;
    int i = 0;
    for (AG_CNODE* q = ag_bs_first_span(bs); q && i < count; q = ag_bs_next_span(bs, q)) {
        /* The span to copy is chosen through bs->node, which is put back to the first node after
           the loop. */
        bs->node = q;
        copies[i] = ag_bs_span_bezier(bs, NULL);
        if (!copies[i])
            break;
        ++i;
    }
    bs->node = bs->node0;
    *out = copies;
    /* A shortfall means a copy failed or the walk ended early; the copies already made are
       released, so the caller has nothing to free. */
    if (i < count) {
        for (int k = 0; k < i; ++k)
            ag_bs_release(&copies[k]);
        ag_dealloc((void**)out, sizeof(AG_SPLINE*) * (size_t)(count > 0 ? count : 1));
        return -1;
    }
    return count;
}

/* count must be the one span_copies answered, because the array size is derived from it in the
   same way. */
static void span_copies_free(AG_SPLINE*** copies, int count)
{
    for (int k = 0; k < count; ++k)
        ag_bs_release(&(*copies)[k]);
    ag_dealloc((void**)copies, sizeof(AG_SPLINE*) * (size_t)(count > 0 ? count : 1));
}

/* Status 1 is bad input or points that all coincide, 2 no memory, 3 kparams with coinciding ends,
   4 a failed solve or evaluation, 6 a refinement that could not go on. With 3 and 6 a spline still
   comes back and belongs to the caller; after 3 its inner knots have not been placed. */
AG_SPLINE* ag_bs_fit_pts(int dim, int degree, int n, double** pts, const double* T0, const double* T1, double tol,
                         double fit_tol, int spans, const double* kparams, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    if (dim <= 0 || n <= 1 || !pts || spans <= 0 || degree < 1) {
        *err = 1;
        return NULL;
    }
    *err = 0;
    double* h = ag_alloc_dbl(n);
    if (!h) {
        (void)ag_fit_refused(12); /* the report; the failure is *err */
        *err = 2;
        return NULL;
    }
    h[0] = 0.0;
    /* Points (0,0), (3,4), (3,10) get the parameters 0, 5 and 11. */
    for (int i = 1; i < n; ++i)
        h[i] = h[i - 1] + ag_v_dist(pts[i], pts[i - 1], dim);
    double L = h[n - 1];
    AG_SPLINE* bs = L > 0.0 ? ag_bs_alloc_knots(dim, NULL, NULL, 0, degree, spans, 0, 0, 1) : NULL;
    if (!bs) {
        if (L > 0.0)
            (void)ag_fit_refused(12); /* the report; the failure is *err */
        *err = L > 0.0 ? 2 : 1;
        ag_free_dbl(&h, n);
        return NULL;
    }
    *bs->node0->t = 0.0;
    *bs->noden->t = L;
    /* The difference tested here is the divisor of the knot mapping below. */
    if (kparams && fabs(kparams[spans] - kparams[0]) < AG_PARAM_TOL) {
        *err = 3;
        ag_free_dbl(&h, n);
        return bs;
    }
    AG_CNODE* q = bs->node0->next;
    /* With L = 8 and two spans, kparams 2, 3, 6 put the inner knot at 8 * 1 / 4 = 2; without
       kparams it lies at 4. */
    for (int j = 1; j < spans; ++j, q = q->next)
        *q->t = kparams ? L * (kparams[j] - kparams[0]) / (kparams[spans] - kparams[0]) : L * j / spans;
    for (;;) {
        if (ag_bs_fit_step(bs, n, pts, h, pts[0], T0, pts[n - 1], T1, 0.1 * fit_tol, 0.1 * fit_tol) != 0) {
            *err = 4;
            ag_bs_free((void**)&bs);
            break;
        }
        /* Knots go into bs while the copies are being tested, so every span is judged on the curve
           solved in this pass. */
        AG_SPLINE** copies = NULL;
        int count = span_copies(bs, &copies), inserted = 0;
        if (count < 0) {
            (void)ag_fit_refused(12); /* the report; the failure is *err */
            *err = 6;
            break;
        }
        for (int i = 0; i < count && !*err; ++i) {
            AG_SPLINE* prev = i > 0 ? copies[i - 1] : NULL;
            AG_SPLINE* next = i + 1 < count ? copies[i + 1] : NULL;
            int ok = ag_bs_fit_span_ok(prev, copies[i], next, h, pts, tol, n);
            if (ok < 0) {
                *err = 4; /* a span that cannot be evaluated: no fit to answer */
                break;
            }
            if (ok)
                continue;
            double mid = 0.5 * (knot(copies[i]->node0) + knot(copies[i]->node0->next));
            /* The cap makes the refinement end: with 10 points, an insertion that brings the count
               to 21 spans stops it with status 6. */
            if (ag_bs_insert_knot(mid, 1, bs, AG_PARAM_TOL) <= 0 || bs->spans > 2 * n)
                *err = 6;
            else
                ++inserted;
        }
        span_copies_free(&copies, count);
        if (*err == 4) {
            ag_bs_free((void**)&bs);
            break;
        }
        bs->node = bs->node0;
        /* No insertion and no error means that every span passed. */
        if (*err || !inserted) {
            if (!*err)
                ag_bs_form_reset(bs);
            break;
        }
    }
    ag_free_dbl(&h, n);
    return bs;
}

AG_SPLINE* ag_bs_fit_pts_cubic(int dim, int n, double** pts, const double* T0, const double* T1, double tol,
                               double fit_tol, int spans, const double* kparams, int* err)
{
    return ag_bs_fit_pts(dim, 3, n, pts, T0, T1, tol, fit_tol, spans, kparams, err);
}
