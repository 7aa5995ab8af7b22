/* Touching points of a pair of leaf patches: points where the two surfaces
 * meet with parallel normals, refined by a joint Newton iteration from the
 * patches' boundary crossing points and, when one patch is a plane, from
 * the interior extrema of the other's height over it. They are recorded
 * as common-normal points (AG_CNORM: Va, Vb, Na, Nb, the refined pVa, pVb
 * with uva, uvb the starts, samedir, dist = (Vb - Va) . Na), so that the
 * common-normal classification turns them into reference points. */
#ifndef QM_GEOMETRY_AG_XSS_TOUCH_H
#define QM_GEOMETRY_AG_XSS_TOUCH_H

#include "geometry/ag_xss_cnorm.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The points of the span pair's two leaves appended to *ring (ids from
 * ++*id); the count added. err from the routines called, or
 * AG_XSS_ERR_MEMORY when a point's record or the candidates' room cannot
 * be allocated (what was added stays). */
int ag_ssx_pair_touch_points(AG_XSS_BISPAN* work, AG_SPANPAIR* pair, AG_CNORM** ring, int* id, int* err);
/* The span pair's two leaves (*la on A, *lb on B); 1 when both are found
 * and have their patch forms, else 0. */
int ag_ssx_pair_leaves(AG_XSS_BISPAN* work, AG_SPANPAIR* pair, AG_XSS_BOX_NODE** la, AG_XSS_BOX_NODE** lb);
/* The boundary crossing points stored for edge `edge` of the side's leaf
 * (0 A, 1 B) against the other leaf, taken from the neighbour across the
 * edge when this leaf does not own it (patch out: the patch whose edge
 * they lie on, edge_out its edge index); null when none. */
AG_CSXD* ag_ssx_edge_points_get(AG_XSS_BISPAN* work, AG_XSS_BOX_NODE* leaf, AG_XSS_BOX_NODE* other, int side, int edge,
                                AG_XSS_BOX_NODE** owner, int* edge_out);
/* Refines every point of the ring (edge `edge` of patch edge_patch on the
 * given side), stopping at the first error; the count added, err as
 * ag_ssx_touch_refine's. */
int ag_ssx_edge_touch_points(int edge, AG_CSXD* pts, AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SURFACE* edge_patch,
                             int side, AG_CNORM** ring, int* id, int* err);
/* 1 when a touching point was found from the two starts and added (not
 * within 1e-6 of one in the ring), else 0; err AG_XSS_ERR_MEMORY when
 * one was found but its record cannot be allocated, AG_XSS_ERR_UNTRACED
 * (reported, detail AG_XSS_UNTRACED_TOUCH_EVAL) when a surface cannot be
 * evaluated on the way or has no normal where the search ends. */
int ag_ssx_touch_refine(AG_SURFACE* srfA, AG_SURFACE* srfB, const double* uvA, const double* uvB, AG_CNORM** ring,
                        int* id, int* err);
/* The points refined on the whole surfaces srfA, srfB from the plane
 * candidates of their patches (ag_ssx_plane_touch_cands) into *ring; the
 * count added. err from the candidates or a refinement (as
 * ag_ssx_touch_refine's), or AG_XSS_ERR_MEMORY when their room cannot be
 * allocated. */
int ag_ssx_plane_touch_points(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SURFACE* patchA, AG_SURFACE* patchB,
                              AG_CNORM** ring, int* id, int* err);
/* Starts (u, v on A, u, v on B) into the arrays (room for cap): the middle
 * of both patches, and when one is a plane the extrema of the other's
 * height over it; the count; 0 with err AG_XSS_ERR_MEMORY when a patch's
 * special record cannot be made. */
int ag_ssx_plane_touch_cands(AG_SURFACE* patchA, AG_SURFACE* patchB, double* uA, double* vA, double* uB, double* vB,
                             int cap, int* err);
/* Candidate 0 the middle of the curved patch (the plane's (u, v) as given
 * in pu[0], pv[0]), then every interior control point that is a local
 * extremum of the height over the plane, refined onto the patch along the
 * normal; the count. */
int ag_srf_height_extrema(const double* normal, AG_SURFACE* curved, AG_SURFACE* plane, const double* point, double* u,
                          double* v, double* pu, double* pv, int cap, int* err);
/* An ag_cnorm_candidates_fn: the touching points of the span pair. */
int ag_cnorm_candidates_touch(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_CNORM** loop, int* count, int* err);
/* An ag_cnorm_candidates_fn, the general search: nothing when the two
 * leaf patches' normals cannot be parallel anywhere; otherwise the touching
 * points of the span pair, and the common-normal points (touching or
 * apart) refined on the whole surfaces from a 3 x 3 grid of interior
 * starts on each patch, each paired with the other patch's start of the
 * most nearly parallel normal; the count added to *loop (ids from
 * ++*count), err as ag_ssx_pair_touch_points'. */
int ag_cnorm_candidates(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_CNORM** loop, int* count, int* err);

#ifdef __cplusplus
}
#endif

#endif
