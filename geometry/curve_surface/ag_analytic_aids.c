/* Small tools of the closed-form special-surface cases: where two tangent
 * lines meet, the angles where a trigonometric polynomial vanishes, a
 * duplicate filter for point lists and the crossings of one surface's knot
 * iso-curves with another surface. */
#include <limits.h>
#include <math.h>
#include <string.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_constants.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/ag_vec3.h"

#define SQRT_EPS 1.4901161193847656e-08
#define TWO_PI 6.283185307179586

int ag_tangents_apex(const double* P, const double* Q, const double* R, const double* S, double* out, int dim)
{
    double D[AG_MAX_DIM];
    ag_v_sub(R, P, D, dim);
    double b = ag_v_dot(Q, Q, dim), c = ag_v_dot(Q, S, dim), d = ag_v_dot(D, Q, dim);
    double e = ag_v_dot(S, S, dim), f = ag_v_dot(D, S, dim), g = e * b - c * c;
    if (fabs(g) > SQRT_EPS) {
        double s = (e * d - f * c) / g, t = (f * b - c * d) / g;
        if (s > 1e-5 && t > 1e-5) {
            ag_v_add_scaled(P, s, Q, out, dim);
            return 1;
        }
    }
    ag_v_mid(P, R, out, dim);
    return 0;
}

int ag_tangents_closest(const double* P, const double* Q, const double* R, const double* S, double* on_first,
                        double* on_second)
{
    double D[3], st[2];
    ag_v3_sub(R, P, D);
    double qs = ag_v3_dot(Q, S);
    if (1.0 - qs > SQRT_EPS &&
        ag_solve_2x2(st, ag_v3_dot(Q, Q), qs, ag_v3_dot(D, Q), qs, ag_v3_dot(S, S), ag_v3_dot(D, S))) {
        double s = st[0], t = st[1];
        if (s > 1e-5 && t > 1e-5 && s / (s + t) > 0.1 && s / (s + t) < 0.9) {
            ag_v3_add_scaled(P, s, Q, on_first);
            ag_v3_sub_scaled(R, t, S, on_second);
            return ag_v3_dist2(on_first, on_second) < 1e-12 ? 1 : 2;
        }
    }
    ag_v_mid(P, R, on_first, 3);
    ag_v3_copy(on_first, on_second);
    return 0;
}

int ag_trig_poly_roots(const double* a, int na, const double* b, int nb, double* out)
{
    enum { MAX_DEGREE = 24 };
    if (na < 0 || nb < 0 || 2 * na > MAX_DEGREE || 2 * nb + 2 > MAX_DEGREE)
        return -1;
    static const double one_minus_x2[3] = {1.0, 0.0, -1.0};
    double aa[MAX_DEGREE + 1], bb[MAX_DEGREE + 1], w[MAX_DEGREE + 1], f[MAX_DEGREE + 1], roots[MAX_DEGREE + 1];
    int daa, dbb, dw, df;
    ag_poly_mul(a, na, a, na, aa, &daa);
    ag_poly_mul(b, nb, b, nb, bb, &dbb);
    ag_poly_mul(one_minus_x2, 2, bb, dbb, w, &dw);
    ag_poly_sub(aa, daa, w, dw, f, &df);
    if (ag_v_len_l1(f, df + 1) <= 1e-6)
        return -1;
    int n = ag_poly_roots(f, df, -1.0, 1, 1.0, 1, roots);
    if (n < 0)
        return -1;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        double x = ag_clamp(roots[i], -1.0, 1.0), th = acos(x);
        out[count++] = th;
        if (fabs(x * x - 1.0) > 1e-6)
            out[count++] = TWO_PI - th;
    }
    ag_sort_dbl(out, count);
    return count;
}

int ag_pt_is_new(const double* pts, int n)
{
    for (int i = 0; i < n; ++i)
        if (ag_v3_dist2(pts + 3 * i, pts + 3 * n) <= 1e-12)
            return 0;
    return 1;
}

/* P as the next entry of pts when no earlier one is within 1e-6; *full set
 * instead once a new point would make more than cap (pts has room for
 * cap + 1). */
static void add_capped(double* pts, int* n, const double* P, int cap, int* full)
{
    ag_v3_copy(P, pts + 3 * *n);
    if (ag_pt_is_new(pts, *n)) {
        if (*n == cap)
            *full = 1;
        else
            ++*n;
    }
}

/* As ag_xcs_collect_pts, stopping with *full set once a new point would
 * make more than cap. */
static void collect_capped(double* pts, int* n, AG_XCS_HEADER* hdr, int cap, int* full)
{
    AG_CSXD* p = hdr->csxd0;
    while (p && !*full) {
        add_capped(pts, n, p->C, cap, full);
        p = p->next == hdr->csxd0 ? NULL : p->next;
    }
    ag_csxd_ring_free(&hdr->csxd0);
}

void ag_xcs_collect_pts(double* pts, int* n, AG_XCS_HEADER* hdr)
{
    int full = 0;
    collect_capped(pts, n, hdr, INT_MAX, &full);
}

int ag_srf_iso_knots(AG_SURFACE* srf, int dir, double* out, int cap)
{
    int count = 0;
    const double* last = dir == 0 ? srf->noden->u : srf->noden->v;
    for (AG_SNODE* nd = srf->node0; nd && count < cap; nd = dir == 0 ? nd->unext : nd->vnext) {
        double x = dir == 0 ? *nd->u : *nd->v;
        if (count == 0 || x != out[count - 1])
            out[count++] = x;
        if ((dir == 0 ? nd->u : nd->v) == last || x == *last)
            break;
    }
    return count;
}

/* The pole codes' bits: 1 the minimum side collapses, 2 the maximum. */
static int iso_on_pole(const AG_SURFACE* srf, int dir, int first, int last)
{
    int pole = dir == 0 ? srf->poleu : srf->polev;
    return (first && (pole & 1)) || (last && (pole & 2));
}

enum { MAX_ISO_KNOTS = 512 };

/* One side of the boundary points: the knot iso-curves of iso_srf against
 * other, each surface's closed-form record when both have one (closed
 * null otherwise), and the general route's header, made on first need. */
typedef struct ISO_SIDE {
    AG_SURFACE* iso_srf;
    AG_SURFACE* other;
    const AG_CLOSED_SRF* closed[2];
    AG_XCS_HEADER** hdr;
} ISO_SIDE;

/* The crossings of iso_srf's knot iso-curve at knot with the other
 * surface by the general curve/surface intersection, appended to pts. 0
 * when the intersection fails (err set). */
static int general_crossings(const ISO_SIDE* side, int dir, double knot, double* pts, int* n, int cap, int* full,
                             int* err)
{
    if (!*side->hdr && !(*side->hdr = ag_xcs_header_new(NULL, side->other, AG_DIST_TOL, NULL))) {
        *err = 1;
        return 0;
    }
    AG_XCS_HEADER* hdr = *side->hdr;
    hdr->srf = side->other;
    AG_CURVE* crv = dir == 0 ? ag_srf_iso_crv_u(knot, side->iso_srf, NULL) : ag_srf_iso_crv_v(knot, side->iso_srf, NULL);
    if (!crv)
        return 1;
    hdr->crv = crv;
    ag_x_crv_srf(hdr, err);
    hdr->crv = NULL;
    if (*err)
        ag_csxd_ring_free(&hdr->csxd0);
    else
        collect_capped(pts, n, hdr, cap, full);
    void* p = crv;
    ag_free(&p);
    return !*err;
}

/* The crossings of every knot iso-curve of the side's surface with the
 * other, appended to pts: in closed form where the pair allows it, else
 * by the general curve/surface intersection. 0 when an intersection
 * fails. */
static int iso_crossings(const ISO_SIDE* side, double* pts, int* n, int cap, int* full, int* err)
{
    double knots[MAX_ISO_KNOTS];
    for (int dir = 0; dir < 2; ++dir) {
        int m = ag_srf_iso_knots(side->iso_srf, dir, knots, MAX_ISO_KNOTS);
        for (int i = 0; i < m && !*full; ++i) {
            if (iso_on_pole(side->iso_srf, dir, i == 0, i == m - 1))
                continue;
            double found[AG_ISO_CROSSINGS_MAX][3];
            int k = 0;
            if (side->closed[0] &&
                ag_iso_closed_crossings(side->closed[0], dir, knots[i], i, m, side->closed[1], found, &k)) {
                for (int j = 0; j < k && !*full; ++j)
                    add_capped(pts, n, found[j], cap, full);
            } else if (!general_crossings(side, dir, knots[i], pts, n, cap, full, err)) {
                return 0;
            }
        }
    }
    return 1;
}

/* The boundary points by the closed forms where they apply (closed_forms
 * set) or by the general route alone. */
static int bnd_pts(AG_SURFACE* A, AG_SURFACE* B, double* pts, int cap, int closed_forms, int* err)
{
    *err = 0;
    AG_XCS_HEADER* hdr = NULL;
    AG_CLOSED_SRF ca, cb;
    int closed = closed_forms && ag_closed_srf_of(A, &ca) && ag_closed_srf_of(B, &cb);
    ISO_SIDE on_a = {B, A, {closed ? &cb : NULL, &ca}, &hdr}, on_b = {A, B, {closed ? &ca : NULL, &cb}, &hdr};
    int n = 0, full = 0, ok = iso_crossings(&on_a, pts, &n, cap, &full, err);
    if (ok && !full)
        ok = iso_crossings(&on_b, pts, &n, cap, &full, err);
    ag_xcs_header_free(&hdr);
    return full ? -1 : ok ? n : 0;
}

int ag_x_ss_bnd_pts_cap(AG_SURFACE* A, AG_SURFACE* B, double* pts, int cap, int* err)
{
    return bnd_pts(A, B, pts, cap, 1, err);
}

int ag_x_ss_bnd_pts_general(AG_SURFACE* A, AG_SURFACE* B, double* pts, int cap, int* err)
{
    return bnd_pts(A, B, pts, cap, 0, err);
}

int ag_x_ss_bnd_pts(AG_SURFACE* A, AG_SURFACE* B, double* pts, int* err)
{
    return ag_x_ss_bnd_pts_cap(A, B, pts, INT_MAX, err);
}
