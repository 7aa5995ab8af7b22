/* Filing common-normal points under the span pairs that hold them: where
 * the point lies on each surface (a span corner, a span edge or inside),
 * the spans sharing it, and one copy per pair of such spans with that
 * pair's own parameters; at a pole, every span along the collapsed edge. */
#include <math.h>

#include "geometry/ag_xss_cnorm.h"
#include "geometry/ag_xss_spanpair.h"

#define LOCATE_TOL 1e-5
#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

/* -1 outside the span grown by tol, 1 strictly inside it shrunk by tol,
 * 0 otherwise. */
static int box_in_span(const AG_BOX* box, const AG_SNODE* node, double tol)
{
    double u0 = *node->u, u1 = *node->unext->u, v0 = *node->v, v1 = *node->vnext->v;
    if (box->max[0] < u0 - tol || box->min[0] > u1 + tol || box->max[1] < v0 - tol || box->min[1] > v1 + tol)
        return -1;
    if (box->min[0] > u0 + tol && box->max[0] < u1 - tol && box->min[1] > v0 + tol && box->max[1] < v1 - tol)
        return 1;
    return 0;
}

/* The point's (u, v) box on one side (1 B): the record's own, else the
 * point itself, so that telling where a point lies needs no memory. */
static AG_BOX side_box(AG_CNORM* cn, int side)
{
    AG_BOX* own = side ? cn->uvboxb : cn->uvboxa;
    double* pV = side ? cn->pVb : cn->pVa;
    return own ? *own : (AG_BOX){pV, pV};
}

int ag_cnorm_span_class(AG_CNORM* cn, const AG_SNODE* nodeA, const AG_SNODE* nodeB)
{
    AG_BOX boxA = side_box(cn, 0), boxB = side_box(cn, 1);
    int a = box_in_span(&boxA, nodeA, AG_PARAM_TOL), b = box_in_span(&boxB, nodeB, AG_PARAM_TOL);
    if (a < 0 && b < 0)
        return 0;
    if (a < 0)
        return 2;
    if (b < 0)
        return 1;
    return a == 1 && b == 1 ? 4 : 3;
}

int ag_cnorm_uvboxes_overlap(AG_CNORM* a, AG_CNORM* b)
{
    for (int side = 0; side < 2; ++side) {
        AG_BOX boxA = side_box(a, side), boxB = side_box(b, side);
        if (ag_box_overlap(&boxA, &boxB, AG_PARAM_TOL, 2))
            return 1;
    }
    return 0;
}

int ag_cnorm_is_known(AG_CNORM* cn, AG_CNORM* loop, double tol)
{
    for (AG_CNORM* k = loop; k; k = RING_NEXT(k, loop))
        if (ag_cnorm_uvboxes_overlap(cn, k) ||
            (ag_v_dist(cn->Va, k->Va, 3) <= tol && ag_v_dist(cn->Vb, k->Vb, 3) <= tol))
            return 1;
    return 0;
}

/* Corner (0), edge (1) or inside (2) of the leaf's span for the point V,
 * with its (u, v) snapped to the corner or edge; -1 when an edge's form
 * cannot be had or the point cannot be told on or off it. */
static int locate_in_leaf(AG_XSS_BOX_NODE* leaf, const double* V, double* uv)
{
    for (int c = 0; c < 4; ++c)
        if (leaf->corner[c] && ag_v_dist(leaf->corner[c], V, 3) <= LOCATE_TOL) {
            ag_snode_corner_uv(leaf->node, c, &uv[0], &uv[1]);
            return 0;
        }
    for (int e = 0; e < 4; ++e) {
        if (!leaf->edge_forms[e])
            continue;
        AG_SPLINE* bez = ag_bs_forms_nonhom(leaf->edge_forms[e]);
        if (!bez)
            return -1;
        AG_PONCRV foot;
        int near = ag_bez_pt_near(V, bez, LOCATE_TOL, &foot);
        if (near < 0)
            return -1;
        if (near && foot.perp && foot.dT < LOCATE_TOL) {
            ag_span_edge_uv(leaf->node, e, foot.t, uv);
            return 1;
        }
    }
    return 2;
}

static AG_SNODE* span_at(AG_SURFACE* srf, const double* uv)
{
    AG_SNODE* saved = srf->node;
    /* (u, v) of a point on the surface: inside its domain, so its span is found. */
    (void)ag_srf_find_span(uv[0], uv[1], srf);
    AG_SNODE* node = srf->node;
    srf->node = saved;
    return node;
}

int ag_cnorm_locate(AG_SNODE** nodeA, AG_XSS_BISPAN* bispan, AG_CNORM* cn, AG_SNODE** nodeB, int* codeA, int* codeB)
{
    ag_cnorm_uvboxes(cn);
    for (int s = 0; s < 2; ++s) {
        AG_SURFACE* srf = s ? bispan->srfB : bispan->srfA;
        const double* pV = s ? cn->pVb : cn->pVa;
        double* uv = s ? cn->uvb : cn->uva;
        AG_SNODE* node = span_at(srf, pV);
        AG_XSS_BOX_NODE* leaf = NULL;
        AG_XSS_BOX_NODE* tree = s ? bispan->treeB : bispan->treeA;
        /* The leaf also comes back through the out-slot, null when none; that is checked. */
        if (tree)
            (void)ag_box_tree_find_leaf(tree, node, &leaf);
        ag_v_copy(pV, uv, 2);
        int code = leaf ? locate_in_leaf(leaf, s ? cn->Vb : cn->Va, uv) : 2;
        if (code < 0)
            return AG_XSS_ERR_MEMORY;
        *(s ? nodeB : nodeA) = node;
        *(s ? codeB : codeA) = code;
    }
    return 0;
}

/* A copy of cn in the pair of the two spans, with their parameters; 0, or
 * AG_XSS_ERR_MEMORY when the pair, the copy or its boxes cannot be had (a
 * copy without its boxes stays in the pair's ring, freed with it). */
static int file_copy(AG_CNORM* cn, AG_XSS_BISPAN* bispan, AG_SNODE* nodeA, const double* uvA, AG_SNODE* nodeB,
                     const double* uvB)
{
    AG_SPANPAIR* pair = ag_xss_spanpair_get(bispan, nodeA, nodeB);
    AG_CNORM* copy = pair ? ag_cnorm_add(&pair->cnorm) : NULL;
    if (!copy)
        return AG_XSS_ERR_MEMORY;
    ag_cnorm_copy(cn, copy);
    if (!copy->uvboxa || !copy->uvboxb)
        return AG_XSS_ERR_MEMORY;
    ag_v_copy(uvA, copy->pVa, 2);
    ag_v_copy(uvA, copy->uva, 2);
    ag_v_copy(uvB, copy->pVb, 2);
    ag_v_copy(uvB, copy->uvb, 2);
    for (int i = 0; i < 2; ++i) {
        copy->uvboxa->min[i] = copy->uvboxa->max[i] = uvA[i];
        copy->uvboxb->min[i] = copy->uvboxb->max[i] = uvB[i];
    }
    return 0;
}

/* A copy in the pair of every span of a with every span of b; stops at
 * the first copy that cannot be filed. */
static int file_walks(AG_CNORM* cn, AG_XSS_BISPAN* bispan, AG_SPAN_WALK* a, AG_SPAN_WALK* b)
{
    AG_SNODE *nodeA, *nodeB;
    double uvA[2], uvB[2];
    int edge;
    ag_span_walk_restart(a);
    while (ag_span_walk_next(a, &nodeA, uvA, &edge)) {
        ag_span_walk_restart(b);
        while (ag_span_walk_next(b, &nodeB, uvB, &edge)) {
            int r = file_copy(cn, bispan, nodeA, uvA, nodeB, uvB);
            if (r)
                return r;
        }
    }
    return 0;
}

int ag_cnorm_file_spans(AG_CNORM* cn, AG_XSS_BISPAN* bispan, AG_SNODE* nodeA, AG_SNODE* nodeB)
{
    AG_SPAN_WALK a, b;
    ag_span_walk_around(&a, bispan->srfA, nodeA, cn->uva);
    ag_span_walk_around(&b, bispan->srfB, nodeB, cn->uvb);
    return file_walks(cn, bispan, &a, &b);
}

int ag_cnorm_file_poleA(AG_CNORM* cn, AG_XSS_BISPAN* bispan, AG_SNODE* nodeB, const int* flagsA)
{
    AG_SPAN_WALK a, b;
    ag_span_walk_poles(&a, bispan->srfA, flagsA);
    ag_span_walk_around(&b, bispan->srfB, nodeB, cn->uvb);
    return file_walks(cn, bispan, &a, &b);
}

int ag_cnorm_file_poleB(AG_CNORM* cn, AG_XSS_BISPAN* bispan, AG_SNODE* nodeA, const int* flagsB)
{
    AG_SPAN_WALK a, b;
    ag_span_walk_around(&a, bispan->srfA, nodeA, cn->uva);
    ag_span_walk_poles(&b, bispan->srfB, flagsB);
    return file_walks(cn, bispan, &a, &b);
}

int ag_cnorm_file_poles(AG_CNORM* cn, AG_XSS_BISPAN* bispan, const int* flagsA, const int* flagsB)
{
    AG_SPAN_WALK a, b;
    ag_span_walk_poles(&a, bispan->srfA, flagsA);
    ag_span_walk_poles(&b, bispan->srfB, flagsB);
    return file_walks(cn, bispan, &a, &b);
}

int ag_cnorm_distribute(AG_CNORM* cn, AG_XSS_BISPAN* bispan)
{
    AG_SNODE *nodeA, *nodeB;
    int codeA, codeB, flagsA[4] = {0}, flagsB[4] = {0};
    int located = ag_cnorm_locate(&nodeA, bispan, cn, &nodeB, &codeA, &codeB);
    if (located)
        return located;
    int poleA = codeA == 0 && ag_srf_pt_poles(bispan->srfA, cn->uva, flagsA);
    int poleB = codeB == 0 && ag_srf_pt_poles(bispan->srfB, cn->uvb, flagsB);
    if (poleA && poleB)
        return ag_cnorm_file_poles(cn, bispan, flagsA, flagsB);
    if (poleA)
        return ag_cnorm_file_poleA(cn, bispan, nodeB, flagsA);
    if (poleB)
        return ag_cnorm_file_poleB(cn, bispan, nodeA, flagsB);
    return ag_cnorm_file_spans(cn, bispan, nodeA, nodeB);
}

AG_SSXD* ag_ssxd_find_partner_at_cnorm(AG_XSS_BISPAN* bispan, AG_SSXD* p, AG_SURFACE* patchA, AG_SURFACE* patchB,
                                       AG_SPANPAIR* pair)
{
    AG_SSXD* q = ag_ssxd_find_nearest_partner(p, bispan->undistributed);
    if (!q || !pair || !patchA || !patchB)
        return NULL;
    for (AG_CNORM* cn = pair->cnorm; cn; cn = RING_NEXT(cn, pair->cnorm))
        if (cn->V_id == q->V_id && ag_cnorm_span_class(cn, patchA->node0, patchB->node0) >= 3)
            return q;
    return NULL;
}
