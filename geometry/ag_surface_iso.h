/* Curves taken from a surface: iso-parameter splines at a fixed u or v,
 * the four boundary edges in space, and the four edges of the parameter
 * rectangle as lines in the plane. */
#ifndef QM_GEOMETRY_AG_SURFACE_ISO_H
#define QM_GEOMETRY_AG_SURFACE_ISO_H

#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The spline of constant u = x (dir 0) or v = x (dir 1), written into out
 * when given (it must have the other direction's degree and span count)
 * or made new with that direction's knots, rat and form. A closed or
 * periodic fixed direction wraps x into its domain; otherwise x beyond the
 * domain by more than 1e-10 gives null, and within it snaps to the end. */
AG_SPLINE* ag_srf_iso_bs(int dir, double x, AG_SURFACE* srf, AG_SPLINE* out);
AG_SPLINE* ag_srf_iso_bs_u(double x, AG_SURFACE* srf, AG_SPLINE* out);
AG_SPLINE* ag_srf_iso_bs_v(double x, AG_SURFACE* srf, AG_SPLINE* out);
AG_CURVE* ag_srf_iso_crv_u(double x, AG_SURFACE* srf, AG_SPLINE* out);
AG_CURVE* ag_srf_iso_crv_v(double x, AG_SURFACE* srf, AG_SPLINE* out);
/* The class's isocurve slot: direction 1 fixes u, any other v. */
void* ag_srf_isocurve_m(void* srf, double x, int direction);

/* Edge 0..3 as a spline of the surface's dimension: null for a collapsed
 * edge or an edge number out of range. A clamped edge is a copy of the
 * net's outer row or column; the top and left edges run backwards over
 * the same domain. Degree 1 gives a LINE, degree 2 on a cylinder, cone,
 * sphere or torus a CIRCLE. */
AG_SPLINE* ag_srf_edge_bs(AG_SURFACE* srf, int edge);
/* The edges 0..3 that exist, in order, as one curve. */
AG_CURVE* ag_srf_edges_crv(AG_SURFACE* srf);
/* Edge 0..3 (any other value 3) of the parameter rectangle as a
 * one-span line in the plane, its knots the edge's parameter range. */
AG_SPLINE* ag_srf_uv_edge_bs(AG_SURFACE* srf, int edge);
/* The four, as a closed curve. */
AG_CURVE* ag_srf_uv_edges_crv(AG_SURFACE* srf);

/* ---- Power-form patches and packed control points ------------------------------ */

/* The iso-curve of a one-span POWER (POWER01: x is the unit parameter)
 * patch at u = x (v = x) as a power-form spline over the other direction's
 * domain, written into out when it fits (one span of that degree and
 * point size) or made new; a patch rational in the fixed direction only
 * gives a polynomial curve. Null for a null surface or an out that does
 * not fit. */
AG_SPLINE* ag_power_srf_iso_u(double x, AG_SURFACE* srf, AG_SPLINE* out);
AG_SPLINE* ag_power_srf_iso_v(double x, AG_SURFACE* srf, AG_SPLINE* out);
/* n + 1 control points from start along unext (along_u) or vnext into
 * slots of four doubles, 0..n forward or n..0 reversed; rational points go
 * in homogeneous with the weight in slot dim. */
void ag_srf_pack_cvs(int n, AG_SNODE* start, int forward, int rational, int along_u, double* packed, int dim);
/* De Boor at x (a knot of multiplicity mult, else 0) over packed points
 * 0..p of the span whose left knot knot points at (knot[1 - p] .. knot[p]
 * readable); the points are overwritten. out gets the point, and for
 * rational points the weight (1 when it is 0) after it. 0, or -1 when the
 * points do not fit the slots. */
int ag_deboor_packed(double x, int mult, const double* knot, double* packed, int p, int rational, double* out, int dim);

/* ---- Adaptive chord sampling ------------------------------------------------------------ */

enum { AG_SAMPLE_CURVE = 1, AG_SAMPLE_UV_SEGMENT = 2, AG_SAMPLE_UV_CURVE = 3 };

/* Parameters in [a, b] whose chords stay within the distance tolerance of
 * the object and turn less than the angle tolerance (a ratio of deviation
 * to chord), by halving: kind 1 a curve, 2 the surface along the uv
 * segment from uv0 (w = 0) to uv1 (w = 1), 3 the surface along a 2D curve.
 * The number of segments with params (count + 1, ascending) filled; 0 with
 * status 1 when the capacity is too small, 2 beyond 100 nested halvings, 3
 * when a point cannot be evaluated, 0 for arguments that do not fit. */
int ag_sample_adaptive(double angle_tol, double dist_tol, double* params, int capacity, int kind, void* crv,
                       AG_SURFACE* srf, double a, double b, const double* uv0, const double* uv1, int* status);
int ag_sample_uv_segment(AG_SURFACE* srf, const double* uv0, const double* uv1, double angle_tol, double dist_tol,
                         double* params, int capacity, int* status);
/* The same over [a, b] of a spline, sampled piece by piece between the
 * knots where its tangent turns (ag_crv_has_kink). */
int ag_crv_sample_kinks(AG_SPLINE* bs, double a, double b, double angle_tol, double dist_tol, double* params,
                        int capacity, int* status);
/* 1 when the unit tangents from either side of t make an angle whose
 * cosine is below 0.998. */
int ag_crv_has_kink(double t, void* crv);

#ifdef __cplusplus
}
#endif

#endif
