/* Approximations of splines on prescribed knots: the spline's distinct
 * knots moved to new values and its control points refitted to samples of
 * the original, spans bisected where the refit strays, until within
 * tolerance; several splines of one span count made compatible that way
 * on their averaged knots; and a refit of another degree from dense
 * samples. */
#include "geometry/ag_curve_families.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

#include <math.h>

/* Puts a spline on other knots by pairing points of the original with points of a copy whose knots
   were moved, then fitting the copy's control points to them. ag_bs_approx_on_knots drives the
   loop with bs kept as the measure, a working reference and the approximant, calling
   ag_bs_approx_refine until it answers 1, fails or the span limit is reached. Reference and
   approximant are walked in step, so both must gain knots together. ag_bs_make_compatible_approx
   repeats this on averaged knots, while ag_bs_refit_sampled fits a new spline to evenly spaced
   samples. */
static double floor_tol(double tol) { return tol < 1e-6 ? 0.001 : tol; }

/* Each sample takes 3 * dim doubles of block and a kept R[i] points at the start of its slot, so
   its tangent can be found at R[i] + dim. */
typedef struct {
    int cap, n;
    double* block; /* per sample: R (dim), T (dim), A (dim) */
    double* u;     /* approximant parameter */
    double** R;    /* null when dropped */
} SAMPLES;

static int samples_init(SAMPLES* s, int cap, int dim)
{
    s->cap = cap;
    s->n = 0;
    s->block = ag_alloc_dbl(3 * dim * cap);
    s->u = ag_alloc_dbl(cap);
    s->R = ag_alloc(sizeof(double*) * (size_t)cap);
    return s->block && s->u && s->R ? 0 : -1;
}

static void samples_free(SAMPLES* s, int dim)
{
    ag_free_dbl(&s->block, 3 * dim * s->cap);
    ag_free_dbl(&s->u, s->cap);
    ag_dealloc((void**)&s->R, sizeof(double*) * (size_t)s->cap);
}

/* The middles of a failing span of the reference and of the approximant. */
typedef struct {
    double ref_mid, approx_mid;
} SPLIT;

/* Answers 1 when the refit lies within tol, 0 when it strays and another pass is needed, and a
   negative value on failure. Both splines may gain knots, so ref has to be a working copy. */
int ag_bs_approx_refine(AG_SPLINE* approx, AG_SPLINE* ref, double tol)
{
    if (!approx || !ref || ref->dim > AG_MAX_DIM)
        return -2;
    tol = floor_tol(tol);
    int dim = ref->dim, spans = ag_bs_n_distinct_spans(ref);
    double density = tol <= 1 ? 0.5 / sqrt(tol) : 5.0;
    int* counts = ag_alloc(sizeof(int) * (size_t)(spans > 0 ? spans : 1));
    SPLIT* splits = ag_alloc(sizeof(SPLIT) * (size_t)(spans > 0 ? spans : 1));
    if (!counts || !splits) {
        ag_dealloc((void**)&counts, sizeof(int) * (size_t)(spans > 0 ? spans : 1));
        ag_dealloc((void**)&splits, sizeof(SPLIT) * (size_t)(spans > 0 ? spans : 1));
        return -2;
    }
    (void)ag_bs_span_samples_wide(density, counts, ref); /* always 0 */
    /* One sample for the start, then counts[k] per span with the last on the span's end: counts 4
       and 3 need 8. */
    int total = 1;
    for (int k = 0; k < spans; ++k)
        total += counts[k];
    SAMPLES S;
    int result = samples_init(&S, total, dim) == 0 ? 1 : -2, nsplit = 0;
    double* first = S.block;
    double u = *approx->node0->t, inc = 0.0;
    if (result == 1) {
        double K[AG_MAX_DIM];
        if (ag_eval_frenet(*ref->node0->t, ref, 0, first, first + dim, K) < 0)
            result = ag_fit_unreadable(2);
        /* A tangent of no length stays zero: the crossings of its plane
         * then fail the refinement. */
        (void)ag_v_unit(first + dim, dim);
        ag_v_copy(first, first + 2 * dim, dim);
        S.R[0] = first;
        S.u[0] = u;
        S.n = 1;
    }
    int last_ok = 0;
    AG_CNODE *q = ref->node0, *p = approx->node0;
    for (int k = 0; result == 1 && q != ref->noden; q = q->next, p = p->next) {
        /* Nodes of a repeated knot share one pointer; such a span has no length and uses up no
           entry of counts. */
        if (q->t == q->next->t)
            continue;
        double t0 = *q->t, t1 = *q->next->t;
        int c = counts[k++], failing = 0;
        for (int j = 1; j <= c && result == 1; ++j) {
            double t = j == c ? t1 : t0 + j * (t1 - t0) / c;
            double* R = S.block + 3 * dim * S.n;
            double *T = R + dim, *A = R + 2 * dim;
            if (ag_eval_pt_unit_tan(t, ref, R, T) < 0) {
                result = ag_fit_unreadable(2);
                break;
            }
            double x = u + inc, out[2 * AG_MAX_DIM];
            if (!ag_spl_plane_cross(approx, &x, R, T, out, 1e-7)) {
                result = -1;
                break;
            }
            if (ag_eval_pt(x, approx, A) < 0) {
                result = ag_fit_unreadable(2);
                break;
            }
            double* Rl = S.R[last_ok] ? S.block + 3 * dim * last_ok : NULL;
            /* A crossing is kept only if it does not run backwards and its step from the last kept
               point is at most 1.5 times the reference's, so a reference step of 2 allows about 3.
               This keeps out crossings of the plane with a distant part of the curve. */
            int accept = x >= u && Rl && !(ag_v_dist(A, Rl + 2 * dim, dim) > 1.5 * ag_v_dist(R, Rl, dim) + ag_tol.eps);
            S.u[S.n] = accept ? x : u + inc;
            S.R[S.n] = accept ? R : NULL;
            if (accept) {
                if (ag_v_dist(R, A, dim) > tol)
                    failing = 1;
                inc = x - u;
                u = x;
                last_ok = S.n;
            } else {
                /* A rejected sample keeps its place with a null R, which the fit passes over; the
                   parameter still advances by the last good step. */
                failing = 1;
                u += inc;
            }
            ++S.n;
        }
        /* Splits are only noted here, as inserting now would alter the lists being walked. A
           reference span 0 to 1 beside an approximant span 0 to 1.4 gives 0.5 and 0.7. */
        if (failing && result == 1 && nsplit < spans)
            splits[nsplit++] = (SPLIT){0.5 * (t0 + t1), 0.5 * (*p->t + *p->next->t)};
    }
    for (int k = 0; k < nsplit && result >= 0; ++k)
        if (ag_bs_insert_knot(splits[k].ref_mid, 1, ref, 1e-10) < 0 ||
            ag_bs_insert_knot(splits[k].approx_mid, 1, approx, 1e-10) < 0)
            result = -3;
    ref->node = ref->node0;
    approx->node = approx->node0;
    if (result == 1 && S.n > 1) {
        /* The last sample sits on the approximant's last knot; the ends are
         * held with the reference's tangents. */
        int last = S.n - 1;
        S.u[last] = *approx->noden->t;
        /* A rejected end sample still has its point and tangent in block, and the end conditions
           need both. */
        if (!S.R[last])
            S.R[last] = S.block + 3 * dim * last;
        double* Q[2] = {S.R[0], S.R[last]};
        double* Tc[2] = {S.R[0] + dim, S.R[last] + dim};
        double w[2] = {S.u[0], S.u[last]};
        if (ag_bs_fit_constrained(approx, S.n, S.R, NULL, NULL, S.u, 2, Q, Tc, NULL, w, 0.0001, 0.0) != 0)
            result = -2;
    }
    if (result == 1) {
        double worst = 0.0, A[AG_MAX_DIM], d[AG_MAX_DIM];
        for (int i = 1; i + 1 < S.n; ++i) {
            if (!S.R[i])
                continue;
            if (ag_eval_pt(S.u[i], approx, A) < 0) {
                result = ag_fit_unreadable(2);
                break;
            }
            ag_v_sub(A, S.R[i], d, dim);
            /* Only the part of the difference across the unit tangent counts, since a shift along
               the curve is no change of shape: length 5 with 3 along the tangent deviates by 4.
               fmax keeps rounding from handing sqrt a negative. */
            double along = ag_v_dot(d, S.R[i] + dim, dim);
            double dev = sqrt(fmax(0.0, ag_v_len2(d, dim) - along * along));
            worst = dev > worst ? dev : worst;
        }
        if (result == 1)
            result = worst <= tol ? 1 : 0;
    }
    ag_box_invalidate(approx);
    samples_free(&S, dim);
    ag_dealloc((void**)&counts, sizeof(int) * (size_t)(spans > 0 ? spans : 1));
    ag_dealloc((void**)&splits, sizeof(SPLIT) * (size_t)(spans > 0 ? spans : 1));
    return result;
}

/* Answers 2 when the knots did not move or the final deviation is within tol_b, 1 when only the
   refit met tol, and 0 when the span limit came first; in these cases out holds a spline. Negative
   answers leave no spline. */
int ag_bs_approx_on_knots(AG_SPLINE* bs, const double* knots, double tol, double tol_b, AG_SPLINE** out)
{
    if (!bs || !knots || !out)
        return -1;
    *out = NULL;
    tol = floor_tol(tol);
    double break_tol = tol_b;
    if (tol_b < 1e-6) {
        break_tol = 2 * tol;
        tol_b = 0.0;
    }
    int limit = 128 * bs->spans + 1;
    AG_SPLINE* approx = ag_bs_copy(bs, NULL, NULL);
    if (!approx)
        return -2;
    int moved = ag_bs_knots_set(knots, approx);
    if (moved < 0) {
        ag_free(&approx);
        return -2;
    }
    if (!moved) {
        *out = approx;
        return 2;
    }
    AG_SPLINE* ref = ag_bs_copy(bs, NULL, NULL);
    if (!ref) {
        ag_free(&approx);
        return -2;
    }
    int result = 0;
    /* An answer of 0 goes round again with the knots just inserted, while spans stay below the
       limit: 4 original spans give 513. */
    while (approx->spans < limit) {
        ag_bs_cvs_copy(ref, approx);
        int r = ag_bs_knots_refine_dev(approx, ref, bs, knots + 1, break_tol) != 0 ? -3
                                                                                  : ag_bs_approx_refine(approx, ref, tol);
        if (r < 0) {
            ag_free(&approx);
            ag_free(&ref);
            return -2;
        }
        if (r == 1) {
            result = 1;
            break;
        }
    }
    ag_free(&ref);
    if (result == 1) {
        double dev = ag_bs_max_dev(bs, knots + 1, approx);
        if (dev == -2.0) { /* bs cannot be evaluated at its knots: heard */
            ag_free(&approx);
            return -2;
        }
        if (dev <= tol_b)
            result = 2;
    }
    *out = approx;
    return result;
}

/* Answers 0 on success, 1 for unusable or mismatched input, 2 for repeated knots or differing span
   counts, and 3 when memory or an approximation fails. */
int ag_bs_make_compatible_approx(int count, AG_SPLINE** bs, double tol, AG_SPLINE** out)
{
    if (count < 2 || !bs || !out)
        return 1;
    for (int i = 0; i < count; ++i)
        out[i] = NULL;
    AG_SPLINE* s0 = bs[0];
    for (int i = 0; i < count; ++i)
        if (!bs[i] || !bs[i]->node0 || bs[i]->dim != s0->dim || bs[i]->degree != s0->degree ||
            (ag_bs_form(s0) == 2 && ag_bs_form(bs[i]) != 2))
            return 1;
    int m = s0->spans;
    /* Without repeated knots, node k is knot k in each spline, so the averaging can pair them in
       order. */
    for (int i = 0; i < count; ++i)
        if (ag_bs_n_distinct_spans(bs[i]) != bs[i]->spans || bs[i]->spans != m)
            return 2;
    double* avg = ag_alloc_dbl(m + 1);
    if (!avg)
        return 3;
    for (int k = 0; k <= m; ++k)
        avg[k] = 0.0;
    for (int i = 0; i < count; ++i) {
        AG_CNODE* q = bs[i]->node0;
        /* Knots 0, 0.4, 1 and 0, 0.6, 1 average to 0, 0.5, 1. */
        for (int k = 0; k <= m && q; ++k, q = q->next)
            avg[k] += *q->t / count;
    }
    int result = 0;
    for (int i = 0; i < count && !result; ++i) {
        /* The caller's own spline is moved to the averaged range and stays there. Only a negative
           answer stops the loop, so a spline short of tolerance is accepted. */
        ag_bs_reparam(bs[i], avg[0], avg[m]);
        if (ag_bs_approx_on_knots(bs[i], avg, tol, 100 * tol, &out[i]) < 0)
            result = 3;
    }
    /* Different spans may have been bisected in each result, so the knots have to be merged once
       more. */
    if (!result && ag_bss_knots_merge(count, out) != 0)
        result = 3;
    if (result)
        for (int i = 0; i < count; ++i)
            ag_free(&out[i]);
    ag_free_dbl(&avg, m + 1);
    return result;
}

AG_SPLINE* ag_bs_refit_sampled(AG_SPLINE* bs, int degree, double tol, int* err)
{
    if (!bs)
        return NULL;
    int local = 0;
    if (!err)
        err = &local;
    *err = -1;
    if (bs->dim != 3 || !bs->node0)
        return NULL;
    double t0 = *bs->node0->t, t1 = *bs->noden->t;
    int n = 10 * ag_bs_n_distinct_spans(bs);
    /* Ten samples per span, held between 100 and 500: 7 spans give 100, 30 give 300, 80 give 500. */
    n = n < 100 ? 100 : n > 500 ? 500 : n;
    double T0[3], T1[3], P[3];
    if (ag_eval_d1(t0, bs, P, T0) < 0 || ag_eval_d1_left(t1, bs, P, T1) < 0) {
        (void)ag_fit_unreadable(3); /* answers -1: the failure is said by null */
        return NULL;
    }
    /* An end whose derivative has no length gives no direction to hold:
     * that end is fitted free. */
    const double* held0 = ag_v_unit_tol(T0, T0, 3, ag_tol.eps10) ? T0 : NULL;
    const double* held1 = ag_v_unit_tol(T1, T1, 3, ag_tol.eps10) ? T1 : NULL;
    double** pts = ag_ptr_block_new(n, 3);
    if (!pts) {
        (void)ag_fit_refused(11); /* answers AG_FIT_REFUSED: the failure is said by null */
        return NULL;
    }
    for (int i = 0; i < n; ++i)
        if (ag_eval_pt(i == n - 1 ? t1 : t0 + i * (t1 - t0) / (n - 1), bs, pts[i]) < 0) {
            ag_ptr_block_free(&pts, n, 3);
            (void)ag_fit_unreadable(3); /* answers -1: the failure is said by null */
            return NULL;
        }
    int code = 0;
    AG_SPLINE* fit = ag_bs_fit_pts(3, degree, n, pts, held0, held1, tol, 0.2, 1, NULL, &code);
    ag_ptr_block_free(&pts, n, 3);
    if (!fit || code) {
        ag_free(&fit);
        return NULL;
    }
    /* Returns the fit to the parameter range of bs, so both can be evaluated over the same
       interval. */
    ag_bs_reparam(fit, t0, t1);
    *err = 0;
    return fit;
}
