/* What the mesh's sources share: the room steps of the incidence arrays,
 * the bound on their counts, array removal and the face's edge ends. */
#ifndef QM_GEOMETRY_MESHES_AG_MESH_INTERNAL_H
#define QM_GEOMETRY_MESHES_AG_MESH_INTERNAL_H

#include "geometry/ag_mesh.h"
#include "geometry/kernel/ag_internal.h"

#define AG_MESH_EDGE_STEP 8
#define AG_MESH_FACE_STEP 2
/* The counts are 16-bit fields. */
#define AG_MESH_MAX_COUNT 0xFFFF

/* Removes every occurrence of item from an array of *pcount entries with
 * room round_up(count, step), shrinking or freeing it as the count
 * demands; -1 (array unchanged from that entry on) when a smaller array
 * cannot be had. */
int ag_mesh_array_remove(void*** parray, int* pcount, int step, void* item);

int ag_mesh_face_reversed(const AG_MESHFACE* mf, int k);
AG_MESHVERTEX* ag_mesh_face_edge_start(const AG_MESHFACE* mf, int k);
AG_MESHVERTEX* ag_mesh_face_edge_end(const AG_MESHFACE* mf, int k);

/* Label-to-element tables: on the stack up to this many entries, else
 * allocated. */
#define AG_MESH_STACK_LABELS 1024

#endif
