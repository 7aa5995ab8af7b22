/* The face/face vertex builders: for every point where a boundary edge of
 * one side meets the other side, the vertex records of the intersection
 * curves that start or end there, filed by pair of faces, with the vertex
 * ids shared by the points of one boundary corner. */
#ifndef QM_GEOMETRY_AG_FFX_VERTS_H
#define QM_GEOMETRY_AG_FFX_VERTS_H

#include "geometry/ag_ffx.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether an intersection curve of the two faces ends at a boundary point
 * in one sense (emit), whether its vertex record names the tedge
 * (attach), and its boundary code (0, -1, or 1 when the curve runs along
 * the boundary). */
typedef struct AG_FFX_OUTCOME {
    int emit;
    int attach;
    int bflag;
} AG_FFX_OUTCOME;

/* T = N1 x N2 made unit, 0; else T zero and 2 when one vector is
 * negligible against the other, +1 / -1 when they are parallel the same /
 * the other way. */
int ag_ffx_int_dir(const double* N1, const double* N2, double* T);

/* For a transversal contact at a boundary point (X0 at the end of te0, X1
 * the same point at the start of te1; equal for an edge interior), with
 * T = unit(N_other x N_own) the sense of the curves: out_plus for a curve
 * ending at the point coming along T (record tanflag +2), out_minus for
 * one starting there along T (-2); from the side marks of the points'
 * first contacts, the edge tangents and wedge tests on the faces. 1 with kernel error 6866 (sub-code 1 parallel normals, 2 a turn
 * out of range, 3 / 5 / 7 / 8 a tangent failed or left the plane, 10 a
 * side mark out of range, 13 / 14 te0 / te1 without 3D curve) or when a
 * wedge test failed; else 0. side (0 A, 1 B) is not needed by the test. */
int ag_ffx_classify_cross(int side, AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, const double* N_own,
                          const double* N_other, AG_FFX_OUTCOME* out_plus, AG_FFX_OUTCOME* out_minus, int* err);

/* 1 when t is the end of te in its loop order (on its 3D curve, its own
 * or its twin's, else its 2D curve). */
int ag_ffx_at_loop_end(double t, AG_TEDGE* te);

/* Edge on face: X inside te's edge (te owns it) on the face of X's first
 * contact. Each twin side with a transversal class gives a record per
 * direction the crossing classifier emits; a tangential side goes to
 * ag_ffx_tangent_A / _B, degenerate sides are not handled here. *err set
 * by a failing classifier or parameter-plane solver. */
void ag_ffx_edge_face_A(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs, int* err);
void ag_ffx_edge_face_B(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs, int* err);
/* Vertex on face: X at an end of te's edge. 0, 1 no point at the start of
 * the following tedge, 2 the vertex is at a pole of its surface, 3 the
 * transversal builder reported an error. flag 1: both twin sides. */
int ag_ffx_vertex_face_A(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                         int* err);
int ag_ffx_vertex_face_B(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* list, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                         int* err);
/* The transversal case of a vertex: p ends at X, p_next starts at X_next.
 * 0 done, 1 / 2 a normal not computable, 3 normals parallel or degenerate,
 * 4 classifier error, 6 / 7 T not writable in A's / B's parameter plane. */
int ag_ffx_vertex_face_tr_A(AG_XEF_PT* X, AG_TEDGE* p, AG_TEDGE* p_next, AG_XEF_PT* X_next, AG_XEF_SET* list,
                            int* vid_count, AG_FFX_PAIRS* pairs, int* err);
int ag_ffx_vertex_face_tr_B(AG_XEF_PT* X, AG_TEDGE* p, AG_TEDGE* p_next, AG_XEF_PT* X_next, AG_XEF_SET* list,
                            int* vid_count, AG_FFX_PAIRS* pairs, int* err);

/* Edge on edge: X inside A's edge teA (owning it), Y the same point
 * inside B's edge teB. Both points move to their midpoint; for each pair
 * of twin sides (both sides with flag 1 or on a seam, else the first)
 * with a transversal class on both, a record for each direction both
 * sides' classifiers emit; a degenerate class goes to
 * ag_ffx_edge_edge_deg, a tangential one to ag_ffx_edge_edge_tangent (11
 * when it failed with an error). 0 done; 1 /
 * 4 a normal not computable; 2 a contact missing; 3 the points disagree
 * on the class; 5 normals parallel; 6 / 7 a classifier error; 8 / 9
 * solver errors; 10 the degenerate builder failed. */
int ag_ffx_edge_edge(AG_TEDGE* teA, AG_XEF_PT* X, AG_XEF_SET* listA, AG_TEDGE* teB, AG_XEF_PT* Y, int* vid_count,
                     AG_FFX_PAIRS* pairs, int flag, int* err);

/* Edge on vertex: X inside A's edge teA at a vertex of B; each contact of
 * X (a face of B meeting the point) in turn, with B's tedges before and
 * after the vertex. 0 done; 1 a contact without tedge; 2 a B point
 * missing at the vertex; 3 a contact missing; 4 to 9 as for
 * ag_ffx_edge_edge, 12 the degenerate builder failed, 13 the
 * tangential one (ag_ffx_edge_edge_tangent). */
int ag_ffx_edge_vertex_A(AG_TEDGE* teA, AG_XEF_PT* X, AG_XEF_SET* listB, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                         int* err);

/* The twin: X inside B's edge teB at a vertex of A (listA holds A's
 * points). Records with vidA the A vertex's id, vidB X's. */
int ag_ffx_edge_vertex_B(AG_TEDGE* teB, AG_XEF_PT* X, AG_XEF_SET* listA, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                         int* err);
/* Vertex on vertex: X at the end of A's edge teA at a vertex of B. The
 * first A side whose tedge ends at X is treated, with each contact of X.
 * 0 done; 1 no point at the start of the following A tedge; 2 a contact
 * without tedge; 3 a B point missing; 4 / 5 a contact missing; 6 to 11
 * as 4 to 9 of ag_ffx_edge_edge, 15 the degenerate builder failed, 16
 * the tangential one (ag_ffx_edge_edge_tangent). */
int ag_ffx_vertex_vertex(AG_TEDGE* teA, AG_XEF_PT* X, AG_XEF_SET* listA, AG_XEF_SET* listB, int* vid_count,
                         AG_FFX_PAIRS* pairs, int flag, int* err);

/* The first derivative of the curve at t, negated when flag is 1. */
int ag_crv_eval_tan_signed(int flag, double t, void* crv, double* D);
/* Whether the direction d at a boundary point of faceOwn runs into the
 * other face: 1 without a twin face; else by the sign of (d x Nt) . N_other
 * with Nt the twin face's oriented normal at uvTwin (beyond sqrt(2^-52)
 * either way: 1 below, 0 above). Near zero the direction counts only in
 * mode 1. 0 with *err set (kernel error 6878, sub-code 2) when the twin's
 * normal cannot be evaluated. */
int ag_ffx_dir_inside(int mode, const double* d, const double* N_other, AG_FACE* faceOther, AG_FACE* faceOwn,
                      AG_FACE* faceTwin, const double* uvOther, const double* uvOwn, const double* uvTwin, int* err);
/* Vertex on face with a degenerate contact (class 2: coplanar faces): X at
 * the end of p (A), Y the same vertex at the start of q. The edges' own
 * directions, where they run into B, give a +2 record along p and a -2
 * record along q (tan 2, bflagA 1). 0 done; 1 class not 2 or A's normal not
 * computable; 2 B's normal not computable; 3 / 8 an edge tangent that
 * cannot be made unit; 4 / 9 the inside test failed; 6, 7, 11, 12 T not
 * writable in a parameter plane. */
int ag_ffx_vertex_face_deg(AG_XEF_PT* X, AG_TEDGE* p, AG_TEDGE* q, AG_XEF_PT* Y, AG_XEF_SET* list, int* vid_count,
                           AG_FFX_PAIRS* pairs, int* err);

/* Boundaries of both sides meeting at a degenerate contact: p and q the A
 * tedges before and after (points X, X2), r and s B's (Y, Y2); equal
 * pairs for an edge interior. A's piece arriving along p makes a +2
 * record when it lies in B's corner and runs into B, A's piece leaving
 * along q a -2 record likewise; where the A piece runs along a B boundary
 * tedge, B's edge must run into A too (bflagB 1). 0 done; 1 class not 2
 * or A's normal not computable; 2 B's normal not computable; 3 / 11 a
 * sector test failed; 4 / 6 / 12 / 14 an edge tangent not computable; 5 /
 * 7 / 13 / 15 an inside test failed; 8 to 10, 16 to 18 T not writable in
 * a parameter plane. */
int ag_ffx_edge_edge_deg(AG_TEDGE* p, AG_XEF_PT* X, AG_TEDGE* q, AG_XEF_PT* X2, AG_XEF_SET* list, AG_TEDGE* r,
                         AG_XEF_PT* Y, AG_TEDGE* s, AG_XEF_PT* Y2, int* vid_count, AG_FFX_PAIRS* pairs, int* err);

/* The boundary vertex pass: every point of both edge lists handed to the
 * builder of its kind of contact, then the records of one id snapped to
 * one point. flag 1: builders treat both twin sides. 0 when every point's
 * vertex was built, or another vertex record lies at its place, or it sits
 * on a pole of its own surface (as a singular tedge does); else the code
 * of the last kind whose builder failed with no vertex at its point (1
 * edge on face, 3 edge on edge, 4 edge on vertex, 5 vertex on face, 6
 * vertex on vertex; 2 a point whose edges' domains could not tell whether
 * it ends them). A place that cannot be noted marks the pairs lost. */
int ag_ffx_bnd_verts(AG_XEF_SET* listA, AG_XEF_SET* listB, int* vid_count, AG_FFX_PAIRS* pairs, int flag);

/* The id already given at the boundary corner where te0 (point X0) ends
 * and te1 (X1) starts: X0's, X1's, else that of an end point met walking
 * round the corner through twins and neighbouring tedges with 3D curves,
 * both ways; 0 when none. */
int ag_ffx_vid_find(AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, AG_XEF_SET* set);

/* For every piece of an edge of list lying on a face of the other side
 * (side mark 3, or with flag 0 also 4 along a boundary tedge owning its
 * 3D curve) and seen so from both its ends: a vertex record at its start
 * and at its end. Where an end lies on that face's seam and the contacts
 * on both sides of it carry the mark, the one on the stretch's side (the
 * nearest in (u, v) to the edge just inside it) makes the record. flag 1:
 * list is side B, the records are swapped into A's fields. The first node
 * of list; null with *err set when a direction cannot be written in a
 * parameter plane, the edge's or its (u, v) curve's tangent at the point
 * cannot be had, or a point just inside a stretch cannot be placed on the
 * surface. */
AG_XEF_TENODE* ag_ffx_overlap_verts(AG_XEF_SET* list, AG_XEF_SET* other, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                                    int* err);

/* The records of the curves leaving the pole of a singular tedge (node's
 * key, no 3D curve) of side A (side 1) or B (-1), one per branch record
 * of its points, all with one id. 0 done; 1 side not +-1; 2 a point
 * without branch; 3 a branch of another kind; 4 a point on a boundary
 * tedge of the other face; 5 a contact not transversal; 6 the neighbour a
 * curve leaves along has no node in list; 7 its end point is not this
 * point; 9 a branch without orientation. Records made before a failure
 * stay. */
int ag_ffx_singular_te(int side, AG_XEF_TENODE* node, int* vid_count, AG_XEF_SET* list, AG_FFX_PAIRS* pairs);

/* ---- Tangential contacts ------------------------------------------------ */

/* One candidate curve piece of a tangential contact: value 0 none, else
 * the sense (+1 / -1) along the direction it was found for; attach and
 * bflag as in AG_FFX_OUTCOME. */
typedef struct AG_FFX_SLOT {
    int value;
    int attach;
    int bflag;
} AG_FFX_SLOT;
/* The two pieces along one direction of a tangential contact. */
typedef struct AG_FFX_TAN2 {
    AG_FFX_SLOT slot[2];
} AG_FFX_TAN2;

/* Partials of the face's surface up to order 2 at uv into the six-node
 * grid (ag_snode_link6 order) and the unit normal N, negated on a flipped
 * face; 0 for a null face or a failure, else 1. */
int ag_face_eval_d2(const double* uv, AG_FACE* face, AG_SNODE* grid, double* N);
/* The normal curvatures of the two surfaces across the unit direction d
 * (cls the contact class, +1 normals alike, -1 opposite; flips orient
 * them): c1 at the points, c2 after a point on a knot line is taken from
 * the span d leaves into; each +3 / -3 when they agree, else -2 when B
 * bends further along the normal than A and +2 when less. 1 with *err set
 * when a curvature cannot be evaluated, else 0. */
int ag_ffx_curv_compare(const double* d, int cls, int flipA, const double* uvA, AG_SURFACE* srfA, int flipB,
                        const double* uvB, AG_SURFACE* srfB, int* c1, int* c2, int* err);
/* A tangential contact at a boundary point of the own face (X0 at the end
 * of te0, X1 the same point at the start of te1; equal for an edge
 * interior) with the one direction d in which the surfaces meet: the
 * piece on the -d side (arriving along +d) goes to out_plus, the one on
 * the +d side (leaving along +d) to out_minus, each emitted (value +1)
 * when it runs into the own face or along its boundary (bflag 1). c1 and
 * c2 must decide (+-2). 1 with kernel error 6869 (sub-code 1 undecided
 * curvatures, 2 a tedge without 3D curve or face, 3 a tangent that cannot
 * be evaluated or lies along the normal), else 0. */
int ag_ffx_classify_tangent(int side, AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, const double* d,
                            int c1, int c2, const double* N_own, const double* N_other, AG_SNODE* gridOwn,
                            AG_SNODE* gridOther, AG_FFX_OUTCOME* out_plus, AG_FFX_OUTCOME* out_minus, int* err);
/* The same with two crossing directions: o1 for the curves arriving along
 * d1 (slot 0 value +1: the piece on the -d1 side; slot 1 value -1: on the
 * +d1 side), o2 for those leaving along d2 (slot 0 +1: on the +d2 side;
 * slot 1 -1: on the -d2 side). Kernel error 6870 with the sub-codes of
 * ag_ffx_classify_tangent (2, 3). */
int ag_ffx_classify_tangent2(int side, AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, const double* d1,
                             const double* d2, const double* N_own, const double* N_other, AG_SNODE* gridOwn,
                             AG_SNODE* gridOther, AG_FFX_TAN2* o1, AG_FFX_TAN2* o2, int* err);
/* Edge or vertex of side A on a face of B at a tangential contact: X on
 * te1, Y the same point on te2 (te2 = te1 and Y = X for an edge point; for
 * a vertex the following tedge and its first point). Records with tan the
 * contact class, +2 for a piece arriving along T, -2 for one leaving. 0
 * done or nothing to do (the surfaces part in every direction); 1 second-
 * order data not computable; 2 the directions not found; 3 / 4 the
 * curvature comparison failed / did not decide (no error then); 5 / 9 a
 * classifier failed; 6 / 7 T not writable in A's / B's parameter plane. */
int ag_ffx_tangent_A(AG_XEF_PT* X, AG_TEDGE* te1, AG_TEDGE* te2, AG_XEF_PT* Y, AG_XEF_SET* list, int* vid_count,
                     AG_FFX_PAIRS* pairs, int* err);
/* The twin for a point of a B tedge on a face of A; the curve's sense is
 * mirrored (a piece arriving along T in A's reading is filed leaving
 * along -T). */
int ag_ffx_tangent_B(AG_XEF_PT* X, AG_TEDGE* te1, AG_TEDGE* te2, AG_XEF_PT* Y, AG_XEF_SET* list, int* vid_count,
                     AG_FFX_PAIRS* pairs, int* err);

/* Boundaries of both sides meeting at a tangential contact: pA / pA2 A's
 * tedges before and after the point (X, X2), pB / pB2 B's (Y, Y2); equal
 * pairs for an edge interior. A piece of a curve gets a record when both
 * faces hold it, or one holds it along its boundary; ids go into all four
 * points. 0 done (also when the surfaces part in every direction); 1
 * second-order data not computable; 2 directions not found; 3 / 6 a
 * curvature comparison failed, 4 / 7 it did not decide (no error); 5, 8,
 * 12, 13 a classifier failed; 10 / 11 T not writable in A's / B's
 * parameter plane. */
int ag_ffx_edge_edge_tangent(AG_TEDGE* pA, AG_XEF_PT* X, AG_TEDGE* pA2, AG_XEF_PT* X2, AG_XEF_SET* list, AG_TEDGE* pB,
                             AG_XEF_PT* Y, AG_TEDGE* pB2, AG_XEF_PT* Y2, int* vid_count, AG_FFX_PAIRS* pairs, int* err);

#ifdef __cplusplus
}
#endif

#endif
