/* Row builders of the fits: value and derivative conditions of a fitting
 * function at a parameter point, closed hard or soft. */
#include <stdlib.h>

#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"

enum { MAX_DEGREE = 64, MAX_VARS = 8 };

/* Adds scale * (basis product) for every coefficient of the window at p,
 * coordinate `coord` in scalar mode, times v(coord) when v is given. */
static void add_terms(AG_FIT* fit, double scale, int fn, const double* p, const int* orders, int coord, int* status)
{
    const AG_FIT_FN* f = fit->fns[fn];
    double basis[MAX_VARS][MAX_DEGREE + 1];
    int first[MAX_VARS], limits[MAX_VARS], at[MAX_VARS + 1];
    *status = 0;
    if (f->nvar > MAX_VARS) {
        *status = 1;
        return;
    }
    for (int j = 0; j < f->nvar; ++j) {
        int order = orders ? orders[j] : 0, span;
        double x;
        if (f->degree[j] > MAX_DEGREE) {
            *status = 1;
            return;
        }
        ag_knot_span_find(f->knots[j], f->spans[j], f->periodic[j], p[j], &span, &x, order);
        ag_basis_deriv(f->knots[j] + span, f->degree[j], x, basis[j], abs(order));
        first[j] = span;
        limits[j] = f->degree[j] + 1;
        at[j] = 0;
    }
    do {
        double b = scale;
        int index[MAX_VARS + 1];
        for (int j = 0; j < f->nvar; ++j) {
            b *= basis[j][at[j]];
            index[j] = first[j] + at[j];
        }
        index[f->nvar] = coord;
        int row;
        ag_fit_term(&row, fit, ag_fit_slot_of_coord(fit, fn, index), b);
        if (row)
            *status = row;
    } while (ag_multi_index_next(f->nvar, limits, at, NULL));
}

void ag_fit_dot_terms(AG_FIT* fit, double scale, const double* v, int fn, const double* p, const int* orders,
                      int* status)
{
    *status = 0;
    if (fit->mode) {
        *status = -1;
        return;
    }
    for (int c = 0; c < fit->fns[fn]->dim; ++c) {
        int s;
        add_terms(fit, scale * v[c], fn, p, orders, c, &s);
        if (s)
            *status = s;
    }
}

/* The rows sum of coefs(i) D f_fns(i)(p(i)) = vector (zero when null): one
 * row per coordinate in scalar mode, each closed hard or soft with weight w.
 * The status is the worst row status. */
static void combo_rows(AG_FIT* fit, int count, const double* coefs, const int* fns, const double* const* p,
                       const int* const* orders, const double* vector, int hard, double w, int* status)
{
    *status = 0;
    int rows = fit->mode ? 1 : fit->fns[fns[0]]->dim;
    for (int c = 0; c < rows; ++c) {
        int s;
        for (int i = 0; i < count; ++i) {
            add_terms(fit, coefs[i], fns[i], p[i], orders ? orders[i] : NULL, c, &s);
            if (s > *status)
                *status = s;
        }
        if (vector) {
            if (fit->mode)
                ag_fit_rhs_add_vec(fit, vector);
            else
                ag_fit_rhs_add(fit, vector[c]);
        }
        if (hard)
            ag_fit_row_hard(fit, &s);
        else
            ag_fit_row_soft(fit, w, &s);
        /* Every refusal is passed up; an empty row (1) only when nothing
         * worse happened. */
        if (s > *status)
            *status = s;
        if (s == AG_ROW_STOPPED)
            return;
    }
}

static void value_rows(AG_FIT* fit, double scale, const double* vector, int fn, const double* p, const int* orders,
                       int hard, double w, int* status)
{
    combo_rows(fit, 1, &scale, &fn, &p, &orders, vector, hard, w, status);
}

void ag_fit_combo_eq(AG_FIT* fit, int count, const double* coefs, const int* fns, const double* const* p,
                     const int* const* orders, const double* rhs, int* status)
{
    combo_rows(fit, count, coefs, fns, p, orders, rhs, 1, 0.0, status);
}

void ag_fit_combo_w(AG_FIT* fit, int count, const double* coefs, const int* fns, const double* const* p,
                    const int* const* orders, const double* rhs, double w, int* status)
{
    combo_rows(fit, count, coefs, fns, p, orders, rhs, 0, w, status);
}

void ag_fit_value_eq(AG_FIT* fit, double scale, const double* vector, int fn, const double* p, const int* orders,
                     int* status)
{
    value_rows(fit, scale, vector, fn, p, orders, 1, 0.0, status);
}

void ag_fit_value_w(AG_FIT* fit, double scale, const double* vector, int fn, const double* p, const int* orders,
                    double w, int* status)
{
    value_rows(fit, scale, vector, fn, p, orders, 0, w, status);
}

void ag_fit_interp_eq(AG_FIT* fit, const double* point, int fn, const double* p, int* status)
{
    value_rows(fit, 1.0, point, fn, p, NULL, 1, 0.0, status);
}

void ag_fit_data_w(AG_FIT* fit, const double* point, int fn, const double* p, double w, int* status)
{
    value_rows(fit, 1.0, point, fn, p, NULL, 0, w, status);
}
