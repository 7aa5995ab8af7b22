/* Points against special surfaces: closed-form foot points with their
 * parameters, the point report with its knot iso-curve test, and the report
 * against one Bezier patch (the signed distances are the surfaces'). */
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_invert.h"
#include "geometry/ag_vec3.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>
#include <string.h>

/* Radial part of W about the unit axis a. */
static void radial(const double* W, const double* a, double* out) { ag_v3_sub_scaled(W, ag_v3_dot(W, a), a, out); }

/* A question that could not be answered (a special record refused for
 * want of memory, an iso-curve test not made): 0, err 1. */
static int no_answer(int* err)
{
    if (err)
        *err = 1;
    return 0;
}

/* ---- Parameters of a point on the surface ------------------------------------- */

/* (u, v) of F by the surface kind's closed-form inversion: 1 when F lies
 * within tol inside the domain, 0 when it does not or the kind has none.
 * data is the surface's record when the caller holds it, else null. */
static int closed_form_params(AG_SURFACE* srf, int kind, const void* data, const double* F, double* u, double* v,
                              double tol)
{
    int status = 0;
    double x = *u, y = *v;
    int r = 0;
    switch (kind) {
    case AG_SRF_CYLINDER:
        r = data ? ag_cyl_param_of_pt_rec(srf, data, F, &x, &y, tol) : ag_cyl_param_of_pt(srf, F, &x, &y, tol, &status);
        break;
    case AG_SRF_CONE:
        r = ag_cone_param_of_pt(srf, F, &x, &y, tol, &status);
        break;
    case AG_SRF_SPHERE:
        r = ag_sphere_param_of_pt(srf, F, &x, &y, tol, &status);
        break;
    case AG_SRF_TORUS:
        r = ag_torus_param_of_pt(srf, F, &x, &y, tol, &status);
        break;
    default:
        return 0;
    }
    /* A record refused (status) leaves F to the caller's search: the same (u, v). */
    if (r <= 0 || status || x == AG_NO_PARAM || y == AG_NO_PARAM)
        return 0;
    *u = x;
    *v = y;
    return 1;
}

/* ag_special_pt_params for a surface of the given special kind. */
static int kind_pt_params(AG_SURFACE* srf, int kind, const void* data, const double* F, double* u, double* v,
                          double tol, int* err)
{
    /* Points handed here already lie on the surface, most of them: the
     * closed forms answer those at a fraction of the search's cost. */
    if (closed_form_params(srf, kind, data, F, u, v, tol))
        return 1;
    double uv[2], S[3];
    int status = 0;
    if (!ag_srf_closest_param(srf, F, uv, &status) || status) {
        if (status && err)
            *err = 1;
        return 0;
    }
    if (ag_srf_eval_pt(uv[0], uv[1], srf, S) < 0)
        return 0;
    *u = uv[0];
    *v = uv[1];
    return ag_v3_dist(F, S) <= tol;
}

int ag_special_pt_params(AG_SURFACE* srf, const double* F, double* u, double* v, double tol, int* err)
{
    /* A kind refused for want of memory takes the search: the same (u, v). */
    return kind_pt_params(srf, ag_srf_special(srf), NULL, F, u, v, tol, err);
}

/* ag_pln_pt_params for a plane whose record d the caller holds. */
static int pln_params_of(AG_SURFACE* srf, const AG_PLANE_DATA* d, const double* F, double* u, double* v, double tol,
                         int* err)
{
    if (!d->is_parallelogram || d->det == 0.0)
        return ag_special_pt_params(srf, F, u, v, tol, err);
    double W[3];
    ag_v3_sub(F, d->origin, W);
    if (fabs(ag_v3_dot(W, d->normal)) > tol)
        return 0;
    double a = ag_v3_dot(W, d->du), b = ag_v3_dot(W, d->dv);
    double det = d->uu * d->vv - d->uv * d->uv;
    double s = (a * d->vv - b * d->uv) / det, t = (b * d->uu - a * d->uv) / det;
    double ur[2], vr[2];
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, ur, vr);
    double x = ur[0] + s * (ur[1] - ur[0]), y = vr[0] + t * (vr[1] - vr[0]);
    double ex = AG_XCS_PARAM_TOL * (ur[1] - ur[0]), ey = AG_XCS_PARAM_TOL * (vr[1] - vr[0]);
    x = fabs(x - ur[0]) < ex ? ur[0] : fabs(x - ur[1]) < ex ? ur[1] : x;
    y = fabs(y - vr[0]) < ey ? vr[0] : fabs(y - vr[1]) < ey ? vr[1] : y;
    *u = x;
    *v = y;
    return x >= ur[0] && x <= ur[1] && y >= vr[0] && y <= vr[1];
}

int ag_pln_pt_params(AG_SURFACE* srf, const double* F, double* u, double* v, double tol, int* err)
{
    int e = 0;
    AG_PLANE_DATA* d = ag_srf_special_kind(srf, &e) == AG_SRF_PLANE ? ag_srf_special_get(srf, &e) : NULL;
    if (e)
        return no_answer(err);
    return d ? pln_params_of(srf, d, F, u, v, tol, err) : 0;
}

/* ---- Closed-form foot points ------------------------------------------------------ */

int ag_cyl_foot(const AG_CYLINDER_DATA* c, const double* P, double tol, double* d, double* F)
{
    double W[3], V[3];
    ag_v3_sub(P, c->centre0, W);
    ag_v3_sub_scaled(W, ag_v3_dot(W, c->axis), c->axis, V);
    double l = ag_v3_len(V);
    *d = l - c->radius;
    if (l == 0.0)
        return -1;
    ag_v3_sub(P, V, F);
    ag_v3_add_scaled(F, c->radius / l, V, F);
    return fabs(*d) > tol ? -1 : 1;
}

/* The foot F of P on the special surface (of special kind `kind`, its
 * record data, else null to look it up) when it is of the kind wanted,
 * with the distance d; 0 when the kind differs or the data are missing,
 * -1 when P is rejected before its parameters are looked for. */
static int foot(AG_SURFACE* srf, int kind, const void* data, int want, const double* P, double tol, double* d,
                double* F, int* err)
{
    if (kind == AG_SRF_PLNQUAD)
        kind = AG_SRF_PLANE;
    if (kind != want)
        return 0;
    int e = 0;
    if (!data && !(data = ag_srf_special_get(srf, &e))) {
        if (e && err)
            *err = e;
        return 0;
    }
    double W[3], V[3];
    switch (kind) {
    case AG_SRF_PLANE: {
        const AG_PLANE_DATA* p = data;
        *d = ag_v3_dot_diff(P, p->origin, p->normal);
        ag_v3_sub_scaled(P, *d, p->normal, F);
        return fabs(*d) > tol ? -1 : 1;
    }
    case AG_SRF_CYLINDER:
        return ag_cyl_foot(data, P, tol, d, F);
    case AG_SRF_CONE: {
        const AG_CONE_DATA* c = data;
        ag_v3_sub(P, c->centre0, W);
        radial(W, c->axis, V);
        if (ag_v_unit(V, 3)) {
            double A1[3], A2[3], L[3], Q[3];
            ag_v3_add_scaled(c->centre0, c->radius0, V, A1);
            ag_v3_add_scaled(c->centre1, c->radius1, V, A2);
            ag_v3_sub(A2, A1, L);
            ag_v3_sub(P, A1, Q);
            ag_v_add_scaled(A1, ag_v3_dot(Q, L) / ag_v3_dot(L, L), L, F, 3);
        } else {
            ag_v3_copy(P, F);
        }
        *d = ag_v3_dist(F, P);
        return *d > tol ? -1 : 1;
    }
    case AG_SRF_SPHERE: {
        const AG_SPHERE_DATA* s = data;
        ag_v3_sub(P, s->centre, V);
        double l = ag_v3_len(V);
        *d = l - s->radius;
        if (l == 0.0)
            return -1;
        ag_v3_add_scaled(s->centre, s->radius / l, V, F);
        return fabs(*d) > tol ? -1 : 1;
    }
    case AG_SRF_TORUS: {
        const AG_TORUS_DATA* t = data;
        ag_v3_sub(P, t->centre, W);
        radial(W, t->axis, V);
        double l = ag_v3_len(V);
        if (l == 0.0)
            return -1;
        double Q[3], D[3];
        ag_v_scale(t->major_radius / l, V, Q, 3);
        ag_v3_sub(W, Q, D);
        double ld = ag_v3_len(D);
        *d = ld - t->minor_radius;
        if (ld == 0.0)
            return -1;
        ag_v_add(t->centre, Q, F, 3);
        ag_v_inc_scaled(t->minor_radius / ld, D, F, 3);
        return fabs(*d) > tol ? -1 : 1;
    }
    default:
        return 0;
    }
}

/* The projection onto a surface of special kind `actual` as one of the
 * kind wanted. */
static int project_as(AG_SURFACE* srf, int actual, const void* data, int kind, const double* P, double* u, double* v,
                      double tol, double* dist, double* F, int* err)
{
    double Fs[3], d = 0.0;
    if (!F)
        F = Fs;
    int r = foot(srf, actual, data, kind, P, tol, &d, F, err);
    if (dist)
        *dist = d;
    if (r <= 0)
        return 0;
    /* A plane's record in hand is the one the lookup would find. */
    if (kind == AG_SRF_PLANE && actual == AG_SRF_PLANE)
        return data ? pln_params_of(srf, data, F, u, v, ag_tol.dist, err)
                    : ag_pln_pt_params(srf, F, u, v, ag_tol.dist, err);
    return kind_pt_params(srf, actual, data, F, u, v, ag_tol.dist, err);
}

static int project(AG_SURFACE* srf, int kind, const double* P, double* u, double* v, double tol, double* dist,
                   double* F, int* err)
{
    int e = 0, actual = ag_srf_special_kind(srf, &e);
    return e ? no_answer(err) : project_as(srf, actual, NULL, kind, P, u, v, tol, dist, F, err);
}

int ag_pln_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                      int* err)
{
    return project(srf, AG_SRF_PLANE, P, u, v, tol, dist, F, err);
}
int ag_cyl_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                      int* err)
{
    return project(srf, AG_SRF_CYLINDER, P, u, v, tol, dist, F, err);
}
int ag_cone_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                       int* err)
{
    return project(srf, AG_SRF_CONE, P, u, v, tol, dist, F, err);
}
int ag_sph_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                      int* err)
{
    return project(srf, AG_SRF_SPHERE, P, u, v, tol, dist, F, err);
}
int ag_tor_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                      int* err)
{
    return project(srf, AG_SRF_TORUS, P, u, v, tol, dist, F, err);
}

/* The projection for the special kind `actual` (its record data, else
 * null to look it up), or -2 for a surface that is not special. */
static int special_project(AG_SURFACE* srf, int actual, const void* data, const double* P, double* u, double* v,
                           double tol, double* dist, double* F, int* err)
{
    int kind = actual == AG_SRF_PLNQUAD ? AG_SRF_PLANE : actual;
    if (kind < AG_SRF_PLANE || kind > AG_SRF_TORUS)
        return -2;
    return project_as(srf, actual, data, kind, P, u, v, tol, dist, F, err);
}

int ag_srf_special_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, int* err)
{
    /* A kind refused for want of memory takes the search: the same foot point. */
    return ag_srf_special_project_of(srf, ag_srf_special(srf), NULL, P, u, v, tol, dist, err);
}

int ag_srf_special_project_of(AG_SURFACE* srf, int kind, const void* data, const double* P, double* u, double* v,
                              double tol, double* dist, int* err)
{
    int r = special_project(srf, kind, data, P, u, v, tol, dist, NULL, err);
    if (r != -2)
        return r;
    double uv[2], S[3];
    int status = 0;
    r = ag_srf_closest_param(srf, P, uv, &status);
    if (!r || ag_srf_eval_pt(uv[0], uv[1], srf, S) < 0)
        return 0;
    *u = uv[0];
    *v = uv[1];
    double d = ag_v3_dist(P, S);
    if (dist)
        *dist = d;
    return d > tol ? 0 : r;
}

/* ---- Reports ------------------------------------------------------------------------ */

/* The first distinct knot (dir 0 u, 1 v) whose iso-curve P lies near: 1,
 * 0 none, -1 when an iso-curve cannot be made or P told near it or not. */
static int on_iso(AG_SURFACE* srf, int dir, const double* P, double tol, double* knot, AG_PONCRV* near)
{
    AG_SNODE* n = srf->node0;
    double last = 0.0;
    for (int first = 1; n; first = 0) {
        double x = dir == 0 ? *n->u : *n->v;
        if (first || x != last) {
            AG_SPLINE* iso = ag_srf_iso_bs(dir, x, srf, NULL);
            if (!iso)
                return -1;
            iso->ctype = iso->degree == 1 ? AG_LINE : AG_CIRCLE;
            int hit = ag_bs_pt_near(P, iso, tol, near);
            ag_bs_release(&iso);
            if (hit < 0)
                return -1;
            if (hit) {
                *knot = x;
                return 1;
            }
        }
        last = x;
        if (n == srf->noden || (dir == 0 ? *n->u == *srf->noden->u : *n->v == *srf->noden->v))
            break;
        n = dir == 0 ? n->unext : n->vnext;
    }
    return 0;
}

int ag_srf_pt_on_iso_knots(AG_SURFACE* srf, const double* P, AG_SRF_PT_REPORT* report, double tol)
{
    int u = on_iso(srf, 0, P, tol, &report->u_iso, &report->u_iso_near);
    int v = u < 0 ? -1 : on_iso(srf, 1, P, tol, &report->v_iso, &report->v_iso_near);
    report->on_u_iso = u > 0;
    report->on_v_iso = v > 0;
    return u < 0 || v < 0 ? -1 : u || v;
}

int ag_srf_pt_report(const double* P, AG_SURFACE* srf, double tol, double* uv, AG_SRF_PT_REPORT* report, int* err)
{
    report->on_u_iso = report->on_v_iso = report->on_srf = 0;
    report->u_iso = report->v_iso = 0.0;
    double u = 0.0, v = 0.0, d = 0.0, F[3];
    /* The search alone would skip the knot iso-curves of a point on the
     * surface: a kind refused for want of memory is an error. */
    int e = 0, kind = ag_srf_special_kind(srf, &e);
    if (e)
        return no_answer(err);
    int r = special_project(srf, kind, NULL, P, &u, &v, tol, &d, F, err);
    if (r != -2) {
        report->dist = d;
        if (fabs(d) <= tol) {
            ag_v3_copy(F, report->S);
            report->uv[0] = u;
            report->uv[1] = v;
        }
        report->on_srf = r != 0;
        int iso = ag_srf_pt_on_iso_knots(srf, P, report, tol);
        if (iso < 0)
            return no_answer(err);
        return report->on_srf || iso;
    }
    int status = 0;
    double found[2] = {uv ? uv[0] : 0.0, uv ? uv[1] : 0.0};
    r = ag_srf_closest_param(srf, P, found, &status);
    if (uv)
        uv[0] = found[0], uv[1] = found[1];
    report->uv[0] = found[0];
    report->uv[1] = found[1];
    if (ag_srf_eval_pt(found[0], found[1], srf, report->S) < 0)
        return no_answer(err);
    report->dist = ag_v3_dist(P, report->S);
    if (r && report->dist <= tol) {
        report->on_srf = 1;
        return 1;
    }
    int iso = ag_srf_pt_on_iso_knots(srf, P, report, tol);
    return iso < 0 ? no_answer(err) : iso;
}

int ag_srf_patch_pt_report(const double* P, AG_SRF_FORMS* forms, double tol, AG_SRF_PT_REPORT* report, int* err)
{
    memset(report, 0, sizeof *report);
    AG_SURFACE* patch = ag_srf_forms_nonhom(forms);
    if (!patch) {
        if (err)
            *err = 1;
        return 0;
    }
    int status = 0;
    if (!ag_srf_closest_param(patch, P, report->uv, &status))
        return 0;
    if (ag_srf_eval_pt(report->uv[0], report->uv[1], patch, report->S) < 0)
        return 0;
    report->dist = ag_v3_dist(P, report->S);
    report->on_srf = report->dist <= tol;
    return report->on_srf;
}
