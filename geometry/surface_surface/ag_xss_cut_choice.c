/* Choosing the cut of the interior loop search. Without points the pair is
 * cut where a Newton search meets the intersection, across its direction
 * there, or else across its longer side; with points, between them: past
 * a single point along its direction, across the chord of two, or in the
 * best gap of their parameters. Weights decide between the sides; a
 * curved patch is preferred to a plane, and a patch just cut is cut the
 * other way when that does as well. */
#include <float.h>
#include <math.h>
#include <stdlib.h>

#include "geometry/ag_ssx_newton.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_xss_loop_search.h"
#include "geometry/surface_surface/ag_xss_internal.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

/* tan(10 degrees): how far the two-point rule leans the cut towards the
 * points' directions. */
#define LEAN 0.1745942669596414

typedef struct {
    double lo[2], hi[2];
} rect;

static rect rect_of(const AG_SURFACE* patch)
{
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(patch, u, v);
    return (rect){{u[0], v[0]}, {u[1], v[1]}};
}

static int is_plane(int kind) { return kind == 1 || kind == 21; }

/* A touching point of the pair lying in both patches (class 3 or 4). */
static int touching_in(AG_CNORM* c, const AG_SSXD* ends, AG_SURFACE* patchA, AG_SURFACE* patchB)
{
    return ag_cnorm_touching(c, ends) && ag_cnorm_span_class(c, patchA->node0, patchB->node0) >= 3;
}

static const double* cnorm_uv(const AG_CNORM* c, int side) { return side ? c->pVb : c->pVa; }
static const double* end_uv(const AG_SSXD* p, int side) { return side ? p->B.pV : p->A.pV; }
static const double* end_duv(const AG_SSXD* p, int side) { return side ? p->B.dpV : p->A.dpV; }

void ag_ssx_pair_counts(AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, AG_SPANPAIR* pair, int* ne, int* nt)
{
    *ne = ag_xss_ring_count(*ends);
    *nt = 0;
    for (AG_CNORM* c = pair->cnorm; c; c = RING_NEXT(c, pair->cnorm))
        *nt += touching_in(c, *ends, pA->patch, pB->patch);
    for (AG_IPT* ip = pair->ipt; ip; ip = RING_NEXT(ip, pair->ipt))
        *nt += ag_ipt_in_spans(ip, pA->patch, pB->patch);
}

/* How near a cut may pass a point, for the patch's range: the ordinary
 * rule, and the rule of a cut through a critical point whose model closes
 * a loop round it. That cut passes the loop's ends on the patch's edge by
 * the loop's half-width, which shrinks to nothing as the surfaces come to
 * touch, and meets the loop only at its far tip: it need only keep off
 * the ends by more than round-off. */
#define CLEAR_SHARE 1e-4
#define LOOP_CLEAR_SHARE 1e-7

static int split_clear_by(double share, int side, int dir, double par, AG_SPANPAIR* pair, AG_SSXD** ends,
                          AG_SURFACE* patchA, AG_SURFACE* patchB)
{
    rect r = rect_of(side ? patchB : patchA);
    double e = fmax(1e-9, share * (r.hi[dir] - r.lo[dir]));
    for (AG_SSXD* p = *ends; p; p = RING_NEXT(p, *ends))
        if (fabs(end_uv(p, side)[dir] - par) < e)
            return 0;
    for (AG_CNORM* c = pair->cnorm; c; c = RING_NEXT(c, pair->cnorm))
        if (ag_cnorm_touching(c, *ends) && fabs(cnorm_uv(c, side)[dir] - par) < e)
            return 0;
    return 1;
}

int ag_ssx_split_clear(int side, int dir, double par, AG_SPANPAIR* pair, AG_SSXD** ends, AG_SURFACE* patchA,
                       AG_SURFACE* patchB)
{
    return split_clear_by(CLEAR_SHARE, side, dir, par, pair, ends, patchA, patchB);
}

typedef struct {
    double h, other;
} gap_value;

static int by_value(const void* a, const void* b)
{
    double x = ((const gap_value*)a)->h, y = ((const gap_value*)b)->h;
    return (x > y) - (x < y);
}

void ag_ssx_gap_split(int side, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, AG_SPANPAIR* pair, int dir,
                      double* weight, double* par)
{
    AG_SSX_PATCH* P = side ? pB : pA;
    rect r = rect_of(P->patch);
    double lo = r.lo[dir], hi = r.hi[dir], R = hi - lo;
    int cap = ag_xss_ring_count(*ends) + ag_xss_ring_count(pair->cnorm) + ag_xss_ring_count(pair->ipt);
    gap_value* v = cap ? ag_alloc(sizeof(gap_value) * (size_t)cap) : NULL;
    int n = 0;
    if (v) {
        for (AG_SSXD* p = *ends; p; p = RING_NEXT(p, *ends))
            v[n++] = (gap_value){end_uv(p, side)[dir], end_uv(p, side)[1 - dir]};
        for (AG_CNORM* c = pair->cnorm; c; c = RING_NEXT(c, pair->cnorm)) {
            double q = cnorm_uv(c, side)[dir];
            if (touching_in(c, *ends, pA->patch, pB->patch) && q > lo - AG_PARAM_TOL && q < hi + AG_PARAM_TOL)
                v[n++] = (gap_value){q, cnorm_uv(c, side)[1 - dir]};
        }
        /* A branch between two inactive points crosses every cut that
         * parts them, and so gives each half a point it can pair. */
        for (AG_IPT* ip = pair->ipt; ip; ip = RING_NEXT(ip, pair->ipt))
            if (ag_ipt_in_spans(ip, pA->patch, pB->patch)) {
                const double* uv = side ? ip->pVb : ip->pVa;
                v[n++] = (gap_value){uv[dir], uv[1 - dir]};
            }
    }
    *weight = 0.0;
    if (n == 0) {
        *par = 0.5 * (lo + hi);
    } else {
        qsort(v, (size_t)n, sizeof *v, by_value);
        double first = v[0].h, last = v[n - 1].h;
        if (last - first < 1e-4 * R || last - first < 1e-5) {
            *par = hi - last < first - lo ? 0.5 * (lo + first) : 0.5 * (last + hi);
        } else {
            double omin = v[0].other, omax = v[0].other;
            for (int i = 1; i < n; ++i)
                omin = fmin(omin, v[i].other), omax = fmax(omax, v[i].other);
            double C = R + (omax - omin), best = 0.0;
            int found = 0;
            for (int k = 0; k + 1 < n; ++k) {
                double F = v[k + 1].h - v[k].h;
                if (!(F > 0.001 * R && F > AG_PARAM_TOL))
                    continue;
                double m = k + 1 < n - k - 1 ? k + 1 : n - k - 1;
                double score = F / C + m / n;
                if (!found || score > best) {
                    found = 1;
                    best = score;
                    *par = 0.499 * v[k].h + 0.501 * v[k + 1].h;
                }
            }
            if (found)
                *weight = best;
            else
                *par = 0.499 * first + 0.501 * last;
        }
    }
    if (v)
        ag_dealloc((void**)&v, sizeof(gap_value) * (size_t)cap);
}

void ag_ssx_side_split(int ne, int side, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, AG_SPANPAIR* pair, int nt,
                       int* dir, double* weight, double* par)
{
    AG_SSX_PATCH* P = side ? pB : pA;
    rect r = rect_of(P->patch);
    double ru = r.hi[0] - r.lo[0], rv = r.hi[1] - r.lo[1];
    *weight = 0.0;
    if (ne == 0 && nt == 0) {
        *dir = rv < ru ? 0 : 1;
        *par = 0.5 * (r.lo[*dir] + r.hi[*dir]);
        *weight = rv < ru ? ru / rv : rv / ru;
        return;
    }
    if (ne == 1 && nt == 0) {
        AG_SSXD* e = *ends;
        double d[2] = {end_duv(e, side)[0], end_duv(e, side)[1]};
        if (ag_ssxd_dir(e) > 0)
            d[0] = -d[0], d[1] = -d[1];
        int k = fabs(d[1]) < fabs(d[0]) ? 0 : 1;
        double q = end_uv(e, side)[k], range = k ? rv : ru;
        *dir = k;
        if (d[k] > 0) {
            *par = 0.5 * (q + r.hi[k]);
            *weight = 1.0 + (r.hi[k] - q) / range;
        } else {
            *par = 0.5 * (r.lo[k] + q);
            *weight = 1.0 + (q - r.lo[k]) / range;
        }
        return;
    }
    if (ne == 2 && nt == 0) {
        AG_SSXD* C = *ends;
        if (ag_ssxd_dir(C) > 0)
            C = C->next;
        AG_SSXD* D = C->next;
        const double *c = end_uv(C, side), *dd = end_uv(D, side);
        double delta[2] = {dd[0] - c[0], dd[1] - c[1]};
        double len = hypot(delta[0], delta[1]);
        if (len < AG_PARAM_TOL) {
            *dir = 0;
            *par = 0.501 * c[0] + 0.499 * dd[0];
            return;
        }
        const double *cd = end_duv(C, side), *dd2 = end_duv(D, side);
        *dir = fabs(delta[1]) < fabs(delta[0]) ? 0 : 1;
        *par = 0.5 * (c[*dir] + dd[*dir]) + LEAN * len * cd[*dir] - LEAN * len * dd2[*dir];
        *weight = 0.5;
        return;
    }
    double wu, pu, wv, pv;
    ag_ssx_gap_split(side, pA, pB, ends, pair, 0, &wu, &pu);
    ag_ssx_gap_split(side, pA, pB, ends, pair, 1, &wv, &pv);
    int take_v;
    if (P->splits == 1 && P->dir == 0)
        take_v = wv > 0.001 || wu < wv;
    else if (P->splits == 1 && P->dir == 1)
        take_v = !(wu > 0.001 || wv < wu);
    else
        take_v = !(wu > wv);
    *dir = take_v;
    *weight = take_v ? wv : wu;
    *par = take_v ? pv : pu;
}

/* ---- Cuts through critical points ------------------------------------------------------- */

/* 0 in the middle of [p0, p1], 1 at an end. */
static double rel(double p, double p0, double p1) { return 2.0 * fabs(p - 0.5 * (p0 + p1)) / (p1 - p0); }

static int on_edge(double p, double p0, double p1)
{
    return fabs(p - p0) <= AG_PARAM_TOL || fabs(p - p1) <= AG_PARAM_TOL;
}

/* The weights of one side's two directions into w[0], w[1]; -1 when the
 * point is at a corner, else 0. */
static int side_weights(const double* uv, rect r, double* w)
{
    int eu = on_edge(uv[0], r.lo[0], r.hi[0]), ev = on_edge(uv[1], r.lo[1], r.hi[1]);
    if (eu && ev)
        return -1;
    if (eu)
        w[1] = 2.0 - rel(uv[1], r.lo[1], r.hi[1]);
    else if (ev)
        w[0] = 2.0 - rel(uv[0], r.lo[0], r.hi[0]);
    else {
        w[0] = 1.0 - rel(uv[0], r.lo[0], r.hi[0]);
        w[1] = 1.0 - rel(uv[1], r.lo[1], r.hi[1]);
    }
    return 0;
}

static int inside_widened(const double* uv, rect r)
{
    for (int k = 0; k < 2; ++k)
        if (!(uv[k] > r.lo[k] - AG_PARAM_TOL && uv[k] < r.hi[k] + AG_PARAM_TOL))
            return 0;
    return 1;
}

/* ag_ssx_cpt_split_weights with cuts kept off the points by share of the
 * patch's range. */
static int cpt_weights(double share, AG_CNORM* cp, AG_SPANPAIR* pair, AG_SSXD** ends, AG_SSX_PATCH* pA,
                       AG_SSX_PATCH* pB, int* side, int* dir, double* weight)
{
    if (ag_cnorm_touching(cp, *ends))
        return 0;
    rect ra = rect_of(pA->patch), rb = rect_of(pB->patch);
    if (!inside_widened(cp->pVa, ra) || !inside_widened(cp->pVb, rb))
        return 0;
    /* Reached through ag_ssx_choose_split, which has had both kinds with
     * their errors: a record made then is read here without a request. */
    int pa = is_plane(ag_srf_special(pA->srf)), pb = is_plane(ag_srf_special(pB->srf));
    int cutA = !(pa && !pb), cutB = !(pb && !pa);
    double w[4] = {0, 0, 0, 0}, wa[2] = {0, 0}, wb[2] = {0, 0};
    if (side_weights(cp->pVa, ra, wa) < 0)
        return 0;
    int cornerB = side_weights(cp->pVb, rb, wb) < 0;
    if (cutA)
        w[0] = wa[0], w[1] = wa[1];
    if (cutB && !cornerB)
        w[2] = wb[0], w[3] = wb[1];
    for (int k = 0; k < 4; ++k) {
        int s = k / 2, d = k % 2;
        if (w[k] > 0.0 && !split_clear_by(share, s, d, cnorm_uv(cp, s)[d], pair, ends, pA->patch, pB->patch))
            w[k] = 0.0;
    }
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (w[k] > w[best])
            best = k;
    if (w[best] <= 0.0)
        return 0;
    *side = best / 2;
    *dir = best % 2;
    *weight = w[best] > 1.0 ? w[best] - 1.0 : w[best];
    return 1;
}

int ag_ssx_cpt_split_weights(AG_CNORM* cp, AG_SPANPAIR* pair, AG_SSXD** ends, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB,
                             int* side, int* dir, double* weight)
{
    return cpt_weights(CLEAR_SHARE, cp, pair, ends, pA, pB, side, dir, weight);
}

/* The second derivatives of the surface's height over the plane through
 * P normal to n, in the axes x, y of that plane. */
static int height_hessian(AG_SURFACE* srf, const double* uv, const double* n, const double* x, const double* y,
                          double* P, double* h)
{
    double Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
    if (ag_srf_eval_d2(uv[0], uv[1], srf, P, Su, Sv, Suu, Suv, Svv) < 0)
        return 0;
    double a = ag_v_dot(x, Su, 3), b = ag_v_dot(x, Sv, 3), c = ag_v_dot(y, Su, 3), d = ag_v_dot(y, Sv, 3);
    double det = a * d - b * c;
    if (fabs(det) <= DBL_EPSILON * (fabs(a * d) + fabs(b * c)))
        return 0;
    /* (u, v) per unit of x and of y. */
    double ux = d / det, vx = -c / det, uy = -b / det, vy = a / det;
    double L = ag_v_dot(n, Suu, 3), M = ag_v_dot(n, Suv, 3), N = ag_v_dot(n, Svv, 3);
    h[0] = L * ux * ux + 2.0 * M * ux * vx + N * vx * vx;
    h[1] = L * ux * uy + M * (ux * vy + vx * uy) + N * vx * vy;
    h[2] = L * uy * uy + 2.0 * M * uy * vy + N * vy * vy;
    return 1;
}

static double box_extents(AG_SURFACE* patch)
{
    AG_BOX* b = ag_srf_box(patch);
    if (!b)
        return 0.0;
    return (b->max[0] - b->min[0]) + (b->max[1] - b->min[1]) + (b->max[2] - b->min[2]);
}

int ag_ssx_cpt_loop_test(AG_CNORM* cp, AG_SURFACE* patchA, AG_SURFACE* patchB)
{
    double PA[3], SuA[3], SvA[3], nA[3];
    if (ag_srf_eval_d1(cp->pVa[0], cp->pVa[1], patchA, PA, SuA, SvA) < 0)
        return 0;
    ag_v_cross(SuA, SvA, nA);
    double n[3], e[3], ne[3];
    if (!ag_v_ortho_frame(nA, n, e, ne))
        return 0;
    double hA[3], hB[3], PB[3];
    if (!height_hessian(patchA, cp->pVa, n, ne, e, PA, hA) || !height_hessian(patchB, cp->pVb, n, ne, e, PB, hB))
        return 0;
    double dxx = hA[0] - hB[0], dxy = hA[1] - hB[1], dyy = hA[2] - hB[2];
    /* The form must have no real root: definite, not merely small. */
    double scale = fabs(dxx) + fabs(dxy) + fabs(dyy);
    if (!(dxx * dyy - dxy * dxy > 5.0 * DBL_EPSILON * scale * scale))
        return 0;
    double d[3];
    ag_v_sub(PB, PA, d, 3);
    double g = ag_v_dot(d, n, 3);
    if (g < 0.0) {
        g = -g;
        dxx = -dxx, dxy = -dxy, dyy = -dyy;
    }
    double K = 0.5 * (dxx + dyy), r = 0.25 * (dxx - dyy) * (dxx - dyy) + dxy * dxy;
    double J = r > 0.0 ? sqrt(r) : 0.0;
    double D = box_extents(patchA) + box_extents(patchB), S = 100.0 * D * D;
    return K > DBL_EPSILON && K - J >= DBL_EPSILON && (K - J) * S >= 2.0 * g && (K + J) * S >= 2.0 * g;
}

AG_CNORM* ag_ssx_cpt_split_best(AG_SPANPAIR* pair, AG_SSXD** ends, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, int* side,
                                int* dir, double* weight)
{
    AG_CNORM* best = NULL;
    double bw = 0.0;
    int bs = 0, bd = 0;
    for (AG_CNORM* c = pair->cnorm; c; c = RING_NEXT(c, pair->cnorm)) {
        int s, d;
        double w;
        if (!ag_ssx_cpt_loop_test(c, pA->patch, pB->patch) ||
            !cpt_weights(LOOP_CLEAR_SHARE, c, pair, ends, pA, pB, &s, &d, &w))
            continue;
        if (!best || w > bw) {
            best = c;
            bw = w, bs = s, bd = d;
        }
    }
    if (best) {
        *side = bs;
        *dir = bd;
        *weight = bw;
    }
    return best;
}

/* ---- Cuts without critical points --------------------------------------------------------- */

/* The cut across the intersection at a crossing found from the middles
 * of both patches; 0 when none was found there. */
static int near_point_cut(AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, int* side, int* dir, double* par)
{
    rect a = rect_of(pA->patch), b = rect_of(pB->patch);
    double uvA[2] = {0.5 * (a.lo[0] + a.hi[0]), 0.5 * (a.lo[1] + a.hi[1])};
    double uvB[2] = {0.5 * (b.lo[0] + b.hi[0]), 0.5 * (b.lo[1] + b.hi[1])};
    int r = ag_ssx_near_point(pA->patch, a.lo, a.hi, pB->patch, b.lo, b.hi, 1e-6, 20, uvB, uvA);
    if (r == 0)
        return 0;
    *side = 0;
    if (r == 1) {
        double SA[3], SuA[3], SvA[3], SB[3], SuB[3], SvB[3], nA[3], nB[3], t[3], x, y;
        if (ag_srf_eval_d1(uvA[0], uvA[1], pA->patch, SA, SuA, SvA) < 0 ||
            ag_srf_eval_d1(uvB[0], uvB[1], pB->patch, SB, SuB, SvB) < 0)
            return 0;
        ag_v_cross(SuA, SvA, nA);
        ag_v_cross(SuB, SvB, nB);
        ag_v_cross(nB, nA, t);
        if (!ag_v_unit(t, 3) || !ag_v_decompose2(t, SvA, SuA, &x, &y))
            return 0;
        /* x along u, y along v: a cut at constant u crosses a run along u. */
        *dir = fabs(y) < fabs(x) ? 0 : 1;
    } else {
        *dir = 0;
    }
    *par = uvA[*dir];
    return 1;
}

/* A pair holding one end and one inactive point, the branch from the end
 * reaching the point after turning too far for the resolver to pair them
 * (the tip of a section on a span edge), the two too near each other for
 * the gap rule: every cut that parts them meets the branch, and each half
 * then holds an end nearer its point. The cut runs half-way between them,
 * on the side and in the direction in which they lie farthest apart for
 * the patch's range; 0 when there is no such pair or no clear cut. */
static int end_to_vertex_cut(AG_SPANPAIR* pair, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, int* side, int* dir,
                             double* par)
{
    AG_SSXD* e = *ends;
    AG_IPT* vertex = NULL;
    if (!e || e->next != e)
        return 0;
    for (AG_CNORM* c = pair->cnorm; c; c = RING_NEXT(c, pair->cnorm))
        if (touching_in(c, *ends, pA->patch, pB->patch))
            return 0;
    for (AG_IPT* ip = pair->ipt; ip; ip = RING_NEXT(ip, pair->ipt))
        if (ag_ipt_in_spans(ip, pA->patch, pB->patch)) {
            if (vertex)
                return 0;
            vertex = ip;
        }
    if (!vertex)
        return 0;
    double best = 0.0;
    for (int s = 0; s < 2; ++s)
        for (int d = 0; d < 2; ++d) {
            AG_SURFACE* patch = s ? pB->patch : pA->patch;
            rect r = rect_of(patch);
            double a = end_uv(e, s)[d], b = (s ? vertex->pVb : vertex->pVa)[d], m = 0.5 * (a + b);
            double f = fabs(a - b) / (r.hi[d] - r.lo[d]);
            if (f > best && fabs(a - b) > 2.0 * AG_PARAM_TOL && m > r.lo[d] + AG_PARAM_TOL &&
                m < r.hi[d] - AG_PARAM_TOL && ag_ssx_split_clear(s, d, m, pair, ends, pA->patch, pB->patch)) {
                best = f;
                *side = s, *dir = d, *par = m;
            }
        }
    return best > 0.0;
}

int ag_ssx_choose_split(AG_SPANPAIR* pair, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, int* side, int* dir,
                        double* par, int* err)
{
    int eA = 0, eB = 0;
    int kA = ag_srf_special_kind(pA->srf, &eA), kB = ag_srf_special_kind(pB->srf, &eB);
    if (eA || eB) {
        /* Which side a plane lies on steers the cut: unknown, no cut. */
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    double cw = 0.0;
    /* A critical point the loop model closes a loop round is cut through
     * however near the patch's side it lies (its cut keeps clear of the
     * ends by the loop's own share): a thin loop near a corner has no
     * other cut that parts it. */
    AG_CNORM* cp = ag_ssx_cpt_split_best(pair, ends, pA, pB, side, dir, &cw);
    if (!cp) {
        /* A critical point the loop model does not trust still keeps the
         * resolver from settling the pair; a cut through it settles that
         * question, since a loop around it would cross the cut. */
        cp = ag_spanpair_blocking_cnorm(pair, *ends, pA->patch, pB->patch);
        if (cp && !(ag_ssx_cpt_split_weights(cp, pair, ends, pA, pB, side, dir, &cw) && cw > 0.001))
            cp = NULL;
    }
    if (cp) {
        *par = cnorm_uv(cp, *side)[*dir];
        return 2;
    }
    int ne, nt;
    ag_ssx_pair_counts(pA, pB, ends, pair, &ne, &nt);
    if ((kA == 0 || kB == 0) && ne == 0 && nt == 0 && near_point_cut(pA, pB, side, dir, par))
        return 1;
    int dA, dB;
    double wA, wB, qA, qB;
    ag_ssx_side_split(ne, 0, pA, pB, ends, pair, nt, &dA, &wA, &qA);
    ag_ssx_side_split(ne, 1, pA, pB, ends, pair, nt, &dB, &wB, &qB);
    if (wA == 0.0 && wB == 0.0)
        return end_to_vertex_cut(pair, pA, pB, ends, side, dir, par);
    if (is_plane(kA) && !is_plane(kB) && wB > 0.0)
        wB = wA + 1.0;
    else if (is_plane(kB) && !is_plane(kA) && wA > 0.0)
        wA = wB + 1.0;
    *side = wA > wB ? 0 : 1;
    *dir = *side ? dB : dA;
    *par = *side ? qB : qA;
    return 1;
}
