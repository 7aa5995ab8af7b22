/* The surface/surface intersection driver: the cheap and exact cases first
 * (boxes apart, special-surface pairs, coplanar planar surfaces and other
 * surfaces lying on each other, whose overlap border is filed), then the
 * general intersection over the two surfaces' box trees: boundary crossings
 * of the leaf patches, common normals, seeding of the span pairs, each
 * span pair resolved into point segments, the segments ordered and merged
 * along edges, curves fitted through them, and reference points on open
 * boundaries. Every way out frees
 * the work records. */
#include "geometry/ag_xss_driver.h"

#include "geometry/ag_analytic_families.h"
#include "geometry/ag_analytic_xss.h"
#include "geometry/ag_chain_curves.h"
#include "geometry/ag_progress.h"
#include "geometry/ag_xss_boundary.h"
#include "geometry/ag_xss_branches.h"
#include "geometry/ag_xss_cnorm.h"
#include "geometry/ag_xss_loop_search.h"
#include "geometry/ag_xss_resolve.h"
#include "geometry/ag_xss_touch.h"

/* The border of the region where the header's surfaces lie on each
 * other, as overlap curves; a border that cannot be had refuses the pair,
 * heard once (a failure of its own keeps its code). */
static void overlap_border(AG_XSS_3D_HEADER* x3d, double tol, int* err)
{
    if (!ag_x_ss_overlap_bnd(x3d, tol, err) && (!*err || *err == AG_XSS_ERR_UNTRACED))
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_OVERLAP_BORDER, err);
}

int ag_x_srf_srf_coplanar(AG_XSS_3D_HEADER* x3d, double tol, int* err)
{
    double P[3], N[3];
    if (!ag_srf_srf_may_meet(x3d->srfA, x3d->srfB, tol) || !ag_srf_is_planar(x3d->srfA, tol, P, N) ||
        !ag_srf_cvs_near_plane(x3d->srfB, tol, P, N))
        return 0;
    overlap_border(x3d, tol, err);
    return 1;
}

/* Surfaces that lie on each other where they overlap: the general route
 * would find nothing between them. 1 when so (their overlap border filed). */
static int coincident(AG_XSS_3D_HEADER* x3d, double tol, int* err)
{
    if (!ag_srf_srf_lie_on(x3d->srfA, x3d->srfB, tol))
        return 0;
    overlap_border(x3d, tol, err);
    return 1;
}

/* All curves of a list merged into one and split again into chains of
 * splines joined end to start within tol, one curve per chain; 0, or
 * AG_XSS_ERR_MEMORY when that could not be done. */
static int rechain(AG_CRVS_LIST** plist, double tol)
{
    if (!*plist || (*plist)->n <= 0)
        return 0;
    AG_CURVE* merged = ag_crvs_list_to_crv(*plist);
    if (!merged)
        return AG_XSS_ERR_MEMORY;
    AG_CRVS_LIST* list = ag_crv_split_chains(0.0, merged, 0, tol, plist);
    void* m = merged;
    ag_free(&m);
    return list ? 0 : AG_XSS_ERR_MEMORY;
}

void ag_x_srf_srf(AG_XSS_3D_HEADER* x3d, double eps, int depth_arg, int curve_arg, int* err)
{
    *err = 0;
    if (!x3d || !x3d->srfA || !x3d->srfB || x3d->srfA == x3d->srfB || eps < 0.0)
        return;
    if (!ag_srf_srf_may_meet(x3d->srfA, x3d->srfB, eps))
        return;
    int handled = ag_x_srf_srf_special_met(x3d, eps, err);
    if (*err == AG_XSS_ERR_UNTRACED)
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_CLOSED_FORM, err);
    if (*err)
        return;
    if (!handled && !ag_x_srf_srf_coplanar(x3d, eps, err) && !coincident(x3d, eps, err))
        ag_x_srf_srf_general(x3d, eps, depth_arg, curve_arg, err);
    if (*err)
        return;
    int r = rechain(&x3d->x_crvs, eps);
    if (!r)
        r = rechain(&x3d->x_crvs_ov, eps);
    *err = r;
}

/* How near an edge crossing must lie to the answer: well above the
 * curves' fit tolerance, well below the distance to a lost branch. */
#define ANSWER_TOL 1e-4

/* The answer of a refused pair dropped: nothing of it is kept. */
static void refuse_answer(AG_XSS_3D_HEADER* x3d)
{
    ag_crvs_list_free(&x3d->x_crvs);
    ag_crvs_list_free(&x3d->x_crvs_ov);
    void* pts = x3d->x_pts;
    ag_free(&pts);
    x3d->x_pts = NULL;
}

/* Every leaf pair resolved, subdivided where the first level cannot: 1
 * when all were, 0 when points were left unconnected (err
 * AG_XSS_ERR_UNTRACED) or err was set. */
static int resolve_leaf_pairs(AG_XSS_BISPAN* bispan, AG_PSEG** psegs, int* count, int* err)
{
    AG_SSX_LOOP ctx = {bispan, psegs, NULL, bispan->eps, count, 0};
    ag_ssx_loop_search(&ctx, err);
    if (!*err && ctx.pts)
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_LOOSE_ENDS, err);
    ag_ssxd_loop_free(&ctx.pts);
    return !*err;
}

void ag_x_srf_srf_general(AG_XSS_3D_HEADER* x3d, double eps, int depth_arg, int curve_arg, int* err)
{
    AG_XSS_BISPAN bispan;
    AG_XSS_HEADER hdr;
    AG_PSEG* psegs = NULL;
    int count = 0;
    ag_xss_work_init(x3d, eps, &bispan, &hdr);
    if (!ag_srf_srf_may_meet(x3d->srfA, x3d->srfB, eps))
        return;
    ag_srf_box_trees(bispan.srfA, bispan.srfB, depth_arg, eps, &bispan.treeA, &bispan.treeB, err);
    if (*err || !bispan.treeA || !bispan.treeB)
        goto done;
    ag_ssx_bnd_points(&bispan, 0.0, err);
    if (*err)
        goto done;
    /* The special pairs' closed forms, or the search of every span pair:
     * a loop hidden inside a pair encloses a common normal it finds. */
    ag_xss_cnorms(&bispan, &hdr, eps, ag_cnorm_candidates, &count, err);
    if (*err)
        goto done;
    ag_xss_seed(&bispan, &count, err);
    if (*err || !resolve_leaf_pairs(&bispan, &psegs, &count, err))
        goto done;
    /* The loop search has ordered the branches and merged those along
     * the surfaces' edges. */
    /* err says failure; the count is not needed here. */
    (void)ag_x_chains_to_csegs(&bispan, &hdr, psegs, curve_arg, err);
    if (*err)
        goto done;
    *err = ag_xss_boundary_refpts(&hdr, &bispan, psegs);
    if (!*err)
        *err = ag_xss_pole_refpts(&hdr, &bispan, psegs);
    if (*err)
        goto done;
    ag_xss_drop_answered_refpts(&hdr);
    if (ag_xss_refpts_hide_crossings(&hdr)) {
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_HIDDEN_LOOP, err);
        goto done;
    }
    *err = ag_xss_output(x3d, &hdr, 1);
    if (!*err && !ag_xss_edge_pts_answered(&bispan, x3d, ANSWER_TOL)) {
        refuse_answer(x3d);
        ag_xss_refuse_untraced(AG_XSS_UNTRACED_EDGE_CROSSING, err);
    }
done:
    ag_pseg_loop_free(&psegs);
    ag_xss_bispan_free(&bispan);
    ag_xss_rings_free(&hdr);
}
