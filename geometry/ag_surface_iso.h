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

#ifdef __cplusplus
}
#endif

#endif
