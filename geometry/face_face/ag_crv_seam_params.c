/* Where a curve lying on a closed surface crosses the surface's seam. A
 * (u, v) curve must stay inside the surface's domain, so a curve running
 * across a seam is cut there before its (u, v) curves are fitted. The
 * crossings are found as jumps of about a period between the feet of
 * samples along the curve, each narrowed by bisection. */
#include <math.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/ag_xff.h"

/* A foot this near a closed direction's end (share of its range) is on the seam. */
#define SEAM_TOL 1e-9
#define SAMPLES_PER_SPAN 16
#define MIN_SAMPLES 64
#define NEWTON_STEPS 20
#define BISECTIONS 60
/* A local foot farther than this from the curve's point is searched again. */
#define FOOT_DIST 1e-7
/* The curve lies on the surface within the intersection's tolerance. */
#define ON_SURFACE 1e-5

static void periods(const AG_SURFACE* srf, double* lo, double* hi, double* period)
{
    double u[2], v[2];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    lo[0] = u[0], hi[0] = u[1], lo[1] = v[0], hi[1] = v[1];
    period[0] = srf->formu ? u[1] - u[0] : 0.0;
    period[1] = srf->formv ? v[1] - v[0] : 0.0;
}

/* 1 when uv[i] lies on the seam of direction i (the direction closed). */
static int on_seam_of(int i, const double* lo, const double* hi, const double* period, const double* uv)
{
    const double eps = SEAM_TOL * period[i];
    return period[i] > 0.0 && (uv[i] - lo[i] <= eps || hi[i] - uv[i] <= eps);
}

void ag_srf_uv_seam_side(const AG_SURFACE* srf, const double* toward, double* uv)
{
    double lo[2], hi[2], period[2];
    periods(srf, lo, hi, period);
    for (int i = 0; i < 2; ++i)
        if (on_seam_of(i, lo, hi, period, uv))
            uv[i] = fabs(toward[i] - lo[i]) < fabs(toward[i] - hi[i]) ? lo[i] : hi[i];
}

/* Samples of a (u, v) curve tested for lying on a seam. */
#define SEAM_SAMPLES 8
/* How far across the seam (share of the period) the face is looked for. */
#define ACROSS 1e-6

int ag_face_crosses_seam_at(AG_FACE* face, AG_CURVE* pc)
{
    double lo[2], hi[2], period[2], d[2];
    if (!face || !pc || ag_crv_get_domain(pc, d) != 0)
        return 0;
    periods(face->srf, lo, hi, period);
    for (int i = 0; i < 2; ++i) {
        int all = 1;
        for (int k = 0; k <= SEAM_SAMPLES && all; ++k) {
            double uv[3];
            all =
                ag_crv_pt_at(pc, d[0] + (d[1] - d[0]) * k / SEAM_SAMPLES, uv) == 0 && on_seam_of(i, lo, hi, period, uv);
        }
        double mid[3];
        if (!all || ag_crv_pt_at(pc, 0.5 * (d[0] + d[1]), mid) != 0)
            continue;
        /* The same point of the surface seen from the seam's other side. */
        mid[i] = mid[i] - lo[i] < hi[i] - mid[i] ? hi[i] - ACROSS * period[i] : lo[i] + ACROSS * period[i];
        int err = 0;
        return ag_face_pt_in(face, mid[0], mid[1], &err) == 1 && !err;
    }
    return 0;
}

/* The local foot of P from start into uv and its distance: 0 when the
 * search failed. */
static int local_foot(AG_SURFACE* srf, const double* P, const double* start, double* uv, double* dist)
{
    double S[3];
    uv[0] = start[0], uv[1] = start[1];
    if (ag_srf_closest_param_guess(srf, P, NEWTON_STEPS, uv) < 0 || ag_eval_srf_pt(uv[0], uv[1], srf, S) != 0)
        return 0;
    *dist = ag_v_dist(S, P, 3);
    return 1;
}

/* The foot of crv(t) from guess (the global search when the local one
 * strays), on the seam side of guess: 0 when none was found. The local
 * search does not wrap, so a foot it stops on a seam is searched again
 * from the seam's other side: a point just across the seam would
 * otherwise keep a foot up to FOOT_DIST off, and its crossing be placed
 * that far past the seam. */
static int foot(AG_SURFACE* srf, AG_CURVE* crv, double t, const double* guess, double* uv)
{
    double P[3], S[3], d = 0.0;
    if (ag_eval_pt(t, crv, P) < 0)
        return 0;
    int found = local_foot(srf, P, guess, uv, &d);
    if (found) {
        double lo[2], hi[2], period[2];
        periods(srf, lo, hi, period);
        for (int i = 0; i < 2; ++i) {
            if (!on_seam_of(i, lo, hi, period, uv))
                continue;
            double across[2] = {uv[0], uv[1]}, uv2[2], d2 = 0.0;
            across[i] = uv[i] - lo[i] < hi[i] - uv[i] ? hi[i] : lo[i];
            if (local_foot(srf, P, across, uv2, &d2) && d2 < d)
                uv[0] = uv2[0], uv[1] = uv2[1], d = d2;
        }
        found = d <= FOOT_DIST;
    }
    if (!found) {
        int status = 0;
        found = ag_srf_closest_param(srf, P, uv, &status) > 0 && ag_eval_srf_pt(uv[0], uv[1], srf, S) == 0 &&
                ag_v_dist(S, P, 3) <= ON_SURFACE;
    }
    if (found)
        ag_srf_uv_seam_side(srf, guess, uv);
    return found;
}

static int jumps(const double* a, const double* b, const double* period)
{
    for (int i = 0; i < 2; ++i)
        if (period[i] > 0.0 && fabs(a[i] - b[i]) > 0.5 * period[i])
            return 1;
    return 0;
}

/* The crossing inside (t0, t1), whose feet jump: narrowed by halves. */
static int narrow(AG_SURFACE* srf, AG_CURVE* crv, const double* period, double t0, double t1, const double* uv0,
                  double* t)
{
    double a[2] = {uv0[0], uv0[1]};
    for (int k = 0; k < BISECTIONS && t1 - t0 > 1e-14 * (fabs(t0) + fabs(t1) + 1.0); ++k) {
        double m = 0.5 * (t0 + t1), uv[2];
        if (!foot(srf, crv, m, a, uv))
            return 0;
        if (jumps(a, uv, period)) {
            t1 = m;
        } else {
            t0 = m;
            a[0] = uv[0], a[1] = uv[1];
        }
    }
    *t = 0.5 * (t0 + t1);
    return 1;
}

int ag_crv_seam_params(AG_SURFACE* srf, AG_CURVE* crv, double* ts, int cap)
{
    double lo[2], hi[2], period[2], dom[2];
    periods(srf, lo, hi, period);
    if (!(period[0] > 0.0) && !(period[1] > 0.0))
        return 0;
    if (ag_crv_get_domain(crv, dom) != 0)
        return -1;
    int spans = 0;
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next)
        spans += bs->spans;
    const int n = spans * SAMPLES_PER_SPAN > MIN_SAMPLES ? spans * SAMPLES_PER_SPAN : MIN_SAMPLES;
    double prev[2] = {0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1])}, uv[2];
    int count = 0;
    for (int i = 0; i <= n; ++i) {
        const double t = dom[0] + (dom[1] - dom[0]) * i / n;
        if (!foot(srf, crv, t, prev, uv))
            return -1;
        if (i && jumps(prev, uv, period)) {
            if (count == cap ||
                !narrow(srf, crv, period, dom[0] + (dom[1] - dom[0]) * (i - 1) / n, t, prev, &ts[count]))
                return -1;
            ++count;
        }
        prev[0] = uv[0], prev[1] = uv[1];
    }
    return count;
}
