/* Seeding the span pairs from the edge points the box-tree pass stored
 * with each pair of leaves: special edge points (corners, knot lines,
 * tangencies) become inactive points of every span pair around them, and
 * ordinary crossings become entry and exit points of the span pairs they
 * touch, or points of an inactive vertex in the undistributed loop. */
#include <math.h>

#include "geometry/ag_xss_spanpair.h"

/* The members of a ring, first to last (null after the last). */
#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

/* The span pair of the leaf's span and its partner's. */
static AG_SPANPAIR* leaf_spanpair(AG_XSS_BISPAN* bispan, int side, AG_XSS_BOX_NODE* leaf, AG_LEAF_PAIR* link)
{
    AG_SNODE *own = leaf->node, *other = link->partner->node;
    return ag_xss_spanpair_get(bispan, side ? own : other, side ? other : own);
}

static int near_cnorm(AG_SPANPAIR* pair, const AG_XSS_SEED* seed)
{
    double d = 0.0;
    return ag_cnorm_nearest(pair->cnorm, seed, &d) && d <= 10.0 * ag_tol.dist;
}

int ag_xss_collect_ipts(int cls, AG_XSS_BISPAN* bispan, int* count, int side, int edge, AG_SPANPAIR* pair,
                        AG_XSS_BOX_NODE* leaf, AG_LEAF_PAIR* link)
{
    AG_CSXD* head = link->edge_pts[edge];
    for (AG_CSXD* r = head; r; r = RING_NEXT(r, head)) {
        if (!(fabs(r->dist) < ag_tol.dist) || ag_csxd_kind(r, leaf->edge_forms[edge], link->partner->forms) != cls)
            continue;
        AG_XSS_SEED seed;
        /* It answers the seed it was given. */
        (void)ag_xss_seed_init(&seed, side, leaf, link, edge, r, cls);
        double d = 0.0;
        if ((ag_ipt_nearest(pair->ipt, cls, &seed, &d) && d <= ag_tol.dist) || near_cnorm(pair, &seed))
            continue;
        int r = ag_ipt_from_edge_pt(bispan, &seed, ++*count);
        if (r)
            return r;
    }
    return 0;
}

/* Inactive points in every pair of the spans holding the point: on each
 * side the spans around its (u, v), or (flags given) the spans along each
 * flagged collapsed edge; AG_XSS_ERR_MEMORY when a pair or a point cannot
 * be had. */
static int ipts_at(AG_XSS_BISPAN* bispan, int V_id, const double* VA, const double* VB, const int* flagsA,
                   const int* flagsB, AG_SNODE* nodeA, const double* uvA, AG_SNODE* nodeB, const double* uvB, int type)
{
    AG_SPAN_WALK walks[2];
    for (int s = 0; s < 2; ++s) {
        AG_SURFACE* srf = s ? bispan->srfB : bispan->srfA;
        const int* flags = s ? flagsB : flagsA;
        if (flags)
            ag_span_walk_poles(&walks[s], srf, flags);
        else
            ag_span_walk_around(&walks[s], srf, s ? nodeB : nodeA, s ? uvB : uvA);
    }
    AG_SNODE *spanA, *spanB;
    double a[2], b[2];
    int edgeA, edgeB;
    while (ag_span_walk_next(&walks[0], &spanA, a, &edgeA)) {
        ag_span_walk_restart(&walks[1]);
        while (ag_span_walk_next(&walks[1], &spanB, b, &edgeB)) {
            int cA = -1, eA = edgeA, cB = -1, eB = edgeB;
            if (eA == -2)
                ag_snode_uv_where(spanA, a[0], a[1], &cA, &eA);
            if (eB == -2)
                ag_snode_uv_where(spanB, b[0], b[1], &cB, &eB);
            AG_SPANPAIR* pair = ag_xss_spanpair_get(bispan, spanA, spanB);
            if (!pair || !ag_ipt_new(VB, VA, bispan, V_id, a, b, cA, eA, cB, eB, type, pair))
                return AG_XSS_ERR_MEMORY;
        }
    }
    return 0;
}

int ag_ipt_from_edge_pt(AG_XSS_BISPAN* bispan, const AG_XSS_SEED* seed, int V_id)
{
    AG_SNODE *nodesA[2], *nodesB[2];
    double uvsA[2][2], uvsB[2][2], VA[3], VB[3];
    int edges[2];
    ag_xss_seed_spans(bispan, seed, nodesA, nodesB, uvsA, uvsB, VA, VB, edges);
    int flagsA[4] = {0}, flagsB[4] = {0};
    int singA = ag_srf_pt_poles(bispan->srfA, uvsA[0], flagsA);
    int singB = ag_srf_pt_poles(bispan->srfB, uvsB[0], flagsB);
    return ipts_at(bispan, V_id, VA, VB, singA ? flagsA : NULL, singB ? flagsB : NULL, nodesA[0], uvsA[0], nodesB[0],
                   uvsB[0], singA && singB ? 1 : seed->kind);
}

/* For every leaf of one tree, partner entry and edge with edge points. */
static int ipts_of_tree(AG_XSS_BISPAN* bispan, int* count, int side)
{
    AG_XSS_BOX_NODE* root = side ? bispan->treeA : bispan->treeB;
    for (AG_XSS_BOX_NODE* leaf = root ? ag_box_tree_first_leaf(root) : NULL; leaf; leaf = ag_box_tree_next_leaf(leaf))
        for (AG_LEAF_PAIR* link = leaf->pairs; link; link = RING_NEXT(link, leaf->pairs))
            for (int e = 0; e < 4; ++e) {
                if (!link->edge_pts[e])
                    continue;
                AG_SPANPAIR* pair = leaf_spanpair(bispan, side, leaf, link);
                if (!pair)
                    return AG_XSS_ERR_MEMORY;
                for (int cls = 1; cls <= 5; ++cls) {
                    int r = ag_xss_collect_ipts(cls, bispan, count, side, e, pair, leaf, link);
                    if (r)
                        return r;
                }
            }
    return 0;
}

int ag_xss_ipts_a(AG_XSS_BISPAN* bispan, int* count) { return ipts_of_tree(bispan, count, 1); }

int ag_xss_ipts_b(AG_XSS_BISPAN* bispan, int* count) { return ipts_of_tree(bispan, count, 0); }

/* Moves the signs of the vertex's points in the loop to the boundary
 * codes -2 / +2. */
static void mark_boundary(AG_SSXD* loop, int V_id)
{
    for (AG_SSXD* p = loop; p; p = RING_NEXT(p, loop))
        if (p->V_id == V_id)
            p->s_e_i = p->s_e_i < 0 ? -2 : p->s_e_i > 0 ? 2 : p->s_e_i;
}

/* An entering and a leaving point at the regular inactive vertex s, on both
 * surfaces from the first start that converges near its midpoint. */
static void points_at_vertex(AG_XSS_BISPAN* bispan, const AG_XSS_SEED* seed, const AG_IPT* s, int* err)
{
    AG_SURFACE *A = bispan->srfA, *B = bispan->srfB;
    const double* CA = seed->side ? seed->pt->C : seed->pt->S;
    const double* CB = seed->side ? seed->pt->S : seed->pt->C;
    const double* starts[4][2] = {{s->Va, s->Vb}, {s->Va, s->Va}, {s->Vb, s->Vb}, {CA, CB}};
    double uvA[2], uvB[2], PA[3], PB[3], dist = 0.0;
    int found = 0;
    for (int k = 0; k < 4 && !found; ++k)
        found = ag_srf_srf_refine_pt(A, B, s->pVa, s->pVb, starts[k][0], starts[k][1], uvA, uvB, PA, PB, &dist) > 0 &&
                dist <= ag_tol.dist;
    if (!found)
        return;
    /* The refined point lies on both surfaces: inside their domains, so the spans are found. */
    (void)ag_srf_find_span(uvA[0], uvA[1], A);
    (void)ag_srf_find_span(uvB[0], uvB[1], B);
    AG_SSXD* p = ag_ssxd_new_at(A, B, A->node, B->node, -1, -1, seed->pt, uvA, uvB, NULL, s->V_id, err);
    if (!p)
        return;
    AG_SSXD* q = ag_ssxd_add(&p);
    if (!q) {
        ag_ssxd_loop_free(&p);
        *err = 1;
        return;
    }
    ag_ssxd_copy(p, q);
    int on_boundary = ag_xss_seed_on_boundary(bispan, seed);
    p->s_e_i = on_boundary ? -2 : -1;
    q->s_e_i = on_boundary ? 2 : 1;
    /* Splicing cannot fail; the head stays in the pointer passed. */
    (void)ag_ssxd_loop_append(&bispan->undistributed, p);
}

/* The flagged collapsed edge the inactive point names, or the first. */
static int pole_edge_of(AG_SURFACE* srf, const double* uv, int named)
{
    int flags[4] = {0};
    /* The flags carry the answer. */
    (void)ag_srf_uv_pole_edges(srf, uv, flags);
    if (named >= 0 && named < 4 && flags[named])
        return named;
    for (int e = 0; e < 4; ++e)
        if (flags[e])
            return e;
    return -1;
}

/* Points at the inactive vertex s on a pole of A, of B, or of both. */
static void points_at_pole(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, const AG_IPT* s, int* err)
{
    AG_SURFACE *A = bispan->srfA, *B = bispan->srfB;
    int eA = s->singA ? pole_edge_of(A, s->pVa, s->edgeA) : -1;
    int eB = s->singB ? pole_edge_of(B, s->pVb, s->edgeB) : -1;
    AG_SSXD* made = NULL;
    if (eA >= 0 && eB >= 0) {
        made = ag_ssxd_at_two_poles(A, B, eA, eB, pair, s->V_id, err);
    } else if (eA >= 0 || eB >= 0) {
        int onA = eA >= 0;
        AG_SURFACE* reg = onA ? B : A;
        const double* uv = onA ? s->pVb : s->pVa;
        AG_SNODE* saved = reg->node;
        /* (u, v) of a point on the surface: inside its domain, so its span is found. */
        (void)ag_srf_find_span(uv[0], uv[1], reg);
        AG_SNODE* node = reg->node;
        reg->node = saved;
        made = ag_ssxd_at_pole(onA, A, B, node, onA ? eA : eB, uv, pair, s->V_id, err);
    }
    /* Splicing cannot fail; the head stays in the pointer passed. */
    if (made)
        (void)ag_ssxd_loop_append(&bispan->undistributed, made);
}

void ag_xss_seed_edge_pt(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, const AG_XSS_SEED* seed, int* count, int* err)
{
    const AG_CSXD* r = seed->pt;
    if (fabs(r->dist) > 0.1 * ag_tol.dist || near_cnorm(pair, seed))
        return;
    double d = 0.0;
    AG_IPT* s = ag_ipt_nearest(pair->ipt, 5, seed, &d);
    if (s && d <= ag_tol.dist) {
        if (ag_ssxd_loop_has_vid(bispan->undistributed, s->V_id)) {
            if (ag_xss_seed_on_boundary(bispan, seed) && !s->singA && !s->singB)
                mark_boundary(bispan->undistributed, s->V_id);
        } else if (!s->singA && !s->singB) {
            points_at_vertex(bispan, seed, s, err);
        } else {
            points_at_pole(bispan, pair, s, err);
        }
        return;
    }
    ++*count;
    AG_SNODE *nodesA[2], *nodesB[2];
    double uvsA[2][2], uvsB[2][2], VA[3], VB[3];
    int edges[2];
    int n = ag_xss_seed_spans(bispan, seed, nodesA, nodesB, uvsA, uvsB, VA, VB, edges);
    for (int k = 0; k < n; ++k) {
        AG_SPANPAIR* at = ag_xss_spanpair_get(bispan, nodesA[k], nodesB[k]);
        if (!at) {
            *err = 1;
            return;
        }
        AG_SSXD* p = ag_ssxd_new_at(bispan->srfA, bispan->srfB, nodesA[k], nodesB[k], seed->side, edges[k], r, uvsA[k],
                                    uvsB[k], at, *count, err);
        if (*err) {
            ag_ssxd_loop_free(&p);
            return;
        }
        if (!p)
            continue;
        p->s_e_i =
            ag_ssxd_boundary_sei(bispan->srfA, bispan->srfB, nodesA[k], nodesB[k], seed->side, edges[k], p->s_e_i);
        ag_spanpair_add_pt(at, p);
    }
}

/* Every ordinary edge point (all three nearest-point flags set) of one
 * tree's leaves; an error stops the walk. */
static void seed_edges_of_tree(int* err, AG_XSS_BISPAN* bispan, int* count, int side)
{
    AG_XSS_BOX_NODE* root = side ? bispan->treeA : bispan->treeB;
    for (AG_XSS_BOX_NODE* leaf = root ? ag_box_tree_first_leaf(root) : NULL; leaf; leaf = ag_box_tree_next_leaf(leaf))
        for (AG_LEAF_PAIR* link = leaf->pairs; link; link = RING_NEXT(link, leaf->pairs))
            for (int e = 0; e < 4; ++e) {
                AG_CSXD* head = link->edge_pts[e];
                AG_SPANPAIR* pair = head ? leaf_spanpair(bispan, side, leaf, link) : NULL;
                if (head && !pair) {
                    *err = 1;
                    return;
                }
                for (AG_CSXD* r = head; r; r = RING_NEXT(r, head)) {
                    if (!r->md_C_to_su || !r->md_C_to_sv || !r->md_S_to_C)
                        continue;
                    AG_XSS_SEED seed;
                    /* It answers the seed it was given. */
                    (void)ag_xss_seed_init(&seed, side, leaf, link, e, r, 0);
                    ag_xss_seed_edge_pt(bispan, pair, &seed, count, err);
                    if (*err)
                        return;
                }
            }
}

void ag_xss_seed_a_edges(int* err, AG_XSS_BISPAN* bispan, int* count) { seed_edges_of_tree(err, bispan, count, 1); }

void ag_xss_seed_b_edges(int* err, AG_XSS_BISPAN* bispan, int* count) { seed_edges_of_tree(err, bispan, count, 0); }

void ag_xss_seed(AG_XSS_BISPAN* bispan, int* count, int* err)
{
    *err = 0;
    if (ag_call_user_hook()) {
        *err = -1;
        return;
    }
    *err = ag_xss_ipts_a(bispan, count);
    if (*err)
        return;
    if (ag_call_user_hook()) {
        *err = -1;
        return;
    }
    *err = ag_xss_ipts_b(bispan, count);
    if (*err)
        return;
    if (ag_call_user_hook()) {
        *err = -1;
        return;
    }
    ag_xss_seed_a_edges(err, bispan, count);
    if (*err)
        return;
    if (ag_call_user_hook()) {
        *err = -1;
        return;
    }
    ag_xss_seed_b_edges(err, bispan, count);
}
