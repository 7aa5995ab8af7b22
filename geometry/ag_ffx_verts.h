/* The face/face vertex builders: for every point where a boundary edge of
 * one side meets the other side, the vertex records of the intersection
 * curves that start or end there, filed by pair of faces, with the vertex
 * ids shared by the points of one boundary corner. */
#ifndef QM_GEOMETRY_AG_FFX_VERTS_H
#define QM_GEOMETRY_AG_FFX_VERTS_H

#include "geometry/ag_ffx.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The id already given at the boundary corner where te0 (point X0) ends
 * and te1 (X1) starts: X0's, X1's, else that of an end point met walking
 * round the corner through twins and neighbouring tedges with 3D curves,
 * both ways; 0 when none. */
int ag_ffx_vid_find(AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, AG_XEF_SET* set);

/* For every piece of an edge of list lying on a face of the other side
 * (side mark 3, or with flag 0 also 4 along a boundary tedge owning its
 * 3D curve) and seen so from both its ends: a vertex record at its start
 * and at its end. flag 1: list is side B, the records are swapped into
 * A's fields. The first node of list; null with *err set when a direction
 * cannot be written in a parameter plane. */
AG_XEF_TENODE* ag_ffx_overlap_verts(AG_XEF_SET* list, AG_XEF_SET* other, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                                    int* err);

/* The records of the curves leaving the pole of a singular tedge (node's
 * key, no 3D curve) of side A (side 1) or B (-1), one per branch record
 * of its points, all with one id. 0 done; 1 side not +-1; 2 a point
 * without branch; 3 a branch of another kind; 4 a point on a boundary
 * tedge of the other face; 5 a contact not transversal; 6 the neighbour a
 * curve leaves along has no node in list; 7 its end point is not this
 * point; 9 a branch without orientation. Records made before a failure
 * stay. */
int ag_ffx_singular_te(int side, AG_XEF_TENODE* node, int* vid_count, AG_XEF_SET* list, AG_FFX_PAIRS* pairs);

#ifdef __cplusplus
}
#endif

#endif
