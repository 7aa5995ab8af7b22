/* Merging two faces of one surface back into one across the smooth edges
 * they share, and the loop surgery it is made of: removing twin pairs,
 * cutting loops where their edges no longer meet, splicing edge runs
 * together and swapping two loops' rings. */
#ifndef QM_GEOMETRY_AG_FACE_MERGE_H
#define QM_GEOMETRY_AG_FACE_MERGE_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The side of the surface's domain along which every control point of the
 * pedge lies (within 10 x 2^-52): 0 v-min, 1 u-max, 2 v-max, 3 u-min,
 * tested in that order; -1 none. */
int ag_te_domain_side(AG_TEDGE* te, AG_SURFACE* srf);
/* The tedge and its twin unlinked from their loops (a loop whose last edge
 * goes is left empty), the shared 3D curve, both pedges and both records
 * freed; *pte nulled. */
void ag_te_pair_remove(AG_TEDGE** pte);
/* 1 when a's pedge ends where b's starts (within 1e-10 in (u, v)). */
int ag_te_meets(AG_TEDGE* a, AG_TEDGE* b);
/* q linked after p and s after r; q's pedge made to start at p's pedge end
 * and r's to end at s's pedge start; the boxes dropped. 0, or -1 when an
 * end could not be had or moved (heard once through the error hook; the
 * links are made all the same). */
int ag_te_splice(AG_TEDGE* p, AG_TEDGE* q, AG_TEDGE* r, AG_TEDGE* s);
/* The two loops exchange their tedge rings (with the owners), boxes and
 * types. */
void ag_bnd_swap_loops(AG_BOUNDARY* a, AG_BOUNDARY* b);
/* Where the loop's edges stop meeting: 2 nowhere (a closed ring), 1 at one
 * place (te0 is then made the edge after it), 0 at several. */
int ag_bnd_find_gap(AG_BOUNDARY* bnd);
/* Every loop of the ring (from first) whose edges fail to meet at more
 * than one place cut into loops of one run each, linked in after it.
 * Returns first; null when a new loop's record is refused (memory): the
 * runs not yet cut off that loop then stay in it, the other loops cut. */
AG_BOUNDARY* ag_bnd_split_at_gaps(AG_BOUNDARY* first);
/* The second face merged into the first across every shared twin pair
 * whose continuity is smooth (ag_te_gcon > 0) and that does not run along
 * a side of the surface's domain: the pairs removed, the loops joined
 * where their edges meet, orientations found again, the outer loop first,
 * and the second face unlinked and freed (its surface too, unless the
 * first face holds the same one); *pother nulled. Both faces must lie on
 * one surface (the same object or an equal one). 1 merged, 0 when they
 * share no such edge (nothing changed), -1 when merged but a joined end
 * could not be moved onto its neighbour's (heard once through the error
 * hook; those ends meet within 1e-10 only) or a loop left with several
 * gaps could not be cut into its runs (memory: AG_FACE_MERGE_ERR detail 1
 * through the error hook; that loop keeps its gaps). */
enum { AG_FACE_MERGE_ERR = 7458 };
int ag_face_merge(AG_FACE* face, AG_FACE** pother);

#ifdef __cplusplus
}
#endif

#endif
