/* The curve/surface point rings: the header's merge-insert that keeps
 * one point per intersection in t order and reconciles the side codes of
 * coincident points, the work ring of one span/patch pair, points made
 * on a patch, and the line/hull test. */
#include "geometry/ag_vec3.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

void ag_csxd_link_before(AG_CSXD* pt, AG_CSXD* at)
{
    pt->next = at;
    pt->prev = at->prev;
    at->prev->next = pt;
    at->prev = pt;
}

void ag_csxd_unlink(AG_CSXD* pt)
{
    pt->prev->next = pt->next;
    pt->next->prev = pt->prev;
    pt->next = pt->prev = pt;
}

void ag_crv_param_range(const AG_CURVE* crv, double* t0, double* t1)
{
    *t0 = *t1 = 0.0;
    if (!crv || !crv->bs0)
        return;
    *t0 = *crv->bs0->node0->t;
    *t1 = *crv->bs0->prev->noden->t;
}

AG_SNODE* ag_snode_step(AG_SNODE* nd, int along_u, int forward)
{
    return along_u ? (forward ? nd->unext : nd->uprev) : (forward ? nd->vnext : nd->vprev);
}

const double* ag_snode_knot(const AG_SNODE* nd, int along_u) { return along_u ? nd->u : nd->v; }

AG_SNODE* ag_snode_span_next(AG_SNODE* nd, int along_u)
{
    nd = ag_snode_step(nd, along_u, 1);
    for (AG_SNODE* n = nd ? ag_snode_step(nd, along_u, 1) : NULL;
         n && ag_snode_knot(n, along_u) == ag_snode_knot(nd, along_u); n = ag_snode_step(n, along_u, 1))
        nd = n;
    return nd;
}

AG_SNODE* ag_snode_span_prev(AG_SNODE* nd, int along_u)
{
    const double* k = ag_snode_knot(nd, along_u);
    while (nd && ag_snode_knot(nd, along_u) == k)
        nd = ag_snode_step(nd, along_u, 0);
    return nd;
}

void ag_csxd_or_flags(AG_CSXD* to, const AG_CSXD* from)
{
    to->at_u_knot |= from->at_u_knot;
    to->at_v_knot |= from->at_v_knot;
    to->md_C_to_su |= from->md_C_to_su;
    to->md_C_to_sv |= from->md_C_to_sv;
    to->md_S_to_C |= from->md_S_to_C;
    to->parallel |= from->parallel;
}

int ag_bs_is_plain_segment(const AG_SPLINE* bs)
{
    return bs && bs->degree == 1 && bs->spans == 1 && bs->rat == 0 && !ag_bs_has_evaluator(bs);
}

void ag_cv_coords(const AG_SPLINE* bs, const double* Pw, double* out)
{
    double w = bs->rat == -1 ? Pw[bs->dim] : 1.0;
    for (int k = 0; k < bs->dim && k < 3; ++k)
        out[k] = w != 0.0 && w != 1.0 ? Pw[k] / w : Pw[k];
}

int ag_xcs_eval_crv_d1(double t, void* crv, double* C, double* D)
{
    double Cs[3], Ds[3];
    return ag_eval_d1(t, crv, C ? C : Cs, D ? D : Ds);
}

/* ---- Line against a control hull ------------------------------------------ */

int ag_line_hull_init(AG_LINE_HULL* hull, const double* P0, const double* P1, double tol)
{
    double d[3], u[3];
    ag_v_sub(P1, P0, d, 3);
    if (fabs(d[0]) < 1e-6 && fabs(d[1]) < 1e-6 && fabs(d[2]) < 1e-6)
        return 1;
    if (!ag_v_ortho_frame(d, u, hull->e1, hull->e2))
        return 1;
    ag_v_copy(P0, hull->P0, 3);
    hull->grow = tol > 1e-6 ? tol : 1e-6;
    hull->n = 0;
    return 0;
}

int ag_line_hull_add(AG_LINE_HULL* hull, const double* Q, int hom)
{
    double q[3];
    ag_v_copy(Q, q, 3);
    if (hom && Q[3] != 0.0)
        ag_v_scale(1.0 / Q[3], q, q, 3);
    ag_v_sub(q, hull->P0, q, 3);
    double x = ag_v_dot(hull->e1, q, 3), y = ag_v_dot(hull->e2, q, 3);
    if (hull->n++ == 0) {
        hull->lo[0] = hull->hi[0] = x;
        hull->lo[1] = hull->hi[1] = y;
    } else {
        hull->lo[0] = fmin(hull->lo[0], x), hull->hi[0] = fmax(hull->hi[0], x);
        hull->lo[1] = fmin(hull->lo[1], y), hull->hi[1] = fmax(hull->hi[1], y);
    }
    double g = hull->grow;
    return hull->lo[0] - g <= 0.0 && hull->hi[0] + g >= 0.0 && hull->lo[1] - g <= 0.0 && hull->hi[1] + g >= 0.0;
}

int ag_line_bez_hull_test(double tol, AG_SPLINE* line, AG_SPLINE* bez)
{
    if (!line || !bez || line->dim != 3 || bez->dim != 3 || line->degree != 1 || line->rat ||
        ag_bs_has_evaluator(line) || ag_bs_has_evaluator(bez))
        return 1;
    AG_LINE_HULL hull;
    if (ag_line_hull_init(&hull, line->node0->Pw, line->noden->Pw, tol))
        return 1;
    int hom = bez->rat == -1;
    AG_CNODE* q = bez->node0;
    for (int i = 0; i <= bez->degree && q; ++i, q = q->next)
        if (ag_line_hull_add(&hull, q->Pw, hom))
            return 1;
    return 0;
}

/* ---- Collapsed edges ---------------------------------------------------------- */

int ag_srf_uv_pole_edges(AG_SURFACE* srf, const double* uv, int* flags)
{
    int f[4] = {0, 0, 0, 0};
    if (flags)
        memset(flags, 0, 4 * sizeof *flags);
    if (!srf || (!srf->poleu && !srf->polev))
        return 0;
    double u[2], v[2];
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    /* poleu: the u = umin (1), u = umax (2) edges, both (3); polev alike. */
    int umin = srf->poleu == 1 || srf->poleu == 3, umax = srf->poleu == 2 || srf->poleu == 3;
    int vmin = srf->polev == 1 || srf->polev == 3, vmax = srf->polev == 2 || srf->polev == 3;
    if (srf->formu) {
        umin = umax = umin || umax;
    }
    if (srf->formv) {
        vmin = vmax = vmin || vmax;
    }
    f[0] = vmin && fabs(uv[1] - v[0]) < AG_XCS_PARAM_TOL;
    f[1] = umax && fabs(uv[0] - u[1]) < AG_XCS_PARAM_TOL;
    f[2] = vmax && fabs(uv[1] - v[1]) < AG_XCS_PARAM_TOL;
    f[3] = umin && fabs(uv[0] - u[0]) < AG_XCS_PARAM_TOL;
    if (flags)
        memcpy(flags, f, sizeof f);
    return f[0] || f[1] || f[2] || f[3];
}

int ag_srf_uv_at_pole(AG_SURFACE* srf, double* uv)
{
    int f[4];
    if (!ag_srf_uv_pole_edges(srf, uv, f))
        return 0;
    double u[2], v[2];
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    if (f[0] || f[2])
        uv[0] = 0.5 * (u[0] + u[1]);
    else
        uv[1] = 0.5 * (v[0] + v[1]);
    return 1;
}

/* ---- The header's merge-insert ---------------------------------------------------- */

/* The side-code rule for two coincident points: W's code a, N's b. */
static void reconcile(int* a, int* b)
{
    int a0 = *a, b0 = *b;
    if (abs(a0) > 2 && abs(b0) > 2) {
        if (abs(b0) == 4)
            *b = a0;
        else if (abs(a0) == 4)
            *a = b0;
    }
    if (a0 == 2 || b0 == 2)
        *a = *b = 2;
    else if (abs(a0) > 2 || a0 == -2)
        *a = *b;
    else
        *b = *a;
}

static void take_better(AG_CSXD* W, const AG_CSXD* N)
{
    if (W->dist > N->dist) {
        W->t = N->t;
        W->uv[0] = N->uv[0], W->uv[1] = N->uv[1];
        ag_v_copy(N->C, W->C, 3);
        ag_v_copy(N->S, W->S, 3);
        W->dist = N->dist;
        W->at_t_knot = N->at_t_knot;
    }
    ag_csxd_or_flags(W, N);
    if (W->from == 0 && N->from != 0)
        W->from = N->from;
    if (W->to == 0 && N->to != 0)
        W->to = N->to;
}

static int tie(double a, double b) { return fabs(a - b) < AG_XCS_PARAM_TOL; }

/* How far apart a and b lie in a direction of the given period (0 when
 * the surface is open that way): across a seam the other way round when
 * that is shorter, so that one crossing on a seam reached from both its
 * sides is seen as one. */
static double param_gap(double a, double b, double period)
{
    double d = fabs(a - b);
    return period > 0.0 && period - d < d ? period - d : d;
}

/* W and N near on the surface: within du and dv, and for two points where
 * the curve crosses (neither runs along the surface) also across a seam. A
 * curve lying along the seam keeps its points on both sides: what runs on
 * either side of the seam ends there. */
static int near_on_surface(const AG_CSXD* W, const AG_CSXD* N, double du, double dv, double pu, double pv)
{
    if (W->parallel || N->parallel)
        pu = pv = 0.0;
    return param_gap(W->uv[0], N->uv[0], pu) < du && param_gap(W->uv[1], N->uv[1], pv) < dv;
}

int ag_xcs_insert_point(AG_CSXD* N, AG_XCS_HEADER* hdr)
{
    /* The answer only tells whether uv was moved. */
    (void)ag_srf_uv_at_pole(hdr->srf, N->uv);
    AG_CSXD* head = hdr->csxd0;
    if (!head) {
        N->next = N->prev = N;
        hdr->csxd0 = N;
        return 1;
    }
    double u[2], v[2], t0, t1;
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(hdr->srf, u, v);
    double du = 0.01 * (u[1] - u[0]), dv = 0.01 * (v[1] - v[0]);
    double pu = hdr->srf->formu > 0 ? u[1] - u[0] : 0.0, pv = hdr->srf->formv > 0 ? v[1] - v[0] : 0.0;
    ag_crv_param_range(hdr->crv, &t0, &t1);
    int closed = hdr->crv && ag_crv_form(hdr->crv) > 0;
    AG_XCS_EACH(W, head)
    {
        int near = near_on_surface(W, N, du, dv, pu, pv);
        int same_t =
            tie(W->t, N->t) || (closed && ((tie(W->t, t0) && tie(N->t, t1)) || (tie(W->t, t1) && tie(N->t, t0))));
        if (near && same_t) {
            reconcile(&W->from, &N->from);
            reconcile(&W->to, &N->to);
        }
    }
    /* The curve's speed at N sets the parameter gap of a merge; it is
     * needed only once a point lies near N on the surface. */
    double dt = -1.0;
    AG_XCS_EACH(W, head)
    {
        if (!near_on_surface(W, N, du, dv, pu, pv))
            continue;
        if (dt < 0.0) {
            double P[3], D[3], s = 1.0;
            if (hdr->crv && ag_xcs_eval_crv_d1(N->t, hdr->crv, P, D) >= 0)
                s = ag_v_len(D, 3);
            dt = s > 0.0 ? 1e-6 / s : 1e-6;
        }
        double gap = fabs(W->t - N->t);
        int apart = W->dist < 0.01 * N->dist || N->dist < 0.01 * W->dist;
        if ((gap < dt && apart) || gap < AG_XCS_PARAM_TOL) {
            take_better(W, N);
            return 0;
        }
    }
    AG_CSXD* last = head->prev;
    int single = head == last;
    N->next = N->prev = N;
    if (N->t > last->t) {
        ag_csxd_link_before(N, head);
        return 1;
    }
    if (N->t < head->t - AG_XCS_PARAM_TOL) {
        ag_csxd_link_before(N, head);
        hdr->csxd0 = N;
        return 1;
    }
    AG_CSXD* F = head;
    if (N->t > head->t)
        while (N->t > F->t && F != last)
            F = F->next;
    if (N->from == 2) {
        while (F != last && F->from != 2 && tie(F->t, N->t))
            F = F->next;
        if (N->to != 2)
            while (F != last && F->to == 2 && tie(F->t, N->t))
                F = F->next;
        if (F == last && tie(F->t, N->t) && !(F->from == 2 && N->to == 2))
            F = head;
    }
    ag_csxd_link_before(N, F);
    if (F == head && tie(N->t, head->t) && (!single || N->to == 2))
        hdr->csxd0 = N;
    return 1;
}

void ag_xcs_take_points(AG_XCS_HEADER* hdr, AG_CSXD** pring)
{
    while (*pring) {
        AG_CSXD* p = *pring;
        *pring = p->next == p ? NULL : p->next;
        ag_csxd_unlink(p);
        if (!ag_xcs_insert_point(p, hdr))
            ag_dealloc((void**)&p, sizeof *p);
    }
}

void ag_xcs_mark_curve_ends(AG_XCS_HEADER* hdr)
{
    double t0, t1;
    ag_crv_param_range(hdr->crv, &t0, &t1);
    AG_XCS_EACH(p, hdr->csxd0)
    {
        if (fabs(p->t - t0) < AG_XCS_PARAM_TOL)
            p->from = -2;
        if (fabs(p->t - t1) < AG_XCS_PARAM_TOL)
            p->to = -2;
    }
}

/* ---- The work ring of one span/patch pair -------------------------------------------- */

static double snap(double x, double a, double b, int* flag)
{
    *flag = 1;
    if (fabs(x - a) < AG_XCS_PARAM_TOL)
        return a;
    if (fabs(x - b) < AG_XCS_PARAM_TOL)
        return b;
    *flag = 0;
    return x;
}

/* |x| small against L: below sqrt(eps) absolutely or relative to L. */
static int small_against(double x, double L) { return fabs(x) < AG_XCS_SQRT_EPS || fabs(x) < AG_XCS_SQRT_EPS * L; }

/* The classification flags of a point from its vectors (shared by the two
 * point makers) and the normal's length lN: parallel, and the three
 * perpendicularities. */
static void set_flags(AG_CSXD* p, const double* D1, const double* Su, const double* Sv, const double* N, double lN)
{
    double D[3];
    ag_v3_sub(p->C, p->S, D);
    double lC = ag_v3_len(D1), lu = ag_v3_len(Su), lv = ag_v3_len(Sv);
    p->parallel = lN > AG_XCS_TEN_EPS && small_against(ag_v3_dot(D1, N), lC * lN);
    p->md_S_to_C = lC > AG_XCS_TEN_EPS && small_against(ag_v3_dot(D, D1), lC);
    p->md_C_to_su = lu > AG_XCS_TEN_EPS && small_against(ag_v3_dot(D, Su), lu);
    p->md_C_to_sv = lv > AG_XCS_TEN_EPS && small_against(ag_v3_dot(D, Sv), lv);
}

AG_CSXD* ag_xcs_work_point_new(AG_XCS_WORK* work, double t, double u, double v)
{
    AG_SPLINE* span = ag_bs_forms_nonhom(work->span);
    AG_SURFACE* patch = ag_srf_forms_nonhom(work->patch);
    if (!span || !patch)
        return NULL;
    AG_CSXD* p = ag_csxd_new(NULL, 0.0, NULL, NULL, NULL);
    if (!p)
        return NULL;
    double ur[2], vr[2];
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(patch, ur, vr);
    p->t = snap(t, *span->node0->t, *span->noden->t, &p->at_t_knot);
    p->uv[0] = snap(u, ur[0], ur[1], &p->at_u_knot);
    p->uv[1] = snap(v, vr[0], vr[1], &p->at_v_knot);
    /* The answer only tells whether uv was moved. */
    (void)ag_srf_uv_at_pole(patch, p->uv);
    double D1[3], Su[3], Sv[3], N[3];
    if (ag_bs_eval_d1(p->t, span, p->C, D1) < 0 || ag_srf_eval_d1(p->uv[0], p->uv[1], patch, p->S, Su, Sv) < 0) {
        ag_dealloc((void**)&p, sizeof *p);
        return NULL;
    }
    ag_v_cross(Su, Sv, N);
    p->dist = ag_v_dist(p->C, p->S, 3);
    if (ag_v_len(N, 3) < AG_XCS_TEN_EPS) {
        double P[3], U[3];
        if (ag_srf_pt_normal(p->uv[0], p->uv[1], patch, P, U) == 0) {
            ag_v_copy(U, N, 3);
            if (ag_v_len(Su, 3) < AG_XCS_TEN_EPS && ag_v_len(Sv, 3) > AG_XCS_TEN_EPS)
                ag_v_cross(Sv, N, Su);
            else if (ag_v_len(Sv, 3) < AG_XCS_TEN_EPS && ag_v_len(Su, 3) > AG_XCS_TEN_EPS)
                ag_v_cross(N, Su, Sv);
        }
    }
    set_flags(p, D1, Su, Sv, N, ag_v3_len(N));
    p->from = p->to = 99;
    return p;
}

int ag_xcs_work_insert(AG_CSXD* pt, AG_XCS_WORK* work)
{
    AG_CSXD* head = work->points;
    AG_XCS_EACH(W, head)
    {
        if (tie(W->t, pt->t) && tie(W->uv[0], pt->uv[0]) && tie(W->uv[1], pt->uv[1])) {
            W->at_t_knot |= pt->at_t_knot;
            ag_csxd_or_flags(W, pt);
            if (pt->from != 99)
                W->from = pt->from;
            if (pt->to != 99)
                W->to = pt->to;
            return 0;
        }
    }
    pt->next = pt->prev = pt;
    if (!head) {
        work->points = pt;
        return 1;
    }
    if (pt->t >= head->prev->t) {
        ag_csxd_link_before(pt, head);
        return 1;
    }
    AG_CSXD* at = head;
    while (at->t < pt->t)
        at = at->next;
    ag_csxd_link_before(pt, at);
    if (at == head)
        work->points = pt;
    return 1;
}

/* The span-level maker shares the flag rule. */
void ag_xcs_point_flags(AG_CSXD* p, const double* D1, const double* Su, const double* Sv, const double* N, double lN)
{
    set_flags(p, D1, Su, Sv, N, lN);
}
