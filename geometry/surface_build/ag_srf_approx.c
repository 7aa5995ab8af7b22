/* Bicubic approximation of a surface, or of the surface displaced along
 * its normals: the approximant interpolates (in the least-squares sense)
 * samples of the target row by row and column by column, its deviation is
 * measured on a grid by foot points, and its knots are refined until the
 * deviation is within the tolerance or refining stops paying off. */
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_grid.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/surface_build/ag_srf_construct_internal.h"

#include <math.h>

int ag_srf_eval_target(double u, double v, const AG_SRF_EVAL* target, double* P, double* N)
{
    AG_SURFACE* srf = target->srf;
    double B[3], n[3];
    int below_u = u < *srf->noden->u, below_v = v < *srf->noden->v;
    int side = below_u && below_v ? 1 : below_u ? 4 : below_v ? 2 : 3;
    if (target->kind == 1) {
        if (N)
            return ag_srf_pt_normal_side(u, v, srf, side, P, N) < 0 ? 1 : 0;
        return ag_eval_srf_pt(u, v, srf, P) < 0 ? 1 : 0;
    }
    if (ag_srf_pt_normal_side(u, v, srf, side, B, n) < 0)
        return 1;
    if (target->kind == 2 || target->kind == 3) {
        double s = 1.0;
        if (target->kind == 3) {
            if (!target->scale || ag_eval_srf_pt(u, v, target->scale, &s) < 0)
                return 1;
        }
        ag_v_add_scaled(B, target->dist * s, n, P, 3);
        if (N)
            ag_v_copy(n, N, 3);
        return 0;
    }
    if (target->kind == 4 && target->targets) {
        /* The first surface of the list whose foot of B has its normal along
         * B - foot. */
        for (AG_SRFS* node = target->targets->srfs0; node; node = node->next) {
            double uv[2] = {0, 0}, F[3], G[3], d[3], c[3];
            int status = 0;
            if (!node->srf || ag_srf_closest_param(node->srf, B, uv, &status) < 0)
                continue;
            if (ag_srf_pt_normal(uv[0], uv[1], node->srf, F, G) < 0)
                continue;
            ag_v_sub(B, F, d, 3);
            double len = ag_v_len(d, 3);
            ag_v_cross(d, G, c);
            if (len > 0 && ag_v_len(c, 3) > 0.001 * len)
                continue;
            ag_v_copy(F, P, 3);
            if (N)
                ag_v_copy(G, N, 3);
            return 0;
        }
    }
    return 1;
}

/* Every span of direction dir (0 u, 1 v) split into extra + 1 equal parts
 * by single knots: 0, or -1 when an insertion was refused. */
static int split_spans(AG_SURFACE* s, int dir, int extra)
{
    if (extra < 1)
        return 0;
    enum { CAP = 4096 };
    double knots[CAP];
    int k = 0;
    double* end = dir ? s->noden->v : s->noden->u;
    for (AG_SNODE* nd = s->node0; nd; nd = dir ? nd->vnext : nd->unext) {
        AG_SNODE* next = dir ? nd->vnext : nd->unext;
        double* here = dir ? nd->v : nd->u;
        if (!next || here == end)
            break;
        double a = *here, b = dir ? *next->v : *next->u;
        for (int e = 1; b > a && e <= extra && k < CAP; ++e)
            knots[k++] = a + (b - a) * e / (extra + 1);
    }
    for (int i = 0; i < k; ++i)
        if ((dir ? ag_srf_insert_knot_v : ag_srf_insert_knot_u)(knots[i], 1, s, 1e-10) < 0)
            return -1;
    return 0;
}

/* The approximant's knots: the base's interior knots (for a new one and nu,
 * nv 0) and extra single knots splitting every span evenly. */
AG_SURFACE* ag_srf_approx_template(AG_SURFACE* approx, AG_SURFACE* base, int nu, int nv, int extra_u, int extra_v)
{
    int fresh = approx == NULL;
    if (fresh && !(approx = ag_srf_new(3, 3, 0, 0, 3)))
        return NULL;
    double u[2], v[2];
    /* The base is a surface in use. */
    (void)ag_srf_domain(base, u, v);
    /* The approximant is clamped: a periodic base makes it closed. */
    approx->formu = base->formu == 2 ? 1 : base->formu;
    approx->formv = base->formv == 2 ? 1 : base->formv;
    approx->poleu = base->poleu;
    approx->polev = base->polev;
    int c = ag_srf_cv_size(approx);
    for (AG_SNODE* row = approx->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            ag_v_zero(nd->Pw, c);
    if (fresh) {
        /* A new surface has its grid; these only fail without one. */
        (void)ag_srf_reparam_u(approx, u[0], u[1]);
        (void)ag_srf_reparam_v(approx, v[0], v[1]);
        for (int dir = 0; dir < 2; ++dir) {
            int p = dir ? base->mv : base->mu;
            for (AG_SNODE* nd = base->node0; nd;) {
                AG_SNODE* run = ag_snode_next_knot(base, nd, !dir);
                if (!run)
                    break;
                int w = ag_snode_knot_mult(run, dir ? (void*)run : NULL);
                int m = w - p + 2 > 1 ? w - p + 2 : 1;
                double x = dir ? *run->v : *run->u;
                if ((dir ? ag_srf_insert_knot_v : ag_srf_insert_knot_u)(x, m, approx, 1e-10) < 0) {
                    ag_free(&approx);
                    return NULL;
                }
                nd = run;
            }
        }
    }
    for (int dir = 0; dir < 2; ++dir) {
        int n = dir ? nv : nu, extra = dir ? extra_v : extra_u;
        extra = n > 0 ? n - 1 : extra;
        if (extra < 1)
            extra = (dir ? base->mv : base->mu) - 3;
        if (split_spans(approx, dir, extra) != 0) {
            if (fresh)
                ag_free(&approx);
            return NULL;
        }
    }
    ag_srf_box_invalidate(approx);
    return approx;
}

/* Sample parameters along a spline: every span of nonzero length gives its
 * start and d more evenly spaced values (d the degree, degree + 2 in the
 * first and last span); the last knot closes the list. */
static int iso_samples(AG_SPLINE* iso, double* out, int cap)
{
    int k = 0;
    AG_CNODE* first = ag_bs_first_span(iso);
    AG_CNODE* last = ag_bs_last_span(iso);
    for (AG_CNODE* q = first; q; q = ag_bs_next_span(iso, q)) {
        double a = *q->t, b = *q->next->t;
        int d = iso->degree + (q == first || q == last ? 2 : 0);
        for (int e = 0; e <= d && k < cap; ++e)
            out[k++] = a + (b - a) * e / (d + 1);
    }
    if (k < cap)
        out[k++] = *iso->noden->t;
    return k;
}

static int sample_cap(AG_SPLINE* iso) { return (iso->degree + 1) * iso->spans + (iso->spans > 1 ? 5 : 3); }

/* Least-squares control points of fit through the points at the
 * parameters (null points left out), the first and last held to their
 * samples when pinned; 0 done. */
static int fit_line(AG_SPLINE* fit, int n, double** pts, const double* t, int pin0, int pin1, double* work_t,
                    double** work_p)
{
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (pts[i]) {
            work_t[m] = t[i];
            work_p[m++] = pts[i];
        }
    if (m < 2)
        return 1;
    pin0 = pin0 && pts[0];
    pin1 = pin1 && pts[n - 1];
    if (pin0)
        ag_v_copy(pts[0], fit->node0->Pw, fit->dim);
    if (pin1)
        ag_v_copy(pts[n - 1], ag_bs_last_cv(fit), fit->dim);
    int err = 0;
    ag_bs_lsq_cvs(fit, m, work_t, work_p, pin0, pin1, &err);
    return err;
}

void ag_srf_refit(ag_srf_target_fn fn, const AG_SRF_EVAL* target, AG_SURFACE* approx, int* err)
{
    int dummy = 0;
    if (!err)
        err = &dummy;
    double u[2], v[2];
    /* The approximant is a surface in use. */
    (void)ag_srf_domain(approx, u, v);
    AG_SPLINE* uiso = ag_srf_iso_bs_v(v[0], approx, NULL);
    AG_SPLINE* viso = ag_srf_iso_bs_u(u[0], approx, NULL);
    if (!uiso || !viso) {
        ag_free(&uiso);
        ag_free(&viso);
        *err = 1;
        return;
    }
    int cu = sample_cap(uiso), cv = sample_cap(viso);
    double* us = ag_alloc_dbl(cu);
    double* vs = ag_alloc_dbl(cv);
    int nu = us ? iso_samples(uiso, us, cu) : 0, nv = vs ? iso_samples(viso, vs, cv) : 0;
    int ncols = uiso->spans + uiso->degree;
    int cap = (cu > cv ? cu : cv);
    double* block = ag_alloc_dbl(3 * cu + 3 * nv * ncols + cap);
    double** ptr = ag_alloc(sizeof(double*) * (size_t)(2 * cap));
    int* row_ok = ag_alloc(sizeof(int) * (size_t)(nv > 0 ? nv : 1));
    if (!us || !vs || !block || !ptr || !row_ok) {
        *err = 1;
    } else {
        double* pts = block;
        double* rows = block + 3 * cu;
        double* wt = rows + 3 * nv * ncols;
        double** pp = ptr;
        double** wp = ptr + cap;
        int pin_u = ag_srf_clamped_u(approx), pin_v = ag_srf_clamped_v(approx);
        /* Rows: the u iso-spline fitted through the target along each v. */
        for (int j = 0; j < nv; ++j) {
            for (int i = 0; i < nu; ++i)
                pp[i] = fn(us[i], vs[j], target, pts + 3 * i, NULL) == 0 ? pts + 3 * i : NULL;
            row_ok[j] = fit_line(uiso, nu, pp, us, pin_u, pin_u, wt, wp) == 0;
            if (row_ok[j]) {
                AG_CNODE* q = uiso->node0;
                for (int i = 0; i < ncols; ++i, q = q->next)
                    ag_v_copy(q->Pw, rows + 3 * (j * ncols + i), 3);
            }
        }
        /* Columns: the rows' control points interpolated along v. */
        int failed = 0;
        AG_SNODE* column = approx->node0;
        for (int i = 0; i < ncols && column; ++i, column = column->unext) {
            for (int j = 0; j < nv; ++j)
                pp[j] = row_ok[j] ? rows + 3 * (j * ncols + i) : NULL;
            if (fit_line(viso, nv, pp, vs, pin_v && row_ok[0], pin_v && row_ok[nv - 1], wt, wp) != 0) {
                failed = 1;
                continue;
            }
            AG_CNODE* q = viso->node0;
            for (AG_SNODE* nd = column; nd && q; nd = nd->vnext, q = q->next)
                ag_v_copy(q->Pw, nd->Pw, 3);
        }
        if (failed)
            *err = 1;
    }
    ag_free_dbl(&us, cu);
    ag_free_dbl(&vs, cv);
    ag_free_dbl(&block, 3 * cu + 3 * nv * ncols + cap);
    ag_dealloc((void**)&ptr, sizeof(double*) * (size_t)(2 * cap));
    ag_dealloc((void**)&row_ok, sizeof(int) * (size_t)(nv > 0 ? nv : 1));
    ag_free(&uiso);
    ag_free(&viso);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(approx);
    (void)ag_srf_set_forms(approx);
    ag_srf_box_invalidate(approx);
}

int ag_srf_approx_error(AG_SURFACE* approx, const AG_SRF_EVAL* target, double* max, double* mincos, double* mean,
                        double* wu, double* wv, int* count)
{
    int nu = ag_srf_n_spans_u(approx) * approx->mu + 1, nv = ag_srf_n_spans_v(approx) * approx->mv + 1;
    while ((double)nu * nv > 1000) {
        double f = sqrt(1000.5 / ((double)nu * nv));
        int a = (int)(nu * f), b = (int)(nv * f);
        a = a < approx->mu ? approx->mu : a;
        b = b < approx->mv ? approx->mv : b;
        if (a == nu && b == nv)
            break;
        nu = a;
        nv = b;
    }
    double u[2], v[2];
    /* The approximant is a surface in use. */
    (void)ag_srf_domain(approx, u, v);
    double du = (u[1] - u[0]) / nu, dv = (v[1] - v[0]) / nv;
    if (du < 1e-10)
        du = 1;
    if (dv < 1e-10)
        dv = 1;
    double worst = 0.0, sum = 0.0, low = 1.0;
    int n = 0;
    for (double x = u[0]; x <= u[1] + 1e-10; x += du) {
        double s = fabs(x - u[1]) <= 1e-10 ? u[1] : x;
        for (double y = v[0]; y <= v[1] + 1e-10; y += dv) {
            double t = fabs(y - v[1]) <= 1e-10 ? v[1] : y;
            int boundary = s == u[0] || s == u[1] || t == v[0] || t == v[1];
            double E[3], N[3], S[3] = {NAN, NAN, NAN}, a = s, b = t;
            if (ag_srf_eval_target(s, t, target, E, mincos && boundary ? N : NULL) != 0)
                continue;
            /* Unconverged, the foot is still a point of the approximant
             * (its distance a bound); unwritten, the approximant could not
             * be evaluated and the deviation is not known. */
            if (!ag_srf_closest_param_in(approx, E, &a, &b, S, 1e-10) && isnan(S[0]))
                return -1;
            double d = ag_v_dist(E, S, 3);
            ++n;
            sum += d;
            if (d > worst) {
                worst = d;
                if (wu)
                    *wu = s;
                if (wv)
                    *wv = t;
            }
            if (mincos && boundary) {
                double M[3];
                /* From the side of the domain that lies inside, as the
                 * target's: the one-sided limit at a pole. */
                int side = a < u[1] && b < v[1] ? 1 : a < u[1] ? 4 : b < v[1] ? 2 : 3;
                if (ag_srf_unit_normal_side(a, b, approx, side, M) >= 0) {
                    double c = fabs(ag_v_dot(M, N, 3));
                    low = c < low ? c : low;
                }
            }
        }
    }
    if (max)
        *max = worst;
    if (mincos)
        *mincos = low;
    if (mean)
        *mean = n ? sum / n : 0.0;
    if (count)
        *count = n;
    return 0;
}

/* A knot in the middle of every span, both ways. */
static int halve_spans(AG_SURFACE* s)
{
    return split_spans(s, 0, 1) != 0 || split_spans(s, 1, 1) != 0 ? -1 : 0;
}

static int target_fn(double u, double v, const AG_SRF_EVAL* target, double* P, double* N)
{
    return ag_srf_eval_target(u, v, target, P, N);
}

/* Fits the approximant and makes its collapsed sides exact poles, so that
 * what is measured is what is returned (the normals at a pole need it). */
static void refit(const AG_SRF_EVAL* target, AG_SURFACE* approx, double tol, int* err)
{
    int fit_err = 0;
    ag_srf_refit(target_fn, target, approx, &fit_err);
    if (fit_err)
        *err = 1;
    /* Its answer only names the edge that collapsed, if any. */
    (void)ag_srf_collapse_edges(approx, tol * 0.1 > 1e-6 ? tol * 0.1 : 1e-6);
}

AG_SURFACE* ag_srf_approx_run(const AG_SRF_EVAL* target, AG_SURFACE* approx, int nu, int nv, double tol,
                              double cos_bound, double* max, double* mincos, double* mean, int* count, int* err)
{
    int dummy = 0;
    if (!err)
        err = &dummy;
    *err = 0;
    if (!target || !target->srf)
        return NULL;
    AG_SURFACE* base = target->srf;
    int given = approx != NULL, limit = mincos ? 6 : 4;
    /* Rebuilding from the base with more knots per span is the refinement
     * of a run that starts on the base's own knots; a run split by nu, nv
     * halves its spans instead, so that it never falls back to a coarser
     * approximant. */
    int rebuild = !given && nu <= 0 && nv <= 0;
    approx = ag_srf_approx_template(approx, base, nu, nv, 0, 0);
    if (!approx) {
        *err = 2;
        return NULL;
    }
    refit(target, approx, tol, err);
    double previous = -1.0, worst = 0.0, low = 1.0, avg = 0.0;
    int n = 0, rebuilds = 0;
    for (int round = 0; !*err && tol > 0 && round < limit; ++round) {
        if (ag_srf_approx_error(approx, target, &worst, mincos ? &low : NULL, &avg, NULL, NULL, &n) != 0) {
            *err = 1;
            break;
        }
        int done = mincos ? worst < tol && low >= cos_bound : worst < tol || avg < 0.1 * tol;
        if (done)
            break;
        if (!mincos && previous >= 0 && worst > (rebuild ? 0.9 : 0.8) * previous)
            break;
        previous = worst;
        if (nu > 0 || nv > 0) {
            nu = nv = 0;
            if (halve_spans(approx) != 0)
                *err = 2;
        } else if (rebuild) {
            ag_free(&approx);
            approx = ag_srf_approx_template(NULL, base, 0, 0, base->mu - 2 + rebuilds, base->mv - 2 + rebuilds);
            ++rebuilds;
            if (!approx) {
                *err = 2;
                return NULL;
            }
        } else if (halve_spans(approx) != 0) {
            *err = 2;
        }
        if (*err)
            break;
        refit(target, approx, tol, err);
    }
    if (tol > 0 && !*err &&
        ag_srf_approx_error(approx, target, &worst, mincos ? &low : NULL, &avg, NULL, NULL, &n) != 0)
        *err = 1;
    if (max)
        *max = worst;
    if (mincos)
        *mincos = low;
    if (mean)
        *mean = avg;
    if (count)
        *count = n;
    return approx;
}

AG_SURFACE* ag_srf_approx(AG_SURFACE* srf, AG_SURFACE* approx, int nu, int nv, double tol, double cos_bound,
                          double* max, double* mincos, double* mean, int* count, int* err)
{
    AG_SRF_EVAL target = {1, srf, NULL, NULL, 0.0};
    return ag_srf_approx_run(&target, approx, nu, nv, tol, cos_bound, max, mincos, mean, count, err);
}

AG_SURFACE* ag_srf_offset_approx(AG_SURFACE* srf, AG_SURFACE* approx, AG_SURFACE* scale, double dist, int nu, int nv,
                                 double tol, double* max, double* mean, int* count, int* err)
{
    AG_SRF_EVAL target = {dist == 0.0 ? 1 : scale ? 3 : 2, srf, scale, NULL, dist};
    double low = 1.0;
    return ag_srf_approx_run(&target, approx, nu, nv, tol, 0.99, max, scale ? NULL : &low, mean, count, err);
}
