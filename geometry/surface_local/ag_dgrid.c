/* The Leibniz rule on tables of partial derivatives: entry (i, j) holds
 * the partial of order i in u and j in v of a vector or scalar function,
 * and products, square roots and quotients get their partials order by
 * order over the triangle i <= m, j <= n, i + j <= max(m, n). Built on
 * them: the partials of the unit normal and of an offset surface. */
#include "geometry/ag_deriv_series.h"
#include "geometry/surfaces/ag_srf_internal.h"

#define EPS AG_EPS

static int top(int m, int n) { return m > n ? m : n; }

static int in_triangle(int i, int j, int m, int n) { return i <= m && j <= n && i + j <= top(m, n); }

/* C(i, k) C(j, l). */
static double binom2(int i, int k, int j, int l) { return ag_binom(i, k) * ag_binom(j, l); }

int ag_dgrid_ptrs(AG_SNODE* origin, double* table[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n)
{
    int ok = origin != NULL;
    AG_SNODE* row = origin;
    for (int j = 0; j <= n && j < AG_DGRID_SIZE; ++j, row = row ? row->vnext : NULL) {
        AG_SNODE* nd = row;
        for (int i = 0; i <= m && i < AG_DGRID_SIZE; ++i, nd = nd ? nd->unext : NULL) {
            if (!in_triangle(i, j, m, n))
                continue;
            table[i][j] = nd ? nd->Pw : NULL;
            ok = ok && nd && nd->Pw;
        }
    }
    return ok && m < AG_DGRID_SIZE && n < AG_DGRID_SIZE;
}

void ag_dgrid_add_scaled(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double x, double* B[AG_DGRID_SIZE][AG_DGRID_SIZE],
                         double* C[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n, int dim)
{
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= n; ++j)
            if (in_triangle(i, j, m, n))
                ag_v_add_scaled(A[i][j], x, B[i][j], C[i][j], dim);
}

void ag_dgrid_dot_self(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double w[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n,
                       int dim)
{
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= n; ++j) {
            if (!in_triangle(i, j, m, n))
                continue;
            /* Terms (k, l) and (i - k, j - l) are equal: each pair once,
             * doubled, and the middle term once. */
            double s = 0.0;
            for (int k = 0; k <= i; ++k)
                for (int l = 0; l <= j; ++l) {
                    int mirror_k = i - k, mirror_l = j - l;
                    if (k * (j + 1) + l > mirror_k * (j + 1) + mirror_l)
                        continue;
                    double t = binom2(i, k, j, l) * ag_v_dot(A[k][l], A[mirror_k][mirror_l], dim);
                    s += k == mirror_k && l == mirror_l ? t : 2.0 * t;
                }
            w[i][j] = s;
        }
}

void ag_dgrid_cross(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double* B[AG_DGRID_SIZE][AG_DGRID_SIZE],
                    double* C[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n)
{
    /* From the highest total order down, so that C may be A or B: an entry
     * is written only after every entry that reads it. */
    for (int c = top(m, n); c >= 0; --c)
        for (int i = c; i >= 0; --i) {
            int j = c - i;
            if (!in_triangle(i, j, m, n))
                continue;
            double s[3] = {0, 0, 0}, x[3];
            for (int k = 0; k <= i; ++k)
                for (int l = 0; l <= j; ++l)
                    ag_v_inc_scaled(binom2(i, k, j, l), ag_v_cross(A[k][l], B[i - k][j - l], x), s, 3);
            ag_v_copy(s, C[i][j], 3);
        }
}

int ag_dgrid_sqrt(double w[AG_DGRID_SIZE][AG_DGRID_SIZE], double g[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n,
                  int* err)
{
    if (w[0][0] < EPS) {
        ag_call_error_fn(4195, 1, 904, 2, err);
        return 1;
    }
    g[0][0] = sqrt(w[0][0]);
    for (int c = 1; c <= top(m, n); ++c)
        for (int i = c; i >= 0; --i) {
            int j = c - i;
            if (!in_triangle(i, j, m, n))
                continue;
            /* Every (k, l) below (i, j) but (0, 0) and (i, j) itself; the
             * mirrored pairs come twice, as the doubled sum has them. */
            double s = 0.0;
            for (int k = 0; k <= i; ++k)
                for (int l = 0; l <= j; ++l)
                    if ((k || l) && (k != i || l != j))
                        s += binom2(i, k, j, l) * g[k][l] * g[i - k][j - l];
            g[i][j] = (w[i][j] - s) / (2.0 * g[0][0]);
        }
    return 0;
}

int ag_dgrid_div(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double w[AG_DGRID_SIZE][AG_DGRID_SIZE],
                 double* Q[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n, int dim, int* err)
{
    if (fabs(w[0][0]) < EPS * (ag_v_len_l1(A[0][0], dim) + EPS)) {
        ag_call_error_fn(4191, 1, 904, 2, err);
        return 1;
    }
    for (int c = 0; c <= top(m, n); ++c)
        for (int i = c; i >= 0; --i) {
            int j = c - i;
            if (!in_triangle(i, j, m, n))
                continue;
            double s[AG_MAX_DIM];
            ag_v_copy(A[i][j], s, dim);
            for (int k = 0; k <= i; ++k)
                for (int l = 0; l <= j; ++l)
                    if (k || l)
                        ag_v_dec_scaled(binom2(i, k, j, l) * w[k][l], Q[i - k][j - l], s, dim);
            ag_v_scale(1.0 / w[0][0], s, Q[i][j], dim);
        }
    return 0;
}

int ag_dgrid_unit(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double* U[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n,
                  int dim, int* err)
{
    double w[AG_DGRID_SIZE][AG_DGRID_SIZE];
    ag_dgrid_dot_self(A, w, m, n, dim);
    if (ag_dgrid_sqrt(w, w, m, n, err))
        return 1;
    return ag_dgrid_div(A, w, U, m, n, dim, err);
}

int ag_srf_offset_derivs(AG_SNODE* S, double d, int flip, AG_SNODE* W, int m, int n, int* err)
{
    double *St[AG_DGRID_SIZE][AG_DGRID_SIZE], *Su[AG_DGRID_SIZE][AG_DGRID_SIZE], *Sv[AG_DGRID_SIZE][AG_DGRID_SIZE],
        *Wt[AG_DGRID_SIZE][AG_DGRID_SIZE];
    if (m < 0 || n < 0 || m >= AG_DGRID_SIZE || n >= AG_DGRID_SIZE || !S || !ag_dgrid_ptrs(S, St, m, n) ||
        !ag_dgrid_ptrs(S->unext, Su, m, n) || !ag_dgrid_ptrs(S->vnext, Sv, m, n) || !ag_dgrid_ptrs(W, Wt, m, n)) {
        *err = 1;
        return 1;
    }
    ag_dgrid_cross(Su, Sv, Wt, m, n);
    if (ag_dgrid_unit(Wt, Wt, m, n, 3, err))
        return 1;
    ag_dgrid_add_scaled(St, flip == 1 ? -d : d, Wt, Wt, m, n, 3);
    return 0;
}
