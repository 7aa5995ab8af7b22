/* Surfaces of revolution: a profile spline (u) swept along a 2D path
 * spline (v) on the unit circle, every path point (x, y) taking the profile
 * about the axis by the revolution map. The map is linear in homogeneous
 * (x, y, 1) and affine in the profile point, so the swept net is the exact
 * tensor product: control point (i, j) is the map of profile point i by
 * path point j, weighted by the product of their weights. */
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/surface_shapes/ag_srf_arc_poly.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Below this distance from the axis a profile has no usable radius. */
#define RADIUS_FLOOR 1e-10

void ag_rev_map(const double* o, const double* a, const double* p, double x, double y, double* out)
{
    double foot[3], r[3], ar[3];
    ag_v_add_scaled(o, ag_v_dot_diff(p, o, a, 3), a, foot, 3);
    ag_v_sub(p, foot, r, 3);
    ag_v_cross(a, r, ar);
    ag_v_add_lin_comb(foot, x, ar, y, r, out, 3);
}

/* Cartesian point and weight of a control point of either rational form. */
static double cv_split(const AG_SPLINE* bs, const AG_CNODE* q, double* X)
{
    double w = bs->rat ? q->Pw[bs->dim] : 1.0;
    for (int i = 0; i < bs->dim; ++i)
        X[i] = bs->rat == -1 && w != 0.0 ? q->Pw[i] / w : q->Pw[i];
    return w;
}

static AG_SURFACE* sweep(AG_SPLINE* profile, AG_SPLINE* path, const double* o, const double* a)
{
    if (profile->dim != 3 || path->dim != 2)
        return NULL;
    int ratu = profile->rat ? 1 : 0, ratv = path->rat ? 1 : 0;
    AG_SURFACE* srf = ag_srf_alloc(3, 0, profile->degree, path->degree, profile->spans, path->spans, ratu, ratv, 0, 0);
    if (!srf)
        return NULL;
    if (ag_srf_knots_u_from_bs(profile, srf) < 0 || ag_srf_knots_v_from_bs(path, srf) < 0) {
        ag_srf_free((void**)&srf);
        return NULL;
    }
    AG_SNODE* row = srf->node0;
    for (AG_CNODE* pj = path->node0; row && pj; pj = pj->next, row = row->vnext) {
        double xy[2];
        double wj = cv_split(path, pj, xy);
        AG_SNODE* nd = row;
        for (AG_CNODE* pi = profile->node0; nd && pi; pi = pi->next, nd = nd->unext) {
            double P[3];
            double wi = cv_split(profile, pi, P);
            ag_rev_map(o, a, P, xy[0], xy[1], nd->Pw);
            if (ratu || ratv)
                nd->Pw[3] = wi * wj;
        }
    }
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(srf);
    (void)ag_srf_set_forms(srf);
    return srf;
}

/* The point of the profile at t, its span located first: 0, or -1 when
 * it cannot be evaluated. */
static int profile_pt(AG_SPLINE* profile, double t, double* P)
{
    (void)ag_bs_find_span(t, profile); /* t is an end or the middle of the domain */
    return ag_bs_eval_pt(t, profile, P) < 0 ? -1 : 0;
}

/* The path's parameters become lengths at the profile's typical radius, so
 * that u and v steps compare: 0, or -1 when a profile point cannot be had. */
static int scale_path(AG_SURFACE* srf, AG_SPLINE* profile, const double* o, const double* a)
{
    double dom[2], P[3], Q[3];
    (void)ag_bs_domain(profile, dom); /* the profile whose knots the sweep just copied */
    if (profile_pt(profile, dom[0], P) < 0 || profile_pt(profile, dom[1], Q) < 0)
        return -1;
    double d = (ag_v_dist_line(P, o, a, 3) + ag_v_dist_line(Q, o, a, 3)) / 2.0;
    if (d < RADIUS_FLOOR) {
        if (profile_pt(profile, (dom[0] + dom[1]) / 2.0, P) < 0)
            return -1;
        d = ag_v_dist_line(P, o, a, 3);
    }
    if (d < RADIUS_FLOOR)
        d = (dom[1] - dom[0]) / (2.0 * AG_PI);
    if (d == 1.0)
        return 0;
    double* last = NULL;
    for (AG_SNODE* nd = ag_srf_corner(srf); nd; nd = nd->vnext)
        if (nd->v != last) {
            *nd->v *= d;
            last = nd->v;
        }
    ag_srf_geometry_changed(srf);
    return 0;
}

/* Sweep, type, scale and swap shared by the three revolutions; frees the
 * path. */
static AG_SURFACE* finish(AG_SPLINE* profile, AG_SPLINE** ppath, const double* o, const double* a, int exact, int swap)
{
    AG_SURFACE* srf = sweep(profile, *ppath, o, a);
    ag_bs_free((void**)ppath);
    if (!srf)
        return NULL;
    if (exact)
        srf->stype = AG_SRF_REV;
    if (scale_path(srf, profile, o, a) < 0) {
        ag_srf_free((void**)&srf);
        return NULL;
    }
    if (swap)
        ag_srf_swap_uv(srf);
    return srf;
}

static void set_code(int* code, int value)
{
    if (code)
        *code = value;
}

static const double ORIGIN2[2] = {0.0, 0.0}, XAXIS2[2] = {1.0, 0.0}, YAXIS2[2] = {0.0, 1.0};

AG_SURFACE* ag_srf_revolve(AG_SPLINE* profile, const double* o, const double* a, int swap, double tol, int* code)
{
    set_code(code, 0);
    if (!profile || !o || !a)
        return NULL;
    AG_SPLINE* path = NULL;
    if (tol > 0.0) {
        path = ag_arc_poly_approx(ORIGIN2, XAXIS2, swap ? (const double[]){0.0, -1.0} : YAXIS2, 1.0, 0.0, 2.0 * AG_PI,
                                  2, tol);
        if (!path) {
            set_code(code, 2);
            return NULL;
        }
    } else {
        double p1[2] = {1.0, 0.0}, p2[2] = {0.0, 1.0}, p3[2] = {0.0, -1.0};
        int status = 0;
        path = swap ? ag_bs_circle_3pt(p1, p3, p2, 2, &status) : ag_bs_circle_3pt(p1, p2, p3, 2, &status);
        if (!path) {
            set_code(code, 1);
            return NULL;
        }
    }
    AG_SURFACE* srf = finish(profile, &path, o, a, !(tol > 0.0), swap);
    if (!srf)
        set_code(code, 2);
    return srf;
}

AG_SURFACE* ag_srf_revolve_from(AG_SPLINE* profile, const double* o, const double* a, double angle, int swap, int* code)
{
    set_code(code, 0);
    if (!profile || !o || !a)
        return NULL;
    double P[3][2];
    for (int k = 0; k < 3; ++k) {
        double phi = angle + k * 2.0 * AG_PI / 3.0;
        P[k][0] = -sin(phi);
        P[k][1] = cos(phi);
    }
    int status = 0;
    AG_SPLINE* path = ag_bs_circle_quartic(P[0], swap ? P[2] : P[1], swap ? P[1] : P[2], 2, &status);
    if (!path) {
        set_code(code, 1);
        return NULL;
    }
    if (swap)
        (void)ag_bs_reverse_keep_domain(path); /* a made circle has spans: cannot fail */
    return finish(profile, &path, o, a, 1, swap);
}

AG_SURFACE* ag_srf_revolve_arc(AG_SPLINE* profile, const double* o, const double* a, double a1, double a2, int swap,
                               double tol, int* code)
{
    set_code(code, 0);
    if (!profile || !o || !a)
        return NULL;
    AG_SPLINE* path = tol > 0.0 ? ag_arc_poly_approx(ORIGIN2, XAXIS2, YAXIS2, 1.0, a1, a2, 2, tol)
                                : ag_bs_arc_angles_2d(ORIGIN2, 1.0, XAXIS2, a1, a2);
    if (!path) {
        set_code(code, 1);
        return NULL;
    }
    if (swap)
        (void)ag_bs_reverse_keep_domain(path); /* a made path has spans: cannot fail */
    AG_SURFACE* srf = finish(profile, &path, o, a, !(tol > 0.0), swap);
    if (!srf)
        set_code(code, 2);
    return srf;
}
