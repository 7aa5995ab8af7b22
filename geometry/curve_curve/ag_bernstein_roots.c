/* Every root of a polynomial in Bernstein form on an interval, without
 * sampling: the roots of each derivative split the interval into pieces on
 * which the next lower derivative is monotone, so each piece holds at most
 * one root, found by bracketing. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <string.h>

/* Rows of the difference table kept on the stack up to this degree. */
#define LOCAL_DEGREE 5

double ag_bernstein_eval(int n, const double* c, double a, double b, double x)
{
    double work[AG_BERNSTEIN_MAX_DEGREE + 1];
    if (n < 0 || n > AG_BERNSTEIN_MAX_DEGREE)
        return 0.0;
    memcpy(work, c, sizeof(double) * (size_t)(n + 1));
    double u = (x - a) / (b - a), v = (b - x) / (b - a);
    for (int k = n; k > 0; --k)
        for (int i = 0; i < k; ++i)
            work[i] = v * work[i] + u * work[i + 1];
    return work[0];
}

void ag_diff_coeffs(int n, const double* row, double* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = row[i + 1] - row[i];
}

double ag_bernstein_eval_cb(double x, void* record)
{
    const AG_BERNSTEIN* p = record;
    return ag_bernstein_eval(p->n, p->c, p->a, p->b, x);
}

static int sign_at(const AG_BERNSTEIN* p, double x)
{
    return ag_sign_tol(ag_bernstein_eval_cb(x, (void*)p), 10.0 * AG_EPS);
}

/* The roots of one level between a and b, given the roots of the level
 * above as break points; returns how many were written. */
static int level_roots(const AG_BERNSTEIN* p, const double* breaks, int nbreaks, double* out)
{
    int n = 0;
    double prev = p->a;
    int s = sign_at(p, prev);
    for (int k = 0; k <= nbreaks; ++k) {
        double x = k < nbreaks ? breaks[k] : p->b;
        int sk = sign_at(p, x);
        if (s != 0) {
            if (sk == 0)
                out[n++] = x;
            else if (sk != s)
                out[n++] = ag_zero(prev, x, 0.0, ag_bernstein_eval_cb, (void*)p);
        }
        prev = x;
        s = sk;
    }
    /* b itself is reported only through the caller's include flag. */
    if (n > 0 && sign_at(p, p->b) == 0 && out[n - 1] == p->b)
        --n;
    return n;
}

int ag_bernstein_roots(const double* c, int n, double a, int include_a, double b, int include_b, double* roots)
{
    if (n < 0 || n > AG_BERNSTEIN_MAX_DEGREE || !(b > a))
        return 0;
    double local[(LOCAL_DEGREE + 1) * (LOCAL_DEGREE + 2) / 2];
    int cells = (n + 1) * (n + 2) / 2;
    double* table = n <= LOCAL_DEGREE ? local : ag_alloc_dbl(cells);
    if (!table)
        return 0;
    double* rows[AG_BERNSTEIN_MAX_DEGREE + 1];
    rows[0] = table;
    memcpy(rows[0], c, sizeof(double) * (size_t)(n + 1));
    for (int k = 0; k < n; ++k) {
        rows[k + 1] = rows[k] + (n + 1 - k);
        ag_diff_coeffs(n - k, rows[k], rows[k + 1]);
    }
    double found[2][AG_BERNSTEIN_MAX_DEGREE + 1];
    int count = 0, cur = 0;
    for (int level = n - 1; level >= 0; --level) {
        AG_BERNSTEIN p = {rows[level], a, b, n - level};
        int next = 1 - cur;
        count = level_roots(&p, found[cur], count, found[next]);
        cur = next;
    }
    AG_BERNSTEIN top = {rows[0], a, b, n};
    int written = 0;
    if (include_a && sign_at(&top, a) == 0)
        roots[written++] = a;
    for (int i = 0; i < count; ++i)
        roots[written++] = found[cur][i];
    if (include_b && sign_at(&top, b) == 0)
        roots[written++] = b;
    if (table != local)
        ag_free_dbl(&table, cells);
    return written;
}
