/* Where a knot iso-curve of a special surface crosses another special
 * surface, in closed form. The knot iso-curves taken here are segments (a
 * plane's edges, the rulings of a cylinder or cone), full circles (the
 * end circles of a cylinder or cone, a sphere's parallels, a torus's
 * parallels and tube circles) and a sphere's meridians, half circles from
 * pole to pole. Their crossings with a plane or a sphere, and a segment's
 * with a cylinder or cone, are roots of a quadratic or of a linear equation
 * in the circle's cosine. A circle against a cylinder or cone (degree 2 in
 * the angle's cosine and sine) or a torus (degree 4), and a segment against
 * a torus (a quartic along it), have their roots found by a scan that
 * proves, piece by piece, that the curve either stays clear of the surface
 * or runs monotonically across it. Building the iso-curve as a spline and
 * running the general curve/surface intersection gives the same points at
 * many times the cost.
 *
 * Only clear cases are answered: every point at least MARGIN inside both
 * domains, crossings at a clear angle, a tangency only when it is exact
 * (segments against a cylinder or sphere). Anything near a boundary or a
 * pole, a grazing, nearly tangent or lying line or circle, the circles of
 * a surface that does not close all the way round and any crossing with
 * such a surface go back to the general route, whose tolerance rules
 * decide such cases. */
#include <float.h>
#include <math.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_constants.h"
#include "geometry/ag_vec3.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

/* Farther than this from a boundary, a root or a tangency, a case is
 * clear: ten times the general route's distance tolerance. */
#define MARGIN (10.0 * AG_DIST_TOL)
/* A line at a smaller sine to a plane or cylinder axis grazes it. */
#define MIN_SINE 1e-2
/* A distance from a cylinder's axis this close to its radius is an exact
 * tangency. */
#define EXACT_TOUCH 1e-12
#define TWO_PI 6.283185307179586

enum { OUTSIDE = 0, INSIDE = 1, UNCLEAR = -1 };

/* x against [0, len] with the margin. */
static int classify_range(double x, double len)
{
    if (x < -MARGIN || x > len + MARGIN)
        return OUTSIDE;
    if (x > MARGIN && x < len - MARGIN)
        return INSIDE;
    return UNCLEAR;
}

static int worse(int a, int b) { return a == UNCLEAR || b == UNCLEAR ? UNCLEAR : a && b; }

/* ---- The surfaces seen in closed form ------------------------------------------------ */

/* Cartesian point of homogeneous (x w, w). */
static void cart(const double* H, double* X)
{
    for (int i = 0; i < 3; ++i)
        X[i] = H[i] / H[3];
}

/* 1 when the arcs close into a full circle. */
static int arcs_close(const AG_SRF_ARC_SPAN* arcs, int n)
{
    if (n < 1)
        return 0;
    double S[3], E[3];
    ag_arc_span_point(&arcs[0], 0, S);
    ag_arc_span_point(&arcs[n - 1], 2, E);
    return ag_v3_dist(S, E) <= EXACT_TOUCH;
}

/* 1 when the generator direction (across circle_dir) is one straight
 * span. */
static int straight_generator(const AG_SURFACE* srf, int circle_dir)
{
    int degree = circle_dir == 0 ? srf->mv : srf->mu, spans = circle_dir == 0 ? srf->nv : srf->nu;
    return degree == 1 && spans == 1;
}

static int cyl_circle_dir(const AG_CYLINDER_DATA* c) { return c->kind == 2 ? 0 : 1; }

const AG_CYLINDER_DATA* ag_xcs_straight_cyl(AG_SURFACE* srf, int kind)
{
    if (kind != AG_SRF_CYLINDER)
        return NULL;
    int e = 0;
    const AG_CYLINDER_DATA* c = ag_srf_special_get(srf, &e);
    /* The record holds one straight span along the axis: a cylinder with
     * more (or a curved generator) is left to the general route. */
    return !e && c && c->n_arcs >= 1 && straight_generator(srf, cyl_circle_dir(c)) ? c : NULL;
}

int ag_closed_srf_of(AG_SURFACE* srf, AG_CLOSED_SRF* out)
{
    int e = 0;
    *out = (AG_CLOSED_SRF){0};
    out->srf = srf;
    /* A record refused here leaves the crossings to the general route: the same points. */
    out->kind = ag_srf_special(srf);
    switch (out->kind) {
    case AG_SRF_PLANE:
        out->pln = ag_srf_special_get(srf, &e);
        return !e && out->pln && out->pln->is_parallelogram && out->pln->det != 0.0;
    case AG_SRF_CYLINDER:
        if (!(out->cyl = ag_xcs_straight_cyl(srf, out->kind)))
            return 0;
        out->circle_dir = cyl_circle_dir(out->cyl);
        out->full_turn = arcs_close(out->cyl->arcs, out->cyl->n_arcs);
        return 1;
    case AG_SRF_CONE:
        out->cone = ag_srf_special_get(srf, &e);
        if (e || !out->cone || out->cone->n_arcs < 1)
            return 0;
        out->circle_dir = out->cone->kind == 0 || out->cone->kind == 2 ? 0 : 1;
        out->full_turn = arcs_close(out->cone->arcs, out->cone->n_arcs);
        return straight_generator(srf, out->circle_dir);
    case AG_SRF_SPHERE: {
        const AG_SPHERE_DATA* d = out->sph = ag_srf_special_get(srf, &e);
        if (e || !d || (d->kind != 1 && d->kind != 2))
            return 0;
        out->circle_dir = d->kind == 1 ? 0 : 1;
        int poles = d->kind == 1 ? srf->polev : srf->poleu;
        out->full_turn =
            poles == 3 && (d->kind == 1 ? arcs_close(d->arcs_u, d->n_arcs_u) : arcs_close(d->arcs_v, d->n_arcs_v));
        return 1;
    }
    case AG_SRF_TORUS: {
        const AG_TORUS_DATA* d = out->tor = ag_srf_special_get(srf, &e);
        if (e || !d || (d->kind != 1 && d->kind != 2))
            return 0;
        out->circle_dir = d->kind == 1 ? 0 : 1;
        out->full_turn = arcs_close(d->arcs_u, d->n_arcs_u) && arcs_close(d->arcs_v, d->n_arcs_v);
        return 1;
    }
    default:
        return 0;
    }
}

/* Where P lies against the surface's domain (P is taken to lie on it). */
static int domain_class(const AG_CLOSED_SRF* s, const double* P)
{
    double W[3];
    if (s->kind == AG_SRF_PLANE) {
        const AG_PLANE_DATA* d = s->pln;
        ag_v3_sub(P, d->origin, W);
        double a = ag_v3_dot(W, d->du), b = ag_v3_dot(W, d->dv);
        double det = d->uu * d->vv - d->uv * d->uv;
        double x = (a * d->vv - b * d->uv) / det, y = (b * d->uu - a * d->uv) / det;
        double lu = sqrt(d->uu), lv = sqrt(d->vv);
        return worse(classify_range(x * lu, lu), classify_range(y * lv, lv));
    }
    /* A partial circle's angular range is left to the general route. */
    if (!s->full_turn)
        return UNCLEAR;
    /* A whole sphere or torus has no boundary in space. */
    if (s->kind == AG_SRF_SPHERE || s->kind == AG_SRF_TORUS)
        return INSIDE;
    const double* centre0 = s->kind == AG_SRF_CYLINDER ? s->cyl->centre0 : s->cone->centre0;
    const double* axis = s->kind == AG_SRF_CYLINDER ? s->cyl->axis : s->cone->axis;
    ag_v3_sub(P, centre0, W);
    return classify_range(ag_v3_dot(W, axis), s->kind == AG_SRF_CYLINDER ? s->cyl->height : s->cone->height);
}

/* ---- The iso-curves --------------------------------------------------------------------- */

typedef struct ISO {
    int is_circle;
    double P0[3], P1[3]; /* a segment */
    double centre[3], r; /* a circle about the axis */
    double axis[3];
    /* A half circle (a sphere's meridian) holds the points on the side of
     * half_dir, between its ends end0 and end1 (the poles). */
    int half;
    double half_dir[3], end0[3], end1[3];
} ISO;

/* The end of an arc at the knot, homogeneous; null when no arc ends
 * there. */
static const double* arc_end_at(const AG_SRF_ARC_SPAN* arcs, int n, double knot)
{
    for (int k = 0; k < n; ++k) {
        if (arcs[k].t0 == knot)
            return arcs[k].Pw[0];
        if (arcs[k].t1 == knot)
            return arcs[k].Pw[2];
    }
    return NULL;
}

/* The full circle about the axis (unit) through X, centred on the axis
 * through c: 0 when X lies on the axis. */
static int circle_about(const double* c, const double* axis, const double* X, ISO* iso)
{
    double W[3], h[3];
    ag_v3_sub(X, c, W);
    double a = ag_v3_dot(W, axis);
    ag_v3_sub_scaled(W, a, axis, h);
    iso->is_circle = 1;
    iso->r = ag_v3_len(h);
    ag_v3_add_scaled(c, a, axis, iso->centre);
    ag_v3_copy(axis, iso->axis);
    return iso->r > MARGIN;
}

static int plane_iso(const AG_CLOSED_SRF* s, int dir, int i, int n, ISO* iso)
{
    if (n != 2)
        return 0;
    /* The plane's record holds one bilinear patch: its iso-curves at the
     * knots are its edges. */
    AG_SNODE* a = s->srf->node0;
    AG_SNODE* b = dir == 0 ? a->vnext : a->unext;
    if (i == 1) {
        a = dir == 0 ? a->unext : a->vnext;
        b = s->srf->noden;
    }
    iso->is_circle = 0;
    ag_v3_copy(a->Pw, iso->P0);
    ag_v3_copy(b->Pw, iso->P1);
    return 1;
}

static int cylinder_iso(const AG_CLOSED_SRF* s, int dir, double knot, int i, int n, ISO* iso)
{
    const AG_CYLINDER_DATA* c = s->cyl;
    if (dir != s->circle_dir) {
        /* Constant along the generator: an end circle. */
        if (!s->full_turn || n != 2)
            return 0;
        iso->is_circle = 1;
        ag_v3_copy(i == 0 ? c->centre0 : c->centre1, iso->centre);
        ag_v3_copy(c->axis, iso->axis);
        iso->r = c->radius;
        return 1;
    }
    /* Constant around the axis: the ruling through the arc end at the knot. */
    const double* H = arc_end_at(c->arcs, c->n_arcs, knot);
    if (!H)
        return 0;
    iso->is_circle = 0;
    cart(H, iso->P0);
    ag_v3_add_scaled(iso->P0, c->height, c->axis, iso->P1);
    return 1;
}

static int cone_iso(const AG_CLOSED_SRF* s, int dir, double knot, int i, int n, ISO* iso)
{
    const AG_CONE_DATA* c = s->cone;
    if (dir != s->circle_dir) {
        /* An end circle: the record's at centre0 or at centre1, whichever
         * the knot's row of control points lies level with (the rows are
         * circles of the net, not all on the surface). A pole end is no
         * circle. */
        if (!s->full_turn || n != 2)
            return 0;
        const AG_SNODE* nd = i == 0 ? s->srf->node0 : s->srf->noden;
        double X[3], W[3];
        int rat = s->srf->ratu == -1 || s->srf->ratv == -1;
        for (int k = 0; k < 3; ++k)
            X[k] = rat ? nd->Pw[k] / nd->Pw[3] : nd->Pw[k];
        ag_v3_sub(X, c->centre0, W);
        double a = ag_v3_dot(W, c->axis);
        int top = fabs(a - c->height) < fabs(a);
        iso->is_circle = 1;
        ag_v3_copy(top ? c->centre1 : c->centre0, iso->centre);
        ag_v3_copy(c->axis, iso->axis);
        iso->r = top ? c->radius1 : c->radius0;
        return iso->r > MARGIN;
    }
    /* The ruling through the arc end at the knot: the arcs lie on the
     * larger end circle, at centre1. */
    const double* H = arc_end_at(c->arcs, c->n_arcs, knot);
    double X[3], W[3], e[3];
    if (!H)
        return 0;
    cart(H, X);
    ag_v3_sub(X, c->centre1, W);
    ag_v3_sub_scaled(W, ag_v3_dot(W, c->axis), c->axis, e);
    if (!ag_v_unit(e, 3))
        return 0;
    iso->is_circle = 0;
    ag_v3_add_scaled(c->centre0, c->radius0, e, iso->P0);
    ag_v3_add_scaled(c->centre1, c->radius1, e, iso->P1);
    return 1;
}

/* A sphere's parallels: the circles about the axis through the meridian's
 * arc ends at the knots. Its meridians: the half great circles from pole
 * to pole through the parallel's arc ends. */
static int sphere_iso(const AG_CLOSED_SRF* s, int dir, double knot, ISO* iso)
{
    const AG_SPHERE_DATA* d = s->sph;
    if (!s->full_turn)
        return 0;
    int along_u = (dir == s->circle_dir) == (d->kind == 1);
    const double* H = along_u ? arc_end_at(d->arcs_u, d->n_arcs_u, knot) : arc_end_at(d->arcs_v, d->n_arcs_v, knot);
    double X[3], W[3];
    if (!H)
        return 0;
    cart(H, X);
    if (dir != s->circle_dir)
        return circle_about(d->centre, d->axis, X, iso);
    ag_v3_sub(X, d->centre, W);
    ag_v3_sub_scaled(W, ag_v3_dot(W, d->axis), d->axis, iso->half_dir);
    if (!ag_v_unit(iso->half_dir, 3))
        return 0;
    iso->is_circle = iso->half = 1;
    iso->r = d->radius;
    ag_v3_copy(d->centre, iso->centre);
    ag_v_cross(d->axis, iso->half_dir, iso->axis);
    ag_v3_add_scaled(d->centre, d->radius, d->axis, iso->end0);
    ag_v3_sub_scaled(d->centre, d->radius, d->axis, iso->end1);
    return ag_v_unit(iso->axis, 3) && iso->r > MARGIN;
}

/* A torus's parallels about the axis, through the tube circle's arc ends
 * at the knots, and its tube circles, through the arc ends of the circle
 * about the axis. */
static int torus_iso(const AG_CLOSED_SRF* s, int dir, double knot, ISO* iso)
{
    const AG_TORUS_DATA* d = s->tor;
    if (!s->full_turn)
        return 0;
    const AG_SRF_ARC_SPAN *about = d->kind == 1 ? d->arcs_u : d->arcs_v, *tube = d->kind == 1 ? d->arcs_v : d->arcs_u;
    int n_about = d->kind == 1 ? d->n_arcs_u : d->n_arcs_v, n_tube = d->kind == 1 ? d->n_arcs_v : d->n_arcs_u;
    double X[3], W[3], e[3];
    if (dir != s->circle_dir) {
        const double* H = arc_end_at(tube, n_tube, knot);
        if (!H)
            return 0;
        cart(H, X);
        return circle_about(d->centre, d->axis, X, iso);
    }
    const double* H = arc_end_at(about, n_about, knot);
    if (!H)
        return 0;
    cart(H, X);
    ag_v3_sub(X, d->centre, W);
    ag_v3_sub_scaled(W, ag_v3_dot(W, d->axis), d->axis, e);
    if (!ag_v_unit(e, 3))
        return 0;
    iso->is_circle = 1;
    iso->r = d->minor_radius;
    ag_v3_add_scaled(d->centre, d->major_radius, e, iso->centre);
    ag_v_cross(d->axis, e, iso->axis);
    return ag_v_unit(iso->axis, 3) && iso->r > MARGIN;
}

/* The iso-curve at the knot of index i of n in direction dir (0: u
 * constant): 1, or 0 when it is not a case for the closed forms. */
static int iso_of(const AG_CLOSED_SRF* s, int dir, double knot, int i, int n, ISO* iso)
{
    switch (s->kind) {
    case AG_SRF_PLANE:
        return plane_iso(s, dir, i, n, iso);
    case AG_SRF_CYLINDER:
        return cylinder_iso(s, dir, knot, i, n, iso);
    case AG_SRF_CONE:
        return cone_iso(s, dir, knot, i, n, iso);
    case AG_SRF_SPHERE:
        return sphere_iso(s, dir, knot, iso);
    case AG_SRF_TORUS:
        return torus_iso(s, dir, knot, iso);
    default:
        return 0;
    }
}

/* ---- The crossings ---------------------------------------------------------------------- */

/* Where X, on the iso-curve's circle, lies against a half circle's range:
 * its ends are the poles, where the side of half_dir changes. */
static int half_class(const ISO* iso, const double* X)
{
    double side = ag_v3_dot_diff(X, iso->centre, iso->half_dir);
    return side > MARGIN ? INSIDE : side < -MARGIN ? OUTSIDE : UNCLEAR;
}

/* Keeps X when it lies inside the other surface and, for a half circle,
 * on its half (a segment's range is the caller's): 1 kept or outside, 0
 * unclear. */
static int keep(const ISO* iso, const AG_CLOSED_SRF* other, const double* X, double (*out)[3], int* n)
{
    int c = iso->half ? half_class(iso, X) : INSIDE;
    if (c != INSIDE)
        return c == OUTSIDE;
    c = domain_class(other, X);
    if (c == UNCLEAR)
        return 0;
    if (c == INSIDE)
        ag_v3_copy(X, out[(*n)++]);
    return 1;
}

/* The points of the segment at lengths s (k of them, ascending) inside
 * both ranges. */
static int keep_on_segment(const ISO* iso, const AG_CLOSED_SRF* other, const double* s, int k, double (*out)[3], int* n)
{
    double D[3];
    ag_v3_sub(iso->P1, iso->P0, D);
    double len = ag_v3_len(D);
    ag_v_scale(1.0 / len, D, D, 3);
    for (int j = 0; j < k; ++j) {
        int c = classify_range(s[j], len);
        if (c == UNCLEAR)
            return 0;
        double X[3];
        ag_v3_add_scaled(iso->P0, s[j], D, X);
        if (c == INSIDE && !keep(iso, other, X, out, n))
            return 0;
    }
    return 1;
}

static int segment_plane(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    const AG_PLANE_DATA* p = other->pln;
    double d0 = ag_v3_dot_diff(iso->P0, p->origin, p->normal), d1 = ag_v3_dot_diff(iso->P1, p->origin, p->normal);
    double len = ag_v3_dist(iso->P0, iso->P1);
    if (fabs(d0) <= MARGIN || fabs(d1) <= MARGIN)
        return 0;
    if ((d0 > 0.0) == (d1 > 0.0))
        return 1;
    if (fabs(d0 - d1) < MIN_SINE * len)
        return 0;
    double s = len * d0 / (d0 - d1);
    return keep_on_segment(iso, other, &s, 1, out, n);
}

static int segment_cylinder(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    const AG_CYLINDER_DATA* c = other->cyl;
    double D[3], W[3], w[3], d[3];
    ag_v3_sub(iso->P1, iso->P0, D);
    if (!ag_v_unit(D, 3))
        return 0;
    ag_v3_sub(iso->P0, c->centre0, W);
    ag_v3_sub_scaled(W, ag_v3_dot(W, c->axis), c->axis, w);
    ag_v3_sub_scaled(D, ag_v3_dot(D, c->axis), c->axis, d);
    double A = ag_v3_dot(d, d);
    if (A < MIN_SINE * MIN_SINE)
        return 0;
    /* |w + s d| = R: closest approach to the axis at s0, distance delta. */
    double s0 = -ag_v3_dot(w, d) / A, M[3];
    ag_v3_add_scaled(w, s0, d, M);
    double delta = ag_v3_len(M), R = c->radius;
    if (delta > R + MARGIN)
        return 1;
    if (fabs(delta - R) <= EXACT_TOUCH * fmax(1.0, R))
        return keep_on_segment(iso, other, &s0, 1, out, n);
    if (delta > R - MARGIN)
        return 0;
    double h = sqrt((R - delta) * (R + delta) / A), s[2] = {s0 - h, s0 + h};
    return keep_on_segment(iso, other, s, 2, out, n);
}

/* Two orthonormal vectors across the unit axis a, the first along v's part
 * across it (v must not lie along a). */
static void across(const double* a, const double* v, double* e1, double* e2)
{
    ag_v3_sub_scaled(v, ag_v3_dot(v, a), a, e1);
    /* v does not lie along a, so e1 is not zero. */
    (void)ag_v_unit(e1, 3);
    ag_v_cross(a, e1, e2);
}

static int circle_plane(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    const AG_PLANE_DATA* p = other->pln;
    double d0 = ag_v3_dot_diff(iso->centre, p->origin, p->normal);
    double na = ag_v3_dot(p->normal, iso->axis), k = sqrt(fmax(0.0, 1.0 - na * na)), reach = iso->r * k;
    if (fabs(d0) > reach + MARGIN)
        return 1;
    if (k < MIN_SINE || fabs(d0) > reach - MARGIN)
        return 0;
    /* Along e1 the circle falls towards the plane fastest: the points where
     * d0 + r k cos(phi) = 0. */
    double e1[3], e2[3];
    across(iso->axis, p->normal, e1, e2);
    double cphi = -d0 / reach, sphi = sqrt(fmax(0.0, 1.0 - cphi * cphi));
    for (int sgn = -1; sgn <= 1; sgn += 2) {
        double X[3];
        ag_v_add_lin_comb(iso->centre, iso->r * cphi, e1, sgn * iso->r * sphi, e2, X, 3);
        if (!keep(iso, other, X, out, n))
            return 0;
    }
    return 1;
}

/* A circle against a cylinder is a quartic; first the quick answer for a
 * circle that clearly stays off the cylinder, all outside it or all
 * inside (no point). Its squared distance from the axis is a0 plus terms
 * in theta and 2 theta whose amplitudes bound how far it strays from a0. */
static int circle_off_cylinder(const ISO* iso, const AG_CLOSED_SRF* other)
{
    const AG_CYLINDER_DATA* c = other->cyl;
    double e1[3], e2[3], D[3], tmp[3] = {1.0, 0.0, 0.0};
    if (fabs(iso->axis[0]) > 0.9)
        tmp[0] = 0.0, tmp[1] = 1.0;
    across(iso->axis, tmp, e1, e2);
    ag_v3_sub(iso->centre, c->centre0, D);
    double r = iso->r, p = ag_v3_dot(D, c->axis), al = ag_v3_dot(e1, c->axis), be = ag_v3_dot(e2, c->axis);
    double a0 = ag_v3_dot(D, D) + r * r - p * p - r * r * (al * al + be * be) / 2.0;
    double c1 = ag_v3_dot(D, e1) - p * al, s1 = ag_v3_dot(D, e2) - p * be;
    double amp = 2.0 * r * hypot(c1, s1) + r * r * hypot((al * al - be * be) / 2.0, al * be);
    double R = c->radius, lo = a0 - amp, hi = a0 + amp;
    return lo > (R + MARGIN) * (R + MARGIN) || (R > MARGIN && hi < (R - MARGIN) * (R - MARGIN));
}

/* A segment against a sphere: |P0 + s D - centre| = radius about the
 * closest approach. */
static int segment_sphere(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    const AG_SPHERE_DATA* c = other->sph;
    double D[3], W[3], M[3];
    ag_v3_sub(iso->P1, iso->P0, D);
    if (!ag_v_unit(D, 3))
        return 0;
    ag_v3_sub(iso->P0, c->centre, W);
    double s0 = -ag_v3_dot(W, D);
    ag_v3_add_scaled(W, s0, D, M);
    double delta = ag_v3_len(M), R = c->radius;
    if (delta > R + MARGIN)
        return 1;
    if (fabs(delta - R) <= EXACT_TOUCH * fmax(1.0, R))
        return keep_on_segment(iso, other, &s0, 1, out, n);
    if (delta > R - MARGIN)
        return 0;
    double h = sqrt((R - delta) * (R + delta)), s[2] = {s0 - h, s0 + h};
    return keep_on_segment(iso, other, s, 2, out, n);
}

/* A segment against a cone, the surface rho = r0 + k z about its axis
 * (z from centre0): the roots of rho^2 - (r0 + k z)^2 along the segment,
 * which also has the mirrored nappe beyond the apex (the domain drops its
 * points). Each root must cross at a clear angle, so that the two are
 * well apart and the segment stays clear of the surface between them. */
static int segment_cone(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    const AG_CONE_DATA* c = other->cone;
    double D[3], W[3], w[3], d[3];
    ag_v3_sub(iso->P1, iso->P0, D);
    if (!ag_v_unit(D, 3))
        return 0;
    double k = (c->radius1 - c->radius0) / c->height;
    ag_v3_sub(iso->P0, c->centre0, W);
    double z0 = ag_v3_dot(W, c->axis), dz = ag_v3_dot(D, c->axis);
    ag_v3_sub_scaled(W, z0, c->axis, w);
    ag_v3_sub_scaled(D, dz, c->axis, d);
    double g = c->radius0 + k * z0;
    double A = ag_v3_dot(d, d) - k * k * dz * dz, B = ag_v3_dot(w, d) - k * dz * g, C = ag_v3_dot(w, w) - g * g;
    if (fabs(A) < MIN_SINE * MIN_SINE)
        return 0;
    double disc = B * B - A * C;
    if (!(disc > 0.0))
        return 0;
    double q = -(B + (B > 0.0 ? sqrt(disc) : -sqrt(disc))), s[2] = {q / A, C / q};
    if (s[0] > s[1]) {
        double t = s[0];
        s[0] = s[1];
        s[1] = t;
    }
    for (int j = 0; j < 2; ++j) {
        /* The crossing angle against the gradient rho u - k (r0 + k z) a. */
        double X[3], V[3], G[3];
        ag_v3_add_scaled(iso->P0, s[j], D, X);
        ag_v3_sub(X, c->centre0, V);
        double z = ag_v3_dot(V, c->axis);
        ag_v3_sub_scaled(V, z, c->axis, G);
        ag_v_inc_scaled(-k * (c->radius0 + k * z), c->axis, G, 3);
        double lg = ag_v3_len(G);
        if (!(lg > MARGIN) || fabs(ag_v3_dot(G, D)) < MIN_SINE * lg)
            return 0;
    }
    return keep_on_segment(iso, other, s, 2, out, n);
}

/* A full circle against a sphere: the distance from the sphere's centre
 * to the circle's point at angle phi from e1 (along the centre's offset
 * across the circle's plane) is sqrt(L + 2 r p cos(phi)), so the crossings
 * are where cos(phi) = (R^2 - L) / (2 r p). */
static int circle_sphere(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    const AG_SPHERE_DATA* c = other->sph;
    double D[3], Dp[3];
    ag_v3_sub(iso->centre, c->centre, D);
    ag_v3_sub_scaled(D, ag_v3_dot(D, iso->axis), iso->axis, Dp);
    double r = iso->r, p = ag_v3_len(Dp), L = ag_v3_dot(D, D) + r * r, R = c->radius;
    double near = sqrt(fmax(0.0, L - 2.0 * r * p)), far = sqrt(L + 2.0 * r * p);
    if (R < near - MARGIN || R > far + MARGIN)
        return 1;
    /* Touching, or (with p small) lying on the sphere: the general route
     * decides. */
    if (fabs(R - near) <= MARGIN || fabs(R - far) <= MARGIN || p < MARGIN)
        return 0;
    double e1[3], e2[3];
    across(iso->axis, Dp, e1, e2);
    double cphi = ag_clamp((R * R - L) / (2.0 * r * p), -1.0, 1.0), sphi = sqrt(fmax(0.0, 1.0 - cphi * cphi));
    for (int sgn = -1; sgn <= 1; sgn += 2) {
        double X[3];
        ag_v_add_lin_comb(iso->centre, r * cphi, e1, sgn * r * sphi, e2, X, 3);
        if (!keep(iso, other, X, out, n))
            return 0;
    }
    return 1;
}

/* ---- Crossings proved by a scan -------------------------------------------------------- */

/* A cylinder, cone or torus as F(X) = 0: rho^2 - (r0 + k z)^2 about the
 * axis (k = 0 for a cylinder; the cone's mirrored nappe beyond the apex
 * lies outside its domain), or (|W|^2 + R^2 - r^2)^2 - 4 R^2 rho^2 for a
 * torus. F and its gradient G at X. */
static void implicit_at(const AG_CLOSED_SRF* s, const double* X, double* F, double* G)
{
    double W[3], w[3];
    if (s->kind == AG_SRF_TORUS) {
        const AG_TORUS_DATA* d = s->tor;
        double R = d->major_radius, r = d->minor_radius;
        ag_v3_sub(X, d->centre, W);
        ag_v3_sub_scaled(W, ag_v3_dot(W, d->axis), d->axis, w);
        double p = ag_v3_dot(W, W) + R * R - r * r;
        *F = p * p - 4.0 * R * R * ag_v3_dot(w, w);
        for (int k = 0; k < 3; ++k)
            G[k] = 4.0 * p * W[k] - 8.0 * R * R * w[k];
        return;
    }
    int cyl = s->kind == AG_SRF_CYLINDER;
    const double *c0 = cyl ? s->cyl->centre0 : s->cone->centre0, *a = cyl ? s->cyl->axis : s->cone->axis;
    double r0 = cyl ? s->cyl->radius : s->cone->radius0;
    double k = cyl ? 0.0 : (s->cone->radius1 - s->cone->radius0) / s->cone->height;
    ag_v3_sub(X, c0, W);
    double z = ag_v3_dot(W, a), g = r0 + k * z;
    ag_v3_sub_scaled(W, z, a, w);
    *F = ag_v3_dot(w, w) - g * g;
    for (int j = 0; j < 3; ++j)
        G[j] = 2.0 * w[j] - 2.0 * k * g * a[j];
}

/* A bound of |G| within MARGIN of the surface (of a cone, of its domain),
 * twice the steepest on it: |F| above the bound times MARGIN puts a point
 * farther than MARGIN from the surface. */
static double steepest_near(const AG_CLOSED_SRF* s)
{
    const double M = MARGIN;
    if (s->kind == AG_SRF_CYLINDER)
        return 4.0 * (s->cyl->radius + M);
    if (s->kind == AG_SRF_CONE) {
        const AG_CONE_DATA* c = s->cone;
        double k = (c->radius1 - c->radius0) / c->height;
        return 4.0 * sqrt(1.0 + k * k) * (fmax(c->radius0, c->radius1) + (1.0 + fabs(k)) * M);
    }
    const AG_TORUS_DATA* d = s->tor;
    return 16.0 * d->major_radius * (d->major_radius + d->minor_radius + M) * (d->minor_radius + M);
}

/* The scan starts from SCAN_STEPS pieces and halves a piece at most
 * SCAN_DEPTH times; a curve that needs more than SCAN_PIECES pieces in all
 * runs too near the surface for too long, and is the general route's. */
enum { SCAN_STEPS = 16, SCAN_DEPTH = 14, SCAN_PIECES = 2048, SCAN_MAX_ROOTS = AG_ISO_CROSSINGS_MAX };

/* The iso-curve against F: a circle at angle t from e1 towards e2, or a
 * segment at length t from P0 along the unit D; g(t) = F(X(t)), m2 a bound
 * of |g''| on the range, gmin the value above which |g| keeps X farther
 * than MARGIN from the surface. */
typedef struct SCAN {
    const ISO* iso;
    const AG_CLOSED_SRF* other;
    double e1[3], e2[3], D[3];
    double m2, gmin, dgmin;
    double roots[SCAN_MAX_ROOTS];
    int n, pieces;
} SCAN;

/* cos(2 pi j / SCAN_STEPS); the sine is the entry a quarter turn back. */
static const double STEP_COS[SCAN_STEPS] = {1.0,  0.92387953251128674,  0.70710678118654757,  0.38268343236508978,
                                            0.0,  -0.38268343236508978, -0.70710678118654757, -0.92387953251128674,
                                            -1.0, -0.92387953251128674, -0.70710678118654757, -0.38268343236508978,
                                            0.0,  0.38268343236508978,  0.70710678118654757,  0.92387953251128674};

static double step_sin(int j) { return STEP_COS[(j + 3 * SCAN_STEPS / 4) % SCAN_STEPS]; }

/* The circle's point and derivative at the angle of cosine c and sine s. */
static void circle_at(const SCAN* sc, double c, double s, double* X, double* dX)
{
    const ISO* iso = sc->iso;
    ag_v_add_lin_comb(iso->centre, iso->r * c, sc->e1, iso->r * s, sc->e2, X, 3);
    ag_v_lin_comb(-iso->r * s, sc->e1, iso->r * c, sc->e2, dX, 3);
}

static void curve_at(const SCAN* sc, double t, double* X, double* dX)
{
    const ISO* iso = sc->iso;
    if (iso->is_circle) {
        circle_at(sc, cos(t), sin(t), X, dX);
        return;
    }
    ag_v3_add_scaled(iso->P0, t, sc->D, X);
    ag_v3_copy(sc->D, dX);
}

/* F at X, with its derivative along dX in dg. */
static double g_of(const SCAN* sc, const double* X, const double* dX, double* dg)
{
    double F, G[3];
    implicit_at(sc->other, X, &F, G);
    *dg = ag_v3_dot(G, dX);
    return F;
}

/* g(t), with g'(t) in dg. */
static double g_at(const SCAN* sc, double t, double* dg)
{
    double X[3], dX[3];
    curve_at(sc, t, X, dX);
    return g_of(sc, X, dX, dg);
}

static int add_root(SCAN* sc, double t)
{
    if (sc->n == SCAN_MAX_ROOTS)
        return 0;
    sc->roots[sc->n++] = t;
    return 1;
}

/* The root of g between a and b, where g is monotone and changes sign:
 * Newton's steps kept inside the bracket, halving where a step leaves it. */
static double refine_root(const SCAN* sc, double a, double ga, double b)
{
    double t = 0.5 * (a + b);
    for (int it = 0; it < 100; ++it) {
        double dg, g = g_at(sc, t, &dg);
        if (g == 0.0)
            return t;
        if ((g < 0.0) == (ga < 0.0))
            a = t;
        else
            b = t;
        double next = dg != 0.0 ? t - g / dg : 0.5 * (a + b);
        if (!(next > fmin(a, b) && next < fmax(a, b)))
            next = 0.5 * (a + b);
        if (fabs(next - t) <= 4.0 * DBL_EPSILON * fmax(1.0, fabs(t)))
            return next;
        t = next;
    }
    return t;
}

/* Proves [ta, tb] clear (|g| above gmin throughout, from the values at its
 * ends and the bound of g'') or monotone (|g'| at the middle above dgmin
 * and what g'' can take away), taking the root of a monotone piece whose
 * ends differ in sign; halves what it cannot prove. 0 when a piece stays
 * unproved at the last depth, or the pieces run out: the curve grazes,
 * touches or lies on the surface. */
static int scan(SCAN* sc, double ta, double ga, double tb, double gb, int depth)
{
    if (++sc->pieces > SCAN_PIECES)
        return 0;
    double h = tb - ta, dg, tm = 0.5 * (ta + tb);
    int sign_change = ga != 0.0 && gb != 0.0 && (ga < 0.0) != (gb < 0.0);
    if (!sign_change && ga != 0.0 && gb != 0.0 && fmin(fabs(ga), fabs(gb)) - sc->m2 * h * h / 8.0 > sc->gmin)
        return 1;
    double gm = g_at(sc, tm, &dg);
    if (fabs(dg) > sc->m2 * h / 2.0 + sc->dgmin)
        return !sign_change || add_root(sc, refine_root(sc, ta, ga, tb));
    if (depth == SCAN_DEPTH || (gm == 0.0 && !add_root(sc, tm)))
        return 0;
    return scan(sc, ta, ga, tm, gm, depth + 1) && scan(sc, tm, gm, tb, gb, depth + 1);
}

/* The roots of g over the curve (a full turn of a circle, a segment's
 * length): 1 with the roots, each crossing at a clear angle and well
 * apart from the next, 0 when the case is not clear. */
static int scan_curve(SCAN* sc, double len)
{
    const ISO* iso = sc->iso;
    double t[SCAN_STEPS + 1], g[SCAN_STEPS + 1], dg;
    double span = iso->is_circle ? TWO_PI : len;
    sc->n = sc->pieces = 0;
    double steepest = steepest_near(sc->other);
    sc->gmin = steepest * MARGIN;
    /* A monotone piece runs across the surface at a sine of at least a
     * tenth of MIN_SINE against the steepest gradient: a curve that lies
     * on the surface, where g is rounding noise, is never taken for one. */
    sc->dgmin = 0.1 * MIN_SINE * steepest * (iso->is_circle ? iso->r : 1.0);
    for (int j = 0; j < SCAN_STEPS; ++j) {
        t[j] = span * j / SCAN_STEPS;
        if (iso->is_circle) {
            double X[3], dX[3];
            circle_at(sc, STEP_COS[j], step_sin(j), X, dX);
            g[j] = g_of(sc, X, dX, &dg);
        } else {
            g[j] = g_at(sc, t[j], &dg);
        }
    }
    t[SCAN_STEPS] = span;
    if (iso->is_circle) {
        /* g is a trigonometric polynomial of degree at most 4 in t: its
         * coefficients from the samples bound g'' by the sum of k^2 times
         * each harmonic's amplitude. */
        g[SCAN_STEPS] = g[0];
        sc->m2 = 0.0;
        for (int k = 1; k <= 4; ++k) {
            double a = 0.0, b = 0.0;
            for (int j = 0; j < SCAN_STEPS; ++j) {
                a += g[j] * STEP_COS[k * j % SCAN_STEPS];
                b += g[j] * step_sin(k * j % SCAN_STEPS);
            }
            sc->m2 += k * k * hypot(a, b) * 2.0 / SCAN_STEPS;
        }
    } else {
        /* g(s) = p(s)^2 - 4 R^2 q(s) with p = s^2 + 2 beta s + gamma and q
         * the squared distance from the axis: g'' = 12 s^2 + 24 beta s +
         * 2 c2 over [0, len]. */
        const AG_TORUS_DATA* d = sc->other->tor;
        double W[3], w[3], dp[3], R = d->major_radius, r = d->minor_radius;
        ag_v3_sub(iso->P0, d->centre, W);
        ag_v3_sub_scaled(sc->D, ag_v3_dot(sc->D, d->axis), d->axis, dp);
        ag_v3_sub_scaled(W, ag_v3_dot(W, d->axis), d->axis, w);
        double beta = ag_v3_dot(W, sc->D), gamma = ag_v3_dot(W, W) + R * R - r * r;
        double c2 = 4.0 * beta * beta + 2.0 * gamma - 4.0 * R * R * ag_v3_dot(dp, dp);
        sc->m2 = 12.0 * len * len + 24.0 * fabs(beta) * len + 2.0 * fabs(c2);
        g[SCAN_STEPS] = g_at(sc, len, &dg);
        /* An end near the surface is the general route's case. */
        if (!(fabs(g[0]) > sc->gmin && fabs(g[SCAN_STEPS]) > sc->gmin))
            return 0;
    }
    /* Rounding in the samples and their sums. */
    sc->m2 = sc->m2 * (1.0 + 1e-9) + 1e-12 * sc->gmin;
    for (int j = 0; j < SCAN_STEPS; ++j) {
        if (g[j] == 0.0 && !add_root(sc, t[j]))
            return 0;
        if (!scan(sc, t[j], g[j], t[j + 1], g[j + 1], 0))
            return 0;
    }
    ag_sort_dbl(sc->roots, sc->n);
    double scale = iso->is_circle ? iso->r : 1.0;
    for (int j = 0; j < sc->n; ++j) {
        double next = j + 1 < sc->n ? sc->roots[j + 1] : iso->is_circle ? sc->roots[0] + span : INFINITY;
        if (sc->n > 1 && (next - sc->roots[j]) * scale <= MARGIN)
            return 0;
        double X[3], dX[3], F, G[3];
        curve_at(sc, sc->roots[j], X, dX);
        implicit_at(sc->other, X, &F, G);
        double lg = ag_v3_len(G);
        if (!(lg > 0.0) || !(fabs(ag_v3_dot(G, dX)) >= MIN_SINE * lg * ag_v3_len(dX)))
            return 0;
    }
    return 1;
}

/* A circle (full or half) against a cylinder, cone or torus, by the scan. */
static int circle_by_scan(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    SCAN sc = {iso, other, {0}, {0}, {0}, 0, 0, 0, {0}, 0, 0};
    double tmp[3] = {1.0, 0.0, 0.0};
    if (iso->half)
        ag_v3_copy(iso->half_dir, tmp);
    else if (fabs(iso->axis[0]) > 0.9)
        tmp[0] = 0.0, tmp[1] = 1.0;
    across(iso->axis, tmp, sc.e1, sc.e2);
    if (!scan_curve(&sc, 0.0))
        return 0;
    for (int j = 0; j < sc.n; ++j) {
        double X[3], dX[3];
        curve_at(&sc, sc.roots[j], X, dX);
        if (!keep(iso, other, X, out, n))
            return 0;
    }
    return 1;
}

/* A segment against a torus, by the scan. */
static int segment_torus(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    SCAN sc = {iso, other, {0}, {0}, {0}, 0, 0, 0, {0}, 0, 0};
    ag_v3_sub(iso->P1, iso->P0, sc.D);
    double len = ag_v3_len(sc.D);
    if (!ag_v_unit(sc.D, 3) || !scan_curve(&sc, len))
        return 0;
    return keep_on_segment(iso, other, sc.roots, sc.n, out, n);
}

/* 1 when both poles of a half circle lie clear of the other surface. */
static int ends_clear(const ISO* iso, const AG_CLOSED_SRF* other)
{
    const void* data = other->kind == AG_SRF_PLANE      ? (const void*)other->pln
                       : other->kind == AG_SRF_CYLINDER ? (const void*)other->cyl
                       : other->kind == AG_SRF_CONE     ? (const void*)other->cone
                       : other->kind == AG_SRF_SPHERE   ? (const void*)other->sph
                                                        : (const void*)other->tor;
    for (int end = 0; end < 2; ++end) {
        int bad = 0;
        double d = ag_srf_special_signed_dist_of(end ? iso->end1 : iso->end0, other->kind, data, &bad);
        if (bad || !(fabs(d) > MARGIN))
            return 0;
    }
    return 1;
}

int ag_iso_closed_crossings(const AG_CLOSED_SRF* iso_srf, int dir, double knot, int i, int n_knots,
                            const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    *n = 0;
    ISO iso;
    iso.half = 0;
    if (!iso_of(iso_srf, dir, knot, i, n_knots, &iso) || (iso.half && !ends_clear(&iso, other)))
        return 0;
    int ok = 0;
    switch (other->kind) {
    case AG_SRF_PLANE:
        ok = iso.is_circle ? circle_plane(&iso, other, out, n) : segment_plane(&iso, other, out, n);
        break;
    case AG_SRF_CYLINDER:
        ok = iso.is_circle ? (!iso.half && circle_off_cylinder(&iso, other)) || circle_by_scan(&iso, other, out, n)
                           : segment_cylinder(&iso, other, out, n);
        break;
    case AG_SRF_SPHERE:
        ok = iso.is_circle ? circle_sphere(&iso, other, out, n) : segment_sphere(&iso, other, out, n);
        break;
    case AG_SRF_CONE:
        ok = iso.is_circle ? circle_by_scan(&iso, other, out, n) : segment_cone(&iso, other, out, n);
        break;
    case AG_SRF_TORUS:
        ok = iso.is_circle ? circle_by_scan(&iso, other, out, n) : segment_torus(&iso, other, out, n);
        break;
    default:
        break;
    }
    if (!ok)
        *n = 0;
    return ok;
}

/* ---- Iso-curves far from a curve span --------------------------------------------------- */

/* How far the box lies from the box of the iso-curve, or 0 when they meet:
 * a segment's box is its ends', a circle's its centre give or take the
 * radius across the axis in each coordinate. */
static double box_gap(const ISO* iso, const AG_BOX* box)
{
    double lo[3], hi[3], gap2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        if (iso->is_circle) {
            double half = iso->r * sqrt(fmax(0.0, 1.0 - iso->axis[k] * iso->axis[k]));
            lo[k] = iso->centre[k] - half;
            hi[k] = iso->centre[k] + half;
        } else {
            lo[k] = fmin(iso->P0[k], iso->P1[k]);
            hi[k] = fmax(iso->P0[k], iso->P1[k]);
        }
        double g = fmax(lo[k] - box->max[k], box->min[k] - hi[k]);
        if (g > 0.0)
            gap2 += g * g;
    }
    return sqrt(gap2);
}

/* A lower bound of the distance from the segment P to Q to the iso-curve:
 * the gap between the lines of two segments, or between a circle's plane
 * and a segment on one side of it; 0 when no bound is had. */
static double segment_gap(const ISO* iso, const double* P, const double* Q)
{
    if (iso->is_circle) {
        double a = ag_v3_dot_diff(P, iso->centre, iso->axis), b = ag_v3_dot_diff(Q, iso->centre, iso->axis);
        return (a > 0.0) == (b > 0.0) ? fmin(fabs(a), fabs(b)) : 0.0;
    }
    double U[3], V[3], n[3], D[3];
    ag_v3_sub(Q, P, U);
    ag_v3_sub(iso->P1, iso->P0, V);
    ag_v_cross(U, V, n);
    double ln = ag_v3_len(n);
    if (!(ln > 1e-6 * ag_v3_len(U) * ag_v3_len(V)))
        return 0.0;
    ag_v3_sub(iso->P0, P, D);
    return fabs(ag_v3_dot(D, n)) / ln;
}

int ag_iso_closed_far(const AG_CLOSED_SRF* srf, int dir, double knot, int i, int n_knots, AG_SPLINE* span, double tol)
{
    ISO iso;
    iso.half = 0;
    /* Only a plane's and a cylinder's iso-curves are ruled out here; the
     * other quadrics' are left to the search. */
    if (srf->kind != AG_SRF_PLANE && srf->kind != AG_SRF_CYLINDER)
        return 0;
    AG_BOX* box = ag_bs_box(span);
    if (!box || !iso_of(srf, dir, knot, i, n_knots, &iso))
        return 0;
    if (box_gap(&iso, box) > tol)
        return 1;
    if (!ag_bs_is_plain_segment(span))
        return 0;
    return segment_gap(&iso, span->node0->Pw, span->noden->Pw) > tol;
}
