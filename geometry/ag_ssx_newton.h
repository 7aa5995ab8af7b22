/* Newton tools of the surface/surface intersection: the touching point of
 * two surfaces, a meeting or nearest point of two patches by three
 * formulations in turn, and the point where a line meets a surface. */
#ifndef QM_GEOMETRY_AG_SSX_NEWTON_H
#define QM_GEOMETRY_AG_SSX_NEWTON_H

#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Touching point of two surfaces --------------------------------------------- */

/* The steps made when converged, the maximum when not, -1 after two clamped
 * (or singular) steps in a row, -2 when the first system is singular, -3
 * when a surface cannot be evaluated at a step's parameters (never read
 * as converged). */
int ag_ssx_touch_newton(AG_SURFACE* srf1, double* uv1, AG_SURFACE* srf2, double* uv2, double dist_tol, double param_tol,
                        int max_steps);
int ag_ssx_touch_iterate(AG_SURFACE* srf1, const double* lo1, const double* hi1, AG_SURFACE* srf2, const double* lo2,
                         const double* hi2, double dist_tol, double param_tol, int max_steps, double* uv2, double* uv1);
/* Frames of S, Su, Sv, Suu, Suv, Svv (ag_snode_link6 order); 0 free, 1 a
 * parameter clamped to its box, 2 singular, 3 a frame that cannot be
 * evaluated (parameters unchanged with 2 and 3). */
int ag_ssx_touch_step(AG_SNODE* frame2, AG_SURFACE* srf1, double* uv1, double* uv2, const double* lo1,
                      const double* hi1, AG_SNODE* frame1, AG_SURFACE* srf2, const double* lo2, const double* hi2);
/* 1 solved; 0 singular (d2 zero). */
int ag_ssx_touch_system(AG_SNODE* frame2, AG_SNODE* frame1, double* d1, double* d2);

/* ---- Meeting or nearest point of two patches -------------------------------------- */

/* 3 a stationary-distance point (or none converged, not all stopped by
 * clamping), 2 a touching point, 1 a crossing point, 0 nothing usable
 * (also a final point within 1e-5 of a domain edge). */
int ag_ssx_near_point(AG_SURFACE* srfA, const double* loA, const double* hiA, AG_SURFACE* srfB, const double* loB,
                      const double* hiB, double x, int max_steps, double* uvB, double* uvA);
/* status: 0 converged, 1 clamped twice in a row, 2 iteration limit, -1 the
 * system failed. Returns the steps made. */
int ag_ssx_near_iterate(AG_SURFACE* srfA, const double* loA, const double* hiA, double* bestA, AG_SURFACE* srfB,
                        const double* loB, const double* hiB, double* bestB, double x, int max_steps, double* best_dist,
                        int formulation, int* status, double* uvB, double* uvA);
int ag_ssx_near_step(double* uvA, AG_SURFACE* srfA, const double* loA, const double* hiA, double dampA,
                     AG_SNODE* frameA, AG_SURFACE* srfB, double* uvB, const double* loB, const double* hiB,
                     double dampB, AG_SNODE* frameB, double* dist, int formulation);
int ag_ssx_near_sys_dist(AG_SNODE* frameB, AG_SNODE* frameA, double* dA, double* dB);
int ag_ssx_near_sys_touch(AG_SNODE* frameB, AG_SNODE* frameA, double* dA, double* dB);
int ag_ssx_near_sys_cross(AG_SNODE* frameB, AG_SNODE* frameA, double* dA, double* dB);

/* ---- A line meeting a surface ------------------------------------------------------- */

typedef struct AG_LSX_REC {
    AG_SURFACE* srf;
    double uv[2];
    double point[3];
    double su[3], sv[3];
    /* Unit for ag_line_srf_newton, Su x Sv for ag_line_srf_newton_span. */
    double normal[3];
    AG_SNODE_DERIV1 table;
    /* Optional parameter box (null: no clamping in ag_line_srf_newton). */
    AG_BOX* box;
} AG_LSX_REC;

/* Evaluations made (at least 2) on convergence, -1 for a line parallel to
 * the tangent plane, -2 when the offset gives no parameter step, 0 when
 * not converged in 16 steps. */
int ag_line_srf_newton(AG_LSX_REC* rec, const double* P0, const double* D, double tol);
/* Iterations on convergence, else 0. */
int ag_line_srf_newton_span(AG_LSX_REC* rec, const double* P0, const double* D, double tol);

#ifdef __cplusplus
}
#endif

#endif
