/* Imprinting a 3D curve on a ring of faces: the faces are split where the
 * curve crosses them from boundary to boundary, loops are joined where it
 * connects two of them, and closed or dangling stretches become islands,
 * holes and slits. The imprint is all or nothing: it runs on copies of the
 * faces, and only a complete imprint replaces them. */
#ifndef QM_GEOMETRY_AG_FACE_IMPRINT_H
#define QM_GEOMETRY_AG_FACE_IMPRINT_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The curve imprinted on every face of the ring (the faces made on the way
 * are not imprinted again; they follow the face they came from in the
 * ring). The new twin pairs across faces get gcon 1; pairs with faces
 * outside the ring are kept where their edge was not cut, and otherwise
 * come apart (each side keeping a 3D curve). ptol is the projection
 * tolerance (at least tol is used). Returns the number of faces made, -1
 * when the curve changed nothing, 0 with *err set when a step failed: the
 * faces are then exactly as they were. */
int ag_face_imprint_crv(AG_FACE* faces, AG_CURVE* crv, double tol, double ptol, int* err);

#ifdef __cplusplus
}
#endif

#endif
