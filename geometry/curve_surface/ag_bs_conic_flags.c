/* Which closed forms a span may use: the interior search against a special
 * patch, and the line or circle form of an edge for the curve/curve
 * intersection. */
#include "geometry/ag_curve_surface.h"

#include "geometry/ag_spline.h"

int ag_bs_on_special_flag(AG_SPLINE* bs, AG_SURFACE* srf, int* err)
{
    if (!bs || !srf || ag_bs_has_evaluator(bs))
        return 0;
    int e = 0, kind = ag_srf_special_kind(srf, &e);
    if (e) {
        *err = 1;
        return 0;
    }
    if (kind == AG_SRF_PLANE || kind == AG_SRF_PLNQUAD)
        return 1;
    /* The quadrics' and the torus's closed forms solve polynomials whose
     * degree grows with the span's: up to quadratic spans only. */
    return kind >= AG_SRF_CYLINDER && kind <= AG_SRF_TORUS && bs->degree < 3;
}

void ag_bs_mark_conic_ctype(AG_SPLINE* bs, int along_u, int kind)
{
    if (!bs)
        return;
    if (!bs->rat && bs->degree == 1)
        bs->ctype = AG_LINE;
    else if ((kind >= AG_SRF_CYLINDER && kind <= AG_SRF_TORUS) ||
             (kind == AG_SRF_REV && bs->rat && bs->degree == 2 && !along_u))
        bs->ctype = AG_CIRCLE;
    else
        bs->ctype = AG_NOTHING_SPECIAL;
}
