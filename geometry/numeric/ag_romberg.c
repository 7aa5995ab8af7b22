/* Romberg integration: the trapezoid rule with the step halved each level
 * and Richardson extrapolation across the levels. */
#include <math.h>
#include <string.h>

#include "geometry/ag_numeric.h"

enum { ROMBERG_LEVELS = 20 };

int ag_romberg(ag_integrand_fn f, void* data, double a, double b, double tol, double* out)
{
    const double eps = AG_EPS;
    if (tol < eps)
        tol = eps;
    double rows[2][ROMBERG_LEVELS + 1];
    double *prev = rows[0], *cur = rows[1];
    double h = b - a;
    prev[0] = 0.5 * h * (f(a, data) + f(b, data));
    long n = 1;
    for (int i = 2; i <= ROMBERG_LEVELS; ++i) {
        double sum = 0.0;
        for (long j = 1; j <= n; ++j)
            sum += f(a + h * ((double)j - 0.5), data);
        cur[0] = 0.5 * (prev[0] + h * sum);
        double factor = 1.0;
        for (int j = 1; j < i; ++j) {
            factor *= 4.0;
            cur[j] = (factor * cur[j - 1] - prev[j - 1]) / (factor - 1.0);
        }
        if (i >= 3 && fabs(cur[i - 1] - cur[i - 2]) < tol) {
            *out = cur[i - 1];
            return 0;
        }
        h *= 0.5;
        n *= 2;
        double* t = prev;
        prev = cur;
        cur = t;
    }
    *out = 0.0;
    return 1;
}

/* ---- The n-dimensional form ---------------------------------------------------------- */

enum { ND_COMPONENTS = 15, ND_DIMS = 16 };

/* The integrand and grid of one call, which the recursive grid sum reads. */
typedef struct ND_GRID {
    ag_integrand_nd_fn f;
    int extra, n, m;
    const double* lo;
    double step[ND_DIMS];
    long cells;
    double x[ND_DIMS];
} ND_GRID;

/* Adds f over the grid points of dimension d onwards that are new at this
 * level (at least one coordinate on an odd multiple of the new step), with
 * the trapezoid weight 1/2 on the grid's outer faces. `fresh` tells whether
 * an earlier coordinate is already new. */
static void nd_sum(ND_GRID* nd, int d, int fresh, double weight, double* acc)
{
    if (d == nd->n) {
        if (!fresh)
            return;
        double v[ND_COMPONENTS];
        nd->f(nd->x, nd->extra, v);
        for (int k = 0; k < nd->m; ++k)
            acc[k] += weight * v[k];
        return;
    }
    long points = 2 * nd->cells;
    for (long j = 0; j <= points; ++j) {
        nd->x[d] = nd->lo[d] + (double)j * nd->step[d];
        double w = (j == 0 || j == points) ? 0.5 * weight : weight;
        nd_sum(nd, d + 1, fresh || (j & 1), w, acc);
    }
}

int ag_romberg_nd(ag_integrand_nd_fn f, int extra, const double* lo, const double* hi, int n, int m,
                  const double* abs_tol, const double* rel_tol, int max_level, double* result, double* error)
{
    if (n < 1 || n > ND_DIMS || m < 1 || m > ND_COMPONENTS)
        return 1;
    const double rel_min = 10.0 * AG_EPS;
    int levels = max_level > 2 ? max_level : 2;
    ND_GRID nd;
    memset(&nd, 0, sizeof nd);
    nd.f = f;
    nd.extra = extra;
    nd.n = n;
    nd.m = m;
    nd.lo = lo;
    double volume = 1.0;
    for (int d = 0; d < n; ++d)
        volume *= hi[d] - lo[d];
    /* table[i][j]: extrapolation j of level i; rows of ND_COMPONENTS doubles. */
    double prev[64][ND_COMPONENTS], cur[64][ND_COMPONENTS];
    if (levels > 64)
        levels = 64;
    double va[ND_COMPONENTS], vb[ND_COMPONENTS];
    f(lo, extra, va);
    f(hi, extra, vb);
    double trap[ND_COMPONENTS];
    for (int k = 0; k < m; ++k)
        trap[k] = volume * 0.5 * (va[k] + vb[k]);
    /* The weighted trapezoid sum over the grid so far; points keep their
   * weights as the grid is refined, so each level adds its new points only.
   * It starts as the one-cell grid: every corner with weight 2^-n. */
    double sum[ND_COMPONENTS];
    memset(sum, 0, sizeof sum);
    double corner_w = ldexp(1.0, -n);
    for (long mask = 0; mask < (1L << n); ++mask) {
        double x[ND_DIMS], v[ND_COMPONENTS];
        for (int d = 0; d < n; ++d)
            x[d] = (mask >> d) & 1 ? hi[d] : lo[d];
        f(x, extra, v);
        for (int k = 0; k < m; ++k)
            sum[k] += corner_w * v[k];
    }
    for (int k = 0; k < m; ++k)
        prev[0][k] = trap[k];
    double last_diff[ND_COMPONENTS];
    for (int k = 0; k < m; ++k)
        last_diff[k] = HUGE_VAL;
    double cell_volume = volume;
    long cells = 1;
    int converged = 0;
    int i;
    for (i = 1; i < levels; ++i) {
        for (int d = 0; d < n; ++d)
            nd.step[d] = (hi[d] - lo[d]) / (double)(2 * cells);
        nd.cells = cells;
        double add[ND_COMPONENTS];
        memset(add, 0, sizeof add);
        nd_sum(&nd, 0, 0, 1.0, add);
        for (int d = 0; d < n; ++d)
            cell_volume *= 0.5;
        for (int k = 0; k < m; ++k) {
            sum[k] += add[k];
            cur[0][k] = cell_volume * sum[k];
        }
        double factor = 1.0;
        for (int j = 1; j <= i; ++j) {
            factor *= 4.0;
            for (int k = 0; k < m; ++k)
                cur[j][k] = (factor * cur[j - 1][k] - prev[j - 1][k]) / (factor - 1.0);
        }
        converged = 1;
        int stalled = i >= 4;
        for (int k = 0; k < m; ++k) {
            double value = cur[i][k], diff = fabs(cur[i][k] - cur[i - 1][k]);
            double rt = rel_tol && rel_tol[k] > rel_min ? rel_tol[k] : rel_min;
            double at = abs_tol ? abs_tol[k] : 0.0;
            if (!(diff <= at || diff <= rt * fabs(value)))
                converged = 0;
            if (!(diff <= 1e-6 * fabs(value) && diff > 0.5 * last_diff[k]))
                stalled = 0;
            error[k] = diff;
            result[k] = value;
            last_diff[k] = diff;
        }
        memcpy(prev, cur, sizeof(double) * ND_COMPONENTS * (size_t)(i + 1));
        cells *= 2;
        if (converged || stalled)
            break;
    }
    return converged ? 0 : 1;
}
