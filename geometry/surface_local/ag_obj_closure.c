/* Closure of a two-parameter object in each direction: periodic when the
 * control points and knots wrap around, closed when opposite boundaries
 * coincide. */
#include "geometry/surfaces/ag_srf_internal.h"

static AG_SNODE* step_along(AG_SNODE* nd, int along_u, int n)
{
    return along_u ? ag_snode_step_u(nd, n) : ag_snode_step_v(nd, n);
}

static AG_SNODE* next_along(const AG_SNODE* nd, int along_u) { return along_u ? nd->unext : nd->vnext; }
static AG_SNODE* prev_along(const AG_SNODE* nd, int along_u) { return along_u ? nd->uprev : nd->vprev; }
static double knot_along(const AG_SNODE* nd, int along_u) { return along_u ? *nd->u : *nd->v; }

/* Rows across the direction tested: node0's column walked upwards for u,
 * its row walked right for v. */
static AG_SNODE* next_line(const AG_SNODE* nd, int along_u) { return along_u ? nd->vnext : nd->unext; }

/* Walking outwards from a (at t0) and b (at t1) in step, forwards or
 * backwards: the knots keep the same offsets from their ends and the
 * control points both carry coincide. */
static int wraps_like(AG_SNODE* a, AG_SNODE* b, int along_u, int forwards, double t0, double t1, double knot_tol,
                      double pt_tol2, int size)
{
    AG_SNODE* (*step)(const AG_SNODE*, int) = forwards ? next_along : prev_along;
    for (AG_SNODE *p = step(a, along_u), *q = step(b, along_u); p && q; p = step(p, along_u), q = step(q, along_u)) {
        if (fabs((knot_along(q, along_u) - t1) - (knot_along(p, along_u) - t0)) > knot_tol)
            return 0;
        if (p->Pw && q->Pw && ag_v_dist2(p->Pw, q->Pw, size) > pt_tol2)
            return 0;
    }
    return 1;
}

/* Each line of control points must start and end alike, and the knots and
 * control points beyond both ends must repeat the ones inside. */
static int periodic_along(AG_SURFACE* srf, int along_u, double knot_tol, double pt_tol2)
{
    int spans = along_u ? srf->nu : srf->nv;
    int size = ag_srf_cv_size(srf);
    double t0 = knot_along(srf->node0, along_u), t1 = knot_along(srf->noden, along_u);
    for (AG_SNODE* a = srf->node0; a && a->Pw; a = next_line(a, along_u)) {
        AG_SNODE* b = step_along(a, along_u, spans);
        if (!b || !b->Pw || ag_v_dist2(a->Pw, b->Pw, size) > pt_tol2)
            return 0;
        if (!wraps_like(a, b, along_u, 1, t0, t1, knot_tol, pt_tol2, size) ||
            !wraps_like(a, b, along_u, 0, t0, t1, knot_tol, pt_tol2, size))
            return 0;
    }
    return 1;
}

/* The parameters across the direction at which both ends are compared: a
 * surface's knots along node0's line, else the object's breakpoints; their
 * count, -1 without breakpoints, -2 when a request is refused. */
static int across_values(void* ob, int along_u, double** out)
{
    *out = NULL;
    if (ag_type(ob) == AG_SURFACE_ID) {
        AG_SURFACE* srf = ob;
        int n = (along_u ? srf->nv : srf->nu) + 1;
        double* t = ag_alloc_dbl(n);
        if (!t)
            return -2;
        AG_SNODE* nd = srf->node0;
        for (int i = 0; i < n && nd; ++i, nd = next_line(nd, along_u))
            t[i] = along_u ? *nd->v : *nd->u;
        *out = t;
        return n;
    }
    int nu = 0, nv = 0;
    if (ag_n_spans2(ob, &nu, &nv) != 0)
        return -1;
    int n = (along_u ? nv : nu) + 1;
    double* t = ag_alloc_dbl(n);
    double* other = ag_alloc_dbl((along_u ? nu : nv) + 1);
    int ok = t && other ? (along_u ? ag_breaks2(ob, other, t) : ag_breaks2(ob, t, other)) == 0 : -2;
    ag_free_dbl(&other, (along_u ? nu : nv) + 1);
    if (ok != 1) {
        ag_free_dbl(&t, n);
        return ok == -2 ? -2 : -1;
    }
    *out = t;
    return n;
}

/* 1 when the opposite boundaries meet, 0 not, -1 when a request is refused
 * (not known). */
static int ends_meet(void* ob, int along_u, const double* dom, double pt_tol, int dim)
{
    double* across = NULL;
    int n = across_values(ob, along_u, &across);
    if (n <= 0)
        return n == -2 ? -1 : 0;
    double* a = ag_alloc_dbl(dim);
    double* b = ag_alloc_dbl(dim);
    int closed = a && b ? 1 : -1;
    for (int i = 0; closed == 1 && i < n; ++i) {
        double s = across[i];
        int ra = along_u ? ag_eval_srf_pt(dom[0], s, ob, a) : ag_eval_srf_pt(s, dom[1], ob, a);
        int rb = along_u ? ag_eval_srf_pt(dom[2], s, ob, b) : ag_eval_srf_pt(s, dom[3], ob, b);
        if (ra != 0 || rb != 0)
            closed = 0;
        else if (pt_tol == 0.0)
            closed = ag_v_equal(a, b, dim);
        else
            closed = ag_v_dist2(a, b, dim) <= pt_tol * pt_tol;
    }
    ag_free_dbl(&a, dim);
    ag_free_dbl(&b, dim);
    ag_free_dbl(&across, n);
    return closed;
}

static int form_along(void* ob, int along_u, const double* dom, double knot_tol, double pt_tol, int dim)
{
    AG_SURFACE* srf = ag_type(ob) == AG_SURFACE_ID ? ob : NULL;
    if (srf && (along_u ? srf->mu : srf->mv) > 1 && srf->node0 && srf->noden &&
        periodic_along(srf, along_u, knot_tol, pt_tol * pt_tol))
        return 2;
    /* The end parameter must not wrap to the start while it is evaluated. */
    int* form = srf ? (along_u ? &srf->formu : &srf->formv) : NULL;
    int kept = form ? *form : 0;
    if (form)
        *form = 0;
    int closed = ends_meet(ob, along_u, dom, pt_tol, dim);
    if (form)
        *form = kept;
    return closed;
}

int ag_obj_closure_forms(void* ob, double knot_tol, double pt_tol, int* uform, int* vform)
{
    if (uform)
        *uform = 0;
    if (vform)
        *vform = 0;
    int dim = ob ? ag_dim(ob) : 0;
    double dom[4];
    if (dim <= 0 || ag_domain(ob, dom) != 0)
        return 0;
    if (knot_tol < 0.0)
        knot_tol = 0.0;
    int fu = form_along(ob, 1, dom, knot_tol, pt_tol, dim);
    int fv = form_along(ob, 0, dom, knot_tol, pt_tol, dim);
    if (fu < 0 || fv < 0)
        return -1;
    if (uform)
        *uform = fu;
    if (vform)
        *vform = fv;
    return fu != 0 || fv != 0;
}
