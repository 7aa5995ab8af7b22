/* Whether two surfaces of any kind lie on one another where they overlap.
 * The marching intersection finds no curve between coincident surfaces,
 * so an empty answer is only trusted once samples of each surface have
 * been projected onto the other: a sample lies on the other surface, lies
 * beyond its boundary (its foot on the boundary and farther than tol), or
 * lies off it (its foot inside and farther than tol). Surfaces that
 * coincide on part of their overlap only, or on a region narrower than the
 * coarse samples' spacing, are not seen here. */
#include <math.h>

#include "geometry/ag_analytic_families.h"
#include "geometry/ag_surface_closest.h"

/* Samples per direction; the first pass takes every other one. */
#define SAMPLES 9
#define FOOT_EDGE 1e-9

enum { ON, BEYOND, OFF, NO_FOOT };

static int sample_kind(AG_SURFACE* other, const double* P, double tol)
{
    double uv[2], S[3], u[2], v[2];
    int status = 0;
    if (ag_srf_closest_param(other, P, uv, &status) <= 0 || ag_eval_srf_pt(uv[0], uv[1], other, S) != 0)
        return NO_FOOT;
    if (ag_v_dist(S, P, 3) <= tol)
        return ON;
    (void)ag_srf_domain(other, u, v); /* other was just evaluated: it has one */
    const double eu = FOOT_EDGE * (u[1] - u[0]), ev = FOOT_EDGE * (v[1] - v[0]);
    const int edge_u = !other->formu && (uv[0] <= u[0] + eu || uv[0] >= u[1] - eu);
    const int edge_v = !other->formv && (uv[1] <= v[0] + ev || uv[1] >= v[1] - ev);
    return edge_u || edge_v ? BEYOND : OFF;
}

/* Counts of the samples of srf by kind against other; 0 when srf has no
 * domain or a sample or foot could not be had. The coarse pass alone when
 * none of it lies on other. */
static int count_samples(AG_SURFACE* srf, AG_SURFACE* other, double tol, int* counts)
{
    double u[2], v[2];
    if (ag_srf_domain(srf, u, v) != 0)
        return 0;
    counts[ON] = counts[BEYOND] = counts[OFF] = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < SAMPLES; ++i)
            for (int j = 0; j < SAMPLES; ++j) {
                const int coarse = i % 2 == 0 && j % 2 == 0;
                if (coarse != (pass == 0))
                    continue;
                double P[3];
                if (ag_eval_srf_pt(u[0] + (u[1] - u[0]) * (i + 0.5) / SAMPLES,
                                   v[0] + (v[1] - v[0]) * (j + 0.5) / SAMPLES, srf, P) != 0)
                    return 0;
                const int k = sample_kind(other, P, tol);
                if (k == NO_FOOT)
                    return 0;
                ++counts[k];
            }
        if (counts[ON] == 0)
            break;
    }
    return 1;
}

int ag_srf_srf_lie_on(AG_SURFACE* A, AG_SURFACE* B, double tol)
{
    int a[3], b[3];
    if (!count_samples(A, B, tol, a) || a[ON] == 0 || a[OFF] > 0)
        return 0;
    /* Every sample either on the other surface or beyond its boundary. */
    return count_samples(B, A, tol, b) && b[ON] > 0 && b[OFF] == 0;
}
