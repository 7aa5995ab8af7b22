/* Box trees over two surfaces' spans for their intersection: both trees
 * are built at once, descended together to mark the leaves whose boxes
 * come within the tolerance, the marked leaves get their Bezier patch, its
 * corner points and the spline forms of the edges they own (an edge shared
 * by two leaves is made once), and every leaf lists its partners in the
 * other tree ordered by their corner's v, then u. */
#ifndef QM_GEOMETRY_AG_XSS_BOX_TREE_H
#define QM_GEOMETRY_AG_XSS_BOX_TREE_H

#include "geometry/ag_xss_work.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A leaf's partner in the other tree; edge_pts[i]: the curve/surface points
 * of this leaf's edge i with the partner's patch. */
typedef struct AG_LEAF_PAIR {
    struct AG_LEAF_PAIR* next;
    struct AG_LEAF_PAIR* prev;
    struct AG_XSS_BOX_NODE* partner;
    AG_CSXD* edge_pts[4];
} AG_LEAF_PAIR;

/* nu, nv: non-degenerate spans covered (1, 1 for a leaf); iu, iv: index of
 * the first of them; node: corner node of the first; serial: creation
 * number 1, 2, ...; edges 0 v-min, 1 u-max, 2 v-max, 3 u-min; edge_own[i]
 * 1 when this leaf made (and frees) edge_forms[i]; corner: the patch's
 * corner control points (0, 0), (last u, 0), (last u, last v), (0, last v). */
typedef struct AG_XSS_BOX_NODE {
    int nu, nv;
    int iu, iv;
    AG_SNODE* node;
    int serial;
    int flag;
    struct AG_XSS_BOX_NODE* parent;
    struct AG_XSS_BOX_NODE* child0;
    struct AG_XSS_BOX_NODE* child1;
    AG_BOX* box;
    AG_SRF_FORMS* forms;
    AG_BS_FORMS* edge_forms[4];
    int edge_own[4];
    double* corner[4];
    AG_LEAF_PAIR* pairs;
} AG_XSS_BOX_NODE;

/* The tree of the surface's spans; null when any node of it cannot be had. */
AG_XSS_BOX_NODE* ag_srf_box_tree(int depth_arg, double tol, AG_SURFACE* srf);
AG_XSS_BOX_NODE* ag_srf_box_tree_build(AG_SURFACE* srf, AG_SNODE* node, int nu, int nv, int iu, int iv, int depth_arg,
                                       double tol, int* counter);
/* The box of the span's control points (through the evaluator's box for a
 * surface with one attached): 0, or -1 when that box cannot be had. */
int ag_xss_span_box(AG_SURFACE* srf, AG_SNODE* node, AG_BOX* box);
/* 0 for a null tree. */
int ag_xss_box_tree_free(AG_XSS_BOX_NODE** proot);
void ag_box_tree_mark(AG_XSS_BOX_NODE* a, AG_XSS_BOX_NODE* b, double tol);
void ag_box_tree_unmark(AG_XSS_BOX_NODE* root);
void ag_box_tree_union(AG_XSS_BOX_NODE* root);
void ag_box_tree_pair(AG_XSS_BOX_NODE* p, AG_XSS_BOX_NODE* q, double tol, int* err);
/* Every leaf pair of treeA filed under its partner too: 0, or -1 when a
 * record cannot be had (some then missing from the partners' lists). */
int ag_box_tree_mirror_pairs(AG_XSS_BOX_NODE* treeA);
void ag_box_tree_sort_pairs(AG_XSS_BOX_NODE* root);
/* Merge sort of a pair list by the partners' corners (v, then u). */
AG_LEAF_PAIR* ag_leaf_pair_sort(AG_LEAF_PAIR* list);
int ag_snode_cmp_vu(const AG_SNODE* a, const AG_SNODE* b);
AG_XSS_BOX_NODE* ag_box_tree_find_leaf(AG_XSS_BOX_NODE* root, const AG_SNODE* node, AG_XSS_BOX_NODE** leaf);
AG_XSS_BOX_NODE* ag_box_tree_first_leaf(AG_XSS_BOX_NODE* root);
AG_XSS_BOX_NODE* ag_box_tree_next_leaf(AG_XSS_BOX_NODE* leaf);
AG_SNODE* ag_srf_span_neighbour(AG_SNODE* node, int edge, AG_SURFACE* srf);
int ag_srf_span_edge_owned(AG_SURFACE* srf, AG_SNODE* node, int edge);
void ag_box_tree_prepare_marked(AG_SURFACE* srf, AG_XSS_BOX_NODE* node, AG_XSS_BOX_NODE* root, int* err);
/* The leaf's corners and the forms of its edges (shared with the
 * neighbours); 0, or 1 when its patch or an edge's form cannot be had. */
int ag_box_leaf_prepare(AG_XSS_BOX_NODE* leaf, AG_SURFACE* srf, AG_XSS_BOX_NODE* root);
void ag_srf_box_trees(AG_SURFACE* srfA, AG_SURFACE* srfB, int depth_arg, double tol, AG_XSS_BOX_NODE** rootA,
                      AG_XSS_BOX_NODE** rootB, int* err);

#ifdef __cplusplus
}
#endif

#endif
