/* Polynomial stand-ins for circular arcs, for surfaces that must not be
 * rational in their circle direction. */
#ifndef QM_GEOMETRY_SURFACE_SHAPES_AG_SRF_ARC_POLY_H
#define QM_GEOMETRY_SURFACE_SHAPES_AG_SRF_ARC_POLY_H

#include "geometry/ag_spline.h"

/* The arc c + r (cos t x + sin t y), t from a0 to a1, as a clamped cubic
 * spline of equal Bezier pieces joined with matching tangents, within tol
 * of the circle; parameters run from 0 over the arc length. dim 2 or 3
 * (x and y unit and perpendicular). Null when tol is not above 0 or no
 * reasonable piece count reaches it. */
AG_SPLINE* ag_arc_poly_approx(const double* c, const double* x, const double* y, double r, double a0, double a1,
                              int dim, double tol);

#endif
