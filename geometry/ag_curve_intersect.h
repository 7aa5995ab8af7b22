/* The general curve/curve intersection: the point-near-curve test, the
 * spline/spline intersection of two Bezier segments (its data points, the
 * closest-approach iteration, the capsule-pair search and the driver),
 * box trees of curve pieces, the curve/curve passes over them into the
 * light point list and into the header's ring, and the coincidence test
 * of two splines. */
#ifndef QM_GEOMETRY_AG_CURVE_INTERSECT_H
#define QM_GEOMETRY_AG_CURVE_INTERSECT_H

#include "geometry/ag_capsule.h"
#include "geometry/ag_intersect.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Point near a curve --------------------------------------------------- */

/* The nearer end of a segment (at_knot set when within the tolerance) and
 * the nearest perpendicular foot found (perp set when there was one,
 * whether or not within the tolerance). */
typedef struct AG_PONCRV {
    int at_knot;
    double s;
    double S[3];
    double dS;
    int perp;
    double t;
    double T[3];
    double dT;
} AG_PONCRV;

/* 1 when P lies within max(tol, 1e-6) of the curve, 0 when it does not,
 * -1 when that cannot be told (a box or a span's segment not had, a
 * dimension above 3, a point that cannot be evaluated); t_hint, when
 * given, names the spline to try first. res is cleared first. */
int ag_crv_pt_near(const double* P, AG_CURVE* crv, const double* t_hint, double tol, AG_PONCRV* res);
/* The same for one spline, span by span; its current node is kept. */
int ag_bs_pt_near(const double* P, AG_SPLINE* bs, double tol, AG_PONCRV* res);
/* The same for a one-span spline. */
int ag_bez_pt_near(const double* P, AG_SPLINE* bez, double tol, AG_PONCRV* res);
/* 1 when P lies within sqrt(tol2) of the box of the control points of the
 * spline's current span; -1 when the box cannot be had. */
int ag_bs_span_box_near(const double* P, double tol2, AG_SPLINE* bs);
/* Perpendicular feet of P on a one-span spline: found 1 with t1 when P
 * lies on it, else up to n candidates in ts; returns their count, or -1
 * when the spline is past what the distance polynomials hold. */
int ag_bez_perp_params(AG_SPLINE* bez, const double* P, double tol, double* t1, int* found, double* ts, int n);

/* ---- One-spline curves for a while ------------------------------------------ */

/* A spline taken out of its ring into a curve of its own; unwrapping frees
 * the curve (not the spline) and puts the spline's links back. */
typedef struct AG_CRV_WRAP {
    AG_CURVE* crv;
    AG_SPLINE* bs;
    AG_SPLINE* next;
    AG_SPLINE* prev;
} AG_CRV_WRAP;

AG_CURVE* ag_crv_wrap_bs(AG_CRV_WRAP* wrap, AG_SPLINE* bs);
void ag_crv_unwrap(AG_CRV_WRAP* wrap);

/* ---- Spline/spline intersection of two segments ----------------------------- */

/* The work record: the tolerance, the two segments as forms caches (A with
 * parameter s, B with t) and the ring of data points, sorted by (s, t). */
typedef struct AG_XBB_DATA {
    double eps;
    AG_BS_FORMS* bsfA;
    AG_BS_FORMS* bsfB;
    AG_CCXD* ccxd0;
    /* Segment pairs this search has looked at: the user hook is asked on
     * every 5000th. */
    int pair_calls;
} AG_XBB_DATA;

/* A new unlinked data point at (s, t), snapped onto a domain end within
 * 1e-10; err cleared. Null with err 1 when a point cannot be evaluated,
 * 2 when the record is refused (either way AG_CCI_ERR detail 2 through
 * the error hook); a vanishing tangent is no failure. */
AG_CCXD* ag_x_bs_bs_point(double s, double t, AG_XBB_DATA* data, int* err);
/* The data point at (s, t) into the ring unless one within (ds, dt) is
 * there; 0 when it cannot be had (heard once, as ag_x_bs_bs_point). */
int ag_x_bs_bs_add_point(AG_XBB_DATA* data, double s, double t, double ds, double dt);
/* Links the point in (s, t) order: 1, or 0 when a point within (ds, dt)
 * absorbed its flags (the caller then frees it). */
int ag_ccxd_insert_near(AG_CCXD* pt, double ds, double dt, AG_XBB_DATA* data);
/* Unlinks and frees a member of the ring, passing a "parting" side on. */
void ag_ccxd_remove(AG_XBB_DATA* data, AG_CCXD** ppt);
/* from/to of every point: -1 an end of A, 0 together up to the neighbour,
 * 1 apart. 0, or -1 when a form, a closest point or a point between
 * neighbours could not be had (memory; the codes then partly set). */
int ag_ccxd_set_from_to(AG_XBB_DATA* data);
/* Drops points farther apart than eps and duplicates. */
void ag_ccxd_clean(AG_XBB_DATA* data);
/* 0 when the capsules of the segment's tree show P farther than tol from
 * it (the pieces halved for that stay in the cached tree), else 1. */
int ag_bs_forms_may_be_near(AG_BS_FORMS* forms, const double* P, double tol);

/* What a closest-approach run reports besides its answer. */
typedef struct AG_XBB_NEWTON {
    double s, t;
    int within;
    double ds, dt;
    int err;
} AG_XBB_NEWTON;

/* Damped Newton steps (at most n) towards parameters where the connecting
 * vector is perpendicular to both tangents, from (s, t) within the
 * ranges; a tangential step from local graphs where the system is
 * singular. 1 when converged. A is the spline of s, B of t (power forms). */
int ag_x_bs_bs_newton(AG_SPLINE* B, AG_SPLINE* A, int n, double s_lo, double s_hi, double t_lo, double t_hi, double s,
                      double t, double eps, AG_XBB_NEWTON* out);
/* The corrections (dt, ds) that make the local graphs of B and A over
 * their common tangent meet; DB and DA hold the point and three
 * derivatives each. 1 on a zero tangent (err), else 0. */
int ag_x_tangent_step(double (*DB)[3], double (*DA)[3], int dim, int order, double lo, double hi, double* dt,
                      double* ds);
/* Power coefficients (orders 0 to n, at most 3) of the height y = N.(C - M)
 * over the abscissa x = X.(C - M), and of the parameter change, from the
 * point and derivatives D; 1 when the curve runs across X. */
int ag_curve_local_graph(double (*D)[3], int n, const double* M, const double* X, const double* N, double* height,
                         double* param, int dim);

/* Capsule pair classes: 0 apart, 1 split further, 2 crossing, 3 running
 * side by side. */
int ag_x_seg_seg_classify(double eps, int dim, const AG_CAPSULE* capB, const AG_CAPSULE* capA);
/* The recursive pair search; status 1 a crossing solve failed, 2 a
 * parallel one, 3 a pair stayed unresolved, 4 the user hook stopped it
 * (only 4 stops the recursion). */
void ag_x_bs_seg_seg(AG_XBB_DATA* data, AG_CCI_INTERVAL* a, AG_CCI_INTERVAL* b, int* status);
int ag_x_seg_seg_transversal(AG_CCI_INTERVAL* a, AG_CCI_INTERVAL* b, AG_XBB_DATA* data, int* err);
int ag_x_seg_seg_parallel(AG_CCI_INTERVAL* a, AG_XBB_DATA* data, AG_CCI_INTERVAL* b, int* err);
/* The subdivision search over both segment trees; err 1 a tree could not
 * be made, 2 the recursion reported a status (the user hook's stop among
 * them). Points found before stay in the ring. */
void ag_x_bs_bs_search(AG_XBB_DATA* data, int* err);

/* The driver: the ring in data->ccxd0; err 1 an end without direction or
 * the shared end's point not had, 3 the main stage or the identical-span
 * test failed or whether an end lies on the other segment could not be
 * told. */
int ag_x_bs_bs(AG_XBB_DATA* data, int* err);
/* 1 the segments only touch at a shared end (its point the ring), -1 they
 * share an end but cross there, 0 neither; answer 0 with err 1 when an
 * end has no direction, 2 when the shared end's point record is refused,
 * 3 when that point cannot be evaluated. */
int ag_x_bs_bs_common_end(AG_XBB_DATA* data, int* err);
/* 1 one identical span (its end points the ring), else 0; err 1 when the
 * box or an end point cannot be had, 2 when an end point's record is
 * refused. */
int ag_x_bs_bs_same_span(AG_XBB_DATA* data, int* err);
/* The four end records may be null. err 1 closed-form stage, 2 the
 * record of an end's point refused, 3 search, 4 refinement of a single
 * shared end, 5 memory ran out classifying the shared ends or setting
 * from/to (a form or a closest point), 6 an end's point cannot be
 * evaluated. */
void ag_x_bs_bs_main(AG_XBB_DATA* data, AG_PONCRV* a0, AG_PONCRV* a1, AG_PONCRV* b0, AG_PONCRV* b1, int* err);
/* +1 (-1) when every control point considered lies strictly on the
 * positive (negative) side of the plane, 0 otherwise, -2 when none was
 * considered; end -1 skips the first point, +1 the last. */
int ag_bs_cv_side(const double* P, const double* n, AG_SPLINE* bs, int end);
/* 0 search, -1 refine the one end point, 1 done, -2 when a sample's
 * closest point was refused or a sample could not be evaluated. */
int ag_x_bs_bs_classify_ends(AG_XBB_DATA* data);
/* 0 within eps and parallel, 1 within, 2 parallel, 3 neither, -2 when
 * either spline could not be evaluated. */
int ag_x_bs_bs_sample_test(AG_SPLINE* A, double s, AG_SPLINE* B, double t, double eps);
/* 1 when both splines are one span with equal control points within tol
 * in the same (dir 1) or opposite (dir -1) order. */
int ag_bs_same_span(AG_SPLINE* A, AG_SPLINE* B, double tol, int dir);

/* ---- Box trees of curve pieces --------------------------------------------- */

/* A piece: n whole splines from bs (node null), or n spans of nonzero
 * length of bs from node; index counts bs in the curve from 1. */
typedef struct AG_BOX_TREE_ITEM {
    AG_SPLINE* bs;
    AG_CNODE* node;
    int n;
    int index;
} AG_BOX_TREE_ITEM;

/* A node; refs counts the pending pairs that hold it. A leaf keeps the
 * forms of its span once a pair has made them (freed with the node), so
 * that its segment tree serves every pair the leaf is in. */
typedef struct AG_BOX_TREE {
    AG_BOX_TREE_ITEM* item;
    AG_BOX* box;
    struct AG_BOX_TREE* parent;
    struct AG_BOX_TREE* child[2];
    int refs;
    AG_BS_FORMS* forms;
} AG_BOX_TREE;

AG_BOX_TREE* ag_box_tree_node_new(AG_CURVE* crv);
/* 1 with the node itself for a leaf (one span), else 0 with the two
 * children, made on the first call; -1 when they could not be made. */
int ag_box_tree_split(AG_BOX_TREE* node, int* count, AG_BOX_TREE** nodes, int dim);
/* Frees an unreferenced root and its subtree; referenced children become
 * roots of their own. */
void ag_box_tree_free(AG_BOX_TREE** pnode, int dim);
void ag_box_tree_item_init(AG_CURVE* crv, AG_BOX_TREE_ITEM* item);
int ag_box_tree_item_split(const AG_BOX_TREE_ITEM* item, AG_BOX_TREE_ITEM** halves);
/* 0, or 1 when a spline's box could not be had. */
int ag_box_tree_item_box(AG_BOX* box, const AG_BOX_TREE_ITEM* item, int dim);
/* Control points that influence n spans from node. */
int ag_bs_span_cv_count(const AG_CNODE* node, int n, int degree);

/* The pair stack of a descent; a pair holds one reference on each node. */
typedef struct AG_BOX_PAIR {
    struct AG_BOX_PAIR* next;
    AG_BOX_TREE* a;
    AG_BOX_TREE* b;
} AG_BOX_PAIR;

int ag_box_pair_push(AG_BOX_TREE* a, AG_BOX_TREE* b, AG_BOX_PAIR** stack);
int ag_box_pair_pop(AG_BOX_PAIR** stack, AG_BOX_TREE** a, AG_BOX_TREE** b);
/* Takes every pending pair off the stack, releasing its nodes (what a
 * descent that stops early leaves). */
void ag_box_pair_stack_free(AG_BOX_PAIR** stack, int dim);

/* ---- Curve/curve into the light point list ------------------------------------ */

/* err 1 a curve's form is unknown, 2 the closed form failed, 3 the
 * descent failed. */
void ag_x_crv_crv(AG_XCC_PT_LIST* list, int* err);
/* Non-zero when a closed form applied to the two splines; err 2 from a
 * degenerate quadratic or a failing case. */
int ag_x_span_span_special(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int* err);
/* Two leaves' spans into the list; err 1 closed form, 2 the general pair. */
void ag_x_span_span(AG_BOX_TREE* a, AG_BOX_TREE* b, AG_XCC_PT_LIST* list, int dim, int* err);
/* The dual descent; a root pointer, when given, keeps its node with the
 * keep count as references (handed back null below 1). */
void ag_x_crv_crv_descend(AG_XCC_PT_LIST* list, AG_BOX_TREE** rootA, AG_BOX_TREE** rootB, int keepA, int keepB,
                          int* err);
void ag_x_crv_crv_sort(AG_XCC_PT_LIST* list);

/* ---- Curve/curve into the header's ring --------------------------------------- */

/* status 0, 1 a form is unknown, 2 the closed form failed, 3 the box-tree
 * pass failed (a search stopped by the user hook among it), 4 the
 * dimensions differ. eps is raised to 1e-6. */
void ag_xcc_intersect(AG_XCC_HEADER* hdr, int* status);
void ag_x_crv_crv_tree(AG_XCC_HEADER* hdr, int* status);
/* One leaf pair; status 1 the closed form, 2 the spline/spline driver. */
void ag_x_bez_bez(AG_BOX_TREE* a, AG_BOX_TREE* b, AG_XCC_HEADER* hdr, int dim, int* status);
/* The forms of a leaf's span, made on the first call and kept by the node
 * (its box tightened to the segment's then). */
AG_BS_FORMS* ag_bt_span_forms(AG_BOX_TREE* node, int dim);
/* Two one-span splines through the spline/spline driver, the points
 * merged into hdr (parameters swapped when the first belongs to crvB);
 * err as the driver's. */
void ag_x_bez_bez_general(AG_SPLINE* segA, AG_SPLINE* segB, AG_XCC_HEADER* hdr, int swapped, int* err);
/* Reconciles the flags of coincident neighbours on the ring. */
void ag_ccxd_ring_unify(AG_XCC_HEADER* hdr);

/* ---- Coincident splines ----------------------------------------------------- */

/* +1 the splines trace the same curve within tol the same way, -1 the
 * opposite way, 0 not (or the test failed); status that of the
 * intersection, or AG_BS_SAME_UNDECIDED when the splines could not be
 * compared (no closest point, or a record that cannot be had). dev: the
 * largest deviation measured. */
enum { AG_BS_SAME_UNDECIDED = 5 };
int ag_bs_bs_same(AG_SPLINE* bsA, AG_SPLINE* bsB, double tol, int* status);
int ag_bs_bs_same_dist(AG_SPLINE* bsA, AG_SPLINE* bsB, double tol, double* dev, int* status);

#ifdef __cplusplus
}
#endif

#endif
