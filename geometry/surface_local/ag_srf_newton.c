/* Newton iterations on the tangent planes of one or two surfaces. Each
 * step aims at a point of the tangent plane(s), turns the move into a
 * parameter step by least squares on the first partials and takes it,
 * wrapped on periodic directions and clamped to the domain. In ratio mode
 * (tolerance 0 or below) an iteration that is within tolerance still goes
 * on while it keeps converging quadratically. */
#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_surface_newton.h"
#include "geometry/surfaces/ag_srf_internal.h"

#define MAX_STEPS 17
#define RATIO_TOL 1e-6
#define SQRT_EPS 1.4901161193847656e-08
/* The fourth root of eps: normals shorter than its square root are
 * normalised before use. */
#define SMALL_NORMAL2 1.220703125e-04

static double wrap(double x, double a, double b)
{
    double P = b - a;
    if (!(P > 0.0) || (x >= a && x <= b))
        return x;
    /* Whole periods at once, so that a far step cannot loop for long. */
    double r = fmod(x - a, P);
    return r < 0.0 ? a + r + P : a + r;
}

static double clamp(double x, double a, double b) { return x < a ? a : x > b ? b : x; }

void ag_srf_uv_step(double* uv, const double* duv, const AG_BOX* box, const AG_SURFACE* srf)
{
    double u[2], v[2];
    (void)ag_srf_domain(srf, u, v); /* the surface being searched */
    uv[0] += duv[0];
    uv[1] += duv[1];
    if (srf->formu == 2)
        uv[0] = wrap(uv[0], u[0], u[1]);
    if (srf->formv == 2)
        uv[1] = wrap(uv[1], v[0], v[1]);
    if (box) {
        uv[0] = clamp(uv[0], box->min[0], box->max[0]);
        uv[1] = clamp(uv[1], box->min[1], box->max[1]);
    } else {
        uv[0] = clamp(uv[0], u[0] - AG_PARAM_TOL, u[1] + AG_PARAM_TOL);
        uv[1] = clamp(uv[1], v[0] - AG_PARAM_TOL, v[1] + AG_PARAM_TOL);
    }
}

/* Point, first partials and normal at the work record's uv: the power
 * forms with the unnormalised Pu x Pv, the others with the unit normal.
 * 0 when done. */
static int eval_work(AG_SPROJ* w)
{
    AG_SNODE nodes[3];
    AG_SNODE* grid = ag_snode_link3(&nodes[0], &nodes[1], &nodes[2], w->P, w->Pu, w->Pv);
    AG_SURFACE* srf = w->srf;
    if (srf->stype == AG_POWER || srf->stype == AG_POWER01) {
        if (ag_srf_eval_part_std(w->uv[0], w->uv[1], 1, 1, srf, grid) < 0)
            return 1;
        ag_v_cross(w->Pu, w->Pv, w->N);
        return ag_v_len2(w->N, 3) < AG_EPS;
    }
    if (ag_srf_eval_derivs(w->uv[0], w->uv[1], 1, 1, srf, grid) < 0)
        return 1;
    return ag_srf_unit_normal_side(w->uv[0], w->uv[1], srf, 1, w->N) < 0;
}

int ag_srf_project_pt_newton(const double* p, AG_SPROJ* work, double* q, double tol)
{
    if (!p || !work || !work->srf || work->srf->dim != 3 || !q)
        return 0;
    int ratio = tol <= 0.0;
    if (tol > 0.0 && tol < AG_DIST_TOL)
        tol = AG_DIST_TOL;
    else if (tol < -AG_DIST_TOL)
        tol = -AG_DIST_TOL;
    double tol2 = tol * tol, prev = 1e10, d[3], duv[2];
    int i = 0, done = 0;
    do {
        ++i;
        if (eval_work(work))
            return 0;
        ag_v_sub(p, work->P, d, 3);
        ag_v_sub_scaled(p, ag_v_dot(d, work->N, 3) / ag_v_dot(work->N, work->N, 3), work->N, q, 3);
        double g = ag_v_dist2(q, work->P, 3);
        if (g <= tol2 * 1e-5)
            return i;
        if (!ag_line_line_params(q, work->P, work->Pu, work->Pv, duv))
            return 0;
        ag_srf_uv_step(work->uv, duv, work->box, work->srf);
        done = g <= tol2;
        if (ratio && done) {
            if (g < prev)
                done = 0;
            prev = g / 4.0;
        }
    } while (!done && i <= MAX_STEPS - 1);
    if (!done && !(ag_v_dist2(q, work->P, 3) <= ag_v_len(work->P, 3) * 10.0 * AG_EPS))
        return 0;
    return eval_work(work) ? 0 : i;
}

int ag_srf_plane_section_pt(const double* p, AG_SPROJ* work, const double* q, const double* d, double tol, int* bad)
{
    *bad = 0;
    if (!p || !work || !work->srf || work->srf->dim != 3 || !q || !d)
        return 0;
    int ratio = tol <= 0.0;
    double t = ratio ? RATIO_TOL : tol, tol2 = t * t, prev = 100.0;
    AG_SURFACE* srf = work->srf;
    for (int i = 1; i <= MAX_STEPS; ++i) {
        int r = ag_srf_normal_side(work->uv[0], work->uv[1], srf, 1, work->P, work->Pu, work->Pv, work->N);
        if (r < 0) {
            *bad = 1;
            return 0;
        }
        double t1[3], t2[3], P1[3], T[3], e[3], duv[2];
        ag_v_cross(d, work->N, t1);
        ag_v_cross(t1, work->N, t2);
        double l = ag_v_dot(t2, d, 3);
        if (fabs(l) < SQRT_EPS)
            return 0;
        /* The tangent-plane point on the plane through q, then moved along
         * the plane's trace to the foot of p. */
        ag_v_sub(q, work->P, e, 3);
        ag_v_add_scaled(work->P, ag_v_dot(e, d, 3) / l, t2, P1, 3);
        ag_v_sub(p, P1, e, 3);
        ag_v_add_scaled(P1, ag_v_dot(e, t1, 3) / ag_v_dot(t1, t1, 3), t1, T, 3);
        if (!ag_line_line_params(T, work->P, work->Pu, work->Pv, duv))
            return 0;
        ag_srf_uv_step(work->uv, duv, work->box, srf);
        double g = ag_v_dist(T, work->P, 3);
        int done = g * g <= tol2;
        if (ratio && done) {
            if (4.0 * g < prev)
                done = 0;
            prev = g;
        }
        if (done) {
            if (ag_srf_normal_side(work->uv[0], work->uv[1], srf, 1, work->P, work->Pu, work->Pv, work->N) < 0)
                *bad = 1;
            return i;
        }
    }
    return 0;
}

/* Point, partials and the (unnormalised) normal Pu x Pv; a short normal is
 * made unit. 0 when done. */
static int eval_pair_side(AG_SPROJ* w)
{
    if (ag_srf_eval_d1(w->uv[0], w->uv[1], w->srf, w->P, w->Pu, w->Pv) < 0)
        return 1;
    ag_v_cross(w->Pu, w->Pv, w->N);
    double l2 = ag_v_len2(w->N, 3);
    if (l2 < SMALL_NORMAL2) {
        double l = sqrt(l2);
        if (!(l > SQRT_EPS))
            return 1;
        ag_v_scale(1.0 / l, w->N, w->N, 3);
    }
    return 0;
}

int ag_srf_srf_near_pt(const double* p, AG_SPROJ* a, AG_SPROJ* b, double* q, double tol)
{
    if (!p || !a || !b || !a->srf || !b->srf || a->srf->dim != 3 || b->srf->dim != 3 || !q)
        return 0;
    int ratio = tol <= 0.0;
    double t0 = ratio ? RATIO_TOL : tol, tol2 = t0 * t0, prev = 100.0;
    for (int i = 1; i <= MAX_STEPS; ++i) {
        if (eval_pair_side(a) || eval_pair_side(b))
            return 0;
        double t[3], w[3], e[3], P1[3], da[2], db[2];
        ag_v_cross(b->N, a->N, t);
        ag_v_cross(t, a->N, w);
        double I = ag_v_dot(w, b->N, 3);
        if (fabs(I) < SQRT_EPS)
            return 0;
        /* On both tangent planes, then the point of their common line
         * nearest to p. */
        ag_v_sub(b->P, a->P, e, 3);
        ag_v_add_scaled(a->P, ag_v_dot(e, b->N, 3) / I, w, P1, 3);
        ag_v_sub(p, P1, e, 3);
        ag_v_add_scaled(P1, ag_v_dot(e, t, 3) / ag_v_dot(t, t, 3), t, q, 3);
        if (!ag_line_line_params(q, a->P, a->Pu, a->Pv, da) || !ag_line_line_params(q, b->P, b->Pu, b->Pv, db))
            return 0;
        ag_srf_uv_step(a->uv, da, a->box, a->srf);
        ag_srf_uv_step(b->uv, db, b->box, b->srf);
        double ga = ag_v_dist(q, a->P, 3), gb = ag_v_dist(q, b->P, 3);
        int done = ga * ga <= tol2 && gb * gb <= tol2;
        if (ratio && done) {
            if (4.0 * (ga + gb) < prev)
                done = 0;
            prev = ga + gb;
        }
        if (done)
            return i;
    }
    return 0;
}
