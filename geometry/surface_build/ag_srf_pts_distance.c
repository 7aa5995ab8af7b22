/* How far target points lie from a surface: each from its start parameter,
 * refined by Gauss-Newton steps towards the point that stay inside the
 * domain. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface.h"

static double clamp(double x, const double* range) { return x < range[0] ? range[0] : (x > range[1] ? range[1] : x); }

/* The surface's evaluation does not report its failures: heard here. */
static void not_evaluated(int* flag)
{
    ag_call_error_fn(AG_SRF_PTS_DISTANCE_ERR, 1, 904, 2, NULL);
    *flag = 2;
}

void ag_srf_pts_distance(AG_SURFACE* srf, double** T, double** uv, int m, int k, double* d, int* flag)
{
    *flag = 0;
    int dim = srf->dim;
    if (dim > AG_MAX_DIM) {
        *flag = 1;
        return;
    }
    double ur[2], vr[2];
    (void)ag_srf_domain(srf, ur, vr); /* the surface in use */
    for (int i = 0; i < m; ++i) {
        double u = clamp(uv[i][0], ur), v = clamp(uv[i][1], vr);
        double P[AG_MAX_DIM], Su[AG_MAX_DIM], Sv[AG_MAX_DIM], r[AG_MAX_DIM];
        double best = INFINITY;
        for (int step = 0; step < k; ++step) {
            if (ag_eval_srf_d1(u, v, srf, P, Su, Sv) < 0) {
                not_evaluated(flag);
                return;
            }
            ag_v_sub(P, T[i], r, dim);
            double d2 = ag_v_dot(r, r, dim);
            if (d2 < best)
                best = d2;
            /* The normal equations of the linearised offset r + Su du +
             * Sv dv: the step that brings the point nearest to T. */
            double uu = ag_v_dot(Su, Su, dim), uw = ag_v_dot(Su, Sv, dim), ww = ag_v_dot(Sv, Sv, dim), delta[2];
            if (!ag_solve_2x2(delta, uu, uw, -ag_v_dot(Su, r, dim), uw, ww, -ag_v_dot(Sv, r, dim))) {
                *flag = 1;
                break;
            }
            u = clamp(u + delta[0], ur);
            v = clamp(v + delta[1], vr);
        }
        if (ag_eval_srf_pt(u, v, srf, P) < 0) {
            not_evaluated(flag);
            return;
        }
        ag_v_sub(P, T[i], r, dim);
        double d2 = ag_v_dot(r, r, dim);
        d[i] = sqrt(d2 < best ? d2 : best);
    }
}
