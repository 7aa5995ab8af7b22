/* The (u, v) image of a straight 3D segment on a bilinear plane patch. A
 * plane through the segment cuts the patch in the hyperbola
 * c u'v' + e_u u' + e_v v' = m of the normalised parameters, whose arc
 * between the two ends is a rational quadratic: its middle control point is
 * where the tangents at the ends meet. */
#include <math.h>

#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xff.h"

#define SQRT_EPS 1.4901161193847656e-08

/* The arc expressed as x2 = f(x1) over the first coordinate x1 (the
 * u-form takes x1 = u', the v-form x1 = v'): f = (m - e1 x1) / (e2 + c x1). */
typedef struct {
    double e1, e2, c, m;
    double a0, a1; /* x1 at the two ends */
} bilin_form;

static double denom(const bilin_form* f, double x) { return f->e2 + f->c * x; }

/* Usable when the denominator keeps one strict sign over the arc; the
 * margin is its smallest magnitude at the ends and the middle. */
static int form_usable(const bilin_form* f, double* margin)
{
    const double d[3] = {denom(f, f->a0), denom(f, (f->a0 + f->a1) / 2), denom(f, f->a1)};
    const double s = d[0] < 0 ? -1.0 : 1.0;
    *margin = fmin(s * d[0], fmin(s * d[1], s * d[2]));
    return *margin > 0.0;
}

/* The arc's middle control point (x1, x2) and its normalised weight. */
static void form_arc(const bilin_form* f, double* mid, double* w)
{
    const double h = (f->a0 + f->a1) / 2, D = denom(f, h);
    mid[0] = (f->e2 * h + f->c * f->a0 * f->a1) / D;
    mid[1] = (f->m - f->e1 * h) / D;
    /* Weights D(a0), D(mid), D(a1) up to a common factor, normalised to
     * end weights 1 (the same conic). */
    *w = fabs(D) / sqrt(denom(f, f->a0) * denom(f, f->a1));
}

/* The point of the conic (1, w, 1) at s in [0, 1]. */
static void conic_pt(const double* P0, const double* P1, const double* P2, double w, double s, double* out)
{
    const double b0 = (1 - s) * (1 - s), b1 = 2 * w * s * (1 - s), b2 = s * s, d = b0 + b1 + b2;
    for (int i = 0; i < 2; ++i)
        out[i] = (b0 * P0[i] + b1 * P1[i] + b2 * P2[i]) / d;
}

AG_CURVE* ag_bilin_line_pcurve(AG_SURFACE* srf, const double* start, const double* end, double t0, double t1,
                               const double* uv0, const double* uv1)
{
    if (!srf || !(t1 > t0))
        return NULL;
    const AG_SNODE* n0 = srf->node0;
    const double *P00 = n0->Pw, *P10 = n0->unext->Pw, *P01 = n0->vnext->Pw, *P11 = n0->unext->vnext->Pw;
    const double ua = *srf->node0->u, va = *srf->node0->v, ub = *srf->noden->u, vb = *srf->noden->v;
    double Eu[3], Ev[3], C[3], L[3], M[3], N[3], P[3], n[3];
    ag_v_sub(P10, P00, Eu, 3);
    ag_v_sub(P01, P00, Ev, 3);
    for (int i = 0; i < 3; ++i)
        C[i] = P11[i] - P01[i] - P10[i] + P00[i];
    ag_v_sub(start, end, L, 3);
    ag_v_sub(start, P00, M, 3);
    if (ag_srf_pt_normal((ua + ub) / 2, (va + vb) / 2, srf, P, N) != 0)
        return NULL;
    ag_v_cross(N, L, n);
    const double eu = ag_v_dot(Eu, n, 3), ev = ag_v_dot(Ev, n, 3), c = ag_v_dot(C, n, 3), m = ag_v_dot(M, n, 3);
    const double U0 = (uv0[0] - ua) / (ub - ua), U1 = (uv1[0] - ua) / (ub - ua);
    const double V0 = (uv0[1] - va) / (vb - va), V1 = (uv1[1] - va) / (vb - va);
    const bilin_form uf = {eu, ev, c, m, U0, U1}, vf = {ev, eu, c, m, V0, V1};
    double mu, mv;
    const int u_ok = form_usable(&uf, &mu), v_ok = form_usable(&vf, &mv);
    if (!u_ok && !v_ok) {
        /* The hyperbola has split into two straight lines. */
        if (fabs(c * m + eu * ev) < SQRT_EPS && fabs(c) > 1e-6)
            return ag_crv_line_params(t0, t1, uv0, uv1, 2);
        return NULL;
    }
    const int use_u = u_ok && (!v_ok || mv <= mu);
    double mid[2], w, Pm[2];
    form_arc(use_u ? &uf : &vf, mid, &w);
    const double nu = use_u ? mid[0] : mid[1], nv = use_u ? mid[1] : mid[0];
    Pm[0] = ua + nu * (ub - ua);
    Pm[1] = va + nv * (vb - va);
    /* Where the segment's middle lies on the arc, in the form's coordinate. */
    double X[3], uvm[2], S[3];
    int status = 0;
    ag_v_mid(start, end, X, 3);
    if (!ag_srf_closest_param(srf, X, uvm, &status) || status != 0 || ag_eval_srf_pt(uvm[0], uvm[1], srf, S) != 0 ||
        ag_v_dist(S, X, 3) > ag_tol.dist)
        return NULL;
    const int k = use_u ? 0 : 1;
    const double r = (uvm[k] - uv0[k]) / (uv1[k] - uv0[k]);
    /* The conic's parameter of that coordinate, by bisection (the
     * coordinate runs monotonically along a usable form's arc). */
    double lo = 0.0, hi = 1.0, Q[2];
    for (int it = 0; it < 80; ++it) {
        const double s = (lo + hi) / 2;
        conic_pt(uv0, Pm, uv1, w, s, Q);
        if ((Q[k] - uv0[k]) / (uv1[k] - uv0[k]) < r)
            lo = s;
        else
            hi = s;
    }
    AG_SPLINE* bs = ag_bs_conic(uv0, Pm, uv1, w, &t0, &t1, 2, -1);
    if (!bs)
        return NULL;
    const double s = (lo + hi) / 2;
    /* A curve whose parameter does not follow the line's is no answer. */
    if (s > 0.0 && s < 1.0 && !ag_bs_move_param(bs, t0 + s * (t1 - t0), (t0 + t1) / 2)) {
        ag_bs_free((void**)&bs);
        return NULL;
    }
    return ag_crv_from_bs(bs);
}
