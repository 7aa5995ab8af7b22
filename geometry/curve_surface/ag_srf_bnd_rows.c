/* The boundary curves of a one-span patch: its first or last row or
 * column of control points as a one-span spline, or for a surface that
 * evaluates through its own routine the iso-curve there. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

/* along_u 0: the row at the first or last u, a spline in v. */
static AG_SPLINE* bnd_row(int which, AG_SURFACE* srf, AG_SPLINE* bs, int fixed_u)
{
    if (ag_srf_has_tag38(srf)) {
        double x = fixed_u ? (which ? *srf->noden->u : *srf->node0->u) : (which ? *srf->noden->v : *srf->node0->v);
        return ag_srf_iso_bs_exact(fixed_u ? 0 : 1, x, srf, bs);
    }
    int degree = fixed_u ? srf->mv : srf->mu, rat = (fixed_u ? srf->ratv : srf->ratu) ? 1 : 0;
    int dim = srf->dim, hom = srf->ratu == -1 || srf->ratv == -1;
    if (!bs && !(bs = ag_bs_new(degree, rat, AG_BEZIER, dim)))
        return NULL;
    AG_SNODE* nd = srf->node0;
    *bs->node0->t = fixed_u ? *nd->v : *nd->u;
    *bs->noden->t = fixed_u ? *nd->vnext->v : *nd->unext->u;
    if (which)
        for (int k = 0; k < (fixed_u ? srf->mu : srf->mv); ++k)
            nd = fixed_u ? nd->unext : nd->vnext;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i <= degree && q; ++i, q = q->next) {
        double w = hom || rat ? nd->Pw[dim] : 1.0;
        for (int x = 0; x < dim; ++x)
            q->Pw[x] = hom && w != 0.0 ? nd->Pw[x] / w : nd->Pw[x];
        if (rat)
            q->Pw[dim] = w;
        nd = fixed_u ? nd->vnext : nd->unext;
    }
    ag_bs_box_invalidate(bs);
    return bs;
}

AG_SPLINE* ag_srf_bnd_row_u(int which, AG_SURFACE* srf, AG_SPLINE* bs) { return bnd_row(which, srf, bs, 1); }
AG_SPLINE* ag_srf_bnd_row_v(int which, AG_SURFACE* srf, AG_SPLINE* bs) { return bnd_row(which, srf, bs, 0); }
