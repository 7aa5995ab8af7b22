/* A spline lent to a curve of its own for the curve-level routines, its
 * ring links kept aside and put back afterwards. */
#include "geometry/ag_curve_intersect.h"

AG_CURVE* ag_crv_wrap_bs(AG_CRV_WRAP* wrap, AG_SPLINE* bs)
{
    wrap->bs = bs;
    wrap->next = bs->next;
    wrap->prev = bs->prev;
    bs->next = bs->prev = bs;
    wrap->crv = ag_crv_from_bs(bs);
    if (!wrap->crv) {
        bs->next = wrap->next;
        bs->prev = wrap->prev;
    }
    return wrap->crv;
}

void ag_crv_unwrap(AG_CRV_WRAP* wrap)
{
    if (!wrap->crv)
        return;
    wrap->crv->bs0 = wrap->crv->bs = NULL;
    wrap->crv->nbs = 0;
    ag_free(&wrap->crv);
    wrap->bs->next = wrap->next;
    wrap->bs->prev = wrap->prev;
}
