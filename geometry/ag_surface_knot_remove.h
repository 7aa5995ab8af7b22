/* Removal of surface knots: one copy at the surface's current node, the
 * measure of the change it would make, and searches for removable knots. */
#ifndef QM_GEOMETRY_AG_SURFACE_KNOT_REMOVE_H
#define QM_GEOMETRY_AG_SURFACE_KNOT_REMOVE_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Direction 0 removes a copy of the u knot at node, 1 of the v knot; mode
 * must be -1. With measure set nothing changes and the result is the
 * largest L1 distance a control point would move; otherwise one copy is
 * removed (node then names a surviving neighbour) and the result is 0.
 * *err is 1 for a null surface, another mode or degrees above 63. */
double ag_srf_remove_knot(AG_SURFACE* srf, int dir, int mode, int measure, int* err);
/* The smallest removal error among the distinct interior knots of the
 * directions in which (1 u, 2 v, 3 both), node and *dir then naming it;
 * 9999999.99 with node unchanged when there is none. */
double ag_srf_best_removal(AG_SURFACE* srf, int which, int* dir);
/* Removes every knot copy whose removal error is below tol, the copies of
 * a multiple knot one after another; the number removed. */
int ag_srf_remove_knots_tol(AG_SURFACE* srf, double tol, int which, int* err);
/* Removes the best knot while its error stays below 1e-4 of the box
 * diagonal; 0, or -1 for a null surface or a failed removal. */
int ag_srf_remove_knots_auto(AG_SURFACE* srf);

#ifdef __cplusplus
}
#endif

#endif
