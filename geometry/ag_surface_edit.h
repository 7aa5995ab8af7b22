/* Structural edits of a surface that keep or combine its geometry: degree
 * elevation, Bezier splitting, joining across an edge, sums of control
 * nets, and cutting pieces out of the node grid (blocks, sub-surfaces over
 * a uv box, in-place clipping), with the single-node constructors and knot
 * setters those edits use. */
#ifndef QM_GEOMETRY_AG_SURFACE_EDIT_H
#define QM_GEOMETRY_AG_SURFACE_EDIT_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Degree elevation ------------------------------------------------------ */

/* Raises mu (dir 0) or mv (dir 1) by one in place; the direction must be
 * one clamped span. A rational surface comes out with (x, w) points (rat
 * flags 1 or 0). 0, or -1 (nothing changed) for a surface that does not
 * qualify or when memory runs out. */
int ag_srf_bezier_elevate(AG_SURFACE* srf, int dir);
/* ag_srf_bezier_elevate in u until mu reaches du, then in v up to dv; 0,
 * or -1 at the first elevation that fails. */
int ag_srf_raise_degree(AG_SURFACE* srf, int du, int dv);
/* A new surface one degree higher in u (v, both) with the same geometry:
 * every run of equal knots gains one copy. An unclamped direction is
 * clamped at its domain ends first, so the domain is kept. Null for a null
 * surface, a degree of 32 or more in the raised direction, or when memory
 * runs out; the input is never changed. */
AG_SURFACE* ag_srf_elevate_u(AG_SURFACE* srf);
AG_SURFACE* ag_srf_elevate_v(AG_SURFACE* srf);
AG_SURFACE* ag_srf_elevate_uv(AG_SURFACE* srf);
/* Links each node of the row from upper to the node of the row from lower
 * in the same column where the vertical links are missing. */
void ag_snode_link_rows(AG_SNODE* lower, AG_SNODE* upper);

/* ---- Splitting and joining -------------------------------------------------- */

/* Splits a Bezier patch (one clamped span each way) at u = x (v = x; for
 * BEZIER01 x is the fraction of the domain): srf keeps [x, u1], before, a
 * patch of the same degrees, receives [u0, x]. 0, or -1 when x is not
 * inside the domain or the patches do not fit. A surface with an exact
 * evaluator is split by ag_srf_evaluator_split. */
int ag_srf_bezier_split_u(AG_SURFACE* srf, double x, AG_SURFACE* before);
int ag_srf_bezier_split_v(AG_SURFACE* srf, double x, AG_SURFACE* before);
/* srf split at x in u (dir 0) or v (1) as above, both halves keeping the
 * evaluator (other's record a copy of srf's, sharing its master) and
 * their proxy nets made again from it. 1 when srf has no evaluator, 0
 * done, -1 when the split, the copy or a refresh failed. */
int ag_srf_evaluator_split(AG_SURFACE* srf, int dir, double x, AG_SURFACE* other);
/* Appends *pb at a's umax (vmax) edge. The two must have the same degrees,
 * span count and point size across the seam, a clamped at that end and b
 * at its start, their seam control lines equal (not checked). b's domain
 * is shifted to start at a's end; the seam knot keeps full multiplicity.
 * *pb is consumed and nulled. 0, or -1 with both unchanged when the shapes
 * do not fit. */
int ag_srf_join_u(AG_SURFACE* a, AG_SURFACE** pb);
int ag_srf_join_v(AG_SURFACE* a, AG_SURFACE** pb);

/* ---- Control-net sums (the grids must match; not checked) ------------------- */

/* A new surface whose control points are A + B (add set) or A - B over dim
 * coordinates; it copies the rational operand (A when both are), and when
 * both are rational its weights are the products of theirs. */
AG_SURFACE* ag_srf_add_sub(AG_SURFACE* a, AG_SURFACE* b, int add);
/* A copy of s1 whose control points are a P1 + b P2 over dim coordinates
 * (s1's weights kept). */
AG_SURFACE* ag_srf_lin_comb(double a, AG_SURFACE* s1, double b, AG_SURFACE* s2);

/* ---- Nodes and knot setters --------------------------------------------------- */

/* ag_snode_new with a copy of n doubles of Pw (no point when Pw is null)
 * and no knots; null when memory runs out. */
AG_SNODE* ag_snode_new_pw(AG_SNODE* unext, AG_SNODE* uprev, AG_SNODE* vnext, AG_SNODE* vprev, int n, const double* Pw);
/* Unlinks the node (its neighbours linked past it) and frees it with its
 * point of n doubles and its own u and v doubles; the pointer is nulled. */
void ag_snode_free(AG_SNODE** pnd, int n);
/* Frees every node of nd's row (mode 1) or column (mode 0) with its point
 * of n doubles (not the knots), nd included. */
void ag_snode_free_line(AG_SNODE* nd, int mode, int n);
/* A fresh double holding x for the node's u (v) knot; the value, or x when
 * memory runs out (the knot then unchanged). */
double ag_snode_set_u(AG_SNODE* nd, double x);
double ag_snode_set_v(AG_SNODE* nd, double x);
void ag_snode_free_u(AG_SNODE* nd);
void ag_snode_free_v(AG_SNODE* nd);
void ag_snode_clear_u(AG_SNODE* nd);
void ag_snode_clear_v(AG_SNODE* nd);
void ag_snode_clear_uv(AG_SNODE* nd);
void ag_snode_share_u(AG_SNODE* nd, const AG_SNODE* from);
void ag_snode_share_v(AG_SNODE* nd, const AG_SNODE* from);

/* ---- Blocks, sub-surfaces and clipping ------------------------------------------ */

/* A new surface of nu x nv spans whose node0 is the source's current node,
 * its knots copied with their sharing; null when the source has too few
 * nodes there or memory runs out. */
AG_SURFACE* ag_srf_copy_block(int nu, int nv, AG_SURFACE* srf);
/* Cuts the grid in place to new node0 p and noden q: the degree - 1 lines
 * outside p become knot-only, everything beyond is freed. */
void ag_srf_trim_grid(AG_SNODE* p, AG_SNODE* q, AG_SURFACE* srf);
/* The surface over [u0, u1] x [v0, v1] (within the domain), a box edge
 * within 1e-10 of a knot snapping to it; clamped at the box where it cuts
 * the domain. The sub-surface is new (null for an empty or inverted box or
 * when memory runs out), the clip is done in place (nothing for an empty
 * box) and allocates nothing. */
AG_SURFACE* ag_srf_sub_uv_box(const double* uv0, const double* uv1, AG_SURFACE* srf);
void ag_srf_clip_uv_box(const double* uv0, const double* uv1, AG_SURFACE* srf);
/* A plane patch (one bilinear span, special type PLANE) restricted in place
 * to the box, which may reach beyond the domain; 0, or -1 when it does not
 * qualify or the box is narrower than 1e-6. */
int ag_srf_plane_restrict(AG_SURFACE* srf, const double* uv0, const double* uv1);

#ifdef __cplusplus
}
#endif

#endif
