/* A point where two surfaces meet, refined from nearby (u, v) on each in a
 * plane across their curve of intersection. */
#ifndef QM_GEOMETRY_AG_SRF_SRF_REFINE_H
#define QM_GEOMETRY_AG_SRF_SRF_REFINE_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* uvA and uvB refined in place towards the point where both surfaces and
 * the plane through P normal to T meet: each step cuts the line where the
 * two tangent planes meet with that plane, and both (u, v) move to the
 * point found (kept inside their domains). Returns the steps made once
 * the point lay within tol of both surface points, 0 after 17 steps, -1
 * for parallel tangent planes, -2 for their line parallel to the plane,
 * -3 when a surface could not be evaluated or a (u, v) step not solved. */
int ag_srf_srf_pt_refine(AG_SURFACE* srfA, AG_SURFACE* srfB, double* uvA, double* uvB, const double* P, const double* T,
                         double tol);

#ifdef __cplusplus
}
#endif

#endif
