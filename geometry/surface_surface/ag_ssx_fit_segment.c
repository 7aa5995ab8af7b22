/* A traced piece of a surface/surface intersection fitted as one 3D spline
 * and its two (u, v) splines, sharing the fitter's parameter: the fitter
 * asks for true points in the plane normal to a sub-interval's chord and
 * accepts a segment when its points are on the intersection within F both
 * in 3D and through each surface. */
#include <math.h>
#include <string.h>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_srf_project.h"
#include "geometry/ag_ssx_fit.h"

#define FIT_TOL_MIN 5e-5
#define FIT_EPS 2.220446049250313e-16

/* A line whose knots could all be allocated, else none. */
static AG_SPLINE* whole_line(double t0, double t1, const double* p, const double* q, int dim)
{
    AG_SPLINE* bs = ag_bs_line_params(t0, t1, p, q, dim);
    if (bs && (!bs->node0->t || !bs->noden->t))
        ag_bs_free((void**)&bs);
    return bs;
}

AG_SPLINE* ag_bs_line_unit(int dim, const double* p, const double* q)
{
    if (dim < 1 || !p || !q)
        return NULL;
    double L = sqrt(ag_v_dist2(p, q, dim));
    return whole_line(0.0, L < 1e-10 + 1e-6 ? 1.0 : L, p, q, dim);
}

/* The (u, v) start on one surface: the cubic between the two ends with
 * their unit tangents (inner points kept in the box) at fraction f. */
static void uv_start(const AG_UV_BOX* box, const double* uv0, const double* d0, const double* uv1, const double* d1,
                     double f, double* uv)
{
    double T0[2] = {d0[0], d0[1]}, T1[2] = {d1[0], d1[1]}, Q1[2], Q2[2];
    /* A vanishing tangent is left zero: the inner point then sits on its end,
     * still a start. In the plane the cubic's scratch is on the stack, and a
     * vanished chord still gives both inner points. */
    (void)ag_v_unit(T0, 2);
    (void)ag_v_unit(T1, 2);
    (void)ag_bez3_inner(2, uv0, T0, uv1, T1, Q1, Q2);
    ag_uv_clamp(box, Q1);
    ag_uv_clamp(box, Q2);
    ag_bez3_eval(2, uv0, Q1, Q2, uv1, f, uv, NULL);
}

int ag_ssx_mid_point(int depth, int max_depth, void* user, int n, const int* dims, const double* tA, const double* SA,
                     const double* DA, const double* tB, const double* SB, const double* DB, const double* t, double* S,
                     double* D)
{
    (void)depth, (void)max_depth, (void)n, (void)dims, (void)tA, (void)tB, (void)t;
    AG_SSX_FIT* fit = user;
    double M[3], chord[3];
    ag_v_lin_comb(0.5, SA, 0.5, SB, M, 3);
    ag_v_sub(SB, SA, chord, 3);
    if (!ag_v_unit(chord, 3))
        return -1;
    static const double fractions[5] = {0.5, 0.375, 0.625, 0.25, 0.75};
    double PA[3], PB[3], out[3], dir[3], uvA[2], uvB[2];
    int found = 0;
    for (int i = 0; i < 5 && !found; ++i) {
        uv_start(&fit->boxA, SA + 3, DA + 3, SB + 3, DB + 3, fractions[i], uvA);
        uv_start(&fit->boxB, SA + 5, DA + 5, SB + 5, DB + 5, fractions[i], uvB);
        /* The corrector fills its boxes with the domains. */
        AG_UV_BOX bA = fit->boxA, bB = fit->boxB;
        found =
            ag_ssx_correct_box(fit->srfA, fit->srfB, &bA, &bB, PA, PB, M, chord, out, dir, fit->ctol2, uvB, uvA) > 0;
    }
    if (!found)
        return -1;
    /* The crossing's direction has no sign of its own: it runs with the
     * piece. */
    if (ag_v_dot(dir, chord, 3) < 0.0)
        ag_v_scale(-1.0, dir, dir, 3);
    ag_v_lin_comb(0.5, PA, 0.5, PB, S, 3);
    ag_v_copy(uvA, S + 3, 2);
    ag_v_copy(uvB, S + 5, 2);
    ag_v_copy(dir, D, 3);
    if (ag_srf_pt_project(S, dir, fit->srfA, -1, S + 3, D + 3) < 0 ||
        ag_srf_pt_project(S, dir, fit->srfB, -1, S + 5, D + 5) < 0)
        return -1;
    return 0;
}

/* Squared distance of the surface's points at two (u, v); -1 when one
 * cannot be evaluated. */
static double srf_gap2(AG_SURFACE* srf, const double* uv1, const double* uv2)
{
    double P[3], Q[3];
    if (ag_eval_srf_pt(uv1[0], uv1[1], srf, P) < 0 || ag_eval_srf_pt(uv2[0], uv2[1], srf, Q) < 0)
        return -1.0;
    return ag_v_dist2(P, Q, 3);
}

int ag_ssx_fit_error(int depth, int max_depth, void* user, int n, const int* dims, const double* S1, const double* S2)
{
    (void)n, (void)dims;
    AG_SSX_FIT* fit = user;
    const int full = depth >= max_depth;
    int code = 0;
    double e3 = ag_v_dist2(S1, S2, 3);
    if (!(e3 <= fit->tol2)) {
        code = 3;
        if (!full)
            return 3;
    }
    double eA = srf_gap2(fit->srfA, S1 + 3, S2 + 3);
    if (eA < 0.0 || eA > fit->tol2) {
        code = 1;
        if (!full)
            return 1;
    }
    double eB = srf_gap2(fit->srfB, S1 + 5, S2 + 5);
    if (eB < 0.0 || eB > fit->tol2) {
        code = 2;
        if (!full)
            return 2;
    }
    if (e3 > fit->errP)
        fit->errP = e3;
    if (eA > fit->errA)
        fit->errA = eA;
    if (eB > fit->errB)
        fit->errB = eB;
    return code;
}

double ag_ssx_fit_tol(double tracker, double F, int result)
{
    double G;
    if (tracker >= 0.0) {
        G = 2.0 * sqrt(tracker);
        G = result ? 10.0 * (F + G) : fmin(G, F);
    } else {
        G = result ? 1000.0 * (F + 1.0) : F;
    }
    if (G <= FIT_EPS)
        return 0.0;
    return G < 1e-6 ? 1.01e-6 : G;
}

/* A fitted spline that is straight within tol becomes the line between its
 * end control points over its own domain (kept when the line cannot be
 * made). */
static void straighten(AG_SPLINE** bs, double tol)
{
    if ((*bs)->degree <= 1 || ag_bs_is_straight(*bs, tol) != 1)
        return;
    AG_SPLINE* line = whole_line(*(*bs)->node0->t, *(*bs)->noden->t, (*bs)->node0->Pw, ag_bs_last_cv(*bs), (*bs)->dim);
    if (line) {
        ag_bs_free((void**)bs);
        *bs = line;
    }
}

static void free_splines(AG_SPLINE** bs)
{
    for (int i = 0; i < 3; ++i)
        if (bs[i])
            ag_bs_free((void**)&bs[i]);
}

int ag_ssx_fit_segment(const double* P0, const double* T0, const double* P1, const double* T1, const double* uvA0,
                       const double* dA0, const double* uvA1, const double* dA1, const double* uvB0, const double* dB0,
                       const double* uvB1, const double* dB1, AG_SURFACE* srfA, AG_SURFACE* srfB, const AG_UV_BOX* boxA,
                       const AG_UV_BOX* boxB, double tol, AG_CURVE** crv, AG_CURVE** crvA, AG_CURVE** crvB,
                       double* tolP, double* tolA, double* tolB)
{
    AG_CURVE** out[3] = {crv, crvA, crvB};
    double* tols[3] = {tolP, tolA, tolB};
    for (int i = 0; i < 3; ++i)
        if (out[i])
            *out[i] = NULL;
    if (!P0 || !T0 || !P1 || !T1 || !uvA0 || !dA0 || !uvA1 || !dA1 || !uvB0 || !dB0 || !uvB1 || !dB1 || !srfA ||
        !srfB || !boxA || !boxB || !crv || !crvA || !crvB || !tolP || !tolA || !tolB)
        return -1;
    const double F = fmax(tol, FIT_TOL_MIN);
    AG_SSX_FIT fit = {*boxA, *boxB, F * F, F * F * 1e-6, -1.0, -1.0, -1.0, srfA, srfB};
    double S[3][7], D[3][7];
    memset(S[1], 0, sizeof S[1]);
    memset(D[1], 0, sizeof D[1]);
    const double* ends[2][6] = {{P0, uvA0, uvB0, T0, dA0, dB0}, {P1, uvA1, uvB1, T1, dA1, dB1}};
    for (int e = 0; e < 2; ++e) {
        double* s = S[e ? 2 : 0];
        double* d = D[e ? 2 : 0];
        ag_v_copy(ends[e][0], s, 3);
        ag_v_copy(ends[e][1], s + 3, 2);
        ag_v_copy(ends[e][2], s + 5, 2);
        ag_v_copy(ends[e][3], d, 3);
        ag_v_copy(ends[e][4], d + 3, 2);
        ag_v_copy(ends[e][5], d + 5, 2);
    }
    const int dims[3] = {3, 2, 2};
    const double t0[3] = {0.0, 0.0, 0.0}, tm[3] = {0.5, 0.5, 0.5}, t1[3] = {1.0, 1.0, 1.0};
    AG_SPLINE* bs[3] = {NULL, NULL, NULL};
    int result;
    if (ag_ssx_mid_point(0, 7, &fit, 3, dims, t0, S[0], D[0], t1, S[2], D[2], tm, S[1], D[1]) < 0) {
        bs[0] = ag_bs_line_unit(3, P0, P1);
        bs[1] = ag_bs_line_unit(2, uvA0, uvA1);
        bs[2] = ag_bs_line_unit(2, uvB0, uvB1);
        fit.errP = fit.errA = fit.errB = 1e200;
        result = 2;
    } else {
        result = ag_fit_adaptive(ag_ssx_fit_error, ag_ssx_mid_point, &fit, 3, dims, NULL, NULL, t0, S[0], D[0], tm,
                                 S[1], D[1], t1, S[2], D[2], 7, -3, bs) != 0;
    }
    if (!bs[0] || !bs[1] || !bs[2]) {
        free_splines(bs);
        return -1;
    }
    const double trackers[3] = {fit.errP, fit.errA, fit.errB};
    for (int i = 0; i < 3; ++i)
        *tols[i] = ag_ssx_fit_tol(trackers[i], F, result);
    if (result == 0) {
        straighten(&bs[0], 0.5 * fmin(*tolP, F));
        straighten(&bs[1], 2e-10);
        straighten(&bs[2], 2e-10);
    }
    for (int i = 0; i < 3; ++i) {
        *out[i] = ag_crv_from_bs(bs[i]);
        if (!*out[i]) {
            for (int k = 0; k < i; ++k) {
                ag_crv_free((void**)out[k]);
                bs[k] = NULL;
            }
            free_splines(bs);
            return -1;
        }
    }
    return result;
}
