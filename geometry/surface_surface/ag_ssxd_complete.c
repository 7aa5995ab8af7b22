/* Completing span-pair points: their (u, v) pulled into the pair's
 * patches, points on a pole given the (u, v) of the branch that leaves in
 * their direction of travel, and the 3D and parameter directions made
 * again; and whether the intersection runs along a span boundary between
 * two points. */
#include <math.h>

#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_xss_poles.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/ag_xss_spanpair.h"

#define SQRT_EPS 1.4901161193847656e-08
#define TEN_EPS 2.220446049250313e-15
#define COS_HALF_DEGREE 0.99996192306417131

static void patch_centre(const AG_SURFACE* patch, double* uv)
{
    uv[0] = 0.5 * (*patch->node0->u + *patch->noden->u);
    uv[1] = 0.5 * (*patch->node0->v + *patch->noden->v);
}

/* A leaf patch that cannot be evaluated is no answer about the point:
 * the pair is refused rather than the point taken as off the patch. */
static int patch_unreadable(int* err)
{
    ag_xss_refuse_untraced(AG_XSS_UNTRACED_PATCH_EVAL, err);
    return 0;
}

/* The (u, v) on `patch` nearest to V within tol; 0 when there is none. */
static int closest_on_patch(AG_SURFACE* patch, const double* V, double tol, double* uv, int* err)
{
    int status = 0;
    double S[3];
    if (!ag_srf_closest_param(patch, V, uv, &status) || status) {
        if (status)
            *err = status; /* the search has reported it */
        return 0;
    }
    int at = ag_srf_eval_pt(uv[0], uv[1], patch, S);
    if (at < 0)
        return patch_unreadable(err);
    return at && ag_v_within(S, V, tol, 3);
}

/* The pole branch of `pole` (a patch with the collapsed edge of srf_pole)
 * through other's (u, v) that leaves in p's direction; want is the
 * orientation a branch must have for an entering point. */
static int pole_uv(AG_SURFACE* srf_pole, AG_SURFACE* pole, const AG_SSXD_PT* on_pole, AG_SURFACE* srf_other,
                   AG_SURFACE* other_patch, const AG_SSXD_PT* on_other, const AG_SSXD* p, int want, double* uv,
                   int* err)
{
    int flags[4];
    if (!ag_srf_uv_pole_edges(srf_pole, on_pole->pV, flags))
        return 0;
    int edge = -1;
    for (int e = 0; e < 4; ++e)
        if (flags[e])
            edge = e;
    if (edge < 0)
        return 0;
    double c[2];
    patch_centre(other_patch, c);
    /* The patch's centre lies inside the surface's domain. */
    (void)ag_srf_find_span(c[0], c[1], srf_other);
    int e = 0;
    AG_XSS_BRANCH* list = ag_xss_branches_at_pole(pole, edge, srf_other, on_other->pV[0], on_other->pV[1], &e);
    if (e == 4) {
        /* Branches that could not be had are not "no branch". */
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    if (e == 3) {
        /* The other surface has no normal there (its own pole, say): the
         * branches cannot be told, which is not "no branch" either. */
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_POLE_BRANCHES, err);
        return 0;
    }
    /* 5, the other's (u, v) outside its patch, and 1, this patch not
     * reaching the collapsed edge: the point is not on this patch pair. */
    const AG_XSS_BRANCH* best = NULL;
    double best_score = 0.0;
    int enters = p->s_e_i < 0;
    for (const AG_XSS_BRANCH* b = list; b; b = b->next) {
        int opposite = (b->sgnA1 == 1 && b->sgnA0 == -1) || (b->sgnA1 == -1 && b->sgnA0 == 1);
        if (!b->orient || b->kind != 1 || b->degen || !opposite || (b->orient == want) != enters)
            continue;
        double score = ag_v_dot(b->dir, p->dV, 3);
        if (b->orient != want)
            score = -score;
        if (!best || score > best_score) {
            best = b;
            best_score = score;
        }
    }
    int ok = best && best_score > COS_HALF_DEGREE;
    if (ok) {
        uv[0] = best->uvA[0];
        uv[1] = best->uvA[1];
    }
    ag_xss_branch_list_free(&list);
    return ok;
}

/* dV from the two normals, then both dpV. */
static int directions(AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD* p, int* err)
{
    double PA[3], SuA[3], SvA[3], PB[3], SuB[3], SvB[3], nA[3], nB[3], t[3];
    if (ag_eval_srf_d1(p->A.pV[0], p->A.pV[1], patchA, PA, SuA, SvA) < 0 ||
        ag_eval_srf_d1(p->B.pV[0], p->B.pV[1], patchB, PB, SuB, SvB) < 0)
        return patch_unreadable(err);
    if (ag_srf_unit_normal_side(p->A.pV[0], p->A.pV[1], patchA, 1, nA) >= 0 &&
        ag_srf_unit_normal_side(p->B.pV[0], p->B.pV[1], patchB, 1, nB) >= 0) {
        ag_v_cross(nB, nA, t);
        /* t was found longer than the tolerance. */
        if (fabs(t[0]) + fabs(t[1]) + fabs(t[2]) > SQRT_EPS)
            (void)ag_v_unit_tol(t, p->dV, 3, TEN_EPS);
    }
    int status = 0;
    ag_srf_tan_to_uv(p->dV, SuA, SvA, p->A.dpV, &status);
    if (status) {
        *err = status;
        return 0;
    }
    ag_srf_tan_to_uv(p->dV, SuB, SvB, p->B.dpV, &status);
    if (status) {
        *err = status;
        return 0;
    }
    return 1;
}

/* 1 when the patch reaches a collapsed edge of srf that the side's (u, v)
 * lies on: the pole is a point of the patch, whatever its (u, v) there. */
static int patch_has_pole(AG_SURFACE* srf, const AG_SURFACE* patch, const AG_SSXD_PT* s)
{
    int flags[4];
    if (!ag_srf_uv_pole_edges(srf, s->pV, flags))
        return 0;
    const double ends[4][2] = {{*patch->node0->v, *srf->node0->v},
                               {*patch->noden->u, *srf->noden->u},
                               {*patch->noden->v, *srf->noden->v},
                               {*patch->node0->u, *srf->node0->u}};
    for (int e = 0; e < 4; ++e)
        if (flags[e] && fabs(ends[e][0] - ends[e][1]) <= AG_PARAM_TOL)
            return 1;
    return 0;
}

/* 1 when the patch holds p's side: its pole when the side is on one, else
 * its (u, v) or a point within tol of p. */
static int patch_holds(AG_SURFACE* srf, AG_SURFACE* patch, const AG_SSXD_PT* s, const AG_SSXD* p, double tol, int* err)
{
    if (s->sing)
        return patch_has_pole(srf, patch, s);
    double uv[2];
    return ag_snode_uv_in_span(s->pV[0], s->pV[1], AG_PARAM_TOL, patch->node0) ||
           closest_on_patch(patch, p->V, tol, uv, err);
}

/* p's (u, v) and directions put into the patches; p may be left half
 * written on 0. */
static int place(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD* p, double tol,
                 int* err)
{
    int inA = ag_snode_uv_in_span(p->A.pV[0], p->A.pV[1], AG_PARAM_TOL, patchA->node0);
    int inB = ag_snode_uv_in_span(p->B.pV[0], p->B.pV[1], AG_PARAM_TOL, patchB->node0);
    int plain = !p->A.sing && !p->B.sing && !p->ss_tan;
    if (inA && inB)
        return plain ? directions(patchA, patchB, p, err) : 1;
    double uvA[2], uvB[2];
    if (!inA) {
        if (!p->A.sing ? !closest_on_patch(patchA, p->V, tol, uvA, err)
                       : !pole_uv(srfA, patchA, &p->A, srfB, patchB, &p->B, p, 1, uvA, err))
            return 0;
    }
    if (!inB) {
        if (!p->B.sing ? !closest_on_patch(patchB, p->V, tol, uvB, err)
                       : !pole_uv(srfB, patchB, &p->B, srfA, patchA, &p->A, p, -1, uvB, err))
            return 0;
    }
    if (!inA)
        p->A.pV[0] = uvA[0], p->A.pV[1] = uvA[1];
    if (!inB)
        p->B.pV[0] = uvB[0], p->B.pV[1] = uvB[1];
    return plain ? directions(patchA, patchB, p, err) : 1;
}

int ag_ssxd_complete(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD* p,
                     AG_SPANPAIR* pair, double tol, int* err)
{
    if (!p || !patchA || !patchB)
        return 0;
    /* A point that cannot be placed keeps its old pair and (u, v): paired
     * with patches it does not lie on, it would be traced from there. A
     * point on a pole is the exception where both patches hold it (one
     * reaching the pole, the other holding the point): the pole is one
     * point of the patch whichever branch leaves it, and the chains
     * through it are fitted in the pair it was filed in. */
    AG_SSXD kept = *p;
    if (!place(srfA, srfB, patchA, patchB, p, tol, err)) {
        *p = kept;
        if (!*err && (p->A.sing || p->B.sing) && patch_holds(srfA, patchA, &p->A, p, tol, err) &&
            patch_holds(srfB, patchB, &p->B, p, tol, err))
            p->spAspB = pair;
        return 0;
    }
    p->spAspB = pair;
    return 1;
}

/* ---- Running along a span boundary ---------------------------------------------------- */

static int near_one(double x, double s) { return fabs(x - s) <= 0.001; }

int ag_ssxd_run_along_edge(int onB, int dir, AG_SSXD* p, AG_SSXD* q, AG_SURFACE* srfA, AG_SURFACE* srfB, int* err)
{
    int o = 1 - dir;
    const AG_SSXD_PT* a = onB ? &p->B : &p->A;
    const AG_SSXD_PT* b = onB ? &q->B : &q->A;
    AG_SURFACE* S1 = onB ? srfB : srfA;
    AG_SURFACE* S2 = onB ? srfA : srfB;
    if (!(fabs(a->pV[dir] - b->pV[dir]) < 0.001 * fabs(a->pV[o] - b->pV[o])))
        return 0;
    int up = near_one(a->dpV[o], 1.0) && near_one(b->dpV[o], 1.0);
    int down = near_one(a->dpV[o], -1.0) && near_one(b->dpV[o], -1.0);
    int c = 0;
    if (b->pV[o] > a->pV[o])
        c = up ? 1 : down ? -1 : 0;
    else if (b->pV[o] < a->pV[o])
        c = up ? -1 : down ? 1 : 0;
    double uv[2], P[3], Q[3], uv2[2];
    uv[dir] = a->pV[dir];
    uv[o] = 0.5 * (a->pV[o] + b->pV[o]);
    int status = 0;
    if (!ag_srf_eval_pt(uv[0], uv[1], S1, P))
        return 0;
    if (!ag_srf_closest_param(S2, P, uv2, &status) || status || !ag_srf_eval_pt(uv2[0], uv2[1], S2, Q)) {
        if (status)
            *err = status;
        return 0;
    }
    if (!ag_v_within(P, Q, ag_tol.dist, 3))
        return 0;
    return c == 1 ? 1 : -1;
}

/* The code on one surface: +-1 along u, +-2 along v, 0. */
static int orient_on(int onB, AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SSXD* p, AG_SSXD* q, int* err)
{
    int o = ag_ssxd_run_along_edge(onB, 0, p, q, srfA, srfB, err);
    if (*err)
        return 0;
    if (o == 1 || o == -1)
        return o;
    o = ag_ssxd_run_along_edge(onB, 1, p, q, srfA, srfB, err);
    return *err ? 0 : 2 * o;
}

int ag_ssxd_pair_orient(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SSXD* p, AG_SSXD* q, int* orientA, int* orientB,
                        int* err)
{
    *orientA = *orientB = 0;
    int oA = orient_on(0, srfA, srfB, p, q, err);
    if (*err)
        return 0;
    int oB = orient_on(1, srfA, srfB, p, q, err);
    if (*err)
        return 0;
    *orientA = oA;
    *orientB = oB;
    if (oA < 0)
        return oB <= 0 ? -1 : 0;
    if (oA > 0)
        return oB >= 0 ? 1 : 0;
    return oB > 0 ? 1 : oB < 0 ? -1 : 0;
}
