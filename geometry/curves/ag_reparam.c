/* Linear maps of knot vectors onto new intervals, the control-polygon
 * length, and common joints of several curves. Equal knots share one value,
 * so every map changes each shared value once. */
#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/curves/ag_spline_internal.h"

/* Maps every distinct knot value k of the node list to a(1 - f) + b f,
 * f = (k - t0) * scale. */
static void map_knots(AG_SPLINE* bs, double t0, double scale, double a, double b)
{
    const double* prev = NULL;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next) {
        if (q->t != prev) {
            double f = (*q->t - t0) * scale;
            *q->t = a * (1.0 - f) + b * f;
        }
        prev = q->t;
    }
    ag_attr_clear(&bs->attributes);
}

void ag_bs_reparam(AG_SPLINE* bs, double a, double b)
{
    if (!bs || !bs->node0)
        return;
    double t0 = ag_knot(bs->node0), t1 = ag_knot(bs->noden);
    map_knots(bs, t0, 1.0 / (t1 - t0), a, b);
    *bs->node0->t = a;
    *bs->noden->t = b;
}

AG_SPLINE* ag_crv_reparam(AG_CURVE* crv, double a, double b)
{
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0)
        return NULL;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next)
        map_knots(q, d[0], 1.0 / (d[1] - d[0]), a, b);
    *crv->bs0->node0->t = a;
    *crv->bs0->prev->noden->t = b;
    return crv->bs0->prev;
}

void ag_bs_knots_to_unit(AG_SPLINE* bs)
{
    if (!bs || !bs->node0)
        return;
    double t0 = ag_knot(bs->node0), L = ag_knot(bs->noden) - t0;
    map_knots(bs, t0, 1.0 / (L < ag_tol.eps ? 1.0 : L), 0.0, 1.0);
    *bs->node0->t = 0.0;
    *bs->noden->t = 1.0;
}

void ag_bs_knots_from_unit(AG_SPLINE* bs, double a, double b)
{
    if (!bs || !bs->node0)
        return;
    map_knots(bs, 0.0, 1.0, a, b);
    *bs->node0->t = a;
    *bs->noden->t = b;
}

double ag_bs_polygon_length(const AG_SPLINE* bs)
{
    if (!bs || !bs->node0 || !bs->node0->next || bs->dim <= 0 || bs->dim > AG_MAX_DIM)
        return 0.0;
    int dim = bs->dim;
    double prev[AG_MAX_DIM], cur[AG_MAX_DIM], L = 0.0;
    for (AG_CNODE* q = bs->node0; q; q = q->next) {
        if (bs->rat == -1)
            ag_v_scale(1.0 / q->Pw[dim], q->Pw, cur, dim);
        else
            ag_v_copy(q->Pw, cur, dim);
        if (q != bs->node0)
            L += ag_v_dist(prev, cur, dim);
        ag_v_copy(cur, prev, dim);
    }
    return L;
}

enum { LOCAL_BREAKS = 64 };

/* Start knots of every spline after bs0, ascending. */
static int interior_breaks(AG_CURVE* crv, double* out)
{
    int k = 0;
    for (AG_SPLINE* q = crv->bs0->next; q != crv->bs0; q = q->next)
        out[k++] = ag_knot(q->node0);
    return k;
}

int ag_crvs_common_breaks(int n, AG_CURVE** crvs)
{
    if (n <= 0)
        return 0;
    if (!crvs)
        return -1;
    for (int i = 0; i < n; ++i)
        if (!crvs[i] || !crvs[i]->bs0)
            return -(i + 1);
    for (int i = 1; i < n; ++i)
        if (ag_crv_form(crvs[i]) == -1)
            ag_crv_set_start_param(ag_knot(crvs[i]->bs0->node0), crvs[i]);
    double d0[2], d[2];
    (void)ag_crv_get_domain(crvs[0], d0); /* fails only for a curve without splines */
    double tol = AG_PARAM_TOL * fmax(1.0, d0[1] - d0[0]);
    int remap = 0;
    for (int i = 0; i < n; ++i) {
        (void)ag_crv_get_domain(crvs[i], d); /* fails only for a curve without splines */
        if (fabs(d[0] - d0[0]) > tol || fabs(d[1] - d0[1]) > tol)
            remap = 1;
    }
    if (remap) {
        for (int i = 0; i < n; ++i)
            (void)ag_crv_reparam(crvs[i], 0.0, 1.0); /* fails only for a curve without splines */
        tol = AG_PARAM_TOL;
    }
    int total = 0, single = 1;
    for (int i = 0; i < n; ++i) {
        total += crvs[i]->nbs;
        if (crvs[i]->nbs > 1)
            single = 0;
    }
    if (n == 1 || single)
        return 0;
    double local[3 * LOCAL_BREAKS];
    int size = total;
    double* merged = size <= LOCAL_BREAKS ? local : ag_alloc_dbl(3 * size);
    if (!merged)
        return -1;
    double *part = merged + size, *work = merged + 2 * size;
    int m = interior_breaks(crvs[n - 1], merged);
    for (int i = n - 2; i >= 0; --i) {
        int k = interior_breaks(crvs[i], part);
        int r = ag_merge_values(tol, merged, m, part, k, work);
        for (int j = 0; j < r; ++j)
            merged[j] = work[j];
        m = r;
    }
    int result = 0;
    for (int i = n - 1; i >= 0 && result == 0; --i)
        if (ag_crv_split_at_params(crvs[i], tol, m, merged) != 0)
            result = -(i + 1);
    if (merged != local)
        ag_free_dbl(&merged, 3 * size);
    return result;
}

/* ---- Rational (Moebius) reparametrisation ------------------------------------------ */

/* On [0, 1]: the new parameter s = t / (x + (1 - x) t) keeps the shape when
 * every weight is multiplied by the B-spline coefficient, on the new knots,
 * of the polynomial (1 + (x - 1) s)^p, whose Bezier values are 1, x, x^2... */
int ag_bs_mobius_unit(double x, AG_SPLINE* bs)
{
    if (!bs || !bs->node0)
        return 0;
    int rat = bs->rat, dim = bs->dim, p = bs->degree;
    /* The polynomial on the new knots first: when it cannot be had the
     * spline is left as it was. */
    AG_SPLINE* poly = ag_bs_new(p, 0, 0, 1);
    if (!poly)
        return 0;
    double v = 1.0;
    AG_CNODE* c = poly->node0;
    for (int i = 0; i <= p; ++i, c = c->next, v *= x)
        c->Pw[0] = v;
    int ok = 1;
    for (AG_CNODE* q = bs->node0->next; ok && q && q != bs->noden; q = q->next) {
        if (q->t == q->prev->t)
            continue;
        double s = *q->t;
        ok = ag_bs_insert_knot(s / (x + (1.0 - x) * s), ag_knot_mult(q), poly, AG_PARAM_TOL) >= 0;
    }
    ok = ok && poly->spans == bs->spans;
    if (ok && !rat)
        ok = ag_bs_make_rational(bs) >= 0;
    else if (ok && rat == -1)
        (void)ag_bs_to_nonhomogeneous(bs); /* answers bs itself */
    if (!ok) {
        ag_bs_release(&poly);
        return 0;
    }
    const double* prev = bs->node0->t;
    for (AG_CNODE* q = bs->node0->next; q && q != bs->noden; q = q->next) {
        if (q->t == prev)
            continue;
        double s = *q->t;
        *q->t = s / (x + (1.0 - x) * s);
        prev = q->t;
    }
    AG_CNODE *w = bs->node0, *f = poly->node0;
    for (int i = 0; i < bs->spans + p; ++i, w = w->next, f = f->next)
        w->Pw[dim] *= f->Pw[0];
    ag_bs_release(&poly);
    if (rat == -1)
        (void)ag_bs_to_homogeneous(bs); /* answers bs itself */
    ag_attr_clear(&bs->attributes);
    ag_bs_box_invalidate(bs);
    return 1;
}

int ag_bs_mobius(AG_SPLINE* bs, double x)
{
    if (!bs || !bs->node0)
        return 0;
    double a = ag_knot(bs->node0), b = ag_knot(bs->noden);
    ag_bs_knots_to_unit(bs);
    int ok = ag_bs_mobius_unit(x, bs);
    ag_bs_knots_from_unit(bs, a, b);
    return ok;
}

int ag_bs_move_param(AG_SPLINE* bs, double a, double b)
{
    if (!bs || !bs->node0)
        return 0;
    double c = ag_knot(bs->node0), d = ag_knot(bs->noden);
    return ag_bs_mobius(bs, (a - c) * (d - b) / ((d - a) * (b - c)));
}

int ag_bs_set_end_weights(AG_SPLINE* bs, double wa, double wb)
{
    if (!bs || !bs->node0)
        return 0;
    int dim = bs->dim;
    AG_CNODE* last = ag_bs_last_node(bs);
    double c = bs->rat ? bs->node0->Pw[dim] : 1.0, d = bs->rat ? last->Pw[dim] : 1.0;
    if (wa == 1.0 && wb == 1.0 && c == 1.0 && d == 1.0)
        return 1;
    double g = exp(log(wb / (d * wa / c)) / bs->degree), h = wa / c;
    if (!ag_bs_mobius(bs, g))
        return 0;
    int hom = bs->rat == -1;
    for (AG_CNODE* q = bs->node0; q; q = q->next) {
        double w = q == bs->node0 ? wa : q == last ? wb : q->Pw[dim] * h;
        if (hom)
            ag_v_scale(w / q->Pw[dim], q->Pw, q->Pw, dim);
        q->Pw[dim] = w;
    }
    return 1;
}
