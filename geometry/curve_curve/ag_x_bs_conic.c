/* A one-span spline against a conic span. Written in the conic's affine
 * frame (P1 + alpha f + beta g) every point of the conic satisfies
 * alpha beta = u (1 - alpha - beta)^2, so substituting the spline gives one
 * polynomial whose roots are the candidates; a spline that leaves the
 * conic's plane can only meet it where it crosses that plane. */
#include "geometry/ag_intersect.h"

#include <math.h>

#define MAX_ROOTS (2 * AG_BERNSTEIN_MAX_DEGREE + 2)

/* Candidate parameters on A where it meets the plane of the conic, or
 * where it meets the conic inside that plane; -1 when A lies on the conic
 * (the polynomial vanishes). */
static int candidates(AG_SPLINE* A, const AG_CONIC_DATA* cd, double* out)
{
    int n = A->degree, dim = A->dim;
    double cv[4 * (AG_BERNSTEIN_MAX_DEGREE + 1)];
    ag_bs_cvs_copy4(A, cv);
    double P1[3] = {cd->P1[0], cd->P1[1], dim == 3 ? cd->P1[2] : 0.0};
    if (dim == 3) {
        for (int i = 0; i <= n; ++i) {
            double d[3];
            ag_v_sub(cv + 4 * i, P1, d, 3);
            if (fabs(ag_v_dot(d, cd->normal, 3)) > ag_tol.dist)
                return ag_bez_plane_roots(A, P1, cd->normal, out);
        }
    }
    double X[AG_BERNSTEIN_MAX_DEGREE + 1], Y[AG_BERNSTEIN_MAX_DEGREE + 1], W[AG_BERNSTEIN_MAX_DEGREE + 1];
    for (int i = 0; i <= n; ++i) {
        double d[3] = {0, 0, 0};
        ag_v_sub(cv + 4 * i, P1, d, dim);
        double L = ag_v_dot(d, cd->f, 3), M = ag_v_dot(d, cd->g, 3);
        double w = A->rat ? cv[4 * i + dim] : 1.0;
        X[i] = w * (M * cd->fg - L * cd->gg) / cd->det;
        Y[i] = w * (L * cd->fg - M * cd->ff) / cd->det;
        W[i] = w;
    }
    ag_bez_to_power(X, n);
    ag_bez_to_power(Y, n);
    ag_bez_to_power(W, n);
    double rest[AG_BERNSTEIN_MAX_DEGREE + 1], XY[MAX_ROOTS], R2[MAX_ROOTS], poly[MAX_ROOTS];
    int dr = 0, dxy = 0, dr2 = 0, dp = 0;
    ag_poly_sub(W, n, X, n, rest, &dr);
    ag_poly_sub(rest, dr, Y, n, rest, &dr);
    ag_poly_mul(X, n, Y, n, XY, &dxy);
    ag_poly_mul(rest, dr, rest, dr, R2, &dr2);
    ag_poly_scale(cd->u, R2, dr2, R2, &dr2);
    ag_poly_sub(XY, dxy, R2, dr2, poly, &dp);
    double size = 0;
    for (int i = 0; i <= dp; ++i)
        size += fabs(poly[i]);
    if (size <= ag_tol.dist)
        return -1;
    double r[MAX_ROOTS];
    int nr = ag_poly_roots(poly, dp, 0.0, 1, 1.0, 1, r);
    if (nr < 0)
        return 0;
    double t0 = *A->node0->t, t1 = *A->noden->t;
    for (int i = 0; i < nr; ++i) {
        double t = t0 * (1.0 - r[i]) + t1 * r[i];
        out[i] = fabs(t - t0) <= AG_PARAM_TOL ? t0 : fabs(t - t1) <= AG_PARAM_TOL ? t1 : t;
    }
    return nr;
}

int ag_x_bs_conic(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int swap, int* incomplete)
{
    int local = 0;
    int* inc = incomplete ? incomplete : &local;
    *inc = 0;
    int dim = A->dim;
    if (dim != B->dim)
        return 0;
    if (A->degree == 1)
        return ag_x_line_conic(A, B, list, swap, inc);
    if (A->degree > AG_BERNSTEIN_MAX_DEGREE || !ag_box_overlap(ag_box(A), ag_box(B), ag_tol.dist, dim))
        return 0;
    AG_CONIC_DATA cd = {0};
    int type = ag_bs_conic_data(B, &cd);
    if (type == 0 || type == AG_LINE)
        return 0;
    double roots[MAX_ROOTS];
    int n = candidates(A, &cd, roots);
    if (n < 0)
        return 0;
    double B0[3] = {0, 0, 0}, B1[3] = {0, 0, 0};
    if (ag_eval_pt(cd.t0, B, B0) < 0 || ag_eval_pt(cd.t1, B, B1) < 0) {
        *inc = 1;
        return 1;
    }
    for (int i = 0; i < n; ++i) {
        double X[3] = {0, 0, 0}, tb;
        /* A candidate left out could be a meeting. */
        if (ag_eval_pt(roots[i], A, X) < 0) {
            *inc = 1;
            continue;
        }
        /* A meeting at an end of B is taken at that end exactly, so that
         * the conic test does not lose it to rounding. */
        if (ag_v_dist2(X, B0, dim) <= ag_tol.dist * ag_tol.dist)
            ag_v_copy(B0, X, dim);
        else if (ag_v_dist2(X, B1, dim) <= ag_tol.dist * ag_tol.dist)
            ag_v_copy(B1, X, dim);
        int err = 0;
        if (ag_conic_pt_param(B, &cd, X, &tb, ag_tol.dist, &err))
            ag_xcc_pt_append(list, roots[i], tb, X, dim, swap);
        if (err)
            *inc = 1;
    }
    return 1;
}
