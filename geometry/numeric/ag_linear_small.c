/* Direct solvers for small dense linear systems and the closest parameters
 * of two lines. */
#include <math.h>

#include "geometry/ag_numeric.h"

/* Solves small systems by Cramer's rule or by elimination, and uses such solutions to relate two
   lines or two directions. The line parameters come from normal equations handed to the 2x2
   solver, whose refusal marks the parallel case. Return values differ: the 2x2, Gauss and line
   parameter functions give 1 for success, while the 3x3 solver and the closest-direction function
   give 0. */
int ag_solve_2x2(double* out, double a, double b, double c, double d, double e, double f)
{
    double det = a * e - b * d;
    double X = c * e - b * f, Y = a * f - d * c;
    /* Accepts only solutions whose components stay below 1e10 in size. The test precedes the
       division and, being strict, also refuses det = 0. */
    double L = 1e10 * fabs(det);
    if (fabs(X) < L && fabs(Y) < L) {
        out[0] = X / det;
        out[1] = Y / det;
        return 1;
    }
    out[0] = out[1] = 0.0;
    return 0;
}

static double det3(const double* a, const double* b, const double* c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - b[0] * (a[1] * c[2] - a[2] * c[1]) + c[0] * (a[1] * b[2] - a[2] * b[1]);
}

/* Cramer's rule on the columns c1, c2, c3. Only an exactly zero determinant returns 1, so det is
   offered to callers that want to judge near-singular systems; it may be null. */
int ag_solve_3x3(const double* c1, const double* c2, const double* c3, const double* r, double* out, double* det)
{
    double D = det3(c1, c2, c3);
    if (det)
        *det = D;
    if (D == 0.0) {
        out[0] = out[1] = out[2] = 0.0;
        return 1;
    }
    out[0] = det3(r, c2, c3) / D;
    out[1] = det3(c1, r, c3) / D;
    out[2] = det3(c1, c2, r) / D;
    return 0;
}

static double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

/* Finds the parameters that bring p - out[0] r and q + out[1] s closest; note the minus sign. For
   p = (3,4,0), q = 0, r = (1,0,0) and s = (0,1,0), out is (3, 4) and both points are (0,4,0). */
int ag_line_line_params(const double* p, const double* q, const double* r, const double* s, double* out)
{
    double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    double rr = dot3(r, r), rs = dot3(r, s), ss = dot3(s, s);
    double dr = dot3(d, r), ds = dot3(d, s);
    if (ag_solve_2x2(out, rr, rs, dr, rs, ss, ds))
        return 1;
    if (!(rr > 10.0 * AG_EPS) && !(ss > 10.0 * AG_EPS))
        return 0;
    /* Parallel lines have many closest pairs. One parameter is fixed at 0 and the other is found
       along the longer direction, which keeps the divisor away from zero. */
    if (rr > ss) {
        out[0] = dr / rr;
        out[1] = 0.0;
    } else {
        out[0] = 0.0;
        out[1] = ds / ss;
    }
    return 1;
}

/* Elimination with partial pivoting. The matrix and rhs are overwritten, and the row pointers in a
   may end up reordered, even when 0 is returned for a singular system. */
int ag_solve_gauss(double** a, double* rhs, double* x, int n)
{
    for (int i = 0; i < n; ++i) {
        double L = 0.0;
        for (int j = 0; j < n; ++j)
            L += fabs(a[i][j]);
        if (L < AG_EPS * fabs(rhs[i]) || L < AG_EPS)
            return 0;
        /* Brings each row to a mean magnitude of 1, so that pivots of different rows compare
           fairly: (2, 6) has L = 8 and becomes (0.5, 1.5). */
        double f = n / L;
        for (int j = 0; j < n; ++j)
            a[i][j] *= f;
        rhs[i] *= f;
    }
    for (int i = 0; i < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j)
            if (fabs(a[j][i]) > fabs(a[best][i]))
                best = j;
        if (fabs(a[best][i]) < AG_EPS)
            return 0;
        if (best != i) {
            double* row = a[i];
            a[i] = a[best];
            a[best] = row;
            double v = rhs[i];
            rhs[i] = rhs[best];
            rhs[best] = v;
        }
        double p = a[i][i];
        if (fabs(p) < AG_EPS)
            return 0;
        a[i][i] = 1.0;
        for (int j = i + 1; j < n; ++j)
            a[i][j] /= p;
        rhs[i] /= p;
        for (int j = i + 1; j < n; ++j) {
            double m = a[j][i];
            rhs[j] -= m * rhs[i];
            for (int k = i + 1; k < n; ++k)
                a[j][k] -= m * a[i][k];
            a[j][i] = 0.0;
        }
    }
    /* The diagonal is 1 after elimination, so back substitution needs no division. */
    for (int k = n - 1; k >= 0; --k) {
        double v = rhs[k];
        for (int m = k + 1; m < n; ++m)
            v -= a[k][m] * x[m];
        x[k] = v;
    }
    return 1;
}

static double unit_sign(double x) { return x < 0.0 ? -1.0 : 1.0; }

/* Errors go to the kernel's error callback: 1 both directions vanish, 2
 * they are parallel, 3 the target has no component along their plane. */
static int closest_fails(int n, int* error)
{
    /* The hook runs first; the assignment after it makes n the final code whatever the hook
       stored. */
    ag_call_error_fn(5241, n, 904, 2, error);
    if (error)
        *error = n;
    return -1;
}

/* Finds s and t for which s A + t B comes closest to D, then scales the pair to unit length. With
   A = (2,0,0), B = (0,1,0) and D = (6,4,5), s = 3 and t = 4, giving 0.6 and 0.8. */
int ag_line_line_closest(const double* D, const double* A, const double* B, double* st, int* error)
{
    const double tol = 10.0 * AG_EPS;
    double aa = dot3(A, A), bb = dot3(B, B), ab = dot3(A, B);
    double ad = dot3(A, D), bd = dot3(B, D);
    if (error)
        *error = 0;
    /* Written as a negated comparison so that NaN lands in the failure branch too. */
    if (!(aa + bb > tol))
        return closest_fails(1, error);
    /* A is negligible beside B, so only the sign along B remains to be chosen. */
    if (!(aa > tol * (aa + bb))) {
        st[0] = 0.0;
        st[1] = unit_sign(bd);
        return 0;
    }
    if (!(bb > tol * (aa + bb))) {
        st[0] = unit_sign(ad);
        st[1] = 0.0;
        return 0;
    }
    double det = aa * bb - ab * ab;
    /* det is aa * bb times the squared sine of the angle, so this limit does not depend on the
       lengths. */
    if (!(det > tol * aa * bb))
        return closest_fails(2, error);
    double s = (bb * ad - ab * bd) / det, t = (aa * bd - ab * ad) / det;
    double len = sqrt(s * s + t * t);
    if (!(len * sqrt(aa + bb) > tol * sqrt(dot3(D, D))) || len == 0.0)
        return closest_fails(3, error);
    st[0] = s / len;
    st[1] = t / len;
    return 0;
}
