/* The (u, v) curve of a 3D curve lying on a surface: cubic Hermite pieces
 * through the curve's feet on the surface with the matching (u, v)
 * derivatives, halved until the surface image of each piece follows the
 * 3D curve within the tolerance at the same parameters. Periodic
 * directions are unwrapped along the curve so that it never jumps. */
#include <math.h>
#include <string.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xff.h"

#define MAX_DEPTH 14
#define NEWTON_STEPS 20
#define SINGULAR 1e-20
/* A partial this much shorter than the other (squared) is one of a pole,
 * where rounding leaves it a little off zero. */
#define COLLAPSED 1e-24
/* How closely a foot must lie on the curve, as a share of the tolerance. */
#define FOOT_TOL 0.01
#define STEPS_PER_SPAN 2
#define MIN_STEPS 8

typedef struct {
    AG_SURFACE* srf;
    AG_CURVE* crv;
    double tol;
    double lo[2], hi[2], period[2];
    AG_SPLINE* out;
} pcurve_fit;

/* One foot: curve parameter, 3D point, (u, v) and d(u, v)/dt on the
 * left and the right of t (they differ at a knot where the curve's
 * parameter speed jumps). */
typedef struct {
    double t, P[3], uv[2], duvL[2], duvR[2];
} foot;

/* A foot on a seam taken on the side nearer guess; (u, v) kept in the
 * domain. Inside the domain a foot stays where it is: along a closed
 * direction only the two seam sides are the same points. */
static void unwrap(const pcurve_fit* f, const double* guess, double* uv)
{
    for (int i = 0; i < 2; ++i)
        uv[i] = fmin(f->hi[i], fmax(f->lo[i], uv[i]));
    ag_srf_uv_seam_side(f->srf, guess, uv);
}

/* d(u, v)/dt from the surface partials and the curve's derivative D.
 * Where the partials are parallel (a pole, where one of them vanishes)
 * the curve moves along the longer one alone: a curve leaving a pole
 * along a meridian keeps the other parameter, and without this rate the
 * Hermite pieces beside the pole would never come within the tolerance. */
static void uv_rate(const double* Su, const double* Sv, const double* D, double* duv)
{
    const double a = ag_v_dot(Su, Su, 3), b = ag_v_dot(Su, Sv, 3), c = ag_v_dot(Sv, Sv, 3);
    const double det = a * c - b * b, x = ag_v_dot(Su, D, 3), y = ag_v_dot(Sv, D, 3);
    if (fabs(det) <= SINGULAR * (a * c + 1e-300) || a <= COLLAPSED * c || c <= COLLAPSED * a) {
        ag_v_zero(duv, 2);
        if (a > c && a > 0.0)
            duv[0] = x / a;
        else if (c > 0.0)
            duv[1] = y / c;
        return;
    }
    duv[0] = (c * x - b * y) / det;
    duv[1] = (a * y - b * x) / det;
}

/* The (u, v) of P on the surface from a local solve started at uv; a
 * local solve may settle on another foot (the far side of a sphere), stop
 * short of this one or fail beside a pole: then the global search. 0 when
 * neither finds it. */
static int foot_uv(AG_SURFACE* srf, const double* P, double tol, double* uv)
{
    double S[3];
    if (ag_srf_closest_param_guess(srf, P, NEWTON_STEPS, uv) >= 0 && ag_eval_srf_pt(uv[0], uv[1], srf, S) == 0 &&
        ag_v_dist(S, P, 3) <= FOOT_TOL * tol)
        return 1;
    int status = 0;
    return ag_srf_closest_param(srf, P, uv, &status) && status == 0;
}

static int foot_at(const pcurve_fit* f, double t, const double* guess, const double* fixed_uv, foot* out)
{
    double DL[3], DR[3], S[3], Su[3], Sv[3];
    double* left[2] = {out->P, DL};
    double* right[2] = {out->P, DR};
    out->t = t;
    if (ag_crv_eval(t, f->crv, -1, 1, left) < 0 || ag_crv_eval(t, f->crv, 1, 1, right) < 0)
        return 0;
    if (fixed_uv) {
        ag_v_copy(fixed_uv, out->uv, 2);
    } else {
        ag_v_copy(guess, out->uv, 2);
        if (!foot_uv(f->srf, out->P, f->tol, out->uv))
            return 0;
        unwrap(f, guess, out->uv);
    }
    if (ag_eval_srf_d1(out->uv[0], out->uv[1], f->srf, S, Su, Sv) != 0)
        return 0;
    uv_rate(Su, Sv, DL, out->duvL);
    uv_rate(Su, Sv, DR, out->duvR);
    return 1;
}

static void hermite(const foot* A, const foot* B, double cv[4][2])
{
    const double h = (B->t - A->t) / 3;
    for (int i = 0; i < 2; ++i) {
        cv[0][i] = A->uv[i];
        cv[1][i] = A->uv[i] + h * A->duvR[i];
        cv[2][i] = B->uv[i] - h * B->duvL[i];
        cv[3][i] = B->uv[i];
    }
}

static void bez_pt(double cv[4][2], double s, double* uv)
{
    const double r = 1 - s, b[4] = {r * r * r, 3 * s * r * r, 3 * s * s * r, s * s * s};
    for (int i = 0; i < 2; ++i)
        uv[i] = b[0] * cv[0][i] + b[1] * cv[1][i] + b[2] * cv[2][i] + b[3] * cv[3][i];
}

/* The piece's image follows the curve at its quarter parameters. */
static int piece_fits(const pcurve_fit* f, const foot* A, const foot* B, double cv[4][2])
{
    for (int k = 1; k < 4; ++k) {
        double uv[2], S[3], P[3];
        bez_pt(cv, k / 4.0, uv);
        if (ag_eval_srf_pt(uv[0], uv[1], f->srf, S) != 0 || ag_eval_pt(A->t + (B->t - A->t) * k / 4.0, f->crv, P) < 0)
            return 0;
        if (ag_v_dist(S, P, 3) > f->tol)
            return 0;
    }
    return 1;
}

static int append_piece(pcurve_fit* f, const foot* A, const foot* B, double cv[4][2])
{
    AG_SPLINE* bs = ag_bs_new(3, 0, AG_NOTHING_SPECIAL, 2);
    if (!bs)
        return 0;
    *bs->node0->t = A->t;
    *bs->noden->t = B->t;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i < 4; ++i, q = q->next)
        ag_v_copy(cv[i], q->Pw, 2);
    if (!f->out)
        f->out = bs;
    else
        (void)ag_bs_join(f->out, &bs); /* polynomial cubics: no weights to read, no failure */
    return 1;
}

static int fit_between(pcurve_fit* f, const foot* A, const foot* B, int depth)
{
    double cv[4][2];
    hermite(A, B, cv);
    if (piece_fits(f, A, B, cv))
        return append_piece(f, A, B, cv);
    if (depth >= MAX_DEPTH)
        return 0;
    foot M;
    double guess[2];
    bez_pt(cv, 0.5, guess);
    if (!foot_at(f, (A->t + B->t) / 2, guess, NULL, &M))
        return 0;
    return fit_between(f, A, &M, depth + 1) && fit_between(f, &M, B, depth + 1);
}

/* The parameters of the first feet: the curve's distinct knots with
 * STEPS_PER_SPAN steps in each span (at least MIN_STEPS in all), ascending;
 * an array of count + 1 doubles from the allocator. */
static double* knot_steps(AG_CURVE* crv, const double* dom, int* count, int* size)
{
    int spans = 0;
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next)
        spans += bs->spans;
    const int per = spans * STEPS_PER_SPAN >= MIN_STEPS ? STEPS_PER_SPAN : (MIN_STEPS + spans - 1) / spans;
    const int cap = spans * per + 1;
    *size = cap + 1;
    double* ts = ag_alloc(sizeof(double) * (size_t)*size);
    if (!ts)
        return NULL;
    int n = 0;
    bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next)
        for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next) {
            const double a = *q->t, b = *q->next->t;
            for (int k = 0; b > a && k < per && n < cap; ++k)
                ts[n++] = a + (b - a) * k / per;
        }
    ts[n++] = dom[1];
    *count = n;
    return ts;
}

AG_CURVE* ag_srf_pcurve_fit(double tol, AG_SURFACE* srf, AG_CURVE* crv, const double* uv0, const double* uv1)
{
    double dom[2], u[2], v[2];
    if (!srf || !crv || ag_crv_get_domain(crv, dom) != 0 || !(dom[1] > dom[0]) || ag_srf_domain(srf, u, v) != 0)
        return NULL;
    pcurve_fit f = {srf, crv, tol, {u[0], v[0]}, {u[1], v[1]}, {0, 0}, NULL};
    f.period[0] = srf->formu ? u[1] - u[0] : 0.0;
    f.period[1] = srf->formv ? v[1] - v[0] : 0.0;
    double guess[2] = {(u[0] + u[1]) / 2, (v[0] + v[1]) / 2};
    double mid[2] = {guess[0], guess[1]};
    if (!uv0) {
        double P[3];
        if (ag_eval_pt((dom[0] + dom[1]) / 2, crv, P) < 0 || !foot_uv(srf, P, tol, mid))
            return NULL;
        if (ag_eval_pt(dom[0], crv, P) < 0 || !foot_uv(srf, P, tol, guess))
            return NULL;
    }
    /* Feet at the curve's knots and a few steps between, each unwrapped
     * from the one before, so that a curve running round a closed surface
     * keeps its way. */
    int n = 0, size = 0;
    double* ts = knot_steps(crv, dom, &n, &size);
    if (!ts)
        return NULL;
    foot prev, next;
    int ok = 1;
    for (int i = 0; ok && i < n; ++i) {
        const double* fixed = i == 0 ? uv0 : i == n - 1 ? uv1 : NULL;
        ok = foot_at(&f, ts[i], i ? prev.uv : guess, fixed, &next);
        /* A start on a seam is taken on the side towards the curve's middle. */
        if (ok && i == 0 && !uv0)
            unwrap(&f, mid, next.uv);
        ok = ok && (i == 0 || fit_between(&f, &prev, &next, 1));
        prev = next;
    }
    ag_dealloc((void**)&ts, sizeof(double) * (size_t)size);
    if (!ok) {
        ag_bs_release(&f.out);
        return NULL;
    }
    AG_CURVE* pc = ag_crv_from_bs(f.out);
    if (!pc)
        ag_bs_release(&f.out);
    return pc;
}
