/* Mutual closest approach of two splines (in 3D optionally as seen along a
 * fixed direction) by damped Newton steps on the conditions that the
 * connecting vector is perpendicular to both tangents. */
#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/curves/ag_spline_internal.h"

/* Projection along the viewing direction in 3D: v x c. */
static void view(const AG_CRV_CRV* pr, const double* v, double* out)
{
    /* The cross product drops the part of v along the direction, so curves are compared as seen
       along it. In other dimensions the direction is ignored. */
    if (pr->dim == 3 && pr->direction)
        ag_v_cross(v, pr->direction, out);
    else
        ag_v_copy(v, out, pr->dim);
}

/* Works out one full Newton step into proposal and leaves t alone. The return value is 0 in any
   case; failure shows in pr->failed. */
int ag_crv_crv_newton_step(AG_CRV_CRV* pr)
{
    int dim = pr->dim;
    double P1[3], D1[3], E1[3], P2[3], D2[3], E2[3];
    double *o1[3] = {P1, D1, E1}, *o2[3] = {P2, D2, E2};
    if (ag_eval(pr->t[0], pr->bs[0], 1, 2, o1) < 0 || ag_eval(pr->t[1], pr->bs[1], 1, 2, o2) < 0) {
        pr->failed = 1;
        return 0;
    }
    double d[3], a1[3], a2[3], b1[3], b2[3], dd[3];
    ag_v_sub(P1, P2, dd, dim);
    view(pr, dd, d);
    view(pr, D1, a1);
    view(pr, D2, a2);
    view(pr, E1, b1);
    view(pr, E2, b2);
    int n = pr->dim == 3 && pr->direction ? 3 : dim;
    /* Both products vanish when the connecting vector is perpendicular to both tangents, which is
       the condition being solved. */
    double f1 = ag_v_dot(d, a1, n), f2 = ag_v_dot(d, a2, n);
    double l1 = ag_v_len2(a1, n), l2 = ag_v_len2(a2, n), ld = ag_v_len2(d, n);
    /* Derivatives of f1 and f2 by the two parameters. As d = P1 - P2, moving along the second
       curve enters with a minus sign. */
    double j11 = l1 + ag_v_dot(d, b1, n), j12 = -ag_v_dot(a1, a2, n);
    double j21 = ag_v_dot(a1, a2, n), j22 = -l2 + ag_v_dot(d, b2, n);
    double step[2];
    /* Written as a negated comparison so that NaN fails too. A zero connecting vector or a
       vanishing tangent also ends here, before the divisions below. */
    if (!(ld * l1 * l2 > 0.0) || !ag_solve_2x2(step, j11, j12, -f1, j21, j22, -f2)) {
        pr->failed = 1;
        return 0;
    }
    pr->proposal[0] = pr->t[0] + step[0];
    pr->proposal[1] = pr->t[1] + step[1];
    /* The sum of the squared cosines between the connecting vector and each tangent, multiplied by
       scale. It does not depend on the size of the curves or on their parametrization. */
    pr->objective = (f1 * f1 / l1 + f2 * f2 / l2) * pr->scale / ld;
    return 0;
}

/* Makes the proposal the current pair of parameters and clears the failure flag. */
int ag_crv_crv_newton_init(AG_CRV_CRV* pr)
{
    pr->failed = 0;
    pr->t[0] = pr->proposal[0];
    pr->t[1] = pr->proposal[1];
    return 0;
}

/* The objective at given parameters (the proposal is left alone). */
static double objective_at(AG_CRV_CRV* pr, double t1, double t2, int* failed)
{
    /* The trial runs on a copy, so its step does not overwrite the proposal still being damped. */
    AG_CRV_CRV probe = *pr;
    probe.t[0] = t1;
    probe.t[1] = t2;
    probe.failed = 0;
    (void)ag_crv_crv_newton_step(&probe); /* always 0: a failure is probe.failed */
    *failed = probe.failed;
    return probe.objective;
}

/* t1 and t2 carry the starting guess in and the result out. Answers 0 on success and -1 for
   unusable arguments or a failed step. Unusable arguments leave the parameters untouched. */
int ag_crv_crv_closest(AG_SPLINE* c1, double* t1, AG_SPLINE* c2, double* t2, const double* direction)
{
    if (!c1 || !c2 || !t1 || !t2 || c1->dim != c2->dim || c1->dim < 2 || c1->dim > 3)
        return -1;
    AG_CRV_CRV pr = {
        {c1, c2}, {*t1, *t2}, {*t1, *t2}, {ag_bs_form(c1), ag_bs_form(c2)}, c1->dim, direction, 1.0 / sqrt(ag_tol.eps),
        0.0,      0};
    const int limit = 20, settle = 2;
    int small = 0, result = -1;
    for (int it = 0; it < limit; ++it) {
        (void)ag_crv_crv_newton_step(&pr); /* always 0: a failure is pr.failed */
        if (pr.failed)
            break;
        double current = pr.objective, f = 1.0;
        /* The full step is saved first, because each damping round scales this original step and
           not the previous trial. */
        double dt0 = pr.proposal[0] - pr.t[0], dt1 = pr.proposal[1] - pr.t[1];
        int failed = 0;
        double next = objective_at(&pr, pr.t[0] + dt0, pr.t[1] + dt1, &failed);
        /* The step is halved while the trial fails or brings no gain, at most four times: 1, 0.5,
           0.25, 0.125, 0.0625. The last trial is taken even if it is no better. */
        while ((failed || next >= current) && f > 0.1) {
            f *= 0.5;
            next = objective_at(&pr, pr.t[0] + f * dt0, pr.t[1] + f * dt1, &failed);
        }
        pr.proposal[0] = pr.t[0] + f * dt0;
        pr.proposal[1] = pr.t[1] + f * dt1;
        (void)ag_crv_crv_newton_init(&pr); /* always 0 */
        result = 0;
        /* Two good results are needed before stopping early; the count is kept across steps in
           between that miss. */
        if (!failed && next < 1.0 && ++small >= settle)
            break;
    }
    /* A failure in a later round cancels the success of earlier ones, yet the parameters reached
       so far are still handed back. */
    if (pr.failed)
        result = -1;
    *t1 = pr.t[0];
    *t2 = pr.t[1];
    return result;
}
