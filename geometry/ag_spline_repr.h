/* Changes of a spline's representation that keep its curve: knot removal,
 * whole knot vectors for new splines, degree elevation, added or dropped
 * coordinates, weights, and making two splines compatible. */
#ifndef QM_GEOMETRY_AG_SPLINE_REPR_H
#define QM_GEOMETRY_AG_SPLINE_REPR_H

#include "geometry/ag_spline.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Knot removal -------------------------------------------------------- */

/* Modes of the removal entries. */
enum { AG_REMOVE_TEST = 0, AG_REMOVE_WITHIN_TOL = 1, AG_REMOVE_ALWAYS = 2 };

int ag_bs_remove_knot_at_node(AG_SPLINE* bs, double tol, int mode);
/* The same with the removal error (L1 over the stored control-point values)
 * written through err when err is not null; -1 there when the knot is not
 * removable at all. */
int ag_bs_remove_knot_err(AG_SPLINE* bs, double tol, int mode, double* err);
int ag_bs_node_has_margin(const AG_SPLINE* bs);
/* The removals that keep a periodic spline periodic (the knots beyond its
 * ends and the control points that wrap made afresh), and the fix-ups
 * themselves: 1 done (removed), 0 not, or AG_BS_KNOTS_REFUSED when memory
 * for the knots beyond the ends is refused; the spline is then as it was
 * and AG_BS_KNOTS_ERR (detail 6) goes through the error hook. */
int ag_bs_remove_knot_tol(AG_SPLINE* bs, double tol, int mode);
int ag_bs_remove_knot_periodic(AG_SPLINE* bs, double tol, int mode);
int ag_bs_periodic_fill(AG_SPLINE* bs, double t);
int ag_bs_periodic_knots(AG_SPLINE* bs);
/* Every interior knot that goes within tol: 1 when any went, 0 none, or
 * AG_BS_KNOTS_REFUSED as above at the first refused one (the removals
 * before it stay, each whole). */
int ag_bs_remove_knots(AG_SPLINE* bs, double tol);

/* ---- Knot vectors and construction helpers --------------------------------- */

double* ag_bs_greville(const AG_SPLINE* bs, double* array, int* count);
double* ag_params_subdivide(double* array, int* count, const double* values, int n_values, int n);
/* The knot vector builders answer 0, -1 for unusable arguments, or
 * AG_BS_KNOTS_REFUSED when memory runs out: the spline's knots are then as
 * they were, and AG_BS_KNOTS_ERR goes through the error hook (detail 1
 * uniform, 2 from points, 3 averaged, 4 lofted, 5 the chord range; 6 is
 * the periodic knots of the removals above, 7 the copies that the
 * compatibility edits below work on). A spline that cannot be evaluated
 * where its points are needed is heard the same way (detail 8 the chord
 * range's ends, -1 with the knots as they were; 9 the chord length, 0; 10
 * the ends joined, -1). */
enum { AG_BS_KNOTS_REFUSED = -2, AG_BS_KNOTS_ERR = 7406 };
int ag_bs_uniform_knots(double a, double b, AG_SPLINE* bs);
int ag_bs_knots_from_points(AG_SPLINE* bs, AG_CNODE* points, int kind);
int ag_bs_average_knots(int count, AG_SPLINE** splines, AG_SPLINE* target);
int ag_bs_chord_knots_range(AG_SPLINE* bs, int a, AG_CNODE* points);
int ag_bs_loft_knots(AG_SPLINE* splines, AG_SPLINE* target);
double ag_bs_chord_length(AG_SPLINE* bs);
/* Meets first's end and second's start at one point, trimming each where
 * that keeps their tangents: 0, 1 a vanishing end tangent, 2 too far to
 * trim (the ends only moved), -1 unusable splines, an end that cannot be
 * evaluated or memory run out (the splines then half joined, only to be
 * freed). */
int ag_bs_join_ends(AG_SPLINE* first, AG_SPLINE* second);

/* ---- Degree, coordinates, weights and compatibility -------------------------- */

AG_SPLINE* ag_bs_raise_degree_1(AG_SPLINE* bs);
int ag_bs_raise_degree_to(AG_SPLINE* bs, int degree);
int ag_bs_raise_degree_bezier(AG_SPLINE* bs);
int ag_bs_set_ctype(AG_SPLINE* bs);
int ag_bs_normalize_weights(AG_SPLINE* bs);
/* One coordinate more (holding value, after the others) or coordinate k
 * dropped: bs / 0, or null / -1 when memory runs out (the spline as it
 * was). */
AG_SPLINE* ag_bs_add_coord(AG_SPLINE* bs, double value);
int ag_bs_drop_coord(AG_SPLINE* bs, int k);
/* One degree, rationality, domain and knot vector for a and b: 0, or 1 for
 * unusable splines or when memory runs out (both then as they were; a
 * refused copy heard as AG_BS_KNOTS_ERR detail 7). */
int ag_bs_make_compatible(AG_SPLINE* a, double ta, AG_SPLINE* b, double tb);
int ag_bs_make_compatible_tol(AG_SPLINE* a, AG_SPLINE* b);
/* Each spline takes the other's knots (merge, values within tol taken as
 * one; differing domains go to [0, 1] first) or the higher multiplicity of
 * the knots they share (match): 0, 1 for unusable splines, 2 when memory
 * runs out (both then as they were; heard where it was refused). */
int ag_bs_merge_knots(AG_SPLINE* a, AG_SPLINE* b, double tol);
int ag_bs_match_mult(AG_SPLINE* a, AG_SPLINE* b, double tol);
int ag_bs_snap_knots(AG_SPLINE* a, double ta, AG_SPLINE* b, double tb);
/* The ring's splines given one degree, dimension and rationality and
 * joined where they meet; s, or null when memory ran out, a joint's
 * speeds cannot be evaluated (AG_BS_NORMALIZE_ERR detail 2) or a join
 * could not read an end weight (AG_CRV_JOIN_ERR detail 4), heard once;
 * the ring is then left part converted, each spline still whole. */
AG_SPLINE* ag_bs_ring_merge(AG_SPLINE* s);

#ifdef __cplusplus
}
#endif

#endif
