/* From the cut list of a curve against a face to the loops that will be
 * inserted: the cuts moved exactly onto the edges they hit, the stretches
 * inside the face turned into trimming loops, and the loop ends and the
 * edges they land on made to meet. */
#include "geometry/ag_crv_cut_list.h"

#include <math.h>

#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_face_loops.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface.h"
#include "geometry/splitting/ag_alloc_watch.h"

#define PARAM_EQ 1e-10
#define SAME_PT 1e-6
#define REFINE_ERR 7449
#define CUTS_ERR 6189

/* The parameter of te's pedge that matches t on its 3D curve. */
static double pedge_param(const AG_TEDGE* te, double t) { return te->revedge ? -t : t; }

static double dist3(const double* a, const double* b)
{
    return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

/* Point and unit tangents from the left and the right of the curve at t;
 * 0, or -1 when an evaluation failed or a tangent vanished. */
static int pt_tangents(void* crv, double t, double* P, double* L, double* R, int dim)
{
    double Q[3] = {0, 0, 0};
    double D[2][3] = {{0, 0, 0}, {0, 0, 0}};
    double* left[2] = {P, D[0]};
    double* right[2] = {Q, D[1]};
    if (ag_eval(t, crv, -1, 1, left) < 0 || ag_eval(t, crv, 1, 1, right) < 0)
        return -1;
    double* out[2] = {L, R};
    for (int k = 0; k < 2; ++k) {
        double len = 0.0;
        for (int i = 0; i < dim; ++i)
            len += D[k][i] * D[k][i];
        len = sqrt(len);
        if (!(len > 0.0))
            return -1;
        for (int i = 0; i < 3; ++i)
            out[k][i] = i < dim ? D[k][i] / len : 0.0;
    }
    return 0;
}

/* The curve made to pass through P at *t, keeping its directions there;
 * 0, or -1 when the curve cannot be moved (periodic, t off every spline,
 * a tangent that vanishes). */
static int pass_through(AG_CURVE* crv, double* t, const double* P)
{
    double X[3] = {0, 0, 0}, L[3], R[3];
    int dim = crv ? crv->dim : 0;
    if (!crv || dim < 2 || dim > 3 || crv->form == 2 || pt_tangents(crv, *t, X, L, R, dim) != 0)
        return -1;
    double Q[3] = {P[0], P[1], dim == 3 ? P[2] : 0.0};
    return ag_crv_set_pt_tan(crv, t, Q, L, R) == 0 ? 0 : -1;
}

int ag_te_end_pts(AG_TEDGE* te, int end, double* uv, double* P, double* S)
{
    AG_CURVE* edge = te ? ag_te_edge(te) : NULL;
    double d[2];
    if (!edge || !te->pedge || ag_crv_get_domain(te->pedge, d) != 0)
        return 0;
    double t = end ? d[1] : d[0], s = te->revedge ? -t : t;
    if (ag_param_class(te->pedge, t) <= 0 || ag_param_class(edge, s) <= 0)
        return 0;
    double q[3] = {0, 0, 0};
    if (ag_eval_pt(t, te->pedge, q) < 0 || ag_eval_pt(s, edge, P) < 0)
        return 0;
    uv[0] = q[0];
    uv[1] = q[1];
    if (!S)
        return 1;
    AG_FACE* face = ag_te_face(te);
    return face && face->srf && ag_srf_eval_pt(uv[0], uv[1], face->srf, S) >= 0;
}

/* The (u, v) point of te's pedge at t of its 3D curve, clamped to the
 * pedge's domain; 0, or -1. */
static int pedge_pt(AG_TEDGE* te, double t, double* uv)
{
    double d[2], q[3] = {0, 0, 0};
    if (!te->pedge || ag_crv_get_domain(te->pedge, d) != 0)
        return -1;
    double p = pedge_param(te, t);
    p = p < d[0] ? d[0] : p > d[1] ? d[1] : p;
    if (ag_eval_pt(p, te->pedge, q) < 0)
        return -1;
    uv[0] = q[0];
    uv[1] = q[1];
    return 0;
}

int ag_te_pick_twin(AG_TEDGE* te, double t, double u, double v)
{
    AG_TEDGE* tw = te ? te->twin : NULL;
    if (!tw || tw == te || ag_te_face(tw) != ag_te_face(te))
        return 0;
    double a[2], b[2];
    if (pedge_pt(te, t, a) != 0 || pedge_pt(tw, t, b) != 0)
        return 0;
    return fabs(b[0] - u) + fabs(b[1] - v) < fabs(a[0] - u) + fabs(a[1] - v);
}

int ag_te_snap_pt(AG_TEDGE* te, double* t, const double* uv, const double* P, double* out)
{
    AG_CURVE* edge = te ? ag_te_edge(te) : NULL;
    if (!edge || !te->pedge || !t || ag_param_class(edge, *t) <= 0 ||
        ag_param_class(te->pedge, pedge_param(te, *t)) <= 0)
        return 0;
    double s = *t, p = pedge_param(te, s), q[3] = {uv[0], uv[1], 0.0};
    if (pass_through(edge, &s, P) != 0 || pass_through(te->pedge, &p, q) != 0)
        return 0;
    if (out && ag_eval_pt(s, edge, out) < 0)
        return 0;
    *t = s;
    return 1;
}

int ag_te_end_snap(AG_TEDGE* te, int end)
{
    AG_FACE* face = te ? ag_te_face(te) : NULL;
    AG_CURVE* edge = te ? ag_te_edge(te) : NULL;
    double d[2], q[3] = {0, 0, 0}, S[3];
    if (!face || !face->srf || !edge || !te->pedge || ag_crv_get_domain(te->pedge, d) != 0)
        return 0;
    double t = end ? d[1] : d[0], s = te->revedge ? -t : t;
    if (ag_eval_pt(t, te->pedge, q) < 0 || ag_srf_eval_pt(q[0], q[1], face->srf, S) < 0)
        return 0;
    return pass_through(edge, &s, S) == 0;
}

/* The point of te's 3D curve at s: 0, or -1 when te has no 3D curve or s
 * lies off its domain by more than the parameter tolerance. */
static int te_locate(AG_TEDGE* te, double s, double* P)
{
    AG_CURVE* edge = ag_te_edge(te);
    double d[2];
    if (!edge || ag_crv_get_domain(edge, d) != 0 || s < d[0] - PARAM_EQ || s > d[1] + PARAM_EQ)
        return -1;
    return ag_eval_pt(s < d[0] ? d[0] : s > d[1] ? d[1] : s, edge, P) < 0 ? -1 : 0;
}

int ag_cut_list_refine(AG_CURVE* crv, AG_CRV_CUT* ring, double tol, int* err)
{
    double d[2];
    if (!crv || !ring || ag_crv_get_domain(crv, d) != 0) {
        ag_call_error_fn(REFINE_ERR, 1, 904, 2, err);
        return 1;
    }
    double tenth = 0.1 * (d[1] - d[0]);
    AG_CRV_CUT* c = ring;
    do {
        if (c->te) {
            double E[3] = {0, 0, 0}, C[3] = {0, 0, 0}, t = c->t;
            int flag = 0;
            if (te_locate(c->te, c->s, E) != 0 || ag_crv_closest_param(crv, E, &t, &flag) <= 0) {
                ag_call_error_fn(REFINE_ERR, 1, 904, 2, err);
                return 1;
            }
            /* A closed curve's closest point may lie at its other end: the
             * cut stays where it was found. */
            int jump = (c->t < d[0] + tenth && t > d[1] - tenth) || (c->t > d[1] - tenth && t < d[0] + tenth);
            double moved = fabs(t - c->t) > 1000.0 * PARAM_EQ && !jump ? t : c->t;
            if (ag_eval_pt(moved, crv, C) < 0) {
                ag_call_error_fn(REFINE_ERR, 1, 904, 2, err);
                return 1;
            }
            if (dist3(C, E) <= SAME_PT + tol) {
                if (pass_through(crv, &moved, E) != 0) {
                    ag_call_error_fn(REFINE_ERR, 1, 904, 2, err);
                    return 1;
                }
                c->t = moved;
                c->d = 0.0;
            }
        }
        c = c->next;
    } while (c != ring);
    return 0;
}

/* The loop end at a cut on an existing edge and that edge (or its twin on
 * the same face, whichever lies nearer) made to meet. 0, or -1. */
static int snap_edge_end(AG_CRV_CUT* c, AG_TEDGE* lte, int end)
{
    double uv[2], P[3], S[3], out[3];
    if (!ag_te_end_pts(lte, end, uv, P, S))
        return -1;
    AG_TEDGE* te = ag_te_pick_twin(c->te, c->s, uv[0], uv[1]) ? c->te->twin : c->te;
    double t = c->s;
    return ag_te_snap_pt(te, &t, uv, P, out) ? 0 : -1;
}

/* Some steps below carry on past a refused allocation with less than the
 * whole answer: each step is watched, and a refusal fails it. 1 when one
 * came back empty since the last look. */
static int step_refused(int* watching)
{
    int refused = ag_alloc_unwatch(*watching);
    *watching = ag_alloc_watch();
    return refused;
}

/* The steps of ag_face_crv_cuts; null with *step naming the one that
 * failed. */
static AG_CRV_CUT* crv_cuts(AG_FACE* face, AG_CURVE* crv, const double* d, double tol, double ptol, int refine,
                            int* watching, int* step)
{
    int e = 0;
    *step = 1;
    AG_CRV_CUT* ring = ag_face_crv_cut_list(face, crv, tol, &e);
    if (step_refused(watching) || !ring)
        return ring;
    *step = 2;
    if (refine && (ag_cut_list_refine(crv, ring, tol, &e) != 0 || step_refused(watching)))
        return ring;
    /* Cuts that refinement brought together are one. */
    for (AG_CRV_CUT* c = ring->next; c != ring && c->next != ring;) {
        AG_CRV_CUT* next = c->next;
        if (fabs(next->t - c->t) <= PARAM_EQ) {
            c->prev->next = next;
            next->prev = c->prev;
            c->next = c->prev = c;
            ag_crv_cut_list_free(&c);
        }
        c = next;
    }
    *step = 3;
    AG_CRV_CUT* c = ring;
    do {
        AG_CRV_CUT* s = c->next;
        if (c->flag == 0 && s != ring) {
            int whole = c->t - d[0] <= PARAM_EQ && d[1] - s->t <= PARAM_EQ;
            int status = 0;
            AG_CURVE* stretch = whole ? ag_crv_copy(crv, NULL) : ag_crv_extract(crv, c->t, s->t, &status);
            c->loop = stretch && !status ? ag_bnd_from_crv(stretch, face, tol, ptol, &status) : NULL;
            ag_free((void**)&stretch);
            if (c->loop)
                c->loop->owner = face;
            AG_TEDGE* first = c->loop ? c->loop->te0 : NULL;
            if (!first || status || !ag_te_end_snap(first, 0) || !ag_te_end_snap(first->prev, 1))
                return ring;
            if ((c->te && snap_edge_end(c, first, 0) != 0) || (s->te && snap_edge_end(s, first->prev, 1) != 0))
                return ring;
        }
        c = s;
    } while (c != ring);
    if (step_refused(watching))
        return ring;
    *step = 0;
    return ring;
}

AG_CRV_CUT* ag_face_crv_cuts(AG_FACE* face, AG_CURVE* crv, double tol, double ptol, int refine, int* err)
{
    if (err)
        *err = 0;
    double d[2];
    if (!crv || ag_crv_form(crv) < 0 || ag_crv_get_domain(crv, d) != 0)
        return NULL;
    int watching = ag_alloc_watch(), step = 0;
    AG_CRV_CUT* ring = crv_cuts(face, crv, d, tol, ptol, refine, &watching, &step);
    if (ag_alloc_unwatch(watching) && !step)
        step = 3;
    if (!step)
        return ring;
    ag_crv_cut_list_free(&ring);
    ag_call_error_fn(CUTS_ERR, step, 904, 2, err);
    return NULL;
}
