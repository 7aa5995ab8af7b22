/* Touching points of two surfaces: where the surfaces touch, the
 * intersection either shrinks to the point (the surfaces part in every
 * direction) or runs through it along the directions in which their
 * second-order forms agree; each such direction gives two branch points,
 * one per sense. */
#include <math.h>
#include <string.h>

#include "geometry/ag_surface_local.h"
#include "geometry/ag_xss_cnorm.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/surface_surface/ag_ssx_frames.h"

#define SIN_HALF_DEGREE 0.0087265354983739347
#define SQRT_EPS 1.4901161193847656e-08

void ag_vec_in_plane_coeffs(double* out, const double* p, const double* q, const double* r)
{
    double qp[3], a[3], b[3];
    ag_v_cross(q, p, qp);
    ag_v_cross(q, qp, a);
    ag_v_cross(p, qp, b);
    double ap = ag_v_dot(p, a, 3), bq = ag_v_dot(q, b, 3);
    out[1] = ap != 0.0 ? ag_v_dot(r, a, 3) / ap : 0.0;
    out[0] = bq != 0.0 ? ag_v_dot(r, b, 3) / bq : 0.0;
}

void ag_dir_uv_in_frame(AG_SNODE* grid, const double* dir, double* uv_out, int normalise, int* err)
{
    AG_FRAME_VIEW f = ag_frame_view(grid);
    double c[2];
    /* With p = Sv and q = Su the coefficients come out as (du, dv). */
    ag_vec_in_plane_coeffs(c, f.Sv, f.Su, dir);
    if (!normalise) {
        uv_out[0] = c[0];
        uv_out[1] = c[1];
        return;
    }
    int flag = 0;
    /* The flag says when there is no direction. */
    (void)ag_v_unit_or_axis(c, uv_out, 2, &flag);
    if (flag)
        *err = 1;
}

/* The height form of a surface over the frame (x along e2, y along e1):
 * its coefficients of x^2, 2xy and y^2; 1 (heard, the form 0) when the
 * surface's tangent plane stands across the frame, else 0. */
static int height_form(AG_SNODE* grid, const double* e1, const double* e2, const double* n, double* L, double* M,
                       double* N)
{
    double rows[3][3];
    double* out[3] = {rows[0], rows[1], rows[2]};
    int singular = ag_srf_local_hessian(grid, e2, e1, n, out);
    *L = rows[2][0];
    *M = rows[1][1];
    *N = rows[0][2];
    return singular;
}

static double small_to_zero(double x) { return fabs(x) < 100.0 * AG_EPS ? 0.0 : x; }

int ag_quad_form_branch_dirs(double a, double b, double c, int flip, const double* e1, const double* e2, double* d1,
                             double* d2, int* err)
{
    memset(d1, 0, 3 * sizeof *d1);
    memset(d2, 0, 3 * sizeof *d2);
    a = small_to_zero(a), b = small_to_zero(b), c = small_to_zero(c);
    double r1[2], r2[2];
    int k = ag_quad_form_null_dirs(a, b, c, SQRT_EPS, r1, r2);
    if (k != 1 && k != 2)
        return k;
    for (int i = 0; i < 3; ++i) {
        d1[i] = r1[0] * e2[i] + r1[1] * e1[i];
        d2[i] = r2[0] * e2[i] + r2[1] * e1[i];
    }
    if (!ag_v_unit(d1, 3)) {
        *err = 1;
        return 0;
    }
    if (k == 1) {
        ag_v_copy(d1, d2, 3);
        return 1;
    }
    if (!ag_v_unit(d2, 3)) {
        *err = 1;
        return 0;
    }
    /* Order the two so that the sides the branches separate come out the
     * same way for either surface on top. */
    double m = 2.0 * (a - c) * r1[0] * r1[1] + b * r1[1] * r1[1] - b * r1[0] * r1[0];
    if ((flip ? -m : m) >= 0.0) {
        double t[3];
        ag_v_copy(d1, t, 3);
        ag_v_copy(d2, d1, 3);
        ag_v_copy(t, d2, 3);
    }
    if (ag_v_dist(d1, d2, 3) <= SIN_HALF_DEGREE) {
        for (int i = 0; i < 3; ++i)
            d1[i] = d2[i] = 0.5 * (d1[i] + d2[i]);
        return 1;
    }
    return 2;
}

int ag_tangent_x_dirs(AG_SNODE* gridA, AG_SNODE* gridB, double* d1, double* d2, int* err)
{
    AG_FRAME_VIEW fa = ag_frame_view(gridA), fb = ag_frame_view(gridB);
    double nA[3], nB[3], n[3], e1[3], e2[3];
    memset(d1, 0, 3 * sizeof *d1);
    memset(d2, 0, 3 * sizeof *d2);
    ag_v_cross(fa.Su, fa.Sv, nA);
    ag_v_cross(fb.Su, fb.Sv, nB);
    if (!ag_v_ortho_frame(nA, n, e1, e2)) {
        *err = 1;
        return 0;
    }
    double LA, MA, NA, LB, MB, NB;
    /* Without both heights the ways the surfaces part cannot be told. */
    if (height_form(gridA, e1, e2, n, &LA, &MA, &NA) || height_form(gridB, e1, e2, n, &LB, &MB, &NB)) {
        *err = 2;
        return 0;
    }
    return ag_quad_form_branch_dirs(LA - LB, 2.0 * (MA - MB), NA - NB, ag_v_dot(nA, nB, 3) < 0.0, e1, e2, d1, d2, err);
}

AG_SSXD* ag_cnorm_branches(AG_SURFACE* srfB, AG_SURFACE* srfA, int* err, AG_SNODE* gridA, AG_SNODE* gridB,
                           const double* uvA, const double* uvB, const double* d1, const double* d2, int V_id)
{
    /* (u, v) of a point on the surface: inside its domain, so its span is found. */
    (void)ag_srf_find_span(uvA[0], uvA[1], srfA);
    (void)ag_srf_find_span(uvB[0], uvB[1], srfB);
    AG_FRAME_VIEW fa = ag_frame_view(gridA), fb = ag_frame_view(gridB);
    const double* dirs[4] = {d1, d1, d2, d2};
    const double senses[4] = {1.0, -1.0, 1.0, -1.0};
    AG_SSXD* loop = NULL;
    for (int k = 0; k < 4; ++k) {
        double dir[3];
        ag_v_scale(senses[k], dirs[k], dir, 3);
        if (!ag_v_unit(dir, 3)) {
            *err = 1;
            break;
        }
        AG_SSXD* p = ag_ssxd_add(&loop);
        if (!p) {
            *err = 1;
            break;
        }
        ag_dir_uv_in_frame(gridA, dir, p->A.dpV, 1, err);
        ag_dir_uv_in_frame(gridB, dir, p->B.dpV, 1, err);
        if (*err)
            break;
        p->ss_tan = 1;
        p->V_id = V_id;
        p->s_e_i = k < 2 ? 2 : -2;
        for (int i = 0; i < 3; ++i)
            p->V[i] = 0.5 * (fa.S[i] + fb.S[i]);
        ag_v_copy(dir, p->dV, 3);
        p->A.node = srfA->node;
        p->B.node = srfB->node;
        ag_v_copy(uvA, p->A.pV, 2);
        ag_v_copy(uvB, p->B.pV, 2);
    }
    if (*err)
        ag_ssxd_loop_free(&loop);
    return loop;
}

int ag_cnorm_tangency(AG_XSS_BISPAN* bispan, AG_CNORM* cn, AG_SSXD** branches, int* err)
{
    *branches = NULL;
    if (fabs(cn->dist) > ag_tol.dist)
        return 0;
    AG_SNODE_DERIV2 recA, recB;
    AG_SNODE *gA = ag_snode_deriv2_init(&recA), *gB = ag_snode_deriv2_init(&recB);
    /* Surfaces that cannot be evaluated at the point say nothing of it. */
    if (!ag_frame_eval(bispan->srfA, cn->pVa, 2, gA) || !ag_frame_eval(bispan->srfB, cn->pVb, 2, gB)) {
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_TOUCH_EVAL, err);
        return 0;
    }
    double d1[3], d2[3];
    int e = 0, n = ag_tangent_x_dirs(gA, gB, d1, d2, &e);
    if (e == 2) {
        /* The local form has told the hook. */
        *err = AG_XSS_ERR_UNTRACED;
        return 0;
    }
    if (e) {
        /* Without A's normal or a branch direction the point's kind cannot
         * be told. */
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_NO_NORMAL, err);
        return 0;
    }
    if (n < 0)
        return 0;
    if (n == 0)
        return 1;
    /* Too far apart to start branches from: still a touching point. */
    if (!(fabs(cn->dist) < 0.1 * ag_tol.dist))
        return 1;
    *branches = ag_cnorm_branches(bispan->srfB, bispan->srfA, err, gA, gB, cn->pVa, cn->pVb, d1, d2, cn->V_id);
    return *err ? 0 : 2;
}
