/* Whether the general intersection's answer holds every crossing of a leaf
 * patch's edge with the other surface. Each such crossing lies on a branch
 * of the intersection; one that lies on no curve and at no point of the
 * answer marks a branch the tracing lost, and the pair must be refused
 * rather than answered without it. Where the surfaces come within the
 * tolerance of each other without meeting, over a region that holds a
 * curve or a touching point of the answer, that curve or point answers for
 * the whole region: an edge point there is answered, and a touching point
 * there beside a curve is no point of its own. */
#include <math.h>

#include "geometry/ag_xss_driver.h"

#include "geometry/ag_curve.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xss_box_tree.h"
#include "geometry/ag_xss_work.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

/* P within tol of a spline of the list's curves. */
static int on_curves(const AG_CRVS_LIST* list, const double* P, double tol)
{
    for (AG_CRVS* l = list ? list->crvs0 : NULL; l; l = l->next) {
        AG_SPLINE* bs = l->crv ? l->crv->bs0 : NULL;
        for (int k = 0; bs && k < l->crv->nbs; ++k, bs = bs->next) {
            double t = 0.0, Q[3];
            int flag = 0;
            /* Not measured is not answered: the search goes on. */
            if (ag_bs_closest_param(bs, P, &t, &flag) != 1)
                continue;
            ag_eval_pt(t, bs, Q);
            if (ag_v_dist(P, Q, 3) <= tol)
                return 1;
        }
    }
    return 0;
}

static int at_points(const AG_CP_LIST* pts, const double* P, double tol)
{
    AG_CPOINT* cp = pts ? pts->cp1 : NULL;
    for (int i = 0; pts && i < pts->n && cp; ++i, cp = cp->next)
        if (ag_v_dist(P, cp->P, 3) <= tol)
            return 1;
    return 0;
}

/* Below this gap the surfaces meet: the point lies on the intersection. */
#define MEETS 1e-10
/* The way between two points is walked in this many steps. */
#define JOIN_STEPS 64

int ag_xss_joined_within(AG_SURFACE* srf, double* uv, AG_SURFACE* other, double* uvo, const double* P, const double* Q,
                         double tol)
{
    for (int k = 0; k <= JOIN_STEPS; ++k) {
        double X[3], S[3], T[3];
        for (int i = 0; i < 3; ++i)
            X[i] = P[i] + (Q[i] - P[i]) * k / JOIN_STEPS;
        if (!ag_srf_closest_param_in(srf, X, &uv[0], &uv[1], S, -1.0) ||
            !ag_srf_closest_param_in(other, S, &uvo[0], &uvo[1], T, -1.0) || !(ag_v_dist(S, T, 3) <= tol))
            return 0;
    }
    return 1;
}

/* The curve's point nearest P among its knots and three points between
 * each two into Q, and its distance, when nearer than *d. */
static void nearer_sample(AG_CURVE* crv, const double* P, double* Q, double* d)
{
    AG_SPLINE* bs = crv ? crv->bs0 : NULL;
    for (int k = 0; bs && k < crv->nbs; ++k, bs = bs->next)
        for (AG_CNODE* n = bs->node0; n && n != bs->noden; n = n->next)
            for (int j = 0; j < 4; ++j) {
                double X[3], t = *n->t + (*n->next->t - *n->t) * j / 4.0;
                if (ag_bs_eval_pt(t, bs, X) >= 0 && ag_v_dist(P, X, 3) < *d) {
                    *d = ag_v_dist(P, X, 3);
                    ag_v_copy(X, Q, 3);
                }
            }
}

/* The point of the answer (a curve's sample or a point) nearest P into Q;
 * 0 when the answer is empty. */
static int nearest_answer(const AG_XSS_3D_HEADER* x3d, const double* P, double* Q)
{
    double d = HUGE_VAL;
    const AG_CRVS_LIST* lists[2] = {x3d->x_crvs, x3d->x_crvs_ov};
    for (int i = 0; i < 2; ++i)
        for (AG_CRVS* l = lists[i] ? lists[i]->crvs0 : NULL; l; l = l->next)
            nearer_sample(l->crv, P, Q, &d);
    AG_CPOINT* cp = x3d->x_pts ? x3d->x_pts->cp1 : NULL;
    for (int i = 0; x3d->x_pts && i < x3d->x_pts->n && cp; ++i, cp = cp->next)
        if (ag_v_dist(P, cp->P, 3) < d) {
            d = ag_v_dist(P, cp->P, 3);
            ag_v_copy(cp->P, Q, 3);
        }
    return d < HUGE_VAL;
}

/* (u, v) of P on srf by Newton from the middle of the span at node. */
static int foot_from_span(AG_SURFACE* srf, const AG_SNODE* node, const double* P, double* uv)
{
    uv[0] = 0.5 * (*node->u + *node->unext->u);
    uv[1] = 0.5 * (*node->v + *node->vnext->v);
    return ag_srf_closest_param_in(srf, P, &uv[0], &uv[1], NULL, -1.0);
}

/* An edge point where the edge comes within the tolerance of the other
 * patch without meeting it, joined within the tolerance to the answer's
 * nearest point. */
static int near_miss_answered(const AG_XSS_BISPAN* bispan, const AG_XSS_BOX_NODE* leaf, const AG_LEAF_PAIR* link,
                              int onB, const AG_CSXD* r, const AG_XSS_3D_HEADER* x3d)
{
    AG_SURFACE* own = onB ? bispan->srfB : bispan->srfA;
    AG_SURFACE* other = onB ? bispan->srfA : bispan->srfB;
    double Q[3], uv[2], uvo[2];
    return r->dist > MEETS && r->dist <= bispan->eps && nearest_answer(x3d, r->C, Q) &&
           foot_from_span(own, leaf->node, r->C, uv) && foot_from_span(other, link->partner->node, r->C, uvo) &&
           ag_xss_joined_within(own, uv, other, uvo, r->C, Q, bispan->eps);
}

static int tree_answered(const AG_XSS_BISPAN* bispan, int onB, const AG_XSS_3D_HEADER* x3d, double tol)
{
    const AG_XSS_BOX_NODE* root = onB ? bispan->treeB : bispan->treeA;
    for (AG_XSS_BOX_NODE* leaf = root ? ag_box_tree_first_leaf((AG_XSS_BOX_NODE*)root) : NULL; leaf;
         leaf = ag_box_tree_next_leaf(leaf))
        for (AG_LEAF_PAIR* link = leaf->pairs; link; link = RING_NEXT(link, leaf->pairs))
            for (int e = 0; e < 4; ++e) {
                AG_CSXD* head = link->edge_pts[e];
                for (AG_CSXD* r = head; r; r = RING_NEXT(r, head)) {
                    /* Ordinary crossings only, as the seeding takes them. */
                    if (!(fabs(r->dist) < ag_tol.dist) || !r->md_C_to_su || !r->md_C_to_sv || !r->md_S_to_C)
                        continue;
                    if (!on_curves(x3d->x_crvs, r->C, tol) && !on_curves(x3d->x_crvs_ov, r->C, tol) &&
                        !at_points(x3d->x_pts, r->C, tol) && !near_miss_answered(bispan, leaf, link, onB, r, x3d))
                        return 0;
                }
            }
    return 1;
}

int ag_xss_edge_pts_answered(const AG_XSS_BISPAN* bispan, const AG_XSS_3D_HEADER* x3d, double tol)
{
    return tree_answered(bispan, 0, x3d, tol) && tree_answered(bispan, 1, x3d, tol);
}

void ag_xss_drop_answered_refpts(AG_XSS_HEADER* hdr)
{
    AG_XSS_REFPT* rp = hdr->refpt0;
    while (rp) {
        AG_XSS_REFPT* next = RING_NEXT(rp, hdr->refpt0);
        double d = HUGE_VAL, Q[3], uvA[2] = {rp->pVa[0], rp->pVa[1]}, uvB[2] = {rp->pVb[0], rp->pVb[1]};
        for (AG_XSS_CSEG* cs = hdr->cseg0; cs; cs = RING_NEXT(cs, hdr->cseg0))
            nearer_sample(cs->crv, rp->Va, Q, &d);
        if (fabs(rp->dist) > MEETS && d < HUGE_VAL &&
            ag_xss_joined_within(hdr->srfA, uvA, hdr->srfB, uvB, rp->Va, Q, hdr->eps)) {
            if (hdr->refpt0 == rp)
                hdr->refpt0 = rp->next == rp ? NULL : rp->next;
            ag_xss_refpt_free(&rp);
        }
        rp = next;
    }
}
