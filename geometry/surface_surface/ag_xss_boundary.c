/* Boundary crossing points of overlapping span patches: each owned edge of
 * a leaf against every partner's patch through the span/patch search of
 * the curve/surface intersection. A shared edge is owned by one leaf, so
 * it is intersected once per partner. */
#include "geometry/ag_xss_boundary.h"

#include "geometry/ag_analytic_xss.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

void ag_csxd_ring_dists(AG_CSXD* ring)
{
    for (AG_CSXD* p = ring; p; p = RING_NEXT(p, ring))
        p->dist = ag_v_dist(p->C, p->S, 3);
}

AG_CSXD* ag_csxd_first_touch(double tol, AG_CSXD* ring)
{
    for (AG_CSXD* p = ring; p; p = RING_NEXT(p, ring))
        if (p->md_C_to_su && p->md_C_to_sv && p->md_S_to_C && !p->parallel && p->dist < tol)
            return p;
    return NULL;
}

/* (u, v) on the leaf's patch of edge parameter t along edge e. */
static void edge_uv(AG_SURFACE* patch, int e, double t, double* uv)
{
    double u[2], v[2];
    ag_srf_domain(patch, u, v);
    uv[0] = e == 1 ? u[1] : e == 3 ? u[0] : t;
    uv[1] = e == 0 ? v[0] : e == 2 ? v[1] : t;
}

static int edge_near_patch(AG_BS_FORMS* edge, AG_SURFACE* patch, double tol)
{
    AG_SPLINE* bs = ag_bs_forms_nonhom(edge);
    AG_BOX* eb = bs ? ag_bs_box(bs) : NULL;
    AG_BOX* pb = ag_srf_box(patch);
    return eb && pb && ag_box_overlap(eb, pb, tol, 3);
}

static int edge_pass(AG_XSS_BISPAN* bispan, int onB, double x, int stop, int* found, double* uv, double* uv_other,
                     int* err)
{
    const double tol = 1e-6 + x;
    AG_XSS_BOX_NODE* tree = onB ? bispan->treeB : bispan->treeA;
    AG_SURFACE* other = onB ? bispan->srfA : bispan->srfB;
    if (found)
        *found = 0;
    for (AG_XSS_BOX_NODE* PA = ag_box_tree_first_leaf(tree); PA; PA = ag_box_tree_next_leaf(PA)) {
        AG_SURFACE* patchA = PA->forms ? ag_srf_forms_nonhom(PA->forms) : NULL;
        if (!patchA || !ag_srf_srf_may_meet(patchA, other, tol))
            continue;
        if (ag_call_user_hook()) {
            *err = -1;
            return 0;
        }
        for (AG_LEAF_PAIR* link = PA->pairs; link; link = RING_NEXT(link, PA->pairs)) {
            AG_XSS_BOX_NODE* PB = link->partner;
            AG_SURFACE* patchB = PB && PB->forms ? ag_srf_forms_nonhom(PB->forms) : NULL;
            if (!patchB || !ag_srf_srf_may_meet(patchA, patchB, tol))
                continue;
            for (int e = 0; e < 4; ++e) {
                if (!PA->edge_forms[e] || !PA->edge_own[e] || link->edge_pts[e] ||
                    !edge_near_patch(PA->edge_forms[e], patchB, tol))
                    continue;
                AG_XCS_WORK work = {tol, PA->edge_forms[e], PB->forms, NULL, 0};
                ag_x_span_patch(&work, err);
                ag_csxd_ring_dists(work.points);
                link->edge_pts[e] = work.points;
                if (*err)
                    return 0;
                AG_CSXD* touch = stop ? ag_csxd_first_touch(x, work.points) : NULL;
                if (touch) {
                    *found = 1;
                    edge_uv(patchA, e, touch->t, uv);
                    uv_other[0] = touch->uv[0];
                    uv_other[1] = touch->uv[1];
                    return 1;
                }
            }
        }
    }
    return 0;
}

int ag_ssx_bnd_points_a(AG_XSS_BISPAN* bispan, double x, int stop, int* found, double* uv, double* uv_other, int* err)
{
    return edge_pass(bispan, 0, x, stop, found, uv, uv_other, err);
}

int ag_ssx_bnd_points_b(AG_XSS_BISPAN* bispan, double x, int stop, int* found, double* uv, double* uv_other, int* err)
{
    return edge_pass(bispan, 1, x, stop, found, uv, uv_other, err);
}

void ag_ssx_bnd_points(AG_XSS_BISPAN* bispan, double x, int* err)
{
    ag_ssx_bnd_points_a(bispan, x, 0, NULL, NULL, NULL, err);
    if (!*err)
        ag_ssx_bnd_points_b(bispan, x, 0, NULL, NULL, NULL, err);
}
