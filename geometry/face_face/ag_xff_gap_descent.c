/* The least gap between a patch of one surface and another surface,
 * sought by descent: a few samples cannot see a crossing smaller than
 * their spacing, but the gap falls towards a crossing, so a descent from
 * the nearest sample ends on one, or at a least gap above the tolerance
 * (a local least: a patch is kept small enough that it holds one). Each
 * step is Newton's on the gap, held in the patch's box;
 * the foot on the other surface follows by Newton from the last one, and
 * a search of the other surface's spans near enough checks it before a
 * least gap is taken as final, so that a foot stuck on a far sheet cannot
 * clear the patch. */
#include "geometry/ag_xff_driver.h"

#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"

#include <math.h>

#define DESCENT_STEPS 24
#define HALVINGS 6
#define SETTLED 1e-4     /* a relative fall of the gap under which a step is the last */
#define ON_CROSSING 1e-3 /* of the tolerance: a gap that small lies on the crossing */

/* The point of srf at uv, its partials and its foot on other (Newton from
 * the foot given, the global search when that fails). -1 when either
 * cannot be had. */
static int place(AG_SURFACE* srf, AG_SURFACE* other, AG_XFF_GAP_PT* at, double* Su, double* Sv, double tol)
{
    double Q[3];
    if (ag_srf_eval_d1(at->uv[0], at->uv[1], srf, at->P, Su, Sv) < 0)
        return -1;
    if (ag_srf_closest_param_in(other, at->P, &at->foot[0], &at->foot[1], Q, tol) <= 0) {
        int status = 0;
        if (ag_srf_closest_param(other, at->P, at->foot, &status) <= 0)
            return -1;
    }
    if (ag_srf_eval_pt(at->foot[0], at->foot[1], other, Q) < 0)
        return -1;
    at->gap = ag_v_dist(at->P, Q, 3);
    ag_v_sub(at->P, Q, at->D, 3);
    return 0;
}

/* The Newton step on the gap (its gradient J^T D / gap) over the
 * coordinates not held on the box's edge, shortened to stay in the box. */
static void descent_step(const AG_XFF_GAP_PT* at, const double* Su, const double* Sv, const double* lo,
                         const double* hi, double* step)
{
    double w[2] = {ag_v_dot(Su, at->D, 3), ag_v_dot(Sv, at->D, 3)};
    for (int c = 0; c < 2; ++c)
        if ((at->uv[c] <= lo[c] && w[c] > 0) || (at->uv[c] >= hi[c] && w[c] < 0))
            w[c] = 0.0;
    const double w2 = w[0] * w[0] + w[1] * w[1];
    double t = 1.0;
    step[0] = step[1] = 0.0;
    if (!(w2 > 0))
        return;
    for (int c = 0; c < 2; ++c) {
        step[c] = -w[c] * at->gap * at->gap / w2;
        if (at->uv[c] + step[c] > hi[c])
            t = fmin(t, (hi[c] - at->uv[c]) / step[c]);
        else if (at->uv[c] + step[c] < lo[c])
            t = fmin(t, (lo[c] - at->uv[c]) / step[c]);
    }
    step[0] *= t, step[1] *= t;
}

int ag_xff_gap_descent(AG_SURFACE* srf, const double* lo, const double* hi, AG_SURFACE* other, double tol,
                       AG_XFF_GAP_PT* at)
{
    double Su[3], Sv[3];
    if (place(srf, other, at, Su, Sv, tol) < 0)
        return -1;
    for (int k = 0; k < DESCENT_STEPS; ++k) {
        if (at->gap <= ON_CROSSING * tol)
            return AG_XFF_GAP_MEETS;
        double step[2];
        descent_step(at, Su, Sv, lo, hi, step);
        AG_XFF_GAP_PT next = *at;
        double nSu[3], nSv[3];
        int fell = 0;
        for (int h = 0; h <= HALVINGS && (step[0] != 0.0 || step[1] != 0.0); ++h, step[0] *= 0.5, step[1] *= 0.5) {
            next.uv[0] = fmin(hi[0], fmax(lo[0], at->uv[0] + step[0]));
            next.uv[1] = fmin(hi[1], fmax(lo[1], at->uv[1] + step[1]));
            next.foot[0] = at->foot[0], next.foot[1] = at->foot[1];
            if (place(srf, other, &next, nSu, nSv, tol) < 0)
                return -1;
            if (next.gap < at->gap) {
                fell = 1;
                break;
            }
        }
        const int last = !fell || next.gap > at->gap * (1.0 - SETTLED);
        if (fell) {
            *at = next;
            ag_v_copy(nSu, Su, 3);
            ag_v_copy(nSv, Sv, 3);
        }
        if (last) {
            /* A least gap: final only when no span of the other surface
             * comes nearer (those whose boxes lie farther are skipped). */
            const double bound = at->gap * (1.0 - SETTLED) * at->gap * (1.0 - SETTLED);
            double d2 = bound, foot[2];
            int status = 0;
            if (ag_srf_closest_patches(other, ag_srf_closest_patch_fn, 0, at->P, foot, &d2, &status) <= 0)
                return -1;
            if (!(d2 < bound))
                return at->gap <= tol ? AG_XFF_GAP_MEETS : AG_XFF_GAP_PARTED;
            ag_v_copy(foot, at->foot, 2);
            if (place(srf, other, at, Su, Sv, tol) < 0)
                return -1;
        }
    }
    return at->gap <= tol ? AG_XFF_GAP_MEETS : AG_XFF_GAP_UNSETTLED;
}
