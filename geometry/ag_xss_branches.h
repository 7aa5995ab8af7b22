/* Ordering and merging the point segments (branches) of a surface/surface
 * intersection: each branch is classified by the domain edge of each
 * surface along which it runs, branches on the seam of a closed surface
 * are keyed to its low side, and the ring is rebuilt with the branches
 * along no edge first, then the edge branches bucket by bucket, each
 * merged with those of its bucket that continue it.
 *
 * A branch's first end is ssxd0, its last ssxd1 (else the ring's last);
 * an end's code is its s_e_i, its pair spAspB, its vertex V_id, its
 * tangency flag ss_tan. Edge codes: 0 v = vmin, 1 u = umax, 2 v = vmax,
 * 3 u = umin, -1 none. */
#ifndef QM_GEOMETRY_AG_XSS_BRANCHES_H
#define QM_GEOMETRY_AG_XSS_BRANCHES_H

#include "geometry/ag_xss_spanpair.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Rebuilds *psegs as above; err from the end relations (the buckets are
 * then freed with their branches, those still in *psegs stay). */
void ag_ssx_sort_psegs(AG_XSS_BISPAN* work, AG_PSEG** psegs, int* err);
/* The edge of A and of B along which the whole branch runs (-1 none). */
void ag_ssx_pseg_run_edges(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_PSEG* branch, int* edgeA, int* edgeB, int* err);
/* The edges along which two consecutive ends run on a common iso-line of
 * each surface (within 0.001 of the domain's range of its edge, the
 * surface points within 1e-6); sets e1's direction code on such a side. */
void ag_ssx_end_pair_edges(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SSXD* e1, AG_SSXD* e2, int* edgeA, int* edgeB,
                           int* err);
/* 1 when e1 and e2 follow each other along a common iso-line of a surface
 * whose middle lies on the other; kA, kB: 1 along constant u, 2 constant
 * v, 0 neither, per surface. 0 otherwise. */
int ag_ssx_ends_relation(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SSXD* e1, AG_SSXD* e2, int* kA, int* kB, int* err);
/* Moves every end of the branch onto the edge of the side (0 A, 1 B) and
 * its span pair to the spans along that edge. */
void ag_ssx_pseg_snap_edge(AG_XSS_BISPAN* work, AG_PSEG* branch, int side, int edge);
/* 1 when b continues a, 2 when a continues b, 0 otherwise. */
int ag_ssx_pseg_match(const AG_PSEG* a, const AG_PSEG* b);
/* Merges into branch every branch of *ring that continues it or that it
 * continues (those are freed). */
void ag_ssx_pseg_merge(AG_PSEG** ring, AG_PSEG* branch);
/* Takes the branch out of *ring (its head moves on; null when alone) and
 * returns it as a ring of one. */
AG_PSEG* ag_ssx_pseg_unlink(AG_PSEG* branch, AG_PSEG** ring);
/* Inserts the branch at the end of *ring, or makes it the ring. */
void ag_ssx_pseg_append(AG_PSEG* branch, AG_PSEG** ring);

#ifdef __cplusplus
}
#endif

#endif
