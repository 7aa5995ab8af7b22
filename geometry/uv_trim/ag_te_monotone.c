/* Cutting trimming edges' parameter curves into pieces along which u and v
 * each run one way: at interior points where du/dt or dv/dt vanishes (the
 * roots of the span's derivative, the rational quotient rule's numerator
 * for a rational span) and at breakpoints where a coordinate turns back. */
#include <math.h>

#include "geometry/topology/ag_uv_trim_internal.h"

enum { MAX_DEGREE = 31 };

static const double TOL = 1e-10;

/* Sign of the first (from_end 0) or last step of the points' coordinate
 * that exceeds tol; 0 when none does. */
static int step_sign(double (*c)[2], int p, int k, int from_end)
{
    for (int i = 0; i < p; ++i) {
        int a = from_end ? p - i - 1 : i;
        double d = c[a + 1][k] - c[a][k];
        if (fabs(d) > TOL)
            return d > 0 ? 1 : -1;
    }
    return 0;
}

/* The smallest s in (1e-9, 1 - 1e-9), above lo, where a coordinate of the
 * power-form span (homogeneous coefficients N, weights W when rational) is
 * stationary; 2 when there is none. */
static double first_stationary(const double* N, const double* W, int p, double lo)
{
    double dN[MAX_DEGREE + 1], f[2 * MAX_DEGREE + 1];
    int dn = 0, df = 0;
    ag_poly_deriv(N, p, dN, &dn);
    if (W) {
        double dW[MAX_DEGREE + 1], a[2 * MAX_DEGREE + 1], b[2 * MAX_DEGREE + 1];
        int dw = 0, da = 0, db = 0;
        ag_poly_deriv(W, p, dW, &dw);
        ag_poly_mul(dN, dn, W, p, a, &da);
        ag_poly_mul(N, p, dW, dw, b, &db);
        ag_poly_sub(a, da, b, db, f, &df);
    } else {
        for (int i = 0; i <= dn; ++i)
            f[i] = dN[i];
        df = dn;
    }
    double scale = 0.0;
    for (int i = 0; i <= df; ++i)
        scale = fmax(scale, fabs(f[i]));
    /* A coordinate that does not change on the span has no turn. */
    if (df < 1 || !(scale > 1e-14))
        return 2.0;
    double roots[2 * MAX_DEGREE + 3];
    int n = ag_poly_roots(f, df, 0.0, 0, 1.0, 0, roots);
    double best = 2.0;
    for (int i = 0; i < n; ++i)
        if (roots[i] > 1e-9 && roots[i] < 1.0 - 1e-9 && roots[i] > lo && roots[i] < best)
            best = roots[i];
    return best;
}

/* The first parameter beyond `after` where u or v turns back, or the end
 * of the spline. */
static double next_break(AG_SPLINE* bs, double after, int* err)
{
    int p = bs->degree;
    double end = *bs->noden->t;
    if (p > MAX_DEGREE) {
        *err = 1;
        return end;
    }
    AG_CNODE* keep = bs->node;
    AG_SPLINE* seg = NULL;
    int prev_exit[2] = {0, 0}, have_prev = 0;
    double result = end;
    for (AG_CNODE* q = bs->node0; q && q != bs->noden && q->next; q = q->next) {
        if (q->t == q->next->t)
            continue;
        double t0 = *q->t, t1 = *q->next->t;
        bs->node = q;
        AG_SPLINE* s = ag_bs_span_bezier(bs, seg);
        if (!s) {
            *err = 1;
            break;
        }
        seg = s;
        double c[MAX_DEGREE + 1][2];
        AG_CNODE* nd = seg->node0;
        for (int i = 0; i <= p; ++i, nd = nd->next)
            ag_uv_cv(seg, nd->Pw, c[i]);
        int entry[2] = {step_sign(c, p, 0, 0), step_sign(c, p, 1, 0)};
        int exit[2] = {step_sign(c, p, 0, 1), step_sign(c, p, 1, 1)};
        if (have_prev && t0 > after + TOL && (prev_exit[0] * entry[0] < 0 || prev_exit[1] * entry[1] < 0)) {
            result = t0;
            break;
        }
        if (p >= 2 && t1 > after + TOL) {
            /* A span of a degree within MAX_DEGREE converts in place: the
             * answer is seg. */
            (void)ag_bs_bezier_to_power(seg);
            int rat = seg->rat != 0;
            double N[2][MAX_DEGREE + 1], W[MAX_DEGREE + 1];
            nd = seg->node0;
            for (int i = 0; i <= p; ++i, nd = nd->next) {
                N[0][i] = nd->Pw[0];
                N[1][i] = nd->Pw[1];
                W[i] = rat ? nd->Pw[2] : 1.0;
            }
            double lo = (after + TOL - t0) / (t1 - t0);
            double s0 =
                fmin(first_stationary(N[0], rat ? W : NULL, p, lo), first_stationary(N[1], rat ? W : NULL, p, lo));
            if (s0 < 1.0) {
                result = t0 + s0 * (t1 - t0);
                break;
            }
        }
        for (int k = 0; k < 2; ++k)
            if (exit[k])
                prev_exit[k] = exit[k];
        have_prev = 1;
    }
    if (seg)
        ag_bs_release(&seg);
    bs->node = keep;
    return result;
}

double ag_pbs_monotone_end(AG_SPLINE* bs, int* err)
{
    *err = 0;
    if (!bs || !bs->node0 || !bs->noden)
        return 0.0;
    double t = next_break(bs, *bs->node0->t, err);
    /* The curve runs one way up to t: polygons that turn there are made
     * monotone. */
    int e = 0;
    if (!*err && ag_pbs_refine_runs(bs, t, TOL, &e) != 0) {
        ag_call_error_fn(6077, 1, 904, 2, err);
        *err = 1;
    }
    return t;
}

void ag_te_chain_monotone(AG_TEDGE* first, AG_TEDGE* last, AG_SURFACE* srf, int* err)
{
    *err = 0;
    if (ag_te_chain_join_ends(first, last, srf, 0) < 0) {
        ag_call_error_fn(6156, 1, 904, 2, err);
        *err = 1;
        return;
    }
    for (AG_TEDGE* te = first; te; te = te->next) {
        AG_CURVE* crv = te->pedge;
        if (!crv) {
            te->mono = 1;
        } else {
            /* Every break of every spline, then one split pass. */
            double local[64];
            double* breaks = local;
            int n = 0, room = 64, e = 0;
            AG_SPLINE* bs = crv->bs0;
            for (int i = 0; i < crv->nbs && bs && !e; ++i, bs = bs->next) {
                ag_pbs_snap_ends(bs);
                double t = *bs->node0->t, end = *bs->noden->t;
                while (!e) {
                    t = next_break(bs, t, &e);
                    if (!(t < end - TOL))
                        break;
                    if (n == room) {
                        double* more = ag_alloc_dbl(2 * room);
                        if (!more) {
                            e = 1;
                            break;
                        }
                        for (int k = 0; k < n; ++k)
                            more[k] = breaks[k];
                        if (breaks != local)
                            ag_free_dbl(&breaks, room);
                        breaks = more;
                        room *= 2;
                    }
                    breaks[n++] = t;
                }
            }
            int split = e ? -1 : n ? ag_crv_split_at_params(crv, TOL, n, breaks) : 0;
            if (breaks != local)
                ag_free_dbl(&breaks, room);
            if (e || split != 0) {
                ag_call_error_fn(6156, e ? 2 : 1, 904, 2, err);
                *err = 1;
                return;
            }
            if (n) {
                bs = crv->bs0;
                for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next)
                    ag_pbs_snap_split_ends(bs);
                crv->form = -2;
                ag_box_invalidate(crv);
            }
            /* Every piece now runs one way; its control polygons are made
             * to as well. */
            bs = crv->bs0;
            for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next) {
                int r = 0;
                if (ag_pbs_refine_runs(bs, *bs->noden->t, TOL, &r) != 0) {
                    ag_call_error_fn(6077, 1, 904, 2, err);
                    ag_call_error_fn(6156, 2, 904, 2, err);
                    *err = 1;
                    return;
                }
            }
            te->mono = 1;
        }
        if (te == last || te->next == first)
            break;
    }
}
