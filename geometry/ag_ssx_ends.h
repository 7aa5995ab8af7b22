/* Where the surface/surface tracer's curves start at a point pair, what a
 * traced segment's end is (on a domain edge, a vertex, a touching point),
 * the parameter points of an end on its span edge, one point pair refined
 * onto both surfaces, and the nearest start of a ring. */
#ifndef QM_GEOMETRY_AG_SSX_ENDS_H
#define QM_GEOMETRY_AG_SSX_ENDS_H

#include "geometry/ag_ssx_support.h"
#include "geometry/ag_surface_local.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Starts of the intersection curve through the point pair pt1 (on the
 * first surface) and pt2, appended to *ring: the curve's two senses along
 * n2 x n1 are its candidates; a sense qualifies when its (u, v) direction
 * runs into both domains and the surfaces lie on opposite sides of it;
 * the sense against n2 x n1 is turned round, so it duplicates the other
 * when both qualify. Each start keeps the tangent n2 x n1 with direction
 * code 2, or -2 when it was turned round. The records' buffers receive
 * each surface's point, partials and unit normal; their grid nodes are not
 * used. The number of starts made: 0 where the surfaces touch or no sense
 * qualifies; -1 (nothing appended) when a surface cannot be evaluated or
 * memory runs out. */
int ag_ssx_starts_at_pts(AG_SSX_REC* pt1, AG_SSX_REC* pt2, void* owner, AG_SSX_START** ring);

/* Starts where the intersection curve crosses edge (0 bottom, 1 right, 2
 * top, 3 left) of the span whose lower-left node is node on surface which
 * (1 or 2): the points where that edge meets the other surface (the
 * curve/surface intersection of the edge's iso-curve), and at each the
 * sense of ag_ssx_starts_at_pts that runs into both domains, with the
 * surfaces on opposite sides of it on the first surface; a start already
 * made at the same point along the same tangent is not made again. Each
 * start's sides hold the meeting's (u, v) and directions and its code is
 * that of ag_ssx_boundary_dir for the edge. The number of starts,
 * appended to *ring; -1 (nothing appended, *err the intersection's code
 * when it failed) when the edge, a surface or memory fails. */
int ag_ssx_starts_on_edge(int which, AG_SURFACE* s1, AG_SURFACE* s2, AG_SNODE* node, int edge, void* owner,
                          AG_SSX_START** ring, int* err);

/* The first start of the ring nearest ref (its distance into *dist); null
 * for an empty ring. */
AG_SSX_START* ag_ssx_nearest_start(AG_SSX_START* ring, const double* ref, double* dist);

/* ---- Segment ends ------------------------------------------------------------------ */

/* The end of a traced segment as the classifiers read it: flagged when the
 * end is a vertex of its own; on_edge[i] when it lies on a domain edge of
 * surface i + 1; tangent when the surfaces touch there; t the curve's
 * parameter at the end; which (1 or 2), node and dir the surface, span and
 * span edge (0 bottom, 1 right, 2 top, 3 left) the end lies on; uv1 and
 * uv2 its (u, v) on both surfaces. */
typedef struct AG_SSX_SEG_END {
    int flagged;
    int on_edge[2];
    int tangent;
    double t;
    int which;
    AG_SNODE* node;
    int dir;
    double uv1[2], uv2[2];
} AG_SSX_SEG_END;

/* The class of the end of curve crv on surface srf (the surface of the
 * end's which). A flagged end: 1 on both domain edges, 2 on one, 3 on
 * none. Otherwise: 4 on one, 2 on both, and on none 5 where the surfaces
 * touch or the curve runs along the surface (|T.N| < 1e-4 for the unit
 * tangent from the right and the unit normal), else 0. -1 when the curve
 * or the surface cannot be evaluated there. */
int ag_ssx_end_class(const AG_SSX_SEG_END* end, void* crv, AG_SURFACE* srf);

/* 1 when the end's span edge lies on the domain boundary of its surface. */
int ag_ssx_end_on_edge(AG_SURFACE* s1, AG_SURFACE* s2, const AG_SSX_SEG_END* end);

/* The parameter points of the end on its span edge: its own span's (node,
 * the (u, v) on the edge, the surface point, the edge's code), and, where
 * the edge is shared with the span across it (ag_srf_node_step_edge), that
 * span's with the same edge seen from there. 1 or 2; -1 when the end has
 * no span edge or the surface cannot be evaluated. */
int ag_ssx_rec_edge_pts(AG_SURFACE* s1, AG_SURFACE* s2, const AG_SSX_SEG_END* end, AG_SNODE** nodes, double (*uv)[2],
                        double (*P)[3], int* codes);

/* ---- Point pairs ------------------------------------------------------------------- */

/* A point on each of two surfaces. */
typedef struct AG_SSX_PT_PAIR {
    double uv1[2], P1[3];
    double uv2[2], P2[3];
} AG_SSX_PT_PAIR;

/* The intersection point nearest the midpoint of in's points: both (u, v)
 * corrected (ag_ssx_correct, to 1e-8) in the plane through the midpoint
 * across the line of the two tangent planes there. On success out holds
 * both (u, v) and surface points, *dist the first point's distance from
 * the midpoint, and the corrector's count of steps (at least 1) comes back;
 * 0 when the tangent planes are parallel, a surface cannot be evaluated or
 * the correction does not converge (out untouched). */
int ag_ssx_refine_pair(AG_SURFACE* s1, AG_SURFACE* s2, const AG_SSX_PT_PAIR* in, AG_SSX_PT_PAIR* out, double* dist);

#ifdef __cplusplus
}
#endif

#endif
