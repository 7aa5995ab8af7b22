/* Least-squares fits of one spline's control points, its knots and degree
 * kept: data points with end, periodicity, interpolation, tangent and
 * derivative conditions, and smoothing by integrated first and second
 * derivatives sampled over the spans. */
#include <string.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_construct.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

static const int FIRST[1] = {1}, SECOND[1] = {2};

/* Soft rows C'(t) = 0 and C''(t) = 0 at p midpoint samples per span, each
 * weighted by its step so that the sums approximate the integrals; the
 * weights grow with the data count so that smoothing keeps its strength
 * against the data rows. The worst row status. */
static int smoothing_rows(AG_FIT* fit, AG_SPLINE* bs, int n, double a, double b)
{
    int p = bs->degree, spans = bs->spans;
    int first = a > 1e-20, second = b > 1e-20 && p > 1;
    if (!first && !second)
        return 0;
    double w1 = (n + 1) * (1e-4 * a) / ((double)p * p * spans);
    double w2 = (n + 1) * (1e-4 * b) / ((double)p * p * p * spans);
    AG_BS_SAMPLER walk;
    (void)ag_bs_sampler_init(bs, p, &walk, 1); /* always 0 */
    int worst = 0;
    while (ag_bs_sampler_next(&walk) != 0) {
        int s = 0;
        if (first)
            ag_fit_value_w(fit, 1.0, NULL, 0, &walk.t, FIRST, walk.h * w1, &s);
        if (s > worst)
            worst = s;
        if (second && !ag_fit_row_ends(s))
            ag_fit_value_w(fit, 1.0, NULL, 0, &walk.t, SECOND, walk.h * w2, &s);
        if (s > worst)
            worst = s;
        if (ag_fit_row_ends(worst))
            break;
    }
    return worst;
}

static double first_knot(const AG_SPLINE* bs) { return *bs->node0->t; }
static double last_knot(const AG_SPLINE* bs) { return *bs->noden->t; }

/* Copies an end point into its control point and fixes it, keeping the old
 * value so that a failed fit can put it back. */
static void fix_end(AG_FIT* fit, int index, const double* P, double* saved)
{
    double* cp = fit->fns[0]->coef[index];
    ag_v_copy(cp, saved, fit->fns[0]->dim);
    ag_v_copy(P, cp, fit->fns[0]->dim);
    ag_fit_fix_coef(fit, 0, &index);
}

int ag_bs_fit_step(AG_SPLINE* bs, int n, double** P, const double* u, const double* start, const double* start_tan,
                   const double* end, const double* end_tan, double a, double b)
{
    if (!bs || bs->dim > AG_MAX_DIM)
        return 1;
    int status, dim = bs->dim;
    AG_FIT* fit = ag_fit_new_one(bs, !start_tan && !end_tan, &status);
    if (!fit) {
        (void)ag_fit_refused(9); /* the report; the failure is answered below */
        return 1;
    }
    int last = bs->spans + bs->degree - 1, periodic = ag_bs_form(bs) == 2;
    int start_fixed = start && ag_bs_end_clamped(bs, 0), end_fixed = end && ag_bs_end_clamped(bs, 1);
    double t0 = first_knot(bs), t1 = last_knot(bs);
    double saved0[AG_MAX_DIM], saved1[AG_MAX_DIM];
    if (start_fixed)
        fix_end(fit, 0, start, saved0);
    if (end_fixed)
        fix_end(fit, last, end, saved1);
    /* Of the ways the fit can fail, only refused memory is no answer about
     * the data: it is heard here, once. A row that cannot be met or a
     * singular system is the fit's own answer (1) to its caller. */
    int failed = 0, refused = 0;
    if (periodic) {
        ag_fit_periodic_tie(fit, 0, 0, &status);
        failed = status != 0;
    }
    if (!failed) {
        /* A valid spline's system fails to build only without memory. */
        ag_fit_build_system(fit, &status);
        failed = refused = status != 0;
    }
    /* A refused hard row would leave the condition unmet: it fails the fit
     * instead of being dropped. An empty row (1) holds already. */
    if (!failed && start && !start_fixed) {
        ag_fit_interp_eq(fit, start, 0, &t0, &status);
        failed = status > AG_ROW_EMPTY;
    }
    if (!failed && end && !end_fixed && !(periodic && start)) {
        ag_fit_interp_eq(fit, end, 0, &t1, &status);
        failed = status > AG_ROW_EMPTY;
    }
    if (!failed && start_tan) {
        ag_fit_parallel_eq(fit, 0, &t0, FIRST, start_tan, &status);
        failed = status > AG_ROW_EMPTY;
    }
    if (!failed && end_tan && !(periodic && start_tan)) {
        ag_fit_parallel_eq(fit, 0, &t1, FIRST, end_tan, &status);
        failed = status > AG_ROW_EMPTY;
    }
    if (!failed) {
        status = smoothing_rows(fit, bs, n, a, b);
        failed = ag_fit_row_ends(status);
    }
    for (int i = 0; i < n && !failed; ++i) {
        ag_fit_data_w(fit, P[i], 0, &u[i], 1.0, &status);
        failed = ag_fit_row_ends(status);
    }
    if (failed && !refused)
        refused = status == AG_ROW_REFUSED;
    if (!failed) {
        ag_fit_solve(fit, &status);
        failed = status != 0;
        refused = status == AG_MAT_SOLVE_REFUSED;
    }
    if (failed) {
        if (start_fixed)
            ag_v_copy(saved0, fit->fns[0]->coef[0], dim);
        if (end_fixed)
            ag_v_copy(saved1, fit->fns[0]->coef[last], dim);
    }
    if (refused)
        (void)ag_fit_refused(9); /* the report; the failure is answered below */
    ag_fit_free(&fit, &status);
    return failed;
}

/* How a refused hard condition ends the fit: 10 when there was no room
 * for it, -1 when its memory was refused, else the condition's own code. */
static int condition_failure(int status, int code)
{
    return status == AG_ROW_NO_ROOM ? 10 : status == AG_ROW_REFUSED ? -1 : code;
}

int ag_bs_fit_constrained(AG_SPLINE* bs, int n, double** P, double** D, double** G, const double* u, int m, double** Q,
                          double** T, double** H, const double* w, double a, double b)
{
    if (!bs)
        return -1;
    int status, result = 0;
    AG_FIT* fit = ag_fit_new_one(bs, !D && !G && !T && !H, &status);
    if (!fit)
        return ag_fit_refused(9);
    if (ag_bs_form(bs) == 2) {
        ag_fit_periodic_tie(fit, 0, 0, &status);
        if (status)
            result = 4;
    }
    int refused = 0;
    if (!result) {
        /* A valid spline's system fails to build only without memory. */
        ag_fit_build_system(fit, &status);
        if (status)
            result = -1, refused = 1;
    }
    for (int i = 0; i < n && !result; ++i) {
        if (P && P[i]) {
            ag_fit_data_w(fit, P[i], 0, &u[i], 1.0, &status);
            if (ag_fit_row_ends(status))
                result = status == AG_ROW_STOPPED ? -status : -1;
        }
    }
    for (int i = 0; i < n && !result; ++i) {
        if (D && D[i]) {
            ag_fit_parallel_w(fit, 0, &u[i], FIRST, D[i], 1.0, &status);
            if (ag_fit_row_ends(status))
                result = status == AG_ROW_STOPPED ? -status : -1;
        }
    }
    for (int i = 0; i < n && !result; ++i) {
        if (G && G[i]) {
            /* A term that cannot be added would close a row that is not
             * the condition: the fit could not be made. */
            int terms = 0;
            ag_fit_dot_terms(fit, 1.0, G[i], 0, &u[i], FIRST, &terms);
            ag_fit_row_close(fit, terms, 0, 1.0, &status);
            if (status == AG_ROW_STOPPED)
                result = -status;
            else if (terms || status > AG_ROW_EMPTY)
                result = -1;
        }
    }
    for (int j = 0; j < m && !result; ++j) {
        if (Q && Q[j]) {
            ag_fit_interp_eq(fit, Q[j], 0, &w[j], &status);
            if (status > AG_ROW_EMPTY)
                result = condition_failure(status, 1);
        }
    }
    for (int j = 0; j < m && !result; ++j) {
        if (H && H[j]) {
            int terms = 0;
            ag_fit_dot_terms(fit, 1.0, H[j], 0, &w[j], FIRST, &terms);
            ag_fit_row_close(fit, terms, 1, 0.0, &status);
            if (status > AG_ROW_EMPTY)
                result = condition_failure(status, 3);
            else if (terms)
                result = 3;
        }
    }
    for (int j = 0; j < m && !result; ++j) {
        if (T && T[j]) {
            ag_fit_parallel_eq(fit, 0, &w[j], FIRST, T[j], &status);
            if (status)
                result = condition_failure(status, 2);
        }
    }
    if (!result) {
        status = smoothing_rows(fit, bs, n, a, b);
        if (ag_fit_row_ends(status))
            result = status == AG_ROW_STOPPED ? -status : -1;
    }
    if (result && !refused)
        refused = status == AG_ROW_REFUSED;
    if (!result) {
        ag_fit_solve(fit, &status);
        result = -status;
        refused = status == AG_MAT_SOLVE_REFUSED;
    }
    /* Refused memory is heard here, once; the other failures are the
     * fit's answer about its conditions. */
    if (refused)
        (void)ag_fit_refused(9); /* the report; the failure is answered below */
    ag_fit_free(&fit, &status);
    return result;
}

int ag_bs_fit_pts_derivs(AG_SPLINE* bs, int n, double** P, double** G, const double* u, int m, double** Q, double** H,
                         const double* w, double a, double b)
{
    return ag_bs_fit_constrained(bs, n, P, NULL, G, u, m, Q, NULL, H, w, a, b);
}
