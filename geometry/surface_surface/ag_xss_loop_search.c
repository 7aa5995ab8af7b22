/* The interior loop search: pairs the resolver cannot settle are cut in
 * two along an iso-line of one patch; the crossings of the intersection
 * with the cut are new points on both halves (one vertex id each), so
 * that a loop inside the pair is met by the cuts and each half holds a
 * piece the resolver can connect. Halves left unsettled give their points
 * to the search, which pairs them at the end. */
#include "geometry/ag_xss_loop_search.h"

#include <math.h>

#include "geometry/ag_progress.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/ag_xss_branches.h"
#include "geometry/ag_xss_loose_ends.h"
#include "geometry/ag_xss_touch.h"
#include "geometry/surface_surface/ag_xss_internal.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

#define CUT_DIST 1e-7
enum { DEPTH_CAP = 16, HOOK_EVERY = 50 };

void ag_ssx_patch_init(AG_SSX_PATCH* p, AG_SURFACE* srf, AG_SNODE* node, AG_SURFACE* patch)
{
    *p = (AG_SSX_PATCH){0, -1, srf, node, patch, 0};
}

void ag_ssx_patch_release(AG_SSX_PATCH* p)
{
    if (p->owns && p->patch)
        ag_free((void**)&p->patch);
    p->patch = NULL;
    p->owns = 0;
}

int ag_ssx_loop_depth_limit(const AG_SURFACE* srfA, const AG_SURFACE* srfB)
{
    int deg = 0, r = 0;
    const AG_SURFACE* s[2] = {srfA, srfB};
    for (int i = 0; i < 2; ++i) {
        int d = ag_srf_has_tag38(s[i]) ? 5 : (s[i]->mu > s[i]->mv ? s[i]->mu : s[i]->mv);
        deg = d > deg ? d : deg;
        r |= s[i]->ratu || s[i]->ratv;
    }
    return 2 * deg + r;
}

/* ---- Cutting ------------------------------------------------------------------------------ */

static void span_range(const AG_SURFACE* patch, int dir, double* lo, double* hi)
{
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(patch, u, v);
    *lo = dir ? v[0] : u[0];
    *hi = dir ? v[1] : u[1];
}

void ag_ssx_patch_split(int side, int dir, double par, AG_SSX_PATCH* patch, int* err, AG_SSX_PATCH* first,
                        AG_SSX_PATCH* second)
{
    (void)side;
    double lo, hi;
    span_range(patch->patch, dir, &lo, &hi);
    if (!(par > lo + AG_PARAM_TOL && par < hi - AG_PARAM_TOL)) {
        *err = AG_SSX_ERR_CUT_OUTSIDE;
        return;
    }
    AG_SURFACE* after = ag_srf_copy(patch->patch);
    AG_SURFACE* before = after ? ag_srf_copy(patch->patch) : NULL;
    if (!before || (dir ? ag_bez_srf_split_v(after, par, before) : ag_bez_srf_split_u(after, par, before)) != 0) {
        if (after)
            ag_free((void**)&after);
        if (before)
            ag_free((void**)&before);
        *err = before ? AG_SSX_ERR_CUT_OUTSIDE : AG_XSS_ERR_MEMORY;
        return;
    }
    /* A collapsed edge stays with the half that keeps it. */
    int code = dir ? patch->patch->polev : patch->patch->poleu;
    if (dir) {
        before->polev = code & 1;
        after->polev = code & 2;
    } else {
        before->poleu = code & 1;
        after->poleu = code & 2;
    }
    *first = (AG_SSX_PATCH){1, dir, patch->srf, patch->node, before, 1};
    *second = (AG_SSX_PATCH){0, -1, patch->srf, patch->node, after, 1};
}

static const double* side_uv(const AG_SSXD* p, int side) { return side ? p->B.pV : p->A.pV; }

void ag_ssx_ends_split(int side, int dir, double par, AG_SSXD** first, AG_SSXD** second, int* err, AG_SSXD** ring)
{
    if (side > 1 || dir > 1 || side < 0 || dir < 0) {
        *err = AG_SSX_ERR_BAD_CUT;
        return;
    }
    *first = *second = NULL;
    while (*ring) {
        AG_SSXD* p = *ring;
        ag_ssxd_loop_cut(ring, p, p);
        double q = side_uv(p, side)[dir];
        if (q > par + AG_PARAM_TOL) {
            /* Splicing cannot fail; the head stays in the pointer passed. */
            (void)ag_ssxd_loop_append(second, p);
            continue;
        }
        /* Splicing cannot fail; the head stays in the pointer passed. */
        (void)ag_ssxd_loop_append(first, p);
        if (q >= par - AG_PARAM_TOL) {
            AG_SSXD* c = ag_ssxd_add(second);
            if (!c) {
                *err = AG_XSS_ERR_MEMORY;
                return;
            }
            ag_ssxd_copy(p, c);
        }
    }
}

static double nearest_end(const AG_SSXD* ring, const double* V)
{
    double d = 1e-4;
    for (const AG_SSXD* p = ring; p; p = RING_NEXT(p, ring))
        d = fmin(d, ag_v_dist(p->V, V, 3));
    return d;
}

static double nearest_touch(const AG_CNORM* ring, const AG_SSXD* ends, const double* V)
{
    double d = 1e-4;
    for (const AG_CNORM* c = ring; c; c = RING_NEXT(c, ring))
        if (ag_cnorm_touching(c, ends))
            d = fmin(d, ag_v_dist(c->Va, V, 3));
    return d;
}

static int off_edges(const AG_SURFACE* patch, const double* uv)
{
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(patch, u, v);
    return uv[0] > u[0] + AG_PARAM_TOL && uv[0] < u[1] - AG_PARAM_TOL && uv[1] > v[0] + AG_PARAM_TOL &&
           uv[1] < v[1] - AG_PARAM_TOL;
}

/* The touching points of one half against the other patch, refined from
 * its plane candidates into the pair's ring (which skips those it holds). */
static void half_touch_points(AG_SSX_LOOP* ctx, int side, AG_SSX_PATCH* half, AG_SSX_PATCH* other, AG_SPANPAIR* pair,
                              int* err)
{
    AG_SURFACE* patchA = side ? other->patch : half->patch;
    AG_SURFACE* patchB = side ? half->patch : other->patch;
    /* The points are in the ring; err says failure. */
    (void)ag_ssx_plane_touch_points(ctx->work->srfA, ctx->work->srfB, patchA, patchB, &pair->cnorm, ctx->id, err);
}

/* 1 when the cut runs within CUT_DIST of the other patch all the way
 * from its crossing c to another one nearer the patch: where the cut
 * meets the patch at a small angle the searches give one crossing twice,
 * and the nearer one stands for both. */
static int beside_nearer_crossing(AG_SPLINE* cut, AG_SRF_FORMS* other, const AG_CSXD* c, AG_CSXD* ring)
{
    const double dc = ag_v_dist(c->C, c->S, 3);
    for (AG_CSXD* q = ring; q; q = RING_NEXT(q, ring)) {
        const double dq = ag_v_dist(q->C, q->S, 3);
        if (q == c || dq >= CUT_DIST || dq > dc || (dq == dc && q->t > c->t))
            continue;
        double uv[2] = {q->uv[0], q->uv[1]};
        int joined = 1;
        for (int i = 1; i < 8 && joined; ++i) {
            double P[3], S[3], gap = 0.0;
            joined = ag_bs_eval_pt(q->t + (c->t - q->t) * i / 8, cut, P) >= 0 &&
                     ag_srf_patch_newton(other, P, uv, S, &gap) >= 1 && fabs(gap) < CUT_DIST;
        }
        if (joined)
            return 1;
    }
    return 0;
}

void ag_ssx_cut_ends(AG_SSX_LOOP* ctx, int side, int dir, double par, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB,
                     AG_SSX_PATCH* first, AG_SSX_PATCH* second, AG_SSXD** r1, AG_SSXD** r2, AG_SPANPAIR* pair, int* err)
{
    AG_XSS_BISPAN* work = ctx->work;
    AG_SSX_PATCH* other = side ? pA : pB;
    AG_SPLINE* cut = dir ? ag_srf_bnd_row_v(1, first->patch, NULL) : ag_srf_bnd_row_u(1, first->patch, NULL);
    AG_BS_FORMS* cf = cut ? ag_bs_forms_new(3) : NULL;
    if (cf) {
        cut->ctype = AG_BEZIER;
        cf->nonhom = cut;
    } else {
        ag_bs_release(&cut);
    }
    AG_SRF_FORMS* of = cf ? ag_srf_forms_new() : NULL;
    if (of)
        of->nonhom = ag_srf_copy_data(other->patch, NULL);
    if (!of || !of->nonhom) {
        ag_srf_forms_free(&of);
        ag_bs_forms_free(&cf);
        *err = AG_XSS_ERR_MEMORY;
        return;
    }
    AG_XCS_WORK xw = {1e-6, cf, of, NULL, 0};
    ag_x_span_patch(&xw, err);
    /* Where the cut runs near the other patch, the search may answer a
     * touch, or nothing, for a crossing. */
    if (!*err && (ag_xss_touch_crossings(&xw, first->patch, dir ? 2 : 1, NULL) || ag_xss_scan_crossings(&xw, 32)))
        *err = AG_XSS_ERR_MEMORY;
    double t0 = *cut->node0->t, t1 = *cut->noden->t;
    for (AG_CSXD* c = xw.points; c && !*err; c = RING_NEXT(c, xw.points)) {
        double uvCut[2] = {dir ? c->t : par, dir ? par : c->t};
        const double* uvA = side ? c->uv : uvCut;
        const double* uvB = side ? uvCut : c->uv;
        double M[3];
        for (int i = 0; i < 3; ++i)
            M[i] = 0.5 * (c->C[i] + c->S[i]);
        if (ag_v_dist(c->C, c->S, 3) >= CUT_DIST || nearest_touch(pair->cnorm, *r1 ? *r1 : *r2, M) <= 1e-5 ||
            nearest_end(*r1, M) <= 1e-6 || nearest_end(*r2, M) <= 1e-6 || c->t - t0 <= AG_PARAM_TOL ||
            t1 - c->t <= AG_PARAM_TOL || !off_edges(other->patch, c->uv) ||
            ag_srf_uv_pole_edges(pA->patch, uvA, NULL) || ag_srf_uv_pole_edges(pB->patch, uvB, NULL) ||
            beside_nearer_crossing(cut, of, c, xw.points))
            continue;
        int V_id = ++*ctx->id;
        /* The cut is the first half's high edge and the second's low one. */
        int edges[2] = {dir ? 2 : 1, dir ? 0 : 3};
        AG_SSXD** rings[2] = {r1, r2};
        for (int h = 0; h < 2; ++h) {
            AG_SSXD* p = ag_ssxd_new_at(work->srfA, work->srfB, pA->node, pB->node, side ? 0 : 1, edges[h], c, uvA, uvB,
                                        pair, V_id, err);
            /* Splicing cannot fail; the head stays in the pointer passed. */
            if (p)
                (void)ag_ssxd_loop_append(rings[h], p);
        }
        /* A point found is in the ring; err says failure. */
        (void)ag_ssx_touch_refine(work->srfA, work->srfB, uvA, uvB, &pair->cnorm, ctx->id, err);
    }
    /* A touching point inside a half that the cut does not meet. */
    if (!*err)
        half_touch_points(ctx, side, first, other, pair, err);
    if (!*err)
        half_touch_points(ctx, side, second, other, pair, err);
    while (xw.points) {
        AG_CSXD* c = xw.points;
        xw.points = c->next == c ? NULL : c->next;
        ag_csxd_unlink_free(&c);
    }
    ag_bs_forms_free(&cf);
    ag_srf_forms_free(&of);
}

/* ---- The search ------------------------------------------------------------------------- */

static void release_halves(AG_SSX_PATCH* h1, AG_SSX_PATCH* h2, AG_SSXD** r1, AG_SSXD** r2)
{
    ag_ssx_patch_release(h1);
    ag_ssx_patch_release(h2);
    ag_ssxd_loop_free(r1);
    ag_ssxd_loop_free(r2);
}

/* One end left in the pair and one inactive point, which the end's branch
 * reaches turning too far for the resolver to pair them (the sharp tip of
 * a section on a span corner): each cut keeps the two together and closes
 * in on the point, so the pair may go one level deeper. */
static int one_end_to_vertex(AG_SPANPAIR* pair, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD* ends)
{
    int n, nc, ni;
    ag_spanpair_counts(pair, pA->patch, pB->patch, ends, &n, &nc, &ni);
    return ag_xss_ring_count(ends) == 1 && ni == 1 && nc == 0;
}

void ag_ssx_loop_subdivide(int depth, int limit, AG_SSX_LOOP* ctx, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends,
                           AG_SPANPAIR* pair, int* status, int* err)
{
    *status = 0;
    if (++ctx->calls % HOOK_EVERY == 0 && ag_call_user_hook()) {
        *err = AG_SSX_ERR_STOPPED;
        return;
    }
    ++depth;
    if (depth > limit || depth > DEPTH_CAP) {
        *status = 6;
        return;
    }
    int r = ag_spanpair_resolve(depth, limit, ctx->work, pA->patch, pB->patch, ends, ctx->x, pair, ctx->psegs, err);
    if (*err || r)
        return;
    int side = 0, dir = 0;
    double par = 0.0;
    int k = ag_ssx_choose_split(pair, pA, pB, ends, &side, &dir, &par, err);
    if (*err)
        return;
    if (k == 0) {
        *status = 2;
        return;
    }
    if (k == 2 || one_end_to_vertex(pair, pA, pB, *ends))
        ++limit;
    AG_SSX_PATCH h1 = {0}, h2 = {0};
    AG_SSXD *r1 = NULL, *r2 = NULL;
    ag_ssx_patch_split(side, dir, par, side ? pB : pA, err, &h1, &h2);
    if (!*err)
        ag_ssx_ends_split(side, dir, par, &r1, &r2, err, ends);
    if (!*err)
        ag_ssx_cut_ends(ctx, side, dir, par, pA, pB, &h1, &h2, &r1, &r2, pair, err);
    int s[2] = {0, 0};
    AG_SSX_PATCH* halves[2] = {&h1, &h2};
    AG_SSXD** rings[2] = {&r1, &r2};
    for (int i = 0; i < 2 && !*err; ++i) {
        ag_ssx_loop_subdivide(depth, limit, ctx, side ? pA : halves[i], side ? halves[i] : pB, rings[i], pair, &s[i],
                              err);
        if (!*err && s[i]) {
            /* Splicing cannot fail; the head stays in the pointer passed. */
            (void)ag_ssxd_loop_append(&ctx->pts, *rings[i]);
            *rings[i] = NULL;
        }
    }
    *status = s[0] || s[1];
    release_halves(&h1, &h2, &r1, &r2);
}

void ag_ssx_loop_search(AG_SSX_LOOP* ctx, int* err)
{
    AG_XSS_BISPAN* work = ctx->work;
    int limit = ag_ssx_loop_depth_limit(work->srfA, work->srfB);
    for (AG_XSS_BOX_NODE* la = ag_box_tree_first_leaf(work->treeA); la; la = ag_box_tree_next_leaf(la)) {
        if (!la->pairs)
            continue;
        if (ag_call_user_hook() || !ag_progress_step(0)) {
            *err = -1;
            return;
        }
        for (AG_LEAF_PAIR* lp = la->pairs; lp; lp = RING_NEXT(lp, la->pairs)) {
            AG_XSS_BOX_NODE* lb = lp->partner;
            if (!la->forms || !lb || !lb->forms)
                continue;
            AG_SPANPAIR* pair = ag_xss_spanpair_get(work, la->node, lb->node);
            if (!pair) {
                *err = AG_XSS_ERR_MEMORY;
                return;
            }
            AG_SSX_PATCH pA, pB;
            ag_ssx_patch_init(&pA, work->srfA, la->node, ag_srf_forms_nonhom(la->forms));
            ag_ssx_patch_init(&pB, work->srfB, lb->node, ag_srf_forms_nonhom(lb->forms));
            int status = 0;
            ag_ssx_loop_subdivide(0, limit, ctx, &pA, &pB, &pair->ssxd, pair, &status, err);
            if (*err)
                return;
            if (status) {
                /* Splicing cannot fail; the head stays in the pointer passed. */
                (void)ag_ssxd_loop_append(&ctx->pts, pair->ssxd);
                pair->ssxd = NULL;
            }
        }
    }
    if (ctx->pts)
        ag_ssx_pair_loose_ends(work, &ctx->pts, ctx->psegs, err);
    if (!*err)
        ag_ssx_sort_psegs(work, ctx->psegs, err);
}
