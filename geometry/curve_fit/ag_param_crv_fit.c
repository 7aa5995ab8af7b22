/* Fitting a callback curve by rational cubic spans or conic arcs: one span
 * from the ends, their tangents and the curve's point on a plane through
 * the chord's middle, then recursive halving wherever the span misses the
 * middle points of its two halves. Spans are collected in order and made
 * into one spline at the end. */
#include <math.h>
#include <string.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_param_fit.h"
#include "geometry/ag_analytic_pairs.h"
#include "geometry/curve_fit/ag_fit_span_nodes.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

/* The straight span's inner points lie this share of the chord along the
 * end tangents (a decimal, as the fits have always used). */
#define STRAIGHT_SHARE 0.3333333333
#define PARAM_STOP 1e-10
#define CROSS_TOL (0.01 * ag_tol.dist)

/* ---- The callback ---------------------------------------------------------------------- */

/* Point and (with T) tangent, the tangent negated while fitting backwards;
 * -1 (nothing written that can be trusted) when the callback fails. */
static int eval(ag_pt_tan_fn fn, void* data, double t, double* P, double* T)
{
    if (fn(t, data, P, T) != 0)
        return -1;
    if (T && ag_fit_reversed())
        ag_v_neg(T, T, 3);
    return 0;
}

/* The fits' callback as they call it: the first failure is remembered, so
 * that a fit whose engine went on (a failed half is emitted as it stands)
 * can still be answered as the failure it is. */
typedef struct fit_guard {
    ag_pt_tan_fn fn;
    void* data;
    int failed;
    int heard; /* the callback reported its failure itself */
} fit_guard;

static int guarded_eval(double t, void* rec, double* P, double* T)
{
    fit_guard* g = rec;
    int r = g->fn(t, g->data, P, T);
    if (r == 0)
        return 0;
    g->failed = 1;
    if (r == AG_PT_TAN_HEARD)
        g->heard = 1;
    return -1;
}

/* Reports a failed callback once for the fit that met it, unless the
 * callback has reported it. */
static AG_SPLINE* unreadable_fit(AG_SPLINE* bs, int code, int heard, int* err)
{
    ag_bs_release(&bs);
    if (!heard)
        (void)ag_fit_unreadable(4); /* answers -1: the failure is said by null */
    *err = code;
    return NULL;
}

int ag_fit_plane_root(double t0, double t1, const double* M, const double* N, int dim, ag_pt_tan_fn fn, void* data,
                      double* root, double* P, double* T)
{
    AG_PLANE_DIST x = {M, N, dim, fn, data, 0};
    double f0 = ag_param_crv_plane_dist(t0, &x), f1;
    if (x.failed) {
        return -1;
    } else if (fabs(f0) < AG_EPS) {
        *root = t0;
    } else if (f1 = ag_param_crv_plane_dist(t1, &x), x.failed) {
        return -1;
    } else if (fabs(f1) < AG_EPS) {
        *root = t1;
    } else if ((f0 < 0.0 && f1 < 0.0) || (f0 > 0.0 && f1 > 0.0)) {
        return 0;
    } else {
        *root = ag_zero_brent(t0, t1, f0, f1, 0.0, ag_param_crv_plane_dist, &x);
        if (x.failed)
            return -1;
    }
    return eval(fn, data, *root, P, T) < 0 ? -1 : 1;
}

int ag_fit_mid_sample_3d(AG_FIT_SAMPLE3* rec, double t0, double t1, const double* M, const double* N, ag_pt_tan_fn fn,
                         void* data, double* root)
{
    ag_v_zero(rec->Pm, 3);
    ag_v_zero(rec->Tm, 3);
    int r = ag_fit_plane_root(t0, t1, M, N, 3, fn, data, root, rec->Pm, rec->Tm);
    if (r <= 0)
        return r;
    if (fabs(*root - t0) < AG_EPS || fabs(*root - t1) < AG_EPS)
        return 0;
    return ag_v_unit(rec->Tm, 3);
}

int ag_fit_mid_sample_2d(double t0, double t1, ag_pt_tan_fn fn, void* data, const double* normal, double tol,
                         double* root, AG_FIT_SAMPLE3* rec, int* err)
{
    int dim = normal ? 3 : 2;
    double M[3] = {0, 0, 0}, D[3] = {0, 0, 0}, across[3] = {0, 0, 0};
    ag_v_mid(rec->P0, rec->P1, M, dim);
    ag_v_sub(rec->P1, rec->P0, D, dim);
    double len = ag_v_len(D, dim);
    if (len < 1e-6) {
        *err = 1;
        return 0;
    }
    ag_v_scale(1.0 / len, D, D, dim);
    ag_v_zero(rec->Pm, 3);
    ag_v_zero(rec->Tm, 3);
    int r = ag_fit_plane_root(t0, t1, M, D, dim, fn, data, root, rec->Pm, rec->Tm);
    if (r <= 0) {
        *err = r < 0 ? 3 : 2;
        return 0;
    }
    if (!ag_v_unit(rec->Tm, dim)) {
        *err = 4; /* the halves would start and end on no direction */
        return 0;
    }
    *rec->km = (*rec->k0 + *rec->k1) / 2.0;
    if (normal) {
        ag_v_cross(normal, D, across);
    } else {
        across[0] = -D[1];
        across[1] = D[0];
    }
    AG_LINE_ORDER order = {0, rec->P0, rec->Pm, rec->P1, rec->T0, rec->T1};
    ag_line_order_test(M, tol, across, &order, dim);
    rec->kind = order.result;
    return 1;
}

AG_SPLINE* ag_bs_rat_cubic_span(const double* P0, const double* C1, const double* C2, const double* P1, double w1,
                                double w2, double k0, double k1, int dim)
{
    if (!(k1 > k0) || dim < 1 || dim > 3)
        return NULL;
    AG_FIT_NODES b;
    ag_fit_nodes_start(&b, dim, P0, k0);
    ag_fit_nodes_add_cubic(&b, C1, w1, C2, w2, P1, k1);
    AG_SPLINE* bs = ag_fit_nodes_spline(&b, 3);
    ag_fit_nodes_free(&b);
    return bs;
}

/* ---- One span's samples ---------------------------------------------------------------- */

/* A span being fitted: its samples (the record points into them), the
 * parameters of start, middle and end, and its middle control points
 * (C1, C2 for the cubic; the apex in C1 for the conic) and weights. */
typedef struct fit_span {
    double P0[3], Pm[3], P1[3], T0[3], Tm[3], T1[3];
    double k0, km, k1;
    double t0, tm, t1;
    double C1[3], C2[3], w1, w2;
    AG_FIT_SAMPLE3 rec;
} fit_span;

typedef struct fit_job fit_job;
struct fit_job {
    ag_pt_tan_fn fn;
    void* data;
    const double* normal; /* conic: null for 2D */
    int dim;
    double tol;
    AG_FIT_NODES out;
    /* The engine's halves check (1 accepted, 0 replaced by the halves, 2
     * accepted with its spans emitted, -1 failure), its span output and
     * the error of a failed second half. */
    int (*halves)(fit_job* job, fit_span* s, fit_span* h1, fit_span* h2, int* err);
    void (*emit)(fit_job* job, const fit_span* s);
    int second_err;
};

static void span_bind(fit_span* s)
{
    /* The record it answers is s->rec itself. */
    (void)ag_sample3_set(s->P0, s->Pm, s->P1, s->T0, s->Tm, s->T1, &s->k0, &s->km, &s->k1, &s->rec);
}

/* A span over [t0, t1] with the callback's end points and tangents; -1
 * when the callback fails at an end. */
static int span_from_ends(fit_span* s, ag_pt_tan_fn fn, void* data, double t0, double t1)
{
    memset(s, 0, sizeof *s);
    span_bind(s);
    s->t0 = t0;
    s->t1 = t1;
    return eval(fn, data, t0, s->P0, s->T0) < 0 || eval(fn, data, t1, s->P1, s->T1) < 0 ? -1 : 0;
}

/* The halves of s over [t0, tm] and [tm, t1], their end samples set. */
static void span_halves(const fit_span* s, fit_span* h1, fit_span* h2)
{
    memset(h1, 0, sizeof *h1);
    memset(h2, 0, sizeof *h2);
    ag_v_copy(s->P0, h1->P0, 3);
    ag_v_copy(s->T0, h1->T0, 3);
    ag_v_copy(s->Pm, h1->P1, 3);
    ag_v_copy(s->Tm, h1->T1, 3);
    ag_v_copy(s->Pm, h2->P0, 3);
    ag_v_copy(s->Tm, h2->T0, 3);
    ag_v_copy(s->P1, h2->P1, 3);
    ag_v_copy(s->T1, h2->T1, 3);
    h1->k0 = s->k0;
    h1->k1 = s->km;
    h2->k0 = s->km;
    h2->k1 = s->k1;
    h1->km = (h1->k0 + h1->k1) / 2.0;
    h2->km = (h2->k0 + h2->k1) / 2.0;
    h1->t0 = s->t0;
    h1->t1 = s->tm;
    h2->t0 = s->tm;
    h2->t1 = s->t1;
    span_bind(h1);
    span_bind(h2);
}

/* The cubic span's middle sample, shape values, kind and inner points
 * (the first span's steps 1 to 3, 5 and 6). 0 with err 2 when no middle
 * point is found, 3 when the callback fails, -1 (no error) for a chord
 * shorter than eps. */
static int cubic_sample(fit_job* job, fit_span* s, int* err)
{
    double Q0[3], Q1[3], M[3], N[3], D[3];
    int a = ag_tangents_closest(s->P0, s->T0, s->P1, s->T1, Q0, Q1);
    if (!ag_fit_cut_plane(s->P0, Q0, Q1, s->P1, a, M, N))
        return -1;
    int found = ag_fit_mid_sample_3d(&s->rec, s->t0, s->t1, M, N, job->fn, job->data, &s->tm);
    if (found == 0) {
        ag_v_sub(s->P1, s->P0, D, 3);
        if (!ag_v_unit(D, 3)) {
            *err = 1;
            return 0;
        }
        found = ag_fit_mid_sample_3d(&s->rec, s->t0, s->t1, M, D, job->fn, job->data, &s->tm);
    }
    if (found <= 0) {
        *err = found < 0 ? 3 : 2;
        return 0;
    }
    double f1, f2;
    int ok = ag_conic_mid_fracs(Q0, Q1, a, M, s->Pm, job->tol, &f1, &f2);
    /* The kind it answers is kept in the record too. */
    (void)ag_x_chain_kind_b(a, ok, &s->rec, job->tol);
    ag_v_copy(Q0, s->C1, 3);
    ag_v_copy(Q1, s->C2, 3);
    ag_cubic_inner_cvs(f1, f2, s->P0, s->C1, s->C2, s->P1, &s->w1, &s->w2);
    return 1;
}

/* The first span: its sample and chord-length knots. */
static int cubic_first(fit_job* job, fit_span* s, int* err)
{
    int r = cubic_sample(job, s, err);
    if (r == 1) {
        s->k0 = 0.0;
        s->k1 = ag_v_dist(s->P0, s->Pm, 3) + ag_v_dist(s->Pm, s->P1, 3);
        s->km = s->k1 / 2.0;
    }
    return r;
}

/* ---- Acceptance by the halves' middle points -------------------------------------------- */

/* Where the span's own curve crosses the plane through the half's middle
 * point across its tangent: 1 near (within near_tol), 0 far, -1 no
 * crossing found. */
static int span_meets_half(AG_SPLINE* bs, const fit_span* half, double near_tol)
{
    double t = half->km, X[3];
    if (!ag_bs_plane_cross(bs, &t, half->Pm, half->Tm, X, CROSS_TOL))
        return -1;
    return ag_v_dist(X, half->Pm, bs->dim) <= near_tol;
}

/* Both halves' tests: 1 accepted, 0 not; *missing set when a crossing
 * could not be found. */
static int span_meets_halves(AG_SPLINE* bs, const fit_span* h1, const fit_span* h2, double near_tol, int* missing)
{
    *missing = 0;
    if (!bs)
        return 0;
    int r = span_meets_half(bs, h1, near_tol);
    if (r == 0)
        return 0;
    if (r < 0)
        *missing = 1;
    r = span_meets_half(bs, h2, near_tol);
    if (r < 0)
        *missing = 1;
    return r != 0;
}

static void emit_cubic(fit_job* job, const fit_span* s)
{
    ag_fit_nodes_add_cubic(&job->out, s->C1, s->w1, s->C2, s->w2, s->P1, s->k1);
}

/* 1 accepted (s may have been straightened), 0 replaced by the halves, -1
 * failure (err set). */
static int cubic_halves(fit_job* job, fit_span* s, fit_span* h1, fit_span* h2, int* err)
{
    span_halves(s, h1, h2);
    int e = 0;
    if (cubic_sample(job, h1, &e) != 1) {
        *err = 1;
        return -1;
    }
    if (cubic_sample(job, h2, &e) != 1) {
        *err = 2;
        return -1;
    }
    if (s->rec.kind == 1 && h1->rec.kind == 1 && h2->rec.kind == 1) {
        double L = STRAIGHT_SHARE * ag_v_dist(s->P0, s->P1, 3);
        ag_v_add_scaled(s->P0, L, s->T0, s->C1, 3);
        ag_v_sub_scaled(s->P1, L, s->T1, s->C2, 3);
        s->w1 = s->w2 = 1.0;
        return 1;
    }
    if (s->rec.kind >= 2) {
        AG_SPLINE* bs = ag_bs_rat_cubic_span(s->P0, s->C1, s->C2, s->P1, s->w1, s->w2, s->k0, s->k1, 3);
        int missing, ok = span_meets_halves(bs, h1, h2, 0.8 * job->tol, &missing);
        ag_bs_release(&bs);
        if (missing)
            *err = 3;
        if (ok)
            return 1;
    }
    return 0;
}

/* Refines s and emits its spans in order; 0 done, else the error. A
 * split that no longer moves the parameter ends the halving (else a piece
 * that cannot be fitted would recurse without end). */
static int refine(fit_job* job, fit_span* s, int* err)
{
    if (fabs(s->tm - s->t0) < PARAM_STOP || fabs(s->t1 - s->tm) < PARAM_STOP) {
        job->emit(job, s);
        return 0;
    }
    fit_span h1, h2;
    int r = job->halves(job, s, &h1, &h2, err);
    if (r == 2)
        return *err ? 1 : 0;
    if (r != 0 || *err) {
        job->emit(job, s);
        if (r < 0 || *err) {
            *err = 1;
            return 1;
        }
        return 0;
    }
    if (refine(job, &h1, err)) {
        job->emit(job, &h2);
        *err = 2;
        return 2;
    }
    if (refine(job, &h2, err)) {
        *err = job->second_err;
        return *err;
    }
    return 0;
}

/* ---- The cubic engine ----------------------------------------------------------------- */

static AG_SPLINE* cubic_fit(double t0, double t1, ag_pt_tan_fn fn, void* data, double tol, int* err);

/* A closed piece: the two halves fitted alone and joined. */
static AG_SPLINE* closed_halves(double t0, double tm, double t1, AG_SPLINE* (*fit)(double, double, void*, int*),
                                void* ctx, int err_first, int err_second, int* err)
{
    int e = 0;
    AG_SPLINE* a = fit(t0, tm, ctx, &e);
    if (e)
        *err = err_first;
    e = 0;
    AG_SPLINE* b = fit(tm, t1, ctx, &e);
    if (e)
        *err = err_second;
    if (!a) {
        ag_bs_release(&b);
        return NULL;
    }
    if (b) {
        /* Cubic or conic halves in at most three coordinates: their end
         * weights are read without work memory, so the join cannot fail. */
        (void)ag_bs_join(a, &b);
        a->form = 1;
    }
    return a;
}

typedef struct fit_ctx {
    ag_pt_tan_fn fn;
    void* data;
    const double* normal;
    double tol;
} fit_ctx;

static AG_SPLINE* cubic_fit_cb(double t0, double t1, void* ctx, int* err)
{
    fit_ctx* c = ctx;
    return cubic_fit(t0, t1, c->fn, c->data, c->tol, err);
}

static AG_SPLINE* cubic_fit(double t0, double t1, ag_pt_tan_fn fn, void* data, double tol, int* err)
{
    fit_job job = {fn, data, NULL, 3, 0.75 * tol, {0}, cubic_halves, emit_cubic, 3};
    fit_span s;
    if (span_from_ends(&s, fn, data, t0, t1) < 0)
        return NULL; /* the entry answers the callback's failure */
    if (!ag_v_unit(s.T0, 3))
        *err = 1;
    if (!ag_v_unit(s.T1, 3))
        *err = 2;
    if (ag_v_dist(s.P0, s.P1, 3) < 1e-6) {
        double tm = (t0 + t1) / 2.0;
        if (eval(fn, data, tm, s.Pm, s.Tm) < 0)
            return NULL;
        if (!ag_v_unit(s.Tm, 3))
            *err = 7;
        if (ag_v_dist(s.Pm, s.P0, 3) < 1e-6 && ag_v_dist(s.Pm, s.P1, 3) < 1e-6) {
            *err = 8;
            return NULL;
        }
        fit_ctx ctx = {fn, data, NULL, tol};
        AG_SPLINE* bs = closed_halves(t0, tm, t1, cubic_fit_cb, &ctx, 3, 4, err);
        if (!bs)
            *err = 6;
        return bs;
    }
    int e = 0;
    if (cubic_first(&job, &s, &e) != 1) {
        *err = 5;
        return NULL;
    }
    ag_fit_nodes_start(&job.out, 3, s.P0, s.k0);
    e = 0;
    if (refine(&job, &s, &e))
        *err = 6;
    AG_SPLINE* bs = ag_fit_nodes_spline(&job.out, 3);
    ag_fit_nodes_free(&job.out);
    if (!bs)
        *err = 9;
    return bs;
}

AG_SPLINE* ag_x_param_crv_fit(double t0, double t1, ag_pt_tan_fn fn, void* data, double tol, int* err)
{
    int saved = ag_fit_reversed();
    ag_fit_set_reversed(t0 > t1);
    *err = 0;
    fit_guard g = {fn, data, 0, 0};
    AG_SPLINE* bs = fn ? cubic_fit(t0, t1, guarded_eval, &g, tol, err) : NULL;
    ag_fit_set_reversed(saved);
    return g.failed ? unreadable_fit(bs, 10, g.heard, err) : bs;
}

/* ---- The conic engine ------------------------------------------------------------------ */

/* Apex and weight of an arc sample (kind 2), else its middle point with
 * weight 1; 0 when the apex routine reports an error. */
static int conic_apex(fit_job* job, fit_span* s)
{
    if (s->rec.kind != 2) {
        ag_v_copy(s->Pm, s->C1, 3);
        s->w1 = 1.0;
        return 1;
    }
    int e = 0;
    ag_v_zero(s->C1, 3);
    /* Tangent lines that miss still give the documented stand-in apex;
     * only e says that there is none. */
    if (job->normal)
        (void)ag_conic_apex_3d(s->P0, s->T0, s->Pm, s->P1, s->T1, job->normal, s->C1, &s->w1, &e);
    else
        (void)ag_conic_apex_2d(s->P0, s->T0, s->Pm, s->P1, s->T1, s->C1, &s->w1, &e);
    return e == 0;
}

/* The first arc: its planar middle sample, knots (km the chord length to
 * the middle point) and apex. 0 with err 1 (no sample) or 2 (no apex). */
static int conic_first(fit_job* job, fit_span* s, int* err)
{
    s->k0 = 0.0;
    s->k1 = 1.0;
    int e = 0;
    if (!ag_fit_mid_sample_2d(s->t0, s->t1, job->fn, job->data, job->normal, job->tol, &s->tm, &s->rec, &e)) {
        *err = 1;
        return 0;
    }
    s->km = ag_v_dist(s->P0, s->Pm, job->dim);
    s->k1 = s->km + ag_v_dist(s->Pm, s->P1, job->dim);
    if (!conic_apex(job, s)) {
        *err = 2;
        return 0;
    }
    return 1;
}

static void emit_conic(fit_job* job, const fit_span* s)
{
    ag_fit_nodes_add(&job->out, s->C1, s->w1, s->k1, 1);
    ag_fit_nodes_add(&job->out, s->P1, 1.0, s->k1, 0);
}

/* 1 accepted, 2 accepted as two straight spans emitted here, 0 replaced,
 * -1 failure. */
static int conic_halves(fit_job* job, fit_span* s, fit_span* h1, fit_span* h2, int* err)
{
    span_halves(s, h1, h2);
    int e = 0;
    if (!ag_fit_mid_sample_2d(h1->t0, h1->t1, job->fn, job->data, job->normal, job->tol, &h1->tm, &h1->rec, &e) ||
        !ag_fit_mid_sample_2d(h2->t0, h2->t1, job->fn, job->data, job->normal, job->tol, &h2->tm, &h2->rec, &e)) {
        *err = 1;
        return -1;
    }
    if (s->rec.kind == 1 && h1->rec.kind == 1 && h2->rec.kind == 1) {
        /* Two straight quadratic spans with a simple knot between. */
        double A[3], B[3];
        ag_v_add_scaled(s->P0, h1->km - s->k0, s->T0, A, job->dim);
        ag_v_sub_scaled(s->P1, s->k1 - h2->km, s->T1, B, job->dim);
        ag_fit_nodes_add(&job->out, A, 1.0, s->km, 1);
        ag_fit_nodes_add(&job->out, B, 1.0, s->k1, 1);
        ag_fit_nodes_add(&job->out, s->P1, 1.0, s->k1, 0);
        return 2;
    }
    if (s->rec.kind == 2) {
        AG_SPLINE* bs = ag_bs_conic(s->P0, s->C1, s->P1, s->w1, &s->k0, &s->k1, job->dim, 0);
        int missing, ok = span_meets_halves(bs, h1, h2, job->tol, &missing);
        ag_bs_release(&bs);
        if (missing)
            *err = 2;
        if (ok)
            return 1;
    }
    if (!conic_apex(job, h1) || !conic_apex(job, h2)) {
        *err = 3;
        return -1;
    }
    return 0;
}

static AG_SPLINE* conic_fit(double t0, double t1, ag_pt_tan_fn fn, void* data, const double* normal, double tol,
                            int* err);

static AG_SPLINE* conic_fit_cb(double t0, double t1, void* ctx, int* err)
{
    fit_ctx* c = ctx;
    return conic_fit(t0, t1, c->fn, c->data, c->normal, c->tol, err);
}

static AG_SPLINE* conic_fit(double t0, double t1, ag_pt_tan_fn fn, void* data, const double* normal, double tol,
                            int* err)
{
    int dim = normal ? 3 : 2;
    fit_job job = {fn, data, normal, dim, 0.75 * tol, {0}, conic_halves, emit_conic, 2};
    fit_span s;
    if (span_from_ends(&s, fn, data, t0, t1) < 0)
        return NULL; /* the entry answers the callback's failure */
    if (!ag_v_unit(s.T0, dim) || !ag_v_unit(s.T1, dim)) {
        *err = 1;
        return NULL;
    }
    if (ag_v_dist(s.P0, s.P1, dim) < 1e-6) {
        double tm = (t0 + t1) / 2.0;
        if (eval(fn, data, tm, s.Pm, s.Tm) < 0)
            return NULL;
        if (ag_v_dist(s.P0, s.Pm, dim) + ag_v_dist(s.Pm, s.P1, dim) < 1e-6)
            return NULL;
        fit_ctx ctx = {fn, data, normal, tol};
        return closed_halves(t0, tm, t1, conic_fit_cb, &ctx, 2, 2, err);
    }
    int e = 0;
    if (!conic_first(&job, &s, &e)) {
        *err = 3;
        return NULL;
    }
    ag_fit_nodes_start(&job.out, dim, s.P0, s.k0);
    e = 0;
    if (refine(&job, &s, &e))
        *err = 4;
    AG_SPLINE* bs = ag_fit_nodes_spline(&job.out, 2);
    ag_fit_nodes_free(&job.out);
    if (!bs)
        *err = 5;
    return bs;
}

AG_SPLINE* ag_x_param_crv_fit_conic(double t0, double t1, ag_pt_tan_fn fn, void* data, const double* normal, double tol,
                                    int* err)
{
    int saved = ag_fit_reversed();
    ag_fit_set_reversed(t0 > t1);
    *err = 0;
    fit_guard g = {fn, data, 0, 0};
    AG_SPLINE* bs = fn ? conic_fit(t0, t1, guarded_eval, &g, normal, tol, err) : NULL;
    ag_fit_set_reversed(saved);
    return g.failed ? unreadable_fit(bs, 6, g.heard, err) : bs;
}

/* ---- The first spans as entries -------------------------------------------------------------- */

/* A span from the record's ends; its middle sample, knots and kind go
 * back to the record. */
static void span_from_record(fit_span* s, const AG_FIT_SAMPLE3* rec, double t0, double t1)
{
    memset(s, 0, sizeof *s);
    span_bind(s);
    s->t0 = t0;
    s->t1 = t1;
    ag_v_copy(rec->P0, s->P0, 3);
    ag_v_copy(rec->T0, s->T0, 3);
    ag_v_copy(rec->P1, s->P1, 3);
    ag_v_copy(rec->T1, s->T1, 3);
}

static void span_to_record(const fit_span* s, AG_FIT_SAMPLE3* rec, double* root)
{
    ag_v_copy(s->Pm, rec->Pm, 3);
    ag_v_copy(s->Tm, rec->Tm, 3);
    *rec->k0 = s->k0;
    *rec->km = s->km;
    *rec->k1 = s->k1;
    rec->kind = s->rec.kind;
    *root = s->tm;
}

AG_SPLINE* ag_fit_cubic_first(double t0, double t1, ag_pt_tan_fn fn, void* data, double tol, double* root,
                              AG_FIT_SAMPLE3* rec, int* err)
{
    fit_job job = {fn, data, NULL, 3, tol, {0}, cubic_halves, emit_cubic, 3};
    fit_span s;
    span_from_record(&s, rec, t0, t1);
    if (cubic_first(&job, &s, err) != 1)
        return *err == 3 ? unreadable_fit(NULL, 3, 0, err) : NULL;
    span_to_record(&s, rec, root);
    return ag_bs_rat_cubic_span(s.P0, s.C1, s.C2, s.P1, s.w1, s.w2, s.k0, s.k1, 3);
}

AG_SPLINE* ag_fit_conic_first(double t0, double t1, ag_pt_tan_fn fn, void* data, const double* normal, double tol,
                              double* root, int* err, AG_FIT_SAMPLE3* rec)
{
    int dim = normal ? 3 : 2;
    fit_guard g = {fn, data, 0, 0};
    fit_job job = {guarded_eval, &g, normal, dim, tol, {0}, conic_halves, emit_conic, 2};
    fit_span s;
    span_from_record(&s, rec, t0, t1);
    if (!conic_first(&job, &s, err))
        return g.failed ? unreadable_fit(NULL, 3, g.heard, err) : NULL;
    span_to_record(&s, rec, root);
    return ag_bs_conic(s.P0, s.C1, s.P1, s.w1, &s.k0, &s.k1, dim, 0);
}
