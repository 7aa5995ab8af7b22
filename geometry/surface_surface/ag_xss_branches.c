/* Ordering and merging intersection branches by the domain edges they run
 * along. */
#include "geometry/ag_xss_branches.h"

#include <math.h>

#include "geometry/surface_surface/ag_xss_internal.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

enum { BUCKETS = 25, NONE_BUCKET = 24 };
#define JOINT_UV 1e-9

static AG_SSXD* last_end(const AG_PSEG* g) { return g->ssxd1 ? g->ssxd1 : g->ssxd0 ? g->ssxd0->prev : NULL; }

int ag_ssx_ends_relation(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SSXD* e1, AG_SSXD* e2, int* kA, int* kB, int* err)
{
    int k[2] = {0, 0};
    for (int onB = 0; onB < 2 && !*err; ++onB)
        for (int dir = 0; dir < 2 && !k[onB] && !*err; ++dir)
            if (ag_ssxd_run_along_edge(onB, dir, e1, e2, srfA, srfB, err))
                k[onB] = dir + 1;
    *kA = k[0];
    *kB = k[1];
    return !*err && (k[0] || k[1]);
}

/* The edge of one side of e1 along iso-line kind k (1 constant u, 2 v). */
static int side_edge(AG_SURFACE* srf, const AG_SSXD_PT* s, int k)
{
    double u[2], v[2], P[3], Q[3];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    if (!ag_srf_eval_pt(s->pV[0], s->pV[1], srf, P))
        return -1;
    const double tu = 0.001 * (u[1] - u[0]), tv = 0.001 * (v[1] - v[0]);
    if (k == 1) {
        if (fabs(s->pV[0] - u[0]) < tu && ag_srf_eval_pt(u[0], s->pV[1], srf, Q) && ag_v_dist(P, Q, 3) <= ag_tol.dist)
            return 3;
        if (fabs(s->pV[0] - u[1]) < tu && ag_srf_eval_pt(u[1], s->pV[1], srf, Q) && ag_v_dist(P, Q, 3) <= ag_tol.dist)
            return 1;
    } else if (k == 2) {
        if (fabs(s->pV[1] - v[0]) < tv && ag_srf_eval_pt(s->pV[0], v[0], srf, Q) && ag_v_dist(P, Q, 3) <= ag_tol.dist)
            return 0;
        if (fabs(s->pV[1] - v[1]) < tv && ag_srf_eval_pt(s->pV[0], v[1], srf, Q) && ag_v_dist(P, Q, 3) <= ag_tol.dist)
            return 2;
    }
    return -1;
}

void ag_ssx_end_pair_edges(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SSXD* e1, AG_SSXD* e2, int* edgeA, int* edgeB,
                           int* err)
{
    *edgeA = *edgeB = -1;
    int kA = 0, kB = 0;
    if (ag_ssx_ends_relation(srfA, srfB, e1, e2, &kA, &kB, err) != 1)
        return;
    *edgeA = side_edge(srfA, &e1->A, kA);
    *edgeB = side_edge(srfB, &e1->B, kB);
    /* The direction is stored in the point. */
    if (*edgeA >= 0)
        (void)ag_ssxd_set_pc_on_s(e1, 0, 1);
    if (*edgeB >= 0)
        (void)ag_ssxd_set_pc_on_s(e1, 1, 1);
}

/* The edge a side's counts name, closed directions keyed to the low side. */
static int counted_edge(const int* count, int total, const AG_SURFACE* srf)
{
    if (total <= 0)
        return -1;
    if (count[0] == total)
        return 0;
    if (count[1] == total)
        return srf->formu > 0 ? 3 : 1;
    if (count[2] == total)
        return srf->formv > 0 ? 0 : 2;
    if (count[3] == total)
        return 3;
    if (count[1] + count[3] == total && srf->formu > 0)
        return 3;
    if (count[0] + count[2] == total && srf->formv > 0)
        return 0;
    return -1;
}

void ag_ssx_pseg_run_edges(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_PSEG* branch, int* edgeA, int* edgeB, int* err)
{
    *edgeA = *edgeB = -1;
    AG_SSXD* first = branch ? branch->ssxd0 : NULL;
    if (!first || !last_end(branch))
        return;
    int countA[4] = {0}, countB[4] = {0}, totalA = 0, totalB = 0;
    AG_SSXD* r = first;
    for (int steps = ag_xss_ring_count(first); steps > 0; --steps) {
        int ea, eb;
        ag_ssx_end_pair_edges(srfA, srfB, r, r->next, &ea, &eb, err);
        if (*err || (ea < 0 && eb < 0))
            return;
        if (ea >= 0)
            ++countA[ea], ++totalA;
        if (eb >= 0)
            ++countB[eb], ++totalB;
        /* A leaving end hands over to the end after it; any other end is
         * stepped past, so the walk always moves on and ends where it
         * reaches (or would pass) the first end again. */
        AG_SSXD* next = r->next;
        if (next == first || (next->s_e_i > 0 && next->next == first))
            break;
        r = next->s_e_i > 0 ? next->next : next;
    }
    *edgeA = counted_edge(countA, totalA, srfA);
    *edgeB = counted_edge(countB, totalB, srfB);
}

/* The start node of the span on the given edge in the node's row or
 * column: 0 the first row, 1 the last column, 2 the last row, 3 the first
 * column. */
static AG_SNODE* span_on_edge(const AG_SURFACE* srf, AG_SNODE* nd, int edge)
{
    switch (edge) {
    case 0:
        while (nd->v != srf->node0->v && nd->vprev)
            nd = nd->vprev;
        break;
    case 1:
        while (nd->unext && nd->unext->u != srf->noden->u)
            nd = nd->unext;
        break;
    case 2:
        while (nd->vnext && nd->vnext->v != srf->noden->v)
            nd = nd->vnext;
        break;
    default:
        while (nd->u != srf->node0->u && nd->uprev)
            nd = nd->uprev;
        break;
    }
    return nd;
}

void ag_ssx_pseg_snap_edge(AG_XSS_BISPAN* work, AG_PSEG* branch, int side, int edge)
{
    AG_SURFACE* srf = side ? work->srfB : work->srfA;
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    for (AG_SSXD* e = branch->ssxd0; e; e = RING_NEXT(e, branch->ssxd0)) {
        AG_SSXD_PT* s = side ? &e->B : &e->A;
        if (edge == 0 || edge == 2)
            s->pV[1] = edge == 0 ? v[0] : v[1];
        else
            s->pV[0] = edge == 3 ? u[0] : u[1];
        AG_SPANPAIR* pair = e->spAspB;
        if (!pair || !pair->owner)
            continue;
        AG_SNODE* nodeA = pair->owner->node;
        AG_SNODE* nodeB = pair->node;
        if (side)
            nodeB = span_on_edge(srf, nodeB, edge);
        else
            nodeA = span_on_edge(srf, nodeA, edge);
        AG_SPANPAIR* moved = ag_xss_spanpair_get(work, nodeA, nodeB);
        if (moved)
            e->spAspB = moved;
    }
}

/* The joint from end L to end F: one vertex, neither tangential, the same
 * point, tangent and parameters on both surfaces (unit tangents within the
 * sine of the angle tolerance). */
static int joins(const AG_SSXD* L, const AG_SSXD* F)
{
    return L->V_id == F->V_id && !L->ss_tan && !F->ss_tan && ag_v_dist(L->V, F->V, 3) <= ag_tol.dist &&
           ag_v_dist(L->dV, F->dV, 3) <= ag_tol.sin_angle && ag_v_dist(L->A.pV, F->A.pV, 2) <= JOINT_UV &&
           ag_v_dist(L->B.pV, F->B.pV, 2) <= JOINT_UV;
}

int ag_ssx_pseg_match(const AG_PSEG* a, const AG_PSEG* b)
{
    if (!a || !b || !a->ssxd0 || !b->ssxd0)
        return 0;
    if (joins(last_end(a), b->ssxd0))
        return 1;
    if (joins(last_end(b), a->ssxd0))
        return 2;
    return 0;
}

AG_PSEG* ag_ssx_pseg_unlink(AG_PSEG* branch, AG_PSEG** ring)
{
    if (!branch || !ring || !*ring)
        return branch;
    AG_PSEG* next = ag_xss_ring_unlink(branch);
    if (*ring == branch)
        *ring = next;
    return branch;
}

void ag_ssx_pseg_append(AG_PSEG* branch, AG_PSEG** ring)
{
    if (!*ring) {
        branch->next = branch->prev = branch;
        *ring = branch;
        return;
    }
    AG_PSEG* head = *ring;
    branch->next = head;
    branch->prev = head->prev;
    head->prev->next = branch;
    head->prev = branch;
}

void ag_ssx_pseg_merge(AG_PSEG** ring, AG_PSEG* branch)
{
    for (;;) {
        AG_PSEG* m = *ring;
        int r = 0;
        for (; m; m = RING_NEXT(m, *ring))
            if (m != branch && (r = ag_ssx_pseg_match(branch, m)) != 0)
                break;
        if (!m)
            return;
        /* It answers the record given, unlinked. */
        (void)ag_ssx_pseg_unlink(m, ring);
        if (r == 1) {
            /* Splicing cannot fail; the head stays in the pointer passed. */
            (void)ag_ssxd_loop_append(&branch->ssxd0, m->ssxd0);
            branch->ssxd1 = last_end(m);
        } else {
            AG_SSXD* loop = m->ssxd0;
            (void)ag_ssxd_loop_append(&loop, branch->ssxd0);
            branch->ssxd0 = loop;
        }
        m->ssxd0 = m->ssxd1 = NULL;
        ag_pseg_delete(&m);
    }
}

static void free_buckets(AG_PSEG** buckets)
{
    for (int k = 0; k < BUCKETS; ++k)
        ag_pseg_loop_free(&buckets[k]);
}

void ag_ssx_sort_psegs(AG_XSS_BISPAN* work, AG_PSEG** psegs, int* err)
{
    if (!*psegs)
        return;
    AG_PSEG* buckets[BUCKETS] = {NULL};
    AG_SURFACE *A = work->srfA, *B = work->srfB;
    while (*psegs) {
        AG_PSEG* b = *psegs;
        int eA, eB;
        ag_ssx_pseg_run_edges(A, B, b, &eA, &eB, err);
        if (*err) {
            free_buckets(buckets);
            return;
        }
        if ((eA == 3 && A->formu > 0) || (eA == 0 && A->formv > 0))
            ag_ssx_pseg_snap_edge(work, b, 0, eA);
        if ((eB == 3 && B->formu > 0) || (eB == 0 && B->formv > 0))
            ag_ssx_pseg_snap_edge(work, b, 1, eB);
        /* It answers the record given, unlinked. */
        (void)ag_ssx_pseg_unlink(b, psegs);
        ag_ssx_pseg_append(b, &buckets[5 * ((eA + 5) % 5) + (eB + 5) % 5]);
    }
    *psegs = buckets[NONE_BUCKET];
    for (int k = 0; k < NONE_BUCKET; ++k)
        while (buckets[k]) {
            AG_PSEG* first = ag_ssx_pseg_unlink(buckets[k], &buckets[k]);
            ag_ssx_pseg_merge(&buckets[k], first);
            ag_ssx_pseg_append(first, psegs);
        }
}
