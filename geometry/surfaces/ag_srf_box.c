/* Boxes of a surface's control points, the whole grid (cached on the
 * surface) or one span's, divided by their weights when stored
 * homogeneous: they contain the surface where the weights are positive. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Folds up to cols x rows control points from origin into box; 0 when
 * none bounds anything (all at infinity). */
static int fold_points(const AG_SURFACE* srf, AG_SNODE* origin, int cols, int rows, AG_BOX* box)
{
    int dim = srf->dim;
    int homogeneous = srf->ratu == -1 || srf->ratv == -1;
    int first = 1;
    AG_SNODE* row = origin;
    for (int j = 0; j < rows && row; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i < cols && nd; ++i, nd = nd->unext) {
            double w = homogeneous ? nd->Pw[dim] : 1.0;
            if (homogeneous && !(fabs(w) > ag_tol.eps))
                continue; /* a point at infinity bounds nothing */
            for (int x = 0; x < dim; ++x) {
                double y = nd->Pw[x] / w;
                if (first || y < box->min[x])
                    box->min[x] = y;
                if (first || y > box->max[x])
                    box->max[x] = y;
            }
            first = 0;
        }
    }
    if (first) {
        box->min[0] = 1.0;
        box->max[0] = -1.0;
    }
    return !first;
}

int ag_srf_cv_fold(const AG_SURFACE* srf, AG_BOX* box)
{
    return fold_points(srf, srf->node0, srf->nu + srf->mu, srf->nv + srf->mv, box);
}

AG_BOX* ag_srf_box(void* ob)
{
    AG_SURFACE* srf = ob;
    if (!srf || !srf->node0 || srf->dim < 1)
        return NULL;
    if (srf->box && ag_box_is_set(srf->box))
        return srf->box;
    if (!srf->box && !(srf->box = ag_box_new(srf->dim)))
        return NULL;
    if (srf->attr && ag_srf_has_tag38(srf)) /* the exact surface, sampled */
        return ag_srf_evaluator_box_cb(srf, 0, srf->box) == 0 ? srf->box : NULL;
    return ag_srf_cv_fold(srf, srf->box) ? srf->box : NULL;
}

AG_BOX* ag_srf_box_calc(AG_SURFACE* srf)
{
    if (!srf)
        return NULL;
    ag_srf_box_invalidate(srf);
    return ag_srf_box(srf);
}

AG_BOX* ag_srf_span_box(AG_SURFACE* srf, AG_BOX* box)
{
    if (!srf || !srf->node0 || srf->dim < 1)
        return box;
    if (!box && !(box = ag_box_new(srf->dim)))
        return NULL;
    fold_points(srf, srf->node ? srf->node : srf->node0, srf->mu + 1, srf->mv + 1, box);
    return box;
}

int ag_srf_box_invalidate(void* ob)
{
    AG_SURFACE* srf = ob;
    if (!srf)
        return -1;
    if (srf->box && srf->box->min && srf->box->max) {
        srf->box->min[0] = 1.0;
        srf->box->max[0] = -1.0;
    }
    return 0;
}
