/* Touching points of a pair of leaf patches. */
#include "geometry/ag_xss_touch.h"

#include <math.h>

#include "geometry/ag_ssx_newton.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/ag_xss_resolve.h"

/* Finds points where two surfaces touch, or stand apart along a common normal, for one pair of
   leaf patches. Starting parameters come from points stored on the leaves' edges and from the
   patch midpoints, joined by extrema of control point height when one patch is a plane. Each start
   is refined by Newton iteration on the full surfaces, tested for parallel normals, compared with
   the ring and then appended. The ring, the id counter and the error code are shared by all
   stages, and the error must be zero on entry because the loops stop as soon as it is set. */
#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

#define NEWTON_DIST 1e-8
#define NEWTON_PARAM 1e-10
#define NEWTON_STEPS 100
/* 1 - 0.01 sqrt(eps): how parallel the normals and the gap must be. */
#define PARALLEL (1.0 - 0.01 * 1.4901161193847656e-08)
/* A hundred times looser than NEWTON_DIST, so runs from different starts that end at the same
   touch count as one. */
#define DUP_DIST 1e-6
/* Lets neighbours of equal height pass, so a control point on a level stretch still counts as an
   extremum. */
#define HEIGHT_SLACK 1e-8
enum { MAX_CANDS = 1024 };

/* Whether s is a plane; err AG_XSS_ERR_MEMORY when its record cannot be
 * made (a plane taken for a curved patch would lose its height extrema). */
static int is_plane(AG_SURFACE* s, int* err)
{
    int e = 0, k = ag_srf_special_kind(s, &e);
    if (e)
        *err = AG_XSS_ERR_MEMORY;
    return k == AG_SRF_PLANE || k == AG_SRF_PLNQUAD;
}

static void mid_uv(AG_SURFACE* s, double* uv)
{
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(s, u, v);
    uv[0] = 0.5 * (u[0] + u[1]);
    uv[1] = 0.5 * (v[0] + v[1]);
}

/* Both points must match: touches that share a point on A but lie apart on B stay separate. */
static int dup(AG_CNORM* ring, const double* PA, const double* PB)
{
    for (AG_CNORM* c = ring; c; c = RING_NEXT(c, ring))
        if (ag_v_dist(c->Va, PA, 3) <= DUP_DIST && ag_v_dist(c->Vb, PB, 3) <= DUP_DIST)
            return 1;
    return 0;
}

/* Returns 1 only when a point was appended. A rejected start and a failure both give 0, so callers
   have to look at *err to tell them apart. */
int ag_ssx_touch_refine(AG_SURFACE* srfA, AG_SURFACE* srfB, const double* uvA, const double* uvB, AG_CNORM** ring,
                        int* id, int* err)
{
    double a[2] = {uvA[0], uvA[1]}, b[2] = {uvB[0], uvB[1]};
    int steps = ag_ssx_touch_newton(srfA, a, srfB, b, NEWTON_DIST, NEWTON_PARAM, NEWTON_STEPS);
    /* Zero drops the start without an error. Apart from -3, other results go on, and the tests
       below decide. */
    if (steps == 0)
        return 0;
    double PA[3], NA[3], PB[3], NB[3], d[3];
    /* A surface that cannot answer where the point is sought says nothing
     * about a touch there: the pair is refused rather than the point
     * taken as none. */
    if (steps == -3 || ag_srf_pt_normal(a[0], a[1], srfA, PA, NA) < 0 ||
        ag_srf_pt_normal(b[0], b[1], srfB, PB, NB) < 0) {
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_TOUCH_EVAL, err);
        return 0;
    }
    double c = ag_v_dot(NA, NB, 3);
    /* The sign is ignored, so opposed normals pass too. For unit normals the limit is about 1 -
       1.5e-10, an angle of roughly 1.7e-5 radians. */
    if (fabs(c) < PARALLEL)
        return 0;
    ag_v_sub(PA, PB, d, 3);
    double gap = ag_v_len(d, 3);
    /* A gap within NEWTON_DIST is too short to have a dependable direction, so it passes untested.
       A longer one must run along the normal: with NA = (0,0,1), d = (0,0,0.001) is kept and d =
       (0.001,0,0) is dropped. */
    if (gap > NEWTON_DIST && fabs(ag_v_dot(d, NA, 3)) < gap * PARALLEL)
        return 0;
    if (dup(*ring, PA, PB))
        return 0;
    /* A point found and not kept would be an answer missing it. */
    AG_CNORM* cn = ag_cnorm_add(ring);
    if (!cn) {
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    /* Numbered only after every test, so rejected starts use up no ids. */
    cn->V_id = ++*id;
    ag_v_copy(PA, cn->Va, 3);
    ag_v_copy(PB, cn->Vb, 3);
    ag_v_copy(NA, cn->Na, 3);
    ag_v_copy(NB, cn->Nb, 3);
    ag_v_copy(a, cn->pVa, 2);
    ag_v_copy(b, cn->pVb, 2);
    /* The unrefined start is kept beside the refined parameters in pVa and pVb. */
    ag_v_copy(uvA, cn->uva, 2);
    ag_v_copy(uvB, cn->uvb, 2);
    cn->samedir = c > 0.0;
    /* d runs from PB to PA, hence the minus: PA at the origin, PB = (0,0,2) and NA = (0,0,1) give
       +2, positive when B lies on the side NA points to. */
    cn->dist = -ag_v_dot(d, NA, 3);
    return 1;
}

/* The leaf's partner entry for the other leaf. */
static AG_LEAF_PAIR* link_to(AG_XSS_BOX_NODE* leaf, AG_XSS_BOX_NODE* other)
{
    for (AG_LEAF_PAIR* lp = leaf ? leaf->pairs : NULL; lp; lp = RING_NEXT(lp, leaf->pairs))
        if (lp->partner == other)
            return lp;
    return NULL;
}

/* Points of a shared edge are read from the leaf that owns it, which may be the neighbour. Their t
   values belong to *owner and *edge_out, not to the leaf and edge asked for. The list stays the
   property of the pair link. */
AG_CSXD* ag_ssx_edge_points_get(AG_XSS_BISPAN* work, AG_XSS_BOX_NODE* leaf, AG_XSS_BOX_NODE* other, int side, int edge,
                                AG_XSS_BOX_NODE** owner, int* edge_out)
{
    *owner = leaf;
    *edge_out = edge;
    if (!leaf->edge_own[edge]) {
        AG_SURFACE* srf = side ? work->srfB : work->srfA;
        AG_SNODE* across = ag_srf_span_neighbour(leaf->node, edge, srf);
        AG_XSS_BOX_NODE* nb = NULL;
        /* The same edge has the opposite number seen from across: edge 1 (u at its maximum) is the
           neighbour's edge 3 (u at its minimum). */
        if (!across || !ag_box_tree_find_leaf(side ? work->treeB : work->treeA, across, &nb) ||
            !nb->edge_own[(edge + 2) % 4])
            return NULL;
        *owner = nb;
        *edge_out = (edge + 2) % 4;
    }
    AG_LEAF_PAIR* lp = link_to(*owner, other);
    return lp ? lp->edge_pts[*edge_out] : NULL;
}

int ag_ssx_edge_touch_points(int edge, AG_CSXD* pts, AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SURFACE* edge_patch,
                             int side, AG_CNORM** ring, int* id, int* err)
{
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(edge_patch, u, v);
    int added = 0;
    for (AG_CSXD* p = pts; p && !*err; p = RING_NEXT(p, pts)) {
        /* An edge fixes one parameter and t runs along the other: edge 1 of a patch with u in [0,
           0.5] and t = 0.3 gives (0.5, 0.3). */
        double own[2] = {edge == 1 ? u[1] : edge == 3 ? u[0] : p->t, edge == 0 ? v[0] : edge == 2 ? v[1] : p->t};
        const double* uvA = side ? p->uv : own;
        const double* uvB = side ? own : p->uv;
        added += ag_ssx_touch_refine(srfA, srfB, uvA, uvB, ring, id, err);
    }
    return added;
}

/* Slot 0 is filled with the curved patch's midpoint whatever cap says, so cap must be at least 1.
   The caller must have set pu[0] and pv[0], which also serve as the fallback below. */
int ag_srf_height_extrema(const double* normal, AG_SURFACE* curved, AG_SURFACE* plane, const double* point, double* u,
                          double* v, double* pu, double* pv, int cap, int* err)
{
    double U[2], V[2], mid[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(curved, U, V);
    mid_uv(curved, mid);
    u[0] = mid[0], v[0] = mid[1];
    int n = 1;
    const int mu = curved->mu, mv = curved->mv, c = ag_srf_cv_size(curved);
    /* Without an interior control point there is none with four neighbours to compare, so the
       midpoint stands alone. */
    if (mu < 2 || mv < 2)
        return n;
    for (int j = 1; j <= mv - 1 && n < cap; ++j)
        for (int i = 1; i <= mu - 1 && n < cap; ++i) {
            double P[3];
            AG_SNODE* nd = curved->node0;
            for (int k = 0; k < i; ++k)
                nd = nd->unext;
            for (int k = 0; k < j; ++k)
                nd = nd->vnext;
            /* Rational control points are stored multiplied by their weight, so heights are right
               only after dividing it out. */
            double w = c > curved->dim ? nd->Pw[curved->dim] : 1.0;
            for (int k = 0; k < 3; ++k)
                P[k] = nd->Pw[k] / w;
            double h = ag_v_dot_diff(P, point, normal, 3);
            int lower = 1, upper = 1;
            AG_SNODE* nbs[4] = {nd->uprev, nd->unext, nd->vprev, nd->vnext};
            for (int k = 0; k < 4; ++k) {
                double Q[3], wq = c > curved->dim ? nbs[k]->Pw[curved->dim] : 1.0;
                for (int m = 0; m < 3; ++m)
                    Q[m] = nbs[k]->Pw[m] / wq;
                double hq = ag_v_dot_diff(Q, point, normal, 3);
                lower &= h < hq + HEIGHT_SLACK;
                upper &= h > hq - HEIGHT_SLACK;
            }
            /* With h = 2, neighbours at 3, 3, 2 and 2.5 leave lower set; neighbours at 1 and 3
               clear both flags, as at a saddle. */
            if (!lower && !upper)
                continue;
            AG_LSX_REC rec = {0};
            rec.srf = curved;
            rec.uv[0] = U[0] + (U[1] - U[0]) * i / (mu + 1);
            rec.uv[1] = V[0] + (V[1] - V[0]) * j / (mv + 1);
            if (ag_line_srf_newton(&rec, P, normal, NEWTON_DIST) <= 0)
                continue;
            u[n] = rec.uv[0], v[n] = rec.uv[1];
            double foot[3], puv[2];
            int status = 0;
            /* Drops P onto the plane, which needs a unit normal: with the plane at z = 0, P =
               (1,2,5) has h = 5 and foot (1,2,0). */
            ag_v_add_scaled(P, -h, normal, foot, 3);
            if (ag_srf_closest_param(plane, foot, puv, &status) && !status) {
                pu[n] = puv[0], pv[n] = puv[1];
            } else {
                if (status) {
                    *err = status;
                    /* An error discards the candidates gathered so far, the midpoint included. */
                    return 0;
                }
                /* No foot on the plane patch, yet no error: its midpoint serves as the start
                   there. */
                pu[n] = pu[0], pv[n] = pv[0];
            }
            ++n;
        }
    return n;
}

int ag_ssx_plane_touch_cands(AG_SURFACE* patchA, AG_SURFACE* patchB, double* uA, double* vA, double* uB, double* vB,
                             int cap, int* err)
{
    double ma[2], mb[2];
    mid_uv(patchA, ma);
    mid_uv(patchB, mb);
    uA[0] = ma[0], vA[0] = ma[1], uB[0] = mb[0], vB[0] = mb[1];
    /* B is not examined once A is a plane, so of two planes B takes the curved role. */
    int planeA = is_plane(patchA, err), planeB = !planeA && !*err && is_plane(patchB, err);
    if (*err)
        return 0;
    if (!planeA && !planeB)
        return 1;
    AG_SURFACE* plane = planeA ? patchA : patchB;
    AG_SURFACE* curved = planeA ? patchB : patchA;
    double P[3], N[3];
    const double* mp = planeA ? ma : mb;
    if (ag_srf_pt_normal(mp[0], mp[1], plane, P, N) < 0)
        return 1;
    /* The output arrays swap with the roles, so A's parameters land in uA and vA either way. */
    return planeA ? ag_srf_height_extrema(N, curved, plane, P, uB, vB, uA, vA, cap, err)
                  : ag_srf_height_extrema(N, curved, plane, P, uA, vA, uB, vB, cap, err);
}

int ag_ssx_plane_touch_points(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SURFACE* patchA, AG_SURFACE* patchB,
                              AG_CNORM** ring, int* id, int* err)
{
    double* c[4] = {NULL, NULL, NULL, NULL};
    int ok = 1, added = 0;
    for (int k = 0; k < 4; ++k)
        ok &= (c[k] = ag_alloc_dbl(MAX_CANDS)) != NULL;
    if (ok) {
        int n = ag_ssx_plane_touch_cands(patchA, patchB, c[0], c[1], c[2], c[3], MAX_CANDS, err);
        for (int i = 0; i < n && !*err; ++i) {
            double uvA[2] = {c[0][i], c[1][i]}, uvB[2] = {c[2][i], c[3][i]};
            added += ag_ssx_touch_refine(srfA, srfB, uvA, uvB, ring, id, err);
        }
    } else {
        *err = AG_XSS_ERR_MEMORY;
    }
    for (int k = 0; k < 4; ++k)
        ag_free_dbl(&c[k], MAX_CANDS);
    return added;
}

int ag_ssx_pair_leaves(AG_XSS_BISPAN* work, AG_SPANPAIR* pair, AG_XSS_BOX_NODE** la, AG_XSS_BOX_NODE** lb)
{
    *la = *lb = NULL;
    /* The pair's owner holds the node on A and the pair itself the node on B. A 0 may still leave
       *la or *lb set. */
    return pair && pair->owner && ag_box_tree_find_leaf(work->treeA, pair->owner->node, la) &&
           ag_box_tree_find_leaf(work->treeB, pair->node, lb) && (*la)->forms && (*lb)->forms;
}

int ag_ssx_pair_touch_points(AG_XSS_BISPAN* work, AG_SPANPAIR* pair, AG_CNORM** ring, int* id, int* err)
{
    AG_XSS_BOX_NODE *la, *lb;
    if (!ag_ssx_pair_leaves(work, pair, &la, &lb))
        return 0;
    AG_SURFACE* patchA = ag_srf_forms_nonhom(la->forms);
    AG_SURFACE* patchB = ag_srf_forms_nonhom(lb->forms);
    if (!patchA || !patchB)
        return 0;
    int added = 0;
    for (int side = 0; side < 2 && !*err; ++side)
        for (int e = 0; e < 4 && !*err; ++e) {
            AG_XSS_BOX_NODE* owner = NULL;
            int oe = e;
            AG_CSXD* pts = ag_ssx_edge_points_get(work, side ? lb : la, side ? la : lb, side, e, &owner, &oe);
            /* The fixed parameter must come from the owner's patch, since the owner may be the
               neighbour rather than this leaf. */
            if (pts)
                added += ag_ssx_edge_touch_points(oe, pts, work->srfA, work->srfB, ag_srf_forms_nonhom(owner->forms),
                                                  side, ring, id, err);
        }
    if (!*err)
        added += ag_ssx_plane_touch_points(work->srfA, work->srfB, patchA, patchB, ring, id, err);
    return added;
}

/* count is the running id counter; the number of points added is the return value. */
int ag_cnorm_candidates_touch(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_CNORM** loop, int* count, int* err)
{
    return ag_ssx_pair_touch_points(bispan, pair, loop, count, err);
}
