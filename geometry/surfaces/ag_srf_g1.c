/* Tangent-plane continuity of a surface across its interior knot lines. */
#include "geometry/surfaces/ag_srf_internal.h"

/* Interior knot lines of full multiplicity, where the surface is only C0;
 * elsewhere a B-spline surface is at least C1. */
static int has_c0_line(const AG_SURFACE* srf, int along_u)
{
    int p = along_u ? srf->mu : srf->mv;
    int n = along_u ? srf->nu : srf->nv;
    AG_SNODE* nd = srf->node0;
    for (int i = 0; i < n; ++i) {
        AG_SNODE* next = along_u ? nd->unext : nd->vnext;
        if (i > 0 && (along_u ? nd->u != nd->uprev->u : nd->v != nd->vprev->v)) {
            int m = 0;
            for (AG_SNODE* q = nd; q && (along_u ? q->u == nd->u : q->v == nd->v); q = along_u ? q->unext : q->vnext)
                ++m;
            if (m >= p)
                return 1;
        }
        nd = next;
    }
    return 0;
}

int ag_srf_is_g1(void* ob)
{
    AG_SURFACE* srf = ob;
    if (!srf || !srf->node0)
        return 0;
    return !has_c0_line(srf, 1) && !has_c0_line(srf, 0);
}
