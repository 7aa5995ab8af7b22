/* Surface operations that serve splitting: a surface split at a parameter
 * and a surface's knot vector as a spline. Callable from C. (Drawing a
 * two-parameter object with its boundary, ag_srf_draw_bounds, is the
 * surface module's, in ag_surface.h.) */
#ifndef QM_GEOMETRY_COMPACT_AG_SRF_OPERATIONS_H
#define QM_GEOMETRY_COMPACT_AG_SRF_OPERATIONS_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Splits *psrf at x in u (direction 1) or v (2): *psrf keeps the part
 * below x and *second receives the part above. Within the tolerance of an
 * end one piece is null. 0, or -1 (direction, domain, memory), -2 (no
 * surface), -3 (not an AG_SURFACE). */
int ag_srf_split_at(double x, int direction, AG_SURFACE** psrf, AG_SURFACE** second);

/* A spline of the surface's u (v) degree, span count, rat and form whose
 * nodes hold the surface's knots with their sharing; control points are
 * left unset. dim 0 takes the surface's; null for dim < 0. */
AG_SPLINE* ag_srf_knot_bs_u(const AG_SURFACE* srf, int dim);
AG_SPLINE* ag_srf_knot_bs_v(const AG_SURFACE* srf, int dim);

#ifdef __cplusplus
}
#endif

#endif
