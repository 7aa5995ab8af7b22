/* An evaluator curve approximated by three splines at once: cubic 3D
 * segments bent through the curve's middle points, and lines or conic arcs
 * in each surface's (u, v) plane. A segment is bisected until each of the
 * three curves passes at the middles of both halves; a curve that passes
 * keeps its piece and is not refined further there. */
#include <math.h>
#include <string.h>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_fit_samples.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_xc_approx.h"

#define XC_PLANE_TOL 1e-8
#define XC_MAX_DEPTH 12
#define XC_NEWTON_STEPS 20

enum { XC_OK = 0, XC_EVAL = 1, XC_DEPTH = 2, XC_MEMORY = 3 };

/* The orientation of the evaluator curve this thread is approximating (1
 * when it runs from the larger parameter to the smaller), for the duration
 * of one approximation. Its builders ask for it through ag_reversed_flag
 * and get no handle to the approximation, so the flag belongs to the
 * thread that runs it. */
static _Thread_local int approx_reversed;

int ag_set_reversed_flag(int flag)
{
    int old = approx_reversed;
    approx_reversed = flag != 0;
    return old;
}

int ag_reversed_flag(void) { return approx_reversed; }

/* The curve's data at one parameter: 3D point and unit tangent, (u, v)
 * and unit derivative on each surface, all running the curve's way. */
typedef struct {
    double t;
    double P[3], T[3];
    double uv[2][2], d[2][2];
} XC_SAMPLE;

typedef struct {
    double a, b, sign;
    ag_xc_eval3d_fn f3d;
    void* c3d;
    ag_xc_eval2d_fn f2d[2];
    void* c2d[2];
    AG_SURFACE* srf[2];
    double tol2;
    AG_SPLINE* out[3];
} XC_RUN;

static int finite_n(const double* x, int n)
{
    for (int i = 0; i < n; ++i)
        if (!isfinite(x[i]))
            return 0;
    return 1;
}

static int sample_at(const XC_RUN* run, double t, XC_SAMPLE* s)
{
    s->t = t;
    run->f3d(t, run->c3d, s->P, s->T);
    if (!finite_n(s->P, 3) || !finite_n(s->T, 3) || !ag_v_unit(s->T, 3))
        return 0;
    if (run->sign < 0)
        ag_v_neg(s->T, s->T, 3);
    for (int k = 0; k < 2; ++k) {
        int e = 0;
        run->f2d[k](t, run->c2d[k], s->uv[k], s->d[k], &e);
        if (e || !finite_n(s->uv[k], 2) || !finite_n(s->d[k], 2) || !ag_v_unit(s->d[k], 2))
            return 0;
        if (run->sign < 0)
            ag_v_neg(s->d[k], s->d[k], 2);
    }
    return 1;
}

/* The splines' own parameter of the curve's t. */
static double tau(const XC_RUN* run, double t) { return run->a + run->sign * (t - run->a); }

/* A (u, v) on a closed direction's seam whose derivative leaves the domain
 * there belongs to the other side (start: leaving backwards, end:
 * arriving forwards). */
static void seam_snap(AG_SURFACE* srf, double* uv, const double* d, int at_end)
{
    double dom[4];
    if (ag_domain(srf, dom) < 0)
        return;
    const int closed[2] = {srf->formu >= 1, srf->formv >= 1};
    for (int k = 0; k < 2; ++k) {
        if (!closed[k])
            continue;
        const double lo = dom[k], hi = dom[k + 2];
        if (!at_end) {
            if (uv[k] == lo && d[k] < 0.0)
                uv[k] = hi;
            else if (uv[k] == hi && d[k] > 0.0)
                uv[k] = lo;
        } else {
            if (uv[k] == lo && d[k] > 0.0)
                uv[k] = hi;
            else if (uv[k] == hi && d[k] < 0.0)
                uv[k] = lo;
        }
    }
}

AG_SPLINE* ag_bs_line_if_straight(const double* p0, const double* d1, double t0, double t1, double tol,
                                  const double* d0, const double* p1, int* err, int dim)
{
    if (err)
        *err = 0;
    if (!p0 || !p1 || !d0 || !d1 || dim < 1 || dim > 3 || !(t1 > t0))
        return NULL;
    double u0[3], u1[3], c[3];
    ag_v_copy(d0, u0, dim);
    ag_v_copy(d1, u1, dim);
    ag_v_sub(p1, p0, c, dim);
    if (!ag_v_unit(u0, dim) || !ag_v_unit(u1, dim) || !ag_v_unit(c, dim))
        return NULL;
    const double dc = ag_v_dot(u0, c, dim);
    if (!(fabs(1.0 - ag_v_dot(u0, u1, dim)) < tol && (fabs(1.0 - dc) < tol || fabs(1.0 + dc) < tol)))
        return NULL;
    AG_SPLINE* bs = ag_bs_line_params(t0, t1, p0, p1, dim);
    if (bs && (!bs->node0->t || !bs->noden->t))
        ag_bs_free((void**)&bs);
    if (!bs && err)
        *err = XC_MEMORY;
    return bs;
}

/* The cubic 3D piece between s0 and s1 bent through mid. */
static void piece3d(const XC_SAMPLE* s0, const XC_SAMPLE* mid, const XC_SAMPLE* s1, double Q[4][3])
{
    ag_v_copy(s0->P, Q[0], 3);
    ag_v_copy(s1->P, Q[3], 3);
    /* A vanishing chord puts the inner points on the ends: a piece the
     * pass test judges like any other. */
    if (ag_bez3_fit_mid(3, s0->P, s0->T, s1->P, s1->T, mid->P, Q[1], Q[2]) < 0)
        (void)ag_bez3_inner(3, s0->P, s0->T, s1->P, s1->T, Q[1], Q[2]);
}

/* The piece passes at X when its nearest point lies within the tolerance. */
static int piece3d_passes(double Q[4][3], double start, const double* X, double tol2)
{
    double s = start, C[3];
    if (ag_bez3_closest_t(3, Q[0], Q[1], Q[2], Q[3], 0.0, 1.0, X, -1.0, 1e-14, 40, &s) < -1)
        return 0;
    ag_bez3_eval(3, Q[0], Q[1], Q[2], Q[3], s, C, NULL);
    return ag_v_dist2(C, X, 3) < tol2;
}

/* The conic (x, y, w per point) of surface k between s0 and s1 through mid. */
static int conic2d(int k, const XC_SAMPLE* s0, const XC_SAMPLE* mid, const XC_SAMPLE* s1, double cps[3][3])
{
    double apex[2], w = 1.0;
    int e = 0;
    /* Tangent lines that miss still give a stand-in apex, judged below;
     * only e says that there is none. */
    (void)ag_conic_apex_2d(s0->uv[k], s0->d[k], mid->uv[k], s1->uv[k], s1->d[k], apex, &w, &e);
    if (e || !finite_n(apex, 2) || !(w > 0.0))
        return 0;
    const double* pts[3] = {s0->uv[k], apex, s1->uv[k]};
    const double wts[3] = {1.0, w, 1.0};
    for (int i = 0; i < 3; ++i) {
        cps[i][0] = pts[i][0];
        cps[i][1] = pts[i][1];
        cps[i][2] = wts[i];
    }
    return 1;
}

static AG_SPLINE* one_span(int degree, int dim, int rational, double t0, double t1, const double* cps)
{
    double knots[6];
    for (int i = 0; i < degree; ++i) {
        knots[i] = t0;
        knots[degree + i] = t1;
    }
    int e = 0;
    return ag_bs_build(degree, 1, knots, 0, cps, dim, rational, &e);
}

/* Newton along the conic for the point whose surface image lies in the
 * plane through X normal to T; the squared distance of that image from X,
 * or -1 when it cannot be had. */
static double conic_plane_gap2(AG_SURFACE* srf, AG_SPLINE* conic, double s, const double* X, const double* T)
{
    const double lo = *conic->node0->t, hi = *conic->noden->t;
    double S[3], Su[3], Sv[3];
    double* out[3] = {S, Su, Sv};
    for (int i = 0; i < XC_NEWTON_STEPS; ++i) {
        double uv[2], duv[2];
        if (ag_eval_d1(s, conic, uv, duv) < 0 || ag_eval_srf(uv[0], uv[1], srf, 1, 1, out) < 0)
            return -1.0;
        double D[3], G[3];
        ag_v_lin_comb(duv[0], Su, duv[1], Sv, D, 3);
        ag_v_sub(S, X, G, 3);
        const double f = ag_v_dot(G, T, 3), df = ag_v_dot(D, T, 3);
        if (fabs(f) < XC_PLANE_TOL || df == 0.0)
            break;
        double next = s - f / df;
        s = next < lo ? lo : next > hi ? hi : next;
    }
    return ag_v_dist2(S, X, 3);
}

/* Appends the accepted piece to curve k's chain; 0 when memory ran out. */
static int keep(XC_RUN* run, int k, AG_SPLINE* piece)
{
    if (!piece)
        return 0;
    if (!run->out[k]) {
        run->out[k] = piece;
        return 1;
    }
    if (!ag_bs_join(run->out[k], &piece)) {
        if (piece)
            ag_bs_free((void**)&piece);
        return 0;
    }
    return 1;
}

/* Checks the curves not yet accepted on [s0, s1] at the middles of both
 * halves, keeps those that pass, and bisects for the others. */
static int refine(XC_RUN* run, const XC_SAMPLE* s0, const XC_SAMPLE* mid, const XC_SAMPLE* s1, const int* accepted,
                  int depth)
{
    XC_SAMPLE h[2];
    if (!sample_at(run, 0.5 * (s0->t + mid->t), &h[0]) || !sample_at(run, 0.5 * (mid->t + s1->t), &h[1]))
        return XC_EVAL;
    int acc[3] = {accepted[0], accepted[1], accepted[2]};
    const double t0 = tau(run, s0->t), t1 = tau(run, s1->t);
    if (!acc[0]) {
        double Q[4][3];
        piece3d(s0, mid, s1, Q);
        if (piece3d_passes(Q, 0.25, h[0].P, run->tol2) && piece3d_passes(Q, 0.75, h[1].P, run->tol2) &&
            piece3d_passes(Q, 0.5, mid->P, run->tol2)) {
            if (!keep(run, 0, one_span(3, 3, 0, t0, t1, &Q[0][0])))
                return XC_MEMORY;
            acc[0] = 1;
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (acc[1 + k])
            continue;
        double cps[3][3];
        if (!conic2d(k, s0, mid, s1, cps))
            return XC_EVAL;
        AG_SPLINE* conic = one_span(2, 2, 1, t0, t1, &cps[0][0]);
        if (!conic)
            return XC_MEMORY;
        const double g0 = conic_plane_gap2(run->srf[k], conic, tau(run, h[0].t), h[0].P, h[0].T),
                     g1 = conic_plane_gap2(run->srf[k], conic, tau(run, h[1].t), h[1].P, h[1].T);
        if (g0 >= 0.0 && g1 >= 0.0 && g0 < run->tol2 && g1 < run->tol2) {
            if (!keep(run, 1 + k, conic))
                return XC_MEMORY;
            acc[1 + k] = 1;
        } else {
            ag_bs_free((void**)&conic);
        }
    }
    if (acc[0] && acc[1] && acc[2])
        return XC_OK;
    if (depth >= XC_MAX_DEPTH)
        return XC_DEPTH;
    int r = refine(run, s0, &h[0], mid, acc, depth + 1);
    return r ? r : refine(run, mid, &h[1], s1, acc, depth + 1);
}

static void release(XC_RUN* run)
{
    for (int k = 0; k < 3; ++k)
        if (run->out[k])
            ag_bs_free((void**)&run->out[k]);
}

void ag_xc_approx(double a, double b, ag_xc_eval3d_fn f3d, void* c3d, ag_xc_eval2d_fn fA, void* cA, ag_xc_eval2d_fn fB,
                  void* cB, AG_SPLINE** crv3d, AG_SPLINE** pcrvA, AG_SPLINE** pcrvB, AG_SURFACE* srfA, AG_SURFACE* srfB,
                  double tol, int* err)
{
    int dummy;
    if (!err)
        err = &dummy;
    AG_SPLINE** outs[3] = {crv3d, pcrvA, pcrvB};
    for (int k = 0; k < 3; ++k)
        if (outs[k])
            *outs[k] = NULL;
    if (!f3d || !fA || !fB || !crv3d || !pcrvA || !pcrvB || !srfA || !srfB || a == b || !(tol > 0.0)) {
        *err = XC_EVAL;
        return;
    }
    const int before = ag_set_reversed_flag(a > b);
    XC_RUN run = {a, b, a > b ? -1.0 : 1.0, f3d, c3d, {fA, fB}, {cA, cB}, {srfA, srfB}, tol * tol, {NULL, NULL, NULL}};
    XC_SAMPLE s0, sm, s1;
    int r = XC_OK;
    if (!sample_at(&run, a, &s0) || !sample_at(&run, b, &s1) || !sample_at(&run, 0.5 * (a + b), &sm))
        r = XC_EVAL;
    int accepted[3] = {0, 0, 0};
    for (int k = 0; k < 2 && r == XC_OK; ++k) {
        seam_snap(run.srf[k], s0.uv[k], s0.d[k], 0);
        seam_snap(run.srf[k], s1.uv[k], s1.d[k], 1);
        int e = 0;
        AG_SPLINE* line = ag_bs_line_if_straight(s0.uv[k], s1.d[k], tau(&run, a), tau(&run, b), AG_PARAM_TOL, s0.d[k],
                                                 s1.uv[k], &e, 2);
        if (e)
            r = XC_MEMORY;
        else if (line) {
            run.out[1 + k] = line;
            accepted[1 + k] = 1;
        }
    }
    if (r == XC_OK)
        r = refine(&run, &s0, &sm, &s1, accepted, 0);
    if (r != XC_OK) {
        release(&run);
    } else {
        for (int k = 0; k < 3; ++k) {
            ag_box_invalidate(run.out[k]);
            *outs[k] = run.out[k];
        }
    }
    *err = r;
    (void)ag_set_reversed_flag(before); /* the flag it answers is this run's own */
}
