/* Direct solvers for tridiagonal, cyclic tridiagonal and banded systems.
 * None pivots: callers hand in matrices from spline interpolation, which are
 * diagonally dominant. Right sides are vectors of dim doubles and are replaced
 * by the solution. */
#include <math.h>

#include "geometry/ag_numeric.h"

enum { TRIDIAG_SINGULAR = 9075, CYCLIC_SINGULAR = 9095 };

/* x /= s over dim coordinates (a true division, not a product by 1/s). */
static void scale(double* x, double s, int dim)
{
    for (int k = 0; k < dim; ++k)
        x[k] /= s;
}

static void fail(int code, int* status) { ag_call_error_fn(code, 1, 904, 2, status); }

void ag_solve_tridiag(int n, double* sub, double* diag, double* super, AG_CNODE* first, int dim, int* status)
{
    if (n < 1)
        return;
    AG_CNODE* node = first;
    for (int i = 0; i < n - 1; ++i, node = node->next) {
        if (fabs(diag[i]) < AG_EPS)
            return fail(TRIDIAG_SINGULAR, status);
        double m = -sub[i + 1] / diag[i];
        diag[i + 1] += m * super[i];
        ag_v_inc_scaled(m, node->Pw, node->next->Pw, dim);
    }
    if (fabs(diag[n - 1]) < AG_EPS)
        return fail(TRIDIAG_SINGULAR, status);
    scale(node->Pw, diag[n - 1], dim);
    for (int i = n - 2; i >= 0; --i) {
        node = node->prev;
        ag_v_inc_scaled(-super[i], node->next->Pw, node->Pw, dim);
        scale(node->Pw, diag[i], dim);
    }
}

/* The corner entries make the last row and the last column fill in; the
 * last row is reduced alongside the others with its running entry g, and
 * lastcol keeps the last column's fill-in of each row. */
void ag_solve_tridiag_cyclic(int n, double* lastcol, double* diag, double* super, AG_CNODE* first, int dim, int* status)
{
    if (n < 3)
        return;
    AG_CNODE* last = first;
    for (int i = 1; i < n; ++i)
        last = last->next;
    double* xl = last->Pw;
    double g = super[n - 1];
    AG_CNODE* node = first;
    for (int i = 0; i <= n - 3; ++i, node = node->next) {
        if (fabs(diag[i]) < AG_EPS)
            return fail(CYCLIC_SINGULAR, status);
        double m = -g / diag[i];
        diag[n - 1] += m * lastcol[i];
        ag_v_inc_scaled(m, node->Pw, xl, dim);
        g = m * super[i];
        double h = -lastcol[i + 1] / diag[i];
        diag[i + 1] += h * super[i];
        lastcol[i + 1] = h * lastcol[i];
        ag_v_inc_scaled(h, node->Pw, node->next->Pw, dim);
    }
    /* node is now row n - 2 */
    super[n - 2] += lastcol[n - 2];
    if (fabs(diag[n - 2]) < AG_EPS)
        return fail(CYCLIC_SINGULAR, status);
    double h = -(g + lastcol[n - 1]) / diag[n - 2];
    diag[n - 1] += h * super[n - 2];
    ag_v_inc_scaled(h, node->Pw, xl, dim);
    if (fabs(diag[n - 1]) < AG_EPS)
        return fail(CYCLIC_SINGULAR, status);
    scale(xl, diag[n - 1], dim);
    ag_v_inc_scaled(-super[n - 2], xl, node->Pw, dim);
    scale(node->Pw, diag[n - 2], dim);
    for (int i = n - 3; i >= 0; --i) {
        node = node->prev;
        ag_v_inc_scaled(-super[i], node->next->Pw, node->Pw, dim);
        ag_v_inc_scaled(-lastcol[i], xl, node->Pw, dim);
        scale(node->Pw, diag[i], dim);
    }
}

/* diags[k][i] is the entry of row i in column i + k - nsub. */
void ag_solve_band(int n, double** diags, int nsub, int nsuper, double** rhs, int dim, int* status)
{
    for (int i = 0; i < n; ++i) {
        double pivot = diags[nsub][i];
        if (fabs(pivot) < AG_EPS) {
            *status = 1;
            return;
        }
        for (int s = 1; s <= nsuper && i + s < n; ++s)
            diags[nsub + s][i] /= pivot;
        diags[nsub][i] = 1.0;
        scale(rhs[i], pivot, dim);
        for (int r = i + 1; r <= i + nsub && r < n; ++r) {
            double m = diags[nsub - (r - i)][r];
            for (int s = 1; s <= nsuper && i + s < n; ++s)
                diags[nsub + i + s - r][r] -= m * diags[nsub + s][i];
            diags[nsub - (r - i)][r] = 0.0;
            ag_v_inc_scaled(-m, rhs[i], rhs[r], dim);
        }
    }
    for (int j = n - 1; j > 0; --j)
        for (int r = j - 1; r >= 0 && r >= j - nsuper; --r)
            ag_v_inc_scaled(-diags[nsub + j - r][r], rhs[j], rhs[r], dim);
    *status = 0;
}
