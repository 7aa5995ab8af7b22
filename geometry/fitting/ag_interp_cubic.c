/* Open C2 cubic interpolation of a point list with end conditions, the
 * span test of the thinning loops, the equal-leg Bezier bridge, and the
 * periodic knot extension and solve. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

/* Interpolates point lists by C2 cubic splines, open or periodic, and supplies helpers for curve
   fitting. The open case settles a tangent for each end that is not free, spaces the knots from
   the points, fixes the end control points and then solves for the interior ones. The periodic
   case needs the knots beyond both ends in place before its cyclic solve, after which the first
   three control points are made to match the last three. Memory and sample failures in the
   periodic part go through small reporting functions that also supply the return code. */
#define knot ag_fit_knot

/* Wraps the points in a temporary node chain so that the knot routine for nodes can run on them.
   Returns -1 when memory is refused or the list has fewer than spans + 1 points; surplus points
   are ignored. */
int ag_cpoints_to_knots(AG_SPLINE* bs, AG_CPOINT* first, int kind)
{
    int n = bs->spans + 1;
    AG_CNODE* nodes = ag_alloc(sizeof(AG_CNODE) * (size_t)n);
    if (!nodes)
        return -1;
    AG_CPOINT* cp = first;
    int i = 0;
    for (; i < n && cp; ++i, cp = cp->next) {
        nodes[i].prev = i ? &nodes[i - 1] : NULL;
        nodes[i].next = i + 1 < n ? &nodes[i + 1] : NULL;
        nodes[i].Pw = cp->P;
        nodes[i].t = NULL;
    }
    int r = i == n ? ag_bs_knots_from_points(bs, nodes, kind) : -1;
    /* Only the node array is released, as the coordinates still belong to the point list. */
    ag_dealloc((void**)&nodes, sizeof(AG_CNODE) * (size_t)n);
    return r;
}

/* Resolves a given tangent's code: -2 keeps a vector of some size, 2
 * normalises it in place; a missing or vanishing one falls back to 0. */
static int given_code(int code, double* T, int dim)
{
    if (code == AG_END_TANGENT)
        return T && !ag_v_is_small_l1(T, AG_DIST_TOL, dim) ? code : AG_END_CIRCLE;
    if (code == AG_END_UNIT_TANGENT)
        return T && ag_v_unit(T, dim) ? code : AG_END_CIRCLE;
    return code;
}

static int is_given(int code) { return code == AG_END_UNIT_TANGENT || code == AG_END_TANGENT; }

/* The estimated tangent at one end from the points nearest it, in curve
 * order from that end (P[0] the end point); n the number of spans. */
static void estimate(int code, double** P, int n, int at_end, double* T, int dim)
{
    int flag = 0;
    /* The four-point estimate needs at least 3 spans; with fewer it falls back to the circle
       through three points, so n must be at least 2 here. */
    if (code == AG_END_FOUR_POINT && n > 2) {
        /* P counts away from the end, so the points are passed in reverse to restore curve order. */
        if (at_end)
            ag_v_end_tangent4(1, P[3], P[2], P[1], P[0], T, dim, &flag);
        else
            ag_v_end_tangent4(0, P[0], P[1], P[2], P[3], T, dim, &flag);
    } else if (at_end) {
        ag_v_circle_tangent(2, P[2], P[1], P[0], T, dim, &flag);
    } else {
        ag_v_circle_tangent(0, P[0], P[1], P[2], T, dim, &flag);
    }
}

/* Returns NULL with err 0 for bad arguments or refused memory, with err 2 for coinciding
   neighbours and with err 3 when two points give no direction. Err 1 comes with a usable pointer:
   the spline is returned although the solver raised its flag. A null err is allowed. */
AG_SPLINE* ag_bs_interp_cubic(AG_CP_LIST* list, double* T0, int start, double* Tn, int end, int param, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!list || list->n < 2 || !list->cp1 || list->dim < 1 || list->dim > AG_MAX_DIM)
        return NULL;
    int dim = list->dim, n = list->n - 1;
    if (n == 1 && !is_given(start) && !is_given(end)) {
        /* Raised twice to the cubic asked for; a raise that cannot be
         * had (memory) gives no spline rather than a line of degree 1. */
        AG_SPLINE* line = ag_bs_line(list->cp1->P, list->cp1->next->P, dim);
        if (line && (ag_bs_raise_degree_bezier(line) != 1 || ag_bs_raise_degree_bezier(line) != 1))
            ag_free(&line);
        return line;
    }
    start = given_code(start, T0, dim);
    end = given_code(end, Tn, dim);
    double** P = ag_alloc(sizeof(double*) * (size_t)(n + 1));
    if (!P)
        return NULL;
    /* The walk takes n + 1 points without testing for the end of the chain, so list->n must match
       it. */
    AG_CPOINT* cp = list->cp1;
    for (int i = 0; i <= n; ++i, cp = cp->next)
        P[i] = cp->P;
    AG_SPLINE* bs = NULL;
    double s0[AG_MAX_DIM], sn[AG_MAX_DIM];
    /* A given tangent is used in the caller's own storage, so the scaling further down changes the
       caller's vector. */
    double *t0 = is_given(start) ? T0 : s0, *tn = is_given(end) ? Tn : sn;
    /* Neighbours that coincide would make a span without length, so they are refused before any
       knots are computed. */
    for (int i = 0; i < n; ++i)
        if (ag_v_within2(P[i], P[i + 1], 1e-12, dim)) {
            *err = 2;
            goto done;
        }
    if (!is_given(start)) {
        /* Two points are too few for an estimate, so an end without a given tangent takes the
           chord direction. */
        if (n == 1) {
            ag_v_sub(P[1], P[0], t0, dim);
            if (!ag_v_unit(t0, dim)) {
                *err = 3;
                goto done;
            }
        } else if (start != AG_END_FREE) {
            estimate(start, P, n, 0, t0, dim);
        }
    }
    if (!is_given(end)) {
        if (n == 1) {
            ag_v_sub(P[1], P[0], tn, dim);
            if (!ag_v_unit(tn, dim)) {
                *err = 3;
                goto done;
            }
        } else if (end != AG_END_FREE) {
            /* R counts back from the last point, as estimate expects. With n = 2 only three
               entries are set, and estimate then does not read the fourth. */
            double* R[4];
            for (int k = 0; k < 4 && k <= n; ++k)
                R[k] = P[n - k];
            estimate(end, R, n, 1, tn, dim);
        }
    }
    bs = ag_bs_alloc(dim, NULL, NULL, 0, 3, n, 0, 0);
    if (!bs || ag_cpoints_to_knots(bs, list->cp1, param) != 0) {
        if (bs)
            ag_bs_free((void**)&bs);
        goto done;
    }
    AG_CNODE *first = bs->node0, *last = bs->noden;
    if (start != AG_END_FREE) {
        /* Scales the tangent by chord length over knot interval so that it suits the parameter
           speed: a chord of 6 over an interval of 0.5 gives a factor of 12. */
        double dt = knot(first->next) - knot(first);
        if (dt > AG_EPS)
            ag_v_scale(ag_v_dist(P[1], P[0], dim) / dt, t0, t0, dim);
    }
    if (end != AG_END_FREE) {
        double dt = knot(last) - knot(last->prev);
        if (dt > AG_EPS)
            ag_v_scale(ag_v_dist(P[n], P[n - 1], dim) / dt, tn, tn, dim);
    }
    /* Bit 1 stands for the start and bit 2 for the end, so 3 asks for both tangents to be used. */
    int mask = (start < AG_END_FREE ? 1 : 0) + (end < AG_END_FREE ? 2 : 0);
    ag_bs_cubic_set_ends(bs, P[0], t0, P[n], tn, mask);
    bs->node = bs->node0;
    /* With one span there are no interior points, and the ends just set are the whole spline.
       Otherwise the solve builds on those ends and takes only the n - 1 interior points. */
    if (n > 1) {
        int solve = 0;
        if (ag_bs_cubic_interp_pts(bs, n - 1, P + 1, start, end, &solve) != 0) {
            ag_bs_free((void**)&bs);
            goto done;
        }
        if (solve)
            *err = 1;
    }
    bs->node = bs->node0;
/* Success and failure both end here; bs is then either the result or NULL. */
done:
    ag_dealloc((void**)&P, sizeof(double*) * (size_t)(n + 1));
    return bs;
}

/* Tests the first span of S against the stretch of R it covers, at R's knots. At each one the
   plane through R's point, normal to its tangent, is cut with S, and the cut must lie nearer than
   tol. The current nodes of both splines are moved. */
int ag_bs_span_within_tol(AG_SPLINE* S, AG_SPLINE* R, double tol)
{
    if (!S || !R || R->dim > AG_MAX_DIM || !S->node0)
        return 0;
    double ta = knot(S->node0), tb = knot(S->node0->next);
    /* Past R's ends its end spans are the ones the walk wants. */
    (void)ag_bs_find_span(ta, R);
    AG_CNODE* A = R->node;
    (void)ag_bs_find_span(tb, R);
    AG_CNODE* B = R->node;
    int m = 0;
    for (AG_CNODE* q = A; q && q != B; q = q->next)
        ++m;
    /* Both ends fall in one span of R, so there is no knot to test and the span is accepted. */
    if (m == 0)
        return 1;
    int dim = R->dim;
    double Q[AG_MAX_DIM], T[AG_MAX_DIM], X[AG_MAX_DIM], D[AG_MAX_DIM];
    AG_CNODE chain[2] = {{&chain[1], NULL, X, NULL}, {NULL, &chain[0], D, NULL}};
    /* Knots are tried from coarse to fine so that a bad fit tends to show early: for m = 5 the
       order is 4, 2, 1, 3, 5, each once. */
    int h = 1;
    while (2 * h <= m)
        h *= 2;
    for (int step = h; step >= 1; step /= 2) {
        for (int i = step; i <= m; i += 2 * step) {
            AG_CNODE* node = ag_fit_step(A, i);
            double t = knot(node);
            /* Evaluation starts from the node itself only if a span with length begins there; at
               the last knot or a repeated one it uses the node before. */
            R->node = node->next && knot(node->next) > t ? node : node->prev;
            if (ag_bs_eval_d1(t, R, Q, T) != 0 || !ag_v_unit(T, dim))
                return 0;
            R->node = node;
            double s = t;
            S->node = S->node0;
            if (ag_bs_plane_cross_node(S, &s, tol, Q, T, chain) == 0)
                return 0;
            /* Written as a negated comparison so that a distance that is not a number also fails. */
            if (!(ag_v_dist2(X, Q, dim) < tol * tol))
                return 0;
        }
    }
    return 1;
}

/* Bezier cubic whose three control legs all have length x when T0 and T1 are unit vectors. The
   middle leg is D + x S, and setting its squared length to x * x gives the quadratic. From 0 to 3
   on a line with both tangents along it, the roots are 1 and 3, and 1 gives control points 0, 1,
   2, 3. */
AG_SPLINE* ag_bs_bezier_equal_legs(const double* P0, const double* T0, const double* P1, const double* T1, int dim)
{
    if (dim < 1 || dim > AG_MAX_DIM)
        return NULL;
    double S[AG_MAX_DIM], D[AG_MAX_DIM], roots[2];
    ag_v_add(T0, T1, S, dim);
    ag_v_sub(P0, P1, D, dim);
    int count = ag_quadratic_roots(ag_v_dot(S, S, dim) - 1.0, 2.0 * ag_v_dot(D, S, dim), ag_v_dot(D, D, dim), roots);
    if (count <= 0)
        return NULL;
    double x = roots[0];
    if (count == 2 && roots[0] < 0.0)
        x = roots[1];
    /* A root of zero would collapse the end legs, and this form also turns away a value that is
       not a number. */
    if (!(x > 0.0))
        return NULL;
    AG_SPLINE* bs = ag_bs_new(3, 0, AG_BEZIER, dim);
    if (!bs)
        return NULL;
    AG_CNODE* q = bs->node0;
    ag_v_copy(P0, q->Pw, dim);
    ag_v_add_scaled(P0, x, T0, q->next->Pw, dim);
    ag_v_add_scaled(P1, -x, T1, q->next->next->Pw, dim);
    ag_v_copy(P1, q->next->next->next->Pw, dim);
    ag_box_invalidate(bs);
    return bs;
}

int ag_fit_refused(int detail)
{
    ag_call_error_fn(AG_FIT_MEMORY_ERR, detail, 904, 2, NULL);
    return AG_FIT_REFUSED;
}

int ag_fit_unreadable(int detail)
{
    ag_call_error_fn(AG_FIT_SAMPLE_ERR, detail, 0, 0, NULL);
    return -1;
}

/* The nodes beyond a periodic spline's end (dir 1 after noden, -1 before
 * node0, at most p - 1 of them) that hold no double of their own; with
 * spare, each is handed one of its last n (counted down). */
static int own_end_knots(AG_SPLINE* bs, int dir, double** spare, int* n)
{
    AG_CNODE* end = dir > 0 ? bs->noden : bs->node0;
    int count = 0;
    AG_CNODE* q = dir > 0 ? end->next : end->prev;
    for (int k = 1; k < bs->degree && q; ++k, q = dir > 0 ? q->next : q->prev) {
        /* The test compares pointers, not knot values: a node sharing the end node's double has
           none of its own. */
        if (q->t && q->t != end->t)
            continue;
        ++count;
        if (spare) {
            q->t = spare[--*n];
            *q->t = 0.0;
        }
    }
    return count;
}

/* Sets the degree - 1 knots beyond each end by repeating the knot spacing one period away. Returns
   0 when done or when there is nothing to do. */
int ag_bs_knots_periodic_ends(AG_SPLINE* bs)
{
    if (!bs || !bs->node0 || !bs->noden || bs->degree < 2)
        return 0;
    /* Every double the ends need is had before one is given out, so a
     * refusal leaves the shared end runs as they were. */
    int need = own_end_knots(bs, 1, NULL, NULL) + own_end_knots(bs, -1, NULL, NULL);
    if (need > 0) {
        double** spare = ag_alloc(sizeof(double*) * (size_t)need);
        int n = 0;
        for (; spare && n < need; ++n)
            if (!(spare[n] = ag_alloc(sizeof(double))))
                break;
        /* Reached with n short of need if the array or any double was refused; those already
           obtained are returned first. */
        if (n < need) {
            while (n > 0)
                ag_dealloc((void**)&spare[--n], sizeof(double));
            if (spare)
                ag_dealloc((void**)&spare, sizeof(double*) * (size_t)need);
            return ag_fit_refused(4);
        }
        /* Both passes visit the same nodes as the count did, so n comes down to 0 and no double is
           left over. */
        own_end_knots(bs, 1, spare, &n);
        own_end_knots(bs, -1, spare, &n);
        ag_dealloc((void**)&spare, sizeof(double*) * (size_t)need);
    }
    int p = bs->degree;
    double t0 = knot(bs->node0), ts = knot(bs->noden);
    AG_CNODE *after = bs->noden->next, *lo = bs->node0->next;
    /* For cubic knots 0 1 3 4 the two after the end become 5 and 7, and the two before the start
       -1 and -3. With very few spans the walk reads knots it has just written, so it must go
       outward from the end. */
    for (int k = 1; k < p && after && lo; ++k, after = after->next, lo = lo->next)
        *after->t = ts + (knot(lo) - t0);
    AG_CNODE *before = bs->node0->prev, *hi = bs->noden->prev;
    for (int k = 1; k < p && before && hi; ++k, before = before->prev, hi = hi->prev)
        *before->t = t0 - (ts - knot(hi));
    return 0;
}

/* from_end only decides which of the two end points wins; the next two control points are copied
   from start to end either way. */
void ag_periodic_close_cvs(AG_SPLINE* bs, int from_end)
{
    int d = bs->dim;
    AG_CNODE *lo = bs->node0, *hi = bs->noden;
    if (from_end)
        ag_v_copy(hi->Pw, lo->Pw, d);
    else
        ag_v_copy(lo->Pw, hi->Pw, d);
    for (int k = 1; k < 3 && lo->next && hi->next; ++k) {
        lo = lo->next;
        hi = hi->next;
        ag_v_copy(lo->Pw, hi->Pw, d);
    }
}

/* Solves for one control point per span, in place in the nodes after node0. Returns the solver's
   result, a refusal code when memory fails, or 0 when an argument is missing; err is 1 for a
   flagged row and 2 for a flagged solve, which replaces the 1. */
int ag_bs_interp_periodic_solve(AG_SPLINE* bs, AG_CPOINT* first, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!bs || !bs->node0 || !first)
        return 0;
    int s = bs->spans, d = bs->dim;
    double* work = ag_alloc_dbl(3 * s);
    if (!work)
        return ag_fit_refused(2);
    double *a = work, *b = work + s, *c = work + 2 * s;
    int rows = 0;
    /* The rows are built from the node before node0, so ag_bs_knots_periodic_ends must have set
       the outer knots first. */
    ag_bs_cubic_rows(s, bs->node0->prev, a, b, c, 1, 1, &rows);
    if (rows)
        *err = 1;
    AG_CNODE* q = bs->node0->next;
    AG_CPOINT* cp = first;
    /* The points go into the nodes as right sides, which the solve then overwrites with control
       points. */
    for (int i = 0; i < s && q && cp; ++i, q = q->next, cp = cp->next)
        ag_v_copy(cp->P, q->Pw, d);
    int solve = 0;
    int r = ag_tridiag_solve_cyclic(s, a, b, c, bs->node0->next, d, &solve);
    if (solve)
        *err = 2;
    /* The solve fills the nodes from the second up to noden, so the end point is the fresh one and
       must be copied back to node0. */
    ag_periodic_close_cvs(bs, 1);
    ag_free_dbl(&work, 3 * s);
    ag_box_invalidate(bs);
    return r;
}
