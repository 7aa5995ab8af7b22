/* Whether the general intersection's answer holds every crossing of a leaf
 * patch's edge with the other surface. Each such crossing lies on a branch
 * of the intersection; one that lies on no curve and at no point of the
 * answer marks a branch the tracing lost, and the pair must be refused
 * rather than answered without it. */
#include <math.h>

#include "geometry/ag_xss_driver.h"

#include "geometry/ag_curve.h"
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
            if (ag_bs_closest_param(bs, P, &t, &flag) < 0)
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

static int tree_answered(const AG_XSS_BOX_NODE* root, const AG_XSS_3D_HEADER* x3d, double tol)
{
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
                        !at_points(x3d->x_pts, r->C, tol))
                        return 0;
                }
            }
    return 1;
}

int ag_xss_edge_pts_answered(const AG_XSS_BISPAN* bispan, const AG_XSS_3D_HEADER* x3d, double tol)
{
    return tree_answered(bispan->treeA, x3d, tol) && tree_answered(bispan->treeB, x3d, tol);
}
