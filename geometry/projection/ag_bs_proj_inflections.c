/* Knots where a spline's height along a direction turns from convex to
 * concave: the zeros of the height's second derivative on each span, found
 * on the span's power form (for a rational span, the numerator of the
 * second derivative of N . d / w times w^3). */
#include "geometry/ag_spline_height.h"

#include "geometry/ag_numeric.h"

enum { MAX_COEFS = 32, MAX_PRODUCT = 64 };

int ag_bs_span_proj_inflections(AG_SPLINE* span, const double* d, double* roots)
{
    int n = span ? span->degree : -1, dim = span ? span->dim : 0;
    if (n < 2 || n >= MAX_COEFS || (span->rat && 3 * n >= MAX_PRODUCT))
        return 0;
    double t0 = *span->node0->t, t1 = *span->noden->t;
    if (!ag_bs_bezier_to_power(span))
        return 0;
    double N[MAX_COEFS], w[MAX_COEFS], f[MAX_PRODUCT];
    AG_CNODE* q = span->node0;
    for (int i = 0; i <= n; ++i, q = q->next) {
        N[i] = ag_v_dot(q->Pw, d, dim);
        w[i] = span->rat ? q->Pw[dim] : 1.0;
    }
    int df;
    if (!span->rat) {
        double N1[MAX_COEFS];
        int d1;
        ag_poly_deriv(N, n, N1, &d1);
        ag_poly_deriv(N1, d1, f, &df);
    } else {
        /* N'' w^2 - N w w'' - 2 N' w w' + 2 N w'^2. */
        double N1[MAX_COEFS], N2[MAX_COEFS], w1[MAX_COEFS], w2[MAX_COEFS], a[MAX_PRODUCT], b[MAX_PRODUCT],
            c[MAX_PRODUCT], e[MAX_PRODUCT];
        int dn1, dn2, dw1, dw2, da, db, dc, de;
        ag_poly_deriv(N, n, N1, &dn1);
        ag_poly_deriv(N1, dn1, N2, &dn2);
        ag_poly_deriv(w, n, w1, &dw1);
        ag_poly_deriv(w1, dw1, w2, &dw2);
        ag_poly_mul(w, n, w, n, a, &da);
        ag_poly_mul(N2, dn2, a, da, f, &df); /* N'' w^2 */
        ag_poly_mul(w, n, w2, dw2, a, &da);
        ag_poly_mul(N, n, a, da, b, &db); /* N w w'' */
        ag_poly_sub(f, df, b, db, c, &dc);
        ag_poly_mul(w, n, w1, dw1, a, &da);
        ag_poly_mul(N1, dn1, a, da, b, &db);
        ag_poly_scale(2.0, b, db, b, &db); /* 2 N' w w' */
        ag_poly_sub(c, dc, b, db, e, &de);
        ag_poly_mul(w1, dw1, w1, dw1, a, &da);
        ag_poly_mul(N, n, a, da, b, &db);
        ag_poly_scale(2.0, b, db, b, &db); /* 2 N w'^2 */
        ag_poly_add(e, de, b, db, f, &df);
    }
    int m = df < 1 ? 0 : ag_poly_roots(f, df, 0.0, 1, 1.0, 1, roots);
    if (m < 0)
        m = 0;
    for (int i = 0; i < m; ++i)
        roots[i] = (1.0 - roots[i]) * t0 + roots[i] * t1;
    return m;
}

/* The node starting the span [t, next knot) of nonzero length, or null. */
static AG_CNODE* span_at(AG_SPLINE* bs, double t)
{
    for (AG_CNODE* q = bs->node0; q && q != bs->noden; q = q->next)
        if (*q->t == t && *q->next->t > t)
            return q;
    return NULL;
}

int ag_bs_split_at_proj_inflections(AG_SPLINE* bs, const double* d)
{
    if (!bs || !bs->node0)
        return 0;
    int inserted = 0;
    AG_CNODE* q = ag_bs_first_span(bs);
    double end = *bs->noden->t;
    while (q) {
        /* The next span by its knot: insertion renews the nodes in between. */
        double t1 = *q->next->t;
        AG_CNODE* keep = bs->node;
        bs->node = q;
        AG_SPLINE* seg = ag_bs_span_bezier(bs, NULL);
        bs->node = keep;
        if (seg) {
            double roots[MAX_PRODUCT];
            int m = ag_bs_span_proj_inflections(seg, d, roots);
            for (int i = 0; i < m && inserted >= 0; ++i) {
                const int made = ag_bs_insert_knot(roots[i], 1, bs, 1e-10);
                inserted = made < 0 ? -1 : inserted + (made > 0);
            }
            ag_bs_release(&seg);
            if (inserted < 0)
                return -1;
        }
        q = t1 < end ? span_at(bs, t1) : NULL;
    }
    return inserted;
}
