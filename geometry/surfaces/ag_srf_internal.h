/* Helpers shared by the surface sources of the kernel. */
#ifndef QM_GEOMETRY_SURFACES_AG_SRF_INTERNAL_H
#define QM_GEOMETRY_SURFACES_AG_SRF_INTERNAL_H

#include <math.h>

#include "geometry/ag_surface.h"
#include "geometry/kernel/ag_internal.h"

/* The box of all of srf's control points (divided by their weights when
 * stored homogeneous) into the caller's box; 0 when none bounds anything. */
int ag_srf_cv_fold(const AG_SURFACE* srf, AG_BOX* box);

/* The node k steps along a row (negative: to the left), or null. */
static inline AG_SNODE* ag_snode_step_u(AG_SNODE* nd, int k)
{
    for (; nd && k > 0; --k)
        nd = nd->unext;
    for (; nd && k < 0; ++k)
        nd = nd->uprev;
    return nd;
}

/* The node k steps along a column (negative: downwards), or null. */
static inline AG_SNODE* ag_snode_step_v(AG_SNODE* nd, int k)
{
    for (; nd && k > 0; --k)
        nd = nd->vnext;
    for (; nd && k < 0; ++k)
        nd = nd->vprev;
    return nd;
}

/* Direction-neutral access: along_u picks the u links and knot, else the
 * v ones. */
static inline AG_SNODE* ag_snode_next(const AG_SNODE* nd, int along_u) { return along_u ? nd->unext : nd->vnext; }
static inline AG_SNODE* ag_snode_prev(const AG_SNODE* nd, int along_u) { return along_u ? nd->uprev : nd->vprev; }
static inline double** ag_snode_knot(AG_SNODE* nd, int along_u) { return along_u ? &nd->u : &nd->v; }
static inline AG_SNODE* ag_snode_step(AG_SNODE* nd, int k, int along_u)
{
    return along_u ? ag_snode_step_u(nd, k) : ag_snode_step_v(nd, k);
}

/* The first control point of boundary edge 0 (bottom), 1 (right), 2 (top)
 * or 3 (left); edges 0 and 2 run along unext, 1 and 3 along vnext. */
static inline AG_SNODE* ag_srf_edge_first(const AG_SURFACE* srf, int edge)
{
    switch (edge) {
    case 1:
        return ag_snode_step_u(srf->node0, srf->nu + srf->mu - 1);
    case 2:
        return ag_snode_step_v(srf->node0, srf->nv + srf->mv - 1);
    default:
        return srf->node0;
    }
}

/* 1 when the pole flags declare the edge singular. */
static inline int ag_srf_pole_declared(const AG_SURFACE* srf, int edge)
{
    int flag = edge == 0 || edge == 2 ? srf->polev : srf->poleu;
    int low = edge == 0 || edge == 3;
    return flag == 3 || (flag == 1 && low) || (flag == 2 && !low);
}

/* Nodes per row and per column of a well-formed grid. */
static inline int ag_srf_row_len(const AG_SURFACE* srf) { return srf->nu + 2 * srf->mu - 1; }
static inline int ag_srf_col_len(const AG_SURFACE* srf) { return srf->nv + 2 * srf->mv - 1; }

/* Frees the grid with its knots and control points and nulls the node
 * fields; the header stays. */
void ag_srf_free_grid(AG_SURFACE* srf);

/* Marks the cached box stale and drops the property list: the geometry
 * changed. */
void ag_srf_geometry_changed(AG_SURFACE* srf);

/* A view over the row (along_u) or column through nd with a node array of
 * its own: 1, -1 when memory runs out, 0 for a line without nodes.
 * Closing frees the array. */
struct AG_SPLINE_VIEW;
int ag_srf_view_open(struct AG_SPLINE_VIEW* view, AG_SURFACE* srf, AG_SNODE* nd, int along_u);
void ag_srf_view_close(struct AG_SPLINE_VIEW* view);
/* The same over the caller's room of capacity nodes, allocating nothing:
 * 0 when the row or column has more nodes than that. Such a view is not
 * closed. */
int ag_srf_view_over(struct AG_SPLINE_VIEW* view, AG_SURFACE* srf, AG_SNODE* nd, int along_u, AG_CNODE* room,
                     int capacity);
/* The release of a cached revolution record: its views' node arrays, then
 * the record. */
void ag_srf_rev_record_release(void** pdata);

/* A one-span polynomial spline of dimension 3 over [t0, t1] with the
 * degree + 1 points pts (zeros when null); null when memory runs out. */
AG_SPLINE* ag_srf_bezier_curve(int degree, double t0, double t1, const double* pts);
/* A copy of bs, null when memory runs out (also when the copy lacks a knot
 * or point for want of memory). */
AG_SPLINE* ag_srf_bs_copy(AG_SPLINE* bs);

/* Gives every node of a column the bottom node's u knot and every node of a
 * row the left node's v knot. */
void ag_srf_propagate_knots(AG_SURFACE* srf);

/* Frees a node and its point of n doubles (not its knots); nulls the
 * pointer. */
void ag_snode_release(AG_SNODE** pnd, int n);

/* Gives the bottom row (along_u) or the left column the knots of `values`,
 * one per node: a value within tol of the previous knot shares it, except
 * on the first node. The caller spreads them over the grid. -1 when a
 * double cannot be allocated (those made so far stay on the nodes). */
int ag_srf_assign_knots(AG_SURFACE* srf, int along_u, const double* values, double tol);

/* Entry (k, l) of a partials table in total-order layout. */
static inline int ag_srf_table_index(int k, int l) { return (k + l) * (k + l + 1) / 2 + l; }

/* Turns a table of homogeneous partials (c = dim + 1 doubles per entry)
 * into Cartesian ones; -1 when the weight is too small to divide by. */
int ag_srf_rat_partials(double* table, int du, int dv, int dim, int c);

#endif
