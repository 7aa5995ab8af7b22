/* Where two faces meet at a point: whether they touch there (parallel
 * normals), the same way or opposite, and whether their surfaces run
 * together near the point. */
#ifndef QM_GEOMETRY_AG_FF_CONTACT_H
#define QM_GEOMETRY_AG_FF_CONTACT_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The contact class of faces A and B at A(uvA) = B(uvB) with the unit
 * normals NA, NB of their surfaces: 1 / -1 tangent with equal / opposite
 * oriented normals, 2 / -2 the same and the surfaces coinciding there
 * (planes: parallel within half a degree), 0 crossing or any input null. */
int ag_ff_contact_tangency(AG_FACE* A, const double* uvA, const double* NA, AG_FACE* B, const double* uvB,
                           const double* NB);

#ifdef __cplusplus
}
#endif

#endif
