/* Point inversion on special surfaces. The quadrics are inverted through
 * the circles of their records: the axial (or meridian) parameter first,
 * then the point carried round the axis onto the recorded circle, where
 * the arc's barycentric coordinates give the rational parameter. */
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_invert.h"
#include "geometry/ag_vec3.h"

#include <float.h>
#include <math.h>

#define EPS DBL_EPSILON
#define SNAP 1e-10
/* Residual of the normal line through a foot point that counts as a
 * true foot. */
#define FOOT_RESIDUAL 9.999999999999999e-6

static void cart(const double* H, double* X)
{
    for (int i = 0; i < 3; ++i)
        X[i] = H[i] / H[3];
}

/* x snapped to a or b within e; 1 when the result lies in [a, b]. */
static int snap_in(double* x, double a, double b, double e)
{
    if (fabs(*x - a) < e)
        *x = a;
    else if (fabs(*x - b) < e)
        *x = b;
    return *x >= a && *x <= b;
}

void ag_param_lerp(double* x, double a, double b)
{
    if (*x != AG_NO_PARAM)
        *x = a + (b - a) * *x;
}

/* ---- Conic spans ---------------------------------------------------------------- */

/* The span's point and first derivative at s in [0, 1]. */
static void conic_eval(const AG_SRF_ARC_SPAN* arc, double s, double* C, double* dC)
{
    double b[3] = {(1 - s) * (1 - s), 2 * s * (1 - s), s * s};
    double db[3] = {-2 * (1 - s), 2 - 4 * s, 2 * s};
    double N[4] = {0, 0, 0, 0}, dN[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k) {
            N[k] += b[i] * arc->Pw[i][k];
            dN[k] += db[i] * arc->Pw[i][k];
        }
    for (int k = 0; k < 3; ++k) {
        C[k] = N[k] / N[3];
        dC[k] = (dN[k] * N[3] - N[k] * dN[3]) / (N[3] * N[3]);
    }
}

/* Where X projects on the end leg from Pe (0) to the middle point P1 (1):
 * 1 when at Pe within 1e-10 of the leg, 2 at P1, 3 for a leg of no
 * length, else 0. */
static int conic_end_param(const double* X, const double* P1, const double* Pe, double* lambda)
{
    double L[3], D[3];
    ag_v3_sub(Pe, P1, L);
    double l2 = ag_v3_dot(L, L);
    if (l2 < 1e-12)
        return 3;
    ag_v3_sub(X, P1, D);
    *lambda = 1.0 - ag_v3_dot(D, L) / l2;
    if (*lambda < SNAP)
        return 1;
    if (*lambda > 1.0 - SNAP)
        return 2;
    return 0;
}

/* Near an end the closed form loses digits to the square roots of small
 * coordinates: a few Gauss-Newton steps on the span itself restore them. */
static double conic_polish(const AG_SRF_ARC_SPAN* arc, const double* X, double s)
{
    for (int k = 0; k < 4; ++k) {
        double C[3], dC[3], R[3];
        conic_eval(arc, s, C, dC);
        double d2 = ag_v3_dot(dC, dC);
        if (!(d2 > 0.0))
            break;
        ag_v3_sub(C, X, R);
        double step = ag_v3_dot(R, dC) / d2;
        s = fmin(1.0, fmax(0.0, s - step));
        if (fabs(step) < EPS)
            break;
    }
    return s;
}

int ag_conic_param_of_pt(const AG_SRF_ARC_SPAN* arc, const double* X, double* t, double tol)
{
    AG_SRF_ARC_SPAN own;
    if (!arc->prepared) {
        own = *arc;
        ag_arc_span_prepare(&own);
        arc = &own;
    }
    const double *P0 = arc->X[0], *P1 = arc->X[1], *P2 = arc->X[2], *E0 = arc->E0, *E2 = arc->E2;
    double D[3];
    double w0 = arc->Pw[0][3], w2 = arc->Pw[2][3];
    double g00 = arc->g00, g02 = arc->g02, g22 = arc->g22, det = arc->det;
    if (det == 0.0)
        return 0;
    ag_v3_sub(X, P1, D);
    double a = ag_v3_dot(D, E0), b = ag_v3_dot(D, E2);
    double tau[3];
    tau[0] = (b * g02 - a * g22) / det;
    tau[2] = (a * g02 - b * g00) / det;
    tau[1] = 1.0 - tau[0] - tau[2];
    for (int i = 0; i < 3; ++i) {
        if (tau[i] < 0.0 && tau[i] > -1e-7)
            tau[i] = 0.0;
        if (tau[i] < 0.0)
            return 0;
    }
    double K = arc->K;
    if (fabs(tau[0] * tau[2] - K * tau[1] * tau[1]) > tol || tau[0] + tau[2] < 10.0 * EPS)
        return 0;
    double rho = tau[2] / (tau[0] + tau[2]), s, lambda = 0.0;
    if (rho < 0.01 && conic_end_param(X, P1, P0, &lambda) == 1)
        s = 0.0;
    else if (rho > 0.99 && conic_end_param(X, P1, P2, &lambda) == 1)
        s = 1.0;
    else {
        double r2 = sqrt(tau[2] * w0), r0 = sqrt(tau[0] * w2);
        if (tau[0] >= 0.5)
            s = tau[2] == 0.0 ? 0.0 : r2 / (r0 + r2);
        else
            s = tau[0] == 0.0 ? 1.0 : 1.0 - r0 / (r2 + r0);
        if (rho < 0.01 || rho > 0.99)
            s = conic_polish(arc, X, s);
    }
    double x = arc->t0 + (arc->t1 - arc->t0) * s;
    snap_in(&x, arc->t0, arc->t1, SNAP);
    *t = x;
    return 1;
}

/* 1 when X, in the plane of the arc's circle, lies outside the angle the
 * arc spans about its centre by more than a hundredth in the cosine, so
 * that the inversion surely refuses it. The apex of a circular arc lies
 * r / cos(half angle) from the centre. */
static int clearly_off_arc(const AG_SRF_ARC_SPAN* arc, const double* X)
{
    double r = arc->radius, lm = arc->apex;
    if (!arc->prepared || !(arc->Pw[1][3] > 0.0) || !(r > 0.0) || !(lm > r))
        return 0;
    double m[3], d[3];
    ag_v3_sub(arc->X[1], arc->centre, m);
    ag_v3_sub(X, arc->centre, d);
    /* dot < k |d| without the square root where k > 0: a point at the
     * margin may go either way, and the inversion refuses it anyway. */
    double dot = ag_v3_dot(d, m), k = r - 0.01 * lm;
    if (!(k > 0.0))
        return dot < k * ag_v3_len(d);
    return dot < 0.0 || dot * dot < k * k * ag_v3_dot(d, d);
}

/* ag_arcs_param_of_pt for a point in the plane of the arcs' circle: the
 * arcs are tried in the same order, those it clearly lies off skipped. */
static int arcs_param_in_plane(const AG_SRF_ARC_SPAN* arcs, int n, const double* P, double* t, double tol)
{
    for (int i = 0; i < n; ++i)
        if (!clearly_off_arc(&arcs[i], P) && ag_conic_param_of_pt(&arcs[i], P, t, tol))
            return 1;
    return 0;
}

int ag_arcs_param_of_pt(const AG_SRF_ARC_SPAN* arcs, int n, const double* P, double* t, double tol)
{
    for (int i = 0; i < n; ++i)
        if (ag_conic_param_of_pt(&arcs[i], P, t, tol))
            return 1;
    return 0;
}

/* ---- Planes --------------------------------------------------------------------- */

static void* special_of(AG_SURFACE* srf, int stype, int* status)
{
    int err = 0;
    void* d = srf && srf->stype == stype ? ag_srf_special_get(srf, &err) : NULL;
    if (status)
        *status = err;
    return d;
}

int ag_plane_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status)
{
    AG_PLANE_DATA* d = special_of(srf, AG_SRF_PLANE, status);
    if (!d || d->det == 0.0)
        return 0;
    double D[3], ur[2], vr[2];
    ag_v3_sub(P, d->origin, D);
    if (fabs(ag_v3_dot(D, d->normal)) > tol)
        return 0;
    double a = ag_v3_dot(D, d->du), b = ag_v3_dot(D, d->dv);
    double s = (b * d->uv - a * d->vv) / d->det, t = (a * d->uv - b * d->uu) / d->det;
    (void)ag_srf_domain(srf, ur, vr); /* the surface in use */
    *u = ur[0] + (ur[1] - ur[0]) * s;
    *v = vr[0] + (vr[1] - vr[0]) * t;
    int in_u = snap_in(u, ur[0], ur[1], SNAP), in_v = snap_in(v, vr[0], vr[1], SNAP);
    return in_u && in_v;
}

/* [X, Y] = X . (Y x N). */
static double bracket(const double* X, const double* Y, const double* N)
{
    double c[3];
    return ag_v3_dot(X, ag_v_cross(Y, N, c));
}

/* One bilinear coordinate from the quadratic al s^2 + be s + ga = 0: the
 * root inside [0, 1] preferred, the other kept in *alt. 0 when none. */
static int bilinear_root(double al, double be, double ga, double* s, double* alt)
{
    *alt = AG_NO_PARAM;
    if (fabs(al) > 10.0 * EPS * fabs(be)) {
        double r[2];
        int n = ag_quadratic_roots(1.0, be / al, ga / al, r);
        if (n == 1) {
            *s = r[0];
        } else if (n == 2) {
            int first = (r[0] >= 0.0 && r[0] <= 1.0) || (!(r[1] >= 0.0 && r[1] < 1.0) && r[0] > 1.0);
            *s = first ? r[0] : r[1];
            *alt = first ? r[1] : r[0];
        } else {
            *s = -be / (2.0 * al);
        }
        return 1;
    }
    if (fabs(ga) * 10.0 * EPS < fabs(be)) {
        *s = -ga / be;
        return 1;
    }
    return 0;
}

int ag_plnquad_param_of_pt(AG_SURFACE* srf, double* P, double* u, double* v, double tol)
{
    *u = *v = AG_NO_PARAM;
    if (!srf || srf->stype != AG_SRF_PLNQUAD || srf->dim != 3 || srf->ratu || srf->ratv)
        return 0;
    AG_SNODE* A = srf->nu == 1 && srf->nv == 1 ? srf->node0 : srf->node;
    if (!A || !A->unext || !A->vnext || !A->unext->vnext)
        return 0;
    AG_SNODE *B = A->unext, *C = B->vnext, *Dn = A->vnext;
    const double *a = A->Pw, *b = B->Pw, *c = C->Pw, *d = Dn->Pw;
    double ur[2], vr[2], M[3], Su[3], Sv[3], N[3];
    (void)ag_srf_domain(srf, ur, vr); /* the surface in use */
    if (ag_srf_eval_normal((ur[0] + ur[1]) / 2, (vr[0] + vr[1]) / 2, srf, M, Su, Sv, N) != 0)
        return 0;
    int code = 0;
    if (ag_v_equal(a, b, 3))
        code = 2;
    else if (ag_v_equal(b, c, 3))
        code = 3;
    if (ag_v_equal(c, d, 3))
        code = 4;
    else if (ag_v_equal(d, a, 3))
        code = 5;
    double W[3];
    ag_v3_sub(P, M, W);
    double e = ag_v3_dot(W, N);
    if (fabs(e) > ag_v3_len(P) * EPS)
        ag_v3_sub_scaled(P, e, N, P);
    double s = 0, t = 0, s2 = AG_NO_PARAM, t2 = AG_NO_PARAM;
    int found, corner = 0;
    const double* at = code == 2 || code == 3 ? b : code == 4 ? c : a;
    if (code && ag_v_equal(P, code == 5 ? a : code == 4 ? d : at, 3)) {
        corner = 1;
        found = 1;
        s = code == 3 ? 1.0 : 0.0;
        t = code == 4 ? 1.0 : 0.0;
    } else {
        double BA[3], CD[3], AP[3], DP[3], DA[3], CB[3], BP[3];
        ag_v3_sub(b, a, BA);
        ag_v3_sub(c, d, CD);
        ag_v3_sub(a, P, AP);
        ag_v3_sub(d, P, DP);
        ag_v3_sub(d, a, DA);
        ag_v3_sub(c, b, CB);
        ag_v3_sub(b, P, BP);
        found =
            bilinear_root(bracket(BA, CD, N), bracket(BA, DP, N) + bracket(AP, CD, N), bracket(AP, DP, N), &s, &s2) &&
            bilinear_root(bracket(DA, CB, N), bracket(DA, BP, N) + bracket(AP, CB, N), bracket(AP, BP, N), &t, &t2);
    }
    if (!found)
        return 0;
    double u0 = *A->u, u1 = *B->u, v0 = *A->v, v1 = *Dn->v;
    *u = s;
    *v = t;
    ag_param_lerp(u, u0, u1);
    ag_param_lerp(&s2, u0, u1);
    ag_param_lerp(v, v0, v1);
    ag_param_lerp(&t2, v0, v1);
    if (s2 != AG_NO_PARAM || t2 != AG_NO_PARAM) {
        double S[3];
        if (ag_srf_eval_pt(*u, *v, srf, S) < 0)
            return -1;
        double best = ag_v3_dist2(S, P);
        if (best > tol * tol) {
            double cand[3][2] = {{s2, *v}, {*u, t2}, {s2, t2}}, bu = *u, bv = *v;
            for (int i = 0; i < 3; ++i) {
                if (cand[i][0] == AG_NO_PARAM || cand[i][1] == AG_NO_PARAM)
                    continue;
                if (ag_srf_eval_pt(cand[i][0], cand[i][1], srf, S) < 0)
                    return -1;
                double d2 = ag_v3_dist2(S, P);
                if (d2 < best) {
                    best = d2;
                    bu = cand[i][0];
                    bv = cand[i][1];
                }
            }
            *u = bu;
            *v = bv;
        }
    }
    if (fabs(e) > tol)
        return 0;
    int in_u = snap_in(u, ur[0], ur[1], SNAP), in_v = snap_in(v, vr[0], vr[1], SNAP);
    if (!in_u || !in_v)
        return 0;
    return corner ? code : 1;
}

/* ---- Cylinders and cones ---------------------------------------------------------- */

/* The parameter at axial height a of [0, height] onto [lo, hi] (reversed
 * when asked), snapped within 1e-10 of the interval's length. */
static int axial_param(double a, double height, double lo, double hi, int reversed, double* x)
{
    *x = reversed ? hi + a * (lo - hi) / height : lo + a * (hi - lo) / height;
    return snap_in(x, lo, hi, SNAP * (hi - lo));
}

int ag_cyl_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status)
{
    AG_CYLINDER_DATA* d = special_of(srf, AG_SRF_CYLINDER, status);
    return d ? ag_cyl_param_of_pt_rec(srf, d, P, u, v, tol) : 0;
}

int ag_cyl_param_of_pt_rec(AG_SURFACE* srf, const AG_CYLINDER_DATA* d, const double* P, double* u, double* v,
                           double tol)
{
    if (!(d->height > 0.0))
        return 0;
    double D[3], Q[3], ur[2], vr[2];
    (void)ag_srf_domain(srf, ur, vr); /* the surface in use */
    ag_v3_sub(P, d->centre0, D);
    double a = ag_v3_dot(D, d->axis);
    int along_u = d->kind == 1;
    if (!axial_param(a, d->height, along_u ? ur[0] : vr[0], along_u ? ur[1] : vr[1], 0, along_u ? u : v))
        return 0;
    ag_v3_sub_scaled(P, a, d->axis, Q);
    return arcs_param_in_plane(d->arcs, d->n_arcs, Q, along_u ? v : u, tol);
}

/* Axial coordinate of the homogeneous control point H. */
static double axial_of(const double* H, int rat, const AG_CONE_DATA* d)
{
    double X[3];
    if (rat == -1)
        cart(H, X);
    else
        ag_v3_copy(H, X);
    return ag_v3_dot_diff(X, d->centre0, d->axis);
}

int ag_cone_axis_reversed(AG_SURFACE* srf, const AG_CONE_DATA* d)
{
    int rat = srf->ratu == -1 || srf->ratv == -1 ? -1 : 0;
    return !(axial_of(srf->noden->Pw, rat, d) > axial_of(srf->node0->Pw, rat, d));
}

int ag_cone_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status)
{
    AG_CONE_DATA* d = special_of(srf, AG_SRF_CONE, status);
    if (!d || d->height == 0.0)
        return 0;
    double D[3], w[3], Q[3], ur[2], vr[2];
    (void)ag_srf_domain(srf, ur, vr); /* the surface in use */
    ag_v3_sub(P, d->centre0, D);
    double a = ag_v3_dot(D, d->axis);
    int along_v = d->kind == 0 || d->kind == 2;
    double lo = along_v ? vr[0] : ur[0], hi = along_v ? vr[1] : ur[1], m = SNAP * (hi - lo);
    if (!axial_param(a, d->height, lo, hi, ag_cone_axis_reversed(srf, d), along_v ? v : u))
        return 0;
    ag_v3_sub_scaled(D, a, d->axis, w);
    double lw = ag_v3_len(w);
    double radius = ((d->height - a) * d->radius0 + a * d->radius1) / d->height;
    if (fabs(lw - radius) > 1e-7)
        return 0;
    double* other = along_v ? u : v;
    if (lw < m) {
        if (d->radius0 >= m)
            return 0;
        *other = along_v ? ur[0] : vr[0];
        return 1;
    }
    const double* base = d->radius1 >= d->radius0 ? d->centre1 : d->centre0;
    ag_v3_add_scaled(base, fmax(d->radius0, d->radius1) / lw, w, Q);
    return ag_arcs_param_of_pt(d->arcs, d->n_arcs, Q, other, tol);
}

/* ---- Spheres, tori and surfaces of revolution ---------------------------------------- */

/* The axial part a of P - centre, its radial part h and their length. */
static double split_axial(const double* P, const double* centre, const double* axis, double* a, double* h)
{
    double D[3];
    ag_v3_sub(P, centre, D);
    *a = ag_v3_dot(D, axis);
    ag_v3_sub_scaled(D, *a, axis, h);
    return ag_v3_len(h);
}

/* The point at distance rho from the axis and height a in the half-plane
 * of ref. */
static void rotate_into(const double* centre, const double* axis, const double* ref, double rho, double a, double* R)
{
    ag_v3_add_scaled(centre, rho, ref, R);
    ag_v_inc_scaled(a, axis, R, 3);
}

/* The meridian's arcs give one parameter, the circle round the axis the
 * other; pole_t (when not AG_NO_PARAM) answers a point on the axis. */
typedef struct ROUND {
    const double *centre, *axis, *ref;
    const AG_SRF_ARC_SPAN* meridian;
    int n_meridian;
    const AG_SRF_ARC_SPAN* circle;
    int n_circle;
    const double* circle_centre;
    double circle_radius;
    double pole_t;
} ROUND;

static int round_params(const ROUND* r, const double* P, double* t_meridian, double* t_circle, double tol)
{
    double a, h[3], R[3], Q[3];
    double rho = split_axial(P, r->centre, r->axis, &a, h);
    rotate_into(r->centre, r->axis, r->ref, rho, a, R);
    if (!ag_arcs_param_of_pt(r->meridian, r->n_meridian, R, t_meridian, tol))
        return 0;
    if (rho < ag_tol.sqrt_eps) {
        if (r->pole_t == AG_NO_PARAM)
            return 0;
        *t_circle = r->pole_t;
        return 1;
    }
    ag_v3_add_scaled(r->circle_centre, r->circle_radius / rho, h, Q);
    return ag_arcs_param_of_pt(r->circle, r->n_circle, Q, t_circle, tol);
}

/* The meridian and round circles of a sphere or torus record: kind 1 has
 * its u rows round the axis (v the meridian's parameter). */
static int round_record(int k1, const AG_SRF_ARC_SPAN* arcs_u, int n_u, const AG_SRF_ARC_SPAN* arcs_v, int n_v,
                        const double* centre_u, const double* centre_v, double radius_u, double radius_v, ROUND* r)
{
    if (n_u < 1 || n_v < 1)
        return 0;
    r->meridian = k1 ? arcs_v : arcs_u;
    r->n_meridian = k1 ? n_v : n_u;
    r->circle = k1 ? arcs_u : arcs_v;
    r->n_circle = k1 ? n_u : n_v;
    r->circle_centre = k1 ? centre_u : centre_v;
    r->circle_radius = k1 ? radius_u : radius_v;
    return 1;
}

static int round_answer(int k1, const ROUND* r, const double* P, double* u, double* v, double tol)
{
    return k1 ? round_params(r, P, v, u, tol) : round_params(r, P, u, v, tol);
}

int ag_sphere_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status)
{
    AG_SPHERE_DATA* d = special_of(srf, AG_SRF_SPHERE, status);
    int k1 = d && d->kind == 1;
    ROUND r;
    if (!d || !round_record(k1, d->arcs_u, d->n_arcs_u, d->arcs_v, d->n_arcs_v, d->centre_u, d->centre_v, d->radius_u,
                            d->radius_v, &r))
        return 0;
    r.centre = d->centre;
    r.axis = d->axis;
    r.ref = d->ref_dir;
    r.pole_t = k1 ? d->arcs_u[0].t0 : d->arcs_v[0].t0;
    return round_answer(k1, &r, P, u, v, tol);
}

int ag_torus_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status)
{
    AG_TORUS_DATA* d = special_of(srf, AG_SRF_TORUS, status);
    int k1 = d && d->kind == 1;
    ROUND r;
    if (!d || !round_record(k1, d->arcs_u, d->n_arcs_u, d->arcs_v, d->n_arcs_v, d->centre_u, d->centre_v, d->radius_u,
                            d->radius_v, &r))
        return 0;
    r.centre = d->centre;
    r.axis = d->axis;
    r.ref = d->major_dir;
    r.pole_t = AG_NO_PARAM; /* a torus has no pole */
    return round_answer(k1, &r, P, u, v, tol);
}

int ag_srf_rev_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, AG_SRF_REV_DATA* d,
                           int* status)
{
    if (status)
        *status = 0;
    if (!srf || !d || srf->stype != AG_SRF_REV)
        return 0;
    if (d->srf != srf) {
        ag_srf_rev_data_release(d);
        int made = ag_srf_rev_data_make(srf, d);
        if (made != 1) {
            if (status)
                *status = made < 0;
            return 0;
        }
    }
    if (d->n_arcs < 1)
        return 0;
    int k1 = d->kind == 1;
    double a, h[3], R[3], Q[3], S[3];
    double rho = split_axial(P, d->centre, d->axis, &a, h);
    rotate_into(d->centre, d->axis, d->ref_dir, rho, a, R);
    AG_SPLINE* profile = k1 ? &d->view_v.bs : &d->view_u.bs;
    double* t_profile = k1 ? v : u;
    double* t_circle = k1 ? u : v;
    if (ag_closest_param(profile, R, t_profile) != 0 || ag_eval_pt(*t_profile, profile, S) != 0 ||
        ag_v3_dist(S, R) > tol)
        return 0;
    if (rho < ag_tol.sqrt_eps) {
        *t_circle = k1 ? d->arcs[0].t0 : d->arcs[0].t1;
        return 1;
    }
    ag_v3_add_scaled(d->centre, d->radius / rho, h, Q);
    return ag_arcs_param_of_pt(d->arcs, d->n_arcs, Q, t_circle, tol);
}

/* ---- Dispatch ------------------------------------------------------------------------ */

/* The closed form's answer, or -1 when the surface needs the search. */
static int closed_form(AG_SURFACE* srf, double* P, double* u, double* v, double tol, int* status)
{
    /* A record refused here sends P to the search, which finds the same (u, v). */
    switch (ag_srf_special(srf)) {
    case AG_SRF_PLANE:
        return ag_plane_param_of_pt(srf, P, u, v, tol, status);
    case AG_SRF_CYLINDER:
        return ag_cyl_param_of_pt(srf, P, u, v, tol, status);
    case AG_SRF_CONE:
        return ag_cone_param_of_pt(srf, P, u, v, tol, status);
    case AG_SRF_SPHERE:
        return ag_sphere_param_of_pt(srf, P, u, v, tol, status);
    case AG_SRF_TORUS:
        return ag_torus_param_of_pt(srf, P, u, v, tol, status);
    case AG_SRF_PLNQUAD:
        return ag_plnquad_param_of_pt(srf, P, u, v, tol);
    case AG_SRF_REV: {
        AG_SPECIAL_DATA data;
        if (ag_srf_special_fill(srf, &data) != 1)
            return -1;
        int r = ag_srf_rev_param_of_pt(srf, P, u, v, tol, &data.data.rev, NULL);
        ag_srf_rev_data_release(&data.data.rev);
        return r ? r : -1;
    }
    default:
        return -1;
    }
}

int ag_srf_param_of_pt_in(AG_SURFACE* srf, double* P, double* u, double* v, double tol, int* status)
{
    if (status)
        *status = 0;
    if (!srf || !P || !u || !v)
        return 0;
    int r = closed_form(srf, P, u, v, tol, status);
    if (r >= 0)
        return r;
    double F[3];
    r = ag_srf_closest_param_in(srf, P, u, v, F, tol);
    if (!r || !ag_v_within(F, P, tol, srf->dim))
        return 0;
    ag_v3_copy(F, P);
    return r;
}

int ag_srf_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status)
{
    if (status)
        *status = 0;
    if (!srf || !P || !u || !v)
        return 0;
    double Pc[3] = {P[0], P[1], P[2]};
    int r = closed_form(srf, Pc, u, v, tol, status);
    if (r >= 0)
        return r;
    double uv[2] = {*u, *v}, S[3];
    if (ag_srf_closest_param_guess(srf, P, 40, uv) < 0)
        return 0;
    double res = ag_srf_pt_normal_offset(P, srf, uv, S, NULL);
    int ok = 0;
    if (res <= FOOT_RESIDUAL) {
        ok = ag_v3_dist(P, S) < tol;
    } else {
        double x = uv[0], y = uv[1], F[3];
        int converged = ag_srf_closest_param_in(srf, P, &x, &y, F, -1e-8);
        if (status)
            *status = converged ? 0 : 1;
        double nuv[2] = {x, y};
        if (converged && ag_srf_pt_normal_offset(P, srf, nuv, S, NULL) <= FOOT_RESIDUAL) {
            uv[0] = x;
            uv[1] = y;
            ok = ag_v3_dist(P, S) < tol;
        }
    }
    *u = uv[0];
    *v = uv[1];
    return ok;
}
