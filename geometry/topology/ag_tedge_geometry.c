/* The trimming edge as a one-parameter object: its parameter is the
 * pedge's, and its points are the 3D curve's (own or the twin's), taken at
 * the negated parameter when that curve runs against the pedge; a singular
 * edge is the one point its side collapses to. */
#include <math.h>

#include "geometry/topology/ag_topo_internal.h"

/* Lets the generic object calls work on a trimming edge through the class table at the end. Most
   functions ask ag_te_edge for the 3D curve and forward the call, changing the sign of parameters
   when revedge is set. Without a curve, evaluation, closest point, point test and drawing fall
   back on the singular point, and the others report failure or an empty result. The parameter
   range comes from the pedge, so an edge needs one even when its points come from a curve.
   te_param_class stands apart, as it takes the 3D curve's parameter unchanged. */
static void* te_next(void* ob) { return ((AG_TEDGE*)ob)->next; }
static void* te_prev(void* ob) { return ((AG_TEDGE*)ob)->prev; }
static void* te_owner(void* ob) { return ((AG_TEDGE*)ob)->owner; }

static void* te_child(void* ob, int i)
{
    AG_TEDGE* te = ob;
    return i == 0 ? te->edge : i == 1 ? (void*)te->pedge : i == 2 ? (void*)te->twin : NULL;
}

/* The twin answers to index 2 but is left out of the count, so a walk bounded by the count stays
   with the record's own two curves and does not cross to the neighbouring edge. */
static int te_count(void* ob)
{
    (void)ob;
    return 2;
}

/* A curve held by the twin is not added here, so summing both edges of a pair counts it once. */
static int te_mem_size(void* ob)
{
    AG_TEDGE* te = ob;
    return (int)sizeof(AG_TEDGE) + ag_mem_size(te->edge) + ag_mem_size(te->pedge);
}

/* With no curve the dimension is that of the face's surface; -1 means neither was found. */
static int te_dim(void* ob)
{
    AG_TEDGE* te = ob;
    void* edge = ag_te_edge(te);
    if (edge)
        return ag_dim(edge);
    AG_SURFACE* srf = ag_face_srf(ag_te_face(te));
    return srf ? ag_dim(srf) : -1;
}

int ag_te_eval(double t, void* ob, int side, int n, double** out)
{
    AG_TEDGE* te = ob;
    void* edge = ag_te_edge(te);
    if (edge) {
        if (!te->revedge)
            return ag_eval(t, edge, side, n, out);
        /* Going forward along the edge is going backward along the curve, so the side is swapped
           as well: a negative side becomes 1, and zero or positive becomes -1. */
        int r = ag_eval(-t, edge, side < 0 ? 1 : -1, n, out);
        if (r < 0)
            return r;
        int dim = ag_dim(edge);
        /* By the chain rule each derivative gains a factor of -1 per order, so the odd ones change
           sign. For t = 0.3 the curve is evaluated at -0.3, out[1] and out[3] are negated, and
           out[2] stays. Null entries are skipped. */
        for (int k = 1; k <= n; k += 2)
            if (out[k])
                ag_v_neg(out[k], out[k], dim);
        return r;
    }
    /* The position is written straight into out[0], so that entry is required here. */
    if (!out || !out[0] || !ag_te_singular_pt(te, 0, out[0]))
        return -1;
    int dim = te_dim(te);
    if (dim <= 0)
        return -1;
    /* The point does not move with t, hence derivatives of every order are zero. */
    for (int k = 1; k <= n; ++k)
        if (out[k])
            ag_v_zero(out[k], dim);
    return 0;
}

/* On a reversed edge this is the mirrored range: a pedge running from 2 to 5 goes with curve
   parameters from -5 to -2. */
static int te_domain(void* ob, double* out)
{
    AG_TEDGE* te = ob;
    return te->pedge ? ag_domain(te->pedge, out) : -1;
}

static int te_closest_param(void* ob, const double* P, double* t)
{
    AG_TEDGE* te = ob;
    void* edge = ag_te_edge(te);
    if (edge) {
        int r = ag_closest_param(edge, P, t);
        if (r == 0 && te->revedge)
            *t = -*t;
        return r;
    }
    double d[2];
    /* Every parameter gives the same point, so the start of the domain serves as the answer. */
    if (ag_te_singular_pt(te, 0, NULL) && te_domain(te, d) == 0) {
        *t = d[0];
        return 0;
    }
    return -1;
}

/* Returns 1 when the point lies on the edge, 0 when it does not, and a negative value when that
   cannot be decided. */
static int te_pt_on(void* ob, const double* P, double tol, double* t)
{
    AG_TEDGE* te = ob;
    void* edge = ag_te_edge(te);
    if (edge) {
        int r = ag_pt_on(edge, P, tol, t);
        /* The parameter is optional, and its sign is changed just when a point was found. */
        if (r > 0 && te->revedge && t)
            *t = -*t;
        return r;
    }
    int dim = te_dim(te);
    double Q[AG_MAX_DIM], d[2];
    /* The dimension is tested first because the singular point is then written into Q, which holds
       AG_MAX_DIM values. */
    if (dim < 3 || dim > AG_MAX_DIM || !ag_te_singular_pt(te, 0, Q) || te_domain(te, d) != 0)
        return -1;
    if (t)
        *t = d[0];
    return ag_v_dist2(P, Q, dim) <= tol * tol ? 1 : 0;
}

/* t is a parameter of the 3D curve here, as for split. */
static int te_param_class(void* ob, double t)
{
    AG_TEDGE* te = ob;
    void* curve = ag_te_edge(te);
    /* Without a 3D curve the pedge's domain is used instead. */
    if (!curve)
        curve = te->pedge;
    double d[2];
    if (!curve || ag_domain(curve, d) != 0)
        return -1;
    /* The margin follows the domain's length. For a domain from 0 to 10 it is 1e-9: t = 5 gives 1,
       10 - 5e-10 gives 2, 10 + 5e-10 gives 3, and 10 + 2e-9 gives 0. */
    double f = (d[1] - d[0]) * 1e-10;
    if (t < d[0] - f || t > d[1] + f)
        return 0;
    /* Must come before the next test, which is also true for values just outside the domain. */
    if (t < d[0] || t > d[1])
        return 3;
    if (t >= d[1] - f || t <= d[0] + f)
        return 2;
    return 1;
}

static int te_n_spans(void* ob)
{
    void* edge = ag_te_edge(ob);
    return edge ? ag_n_spans(edge) : 0;
}

static int te_breaks(void* ob, double* out)
{
    AG_TEDGE* te = ob;
    void* edge = ag_te_edge(te);
    if (!edge)
        return -1;
    int n = ag_breaks(edge, out);
    /* Negating alone would leave the breaks descending, so the order is turned round too: -5, -3,
       -2 becomes -2, -3, -5 and then 2, 3, 5. */
    if (n > 0 && te->revedge) {
        for (int i = 0, j = n - 1; i < j; ++i, --j) {
            double x = out[i];
            out[i] = out[j];
            out[j] = x;
        }
        for (int i = 0; i < n; ++i)
            out[i] = -out[i];
    }
    return n;
}

/* The box is the curve's own, possibly the twin's curve, so a change to it shows on both edges. */
static AG_BOX* te_box(void* ob)
{
    void* edge = ag_te_edge(ob);
    return edge ? ag_box(edge) : NULL;
}

static int te_get_box(void* ob, double* min, double* max)
{
    void* edge = ag_te_edge(ob);
    return edge ? ag_get_box(edge, min, max) : -1;
}

/* The edge stores no box that could be invalidated or set; it lives on the curve. */
static int te_unsupported(void* ob)
{
    (void)ob;
    return -1;
}

static int te_set_box(void* ob, const double* min, const double* max)
{
    (void)ob;
    (void)min;
    (void)max;
    return -1;
}

/* Only the own 3D curve moves: the pedge lives in parameter space and a
 * shared curve belongs to the twin. */
static int te_mirror(void* ob, const double* p, const double* n)
{
    AG_TEDGE* te = ob;
    /* Having no own curve counts as success, so moving both edges of a pair moves the shared curve
       once. */
    return te->edge ? ag_mirror(te->edge, p, n) : 0;
}

static int te_scale(void* ob, const double* p, double s)
{
    AG_TEDGE* te = ob;
    return te->edge ? ag_scale(te->edge, p, s) : 0;
}

static int te_transform(void* ob, double** rows)
{
    AG_TEDGE* te = ob;
    return te->edge ? ag_transform(te->edge, rows) : 0;
}

static int te_translate(void* ob, const double* v)
{
    AG_TEDGE* te = ob;
    return te->edge ? ag_translate(te->edge, v) : 0;
}

static int te_draw(void* ob)
{
    AG_TEDGE* te = ob;
    if (te_dim(te) <= 0)
        return -1;
    if (ag_te_edge(te))
        return ag_draw(ag_te_edge(te));
    double d[2], P[AG_MAX_DIM];
    double* out[1] = {P};
    /* Order 0 asks for the position alone, which fits the single entry in out; any parameter would
       give the same point. */
    if (te_domain(te, d) != 0 || ag_te_eval(0.5 * (d[0] + d[1]), te, 1, 0, out) != 0)
        return -1;
    double* points[1] = {P};
    return ag_call_draw_fn(1, points);
}

extern const char* const* const ag_te_messages[];

/* Slots not named here are zero by the rules of C initializers. The .c members take the
   one-parameter forms, in step with n_params = 1. */
static AG_CLASS tedge_class = {0,
                               "AG_TEDGE",
                               0,
                               sizeof(AG_TEDGE),
                               ag_te_messages,
                               {.check = ag_te_check,
                                .check_report = ag_te_check_report,
                                .compare = ag_te_compare,
                                .copy = ag_te_copy,
                                .create = ag_te_create,
                                .free = ag_te_free,
                                .print = ag_te_print,
                                .read = ag_te_read,
                                .write = ag_te_write,
                                .next = te_next,
                                .prev = te_prev,
                                .owner = te_owner,
                                .child = te_child,
                                .count = te_count,
                                .mem_size = te_mem_size,
                                .draw = te_draw,
                                .box = te_box,
                                .box_invalidate = te_unsupported,
                                .get_box = te_get_box,
                                .set_box = te_set_box,
                                .dim = te_dim,
                                .mirror = te_mirror,
                                .scale = te_scale,
                                .transform = te_transform,
                                .translate = te_translate,
                                .closest_param = te_closest_param,
                                .domain = te_domain,
                                .n_params = 1,
                                .pt_on = te_pt_on,
                                .param_class.c = te_param_class,
                                .eval.c = ag_te_eval,
                                .n_spans.c = te_n_spans,
                                .breaks.c = te_breaks,
                                .split = ag_te_split_m}};

/* The table is passed by address, which stays valid because tedge_class has static storage. */
AG_CLASS** ag_register_tedge(AG_CLASS** table) { return ag_class_register(table, &tedge_class, AG_TEDGE_ID, 4); }
