/* Candidate parameters of one Bezier span turned into curve/surface
 * points: each candidate is projected onto the special surface, kept
 * when it lies within eps, and merge-inserted so that one intersection
 * reached by several passes (a root, a span end, a knot iso-curve) is
 * kept once. */
#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_surface_invert.h"
#include "geometry/ag_vec3.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

static double snap2(double x, double a, double b)
{
    return fabs(x - a) < AG_XCS_PARAM_TOL ? a : fabs(x - b) < AG_XCS_PARAM_TOL ? b : x;
}

/* x snapped onto the knot of the node or of its successor in that
 * direction; 1 when it was. */
static int snap_knot(double* x, double k0, double k1)
{
    if (fabs(*x - k0) < AG_XCS_PARAM_TOL) {
        *x = k0;
        return 1;
    }
    if (fabs(*x - k1) < AG_XCS_PARAM_TOL) {
        *x = k1;
        return 1;
    }
    return 0;
}

/* The surface's special kind and, for the kinds with closed forms, its
 * record: looked up once for all the candidates of one call. */
typedef struct SPECIAL {
    int kind;
    const void* data;
} SPECIAL;

/* err 1 when the record could not be made for want of memory. */
static SPECIAL special_of(AG_SURFACE* srf, int* err)
{
    int e = 0;
    SPECIAL s = {ag_srf_special_kind(srf, &e), NULL};
    if ((s.kind >= AG_SRF_PLANE && s.kind <= AG_SRF_TORUS) || s.kind == AG_SRF_PLNQUAD)
        s.data = ag_srf_special_get(srf, &e);
    if (e)
        *err = 1;
    return s;
}

/* The curve's point and first derivative at a candidate, when the caller
 * has them already. */
typedef struct CURVE_AT {
    double t, C[3], D1[3];
} CURVE_AT;

static AG_CSXD* point_new(double t, double u, double v, AG_SPLINE* span, AG_SURFACE* srf, const SPECIAL* sp,
                          const CURVE_AT* at, int* err);

AG_CSXD* ag_xcs_point_new(double t, double u, double v, AG_SPLINE* span, AG_SURFACE* srf, int* err)
{
    *err = 0;
    SPECIAL sp = special_of(srf, err);
    return *err ? NULL : point_new(t, u, v, span, srf, &sp, NULL, err);
}

/* A point this near the surface is a crossing as it stands. */
#define ON_SURFACE 1e-12
/* How far a near point may move along the curve to the crossing it
 * stands for. */
#define CROSSING_REACH 1e-4

static AG_CSXD* make_point(double t, double u, double v, AG_SPLINE* span, AG_SURFACE* srf, const SPECIAL* sp,
                           const CURVE_AT* at, int* err);

/* x on a seam of a closed direction with domain d moved to the seam's
 * other value: 1, or 0 when it is not on one. */
static int seam_flip(double* x, const double* d, int closed)
{
    if (!closed)
        return 0;
    if (fabs(*x - d[0]) < AG_XCS_PARAM_TOL) {
        *x = d[1];
        return 1;
    }
    if (fabs(*x - d[1]) < AG_XCS_PARAM_TOL) {
        *x = d[0];
        return 1;
    }
    return 0;
}

/* A candidate within the tolerance of the surface but not on it (a span
 * end, a near miss of a knot iso-curve, a stationary point) stands for a
 * crossing close by when there is one: it is moved onto that crossing, on
 * the curve and the surface to full precision, so that it merges with the
 * same crossing reached as a root instead of standing a few tolerances
 * beside it as a second point. A touching point, where the curve does not
 * reach the surface, stays where it was found. */
static AG_CSXD* point_new(double t, double u, double v, AG_SPLINE* span, AG_SURFACE* srf, const SPECIAL* sp,
                          const CURVE_AT* at, int* err)
{
    AG_CSXD* p = make_point(t, u, v, span, srf, sp, at, err);
    if (!p || p->dist <= ON_SURFACE)
        return p;
    double tb[2] = {*span->node0->t, *span->noden->t}, ub[2], vb[2], S[3], C[3];
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, ub, vb);
    double nt, nu, nv;
    /* On the seam of a closed direction the crossing may lie just across
     * it: the search starts from the seam's other side too. */
    int found = 0;
    for (int flip = 0; flip < 4 && !found; ++flip) {
        nt = p->t, nu = p->uv[0], nv = p->uv[1];
        if (((flip & 1) && !seam_flip(&nu, ub, srf->formu > 0)) || ((flip & 2) && !seam_flip(&nv, vb, srf->formv > 0)))
            continue;
        found = ag_crv_srf_newton(span, srf, ON_SURFACE, 20, tb, ub, vb, &nt, &nu, &nv, S) == 1;
    }
    if (!found || ag_bs_eval_pt(nt, span, C) < 0 || ag_v3_dist(C, p->C) > CROSSING_REACH)
        return p;
    AG_CSXD* q = make_point(nt, nu, nv, span, srf, sp, NULL, err);
    if (!q)
        return p;
    ag_dealloc((void**)&p, sizeof *p);
    return q;
}

/* A point's first step: t and (u, v) snapped onto the ends and onto the
 * knots of the surface span that holds them, which it finds and leaves as
 * the surface's current span. The new point, or null when they lie
 * outside (err 1 for want of memory). */
static AG_CSXD* point_begin(double t, double u, double v, AG_SPLINE* span, AG_SURFACE* srf, int* err)
{
    *err = 0;
    u = snap2(u, *srf->node0->u, *srf->noden->u);
    v = snap2(v, *srf->node0->v, *srf->noden->v);
    if (!ag_srf_find_span(u, v, srf))
        return NULL;
    double t0 = *span->node0->t, t1 = *span->noden->t;
    t = snap2(t, t0, t1);
    if (t < t0 || t > t1)
        return NULL;
    AG_CSXD* p = ag_csxd_new(NULL, t, NULL, NULL, NULL);
    if (!p) {
        *err = 1;
        return NULL;
    }
    p->at_t_knot = t == t0 || t == t1;
    AG_SNODE* N = srf->node;
    p->at_u_knot = snap_knot(&u, *N->u, *N->unext->u);
    p->at_v_knot = snap_knot(&v, *N->v, *N->vnext->v);
    p->uv[0] = u;
    p->uv[1] = v;
    return p;
}

/* A point's surface point S and partials; a cylinder's record answers in
 * closed form, the same to rounding. */
static int point_surface(AG_CSXD* p, AG_SURFACE* srf, const SPECIAL* sp, double* Su, double* Sv)
{
    return ag_srf_special_eval_d1_of(srf, sp->kind, sp->data, p->uv[0], p->uv[1], p->S, Su, Sv);
}

/* A point's last step, from its surface point and partials: the curve's
 * point and derivative (at's when taken at the point's t), the distance,
 * the normal and the flags. 1; 0 (err 1) when the curve cannot be
 * evaluated, or when a normal of no length would have to be asked of a
 * surface span other than the point's (span_current 0: another point's
 * first step ran since this one's). */
static int point_end(AG_CSXD* p, AG_SPLINE* span, AG_SURFACE* srf, const SPECIAL* sp, const CURVE_AT* at,
                     const double* Su, const double* Sv, int span_current, int* err)
{
    *err = 0;
    double D1[3], Nrm[3];
    if (at && at->t == p->t) {
        for (int i = 0; i < 3; ++i)
            p->C[i] = at->C[i], D1[i] = at->D1[i];
    } else if (ag_bs_eval_d1(p->t, span, p->C, D1) < 0) {
        *err = 1;
        return 0;
    }
    ag_v3_cross(Su, Sv, Nrm);
    p->dist = ag_v3_dist(p->C, p->S);
    double lN = ag_v3_len(Nrm);
    if (lN < AG_XCS_TEN_EPS) {
        double P[3], U[3];
        if (!span_current)
            return 0;
        if (ag_srf_pt_normal(p->uv[0], p->uv[1], srf, P, U) == 0) {
            ag_v_copy(U, Nrm, 3);
            lN = ag_v3_len(Nrm);
        }
    }
    ag_xcs_point_flags(p, D1, Su, Sv, Nrm, lN);
    int e = 0;
    double d = fabs(ag_srf_special_signed_dist_of(p->C, sp->kind, sp->data, &e));
    if (e) {
        *err = 1;
        p->md_C_to_su = p->md_C_to_sv = 0;
    } else if (p->dist < d + AG_XCS_TEN_EPS) {
        /* S is as near to C as the surface gets. */
        p->md_C_to_su = p->md_C_to_sv = 1;
    }
    p->from = p->to = -2;
    return 1;
}

static AG_CSXD* make_point(double t, double u, double v, AG_SPLINE* span, AG_SURFACE* srf, const SPECIAL* sp,
                           const CURVE_AT* at, int* err)
{
    AG_CSXD* p = point_begin(t, u, v, span, srf, err);
    if (!p)
        return NULL;
    double Su[3], Sv[3];
    int surface_ok = point_surface(p, srf, sp, Su, Sv) || ag_srf_eval_d1(p->uv[0], p->uv[1], srf, p->S, Su, Sv) >= 0;
    if (!surface_ok || !point_end(p, span, srf, sp, at, Su, Sv, 1, err)) {
        ag_dealloc((void**)&p, sizeof *p);
        *err = 1;
        return NULL;
    }
    return p;
}

/* One candidate t: projected, made and merged into the header. */
static void add_param(double t, AG_SPLINE* span, int straight, AG_XCS_HEADER* hdr, const SPECIAL* sp, int* err)
{
    double u = 0.0, v = 0.0, dist = 0.0;
    /* A straight span gives its point the same with the derivative or
     * without, so one evaluation serves the projection and the point. */
    CURVE_AT at = {t, {0}, {0}};
    if ((straight ? ag_bs_eval_d1(t, span, at.C, at.D1) : ag_bs_eval_pt(t, span, at.C)) < 0)
        return;
    int e = 0;
    if (!ag_srf_special_project_of(hdr->srf, sp->kind, sp->data, at.C, &u, &v, hdr->eps, &dist, &e))
        return;
    if (e) {
        *err = 2;
        return;
    }
    AG_CSXD* p = point_new(t, u, v, span, hdr->srf, sp, straight ? &at : NULL, &e);
    if (e)
        *err = 2;
    if (p && !ag_xcs_insert_point(p, hdr))
        ag_dealloc((void**)&p, sizeof *p);
}

void ag_xcs_points_from_params(AG_SPLINE* span, AG_XCS_HEADER* hdr, int nroots, const double* roots, int nstat,
                               const double* stat, int* err)
{
    *err = 0;
    SPECIAL sp = special_of(hdr->srf, err);
    if (!*err)
        ag_xcs_points_from_params_of(span, hdr, sp.kind, sp.data, nroots, roots, nstat, stat, err);
}

void ag_xcs_points_from_params_of(AG_SPLINE* span, AG_XCS_HEADER* hdr, int kind, const void* data, int nroots,
                                  const double* roots, int nstat, const double* stat, int* err)
{
    *err = 0;
    SPECIAL sp = {kind, data};
    int straight = ag_bs_is_plain_segment(span);
    for (int i = 0; i < nroots; ++i)
        add_param(roots[i], span, straight, hdr, &sp, err);
    for (int i = 0; i < nstat; ++i)
        add_param(stat[i], span, straight, hdr, &sp, err);
}

int ag_xcs_cyl_crossings(AG_SPLINE* seg, AG_XCS_HEADER* hdr, const AG_CYLINDER_DATA* c, int n, const double* ts)
{
    enum { MOST = 2 };
    if (n > MOST || !ag_bs_is_plain_segment(seg))
        return 0;
    /* The steps add_param takes at each crossing, the crossings side by
     * side at every step: neither waits on the other, so their long chains
     * of roots and quotients run together. Any crossing that would make no
     * point here, or need the search, sends the segment the long way. */
    CURVE_AT at[MOST];
    double F[MOST][3], u[MOST], v[MOST];
    for (int i = 0; i < n; ++i) {
        at[i] = (CURVE_AT){ts[i], {0}, {0}};
        if (ag_bs_eval_d1(ts[i], seg, at[i].C, at[i].D1) < 0)
            return 0;
    }
    for (int i = 0; i < n; ++i) {
        double d;
        if (ag_cyl_foot(c, at[i].C, hdr->eps, &d, F[i]) <= 0)
            return 0;
    }
    for (int i = 0; i < n; ++i) {
        u[i] = v[i] = 0.0;
        if (ag_cyl_param_of_pt_rec(hdr->srf, c, F[i], &u[i], &v[i], ag_tol.dist) <= 0 || u[i] == AG_NO_PARAM ||
            v[i] == AG_NO_PARAM)
            return 0;
    }
    /* The points begun in order (each finds its surface span), then their
     * surface points and their ends. A point off the surface beyond
     * rounding would be moved onto it. */
    SPECIAL sp = {AG_SRF_CYLINDER, c};
    AG_CSXD* made[MOST] = {NULL, NULL};
    double Su[MOST][3], Sv[MOST][3];
    int ok = 1;
    for (int i = 0; i < n && ok; ++i) {
        int e = 0;
        ok = (made[i] = point_begin(ts[i], u[i], v[i], seg, hdr->srf, &e)) != NULL;
    }
    for (int i = 0; i < n && ok; ++i)
        ok = point_surface(made[i], hdr->srf, &sp, Su[i], Sv[i]);
    for (int i = 0; i < n && ok; ++i) {
        int e = 0;
        ok = point_end(made[i], seg, hdr->srf, &sp, &at[i], Su[i], Sv[i], i == n - 1, &e) && !e &&
             made[i]->dist <= ON_SURFACE;
    }
    if (!ok) {
        for (int i = 0; i < n; ++i)
            if (made[i])
                ag_dealloc((void**)&made[i], sizeof *made[i]);
        return 0;
    }
    for (int i = 0; i < n; ++i)
        if (!ag_xcs_insert_point(made[i], hdr))
            ag_dealloc((void**)&made[i], sizeof *made[i]);
    return 1;
}

void ag_xcs_end_points(AG_SPLINE* span, AG_XCS_HEADER* hdr, int* err)
{
    *err = 0;
    SPECIAL sp = special_of(hdr->srf, err);
    if (*err)
        return;
    int straight = ag_bs_is_plain_segment(span);
    add_param(*span->node0->t, span, straight, hdr, &sp, err);
    add_param(*span->noden->t, span, straight, hdr, &sp, err);
}

enum { MAX_FAR_KNOTS = 64 };

/* 1 when the iso-curve at knot x of a plane or cylinder (closed, else
 * null) surely stays far from the span, so that it cannot cross it. */
static int iso_far(const AG_CLOSED_SRF* closed, int dir, double x, const double* knots, int m, AG_SPLINE* span,
                   double tol)
{
    if (!closed)
        return 0;
    for (int i = 0; i < m; ++i)
        if (knots[i] == x)
            return ag_iso_closed_far(closed, dir, x, i, m, span, tol);
    return 0;
}

/* The span against the iso-curves at the distinct knots of one
 * direction (dir 0: constant u). */
static void iso_pass(int dir, AG_SPLINE* span, AG_XCS_HEADER* hdr, const AG_CLOSED_SRF* cs, AG_SPLINE** piso,
                     AG_CRV_WRAP* wb, int* err)
{
    AG_SURFACE* srf = hdr->srf;
    int pole = dir == 0 ? srf->poleu : srf->polev;
    int skip_first = pole == 1 || pole == 3, skip_last = pole == 2 || pole == 3;
    double last_knot = dir == 0 ? *srf->noden->u : *srf->noden->v;
    /* Iso-curves of a plane or cylinder (cs, else null) that stay well
     * away from the span are not built: no crossing can come of them. */
    double knots[MAX_FAR_KNOTS];
    int m = cs ? ag_srf_iso_knots(srf, dir, knots, MAX_FAR_KNOTS) : 0;
    const AG_CLOSED_SRF* closed = m > 0 && m < MAX_FAR_KNOTS ? cs : NULL;
    double far = 100.0 * (hdr->eps + AG_DIST_TOL);
    AG_SNODE* n = srf->node0;
    for (int first = 1; n; first = 0) {
        double x = dir == 0 ? *n->u : *n->v;
        int is_last = x == last_knot;
        int shared = !first && (dir == 0 ? n->u == n->uprev->u : n->v == n->vprev->v);
        if (!shared && !(first && skip_first) && !(is_last && skip_last) &&
            !iso_far(closed, dir, x, knots, m, span, far)) {
            AG_SPLINE* iso = ag_srf_iso_bs(dir, x, srf, *piso);
            if (!iso) {
                *err = 1;
            } else {
                *piso = iso;
                iso->ctype = iso->degree == 1 ? AG_LINE : AG_CIRCLE;
                AG_CRV_WRAP wa = {0};
                if (ag_crv_wrap_bs(&wa, iso)) {
                    AG_XCC_HEADER xcc = {AG_XCC_HEADER_ID, hdr->eps, wa.crv, wb->crv, NULL};
                    int e = 0;
                    /* The iso is marked a line or an arc, so the closed forms
                     * always take the pair; e says failure. */
                    (void)ag_x_bs_bs_special(&xcc, &e);
                    if (e)
                        *err = 1;
                    AG_CCXD* w = xcc.ccxd0;
                    for (int k = 0; w && (k == 0 || w != xcc.ccxd0); ++k, w = w->next) {
                        double u = dir == 0 ? x : w->s, v = dir == 0 ? w->s : x;
                        AG_CSXD* p = ag_xcs_point_new(w->t, u, v, span, srf, &e);
                        if (e)
                            *err = 2;
                        if (p && !ag_xcs_insert_point(p, hdr))
                            ag_dealloc((void**)&p, sizeof *p);
                    }
                    ag_ccxd_ring_free(&xcc.ccxd0);
                    ag_crv_unwrap(&wa);
                } else {
                    /* The iso-curve's crossings cannot be looked for: the
                     * span's points would be short of them. */
                    *err = 1;
                }
            }
        }
        if (is_last)
            break;
        n = dir == 0 ? n->unext : n->vnext;
    }
}

void ag_xcs_isoline_points(AG_SPLINE* span, AG_XCS_HEADER* hdr, int* err)
{
    *err = 0;
    AG_CRV_WRAP wb = {0};
    if (!ag_crv_wrap_bs(&wb, span)) {
        *err = 1;
        return;
    }
    AG_SPLINE* iso = NULL;
    AG_CLOSED_SRF cs;
    const AG_CLOSED_SRF* closed = ag_closed_srf_of(hdr->srf, &cs) ? &cs : NULL;
    iso_pass(0, span, hdr, closed, &iso, &wb, err);
    ag_bs_release(&iso);
    iso_pass(1, span, hdr, closed, &iso, &wb, err);
    ag_bs_release(&iso);
    ag_crv_unwrap(&wb);
}
