/* Whether a point projects onto any surface of a list: on it, or off it
 * along the surface's normal at the closest point. */
#include "geometry/ag_surface_closest.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <math.h>

/* Closer than this, the point is on the surface. */
static const double ON_SURFACE = 1e-6;

int ag_srfs_pt_projects(const double* P, AG_SRFS_LIST* list, double* S, double* N, double tol)
{
    if (!P || !list || !S || !N)
        return 0;
    int k = 0;
    for (AG_SRFS* node = list->srfs0; node && k < list->n; node = node->next, ++k) {
        double uv[2];
        int status = 0;
        if (!node->srf || ag_srf_closest_param(node->srf, P, uv, &status) != 1 || status)
            continue;
        if (ag_srf_pt_normal(uv[0], uv[1], node->srf, S, N) < 0)
            continue;
        double D[3], Du[3], back[3];
        ag_v_sub(P, S, D, 3);
        double len = ag_v_len(D, 3);
        if (len < ON_SURFACE)
            return 1;
        ag_v_scale(1.0 / len, D, Du, 3);
        ag_v_scale(-1.0, Du, back, 3);
        if (ag_v_dist(Du, N, 3) <= tol || ag_v_dist(back, N, 3) <= tol)
            return 1;
    }
    return 0;
}
