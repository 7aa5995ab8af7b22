/* Row builders that tie a derivative's direction rather than its value:
 * parallel to a vector, perpendicular to it, or perpendicular along every
 * parameter, and tangent conditions through the plane across a direction.
 * They mix coordinates, so they need scalar unknowns. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_lsq_system.h"
#include "geometry/ag_numeric.h"

static void worst(int* status, int s)
{
    if (s > *status)
        *status = s;
}

static void close_row(AG_FIT* fit, int terms, int hard, double w, int* status)
{
    int s;
    ag_fit_row_close(fit, terms, hard, w, &s);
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
        close_row(fit, s, 1, 0.0, status);
        if (ag_fit_row_ends(*status))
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
        close_row(fit, s, 0, w, status);
        if (ag_fit_row_ends(*status))
            return;
    }
}

/* v . D_j f(p) = 0 for every parameter j. */
static void perp_partials(AG_FIT* fit, int fn, const double* p, const double* v, int hard, double w, int* status)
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
        close_row(fit, s, hard, w, status);
        if (ag_fit_row_ends(*status))
            return;
    }
}

void ag_fit_perp_partials_eq(AG_FIT* fit, int fn, const double* p, const double* v, int* status)
{
    perp_partials(fit, fn, p, v, 1, 0.0, status);
}

void ag_lsq_normal_soft(AG_LSQ_SYSTEM* sys, int obj, const double* p, const double* v, double w, int* status)
{
    perp_partials(sys, obj, p, v, 0, w, status);
}

static void perp(AG_LSQ_SYSTEM* sys, int obj, const double* p, const int* q, const double* v, int hard, double w,
                 int* status)
{
    *status = 0;
    if (sys->mode) {
        *status = -1;
        return;
    }
    int s;
    ag_fit_dot_terms(sys, 1.0, v, obj, p, q, &s);
    close_row(sys, s, hard, w, status);
}

void ag_lsq_perp(AG_LSQ_SYSTEM* sys, int obj, const double* p, const int* q, const double* v, int* status)
{
    perp(sys, obj, p, q, v, 1, 0.0, status);
}

void ag_lsq_perp_soft(AG_LSQ_SYSTEM* sys, int obj, const double* p, const int* q, const double* v, double w,
                      int* status)
{
    perp(sys, obj, p, q, v, 0, w, status);
}

/* The two unit vectors across the 3D vector d; 0 when d is zero. */
static int across(const double* d, double e[2][3])
{
    double u[3];
    return ag_v_ortho_frame(d, u, e[0], e[1]) != NULL;
}

void ag_lsq_tangent(AG_LSQ_SYSTEM* sys, int obj, const double* p, const double* a, const double* d, int* status)
{
    *status = 0;
    if (sys->mode) {
        *status = -1;
        return;
    }
    double e[2][3];
    if (sys->fns[obj]->dim != 3 || !across(d, e)) {
        *status = 1;
        return;
    }
    for (int k = 0; k < 2 && !ag_fit_row_ends(*status); ++k) {
        int s;
        ag_lsq_row_dir_deriv(sys, 1.0, e[k], a, obj, p, &s);
        close_row(sys, s, 1, 0.0, status);
    }
}

void ag_lsq_tangent_dual(AG_LSQ_SYSTEM* sys, int obj, const double* p, const double* d, const double* v, int* status)
{
    *status = 0;
    if (sys->mode) {
        *status = -1;
        return;
    }
    double e[2][3];
    if (sys->fns[obj]->nvar > 3 || !across(d, e)) {
        *status = 1;
        return;
    }
    for (int k = 0; k < 2 && !ag_fit_row_ends(*status); ++k) {
        int s;
        ag_lsq_row_dir_deriv(sys, 1.0, v, e[k], obj, p, &s);
        close_row(sys, s, 1, 0.0, status);
    }
}
