/* The shared builder of the rational quadratic arc splines. */
#ifndef QM_GEOMETRY_CONICS_AG_ARC_INTERNAL_H
#define QM_GEOMETRY_CONICS_AG_ARC_INTERNAL_H

#include "geometry/ag_spline_shapes.h"

/* At most four quadratic pieces make an arc or a circle. */
#define AG_ARC_MAX_PIECES 4

/* An arc in the making: piece j runs from end[j] over mid[j] (weight w[j])
 * to end[j + 1]; all points 3D. */
typedef struct AG_ARC_SEGMENTS {
    int k;
    double end[AG_ARC_MAX_PIECES + 1][3];
    double mid[AG_ARC_MAX_PIECES][3];
    double w[AG_ARC_MAX_PIECES];
} AG_ARC_SEGMENTS;

/* Middle points and weights of every piece from the tangent intersections
 * about C; 3 when one piece fell back to weight 1, else 0. */
int ag_arc_segments_tangents(AG_ARC_SEGMENTS* arc, const double* C);

/* The degree-2 rational spline (ctype CIRCLE, 2k - 1 spans) of the pieces,
 * knots from the shoulder-point length estimates. */
AG_SPLINE* ag_arc_segments_spline(const AG_ARC_SEGMENTS* arc, int dim, int form);

/* Copies a 2D or 3D point into three coordinates, z = 0 for 2D. */
void ag_arc_pt3(const double* p, int dim, double* out);

#endif
