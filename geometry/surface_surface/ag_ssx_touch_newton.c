/* Newton iteration for a touching point of two surfaces: the vector between
 * the two points is normal to surface 2 and surface 1's normal is normal
 * to surface 2's tangents, four equations in (u1, v1, u2, v2). */
#include "geometry/surface_surface/ag_ssx_frames.h"

/* The view holds pointers into the nodes, not copies, so evaluating the frame again changes what
   an existing view shows. One unext step is one derivative in u and one vnext step one in v, so
   unext->vnext is the mixed derivative. */
AG_FRAME_VIEW ag_frame_view(const AG_SNODE* f)
{
    AG_FRAME_VIEW v = {
        f->Pw, f->unext->Pw, f->vnext->Pw, f->unext->unext->Pw, f->unext->vnext->Pw, f->vnext->vnext->Pw};
    return v;
}

int ag_frame_eval(AG_SURFACE* srf, const double* uv, int order, AG_SNODE* frame)
{
    return ag_srf_eval_derivs(uv[0], uv[1], order, order, srf, frame) >= 0;
}

/* Each row holds four coefficients and then the right side; the unknowns are (u1, v1, u2, v2),
   split into d1 and d2. Callers must test the result before using either step. */
int ag_solve_rows4(double rows[4][5], double* d1, double* d2)
{
    double* a[4];
    double rhs[4], x[4];
    for (int i = 0; i < 4; ++i) {
        a[i] = rows[i];
        rhs[i] = rows[i][4];
    }
    if (!ag_solve_gauss(a, rhs, x, 4)) {
        d2[0] = d2[1] = 0.0;
        return 0;
    }
    d1[0] = x[0];
    d1[1] = x[1];
    d2[0] = x[2];
    d2[1] = x[3];
    return 1;
}

/* The step is added in place, and 1 is returned when either parameter had to be cut back. With uv
   0.9, d 0.3 and hi 1.0, the sum 1.2 is stored as 1.0 and counts as clamped; a sum of exactly 1.0
   does not. */
int ag_uv_add_clamped(double* uv, const double* d, const double* lo, const double* hi)
{
    int clamped = 0;
    for (int i = 0; i < 2; ++i) {
        double x = uv[i] + d[i];
        uv[i] = ag_clamp(x, lo[i], hi[i]);
        clamped |= uv[i] != x;
    }
    return clamped;
}

void ag_srf_domain_box(const AG_SURFACE* srf, double* lo, double* hi)
{
    lo[0] = *srf->node0->u;
    lo[1] = *srf->node0->v;
    hi[0] = *srf->noden->u;
    hi[1] = *srf->noden->v;
}

/* Rows C . Su2 = 0 and C . Sv2 = 0, linearised, C = S1 - S2. */
static void distance_rows(const AG_FRAME_VIEW* f1, const AG_FRAME_VIEW* f2, double rows[2][5])
{
    double C[3];
    ag_v_sub(f1->S, f2->S, C, 3);
    const double* T2[2] = {f2->Su, f2->Sv};
    const double* T2u[2] = {f2->Suu, f2->Suv};
    const double* T2v[2] = {f2->Suv, f2->Svv};
    /* C grows with surface 1's point and shrinks with surface 2's, hence the plain products in
       columns 0 and 1 and the subtracted ones in columns 2 and 3. T2 itself turns only with (u2,
       v2), which adds the second-derivative terms there. Column 4 is minus the present residual,
       as Newton needs. */
    for (int k = 0; k < 2; ++k) {
        rows[k][0] = ag_v_dot(f1->Su, T2[k], 3);
        rows[k][1] = ag_v_dot(f1->Sv, T2[k], 3);
        rows[k][2] = ag_v_dot(C, T2u[k], 3) - ag_v_dot(f2->Su, T2[k], 3);
        rows[k][3] = ag_v_dot(C, T2v[k], 3) - ag_v_dot(f2->Sv, T2[k], 3);
        rows[k][4] = -ag_v_dot(C, T2[k], 3);
    }
}

int ag_ssx_touch_system(AG_SNODE* frame2, AG_SNODE* frame1, double* d1, double* d2)
{
    AG_FRAME_VIEW f1 = ag_frame_view(frame1), f2 = ag_frame_view(frame2);
    double rows[4][5], N1[3], N1u[3], N1v[3], a[3], b[3];
    distance_rows(&f1, &f2, rows);
    /* N1 is left at its natural length. Its derivatives follow from the product rule, N1u = Su x
       Suv + Suu x Sv and N1v = Su x Svv + Suv x Sv, which would not hold for a unit normal. */
    ag_v_cross(f1.Su, f1.Sv, N1);
    ag_v_cross(f1.Su, f1.Suv, a);
    ag_v_cross(f1.Suu, f1.Sv, b);
    ag_v_add(a, b, N1u, 3);
    ag_v_cross(f1.Su, f1.Svv, a);
    ag_v_cross(f1.Suv, f1.Sv, b);
    ag_v_add(a, b, N1v, 3);
    const double* T2[2] = {f2.Su, f2.Sv};
    const double* T2u[2] = {f2.Suu, f2.Suv};
    const double* T2v[2] = {f2.Suv, f2.Svv};
    for (int k = 0; k < 2; ++k) {
        double* r = rows[2 + k];
        r[0] = ag_v_dot(N1u, T2[k], 3);
        r[1] = ag_v_dot(N1v, T2[k], 3);
        r[2] = ag_v_dot(N1, T2u[k], 3);
        r[3] = ag_v_dot(N1, T2v[k], 3);
        r[4] = -ag_v_dot(N1, T2[k], 3);
    }
    return ag_solve_rows4(rows, d1, d2);
}

int ag_ssx_near_sys_touch(AG_SNODE* frameB, AG_SNODE* frameA, double* dA, double* dB)
{
    return ag_ssx_touch_system(frameB, frameA, dA, dB);
}

/* Here C must be normal to the tangents of both surfaces, which makes the distance between the two
   points stationary. The touch system puts conditions on N1 in place of the last two rows. */
int ag_ssx_near_sys_dist(AG_SNODE* frameB, AG_SNODE* frameA, double* dA, double* dB)
{
    AG_FRAME_VIEW fa = ag_frame_view(frameA), fb = ag_frame_view(frameB);
    double rows[4][5], C[3];
    distance_rows(&fa, &fb, rows);
    ag_v_sub(fa.S, fb.S, C, 3);
    const double* TA[2] = {fa.Su, fa.Sv};
    const double* TAu[2] = {fa.Suu, fa.Suv};
    const double* TAv[2] = {fa.Suv, fa.Svv};
    for (int k = 0; k < 2; ++k) {
        double* r = rows[2 + k];
        r[0] = ag_v_dot(fa.Su, TA[k], 3) + ag_v_dot(C, TAu[k], 3);
        r[1] = ag_v_dot(fa.Sv, TA[k], 3) + ag_v_dot(C, TAv[k], 3);
        r[2] = -ag_v_dot(fb.Su, TA[k], 3);
        r[3] = -ag_v_dot(fb.Sv, TA[k], 3);
        r[4] = -ag_v_dot(C, TA[k], 3);
    }
    return ag_solve_rows4(rows, dA, dB);
}

/* Returns 0 for a full step, 1 for a clamped one, 2 for a singular system and 3 when a frame
   cannot be evaluated; uv1 and uv2 change only for 0 and 1. The frames are evaluated before the
   move, so afterwards they still describe the old parameters. */
int ag_ssx_touch_step(AG_SNODE* frame2, AG_SURFACE* srf1, double* uv1, double* uv2, const double* lo1,
                      const double* hi1, AG_SNODE* frame1, AG_SURFACE* srf2, const double* lo2, const double* hi2)
{
    double d1[2], d2[2];
    if (!ag_frame_eval(srf1, uv1, 2, frame1) || !ag_frame_eval(srf2, uv2, 2, frame2))
        return 3;
    if (!ag_ssx_touch_system(frame2, frame1, d1, d2))
        return 2;
    int c1 = ag_uv_add_clamped(uv1, d1, lo1, hi1);
    int c2 = ag_uv_add_clamped(uv2, d2, lo2, hi2);
    return c1 || c2;
}

/* Returns the step count on convergence, -1 when steps keep failing or hitting the box, -2 when
   the first system is singular and -3 when evaluation fails. Convergence means that the steps
   became small, not that the surfaces meet there: the distance is not tested. */
int ag_ssx_touch_iterate(AG_SURFACE* srf1, const double* lo1, const double* hi1, AG_SURFACE* srf2, const double* lo2,
                         const double* hi2, double dist_tol, double param_tol, int max_steps, double* uv2, double* uv1)
{
    AG_SNODE_DERIV2 r1, r2;
    AG_SNODE* f1 = ag_snode_deriv2_init(&r1);
    AG_SNODE* f2 = ag_snode_deriv2_init(&r2);
    int r = ag_ssx_touch_step(f2, srf1, uv1, uv2, lo1, hi1, f1, srf2, lo2, hi2);
    if (r == 3)
        return -3;
    if (r == 2)
        return -2;
    int clamps = r;
    for (int k = 1; k <= max_steps; ++k) {
        /* Both the points and the parameters must be saved before the step overwrites them. As
           frames lag one step behind, the 3D test compares the starts of two successive steps,
           while the parameter test compares this step's start with its end. */
        double P1[3], P2[3], uv1_0[2] = {uv1[0], uv1[1]}, uv2_0[2] = {uv2[0], uv2[1]};
        ag_v_copy(f1->Pw, P1, 3);
        ag_v_copy(f2->Pw, P2, 3);
        r = ag_ssx_touch_step(f2, srf1, uv1, uv2, lo1, hi1, f1, srf2, lo2, hi2);
        /* Frames never evaluated would compare stale points: no answer. */
        if (r == 3)
            return -3;
        /* A singular system counts like a clamp here. Two such steps in a row give up, the first
           step before the loop included; a full step between them sets the count back to 0. */
        if (r) {
            if (++clamps > 1)
                return -1;
        } else {
            clamps = 0;
        }
        if (ag_v_within_l1(P1, f1->Pw, dist_tol, 3) && ag_v_within_l1(P2, f2->Pw, dist_tol, 3) &&
            ag_v_within_l1(uv1_0, uv1, param_tol, 2) && ag_v_within_l1(uv2_0, uv2, param_tol, 2)) {
            /* A last polish of a converged point: a singular system leaves the
             * parameters as they are, a clamp keeps them in the box; frames
             * that cannot be evaluated there leave the point unconfirmed. */
            return ag_ssx_touch_step(f2, srf1, uv1, uv2, lo1, hi1, f1, srf2, lo2, hi2) == 3 ? -3 : k;
        }
    }
    return max_steps;
}

/* uv1 and uv2 carry the starting guess in and the result out, and they are changed even when the
   iteration gives up after some steps. */
int ag_ssx_touch_newton(AG_SURFACE* srf1, double* uv1, AG_SURFACE* srf2, double* uv2, double dist_tol, double param_tol,
                        int max_steps)
{
    double lo1[2], hi1[2], lo2[2], hi2[2];
    ag_srf_domain_box(srf1, lo1, hi1);
    ag_srf_domain_box(srf2, lo2, hi2);
    return ag_ssx_touch_iterate(srf1, lo1, hi1, srf2, lo2, hi2, dist_tol, param_tol, max_steps, uv2, uv1);
}
