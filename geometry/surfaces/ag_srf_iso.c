/* Iso-parameter splines of a surface: the curve of constant u or v, as a
 * spline over the other direction's knots whose control points are the
 * B-spline blends of the surface's control points in the fixed direction. */
#include "geometry/ag_curve.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <stdlib.h>
#include <string.h>

static AG_SNODE* step(AG_SNODE* nd, int k, int along_u)
{
    return along_u ? ag_snode_step_u(nd, k) : ag_snode_step_v(nd, k);
}
static double* knot_of(const AG_SNODE* nd, int along_u) { return along_u ? nd->u : nd->v; }

/* Nodes sharing the knot pointer of nd along the direction. */
static int knot_mult(AG_SNODE* nd, int along_u)
{
    double* k = knot_of(nd, along_u);
    int m = 1;
    for (AG_SNODE* q = step(nd, -1, along_u); q && knot_of(q, along_u) == k; q = step(q, -1, along_u))
        ++m;
    for (AG_SNODE* q = step(nd, 1, along_u); q && knot_of(q, along_u) == k; q = step(q, 1, along_u))
        ++m;
    return m;
}

/* The r + 1 basis values of degree r that can be nonzero at x in the span
 * [t(0), t(1)] of positive length; t points at t(0) and holds t(1 - r)
 * .. t(r). Every denominator spans the whole span, so none vanishes. */
static void basis_values(double x, const double* t, int r, double* N, double* left, double* right)
{
    N[0] = 1.0;
    for (int j = 1; j <= r; ++j) {
        left[j] = x - t[1 - j];
        right[j] = t[j] - x;
        double saved = 0.0;
        for (int q = 0; q < j; ++q) {
            double tmp = N[q] / (right[q + 1] + left[j - q]);
            N[q] = saved + right[q + 1] * tmp;
            saved = left[j - q] * tmp;
        }
        N[j] = saved;
    }
}

/* The output spline shaped like the surface's other direction: its knots
 * copied from the grid's first row (u) or column (v), sharing kept. */
static AG_SPLINE* spline_like(AG_SURFACE* srf, int along_u, int rat)
{
    int c = along_u ? srf->mu : srf->mv, n = along_u ? srf->nu : srf->nv;
    int form = along_u ? srf->formu : srf->formv;
    AG_SPLINE* bs = ag_bs_alloc(srf->dim, NULL, NULL, 0, c, n, rat, form);
    if (!bs)
        return NULL;
    double* last = NULL;
    AG_CNODE* d = ag_bs_first_node(bs);
    for (AG_SNODE* s = ag_srf_corner(srf); s && d; s = step(s, 1, along_u), d = d->next) {
        double* k = knot_of(s, along_u);
        if (k != last) {
            ag_cnode_set_knot(d, *k);
            if (!d->t) {
                ag_bs_release(&bs);
                return NULL;
            }
        } else {
            d->t = d->prev->t;
        }
        last = k;
    }
    bs->node = bs->node0;
    return bs;
}

/* Writes the blend of cnt control points from nd along the fixed direction
 * with the values N into the output point, converted from the surface's
 * weight convention to the spline's (rat 0, 1 Cartesian plus weight, -1
 * homogeneous). One point with matching conventions is copied exactly. */
static void blend(const AG_SURFACE* srf, AG_SNODE* nd, int along_u, const double* N, int cnt, int rat, double* out)
{
    int dim = srf->dim;
    int rational = srf->ratu || srf->ratv;
    int homogeneous = srf->ratu == -1 || srf->ratv == -1;
    if (cnt == 1 && (!rational || (rat == -1) == homogeneous)) {
        memcpy(out, nd->Pw, sizeof(double) * (size_t)(dim + (rat != 0 && rational)));
        if (rat && !rational)
            out[dim] = 1.0;
        return;
    }
    double H[AG_MAX_DIM + 1] = {0};
    for (int i = 0; i < cnt; ++i, nd = step(nd, 1, along_u)) {
        const double* P = nd->Pw;
        double w = rational ? P[dim] : 1.0;
        double s = rational && !homogeneous ? w : 1.0;
        for (int k = 0; k < dim; ++k)
            H[k] += N[i] * s * P[k];
        H[dim] += N[i] * w;
    }
    double W = H[dim];
    /* A polynomial blend is used as it is: the basis sums to one. */
    double inv = rational && W != 0.0 ? 1.0 / W : 1.0;
    if (!rational)
        W = 1.0;
    for (int k = 0; k < dim; ++k)
        out[k] = H[k] * inv * (rat == -1 ? W : 1.0);
    if (rat)
        out[dim] = W;
}

AG_SPLINE* ag_srf_iso_bs(int dir, double x, AG_SURFACE* srf, AG_SPLINE* out)
{
    if (!srf || !srf->node0 || !srf->noden || srf->dim > AG_MAX_DIM)
        return NULL;
    int fixed_u = dir == 0;
    int r = fixed_u ? srf->mu : srf->mv;
    int form = fixed_u ? srf->formu : srf->formv;
    double lo = *knot_of(srf->node0, fixed_u), hi = *knot_of(srf->noden, fixed_u);
    if (form != 0)
        ag_param_wrap(lo, hi, &x);
    srf->node = srf->node0;
    /* Off the domain the edge span is found, and the test below refuses x. */
    if (fixed_u)
        (void)ag_srf_find_span(x, *srf->node0->v, srf);
    else
        (void)ag_srf_find_span(*srf->node0->u, x, srf);
    AG_SNODE* L = srf->node;
    AG_SNODE* R = step(L, 1, fixed_u);
    double m = *knot_of(L, fixed_u), M = *knot_of(R, fixed_u);
    if (x < m - AG_PARAM_TOL || x > M + AG_PARAM_TOL)
        return NULL;

    /* At a knot of full multiplicity the iso-curve is a row or column of
     * the net itself, copied without blending. */
    AG_SNODE* start = L;
    int full = 0;
    if (x - m < AG_PARAM_TOL) {
        x = m;
        full = knot_mult(L, fixed_u) >= r;
    } else if (M - x < AG_PARAM_TOL) {
        x = M;
        full = knot_mult(R, fixed_u) >= r;
        if (full)
            start = step(L, r, fixed_u);
    }
    int cnt = full ? 1 : r + 1;
    double* work = malloc(sizeof(double) * (size_t)(5 * r + 3));
    if (!work)
        return NULL;
    double *N = work, *t = work + r + 1, *left = t + 2 * r, *right = left + r + 1;
    if (full) {
        N[0] = 1.0;
    } else {
        AG_SNODE* q = step(L, 1 - r, fixed_u);
        for (int i = 0; i < 2 * r; ++i, q = step(q, 1, fixed_u))
            t[i] = *knot_of(q, fixed_u);
        basis_values(x, t + r - 1, r, N, left, right);
    }

    int other_rat = fixed_u ? srf->ratv : srf->ratu;
    int c = fixed_u ? srf->mv : srf->mu, n = fixed_u ? srf->nv : srf->nu;
    AG_SPLINE* bs = out ? out : spline_like(srf, !fixed_u, other_rat);
    if (!bs || bs->degree != c || bs->spans != n || bs->dim != srf->dim) {
        if (bs != out)
            ag_bs_release(&bs);
        free(work);
        return NULL;
    }
    AG_SNODE* row = start;
    AG_CNODE* d = bs->node0;
    for (int j = 0; j < n + c && row && d; ++j, row = step(row, 1, !fixed_u), d = d->next)
        blend(srf, row, fixed_u, N, cnt, bs->rat, d->Pw);
    free(work);
    if (bs->box)
        ag_bs_box_invalidate(bs);
    return bs;
}

AG_SPLINE* ag_srf_iso_bs_u(double x, AG_SURFACE* srf, AG_SPLINE* out) { return ag_srf_iso_bs(0, x, srf, out); }
AG_SPLINE* ag_srf_iso_bs_v(double x, AG_SURFACE* srf, AG_SPLINE* out) { return ag_srf_iso_bs(1, x, srf, out); }

/* The spline in a new curve; a spline made here goes again when the curve
 * cannot be made (the caller's stays the caller's). */
static AG_CURVE* wrap_curve(AG_SPLINE* bs, AG_SPLINE* given)
{
    AG_CURVE* crv = bs ? ag_crv_from_bs(bs) : NULL;
    if (!crv && bs && bs != given)
        ag_free(&bs);
    return crv;
}

/* The curve-level entries give a surface with an exact evaluator its
 * exact iso-curve; ag_srf_iso_bs stays the proxy net's. */
AG_CURVE* ag_srf_iso_crv_u(double x, AG_SURFACE* srf, AG_SPLINE* out)
{
    return wrap_curve(ag_srf_iso_bs_exact(0, x, srf, out), out);
}
AG_CURVE* ag_srf_iso_crv_v(double x, AG_SURFACE* srf, AG_SPLINE* out)
{
    return wrap_curve(ag_srf_iso_bs_exact(1, x, srf, out), out);
}

void* ag_srf_isocurve_m(void* srf, double x, int direction)
{
    return ag_srf_iso_bs_exact(direction == 1 ? 0 : 1, x, srf, NULL);
}
