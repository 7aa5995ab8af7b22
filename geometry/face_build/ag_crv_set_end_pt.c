/* Making a curve end exactly on a point: the end spline is clamped there
 * and its end control point overwritten. */
#include "geometry/ag_spline.h"
#include "geometry/face_build/ag_curve_end_point.h"

#include <math.h>

int ag_crv_set_end_pt(AG_CURVE* crv, int end, double thresh, const double* P)
{
    if (!crv || !crv->bs0 || !P)
        return 0;
    int dim = crv->dim;
    double Q[4] = {0, 0, 0, 0};
    if (ag_crv_end_pt(crv, end, Q) != 0) {
        ag_call_error_fn(AG_CRV_SET_END_ERR, 1, 904, 2, NULL);
        return -1;
    }
    double d2 = 0.0;
    for (int i = 0; i < dim; ++i)
        d2 += (Q[i] - P[i]) * (Q[i] - P[i]);
    if (sqrt(d2) < thresh)
        return 0;
    AG_SPLINE* bs = end ? crv->bs0->prev : crv->bs0;
    int clamp = ag_bs_clamp_ends(bs, end ? 1 : -1);
    if (clamp == AG_BS_CLAMP_REFUSED)
        return -1;
    /* An end knot of more than degree copies is clamped already; an end
     * the clamp refuses otherwise (a spline too short there, unusable
     * arguments) does not lie on its control point, so writing that point
     * would not move the end onto P. The control points run from the
     * domain's start node on. */
    double* cv = NULL;
    if (clamp != 1 && ag_bs_end_clamped(bs, end))
        cv = end ? ag_bs_last_cv(bs) : bs->node0->Pw;
    if (!cv) {
        ag_call_error_fn(AG_CRV_SET_END_ERR, 2, 904, 2, NULL);
        return -1;
    }
    double w = bs->rat ? cv[dim] : 1.0;
    for (int i = 0; i < dim; ++i)
        cv[i] = P[i] * w;
    ag_box_invalidate(bs);
    ag_box_invalidate(crv);
    return 1;
}
