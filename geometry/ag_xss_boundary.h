/* Points where the boundary of one span patch crosses the other surface:
 * for every pair of overlapping leaves of the two box trees, each edge a
 * leaf owns is intersected with the partner's patch, and the ring of
 * curve/surface points (edge parameter t, the partner's (u, v)) goes to
 * the partner entry's edge_pts slot of that edge, where seeding finds it.
 * The end corners of the edge and its crossings with the partner's edges
 * are asked through the entity-pair cache that the bispan record holds, so
 * that a corner or an edge shared by neighbouring patches is answered once
 * and the B-edge pass reuses the A-edge pass's edge/edge crossings. */
#ifndef QM_GEOMETRY_AG_XSS_BOUNDARY_H
#define QM_GEOMETRY_AG_XSS_BOUNDARY_H

#include "geometry/ag_ssx_cache.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A fresh cache in the bispan record (an old one is freed), then the edge
 * passes of tree A and of tree B at tolerance 1e-6 + x; err set by the
 * routines called, -1 when the user hook asks to stop. */
void ag_ssx_bnd_points(AG_XSS_BISPAN* bispan, double x, int* err);
/* One pass: A's edges against B's patches (ag_ssx_bnd_points_a) or B's
 * against A's; the B pass finds only the edge/edge crossings that the A
 * pass stored. With stop set, the pass ends at the first true touching
 * point (ag_csxd_first_touch with x) and answers 1 with found 1, uv its
 * (u, v) on the edge's leaf and uv_other on the partner; else 0. The
 * record's cache is made when it has none. */
int ag_ssx_bnd_points_a(AG_XSS_BISPAN* bispan, double x, int stop, int* found, double* uv, double* uv_other, int* err);
int ag_ssx_bnd_points_b(AG_XSS_BISPAN* bispan, double x, int stop, int* found, double* uv, double* uv_other, int* err);
/* Every point's dist becomes |C - S|. */
void ag_csxd_ring_dists(AG_CSXD* ring);
/* The first point of the ring meeting the surface tangentially (all three
 * minimum-distance flags set, not parallel) closer than tol; null. */
AG_CSXD* ag_csxd_first_touch(double tol, AG_CSXD* ring);

/* Whether two things may come within tol (1e-6 + x): boxes first, then the
 * capsule of an edge's segment and the slab of a patch. Each answers 1 as
 * well when a box or a bound cannot be had, with err set. */
int ag_ssx_edge_patch_near(AG_BS_FORMS* edge, double tol, AG_SRF_FORMS* patch, int* err);
/* 0 when either edge has no spline. */
int ag_ssx_edge_edge_near(AG_BS_FORMS* a, double tol, AG_BS_FORMS* b, int* err);
int ag_ssx_pt_patch_near(double tol, const double* P, AG_SRF_FORMS* patch, int* err);
int ag_ssx_pt_edge_near(double tol, const double* P, AG_BS_FORMS* edge, int* err);

/* What every cached question names: the cache, both surfaces, a leaf of
 * tree A and one of tree B, and the tolerance x (the questions work at
 * 1e-6 + x). */
typedef struct AG_SSX_ASK {
    AG_SSX_CACHE* cache;
    AG_SURFACE* srfA;
    AG_SURFACE* srfB;
    AG_XSS_BOX_NODE* leafA;
    AG_XSS_BOX_NODE* leafB;
    double x;
} AG_SSX_ASK;

/* Corners 0 (umin, vmin), 1 (umax, vmin), 2 (umax, vmax), 3 (umin, vmax);
 * edges 0 v = vmin, 1 u = umax, 2 v = vmax, 3 u = umin. Every answer is
 * kept in the cache (null when the things are not near) and belongs to it.
 * A corner of A near an edge of B, and an edge of A near a corner of B. */
AG_PONCRV* ag_ssx_corner_edge(const AG_SSX_ASK* ask, int cornerA, int edgeB, int* err);
AG_PONCRV* ag_ssx_edge_corner(const AG_SSX_ASK* ask, int edgeA, int cornerB, int* err);
/* The crossings of an edge of A with an edge of B (s on A, t on B). When B's
 * edge is shared with a leaf that comes earlier in A's overlap ring, only
 * the earlier pair's answer is given. Null with err set when they cannot
 * be had: AG_XSS_ERR_MEMORY when a crossing's record is refused. */
AG_CCXD* ag_ssx_edge_edge(const AG_SSX_ASK* ask, int edgeA, int edgeB, int* err);
/* A corner of A on patch B, and a corner of B on patch A. */
AG_SRF_PT_REPORT* ag_ssx_corner_patch(const AG_SSX_ASK* ask, int cornerA, int* err);
AG_SRF_PT_REPORT* ag_ssx_patch_corner(const AG_SSX_ASK* ask, int cornerB, int* err);
/* The stored crossings of A's edge with B's edge seen from B (s on B, t on
 * A): the ring is turned round once and moved to its swapped slot; null
 * when the A pass stored none (the answer is then known as none). */
AG_CCXD* ag_ssx_ee_swapped(const AG_SSX_ASK* ask, int edgeA, int edgeB);

#ifdef __cplusplus
}
#endif

#endif
