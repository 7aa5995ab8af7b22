/* Span-pair work of the surface/surface intersection: completing points
 * and their travel direction, running along span boundaries, seeding the
 * span pairs with the edge points of the box trees, filing common-normal
 * points, and connecting inactive points along a span edge. */
#ifndef QM_GEOMETRY_AG_XSS_SPANPAIR_H
#define QM_GEOMETRY_AG_XSS_SPANPAIR_H

#include "geometry/ag_xss_box_tree.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Completing points --------------------------------------------------------- */

/* Pulls p's (u, v) into the single-span patches patchA, patchB of the pair
 * (poles through the branch that leaves in p's direction of travel) and
 * recomputes dV and dpV; 1 done, 0 the point cannot be placed or a step
 * failed. pair may be null (the caller files it later). */
int ag_ssxd_complete(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD* p,
                     AG_SPANPAIR* pair, double tol, int* err);
/* +1 or -1 when the intersection runs along the line of constant parameter
 * dir (0 u, 1 v) on surface A (onB 0) or B between p and q (the sign the
 * direction of travel), else 0. */
int ag_ssxd_run_along_edge(int onB, int dir, AG_SSXD* p, AG_SSXD* q, AG_SURFACE* srfA, AG_SURFACE* srfB, int* err);
/* -1, 0, +1; the per-surface codes +-1 along u, +-2 along v, 0 none. */
int ag_ssxd_pair_orient(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SSXD* p, AG_SSXD* q, int* orientA, int* orientB,
                        int* err);

#ifdef __cplusplus
}
#endif

#endif
