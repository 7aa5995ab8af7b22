/* A grid of cells over a surface's spans for walking a 3D spline that lies
 * on the surface from span to span: each cell holds its span's Bezier patch
 * (made on first use) and the crossings of the walked spline with the
 * patch's four edges, shared with the neighbour across each edge. */
#ifndef QM_GEOMETRY_AG_SRF_CELL_H
#define QM_GEOMETRY_AG_SRF_CELL_H

#include "geometry/ag_intersect.h"
#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One cell per span of length in both directions. Neighbours are null at
 * the grid's border (the grid does not wrap on closed surfaces). Edges: 0
 * v-min, 1 u-max, 2 v-max, 3 u-min; edge i is the opposite edge of the
 * neighbour across it (0 <-> prev_v's 2, 1 <-> next_u's 3). own[i]: 0 no
 * crossings yet, 1 this cell made xings[i], 2 it is the neighbour's. In a
 * crossing, curve A is the walked spline (parameter s) and curve B the
 * edge (parameter t, the surface parameter along it). */
typedef struct AG_SRF_CELL {
    struct AG_SRF_CELL* next_u;
    struct AG_SRF_CELL* next_v;
    struct AG_SRF_CELL* prev_u;
    struct AG_SRF_CELL* prev_v;
    AG_SNODE* node;
    AG_SURFACE* patch;
    AG_SURFACE* patch2;
    int own[4];
    AG_CCXD* xings[4];
} AG_SRF_CELL;

/* The lower-left cell of a new grid; null when the u domain is empty or
 * memory runs out. */
AG_SRF_CELL* ag_srf_cell_grid(AG_SURFACE* srf);
/* mode 0 frees everything and nulls *first; 1 frees and clears the crossing
 * loops only; 2 releases the patches only. */
void ag_srf_cell_grid_free(int mode, AG_SRF_CELL** first);
/* The cell whose corner is node, walking from cell along u, then along v. */
AG_SRF_CELL* ag_cell_find(AG_SRF_CELL* cell, const AG_SNODE* node);
/* The crossing loops of bs with those of the cell's edges that have none,
 * within max(tol, 1e-6); *err set (non-zero) when a patch, an edge or an
 * intersection fails. */
void ag_cell_edge_crossings(AG_SPLINE* bs, double tol, int* err, AG_SURFACE* srf, AG_SRF_CELL* cell);
/* The crossing of the cell's edges at or after the spline parameter t.
 * mode 0: the first point at t (within 1e-10) where the spline and the
 * edge are nearest both ways; mode 1: past a run of points at t that stay
 * together, the nearest such point after it over all four edges, leaving
 * out the start of a parallel stretch. 1 found, with the edge's parameter,
 * the edge and the spline's parameter; else 0. */
int ag_cell_crossing(double t, int mode, double* edge_param, int* edge, AG_SRF_CELL* cell, double* curve_param);

/* ---- The walk ---------------------------------------------------------------------------------- */

/* Of cells a and b (either may be null), the one the spline goes on in
 * after t: the one whose next crossing comes first, or, when they come
 * together or not at all, the one holding the spline's point half-way
 * there (or at its end); *on_border when that point is on their common
 * edge. Null when neither holds it. */
AG_SRF_CELL* ag_cell_pick(AG_SPLINE* bs, double t, AG_SRF_CELL* a, AG_SRF_CELL* b, double tol, int* on_border, int* err,
                          AG_SURFACE* srf);
/* The cell the spline goes on in from (u, v) at t, by the sides it is on
 * and its direction there; *end set when it stays (or a neighbour is
 * missing). Null when the direction cannot be had or the spline leaves
 * the surface's tangent plane at a side. */
AG_SRF_CELL* ag_cell_next(AG_SURFACE* srf, AG_SPLINE* bs, double tol, double t, double u, double v, int* end, int* err,
                          AG_SRF_CELL* cell);
/* ag_cell_next, retried from the other side of a closed direction's seam
 * (u, then v, then both) when it ends; a successful retry moves *u, *v. */
AG_SRF_CELL* ag_cell_next_seam(AG_SPLINE* bs, double tol, double t, double* u, double* v, AG_SRF_CELL* cell, int* err,
                               AG_SURFACE* srf);
/* The (u, v) spline of a 3D spline lying on the surface, cell by cell,
 * each piece projected onto its cell's patch within tolproj and the
 * pieces joined; where the (u, v) jumps across a seam the result is a
 * ring of splines (->next), one per side (free it with ag_free_chain).
 * Status 0, 1 no piece, -1 the spline does not start on the surface
 * (tol3d) or the walk broke off. Null then, or on an error. */
AG_SPLINE* ag_bs_pcurve_walk(AG_SPLINE* bs, AG_SURFACE* srf, AG_SRF_CELL* grid, double tol3d, double tolproj,
                             int* status, int* err);
AG_SPLINE* ag_bs_pcurve(AG_SPLINE* bs, AG_SURFACE* srf, double tol3d, double tolproj, int* status, int* err);

#ifdef __cplusplus
}
#endif

#endif
