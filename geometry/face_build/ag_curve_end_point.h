/* Making a curve end exactly on a point, which the face builders, the
 * joiners and the face splitters all need where pieces must meet. */
#ifndef QM_GEOMETRY_FACE_BUILD_AG_CURVE_END_POINT_H
#define QM_GEOMETRY_FACE_BUILD_AG_CURVE_END_POINT_H

#include "geometry/ag_curve.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Moves the curve's start (end 0) or end (1) exactly onto P: 1 when moved,
 * 0 when it already lay closer than thresh (or the curve is missing), -1
 * when its end point cannot be had (AG_CRV_SET_END_ERR detail 1 through the
 * error hook), memory ran out clamping the end (heard there) or the end
 * cannot be clamped (a spline too short there: detail 2); the curve is
 * then as it was. */
enum { AG_CRV_SET_END_ERR = 7433 };
int ag_crv_set_end_pt(AG_CURVE* crv, int end, double thresh, const double* P);

#ifdef __cplusplus
}
#endif

#endif
