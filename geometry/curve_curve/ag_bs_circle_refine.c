/* Newton steps on the squared distance from a spline point to a circle,
 * D(t) = |v|^2 - 2 R rho + R^2 with v = bs(t) - C and rho the distance of
 * the point from the circle's axis. A step is only taken once it has at
 * least halved |D'|, so a poor start is left as it was. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

/* The point is within this of the circle's axis, where rho has no slope. */
#define ON_AXIS 1e-12

void ag_bs_circle_refine(double* t, AG_SPLINE* bs, const double* C, double R, const double* N, double tol, int max_iter)
{
    double t0 = *bs->node0->t, t1 = *bs->noden->t;
    double trial = *t, prev_slope = 0.0, prev_move = 0.0;
    for (int i = 0; i < max_iter; ++i) {
        double P[3] = {0, 0, 0}, d1[3] = {0, 0, 0}, d2[3] = {0, 0, 0}, v[3] = {0, 0, 0};
        if (ag_eval_d2(trial, bs, P, d1, d2) < 0)
            return;
        ag_v_sub(P, C, v, bs->dim);
        double h = ag_v_dot(v, N, 3), e = ag_v_dot(v, v, 3) - h * h;
        if (e < ON_AXIS)
            return;
        double rho = sqrt(e);
        double d1v = ag_v_dot(d1, v, 3), d1N = ag_v_dot(d1, N, 3);
        double e1 = 2.0 * (d1v - h * d1N);
        double slope = 2.0 * d1v - R * e1 / rho;
        if (i > 0) {
            if (fabs(slope) > 0.5 * fabs(prev_slope))
                return;
            *t = trial;
            if (fabs(slope) < AG_EPS)
                return;
        }
        prev_slope = slope;
        double curv = 2.0 * (ag_v_dot(d1, d1, 3) + ag_v_dot(d2, v, 3));
        double e2 = curv - 2.0 * d1N * d1N - 2.0 * h * ag_v_dot(d2, N, 3);
        double D2 = curv - R * (e2 - e1 * e1 / (2.0 * e)) / rho;
        if (fabs(D2) < tol)
            return;
        double next = trial - slope / D2;
        next = next < t0 ? t0 : next > t1 ? t1 : next;
        double move = fabs(next - *t);
        if (i > 0 && move > 0.5 * prev_move)
            return;
        prev_move = move;
        trial = next;
    }
}
