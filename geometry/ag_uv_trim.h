/* Parameter-space queries on trimming loops: where a spline that is
 * monotone in both coordinates reaches a coordinate value, how often an
 * upward ray crosses a loop, the lowest crossing of a line with a loop, the
 * crossings of an isoline with a face's loops, and points tested against
 * loops and faces. */
#ifndef QM_GEOMETRY_AG_UV_TRIM_H
#define QM_GEOMETRY_AG_UV_TRIM_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Trimming-edge class ----------------------------------------------------------------- */

/* The edge's most trustworthy description: 1 an exact 3D curve (its own or
 * its twin's), 2 an exact own pedge, 3 an exact twin pedge, 4 the 3D curve
 * projected onto the own surface (also without a usable twin), 5 onto the
 * twin's (the own loop or face missing), 6 a crease between the two
 * faces. */
int ag_te_tol_class(AG_TEDGE* te);

/* ---- Zeros along a curve ------------------------------------------------------------------ */

typedef long double (*ag_crv_zero_fn)(double t, void* data);
/* A zero of f near *t on the curve, bracketed by the span holding *t or a
 * neighbouring span; retry allows ten steps t += f(t) and one more try. 1
 * when *t is a zero (or |f(*t)| <= tol already), 0 otherwise. The curve's
 * current spline and that spline's current span are kept. */
int ag_crv_zero_span(double* t, ag_crv_zero_fn f, double tol, void* data, AG_CURVE* crv, int retry);
/* The work record of ag_pcrv_perp_fn: the 3D point, the surface, the pedge
 * and room for its point and first derivative. */
typedef struct AG_PCRV_PERP {
    double P[3];
    AG_SURFACE* srf;
    AG_CURVE* pedge;
    double d0[2];
    double d1[2];
} AG_PCRV_PERP;
/* (P - S(C(t))) . D / |D|^2 with D the derivative of S(C(t)): zero at the
 * foot of the perpendicular, a Newton step towards it. */
long double ag_pcrv_perp_fn(double t, void* data);
/* The foot of the perpendicular from P on the edge's curve on its surface,
 * from *t (a pedge parameter when t_is_pedge, else the 3D curve's): *t
 * becomes the pedge parameter and uv the pedge point. 1 found, 0 not (then
 * nothing written). */
int ag_te_pcrv_closest(const double* P, AG_TEDGE* te, double* t, double* uv, int t_is_pedge);

/* ---- Trimming-edge evaluation -------------------------------------------------------- */

/* The point and first n derivatives (n at most 3) of the edge at t, its 3D
 * curve's parameter, into chain (n + 1 nodes of 3 doubles; null: the point
 * alone into a private node), through the description mode names: 1 the 3D
 * curve, 2 the own pedge on the own surface, 3 the twin's, 4 the 3D curve
 * projected onto the own surface, 5 onto the twin's, 6 a crease (both
 * sides' parameters, the chain as mode 4); 0 the edge's class; a negative
 * mode takes modes 2 and 3 along the 3D curve's parameter. On request the
 * (u, v) on both surfaces and the parameters on both pedges. *status 1
 * derivatives not convertible to the 3D parameter, 3 an unknown mode; *err
 * set (and the call ended) on a zero 3D tangent, or when a pedge parameter
 * that the chain or the caller needs cannot be found (AG_TE_EVAL_ERR
 * detail 1 through the error hook; a foot past an open pedge's end is
 * taken at that end), or in modes 4 and 5 when the point's foot on the
 * surface cannot be had (its closest point not found or not converging:
 * detail 3). The edge solvers set their *err, detail 2, when the edge
 * cannot be evaluated at all; detail 4 is a face's re-parametrisation
 * that cannot tell whether a pedge is straight. */
enum { AG_TE_EVAL_ERR = 7440 };
int ag_te_eval_derivs(double t, int n, AG_TEDGE* te, int mode, AG_CNODE* chain, double* uv_own, double* uv_twin,
                      double* t_own, double* t_twin, int* status, int* err);

/* ---- Newton solvers on trimming edges ------------------------------------------------------ */

/* The closest points of two edges from (t, s) over their 3D curves'
 * domains (at most 10 steps); t and s hold the last iterate, PA and PB
 * (optional) the points. On err (a zero tangent) t and s are left. */
void ag_te_te_closest(AG_TEDGE* teA, AG_TEDGE* teB, double* t, double* s, double* PA, double* PB, int* err);
/* P projected onto the edge over range [lo, hi] from *t; C the edge point.
 * 1 converged (or pinned at a range end), 0 not. */
int ag_te_pt_project(const double* P, AG_TEDGE* te, int max_iter, const double* range, double* t, double* C, int* err);
/* The closest points of an edge (C at t) and a surface (S at u, v) within
 * the three ranges: 1 converged inside, -1 settled on a range boundary
 * (the free side then projected onto the pinned one), 0 failed (also when
 * that projection does not converge or a point cannot be evaluated). */
int ag_te_srf_closest(AG_TEDGE* te, AG_SURFACE* srf, int max_iter, const double* t_range, const double* u_range,
                      const double* v_range, double* t, double* u, double* v, double* C, double* S, int* err);
/* The same for a point where the edge's tangent lies in the surface's
 * tangent plane, S the foot of C. */
int ag_te_srf_tangent_pt(AG_TEDGE* te, AG_SURFACE* srf, int max_iter, const double* t_range, const double* u_range,
                         const double* v_range, double* t, double* u, double* v, double* C, double* S, int* err);

/* ---- Monotone spline solver -------------------------------------------------------- */

/* Position of x on the directed interval a -> b (a the upper end when not
 * increasing): -2 before it, -1 at a within tol, 0 inside, 1 at b, 2 past
 * b. */
int ag_mono_interval_pos(int increasing, double x, double a, double b, double tol);
/* The box of the spline's first and last control points; nothing written
 * without a last node. */
void ag_bs_end_box(AG_SPLINE* bs, double* min, double* max);
/* v and the spline parameter where a spline monotone in both coordinates
 * reaches u = X (the target within the end points' u range). 1 with a
 * value; 0 without (target beyond the spline, or *status 1 a missing
 * previous span at degree 2, 2 a vertical step at degree 1 or not exactly
 * one root, 3 a search that turned round too often). */
int ag_bs_mono_v_at_u(double X, AG_SPLINE* bs, double* v, double* t, int* status);
/* The same with the coordinates exchanged; no error callback. */
int ag_bs_mono_u_at_v(double Y, AG_SPLINE* bs, double* u, double* t, int* status);
/* -1 (X, Y) on the spline within 1e-10 in v, 1 below it, 0 above it or
 * where u = X is not reached. */
int ag_bs_mono_side(double X, double Y, AG_SPLINE* bs, int* status);

/* ---- Ray crossings and lowest crossings ------------------------------------------------ */

/* Crossings of the upward ray from (X, Y) with the edge's pedge, or a
 * negative value when the point lies on it; *status 1 when a solver call
 * reported a problem. */
int ag_te_ray_crossings(double X, double Y, AG_TEDGE* te, int* status);
/* The contribution of the spline's end vertex (each loop vertex is judged
 * at the spline arriving there): 1, 0, or -1 on the boundary. */
int ag_bs_ray_end_crossing(double X, double Y, double tol, AG_TEDGE* te, AG_SPLINE* bs);
/* The crossing of the line u = X with the loop of smallest v below *best;
 * kind 0 interior, 1 at a knot or end vertex, 2 along a spline on the line.
 * 1 taken, -1 none. The fourth argument is not used. */
int ag_bnd_low_cross_u(double X, AG_BOUNDARY* bnd, double unused, double* best, AG_TEDGE** te, double* t, int* kind,
                       int* status);
int ag_bnd_low_cross_v(double Y, AG_BOUNDARY* bnd, double unused, double* best, AG_TEDGE** te, double* t, int* kind,
                       int* status);
int ag_te_low_cross_u(double X, AG_TEDGE* te, double knot_tol, double* best, double* t, int* kind, int* status);
int ag_te_low_cross_v(double Y, AG_TEDGE* te, double knot_tol, double* best, double* t, int* kind, int* status);
int ag_bs_low_cross_u(double X, AG_SPLINE* bs, double knot_tol, double* best, double* t, int* kind, int* status);
int ag_bs_low_cross_v(double Y, AG_SPLINE* bs, double knot_tol, double* best, double* t, int* kind, int* status);
int ag_bs_end_low_u(double x, AG_SPLINE* bs, double* best, double* t, int* kind);
int ag_bs_end_low_v(double y, AG_SPLINE* bs, double* best, double* t, int* kind);

/* ---- Turn direction ------------------------------------------------------------------------ */

/* The turn from t1 to t2 about n (null: (0, 0, 1); dim 2 or 3): 0 the same
 * direction (the kernel's parallel test), 1 or -1 the sign of n . (t1 x
 * t2), 4 when it is exactly 0; doubling back, the curvature vectors decide
 * (2 when the curves bend alike, 3 when one is missing). */
int ag_turn_dir(const double* normal, int dim, const double* k1, const double* t1, const double* t2, const double* k2);
/* The turn of curve 2 at b from curve 1 at a (right-hand tangents, each
 * negated by its flag; curvatures from the side each curve comes from or
 * leaves to when they double back); 99 with *detail 1 or 2 when a tangent
 * fails, 3 or 4 when a 3D tangent leaves the plane normal to n by more
 * than 0.5 degrees. */
int ag_curves_turn(const double* normal, int flag1, double a, AG_CURVE* c1, int flag2, double b, AG_CURVE* c2,
                   double* t1, double* t2, int* detail);
/* 1 when q lies strictly between p and s turning about n. */
int ag_dir_between(const double* p, const double* q, const double* n, const double* s);
/* 1 when p points along the edge's 3D tangent at t as its face orients it,
 * else -1; 0 with kernel error 6858 when it has no face or 3D curve. */
int ag_te_dir_side(const double* p, double t, AG_TEDGE* te, int* err);
/* The sign of p . (the oriented unit tangent at the partner's parameter);
 * 2 no 3D curve, 3 not the face's edge, 4 evaluation failed, 5 exactly
 * 0. */
int ag_te_end_side(const AG_TE_AT_PT* partner, AG_FACE* face, const double* p);

/* ---- Isoline crossings ------------------------------------------------------------------ */

/* Inserts a one-dimensional point into the ascending list *plist, made when
 * *plist is null; an equal value goes after the first of its equals. 1
 * filed (or no list asked for), 0 when memory runs out. */
int ag_cpl_insert_value(double value, AG_CP_LIST** plist);
/* Of the list's consecutive pairs, the one of greatest squared length into
 * lo, hi; 1 when that length is at least tol. 0 for a null list or an odd
 * or too small count. */
int ag_cpl_longest_pair(AG_CP_LIST* list, double* lo, double* hi, double tol);
/* The turn from curve A arriving at a (its left-hand limit) to B leaving
 * at b, each tangent negated when its flag is set, about the normal (null:
 * (0, 0, 1)); the codes of ag_curves_turn (*status its detail code). */
int ag_crv_joint_turn(const double* normal, int rev_a, double a, AG_CURVE* A, int rev_b, double b, AG_CURVE* B,
                      double* TA, double* TB, int* status);
/* The v values where the isoline u = X meets the ring of loops from first:
 * passing crossings into *cross, runs along the line and touches into
 * *touch (lists made on first insertion, kept ascending), then both
 * clamped to the surface's v range. 0; *status 1 when a solver reported a
 * problem. The v twin exchanges the coordinates. */
int ag_bnds_isoline_u(double X, AG_BOUNDARY* first, AG_CP_LIST** cross, AG_CP_LIST** touch, int* status);
int ag_bnds_isoline_v(double Y, AG_BOUNDARY* first, AG_CP_LIST** cross, AG_CP_LIST** touch, int* status);
/* The same with an early stop: nonzero at the first value filed within b of
 * c (the lists then unclamped). */
int ag_bnds_cross_u_list(double X, AG_BOUNDARY* first, AG_CP_LIST** cross, AG_CP_LIST** touch, double b, double c,
                         int* status);
int ag_bnds_cross_v_list(double Y, AG_BOUNDARY* first, AG_CP_LIST** cross, AG_CP_LIST** touch, double b, double c,
                         int* status);
int ag_te_cross_u_list(double X, AG_TEDGE* te, AG_CP_LIST** cross, AG_CP_LIST** touch, double b, double c, int* status);
int ag_te_cross_v_list(double Y, AG_TEDGE* te, AG_CP_LIST** cross, AG_CP_LIST** touch, double b, double c, int* status);
/* An interior crossing of one spline into *list (nothing for a null
 * pointer); 1 when it lies within b of c. */
int ag_bs_cross_u_add(double X, AG_SPLINE* bs, AG_CP_LIST** list, double b, double c, int* status);
int ag_bs_cross_v_add(double Y, AG_SPLINE* bs, AG_CP_LIST** list, double b, double c, int* status);
/* The vertex rule at the spline's end vertex on the line; 1 when a value
 * filed lies within b of c. *status 1 when a value could not be filed
 * (memory) or the vertex could not be judged (no tangent, or the loop
 * cannot be walked on past it): the lists are then not whole. */
int ag_bs_end_cross_u_add(double x, AG_SPLINE* bs, AG_TEDGE* te, AG_CP_LIST** cross, AG_CP_LIST** touch, double b,
                          double c, int* status);
int ag_bs_end_cross_v_add(double y, AG_SPLINE* bs, AG_TEDGE* te, AG_CP_LIST** cross, AG_CP_LIST** touch, double b,
                          double c, int* status);
/* Values below (above) the surface's range in direction 0 (u) or 1 (v)
 * moved to its low (high) end; the number changed. */
int ag_bnd_clamp_params(AG_CP_LIST* list, AG_BOUNDARY* bnd, int direction);

/* ---- Matching the ends of consecutive pedges ------------------------------------------------- */

/* A spline's end legs (degree 2 and up) made exactly axis-parallel where
 * they are within 10 x 2^-52 of it; the split form does the start of the
 * spline and the end of its predecessor in the curve. */
void ag_pbs_snap_ends(AG_SPLINE* bs);
void ag_pbs_snap_split_ends(AG_SPLINE* bs);
/* Moves the end of A's pedge and the start of B's onto each other, or
 * inserts an edge between them along a collapsed side of the surface both
 * lie on: 0 they met, 1 / 2 / 3 the largest move was below 10 x 2^-52 /
 * 1e-10 / 1e-6, 10 larger, 20 an edge inserted, -1 a pedge missing. */
int ag_te_join_pcurve_ends(AG_TEDGE* A, AG_TEDGE* B, AG_SURFACE* srf);
/* Every pair from first to last (wrap 1 or 3: also first's predecessor
 * and first, 2 or 3: last and its successor); the largest level, -2 when a
 * pair failed. */
int ag_te_chain_join_ends(AG_TEDGE* first, AG_TEDGE* last, AG_SURFACE* srf, int wrap);

/* ---- Monotone pieces of pedges ------------------------------------------------------------------ */

/* The first parameter after the spline's start where u or v turns back
 * (inside a span, or at a breakpoint), else its end; *err 1 on failure. */
double ag_pbs_monotone_end(AG_SPLINE* bs, int* err);
/* From first to last: the pedges' ends matched, every spline split where u
 * or v turns back, and each edge marked monotone (mono 1); *err 1 (through
 * the kernel error 6156) when the matching or a split failed. */
void ag_te_chain_monotone(AG_TEDGE* first, AG_TEDGE* last, AG_SURFACE* srf, int* err);

/* ---- Points against loops and faces ------------------------------------------------ */

/* Parity of (u, v) against the loop starting at te0: 1 inside the region it
 * bounds (for an inner loop: outside the hole), 0 outside, negative on the
 * loop. *err 1 when a crossing count reported a problem. */
int ag_bnd_pt_in(double u, double v, AG_TEDGE* te0, int outer, int* err);
/* The same against a face's loops, the first one outer; a null list is
 * the whole surface (1). */
int ag_bnds_pt_in(double u, double v, AG_BOUNDARY* bnd, int* err);
int ag_face_pt_in(AG_FACE* face, double u, double v, int* err);
/* The n-th (n >= 2) of the dyadic fractions 1/2, 1/4, 3/4, 1/8, 3/8, ... */
double ag_subdiv_frac(int n);
/* A point strictly inside the face's region into (u, v), from the longest
 * interval (squared length at least tol) between isoline crossings;
 * nonzero on success, *err 1 when a crossing search reported a problem. */
int ag_face_inner_pt(AG_FACE* face, double* u, double* v, double tol, int* err);

/* ---- Oriented face normals and wedge tests ----------------------------------------------------- */

/* The surface's normal (and point, partials) at (u, v), negated when the
 * face's flipnorm is set; ag_srf_eval_normal's result, -1 for a null
 * face. */
int ag_face_eval_normal(double u, double v, AG_FACE* face, double* pt, double* Su, double* Sv, double* n);
int ag_face_pt_normal(double u, double v, AG_FACE* face, double* pt, double* n);
/* The oriented unit normal from evaluated derivative nodes (point, Su, Sv
 * reached from the first); 1 when it exists. */
int ag_face_normal_nodes(const double* uv, AG_FACE* face, AG_SNODE* nodes, double* n);
/* The first derivative of the curve at t (right-hand), negated when
 * reverse is set; ag_eval_d1's result. */
int ag_crv_tangent_dir(int reverse, double t, AG_CURVE* crv, double* d);
/* Wedge tests at a vertex: 1 or 0 for the direction d against the corner
 * edges a (and b) through F3's oriented normal at uv3, ties within 2^-26
 * broken by normal curvatures across d of F1, F2, F3 (equal within 1e-6:
 * strict_off). 1 for a null F3; 0 with *err set (kernel error 6877, 6878,
 * 6879; sub-code 1 no normal, 2 no curvature, 3 a point on a collapsed
 * side or a direction that does not split along the partials). */
int ag_xff_wedge_side(int strict_off, const double* d, const double* a, const double* b, AG_FACE* F1, AG_FACE* F2,
                      AG_FACE* F3, const double* uv1, const double* uv2, const double* uv3, int* err);
int ag_xff_wedge_side2(int strict_off, const double* d, const double* a, AG_FACE* F1, AG_FACE* F2, AG_FACE* F3,
                       const double* uv1, const double* uv2, const double* uv3, int* err);
int ag_xff_wedge_side_nodes(int strict_off, const double* d, const double* a, const double* b, AG_FACE* F1, AG_FACE* F2,
                            AG_FACE* F3, AG_SNODE* nodes1, AG_SNODE* nodes2, const double* uv3, int* err);

/* ---- (u, v) curves against boundaries ------------------------------------------------------- */

/* The side of the surface's parameter rectangle the (u, v) curve runs
 * along within sqrt(2^-52): 1 u-min, 2 v-min, 3 u-max, 4 v-max; 0 none; -1
 * when that cannot be told (the curve's box or a point not had). */
int ag_uv_crv_on_srf_bnd(AG_CURVE* crv, AG_SURFACE* srf);
/* The distance from the (u, v) point P to the face's boundary (pedges),
 * with the nearest point, edge, loop and pedge parameter. Direction 1 (-1)
 * moves a foot at an edge's end onto the start of the next edge (the end of
 * the previous one) and a foot at its start (end) onto that end itself; 0
 * leaves it. -1 for a face without loops or when a pedge's domain or
 * point cannot be had. */
double ag_face_bnd_closest(double* out, AG_FACE* face, const double* P, int direction, AG_TEDGE** te_out,
                           AG_BOUNDARY** bnd_out, double* t_out);

/* Whether the (u, v) curve runs along one loop of a face: the face of the
 * ring from record that holds an interior point of face (same surface
 * point at the same (u, v)), then the loop's edges nearest the curve's
 * start, middle and end within 1e-4 of the first face's surface domain
 * size. 1 with that face, the count of edges of the run (first to last,
 * following next for direction 1, prev for -1, the way the curve runs),
 * the first and last edge and the pedge parameters of the curve's ends on
 * them; 0 when no face of the ring qualifies or the curve leaves the loop. */
int ag_uv_crv_bnd_run(AG_FACE* face, AG_CURVE* crv, AG_FACE* record, AG_FACE** face_out, int* count,
                      AG_TEDGE** te_first, AG_TEDGE** te_last, double* t_first, double* t_last, int* direction);

/* Direction code of the count + 1 control points of the 2D spline bs from
 * node in coordinate k (Cartesian, for a rational spline too): 1 rising, -1
 * falling, 2 flat (every step within tol), 0 turning. */
int ag_cv_monotone_dir(int count, double tol, const AG_SPLINE* bs, const AG_CNODE* node, int k);
/* Knots of multiplicity 1 inserted at the middle of every span from first's
 * knot to end's, then again in every run of spans whose polygon still turns
 * in u or v, one level deeper each time, until every polygon runs one way;
 * 0 done, -1 after 32 levels (kernel error 6085, detail 1), when a deeper
 * level failed (6085, detail 2) or when memory ran out first (detail 3).
 * A refinement is whole or not made: after -1 the spline is as it was,
 * and an open spline keeps its nodes either way (a periodic one is given
 * new nodes when it is refined). */
int ag_pbs_refine_monotone(AG_CNODE* first, AG_CNODE* end, AG_SPLINE* bs, double tol, int depth, int* err);
/* 1 when the knot at node is no turning point of the polygon: a null
 * spline, degree 1, a domain end or a knot below full multiplicity, or the
 * polygons of the spans ending and starting there running one way each in u
 * and in v without turning back; else 0. */
int ag_pbs_knot_keeps_monotone(AG_SPLINE* bs, AG_CNODE* node);

#ifdef __cplusplus
}
#endif

#endif
