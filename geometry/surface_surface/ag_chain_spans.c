/* Rational cubic spans along a traced surface/surface intersection chain:
 * each step between two chain points becomes one span through the
 * intersection point found in its middle, and a span is halved until the
 * middle points of its halves lie on it within the tolerance; where that
 * cannot settle, a second pass takes short steps as their chords. */
#include <math.h>
#include <string.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_param_fit.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/curve_fit/ag_fit_span_nodes.h"

#define STRAIGHT_SHARE 0.3333333333
#define CROSS_TOL (0.01 * ag_tol.dist)

enum { MAX_DEPTH = 16 };

static void chain_error(int detail, int* err)
{
    int status = 0;
    ag_call_error_fn(5289, detail, 904, 2, &status);
    if (err)
        *err = status ? status : 5289;
}

/* The unit (u, v) direction whose image runs along T (0 when it has none). */
static void uv_direction(const double* T, const double* Su, const double* Sv, double* d)
{
    double a, b;
    /* A refused system leaves a = b = 0, which reads as no direction below. */
    (void)ag_v_decompose2(T, Sv, Su, &a, &b);
    d[0] = a;
    d[1] = b;
    if (!ag_v_unit(d, 2))
        d[0] = d[1] = 0.0;
}

/* The way the step travels at fraction f: the derivative of the cubic
 * Hermite curve through its ends with their unit tangents scaled by the
 * chord. Where the step bends back (an S, a half turn) the sum of the end
 * tangents points the wrong way; without a chord that sum is all there is. */
static void travel_dir(const AG_FIT_SAMPLE3* s, double f, double* D)
{
    double chord[3];
    ag_v_sub(s->P1, s->P0, chord, 3);
    double L = ag_v_len(chord, 3), a = 6.0 * f * (1.0 - f), b = L * (3.0 * f * f - 4.0 * f + 1.0),
           c = L * (3.0 * f * f - 2.0 * f);
    for (int i = 0; i < 3; ++i)
        D[i] = a * chord[i] + b * s->T0[i] + c * s->T1[i];
    if (!(L > 0.0))
        ag_v_add(s->T0, s->T1, D, 3);
}

int ag_x_chain_mid_pt(AG_SSX_REC* recA, AG_X_STEP* step, AG_SSX_REC* recB, const double* M, const double* N, int* err)
{
    static const double fractions[] = {0.5, 0.45, 0.55, 0.4, 0.6, 0.25, 0.75, 0.125, 0.875};
    for (size_t i = 0; i < sizeof fractions / sizeof fractions[0]; ++i) {
        double f = fractions[i], out[3];
        ag_uv_hermite_at(f, step->uvA0, step->dA0, step->uvA1, step->dA1, recA->uv);
        ag_uv_hermite_at(f, step->uvB0, step->dB0, step->uvB1, step->dB1, recB->uv);
        if (ag_ssx_correct(recA, recB, M, N, out, CROSS_TOL) <= 0)
            continue;
        double PA[3], NA[3], SuA[3], SvA[3], PB[3], NB[3], SuB[3], SvB[3];
        if (ag_srf_eval_normal(recA->uv[0], recA->uv[1], recA->srf, PA, SuA, SvA, NA) < 0) {
            chain_error(1, err);
            return 0;
        }
        if (ag_srf_eval_normal(recB->uv[0], recB->uv[1], recB->srf, PB, SuB, SvB, NB) < 0) {
            chain_error(2, err);
            return 0;
        }
        ag_v_mid(PA, PB, step->s.Pm, 3);
        ag_v_cross(NB, NA, step->s.Tm);
        if (!ag_v_unit(step->s.Tm, 3)) {
            chain_error(3, err);
            return 0;
        }
        /* Along the chain, whichever way the surfaces' normals face. */
        double along[3];
        travel_dir(&step->s, f, along);
        if (ag_v_dot(along, step->s.Tm, 3) < 0.0)
            ag_v_neg(step->s.Tm, step->s.Tm, 3);
        ag_v_copy(recA->uv, step->uvAm, 2);
        ag_v_copy(recB->uv, step->uvBm, 2);
        uv_direction(step->s.Tm, SuA, SvA, step->dAm);
        uv_direction(step->s.Tm, SuB, SvB, step->dBm);
        *step->s.km = *step->s.k0 + f * (*step->s.k1 - *step->s.k0);
        return 1;
    }
    return 0;
}

/* A step's span: middle point, shape values, kind and inner control
 * points (the knots are the caller's). 1 done, 0 no middle point or an
 * error. */
static int chain_sample(AG_SSX_REC* recA, AG_SSX_REC* recB, AG_X_STEP* step, double tol, double* C1, double* C2,
                        double* w1, double* w2, int* err)
{
    AG_FIT_SAMPLE3* s = &step->s;
    double Q0[3], Q1[3], M[3], N[3];
    int a = ag_tangents_closest(s->P0, s->T0, s->P1, s->T1, Q0, Q1);
    if (!ag_fit_cut_plane(s->P0, Q0, Q1, s->P1, a, M, N))
        return 0;
    if (!ag_x_chain_mid_pt(recA, step, recB, M, N, err) || (err && *err))
        return 0;
    double f1 = 0.5, f2 = 0.5;
    int ok = a == 1 && ag_tri_pt_shape(s->P0, Q0, s->P1, s->Pm, &f1);
    if (!ok)
        ok = ag_conic_mid_fracs(Q0, Q1, a, M, s->Pm, tol, &f1, &f2);
    /* The kind is stored in the step. */
    (void)ag_x_chain_kind_a(a, ok, s, tol);
    ag_v_copy(Q0, C1, 3);
    ag_v_copy(Q1, C2, 3);
    ag_cubic_inner_cvs(f1, f2, s->P0, C1, C2, s->P1, w1, w2);
    return 1;
}

AG_SPLINE* ag_x_chain_span_start(AG_SSX_REC* recA, AG_SSX_REC* recB, AG_X_STEP* step, double tol, int* err)
{
    double C1[3], C2[3], w1, w2;
    if (!chain_sample(recA, recB, step, tol, C1, C2, &w1, &w2, err))
        return NULL;
    ag_x_step_chord_knots(&step->s);
    return ag_bs_rat_cubic_span(step->s.P0, C1, C2, step->s.P1, w1, w2, *step->s.k0, *step->s.k1, 3);
}

/* The spline's nodes from node0, into a chain (rat 1, dim 3). */
static void nodes_of(AG_SPLINE* bs, AG_FIT_NODES* b)
{
    const double* last_t = NULL;
    const double* last_cv = ag_bs_last_cv(bs);
    for (AG_CNODE* q = bs->node0; q; q = q->next) {
        if (q == bs->node0)
            ag_fit_nodes_start(b, 3, q->Pw, *q->t);
        else
            ag_fit_nodes_add(b, q->Pw, q->Pw[3], *q->t, q->t != last_t);
        last_t = q->t;
        if (q->Pw == last_cv)
            break;
    }
}

/* The spline made again from the chain (its form and type kept). */
static int replace_by(AG_SPLINE* bs, const AG_FIT_NODES* b)
{
    AG_SPLINE* fresh = ag_fit_nodes_spline(b, 3);
    if (!fresh)
        return 0;
    int ctype = bs->ctype;
    ag_bs_replace(bs, &fresh);
    bs->ctype = ctype;
    return 1;
}

static int is_rat_cubic(const AG_SPLINE* bs) { return bs && bs->degree == 3 && bs->rat == 1 && bs->dim == 3; }

int ag_x_chain_span_add(AG_SPLINE* bs, AG_SSX_REC* recA, AG_SSX_REC* recB, AG_X_STEP* step, double tol, int* err)
{
    if (!is_rat_cubic(bs))
        return 0;
    double C1[3], C2[3], w1, w2;
    if (!chain_sample(recA, recB, step, tol, C1, C2, &w1, &w2, err))
        return 0;
    double shift = *bs->noden->t - *step->s.k0;
    *step->s.k0 += shift;
    *step->s.km += shift;
    *step->s.k1 += shift;
    AG_FIT_NODES b;
    nodes_of(bs, &b);
    ag_fit_nodes_add_cubic(&b, C1, w1, C2, w2, step->s.P1, *step->s.k1);
    int ok = replace_by(bs, &b);
    ag_fit_nodes_free(&b);
    return ok;
}

/* Storage of one step's middle and its span. */
typedef struct chain_mid {
    double M[3], TM[3], uvA[2], uvB[2], dA[2], dB[2], tm;
    double C1[3], C2[3], w1, w2;
} chain_mid;

static void emit(AG_FIT_NODES* b, const AG_X_STEP* step, const chain_mid* span)
{
    ag_fit_nodes_add_cubic(b, span->C1, span->w1, span->C2, span->w2, step->s.P1, *step->s.k1);
}

/* Where the span crosses the plane through the half's middle point across
 * its tangent lies within near_tol of that point. */
static int span_meets(AG_SPLINE* bs, const AG_X_STEP* half, double near_tol)
{
    double t = *half->s.km, X[3];
    return ag_spl_plane_cross(bs, &t, half->s.Pm, half->s.Tm, X, CROSS_TOL) && ag_v_dist(X, half->s.Pm, 3) <= near_tol;
}

/* The middle points, shapes and spans of both halves; 0 when one has no
 * middle point (or an error was reported). */
static int sample_halves(AG_SSX_REC* recA, AG_SSX_REC* recB, AG_X_STEP* h1, AG_X_STEP* h2, chain_mid* m1, chain_mid* m2,
                         double tol, int* err)
{
    return chain_sample(recA, recB, h1, tol, m1->C1, m1->C2, &m1->w1, &m1->w2, err) &&
           chain_sample(recA, recB, h2, tol, m2->C1, m2->C2, &m2->w1, &m2->w2, err);
}

/* Whether the whole step's span (kind, inner points in span, its curve
 * in check for an arc) stands for both halves: straight throughout (its
 * inner points then go a third of the chord along the end tangents), or
 * an arc through both halves' middle points within 0.8 tol. */
static int halves_accept(const AG_X_STEP* h1, const AG_X_STEP* h2, int kind, AG_SPLINE* check, double tol,
                         chain_mid* span)
{
    const double *P0 = h1->s.P0, *T0 = h1->s.T0, *P1 = h2->s.P1, *T1 = h2->s.T1;
    if (kind == 1 && h1->s.kind == 1 && h2->s.kind == 1) {
        double L = STRAIGHT_SHARE * ag_v_dist(P0, P1, 3);
        ag_v_add_scaled(P0, L, T0, span->C1, 3);
        ag_v_sub_scaled(P1, L, T1, span->C2, 3);
        span->w1 = span->w2 = 1.0;
        return 1;
    }
    return kind > 1 && check && span_meets(check, h1, 0.8 * tol) && span_meets(check, h2, 0.8 * tol);
}

/* A step that no arc through its halves settles, where the section turns
 * back within far less than the tolerance (the tip of a thin loop, the
 * surfaces nearly tangent): its chord stands for it when the halves'
 * middle points lie on the chord within 0.8 tol and the step is no longer
 * than the tolerance, or, when its halves have no middle point, the step
 * is shorter than this share of the tolerance and the chord's middle lies
 * within the tolerance of both surfaces. */
#define SHORT_SHARE 0.2

static void chord_span(const AG_X_STEP* step, chain_mid* line)
{
    ag_v_lerp(step->s.P0, 1.0 / 3.0, step->s.P1, line->C1, 3);
    ag_v_lerp(step->s.P0, 2.0 / 3.0, step->s.P1, line->C2, 3);
    line->w1 = line->w2 = 1.0;
}

static int near_srf(AG_SURFACE* srf, const double* uv0, const double* uv1, const double* P, double tol)
{
    double u = 0.5 * (uv0[0] + uv1[0]), v = 0.5 * (uv0[1] + uv1[1]), S[3];
    return ag_srf_closest_param_in(srf, P, &u, &v, S, -1.0) && ag_v_dist(P, S, 3) <= tol;
}

static int short_chord(const AG_X_STEP* step, AG_SSX_REC* recA, AG_SSX_REC* recB, double tol)
{
    double M[3];
    ag_v_mid(step->s.P0, step->s.P1, M, 3);
    return ag_v_dist(step->s.P0, step->s.P1, 3) <= SHORT_SHARE * tol &&
           near_srf(recA->srf, step->uvA0, step->uvA1, M, tol) && near_srf(recB->srf, step->uvB0, step->uvB1, M, tol);
}

static double off_segment(const double* P0, const double* P1, const double* X)
{
    double d[3], x[3];
    ag_v_sub(P1, P0, d, 3);
    ag_v_sub(X, P0, x, 3);
    double L2 = ag_v_dot(d, d, 3), f = L2 > 0.0 ? ag_v_dot(x, d, 3) / L2 : 0.0;
    f = f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f;
    ag_v_add_scaled(x, -f, d, x, 3);
    return ag_v_len(x, 3);
}

static int chord_through_halves(const AG_X_STEP* step, const AG_X_STEP* h1, const AG_X_STEP* h2, double tol)
{
    const double *P0 = step->s.P0, *P1 = step->s.P1;
    return ag_v_dist(P0, P1, 3) <= tol && off_segment(P0, P1, h1->s.Pm) <= 0.8 * tol &&
           off_segment(P0, P1, h2->s.Pm) <= 0.8 * tol;
}

/* Halves the step (its span in `span`) and emits the accepted spans in
 * order, with chords (above) where arcs do not settle; 1 all accepted, 0
 * otherwise (what is left unrefined is emitted as it stands). */
static int refine(int depth, AG_X_STEP* step, chain_mid* span, AG_SSX_REC* recA, AG_SSX_REC* recB, double tol,
                  int chords, AG_FIT_NODES* out, int* err)
{
    chain_mid line;
    if (depth > MAX_DEPTH) {
        if (chords && short_chord(step, recA, recB, tol)) {
            chord_span(step, &line);
            emit(out, step, &line);
            return 1;
        }
        emit(out, step, span);
        return 0;
    }
    AG_X_STEP h1 = *step, h2 = *step;
    chain_mid m1, m2;
    memset(&m1, 0, sizeof m1);
    memset(&m2, 0, sizeof m2);
    ag_x_step_split(&h2, &h1, step);
    ag_x_step_mid_set_tm(m1.M, m1.TM, m1.uvA, m1.uvB, m1.dA, m1.dB, &m1.tm, &h1);
    ag_x_step_mid_set_tm(m2.M, m2.TM, m2.uvA, m2.uvB, m2.dA, m2.dB, &m2.tm, &h2);
    m1.tm = (*step->s.k0 + *step->s.km) / 2.0;
    m2.tm = (*step->s.km + *step->s.k1) / 2.0;
    if (!sample_halves(recA, recB, &h1, &h2, &m1, &m2, tol, err)) {
        if (chords && !(err && *err) && short_chord(step, recA, recB, tol)) {
            chord_span(step, &line);
            emit(out, step, &line);
            return 1;
        }
        emit(out, step, span);
        return 0;
    }
    AG_SPLINE* check = NULL;
    if (step->s.kind > 1)
        check = ag_bs_rat_cubic_span(step->s.P0, span->C1, span->C2, step->s.P1, span->w1, span->w2, *step->s.k0,
                                     *step->s.k1, 3);
    int accept = halves_accept(&h1, &h2, step->s.kind, check, tol, span);
    ag_bs_release(&check);
    if (accept) {
        emit(out, step, span);
        return 1;
    }
    if (chords && chord_through_halves(step, &h1, &h2, tol)) {
        chord_span(step, &line);
        emit(out, step, &line);
        return 1;
    }
    if (!refine(depth + 1, &h1, &m1, recA, recB, tol, chords, out, err)) {
        emit(out, &h2, &m2);
        return 0;
    }
    return refine(depth + 1, &h2, &m2, recA, recB, tol, chords, out, err);
}

int ag_x_chain_span_refine(int depth, AG_SPLINE* bs, AG_SSX_REC* recA, AG_SSX_REC* recB, double tol, AG_X_STEP* step,
                           int* err)
{
    if (depth > MAX_DEPTH || !is_rat_cubic(bs))
        return 0;
    /* The last span's inner control points and weights. */
    chain_mid span;
    /* noden carries the domain's end knot: the last span's first inner
     * node. */
    AG_CNODE* c1 = bs->noden;
    AG_CNODE* c2 = c1->next;
    ag_v_copy(c1->Pw, span.C1, 3);
    ag_v_copy(c2->Pw, span.C2, 3);
    span.w1 = c1->Pw[3];
    span.w2 = c2->Pw[3];
    /* Arcs alone first; short chords only where arcs cannot settle. */
    int r = 0;
    for (int chords = 0; chords < 2 && !r && !(err && *err); ++chords) {
        AG_FIT_NODES b;
        chain_mid last = span;
        nodes_of(bs, &b);
        b.n -= 3;
        r = refine(depth, step, &last, recA, recB, tol, chords, &b, err);
        if (r || chords)
            r = replace_by(bs, &b) && r;
        ag_fit_nodes_free(&b);
    }
    return r && !(err && *err);
}

int ag_x_chain_halves_check(AG_SPLINE* bs, int kind, AG_X_STEP* first, AG_X_STEP* second, AG_SSX_REC* recA,
                            AG_SSX_REC* recB, double tol, int* err)
{
    if (!is_rat_cubic(bs))
        return -1;
    chain_mid m1, m2, span;
    memset(&m1, 0, sizeof m1);
    memset(&m2, 0, sizeof m2);
    if (!sample_halves(recA, recB, first, second, &m1, &m2, tol, err))
        return -1;
    AG_CNODE *c1 = bs->noden, *c2 = c1->next;
    ag_v_copy(c1->Pw, span.C1, 3);
    ag_v_copy(c2->Pw, span.C2, 3);
    if (halves_accept(first, second, kind, bs, tol, &span)) {
        if (kind == 1) {
            ag_v_copy(span.C1, c1->Pw, 3);
            ag_v_copy(span.C2, c2->Pw, 3);
            c1->Pw[3] = c2->Pw[3] = 1.0;
            ag_bs_box_invalidate(bs);
        }
        return 1;
    }
    /* The last span becomes the spans of the two halves. */
    AG_FIT_NODES b;
    nodes_of(bs, &b);
    b.n -= 3;
    emit(&b, first, &m1);
    emit(&b, second, &m2);
    int ok = replace_by(bs, &b);
    ag_fit_nodes_free(&b);
    return ok ? 0 : -1;
}
