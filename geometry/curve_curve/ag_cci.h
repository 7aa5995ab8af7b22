/* Intersection of two Bezier segments by subdivision: capsules discard
 * pairs of pieces that are apart, Newton solves finish pairs that cross
 * cleanly, and the segments' end points are settled first. */
#ifndef QM_GEOMETRY_CURVE_CURVE_AG_CCI_H
#define QM_GEOMETRY_CURVE_CURVE_AG_CCI_H

#include "geometry/ag_capsule.h"
#include "geometry/ag_intersect.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The points found for one pair of segments (s on A, t on B), sorted by s;
 * mark 1 opens an overlap, -1 flags a tangential end point while the ends
 * are settled. */
typedef struct AG_CCI_WORK {
    AG_XCC_PT_LIST ring;
    int dim;
} AG_CCI_WORK;

/* A pair of intervals on the work stack; it holds one reference on each. */
typedef struct AG_CCI_PAIR {
    struct AG_CCI_PAIR* next;
    AG_CCI_INTERVAL* first;
    AG_CCI_INTERVAL* second;
} AG_CCI_PAIR;

/* A point or a pair of pieces of the subdivision refused: AG_CCI_ERR
 * through the error hook, detail 1 a pair, 2 a point (here or of the
 * spline/spline driver), 3 a sample of the ends' classification that
 * could not be evaluated. */
enum { AG_CCI_ERR = 7432 };

/* The intersections of the current spans of two splines merged into
 * result; status 0, 1 (a form or a closed-form case failed) or 2 (an end
 * point, a capsule, a piece or a point could not be had, heard once
 * through the error hook; nothing is merged). */
void ag_cci_bezier_pair(AG_BS_SPAN* A, AG_BS_SPAN* B, AG_XCC_PT_LIST* result, int dim, int* status);
int ag_cci_subdivide(AG_CCI_WORK* work, AG_BS_FORMS* fA, AG_BS_FORMS* fB, int* status);
/* The end points settled into work: 1 an overlap, -1 a shared end point
 * the only meeting, else 0 and subdivision goes on; flag 1 when an end
 * point could not be settled (its search or its point failed, heard
 * beneath). */
int ag_cci_ends(AG_CCI_WORK* work, AG_BS_FORMS* fA, AG_BS_FORMS* fB, int* flag);
/* Each segment's end points that lie on the other into work; 0, or
 * non-zero when a point search failed or a point was refused, the rest
 * not looked at. */
int ag_cci_end_points(AG_CCI_WORK* work, AG_BS_FORMS* fA, AG_BS_FORMS* fB);
int ag_cci_classify_pair(const AG_CAPSULE* capB, const AG_CAPSULE* capA, int dim);
/* 1 a point found (or the flat pair's ends meet), 0 none, -1 the point
 * found was refused or could not be evaluated (heard once). */
int ag_cci_solve_pair(AG_CCI_INTERVAL* ivB, AG_BS_FORMS* fA, AG_CCI_INTERVAL* ivA, AG_CCI_WORK* work, AG_BS_FORMS* fB);
int ag_cci_solve_flat_pair(AG_BS_FORMS* fA, AG_CCI_INTERVAL* ivA, AG_CCI_INTERVAL* ivB, AG_CCI_WORK* work,
                           AG_BS_FORMS* fB);
int ag_cci_is_tangent(double s, double t, AG_BS_FORMS* fA, AG_BS_FORMS* fB);
/* Null when refused or its point cannot be evaluated (AG_CCI_ERR detail 2
 * through the error hook). */
AG_XCC_PT* ag_cci_point_new(double s, double t, AG_BS_FORMS* fA, AG_BS_FORMS* fB);
/* 1 pushed, 0 refused (AG_CCI_ERR detail 1 through the error hook). */
int ag_cci_pair_push(AG_CCI_INTERVAL* first, AG_CCI_PAIR** stack, AG_CCI_INTERVAL* second);
int ag_cci_pair_pop(AG_CCI_PAIR** stack, AG_CCI_INTERVAL** second, AG_CCI_INTERVAL** first);

#ifdef __cplusplus
}
#endif

#endif
