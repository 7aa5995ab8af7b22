/* Pairing loose ends of the surface/surface intersection into point
 * segments. */
#include "geometry/ag_xss_loose_ends.h"

#include <math.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/ag_xss_branches.h"
#include "geometry/surface_surface/ag_xss_internal.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

/* About sin 5 degrees: a direction component that leaves the domain. */
#define EDGE_SLOPE 0.08725
#define GAP_COS 0.5

/* The end's (u, v), its direction and its surface's domain on a side. */
static void side_data(const AG_SSXD* e, int side, const AG_SURFACE* srfA, const AG_SURFACE* srfB, double* u, double* v,
                      double* du, double* dv, double* U, double* V)
{
    const AG_SSXD_PT* s = side ? &e->B : &e->A;
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(side ? srfB : srfA, U, V);
    *u = s->pV[0], *v = s->pV[1], *du = s->dpV[0], *dv = s->dpV[1];
}

/* dir +1: off the domain (leaving), -1: into it (entering). */
static int at_edge_going(const AG_SSXD* e, int side, const AG_SURFACE* A, const AG_SURFACE* B, int dir)
{
    double u, v, du, dv, U[2], V[2];
    side_data(e, side, A, B, &u, &v, &du, &dv, U, V);
    du *= dir, dv *= dir;
    const double t = AG_PARAM_TOL, k = EDGE_SLOPE;
    return (fabs(v - V[0]) < t && dv < -k) || (fabs(u - U[1]) < t && du > k) || (fabs(v - V[1]) < t && dv > k) ||
           (fabs(u - U[0]) < t && du < -k);
}

int ag_ssx_end_leaves_domain(const AG_SSXD* end, int side, const AG_SURFACE* srfA, const AG_SURFACE* srfB)
{
    return end && end->s_e_i < 0 && at_edge_going(end, side, srfA, srfB, 1);
}

int ag_ssx_end_enters_domain(const AG_SSXD* end, int side, const AG_SURFACE* srfA, const AG_SURFACE* srfB)
{
    return end && end->s_e_i > 0 && at_edge_going(end, side, srfA, srfB, -1);
}

void ag_ssx_ends_link(AG_SSXD** X, AG_SSXD* a, AG_SSXD* c, AG_SSXD** Y)
{
    ag_ssxd_loop_cut(X, c, c);
    ag_ssxd_loop_cut(Y, a, a);
    c->next = c->prev = a;
    a->next = a->prev = c;
}

/* The span pair at (u, v) of A and of B; null when there is none. */
static AG_SPANPAIR* pair_at(AG_XSS_BISPAN* work, const double* uvA, const double* uvB)
{
    if (ag_srf_find_span(uvA[0], uvA[1], work->srfA) < 0 || !work->srfA->node)
        return NULL;
    AG_SNODE* nodeA = work->srfA->node;
    if (ag_srf_find_span(uvB[0], uvB[1], work->srfB) < 0 || !work->srfB->node)
        return NULL;
    return ag_xss_spanpair_get(work, nodeA, work->srfB->node);
}

int ag_ssx_gap_pair_refine(AG_XSS_BISPAN* work, AG_SSXD* c, AG_SSXD* a, int* err)
{
    double X1[3], X2[3], M[3];
    if (ag_tangents_closest(c->V, c->dV, a->V, a->dV, X1, X2))
        for (int i = 0; i < 3; ++i)
            M[i] = 0.125 * c->V[i] + 0.375 * X1[i] + 0.375 * X2[i] + 0.125 * a->V[i];
    else
        ag_v_mid(c->V, a->V, M, 3);
    double uvA[2], uvB[2];
    int status = 0;
    if (!ag_srf_closest_param(work->srfA, M, uvA, &status) || status ||
        !ag_srf_closest_param(work->srfB, M, uvB, &status) || status) {
        if (status)
            *err = status;
        return 0;
    }
    AG_SPANPAIR* pair = pair_at(work, uvA, uvB);
    if (!pair || !pair->owner)
        return 0;
    AG_XSS_BOX_NODE *leafA = NULL, *leafB = NULL;
    /* The leaf also comes back through the out-slot, null when none; that is checked. */
    (void)ag_box_tree_find_leaf(work->treeA, pair->owner->node, &leafA);
    (void)ag_box_tree_find_leaf(work->treeB, pair->node, &leafB);
    AG_SURFACE* patchA = leafA && leafA->forms ? ag_srf_forms_nonhom(leafA->forms) : NULL;
    AG_SURFACE* patchB = leafB && leafB->forms ? ag_srf_forms_nonhom(leafB->forms) : NULL;
    if (!patchA || !patchB)
        return 0;
    /* An end that cannot be placed there keeps its own pair (the
     * completion undoes the pairing). */
    int placed = ag_ssxd_complete(work->srfA, work->srfB, patchA, patchB, c, pair, ag_tol.dist, err);
    if (!*err)
        placed += ag_ssxd_complete(work->srfA, work->srfB, patchA, patchB, a, pair, ag_tol.dist, err);
    return *err ? 0 : placed ? placed : -1;
}

/* A new segment of the ring of two c, a (c first); 0 when it cannot be
 * made (the two are then freed, as a filed chain would be). */
static int new_branch(AG_PSEG** psegs, AG_SSXD* c, AG_SSXD* a, int* err)
{
    int lhsA, rhsA, lhsB, rhsB;
    /* No such point leaves every tag 0, a new segment's default. */
    (void)ag_ssxd_chain_sides(c, &lhsA, &rhsA, &lhsB, &rhsB);
    AG_PSEG* seg = ag_pseg_new(*psegs, c, a, lhsA, rhsA, lhsB, rhsB);
    if (!seg) {
        ag_ssxd_loop_free(&c);
        *err = -3;
        return 0;
    }
    if (!*psegs)
        *psegs = seg;
    return 1;
}

/* Tries to join c (in *local) with its partner in *pts: 1 joined, 0 not;
 * err ends the pairing. */
static int join(AG_XSS_BISPAN* work, AG_SSXD** local, AG_SSXD* c, AG_SSXD** pts, AG_PSEG** psegs, int* err)
{
    AG_SSXD* a = ag_ssxd_find_nearest_partner(c, *pts);
    if (!a)
        return 0;
    int kA = 0, kB = 0;
    int r = ag_ssx_ends_relation(work->srfA, work->srfB, c, a, &kA, &kB, err);
    if (*err)
        return 0;
    if (r == 1 && kA && kB) {
        ag_ssx_ends_link(local, a, c, pts);
        double uvA[2], uvB[2];
        ag_v_mid(c->A.pV, a->A.pV, uvA, 2);
        ag_v_mid(c->B.pV, a->B.pV, uvB, 2);
        AG_SPANPAIR* pair = pair_at(work, uvA, uvB);
        if (pair)
            c->spAspB = a->spAspB = pair;
        return new_branch(psegs, c, a, err);
    }
    double q1, q2, q12;
    if (ag_ssxd_chord_cosines(c, a, &q1, &q2, &q12) != 0 || !(q1 > GAP_COS && q2 > GAP_COS))
        return 0;
    ag_ssx_ends_link(local, a, c, pts);
    /* Unrefined ends keep their pairs, which still hold them: only err
     * stops the join. */
    (void)ag_ssx_gap_pair_refine(work, c, a, err);
    if (*err) {
        ag_ssxd_loop_free(&c);
        return 0;
    }
    return new_branch(psegs, c, a, err);
}

void ag_ssx_pair_loose_ends(AG_XSS_BISPAN* work, AG_SSXD** pts, AG_PSEG** psegs, int* err)
{
    if (ag_xss_ring_count(*pts) < 2)
        return;
    AG_SSXD* local = NULL;
    AG_SSXD* e = *pts;
    for (int i = 0, n = ag_xss_ring_count(*pts); i < n; ++i) {
        AG_SSXD* next = e->next; /* taken before e may leave the ring */
        if (e->s_e_i < 0 && !ag_ssx_end_leaves_domain(e, 0, work->srfA, work->srfB) &&
            !ag_ssx_end_leaves_domain(e, 1, work->srfA, work->srfB)) {
            ag_ssxd_loop_cut(pts, e, e);
            /* Splicing cannot fail; the head stays in the pointer passed. */
            (void)ag_ssxd_loop_append(&local, e);
        }
        e = next;
    }
    /* Passes over the collected ends until the ring is empty or a pass
     * joins nothing. */
    int joined = 1;
    while (*pts && local && joined && !*err) {
        joined = 0;
        AG_SSXD* c = local;
        for (int i = 0, n = ag_xss_ring_count(local); i < n && *pts && !*err; ++i) {
            AG_SSXD* next = c->next;
            joined |= join(work, &local, c, pts, psegs, err);
            c = next;
        }
    }
    /* Splicing cannot fail; the head stays in the pointer passed. */
    if (local)
        (void)ag_ssxd_loop_append(pts, local);
}
