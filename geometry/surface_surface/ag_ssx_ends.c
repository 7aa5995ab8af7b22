/* Starts at a point pair, segment ends against the domain edges, a point
 * pair refined onto both surfaces and the nearest start of a ring. */
#include <float.h>
#include <math.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_ssx_ends.h"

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
    if (rec->srf->formu < 1 && ((uv[0] - u[0] <= ON_BOUNDARY && duv[0] < 0) || (u[1] - uv[0] <= ON_BOUNDARY && duv[0] > 0)))
        return 0;
    if (rec->srf->formv < 1 && ((uv[1] - v[0] <= ON_BOUNDARY && duv[1] < 0) || (v[1] - uv[1] <= ON_BOUNDARY && duv[1] > 0)))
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

int ag_ssx_starts_at_pts(AG_SSX_REC* pt1, AG_SSX_REC* pt2, void* owner, AG_SSX_START** ring)
{
    if (!pt1 || !pt2 || !ring || !pt1->srf || !pt2->srf)
        return -1;
    AG_SURFACE *s1 = pt1->srf, *s2 = pt2->srf;
    /* A point off its domain has no span to start in. */
    if (!ag_srf_find_span(pt1->uv[0], pt1->uv[1], s1))
        return -1;
    AG_SNODE* n1 = s1->node;
    if (!ag_srf_find_span(pt2->uv[0], pt2->uv[1], s2) || !rec_normal(pt1) || !rec_normal(pt2))
        return -1;
    AG_SNODE* n2 = s2->node;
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
        if (!(side_sign(pt1->N, pt2->N, d) * side_sign(pt2->N, pt1->N, d) < 0))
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
    /* Every start is made before any joins the ring: no partial answer. */
    AG_SSX_START* made[2] = {NULL, NULL};
    for (int i = 0; i < n_kept; ++i) {
        int err = 0;
        made[i] = ag_ssx_start_at(s1, s2, n1, n2, 1, -1, pt1->uv, pt2->uv, owner, &err);
        if (!made[i] || err) {
            for (int j = 0; j <= i; ++j)
                ag_ssx_start_free(&made[j]);
            return -1;
        }
        made[i]->dir = codes[i];
    }
    for (int i = 0; i < n_kept; ++i)
        ag_ring_append(made[i], (void**)ring);
    return n_kept;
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
    ag_ssx_rec_set(s1, uv1, P1, Su1, Sv1, N1, NULL, NULL, &r1);
    ag_ssx_rec_set(s2, uv2, P2, Su2, Sv2, N2, NULL, NULL, &r2);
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
