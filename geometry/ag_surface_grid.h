/* Navigation of a surface's node grid: particular nodes, grid indices,
 * knot runs and sub-grid sizes. Grid index (0, 0) is node0 and (nu, nv)
 * noden; indices run from 1 - degree to spans + degree - 1 each way. None
 * of these change the grid. */
#ifndef QM_GEOMETRY_AG_SURFACE_GRID_H
#define QM_GEOMETRY_AG_SURFACE_GRID_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

AG_SNODE* ag_srf_first_node(const AG_SURFACE* srf);
AG_SNODE* ag_srf_last_node(const AG_SURFACE* srf);
AG_SNODE* ag_snode_row_first(AG_SNODE* nd);
AG_SNODE* ag_snode_row_last(AG_SNODE* nd);
AG_SNODE* ag_snode_col_first(AG_SNODE* nd);
AG_SNODE* ag_snode_col_last(AG_SNODE* nd);
/* max(|first knot|, |last knot|, 1e-10) of the grid in u (v); 0 without a
 * grid. */
double ag_srf_knot_scale_u(const AG_SURFACE* srf);
double ag_srf_knot_scale_v(const AG_SURFACE* srf);
/* Every u (dir 0) or v knot of the grid, one per column (row), into
 * array[1 - degree] upward: pass a pointer degree - 1 places into the
 * caller's storage. */
int ag_srf_knots_get(const AG_SURFACE* srf, double* array, int dir);
/* Columns (v non-null: rows) sharing the node's knot pointer. */
int ag_snode_knot_mult(const AG_SNODE* nd, const void* v);
/* The last node of the run carrying the next knot after the node's column
 * (u nonzero) or row; null when that knot is the domain's last or there is
 * no next one. */
AG_SNODE* ag_snode_next_knot(const AG_SURFACE* srf, AG_SNODE* nd, int u);
int ag_snode_skip_knots_u(const AG_SNODE* nd, int k, int base);
int ag_snode_skip_knots_v(const AG_SNODE* nd, int k, int base);
/* Column code 0 first, 1 node0's, 2 noden's, 3 last; rows alike. */
AG_SNODE* ag_srf_grid_node(const AG_SURFACE* srf, int col, int row);
/* Null outside the grid. */
AG_SNODE* ag_srf_node_at(const AG_SURFACE* srf, int i, int j);
int ag_snode_index(const AG_SURFACE* srf, const AG_SNODE* nd, int* i, int* j);
AG_SNODE* ag_srf_last_cv_node(const AG_SURFACE* srf);
/* Control points of the sub-surface over the spans holding (ua, va) and
 * (ub, vb). */
int ag_srf_sub_cv_count(const double* a, const double* b, AG_SURFACE* srf);

/* ---- Knot-vector clean-up ------------------------------------------------ */

/* Every column (row) that shares its knot with the one before gets its own
 * copy of the value. */
int ag_srf_unshare_knots_u(AG_SURFACE* srf);
int ag_srf_unshare_knots_v(AG_SURFACE* srf);
/* Knots closer than 1e-10 of the knot scale become one run, node0 ends the
 * first run and noden starts the last, then the runs are fixed. */
int ag_srf_merge_knots_u(AG_SURFACE* srf);
int ag_srf_merge_knots_v(AG_SURFACE* srf);
/* No run longer than the degree and no two distinct knots within 1e-10. */
int ag_srf_fix_knot_runs_u(AG_SURFACE* srf);
int ag_srf_fix_knot_runs_v(AG_SURFACE* srf);
/* Only the first and the last run are split into lines with their own
 * copies. */
int ag_srf_unshare_end_knots_u(AG_SURFACE* srf);
int ag_srf_unshare_end_knots_v(AG_SURFACE* srf);
/* Runs longer than the degree lose copies by knot removal until they are
 * as long as the degree; -1 when a removal is refused. */
int ag_srf_reduce_mult_u(AG_SURFACE* srf);
int ag_srf_reduce_mult_v(AG_SURFACE* srf);
/* Distinct knots closer than the knot tolerance times the knot range (at
 * least 1e-10) are moved apart, every later knot up by that much per
 * close pair, in u then v; with unshare_flag the first nu columns and nv
 * rows after node0 that share a knot first get their own copies. */
int ag_srf_spread_knots(AG_SURFACE* srf, int unshare_flag);
/* A direction whose domain is shorter than its span count (or every
 * direction, with force) is mapped onto [0, span count]; then the knots
 * are spread. */
int ag_srf_reparam_spans(AG_SURFACE* srf, int force);

#ifdef __cplusplus
}
#endif

#endif
