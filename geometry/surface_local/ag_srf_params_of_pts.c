/* A list of points on a surface turned into their (u, v), kept continuous
 * across the seam of a closed direction so that a run of points that
 * crosses it reads as one increasing (or decreasing) run. */
#include "geometry/ag_surface_invert.h"

#include <math.h>

/* Points farther than this from the surface are not on it. */
static const double ON_TOL = 1e-6;

/* The raw parameter g after h on a closed direction of period P: the
 * offset follows the nearer of g, g + P and g - P. */
static double seam_offset(double g, double h, double P, double offset)
{
    if (g + P - h < h - g)
        return offset + P;
    if (g - h > h - g + P)
        return offset - P;
    return offset;
}

int ag_srf_params_of_pts(AG_SURFACE* srf, AG_CP_LIST* list, int* failed, int* warned)
{
    if (failed)
        *failed = 0;
    if (warned)
        *warned = 0;
    double U[2], V[2];
    if (!srf || !list || list->dim < 3 || ag_srf_domain(srf, U, V) != 0)
        return -1;
    double Pu = U[1] - U[0], Pv = V[1] - V[0];
    double u = 0.5 * (U[0] + U[1]), v = 0.5 * (V[0] + V[1]), hu = 0.0, hv = 0.0, ou = 0.0, ov = 0.0;
    int started = 0;
    for (AG_CPOINT* cp = list->cp1; cp; cp = cp == list->cpn ? NULL : cp->next) {
        int status = 0;
        double gu = u, gv = v;
        int on = ag_srf_param_of_pt(srf, cp->P, &gu, &gv, ON_TOL, &status);
        if (status && warned)
            *warned = 1;
        if (!on) {
            if (failed)
                ++*failed;
            continue;
        }
        if (started) {
            if (srf->formu > 0)
                ou = seam_offset(gu, hu, Pu, ou);
            if (srf->formv > 0)
                ov = seam_offset(gv, hv, Pv, ov);
        }
        started = 1;
        hu = u = gu;
        hv = v = gv;
        cp->P[0] = gu + ou;
        cp->P[1] = gv + ov;
        cp->P[2] = 0.0;
    }
    return 0;
}
