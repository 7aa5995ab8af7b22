/* Bezier patches of a surface's spans and the surface's closest point: the
 * global search over spans nearest box first, the per-patch solvers, the
 * Newton projection in a parameter box and the questions built on them. */
#ifndef QM_GEOMETRY_AG_SURFACE_CLOSEST_H
#define QM_GEOMETRY_AG_SURFACE_CLOSEST_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Bezier patch of a span ------------------------------------------------------------ */

/* The one-span Bezier patch of the span at srf->node, over that span's
 * domain, into patch (of the source's degrees and rationality) or a new
 * surface. Null for a span without length (status 0), for dim <= 0
 * (status 1), when memory runs out (AG_PATCH_REFUSED) or for a degree
 * above 31 or control points of more than AG_MAX_DIM + 1 coordinates
 * (AG_PATCH_UNSUPPORTED): only status 0 means "no patch there". */
enum { AG_PATCH_REFUSED = 2, AG_PATCH_UNSUPPORTED = 3 };
AG_SURFACE* ag_srf_patch_data(AG_SURFACE* srf, AG_SURFACE* patch, int* status);
/* The same, then converted to its power coefficients. */
AG_SURFACE* ag_srf_patch_power(AG_SURFACE* srf, AG_SURFACE* patch, int* status);

/* ---- Closest point -------------------------------------------------------------------------- */

/* Per-patch solver: patch is a one-span surface; positive when it produced
 * a candidate, with uv in [0, 1] x [0, 1] of the patch and d2 the squared
 * distance, 0 when it found none, negative when it could not run (memory):
 * the whole search then fails rather than answer from the other spans. */
typedef int (*ag_srf_patch_solver)(AG_SURFACE* patch, int user, const double* P, double* uv, double* d2);

int ag_srf_closest_param(AG_SURFACE* srf, const double* P, double* uv, int* status);
/* d2 is a squared bound in and out (below -1: none). 1 when a candidate was
 * accepted; srf->node is then left at its span. 0 with *status set when a
 * span's patch could not be made (ag_srf_patch_data's status). */
int ag_srf_closest_patches(AG_SURFACE* srf, ag_srf_patch_solver fn, int user, const double* P, double* uv, double* d2,
                           int* status);
int ag_srf_closest_patch_fn(AG_SURFACE* patch, int user, const double* P, double* uv, double* d2);
/* Start values over the unit square of a POWER01 patch from nu iso-curves
 * at fixed u and nv at fixed v. */
void ag_srf_closest_grid(AG_SURFACE* patch, const double* P, int nu, int nv, double* uv, double* d2);
/* Alternating iso-curve projections on a power-form patch; 1 converged, 0
 * when the n iterations ran out (uv and d2 still hold the last point). */
int ag_srf_closest_iso(AG_SURFACE* patch, const double* P, double tol, int n, double* uv, double* d2);
/* Newton projection over the whole domain (in_box: over [uvmin, uvmax]);
 * 1 converged, 0 not. Q receives the surface point at the final (u, v). A
 * positive tol is at least 1e-6; a negative one at most 1e-6 in size, and
 * iterating goes on while the steps still shrink fast. */
int ag_srf_closest_param_in(AG_SURFACE* srf, const double* P, double* u, double* v, double* Q, double tol);
int ag_srf_closest_in_box(AG_SURFACE* srf, const double* P, double* u, double* v, const double* uvmin,
                          const double* uvmax, double* Q, double tol);
/* (P - S).N at the foot point; status 1 no foot point, 2 no normal, 3 a
 * degenerate normal (the value is still valid). */
double ag_srf_closest_signed(AG_SURFACE* srf, const double* P, double* S, double* u, double* v, double tol,
                             int* status);
/* Distance from P to the normal line at uv (to S where the normal is
 * degenerate). */
double ag_srf_pt_normal_offset(const double* P, AG_SURFACE* srf, const double* uv, double* S, double* N);
/* 1 when P lies on a surface of the list or off it along its unit normal N
 * (within tol) at its closest point S; S and N hold the last surface
 * asked. 0 for none, and for a null or empty list. */
int ag_srfs_pt_projects(const double* P, AG_SRFS_LIST* list, double* S, double* N, double tol);
/* The class's closest-parameter slot: t receives (u, v); 0 found, -1 not. */
int ag_srf_closest_param_m(void* srf, const double* P, double* t);
/* Newton from a guess (u, v) with the global search as fallback; -1
 * failure, 0, or 1..4 on a pole: 1 poleu at u0, 2 polev at v1, 3 poleu at
 * u1, 4 polev at v0. */
int ag_srf_closest_param_guess(AG_SURFACE* srf, const double* P, int n, double* uv);
/* Closest t on srf(uvcrv(t)), uvcrv any one-parameter object of (u, v)
 * points: 0 found, 1 at a domain end with the step pointing out, -1 not
 * found. */
int ag_crv_on_srf_closest(void* uvcrv, AG_SURFACE* srf, const double* P, double tol, double* t, double* X);

#ifdef __cplusplus
}
#endif

#endif
