/* Building and changing a face's trimming loops: loops made from curves
 * that lie on the face's surface, the outer loop replaced and inner loops
 * added with their orientation checked, a face made from a surface and
 * (u, v) trimming curves, and the face's surface clipped and
 * re-parametrised to its loops. New loops come with btype -1 (open or not
 * yet known) or -2 (closed, ends joined) until they are put into a face;
 * new tedges have revedge 0, gcon -1, mono 0 and no twin. None of these
 * changes a face before its checks have passed; a refused loop is the
 * caller's unless said otherwise. */
#ifndef QM_GEOMETRY_AG_FACE_LOOPS_H
#define QM_GEOMETRY_AG_FACE_LOOPS_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The orientation of a loop in its surface's parameter plane by the ray
 * test: 0 outer (counter-clockwise), 1 inner, -1 undecided (reported
 * through the kernel's error hook, code 7760). */
int ag_bnd_loop_orientation(AG_BOUNDARY* bnd);

/* Every edge of b's ring gets b as its owner; b's box is made again. */
void ag_bnd_own_edges(AG_BOUNDARY* b);
/* The 3D curve projected onto the face's surface. A curve whose splines do
 * not join gives a ring of one-edge loops (btype -1), each spline its own;
 * any other one loop of consecutive tedges whose pedges meet, closed
 * (btype -2) when its ends lie within a quarter of the domain in u and in
 * v, else -1. Null (status set) on a failed projection; nothing is left
 * then. */
AG_BOUNDARY* ag_bnd_from_crv(AG_CURVE* crv, AG_FACE* face, double e_tol, double pe_tol, int* status);
/* One loop (btype 0) of tedges spline by spline of the 3D curve, each with
 * the piece of the (u, v) curve over the same parameters; copies are used.
 * Null with *failed set when the curves do not fit or the pedges cannot
 * be made to meet. */
AG_BOUNDARY* ag_bnd_from_crv_pair(AG_FACE* face, AG_CURVE* edge, AG_CURVE* pcrv, double e_tol, double pe_tol,
                                  int* failed);
/* The loop put in place of the face's outer loop (which is freed); a plane
 * is restricted to the new loop's box. 0 done (also, with nothing changed,
 * for a null face or loop), 1 refused (the old outer loop has twins, or the
 * orientation is undecided), 2 the loop runs as an inner one. */
int ag_face_replace_outer(AG_FACE* face, AG_BOUNDARY* loop);
/* The loop added as an inner loop at the end of the face's ring. 0 done, 1
 * orientation undecided, 2 the loop runs as an outer one, 3 no face, loop
 * or outer loop. */
int ag_face_add_inner(AG_FACE* face, AG_BOUNDARY* loop);
/* The same from a 3D curve through ag_bnd_from_crv; a refused loop is
 * freed. Replace: 0 done, 1 no loop, twins or undecided, 2 inner
 * orientation. Inner: 0 done (also for a null face or curve), 1 no loop,
 * 2 wrong or undecided orientation, 3 no outer loop. */
int ag_face_replace_outer_crv(AG_CURVE* crv, AG_FACE* face, double e_tol, double pe_tol, int* status);
int ag_face_add_inner_crv(AG_CURVE* crv, AG_FACE* face, double e_tol, double pe_tol, int* status);
/* The outer loop replaced by the four sides of the surface's domain;
 * *status 0 done, 1 no outer loop (or not the face's own), 2 a tedge of the
 * old loop has a twin. */
void ag_face_reset_outer(AG_FACE* face, int* status);
/* The face of srf (which passes into it) trimmed by the (u, v) curves: the
 * first the outer loop, the others inner loops; null entries are skipped
 * and the curves are copied. A loop running the wrong way is turned round
 * once. status: 0, 1 a 3D image was not exact, 2 no outer loop could be
 * made, 3 a loop was refused (it is left out), 4 an inner loop could not be
 * made. With fit the surface is fitted to the loops (ag_face_fit_domain).
 * Null only for a null surface or when memory runs out. */
AG_FACE* ag_face_from_crvs(AG_SURFACE* srf, int n, AG_CURVE** crvs, double e_tol, double pe_tol, int fit, int* status);
/* The surface clipped to the outer loop's (u, v) box, widened by 0.02 of
 * its width on each side in a direction whose flag is set, else moved out
 * to the nearest knots. */
void ag_face_clip_to_loops(AG_FACE* face, int widen_u, int widen_v);
/* The surface clipped to the outer loop's box; when that leaves less than
 * half of the old extent in u or v, both directions are re-parametrised by
 * the surface's mean iso-curve lengths (1), else 0 (also when that
 * re-parametrisation is refused). */
int ag_face_fit_domain(AG_FACE* face);
/* The surface's direction dir (0 u, 1 v) mapped onto [a, b], every pedge
 * with it; tedges with their own 3D curve are re-timed by length, straight
 * pedges along dir without one run over [a, b]. 1 done, 0 for a null face
 * or a direction of zero length, and, heard once (AG_TE_EVAL_ERR, detail
 * 4), when a pedge's ends cannot be had to tell whether it is straight;
 * on 0 nothing is changed. */
int ag_face_reparam(AG_FACE* face, double a, double b, int dir);
/* The last knot of the bottom row (dir 0) or left column (1) walking up
 * from the domain's start that is <= x, and the last walking down from its
 * end that is >= x; x itself when the first knot fails. */
double ag_srf_knot_below(AG_SURFACE* srf, double x, int dir);
double ag_srf_knot_above(AG_SURFACE* srf, double x, int dir);

#ifdef __cplusplus
}
#endif

#endif
