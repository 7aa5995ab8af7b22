/* The fitters' reversed-direction flag and the callbacks they evaluate:
 * the distance of a callback curve's point from a plane, and the image of
 * a parameter-space curve on a surface. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_deriv_series.h"
#include "geometry/ag_fit_samples.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_snode_deriv.h"

/* Set while a fit on this thread runs in the direction of falling
 * parameters: its callback's tangents are then negated. Each fit sets it on
 * entry and restores the value it found on every way out; the callbacks
 * ask for it through ag_fit_reversed and get no handle to the fit, so the
 * flag belongs to the thread that runs the fit. */
static _Thread_local int fit_reversed;

void ag_fit_set_reversed(int reversed) { fit_reversed = reversed; }
int ag_fit_reversed(void) { return fit_reversed; }

double ag_param_crv_plane_dist(double t, void* rec)
{
    AG_PLANE_DIST* x = rec;
    double P[AG_MAX_DIM];
    if (x->fn(t, x->data, P, NULL) != 0) {
        /* The root search cannot be told: it goes on with the plane
         * itself, and the record keeps the failure for its caller. */
        x->failed = 1;
        return 0.0;
    }
    return ag_v_dot_diff(P, x->q, x->d, x->dim);
}

void ag_srf_uv_clamp_open(double* v, const AG_SURFACE* srf, double* u)
{
    double U[2], V[2];
    if (ag_srf_domain(srf, U, V) != 0)
        return; /* no domain to clamp into: the evaluation will say so */
    if (!srf->formu)
        *u = ag_clamp(*u, U[0], U[1]);
    if (!srf->formv)
        *v = ag_clamp(*v, V[0], V[1]);
}

/* The curve's (u, v) at t (clamped into the open directions) and, with
 * d, its derivative; -1 when the curve cannot be evaluated there. */
static int curve_uv(const AG_UV_CRV_SRF* x, double t, double* uv, double* d)
{
    if ((d ? ag_eval_d1(t, x->crv, uv, d) : ag_eval_pt(t, x->crv, uv)) < 0)
        return -1;
    ag_srf_uv_clamp_open(&uv[1], x->srf, &uv[0]);
    return 0;
}

/* T = Su u' + Sv v', made unit unless it is at most 1e-6 long. */
static void chain_tangent(const double* d, const double* Su, const double* Sv, double* T)
{
    ag_v_lin_comb(d[0], Su, d[1], Sv, T, 3);
    double len = ag_v_len(T, 3);
    if (len > 1e-6)
        ag_v_scale(1.0 / len, T, T, 3);
}

int ag_uv_crv_srf_eval(double t, void* rec, double* P, double* T)
{
    AG_UV_CRV_SRF* x = rec;
    double uv[2], d[2], Su[3], Sv[3];
    if (curve_uv(x, t, uv, T ? d : NULL) < 0 || ag_srf_eval_d1(uv[0], uv[1], x->srf, P, Su, Sv) < 0)
        return -1;
    if (T)
        chain_tangent(d, Su, Sv, T);
    return 0;
}

int ag_uv_crv_offset_eval(double t, void* rec, double* P, double* T)
{
    AG_UV_CRV_OFFSET* x = rec;
    double uv[2], d[2], N[3];
    if (curve_uv(&x->on, t, uv, T ? d : NULL) < 0 || ag_srf_pt_normal(uv[0], uv[1], x->on.srf, P, N) < 0)
        return -1;
    ag_v_inc_scaled(x->offset, N, P, 3);
    if (T) {
        /* The offset surface's first partials from the surface's to
         * second order. */
        AG_SNODE_DERIV2 S;
        AG_SNODE_DERIV1 W;
        AG_SNODE* sg = ag_snode_deriv2_init(&S);
        AG_SNODE* wg = ag_snode_deriv1_init(&W);
        int err = 0;
        if (ag_srf_eval_derivs(uv[0], uv[1], 2, 2, x->on.srf, sg) < 0)
            return -1;
        /* A normal that vanishes is reported there; a missing grid entry
         * (err 1) is not. */
        if (ag_srf_offset_derivs(sg, x->offset, 0, wg, 1, 1, &err) != 0)
            return err == 1 ? -1 : AG_PT_TAN_HEARD;
        chain_tangent(d, wg->unext->Pw, wg->vnext->Pw, T);
    }
    return 0;
}
