/* Whether the general intersection's answer holds every crossing of a leaf
 * patch's edge with the other surface. Each such crossing lies on a branch
 * of the intersection; one that lies on no curve and at no point of the
 * answer marks a branch the tracing lost, and the pair must be refused
 * rather than answered without it. Where the surfaces come within the
 * tolerance of each other without meeting, over a region that holds a
 * curve or a touching point of the answer, that curve or point answers for
 * the whole region: an edge point there is answered, and a touching point
 * there beside a curve is no point of its own. A touching point round
 * which the gap between the surfaces changes side is no touching point
 * either: a loop of the intersection lies round it, and unless a curve of
 * the answer is that loop the answer lacks it. */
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
            if (ag_bs_closest_param(bs, P, &t, &flag) != 1 || ag_eval_pt(t, bs, Q) < 0)
                continue;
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

/* ---- Touching points round which the surfaces cross ---------------------------------- */

/* Below this size a gap between the surfaces is rounding, neither side.
 * A touching point whose surfaces cross by less is answered as the point:
 * across a dip g the loop is 2 sqrt(2 g / k) wide where their curvatures
 * differ by k, under the point tolerance 1e-6 when k > 0.8 (a tube of
 * radius 0.4 under a plane: 5.7e-7). */
#define GAP_NOISE 1e-13
/* The rings round a touching point: radii eps, 2 eps, ... up to this. */
#define RING_MAX 1e-2
#define RING_DIRS 16

/* The gap from X (on srf, normal N there) to other along N, its foot
 * found by Newton from uvo; 0 when there is no foot straight across
 * (beyond other's domain, or Newton failed). */
static int gap_across(AG_SURFACE* other, const double* uvo, const double* X, const double* N, double* gap)
{
    double u = uvo[0], v = uvo[1], F[3], D[3];
    if (!ag_srf_closest_param_in(other, X, &u, &v, F, -1.0))
        return 0;
    ag_v_sub(F, X, D, 3);
    *gap = ag_v_dot(D, N, 3);
    for (int i = 0; i < 3; ++i)
        D[i] -= *gap * N[i];
    return ag_v_len(D, 3) <= 0.1 * fabs(*gap) + GAP_NOISE;
}

/* The sides of the gap met on rings round srf's point at uv, the gap at
 * the point itself taking side `own` (+1 or -1): bit 1 a sample at eps or
 * beyond on own's side, bit 2 one on the other side. Stops at the first
 * ring where both are met, its radius in *where. */
static int sides_round(AG_SURFACE* srf, const double* uv, AG_SURFACE* other, const double* uvo, int own, double eps,
                       double* where)
{
    double P[3], Su[3], Sv[3], N[3], dom_u[2], dom_v[2];
    if (ag_srf_eval_normal(uv[0], uv[1], srf, P, Su, Sv, N) != 0 || ag_srf_domain(srf, dom_u, dom_v) != 0)
        return 0;
    double e1[3], e2[3];
    ag_v_copy(Su, e1, 3);
    if (!ag_v_unit(e1, 3))
        return 0;
    ag_v_cross(N, e1, e2);
    const double g11 = ag_v_dot(Su, Su, 3), g12 = ag_v_dot(Su, Sv, 3), g22 = ag_v_dot(Sv, Sv, 3);
    const double det = g11 * g22 - g12 * g12;
    if (!(det > 0.0))
        return 0;
    int sides = 0;
    for (double rho = eps; rho <= RING_MAX && sides != 3; rho *= 2.0) {
        *where = rho;
        for (int k = 0; k < RING_DIRS; ++k) {
            const double a = 2.0 * AG_PI * k / RING_DIRS;
            double d[3], X[3], NX[3], gap = 0.0;
            for (int i = 0; i < 3; ++i)
                d[i] = rho * (cos(a) * e1[i] + sin(a) * e2[i]);
            const double b1 = ag_v_dot(Su, d, 3), b2 = ag_v_dot(Sv, d, 3);
            const double u = uv[0] + (g22 * b1 - g12 * b2) / det, v = uv[1] + (g11 * b2 - g12 * b1) / det;
            if (u < dom_u[0] || u > dom_u[1] || v < dom_v[0] || v > dom_v[1] ||
                ag_srf_pt_normal(u, v, srf, X, NX) != 0 || !gap_across(other, uvo, X, NX, &gap) ||
                !(fabs(gap) > GAP_NOISE))
                continue;
            sides |= (gap > 0.0) == (own > 0) ? 1 : 2;
        }
    }
    return sides;
}

/* 1 when the gap between the surfaces changes side round the point of
 * srf at uv farther than eps from it (a loop of the intersection round a
 * near miss, or a branch through it); where: the radius it was seen at. */
static int crossed_round(AG_SURFACE* srf, const double* uv, AG_SURFACE* other, const double* uvo, double eps,
                         double* where)
{
    double P[3], N[3], gap = 0.0;
    if (ag_srf_pt_normal(uv[0], uv[1], srf, P, N) != 0 || !gap_across(other, uvo, P, N, &gap) ||
        !(fabs(gap) > GAP_NOISE))
        return 0;
    return sides_round(srf, uv, other, uvo, gap > 0.0 ? 1 : -1, eps, where) == 3;
}

int ag_xss_refpts_hide_crossings(const AG_XSS_HEADER* hdr)
{
    for (AG_XSS_REFPT* rp = hdr->refpt0; rp; rp = RING_NEXT(rp, hdr->refpt0)) {
        double where = 0.0, d = HUGE_VAL, Q[3];
        if (!crossed_round(hdr->srfA, rp->pVa, hdr->srfB, rp->pVb, hdr->eps, &where) &&
            !crossed_round(hdr->srfB, rp->pVb, hdr->srfA, rp->pVa, hdr->eps, &where))
            continue;
        /* A curve of the answer within the ring the crossing was seen on
         * may be that crossing. */
        for (AG_XSS_CSEG* cs = hdr->cseg0; cs; cs = RING_NEXT(cs, hdr->cseg0))
            nearer_sample(cs->crv, rp->Va, Q, &d);
        if (!(d <= 2.0 * where + hdr->eps))
            return 1;
    }
    return 0;
}
