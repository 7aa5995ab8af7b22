/* The general surface/surface intersection's records: setting them up,
 * filing their results into the 3D header, and the reference points made
 * where inactive points sit on open boundaries of the surfaces. */
#include "geometry/ag_xss_driver.h"

#include <math.h>

#include "geometry/ag_xss_spanpair.h"

/* A walk with this macro ends when the next member is the head again, so the head passed must not
   change during the walk. */
#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

/* Both records are overwritten whole, so anything they owned before must already have been
   released. The surfaces are shared by pointer with the 3D header, not copied. */
void ag_xss_work_init(const AG_XSS_3D_HEADER* x3d, double eps, AG_XSS_BISPAN* bispan, AG_XSS_HEADER* hdr)
{
    *bispan = (AG_XSS_BISPAN){0};
    bispan->srfA = x3d->srfA;
    bispan->srfB = x3d->srfB;
    bispan->eps = eps;
    bispan->ftol = x3d->ftol;
    *hdr = (AG_XSS_HEADER){0};
    hdr->srfA = x3d->srfA;
    hdr->srfB = x3d->srfB;
    hdr->eps = eps;
    hdr->ftol = x3d->ftol;
}

static int bounds_overlap(const AG_XSS_CSEG* cs)
{
    const int tags[4] = {cs->lhsA, cs->rhsA, cs->lhsB, cs->rhsB};
    for (int i = 0; i < 4; ++i)
        if (tags[i] == 10 || tags[i] == -10)
            return 1;
    return 0;
}

/* 1 when filed; a curve that cannot be is freed. */
static int file_curve(AG_CRVS_LIST** plist, AG_CURVE* crv)
{
    /* The list is made with its first curve and appended to after that. On failure the curve is
       freed here, so the caller must not touch it again whatever the result. */
    if (*plist ? ag_crvs_list_append(*plist, crv) : (*plist = ag_crvs_list_new(crv)) != NULL)
        return 1;
    void* p = crv;
    ag_free(&p);
    return 0;
}

/* With copy set, the header keeps its curves and duplicates are filed; without it, the curves
   themselves move to the 3D header. A curve that fails does not stop the rest: the error is
   remembered and returned at the end. */
int ag_xss_output(AG_XSS_3D_HEADER* x3d, AG_XSS_HEADER* hdr, int copy)
{
    int result = 0;
    for (AG_XSS_CSEG* cs = hdr->cseg0; cs; cs = RING_NEXT(cs, hdr->cseg0)) {
        if (!cs->crv)
            continue;
        AG_CURVE* crv = copy ? ag_crv_copy(cs->crv, NULL) : cs->crv;
        if (!crv) {
            result = AG_XSS_ERR_MEMORY;
            continue;
        }
        /* Ownership passes to the list, so the segment must let go of the curve before filing,
           which may free it. */
        if (!copy)
            cs->crv = NULL;
        if (!file_curve(bounds_overlap(cs) ? &x3d->x_crvs_ov : &x3d->x_crvs, crv))
            result = AG_XSS_ERR_MEMORY;
    }
    if (!hdr->refpt0)
        return result;
    /* Earlier points are replaced only when there are reference points to file; with an empty ring
       the function has already returned and x_pts stays as it was. */
    if (x3d->x_pts) {
        void* old = x3d->x_pts;
        ag_free(&old);
        x3d->x_pts = NULL;
    }
    x3d->x_pts = ag_cpl_new(NULL, NULL, 0, 3);
    if (!x3d->x_pts)
        return AG_XSS_ERR_MEMORY;
    /* Only the point on surface A is filed, not the midpoint of Va and Vb that the distance tests
       use. */
    for (AG_XSS_REFPT* rp = hdr->refpt0; rp; rp = RING_NEXT(rp, hdr->refpt0))
        if (!ag_cp_add_pt(x3d->x_pts, rp->Va, 3))
            result = AG_XSS_ERR_MEMORY;
    return result;
}

/* ---- Reference points on open boundaries ------------------------------------------------ */

/* Edge e collapses to a point (pole bits: 1 the low side, 2 the high). */
static int edge_singular(const AG_SURFACE* srf, int e)
{
    switch (e) {
    case 0:
        return srf->polev & 1;
    case 1:
        return srf->poleu & 2;
    case 2:
        return srf->polev & 2;
    default:
        return srf->poleu & 1;
    }
}

/* Odd edges (1 and 3) lie at constant u, so closure in u decides for them; even edges lie at
   constant v and depend on formv. */
static int edge_closed(const AG_SURFACE* srf, int e) { return e % 2 ? srf->formu != 0 : srf->formv != 0; }

static int open_edge(const AG_SURFACE* srf, const AG_SNODE* node, int e)
{
    return ag_snode_edge_on_boundary(srf, node, e) && !edge_closed(srf, e);
}

/* A collapsed edge does not count here, even when it is open. Points at poles are gathered by
   ag_xss_pole_refpts. */
int ag_span_on_open_boundary(const AG_SURFACE* srf, const AG_SNODE* node)
{
    for (int e = 0; e < 4; ++e)
        if (open_edge(srf, node, e) && !edge_singular(srf, e))
            return 1;
    return 0;
}

/* Here on_boundary is the result of ag_span_on_open_boundary for this span. A known edge takes
   precedence over a corner, and a point with neither gives 0. */
int ag_ipt_on_open_boundary(const AG_SNODE* node, int corner, const AG_SURFACE* srf, int on_boundary, int edge,
                            int sing)
{
    if (!on_boundary)
        return 0;
    int edges[2], n = 0;
    if (sing && edge >= 0) {
        /* A pole: the two edges beside it. */
        edges[n++] = (edge + 1) % 4;
        edges[n++] = (edge + 3) % 4;
        /* Only closure is asked, not whether this span touches those edges, because a pole belongs
           to every span around it. For edge 0 the neighbours are 1 and 3, both governed by formu. */
        for (int k = 0; k < n; ++k)
            if (!edge_closed(srf, edges[k]))
                return 1;
        return 0;
    }
    if (edge >= 0) {
        edges[n++] = edge;
    } else if (corner >= 0) {
        /* Corner k joins edges k and k + 3. */
        edges[n++] = corner;
        /* Adding 3 modulo 4 is one step back: corner 0 gives edges 0 and 3 (low v, low u), corner
           2 gives edges 2 and 1 (high v, high u). */
        edges[n++] = (corner + 3) % 4;
    }
    for (int k = 0; k < n; ++k)
        if (open_edge(srf, node, edges[k]))
            return 1;
    return 0;
}

/* Distance is measured to the stored points of the segments, not to the stretches between them.
   Exactly e away does not count as near. */
static int near_a_segment_point(AG_PSEG* psegs, const double* M, double e)
{
    for (AG_PSEG* g = psegs; g; g = RING_NEXT(g, psegs))
        for (AG_SSXD* p = g->ssxd0; p; p = RING_NEXT(p, g->ssxd0))
            if (ag_v_dist(p->V, M, 3) < e)
                return 1;
    return 0;
}

/* Compares midpoints of Va and Vb, as the callers do for the new point, and returns the first
   match in ring order, not the closest. */
static AG_XSS_REFPT* refpt_near(AG_XSS_REFPT* ring, const double* M, double e)
{
    for (AG_XSS_REFPT* rp = ring; rp; rp = RING_NEXT(rp, ring)) {
        double R[3];
        ag_v_mid(rp->Va, rp->Vb, R, 3);
        if (ag_v_dist(R, M, 3) < e)
            return rp;
    }
    return NULL;
}

/* The inactive point kept as a reference point: it replaces `found` (a
 * point with a larger dist in the same place) or makes a new one. 1
 * replaced, 2 made, -1 the record cannot be had. */
static int keep_refpt(AG_IPT* ipt, AG_XSS_HEADER* hdr, AG_XSS_REFPT* found)
{
    if (found) {
        /* Everything but the ring links is overwritten, so the record keeps its place and the ring
           does not grow. */
        found->V_id = ipt->V_id;
        ag_v_copy(ipt->Va, found->Va, 3);
        ag_v_copy(ipt->Vb, found->Vb, 3);
        ag_v_copy(ipt->pVa, found->pVa, 2);
        ag_v_copy(ipt->pVb, found->pVb, 2);
        found->dist = ipt->dist;
        found->ptype = 0;
        return 1;
    }
    AG_XSS_REFPT* rp = ag_xss_refpt_new(hdr->refpt0, ipt->V_id, ipt->Va, ipt->Vb, ipt->pVa, ipt->pVb, ipt->dist, 0);
    /* The first record made starts the ring; later ones are linked through the head passed in. */
    if (rp && !hdr->refpt0)
        hdr->refpt0 = rp;
    return rp ? 2 : -1;
}

/* Returns 0 when the point is not kept, otherwise the result of keep_refpt. A point is dropped if
   its gap reaches eps, if a segment already passes there, or if a reference point there has an
   equal or smaller dist. */
int ag_ipt_to_refpt(AG_IPT* ipt, AG_XSS_HEADER* hdr, AG_PSEG* psegs)
{
    const double e = hdr->eps;
    double M[3];
    ag_v_mid(ipt->Va, ipt->Vb, M, 3);
    if (ipt->dist >= e || near_a_segment_point(psegs, M, e))
        return 0;
    AG_XSS_REFPT* found = refpt_near(hdr->refpt0, M, e);
    if (found && found->dist <= ipt->dist)
        return 0;
    double P[3], nA[3], nB[3];
    /* With unit normals, 0.999 is an angle of about 2.6 degrees: where the surfaces are that close
       to tangent, or a normal cannot be computed, no reference point is made. */
    if (ag_srf_pt_normal(ipt->pVa[0], ipt->pVa[1], hdr->srfA, P, nA) != 0 ||
        ag_srf_pt_normal(ipt->pVb[0], ipt->pVb[1], hdr->srfB, P, nB) != 0 || fabs(ag_v_dot(nA, nB, 3)) >= 0.999)
        return 0;
    return keep_refpt(ipt, hdr, found);
}

/* The span pair of two span nodes when it exists (never made here). */
static AG_SPANPAIR* find_pair(AG_XSS_BISPAN* bispan, const AG_SNODE* nodeA, const AG_SNODE* nodeB)
{
    for (AG_SPANA* sa = bispan->nodeA; sa; sa = RING_NEXT(sa, bispan->nodeA))
        if (sa->node == nodeA)
            for (AG_SPANPAIR* sp = sa->pairs; sp; sp = RING_NEXT(sp, sa->pairs))
                if (sp->node == nodeB)
                    return sp;
    return NULL;
}

int ag_xss_boundary_refpts(AG_XSS_HEADER* hdr, AG_XSS_BISPAN* bispan, AG_PSEG* psegs)
{
    AG_SURFACE *A = bispan->srfA, *B = bispan->srfB;
    /* Surfaces closed in both directions have no open edge, so there is nothing to search. */
    if (A->formu && A->formv && B->formu && B->formv)
        return 0;
    for (AG_XSS_BOX_NODE* la = ag_box_tree_first_leaf(bispan->treeA); la; la = ag_box_tree_next_leaf(la))
        for (AG_LEAF_PAIR* lp = la->pairs; lp; lp = RING_NEXT(lp, la->pairs)) {
            AG_XSS_BOX_NODE* lb = lp->partner;
            int onA = ag_span_on_open_boundary(A, la->node), onB = lb && ag_span_on_open_boundary(B, lb->node);
            if (!onA && !onB)
                continue;
            AG_SPANPAIR* sp = find_pair(bispan, la->node, lb->node);
            if (!sp)
                continue;
            for (AG_IPT* ip = sp->ipt; ip; ip = RING_NEXT(ip, sp->ipt)) {
                /* Only points at a span corner of at least one surface are candidates. */
                if (ip->cornerA < 0 && ip->cornerB < 0)
                    continue;
                if ((ag_ipt_on_open_boundary(la->node, ip->cornerA, A, onA, ip->edgeA, ip->singA) ||
                     ag_ipt_on_open_boundary(lb->node, ip->cornerB, B, onB, ip->edgeB, ip->singB)) &&
                    ag_ipt_to_refpt(ip, hdr, psegs) < 0)
                    return AG_XSS_ERR_MEMORY;
            }
        }
    return 0;
}

/* Looks at every span pair in the index rather than at leaf pairs, and applies neither the
   open-boundary test nor the normal test of ag_ipt_to_refpt. */
int ag_xss_pole_refpts(AG_XSS_HEADER* hdr, AG_XSS_BISPAN* bispan, AG_PSEG* psegs)
{
    const double e = hdr->eps;
    for (AG_SPANA* sa = bispan->nodeA; sa; sa = RING_NEXT(sa, bispan->nodeA))
        for (AG_SPANPAIR* sp = sa->pairs; sp; sp = RING_NEXT(sp, sa->pairs))
            for (AG_IPT* ip = sp->ipt; ip; ip = RING_NEXT(ip, sp->ipt)) {
                if ((!ip->singA && !ip->singB) || !(ip->dist < e))
                    continue;
                double M[3];
                ag_v_mid(ip->Va, ip->Vb, M, 3);
                if (near_a_segment_point(psegs, M, e))
                    continue;
                /* Every span around the pole holds the point: one is kept. */
                AG_XSS_REFPT* found = refpt_near(hdr->refpt0, M, e);
                if ((!found || found->dist > ip->dist) && keep_refpt(ip, hdr, found) < 0)
                    return AG_XSS_ERR_MEMORY;
            }
    return 0;
}

/* Members must begin with next and prev, in that order, since they are read through LINKS. Takes a
   ring or a NULL-terminated list; release gets the address of a local pointer to each member and
   has to free it. */
void ag_list_free_each(void** phead, void (*release)(void** pmember))
{
    typedef struct LINKS {
        struct LINKS* next;
        struct LINKS* prev;
    } LINKS;
    LINKS* head = phead ? *phead : NULL;
    if (!head)
        return;
    if (head->prev && head->prev->next == head) {
        /* A ring: from its last member back until the first has gone. */
        while (head) {
            LINKS* last = head->prev;
            int alone = last == head;
            if (!alone) {
                /* The last member is taken out before release, so the remaining ring is whole at
                   each step: a, b, c go in the order c, b, a. */
                last->prev->next = head;
                head->prev = last->prev;
                last->next = last->prev = last;
            }
            void* m = last;
            release(&m);
            if (alone)
                head = NULL;
        }
    } else {
        while (head) {
            /* Read before release, because the member is gone afterwards. */
            LINKS* next = head->next;
            void* m = head;
            release(&m);
            head = next;
        }
    }
    *phead = NULL;
}
