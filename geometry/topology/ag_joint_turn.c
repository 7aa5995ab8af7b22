/* Which way a path turns where one curve ends and the next begins: the
 * angle between the arriving and leaving tangents, and for a path that
 * doubles back, the curvatures on either side. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_uv_trim.h"

static const double SAME_DIR_DEG = 0.5;

/* Unit tangent and signed curvature about N at t (from the left for the
 * arriving curve); 0 when the tangent cannot be evaluated. */
static int frame_at(AG_CURVE* crv, double t, int left, int reverse, const double* N, double* T, double* k)
{
    int dim = crv->dim;
    double P[3] = {0}, D1[3] = {0}, D2[3] = {0};
    int r = left ? ag_eval_d2_left(t, crv, P, D1, D2) : ag_eval_d2(t, crv, P, D1, D2);
    if (r != 0)
        return 0;
    double d1[3] = {D1[0], D1[1], dim > 2 ? D1[2] : 0.0}, d2[3] = {D2[0], D2[1], dim > 2 ? D2[2] : 0.0};
    double len = sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]);
    if (!(len > 0.0))
        return 0;
    double s = reverse ? -1.0 : 1.0;
    for (int i = 0; i < 3; ++i)
        T[i] = s * d1[i] / len;
    /* A reversed curve keeps its bending side but runs the other way, so
     * its signed curvature changes sign with the tangent. */
    double c[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2], d1[0] * d2[1] - d1[1] * d2[0]};
    *k = s * (c[0] * N[0] + c[1] * N[1] + c[2] * N[2]) / (len * len * len);
    return 1;
}

int ag_crv_joint_turn(const double* normal, int rev_a, double a, AG_CURVE* A, int rev_b, double b, AG_CURVE* B,
                      double* TA_out, double* TB_out, int* status)
{
    const double Z[3] = {0, 0, 1};
    const double* N = normal ? normal : Z;
    double TA[3], TB[3], kA = 0.0, kB = 0.0;
    *status = 0;
    if (!A || !frame_at(A, a, 1, rev_a, N, TA, &kA)) {
        *status = 1;
        return 99;
    }
    if (!B || !frame_at(B, b, 0, rev_b, N, TB, &kB)) {
        *status = 2;
        return 99;
    }
    if (TA_out)
        ag_v_copy(TA, TA_out, A->dim);
    if (TB_out)
        ag_v_copy(TB, TB_out, B->dim);
    if (A->dim > 2 || B->dim > 2) {
        double lim = sin(SAME_DIR_DEG * AG_PI / 180.0);
        if (fabs(ag_v_dot(TA, N, 3)) > lim) {
            *status = 3;
            return 99;
        }
        if (fabs(ag_v_dot(TB, N, 3)) > lim) {
            *status = 4;
            return 99;
        }
    }
    double cosang = ag_v_dot(TA, TB, 3), lim = cos(SAME_DIR_DEG * AG_PI / 180.0);
    if (cosang >= lim)
        return 0;
    if (cosang <= -lim) {
        /* Doubling back: the leaving curve lies on the left of the arriving
         * one when its curvature and the arriving one's sum below zero. */
        double sum = kA + kB, mean = 0.5 * (fabs(kA) + fabs(kB));
        if (fabs(sum) <= ldexp(mean, -52))
            return 2;
        return sum < 0.0 ? 1 : -1;
    }
    double c[3] = {TA[1] * TB[2] - TA[2] * TB[1], TA[2] * TB[0] - TA[0] * TB[2], TA[0] * TB[1] - TA[1] * TB[0]};
    double sense = c[0] * N[0] + c[1] * N[1] + c[2] * N[2];
    if (sense == 0.0)
        return 4;
    return sense > 0.0 ? 1 : -1;
}
