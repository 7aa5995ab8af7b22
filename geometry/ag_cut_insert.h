/* Putting the loops of a cut ring into a ring of faces: each loop, with a
 * reversed copy that runs back along it as its twin, splits a face where
 * it joins one boundary to itself, joins two boundaries into one, hangs
 * into a boundary as a dangling slit, lies in the face as a slit, or,
 * closed inside the face, makes a hole and an island face. */
#ifndef QM_GEOMETRY_AG_CUT_INSERT_H
#define QM_GEOMETRY_AG_CUT_INSERT_H

#include "geometry/ag_crv_cut_list.h"
#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A copy of the loop running the other way: the copy of each pedge
 * reversed (parameters negated, revedge negated, no 3D curve of its own:
 * it shares the loop edge's as its twin), the twins linked both ways and
 * both sides marked gcon -2, the type 0 and 1 exchanged (a negative one
 * kept), the box copied. Null (the loop unchanged) when memory ran out. */
AG_BOUNDARY* ag_bnd_reverse_copy(AG_BOUNDARY* loop);

/* The tedge of te's loop that ends at the point of parameter t on te's 3D
 * curve (its own or its twin's): within 1e-10 of the curve's start te's
 * predecessor (te itself for revedge), within 1e-10 of its end te itself
 * (its predecessor for revedge); otherwise te and its twin are cut there,
 * te keeping the stretch before the point in its loop, the four edges
 * paired again (a side that shared its twin's curve sharing it again) and
 * all given te's gcon. P, when given, receives the point. Null with
 * kernel error 6958 through the error hook (1 t off the domain by more
 * than 1e-10, 2 no 3D curve or the cut failed). */
AG_TEDGE* ag_te_split_at_pt(double t, AG_TEDGE* te, double* P, int* err);
/* A located record {te, t} on te moved to the neighbour that now holds t
 * after te was cut: prev when t lies before te's 3D curve's domain by more
 * than 1e-10, next after it (the other way round for revedge). */
void ag_te_reselect(AG_TEDGE* te, AG_TE_AT_PT* rec);
/* 1 when the new edge lte, leaving the vertex where the face's edge fte
 * ends at lte's start (side 0) or end (1), turns into the face's corner
 * there (ag_te_corner_test); 1 at once for a cut edge (gcon -2) whose twin
 * lies in its own loop. */
int ag_te_turn_ok(AG_TEDGE* lte, AG_TEDGE* fte, int side);
/* The first tedge of the face, over all its loops, whose pedge ends within
 * 1e-6 of the (u, v) point of lte's start (end 0) or end (1); with turn
 * set, the first of those that also passes ag_te_turn_ok. Null when none
 * (*err 1 when lte has no pedge end). */
AG_TEDGE* ag_face_te_at_pt(int end, int turn, AG_FACE* face, AG_TEDGE* lte, int* err);

/* Loop L and its reversed copy R between P (ending at L's start) and Q
 * (ending at L's end), both of boundary B of face F: B becomes two loops;
 * the one found outer by the ray test (or the first, when found is set)
 * goes to a new face on a copy of F's surface, linked after F, with F's
 * other loops that lie inside it (not when found is set); with clip both
 * surfaces are cut down to their outer loops' boxes. Cut edges whose twins
 * now lie in the other face get gcon 1. 1, or 0 with *err set (memory, an
 * undecided orientation or point test); 1 with *err set when the faces are
 * made but an end could not be moved onto its neighbour's (heard once). */
int ag_face_split_by_cut(int found, AG_BOUNDARY* L, AG_BOUNDARY* R, AG_TEDGE* P, AG_TEDGE* Q, int clip, int* err);
int ag_face_split_by_cut_clip(int found, AG_BOUNDARY* L, AG_BOUNDARY* R, AG_TEDGE* P, AG_TEDGE* Q, int* err);
/* P's and Q's different boundaries A and B joined by L (from P's end to
 * Q's end) and R into one ring: A, L, B, R. It is inner when both were,
 * else outer and first in the face's ring; B's record is released. 1, or
 * -1 when an end could not be moved onto its neighbour's (heard once through
 * the error hook; the ring is joined all the same). */
int ag_bnd_merge_by_cut(AG_BOUNDARY* R, AG_BOUNDARY* L, AG_TEDGE* P, AG_TEDGE* Q);
/* The open loop L, which starts where E ends, and its reversed copy R
 * spliced into E's boundary after E: a dangling slit. 1, or -1 as above. */
int ag_bnd_attach_cut(AG_BOUNDARY* R, AG_BOUNDARY* L, AG_TEDGE* E);
/* L and R joined into one ring, an inner boundary (type 1) added to the
 * face in L's record; R's record is left empty. 1, or -1 as above. */
int ag_face_add_slit(AG_FACE* face, AG_BOUNDARY* L, AG_BOUNDARY* R);
/* keep joins the face's loops; a new face on a copy of the surface, linked
 * after the face, gets other as its outer loop and the face's inner loops
 * that lie inside other; with clip both surfaces are cut down to their
 * outer loops' boxes; the cut edges and their twins get gcon 1. 1, or 0
 * with *err set (memory, a failed point test). */
int ag_face_add_island(AG_FACE* face, AG_BOUNDARY* keep, AG_BOUNDARY* other, int clip, int* err);
int ag_face_add_island_clip(AG_FACE* face, AG_BOUNDARY* keep, AG_BOUNDARY* other, int* err);

/* Every loop of the cut ring put into the faces of the ring (the loops
 * taken off their cuts): splits counted in *nfaces, joined boundaries in
 * *njoins, slits and dangling slits in *nothers. A loop that no face of
 * several holds is left on its cut. Returns *nfaces, or -1 when all three
 * are 0; 0 with *err set when a step failed, a search failed or a closed
 * loop's orientation could not be told (the faces may then be left half
 * edited). */
int ag_face_insert_cuts(AG_FACE* faces, AG_CRV_CUT* ring, int* nfaces, int* njoins, int* nothers, int* err);

#ifdef __cplusplus
}
#endif

#endif
