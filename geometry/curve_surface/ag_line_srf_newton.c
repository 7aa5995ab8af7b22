/* Newton iteration for a line meeting a surface: each step meets the line
 * with the tangent plane at the current point and turns the offset into a
 * parameter step through the two partial derivatives. */
#include <math.h>

#include "geometry/ag_ssx_newton.h"
#include "geometry/ag_surface_newton.h"

#define SQRT_EPS 1.4901161193847656e-08
#define MAX_STEPS 16

/* X: where the line meets the tangent plane at P with normal N; 0 when
 * the line runs parallel to the plane. */
static int plane_meet(const double* P0, const double* D, const double* P, const double* N, double* X)
{
    double h = ag_v_dot(D, N, 3);
    if (fabs(h) < SQRT_EPS)
        return 0;
    ag_v_add_scaled(P0, ag_v_dot_diff(P, P0, N, 3) / h, D, X, 3);
    return 1;
}

int ag_line_srf_newton(AG_LSX_REC* rec, const double* P0, const double* D, double tol)
{
    double tol2 = tol * tol;
    int steps = 1, within = 0;
    for (;;) {
        if (ag_srf_normal_side(rec->uv[0], rec->uv[1], rec->srf, 1, rec->point, rec->su, rec->sv, rec->normal) < 0)
            return -2;
        double X[3], duv[2];
        if (!plane_meet(P0, D, rec->point, rec->normal, X))
            return -1;
        if (ag_v_dist2(X, rec->point, 3) <= tol2 && within++)
            return steps;
        if (!ag_line_line_params(X, rec->point, rec->su, rec->sv, duv))
            return -2;
        for (int i = 0; i < 2; ++i) {
            rec->uv[i] += duv[i];
            if (rec->box)
                rec->uv[i] = ag_clamp(rec->uv[i], rec->box->min[i], rec->box->max[i]);
        }
        if (++steps > MAX_STEPS)
            return 0;
    }
}

/* Point and first partials of the span polynomials at the record's (u, v). */
static int span_eval(AG_LSX_REC* rec)
{
    AG_SNODE* grid = ag_snode_deriv1_init(&rec->table);
    AG_SURFACE* srf = rec->srf;
    int r = srf->stype == AG_POWER || srf->stype == AG_POWER01
                ? ag_srf_eval_part_std(rec->uv[0], rec->uv[1], 1, 1, srf, grid)
                : ag_srf_eval_derivs(rec->uv[0], rec->uv[1], 1, 1, srf, grid);
    if (r < 0)
        return 0;
    ag_v_copy(grid->Pw, rec->point, 3);
    ag_v_copy(grid->unext->Pw, rec->su, 3);
    ag_v_copy(grid->vnext->Pw, rec->sv, 3);
    ag_v_cross(rec->su, rec->sv, rec->normal);
    return 1;
}

int ag_line_srf_newton_span(AG_LSX_REC* rec, const double* P0, const double* D, double tol)
{
    double tol2 = tol * tol;
    int within = 0;
    for (int iter = 1; iter <= MAX_STEPS; ++iter) {
        double X[3], duv[2];
        if (!span_eval(rec) || !plane_meet(P0, D, rec->point, rec->normal, X) ||
            !ag_line_line_params(X, rec->point, rec->su, rec->sv, duv))
            return 0;
        ag_srf_uv_step(rec->uv, duv, rec->box, rec->srf);
        if (ag_v_dist2(X, rec->point, 3) <= tol2 && within++)
            return iter;
    }
    return 0;
}
