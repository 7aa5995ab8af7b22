/* A flat plate: a slab of some thickness below the plane through three
 * corner points, over a region bounded by closed chains of line and arc
 * segments in coordinates along the two plate axes. */
#ifndef QM_GEOMETRY_AG_PLATE_H
#define QM_GEOMETRY_AG_PLATE_H

#include "geometry/ag_kernel.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { AG_PLATE_LINE = 1, AG_PLATE_ARC = 2 };

/* Segment k starts at the point after those of the segments before it (a
 * line uses one point, an arc two: its start and a point it passes); the
 * last segment ends at point 0. */
typedef struct AG_PLATE_BND {
    int n_segments;
    unsigned char* segment_kind;
    double* points;
} AG_PLATE_BND;

typedef struct AG_PLATE {
    int type;
    double P00[3];
    double P10[3];
    double P01[3];
    double shift;
    double thickness;
    int boundary_count;
    AG_PLATE_BND** boundary;
    void* nurbs_representation;
} AG_PLATE;

int ag_plate_normal(const AG_PLATE* plate, double* N);
int ag_plate_frame(const AG_PLATE* plate, double* P00, double* P10, double* P01);
int ag_plate_n_boundaries(const AG_PLATE* plate);
AG_PLATE_BND* ag_plate_boundary(const AG_PLATE* plate, int i);
int ag_plate_bnd_n_points(const AG_PLATE_BND* bnd);
/* A component of n segments with its arrays allocated (points unset). */
AG_PLATE_BND* ag_plate_bnd_new(int n_segments, const unsigned char* kinds);
void ag_plate_bnd_free(AG_PLATE_BND** pbnd);
/* Moves the plane by d along the normal and adds d to the shift, so the
 * slab stays where it is. */
int ag_plate_shift_by(double d, AG_PLATE* plate);

/* Component i as a new 3D curve on the slab's upper face, one piece per
 * segment (an arc that cannot be made becomes two lines through its
 * middle), pieces over [h, h + 1]; form 1 when the component is closed.
 * Null for a missing component, a degenerate frame or a segment too short
 * for a line. */
struct AG_CURVE* ag_plate_boundary_curve(const AG_PLATE* plate, int i);
/* The representation when the plate has one, else its boundary curves;
 * -1 when any drawing failed. */
int ag_plate_draw(void* ob);

AG_CLASS** ag_register_plate(AG_CLASS** table);

#ifdef __cplusplus
}
#endif

#endif
