/* Drawing a two-parameter object as its net of iso-curves with the four
 * boundary curves, and the surface class's draw slot. */
#include "geometry/surfaces/ag_srf_internal.h"

int ag_srf_draw_bounds(void* ob)
{
    int r = ag_srf_draw_isos(ob);
    double d[4];
    if (ag_domain(ob, d) != 0)
        return -1;
    /* The domain's order is u0, v0, u1, v1; direction 1 fixes u. */
    const int directions[4] = {1, 2, 1, 2};
    for (int k = 0; k < 4; ++k) {
        void* curve = ag_isocurve(ob, d[k], directions[k]);
        if (ag_draw(curve) != 0)
            r = -1;
        ag_free(&curve);
    }
    return r;
}

int ag_srf_draw(void* srf) { return ag_srf_draw_bounds(srf); }
