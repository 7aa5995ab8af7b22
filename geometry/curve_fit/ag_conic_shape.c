/* Shape values of a conic arc through a middle point: the fractions along
 * the tangent-line apex, the shoulder ratio in the control triangle, the
 * apex and weight from end tangents and a middle point, and the order of a
 * middle point between the chord and the tangent lines. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_fit_samples.h"
#include "geometry/ag_analytic_pairs.h"

#define SQRT_EPS 1.4901161193847656e-08
#define TEN_EPS (10.0 * AG_EPS)

int ag_conic_mid_fracs(const double* p, const double* q, int mode, const double* r, const double* s, double tol,
                       double* f1, double* f2)
{
    *f1 = *f2 = 0.5;
    if (ag_v_dist2(s, r, 3) < 1e-12 || mode == 0)
        return 0;
    if (mode == 1) {
        double m[3], d[3], sr[3], X[3];
        ag_v_mid(p, q, m, 3);
        ag_v_sub(m, r, d, 3);
        ag_v_sub(s, r, sr, 3);
        double dd = ag_v_dot(d, d, 3), f = dd < AG_EPS ? 0.5 : ag_v_dot(sr, d, 3) / dd;
        ag_v_add_scaled(r, f, d, X, 3);
        if (f > 0.1 && f < 0.9 && ag_v_dist2(X, s, 3) < 1e-12) {
            *f1 = f;
            return 1;
        }
        return 0;
    }
    /* r + x (s - r) = p + y (q - p) by least squares. */
    double a[3], b[3], c[3], xy[2];
    ag_v_sub(s, r, a, 3);
    ag_v_sub(p, q, b, 3);
    ag_v_sub(p, r, c, 3);
    double ab = ag_v_dot(a, b, 3);
    if (!ag_solve_2x2(xy, ag_v_dot(a, a, 3), ab, ag_v_dot(a, c, 3), ab, ag_v_dot(b, b, 3), ag_v_dot(b, c, 3)) ||
        xy[0] == 0.0)
        return 0;
    double x = 1.0 / xy[0], y = xy[1];
    if (!(x > 0.1 && x < 0.9 && y > 0.0 && y < 1.0))
        return 0;
    double pq = ag_v_dist(p, q, 3);
    if (pq >= 2.0 * tol) {
        /* Pulled towards the middle by two tolerances, never past it. */
        double step = 2.0 * tol / pq;
        if (y < 0.45)
            y = fmin(y + step, 0.5);
        else if (y > 0.55)
            y = fmax(y - step, 0.5);
    } else {
        y = 0.5;
    }
    *f1 = x;
    *f2 = y;
    return 1;
}

int ag_same_sign3(double a, double b, double c) { return (a >= 0 && b > 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0); }

/* Twice the area of the triangle (a, b, c). */
static double area2(const double* a, const double* b, const double* c)
{
    double u[3], v[3];
    ag_v_sub(a, c, u, 3);
    ag_v_sub(b, c, v, 3);
    return ag_v3_cross_len(u, v);
}

int ag_tri_pt_shape(const double* p, const double* q, const double* r, const double* s, double* ratio)
{
    *ratio = 0.5;
    double A = area2(r, q, p), rq = area2(r, q, s), pr = area2(p, r, s), qp = area2(q, p, s);
    if (A < rq + pr || A < pr + qp || A < qp + rq)
        return 0;
    if (rq < 0.001 * A || pr < 0.001 * A || qp < 0.001 * A)
        return 0;
    double e = sqrt(qp * rq);
    if (2.0 * e + pr < TEN_EPS)
        return 0;
    *ratio = pr / (2.0 * e + pr);
    return 1;
}

static void conic_error(int code, int* err)
{
    int status = 0;
    ag_call_error_fn(code, 0, 904, 2, &status);
    if (err)
        *err = status ? status : code;
}

/* The weight |b| / 2 sqrt(|a| |c|) of the signed areas a, b, c about the
 * middle point; 0 when they do not share a sign or one vanishes. */
static int weight_of_areas(double a, double b, double c, double* w, int* degenerate)
{
    *degenerate = 0;
    if (!ag_same_sign3(a, b, c) || !(fabs(a) > TEN_EPS && fabs(b) > TEN_EPS && fabs(c) > TEN_EPS))
        return 0;
    double h = sqrt(fabs(a) * fabs(c));
    if (2.0 * h < TEN_EPS) {
        *degenerate = 1;
        return 0;
    }
    *w = fabs(b) / (2.0 * h);
    return 1;
}

static void areas_2d(const double* start, const double* m, const double* end, const double* apex, double* a, double* b,
                     double* c)
{
    double e[2], x[2], s[2];
    ag_v_sub(end, m, e, 2);
    ag_v_sub(apex, m, x, 2);
    ag_v_sub(start, m, s, 2);
    *a = ag_v_cross2d(e, x);
    *b = ag_v_cross2d(s, e);
    *c = ag_v_cross2d(x, s);
}

int ag_conic_apex_2d(const double* start, const double* T0, const double* mid, const double* end, const double* T1,
                     double* apex, double* w, int* err)
{
    double a, b, c;
    int degenerate, met = ag_tangents_apex(start, T0, end, T1, apex, 2);
    if (met) {
        areas_2d(start, mid, end, apex, &a, &b, &c);
        if (weight_of_areas(a, b, c, w, &degenerate) && *w >= 0.01 && *w <= 99.0)
            return met;
        if (degenerate) {
            conic_error(1349, err);
            return 0;
        }
    }
    double D[2];
    ag_v_sub(end, start, D, 2);
    double dd = ag_v_dot(D, D, 2);
    if (dd < TEN_EPS) {
        conic_error(1349, err);
        return 0;
    }
    /* The mirror of the middle point's foot on the chord through it. */
    double foot[2];
    ag_v_add_scaled(start, ag_v_dot_diff(mid, start, D, 2) / dd, D, foot, 2);
    ag_v_lin_diff(2.0, mid, 1.0, foot, apex, 2);
    areas_2d(start, mid, end, apex, &a, &b, &c);
    if (!weight_of_areas(a, b, c, w, &degenerate) || *w < 0.01 || *w > 99.0)
        *w = 1.0;
    return 0;
}

int ag_conic_apex_3d(const double* start, const double* T0, const double* mid, const double* end, const double* T1,
                     const double* normal, double* apex, double* w, int* err)
{
    int met = ag_tangents_apex(start, T0, end, T1, apex, 3);
    *w = 1.0;
    if (met) {
        double e[3], x[3], s[3];
        ag_v_sub(end, mid, e, 3);
        ag_v_sub(apex, mid, x, 3);
        ag_v_sub(start, mid, s, 3);
        double a = ag_v_triple(e, x, normal), b = ag_v_triple(s, e, normal), c = ag_v_triple(x, s, normal);
        double sum = fabs(a) + fabs(b) + fabs(c);
        if (ag_same_sign3(a, b, c) && fabs(a) >= 0.001 * sum && fabs(b) >= 0.001 * sum && fabs(c) >= 0.001 * sum)
            *w = fabs(b) / (2.0 * sqrt(fabs(a) * fabs(c)));
        return met;
    }
    /* The tangent lines do not meet: a middle point that coincides with
     * both ends leaves no arc to describe. */
    if (ag_v_dist2(start, end, 3) < 1e-12 && ag_v_dist2(start, mid, 3) < 1e-12) {
        conic_error(1375, err);
        return 0;
    }
    double cm[3];
    ag_v_mid(start, end, cm, 3);
    ag_v_lin_diff(2.0, mid, 1.0, cm, apex, 3);
    return 0;
}

void ag_line_order_test(const double* p, double tol, const double* q, AG_LINE_ORDER* rec, int dim)
{
    rec->result = 0;
    double qa = ag_v_dot(q, rec->da, dim), qb = ag_v_dot(q, rec->db, dim);
    double g = 1.0 - qa * qa, o = 1.0 - qb * qb;
    if (fabs(g) <= SQRT_EPS || fabs(o) <= SQRT_EPS)
        return;
    double dA = (qa * ag_v_dot_diff(p, rec->a, rec->da, dim) - ag_v_dot_diff(p, rec->a, q, dim)) / g;
    double dB = (qb * ag_v_dot_diff(p, rec->b, rec->db, dim) - ag_v_dot_diff(p, rec->b, q, dim)) / o;
    double t = ag_v_dot_diff(rec->s, p, q, dim);
    if (fabs(dA) < tol && fabs(dB) < tol && fabs(t) < tol)
        rec->result = 1;
    else if ((dA > 1e-5 && dB > 1e-5 && t > 1e-6 && t < fmin(dA, dB) - 1e-6) ||
             (dA < -1e-5 && dB < -1e-5 && t < -1e-6 && t > fmax(dA, dB) + 1e-6))
        rec->result = 2;
}
