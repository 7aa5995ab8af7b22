/* Row builders that tie a derivative's direction rather than its value:
 * parallel to a vector, or perpendicular to it along every parameter. They
 * mix coordinates, so they need scalar unknowns. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"

static void worst(int* status, int s)
{
    if (s > *status)
        *status = s;
}

static void close_row(AG_FIT* fit, int hard, double w, int* status)
{
    int s;
    if (hard)
        ag_fit_row_hard(fit, &s);
    else
        ag_fit_row_soft(fit, w, &s);
    worst(status, s);
}

void ag_fit_parallel_eq(AG_FIT* fit, int fn, const double* p, const int* orders, const double* v, int* status)
{
    *status = 0;
    if (fit->mode) {
        *status = -1;
        return;
    }
    int dim = fit->fns[fn]->dim, m = 0;
    if (dim > AG_MAX_DIM) {
        *status = 1;
        return;
    }
    for (int c = 1; c < dim; ++c)
        if (fabs(v[c]) > fabs(v[m]))
            m = c;
    if (v[m] == 0.0) {
        *status = AG_ROW_EMPTY; /* a zero vector gives no direction */
        return;
    }
    /* D_c - (v_c / v_m) D_m = 0: the cross-product components that involve
     * the largest coordinate, scaled so that D_c enters with 1. */
    double u[AG_MAX_DIM];
    for (int c = 0; c < dim; ++c) {
        if (c == m)
            continue;
        ag_v_zero(u, dim);
        u[c] = 1.0;
        u[m] = -v[c] / v[m];
        int s;
        ag_fit_dot_terms(fit, 1.0, u, fn, p, orders, &s);
        worst(status, s);
        close_row(fit, 1, 0.0, status);
        if (*status == AG_ROW_STOPPED)
            return;
    }
}

void ag_fit_parallel_w(AG_FIT* fit, int fn, const double* p, const int* orders, const double* v, double w, int* status)
{
    *status = 0;
    if (fit->mode) {
        *status = -1;
        return;
    }
    int dim = fit->fns[fn]->dim;
    if (dim > AG_MAX_DIM) {
        *status = 1;
        return;
    }
    /* (v v^T - |v|^2 I) D = 0 vanishes exactly when D is parallel to v. */
    double len2 = ag_v_dot(v, v, dim), u[AG_MAX_DIM];
    for (int c = 0; c < dim; ++c) {
        for (int k = 0; k < dim; ++k)
            u[k] = v[c] * v[k] - (k == c ? len2 : 0.0);
        int s;
        ag_fit_dot_terms(fit, 1.0, u, fn, p, orders, &s);
        worst(status, s);
        close_row(fit, 0, w, status);
        if (*status == AG_ROW_STOPPED)
            return;
    }
}

void ag_fit_perp_partials_eq(AG_FIT* fit, int fn, const double* p, const double* v, int* status)
{
    *status = 0;
    if (fit->mode) {
        *status = -1;
        return;
    }
    int nvar = fit->fns[fn]->nvar, orders[8];
    if (nvar > 8) {
        *status = 1;
        return;
    }
    for (int j = 0; j < nvar; ++j) {
        for (int k = 0; k < nvar; ++k)
            orders[k] = k == j;
        int s;
        ag_fit_dot_terms(fit, 1.0, v, fn, p, orders, &s);
        worst(status, s);
        close_row(fit, 1, 0.0, status);
        if (*status == AG_ROW_STOPPED)
            return;
    }
}
