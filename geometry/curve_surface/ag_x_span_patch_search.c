/* The interior points of a span/patch pair: both segment trees descended
 * together, the bounds of each pair of pieces deciding whether they are
 * apart, cross steeply enough for one Newton solve, run nearly tangent
 * (a touching-point solve) or must be split further, the curvier or
 * thicker piece first. */
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

/* Finds where one curve span meets one surface patch and leaves the points on the work ring. The
   search compares the bounds of the two tree roots, asks whether points already on the ring show
   the span lying on the patch, and otherwise recurses over pairs of pieces. ag_span_patch_decide
   picks the action for a pair from capsule and slab alone, and the solves take their starts from
   those same bounds. All pairs share the work record with its tolerance, call counter and ring.
   Errors travel through *err, which must be 0 on entry. */
#define MAX_DEPTH 16
#define HOOK_EVERY 500
#define STOPPED 5836
/* Beside a near tangency a Newton step only halves the way to a crossing
 * until it is within about the crossing angle of it: from the middle of a
 * piece that runs nearly tangent without touching, a grazing crossing
 * takes more steps than a steep one. */
#define GRAZING_STEPS 20

double ag_slab_gap(const AG_CAPSULE* span, const AG_SLAB* patch)
{
    double d = ag_seg_rect_dist(span->P, span->dir, span->len, patch) - span->radius - patch->half;
    return d > 0.0 ? d : 0.0;
}

/* The largest squared sine between the slab's plane and an edge of the
 * piece's net, read back from the slab's flatness; 3 when the net folds. */
static double slab_bend(const AG_SLAB* s)
{
    if (s->flat >= 1.0)
        return 3.0;
    double I = ag_v_dot(s->du, s->dv, 3), f = s->flat, k = 1.0 - I * I;
    double den = f * k + 2.0 * (I + 1.0) * (1.0 - f);
    return den > 0.0 ? f * k / den : 0.0;
}

/* Returns 0 for no meeting, 1 for undecided, 2 for a steep crossing and 3 for a near tangency. */
int ag_span_patch_decide(const AG_SLAB* patch, const AG_CAPSULE* span, double tol)
{
    if (ag_slab_gap(span, patch) > tol)
        return 0;
    if (span->len < 1e-6 || patch->lu < 1e-6 || patch->lv < 1e-6)
        return 0;
    double b = span->flat, c = slab_bend(patch);
    if (b > 0.2 || c > 0.2)
        return 1;
    double nd = ag_v_dot(patch->nrm, span->dir, 3);
    /* The steeper the span stands to the patch, the more bend is allowed: with b and c both 0.05
       the limit is 0.2, so |nd| must exceed about 0.447. A flat pair reaches 3 only after failing
       here. */
    if (2.0 * (b + c) < nd * nd)
        return 2;
    if (b < 0.01 && c < 0.01)
        return 3;
    return 1;
}

void ag_seg_patch_params(const AG_CCI_INTERVAL* seg, const AG_SRF_SEG* patch, double f, double* t, double* u, double* v)
{
    const AG_CAPSULE* c = seg->capsule;
    const AG_SLAB* s = patch->bound;
    double Q[3], r[3];
    ag_v_add_scaled(c->P, f * c->len, c->dir, Q, 3);
    ag_v_sub(Q, s->org, r, 3);
    double cu = ag_v_dot(s->du, s->dv, 3), e = 1.0 - cu * cu, h = 0.0, g = 0.0;
    if (e != 0.0) {
        /* du and dv need not be perpendicular, so a 2 by 2 system is solved. With cu = 0.5 and r =
           2 du + 1 dv, ru is 2.5 and rv is 2, which gives (2.5 - 1) / 0.75 = 2 along du and (2 -
           1.25) / 0.75 = 1 along dv. */
        double ru = ag_v_dot(r, s->du, 3), rv = ag_v_dot(r, s->dv, 3);
        h = s->lu != 0.0 ? (ru - rv * cu) / (e * s->lu) : 0.0;
        g = s->lv != 0.0 ? (rv - ru * cu) / (e * s->lv) : 0.0;
    }
    /* A foot outside the rectangle is moved onto it, and f is taken again from the axis point
       nearest to it, so that t still goes with u and v. An axis of no length gives the middle. */
    if (h < 0.0 || h > 1.0 || g < 0.0 || g > 1.0) {
        h = ag_clamp(h, 0.0, 1.0);
        g = ag_clamp(g, 0.0, 1.0);
        double R[3], w[3];
        ag_v_add_scaled(s->org, s->lu * h, s->du, R, 3);
        ag_v_inc_scaled(s->lv * g, s->dv, R, 3);
        ag_v_sub(R, c->P, w, 3);
        f = c->len > 0.0 ? ag_clamp(ag_v_dot(w, c->dir, 3), 0.0, c->len) / c->len : 0.5;
    }
    *t = (1.0 - f) * seg->t0 + f * seg->t1;
    *u = (1.0 - h) * patch->umin + h * patch->umax;
    *v = (1.0 - g) * patch->vmin + g * patch->vmax;
}

static void boxes(const AG_CCI_INTERVAL* s, const AG_SRF_SEG* p, double e, double* tb, double* ub, double* vb)
{
    tb[0] = s->t0 - e, tb[1] = s->t1 + e;
    ub[0] = p->umin - e, ub[1] = p->umax + e;
    vb[0] = p->vmin - e, vb[1] = p->vmax + e;
}

static int inside(double t, double u, double v, const double* tb, const double* ub, const double* vb)
{
    return t >= tb[0] && t <= tb[1] && u >= ub[0] && u <= ub[1] && v >= vb[0] && v <= vb[1];
}

/* 0, or 1 when the point found cannot be kept. */
static int add_point(AG_XCS_WORK* work, double t, double u, double v)
{
    AG_CSXD* p = ag_xcs_work_point_new(work, t, u, v);
    if (!p)
        return 1;
    /* A zero from the insert means that an equal point on the ring took over the flags, so the new
       one is still to be freed here. That counts as success. */
    if (!ag_xcs_work_insert(p, work))
        ag_dealloc((void**)&p, sizeof *p);
    return 0;
}

int ag_x_span_patch_transversal(AG_XCS_WORK* work, AG_CCI_INTERVAL* sseg, AG_SRF_SEG* pseg)
{
    AG_SPLINE* span = ag_bs_forms_nonhom(work->span);
    AG_SURFACE* patch = ag_srf_forms_nonhom(work->patch);
    double tb[2], ub[2], vb[2], t, u, v, S[3];
    boxes(sseg, pseg, 1e-9, tb, ub, vb);
    ag_seg_patch_params(sseg, pseg, 0.5, &t, &u, &v);
    int r = ag_crv_srf_newton(span, patch, work->tol, 10, tb, ub, vb, &t, &u, &v, S);
    if (r != 1) {
        t = 0.5 * (sseg->t0 + sseg->t1), u = 0.5 * (pseg->umin + pseg->umax), v = 0.5 * (pseg->vmin + pseg->vmax);
        r = ag_crv_srf_newton(span, patch, work->tol, 10, tb, ub, vb, &t, &u, &v, S);
    }
    return r == 1 && inside(t, u, v, tb, ub, vb) ? add_point(work, t, u, v) : 0;
}

int ag_x_span_patch_tangential(AG_SRF_SEG* pseg, AG_XCS_WORK* work, AG_CCI_INTERVAL* sseg)
{
    AG_SPLINE* span = ag_bs_forms_nonhom(work->span);
    AG_SURFACE* patch = ag_srf_forms_nonhom(work->patch);
    static const double fractions[3] = {0.5, 0.0, 1.0};
    double tb[2], ub[2], vb[2], ta[2], ua[2], va[2], S[3];
    /* The solves may wander 2e-6 outside the pieces, but a result is kept only within 1e-9 of
       them. */
    boxes(sseg, pseg, 2e-6, tb, ub, vb);
    boxes(sseg, pseg, 1e-9, ta, ua, va);
    for (int k = 0; k < 3; ++k) {
        double t, u, v;
        ag_seg_patch_params(sseg, pseg, fractions[k], &t, &u, &v);
        double t0 = t, u0 = u, v0 = v;
        int r = k == 0 ? ag_x_bs_srf_touch(span, patch, work->tol, 10, tb, ub, vb, &t, &u, &v, S) : 0;
        if (r != 1) {
            const int steps = k == 0 ? GRAZING_STEPS : 10;
            /* The touching solve may have moved t, u and v, so Newton starts again from the saved
               values. */
            t = t0, u = u0, v = v0;
            r = ag_crv_srf_newton(span, patch, work->tol, steps, tb, ub, vb, &t, &u, &v, S);
            if (r != 1) {
                t = 0.5 * (sseg->t0 + sseg->t1), u = 0.5 * (pseg->umin + pseg->umax);
                v = 0.5 * (pseg->vmin + pseg->vmax);
                r = ag_crv_srf_newton(span, patch, work->tol, steps, tb, ub, vb, &t, &u, &v, S);
            }
        }
        if (r == 1 && inside(t, u, v, ta, ua, va) && add_point(work, t, u, v))
            return 1;
    }
    return 0;
}

int ag_x_span_patch_subdiv(AG_XCS_WORK* work, AG_CCI_INTERVAL* sseg, AG_SRF_SEG* pseg, int depth, int* err)
{
    if (++work->calls % HOOK_EVERY == 0 && ag_call_user_hook()) {
        *err = STOPPED;
        return 0;
    }
    if (depth > MAX_DEPTH)
        return 1;
    int r = ag_span_patch_decide(pseg->bound, sseg->capsule, work->tol);
    int last = depth == MAX_DEPTH;
    /* At the last depth an undecided pair gets both solves, the steep one first, as nothing
       smaller will be tried. */
    if (((r == 2 || (r == 1 && last)) && ag_x_span_patch_transversal(work, sseg, pseg)) ||
        ((r == 3 || (r == 1 && last)) && ag_x_span_patch_tangential(pseg, work, sseg))) {
        *err = 1;
        return 0;
    }
    if (!(r == 1 && !last))
        return last;
    double b = sseg->capsule->flat, c = slab_bend(pseg->bound);
    double rad = sseg->capsule->radius, thick = pseg->bound->half;
    /* One side is split alone only when it is ahead in votes, each needing a factor of more than
       8. With b = 0.4, c = 0.01 and equal thicknesses the span gets 1 vote and the patch 0, so
       only the span is halved; a tie splits both and gives 8 pairs. */
    int span_votes = (8.0 * c < b) + (8.0 * thick < rad), patch_votes = (8.0 * b < c) + (8.0 * rad < thick);
    int split_span = span_votes >= patch_votes, split_patch = patch_votes >= span_votes;
    AG_CCI_INTERVAL* halves[2] = {sseg, NULL};
    AG_SRF_SEG* quads[4] = {pseg, NULL, NULL, NULL};
    int ns = 1, np = 1;
    if (split_span) {
        int status = 0;
        ag_cci_interval_split(sseg, ag_bs_forms_hom(work->span), &status);
        if (status || !sseg->left || !sseg->right) {
            *err = 1;
            return 0;
        }
        halves[0] = sseg->left, halves[1] = sseg->right, ns = 2;
    }
    if (split_patch) {
        ag_srf_seg_split(pseg, ag_srf_forms_nonhom(work->patch));
        if (!pseg->child[0]) {
            *err = 1;
            return 0;
        }
        for (int k = 0; k < 4; ++k)
            quads[k] = pseg->child[k];
        np = 4;
    }
    for (int i = 0; i < ns; ++i)
        for (int j = 0; j < np; ++j) {
            /* A nonzero result, which comes from the depth limit, ends the whole descent; points
               already found stay on the ring. */
            int res = ag_x_span_patch_subdiv(work, halves[i], quads[j], depth + 1, err);
            if (*err)
                return 0;
            if (res)
                return res;
        }
    return 0;
}

/* Samples the curve at one and two thirds between each ring point and the next; a single sample
   off the patch settles the answer as 0. The last point is paired with the first, so points at t =
   0 and 1 test 1/3 and 2/3, then the same two again. */
int ag_xcs_work_span_on_patch(AG_XCS_WORK* work, int* err)
{
    AG_CSXD* ring = work->points;
    if (!ring || ring->next == ring)
        return 0;
    AG_SPLINE* span = ag_bs_forms_nonhom(work->span);
    AG_SURFACE* patch = ag_srf_forms_nonhom(work->patch);
    AG_XCS_EACH(A, ring)
    {
        AG_CSXD* B = A->next;
        for (int k = 1; k <= 2; ++k) {
            double t = (1.0 - k / 3.0) * A->t + (k / 3.0) * B->t, C[3], S[3], uv[2];
            int status = 0;
            if (ag_bs_eval_pt(t, span, C) < 0) {
                *err = 1;
                return 0;
            }
            if (!ag_srf_closest_param(patch, C, uv, &status) || status) {
                if (status)
                    *err = 1;
                return 0;
            }
            double u = uv[0], v = uv[1];
            if (ag_srf_foot_opt(patch, C, &u, &v, S) != 0 && ag_srf_eval_pt(uv[0], uv[1], patch, S) < 0) {
                *err = 1;
                return 0;
            }
            if (ag_v_dist_l1(C, S, 3) > 2.0 * work->tol)
                return 0;
        }
    }
    return 1;
}

/* Segment-tree roots go back unless their forms cache holds them. */
int ag_x_span_patch_search(int* err, AG_XCS_WORK* work)
{
    int e = 0;
    AG_CCI_INTERVAL* sroot = ag_bs_forms_segments(work->span, &e);
    AG_SRF_SEG* proot = sroot && !e ? ag_srf_forms_segments(work->patch, &e) : NULL;
    int res = 0;
    if (!sroot || !proot || e) {
        *err = 1;
    } else if (ag_slab_gap(sroot->capsule, proot->bound) <= work->tol) {
        /* This reads points put on the ring before the search; with fewer than two the answer is 0
           and the subdivision runs. */
        int on = ag_xcs_work_span_on_patch(work, err);
        if (!*err) {
            if (on) {
                /* A touching point found but not kept would leave the ring short. */
                if (ag_x_span_patch_tangential(proot, work, sroot))
                    *err = 1;
            } else
                res = ag_x_span_patch_subdiv(work, sroot, proot, 0, err);
        }
    }
    if (sroot && work->span->segments != sroot)
        ag_cci_interval_free(&sroot);
    if (proot && work->patch->segs != proot)
        ag_srf_seg_free(&proot);
    return res;
}
