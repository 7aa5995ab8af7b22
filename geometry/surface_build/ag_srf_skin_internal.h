/* The pieces of the skinned surface shared by its one-pass and adaptive
 * forms. */
#ifndef QM_GEOMETRY_SURFACE_BUILD_AG_SRF_SKIN_INTERNAL_H
#define QM_GEOMETRY_SURFACE_BUILD_AG_SRF_SKIN_INTERNAL_H

#include "geometry/surface_build/ag_srf_construct_internal.h"

/* The number of columns of sections like this one, and whether they are
 * periodic in u (form 2, clamped at neither end: only spans columns). */
int ag_skin_columns_count(const AG_SPLINE* section, int* periodic);
/* The i-th control points of the n sections from first, in Cartesian form,
 * with extra coordinates after them set to 0. */
AG_CP_LIST* ag_skin_column_points(int n, AG_SPLINE* first, int i, int extra);
/* A cubic column of n - 1 spans, periodic (form 2) when asked. */
AG_SPLINE* ag_skin_column_new(int n, int dim, int periodic, int rat);
/* The surface with the first section's u structure and the columns' v
 * structure, column i's control points along v at u position i (the first
 * columns repeated for periodic sections), the first section's weights. */
AG_SURFACE* ag_skin_surface(AG_SPLINE* first, int ncols, int periodic, AG_SPLINE** cols);
/* The interior control points of a column whose end points are set, so
 * that it passes through the list's interior points at its knots; 0, 1
 * when the solve reported a problem, -1 when memory ran out. */
int ag_skin_interior_solve(AG_SPLINE* col, AG_CP_LIST* list);
/* The second-row splines' cursors: at their first points for the first
 * column (the old ones kept in saved[2]), one point on per column, and
 * back. */
void ag_skin_rows_start(AG_SPLINE* start_row, AG_SPLINE* end_row, AG_CNODE** saved);
void ag_skin_rows_next(AG_SPLINE* start_row, AG_SPLINE* end_row);
void ag_skin_rows_restore(AG_SPLINE* start_row, AG_SPLINE* end_row, AG_CNODE* const* saved);
void ag_skin_free_work(int ncols, AG_CP_LIST** lists, AG_SPLINE** cols);

#endif
