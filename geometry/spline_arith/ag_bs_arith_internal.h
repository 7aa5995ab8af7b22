/* What the spline arithmetic shares with the derivative inside the curves
 * module. */
#ifndef QM_GEOMETRY_SPLINE_ARITH_AG_BS_ARITH_INTERNAL_H
#define QM_GEOMETRY_SPLINE_ARITH_AG_BS_ARITH_INTERNAL_H

#include "geometry/ag_spline_arith.h"

/* A polynomial spline on bs's knots whose control points are count of the
 * stored coordinates of bs's, from the first-th on. */
AG_SPLINE* ag_bs_coords_spline(const AG_SPLINE* bs, int first, int count);

#endif
