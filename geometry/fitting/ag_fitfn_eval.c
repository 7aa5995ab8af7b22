/* Evaluation of the fitting functions: the knot-span search, values and
 * partial and directional derivatives as tensor sums over the basis values
 * of each parameter, and the window of significant basis functions. */
#include <math.h>
#include <stdlib.h>

#include "geometry/ag_lsq_system.h"
#include "geometry/ag_numeric.h"

/* Degrees above this are refused by the basis routine as well. */
enum { MAX_DEGREE = 64, MAX_VARS = 8, LOCAL_DIM = 64 };

/* Evaluates fitting functions and their derivatives at a parameter point. For each parameter the
   span search picks the knot span, the basis routine gives degree + 1 values on it, and
   ag_fitfn_sum folds these over the coefficients, starting at the first one that contributes. The
   sign of a derivative order chooses the side at a knot, negative meaning the span on the left,
   and its magnitude is the order itself. The directional derivative and the basis window are built
   on the same steps. */
void ag_knot_span_find(const double* t, int spans, int periodic, double x, int* span, double* xout, int side)
{
    if (side < 0) {
        /* A knot itself must select the span on its left. */
        double d = 1e-10 * fabs(x) + 1e-9;
        /* For x = 2 the search runs at 2 - 1.2e-9, just left of a knot at 2; adding d back
           restores the parameter, wrapped or not. */
        ag_knot_span_find(t, spans, periodic, x - d, span, xout, 0);
        *xout += d;
        return;
    }
    /* The length test matters: with a period of zero the loops below would not end. */
    if (periodic && t[spans] > t[0]) {
        double period = t[spans] - t[0];
        while (x < t[0])
            x += period;
        while (x > t[spans])
            x -= period;
    }
    *xout = x;
    int s = spans;
    /* Parameters before the first knot get span 0 and those past the end the last span, so the end
       parameter itself belongs to the last span. */
    if (s <= 1 || x < t[1]) {
        *span = 0;
        return;
    }
    if (x >= t[s - 1]) {
        *span = s - 1;
        return;
    }
    int lo = 0, hi = s - 1, mid = (s - 1) / 2;
    while (mid > lo) {
        if (x >= t[mid]) {
            /* Moves to the last of equal knots so the span found has length: for knots 0 1 2 2 3 4
               and x = 2 the result is span 3, from 2 to 3. */
            while (mid + 1 < s && t[mid] == t[mid + 1])
                ++mid;
            lo = mid;
        } else {
            hi = mid;
        }
        mid = (lo + hi) / 2;
    }
    *span = lo;
}

/* Sums over the first parameter and recurses for the rest, level being the number of parameters
   left. Two cubic parameters make 4 inner sums of 4 terms each. */
void ag_fitfn_sum(double** coef, int level, const int* counts, const int* strides, double** basis, double* out, int dim)
{
    ag_v_zero(out, dim);
    if (level <= 1) {
        for (int i = 0; i < counts[0]; ++i)
            ag_v_inc_scaled(basis[0][i], coef[i * strides[0]], out, dim);
        return;
    }
    double local[LOCAL_DIM];
    double* part = dim <= LOCAL_DIM ? local : ag_alloc_dbl(dim);
    if (!part)
        return;
    for (int i = 0; i < counts[0]; ++i) {
        ag_fitfn_sum(coef + i * strides[0], level - 1, counts + 1, strides + 1, basis + 1, part, dim);
        ag_v_inc_scaled(basis[0][i], part, out, dim);
    }
    if (part != local)
        ag_free_dbl(&part, dim);
}

void ag_fitfn_eval(const AG_FIT_FN* f, const double* x, const int* order, double* out, int* status)
{
    int nvar = f->nvar;
    if (nvar <= 0 || nvar > MAX_VARS) {
        *status = -1;
        return;
    }
    *status = 0;
    double values[MAX_VARS][MAX_DEGREE + 1];
    double* basis[MAX_VARS];
    int counts[MAX_VARS], strides[MAX_VARS];
    ag_fitfn_strides(f, strides, 0);
    int first = 0;
    for (int j = 0; j < nvar; ++j) {
        int p = f->degree[j], span;
        if (p > MAX_DEGREE) {
            *status = -1;
            return;
        }
        double xw;
        ag_knot_span_find(f->knots[j], f->spans[j], f->periodic[j], x[j], &span, &xw, order[j]);
        /* The knot pointer is moved so that the chosen span starts at index 0 for the basis
           routine. */
        ag_basis_deriv(f->knots[j] + span, p, xw, values[j], abs(order[j]));
        basis[j] = values[j];
        counts[j] = p + 1;
        /* Spans {2, 1} with strides {5, 1} make coefficient 11 the first that contributes. */
        first += span * strides[j];
    }
    ag_fitfn_sum(f->coef + first, nvar, counts, strides, basis, out, f->dim);
}

void ag_fitfn_eval_dir(const AG_FIT_FN* f, const double* x, const double* w, double* out)
{
    int nvar = f->nvar, dim = f->dim;
    ag_v_zero(out, dim);
    if (nvar <= 0 || nvar > MAX_VARS)
        return;
    int order[MAX_VARS] = {0};
    double local[LOCAL_DIM];
    double* d = dim <= LOCAL_DIM ? local : ag_alloc_dbl(dim);
    if (!d)
        return;
    /* Adds the first partials weighted by w, which is not normalised. One order is set at a time
       and cleared again, or the next call would give a mixed derivative. */
    for (int i = 0; i < nvar; ++i) {
        int status;
        order[i] = 1;
        ag_fitfn_eval(f, x, order, d, &status);
        order[i] = 0;
        ag_v_inc_scaled(w[i], d, out, dim);
    }
    if (d != local)
        ag_free_dbl(&d, dim);
}

/* Gives the first, largest and last coefficient index of at most b neighbouring significant basis
   functions. Status is 0 for a full window of b, 1 for a shorter one, -1 when none is significant
   and -2 for bad arguments. */
void ag_fitfn_basis_window(const AG_FIT_FN* f, double x, int side, int b, int* window, int i, int* status)
{
    if (b <= 0 || i < 0 || i >= f->nvar || f->degree[i] > MAX_DEGREE) {
        *status = -2;
        return;
    }
    int p = f->degree[i], span;
    double xw, basis[MAX_DEGREE + 1];
    ag_knot_span_find(f->knots[i], f->spans[i], 0, x, &span, &xw, side);
    ag_basis_deriv(f->knots[i] + span, p, xw, basis, abs(side));
    int j = 0, k = p;
    while (j <= p && basis[j] < 1e-10)
        ++j;
    while (k >= 0 && basis[k] < 1e-10)
        --k;
    /* Drops the smaller end until b are left: from 0.1 0.5 0.35 0.05 with b = 2, the last goes,
       then the first. On a tie the right one goes. */
    while (k - j >= b) {
        if (basis[j] < basis[k])
            ++j;
        else
            --k;
    }
    if (k < j) {
        *status = -1;
        return;
    }
    int m = j;
    for (int q = j + 1; q <= k; ++q)
        if (basis[q] > basis[m])
            m = q;
    window[0] = span + j;
    window[1] = span + m;
    window[2] = span + k;
    *status = k - j + 1 < b ? 1 : 0;
}

/* Fills n + 1 weights, scaled to unit length only when points or spacings are given; 0 means
   failure. */
int ag_diff_weights(int n, double** points, double* weights, const double* spacings, int dim)
{
    if (!ag_lsq_divdiff(n, points, weights, spacings, dim))
        return 0;
    return points || spacings ? ag_v_unit(weights, n + 1) : 1;
}
