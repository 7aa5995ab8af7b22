/* A trimming edge evaluated with derivatives through its most trustworthy
 * description: the 3D curve, its own or its twin's pedge mapped through
 * that face's surface, or the 3D curve projected onto a surface. The
 * parameter is always the 3D curve's; the matching pedge parameters and
 * surface (u, v) come out on request. */
#include <math.h>

#include "geometry/ag_deriv_series.h"
#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_srf_srf_refine.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_uv_trim.h"

enum { MAX_ORDER = 3 };

/* The 3D curve's point and derivatives at t (at least one, for the unit
 * tangent), made once per call. */
typedef struct edge_eval {
    int done;
    int n;
    AG_CNODE nodes[MAX_ORDER + 2];
    double vec[MAX_ORDER + 2][3];
    double T[3];
} edge_eval;

static int eval_edge(AG_TEDGE* te, double t, edge_eval* E, int* err)
{
    if (E->done)
        return 1;
    AG_CURVE* crv = ag_te_edge(te);
    if (!crv)
        return 0;
    (void)ag_cnode_link_array(E->nodes, E->vec[0], E->n, 3); /* answers the first node */
    if (ag_crv_eval_derivs(t, E->n, crv, E->nodes) < 0)
        return 0;
    /* The flag in *err says what its answer would. */
    (void)ag_v_unit_or_axis(E->vec[1], E->T, 3, err);
    if (*err)
        return 0;
    E->done = 1;
    return 1;
}

/* 1 when the foot search, having missed, stopped at an end of an open
 * pedge whose step f points out of the domain there: the foot lies past
 * that end, and the end is the nearest parameter the pedge has. */
static int foot_past_end(AG_PCRV_PERP* p, double s)
{
    double d[2];
    if (ag_crv_form(p->pedge) != 0 || ag_crv_get_domain(p->pedge, d) != 0)
        return 0;
    long double f = ag_pcrv_perp_fn(s, p);
    return (s == d[0] && f < 0) || (s == d[1] && f > 0);
}

/* The side's pedge parameter of the edge point E0 and its (u, v): carried
 * over from the 3D parameter, then moved to the foot of the perpendicular
 * from E0 on the side's curve on its surface. 1 found, 0 no pedge on that
 * side, -1 when the foot is not found or its point cannot be had (the
 * carried-over parameter belongs to another curve's parametrisation, so it
 * is no answer). */
static int refine_on_side(AG_TEDGE* te, AG_TEDGE* side, double t, const double* P, double* s, double* uv)
{
    if (!side || !side->pedge || !ag_te_face(side) || !ag_te_face(side)->srf)
        return 0;
    double own = 0.0, twin = 0.0;
    if (ag_te_edge_params(te, t, side == te ? &own : NULL, side == te ? NULL : &twin) != 0)
        own = twin = side->revedge ? -t : t;
    *s = side == te ? own : twin;
    AG_PCRV_PERP p;
    ag_v_copy(P, p.P, 3);
    p.srf = ag_te_face(side)->srf;
    p.pedge = side->pedge;
    if (!ag_crv_zero_span(s, ag_pcrv_perp_fn, 1e-10, &p, side->pedge, 1) && !foot_past_end(&p, *s))
        return -1;
    return ag_eval_pt(*s, side->pedge, uv) == 0 ? 1 : -1;
}

/* A side's parameter that is asked for but not found ends the call: heard
 * once, *err set as for a zero tangent, which every caller reads. */
static int side_missed(int* err)
{
    ag_call_error_fn(AG_TE_EVAL_ERR, 1, 0, 0, NULL);
    *err = 1;
    return -1;
}

/* The foot of the edge's point on the side's surface could not be had. */
static int foot_missed(int* err)
{
    ag_call_error_fn(AG_TE_EVAL_ERR, 3, 0, 0, NULL);
    *err = 1;
    return -1;
}

static void take(double* out, const double* value, int n, double** want)
{
    if (*want) {
        ag_v_copy(value, out, n);
        *want = NULL;
    }
}

/* Modes 2 and 3: the side's pedge through its surface. */
static int through_pedge(AG_TEDGE* te, AG_TEDGE* side, double t, int n, int aligned, edge_eval* E, AG_CNODE* chain,
                         double** uv_out, double** t_out, int* status, int* err)
{
    AG_SURFACE* srf = side && ag_te_face(side) ? ag_te_face(side)->srf : NULL;
    if (!srf || !side->pedge)
        return -1;
    double s = t;
    if (aligned) {
        double uv[2];
        if (!eval_edge(te, t, E, err))
            return -1;
        /* The chain is evaluated at s: without the foot there is none. */
        if (refine_on_side(te, side, t, E->vec[0], &s, uv) < 0)
            return side_missed(err);
        take(*t_out, &s, 1, t_out);
        take(*uv_out, uv, 2, uv_out);
    }
    AG_CNODE cn[MAX_ORDER + 1], pn[MAX_ORDER + 1];
    double cv[MAX_ORDER + 1][2], pv[MAX_ORDER + 1][3];
    (void)ag_cnode_link_array(cn, cv[0], n, 2); /* answers the first node */
    if (ag_crv_eval_derivs(s, n, side->pedge, cn) < 0)
        return -1;
    AG_SNODE_DERIV4 rec;
    AG_SNODE* grid = ag_snode_deriv4_init(&rec);
    if (ag_srf_eval_derivs(cv[0][0], cv[0][1], n, n, srf, grid) < 0)
        return -1;
    if (!aligned) {
        ag_srf_crv_derivs(cn, grid, chain, n, 3);
        return 0;
    }
    ag_srf_crv_derivs(cn, grid, ag_cnode_link_array(pn, pv[0], n, 3), n, 3);
    ag_v_copy(pv[0], chain->Pw, 3);
    if (n == 0)
        return 0;
    /* Derivatives along the 3D curve's parameter: the composed point
     * follows the 3D curve's normal plane. */
    int e = 0;
    if (n <= 2)
        ag_foot_derivs(pn, E->nodes, chain, n, 3, 1, &e);
    if (e || n > 2)
        *status = 1;
    return 0;
}

/* Modes 4 and 5: the 3D curve projected onto the side's surface. */
static int projected(AG_TEDGE* te, AG_TEDGE* side, double t, int n, edge_eval* E, AG_CNODE* chain, double** uv_out,
                     double** t_out, int* err)
{
    AG_SURFACE* srf = side && ag_te_face(side) ? ag_te_face(side)->srf : NULL;
    if (!srf || !eval_edge(te, t, E, err))
        return -1;
    double s = 0.0, uv[2] = {0.0, 0.0}, Q[3];
    int found = refine_on_side(te, side, t, E->vec[0], &s, uv);
    if (found < 0 && *t_out)
        return side_missed(err);
    if (found > 0)
        take(*t_out, &s, 1, t_out);
    else if (ag_srf_closest_param(srf, E->vec[0], uv, NULL) != 1)
        return foot_missed(err);
    /* A refinement that does not converge leaves a point that is not the
     * foot: the chain would be the projection of some other point. */
    if (!ag_srf_closest_param_in(srf, E->vec[0], &uv[0], &uv[1], Q, -1e-6))
        return foot_missed(err);
    take(*uv_out, uv, 2, uv_out);
    AG_SNODE_DERIV4 rec;
    AG_SNODE* grid = ag_snode_deriv4_init(&rec);
    if (ag_srf_eval_derivs(uv[0], uv[1], n + 1, n + 1, srf, grid) < 0)
        return -1;
    ag_v_copy(grid->Pw, chain->Pw, 3);
    if (n >= 1)
        ag_srf_proj_crv_derivs(E->nodes, grid, NULL, chain, NULL, n);
    return 0;
}

/* The (u, v) of the chain's point on the side's surface, from the side's
 * pedge point. */
static int uv_of_point(AG_TEDGE* te, AG_TEDGE* side, double t, const double* P, double* uv)
{
    AG_SURFACE* srf = ag_te_face(side) ? ag_te_face(side)->srf : NULL;
    if (!srf)
        return -1;
    double own = 0.0, twin = 0.0;
    if (ag_te_edge_params(te, t, side == te ? &own : NULL, side == te ? NULL : &twin) != 0)
        own = twin = side->revedge ? -t : t;
    if (ag_eval_pt(side == te ? own : twin, side->pedge, uv) != 0)
        return -1;
    double Q[3];
    return ag_srf_closest_param_in(srf, P, &uv[0], &uv[1], Q, -1e-6);
}

int ag_te_eval_derivs(double t, int n, AG_TEDGE* te, int mode, AG_CNODE* chain, double* uv_own, double* uv_twin,
                      double* t_own, double* t_twin, int* status, int* err)
{
    *status = 0;
    *err = 0;
    AG_CNODE one;
    double P0[3];
    if (!chain) {
        one.next = one.prev = NULL;
        one.Pw = P0;
        one.t = NULL;
        chain = &one;
        n = 0;
    }
    if (n > MAX_ORDER)
        n = MAX_ORDER;
    if (n < 0)
        n = 0;
    if (!te)
        return -1;
    if (mode == 0)
        mode = -ag_te_tol_class(te);
    int aligned = mode < 0, m = mode < 0 ? -mode : mode;
    if (m < 1 || m > 6) {
        *status = 3;
        return 0;
    }
    edge_eval E;
    E.done = 0;
    E.n = n >= 1 ? n + 1 : 1;
    AG_TEDGE* tw = te->twin;
    int r = 0;
    switch (m) {
    case 1: {
        AG_CURVE* crv = ag_te_edge(te);
        r = crv ? ag_crv_eval_derivs(t, n, crv, chain) : -1;
        break;
    }
    case 2:
        r = through_pedge(te, te, t, n, aligned, &E, chain, &uv_own, &t_own, status, err);
        break;
    case 3:
        r = through_pedge(te, tw, t, n, aligned, &E, chain, &uv_twin, &t_twin, status, err);
        break;
    case 4:
        r = projected(te, te, t, n, &E, chain, &uv_own, &t_own, err);
        break;
    case 5:
        r = projected(te, tw, t, n, &E, chain, &uv_twin, &t_twin, err);
        break;
    default: {
        /* A crease: the parameters and (u, v) on both sides, the chain from
         * the projection onto the own surface. */
        double s, uvA[2], uvB[2];
        if (!eval_edge(te, t, &E, err))
            return -1;
        /* A side missed here is asked again below, where it fails the
         * call if its parameter is wanted. */
        int own = refine_on_side(te, te, t, E.vec[0], &s, uvA) > 0;
        if (own)
            take(t_own, &s, 1, &t_own);
        int twin = tw && refine_on_side(te, tw, t, E.vec[0], &s, uvB) > 0;
        if (twin)
            take(t_twin, &s, 1, &t_twin);
        /* The 3D curve lies only near both surfaces: the (u, v) are those of
         * the point where the two meet, across the edge at its point. Each
         * surface's own foot of the point is the fallback. */
        if (own && twin && (uv_own || uv_twin) &&
            ag_srf_srf_pt_refine(ag_te_face(te)->srf, ag_te_face(tw)->srf, uvA, uvB, E.vec[0], E.T, 1e-6) > 0) {
            take(uv_own, uvA, 2, &uv_own);
            take(uv_twin, uvB, 2, &uv_twin);
        }
        if (own && uv_own && uv_of_point(te, te, t, E.vec[0], uv_own) >= 0)
            uv_own = NULL;
        if (twin && uv_twin && uv_of_point(te, tw, t, E.vec[0], uv_twin) >= 0)
            uv_twin = NULL;
        int keep = te->gcon;
        te->gcon = 1;
        int next = ag_te_tol_class(te);
        te->gcon = keep;
        return ag_te_eval_derivs(t, n, te, -next, chain, uv_own, uv_twin, t_own, t_twin, status, err);
    }
    }
    if (*err)
        return r;
    if (t_own || t_twin) {
        if (!eval_edge(te, t, &E, err))
            return r;
        double s, uv[2];
        int found = t_own ? refine_on_side(te, te, t, E.vec[0], &s, uv) : 0;
        if (found < 0)
            return side_missed(err);
        if (found)
            *t_own = s;
        found = t_twin && tw ? refine_on_side(te, tw, t, E.vec[0], &s, uv) : 0;
        if (found < 0)
            return side_missed(err);
        if (found)
            *t_twin = s;
    }
    if (uv_own && te->pedge)
        uv_of_point(te, te, t, chain->Pw, uv_own);
    if (uv_twin && tw && tw->pedge)
        return uv_of_point(te, tw, t, chain->Pw, uv_twin);
    return r;
}
