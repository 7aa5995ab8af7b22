/* Projection of a 3D curve onto a surface as a (u, v) spline: the ends and
 * the middle are projected first and given consistent seam sides (at poles
 * the undefined coordinate comes from the tangent of a nearby regular
 * sample), then the adaptive fitter fills in between with samples of the
 * curve projected near their neighbours. */
#include <math.h>
#include <string.h>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_srf_project.h"
#include "geometry/ag_topology.h"

/* This is a distance in parameter units, not in space, and is handed to the snapping calls for
   both u and v. */
#define KNOT_SNAP 1e-7

/* User data of the fit, handed to both callbacks. tol2 holds the squared tolerance because
   ag_proj_far compares squared distances and so needs no root. */
typedef struct {
    AG_SRF_PROJ* proj;
    double tol2;
} proj_fit;

static void snap_knots(AG_SURFACE* srf, double* uv)
{
    uv[0] = ag_srf_snap_u(srf, uv[0], KNOT_SNAP);
    uv[1] = ag_srf_snap_v(srf, uv[1], KNOT_SNAP);
}

/* A missing box gives 0, which for a positive tolerance sends ag_crv_end_uv into its short-curve
   branch. */
static double box_diagonal(void* crv)
{
    AG_BOX* box = ag_box(crv);
    return box ? ag_v_dist(box->min, box->max, 3) : 0.0;
}

/* Mode -1 leaves uv as the caller gave it and only classifies it and fills duv; other modes
   project P and may move uv. Code 0 is a regular point and a negative one a failure. Codes 1 and 3
   are poles on the low and high u edge, 4 and 2 poles on the low and high v edge. */
int ag_crv_end_uv(AG_SRF_PROJ* ctx, const double* P, const double* T, double t0, double t1, int at_end, int mode,
                  double* uv, double* duv)
{
    AG_SURFACE* srf = ctx->srf;
    int code = ag_srf_pt_project_ctx(ctx, P, T, mode, uv, duv);
    if (code == 0) {
        if (mode == -1)
            return 0;
        double D = box_diagonal(ctx->crv), tol = ctx->tol;
        int exact = 0;
        /* On a very short curve the tolerance shrinks to a tenth of its box diagonal, so that
           snapping cannot swallow the curve. With tol 0.001 and a diagonal of 0.005, 0.005 < 0.01
           holds and tol becomes 0.0005. */
        if (D < 10.0 * tol)
            tol = D / 10.0, exact = 1;
        double before[2] = {uv[0], uv[1]};
        /* The answer only tells whether uv moved. */
        (void)ag_uv_snap_edges(tol, exact, P, uv, 1, 1, &code, srf);
        snap_knots(srf, uv);
        int moved = uv[0] != before[0] || uv[1] != before[1];
        if (srf->formu > 0 || srf->formv > 0)
            moved = ag_uv_end_side_from_inside(ctx, !at_end, t0, t1, uv);
        /* Only classifying the moved uv: its code is kept, a failure is
         * passed on (duv would not be written). */
        if (moved) {
            int r = ag_srf_pt_project_ctx(ctx, P, T, -1, uv, duv);
            if (r < 0)
                return r;
        }
        /* The code is tested again because ag_uv_snap_edges received its address and can have
           turned a regular point into a pole. */
        if (code == 0)
            return 0;
    } else if (code == -3) {
        /* A -3 is not final yet: if uv turns out to lie on a pole edge, that edge's code takes its
           place and the pole handling below goes on. */
        int edge = ag_uv_pole_edge(ctx, uv, 1);
        code = edge ? edge : -3;
    }
    if (code == -1 || code == -2 || code == -3)
        return code;
    /* A regular sample inside, to take the undefined coordinate from. */
    double dom[2], s[2] = {uv[0], uv[1]}, ds[2] = {0.0, 0.0};
    if (ag_domain(ctx->crv, dom) < 0)
        return code;
    double L = dom[1] - dom[0];
    int sc = -1;
    /* Samples step inward at 0.0001, 0.0002, 0.0004 and so on of the curve's whole domain, not of
       [t0, t1]. The loop goes on only while samples are themselves irregular, so the nearest
       usable one is kept. */
    for (double f = 0.0001; f < 0.5; f *= 2.0) {
        double t = at_end ? t1 - f * L : t0 + f * L, Q[3], D[3];
        if (ag_eval_d1(t, ctx->crv, Q, D) < 0)
            break;
        s[0] = s[1] = 0.0;
        sc = ag_srf_pt_project_ctx(ctx, Q, D, 0, s, ds);
        if (sc <= 0 || sc == 5)
            break;
    }
    /* Without a usable sample the undefined coordinate cannot be improved, so uv and its code go
       back as they are. */
    if (sc != 0 && sc != 5)
        return code;
    double nu = uv[0], nv = uv[1];
    if (code == 1 || code == 3 || code == 2 || code == 4) {
        int along_u = code == 1 || code == 3; /* the pole edge is a u edge */
        int k = along_u ? 0 : 1, o = 1 - k;
        double x = k == 0 ? (code == 1 ? ctx->umin : ctx->umax) : (code == 4 ? ctx->vmin : ctx->vmax);
        /* The sample's tangent hardly approaches the pole edge, so dividing by ds[k] would throw
           the extrapolation far off. The sample's own free coordinate is used unchanged. */
        if (fabs(ds[k]) < 0.0001) {
            if (mode != -1) {
                uv[k] = x;
                uv[o] = s[o];
            }
            return code;
        }
        double lo = o == 0 ? ctx->umin : ctx->vmin, hi = o == 0 ? ctx->umax : ctx->vmax;
        /* Follows the sample's tangent line to the pole edge. For code 4 with vmin 0, sample (2.0,
           0.1) and tangent (0.5, 1.0), y is 2.0 + 0.5 * (0 - 0.1) / 1.0 = 1.95. */
        double y = s[o] + ds[o] * (x - s[k]) / ds[k];
        int closed = o == 0 ? srf->formu : srf->formv;
        /* On a closed direction a value within a thousandth of the range from the seam goes onto
           it: over 0 to 10, 9.995 becomes 10 while 9.98 stays. On an open one this only clamps to
           the range. */
        double margin = closed ? 0.001 * (hi - lo) : 0.0;
        if (y < lo + margin)
            y = lo;
        else if (y > hi - margin)
            y = hi;
        y = o == 0 ? ag_srf_snap_u(srf, y, KNOT_SNAP) : ag_srf_snap_v(srf, y, KNOT_SNAP);
        if (k == 0)
            nu = x, nv = y;
        else
            nv = x, nu = y;
    } else if (code == 5) {
        /* A tangent mainly along v means the curve runs into a v pole, where u is undefined, so u
           comes from the sample and only v may snap. The u pole test below mirrors this and starts
           from the u chosen here. */
        if (srf->polev && duv && fabs(duv[1]) > 0.7) {
            double w[2] = {s[0], nv};
            /* The answer only tells whether uv moved. */
            (void)ag_uv_snap_edges(ctx->tol, 0, P, w, 0, 1, NULL, srf);
            nu = w[0], nv = w[1];
        }
        if (srf->poleu && duv && fabs(duv[0]) > 0.7) {
            double w[2] = {nu, s[1]};
            /* The answer only tells whether uv moved. */
            (void)ag_uv_snap_edges(ctx->tol, 0, P, w, 1, 0, NULL, srf);
            nu = w[0], nv = w[1];
        }
    }
    double w[2] = {nu, nv};
    /* Classifying the chosen position fills duv to match it. In mode -1 the caller's uv stays
       untouched, yet duv still belongs to the improved position. */
    int r = ag_srf_pt_project_ctx(ctx, P, T, -1, w, duv);
    if (mode != -1)
        uv[0] = w[0], uv[1] = w[1];
    return r;
}

/* Sampling callback of the fitter: projects the curve point at t[0] and returns 0, or -1 when the
   curve or the projection fails. */
int ag_proj_point(AG_FIT_CTX* fctx, int depth, int max_depth, void* user, int n, const int* dims, const double* tA,
                  const double* uvA, const double* duvA, const double* tB, const double* uvB, const double* duvB,
                  const double* t, double* uv, double* duv)
{
    (void)fctx, (void)max_depth, (void)n, (void)dims, (void)tA, (void)duvA, (void)tB, (void)duvB;
    proj_fit* f = user;
    AG_SRF_PROJ* ctx = f->proj;
    double P[3], T[3], mid[2] = {0.5 * (uvA[0] + uvB[0]), 0.5 * (uvA[1] + uvB[1])};
    if (ag_eval_d1(t[0], ctx->crv, P, T) < 0)
        return -1;
    /* From the second level on, the neighbours' midpoint serves as the starting guess. Surfaces
       with poles skip this, and a failed local projection falls through to the one without a
       guess. */
    if (depth >= 2 && !ctx->srf->poleu && !ctx->srf->polev) {
        uv[0] = mid[0], uv[1] = mid[1];
        if (ag_srf_pt_project_ctx(ctx, P, T, 40, uv, duv) >= 0)
            return 0;
    }
    uv[0] = uv[1] = 0.0;
    if (ag_srf_pt_project_ctx(ctx, P, T, 0, uv, duv) < 0)
        return -1;
    double partner[2];
    int fu = 0, fv = 0;
    /* On a seam both sides are the same point in space, so the side nearer the neighbours'
       midpoint is taken, or the spline would jump across the domain. With mid 0.93, uv 0 and
       partner 1, 0.07 < 0.93 picks 1. */
    if (ag_uv_seam_partner(ctx, uv, partner, &fu, &fv))
        for (int k = 0; k < 2; ++k)
            if ((k == 0 ? fu : fv) && fabs(partner[k] - mid[k]) < fabs(uv[k] - mid[k]))
                uv[k] = partner[k];
    return 0;
}

/* Compares two parameter points by their distance on the surface, so the tolerance keeps its
   meaning however the surface is parametrised. A failed evaluation counts as too far. */
int ag_proj_far(AG_FIT_CTX* fctx, int depth, int max_depth, void* user, int n, const int* dims, const double* uv1,
                const double* uv2)
{
    (void)fctx, (void)depth, (void)max_depth, (void)n, (void)dims;
    proj_fit* f = user;
    double P[3], Q[3];
    if (ag_eval_srf_pt(uv1[0], uv1[1], f->proj->srf, P) < 0 || ag_eval_srf_pt(uv2[0], uv2[1], f->proj->srf, Q) < 0)
        return 1;
    return ag_v_dist2(P, Q, 3) > f->tol2;
}

/* The u seam takes precedence; the v code counts only when the u code is 0. */
static int middle_code(const AG_SRF_PROJ* ctx, const double* uv, const double* duv)
{
    int cu, cv;
    ag_uv_seam_dir(ctx, uv, duv, &cu, &cv);
    return cu ? cu : cv;
}

/* One end: given, or computed (and classified) from the curve. */
static int project_end(AG_SRF_PROJ* ctx, double t0, double t1, int at_end, const double* given_uv,
                       const double* given_duv, double* uv, double* duv, int* cu, int* cv)
{
    *cu = *cv = 0;
    /* A fully given end is taken on trust: nothing is projected and both seam codes stay 0. */
    if (given_uv && given_duv) {
        uv[0] = given_uv[0], uv[1] = given_uv[1];
        duv[0] = given_duv[0], duv[1] = given_duv[1];
        return 0;
    }
    double P[3], T[3], K[3];
    if (ag_eval_frenet(at_end ? t1 : t0, ctx->crv, at_end ? -1 : 1, P, T, K) < 0)
        return -1;
    if (given_uv)
        uv[0] = given_uv[0], uv[1] = given_uv[1];
    int code = ag_crv_end_uv(ctx, P, T, t0, t1, at_end, given_uv ? -1 : 0, uv, duv);
    if (code < 0)
        return -1;
    /* The caller's tangent must replace the computed one before ag_uv_seam_dir, since the seam
       codes are derived from it. */
    if (given_duv)
        duv[0] = given_duv[0], duv[1] = given_duv[1];
    ag_uv_seam_dir(ctx, uv, duv, cu, cv);
    return 0;
}

/* Works in a fixed order: both ends, then the middle, then the seam sides, and only then the fit.
   Failures before the fit return -1 with *out null. */
int ag_crv_project_run(AG_CRV_PROJECT* run)
{
    if (!run || !run->out)
        return -1;
    *run->out = NULL;
    AG_SRF_PROJ* ctx = run->ctx;
    double dom[2];
    if (!ctx || !ctx->srf || ctx->srf->dim != 3 || !ctx->crv || ag_dim(ctx->crv) != 3 || ag_domain(ctx->crv, dom) < 0)
        return -1;
    double t0 = fmax(run->t0, dom[0]), t1 = fmin(run->t1, dom[1]), tm = 0.5 * (t0 + t1);
    AG_UV_ENDS e;
    memset(&e, 0, sizeof e);
    e.ctx = ctx;
    e.t0 = t0, e.tm = tm, e.t1 = t1;
    e.given0 = run->uv0 != NULL;
    e.given1 = run->uv1 != NULL;
    int c0[2], c1[2];
    if (project_end(ctx, t0, t1, 0, run->uv0, run->duv0, e.uv0, e.duv0, &c0[0], &c0[1]) < 0 ||
        project_end(ctx, t0, t1, 1, run->uv1, run->duv1, e.uv1, e.duv1, &c1[0], &c1[1]) < 0)
        return -1;
    double P[3], T[3], duvm[2] = {0.0, 0.0};
    if (ag_eval_d1(tm, ctx->crv, P, T) < 0 || ag_srf_pt_project_ctx(ctx, P, T, 0, e.uvm, duvm) < 0)
        return -1;
    if (c0[0] == 3 || c0[1] == 3 || c1[0] == 3 || c1[1] == 3)
        /* The answer only tells whether uv moved. */
        (void)ag_uv_snap_edges(ctx->tol, 0, P, e.uvm, 1, 1, NULL, ctx->srf);
    /* Snapping has to come before middle_code, which classifies the final position of the middle. */
    snap_knots(ctx->srf, e.uvm);
    e.codem = middle_code(ctx, e.uvm, duvm);
    int codes[2];
    ag_seam_codes_combine2(c0, c1, codes, NULL);
    /* A computed end on the wrong side of its seam moves to the partner. */
    for (int end = 0; end < 2; ++end) {
        int given = end ? e.given1 : e.given0;
        /* Given ends are never moved here. A computed start moves on combined code 2, a computed
           end on combined code 1. */
        if (given || codes[end] != (end ? 1 : 2))
            continue;
        double* uv = end ? e.uv1 : e.uv0;
        double* duv = end ? e.duv1 : e.duv0;
        double partner[2];
        if (!ag_uv_seam_partner(ctx, uv, partner, NULL, NULL))
            continue;
        uv[0] = partner[0], uv[1] = partner[1];
        double Q[3], D[3], K[3];
        /* The partner's (u, v) tangent is worked out again; without it the
         * end would keep the other side's. */
        if (ag_eval_frenet(end ? t1 : t0, ctx->crv, end ? -1 : 1, Q, D, K) < 0 ||
            ag_crv_end_uv(ctx, Q, D, t0, t1, end, -1, uv, duv) < 0)
            return -1;
        ag_uv_seam_dir(ctx, uv, duv, end ? &c1[0] : &c0[0], end ? &c1[1] : &c0[1]);
        /* Combining again at once lets the second pass judge the end against the start's new side
           rather than its old one. */
        ag_seam_codes_combine2(c0, c1, codes, NULL);
    }
    e.code0 = codes[0];
    e.code1 = codes[1];
    int q = ag_uv_ends_reconcile(&e);
    if (run->reconcile)
        *run->reconcile = q;
    /* Refusing before the fit leaves *out null, so the caller has nothing to free. */
    if (run->refuse_seam && q == 2)
        return -1;
    proj_fit f = {ctx, ctx->tol * ctx->tol};
    AG_FIT_CTX fctx;
    ag_fit_ctx_init(&fctx);
    fctx.sample_entry = ag_proj_point;
    fctx.check_entry = ag_proj_far;
    AG_FIT_ACC acc;
    memset(&acc, 0, sizeof acc);
    const int dims[1] = {2};
    double lower[2] = {ctx->umin, ctx->vmin}, upper[2] = {ctx->umax, ctx->vmax};
    double ta[1] = {t0}, tb[1] = {tm}, tc[1] = {t1};
    int r = ag_fit_adaptive_ctx(&fctx, &f, 1, dims, lower, upper, ta, e.uv0, e.duv0, tb, e.uvm, duvm, tc, e.uv1, e.duv1,
                                run->depth, 0, run->out, &acc);
    AG_SPLINE* bs = *run->out;
    /* The clean-up depends on a spline being there, not on r, which is returned unchanged. */
    if (bs) {
        /* A simplification only: a refusal (reported) leaves it whole. */
        (void)ag_bs_remove_knots(bs, 2e-10);
        if (bs->degree > 1 && ag_bs_is_straight(bs, 2e-10) == 1) {
            /* The line is built from the fitted spline's end knots and end control points, so it
               must exist before that spline is freed. If it cannot be made, the fitted one stays. */
            AG_SPLINE* line = ag_bs_line_params(*bs->node0->t, *bs->noden->t, bs->node0->Pw, ag_bs_last_cv(bs), 2);
            if (line) {
                ag_bs_free((void**)run->out);
                *run->out = bs = line;
            }
        }
        /* A fitted spline has a span, the one case the reversal refuses. */
        if (q == 1)
            (void)ag_bs_reverse_keep_domain(bs);
    }
    return r;
}

/* Accepts a surface, a face or a shell with exactly one face. Null uv or duv pointers ask for that
   end's values to be computed. The context lives on the stack and is valid only during the call. */
int ag_crv_project_to_srf(void* obj, void* crv, double t0, const double* uv0, const double* duv0, double t1,
                          const double* uv1, const double* duv1, double tol, int depth, AG_SPLINE** out)
{
    if (out)
        *out = NULL;
    if (!obj || !crv)
        return -1;
    AG_SURFACE* srf = NULL;
    int type = ag_type(obj);
    if (type == AG_SURFACE_ID)
        srf = obj;
    else if (type == AG_FACE_ID)
        srf = ((AG_FACE*)obj)->srf;
    else if (type == AG_SHELL_ID && ag_count(obj) == 1 && ((AG_SHELL*)obj)->face0)
        srf = ((AG_SHELL*)obj)->face0->srf;
    if (!srf)
        return -1;
    AG_SRF_PROJ ctx;
    if (ag_srf_proj_init(&ctx, srf) < 0)
        return -1;
    ctx.crv = crv;
    ctx.tol = tol;
    /* The seam is not refused here and the reconcile result is not reported. */
    AG_CRV_PROJECT run = {&ctx, t0, uv0, duv0, t1, uv1, duv1, depth, 0, NULL, out};
    return ag_crv_project_run(&run);
}

int ag_crv_project_srf(void* obj, void* crv, double t0, const double* uv0, const double* duv0, double t1,
                       const double* uv1, const double* duv1, double tol, int depth, AG_SPLINE** out)
{
    return ag_crv_project_to_srf(obj, crv, t0, uv0, duv0, t1, uv1, duv1, tol, depth, out);
}
