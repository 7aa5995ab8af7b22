/* Closest point of a surface: spans visited nearest box first with a
 * running best squared distance, each span's Bezier patch solved on its
 * own, the winner refined on the whole surface and snapped onto the domain
 * ends it lies within rounding of. */
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/surfaces/ag_srf_internal.h"

enum { LOCAL_SPANS = 25 };

/* Relative distance from a domain end below which a result is that end. */
static const double END_SNAP = 2.22e-15;

/* The driver's work arrays; up to LOCAL_SPANS spans they stay on the
 * stack. */
typedef struct span_list {
    int n;
    int* index;
    double* dist;
    AG_SNODE** node;
    int local_index[LOCAL_SPANS];
    double local_dist[LOCAL_SPANS];
    AG_SNODE* local_node[LOCAL_SPANS];
} span_list;

static int span_list_init(span_list* s, int n)
{
    s->n = n;
    s->index = s->local_index;
    s->dist = s->local_dist;
    s->node = s->local_node;
    if (n <= LOCAL_SPANS)
        return 0;
    s->index = ag_alloc(sizeof(int) * (size_t)n);
    s->dist = ag_alloc_dbl(n);
    s->node = ag_alloc(sizeof(AG_SNODE*) * (size_t)n);
    return s->index && s->dist && s->node ? 0 : -1;
}

static void span_list_free(span_list* s)
{
    if (s->n <= LOCAL_SPANS)
        return;
    if (s->index)
        ag_dealloc((void**)&s->index, sizeof(int) * (size_t)s->n);
    if (s->dist)
        ag_free_dbl(&s->dist, s->n);
    if (s->node)
        ag_dealloc((void**)&s->node, sizeof(AG_SNODE*) * (size_t)s->n);
}

/* Calls visit for the node of every span of non-zero size, column by
 * column; returns how many there are. */
static int for_each_span(AG_SURFACE* srf, void (*visit)(AG_SNODE*, int, void*), void* data)
{
    int n = 0;
    for (AG_SNODE* col = srf->node0; col && col->unext && col->u != srf->noden->u; col = col->unext) {
        if (col->u == col->unext->u)
            continue;
        for (AG_SNODE* nd = col; nd && nd->vnext && nd->v != srf->noden->v; nd = nd->vnext)
            if (nd->v != nd->vnext->v) {
                if (visit)
                    visit(nd, n, data);
                ++n;
            }
    }
    return n;
}

static void record_span(AG_SNODE* nd, int i, void* data) { ((span_list*)data)->node[i] = nd; }

/* Squared distance from P to the box of the control points of the span at
 * srf->node. */
static double span_box_dist2(AG_SURFACE* srf, const double* P)
{
    double lo[AG_MAX_DIM], hi[AG_MAX_DIM];
    AG_BOX box = {lo, hi};
    /* An exact evaluator's proxy net does not hold its surface: the
     * span's sampled box does. Without that box the span may lie anywhere,
     * so it is searched (distance 0). */
    if (srf->attr && ag_srf_has_tag38(srf)) {
        if (ag_srf_evaluator_box_cb(srf, 1, &box) != 0)
            return 0.0;
    } else {
        /* Given a box to fill, the span's box is always had: it answers that box. */
        (void)ag_srf_span_box(srf, &box);
    }
    return ag_box_pt_dist2(&box, P, srf->dim);
}

int ag_srf_closest_patches(AG_SURFACE* srf, ag_srf_patch_solver fn, int user, const double* P, double* uv, double* d2,
                           int* status)
{
    int dummy = 0;
    if (!status)
        status = &dummy;
    *status = 0;
    if (!srf || !srf->node0 || !fn || !P || !uv || !d2 || srf->dim < 1 || srf->dim > AG_MAX_DIM)
        return 0;
    int bounded = *d2 > -1.0;
    /* Cleared, so that a refused work surface frees nothing it never had. */
    span_list spans = {0};
    int n = for_each_span(srf, NULL, NULL);
    if (n == 0)
        return 0;
    AG_SURFACE* work = ag_srf_new(srf->mu, srf->mv, srf->ratu, srf->ratv, srf->dim);
    if (!work || span_list_init(&spans, n) < 0) {
        span_list_free(&spans);
        ag_srf_release(&work);
        return 0;
    }
    for_each_span(srf, record_span, &spans);
    for (int i = 0; i < n; ++i) {
        srf->node = spans.node[i];
        spans.dist[i] = span_box_dist2(srf, P);
    }
    ag_sort_index(spans.dist, spans.index, n);

    AG_SNODE* best = NULL;
    for (int k = 0; k < n; ++k) {
        int i = spans.index[k];
        if (bounded && spans.dist[i] > *d2)
            break; /* every later box is farther */
        AG_SNODE* N = spans.node[i];
        srf->node = N;
        if (!ag_srf_patch_data(srf, work, status)) {
            /* A span without length has no patch; one that could not be
             * made (status set) fails the search rather than leave its
             * part of the surface unsearched. */
            if (*status) {
                bounded = 0;
                break;
            }
            continue;
        }
        work->node = work->node0;
        if (bounded && span_box_dist2(work, P) > *d2)
            continue;
        double st[2], d = 0.0;
        int got = fn(work, user, P, st, &d);
        if (got < 0) {
            bounded = 0;
            break;
        }
        if (!got)
            continue;
        if (!bounded || d < *d2) {
            uv[0] = *N->u + (*N->unext->u - *N->u) * st[0];
            uv[1] = *N->v + (*N->vnext->v - *N->v) * st[1];
            *d2 = d;
            best = N;
        }
        bounded = 1;
    }
    span_list_free(&spans);
    ag_srf_release(&work);
    if (bounded)
        srf->node = best;
    return bounded;
}

/* x moved onto a domain end it lies within END_SNAP of a span length of. */
static double snap_end(double x, double lo, double next, double prev, double hi)
{
    if (x < lo + END_SNAP * (next - lo))
        return lo;
    if (x > hi - END_SNAP * (hi - prev))
        return hi;
    return x;
}

int ag_srf_closest_param(AG_SURFACE* srf, const double* P, double* uv, int* status)
{
    int dummy = 0;
    if (!status)
        status = &dummy;
    *status = 0;
    double d2 = -2.0, found[2];
    int r = ag_srf_closest_patches(srf, ag_srf_closest_patch_fn, 0, P, found, &d2, status);
    if (!r)
        return 0;
    /* The patch's answer refined on the whole surface, kept only when it
     * is strictly nearer: a point on a span edge may sit in either patch. */
    double u = found[0], v = found[1], Q[3], S[3];
    if (srf->dim == 3 && ag_srf_closest_param_in(srf, P, &u, &v, Q, -1.0) &&
        ag_srf_eval_pt(found[0], found[1], srf, S) >= 0) {
        double a[3], b[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = Q[i] - S[i];
            b[i] = 2.0 * P[i] - Q[i] - S[i];
        }
        if (ag_v_dot(a, b, 3) > 0.0) {
            found[0] = u;
            found[1] = v;
        }
    }
    AG_SNODE *n0 = srf->node0, *nn = srf->noden;
    uv[0] = snap_end(found[0], *n0->u, *n0->unext->u, *nn->uprev->u, *nn->u);
    uv[1] = snap_end(found[1], *n0->v, *n0->vnext->v, *nn->vprev->v, *nn->v);
    return r;
}

int ag_srf_closest_param_m(void* ob, const double* P, double* t)
{
    AG_SURFACE* srf = ob;
    int status = 0;
    if (!srf || !P || !t)
        return -1;
    return ag_srf_closest_param(srf, P, t, &status) && status == 0 ? 0 : -1;
}
