/* Values and derivatives of the B-spline basis functions that are non-zero
 * on one span, and of the rational basis functions of a weighted span. The
 * knots are read through a pointer u to the span's start knot: u[1 - p] to
 * u[p]. */
#include "geometry/ag_numeric.h"

enum { MAX_BASIS_DEGREE = 64 };

void ag_basis_derivs(const double* u, int p, double t, double** rows, int n)
{
    if (p < 0 || p > MAX_BASIS_DEGREE || n < 0)
        return;
    double ndu[MAX_BASIS_DEGREE + 1][MAX_BASIS_DEGREE + 1];
    double left[MAX_BASIS_DEGREE + 1], right[MAX_BASIS_DEGREE + 1];
    double a[2][MAX_BASIS_DEGREE + 1];
    /* The triangle of the Cox-de Boor recurrence; the upper part keeps the
   * knot differences that the derivatives divide by. */
    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - u[1 - j];
        right[j] = u[j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            double temp = ndu[r][j - 1] / ndu[j][r];
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    for (int j = 0; j <= p; ++j)
        rows[0][j] = ndu[j][p];
    int m = n < p ? n : p;
    if (m == 1) {
        /* First derivatives straight from the degree p - 1 column: the
         * common request of point-and-tangent evaluation. */
        for (int r = 0; r <= p; ++r) {
            double d = r >= 1 ? ndu[r - 1][p - 1] / ndu[p][r - 1] : 0.0;
            if (r <= p - 1)
                d -= ndu[r][p - 1] / ndu[p][r];
            rows[1][r] = p * d;
        }
        for (int k = 2; k <= n; ++k)
            ag_v_zero(rows[k], p + 1);
        return;
    }
    for (int r = 0; r <= p; ++r) {
        int s1 = 0, s2 = 1;
        a[0][0] = 1.0;
        for (int k = 1; k <= m; ++k) {
            double d = 0.0;
            int rk = r - k, pk = p - k;
            if (r >= k) {
                a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                d = a[s2][0] * ndu[rk][pk];
            }
            int j1 = rk >= -1 ? 1 : -rk;
            int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
                d += a[s2][k] * ndu[r][pk];
            }
            rows[k][r] = d;
            int swap = s1;
            s1 = s2;
            s2 = swap;
        }
    }
    double f = p;
    for (int k = 1; k <= m; ++k) {
        for (int j = 0; j <= p; ++j)
            rows[k][j] *= f;
        f *= p - k;
    }
    for (int k = m + 1; k <= n; ++k)
        ag_v_zero(rows[k], p + 1);
}

void ag_basis_deriv(const double* u, int p, double t, double* out, int r)
{
    if (p < 0 || p > MAX_BASIS_DEGREE)
        return;
    if (r > p || r < 0) {
        ag_v_zero(out, p + 1);
        return;
    }
    double store[(MAX_BASIS_DEGREE + 1) * (MAX_BASIS_DEGREE + 1)];
    double* rows[MAX_BASIS_DEGREE + 1];
    for (int k = 0; k <= r; ++k)
        rows[k] = store + (size_t)k * (p + 1);
    ag_basis_derivs(u, p, t, rows, r);
    ag_v_copy(rows[r], out, p + 1);
}

void ag_rat_basis_derivs(int p, double** N, int n, const double* w, double** R)
{
    double S[MAX_BASIS_DEGREE + 2];
    if (n > MAX_BASIS_DEGREE)
        return;
    ag_v_mul(w, N[0], R[0], p + 1);
    double W = ag_v_sum(R[0], p + 1);
    ag_v_scale(1.0 / W, R[0], R[0], p + 1);
    for (int k = 1; k <= n; ++k) {
        ag_v_mul(w, N[k], R[k], p + 1);
        ag_v_scale(1.0 / W, R[k], R[k], p + 1);
        S[k] = ag_v_sum(R[k], p + 1);
    }
    for (int k = 1; k <= n; ++k)
        for (int j = 0; j < k; ++j)
            ag_v_dec_scaled(ag_binom(k, j) * S[k - j], R[j], R[k], p + 1);
}
