/* Newton iterations that move a (u, v) on one or two surfaces until a
 * target condition holds: a point projected along the normal, a point of
 * a plane section, and a point of the intersection of two surfaces. */
#ifndef QM_GEOMETRY_AG_SURFACE_NEWTON_H
#define QM_GEOMETRY_AG_SURFACE_NEWTON_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The caller's work record for one surface, read and updated in place:
 * the current (u, v) and the point, first partials and normal there.
 * cache is the caller's and is not read here (the surface keeps its own
 * span cursor); box, when given, limits (u, v) (min and max corners of 2
 * doubles), else the surface's knot range does. */
typedef struct AG_SPROJ {
    AG_SURFACE* srf;
    double uv[2];
    double P[3], Pu[3], Pv[3], N[3];
    void* cache;
    AG_BOX* box;
} AG_SPROJ;

/* uv += duv, wrapped into the domain in a periodic direction, then clamped
 * to the box, or without one to the knot range widened by 1e-10. */
void ag_srf_uv_step(double* uv, const double* duv, const AG_BOX* box, const AG_SURFACE* srf);
/* Projects p onto the surface along its normal; the iteration count (>= 1)
 * with the work record at the foot and q = p projected onto the tangent
 * plane there, 0 on failure. tol <= 0 keeps iterating while the squared
 * step still falls fourfold. */
int ag_srf_project_pt_newton(const double* p, AG_SPROJ* work, double* q, double tol);
/* Moves uv to a point of the surface on the plane through q with normal d,
 * reached from p within the plane of d and the surface normal; the count
 * or 0; bad = 1 when the normal could not be evaluated. */
int ag_srf_plane_section_pt(const double* p, AG_SPROJ* work, const double* q, const double* d, double tol, int* bad);
/* Moves both uv to the point of the two surfaces' intersection nearest to
 * p, into q; the count or 0 (also where the surfaces are tangent). */
int ag_srf_srf_near_pt(const double* p, AG_SPROJ* a, AG_SPROJ* b, double* q, double tol);

#ifdef __cplusplus
}
#endif

#endif
