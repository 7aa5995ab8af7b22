/* Fitting curves known only as functions: a callback's curve on [t0, t1]
 * turned into a rational cubic spline (spans meeting with triple knots) or
 * a rational quadratic (conic-arc) spline of a plane curve, and the
 * rational cubic spans along a traced surface/surface intersection chain.
 * Each first builds one span from the ends, their tangents and a middle
 * point, then halves wherever the span misses the curve's own middle points
 * by more than the tolerance. Knots are chord lengths of the first span
 * halved at every split, whatever the curve's interval. */
#ifndef QM_GEOMETRY_AG_PARAM_FIT_H
#define QM_GEOMETRY_AG_PARAM_FIT_H

#include "geometry/ag_fit_samples.h"
#include "geometry/ag_surface_local.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Callback curves --------------------------------------------------------------- */

/* A 3D rational cubic spline within tol of the callback's curve, from the
 * point at t0 to the point at t1 (t0 > t1 fits backwards). err: 1 zero
 * start tangent, 2 zero end tangent (both go on), 3 / 4 first / second
 * half failed (closed case), 5 first span failed, 6 refinement failed or
 * the closed halves could not be joined, 7 zero middle tangent (closed
 * case), 8 the three samples coincide (null), 9 the fitted spline could
 * not be made (null: memory), 10 the callback failed somewhere (null;
 * AG_FIT_SAMPLE_ERR detail 4 through the error hook, unless the callback
 * answered AG_PT_TAN_HEARD). */
AG_SPLINE* ag_x_param_crv_fit(double t0, double t1, ag_pt_tan_fn fn, void* data, double tol, int* err);
/* A conic-arc spline of a plane curve: 2D for a null normal, else 3D in
 * the plane with that normal. err: 1 zero end tangent (null), 2 a half
 * failed (closed case), 3 first arc failed, 4 refinement failed, 5 the
 * fitted spline could not be made (null: memory), 6 the callback failed
 * somewhere (null; AG_FIT_SAMPLE_ERR detail 4 through the error hook,
 * unless the callback answered AG_PT_TAN_HEARD). A
 * closed piece whose samples coincide gives null without error. */
AG_SPLINE* ag_x_param_crv_fit_conic(double t0, double t1, ag_pt_tan_fn fn, void* data, const double* normal, double tol,
                                    int* err);

/* Where the callback's curve crosses the plane (M, N) on [t0, t1]: 1 with
 * the root, its point and tangent (negated while the reversed flag is
 * set), 0 when the ends lie strictly on one side, -1 when the callback
 * fails on the way. */
int ag_fit_plane_root(double t0, double t1, const double* M, const double* N, int dim, ag_pt_tan_fn fn, void* data,
                      double* root, double* P, double* T);
/* The record's middle sample on the plane (M, N) strictly inside (t0, t1)
 * with a unit tangent: 1, else 0; -1 when the callback fails. */
int ag_fit_mid_sample_3d(AG_FIT_SAMPLE3* rec, double t0, double t1, const double* M, const double* N, ag_pt_tan_fn fn,
                         void* data, double* root);
/* The planar middle sample on the chord's bisecting plane, its knot and
 * kind (1 straight, 2 one arc, else 0): 1, or 0 with err 1 (chord below
 * 1e-6), 2 (no root), 3 (the callback failed) or 4 (no middle tangent). */
int ag_fit_mid_sample_2d(double t0, double t1, ag_pt_tan_fn fn, void* data, const double* normal, double tol,
                         double* root, AG_FIT_SAMPLE3* rec, int* err);

/* The first span over [t0, t1] from the record's ends and tangents (set
 * by the caller): its middle sample, knots and kind written to the
 * record, the middle parameter to root. Cubic: err 1 no chord direction,
 * 2 no middle point (a chord below eps gives null without error). Conic:
 * err 1 no middle sample, 2 no apex. Either: err 3 the callback failed
 * (AG_FIT_SAMPLE_ERR detail 4 through the error hook). */
AG_SPLINE* ag_fit_cubic_first(double t0, double t1, ag_pt_tan_fn fn, void* data, double tol, double* root,
                              AG_FIT_SAMPLE3* rec, int* err);
AG_SPLINE* ag_fit_conic_first(double t0, double t1, ag_pt_tan_fn fn, void* data, const double* normal, double tol,
                              double* root, int* err, AG_FIT_SAMPLE3* rec);

/* ---- Rational spans ------------------------------------------------------------------ */

/* One-span rational cubic: P0, C1, C2, P1 with weights 1, w1, w2, 1 on
 * [k0, k1]; null when memory runs out or k1 <= k0. */
AG_SPLINE* ag_bs_rat_cubic_span(const double* P0, const double* C1, const double* C2, const double* P1, double w1,
                                double w2, double k0, double k1, int dim);

/* ---- Spans along a traced chain ------------------------------------------------------ */

/* The intersection point in the middle of a step: on both surfaces and the
 * plane (M, N), searched from planar Hermite guesses of (u, v) at
 * fractions 0.5, 0.45, 0.55, ...; 1 with the step's middle filled, 0 when
 * none converges. Error 5289 (detail 1 or 2 a surface has no normal there,
 * 3 the normals are parallel) through the error hook. */
int ag_x_chain_mid_pt(AG_SSX_REC* recA, AG_X_STEP* step, AG_SSX_REC* recB, const double* M, const double* N, int* err);
/* The one-span rational cubic of a step, or null. */
AG_SPLINE* ag_x_chain_span_start(AG_SSX_REC* recA, AG_SSX_REC* recB, AG_X_STEP* step, double tol, int* err);
/* Appends the span of the next step (its knots shifted onto the spline's
 * end); 0 when the spline is not a rational cubic or no middle point is
 * found. */
int ag_x_chain_span_add(AG_SPLINE* bs, AG_SSX_REC* recA, AG_SSX_REC* recB, AG_X_STEP* step, double tol, int* err);
/* Halves the spline's last span (the step's) until each piece meets tol;
 * 1 when accepted, 0 on failure or deeper than 16 levels. */
int ag_x_chain_span_refine(int depth, AG_SPLINE* bs, AG_SSX_REC* recA, AG_SSX_REC* recB, double tol, AG_X_STEP* step,
                           int* err);
/* The halves of a step (split, their middle slots bound and middle knots
 * set by the caller) against the spline's last span, the whole step's of
 * the given kind: 1 accepted (a straight span's inner points moved a third
 * of the chord along the tangents), 0 the span replaced by the halves'
 * two, -1 a half has no middle point or the spline is no rational cubic. */
int ag_x_chain_halves_check(AG_SPLINE* bs, int kind, AG_X_STEP* first, AG_X_STEP* second, AG_SSX_REC* recA,
                            AG_SSX_REC* recB, double tol, int* err);

#ifdef __cplusplus
}
#endif

#endif
