/* A walk over every trimming edge of a face, loop by loop, shared by the
 * face rebuilding routines. */
#ifndef QM_GEOMETRY_FACE_BUILD_AG_FACE_WALK_H
#define QM_GEOMETRY_FACE_BUILD_AG_FACE_WALK_H

#include "geometry/ag_topology.h"

/* Calls fn on each tedge of each boundary of the face until it answers
 * non-zero; that answer, else 0. fn may free the tedge it is given only
 * when it answers non-zero. */
typedef int (*ag_face_te_fn)(AG_TEDGE* te, AG_BOUNDARY* bnd, void* data);
int ag_face_each_te(AG_FACE* face, ag_face_te_fn fn, void* data);

#endif
