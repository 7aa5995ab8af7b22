/* Span topology and point makers the seeding of span pairs works with:
 * where a parameter point lies on a span, the spans around it, the spans
 * along a collapsed edge, the classes of edge points, and new crossing,
 * inactive and pole points. */
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "geometry/ag_surface_local.h"
#include "geometry/ag_surface_newton.h"
#include "geometry/ag_xss_poles.h"
#include "geometry/ag_xss_spanpair.h"
#include "geometry/curve_surface/ag_xcs_internal.h"
#include "geometry/surface_surface/ag_xss_internal.h"

#define TEN_EPS 2.220446049250313e-15
#define SQRT_EPS 1.4901161193847656e-08
#define COS_HALF_DEGREE 0.99996192306417131

AG_XSS_SEED* ag_xss_seed_init(AG_XSS_SEED* seed, int side, AG_XSS_BOX_NODE* leaf, AG_LEAF_PAIR* link, int edge,
                              AG_CSXD* pt, int kind)
{
    seed->side = side;
    seed->leaf = leaf;
    seed->link = link;
    seed->edge = edge;
    seed->pt = pt;
    seed->kind = kind;
    return seed;
}

/* How far along the edge, either side of a point where it meets the patch
 * at a small angle, the sides are looked at: far below the spacing of
 * crossings the tolerance tells apart, far above round-off. */
#define SIDE_STEP 1e-7
/* Below this size a gap's sign is round-off. */
#define GAP_NOISE 1e-13

/* 1 when the edge (speed: its rate at the point) lies on either side of
 * the patch at SIDE_STEP before and after the point, each gap clear of
 * round-off: the point is a crossing, not a touch. */
static int changes_side(const AG_CSXD* pt, AG_SPLINE* edge, AG_SRF_FORMS* patch, double speed)
{
    const double T0 = *edge->node0->t, T1 = *edge->noden->t, dt = SIDE_STEP / speed;
    double g[2];
    for (int k = 0; k < 2; ++k) {
        double t = ag_clamp(pt->t + (k ? dt : -dt), T0, T1), C[3], S[3], uv[2] = {pt->uv[0], pt->uv[1]};
        if (ag_bs_eval_pt(t, edge, C) < 0 || ag_srf_patch_newton(patch, C, uv, S, &g[k]) < 1 ||
            !(fabs(g[k]) > GAP_NOISE))
            return 0;
    }
    return (g[0] < 0.0) != (g[1] < 0.0);
}

int ag_csxd_kind(const AG_CSXD* pt, AG_BS_FORMS* crv_forms, AG_SRF_FORMS* srf_forms)
{
    int lines = (pt->at_u_knot != 0) + (pt->at_v_knot != 0), knot = pt->at_t_knot != 0;
    if (knot && lines == 2)
        return 1;
    if ((knot && lines == 1) || lines == 2)
        return 2;
    if (knot)
        return 3;
    if (lines == 1)
        return 4;
    if (pt->parallel)
        return 5;
    /* The curve passes from one side of the surface to the other: a
     * crossing, however small the angle. */
    if (abs(pt->from) == 3 && pt->to == -pt->from)
        return 0;
    AG_SPLINE* e = ag_bs_forms_nonhom(crv_forms);
    AG_SURFACE* s = ag_srf_forms_nonhom(srf_forms);
    double C[3], T[3], N[3], speed = 0.0;
    if (e && s && ag_xcs_eval_crv_d1(pt->t, e, C, T) == 0 &&
        ag_srf_unit_normal_side(pt->uv[0], pt->uv[1], s, 1, N) >= 0 && (speed = ag_v_len(T, 3)) > 0.0 &&
        ag_v_unit(T, 3) && fabs(ag_v_dot(T, N, 3)) < 1e-4 && !changes_side(pt, e, srf_forms, speed))
        return 5;
    return 0;
}

/* The seed's point on the surface its V field compares with. */
static const double* seed_point(const AG_XSS_SEED* seed, int onA)
{
    return onA == seed->side ? seed->pt->C : seed->pt->S;
}

AG_IPT* ag_ipt_nearest(AG_IPT* ipts, int k, const AG_XSS_SEED* seed, double* dist)
{
    AG_IPT* best = NULL;
    for (AG_IPT* ip = ipts; ip; ip = ip->next == ipts ? NULL : ip->next) {
        if (ip->type < 1 || ip->type > k)
            continue;
        double d = sqrt(ag_v_dist2(ip->Va, seed_point(seed, 1), 3));
        if (!best || d < *dist) {
            best = ip;
            *dist = d;
        }
    }
    return best;
}

AG_CNORM* ag_cnorm_nearest(AG_CNORM* cnorms, const AG_XSS_SEED* seed, double* dist)
{
    AG_CNORM* best = NULL;
    for (AG_CNORM* cn = cnorms; cn; cn = cn->next == cnorms ? NULL : cn->next) {
        if (!(fabs(cn->dist) < ag_tol.dist))
            continue;
        double d = sqrt(ag_v_dist2(cn->Va, seed_point(seed, 1), 3));
        if (!best || d < *dist) {
            best = cn;
            *dist = d;
        }
    }
    return best;
}

/* ---- Span topology ---------------------------------------------------------------------- */

void ag_span_edge_uv(const AG_SNODE* node, int e, double t, double* uv)
{
    uv[0] = e == 1 ? *node->unext->u : e == 3 ? *node->u : t;
    uv[1] = e == 0 ? *node->v : e == 2 ? *node->vnext->v : t;
}

int ag_srf_span_across(AG_SURFACE* srf, AG_SNODE* node, int edge, AG_SNODE** out, int* out_edge)
{
    *out = ag_srf_span_neighbour(node, edge, srf);
    *out_edge = (edge + 2) % 4;
    return *out != NULL;
}

void ag_snode_edge_mid(const AG_SNODE* node, int e, double* u, double* v)
{
    if (e < 0 || e > 3)
        return;
    double uv[2], mid = e % 2 ? 0.5 * (*node->v + *node->vnext->v) : 0.5 * (*node->u + *node->unext->u);
    ag_span_edge_uv(node, e, mid, uv);
    *u = uv[0];
    *v = uv[1];
}

void ag_snode_corner_uv(const AG_SNODE* node, int c, double* u, double* v)
{
    *u = c == 1 || c == 2 ? *node->unext->u : *node->u;
    *v = c >= 2 ? *node->vnext->v : *node->v;
}

void ag_snode_uv_where(const AG_SNODE* node, double u, double v, int* corner, int* edge)
{
    int lo_u = fabs(u - *node->u) <= TEN_EPS, hi_u = fabs(u - *node->unext->u) <= TEN_EPS;
    int lo_v = fabs(v - *node->v) <= TEN_EPS, hi_v = fabs(v - *node->vnext->v) <= TEN_EPS;
    *corner = *edge = -1;
    if ((lo_u || hi_u) && (lo_v || hi_v))
        *corner = lo_v ? (lo_u ? 0 : 1) : (hi_u ? 2 : 3);
    else if (lo_v)
        *edge = 0;
    else if (hi_u)
        *edge = 1;
    else if (hi_v)
        *edge = 2;
    else if (lo_u)
        *edge = 3;
}

/* The same corner seen from the span across an edge along u (v flips) or
 * along v (u flips). */
static int flip_corner(int c, int edge) { return edge % 2 ? c ^ 1 : 3 - c; }

int ag_snode_spans_at(AG_SURFACE* srf, AG_SNODE** nodes, double* us, double* vs)
{
    int corner, edge, n = 1, back;
    ag_snode_uv_where(nodes[0], us[0], vs[0], &corner, &edge);
    if (corner >= 0) {
        int e1 = corner, e2 = (corner + 3) % 4;
        AG_SNODE *n1 = NULL, *n2 = NULL, *diag = NULL;
        /* The out-slot stays null when there is no span across; that is checked. */
        (void)ag_srf_span_across(srf, nodes[0], e1, &n1, &back);
        (void)ag_srf_span_across(srf, nodes[0], e2, &n2, &back);
        if (n1)
            (void)ag_srf_span_across(srf, n1, e2, &diag, &back);
        else if (n2)
            (void)ag_srf_span_across(srf, n2, e1, &diag, &back);
        AG_SNODE* found[3] = {n1, n2, diag};
        int corners[3] = {flip_corner(corner, e1), flip_corner(corner, e2), flip_corner(flip_corner(corner, e1), e2)};
        for (int k = 0; k < 3; ++k)
            if (found[k]) {
                nodes[n] = found[k];
                ag_snode_corner_uv(found[k], corners[k], &us[n], &vs[n]);
                ++n;
            }
        return n;
    }
    AG_SNODE* nb;
    if (edge >= 0 && ag_srf_span_across(srf, nodes[0], edge, &nb, &back)) {
        double uv[2];
        ag_span_edge_uv(nb, back, edge % 2 ? vs[0] : us[0], uv);
        nodes[1] = nb;
        us[1] = uv[0];
        vs[1] = uv[1];
        n = 2;
    }
    return n;
}

static int on_umax(const AG_SURFACE* srf, const AG_SNODE* nd) { return nd->unext->u == srf->noden->u; }
static int on_vmax(const AG_SURFACE* srf, const AG_SNODE* nd) { return nd->vnext->v == srf->noden->v; }

int ag_snode_edge_on_boundary(const AG_SURFACE* srf, const AG_SNODE* node, int e)
{
    switch (e) {
    case 0:
        return node->v == srf->node0->v;
    case 1:
        return on_umax(srf, node);
    case 2:
        return on_vmax(srf, node);
    case 3:
        return node->u == srf->node0->u;
    default:
        return 0;
    }
}

AG_SNODE* ag_srf_edge_first_span(AG_SURFACE* srf, int e)
{
    AG_SNODE* nd = srf->node0;
    if (e == 1)
        while (!on_umax(srf, nd))
            nd = ag_snode_span_next(nd, 1);
    if (e == 2)
        while (!on_vmax(srf, nd))
            nd = ag_snode_span_next(nd, 0);
    return nd;
}

AG_SNODE* ag_snode_next_span(AG_SURFACE* srf, AG_SNODE* node, int e)
{
    int along_u = e == 0 || e == 2;
    if (along_u ? on_umax(srf, node) : on_vmax(srf, node))
        return NULL;
    return ag_snode_span_next(node, along_u);
}

void ag_span_walk_around(AG_SPAN_WALK* w, AG_SURFACE* srf, AG_SNODE* node, const double* uv)
{
    w->srf = srf;
    w->flags = NULL;
    w->node[0] = node;
    w->uv[0][0] = uv[0];
    w->uv[0][1] = uv[1];
    double us[4] = {uv[0]}, vs[4] = {uv[1]};
    w->n = ag_snode_spans_at(srf, w->node, us, vs);
    for (int k = 0; k < w->n; ++k)
        w->uv[k][0] = us[k], w->uv[k][1] = vs[k];
    ag_span_walk_restart(w);
}

void ag_span_walk_poles(AG_SPAN_WALK* w, AG_SURFACE* srf, const int* flags)
{
    w->srf = srf;
    w->flags = flags;
    w->n = 0;
    ag_span_walk_restart(w);
}

/* From edge e on, the first flagged edge with a span; e 4 when none. */
static void walk_to_edge(AG_SPAN_WALK* w, int e)
{
    for (w->e = e, w->next = NULL; w->e < 4; ++w->e)
        if (w->flags[w->e] && (w->next = ag_srf_edge_first_span(w->srf, w->e)))
            return;
}

void ag_span_walk_restart(AG_SPAN_WALK* w)
{
    w->k = 0;
    if (w->flags)
        walk_to_edge(w, 0);
}

int ag_span_walk_next(AG_SPAN_WALK* w, AG_SNODE** node, double* uv, int* edge)
{
    if (!w->flags) {
        if (w->k >= w->n)
            return 0;
        *node = w->node[w->k];
        uv[0] = w->uv[w->k][0];
        uv[1] = w->uv[w->k][1];
        *edge = -2;
        ++w->k;
        return 1;
    }
    if (!w->next)
        return 0;
    *node = w->next;
    *edge = w->e;
    ag_snode_edge_mid(w->next, w->e, &uv[0], &uv[1]);
    w->next = ag_snode_next_span(w->srf, w->next, w->e);
    if (!w->next)
        walk_to_edge(w, w->e + 1);
    return 1;
}

static AG_SURFACE* seed_surface(const AG_XSS_BISPAN* bispan, const AG_XSS_SEED* seed)
{
    return seed->side ? bispan->srfA : bispan->srfB;
}

int ag_xss_seed_on_boundary(const AG_XSS_BISPAN* bispan, const AG_XSS_SEED* seed)
{
    return ag_snode_edge_on_boundary(seed_surface(bispan, seed), seed->leaf->node, seed->edge);
}

int ag_xss_seed_spans(AG_XSS_BISPAN* bispan, const AG_XSS_SEED* seed, AG_SNODE** nodesA, AG_SNODE** nodesB,
                      double (*uvsA)[2], double (*uvsB)[2], double* VA, double* VB, int* edges)
{
    AG_SURFACE* own = seed_surface(bispan, seed);
    AG_SNODE* spans[2] = {seed->leaf->node, NULL};
    int n = 1;
    edges[0] = seed->edge;
    if (ag_srf_span_across(own, seed->leaf->node, seed->edge, &spans[1], &edges[1]))
        n = 2;
    AG_SNODE* partner = seed->link->partner->node;
    for (int k = 0; k < n; ++k) {
        double uv[2];
        ag_span_edge_uv(spans[k], edges[k], seed->pt->t, uv);
        AG_SNODE** own_nodes = seed->side ? nodesA : nodesB;
        AG_SNODE** other_nodes = seed->side ? nodesB : nodesA;
        double(*own_uv)[2] = seed->side ? uvsA : uvsB;
        double(*other_uv)[2] = seed->side ? uvsB : uvsA;
        own_nodes[k] = spans[k];
        other_nodes[k] = partner;
        own_uv[k][0] = uv[0], own_uv[k][1] = uv[1];
        other_uv[k][0] = seed->pt->uv[0], other_uv[k][1] = seed->pt->uv[1];
    }
    ag_v_copy(seed->side ? seed->pt->C : seed->pt->S, VA, 3);
    ag_v_copy(seed->side ? seed->pt->S : seed->pt->C, VB, 3);
    return n;
}

int ag_ssxd_boundary_sei(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SNODE* nodeA, AG_SNODE* nodeB, int onA, int edge,
                         int sei)
{
    if (sei == 4 || !ag_snode_edge_on_boundary(onA ? srfA : srfB, onA ? nodeA : nodeB, edge))
        return sei;
    return sei == -1 ? -2 : sei == 1 ? 2 : sei;
}

void ag_spanpair_add_pt(AG_SPANPAIR* pair, AG_SSXD* p)
{
    p->spAspB = pair;
    /* Splicing cannot fail; the head stays in the pointer passed. */
    (void)ag_ssxd_loop_append(&pair->ssxd, p);
}

/* ---- New points --------------------------------------------------------------------------- */

/* The quadrant of the span at node facing its interior from (u, v). */
static int facing_quadrant(const AG_SNODE* node, const double* uv)
{
    int right = uv[0] - *node->u > *node->unext->u - uv[0];
    int top = uv[1] - *node->v > *node->vnext->v - uv[1];
    return right ? (top ? 3 : 2) : (top ? 4 : 1);
}

/* Point, partials and unit normal seen from the span; 0 when the partials
 * stay too short. */
static int side_frame(AG_SURFACE* srf, AG_SNODE* node, const double* uv, double* P, double* Su, double* Sv, double* N)
{
    int q = facing_quadrant(node, uv);
    double *out[6], buf[6][3];
    for (int k = 0; k < 6; ++k)
        out[k] = buf[k];
    if (ag_srf_eval_quadrant(uv[0], uv[1], srf, q, 2, out) < 0)
        return 0;
    ag_v_copy(buf[0], P, 3);
    ag_v_copy(buf[1], Su, 3);
    ag_v_copy(buf[2], Sv, 3);
    if (ag_v_is_small_l1(Su, 1e-6, 3))
        ag_v_copy(buf[3], Su, 3);
    if (ag_v_is_small_l1(Sv, 1e-6, 3))
        ag_v_copy(buf[5], Sv, 3);
    if (ag_v_is_small_l1(Su, 1e-6, 3) || ag_v_is_small_l1(Sv, 1e-6, 3))
        return 0;
    return ag_srf_unit_normal_side(uv[0], uv[1], srf, q, N) >= 0;
}

/* Inward parameter direction of edge e of a span. */
static void inward(int e, double* d)
{
    d[0] = e == 3 ? 1.0 : e == 1 ? -1.0 : 0.0;
    d[1] = e == 0 ? 1.0 : e == 2 ? -1.0 : 0.0;
}

AG_SSXD* ag_ssxd_new_at(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SNODE* nodeA, AG_SNODE* nodeB, int side, int edge,
                        const AG_CSXD* pt, const double* uvA, const double* uvB, AG_SPANPAIR* pair, int V_id, int* err)
{
    (void)pt;
    double PA[3], SuA[3], SvA[3], nA[3], PB[3], SuB[3], SvB[3], nB[3], t[3];
    if (!side_frame(srfA, nodeA, uvA, PA, SuA, SvA, nA) || !side_frame(srfB, nodeB, uvB, PB, SuB, SvB, nB))
        return NULL;
    ag_v_cross(nB, nA, t);
    if (fabs(t[0]) + fabs(t[1]) + fabs(t[2]) <= SQRT_EPS)
        return NULL;
    AG_SSXD* loop = NULL;
    AG_SSXD* p = ag_ssxd_add(&loop);
    if (!p) {
        *err = 1;
        return NULL;
    }
    for (int i = 0; i < 3; ++i)
        p->V[i] = 0.5 * (PA[i] + PB[i]);
    int status = 0;
    if (!ag_v_unit_tol(t, p->dV, 3, TEN_EPS))
        status = 1;
    if (!status)
        ag_srf_tan_to_uv(p->dV, SuA, SvA, p->A.dpV, &status);
    if (!status)
        ag_srf_tan_to_uv(p->dV, SuB, SvB, p->B.dpV, &status);
    if (status) {
        *err = status;
        ag_ssxd_loop_free(&loop);
        return NULL;
    }
    p->spAspB = pair;
    p->V_id = V_id;
    p->A.node = nodeA;
    p->B.node = nodeB;
    ag_v_copy(uvA, p->A.pV, 2);
    ag_v_copy(uvB, p->B.pV, 2);
    if (side == -1) {
        p->s_e_i = 4;
    } else {
        double in[2];
        inward(edge, in);
        const double* d = side ? p->A.dpV : p->B.dpV;
        p->s_e_i = ag_v_dot(d, in, 2) > 0.0 ? -1 : 1;
    }
    return p;
}

static void clamp_to_domain(const AG_SURFACE* srf, double* uv)
{
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    uv[0] = fmin(u[1], fmax(u[0], uv[0]));
    uv[1] = fmin(v[1], fmax(v[0], uv[1]));
}

int ag_srf_srf_refine_pt(AG_SURFACE* srfA, AG_SURFACE* srfB, const double* uvA0, const double* uvB0, const double* PA0,
                         const double* PB0, double* uvA, double* uvB, double* PA, double* PB, double* dist)
{
    AG_SPROJ a, b;
    memset(&a, 0, sizeof a);
    memset(&b, 0, sizeof b);
    a.srf = srfA;
    b.srf = srfB;
    ag_v_copy(uvA0, a.uv, 2);
    ag_v_copy(uvB0, b.uv, 2);
    ag_v_copy(PA0, a.P, 3);
    ag_v_copy(PB0, b.P, 3);
    double mid[3], q[3];
    for (int i = 0; i < 3; ++i)
        mid[i] = 0.5 * (PA0[i] + PB0[i]);
    int n = ag_srf_srf_near_pt(mid, &a, &b, q, 0.01 * ag_tol.dist);
    /* A point on a domain's side may come back a rounding outside it, and
     * the evaluation outside the domain fails: it is taken on the side (and
     * still has to lie near the midpoint). */
    clamp_to_domain(srfA, a.uv);
    clamp_to_domain(srfB, b.uv);
    if (!n || !ag_srf_eval_pt(a.uv[0], a.uv[1], srfA, PA) || !ag_srf_eval_pt(b.uv[0], b.uv[1], srfB, PB))
        return 0;
    ag_v_copy(a.uv, uvA, 2);
    ag_v_copy(b.uv, uvB, 2);
    *dist = sqrt(ag_v_dist2(PA, mid, 3));
    return n;
}

AG_IPT* ag_ipt_new(const double* Vb, const double* Va, AG_XSS_BISPAN* bispan, int V_id, const double* uvA,
                   const double* uvB, int cornerA, int edgeA, int cornerB, int edgeB, int type, AG_SPANPAIR* owner)
{
    AG_IPT* ip = ag_xss_ring_add(&owner->ipt, sizeof(AG_IPT));
    if (!ip)
        return NULL;
    ip->owner = owner;
    ip->V_id = V_id;
    ag_v_copy(Va, ip->Va, 3);
    ag_v_copy(Vb, ip->Vb, 3);
    ag_v_copy(uvA, ip->pVa, 2);
    ag_v_copy(uvB, ip->pVb, 2);
    ip->dist = sqrt(ag_v_dist2(Va, Vb, 3));
    ip->cornerA = cornerA;
    ip->edgeA = edgeA;
    ip->cornerB = cornerB;
    ip->edgeB = edgeB;
    ip->singA = ag_srf_uv_pole_edges(bispan->srfA, uvA, NULL);
    ip->singB = ag_srf_uv_pole_edges(bispan->srfB, uvB, NULL);
    ip->type = type;
    return ip;
}

/* 1 when the loop already holds a point like p (same spans and s_e_i,
 * tangent within half a degree). */
static int duplicates(const AG_SSXD* loop, const AG_SSXD* p)
{
    for (const AG_SSXD* q = loop; q; q = q->next == loop ? NULL : q->next)
        if (q->A.node == p->A.node && q->B.node == p->B.node && q->s_e_i == p->s_e_i &&
            ag_v_dot(q->dV, p->dV, 3) > COS_HALF_DEGREE)
            return 1;
    return 0;
}

/* The point of one usable branch, pole data on side `pole_side` (0 A). */
static AG_SSXD* branch_point(const AG_XSS_BRANCH* br, int poleOnA, AG_SURFACE* srfA, AG_SURFACE* srfB,
                             AG_SNODE* regular_node, AG_SPANPAIR* pair, int V_id, const double* V)
{
    AG_SSXD* loop = NULL;
    AG_SSXD* p = ag_ssxd_add(&loop);
    if (!p)
        return NULL;
    int enter = (poleOnA != 0) == (br->orient == 1);
    p->s_e_i = enter ? -2 : 2;
    double s = enter ? 1.0 : -1.0;
    for (int i = 0; i < 3; ++i)
        p->dV[i] = s * br->dir[i];
    ag_v_copy(V, p->V, 3);
    p->V_id = V_id;
    p->spAspB = pair;
    AG_SSXD_PT* pole = poleOnA ? &p->A : &p->B;
    AG_SSXD_PT* reg = poleOnA ? &p->B : &p->A;
    AG_SURFACE* pole_srf = poleOnA ? srfA : srfB;
    ag_v_copy(br->uvA, pole->pV, 2);
    ag_v_copy(br->uvB, reg->pV, 2);
    for (int i = 0; i < 2; ++i) {
        pole->dpV[i] = s * br->duvA[i];
        reg->dpV[i] = s * br->duvB[i];
    }
    pole->sing = 1;
    /* The branch's (u, v) lies on the pole's edge: inside the domain, so its span is found. */
    (void)ag_srf_find_span(br->uvA[0], br->uvA[1], pole_srf);
    pole->node = pole_srf->node;
    reg->node = regular_node;
    return p;
}

static int usable(const AG_XSS_BRANCH* b, int kind)
{
    int oppA = (b->sgnA0 == 1 && b->sgnA1 == -1) || (b->sgnA0 == -1 && b->sgnA1 == 1);
    int oppB = kind == 1 || (b->sgnB0 == 1 && b->sgnB1 == -1) || (b->sgnB0 == -1 && b->sgnB1 == 1);
    return b->orient && b->kind == kind && !b->degen && oppA && oppB;
}

AG_SSXD* ag_ssxd_at_pole(int poleOnA, AG_SURFACE* srfA, AG_SURFACE* srfB, AG_SNODE* node, int edge, const double* uv,
                         AG_SPANPAIR* pair, int V_id, int* err)
{
    AG_SURFACE* pole_srf = poleOnA ? srfA : srfB;
    AG_SURFACE* reg = poleOnA ? srfB : srfA;
    AG_SNODE* nodes[4] = {node, NULL, NULL, NULL};
    double us[4] = {uv[0]}, vs[4] = {uv[1]};
    int n = ag_snode_spans_at(reg, nodes, us, vs);
    AG_SSXD* out = NULL;
    double V[3];
    if (ag_srf_eval_pt(uv[0], uv[1], reg, V) < 0) {
        *err = 1;
        return NULL;
    }
    AG_SNODE* saved = reg->node;
    for (int k = 0; k < n; ++k) {
        reg->node = nodes[k];
        int e = 0;
        AG_XSS_BRANCH* list = ag_xss_branches_at_pole(pole_srf, edge, reg, us[k], vs[k], &e);
        /* Any refusal leaves the span's branches unknown, not absent. */
        int lost = e != 0;
        for (const AG_XSS_BRANCH* b = list; b && !lost; b = b->next) {
            if (!usable(b, 1))
                continue;
            AG_SSXD* p = branch_point(b, poleOnA, srfA, srfB, nodes[k], pair, V_id, V);
            if (!p)
                lost = 1;
            else if (duplicates(out, p))
                ag_ssxd_loop_free(&p);
            /* Splicing cannot fail; the head stays in the pointer passed. */
            else
                (void)ag_ssxd_loop_append(&out, p);
        }
        ag_xss_branch_list_free(&list);
        if (lost) {
            *err = 1;
            ag_ssxd_loop_free(&out);
            break;
        }
    }
    reg->node = saved;
    return out;
}

AG_SSXD* ag_ssxd_at_two_poles(AG_SURFACE* srfA, AG_SURFACE* srfB, int edgeA, int edgeB, AG_SPANPAIR* pair, int V_id,
                              int* lost)
{
    int err = 0;
    AG_XSS_BRANCH* list = ag_xss_branches_at_two_poles(srfA, edgeA, srfB, edgeB, &err);
    if (err) {
        /* Without the whole set of common directions no point is kept. */
        ag_xss_branch_list_free(&list);
        *lost = 1;
        return NULL;
    }
    AG_SSXD* out = NULL;
    for (const AG_XSS_BRANCH* b = list; b; b = b->next) {
        if (!usable(b, 2))
            continue;
        double PA[3], PB[3], V[3];
        if (ag_srf_eval_pt(b->uvA[0], b->uvA[1], srfA, PA) < 0 || ag_srf_eval_pt(b->uvB[0], b->uvB[1], srfB, PB) < 0) {
            *lost = 1;
            ag_ssxd_loop_free(&out);
            break;
        }
        for (int i = 0; i < 3; ++i)
            V[i] = 0.5 * (PA[i] + PB[i]);
        /* The branch's (u, v) on B was just evaluated: inside the domain, so its span is found. */
        (void)ag_srf_find_span(b->uvB[0], b->uvB[1], srfB);
        AG_SSXD* p = branch_point(b, 1, srfA, srfB, srfB->node, pair, V_id, V);
        if (!p) {
            *lost = 1;
            ag_ssxd_loop_free(&out);
            break;
        }
        p->s_e_i = b->orient == 1 ? -2 : 2;
        p->B.sing = 1;
        if (duplicates(out, p))
            ag_ssxd_loop_free(&p);
        /* Splicing cannot fail; the head stays in the pointer passed. */
        else
            (void)ag_ssxd_loop_append(&out, p);
    }
    ag_xss_branch_list_free(&list);
    return out;
}
