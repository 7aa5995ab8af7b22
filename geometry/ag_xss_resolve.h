/* Resolving a span pair of the surface/surface intersection: connecting
 * the points on its boundary into point segments without subdividing it,
 * from the counts of its boundary, common-normal and inactive points,
 * borrowing missing partners from the bispan record's undistributed loop
 * and giving back every borrowed point when the attempt fails.
 *
 * patchA, patchB: the pair's single-span patches (their first nodes give
 * the spans' parameter boxes); points: the address of the pair's point
 * loop (&pair->ssxd). Results 1 resolved, 0 the caller subdivides; err is
 * set by the routines called (the caller checks it first), or to
 * AG_XSS_ERR_MEMORY when a point segment cannot be allocated. */
#ifndef QM_GEOMETRY_AG_XSS_RESOLVE_H
#define QM_GEOMETRY_AG_XSS_RESOLVE_H

#include "geometry/ag_surface_forms.h"
#include "geometry/ag_xss_cnorm.h"
#include "geometry/ag_xss_spanpair.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether a common-normal point is a touching point for a patch pair
 * whose points are ends (null: none): |dist| below 1e-6, unless it lies
 * beside ends, the surfaces do not meet there (|dist| above 1e-10) and no
 * end starts at it (none has its vertex id): then the branches pass it by
 * on a loop round it, however near the surfaces come (a plane just into a
 * torus at its top circle, 3e-10 at the loop's middle): a near miss,
 * taken as a critical point with a gap. */
int ag_cnorm_touching(const AG_CNORM* cn, const AG_SSXD* ends);
/* n: points of the pair's loop; nc: common-normal points touching (for
 * ends) whose parameter boxes meet both spans (class 3 or 4); ni: inactive
 * points in both patches. */
void ag_spanpair_counts(AG_SPANPAIR* pair, AG_SURFACE* patchA, AG_SURFACE* patchB, const AG_SSXD* ends, int* n, int* nc,
                        int* ni);
/* 1 when the inactive point's (u, v) lie in both patches (within 1e-10). */
int ag_ipt_in_spans(const AG_IPT* ip, const AG_SURFACE* patchA, const AG_SURFACE* patchB);
/* The common-normal point of the pair, strictly inside both patches and
 * not touching (|dist| at least 1e-6), whose vertex is none of the points'
 * and whose |dist| (the measure) is largest: a closed loop of intersection
 * may hide around it (one around a point on the patches' border would
 * cross that border). Null (measure 0) when there is none. */
AG_CNORM* ag_spanpair_best_cnorm(AG_SPANPAIR* pair, const AG_SSXD* points, AG_SURFACE* patchA, AG_SURFACE* patchB,
                                 double* measure);
/* The best common-normal point when its measure is above 0.001: while it
 * lies inside both patches the pair cannot be settled (the loop it may
 * hold would be missed). Null when there is none. */
AG_CNORM* ag_spanpair_blocking_cnorm(AG_SPANPAIR* pair, const AG_SSXD* points, AG_SURFACE* patchA, AG_SURFACE* patchB);
/* 1 when the normals of the two patches may be parallel somewhere (the
 * nearest pair of their unit normals at a 9 x 9 grid, either way round,
 * lies within the angles between neighbouring samples of each and 0.02),
 * so that an interior loop cannot be ruled out; 0 otherwise. A normal that
 * cannot be evaluated gives 1. */
int ag_forms_pair_spread_test(AG_SRF_FORMS* formsA, AG_SRF_FORMS* formsB);
/* The nearest partner of p in the undistributed loop when the pair holds
 * an inactive point of its vertex inside both patches; else null. */
AG_SSXD* ag_ssxd_find_partner_at_ipt(AG_XSS_BISPAN* bispan, AG_SSXD* p, AG_SURFACE* patchA, AG_SURFACE* patchB,
                                     AG_SPANPAIR* pair);
/* Moves every point of *from without a span pair to the end of *to. */
void ag_ssxd_loop_take_open(AG_SSXD** from, AG_SSXD** to);

int ag_spanpair_resolve(int depth, int maxdepth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB,
                        AG_SSXD** points, double tol, AG_SPANPAIR* pair, AG_PSEG** psegs, int* err);
/* The cases of 0, 1, 2, 3 and 4 points; the same results. */
int ag_spanpair_resolve_none(int depth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, double tol,
                             AG_SPANPAIR* pair, AG_PSEG** psegs, int* err);
int ag_spanpair_resolve_one(int depth, int maxdepth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB,
                            AG_SSXD** points, AG_SPANPAIR* pair, AG_PSEG** psegs, int* err);
int ag_spanpair_resolve_two(int depth, int maxdepth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB,
                            AG_SSXD** points, AG_SPANPAIR* pair, AG_PSEG** psegs, int* err);
int ag_spanpair_resolve_three(AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD** points,
                              AG_SPANPAIR* pair, AG_PSEG** psegs, int* err);
int ag_spanpair_resolve_four(int depth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD** points,
                             AG_SPANPAIR* pair, AG_PSEG** psegs, int* err);
/* Files the two points of a two-point loop, the entering one first, as a
 * segment: at once when they coincide (within 1e-5, tangents within
 * 0.99999), else by the orientation of the run between them, else by the
 * chord test (both chord cosines above 0.25 unless useAngle is 0). */
int ag_spanpair_pair_direct(int useAngle, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD** points, AG_PSEG** psegs,
                            int* err);
/* Both points of a two-point loop completed by partners borrowed at
 * common-normal points, then matched. */
int ag_spanpair_pair_via_cnorms(AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD** points,
                                AG_SPANPAIR* pair, AG_PSEG** psegs, int* err);
/* Pairs the n (at most 4) entering with the n leaving points of the loop
 * by chord cosines, files each pair as a segment and completes its points
 * in pair; useTan: only pairs of a tangential with a regular point count
 * (threshold 0.25, else 0.71 and the chords must stay apart). */
int ag_spanpair_match_points(int n, int useTan, AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_SURFACE* patchA,
                             AG_SURFACE* patchB, AG_SSXD** points, AG_PSEG** psegs, int* err);

#ifdef __cplusplus
}
#endif

#endif
