/* Scalar helpers: clamping, periodic parameters, powers, binomial
 * coefficients and sorted parameter arrays. */
#include "geometry/ag_numeric.h"

#include <math.h>

int ag_in_range(double x, double a, double b, double tol)
{
    /* The ends may come in either order; tol widens the interval on both sides, and the widened
       ends count as inside. */
    double lo = a < b ? a : b, hi = a < b ? b : a;
    return x >= lo - tol && x <= hi + tol;
}

/* Two values agree when they differ by at most h times the larger magnitude, where h is
   10^-digits, or ag_tol.eps10 when digits is not positive. With digits = 3, 1000 and 1000.5 agree
   because 0.5 <= 1.0005. */
int ag_equal_digits(double a, double b, int digits)
{
    if (a == b)
        return 1;
    double h;
    if (digits > 0) {
        h = exp(digits * -log(10.0));
    } else {
        h = ag_tol.eps10;
    }
    double m = fabs(a) >= fabs(b) ? a : b;
    double l = fabs(a) >= fabs(b) ? b : a;
    /* When the smaller value is zero the difference equals the larger one and a relative test
       would fail, so h serves as an absolute bound instead. */
    if (l != 0.0)
        return fabs(m - l) <= h * fabs(m);
    return fabs(m) <= h;
}

double ag_clamp(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

/* Landing exactly on an end already reports that end, so 0 means strictly inside. */
int ag_clamp_code(double* x, double lo, double hi)
{
    if (*x <= lo) {
        *x = lo;
        return -1;
    }
    if (*x >= hi) {
        *x = hi;
        return 1;
    }
    return 0;
}

double ag_wrap(double x, double a, double b)
{
    if (a <= x && x < b)
        return x;
    /* fmod keeps the sign of x - a, so a value below a is counted back from b: on [0, 1), -0.25
       gives 0.75 and 1 gives 0. */
    double f = fmod(x - a, b - a);
    return f < 0.0 ? b + f : a + f;
}

double ag_fmod_period(double x, double p)
{
    double r = fmod(x, p);
    if (r == 0.0 && ((x > p && p > 0.0) || (x < p && p < 0.0)))
        return p;
    return r;
}

void ag_param_wrap(double a, double b, double* t)
{
    if (a <= *t && *t <= b)
        return;
    double e = ag_wrap(*t, a, b);
    /* A value just past the end stays at the end instead of jumping round. */
    if (*t >= b && e - a <= (b - a) * ag_tol.eps)
        *t = b;
    else
        *t = e;
}

void ag_param_reduce_period(double* t, double a, double b)
{
    double P = b - a;
    if (*t < a) {
        *t += floor((a - *t) / P) * P;
        /* The floor step can stop one period short: on [0, 1], -2.5 moves by 2 to -0.5 and the
           loop brings it to 0.5. */
        while (*t < a)
            *t += P;
    } else if (*t > b) {
        *t -= floor((*t - b) / P) * P;
        while (*t > b)
            *t -= P;
    }
}

int ag_param_map(double a, double b, double* t)
{
    if (!t || *t == 1e15)
        return 1;
    *t = (1.0 - *t) * a + *t * b;
    return 0;
}

double ag_pow_int(double x, int k)
{
    if (k == 0)
        return 1.0;
    /* Negating as unsigned keeps the most negative int well defined. */
    unsigned m = k < 0 ? 0u - (unsigned)k : (unsigned)k;
    double r = 1.0;
    if (m <= 7) {
        for (unsigned i = 0; i < m; ++i)
            r *= x;
    } else {
        double base = x;
        while (m) {
            if (m & 1u)
                r *= base;
            base *= base;
            m >>= 1;
        }
    }
    return k < 0 ? 1.0 / r : r;
}

double ag_binom(int n, int k)
{
    if (k < 0 || k > n)
        return 0.0;
    if (k > n / 2)
        k = n - k;
    if (k == 0)
        return 1.0;
    if (k == 1)
        return n;
    if (k == 2)
        return n * (n - 1.0) * 0.5;
    /* Even rows are summed from the odd row below them, so just odd rows up to 51 need memo space:
       C(8,4) = 35 + 35. Rows past 52 recurse without being stored themselves. */
    if (n % 2 == 0 || n > 52)
        return ag_binom(n - 1, k - 1) + ag_binom(n - 1, k);
    /* Here n is odd and 3 <= k <= n / 2, so the smallest case, C(7,3), sits in cell [0][0]. Zero
       marks a cell not computed yet, which works because these coefficients are at least 35. */
    double* memo = &ag_numeric_state.binom_memo[(n - 7) / 2][k - 3];
    if (*memo == 0.0)
        *memo = ag_binom(n - 1, k - 1) + ag_binom(n - 1, k);
    return *memo;
}

void ag_binom_fill(void)
{
    /* The results are dropped; the calls are made to fill the memo. */
    for (int n = 0; n < 52; ++n)
        for (int k = 0; k < 52; ++k)
            ag_binom(n, k);
}

int ag_max_index(const double* values, int n)
{
    if (n <= 0)
        return -1;
    int best = 0;
    /* The strict comparison keeps the first of equal maxima. */
    for (int i = 1; i < n; ++i)
        if (values[i] > values[best])
            best = i;
    return best;
}

int ag_min_index(const double* values, int n)
{
    if (n <= 0)
        return -1;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (values[i] < values[best])
            best = i;
    return best;
}

/* x holds n + 1 ascending values. Outside them the index is clamped to the nearest interval and
   the return value tells the side. */
int ag_find_interval(int* index, double t, const double* x, int n)
{
    if (t < x[0]) {
        *index = 0;
        return -1;
    }
    if (t > x[n]) {
        *index = n - 1;
        return 1;
    }
    if (t == x[n]) {
        *index = n - 1;
        return 0;
    }
    /* The search keeps x[lo] <= t < x[hi], so among repeated values the last one starts the
       interval. */
    int lo = 0, hi = n;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (x[mid] <= t)
            lo = mid;
        else
            hi = mid;
    }
    *index = lo;
    return 0;
}

/* Cursor over a sorted array: the current value and the index of the value
 * that follows it once a run of near-equal values has been passed over. */
typedef struct merge_cursor {
    const double* v;
    int count, cur, nxt;
} merge_cursor;

static void take_next(merge_cursor* c, double tol)
{
    c->cur = c->nxt;
    c->nxt = c->cur + 1;
    if (c->cur >= c->count)
        return;
    /* Comparing with the current value, not with the neighbour, stops a run of small steps from
       drifting further than tol. */
    while (c->nxt < c->count && fabs(c->v[c->nxt] - c->v[c->cur]) <= tol)
        ++c->nxt;
}

int ag_merge_values(double tol, const double* a, int na, const double* b, int nb, double* out)
{
    if (na <= 0) {
        if (nb <= 0)
            return 0;
        ag_v_copy(b, out, nb);
        return nb;
    }
    if (nb <= 0) {
        ag_v_copy(a, out, na);
        return na;
    }
    merge_cursor ca = {a, na, 0, 1}, cb = {b, nb, 0, 1};
    int m = 0;
    while (ca.cur < na && cb.cur < nb) {
        double x = a[ca.cur], y = b[cb.cur];
        if (x < y - tol) {
            out[m++] = x;
            take_next(&ca, tol);
        } else if (y < x - tol) {
            out[m++] = y;
            take_next(&cb, tol);
        } else {
            /* Values within tol of each other become one entry at their mean, and both cursors
               move on. */
            out[m++] = (x + y) / 2.0;
            take_next(&ca, tol);
            take_next(&cb, tol);
        }
    }
    for (int i = ca.cur; i < na; ++i)
        out[m++] = a[i];
    for (int i = cb.cur; i < nb; ++i)
        out[m++] = b[i];
    return m;
}

double ag_taylor_eval(double t, const double* c, int k)
{
    if (k < 0)
        return 0.0;
    /* c[j] is the j-th derivative at zero. Dividing by j inside the Horner step builds the
       factorials: for k = 2 the result is c0 + t * (c1 + c2 * t / 2). */
    double r = c[k];
    for (int j = k; j > 0; --j)
        r = c[j - 1] + r * t / j;
    return r;
}
