/* Row builders of the fits: value and derivative conditions of a fitting
 * function at a parameter point, closed hard or soft. */
#include "geometry/ag_lsq_system.h"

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
        ag_lsq_row(fit, scale * v[c], fn, p, orders, c, &s);
        if (s > *status)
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
        int s, terms = 0;
        for (int i = 0; i < count; ++i) {
            ag_lsq_row(fit, coefs[i], fns[i], p[i], orders ? orders[i] : NULL, c, &s);
            if (s > terms)
                terms = s;
        }
        if (vector) {
            if (fit->mode)
                ag_fit_rhs_add_vec(fit, vector);
            else
                ag_fit_rhs_add(fit, vector[c]);
        }
        ag_fit_row_close(fit, terms, hard, w, &s);
        /* Every refusal is passed up; an empty row (1) only when nothing
         * worse happened. A refused row ends the builder with the stop. */
        if (s > *status)
            *status = s;
        if (ag_fit_row_ends(s))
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

/* x (coordinate c of D^q S(p)) = value, one row. */
static void coord_row(AG_LSQ_SYSTEM* sys, double x, int c, double value, int obj, const double* p, const int* q,
                      int hard, double w, int* status)
{
    *status = 0;
    if (sys->mode) {
        *status = -1;
        return;
    }
    int terms;
    ag_lsq_row(sys, x, obj, p, q, c, &terms);
    ag_fit_rhs_add(sys, value);
    ag_fit_row_close(sys, terms, hard, w, status);
}

void ag_lsq_eq_deriv_coord(AG_LSQ_SYSTEM* sys, double x, int c, double value, int obj, const double* p, const int* q,
                           int* status)
{
    coord_row(sys, x, c, value, obj, p, q, 1, 0.0, status);
}

void ag_lsq_eq_deriv_coord_soft(AG_LSQ_SYSTEM* sys, double x, int c, double value, int obj, const double* p,
                                const int* q, double w, int* status)
{
    coord_row(sys, x, c, value, obj, p, q, 0, w, status);
}
