/* Real roots of polynomials on an interval: recursive isolation between the
 * roots of the derivative, the all-derivatives cascade, quadratics and the
 * null directions of a binary quadratic form. */
#include <math.h>

#include "geometry/ag_numeric.h"

/* Roots of the degree-n polynomial u (already normalised) in [a, b]; the
 * three work arrays hold n + 2 doubles each. */
static int isolate(const double* coef, int n, double a, int closed_a, double b, int closed_b, double* roots, double* u,
                   double* du, double* droots)
{
    double norm = ag_v_len_l1(coef, n + 1);
    /* h is used both as a distance along x and as the size below which a value of u counts as
       zero; the second use relies on u being scaled by its norm. */
    double h = (fabs(a) + fabs(b)) * (n + 1) * AG_EPS;
    if (norm <= h)
        return -1;
    for (int i = 0; i <= n; ++i)
        u[i] = coef[i] / norm;
    /* A negligible leading coefficient would ruin the division in the linear case and add a
       spurious derivative root, so the degree drops first. h keeps the value it got from the
       original degree. */
    while (n > 0 && fabs(u[n]) < h)
        --n;
    if (n == 0)
        return 0;
    if (n == 1) {
        double r = -u[0] / u[1];
        roots[0] = r;
        /* A closed end accepts a root up to h outside the interval, while an open end demands that
           the root lie more than h inside it. */
        int left = closed_a ? a < r + h : a < r - h;
        int right = closed_b ? b > r - h : b > r + h;
        if (!left || !right)
            return 0;
        /* A root accepted just outside a closed end is moved onto that end, so the caller gets no
           value beyond the interval. */
        if (r < a) {
            if (closed_a)
                roots[0] = a;
        } else if (r > b && closed_b) {
            roots[0] = b;
        }
        return 1;
    }
    for (int k = 1; k <= n; ++k)
        du[k - 1] = k * u[k];
    /* The roots of the derivative cut [a, b] into m + 1 pieces on which u is monotone, so each
       holds at most one crossing. Both ends are passed as open because the loop below supplies
       them itself. The nested call has its own work arrays and only reads du. */
    int m = ag_poly_roots(du, n - 1, a, 0, b, 0, droots);
    if (m < 0)
        return 0;
    AG_POLY poly = {u, n};
    /* skip is set once a critical point has been taken as a root: the next piece then starts at a
       value that is zero but for rounding, whose sign means nothing. For x² - 2x + 1 on [0, 3] the
       critical point 1 has value 0 and is recorded once, as the double root. */
    int count = 0, skip = 0;
    double L = a, PL = ag_poly_eval(u, n, a);
    if (closed_a && fabs(PL) <= h)
        roots[count++] = a;
    for (int piece = 0; piece <= m; ++piece) {
        double R = piece < m ? droots[piece] : b;
        double PR = ag_poly_eval(u, n, R);
        /* The last piece is examined even after a recorded root, since b itself may be a root. */
        if (piece == m)
            skip = 0;
        if (skip) {
            skip = 0;
        } else if (fabs(PR) < h) {
            /* A critical point with a value near zero is a root where the curve touches the axis;
               the end b counts only if it is closed. */
            if (!(R == b && !closed_b)) {
                roots[count++] = R;
                skip = 1;
            }
        } else if ((PL < 0.0 && PR > 0.0) || (PL > 0.0 && PR < 0.0)) {
            double r = ag_zero(L, R, 0.0, ag_poly_eval_cb, &poly);
            /* A crossing within h of the root before it is the same root found twice, so the two
               are averaged into one entry. */
            if (count > 0 && !(r - h > roots[count - 1]))
                roots[count - 1] = 0.5 * (roots[count - 1] + r);
            else
                roots[count++] = r;
        }
        L = R;
        PL = PR;
    }
    return count;
}

/* Gives the number of roots, written in ascending order, or -1 when the degree is negative, the
   polynomial is negligible or work memory cannot be had. */
int ag_poly_roots(const double* c, int n, double a, int closed_a, double b, int closed_b, double* roots)
{
    if (n < 0)
        return -1;
    /* 22 doubles per array are the n + 2 that isolate needs at degree 20; higher degrees share one
       heap block cut into three. */
    double local[3][22];
    double* work = NULL;
    double *u = local[0], *du = local[1], *dr = local[2];
    if (n > 20) {
        work = ag_alloc_dbl(3 * (n + 2));
        if (!work)
            return -1;
        u = work;
        du = work + (n + 2);
        dr = work + 2 * (n + 2);
    }
    int r = isolate(c, n, a, closed_a, b, closed_b, roots, u, du, dr);
    if (work)
        ag_free_dbl(&work, 3 * (n + 2));
    return r;
}

/* ---- The cascade over all derivatives -------------------------------------------------- */

double ag_poly_zero_in(double a, double b, const double* c, int n)
{
    AG_POLY poly = {c, n};
    return ag_zero(a, b, 0.0, ag_poly_eval_cb, &poly);
}

enum { CASCADE_STACK_DEGREE = 32 };

/* Works from the linear derivative up to the polynomial itself, each level using the roots of the
   level above as its cut points. Roots near the ends are dropped on the way and closed ends are
   tested separately afterwards. */
int ag_poly_roots_cascade(const double* c, int n, double a, int closed_a, double b, int closed_b, double* roots)
{
    if (n < 0)
        return -1;
    const double T = 10.0 * AG_EPS * (fabs(a) + fabs(b));
    const double sign_tol = 10.0 * AG_EPS;
    /* n may shrink below, but the block must be released with the size it was allocated with, so
       full keeps the original degree. */
    int full = n;
    size_t block_size = (size_t)(full + 2) * (full + 3) / 2;
    double block_local[(CASCADE_STACK_DEGREE + 2) * (CASCADE_STACK_DEGREE + 3) / 2];
    double* ptrs_local[CASCADE_STACK_DEGREE + 2];
    double* block = block_local;
    double** P = ptrs_local;
    if (full > CASCADE_STACK_DEGREE) {
        block = ag_alloc_dbl((int)block_size);
        P = ag_alloc(sizeof(double*) * (size_t)(full + 2));
        if (!block || !P) {
            if (block)
                ag_free_dbl(&block, (int)block_size);
            if (P)
                ag_dealloc((void**)&P, sizeof(double*) * (size_t)(full + 2));
            return -1;
        }
    }
    int result;
    P[0] = block;
    /* The tolerances that follow are absolute, so they only make sense on coefficients whose
       absolute values sum to 1. */
    if (ag_poly_normalize(n + 1, c, P[0]) != 0) {
        result = -1;
        goto done;
    }
    while (n > 0 && fabs(P[0][n]) <= AG_EPS)
        --n;
    if (n == 0) {
        result = 0;
        goto done;
    }
    /* Row k holds the n + 1 - k coefficients of the k-th derivative, each row directly after the
       last. */
    for (int k = 1; k <= n; ++k) {
        P[k] = P[k - 1] + (n + 2 - k);
        for (int i = 1; i <= n + 1 - k; ++i)
            P[k][i - 1] = i * P[k - 1][i];
    }
    /* The roots of level k go to the slot of level k + 1, whose coefficients
   * are no longer needed and which has room for them; the polynomial's own
   * roots go to the caller's array. */
    const double* above = NULL;
    int n_above = 0;
    for (int k = n - 1; k >= 0; --k) {
        int deg = n - k;
        const double* pk = P[k];
        double* lr = k == 0 ? roots : P[k + 1];
        int count = 0;
        double prev = a;
        int s = ag_sign_tol(ag_poly_eval(pk, deg, a), 0.0);
        for (int i = 0; i <= n_above; ++i) {
            int last = i == n_above;
            double t = last ? b : above[i];
            /* Critical points get a tolerance so that a touching root is noticed; at b only an
               exact zero counts here. */
            int u = ag_sign_tol(ag_poly_eval(pk, deg, t), last ? 0.0 : sign_tol);
            /* A zero sign at the left end means that point was already recorded, or is a itself,
               and the monotone piece has no second root. */
            if (s != 0) {
                if (u == 0) {
                    lr[count++] = t;
                } else if (u != s) {
                    double r = ag_poly_zero_in(prev, t, pk, deg);
                    if (!(i == 0 && fabs(r - a) < T))
                        lr[count++] = r;
                }
            }
            s = u;
            prev = t;
        }
        /* A root within T of b is taken off, as one near a was above, leaving each end to be
           decided once after the loop. */
        if (count > 0 && fabs(b - lr[count - 1]) < T)
            --count;
        above = lr;
        n_above = count;
    }
    result = n_above;
    {
        /* A closed end is added if its value is near zero and smaller than halfway to the nearest
           root, which keeps a neighbour of a known root from being counted again. For x² - x on
           [0, 2] the cascade finds 1; the value at 0 is 0, less in size than at 0.5, so the result
           becomes 0, 1. The test against n bounds the number of roots. */
        double pa = ag_poly_eval(P[0], n, a);
        if (closed_a && ag_sign_tol(pa, sign_tol) == 0 && result < n &&
            (result == 0 || fabs(pa) < fabs(ag_poly_eval(P[0], n, 0.5 * (a + roots[0]))))) {
            for (int i = result; i > 0; --i)
                roots[i] = roots[i - 1];
            roots[0] = a;
            ++result;
        }
        double pb = ag_poly_eval(P[0], n, b);
        if (closed_b && ag_sign_tol(pb, sign_tol) == 0 && result < n &&
            (result == 0 || fabs(pb) < fabs(ag_poly_eval(P[0], n, 0.5 * (b + roots[result - 1]))))) {
            roots[result++] = b;
        }
    }
done:
    if (block != block_local) {
        ag_free_dbl(&block, (int)block_size);
        ag_dealloc((void**)&P, sizeof(double*) * (size_t)(full + 2));
    }
    return result;
}

int ag_poly_has_root_at(const double* c, int n, double x)
{
    double local[64];
    double* roots = n < 64 ? local : ag_alloc_dbl(n + 1);
    if (!roots)
        return 0;
    /* The window reaches twice as far as the accepted distance, so a root that counts lies well
       away from the window's ends. A result of -1 runs no loop pass and gives 0. */
    int m = ag_poly_roots_cascade(c, n, x - 2e-10, 1, x + 2e-10, 1, roots);
    int hit = 0;
    for (int i = 0; i < m; ++i)
        if (fabs(x - roots[i]) < 1e-10)
            hit = 1;
    if (roots != local)
        ag_free_dbl(&roots, n + 1);
    return hit;
}

/* ---- Quadratics --------------------------------------------------------------------- */

int ag_quadratic_roots(double a, double b, double c, double* roots)
{
    /* With a negligible the equation is linear; -1 then means that b and c vanish too and every x
       is a solution, 0 that only a nonzero constant remains. */
    if (fabs(a) < AG_EPS * (fabs(b) + fabs(c) + AG_EPS)) {
        if (fabs(b) >= AG_EPS * (fabs(c) + AG_EPS)) {
            roots[0] = -c / b;
            return 1;
        }
        return fabs(c) < AG_EPS ? -1 : 0;
    }
    double D = b * b - 4.0 * a * c;
    if (D <= 0.0) {
        if (sqrt(fabs(D)) <= 10.0 * AG_EPS * fabs(a)) {
            roots[0] = -b / (2.0 * a);
            return 1;
        }
        return 0;
    }
    /* b and the square root are added with equal signs, so no digits cancel; the second root
       follows from the product c / a. For 1, -3, 2: D = 1, t = 2, other = 2 / 2 = 1, stored as 1,
       2. */
    double t = -(b + (b > 0.0 ? sqrt(D) : -sqrt(D))) / (2.0 * a);
    double other = c / (a * t);
    roots[0] = t < other ? t : other;
    roots[1] = t < other ? other : t;
    return 2;
}

static void unit2(double* d)
{
    double len = sqrt(d[0] * d[0] + d[1] * d[1]);
    if (len > 0.0) {
        d[0] /= len;
        d[1] /= len;
    }
}

/* Finds the unit directions (x, y) with a·x² + b·x·y + c·y² = 0. The result counts them: 0 for
   none, 1 for a double direction stored in both outputs, 2 for two, and -1 for a vanishing form. */
int ag_quad_form_null_dirs(double a, double b, double c, double tol, double* dir1, double* dir2)
{
    double f = tol > AG_EPS ? tol : AG_EPS;
    double t = fabs(a) + fabs(b) + fabs(c);
    if (t < AG_EPS * AG_EPS) {
        dir1[0] = dir1[1] = dir2[0] = dir2[1] = 0.0;
        return -1;
    }
    /* When one coefficient dominates, the null directions are the coordinate axes: both for x·y,
       the y axis for x², the x axis for y². */
    if (f * fabs(b) > fabs(a) + fabs(c)) {
        dir1[0] = 1.0, dir1[1] = 0.0, dir2[0] = 0.0, dir2[1] = 1.0;
        return 2;
    }
    if (f * fabs(a) > fabs(b) + fabs(c)) {
        dir1[0] = dir2[0] = 0.0, dir1[1] = dir2[1] = 1.0;
        return 1;
    }
    if (f * fabs(c) > fabs(a) + fabs(b)) {
        dir1[0] = dir2[0] = 1.0, dir1[1] = dir2[1] = 0.0;
        return 1;
    }
    /* With the absolute values summing to 1, f can be compared directly with D. */
    a /= t, b /= t, c /= t;
    double D = b * b - 4.0 * a * c;
    /* Near zero the subtraction has lost most of its digits, so D is formed again from factors. */
    if (-f <= D && D <= f) {
        double r = sqrt(fabs(4.0 * a * c));
        D = (b - r) * (b + r);
    }
    if (D < -f) {
        dir1[0] = dir1[1] = dir2[0] = dir2[1] = 0.0;
        return 0;
    }
    double s = D > 0.0 ? sqrt(D) : 0.0;
    /* The sign of s is chosen to add to -b in size. Both (q, 2a) and (2c, q) satisfy the form, so
       the second direction needs no cancelling subtraction either. */
    double q = b > 0.0 ? -(b + s) : s - b;
    dir1[0] = q, dir1[1] = 2.0 * a;
    if (q < 0.0)
        dir1[0] = -dir1[0], dir1[1] = -dir1[1];
    unit2(dir1);
    if (f * fabs(b) > s) {
        dir2[0] = dir1[0], dir2[1] = dir1[1];
        return 1;
    }
    dir2[0] = 2.0 * c, dir2[1] = q;
    if (2.0 * c < 0.0)
        dir2[0] = -dir2[0], dir2[1] = -dir2[1];
    unit2(dir2);
    /* The directions are ordered by rising y, each with x not negative. For x² - y² this gives (1,
       -1) and then (1, 1), both divided by √2. */
    if (dir2[1] < dir1[1]) {
        double x = dir1[0], y = dir1[1];
        dir1[0] = dir2[0], dir1[1] = dir2[1];
        dir2[0] = x, dir2[1] = y;
    }
    return 2;
}

int ag_quad_form_null_dirs_5eps(double a, double b, double c, double* dir1, double* dir2)
{
    return ag_quad_form_null_dirs(a, b, c, 5.0 * AG_EPS, dir1, dir2);
}
