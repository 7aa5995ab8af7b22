/* The cut list of a 3D curve against a face: where the curve meets the
 * face's edges, merged into one ring by parameter, and the stretches
 * between the cuts classified as inside, along an edge or outside. */
#include "geometry/ag_crv_cut_list.h"

#include <math.h>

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

/* How the stretch of the curve over [a, b] lies against the face: 1 its
 * middle point within tol of an edge, 0 over the face's region, 2 off it
 * (no closest point, or one far from it); -1 when a search or evaluation
 * failed. */
static int classify(AG_FACE* face, AG_CURVE* crv, double a, double b, double tol)
{
    double P[4] = {0}, Q[3] = {0, 0, 0}, uv[2] = {0, 0};
    if (ag_eval_pt(0.5 * (a + b), crv, P) < 0)
        return -1;
    AG_TE_AT_PT found = {0};
    int e = 0;
    double keep = 0.0;
    ag_get_tol(&keep);
    ag_set_tol(tol, 1);
    int on_edge = ag_face_find_edge_at_pt(P, face, &found, &e);
    ag_set_tol(keep, 1);
    if (e)
        return -1;
    if (on_edge)
        return 1;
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
        c->flag = c->next == ring ? 2 : classify(face, crv, c->t, c->next->t, ctol);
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
