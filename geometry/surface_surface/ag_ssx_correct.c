/* Correcting a surface/surface intersection point onto both surfaces and a
 * cutting plane: intersect the two tangent planes (the local direction of
 * the intersection curve) with the cutting plane, move each surface's
 * (u, v) towards that point, and repeat. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_surface_newton.h"

#define SQRT_EPS 1.4901161193847656e-08
#define TEN_EPS (10.0 * AG_EPS)

enum { MAX_ITERATIONS = 17 };

/* Point and first partials at the record's (u, v), into its buffers. */
static int rec_eval(AG_SSX_REC* rec)
{
    AG_SNODE nodes[3];
    AG_SNODE* grid = rec->node;
    if (!grid || !grid->unext || !grid->vnext)
        grid = ag_snode_link3(&nodes[0], &nodes[1], &nodes[2], rec->P, rec->Su, rec->Sv);
    AG_SURFACE* srf = rec->srf;
    if (srf->stype == AG_POWER || srf->stype == AG_POWER01)
        return ag_srf_eval_part_std(rec->uv[0], rec->uv[1], 1, 1, srf, grid) < 0 ? 0 : 1;
    return ag_srf_eval_derivs(rec->uv[0], rec->uv[1], 1, 1, srf, grid) < 0 ? 0 : 1;
}

/* The point where the line of the two tangent planes (through X along T)
 * meets the cutting plane (p, q); codes -1 and -2 as the correctors give
 * them, 1 when found. */
static int three_planes(const double* PA, const double* NA, const double* PB, const double* NB, const double* T,
                        const double* p, const double* q, double* out, double c_tol, double d_tol)
{
    double B[3], X[3], D[3];
    ag_v_cross(T, NA, B);
    if (!ag_v_unit_tol(B, B, 3, TEN_EPS))
        return -1;
    double c = ag_v_dot(B, NB, 3);
    if (fabs(c) < c_tol)
        return -1;
    ag_v_sub(PB, PA, D, 3);
    ag_v_add_scaled(PA, ag_v_dot(D, NB, 3) / c, B, X, 3);
    double d = ag_v_dot(T, q, 3);
    if (fabs(d) <= d_tol)
        return -2;
    ag_v_add_scaled(X, ag_v_dot_diff(p, X, q, 3) / d, T, out, 3);
    return 1;
}

/* The (u, v) step that brings S + du Su + dv Sv nearest to out. */
static int uv_step(const double* out, const double* P, const double* Su, const double* Sv, double* duv)
{
    return ag_line_line_params(out, P, Su, Sv, duv);
}

int ag_ssx_correct(AG_SSX_REC* ptA, AG_SSX_REC* ptB, const double* p, const double* q, double* out, double tol)
{
    double tol2 = tol * tol;
    for (int i = 1; i <= MAX_ITERATIONS; ++i) {
        if (!rec_eval(ptA) || !rec_eval(ptB))
            return 0;
        double T[3], PA[3], PB[3], duvA[2], duvB[2];
        ag_v_cross(ptA->Su, ptA->Sv, ptA->N);
        ag_v_cross(ptB->Su, ptB->Sv, ptB->N);
        if (!ag_v_unit_tol(ptA->N, ptA->N, 3, TEN_EPS) || !ag_v_unit_tol(ptB->N, ptB->N, 3, TEN_EPS))
            return 0;
        /* Parallel normals leave no line of the tangent planes. */
        ag_v_cross(ptB->N, ptA->N, T);
        if (!ag_v_unit_tol(T, T, 3, TEN_EPS))
            return -1;
        int r = three_planes(ptA->P, ptA->N, ptB->P, ptB->N, T, p, q, out, SQRT_EPS, SQRT_EPS);
        if (r < 0)
            return r;
        if (!uv_step(out, ptA->P, ptA->Su, ptA->Sv, duvA) || !uv_step(out, ptB->P, ptB->Su, ptB->Sv, duvB))
            return -3;
        ag_v_copy(ptA->P, PA, 3);
        ag_v_copy(ptB->P, PB, 3);
        ag_srf_uv_step(ptA->uv, duvA, ptA->uvbox, ptA->srf);
        ag_srf_uv_step(ptB->uv, duvB, ptB->uvbox, ptB->srf);
        if (ag_v_dist2(out, PA, 3) <= tol2 && ag_v_dist2(out, PB, 3) <= tol2)
            return i;
    }
    return 0;
}

void ag_uv_clamp(const AG_UV_BOX* box, double* uv)
{
    uv[0] = ag_clamp(uv[0], box->umin, box->umax);
    uv[1] = ag_clamp(uv[1], box->vmin, box->vmax);
}

static void fill_box(AG_SURFACE* srf, AG_UV_BOX* box)
{
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    box->umin = u[0];
    box->umax = u[1];
    box->vmin = v[0];
    box->vmax = v[1];
}

int ag_ssx_correct_box(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_UV_BOX* boxA, AG_UV_BOX* boxB, double* PA, double* PB,
                       const double* p, const double* q, double* out, double* dir, double tol2, double* uvB,
                       double* uvA)
{
    fill_box(srfA, boxA);
    fill_box(srfB, boxB);
    for (int i = 0;; ++i) {
        ag_uv_clamp(boxA, uvA);
        ag_uv_clamp(boxB, uvB);
        double SuA[3], SvA[3], NA[3], SuB[3], SvB[3], NB[3], duvA[2], duvB[2];
        if (ag_srf_normal_side(uvA[0], uvA[1], srfA, 1, PA, SuA, SvA, NA) < 0 ||
            ag_srf_normal_side(uvB[0], uvB[1], srfB, 1, PB, SuB, SvB, NB) < 0)
            return -1;
        ag_v_cross(NB, NA, dir);
        if (ag_v_len2(dir, 3) <= AG_EPS)
            return -1;
        /* dir was found longer than machine epsilon. */
        (void)ag_v_unit(dir, 3);
        int r = three_planes(PA, NA, PB, NB, dir, p, q, out, 0.0, SQRT_EPS);
        if (r < 0)
            return r;
        if (ag_v_dist2(out, PA, 3) <= tol2 && ag_v_dist2(out, PB, 3) <= tol2)
            return i + 1;
        if (i >= 16)
            return 0;
        if (!uv_step(out, PA, SuA, SvA, duvA) || !uv_step(out, PB, SuB, SvB, duvB))
            return -3;
        ag_srf_uv_step(uvA, duvA, NULL, srfA);
        ag_srf_uv_step(uvB, duvB, NULL, srfB);
    }
}
