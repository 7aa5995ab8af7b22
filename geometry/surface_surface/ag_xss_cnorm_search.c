/* The general common-normal search of a span pair whose normals may be
 * parallel somewhere: its touching points (from the boundary crossings,
 * the patches' middles and the height extrema over a plane), then joint
 * Newton refinements from a grid of interior starts, each start on one
 * patch paired with the grid point of the other whose normal is the most
 * nearly parallel to its own. A closed loop of intersection inside a pair
 * encloses such a point, so the resolver and the loop search see the pair
 * through what is found here. */
#include <math.h>

#include "geometry/ag_xss_resolve.h"
#include "geometry/ag_xss_touch.h"

/* Interior starts per direction: at 1/4, 1/2 and 3/4 of each patch's
 * domain, so that a point the middle start misses is reached from a
 * nearer one. */
enum { STARTS = 3, NSTARTS = STARTS * STARTS };

/* The (u, v) of the patch's interior starts and their unit normals; 0 when
 * a normal cannot be had (a degenerate point: that patch gives no starts). */
static int grid_starts(AG_SURFACE* patch, double (*uv)[2], double (*nrm)[3])
{
    double u[2], v[2];
    if (ag_srf_domain(patch, u, v) < 0)
        return 0;
    for (int j = 0; j < STARTS; ++j)
        for (int i = 0; i < STARTS; ++i) {
            int k = j * STARTS + i;
            uv[k][0] = u[0] + (u[1] - u[0]) * (i + 1) / (STARTS + 1);
            uv[k][1] = v[0] + (v[1] - v[0]) * (j + 1) / (STARTS + 1);
            if (ag_srf_normal(uv[k][0], uv[k][1], patch, nrm[k]) < 0 || !ag_v_unit(nrm[k], 3))
                return 0;
        }
    return 1;
}

/* The start of the other patch whose normal is the nearest to parallel
 * with n (either sense). */
static int best_partner(const double* n, double (*nrm)[3])
{
    int best = 0;
    double top = -1.0;
    for (int k = 0; k < NSTARTS; ++k) {
        double c = fabs(ag_v_dot(n, nrm[k], 3));
        if (c > top) {
            top = c;
            best = k;
        }
    }
    return best;
}

/* Newton refinements from every start of each patch with its partner on
 * the other; the count added (err as ag_ssx_touch_refine's). */
static int interior_points(AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_CNORM** loop, int* count,
                           int* err)
{
    double uvA[NSTARTS][2], uvB[NSTARTS][2], nA[NSTARTS][3], nB[NSTARTS][3];
    if (!grid_starts(patchA, uvA, nA) || !grid_starts(patchB, uvB, nB))
        return 0;
    int added = 0;
    for (int k = 0; k < NSTARTS && !*err; ++k)
        added +=
            ag_ssx_touch_refine(bispan->srfA, bispan->srfB, uvA[k], uvB[best_partner(nA[k], nB)], loop, count, err);
    for (int k = 0; k < NSTARTS && !*err; ++k)
        added +=
            ag_ssx_touch_refine(bispan->srfA, bispan->srfB, uvA[best_partner(nB[k], nA)], uvB[k], loop, count, err);
    return added;
}

int ag_cnorm_candidates(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_CNORM** loop, int* count, int* err)
{
    AG_XSS_BOX_NODE *la, *lb;
    if (!ag_ssx_pair_leaves(bispan, pair, &la, &lb))
        return 0;
    /* Normals that cannot be parallel anywhere leave no common normal to
     * find, touching or apart: crossing pairs cost nothing here. */
    if (!ag_forms_pair_spread_test(la->forms, lb->forms))
        return 0;
    int n = ag_ssx_pair_touch_points(bispan, pair, loop, count, err);
    if (*err)
        return n;
    AG_SURFACE* patchA = ag_srf_forms_nonhom(la->forms);
    AG_SURFACE* patchB = ag_srf_forms_nonhom(lb->forms);
    if (!patchA || !patchB)
        return n;
    return n + interior_points(bispan, patchA, patchB, loop, count, err);
}
