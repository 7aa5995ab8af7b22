/* Views of a second-order evaluation frame (S, Su, Sv, Suu, Suv, Svv in
 * the node grid of ag_snode_link6) and the small steps the two-surface
 * Newton tools share. */
#ifndef QM_GEOMETRY_SURFACE_SURFACE_AG_SSX_FRAMES_H
#define QM_GEOMETRY_SURFACE_SURFACE_AG_SSX_FRAMES_H

#include "geometry/ag_ssx_newton.h"

typedef struct AG_FRAME_VIEW {
    const double *S, *Su, *Sv, *Suu, *Suv, *Svv;
} AG_FRAME_VIEW;

AG_FRAME_VIEW ag_frame_view(const AG_SNODE* frame);
/* Evaluates into the frame at uv with derivatives up to order (order,
 * order); 1 on success. */
int ag_frame_eval(AG_SURFACE* srf, const double* uv, int order, AG_SNODE* frame);
/* Solves the 4 x 4 rows (coefficients then right-hand side): the first
 * two unknowns into d1, the last two into d2; 1 solved, else 0 with d2
 * cleared. */
int ag_solve_rows4(double rows[4][5], double* d1, double* d2);
/* uv += d, each coordinate clamped into [lo, hi]; 1 when any was. */
int ag_uv_add_clamped(double* uv, const double* d, const double* lo, const double* hi);
/* The domain corners of a surface from its first and last nodes. */
void ag_srf_domain_box(const AG_SURFACE* srf, double* lo, double* hi);

#endif
