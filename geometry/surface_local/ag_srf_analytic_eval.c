/* Points and first derivatives of special surfaces from their records.
 * A cylinder is its recorded base circle moved along the axis, a cone its
 * end circle scaled along it, a parallelogram plane its corner and edges:
 * the circle's rational quadratic arc and one straight step give the point
 * and both derivatives without the tensor-product evaluator's basis
 * tables, agreeing with it to rounding. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_invert.h"
#include "geometry/ag_vec3.h"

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

/* A cone is its recorded (larger) end circle scaled towards the axis in
 * step with the radius along it. */
static int cone_eval_d1(AG_SURFACE* srf, const AG_CONE_DATA* d, double u, double v, double* S, double* Su, double* Sv)
{
    /* kind 0 or 2: the axis runs in v; one straight span along it. */
    int along_v = d->kind == 0 || d->kind == 2;
    if ((along_v ? srf->mv != 1 || srf->nv != 1 : srf->mu != 1 || srf->nu != 1) || !(d->height > 0.0) ||
        !(d->radius1 > 0.0))
        return 0;
    double ur[2], vr[2];
    if (ag_srf_domain(srf, ur, vr) != 0)
        return 0;
    const double* ax_range = along_v ? vr : ur;
    double x = along_v ? v : u, w = along_v ? u : v, len = ax_range[1] - ax_range[0];
    const AG_SRF_ARC_SPAN* arc = len > 0.0 ? arc_at(d->arcs, d->n_arcs, w) : NULL;
    if (!arc)
        return 0;
    int reversed = ag_cone_axis_reversed(srf, d);
    double step = (reversed ? -d->height : d->height) / len;
    double a = reversed ? (ax_range[1] - x) * (d->height / len) : (x - ax_range[0]) * (d->height / len);
    double h = d->height, r = ((h - a) * d->radius0 + a * d->radius1) / h;
    double f = r / d->radius1, df = (d->radius1 - d->radius0) / (h * d->radius1);
    double A[3], dA[3];
    arc_eval_d1(arc, w, A, dA);
    double* Sa = along_v ? Sv : Su;
    double* Sw = along_v ? Su : Sv;
    for (int k = 0; k < 3; ++k) {
        double R = A[k] - d->centre1[k];
        S[k] = d->centre0[k] + a * d->axis[k] + f * R;
        Sa[k] = step * (d->axis[k] + df * R);
        Sw[k] = f * dA[k];
    }
    return 1;
}

/* A parallelogram plane is its corner and two edges. */
static int plane_eval_d1(AG_SURFACE* srf, const AG_PLANE_DATA* d, double u, double v, double* S, double* Su, double* Sv)
{
    double ur[2], vr[2];
    if (!d->is_parallelogram || ag_srf_domain(srf, ur, vr) != 0 || !(ur[1] > ur[0]) || !(vr[1] > vr[0]))
        return 0;
    double lu = ur[1] - ur[0], lv = vr[1] - vr[0], s = (u - ur[0]) / lu, t = (v - vr[0]) / lv;
    for (int k = 0; k < 3; ++k) {
        S[k] = d->origin[k] + s * d->du[k] + t * d->dv[k];
        Su[k] = d->du[k] / lu;
        Sv[k] = d->dv[k] / lv;
    }
    return 1;
}

/* The circles about the axis and the meridian of a sphere or torus, as
 * its record holds them. */
typedef struct REVOLVED {
    const double *centre, *axis;
    const AG_SRF_ARC_SPAN *circle, *meridian;
    int n_circle, n_meridian;
    const double* circle_centre;
    double circle_radius;
} REVOLVED;

/* A sphere or torus is its meridian turned about the axis: the meridian
 * (the boundary where the circles start) gives the height and radius at
 * the one parameter, the recorded circle the direction at the other. */
static int revolved_eval_d1(AG_SURFACE* srf, const REVOLVED* r, int circles_in_u, double u, double v, double* S,
                            double* Su, double* Sv)
{
    double ur[2], vr[2];
    if (!(r->circle_radius > 0.0) || ag_srf_domain(srf, ur, vr) != 0)
        return 0;
    double w = circles_in_u ? u : v, m = circles_in_u ? v : u, w0 = circles_in_u ? ur[0] : vr[0];
    const AG_SRF_ARC_SPAN *arc = arc_at(r->circle, r->n_circle, w), *arc0 = arc_at(r->circle, r->n_circle, w0),
                          *mer = arc_at(r->meridian, r->n_meridian, m);
    if (!arc || !arc0 || !mer)
        return 0;
    double A[3], dA[3], A0[3], dA0[3], M[3], dM[3], E[3], dE[3], e0[3], X[3];
    arc_eval_d1(arc, w, A, dA);
    arc_eval_d1(arc0, w0, A0, dA0);
    arc_eval_d1(mer, m, M, dM);
    double ir = 1.0 / r->circle_radius;
    for (int k = 0; k < 3; ++k) {
        E[k] = (A[k] - r->circle_centre[k]) * ir;
        dE[k] = dA[k] * ir;
        e0[k] = (A0[k] - r->circle_centre[k]) * ir;
        X[k] = M[k] - r->centre[k];
    }
    double h = ag_v3_dot(X, r->axis), rho = ag_v3_dot(X, e0), dh = ag_v3_dot(dM, r->axis), drho = ag_v3_dot(dM, e0);
    double* Sw = circles_in_u ? Su : Sv;
    double* Sm = circles_in_u ? Sv : Su;
    for (int k = 0; k < 3; ++k) {
        S[k] = r->centre[k] + h * r->axis[k] + rho * E[k];
        Sw[k] = rho * dE[k];
        Sm[k] = dh * r->axis[k] + drho * E[k];
    }
    return 1;
}

/* A sphere's or torus's record (the same fields) as its turned meridian:
 * the meridian's arcs along the direction the kind names. */
#define REVOLVED_OF(d, in_u)                                                                            \
    {                                                                                                   \
        (d)->centre, (d)->axis, (in_u) ? (d)->arcs_u : (d)->arcs_v, (in_u) ? (d)->arcs_v : (d)->arcs_u, \
            (in_u) ? (d)->n_arcs_u : (d)->n_arcs_v, (in_u) ? (d)->n_arcs_v : (d)->n_arcs_u,             \
            (in_u) ? (d)->centre_u : (d)->centre_v, (in_u) ? (d)->radius_u : (d)->radius_v              \
    }

static int sphere_eval_d1(AG_SURFACE* srf, const AG_SPHERE_DATA* d, double u, double v, double* S, double* Su,
                          double* Sv)
{
    if (d->kind != 1 && d->kind != 2)
        return 0;
    int in_u = d->kind == 1;
    REVOLVED r = REVOLVED_OF(d, in_u);
    return revolved_eval_d1(srf, &r, in_u, u, v, S, Su, Sv);
}

static int torus_eval_d1(AG_SURFACE* srf, const AG_TORUS_DATA* d, double u, double v, double* S, double* Su, double* Sv)
{
    if (d->kind != 1 && d->kind != 2)
        return 0;
    int in_u = d->kind == 1;
    REVOLVED r = REVOLVED_OF(d, in_u);
    return revolved_eval_d1(srf, &r, in_u, u, v, S, Su, Sv);
}

/* The kinds whose record gives points and partials. */
static int evaluated_kind(int kind)
{
    return kind == AG_SRF_PLANE || kind == AG_SRF_CYLINDER || kind == AG_SRF_CONE || kind == AG_SRF_SPHERE ||
           kind == AG_SRF_TORUS;
}

int ag_srf_special_eval_d1(AG_SURFACE* srf, double u, double v, double* S, double* Su, double* Sv)
{
    if (!srf || srf->dim != 3 || ag_srf_has_tag38(srf) || !evaluated_kind(srf->stype))
        return 0;
    /* A record refused for want of memory leaves the net to evaluate: the same point. */
    const void* d = ag_srf_special_get(srf, NULL);
    if (!d)
        return 0;
    return ag_srf_special_eval_d1_of(srf, srf->stype, d, u, v, S, Su, Sv);
}

int ag_srf_special_eval_d1_of(AG_SURFACE* srf, int kind, const void* d, double u, double v, double* S, double* Su,
                              double* Sv)
{
    if (!srf || !d || srf->dim != 3 || !evaluated_kind(kind))
        return 0;
    switch (kind) {
    case AG_SRF_PLANE:
        return plane_eval_d1(srf, d, u, v, S, Su, Sv);
    case AG_SRF_CYLINDER:
        return cyl_eval_d1(srf, d, u, v, S, Su, Sv);
    case AG_SRF_CONE:
        return cone_eval_d1(srf, d, u, v, S, Su, Sv);
    case AG_SRF_SPHERE:
        return sphere_eval_d1(srf, d, u, v, S, Su, Sv);
    default:
        return torus_eval_d1(srf, d, u, v, S, Su, Sv);
    }
}
