/* Merging the vertex of a fan: after tedges were cut and paired, the 3D
 * curves meeting at one vertex end at slightly different points. The fan
 * is walked through the twin links, one point is chosen (tight edges weigh
 * more), every curve end is moved there and the tolerances are raised
 * where the 2D and 3D geometry of a tedge part by more than they allow. */
#include "geometry/ag_sewing.h"

#include <float.h>
#include <math.h>

#define FAN_MAX 64

static int real(const AG_TEDGE* te) { return te->twin || te->edge; }

AG_TEDGE* ag_te_next_real(AG_TEDGE* te)
{
    if (!te)
        return NULL;
    for (AG_TEDGE* q = te->next; q; q = q->next) {
        if (real(q))
            return q;
        if (q == te)
            return NULL;
    }
    return NULL;
}

AG_TEDGE* ag_te_prev_real(AG_TEDGE* te)
{
    if (!te)
        return NULL;
    for (AG_TEDGE* q = te->prev; q; q = q->prev) {
        if (real(q))
            return q;
        if (q == te)
            return NULL;
    }
    return NULL;
}

typedef struct entry {
    AG_TEDGE* te;
    int end;
    double E[3];
    double g;
} entry;

static int tedge_domain(AG_TEDGE* te, double* d) { return ag_domain(te, d) == 0 ? 0 : -1; }

static int end_point(AG_TEDGE* te, int end, double* P)
{
    double d[2];
    if (tedge_domain(te, d))
        return -1;
    return (end ? ag_eval_pt_left(d[1], te, P) : ag_eval_pt(d[0], te, P)) == 0 ? 0 : -1;
}

/* The fan around the vertex; its size or -1. */
static int collect(AG_TEDGE* p, entry* fan)
{
    AG_TEDGE* start = p;
    int d = 1;
    while (p->twin) {
        AG_TEDGE* q = p->twin;
        if (q->twin != p || (!p->edge) == (!q->edge))
            return -1;
        if (p->revedge == q->revedge)
            d = 1 - d;
        p = d ? ag_te_next_real(q) : ag_te_prev_real(q);
        if (!p)
            return -1;
        if (p == start)
            break;
    }
    int n = 0;
    AG_TEDGE* q = p;
    for (;;) {
        if (n >= FAN_MAX)
            return -1;
        fan[n].te = q;
        fan[n++].end = 1 - d;
        AG_TEDGE* r = d ? ag_te_prev_real(q) : ag_te_next_real(q);
        if (!r)
            return -1;
        if (!r->twin) {
            if (n >= FAN_MAX)
                return -1;
            fan[n].te = r;
            fan[n++].end = d;
            break;
        }
        if (r->twin->twin != r)
            return -1;
        if (r->revedge == r->twin->revedge)
            d = 1 - d;
        q = r->twin;
        if (q == p)
            break;
    }
    return n < 2 ? -1 : n;
}

/* The end of the curve at the entry's vertex moved to V, shortening the
 * curve when V lies inside it: 0, or -1 when memory ran out shortening it
 * (the curve as it was). */
static int move_end(entry* en, const double* V)
{
    AG_TEDGE* holder = en->te->edge ? en->te : en->te->twin;
    AG_CURVE* crv = holder ? (AG_CURVE*)holder->edge : NULL;
    if (!crv || !crv->bs0)
        return 0;
    int end = en->te->revedge ? 1 - en->end : en->end;
    double dom[2];
    if (ag_crv_get_domain(crv, dom) != 0)
        return 0;
    double t = end ? dom[1] : dom[0];
    if (ag_closest_param_guess(crv, V, 8, &t) == 0 && t > dom[0] + 1e-10 && t < dom[1] - 1e-10) {
        AG_CURVE* front = NULL;
        if (ag_crv_split_at(crv, t, &front) != 0)
            return -1;
        if (front && front != crv) {
            if (end) {
                ag_free(&crv);
                crv = front;
            } else
                ag_free(&front);
            /* Remapping answers null only for a curve without splines: never an edge's. */
            (void)ag_crv_reparam(crv, dom[0], dom[1]);
            holder->edge = crv;
        }
    }
    AG_SPLINE* bs = end ? crv->bs0->prev : crv->bs0;
    AG_CNODE* nd = end ? bs->noden : bs->node0;
    double w = bs->rat ? nd->Pw[bs->dim] : 1.0;
    for (int k = 0; k < 3; ++k)
        nd->Pw[k] = V[k] * w;
    if (ag_crv_form(crv) > 0) {
        AG_SPLINE* os = end ? crv->bs0 : crv->bs0->prev;
        AG_CNODE* on = end ? os->node0 : os->noden;
        double ow = os->rat ? on->Pw[os->dim] : 1.0;
        for (int k = 0; k < 3; ++k)
            on->Pw[k] = V[k] * ow;
    }
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        ag_box_invalidate(q);
        ag_bs_form_reset(q);
    }
    ag_box_invalidate(crv);
    crv->form = -2;
    return 0;
}

/* e_tol (and pe_tol) raised until the surface point of the pedge and the
 * 3D point at the vertex end agree within them. */
static void repair_tol(AG_TEDGE* te, int end)
{
    AG_FACE* face = te && te->owner ? te->owner->owner : NULL;
    if (!face || !face->srf || !te->pedge || !ag_te_edge(te))
        return;
    double d[2], uv[2], S[3], P[3];
    if (tedge_domain(te, d))
        return;
    double t = end ? d[1] : d[0];
    if ((end ? ag_eval_pt_left(t, te->pedge, uv) : ag_eval_pt(t, te->pedge, uv)) != 0 ||
        ag_eval_srf_pt(uv[0], uv[1], face->srf, S) != 0 ||
        (end ? ag_eval_pt_left(t, te, P) : ag_eval_pt(t, te, P)) != 0)
        return;
    double g = ag_v_dist(S, P, 3), w = te->e_tol + te->pe_tol;
    int raise = w > DBL_EPSILON ? g > w * (1 - DBL_EPSILON) : (!ag_v_equal(S, P, 3) || g > w * (1 - DBL_EPSILON));
    if (!raise)
        return;
    if (te->e_tol <= te->pe_tol) {
        te->e_tol = fmax(te->e_tol, fmax(0.525 * g, 1e-6));
        if (te->pe_tol < te->e_tol)
            te->pe_tol = te->e_tol;
    } else
        te->e_tol = fmax(1.0625 * g, 1e-6);
}

int ag_te_vertex_merge(AG_TEDGE* te, int which)
{
    AG_TEDGE* p = which > 0 ? ag_te_next_real(te) : te;
    if (!p)
        return -1;
    entry fan[FAN_MAX];
    int n = collect(p, fan);
    if (n < 0)
        return -1;
    double gmin = INFINITY, gmax = 0.0;
    for (int i = 0; i < n; ++i) {
        AG_TEDGE* x = fan[i].te;
        if (end_point(x, fan[i].end, fan[i].E))
            return -1;
        fan[i].g = x->twin ? fmin(x->e_tol, x->twin->e_tol) : x->e_tol;
        gmin = fmin(gmin, fan[i].g);
        gmax = fmax(gmax, fan[i].g);
    }
    /* Edges without tolerance fix the vertex when they agree on it. */
    double V[3] = {0, 0, 0};
    int exact = -1;
    for (int i = 0; i < n; ++i)
        if (fan[i].g == 0.0) {
            if (exact < 0)
                exact = i;
            else if (!ag_v_equal(fan[i].E, fan[exact].E, 3)) {
                exact = -2;
                break;
            }
        }
    if (exact >= 0)
        ag_v_copy(fan[exact].E, V, 3);
    else {
        double e = fmax(gmin, fmax(0.001 * gmax, 1e-6)), sw = 0.0;
        for (int i = 0; i < n; ++i) {
            double w = fan[i].g <= e ? 1.0 : e / fan[i].g;
            for (int k = 0; k < 3; ++k)
                V[k] += w * fan[i].E[k];
            sw += w;
        }
        for (int k = 0; k < 3; ++k)
            V[k] /= sw;
    }
    /* Every end not exactly at V moves: ends that agree only to rounding
     * still leave a loop open to a tolerance of 0. */
    for (int i = 0; i < n; ++i)
        if (ag_v_dist(fan[i].E, V, 3) > 0.0 && move_end(&fan[i], V) < 0)
            return -2;
    for (int i = 0; i < n; ++i) {
        AG_TEDGE* x = fan[i].te;
        repair_tol(x, fan[i].end);
        if (x->twin)
            repair_tol(x->twin, x->twin->revedge != x->revedge ? 1 - fan[i].end : fan[i].end);
    }
    return n;
}
