/* Where a knot iso-curve of a plane or cylinder crosses a plane or
 * cylinder, in closed form. The iso-curves of these surfaces are segments
 * (a plane's edges, a cylinder's rulings) and circles (a cylinder's end
 * circles), and their crossings with a plane or cylinder are roots of a
 * quadratic. Building the iso-curve as a spline and running the general
 * curve/surface intersection gives the same points at many times the cost.
 *
 * Only clear cases are answered: every point at least MARGIN inside both
 * domains, crossings at a clear angle, a tangency only when it is exact.
 * Anything near a boundary, a grazing or nearly tangent line, a partial
 * circle or a circle that may meet a cylinder goes back to the general
 * route, whose tolerance rules decide such cases. */
#include <math.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_constants.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

/* Farther than this from a boundary, a root or a tangency, a case is
 * clear: ten times the general route's distance tolerance. */
#define MARGIN (10.0 * AG_DIST_TOL)
/* A line at a smaller sine to a plane or cylinder axis grazes it. */
#define MIN_SINE 1e-2
/* A distance from a cylinder's axis this close to its radius is an exact
 * tangency. */
#define EXACT_TOUCH 1e-12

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

int ag_closed_srf_of(AG_SURFACE* srf, AG_CLOSED_SRF* out)
{
    int e = 0;
    *out = (AG_CLOSED_SRF){0};
    out->srf = srf;
    out->kind = ag_srf_special(srf);
    if (out->kind == AG_SRF_PLANE) {
        out->pln = ag_srf_special_get(srf, &e);
        return !e && out->pln && out->pln->is_parallelogram && out->pln->det != 0.0;
    }
    if (out->kind != AG_SRF_CYLINDER)
        return 0;
    out->cyl = ag_srf_special_get(srf, &e);
    if (e || !out->cyl || out->cyl->n_arcs < 1)
        return 0;
    /* The record holds one straight span along the axis: a cylinder with
     * more (or a curved generator) is left to the general route. */
    out->circle_dir = out->cyl->kind == 2 ? 0 : 1;
    int gen_degree = out->circle_dir == 0 ? srf->mv : srf->mu, gen_spans = out->circle_dir == 0 ? srf->nv : srf->nu;
    if (gen_degree != 1 || gen_spans != 1)
        return 0;
    double S[3], E[3];
    cart(out->cyl->arcs[0].Pw[0], S);
    cart(out->cyl->arcs[out->cyl->n_arcs - 1].Pw[2], E);
    out->full_turn = ag_v_dist(S, E, 3) <= EXACT_TOUCH;
    return 1;
}

/* Where P lies against the surface's domain (P is taken to lie on it). */
static int domain_class(const AG_CLOSED_SRF* s, const double* P)
{
    double W[3];
    if (s->kind == AG_SRF_PLANE) {
        const AG_PLANE_DATA* d = s->pln;
        ag_v_sub(P, d->origin, W, 3);
        double a = ag_v_dot(W, d->du, 3), b = ag_v_dot(W, d->dv, 3);
        double det = d->uu * d->vv - d->uv * d->uv;
        double x = (a * d->vv - b * d->uv) / det, y = (b * d->uu - a * d->uv) / det;
        double lu = sqrt(d->uu), lv = sqrt(d->vv);
        return worse(classify_range(x * lu, lu), classify_range(y * lv, lv));
    }
    /* A partial cylinder's angular range is left to the general route. */
    if (!s->full_turn)
        return UNCLEAR;
    ag_v_sub(P, s->cyl->centre0, W, 3);
    return classify_range(ag_v_dot(W, s->cyl->axis, 3), s->cyl->height);
}

/* ---- The iso-curves --------------------------------------------------------------------- */

typedef struct ISO {
    int is_circle;
    double P0[3], P1[3]; /* a segment */
    double centre[3], r; /* a full circle about the axis */
    double axis[3];
} ISO;

/* The iso-curve at the knot of index i of n in direction dir (0: u
 * constant): 1, or 0 when it is not a case for the closed forms. */
static int iso_of(const AG_CLOSED_SRF* s, int dir, double knot, int i, int n, ISO* iso)
{
    if (n != 2 && s->kind == AG_SRF_PLANE)
        return 0;
    if (s->kind == AG_SRF_PLANE) {
        /* The plane's record holds one bilinear patch: its iso-curves at
         * the knots are its edges. */
        AG_SNODE* a = s->srf->node0;
        AG_SNODE* b = dir == 0 ? a->vnext : a->unext;
        if (i == 1) {
            a = dir == 0 ? a->unext : a->vnext;
            b = s->srf->noden;
        }
        iso->is_circle = 0;
        ag_v_copy(a->Pw, iso->P0, 3);
        ag_v_copy(b->Pw, iso->P1, 3);
        return 1;
    }
    const AG_CYLINDER_DATA* c = s->cyl;
    if (dir != s->circle_dir) {
        /* Constant along the generator: an end circle. */
        if (!s->full_turn || n != 2)
            return 0;
        iso->is_circle = 1;
        ag_v_copy(i == 0 ? c->centre0 : c->centre1, iso->centre, 3);
        ag_v_copy(c->axis, iso->axis, 3);
        iso->r = c->radius;
        return 1;
    }
    /* Constant around the axis: the ruling through the arc end at the knot. */
    const double* H = NULL;
    for (int k = 0; k < c->n_arcs && !H; ++k)
        H = c->arcs[k].t0 == knot ? c->arcs[k].Pw[0] : c->arcs[k].t1 == knot ? c->arcs[k].Pw[2] : NULL;
    if (!H)
        return 0;
    iso->is_circle = 0;
    cart(H, iso->P0);
    ag_v_add_scaled(iso->P0, c->height, c->axis, iso->P1, 3);
    return 1;
}

/* ---- The crossings ---------------------------------------------------------------------- */

/* Keeps X when it lies inside the other surface (the iso-curve's own range
 * is the caller's): 1 kept or outside, 0 unclear. */
static int keep(const AG_CLOSED_SRF* other, const double* X, double (*out)[3], int* n)
{
    int c = domain_class(other, X);
    if (c == UNCLEAR)
        return 0;
    if (c == INSIDE)
        ag_v_copy(X, out[(*n)++], 3);
    return 1;
}

/* The points of the segment at lengths s (k of them, ascending) inside
 * both ranges. */
static int keep_on_segment(const ISO* iso, const AG_CLOSED_SRF* other, const double* s, int k, double (*out)[3], int* n)
{
    double D[3];
    ag_v_sub(iso->P1, iso->P0, D, 3);
    double len = ag_v_len(D, 3);
    ag_v_scale(1.0 / len, D, D, 3);
    for (int j = 0; j < k; ++j) {
        int c = classify_range(s[j], len);
        if (c == UNCLEAR)
            return 0;
        double X[3];
        ag_v_add_scaled(iso->P0, s[j], D, X, 3);
        if (c == INSIDE && !keep(other, X, out, n))
            return 0;
    }
    return 1;
}

static int segment_plane(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    const AG_PLANE_DATA* p = other->pln;
    double d0 = ag_v_dot_diff(iso->P0, p->origin, p->normal, 3), d1 = ag_v_dot_diff(iso->P1, p->origin, p->normal, 3);
    double len = ag_v_dist(iso->P0, iso->P1, 3);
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
    ag_v_sub(iso->P1, iso->P0, D, 3);
    if (!ag_v_unit(D, 3))
        return 0;
    ag_v_sub(iso->P0, c->centre0, W, 3);
    ag_v_sub_scaled(W, ag_v_dot(W, c->axis, 3), c->axis, w, 3);
    ag_v_sub_scaled(D, ag_v_dot(D, c->axis, 3), c->axis, d, 3);
    double A = ag_v_dot(d, d, 3);
    if (A < MIN_SINE * MIN_SINE)
        return 0;
    /* |w + s d| = R: closest approach to the axis at s0, distance delta. */
    double s0 = -ag_v_dot(w, d, 3) / A, M[3];
    ag_v_add_scaled(w, s0, d, M, 3);
    double delta = ag_v_len(M, 3), R = c->radius;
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
    ag_v_sub_scaled(v, ag_v_dot(v, a, 3), a, e1, 3);
    ag_v_unit(e1, 3);
    ag_v_cross(a, e1, e2);
}

static int circle_plane(const ISO* iso, const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    const AG_PLANE_DATA* p = other->pln;
    double d0 = ag_v_dot_diff(iso->centre, p->origin, p->normal, 3);
    double na = ag_v_dot(p->normal, iso->axis, 3), k = sqrt(fmax(0.0, 1.0 - na * na)), reach = iso->r * k;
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
        if (!keep(other, X, out, n))
            return 0;
    }
    return 1;
}

/* A circle against a cylinder is a quartic: only a circle that clearly
 * stays off the cylinder, all outside it or all inside, is answered (with
 * no point). Its squared distance from the axis is a0 plus terms in
 * theta and 2 theta whose amplitudes bound how far it strays from a0. */
static int circle_cylinder(const ISO* iso, const AG_CLOSED_SRF* other)
{
    const AG_CYLINDER_DATA* c = other->cyl;
    double e1[3], e2[3], D[3], tmp[3] = {1.0, 0.0, 0.0};
    if (fabs(iso->axis[0]) > 0.9)
        tmp[0] = 0.0, tmp[1] = 1.0;
    across(iso->axis, tmp, e1, e2);
    ag_v_sub(iso->centre, c->centre0, D, 3);
    double r = iso->r, p = ag_v_dot(D, c->axis, 3), al = ag_v_dot(e1, c->axis, 3), be = ag_v_dot(e2, c->axis, 3);
    double a0 = ag_v_dot(D, D, 3) + r * r - p * p - r * r * (al * al + be * be) / 2.0;
    double c1 = ag_v_dot(D, e1, 3) - p * al, s1 = ag_v_dot(D, e2, 3) - p * be;
    double amp = 2.0 * r * hypot(c1, s1) + r * r * hypot((al * al - be * be) / 2.0, al * be);
    double R = c->radius, lo = a0 - amp, hi = a0 + amp;
    return lo > (R + MARGIN) * (R + MARGIN) || (R > MARGIN && hi < (R - MARGIN) * (R - MARGIN));
}

int ag_iso_closed_crossings(const AG_CLOSED_SRF* iso_srf, int dir, double knot, int i, int n_knots,
                            const AG_CLOSED_SRF* other, double (*out)[3], int* n)
{
    *n = 0;
    ISO iso;
    if (!iso_of(iso_srf, dir, knot, i, n_knots, &iso))
        return 0;
    int ok;
    if (iso.is_circle)
        ok = other->kind == AG_SRF_PLANE ? circle_plane(&iso, other, out, n) : circle_cylinder(&iso, other);
    else
        ok = other->kind == AG_SRF_PLANE ? segment_plane(&iso, other, out, n) : segment_cylinder(&iso, other, out, n);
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
        double a = ag_v_dot_diff(P, iso->centre, iso->axis, 3), b = ag_v_dot_diff(Q, iso->centre, iso->axis, 3);
        return (a > 0.0) == (b > 0.0) ? fmin(fabs(a), fabs(b)) : 0.0;
    }
    double U[3], V[3], n[3], D[3];
    ag_v_sub(Q, P, U, 3);
    ag_v_sub(iso->P1, iso->P0, V, 3);
    ag_v_cross(U, V, n);
    double ln = ag_v_len(n, 3);
    if (!(ln > 1e-6 * ag_v_len(U, 3) * ag_v_len(V, 3)))
        return 0.0;
    ag_v_sub(iso->P0, P, D, 3);
    return fabs(ag_v_dot(D, n, 3)) / ln;
}

int ag_iso_closed_far(const AG_CLOSED_SRF* srf, int dir, double knot, int i, int n_knots, AG_SPLINE* span, double tol)
{
    ISO iso;
    AG_BOX* box = ag_bs_box(span);
    if (!box || !iso_of(srf, dir, knot, i, n_knots, &iso))
        return 0;
    if (box_gap(&iso, box) > tol)
        return 1;
    if (!ag_bs_is_plain_segment(span))
        return 0;
    return segment_gap(&iso, span->node0->Pw, span->noden->Pw) > tol;
}
