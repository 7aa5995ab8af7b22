/* Derivative series by the Leibniz rule, implicit differentiation of
 * quotients, roots and inverses, and Faa di Bruno's formula for
 * compositions, the last summed over the partitions of the order. */
#include "geometry/ag_deriv_series.h"

#include <math.h>

#include "geometry/ag_constants.h"

enum { MAX_ORDER = 16 };

AG_CNODE* ag_dser_nth(AG_CNODE* list, int k)
{
    for (; list && k > 0 && list->next; --k)
        list = list->next;
    return list;
}

void ag_dser_scale(const double* h, AG_CNODE* D, int dim, AG_CNODE* out, int n)
{
    /* From the top down, so that out may be D: entry k reads D[0..k]. */
    for (int k = n; k >= 0; --k) {
        double sum[AG_MAX_DIM] = {0};
        for (int i = 0; i <= k; ++i)
            ag_v_inc_scaled(ag_binom(k, i) * h[i], ag_dser_nth(D, k - i)->Pw, sum, dim);
        ag_v_copy(sum, ag_dser_nth(out, k)->Pw, dim);
    }
}

void ag_dser_quot(AG_CNODE* N, int dim, const double* w, AG_CNODE* out, int n)
{
    for (int k = 0; k <= n; ++k) {
        double sum[AG_MAX_DIM];
        ag_v_copy(ag_dser_nth(N, k)->Pw, sum, dim);
        for (int j = 0; j < k; ++j)
            ag_v_dec_scaled(ag_binom(k, j) * w[k - j], ag_dser_nth(out, j)->Pw, sum, dim);
        ag_v_scale(1.0 / w[0], sum, ag_dser_nth(out, k)->Pw, dim);
    }
}

void ag_dser_cross(AG_CNODE* A, AG_CNODE* B, AG_CNODE* out, int n)
{
    for (int k = 0; k <= n; ++k) {
        double sum[3] = {0, 0, 0}, c[3];
        for (int i = 0; i <= k; ++i) {
            ag_v_cross(ag_dser_nth(A, i)->Pw, ag_dser_nth(B, k - i)->Pw, c);
            ag_v_inc_scaled(ag_binom(k, i), c, sum, 3);
        }
        ag_v_copy(sum, ag_dser_nth(out, k)->Pw, 3);
    }
}

void ag_dser_len2(AG_CNODE* D, int dim, double* out, int n)
{
    /* Terms i and k - i are equal: each pair once, doubled. */
    for (int k = 0; k <= n; ++k) {
        double sum = 0.0;
        for (int i = 0; 2 * i < k; ++i)
            sum += 2.0 * ag_binom(k, i) * ag_v_dot(ag_dser_nth(D, i)->Pw, ag_dser_nth(D, k - i)->Pw, dim);
        if (k % 2 == 0) {
            const double* m = ag_dser_nth(D, k / 2)->Pw;
            sum += ag_binom(k, k / 2) * ag_v_dot(m, m, dim);
        }
        out[k] = sum;
    }
}

void ag_dser_sqrt(const double* f, double* g, int n)
{
    g[0] = sqrt(f[0]);
    for (int k = 1; k <= n; ++k) {
        double sum = f[k];
        for (int j = 1; j < k; ++j)
            sum -= ag_binom(k, j) * g[j] * g[k - j];
        g[k] = sum / (2.0 * g[0]);
    }
}

void ag_dser_inverse(const double* f, double* g, int n)
{
    g[0] = f[0];
    if (n >= 1)
        g[1] = 1.0 / f[1];
    if (n >= 2)
        g[2] = -f[2] / (f[1] * f[1] * f[1]);
    if (n >= 3)
        g[3] = -(f[3] * g[1] * g[1] + 3.0 * f[2] * g[2]) * g[1] * g[1];
    if (n >= 4)
        g[4] = -(3.0 * f[2] * g[2] * g[2] + 4.0 * f[2] * g[1] * g[3] + 6.0 * f[3] * g[1] * g[1] * g[2] +
                 g[1] * g[1] * g[1] * g[1] * f[4]) *
               g[1];
}

/* The partitions of what is left of the order into parts k and up: j[k]
 * parts of size k contribute (g[k] / k!)^j[k] / j[k]!, and m parts in all
 * pick f[m]. */
static double faa_term(const double* f, const double* g, const double* fact, int left, int k, int m, double product)
{
    if (left == 0)
        return f[m] * product;
    double sum = 0.0;
    for (; k <= left; ++k) {
        double piece = g[k] / fact[k], power = 1.0;
        for (int j = 1; j * k <= left; ++j) {
            power *= piece;
            /* The remaining order goes to strictly larger parts. */
            sum += faa_term(f, g, fact, left - j * k, k + 1, m + j, product * power / fact[j]);
        }
    }
    return sum;
}

double ag_faa_di_bruno(const double* f, const double* g, int n)
{
    if (n <= 0)
        return f[0];
    if (n >= MAX_ORDER)
        return 0.0;
    double fact[MAX_ORDER + 1];
    fact[0] = 1.0;
    for (int i = 1; i <= n; ++i)
        fact[i] = fact[i - 1] * i;
    return fact[n] * faa_term(f, g, fact, n, 1, 0, 1.0);
}

void ag_graph_derivs(AG_CNODE* D, int n, const double* q, const double* r, const double* s, double* out, double* work,
                     int dim)
{
    double a[5], b[5], local[5];
    double* inv = work ? work : local;
    if (n > 4)
        n = 4;
    for (int k = 0; k <= n; ++k) {
        const double* X = ag_dser_nth(D, k)->Pw;
        a[k] = k == 0 ? ag_v_dot_diff(X, q, s, dim) : ag_v_dot(X, s, dim);
        b[k] = k == 0 ? ag_v_dot_diff(X, q, r, dim) : ag_v_dot(X, r, dim);
    }
    ag_dser_inverse(b, inv, n);
    for (int k = 0; k <= n; ++k)
        out[k] = ag_faa_di_bruno(a, inv, k);
}
