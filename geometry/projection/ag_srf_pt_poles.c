/* Pole flags of a parameter point. Across a closed direction the two ends
 * of the surface are one edge in space, so a point on a pole at one end
 * lies on the pole at the other end as well. */
#include "geometry/ag_topology.h"
#include "geometry/ag_xss_spanpair.h"

int ag_srf_pt_poles(AG_SURFACE* srf, const double* uv, int* flags)
{
    int f[4];
    if (!srf || (!srf->poleu && !srf->polev) || !ag_srf_uv_pole_edges(srf, uv, f))
        return 0;
    if (srf->formv > 0 && (f[0] || f[2]))
        f[0] = f[2] = 1;
    if (srf->formu > 0 && (f[1] || f[3]))
        f[1] = f[3] = 1;
    for (int e = 0; e < 4; ++e)
        flags[e] = f[e];
    return 1;
}

int ag_obj_pt_poles(void* ob, double u, double v, int* flags)
{
    AG_SURFACE* srf = NULL;
    if (ob && ag_type(ob) == AG_SURFACE_ID)
        srf = ob;
    else if (ob && ag_type(ob) == AG_FACE_ID)
        srf = ((AG_FACE*)ob)->srf;
    double uv[2] = {u, v};
    return srf ? ag_srf_pt_poles(srf, uv, flags) : 0;
}
