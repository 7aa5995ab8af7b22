/* Exact elementary curves as splines and one-spline curves: line segments,
 * polylines, circular arcs and full circles. Arcs and circles are rational
 * with double (quartic: fourfold) knots at the joins of their pieces, and
 * their knots are arc-length estimates that later parameter arithmetic
 * relies on. Arc and circle constructors take 2D or 3D points (plane
 * normals are always three doubles) and report through an int status: 0
 * success, 1 bad dimension or radius, 2 degenerate geometry, 3 a piece that
 * fell back to weight 1 (the spline is complete), 4 an unsupported
 * dimension or a missing centre. */
#ifndef QM_GEOMETRY_AG_SPLINE_SHAPES_H
#define QM_GEOMETRY_AG_SPLINE_SHAPES_H

#include "geometry/ag_curve.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Lines and polylines ------------------------------------------------- */

/* Two points closer than this make no segment: ag_bs_line answers null. */
#define AG_BS_LINE_MIN_LEN 1e-6
AG_SPLINE* ag_bs_line(const double* p, const double* q, int dim);
AG_SPLINE* ag_bs_line_params(double t0, double t1, const double* p, const double* q, int dim);
/* n points of dim coordinates, one after the other. */
AG_SPLINE* ag_bs_polyline_pts(int n, const double* pts, int dim);
/* The same through the points of a control-point list. */
AG_SPLINE* ag_bs_polyline(const AG_CP_LIST* list);
AG_CURVE* ag_crv_line(const double* p, const double* q, int dim);
AG_CURVE* ag_crv_line_params(double t0, double t1, const double* p, const double* q, int dim);
AG_CURVE* ag_crv_polyline_pts(int n, const double* pts, int dim);
AG_CURVE* ag_crv_polyline(const AG_CP_LIST* list);

/* ---- Arcs ---------------------------------------------------------------- */

/* The arc runs from a to b clockwise about nrm (so that nrm x (b - a)
 * points from the centre to the arc's middle). */
AG_SPLINE* ag_bs_arc_center(const double* a, const double* b, const double* c, const double* nrm, double r, int dim,
                            int* status);
AG_SPLINE* ag_bs_arc_3pt(const double* p1, const double* p2, const double* p3, int dim, int* status);
/* Angles count from the direction of ref about the centre, counter-
 * clockwise about nrm (3D, a0 < a1) or in the plane (2D, either sign). */
AG_SPLINE* ag_bs_arc_angles(const double* c, const double* nrm, double r, const double* ref, double a0, double a1,
                            int dim);
AG_SPLINE* ag_bs_arc_angles_2d(const double* c, double r, const double* ref, double a0, double a1);
AG_SPLINE* ag_bs_arc_angles_3d(const double* c, const double* nrm, double r, const double* ref, double a0, double a1);
AG_CURVE* ag_crv_arc_3pt(const double* p1, const double* p2, const double* p3, int dim, int* status);
AG_CURVE* ag_crv_arc_angles(const double* c, const double* nrm, double r, const double* ref, double a0, double a1,
                            int dim);
/* Replaces the centre c of the arc from a to b by the arc's midpoint; -1
 * when a + b - 2c vanishes. */
int ag_arc_mid_2d(const double* a, const double* b, double* c);
/* The arc through three points, closed by the chord (kind 1) or by two
 * radii (kind 2) when its ends are apart. */
AG_CURVE* ag_crv_arc_3pt_closed(const double* p1, const double* p2, const double* p3, int kind, int dim, int* status);

/* ---- Circles ------------------------------------------------------------- */

AG_SPLINE* ag_bs_circle_3pt(const double* p1, const double* p2, const double* p3, int dim, int* status);
AG_SPLINE* ag_bs_circle(const double* c, double r, const double* nrm, int dim, int* status);
AG_SPLINE* ag_bs_circle_quartic(const double* p1, const double* p2, const double* p3, int dim, int* status);
double ag_quartic_arc_weight(double x, int* status);
/* out: the five control points (3D) of the quartic piece from P to N about
 * C with shape weight w; weights: the five weights. */
void ag_quartic_arc_cvs(const double* P, const double* N, const double* C, double w, double out[5][3],
                        double weights[5], int* status);

/* ---- Helpers of the arc constructors -------------------------------------- */

/* Centre, radius and unit normal of the circle through three 3D points,
 * the normal oriented so that the circle runs p1, p2, p3 clockwise about
 * it; 0, or 1 when the points are (nearly) collinear or coincide. */
int ag_circle_3pt_3d(const double* p1, const double* p2, const double* p3, double* c, double* r, double* n);
/* Where the tangents of the circle about C at A and B meet (T) and the
 * weight of the quadratic piece from A to B; 1 when that fails (T the
 * chord's midpoint, weight 1). */
int ag_arc_tangent_pt(const double* A, const double* B, const double* C, double* T, double* w);

#ifdef __cplusplus
}
#endif

#endif
