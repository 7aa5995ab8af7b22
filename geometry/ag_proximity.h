/* Predicates built on the exact small geometry of points, lines, segments,
 * planes and parallelograms: shapes of point triples, collinearity and
 * coplanarity, common planes, coincident lines and splines that carry the
 * same geometry. The distances and feet they use belong to the numeric
 * layer (ag_numeric.h), which this header brings along. */
#ifndef QM_GEOMETRY_AG_PROXIMITY_H
#define QM_GEOMETRY_AG_PROXIMITY_H

#include "geometry/ag_spline.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Predicates ---------------------------------------------------------------- */

int ag_v_triangle_class(const double* P, const double* Q, const double* R, double angle, double ratio, int dim);
int ag_v_collinear3(const double* P, const double* Q, const double* R, int dim, int* flag);
int ag_line_coincident(const double* P, const double* D, const double* R, const double* S, const double* E, double tol,
                       int dim);
int ag_v_plane_normal4(const double* P, const double* Q, const double* R, const double* S, double* N);
int ag_v_coplanar4(const double* P, const double* Q, const double* R, const double* S);
int ag_v_on_plane(const double* P, const double* Q, const double* N);
int ag_v_segments_plane(const double* P, const double* Q, const double* R, const double* S, double* N);
int ag_v_quad_planar(const double* P, const double* Q, const double* R, const double* S);
/* The plane of a spline's control points: 1 with its normal in N (turned so
 * that a closed spline does not run counter-clockwise about it), 0 when the
 * points are not on one plane, -1 when they give no plane, -2 when the first
 * point comes back, -3 when a closed spline's orientation cannot be had
 * (reported). */
int ag_bs_plane_normal(AG_SPLINE* bs, double* N);
int ag_bs_on_plane(const AG_SPLINE* bs, const double* P, const double* N);
/* 1 with the normal N of a plane holding both splines, 0 when there is
 * none; for two straight splines the answer of ag_v_segments_plane on
 * their ends, or -3 when an end cannot be evaluated (AG_CONIC_EVAL_ERR
 * detail 3) or a plane's orientation cannot be had (reported). */
int ag_bs_common_plane(AG_SPLINE* a, AG_SPLINE* b, double* N);
int ag_bs_same_geometry(const AG_SPLINE* a, const AG_SPLINE* b, double tol, int* result);
int ag_bez_same_geometry(const AG_SPLINE* a, const AG_SPLINE* b, double tol, int direction);
double ag_num_rel_diff(double a, double b, double c, double d, int mode, int* code);

#ifdef __cplusplus
}
#endif

#endif
