/* The cut list of a 3D curve against a face: where the curve meets the
 * face's edges, merged into one ring by parameter, and the stretches
 * between the cuts classified as inside, along an edge or outside. */
#include "geometry/ag_crv_cut_list.h"

#include <math.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_uv_trim.h"

#define PARAM_EQ 1e-10

AG_CRV_CUT* ag_cut_new(AG_CRV_CUT* prev, AG_CRV_CUT* next, double t, double s, AG_TEDGE* te, double d, int flag)
{
    AG_CRV_CUT* c = ag_alloc(sizeof *c);
    if (!c)
        return NULL;
    c->t = t;
    c->s = s;
    c->te = te;
    c->d = d;
    c->flag = flag;
    c->loop = NULL;
    if (!prev && next)
        prev = next->prev;
    if (!next && prev)
        next = prev->next;
    if (prev && next) {
        c->prev = prev;
        c->next = next;
        prev->next = c;
        next->prev = c;
    } else
        c->next = c->prev = c;
    return c;
}

void ag_crv_cut_list_free(AG_CRV_CUT** pring)
{
    AG_CRV_CUT* first = pring ? *pring : NULL;
    if (!first)
        return;
    first->prev->next = NULL;
    while (first) {
        AG_CRV_CUT* next = first->next;
        ag_free((void**)&first->loop);
        void* p = first;
        ag_dealloc(&p, sizeof *first);
        first = next;
    }
    *pring = NULL;
}

int ag_cut_list_merge(AG_CURVE* crv, AG_CCXD* records, double tol, AG_CRV_CUT* ring, AG_TEDGE* te)
{
    (void)crv;
    AG_CCXD* x = records;
    if (!x || !ring)
        return 0;
    do {
        double t = x->s;
        int exact = x->dist <= ag_tol.dist;
        /* The last cut at or before t; the ring's first record holds the
         * curve's start, its last the end. */
        AG_CRV_CUT* c = ring;
        while (c->next != ring && c->next->t <= t + PARAM_EQ)
            c = c->next;
        AG_CRV_CUT* near = fabs(c->t - t) <= PARAM_EQ ? c : fabs(c->next->t - t) <= PARAM_EQ ? c->next : NULL;
        if (near) {
            if ((exact && !near->flag) || (!near->te && x->dist < tol + 1e-6) || x->dist < near->d) {
                near->t = t;
                near->s = x->t;
                near->te = te;
                near->d = x->dist;
                near->flag = exact;
            }
        } else if (t > ring->t && t < ring->prev->t && !ag_cut_new(c, c->next, t, x->t, te, x->dist, exact))
            return -1;
        x = x->next;
    } while (x != records);
    return 0;
}

/* 1 when the stretch between two cuts on the same 3D edge runs along it:
 * the edge's point halfway between the cuts lies within the edge's
 * tolerance plus tol of the curve, and the curve's middle point P within
 * that of the edge. */
static int along_edge(AG_CURVE* crv, const AG_CRV_CUT* a, const AG_CRV_CUT* b, const double* P, double tol)
{
    AG_CURVE* edge = a->te && b->te ? ag_te_edge(a->te) : NULL;
    if (!edge || edge != ag_te_edge(b->te))
        return 0;
    double E[4] = {0}, near = a->te->e_tol + tol;
    AG_PONCRV r;
    if (ag_eval_pt(0.5 * (a->s + b->s), edge, E) < 0)
        return 0;
    return ag_crv_pt_near(E, crv, NULL, near, &r) && ag_crv_pt_near(P, edge, NULL, near, &r);
}

/* 1 when P lies within tol of the 3D curve of an edge of the face, 0 when
 * of none, -1 when a closest point could not be had. */
static int near_an_edge(AG_FACE* face, const double* P, double tol)
{
    AG_BOUNDARY* b = face->ob;
    do {
        AG_TEDGE* te = b->te0;
        if (te)
            do {
                AG_CURVE* edge = ag_te_edge(te);
                double t = 0.0, C[4] = {0};
                int flag = 0;
                if (edge) {
                    if (ag_crv_closest_param(edge, P, &t, &flag) <= 0 || ag_eval_pt(t, edge, C) < 0)
                        return -1;
                    if (sqrt((C[0] - P[0]) * (C[0] - P[0]) + (C[1] - P[1]) * (C[1] - P[1]) +
                             (C[2] - P[2]) * (C[2] - P[2])) <= tol)
                        return 1;
                }
                te = te->next;
            } while (te != b->te0);
        b = b->next;
    } while (b != face->ob);
    return 0;
}

/* How the stretch of the curve from cut a to cut b lies against the face:
 * 1 along the edge both cuts lie on, or its middle point within tol of an
 * edge, 0 over the face's region, 2 off it (no closest point, or one far
 * from it); -1 when a search or evaluation failed. */
static int classify(AG_FACE* face, AG_CURVE* crv, const AG_CRV_CUT* a, const AG_CRV_CUT* b, double tol)
{
    double P[4] = {0}, Q[3] = {0, 0, 0}, uv[2] = {0, 0};
    if (ag_eval_pt(0.5 * (a->t + b->t), crv, P) < 0)
        return -1;
    if (along_edge(crv, a, b, P, tol))
        return 1;
    int on_edge = near_an_edge(face, P, tol);
    if (on_edge)
        return on_edge < 0 ? -1 : 1;
    int e = 0;
    int status = 0;
    int got = ag_srf_closest_param(face->srf, P, uv, &status);
    if (status)
        return -1;
    if (!got)
        return 2;
    if (ag_srf_eval_pt(uv[0], uv[1], face->srf, Q) < 0)
        return -1;
    double d2 = (P[0] - Q[0]) * (P[0] - Q[0]) + (P[1] - Q[1]) * (P[1] - Q[1]) + (P[2] - Q[2]) * (P[2] - Q[2]);
    if (d2 > 1e6 * tol * tol)
        return 2;
    int in = ag_face_pt_in(face, uv[0], uv[1], &e);
    if (e)
        return -1;
    return in == 1 ? 0 : 2;
}

AG_CRV_CUT* ag_face_crv_cut_list(AG_FACE* face, AG_CURVE* crv, double tol, int* err)
{
    if (err)
        *err = 0;
    double d[2];
    if (!face || !face->ob || !face->srf || !crv || ag_crv_get_domain(crv, d) != 0)
        return NULL;
    AG_CRV_CUT* ring = ag_cut_new(NULL, NULL, d[0], 0.0, NULL, 0.0, 0);
    int bad = !ring || !ag_cut_new(ring, ring, d[1], 0.0, NULL, 0.0, 0);
    AG_BOUNDARY* b = face->ob;
    if (!bad)
        do {
            AG_TEDGE* te = b->te0;
            do {
                AG_CURVE* e = ag_te_edge(te);
                if (e) {
                    double eps = te->e_tol + tol;
                    AG_XCC_HEADER hdr = {0, eps > 1e-6 ? eps : 1e-6, crv, e, NULL};
                    int st = 0;
                    ag_xcc_intersect(&hdr, &st);
                    if (st || ag_cut_list_merge(crv, hdr.ccxd0, eps, ring, te) != 0)
                        bad = 1;
                    ag_ccxd_ring_free(&hdr.ccxd0);
                }
                te = te->next;
            } while (!bad && te != b->te0);
            b = b->next;
        } while (!bad && b != face->ob);
    if (bad) {
        ag_crv_cut_list_free(&ring);
        if (err)
            *err = 1;
        return NULL;
    }
    double ctol = tol > 1e-6 ? tol : 1e-6;
    AG_CRV_CUT* c = ring;
    do {
        c->flag = c->next == ring ? 2 : classify(face, crv, c, c->next, ctol);
        if (c->flag < 0) {
            ag_crv_cut_list_free(&ring);
            if (err)
                *err = 1;
            return NULL;
        }
        c = c->next;
    } while (c != ring);
    return ring;
}
