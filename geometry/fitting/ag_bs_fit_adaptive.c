/* Fitting a spline to data within tolerances: a least-squares fit on the
 * present knots, a test of every span against the data that falls into it,
 * a knot in the middle of every span that fails, and again, until every
 * span passes or the spans outgrow their limit. */
#include "geometry/ag_curve_families.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_fit.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

#include <math.h>

typedef struct {
    int n;
    double** pts;
    double** tans;
    double** nrms;
    const double* params;
    double tol_d, tol_a1, tol_a2;
    int normals_only; /* the point-list fit: normals only, null points fail */
} SPAN_TEST;

/* The one-span copies of the spans of nonzero length, before this pass
 * changes anything; -1 when memory for them is refused (heard here). */
static int span_forms(AG_SPLINE* bs, AG_SPLINE*** out)
{
    int count = ag_bs_n_distinct_spans(bs);
    size_t bytes = sizeof(AG_SPLINE*) * (size_t)(count > 0 ? count : 1);
    AG_SPLINE** forms = ag_alloc(bytes);
    if (!forms)
        return ag_fit_refused(9);
    int i = 0;
    for (AG_CNODE* q = ag_bs_first_span(bs); q && i < count; q = ag_bs_next_span(bs, q)) {
        bs->node = q;
        if (!(forms[i] = ag_bs_span_bezier(bs, NULL)))
            break;
        ++i;
    }
    bs->node = bs->node0;
    if (i < count) {
        while (i > 0)
            ag_bs_release(&forms[--i]);
        ag_dealloc((void**)&forms, bytes);
        return ag_fit_refused(9);
    }
    *out = forms;
    return count;
}

static void span_forms_free(AG_SPLINE*** forms, int count)
{
    for (int k = 0; k < count; ++k)
        ag_bs_release(&(*forms)[k]);
    ag_dealloc((void**)forms, sizeof(AG_SPLINE*) * (size_t)(count > 0 ? count : 1));
}

static int span_passes(const SPAN_TEST* t, AG_SPLINE* prev, AG_SPLINE* cur, AG_SPLINE* next)
{
    if (t->normals_only)
        return ag_bs_fit_span_ok_dir(t->n, prev, cur, next, t->params, t->pts, t->nrms, t->tol_d, t->tol_a2);
    return ag_bs_fit_span_ok_tan(t->n, prev, cur, next, t->params, t->pts, t->tans, t->nrms, t->tol_d, t->tol_a1,
                                 t->tol_a2);
}

/* One sweep: 1 when a knot was inserted, 0 when every span passed, -3 a
 * conversion, an evaluation or an insertion failed, -4 the spans outgrew
 * the limit. With split_all every span is halved without testing. */
static int sweep(AG_SPLINE* bs, const SPAN_TEST* test, int split_all, int limit)
{
    AG_SPLINE** forms = NULL;
    int count = span_forms(bs, &forms);
    if (count < 0)
        return -3;
    int changed = 0, result = 0;
    for (int i = 0; i < count; ++i) {
        AG_SPLINE* prev = i > 0 ? forms[i - 1] : NULL;
        AG_SPLINE* next = i + 1 < count ? forms[i + 1] : NULL;
        int passes = split_all ? 0 : span_passes(test, prev, forms[i], next);
        if (passes < 0) {
            result = -3; /* a span that cannot be evaluated, heard by the check */
            break;
        }
        if (!passes) {
            double mid = 0.5 * (*forms[i]->node0->t + *forms[i]->noden->t);
            const int made = ag_bs_insert_knot(mid, 1, bs, 1e-10);
            if (made < 0) {
                result = -3;
                break;
            }
            changed = changed || made > 0;
        }
        if (bs->spans > limit) {
            result = -4;
            break;
        }
    }
    span_forms_free(&forms, count);
    bs->node = bs->node0;
    return result ? result : changed;
}

static int fit_loop(AG_SPLINE* bs, int max_passes, int limit, int n, double** pts, double** tans, double** nrms,
                    const double* params, int ncon, double** cpts, double** ctans, double** cnrms,
                    const double* cparams, double tol_d, double tol_a1, double tol_a2, double fair)
{
    SPAN_TEST test = {n, pts, tans, nrms, params, tol_d, tol_a1, tol_a2, 0};
    for (int pass = 0; max_passes < 0 || pass < max_passes; ++pass) {
        int r =
            ag_bs_fit_constrained(bs, n, pts, tans, nrms, params, ncon, cpts, ctans, cnrms, cparams, 0.1 * fair, 0.0);
        if (r != 0 && r != 10)
            return 2;
        int s = sweep(bs, &test, r == 10, limit);
        if (s == -3)
            return 3;
        if (s == -4)
            return 4;
        if (s == 0)
            break;
    }
    ag_bs_form_reset(bs);
    ag_box_invalidate(bs);
    return 0;
}

int ag_bs_fit_adaptive(AG_SPLINE* bs, int n, double** pts, double** tans, double** nrms, const double* params, int ncon,
                       double** cpts, double** ctans, double** cnrms, const double* cparams, double tol_d,
                       double tol_a1, double tol_a2, double fair)
{
    if (ncon < 0)
        ncon = 0;
    if (!bs || !pts || (n < 2 && ncon < 2))
        return 1;
    int limit = n >= 50 ? 2 * n : 100;
    if (bs->spans > limit)
        limit = bs->spans;
    return fit_loop(bs, -1, limit, n, pts, tans, nrms, params, ncon, cpts, ctans, cnrms, cparams, tol_d, tol_a1, tol_a2,
                    fair);
}

int ag_bs_fit_adaptive_passes(AG_SPLINE* bs, int max_passes, int n, double** pts, double** tans, double** nrms,
                              const double* params, int ncon, double** cpts, double** ctans, double** cnrms,
                              const double* cparams, double tol_d, double tol_a1, double tol_a2, double fair)
{
    if (ncon < 0)
        ncon = 0;
    if (!bs || !pts || (n < 2 && ncon < 2))
        return 1;
    if (max_passes <= 0)
        return 0;
    return fit_loop(bs, max_passes, n >= 50 ? 2 * n : 100, n, pts, tans, nrms, params, ncon, cpts, ctans, cnrms,
                    cparams, tol_d, tol_a1, tol_a2, fair);
}

/* Chord-length parameters of the points, and those of the pass-through
 * points matched in order to data points within 1e-6; the number matched. */
static int chord_params(int n, double** pts, int ncon, double** cpts, double* t, double* ct)
{
    int matched = 0;
    t[0] = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            t[i] = t[i - 1] + ag_v_dist(pts[i], pts[i - 1], 3);
        if (matched < ncon && cpts[matched] && ag_v_dist(cpts[matched], pts[i], 3) < 1e-6)
            ct[matched++] = t[i];
    }
    return matched;
}

AG_SPLINE* ag_bs_fit_points(int n, double** pts, double** nrms, int ncon, double** cpts, double** cnrms, double tol_d,
                            double tol_n, double fair, int spans, const double* breaks, int* err)
{
    int dummy;
    if (!err)
        err = &dummy;
    *err = 0;
    if (n < 2 || !pts || ncon < 0 || ncon > n || spans < 1 || (ncon > 0 && !cpts)) {
        *err = 1;
        return NULL;
    }
    double* t = ag_alloc_dbl(n);
    double* ct = ag_alloc_dbl(ncon > 0 ? ncon : 1);
    AG_SPLINE* bs = NULL;
    if (!t || !ct) {
        (void)ag_fit_refused(7); /* the report; the failure is answered below */
        *err = 3;
    } else if (chord_params(n, pts, ncon, cpts, t, ct) < ncon) {
        *err = 2;
    } else if (!(bs = ag_bs_alloc_knots(3, NULL, NULL, 0, 3, spans, 0, 0, 1))) {
        (void)ag_fit_refused(7); /* the report; the failure is answered below */
        *err = 3;
    } else {
        double t0 = t[0], t1 = t[n - 1];
        *bs->node0->t = t0;
        *bs->noden->t = t1;
        if (breaks && fabs(breaks[spans] - breaks[0]) < 1e-10) {
            *err = 4;
        } else {
            AG_CNODE* q = bs->node0->next;
            for (int j = 1; j < spans; ++j, q = q->next)
                *q->t = breaks ? t0 + (t1 - t0) * (breaks[j] - breaks[0]) / (breaks[spans] - breaks[0])
                               : t0 + (t1 - t0) * j / spans;
            SPAN_TEST test = {n, pts, NULL, nrms, t, tol_d, 0.0, tol_n, 1};
            for (;;) {
                if (ag_bs_fit_constrained(bs, n, pts, NULL, nrms, t, ncon, cpts, NULL, cnrms, ct, 0.1 * fair, 0.0)) {
                    *err = 5;
                    ag_free(&bs);
                    break;
                }
                int s = sweep(bs, &test, 0, 2 * n);
                if (s < 0) {
                    *err = s == -3 ? 6 : 7;
                    break;
                }
                if (s == 0) {
                    ag_bs_form_reset(bs);
                    ag_box_invalidate(bs);
                    break;
                }
            }
        }
    }
    ag_free_dbl(&t, n);
    ag_free_dbl(&ct, ncon > 0 ? ncon : 1);
    return bs;
}
