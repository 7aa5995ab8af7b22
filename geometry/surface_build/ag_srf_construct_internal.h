/* Helpers shared by the sources that build surfaces from splines. */
#ifndef QM_GEOMETRY_SURFACE_BUILD_AG_SRF_CONSTRUCT_INTERNAL_H
#define QM_GEOMETRY_SURFACE_BUILD_AG_SRF_CONSTRUCT_INTERNAL_H

#include "geometry/ag_surface_construct.h"

/* Control points of a spline: spans + degree, from node0 on. */
static inline int ag_bs_cv_count(const AG_SPLINE* bs) { return bs->spans + bs->degree; }

/* The Cartesian coordinates of a spline node's control point (homogeneous
 * points divided by their weight) and its weight (1 when not rational). */
static inline double ag_bs_cv_cartesian(const AG_SPLINE* bs, const AG_CNODE* q, double* out)
{
    double w = bs->rat ? q->Pw[bs->dim] : 1.0;
    if (bs->rat == -1 && w != 0.0)
        ag_v_scale(1.0 / w, q->Pw, out, bs->dim);
    else
        ag_v_copy(q->Pw, out, bs->dim);
    return w;
}

/* dst's knots (its own doubles freed) become copies of src's, of the same
 * node structure, shared runs kept: 0, or -1 when memory runs out (dst is
 * then left with knots missing, only to be freed). */
int ag_bs_knots_replace(const AG_SPLINE* src, AG_SPLINE* dst);

/* The node k steps along v (k >= 0) from nd. */
static inline AG_SNODE* ag_snode_up(AG_SNODE* nd, int k)
{
    for (; nd && k > 0; --k)
        nd = nd->vnext;
    return nd;
}

#endif
