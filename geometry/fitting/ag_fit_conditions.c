/* Geometric conditions on one function of a fit: tangent and normal
 * directions, points on lines and planes, a curve held on a surface or on
 * the mean of surface points, smoothing of a curve, and the ties that a
 * surface's forms and poles imply. Every builder needs scalar unknowns. */
#include "geometry/ag_constants.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"

static const int FIRST[1] = {1}, SECOND[1] = {2};
static const int U_PARTIAL[2] = {1, 0}, V_PARTIAL[2] = {0, 1};

static void worst(int* status, int s)
{
    if (s > *status)
        *status = s;
}

/* Closes the row after its terms reported `terms`, hard without a weight. */
static void close_row(AG_FIT* fit, int terms, const double* weight, int* status)
{
    int s;
    ag_fit_row_close(fit, terms, !weight, weight ? *weight : 0.0, &s);
    worst(status, s);
}

/* The checks every builder makes first: scalar mode (-1), then, when
 * asked, a spline (-2) of dimension 2 or 3 (-3). */
static int check(const AG_FIT* fit, int fn, int spline, int dim23)
{
    if (fit->mode)
        return -1;
    void* owner = ag_fit_fn_owner(fit, fn);
    if (spline && (!owner || ag_type(owner) != AG_SPLINE_ID))
        return -2;
    int dim = ag_fit_fn_dim(fit, fn);
    if (dim23 && dim != 2 && dim != 3)
        return -3;
    return 0;
}

/* The unit vectors perpendicular to direction T: one in 2D, two in 3D. */
static int normals_of(const double* T, int dim, double m[2][3])
{
    if (dim == 2) {
        m[0][0] = -T[1];
        m[0][1] = T[0];
        return 1;
    }
    double u[3];
    return ag_v_ortho_frame(T, u, m[0], m[1]) ? 2 : 0;
}

/* Rows m . D f(p) = m . Q (zero without Q) for every normal m of T. */
static void across_direction(AG_FIT* fit, int fn, const double* p, const int* orders, const double* Q, const double* T,
                             const double* weight, int* status)
{
    int dim = ag_fit_fn_dim(fit, fn);
    double m[2][3];
    int count = normals_of(T, dim, m);
    for (int r = 0; r < count && !ag_fit_row_ends(*status); ++r) {
        int s;
        ag_fit_dot_terms(fit, 1.0, m[r], fn, p, orders, &s);
        if (Q)
            ag_fit_rhs_add(fit, ag_v_dot(m[r], Q, dim));
        close_row(fit, s, weight, status);
    }
}

static void tangent(AG_FIT* fit, int fn, double t, const double* T, const double* weight, int* status)
{
    *status = check(fit, fn, 1, 1);
    if (!*status)
        across_direction(fit, fn, &t, FIRST, NULL, T, weight, status);
}

void ag_fit_tangent_eq(AG_FIT* fit, int fn, double t, const double* T, int* status)
{
    tangent(fit, fn, t, T, NULL, status);
}

void ag_fit_tangent_w(AG_FIT* fit, int fn, double t, const double* T, double x, int* status)
{
    tangent(fit, fn, t, T, &x, status);
}

static void pt_on_line(AG_FIT* fit, int fn, const double* p, const double* Q, const double* T, const double* weight,
                       int* status)
{
    *status = check(fit, fn, 0, 1);
    if (!*status)
        across_direction(fit, fn, p, NULL, Q, T, weight, status);
}

void ag_fit_pt_on_line_eq(AG_FIT* fit, int fn, const double* p, const double* Q, const double* T, int* status)
{
    pt_on_line(fit, fn, p, Q, T, NULL, status);
}

void ag_fit_pt_on_line_w(AG_FIT* fit, int fn, const double* p, const double* Q, const double* T, double x, int* status)
{
    pt_on_line(fit, fn, p, Q, T, &x, status);
}

static void pt_on_plane(AG_FIT* fit, int fn, const double* p, const double* Q, const double* m, const double* weight,
                        int* status)
{
    *status = check(fit, fn, 0, 0);
    if (*status)
        return;
    int terms;
    ag_fit_dot_terms(fit, 1.0, m, fn, p, NULL, &terms);
    ag_fit_rhs_add(fit, ag_v_dot(m, Q, ag_fit_fn_dim(fit, fn)));
    close_row(fit, terms, weight, status);
}

void ag_fit_pt_on_plane_eq(AG_FIT* fit, int fn, const double* p, const double* Q, const double* m, int* status)
{
    pt_on_plane(fit, fn, p, Q, m, NULL, status);
}

void ag_fit_pt_on_plane_w(AG_FIT* fit, int fn, const double* p, const double* Q, const double* m, double x, int* status)
{
    pt_on_plane(fit, fn, p, Q, m, &x, status);
}

static void normal_rows(AG_FIT* fit, int fn, const double* uv, const double* n, const double* weight, int* status)
{
    *status = check(fit, fn, 0, 0);
    if (*status)
        return;
    if (fit->fns[fn]->nvar != 2) {
        *status = 1;
        return;
    }
    const int* partials[2] = {U_PARTIAL, V_PARTIAL};
    for (int j = 0; j < 2 && !ag_fit_row_ends(*status); ++j) {
        int s;
        ag_fit_dot_terms(fit, 1.0, n, fn, uv, partials[j], &s);
        close_row(fit, s, weight, status);
    }
}

void ag_fit_normal_eq(AG_FIT* fit, int fn, const double* uv, const double* n, int* status)
{
    normal_rows(fit, fn, uv, n, NULL, status);
}

void ag_fit_normal_w(AG_FIT* fit, int fn, const double* uv, const double* n, double x, int* status)
{
    normal_rows(fit, fn, uv, n, &x, status);
}

/* Rows C(t) - (1/n) sum S(p_k) = the same at the current coefficients, one
 * per coordinate: the curve keeps its present offset from the mean of the
 * surface points while both move. */
void ag_fit_crv_pt_mean(AG_FIT* fit, int c, double t, int s, int n, const double* uv, const double* weight, int* status)
{
    *status = check(fit, c, 0, 0);
    if (*status)
        return;
    int dim = ag_fit_fn_dim(fit, c);
    if (n < 1 || dim > AG_MAX_DIM || ag_fit_fn_dim(fit, s) != dim || fit->fns[s]->nvar != 2) {
        *status = 1;
        return;
    }
    double rhs[AG_MAX_DIM], S[AG_MAX_DIM];
    const int zero[2] = {0, 0};
    int e = 0;
    ag_fitfn_eval(fit->fns[c], &t, zero, rhs, &e);
    for (int k = 0; k < n && !e; ++k) {
        ag_fitfn_eval(fit->fns[s], uv + 2 * k, zero, S, &e);
        ag_v_inc_scaled(-1.0 / n, S, rhs, dim);
    }
    if (e) {
        *status = 1;
        return;
    }
    /* One row per coordinate: the unit vector picks that coordinate out of
     * every term. */
    for (int coord = 0; coord < dim && !ag_fit_row_ends(*status); ++coord) {
        double unit[AG_MAX_DIM] = {0.0};
        unit[coord] = 1.0;
        int r, terms = 0;
        ag_fit_dot_terms(fit, 1.0, unit, c, &t, NULL, &r);
        worst(&terms, r);
        for (int k = 0; k < n; ++k) {
            ag_fit_dot_terms(fit, -1.0 / n, unit, s, uv + 2 * k, NULL, &r);
            worst(&terms, r);
        }
        ag_fit_rhs_add(fit, rhs[coord]);
        close_row(fit, terms, weight, status);
    }
}

void ag_fit_crv_on_srf_pt(AG_FIT* fit, int c, double t, int s, const double* uv, const double* weight, int* status)
{
    ag_fit_crv_pt_mean(fit, c, t, s, 1, uv, weight, status);
}

void ag_fit_crv_smooth(AG_FIT* fit, int fn, double x, int* status)
{
    *status = check(fit, fn, 0, 0);
    if (*status)
        return;
    AG_SPLINE* bs = ag_fit_fn_owner(fit, fn);
    if (!bs || ag_type(bs) != AG_SPLINE_ID) {
        *status = 1;
        return;
    }
    AG_BS_SAMPLER walk;
    (void)ag_bs_sampler_init(bs, 0, &walk, 1); /* always 0 */
    double w = x / bs->degree;
    while (!ag_fit_row_ends(*status) && ag_bs_sampler_next(&walk) != 0) {
        int s;
        ag_fit_value_w(fit, 1.0, NULL, fn, &walk.t, SECOND, w, &s);
        worst(status, s);
    }
}

void ag_fit_srf_end_conditions(AG_FIT* fit, int fn, int* status)
{
    *status = check(fit, fn, 0, 0);
    if (*status)
        return;
    AG_SURFACE* srf = ag_fit_fn_owner(fit, fn);
    if (!srf || ag_type(srf) != AG_SURFACE_ID) {
        *status = 1;
        return;
    }
    const int form[2] = {srf->formu, srf->formv}, pole[2] = {srf->poleu, srf->polev};
    for (int dir = 0; dir < 2 && !*status; ++dir) {
        if (form[dir] == 1)
            ag_fit_wrap_tie(fit, fn, dir, 1, status);
        else if (form[dir] == 2)
            ag_fit_periodic_tie(fit, fn, dir, status);
        if (!*status && (pole[dir] == 1 || pole[dir] == 3))
            ag_fit_pole_tie(fit, fn, dir, 0, status);
        if (!*status && (pole[dir] == 2 || pole[dir] == 3))
            ag_fit_pole_tie(fit, fn, dir, 1, status);
    }
}

void ag_fit_srf_smooth(AG_FIT* fit, int fn, double x, int* status)
{
    *status = check(fit, fn, 0, 0);
    if (*status)
        return;
    AG_SURFACE* srf = ag_fit_fn_owner(fit, fn);
    if (!srf || ag_type(srf) != AG_SURFACE_ID) {
        *status = 1;
        return;
    }
    static const int UU[2] = {2, 0}, UV[2] = {1, 1}, VV[2] = {0, 2};
    double c = x / ((double)srf->mu * srf->mv);
    AG_SRF_SAMPLER walk;
    (void)ag_srf_sampler_init(srf, 0, 0, &walk, 1); /* the grid walk at the top level: never -1 */
    while (!ag_fit_row_ends(*status) && ag_srf_sampler_next(&walk) != 0) {
        const double uv[2] = {walk.u, walk.v};
        const int* orders[3] = {UU, UV, VV};
        const double weights[3] = {c, 2 * c, c};
        for (int k = 0; k < 3 && !ag_fit_row_ends(*status); ++k) {
            int s;
            ag_fit_value_w(fit, 1.0, NULL, fn, uv, orders[k], weights[k], &s);
            worst(status, s);
        }
    }
}
