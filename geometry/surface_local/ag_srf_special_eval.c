/* Points and first derivatives of special surfaces from their records.
 * A cylinder is its recorded base circle moved along the axis: the
 * circle's rational quadratic arc and one straight step give the point
 * and both derivatives without the tensor-product evaluator's basis
 * tables, agreeing with it to rounding. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_invert.h"

/* The arc's point C and its derivative dC in the arc's own parameter
 * t of [t0, t1]. */
static void arc_eval_d1(const AG_SRF_ARC_SPAN* arc, double t, double* C, double* dC)
{
    double h = arc->t1 - arc->t0, s = (t - arc->t0) / h, r = 1.0 - s;
    double b0 = r * r, b1 = 2.0 * s * r, b2 = s * s;
    double d0 = -2.0 * r, d1 = 2.0 - 4.0 * s, d2 = 2.0 * s;
    const double *P0 = arc->Pw[0], *P1 = arc->Pw[1], *P2 = arc->Pw[2];
    double N[4], dN[4];
    for (int k = 0; k < 4; ++k) {
        N[k] = b0 * P0[k] + b1 * P1[k] + b2 * P2[k];
        dN[k] = d0 * P0[k] + d1 * P1[k] + d2 * P2[k];
    }
    double iw = 1.0 / N[3], q = iw / h;
    for (int k = 0; k < 3; ++k) {
        C[k] = N[k] * iw;
        dC[k] = (dN[k] - C[k] * dN[3]) * q;
    }
}

/* The arc of the n whose parameter range holds t (the first of two that
 * share an end at t), or null when t lies outside them all. */
static const AG_SRF_ARC_SPAN* arc_at(const AG_SRF_ARC_SPAN* arcs, int n, double t)
{
    for (int i = 0; i < n; ++i)
        if (t >= arcs[i].t0 && t <= arcs[i].t1)
            return arcs[i].t1 > arcs[i].t0 ? &arcs[i] : NULL;
    return NULL;
}

static int cyl_eval_d1(AG_SURFACE* srf, const AG_CYLINDER_DATA* d, double u, double v, double* S, double* Su,
                       double* Sv)
{
    /* kind 1: the axis runs in u; one straight span along it. */
    int along_u = d->kind == 1;
    if ((along_u ? srf->mu != 1 || srf->nu != 1 : srf->mv != 1 || srf->nv != 1) || !(d->height > 0.0))
        return 0;
    double ur[2], vr[2];
    if (ag_srf_domain(srf, ur, vr) != 0)
        return 0;
    const double* ax_range = along_u ? ur : vr;
    double a = along_u ? u : v, w = along_u ? v : u, len = ax_range[1] - ax_range[0];
    const AG_SRF_ARC_SPAN* arc = len > 0.0 ? arc_at(d->arcs, d->n_arcs, w) : NULL;
    if (!arc)
        return 0;
    double C[3], dC[3], step = d->height / len, h = (a - ax_range[0]) * step;
    arc_eval_d1(arc, w, C, dC);
    double* Sa = along_u ? Su : Sv;
    double* Sw = along_u ? Sv : Su;
    for (int k = 0; k < 3; ++k) {
        S[k] = C[k] + h * d->axis[k];
        Sa[k] = step * d->axis[k];
        Sw[k] = dC[k];
    }
    return 1;
}

int ag_srf_special_eval_d1(AG_SURFACE* srf, double u, double v, double* S, double* Su, double* Sv)
{
    if (!srf || srf->dim != 3 || srf->stype != AG_SRF_CYLINDER || ag_srf_has_tag38(srf))
        return 0;
    int err = 0;
    const AG_CYLINDER_DATA* d = ag_srf_special_get(srf, &err);
    return d && !err && cyl_eval_d1(srf, d, u, v, S, Su, Sv);
}
