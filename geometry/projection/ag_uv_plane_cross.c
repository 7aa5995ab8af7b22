/* Where the image S(c(t)) of a parameter-space curve on a surface crosses
 * a plane: a safeguarded Newton iteration on f(t) = (P - S(c(t))) . N with
 * the chain rule through the surface, pinned at the interval's ends, that
 * hands a sign change over to Brent's method. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_analytic_pairs.h"

#define SQRT_EPS 1.4901161193847656e-08

enum { MAX_EVALS = 17, BRENT_FROM = 6 };

static int is_power(const AG_SURFACE* srf) { return srf->stype == AG_POWER || srf->stype == AG_POWER01; }

/* The surface point (and partials when Su is given) at uv. */
static int srf_eval(AG_SURFACE* srf, const double* uv, double* S, double* Su, double* Sv)
{
    if (is_power(srf)) {
        AG_SNODE nodes[3];
        double pu[3], pv[3];
        AG_SNODE* grid = ag_snode_link3(&nodes[0], &nodes[1], &nodes[2], S, Su ? Su : pu, Sv ? Sv : pv);
        return ag_srf_eval_part_std(uv[0], uv[1], Su ? 1 : 0, Su ? 1 : 0, srf, grid) < 0 ? -1 : 0;
    }
    if (Su)
        return ag_srf_eval_d1(uv[0], uv[1], srf, S, Su, Sv) < 0 ? -1 : 0;
    return ag_srf_eval_pt(uv[0], uv[1], srf, S) < 0 ? -1 : 0;
}

/* f at t into *f; -1 when the curve or the surface cannot be evaluated
 * there. */
static int cross_value(const AG_UV_PLANE_CROSS* x, double t, double* f)
{
    double uv[3] = {0, 0, 0}, S[3];
    if (ag_eval_pt(t, x->crv, uv) < 0 || srf_eval(x->srf, uv, S, NULL, NULL) < 0)
        return -1;
    *f = ag_v_dot_diff(x->P, S, x->N, 3);
    return 0;
}

double ag_uv_plane_cross_f(double t, void* block)
{
    double f = 0.0;
    return cross_value(block, t, &f) < 0 ? NAN : f;
}

/* The iteration's root search: the block, and whether an evaluation on the
 * way failed (the function then answers 0, which ends the search). */
typedef struct CHECKED_CROSS {
    AG_UV_PLANE_CROSS x;
    int failed;
} CHECKED_CROSS;

static double checked_f(double t, void* block)
{
    CHECKED_CROSS* c = block;
    double f = 0.0;
    if (cross_value(&c->x, t, &f) < 0)
        c->failed = 1;
    return f;
}

double ag_crv_uv_plane_cross_brent(AG_SURFACE* srf, AG_CURVE* crv, double t1, double t2, double f1, double f2,
                                   const double* N, double x, const double* P)
{
    AG_UV_PLANE_CROSS b = {crv, srf, P, N};
    return ag_zero_brent(t1, t2, f1, f2, x, ag_uv_plane_cross_f, &b);
}

double ag_bs_uv_plane_cross_brent(AG_SURFACE* srf, AG_SPLINE* bs, double t1, double t2, double f1, double f2,
                                  const double* N, double x, const double* P)
{
    AG_UV_PLANE_CROSS b = {bs, srf, P, N};
    return ag_zero_brent(t1, t2, f1, f2, x, ag_uv_plane_cross_f, &b);
}

double ag_crv_uv_plane_cross_f(double t, void* block) { return ag_uv_plane_cross_f(t, block); }
double ag_bs_uv_plane_cross_f(double t, void* block) { return ag_uv_plane_cross_f(t, block); }

/* The iteration; closed: -1 for a spline (no closedness test, no limit on
 * jumps), else whether the curve is closed (one jump allowed). */
static int uv_plane_cross(AG_SURFACE* srf, void* crv, double a, double b, int closed, double* t, const double* P,
                          const double* N, double* uv_out, double* pt_out, double x)
{
    CHECKED_CROSS block = {{crv, srf, P, N}, 0};
    double tc = *t, prev_t = tc, prev_f = 0.0, answer = tc;
    int jumps = 0, done = 0, evals = 0, flat = 0;
    for (int k = 1; k <= MAX_EVALS && !done; ++k) {
        evals = k;
        if (k == 15)
            tc = b;
        else if (k == 16)
            tc = a;
        double uv[3] = {0, 0, 0}, d[3] = {0, 0, 0}, S[3], Su[3], Sv[3];
        if (ag_eval_d1(tc, crv, uv, d) < 0 || srf_eval(srf, uv, S, Su, Sv) < 0)
            break;
        double f = ag_v_dot_diff(P, S, N, 3), fd = d[0] * ag_v_dot(Su, N, 3) + d[1] * ag_v_dot(Sv, N, 3);
        if (fabs(fd) < SQRT_EPS) {
            flat = 1;
            break;
        }
        double next = tc + f / fd;
        if (fabs(f) < x) {
            answer = ag_clamp(next, a, b);
            done = 1;
            break;
        }
        if (k >= BRENT_FROM && ((prev_f < 0.0 && f > 0.0) || (prev_f > 0.0 && f < 0.0))) {
            answer = prev_t < tc ? ag_zero_brent(prev_t, tc, prev_f, f, x, checked_f, &block)
                                 : ag_zero_brent(tc, prev_t, f, prev_f, x, checked_f, &block);
            done = !block.failed;
            break;
        }
        if (next > b || next < a) {
            int high = next > b;
            double end = high ? b : a, other = high ? a : b;
            if (tc == end) {
                if (closed < 0 || (closed > 0 && jumps++ == 0))
                    next = other;
                else
                    break;
            } else {
                next = end;
            }
        }
        prev_t = tc;
        prev_f = f;
        tc = next;
    }
    /* The spline form leaves everything as it was when f' vanished. */
    if (!done && flat && closed < 0)
        return 0;
    double final_t = done ? answer : tc, uv[3] = {0, 0, 0};
    *t = final_t;
    if (ag_eval_pt(final_t, crv, uv) < 0)
        return 0; /* no (u, v) to answer with */
    if (uv_out)
        ag_v_copy(uv, uv_out, 2);
    if (pt_out && srf_eval(srf, uv, pt_out, NULL, NULL) < 0)
        return 0;
    return done ? evals : 0;
}

int ag_crv_uv_plane_cross(AG_SURFACE* srf, AG_CURVE* crv, double* t, const double* P, const double* N, double* uv_out,
                          double* pt_out, double x)
{
    if (!srf || !crv || !crv->bs0 || !t)
        return 0;
    double a = *crv->bs0->node0->t, b = *crv->bs0->prev->noden->t;
    return uv_plane_cross(srf, crv, a, b, ag_crv_form(crv) != 0, t, P, N, uv_out, pt_out, x);
}

int ag_bs_uv_plane_cross(AG_SURFACE* srf, AG_SPLINE* bs, double* t, const double* P, const double* N, double* uv_out,
                         double* pt_out, double x)
{
    if (!srf || !bs || !bs->node0 || !t)
        return 0;
    return uv_plane_cross(srf, bs, *bs->node0->t, *bs->noden->t, -1, t, P, N, uv_out, pt_out, x);
}
