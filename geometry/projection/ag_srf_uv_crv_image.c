/* The 3D image of a (u, v) curve on a surface as a spline: samples of
 * S(c(t)) with their tangents, taken from the side the curve moves into so
 * that one-sided derivatives at knot lines and poles are the right ones,
 * fitted by the adaptive cubic fitter, then cleaned of removable knots and
 * made a line when it is one. */
#include <math.h>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"

typedef struct {
    AG_SURFACE* srf;
    void* crv;
    double tol2;
} image_fit;

/* The quadrant the (u, v) direction points into. */
static int quadrant_of(double du, double dv)
{
    if (du >= 0.0)
        return dv >= 0.0 ? 1 : 4;
    return dv >= 0.0 ? 2 : 3;
}

/* Image point and tangent (not yet unit) at t, the curve taken from the
 * right (side >= 0) or the left. */
static int image_at(const image_fit* f, double t, int side, double* S, double* D)
{
    double w[2], dw[2];
    if ((side >= 0 ? ag_eval_d1(t, f->crv, w, dw) : ag_eval_d1_left(t, f->crv, w, dw)) < 0)
        return -1;
    double Su[3], Sv[3];
    double* out[3] = {S, Su, Sv};
    if (ag_eval_srf(w[0], w[1], f->srf, quadrant_of(dw[0], dw[1]), 1, out) < 0)
        return -1;
    ag_v_lin_comb(dw[0], Su, dw[1], Sv, D, 3);
    return 0;
}

int ag_uv_image_pt(int depth, int max_depth, void* user, int n, const int* dims, const double* tA, const double* SA,
                   const double* DA, const double* tB, const double* SB, const double* DB, const double* t, double* S,
                   double* D)
{
    (void)depth, (void)max_depth, (void)n, (void)dims, (void)tA, (void)SA, (void)DA, (void)tB, (void)SB, (void)DB;
    if (image_at(user, t[0], 1, S, D) < 0 || !ag_v_unit(D, 3))
        return -1;
    return 0;
}

int ag_pts_far(int depth, int max_depth, void* user, int n, const int* dims, const double* p, const double* q)
{
    (void)depth, (void)max_depth, (void)n, (void)dims;
    const image_fit* f = user;
    return ag_v_dist2(p, q, 3) > f->tol2;
}

int ag_srf_uv_crv_image(void* c, AG_SURFACE* srf, double a, const double* P0, const double* T0, double b,
                        const double* P1, const double* T1, double tol, int depth, AG_SPLINE** out)
{
    if (out)
        *out = NULL;
    double dom[2];
    if (!c || !srf || !out || ag_domain(c, dom) < 0 || a < dom[0] || b > dom[1] || a >= b)
        return -1;
    image_fit f = {srf, c, tol * tol};
    double t[3] = {a, 0.5 * (a + b), b}, S[3][3], D[3][3];
    for (int i = 0; i < 3; ++i) {
        if (image_at(&f, t[i], i == 2 ? -1 : 1, S[i], D[i]) < 0)
            return -1;
        const double* P = i == 0 ? P0 : i == 2 ? P1 : NULL;
        const double* T = i == 0 ? T0 : i == 2 ? T1 : NULL;
        if (P)
            ag_v_copy(P, S[i], 3);
        if (T)
            ag_v_copy(T, D[i], 3);
        if (!ag_v_unit(D[i], 3))
            return -1;
    }
    const int dims[1] = {3};
    int r = ag_fit_adaptive(ag_pts_far, ag_uv_image_pt, &f, 1, dims, NULL, NULL, &t[0], S[0], D[0], &t[1], S[1], D[1],
                            &t[2], S[2], D[2], depth, 0, out);
    if (r != 0)
        return r;
    AG_SPLINE* bs = *out;
    if (!bs)
        return 0;
    /* A simplification only: a refusal (reported) leaves the image whole. */
    (void)ag_bs_remove_knots(bs, tol);
    if (bs->degree > 1 && ag_bs_is_straight(bs, tol) == 1) {
        double t0 = *bs->node0->t, t1 = *bs->noden->t;
        AG_SPLINE* line = ag_bs_line_params(t0, t1, bs->node0->Pw, ag_bs_last_cv(bs), 3);
        if (line) {
            ag_bs_free((void**)out);
            *out = line;
        }
    }
    return 0;
}
