/* A chain of conic arcs approximating a curve known by its points and
 * tangents: each range gets the conic through its end points with the end
 * tangents that passes through the middle point, and is halved where no
 * such conic exists (an inflection, tangents that do not meet ahead). */
#include "geometry/ag_conic_arcs.h"

#include "geometry/curves/ag_spline_internal.h"

/* Below this weight the conic turns too sharply to stand for the range. */
#define MIN_WEIGHT 0.3
/* An area below this share of the three makes the arc straight (w = 1). */
#define AREA_SHARE 0.001

typedef struct CONIC_FIT {
    ag_pt_tan_fn eval;
    void* data;
    int dim;
    /* Set on a failure that ends the whole fit: depth limit or a point
     * that is not finite. */
    int abort;
} CONIC_FIT;

static int finite_all(const double* v, int n)
{
    for (int k = 0; k < n; ++k)
        if (!isfinite(v[k]))
            return 0;
    return 1;
}

/* [a, b] as the triple product with the plane normal (3D) or the 2D cross
 * product. */
static double area(const double* a, const double* b, const double* n, int dim)
{
    if (dim == 2)
        return ag_v_cross2d(a, b);
    double c[3];
    return ag_v_dot(n, ag_v_cross(a, b, c), 3);
}

static int same_sign3(double a, double b, double c)
{
    return (a >= 0.0 && b > 0.0 && c >= 0.0) || (a <= 0.0 && b <= 0.0 && c <= 0.0);
}

/* The middle point on the chord and both tangents along it, within the
 * point tolerance. */
static int chord_fits(const double* Pa, const double* Pb, const double* Pm, const double* Ta, const double* Tb, int dim)
{
    double c[3], ta[3], tb[3];
    ag_v_sub(Pb, Pa, c, dim);
    double L = ag_v_len(c, dim);
    if (!(L > 0.0))
        return 0;
    ag_v_scale(1.0 / L, c, c, dim);
    if (ag_v_dist_line(Pm, Pa, c, dim) > ag_tol.dist)
        return 0;
    ag_v_copy(Ta, ta, dim);
    ag_v_copy(Tb, tb, dim);
    if (!ag_v_unit(ta, dim) || !ag_v_unit(tb, dim))
        return 0;
    double sa = 1.0 - ag_v_dot(ta, c, dim), sb = 1.0 - ag_v_dot(tb, c, dim);
    return sa <= ag_tol.dist * ag_tol.dist && sb <= ag_tol.dist * ag_tol.dist;
}

static AG_SPLINE* fit_range(CONIC_FIT* fit, double a, double b, int depth, int* err)
{
    int dim = fit->dim;
    double m = 0.5 * (a + b);
    double Pa[3], Pb[3], Pm[3], Ta[3], Tb[3], Tm[3];
    if (fit->eval(a, fit->data, Pa, Ta) || fit->eval(b, fit->data, Pb, Tb) || fit->eval(m, fit->data, Pm, Tm)) {
        *err = 1;
        return NULL;
    }
    if (!finite_all(Pa, dim) || !finite_all(Pb, dim) || !finite_all(Pm, dim) || !finite_all(Ta, dim) ||
        !finite_all(Tb, dim)) {
        fit->abort = 1;
        *err = 3;
        return NULL;
    }
    if (b < a) {
        ag_v_neg(Ta, Ta, dim);
        ag_v_neg(Tb, Tb, dim);
        ag_v_neg(Tm, Tm, dim);
    }
    if (ag_v_within(Pa, Pb, ag_tol.dist, dim) && ag_v_within(Pa, Pm, ag_tol.dist, dim) &&
        ag_v_within(Pb, Pm, ag_tol.dist, dim)) {
        *err = 2;
        return NULL;
    }
    double c[3], X[3], w = 1.0;
    ag_v_sub(Pb, Pa, c, dim);
    double al = ag_v_dot(Ta, Ta, dim), be = ag_v_dot(Ta, Tb, dim), de = ag_v_dot(Tb, Tb, dim);
    double ga = ag_v_dot(c, Ta, dim), ep = ag_v_dot(c, Tb, dim);
    double D = al * de - be * be;
    int arc = 0;
    if (fabs(D) > ag_tol.sqrt_eps) {
        double u = (de * ga - be * ep) / D, v = (al * ep - be * ga) / D;
        if (u > 0.1 * ag_tol.dist && v > 0.1 * ag_tol.dist) {
            ag_v_add_scaled(Pa, u, Ta, X, dim);
            double e1[3], e2[3], e3[3], n[3] = {0, 0, 1};
            ag_v_sub(Pa, Pm, e1, dim);
            ag_v_sub(Pb, Pm, e2, dim);
            ag_v_sub(X, Pm, e3, dim);
            /* Collinear points still get a normal; their areas vanish and
             * fail the share test below. */
            if (dim == 3)
                (void)ag_plane_normal3(Pa, X, Pb, n);
            double A1 = area(e2, e3, n, dim), A2 = area(e1, e2, n, dim), A3 = area(e3, e1, n, dim);
            if (same_sign3(A1, A2, A3)) {
                double share = AREA_SHARE * (fabs(A1) + fabs(A2) + fabs(A3));
                if (fabs(A1) >= share && fabs(A2) >= share && fabs(A3) >= share) {
                    w = fabs(A2) / (2.0 * sqrt(fabs(A1) * fabs(A3)));
                    arc = w > MIN_WEIGHT;
                } else {
                    arc = 1;
                }
            }
        }
    } else {
        ag_v_mid(Pa, Pb, X, dim);
        arc = chord_fits(Pa, Pb, Pm, Ta, Tb, dim);
    }
    if (arc) {
        /* A reversed range keeps ascending knots by negating its parameters. */
        double t0 = b < a ? -a : a, t1 = b < a ? -b : b;
        AG_SPLINE* bs = ag_bs_conic(Pa, X, Pb, w, &t0, &t1, dim, -1);
        if (!bs)
            *err = 1;
        return bs;
    }
    if (depth >= AG_CONIC_FIT_MAX_DEPTH) {
        fit->abort = 1;
        *err = 3;
        return NULL;
    }
    int e1 = 0, e2 = 0;
    AG_SPLINE* left = fit_range(fit, a, m, depth + 1, &e1);
    AG_SPLINE* right = fit->abort ? NULL : fit_range(fit, m, b, depth + 1, &e2);
    if (fit->abort) {
        if (left)
            ag_bs_free((void**)&left);
        if (right)
            ag_bs_free((void**)&right);
        *err = 3;
        return NULL;
    }
    if (e1 || e2)
        *err = 1;
    if (!left)
        return right;
    /* Quadratic pieces of at most three coordinates: their end weights are
     * read without work memory, so the join cannot fail. */
    if (right)
        (void)ag_bs_join(left, &right);
    return left;
}

AG_SPLINE* ag_bs_conic_fit(double a, double b, ag_pt_tan_fn eval, void* data, int dim, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!eval || (dim != 2 && dim != 3) || !isfinite(a) || !isfinite(b)) {
        *err = 1;
        return NULL;
    }
    CONIC_FIT fit = {eval, data, dim, 0};
    AG_SPLINE* bs = fit_range(&fit, a, b, 0, err);
    if (bs) {
        ag_bs_form_reset(bs);
        bs->node = bs->node0;
    }
    return bs;
}
