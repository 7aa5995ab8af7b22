/* Helpers shared by the surface sources of the kernel. */
#ifndef QM_GEOMETRY_SURFACES_AG_SRF_INTERNAL_H
#define QM_GEOMETRY_SURFACES_AG_SRF_INTERNAL_H

#include <math.h>

#include "geometry/ag_surface.h"
#include "geometry/kernel/ag_internal.h"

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

/* Nodes per row and per column of a well-formed grid. */
static inline int ag_srf_row_len(const AG_SURFACE* srf) { return srf->nu + 2 * srf->mu - 1; }
static inline int ag_srf_col_len(const AG_SURFACE* srf) { return srf->nv + 2 * srf->mv - 1; }

/* Frees the grid with its knots and control points and nulls the node
 * fields; the header stays. */
void ag_srf_free_grid(AG_SURFACE* srf);

/* Marks the cached box stale and drops the property list: the geometry
 * changed. */
void ag_srf_geometry_changed(AG_SURFACE* srf);

/* Gives every node of a column the bottom node's u knot and every node of a
 * row the left node's v knot. */
void ag_srf_spread_knots(AG_SURFACE* srf);

/* Entry (k, l) of a partials table in total-order layout. */
static inline int ag_srf_table_index(int k, int l) { return (k + l) * (k + l + 1) / 2 + l; }

/* Turns a table of homogeneous partials (c = dim + 1 doubles per entry)
 * into Cartesian ones; -1 when the weight is too small to divide by. */
int ag_srf_rat_partials(double* table, int du, int dv, int dim, int c);

#endif
