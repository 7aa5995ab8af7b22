/* Starts at a point pair, segment ends against the domain edges, a point
 * pair refined onto both surfaces and the nearest start of a ring. */
#include <float.h>
#include <math.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_ssx_ends.h"
#include "geometry/ag_surface_iso.h"

#define ON_BOUNDARY 1e-10
#define ALONG_SURFACE 1e-4
#define REFINE_TOL 1e-8

/* ---- Starts at a point pair ------------------------------------------------------- */

/* Point, partials and unit normal at the record's (u, v). */
static int rec_normal(AG_SSX_REC* rec)
{
    return ag_srf_eval_normal(rec->uv[0], rec->uv[1], rec->srf, rec->P, rec->Su, rec->Sv, rec->N) >= 0;
}

/* 1 when the (u, v) direction of d at the record's point runs into its
 * surface's domain: not out across a boundary of an open direction. */
static int runs_inside(const AG_SSX_REC* rec, const double* d)
{
    double duv[2], u[2], v[2];
    int status = 0;
    ag_srf_tan_to_uv(d, rec->Su, rec->Sv, duv, &status);
    if (status || ag_srf_domain(rec->srf, u, v) < 0)
        return 0;
    const double* uv = rec->uv;
    if (rec->srf->formu < 1 &&
        ((uv[0] - u[0] <= ON_BOUNDARY && duv[0] < 0) || (u[1] - uv[0] <= ON_BOUNDARY && duv[0] > 0)))
        return 0;
    if (rec->srf->formv < 1 &&
        ((uv[1] - v[0] <= ON_BOUNDARY && duv[1] < 0) || (v[1] - uv[1] <= ON_BOUNDARY && duv[1] > 0)))
        return 0;
    return 1;
}

/* The side of d on which the other surface lies, seen from one surface
 * (own normal n, the other's m): the sign of m . (n x d). */
static double side_sign(const double* n, const double* m, const double* d)
{
    double c[3];
    ag_v_cross(n, d, c);
    return ag_v_dot(m, c, 3);
}

static int same_dir(const double* a, const double* b) { return ag_v_dot(a, b, 3) >= 1.0 - sqrt(DBL_EPSILON); }

/* The starts at one point pair into made (at most two), 0 when the
 * surfaces touch there or no sense qualifies, -1 when a surface cannot be
 * evaluated or memory runs out (nothing left in made). A sense qualifies
 * when it runs into both domains and the surfaces lie on opposite sides
 * of it, on both surfaces or (first_only) on the first. which, edge and
 * the span node of that surface (edge_node) pass to ag_ssx_start_at
 * (edge -1: no edge, and the code tells the sense). */
static int pair_starts(AG_SSX_REC* pt1, AG_SSX_REC* pt2, int first_only, int which, int edge, AG_SNODE* edge_node,
                       void* owner, AG_SSX_START** made)
{
    AG_SURFACE *s1 = pt1->srf, *s2 = pt2->srf;
    /* A point off its domain has no span to start in. */
    if (!ag_srf_find_span(pt1->uv[0], pt1->uv[1], s1))
        return -1;
    AG_SNODE* n1 = s1->node;
    if (!ag_srf_find_span(pt2->uv[0], pt2->uv[1], s2) || !rec_normal(pt1) || !rec_normal(pt2))
        return -1;
    AG_SNODE* n2 = s2->node;
    if (edge_node)
        *(which == 2 ? &n2 : &n1) = edge_node;
    double T[3];
    ag_v_cross(pt2->N, pt1->N, T);
    if (ag_v_len_l1(T, 3) <= sqrt(DBL_EPSILON) || !ag_v_unit_tol(T, T, 3, 0.0))
        return 0;
    double kept[2][3];
    int n_kept = 0, codes[2];
    for (int flag = 1; flag >= 0; --flag) {
        double d[3];
        ag_v_scale(flag ? 1.0 : -1.0, T, d, 3);
        if (!runs_inside(pt1, d) || !runs_inside(pt2, d))
            continue;
        if (!(side_sign(pt1->N, pt2->N, d) != 0.0 && (first_only || side_sign(pt2->N, pt1->N, d) != 0.0)))
            continue;
        /* A start runs along n2 x n1; the other sense is turned round. */
        double* t = kept[n_kept];
        ag_v_scale(flag ? 1.0 : -1.0, d, t, 3);
        int dup = 0;
        for (int i = 0; i < n_kept; ++i)
            dup |= same_dir(kept[i], t);
        if (!dup)
            codes[n_kept++] = flag ? 2 : -2;
    }
    for (int i = 0; i < n_kept; ++i) {
        int err = 0;
        made[i] = ag_ssx_start_at(s1, s2, n1, n2, which, edge, pt1->uv, pt2->uv, owner, &err);
        if (!made[i] || err) {
            for (int j = 0; j <= i; ++j)
                ag_ssx_start_free(&made[j]);
            return -1;
        }
        if (edge < 0)
            made[i]->dir = codes[i];
    }
    return n_kept;
}

int ag_ssx_starts_at_pts(AG_SSX_REC* pt1, AG_SSX_REC* pt2, void* owner, AG_SSX_START** ring)
{
    if (!pt1 || !pt2 || !ring || !pt1->srf || !pt2->srf)
        return -1;
    /* Every start is made before any joins the ring: no partial answer. */
    AG_SSX_START* made[2] = {NULL, NULL};
    int n = pair_starts(pt1, pt2, 0, 1, -1, NULL, owner, made);
    for (int i = 0; i < n; ++i)
        ag_ring_append(made[i], (void**)ring);
    return n;
}

/* The span edge as an iso-curve of the whole surface, with the range of
 * its parameter that the span covers. */
static AG_CURVE* span_edge_curve(AG_SURFACE* srf, const AG_SNODE* node, int edge, double* range)
{
    int along_u = edge == 0 || edge == 2;
    range[0] = along_u ? *node->u : *node->v;
    range[1] = along_u ? *node->unext->u : *node->vnext->v;
    double at[2];
    ag_srf_edge_uv(node, edge, range[0], at);
    return along_u ? ag_srf_iso_crv_v(at[1], srf, NULL) : ag_srf_iso_crv_u(at[0], srf, NULL);
}

/* 1 when a start of the ring lies at s's point along s's tangent. */
static int already_made(AG_SSX_START* ring, const AG_SSX_START* s)
{
    for (AG_SSX_START* q = ring; q; q = q->next == ring ? NULL : q->next)
        if (ag_v_dist(q->P, s->P, 3) <= ag_tol.dist && same_dir(q->T, s->T))
            return 1;
    return 0;
}

int ag_ssx_starts_on_edge(int which, AG_SURFACE* s1, AG_SURFACE* s2, AG_SNODE* node, int edge, void* owner,
                          AG_SSX_START** ring, int* err)
{
    if (err)
        *err = 0;
    AG_SURFACE* own = which == 2 ? s2 : s1;
    AG_SURFACE* other = which == 2 ? s1 : s2;
    if (!s1 || !s2 || !node || !node->unext || !node->vnext || edge < 0 || edge > 3 || !ring ||
        (which != 1 && which != 2))
        return -1;
    double range[2];
    AG_CURVE* crv = span_edge_curve(own, node, edge, range);
    AG_XCS_HEADER* hdr = crv ? ag_xcs_header_new(crv, other, ag_tol.dist, NULL) : NULL;
    if (!hdr) {
        ag_crv_free((void**)&crv);
        return -1;
    }
    int e = 0;
    ag_x_crv_srf(hdr, &e);
    AG_SSX_START* made = NULL;
    int count = e ? -1 : 0;
    for (AG_CSXD* m = hdr->csxd0; m && count >= 0; m = m->next == hdr->csxd0 ? NULL : m->next) {
        if (m->t < range[0] - ON_BOUNDARY || m->t > range[1] + ON_BOUNDARY)
            continue;
        double uv_own[2], uv_other[2] = {m->uv[0], m->uv[1]};
        ag_srf_edge_uv(node, edge, ag_clamp(m->t, range[0], range[1]), uv_own);
        double P[2][3], Su[2][3], Sv[2][3], N[2][3];
        AG_SSX_REC r[2];
        /* It answers the record it was given. */
        (void)ag_ssx_rec_set(s1, which == 2 ? uv_other : uv_own, P[0], Su[0], Sv[0], N[0], NULL, NULL, &r[0]);
        (void)ag_ssx_rec_set(s2, which == 2 ? uv_own : uv_other, P[1], Su[1], Sv[1], N[1], NULL, NULL, &r[1]);
        AG_SSX_START* at[2] = {NULL, NULL};
        int n = pair_starts(&r[0], &r[1], 1, which, edge, node, owner, at);
        if (n < 0)
            count = -1;
        for (int i = 0; i < n; ++i) {
            if (already_made(made, at[i])) {
                ag_ssx_start_free(&at[i]);
                continue;
            }
            ag_ring_append(at[i], (void**)&made);
            ++count;
        }
    }
    ag_xcs_header_free(&hdr);
    ag_crv_free((void**)&crv);
    if (count < 0) {
        if (err && e)
            *err = e;
        ag_ssx_start_free(&made);
        return -1;
    }
    /* The whole answer joins the caller's ring at once. */
    while (made) {
        AG_SSX_START* s = made;
        made = s->next == s ? NULL : s->next;
        s->prev->next = s->next;
        s->next->prev = s->prev;
        ag_ring_append(s, (void**)ring);
    }
    return count;
}

AG_SSX_START* ag_ssx_nearest_start(AG_SSX_START* ring, const double* ref, double* dist)
{
    AG_SSX_START* best = NULL;
    double least = 0.0;
    for (AG_SSX_START* s = ring; s; s = s->next == ring ? NULL : s->next) {
        double d = ag_v_dist(s->P, ref, 3);
        if (!best || d < least) {
            best = s;
            least = d;
        }
    }
    if (best && dist)
        *dist = least;
    return best;
}

/* ---- Segment ends -------------------------------------------------------------------- */

int ag_ssx_end_class(const AG_SSX_SEG_END* end, void* crv, AG_SURFACE* srf)
{
    if (!end)
        return -1;
    int edges = (end->on_edge[0] != 0) + (end->on_edge[1] != 0);
    if (end->flagged)
        return edges == 2 ? 1 : edges == 1 ? 2 : 3;
    if (edges)
        return edges == 1 ? 4 : 2;
    if (end->tangent)
        return 5;
    if (!crv || !srf)
        return -1;
    const double* uv = end->which == 2 ? end->uv2 : end->uv1;
    double C[3], T[3], S[3], N[3];
    if (ag_eval_frenet(end->t, crv, 1, C, T, NULL) < 0 || ag_srf_pt_normal(uv[0], uv[1], srf, S, N) < 0)
        return -1;
    return fabs(ag_v_dot(T, N, 3)) < ALONG_SURFACE ? 5 : 0;
}

int ag_ssx_end_on_edge(AG_SURFACE* s1, AG_SURFACE* s2, const AG_SSX_SEG_END* end)
{
    return end && ag_node_on_domain_edge(end->node, end->dir, end->which == 2 ? s2 : s1);
}

int ag_ssx_rec_edge_pts(AG_SURFACE* s1, AG_SURFACE* s2, const AG_SSX_SEG_END* end, AG_SNODE** nodes, double (*uv)[2],
                        double (*P)[3], int* codes)
{
    AG_SURFACE* srf = end ? (end->which == 2 ? s2 : s1) : NULL;
    if (!srf || !end->node || end->dir < 0 || end->dir > 3 || !nodes || !uv || !P || !codes)
        return -1;
    const double* at = end->which == 2 ? end->uv2 : end->uv1;
    /* The coordinate that varies along the edge. */
    double value = end->dir == 0 || end->dir == 2 ? at[0] : at[1];
    nodes[0] = end->node;
    codes[0] = end->dir;
    int count = 1;
    if (ag_srf_node_step_edge(srf, end->node, end->dir, &nodes[1], &codes[1]))
        count = 2;
    for (int i = 0; i < count; ++i) {
        ag_srf_edge_uv(nodes[i], codes[i], value, uv[i]);
        if (ag_eval_srf_pt(uv[i][0], uv[i][1], srf, P[i]) < 0)
            return -1;
    }
    return count;
}

/* ---- Point pairs ------------------------------------------------------------------------ */

int ag_ssx_refine_pair(AG_SURFACE* s1, AG_SURFACE* s2, const AG_SSX_PT_PAIR* in, AG_SSX_PT_PAIR* out, double* dist)
{
    if (!s1 || !s2 || !in || !out)
        return 0;
    double uv1[2] = {in->uv1[0], in->uv1[1]}, uv2[2] = {in->uv2[0], in->uv2[1]};
    double P1[3], Su1[3], Sv1[3], N1[3], P2[3], Su2[3], Sv2[3], N2[3];
    AG_SSX_REC r1, r2;
    /* It answers the record it was given. */
    (void)ag_ssx_rec_set(s1, uv1, P1, Su1, Sv1, N1, NULL, NULL, &r1);
    (void)ag_ssx_rec_set(s2, uv2, P2, Su2, Sv2, N2, NULL, NULL, &r2);
    if (!rec_normal(&r1) || !rec_normal(&r2))
        return 0;
    double mid[3], T[3], X[3];
    ag_v_mid(in->P1, in->P2, mid, 3);
    ag_v_cross(N2, N1, T);
    if (!ag_v_unit_tol(T, T, 3, sqrt(DBL_EPSILON)))
        return 0;
    int steps = ag_ssx_correct(&r1, &r2, mid, T, X, REFINE_TOL);
    if (steps <= 0)
        return 0;
    double Q1[3], Q2[3];
    if (ag_eval_srf_pt(uv1[0], uv1[1], s1, Q1) < 0 || ag_eval_srf_pt(uv2[0], uv2[1], s2, Q2) < 0)
        return 0;
    for (int i = 0; i < 2; ++i) {
        out->uv1[i] = uv1[i];
        out->uv2[i] = uv2[i];
    }
    ag_v_copy(Q1, out->P1, 3);
    ag_v_copy(Q2, out->P2, 3);
    if (dist)
        *dist = ag_v_dist(Q1, mid, 3);
    return steps;
}
