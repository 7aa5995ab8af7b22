/* Conditions that project onto a reference surface: a point projected
 * and then interpolated, the fitted function's own point pulled onto the
 * surface, and normal rows that line the function's partials up with the
 * reference surface's normal there. A failed projection adds no row. */
#include "geometry/ag_constants.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"

static const int U_PARTIAL[2] = {1, 0}, V_PARTIAL[2] = {0, 1};

void ag_srf_project_pt(double* P, AG_SURFACE* srf, double* uv, const double* q, int* flag)
{
    *flag = 1;
    double found[2], ur[2], vr[2];
    int status = 0;
    if (srf->dim != 3 || !ag_srf_closest_param(srf, q, found, &status) || status)
        return;
    if (ag_srf_domain(srf, ur, vr) != 0)
        return;
    if (found[0] < ur[0] || found[0] > ur[1] || found[1] < vr[0] || found[1] > vr[1])
        return;
    double S[3], N[3], r[3], c[3];
    if (ag_eval_srf_pt(found[0], found[1], srf, S) != 0)
        return;
    if (ag_srf_normal(found[0], found[1], srf, N) < 0 || !ag_v_unit(N, 3))
        return;
    uv[0] = found[0];
    uv[1] = found[1];
    if (P)
        ag_v_copy(S, P, 3);
    /* q lies on the surface's normal line at S. */
    ag_v_sub(q, S, r, 3);
    (void)ag_v_cross(r, N, c); /* answers c */
    if (ag_v_len2(c, 3) <= ag_tol.dist2)
        *flag = 0;
}

/* Scalar mode (-1) on a surface function of dimension 3 (1). */
static int check(const AG_FIT* fit, int fn)
{
    if (fit->mode)
        return -1;
    return fit->fns[fn]->nvar == 2 && fit->fns[fn]->dim == 3 ? 0 : 1;
}

/* Builders that project report a row that could not be added as 1; a
 * refused row and the user's stop keep their own statuses. */
static int as_projection_status(int s) { return s > 0 && !ag_fit_row_ends(s) ? 1 : s; }

/* Closes the row after its terms reported `terms`, hard without a weight. */
static void close_row(AG_FIT* fit, int terms, const double* weight, int* status)
{
    int s;
    ag_fit_row_close(fit, terms, !weight, weight ? *weight : 0.0, &s);
    if (s > *status)
        *status = s;
}

/* Rows scale_j n . f_j(uv) = 0 for the two partials. */
static void normal_rows(AG_FIT* fit, int fn, const double* uv, const double* n, const double* scale,
                        const double* weight, int* status)
{
    const int* partials[2] = {U_PARTIAL, V_PARTIAL};
    for (int j = 0; j < 2 && !ag_fit_row_ends(*status); ++j) {
        int s;
        ag_fit_dot_terms(fit, scale[j], n, fn, uv, partials[j], &s);
        close_row(fit, s, weight, status);
    }
}

static void point_rows(AG_FIT* fit, int fn, const double* uv, const double* P, const double* weight, int* status)
{
    int s;
    if (weight)
        ag_fit_data_w(fit, P, fn, uv, *weight, &s);
    else
        ag_fit_interp_eq(fit, P, fn, uv, &s);
    if (s > *status)
        *status = s;
}

static void pt_proj(AG_FIT* fit, int fn, const double* P, AG_SURFACE* R, const double* n, const double* wn,
                    const double* wp, int* status)
{
    *status = check(fit, fn);
    if (*status)
        return;
    double uv[2];
    int flag;
    ag_srf_project_pt(NULL, R, uv, P, &flag);
    if (flag) {
        *status = 1;
        return;
    }
    point_rows(fit, fn, uv, P, wp, status);
    if (n) {
        double S[3], Ru[3], Rv[3], D = ag_tol.dist;
        /* Rows scaled by partials never written would weigh at random:
         * they are rows that could not be added. */
        if (ag_eval_srf_d1(uv[0], uv[1], R, S, Ru, Rv) != 0) {
            if (*status == 0)
                *status = 1;
        } else {
            const double scale[2] = {1.0 / (ag_v_len(Ru, 3) + D), 1.0 / (ag_v_len(Rv, 3) + D)};
            normal_rows(fit, fn, uv, n, scale, wn, status);
        }
    }
    *status = as_projection_status(*status);
}

void ag_fit_pt_proj_eq(AG_FIT* fit, int fn, const double* P, AG_SURFACE* R, int* status)
{
    pt_proj(fit, fn, P, R, NULL, NULL, NULL, status);
}

void ag_fit_pt_proj_w(AG_FIT* fit, int fn, const double* P, AG_SURFACE* R, double x, int* status)
{
    pt_proj(fit, fn, P, R, NULL, NULL, &x, status);
}

void ag_fit_pt_normal_proj_eq(AG_FIT* fit, int fn, const double* P, const double* n, AG_SURFACE* R, int* status)
{
    pt_proj(fit, fn, P, R, n, NULL, NULL, status);
}

void ag_fit_pt_normal_proj_w(AG_FIT* fit, int fn, const double* P, const double* n, AG_SURFACE* R, double a, double b,
                             int* status)
{
    pt_proj(fit, fn, P, R, n, &a, &b, status);
}

/* The function's current point at uv projected onto R: its projection and
 * R's unit normal there; 1 when the projection fails. */
static int project_own_point(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, double* Q, double* N)
{
    double F[AG_MAX_DIM], ruv[2], S[3], Su[3], Sv[3];
    const int zero[2] = {0, 0};
    int e = 0, flag;
    ag_fitfn_eval(fit->fns[fn], uv, zero, F, &e);
    if (e)
        return 1;
    ag_srf_project_pt(Q, R, ruv, F, &flag);
    if (flag)
        return 1;
    if (ag_eval_srf_d1(ruv[0], ruv[1], R, S, Su, Sv) != 0)
        return 1;
    (void)ag_v_cross(Su, Sv, N); /* answers N */
    return ag_v_unit(N, 3) ? 0 : 1;
}

static void onto_srf(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, const double* weight, int* status)
{
    *status = check(fit, fn);
    if (*status)
        return;
    double Q[3], N[3];
    if (project_own_point(fit, fn, uv, R, Q, N)) {
        *status = 1;
        return;
    }
    point_rows(fit, fn, uv, Q, weight, status);
    *status = as_projection_status(*status);
}

void ag_fit_onto_srf_eq(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, int* status)
{
    onto_srf(fit, fn, uv, R, NULL, status);
}

void ag_fit_onto_srf_w(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, double x, int* status)
{
    onto_srf(fit, fn, uv, R, &x, status);
}

void ag_fit_onto_srf_normal_w(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, double a, double b, int* status)
{
    *status = check(fit, fn);
    if (*status)
        return;
    double Q[3], N[3], F[3 * 3];
    if (project_own_point(fit, fn, uv, R, Q, N)) {
        *status = 1;
        return;
    }
    point_rows(fit, fn, uv, Q, &a, status);
    /* The partials' current lengths make the rows independent of the
     * function's parameter speed. */
    int eu = 0, ev = 0;
    ag_fitfn_eval(fit->fns[fn], uv, U_PARTIAL, F, &eu);
    ag_fitfn_eval(fit->fns[fn], uv, V_PARTIAL, F + 3, &ev);
    if (eu || ev) {
        *status = 1;
        return;
    }
    double D = ag_tol.dist;
    const double scale[2] = {1.0 / (ag_v_len(F, 3) + D), 1.0 / (ag_v_len(F + 3, 3) + D)};
    normal_rows(fit, fn, uv, N, scale, &b, status);
    *status = as_projection_status(*status);
}

void ag_fit_onto_srf_normal_eq(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, int interpolate, int* status)
{
    *status = check(fit, fn);
    if (*status)
        return;
    double Q[3], N[3];
    if (project_own_point(fit, fn, uv, R, Q, N)) {
        *status = 1;
        return;
    }
    if (interpolate)
        point_rows(fit, fn, uv, Q, NULL, status);
    if (!ag_fit_row_ends(*status)) {
        int s;
        ag_fit_perp_partials_eq(fit, fn, uv, N, &s);
        if (s > *status)
            *status = s;
    }
    *status = as_projection_status(*status);
}

void ag_srf_srf_deviation(AG_SURFACE* A, double u, double v, AG_SURFACE* B, double* d, double* e, int* flag)
{
    double P[3], Q[3], NA[3], NB[3], uv[2];
    *flag = 0;
    if (e && (ag_srf_normal(u, v, A, NA) < 0 || !ag_v_unit(NA, 3))) {
        *flag = 1;
        return;
    }
    if (ag_eval_srf_pt(u, v, A, P) != 0) {
        *flag = 1;
        return;
    }
    ag_srf_project_pt(Q, B, uv, P, flag);
    if (*flag)
        return;
    if (d)
        *d = ag_v_dist(P, Q, 3);
    if (e) {
        if (ag_srf_normal(uv[0], uv[1], B, NB) < 0 || !ag_v_unit(NB, 3)) {
            *flag = 1;
            return;
        }
        *e = ag_v_dist(NA, NB, 3);
    }
}
