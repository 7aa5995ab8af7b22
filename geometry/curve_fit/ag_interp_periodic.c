/* Periodic cubic interpolation through a closed point list, and the curve
 * wrappers of the interpolants. */
#include "geometry/fitting/ag_curve_fit_internal.h"

AG_SPLINE* ag_bs_interp_periodic(AG_CP_LIST* list, int param, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    /* Failures here, in the allocation and in the knot step return null with *err still 0, so
       callers must test the pointer as well as the code. */
    if (!list || list->n < 4 || !list->cp1 || list->dim < 1)
        return NULL;
    /* A cubic with one span fewer than points: 5 points give 4 spans, and the minimum of 4 gives
       3. */
    AG_SPLINE* bs = ag_bs_alloc(list->dim, NULL, NULL, 0, 3, list->n - 1, 0, 2);
    if (!bs)
        return NULL;
    if (ag_cpoints_to_knots(bs, list->cp1, param) != 0) {
        ag_bs_free((void**)&bs);
        return NULL;
    }
    /* The knots beyond both ends are set before the solve, which depends on them; if that step
       fails, the solve is skipped. */
    if (ag_bs_knots_periodic_ends(bs) != 0 || ag_bs_interp_periodic_solve(bs, list->cp1, err) != 0) {
        ag_bs_free((void**)&bs);
        return NULL;
    }
    bs->form = 2;
    bs->node = bs->node0;
    return bs;
}

AG_CURVE* ag_crv_interp_periodic(AG_CP_LIST* list, int param, int* err)
{
    AG_SPLINE* bs = ag_bs_interp_periodic(list, param, err);
    if (!bs)
        return NULL;
    AG_CURVE* crv = ag_crv_from_bs(bs);
    if (crv)
        crv->form = 2;
    return crv;
}

AG_SPLINE* ag_bs_interp_cubic_chord(AG_CP_LIST* list, double* T0, int start, double* Tn, int end, int* err)
{
    /* Passing param as 0 selects chord-length knots. */
    return ag_bs_interp_cubic(list, T0, start, Tn, end, 0, err);
}

AG_CURVE* ag_crv_interp_cubic(AG_CP_LIST* list, double* T0, int start, double* Tn, int end, int param, int* err)
{
    AG_SPLINE* bs = ag_bs_interp_cubic(list, T0, start, Tn, end, param, err);
    return bs ? ag_crv_from_bs(bs) : NULL;
}
