/* The cached box of a surface's control points (divided by their weights
 * when stored homogeneous), which contains the surface where the weights
 * are positive. */
#include "geometry/surfaces/ag_srf_internal.h"

AG_BOX* ag_srf_box(void* ob)
{
    AG_SURFACE* srf = ob;
    if (!srf || !srf->node0 || srf->dim < 1)
        return NULL;
    if (srf->box && ag_box_is_set(srf->box))
        return srf->box;
    if (!srf->box && !(srf->box = ag_box_new(srf->dim)))
        return NULL;
    int dim = srf->dim;
    int homogeneous = srf->ratu == -1 || srf->ratv == -1;
    int first = 1;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext) {
            double w = homogeneous ? nd->Pw[dim] : 1.0;
            if (homogeneous && !(fabs(w) > ag_tol.eps))
                continue; /* a point at infinity bounds nothing */
            for (int i = 0; i < dim; ++i) {
                double x = nd->Pw[i] / w;
                if (first || x < srf->box->min[i])
                    srf->box->min[i] = x;
                if (first || x > srf->box->max[i])
                    srf->box->max[i] = x;
            }
            first = 0;
        }
    if (first) {
        srf->box->min[0] = 1.0;
        srf->box->max[0] = -1.0;
        return NULL;
    }
    return srf->box;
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
