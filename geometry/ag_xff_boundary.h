/* Boundary pieces of a face/face intersection: where one face's old
 * trimming edge lies on the other face (or both faces lie on one
 * surface), the stretches of that edge between two crossing vertices
 * become new edge pairs. */
#ifndef QM_GEOMETRY_AG_XFF_BOUNDARY_H
#define QM_GEOMETRY_AG_XFF_BOUNDARY_H

#include "geometry/ag_xff_driver.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Among the pair's end vertices (tanflag > 0) other than v lying on te of
 * face A (side 0) or B (side 1): the nearest after t (dir 1) or before t
 * (dir -1), beyond 1e-10; null when none. */
AG_XFF_VTX* ag_xff_vtx_next_on_te(const AG_XFF_VTX* v, int side, double t, const AG_XFF_PAIR* pair, AG_TEDGE* te,
                                  int dir);
/* The next vertex along the old trimming edge through v (face A's when v
 * lies on one, else face B's), v's T set to that edge's sense; null. */
AG_XFF_VTX* ag_xff_vtx_partner(AG_XFF_VTX* v, const AG_XFF_PAIR* pair);
/* 1 when the point 63% of the way from start to end along their shared
 * old edge lies within tol of an existing new edge pair's 3D curve; -1
 * when a closest point could not be looked for (a refused request). */
int ag_xff_seg_covered(const AG_XFF_VTX* end, const AG_XFF_VTX* start, AG_TEDL* outA, AG_TEDL* outB, double tol);
/* One boundary edge pair from start to end carried by their shared old
 * edge (face B's when both faces' edges carry it and B's e_tol is not the
 * larger), its (u, v) curve on the other face fitted within tol; the
 * vertices' (u, v) points snapped to the curves' ends. 1 made; 0 when the
 * vertices share no old edge, or the stretch runs along a seam of its own
 * face's closed surface and the face goes on across it (no border). A piece
 * that cannot be made an edge is 0 with AG_XFF_ERR_UNFITTED through the
 * error hook (detail 2 its (u, v) curves, 3 its 3D curve or records). */
int ag_xff_boundary_edge_make(const AG_XFF_PAIR* pair, double tol, AG_TEDL** tedlA, AG_TEDL** tedlB, int* err,
                              AG_XFF_VTX* end, AG_XFF_VTX* start);
/* One piece per start vertex whose next vertex along its old edge bounds
 * a stretch not yet covered, with its end data and orientation; appended
 * to outA / outB. The number of pairs added. */
int ag_xff_boundary_edges(const AG_XFF_PAIR* pair, double tol, AG_TEDL** outB, int* err, AG_TEDL** outA);

#ifdef __cplusplus
}
#endif

#endif
