/* The 3D curve a parameter-space spline traces on a surface (optionally
 * offset along the surface normal), fitted as rational cubic pieces over
 * spans along which the spline is monotone in u and in v. */
#ifndef QM_GEOMETRY_AG_PCRV_IMAGE_H
#define QM_GEOMETRY_AG_PCRV_IMAGE_H

#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The image of bs (dimension 2) on srf within tol, offset along the unit
 * normal; without a surface, bs itself rebuilt as conic arcs (a 3D spline
 * taken to lie in a plane z = constant). bs gains knots where it turns back
 * in u or v, and its current node moves. err: 1 the monotone split failed,
 * 2 a piece failed to fit (the curve is still returned) or nothing could
 * be built (null). Null without error for a null spline or one whose form
 * cannot be had. */
AG_CURVE* ag_bs_pcrv_image(AG_SPLINE* bs, AG_SURFACE* srf, double tol, double offset, int* err);

#ifdef __cplusplus
}
#endif

#endif
