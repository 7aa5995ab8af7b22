/* Tangent-plane continuity of a surface across its interior knot lines. */
#include "geometry/surfaces/ag_srf_internal.h"

enum { SAMPLES = 8 };

/* Normals from the two quadrants on either side of the line agree (or
 * both vanish, as at a pole) at a few points along it. */
static int line_is_g1(AG_SURFACE* srf, double t, int along_u, const double* range)
{
    for (int k = 0; k <= SAMPLES; ++k) {
        double s = range[0] + (range[1] - range[0]) * k / SAMPLES;
        double u = along_u ? t : s, v = along_u ? s : t;
        double N[2][3];
        int r[2];
        for (int side = 0; side < 2; ++side) {
            double t6[6][3];
            double* out[6] = {t6[0], t6[1], t6[2], t6[3], t6[4], t6[5]};
            int quadrant = along_u ? (side ? 1 : 2) : (side ? 1 : 4);
            if (ag_srf_eval_quadrant(u, v, srf, quadrant, 2, out) < 0)
                return 0;
            r[side] = ag_srf_normal_from_partials(u, v, t6[1], t6[2], t6[4], srf, N[side]);
        }
        if (r[0] < 0 && r[1] < 0)
            continue;
        if (r[0] < 0 || r[1] < 0 || ag_v_dot(N[0], N[1], 3) < ag_tol.cos_angle)
            return 0;
    }
    return 1;
}

/* Each interior knot line of full multiplicity, where the surface is only
 * C0; elsewhere a B-spline surface is at least C1. */
static int direction_is_g1(AG_SURFACE* srf, int along_u)
{
    int p = along_u ? srf->mu : srf->mv;
    int n = along_u ? srf->nu : srf->nv;
    double range[2] = {along_u ? *srf->node0->v : *srf->node0->u, along_u ? *srf->noden->v : *srf->noden->u};
    AG_SNODE* nd = srf->node0;
    for (int i = 0; i < n; ++i, nd = along_u ? nd->unext : nd->vnext) {
        if (i == 0 || (along_u ? nd->u == nd->uprev->u : nd->v == nd->vprev->v))
            continue;
        int m = 0;
        for (AG_SNODE* q = nd; q && (along_u ? q->u == nd->u : q->v == nd->v); q = along_u ? q->unext : q->vnext)
            ++m;
        if (m < p)
            continue;
        /* Without a normal (not 3D) a crease cannot be told from a smooth
         * joint. */
        if (srf->dim != 3 || !line_is_g1(srf, along_u ? *nd->u : *nd->v, along_u, range))
            return 0;
    }
    return 1;
}

int ag_srf_is_g1(void* ob)
{
    AG_SURFACE* srf = ob;
    if (!srf || !srf->node0)
        return 0;
    AG_SNODE* keep = srf->node;
    int r = direction_is_g1(srf, 1) && direction_is_g1(srf, 0);
    srf->node = keep;
    return r;
}
