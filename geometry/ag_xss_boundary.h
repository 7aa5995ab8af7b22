/* Points where the boundary of one span patch crosses the other surface:
 * for every pair of overlapping leaves of the two box trees, each edge a
 * leaf owns is intersected with the partner's patch, and the ring of
 * curve/surface points (edge parameter t, the partner's (u, v)) goes to
 * the partner entry's edge_pts slot of that edge, where seeding finds it. */
#ifndef QM_GEOMETRY_AG_XSS_BOUNDARY_H
#define QM_GEOMETRY_AG_XSS_BOUNDARY_H

#include "geometry/ag_xss_box_tree.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The edge passes of tree A, then of tree B, at tolerance 1e-6 + x; err set
 * by the curve/surface routines, -1 when the user hook asks to stop. */
void ag_ssx_bnd_points(AG_XSS_BISPAN* bispan, double x, int* err);
/* One pass: A's edges against B's patches (ag_ssx_bnd_points_a) or B's
 * against A's. With stop set, the pass ends at the first true touching
 * point (ag_csxd_first_touch with x) and answers 1 with found 1, uv its
 * (u, v) on the edge's leaf and uv_other on the partner; else 0. */
int ag_ssx_bnd_points_a(AG_XSS_BISPAN* bispan, double x, int stop, int* found, double* uv, double* uv_other, int* err);
int ag_ssx_bnd_points_b(AG_XSS_BISPAN* bispan, double x, int stop, int* found, double* uv, double* uv_other, int* err);
/* Every point's dist becomes |C - S|. */
void ag_csxd_ring_dists(AG_CSXD* ring);
/* The first point of the ring meeting the surface tangentially (all three
 * minimum-distance flags set, not parallel) closer than tol; null. */
AG_CSXD* ag_csxd_first_touch(double tol, AG_CSXD* ring);

#ifdef __cplusplus
}
#endif

#endif
