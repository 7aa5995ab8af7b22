/* Parameters of a trimming edge's 3D curve carried over to its own pedge
 * and its twin's, and the split of an edge (and its twin) at such a
 * parameter. */
#include <math.h>

#include "geometry/ag_surface_closest.h"
#include "geometry/topology/ag_topo_internal.h"

/* The parameter of side's pedge whose surface point is Q, the point at x
 * of the shared 3D curve. */
static int pedge_param(AG_TEDGE* side, double x, const double* Q, double* out)
{
    AG_SURFACE* srf = ag_face_srf(ag_te_face(side));
    AG_CURVE* pe = side->pedge;
    if (!pe || !srf)
        return -1;
    double g = side->revedge ? -x : x, uv[2], pe_uv[2];
    if (ag_eval_pt(g, pe, pe_uv) != 0)
        return -1;
    uv[0] = pe_uv[0];
    uv[1] = pe_uv[1];
    int pole = ag_srf_closest_param_guess(srf, Q, 40, uv);
    if (pole < 0 || pole > 4)
        return -1;
    /* On a collapsed side every parameter along it is the same point: the
     * pedge's own value there is the one that fits the pedge. */
    if (pole == 2 || pole == 4)
        uv[1] = pe_uv[1];
    else if (pole == 1 || pole == 3)
        uv[0] = pe_uv[0];
    double t = g, S[AG_MAX_DIM], X[2];
    double tol = side->pe_tol + side->e_tol;
    if (tol < 1e-6)
        tol = 1e-6;
    int dim = ag_dim(srf);
    int ok = ag_closest_param_guess(pe, uv, 40, &t) == 0 && ag_eval_pt(t, pe, X) == 0 &&
             ag_srf_eval_pt(X[0], X[1], srf, S) >= 0 && dim > 0 && dim <= AG_MAX_DIM && ag_v_dist(S, Q, dim) <= tol;
    if (!ok && ag_closest_param_guess(pe, uv, 0, &t) != 0)
        return -1;
    *out = t;
    return 0;
}

int ag_te_edge_params(AG_TEDGE* te, double x, double* own, double* twin)
{
    void* G = te ? ag_te_edge(te) : NULL;
    if (!G) {
        if (own)
            *own = x;
        if (twin)
            *twin = -x;
        return twin ? -1 : 0;
    }
    double Q[AG_MAX_DIM];
    int dim = ag_dim(G);
    if (dim <= 0 || dim > AG_MAX_DIM || ag_eval_pt(x, G, Q) != 0)
        return -1;
    if (own && pedge_param(te, x, Q, own) != 0)
        return -1;
    if (twin && te->twin && pedge_param(te->twin, x, Q, twin) != 0)
        return -1;
    return 0;
}

int ag_te_closest_params(AG_TEDGE* te, const double* P, double* t, double* own, double* twin)
{
    void* G = te ? ag_te_edge(te) : NULL;
    double x = 0.0;
    if (!G || ag_closest_param(G, P, &x) != 0)
        return -1;
    if (t)
        *t = x;
    if (!own && !twin)
        return 0;
    return ag_te_edge_params(te, x, own, twin);
}

/* A copy of crv cut at t: the part before t into *front, the rest into
 * *back; 0 when the copy or the cut failed (t at an end cuts nothing). */
static int split_copy(void* crv, double t, AG_CURVE** front, AG_CURVE** back)
{
    *front = *back = NULL;
    if (!crv || ag_type(crv) != AG_CURVE_ID)
        return 0;
    AG_CURVE* copy = ag_crv_copy(crv, NULL);
    if (!copy)
        return 0;
    AG_CURVE* head = ag_crv_split(copy, t);
    if (!head || head == copy) {
        ag_free(&copy);
        return 0;
    }
    *front = head;
    *back = copy;
    return 1;
}

/* The pedge piece put on the parameters of the 3D piece it traces: the
 * same range, negated when the edge runs against its 3D curve. */
static void fit_range(AG_CURVE* pe, AG_CURVE* piece3d, int reversed)
{
    double d[2];
    if (ag_crv_get_domain(piece3d, d) != 0)
        return;
    /* Remapping answers null only for a curve without splines: never a pedge's. */
    if (reversed)
        (void)ag_crv_reparam(pe, -d[1], -d[0]);
    else
        (void)ag_crv_reparam(pe, d[0], d[1]);
}

/* Puts the lone edge n into side's ring: after side when side runs with
 * the 3D curve (n traces the second part), before it when against. */
static void link_beside(AG_TEDGE* side, AG_TEDGE* n)
{
    AG_TEDGE* before = side->revedge ? side->prev : side;
    AG_TEDGE* after = before->next;
    n->prev = before;
    n->next = after;
    before->next = n;
    after->prev = n;
    n->owner = side->owner;
}

/* side keeps the pedge piece that traces the first 3D part, its new
 * neighbour n the other one. */
static void split_side(AG_TEDGE* side, AG_TEDGE* n, AG_CURVE* first3d, AG_CURVE* second3d, AG_CURVE* pe_front,
                       AG_CURVE* pe_back)
{
    AG_CURVE* keep = side->revedge ? pe_back : pe_front;
    AG_CURVE* give = side->revedge ? pe_front : pe_back;
    fit_range(keep, first3d, side->revedge);
    fit_range(give, second3d, side->revedge);
    ag_free(&side->pedge);
    side->pedge = keep;
    side->gcon = -1;
    n->pedge = give;
    n->revedge = side->revedge;
    n->mono = side->mono;
    n->e_tol = side->e_tol;
    n->pe_tol = side->pe_tol;
    n->gcon = -1;
    link_beside(side, n);
    ag_box_invalidate(side->owner);
}

int ag_te_split(AG_TEDGE* te, double t, int* flag)
{
    if (flag)
        *flag = 0;
    AG_TEDGE* tw = te ? te->twin : NULL;
    void* G = te ? ag_te_edge(te) : NULL;
    double s = 0.0, s_tw = 0.0;
    AG_CURVE *g1 = NULL, *g2 = NULL, *p1 = NULL, *p2 = NULL, *q1 = NULL, *q2 = NULL;
    AG_TEDGE *n = NULL, *n_tw = NULL;
    if (!G || !te->pedge || ag_te_edge_params(te, t, &s, tw ? &s_tw : NULL) != 0)
        goto fail;
    if (!split_copy(G, t, &g1, &g2) || !split_copy(te->pedge, s, &p1, &p2))
        goto fail;
    if (tw && (!tw->pedge || !split_copy(tw->pedge, s_tw, &q1, &q2)))
        goto fail;
    /* Everything that can fail is made before the edges change. */
    if (!(n = ag_create(AG_TEDGE_ID)) || (tw && !(n_tw = ag_create(AG_TEDGE_ID))))
        goto fail;
    n->next = n->prev = n;
    split_side(te, n, g1, g2, p1, p2);
    if (tw) {
        n_tw->next = n_tw->prev = n_tw;
        split_side(tw, n_tw, g1, g2, q1, q2);
        n->twin = n_tw;
        n_tw->twin = n;
    }
    /* The first 3D part stays where the curve was; the second goes to the
     * new edge beside it. */
    AG_TEDGE* holder = te->edge ? te : tw;
    ag_free(&holder->edge);
    holder->edge = g1;
    (holder == te ? n : n_tw)->edge = g2;
    return 1;
fail:
    ag_free(&g1);
    ag_free(&g2);
    ag_free(&p1);
    ag_free(&p2);
    ag_free(&q1);
    ag_free(&q2);
    ag_free(&n);
    ag_free(&n_tw);
    if (flag)
        *flag = 1;
    return 0;
}
