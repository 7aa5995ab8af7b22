/* Cubic interpolation thinned to a tolerance: the full interpolant is the
 * reference, and a coarse cubic through some of its points is refined span
 * by span, with knots at the middles of the spans that stray, until every
 * span stays within the tolerance or the coarse spline would be as large
 * as the reference. Also the spline refit through samples, local
 * re-interpolation of a run of points and the two-point bridge. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

#define knot ag_fit_knot

/* Interior samples the thinning starts from, by the number of points. */
static int start_samples(int n, int periodic)
{
    if (n <= 10)
        return periodic ? 2 : 1;
    if (n <= 100)
        return 3;
    if (n <= 1000)
        return 7;
    return 15;
}

/* The coarse spline's points: the reference at every knot of one period
 * (periodic) or at every interior knot (open), into a growing buffer. */
typedef struct SAMPLES {
    double* values;
    double** rows;
    AG_CPOINT* chain;
    int cap, dim;
} SAMPLES;

static void samples_free(SAMPLES* w)
{
    if (w->cap) {
        ag_free_dbl(&w->values, w->cap * w->dim);
        ag_dealloc((void**)&w->rows, sizeof(double*) * (size_t)w->cap);
        ag_dealloc((void**)&w->chain, sizeof(AG_CPOINT) * (size_t)w->cap);
    }
    w->cap = 0;
}

static int samples_fill(SAMPLES* w, AG_SPLINE* C, AG_SPLINE* R, int periodic)
{
    int count = periodic ? C->spans : C->spans - 1;
    if (count > w->cap) {
        samples_free(w);
        int cap = 2 * count + 8;
        w->values = ag_alloc_dbl(cap * w->dim);
        w->rows = ag_alloc(sizeof(double*) * (size_t)cap);
        w->chain = ag_alloc(sizeof(AG_CPOINT) * (size_t)cap);
        w->cap = cap;
        if (!w->values || !w->rows || !w->chain)
            return -1;
    }
    AG_CNODE* q = periodic ? C->node0 : C->node0->next;
    AG_CNODE* keep = R->node;
    for (int i = 0; i < count; ++i, q = q->next) {
        double* P = w->values + (size_t)i * w->dim;
        /* C's knots lie in R's domain: the span is always found. */
        (void)ag_bs_find_span(knot(q), R);
        if (ag_bs_eval_pt(knot(q), R, P) < 0) {
            R->node = keep;
            return -1;
        }
        w->rows[i] = P;
        w->chain[i].P = P;
        w->chain[i].next = i + 1 < count ? &w->chain[i + 1] : NULL;
        w->chain[i].prev = i ? &w->chain[i - 1] : NULL;
    }
    R->node = keep;
    return count;
}

/* Solves C's control points through the samples; 1 on a reported
 * problem, -1 when memory runs out or R cannot be sampled. */
static int solve_coarse(AG_SPLINE* C, AG_SPLINE* R, SAMPLES* w, int periodic)
{
    int count = samples_fill(w, C, R, periodic);
    if (count < 0)
        return -1;
    int e = 0, r = 0;
    if (periodic) {
        r = ag_bs_interp_periodic_solve(C, w->chain, &e);
    } else if (count > 0) {
        C->node = C->node0;
        r = ag_bs_cubic_interp_pts(C, count, w->rows, 1, 1, &e);
    }
    C->node = C->node0;
    return r != 0 ? -1 : e != 0;
}

/* One pass over the spans C has at its start: a knot in the middle of
 * every span that strays from R. -1 when C grew as large as R, -2 when
 * memory ran out, else the number of knots inserted. */
static int refine_pass(AG_SPLINE* C, AG_SPLINE* R, double tol, int periodic, AG_SPLINE** scratch)
{
    int spans = C->spans;
    double* k = ag_alloc_dbl(spans + 1);
    if (!k)
        return -2;
    AG_CNODE* q = C->node0;
    for (int i = 0; i <= spans; ++i, q = q->next)
        k[i] = knot(q);
    int inserted = 0, result = 0;
    for (int i = 0; i < spans; ++i) {
        double mid = 0.5 * (k[i] + k[i + 1]);
        /* mid lies inside one of C's spans: it is always found. */
        (void)ag_bs_find_span(mid, C);
        AG_SPLINE* S = ag_bs_span_power(C, *scratch, NULL);
        if (S)
            *scratch = S;
        if (!S || !ag_bs_span_within_tol(S, R, tol)) {
            int r = periodic ? ag_bs_insert_knot_periodic(mid, 1, C, AG_PARAM_TOL)
                             : ag_bs_insert_knot(mid, 1, C, AG_PARAM_TOL);
            if (r < 0) {
                result = -2;
                break;
            }
            if (r > 0)
                ++inserted;
        }
        if (C->spans >= R->spans) {
            result = -1;
            break;
        }
    }
    ag_free_dbl(&k, spans + 1);
    C->node = C->node0;
    return result < 0 ? result : inserted;
}

/* The coarse spline's knots: g + 1 equal steps over R's domain, extended
 * by whole steps beyond both ends when periodic. */
static AG_SPLINE* coarse_spline(AG_SPLINE* R, int g, int periodic)
{
    AG_SPLINE* C = ag_bs_alloc_knots(R->dim, NULL, NULL, 0, 3, g + 1, 0, periodic ? 2 : 0, 1);
    if (!C)
        return NULL;
    double t0 = knot(R->node0), t1 = knot(R->noden), dt = (t1 - t0) / (g + 1);
    int i = 0;
    for (AG_CNODE* q = C->node0; q != C->noden->next; q = q->next, ++i)
        *q->t = q == C->noden ? t1 : t0 + i * dt;
    if (periodic) {
        AG_CNODE *before = C->node0->prev, *after = C->noden->next;
        for (int k = 1; k <= 2 && before && after; ++k, before = before->prev, after = after->next) {
            *before->t = t0 - k * dt;
            *after->t = t1 + k * dt;
        }
        C->form = 2;
    }
    C->node = C->node0;
    return C;
}

static AG_SPLINE* thin(AG_SPLINE* R, int npts, double tol, int periodic, int* err)
{
    double D0[AG_MAX_DIM], D1[AG_MAX_DIM], P0[AG_MAX_DIM], P1[AG_MAX_DIM];
    int dim = R->dim;
    if (!periodic) {
        AG_CNODE* last = ag_bs_last_node(R);
        ag_v_sub(R->node0->next->Pw, R->node0->Pw, D0, dim);
        ag_v_sub(last->Pw, last->prev->Pw, D1, dim);
        if (!ag_v_unit(D0, dim) || !ag_v_unit(D1, dim)) {
            *err = 3;
            ag_bs_free((void**)&R);
            return NULL;
        }
        ag_v_copy(R->node0->Pw, P0, dim);
        ag_v_copy(last->Pw, P1, dim);
    }
    int g = start_samples(npts, periodic);
    if (g + 1 >= R->spans)
        return R;
    AG_SPLINE* C = coarse_spline(R, g, periodic);
    if (!C) {
        *err = 4;
        ag_bs_free((void**)&R);
        return NULL;
    }
    if (!periodic)
        ag_bs_cubic_set_end_tangents(C, P0, D0, P1, D1);
    SAMPLES w = {NULL, NULL, NULL, 0, dim};
    AG_SPLINE* scratch = NULL;
    for (;;) {
        int solved = solve_coarse(C, R, &w, periodic);
        if (solved > 0)
            *err = 2;
        int inserted = solved < 0 ? -2 : refine_pass(C, R, tol, periodic, &scratch);
        if (inserted == -2) {
            ag_bs_free((void**)&C);
            *err = 4;
            break;
        }
        if (inserted < 0) {
            ag_bs_free((void**)&C);
            C = R;
            R = NULL;
            break;
        }
        if (inserted == 0)
            break;
    }
    samples_free(&w);
    if (scratch)
        ag_bs_release(&scratch);
    if (R)
        ag_bs_free((void**)&R);
    if (C)
        ag_box_invalidate(C);
    return C;
}

AG_SPLINE* ag_bs_interp_cubic_tol(AG_CP_LIST* list, double tol, double* T0, int start, double* Tn, int end, int param,
                                  int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!list || list->n < 2 || list->dim > AG_MAX_DIM)
        return NULL;
    int e = 0;
    AG_SPLINE* R = ag_bs_interp_cubic(list, T0, start, Tn, end, param, &e);
    if (e)
        *err = 1;
    if (!R)
        return NULL;
    return thin(R, list->n, tol, 0, err);
}

AG_SPLINE* ag_bs_interp_cubic_tol_chord(AG_CP_LIST* list, double tol, double* T0, int start, double* Tn, int end,
                                        int* err)
{
    return ag_bs_interp_cubic_tol(list, tol, T0, start, Tn, end, 0, err);
}

AG_CURVE* ag_crv_interp_cubic_tol(AG_CP_LIST* list, double tol, double* T0, int start, double* Tn, int end, int param,
                                  int* err)
{
    AG_SPLINE* bs = ag_bs_interp_cubic_tol(list, tol, T0, start, Tn, end, param, err);
    return bs ? ag_crv_from_bs(bs) : NULL;
}

AG_SPLINE* ag_bs_interp_periodic_tol(AG_CP_LIST* list, double tol, int param, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!list || list->n < 4 || list->dim > AG_MAX_DIM)
        return NULL;
    int e = 0;
    AG_SPLINE* R = ag_bs_interp_periodic(list, param, &e);
    if (e)
        *err = 1;
    if (!R)
        return NULL;
    return thin(R, list->n, tol, 1, err);
}

int ag_bs_refit_samples(double tol)
{
    if (tol > 0.1)
        return 17;
    if (tol < 0.0001)
        return 1025;
    return (int)(0.5 / tol);
}

AG_SPLINE* ag_bs_refit_cubic(AG_SPLINE* bs, double tol, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!bs || !(tol > 0.0) || bs->dim > AG_MAX_DIM)
        return NULL;
    int n = ag_bs_refit_samples(tol), dim = bs->dim;
    AG_CP_LIST* list = ag_cpl_new(NULL, NULL, n, dim);
    if (!list)
        return NULL;
    double t0 = knot(bs->node0), t1 = knot(bs->noden);
    AG_CPOINT* cp = list->cp1;
    AG_CNODE* keep = bs->node;
    int unreadable = 0;
    for (int i = 0; i < n && cp && !unreadable; ++i, cp = cp->next) {
        double f = n > 1 ? (double)i / (n - 1) : 0.0;
        if (f > 1.0)
            f = 1.0;
        double s = t0 * (1.0 - f) + t1 * f;
        if (s < t0)
            s = t0;
        if (s > t1)
            s = t1;
        /* s is clamped into the domain: its span is always found. */
        (void)ag_bs_find_span(s, bs);
        unreadable = ag_bs_eval_pt(s, bs, cp->P) < 0;
    }
    bs->node = keep;
    if (unreadable) {
        ag_free(&list);
        *err = 3;
        (void)ag_fit_unreadable(3);
        return NULL;
    }
    /* How many repeats went is not needed: the list's count says what is left. */
    (void)ag_cp_remove_dups(list);
    AG_SPLINE* out = NULL;
    if (list->n >= 3) {
        int e = 0;
        if (ag_bs_form(bs) > 0)
            out = ag_bs_interp_periodic_tol(list, tol, 0, &e);
        else
            out = ag_bs_interp_cubic_tol(list, tol, NULL, AG_END_CIRCLE, NULL, AG_END_CIRCLE, 0, &e);
        if (e)
            *err = 2;
    } else if (list->n == 2) {
        out = ag_bs_line(list->cp1->P, list->cpn->P, dim);
    } else {
        *err = 1;
    }
    ag_free(&list);
    return out;
}

void ag_bs_reinterp_points(AG_REINTERP* rec)
{
    if (!rec)
        return;
    int local = 0;
    int* err = rec->err ? rec->err : &local;
    *err = 0;
    AG_SPLINE* bs = rec->bs;
    if (!bs || !bs->node0 || !rec->pts)
        return;
    int s = bs->spans, a = rec->a, b = rec->b;
    int n = b >= a ? b - a + 1 : s + b - a + 1;
    bs->node = ag_fit_step(bs->node0, a - 1);
    if (!bs->node)
        return;
    int rat = bs->rat, dim = bs->dim;
    int r = rec->chord ? ag_bs_reparam_chord_range(bs, a, b, rec->pts) : 0;
    if (r != 0) {
        *err = r == AG_FIT_UNREADABLE_RUN ? 3 : 2;
        return;
    }
    if (rat) {
        /* Worked on as homogeneous coordinates of one more dimension; the
         * conversions cannot fail on a spline. */
        (void)ag_bs_to_homogeneous(bs);
        bs->rat = 0;
        bs->dim = dim + 1;
        AG_CPOINT* cp = rec->pts;
        for (int i = 0; i < n && cp; ++i, cp = cp->next) {
            double w = cp->P[dim];
            if (w != 0.0 && w != 1.0)
                ag_v_scale(w, cp->P, cp->P, dim);
        }
    }
    int e = 0;
    if (ag_bs_reinterp_range(bs, a, b, rec->pts, &e) != 0)
        *err = 2;
    else if (e)
        *err = 1;
    if (rat) {
        bs->rat = -1;
        bs->dim = dim;
        (void)ag_bs_to_nonhomogeneous(bs);
        AG_CPOINT* cp = rec->pts;
        for (int i = 0; i < n && cp; ++i, cp = cp->next) {
            double w = cp->P[dim];
            if (w != 0.0 && w != 1.0)
                ag_v_scale(1.0 / w, cp->P, cp->P, dim);
        }
    }
    ag_box_invalidate(bs);
}

AG_SPLINE* ag_bs_bridge_perp(const double* P0, const double* P1, const double* A0, const double* A1, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 1;
    double D[3], T0[3], T1[3], x[3];
    ag_v_sub(P1, P0, D, 3);
    if (!ag_v_unit_tol(D, D, 3, AG_DIST_TOL))
        return NULL;
    ag_v_cross(A0, ag_v_cross(D, A0, x), T0);
    ag_v_cross(A1, ag_v_cross(D, A1, x), T1);
    if (!ag_v_unit_tol(T0, T0, 3, AG_DIST_TOL) || !ag_v_unit_tol(T1, T1, 3, AG_DIST_TOL))
        return NULL;
    AG_SPLINE* bs = ag_bs_bezier_equal_legs(P0, T0, P1, T1, 3);
    if (bs)
        *err = 0;
    return bs;
}
