/* Span-pair work of the surface/surface intersection: completing points
 * and their travel direction, running along span boundaries, seeding the
 * span pairs with the edge points of the box trees, filing common-normal
 * points, and connecting inactive points along a span edge. */
#ifndef QM_GEOMETRY_AG_XSS_SPANPAIR_H
#define QM_GEOMETRY_AG_XSS_SPANPAIR_H

#include "geometry/ag_xss_box_tree.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Completing points --------------------------------------------------------- */

/* Pulls p's (u, v) into the single-span patches patchA, patchB of the pair
 * (poles through the branch that leaves in p's direction of travel) and
 * recomputes dV and dpV, then pairs it with pair; 1 done, 0 the point
 * cannot be placed or a step failed (err set when a step could not be
 * had: AG_XSS_ERR_UNTRACED, detail AG_XSS_UNTRACED_PATCH_EVAL, when a
 * patch cannot be evaluated), p then left as it was, but for a point on a
 * pole that both patches hold (one reaching that pole, the other holding
 * the point), which is paired all the same. pair may be null (the caller
 * files it later). */
int ag_ssxd_complete(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD* p,
                     AG_SPANPAIR* pair, double tol, int* err);
/* +1 or -1 when the intersection runs along the line of constant parameter
 * dir (0 u, 1 v) on surface A (onB 0) or B between p and q (the sign the
 * direction of travel), else 0. */
int ag_ssxd_run_along_edge(int onB, int dir, AG_SSXD* p, AG_SSXD* q, AG_SURFACE* srfA, AG_SURFACE* srfB, int* err);
/* -1, 0, +1; the per-surface codes +-1 along u, +-2 along v, 0 none. */
int ag_ssxd_pair_orient(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SSXD* p, AG_SSXD* q, int* orientA, int* orientB,
                        int* err);

/* ---- Seeding the span pairs ------------------------------------------------------- */

/* One edge point of a leaf: side 1 when the edge belongs to a span of A (C
 * on A, S on B), 0 for B; link: the leaf's partner entry; kind: the point's
 * class or 0. */
typedef struct AG_XSS_SEED {
    int side;
    AG_XSS_BOX_NODE* leaf;
    AG_LEAF_PAIR* link;
    int edge;
    AG_CSXD* pt;
    int kind;
} AG_XSS_SEED;

AG_XSS_SEED* ag_xss_seed_init(AG_XSS_SEED* seed, int side, AG_XSS_BOX_NODE* leaf, AG_LEAF_PAIR* link, int edge,
                              AG_CSXD* pt, int kind);
/* 1 at the edge curve's knot and a (u, v) corner, 2 at its knot and on one
 * knot line or at a corner without its knot, 3 at its knot only, 4 on one
 * knot line only, 5 tangential, 0 an ordinary crossing. */
int ag_csxd_kind(const AG_CSXD* pt, AG_BS_FORMS* crv_forms, AG_SRF_FORMS* srf_forms);
/* The inactive point of type 1..k nearest to the seed's point, or the
 * common-normal point with |dist| below 1e-6 nearest to it (distance out). */
AG_IPT* ag_ipt_nearest(AG_IPT* ipts, int k, const AG_XSS_SEED* seed, double* dist);
AG_CNORM* ag_cnorm_nearest(AG_CNORM* cnorms, const AG_XSS_SEED* seed, double* dist);
/* The (u, v) at parameter t of edge e of the span at node. */
void ag_span_edge_uv(const AG_SNODE* node, int e, double t, double* uv);
/* The span across edge 0..3 (zero-length spans skipped; across the
 * surface's boundary only when closed) and its edge facing back; 0 none. */
int ag_srf_span_across(AG_SURFACE* srf, AG_SNODE* node, int edge, AG_SNODE** out, int* out_edge);
void ag_snode_edge_mid(const AG_SNODE* node, int e, double* u, double* v);
/* corner 0..3 (edge -1), or edge 0..3 (corner -1), or both -1; within ten
 * machine epsilons. */
void ag_snode_uv_where(const AG_SNODE* node, double u, double v, int* corner, int* edge);
void ag_snode_corner_uv(const AG_SNODE* node, int c, double* u, double* v);
/* The spans sharing the point (us[0], vs[0]) of span nodes[0], each with the
 * point in its own (u, v); 1 to 4. */
int ag_snode_spans_at(AG_SURFACE* srf, AG_SNODE** nodes, double* us, double* vs);
/* The first span along collapsed (or any) edge e of the surface, and the
 * next along it (null at the end). */
AG_SNODE* ag_srf_edge_first_span(AG_SURFACE* srf, int e);
AG_SNODE* ag_snode_next_span(AG_SURFACE* srf, AG_SNODE* node, int e);
/* The spans holding a point, one at a time and however many: the spans
 * around (u, v) of a span (as ag_snode_spans_at gives them), or every span
 * along each flagged collapsed edge of the surface with the middle of that
 * edge. */
typedef struct AG_SPAN_WALK {
    AG_SURFACE* srf;
    const int* flags; /* null: the spans around */
    int n, k, e;
    AG_SNODE* node[4];
    double uv[4][2];
    AG_SNODE* next;
} AG_SPAN_WALK;
void ag_span_walk_around(AG_SPAN_WALK* w, AG_SURFACE* srf, AG_SNODE* node, const double* uv);
void ag_span_walk_poles(AG_SPAN_WALK* w, AG_SURFACE* srf, const int* flags);
/* Back to the first span. */
void ag_span_walk_restart(AG_SPAN_WALK* w);
/* The next span with the point's (u, v) in it and, along the poles, the
 * collapsed edge (else -2); 0 after the last. */
int ag_span_walk_next(AG_SPAN_WALK* w, AG_SNODE** node, double* uv, int* edge);
/* 1 when edge e of the span at node lies on the surface's boundary. */
int ag_snode_edge_on_boundary(const AG_SURFACE* srf, const AG_SNODE* node, int e);
int ag_xss_seed_on_boundary(const AG_XSS_BISPAN* bispan, const AG_XSS_SEED* seed);
/* The span pairs an edge point touches (its leaf's span and the one across
 * the edge, with the partner's span), the point's (u, v) in each and its
 * points on A and B; 1 or 2. */
int ag_xss_seed_spans(AG_XSS_BISPAN* bispan, const AG_XSS_SEED* seed, AG_SNODE** nodesA, AG_SNODE** nodesB,
                      double (*uvsA)[2], double (*uvsB)[2], double* VA, double* VB, int* edges);
int ag_ssxd_boundary_sei(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SNODE* nodeA, AG_SNODE* nodeB, int onA, int edge,
                         int sei);
void ag_spanpair_add_pt(AG_SPANPAIR* pair, AG_SSXD* p);
/* A crossing point at (uvA, uvB) of the spans at nodeA, nodeB: null where
 * the surfaces are tangent. s_e_i 4 for side -1, else the entry (-1) or exit
 * (+1) through edge `edge` of the side's span. */
AG_SSXD* ag_ssxd_new_at(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SNODE* nodeA, AG_SNODE* nodeB, int side, int edge,
                        const AG_CSXD* pt, const double* uvA, const double* uvB, AG_SPANPAIR* pair, int V_id, int* err);
/* The point of both surfaces nearest to the midpoint of PA0 and PB0 from
 * (uvA0, uvB0); the iteration count (0 on failure) and dist from PA to the
 * midpoint. */
int ag_srf_srf_refine_pt(AG_SURFACE* srfA, AG_SURFACE* srfB, const double* uvA0, const double* uvB0, const double* PA0,
                         const double* PB0, double* uvA, double* uvB, double* PA, double* PB, double* dist);
AG_IPT* ag_ipt_new(const double* Vb, const double* Va, AG_XSS_BISPAN* bispan, int V_id, const double* uvA,
                   const double* uvB, int cornerA, int edgeA, int cornerB, int edgeB, int type, AG_SPANPAIR* owner);
/* Points at a pole of A (poleOnA 1) or B through (u, v) of the other
 * surface, one per usable branch in every span around the point; none and
 * *err 1 when the branches, a branch or its point cannot be had (*err is
 * left alone otherwise). The two-pole form sets *lost 1 likewise, and when the
 * poles' common directions cannot be had. */
AG_SSXD* ag_ssxd_at_pole(int poleOnA, AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SNODE* node, int edge, const double* uv,
                         AG_SPANPAIR* pair, int V_id, int* err);
AG_SSXD* ag_ssxd_at_two_poles(AG_SURFACE* srfA, AG_SURFACE* srfB, int edgeA, int edgeB, AG_SPANPAIR* pair, int V_id,
                              int* lost);

/* Seeds every span pair from the box trees' edge points; count is the
 * running vertex id. err -1 when the user hook stops it, AG_XSS_ERR_MEMORY
 * when an inactive point cannot be filed. */
void ag_xss_seed(AG_XSS_BISPAN* bispan, int* count, int* err);
/* The inactive points of the special edge points, in every span pair
 * around each: 0, or AG_XSS_ERR_MEMORY when a pair or a point cannot be
 * had (a pair would then lack its point). */
int ag_xss_ipts_a(AG_XSS_BISPAN* bispan, int* count);
int ag_xss_ipts_b(AG_XSS_BISPAN* bispan, int* count);
int ag_xss_collect_ipts(int cls, AG_XSS_BISPAN* bispan, int* count, int side, int edge, AG_SPANPAIR* pair,
                        AG_XSS_BOX_NODE* leaf, AG_LEAF_PAIR* link);
int ag_ipt_from_edge_pt(AG_XSS_BISPAN* bispan, const AG_XSS_SEED* seed, int V_id);
void ag_xss_seed_a_edges(int* err, AG_XSS_BISPAN* bispan, int* count);
void ag_xss_seed_b_edges(int* err, AG_XSS_BISPAN* bispan, int* count);
void ag_xss_seed_edge_pt(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, const AG_XSS_SEED* seed, int* count, int* err);

/* ---- Pole flags ---------------------------------------------------------------------- */

/* 0 when no pole is declared or (u, v) lies on none (flags untouched);
 * else 1 with the four flags (0 v-min, 1 u-max, 2 v-max, 3 u-min) of the
 * pole edges (u, v) lies on within 1e-10, a flag at one end of a closed
 * direction setting the other end's too. */
int ag_srf_pt_poles(AG_SURFACE* srf, const double* uv, int* flags);
/* The same for a surface or a face's surface; 0 for other objects. */
int ag_obj_pt_poles(void* ob, double u, double v, int* flags);

/* ---- Inactive points along a span edge ------------------------------------------------ */

/* Per surface: the count of inactive points on each span edge 0..3 and the
 * extreme points at the low [0] and high [1] end of its running parameter
 * (u for edges 0 and 2, v for 1 and 3). */
typedef struct AG_IPT_TALLY {
    int count[4];
    AG_IPT* ext[4][2];
} AG_IPT_TALLY;

/* A point at a corner counts for the corner's two edges at the corner's
 * end; a pole point on an edge for the two edges beside it. */
void ag_ipt_tally_corner(AG_IPT* ip, int onB, AG_IPT_TALLY* tally);
/* A regular point on an edge (no corner). */
void ag_ipt_tally_edge(AG_IPT* ip, int onB, AG_IPT_TALLY* tally);
/* Both tallies of a loop; an edge whose only point sits at one of its own
 * corners or on a pole does not count. */
void ag_ipt_edge_tallies(AG_IPT* ipts, AG_IPT_TALLY* tallyA, AG_IPT_TALLY* tallyB);
/* Connects the two outermost inactive points of the one span edge that
 * holds the pair's inactive points (patchA, patchB: the pair's single-span
 * patches) by a point segment into *psegs, and frees the undistributed
 * points at those between: 1, -1 when a segment connects them already, 0. */
int ag_spanpair_resolve_edge_ipts(AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SPANPAIR* pair,
                                  AG_PSEG** psegs, int* err);

#ifdef __cplusplus
}
#endif

#endif
