/* Pairing the loose ends of a surface/surface intersection: each entering
 * end that does not simply run off a surface's domain is joined to the
 * nearest leaving end ahead of it along both tangents, and each joined
 * pair becomes a new point segment. Ends that follow each other along a
 * common iso-line of both surfaces are joined as they are; otherwise the
 * gap must be straight enough, and both ends are refined onto the span
 * pair at the gap's middle.
 *
 * Ends are AG_SSXD records: sign of s_e_i, point V, unit tangent dV, (u,
 * v) pV and direction dpV per surface, span pair spAspB. */
#ifndef QM_GEOMETRY_AG_XSS_LOOSE_ENDS_H
#define QM_GEOMETRY_AG_XSS_LOOSE_ENDS_H

#include "geometry/ag_xss_spanpair.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Joins what it can of the ring *pts into new segments of *psegs; the ends
 * left stay in *pts (the uncollected first, then those without a partner,
 * in their order). err from the relation, closest-point and refinement
 * steps ends the pairing. */
void ag_ssx_pair_loose_ends(AG_XSS_BISPAN* work, AG_SSXD** pts, AG_PSEG** psegs, int* err);
/* 1 when the entering end runs off its surface's domain on side 0 (A) or 1
 * (B) at an edge (within 1e-10, direction component beyond 0.08725). */
int ag_ssx_end_leaves_domain(const AG_SSXD* end, int side, const AG_SURFACE* srfA, const AG_SURFACE* srfB);
/* The same for a leaving end coming in at an edge. */
int ag_ssx_end_enters_domain(const AG_SSXD* end, int side, const AG_SURFACE* srfA, const AG_SURFACE* srfB);
/* Cuts c out of *X and a out of *Y and makes them a ring of two, c first. */
void ag_ssx_ends_link(AG_SSXD** X, AG_SSXD* a, AG_SSXD* c, AG_SSXD** Y);
/* Refines c, then a, onto both surfaces within the span pair at the gap's
 * middle (tolerance 1e-6), which becomes their pair; the count refined, 0
 * when the middle maps to no span pair or err is set (the ends keep
 * theirs), -1 when neither end can be placed in it (each keeps its own). */
int ag_ssx_gap_pair_refine(AG_XSS_BISPAN* work, AG_SSXD* c, AG_SSXD* a, int* err);

#ifdef __cplusplus
}
#endif

#endif
