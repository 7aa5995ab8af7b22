/* Choosing the cut of the interior loop search. Without points the pair is
 * cut where a Newton search meets the intersection, across its direction
 * there, or else across its longer side; with points, between them: past
 * a single point along its direction, across the chord of two, or in the
 * best gap of their parameters. Weights decide between the sides; a
 * curved patch is preferred to a plane, and a patch just cut is cut the
 * other way when that does as well. */
#include <math.h>
#include <stdlib.h>

#include "geometry/ag_ssx_newton.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_xss_loop_search.h"
#include "geometry/intersect/ag_xss_internal.h"

/* A cut is a side (0 for A, 1 for B), a direction (0 for constant u, 1 for constant v) and a
   parameter. ag_ssx_choose_split counts the known points, tries a Newton crossing when there are
   none, and otherwise has ag_ssx_side_split propose one weighted cut per patch and takes the
   heavier. ag_ssx_gap_split serves the cases with more points or with touching ones. Point lists
   are closed rings, walked with RING_NEXT, which turns the return to the head into a null that
   ends the loop. */
#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

#define TOUCH_DIST 1e-6
#define PARAM_TOL 1e-10
/* tan(10 degrees): how far the two-point rule leans the cut towards the
 * points' directions. */
#define LEAN 0.1745942669596414

typedef struct {
    /* Index 0 is u and 1 is v, matching the direction numbers, so lo[dir] and hi[dir] bound the
       cut parameter. */
    double lo[2], hi[2];
} rect;

static rect rect_of(const AG_SURFACE* patch)
{
    double u[2], v[2];
    ag_srf_domain(patch, u, v);
    return (rect){{u[0], v[0]}, {u[1], v[1]}};
}

static int is_plane(int kind) { return kind == 1 || kind == 21; }

/* A touching point of the pair lying in both patches (class 3 or 4). */
static int touching_in(AG_CNORM* c, AG_SURFACE* patchA, AG_SURFACE* patchB)
{
    return fabs(c->dist) < TOUCH_DIST && ag_cnorm_span_class(c, patchA->node0, patchB->node0) >= 3;
}

static const double* cnorm_uv(const AG_CNORM* c, int side) { return side ? c->pVb : c->pVa; }
static const double* end_uv(const AG_SSXD* p, int side) { return side ? p->B.pV : p->A.pV; }
static const double* end_duv(const AG_SSXD* p, int side) { return side ? p->B.dpV : p->A.dpV; }

/* ne takes in the whole ring of ends, while nt counts only touching points that lie in both
   patches. */
void ag_ssx_pair_counts(AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, AG_SPANPAIR* pair, int* ne, int* nt)
{
    *ne = ag_xss_ring_count(*ends);
    *nt = 0;
    for (AG_CNORM* c = pair->cnorm; c; c = RING_NEXT(c, pair->cnorm))
        *nt += touching_in(c, pA->patch, pB->patch);
}

/* Returns 1 when no known point lies within e of the line at par, measured along dir alone. The
   margin is a ten-thousandth of the range but at least 1e-9: a range of 2 gives 0.0002. Touching
   points count here even if they lie outside the patches. */
int ag_ssx_split_clear(int side, int dir, double par, AG_SPANPAIR* pair, AG_SSXD** ends, AG_SURFACE* patchA,
                       AG_SURFACE* patchB)
{
    rect r = rect_of(side ? patchB : patchA);
    double e = fmax(1e-9, 1e-4 * (r.hi[dir] - r.lo[dir]));
    for (AG_SSXD* p = *ends; p; p = RING_NEXT(p, *ends))
        if (fabs(end_uv(p, side)[dir] - par) < e)
            return 0;
    for (AG_CNORM* c = pair->cnorm; c; c = RING_NEXT(c, pair->cnorm))
        if (fabs(c->dist) < TOUCH_DIST && fabs(cnorm_uv(c, side)[dir] - par) < e)
            return 0;
    return 1;
}

typedef struct {
    /* h is the coordinate the cut is made in, other the coordinate across it. */
    double h, other;
} gap_value;

static int by_value(const void* a, const void* b)
{
    double x = ((const gap_value*)a)->h, y = ((const gap_value*)b)->h;
    /* Comparing instead of subtracting keeps small differences, which would be cut to 0 in an int. */
    return (x > y) - (x < y);
}

/* A weight of 0 means that no usable gap was found; par is still set, as a fallback. A usable gap
   always scores above 0. */
void ag_ssx_gap_split(int side, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, AG_SPANPAIR* pair, int dir,
                      double* weight, double* par)
{
    AG_SSX_PATCH* P = side ? pB : pA;
    rect r = rect_of(P->patch);
    double lo = r.lo[dir], hi = r.hi[dir], R = hi - lo;
    int cap = ag_xss_ring_count(*ends) + ag_xss_ring_count(pair->cnorm);
    /* cap is an upper bound, as some touching points are filtered out below. If the allocation
       fails n stays 0 and the middle of the range is returned. */
    gap_value* v = cap ? ag_alloc(sizeof(gap_value) * (size_t)cap) : NULL;
    int n = 0;
    if (v) {
        for (AG_SSXD* p = *ends; p; p = RING_NEXT(p, *ends))
            v[n++] = (gap_value){end_uv(p, side)[dir], end_uv(p, side)[1 - dir]};
        for (AG_CNORM* c = pair->cnorm; c; c = RING_NEXT(c, pair->cnorm)) {
            double q = cnorm_uv(c, side)[dir];
            if (touching_in(c, pA->patch, pB->patch) && q > lo - PARAM_TOL && q < hi + PARAM_TOL)
                v[n++] = (gap_value){q, cnorm_uv(c, side)[1 - dir]};
        }
    }
    *weight = 0.0;
    if (n == 0) {
        *par = 0.5 * (lo + hi);
    } else {
        qsort(v, (size_t)n, sizeof *v, by_value);
        double first = v[0].h, last = v[n - 1].h;
        /* The points are bunched together, so the cut goes halfway into the wider free part. On
           [0, 1] with one point at 0.2 that is 0.6. */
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
                if (!(F > 0.001 * R && F > PARAM_TOL))
                    continue;
                /* m is the smaller number of points left on either side of the gap, so the score
                   rewards both a wide gap and an even division. With R = 1, points at 0.1, 0.2 and
                   0.8 and no spread across, the second gap scores 0.6 + 1/3 against 0.1 + 1/3, and
                   the cut falls at 0.5006. */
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
    /* The longer side is halved and its aspect ratio is the weight, so it is at least 1: a 2 by 1
       patch is cut at constant u with weight 2. */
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
        /* The cut lies midway between the point and the border its direction heads for, and the
           weight grows with the room left there. On [0, 1], q = 0.2 heading up gives 0.6 and
           weight 1.8. */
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
        /* C is to be the end whose ag_ssxd_dir is not positive, as the lean below adds C's
           direction and subtracts D's. */
        if (ag_ssxd_dir(C) > 0)
            C = C->next;
        AG_SSXD* D = C->next;
        const double *c = end_uv(C, side), *dd = end_uv(D, side);
        double delta[2] = {dd[0] - c[0], dd[1] - c[1]};
        double len = hypot(delta[0], delta[1]);
        /* Coinciding points have no chord to cut across; the weight stays 0 and lets the other
           patch decide. */
        if (len < PARAM_TOL) {
            *dir = 0;
            *par = 0.501 * c[0] + 0.499 * dd[0];
            return;
        }
        /* The cut goes across the larger component of the chord, from its middle. Equal direction
           components cancel; with ends at 0.2 and 0.8, len 0.6 and components 1 and 0 it moves
           from 0.5 to about 0.605. */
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
    /* After a single cut in u, v wins as soon as it has a usable gap, even a poorer one: wu = 0.9
       and wv = 0.4 still takes v. The next branch mirrors this, and otherwise the larger weight
       wins, with ties going to v. */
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

/* The cut across the intersection at a crossing found from the middles
 * of both patches; 0 when none was found there. */
static int near_point_cut(AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, int* side, int* dir, double* par)
{
    rect a = rect_of(pA->patch), b = rect_of(pB->patch);
    double uvA[2] = {0.5 * (a.lo[0] + a.hi[0]), 0.5 * (a.lo[1] + a.hi[1])};
    double uvB[2] = {0.5 * (b.lo[0] + b.hi[0]), 0.5 * (b.lo[1] + b.hi[1])};
    /* uvA and uvB carry the start values in and the point found out. The cut is placed on A
       whatever the outcome. */
    int r = ag_ssx_near_point(pA->patch, a.lo, a.hi, pB->patch, b.lo, b.hi, 1e-6, 20, uvB, uvA);
    if (r == 0)
        return 0;
    *side = 0;
    if (r == 1) {
        double SA[3], SuA[3], SvA[3], SB[3], SuB[3], SvB[3], nA[3], nB[3], t[3], x, y;
        /* Failing here is harmless to the caller, which then falls back to the weighted choice and
           sets side, dir and par anew. */
        if (ag_srf_eval_d1(uvA[0], uvA[1], pA->patch, SA, SuA, SvA) != 0 ||
            ag_srf_eval_d1(uvB[0], uvB[1], pB->patch, SB, SuB, SvB) != 0)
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

/* Returns 1 with side, dir and par set, or 0 when neither patch offers a cut of nonzero weight. */
int ag_ssx_choose_split(AG_SPANPAIR* pair, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, int* side, int* dir,
                        double* par, int* err)
{
    (void)err;
    int kA = ag_srf_special(pA->srf), kB = ag_srf_special(pB->srf);
    int ne, nt;
    ag_ssx_pair_counts(pA, pB, ends, pair, &ne, &nt);
    /* The Newton search is tried only without known points and when at least one surface has
       special kind 0. */
    if ((kA == 0 || kB == 0) && ne == 0 && nt == 0 && near_point_cut(pA, pB, side, dir, par))
        return 1;
    int dA, dB;
    double wA, wB, qA, qB;
    ag_ssx_side_split(ne, 0, pA, pB, ends, pair, nt, &dA, &wA, &qA);
    ag_ssx_side_split(ne, 1, pA, pB, ends, pair, nt, &dB, &wB, &qB);
    if (wA == 0.0 && wB == 0.0)
        return 0;
    /* The curved patch is lifted just past the plane, but only if it has a cut to offer: a plane
       at 2.0 against 1.2 turns the latter into 3.0. */
    if (is_plane(kA) && !is_plane(kB) && wB > 0.0)
        wB = wA + 1.0;
    else if (is_plane(kB) && !is_plane(kA) && wA > 0.0)
        wA = wB + 1.0;
    *side = wA > wB ? 0 : 1;
    *dir = *side ? dB : dA;
    *par = *side ? qB : qA;
    return 1;
}
