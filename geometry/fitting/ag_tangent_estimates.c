/* Tangent directions at data points for interpolation: the tangent of the
 * circle through three points, and the end tangent of the chord-length
 * cubic through four. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_curve_fit.h"

void ag_v_circle_tangent(int order, const double* p, const double* q, const double* r, double* out, int n, int* flag)
{
    const double *M = p, *A = q, *B = r;
    if (order == 1)
        M = q, A = r, B = p;
    else if (order == 2)
        M = r, A = p, B = q;
    double e = ag_v_dist2(A, M, n), f = ag_v_dist2(M, B, n), c = ag_v_dist(A, B, n);
    int local = 0;
    if (!flag)
        flag = &local;
    if (e < 1e-12 || f < 1e-12 || c < 1e-6) {
        *flag = 1;
        if (e <= f)
            ag_v_sub(M, B, out, n);
        else
            ag_v_sub(A, M, out, n);
        return;
    }
    *flag = 0;
    double s = 1.0 / (sqrt(e * f) * c);
    for (int k = 0; k < n; ++k)
        out[k] = (e * (M[k] - B[k]) + f * (A[k] - M[k])) * s;
}

/* The circle estimate at the end point through two others, oriented along
 * the curve: at the start the middle of the three comes next, at the end
 * it comes before (so it is the circle's point after the end). */
static void circle_at_end(int end, const double* E, const double* near, const double* far, double* out, int n)
{
    int flag = 0;
    if (end == 0)
        ag_v_circle_tangent(0, E, near, far, out, n, &flag);
    else
        ag_v_circle_tangent(0, E, far, near, out, n, &flag);
}

void ag_v_end_tangent4(int end, const double* p, const double* q, const double* r, const double* s, double* out, int n,
                       int* flag)
{
    int local = 0;
    if (!flag)
        flag = &local;
    double d1 = ag_v_dist(q, p, n), d2 = ag_v_dist(r, q, n), d3 = ag_v_dist(s, r, n), L = d1 + d2 + d3;
    if (L < AG_EPS) {
        *flag = 1;
        ag_v_zero(out, n);
        return;
    }
    double beta = d1 / L, eps = (d1 + d2) / L;
    if (beta < AG_EPS || eps - beta < AG_EPS) {
        *flag = 2;
        if (end)
            circle_at_end(1, s, r, p, out, n);
        else
            circle_at_end(0, p, r, s, out, n);
        return;
    }
    if (1.0 - eps < AG_EPS) {
        *flag = 2;
        if (end)
            circle_at_end(1, s, q, p, out, n);
        else
            circle_at_end(0, p, q, s, out, n);
        return;
    }
    *flag = 0;
    double ob = 1.0 - beta, oe = 1.0 - eps;
    double b0 = ob * ob * ob, b1 = 3 * beta * ob * ob, b2 = 3 * beta * beta * ob, b3 = beta * beta * beta;
    double c0 = oe * oe * oe, c1 = 3 * eps * oe * oe, c2 = 3 * eps * eps * oe, c3 = eps * eps * eps;
    double det = b1 * c2 - b2 * c1;
    for (int k = 0; k < n; ++k) {
        double u = q[k] - b0 * p[k] - b3 * s[k], v = r[k] - c0 * p[k] - c3 * s[k];
        if (end == 0)
            out[k] = (u * c2 - b2 * v) / det - p[k];
        else
            out[k] = s[k] - (b1 * v - c1 * u) / det;
    }
    if (!ag_v_unit(out, n))
        *flag = 1; /* no length to give a direction */
}
