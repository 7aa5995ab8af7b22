/* Newton search for a meeting or nearest point of two patches: a point
 * pair of stationary distance, then a touching pair, then a crossing, each
 * a four-unknown iteration with damped first steps, step limits relative
 * to the patch size, clamping to the patches and best-pair tracking. */
#include <math.h>
#include <string.h>

#include "geometry/surface_surface/ag_ssx_frames.h"

/* Length floor handed to ag_v_unit_tol for both normals and their cross product, so almost
   parallel normals make the crossing system fail. */
#define SQRT_EPS 1.4901161193847656e-08
/* In parameter units, not relative to the patch size. */
#define EDGE_MARGIN 1e-5
#define STEP_SMALL 1e-7

/* First-order Newton system for A(uvA + dA) = B(uvB + dB). The frames come in B first, the steps
   go out A first. A failure before the solve clears dB and leaves dA unset, so the caller must
   test the result. */
int ag_ssx_near_sys_cross(AG_SNODE* frameB, AG_SNODE* frameA, double* dA, double* dB)
{
    AG_FRAME_VIEW fa = ag_frame_view(frameA), fb = ag_frame_view(frameB);
    double nA[3], nB[3], t[3], C[3];
    ag_v_cross(fa.Su, fa.Sv, nA);
    ag_v_cross(fb.Su, fb.Sv, nB);
    int ok = ag_v_unit_tol(nA, nA, 3, SQRT_EPS) && ag_v_unit_tol(nB, nB, 3, SQRT_EPS);
    if (ok) {
        ag_v_cross(nA, nB, t);
        ok = ag_v_unit_tol(t, t, 3, SQRT_EPS);
    }
    if (!ok) {
        dB[0] = dB[1] = 0.0;
        return 0;
    }
    ag_v_sub(fa.S, fb.S, C, 3);
    double rows[4][5];
    for (int i = 0; i < 3; ++i) {
        rows[i][0] = fa.Su[i];
        rows[i][1] = fa.Sv[i];
        rows[i][2] = -fb.Su[i];
        rows[i][3] = -fb.Sv[i];
        rows[i][4] = -C[i];
    }
    /* Three equations cannot fix four unknowns, so this row makes the two motions along the
       intersection direction t cancel. With a gap of 0.2 along t, A moves by -0.1 and B by +0.1,
       and the pair does not slide along the curve. */
    rows[3][0] = ag_v_dot(t, fa.Su, 3);
    rows[3][1] = ag_v_dot(t, fa.Sv, 3);
    rows[3][2] = ag_v_dot(t, fb.Su, 3);
    rows[3][3] = ag_v_dot(t, fb.Sv, 3);
    rows[3][4] = 0.0;
    return ag_solve_rows4(rows, dA, dB);
}

static void limit(double* d, double lim)
{
    if (fabs(*d) > lim)
        *d = *d < 0.0 ? -lim : lim;
}

/* One Newton step on both pairs. Returns 0 for a free step, 1 when a coordinate was clamped, 2 on
   failure with uvA and uvB unchanged. The frames and dist describe the pair before the step, not
   the updated one. */
int ag_ssx_near_step(double* uvA, AG_SURFACE* srfA, const double* loA, const double* hiA, double dampA,
                     AG_SNODE* frameA, AG_SURFACE* srfB, double* uvB, const double* loB, const double* hiB,
                     double dampB, AG_SNODE* frameB, double* dist, int formulation)
{
    /* The crossing system reads first derivatives; the other two get second ones as well. */
    int order = formulation == 2 ? 1 : 2;
    if (!ag_frame_eval(srfA, uvA, order, frameA) || !ag_frame_eval(srfB, uvB, order, frameB))
        return 2;
    *dist = sqrt(ag_v_dist2(frameA->Pw, frameB->Pw, 3));
    double dA[2], dB[2];
    int ok = formulation == 0   ? ag_ssx_near_sys_dist(frameB, frameA, dA, dB)
             : formulation == 1 ? ag_ssx_near_sys_touch(frameB, frameA, dA, dB)
                                : ag_ssx_near_sys_cross(frameB, frameA, dA, dB);
    if (!ok)
        return 2;
    /* Each coordinate is capped on its own: damp 0.25 on a u range of 0 to 2 allows at most 0.5. */
    for (int i = 0; i < 2; ++i) {
        limit(&dA[i], dampA * (hiA[i] - loA[i]));
        limit(&dB[i], dampB * (hiB[i] - loB[i]));
    }
    /* Both results are stored first because || on the calls themselves would skip B's update
       whenever A was clamped. */
    int ca = ag_uv_add_clamped(uvA, dA, loA, hiA);
    int cb = ag_uv_add_clamped(uvB, dB, loB, hiB);
    return ca || cb;
}

static double l1_change(const double* a, const double* b) { return fabs(a[0] - b[0]) + fabs(a[1] - b[1]); }

/* Returns the number of steps tried. Status is 0 when settled, 1 after two clamped steps in a row,
   2 when the steps run out, -1 when a step fails. A settled answer is in uvA and uvB; otherwise
   bestA and bestB hold the closest pair measured. */
int ag_ssx_near_iterate(AG_SURFACE* srfA, const double* loA, const double* hiA, double* bestA, AG_SURFACE* srfB,
                        const double* loB, const double* hiB, double* bestB, double x, int max_steps, double* best_dist,
                        int formulation, int* status, double* uvB, double* uvA)
{
    AG_SNODE_DERIV2 ra, rb;
    AG_SNODE* fa = ag_snode_deriv2_init(&ra);
    AG_SNODE* fb = ag_snode_deriv2_init(&rb);
    memcpy(bestA, uvA, 2 * sizeof(double));
    memcpy(bestB, uvB, 2 * sizeof(double));
    double dist = 0.0;
    int r = ag_ssx_near_step(uvA, srfA, loA, hiA, 0.15, fa, srfB, uvB, loB, hiB, 0.15, fb, &dist, formulation);
    if (r == 2) {
        *status = -1;
        return 1;
    }
    *best_dist = dist;
    int clamps = r, steps = 1;
    double hA_prev = 0.0, hB_prev = 0.0;
    for (int j = 1;; ++j) {
        /* The first step is outside this count: max_steps of 10 allows 11 steps. */
        if (j > max_steps) {
            *status = 2;
            return steps;
        }
        double damp = j == 1 ? 0.25 : j == 2 ? 0.5 : 1.0;
        /* The distance measured by the coming step belongs to these values, so they are what the
           best pair must store. */
        double PA[3], PB[3], uvA0[2] = {uvA[0], uvA[1]}, uvB0[2] = {uvB[0], uvB[1]};
        ag_v_copy(fa->Pw, PA, 3);
        ag_v_copy(fb->Pw, PB, 3);
        r = ag_ssx_near_step(uvA, srfA, loA, hiA, damp, fa, srfB, uvB, loB, hiB, damp, fb, &dist, formulation);
        ++steps;
        if (r == 2) {
            *status = -1;
            return steps;
        }
        if (dist <= *best_dist) {
            *best_dist = dist;
            memcpy(bestA, uvA0, sizeof uvA0);
            memcpy(bestB, uvB0, sizeof uvB0);
        }
        if (r == 1) {
            if (++clamps >= 2) {
                *status = 1;
                return steps;
            }
        } else {
            clamps = 0;
        }
        double hA = l1_change(uvA, uvA0), hB = l1_change(uvB, uvB0);
        /* Besides small moves, both changes must have stopped halving. After a change of 8e-9, one
           of 1e-9 goes on, since 2e-9 is still below 8e-9; another 1e-9 then ends the run. */
        if (j > 3 && ag_v_within_l1(fa->Pw, PA, x, 3) && ag_v_within_l1(fb->Pw, PB, x, 3) && hA <= STEP_SMALL &&
            hB <= STEP_SMALL && 2.0 * hA >= hA_prev && 2.0 * hB >= hB_prev) {
            *status = 0;
            return steps;
        }
        hA_prev = hA;
        hB_prev = hB;
    }
}

static int inside_margin(const double* uv, const double* lo, const double* hi)
{
    for (int i = 0; i < 2; ++i)
        if (uv[i] < lo[i] + EDGE_MARGIN || uv[i] > hi[i] - EDGE_MARGIN)
            return 0;
    return 1;
}

/* Returns 3, 2 or 1 for the formulation that settled (distance, touch, crossing), and 0 when no
   usable point was found. */
int ag_ssx_near_point(AG_SURFACE* srfA, const double* loA, const double* hiA, AG_SURFACE* srfB, const double* loB,
                      const double* hiB, double x, int max_steps, double* uvB, double* uvA)
{
    int result = 0, clamped_runs = 0;
    for (int f = 0; f < 3; ++f) {
        double bestA[2], bestB[2], best_dist = 0.0;
        int status = 0;
        /* status says how the run ended; its step count is not needed. */
        (void)ag_ssx_near_iterate(srfA, loA, hiA, bestA, srfB, loB, hiB, bestB, x, max_steps, &best_dist, f, &status,
                                  uvB, uvA);
        if (status == 0) {
            result = 3 - f;
            break;
        }
        /* The next formulation starts from the closest pair of this one, not from where its last
           step landed. */
        memcpy(uvA, bestA, sizeof bestA);
        memcpy(uvB, bestB, sizeof bestB);
        clamped_runs += status == 1;
    }
    /* With no settled run, three clamped runs mean 0; any other mix still reports 3 with the last
       run's best pair. */
    if (!result)
        result = clamped_runs == 3 ? 0 : 3;
    /* Even a settled pair is refused within the margin of a patch edge: on a range of 0 to 1, u =
       0.000005 gives 0. */
    if (result && (!inside_margin(uvA, loA, hiA) || !inside_margin(uvB, loB, hiB)))
        result = 0;
    return result;
}
