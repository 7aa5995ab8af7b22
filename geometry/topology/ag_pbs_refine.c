/* Control polygons of parameter curves made monotone: knots inserted at the
 * middle of every span of a run whose polygon turns back although the
 * curve does not, level by level, until each span's polygon runs one way in
 * u and in v; and whether a full-multiplicity knot is a turning point. */
#include <math.h>

#include "geometry/topology/ag_uv_trim_internal.h"

enum { MAX_LEVELS = 32, LOCAL_MIDS = 64 };

int ag_cv_monotone_dir(int count, double tol, const AG_SPLINE* bs, const AG_CNODE* node, int k)
{
    int up = 0, down = 0;
    double prev[2], cur[2];
    if (!bs || !node || !node->Pw)
        return 0;
    ag_uv_cv(bs, node->Pw, prev);
    for (int i = 0; i < count; ++i) {
        node = node->next;
        if (!node || !node->Pw)
            return 0;
        ag_uv_cv(bs, node->Pw, cur);
        double d = cur[k] - prev[k];
        up |= d > tol;
        down |= d < -tol;
        prev[0] = cur[0], prev[1] = cur[1];
    }
    return up && down ? 0 : up ? 1 : down ? -1 : 2;
}

/* 1 when the polygon of the span starting at q runs one way in u and v. */
static int span_monotone(const AG_SPLINE* bs, const AG_CNODE* q, double tol)
{
    return ag_cv_monotone_dir(bs->degree, tol, bs, q, 0) != 0 && ag_cv_monotone_dir(bs->degree, tol, bs, q, 1) != 0;
}

/* The node starting the span at parameter t (its last node with that knot). */
static AG_CNODE* span_at(AG_SPLINE* bs, double t, double tol)
{
    AG_CNODE* q = bs->node0;
    while (q != bs->noden && q->next && !(*q->t >= t - tol && *q->next->t > *q->t))
        q = q->next;
    return q;
}

/* The knots at the middles of the distinct spans of [a, b] inserted. */
static int halve_spans(AG_SPLINE* bs, double a, double b, double tol)
{
    double local[LOCAL_MIDS];
    double* mids = local;
    int n = 0, room = LOCAL_MIDS;
    for (AG_CNODE* q = bs->node0; q != bs->noden && q->next; q = q->next)
        n += *q->t >= a - tol && *q->next->t <= b + tol && *q->next->t > *q->t;
    if (n > room && !(mids = ag_alloc_dbl(room = n)))
        return -1;
    n = 0;
    for (AG_CNODE* q = bs->node0; q != bs->noden && q->next; q = q->next)
        if (*q->t >= a - tol && *q->next->t <= b + tol && *q->next->t > *q->t)
            mids[n++] = 0.5 * (*q->t + *q->next->t);
    int ok = 1;
    for (int i = 0; i < n && ok; ++i)
        ok = ag_bs_insert_knot(mids[i], 1, bs, tol) == 1;
    if (mids != local)
        ag_free_dbl(&mids, room);
    return ok ? 0 : -1;
}

static int refine(AG_SPLINE* bs, double a, double b, double tol, int depth, int* err)
{
    if (depth >= MAX_LEVELS) {
        ag_call_error_fn(6085, 1, 904, 2, err);
        return -1;
    }
    if (halve_spans(bs, a, b, tol) != 0) {
        ag_call_error_fn(6085, 2, 904, 2, err);
        return -1;
    }
    /* Each run of spans whose polygon still turns is refined a level
     * deeper; the scan goes on after it, where the nodes are new. */
    double t = a;
    while (t < b - tol) {
        AG_CNODE* q = span_at(bs, t, tol);
        while (q != bs->noden && *q->t < b - tol && (*q->next->t <= *q->t || span_monotone(bs, q, tol)))
            q = q->next;
        if (q == bs->noden || *q->t >= b - tol)
            break;
        const double ra = *q->t;
        while (q != bs->noden && *q->t < b - tol && (*q->next->t <= *q->t || !span_monotone(bs, q, tol)))
            q = q->next;
        const double rb = q == bs->noden || *q->t >= b - tol ? b : *q->t;
        if (refine(bs, ra, rb, tol, depth + 1, err) != 0) {
            ag_call_error_fn(6085, 2, 904, 2, err);
            return -1;
        }
        t = rb;
    }
    return 0;
}

/* The nodes of an open spline and their points as they were. Knots go
 * into an open spline between the nodes it has, which keep their knots,
 * so a refinement that fails is undone by dropping the nodes it made and
 * putting the points back: the nodes a caller holds stay its own. */
typedef struct kept_nodes {
    AG_CNODE** nodes;
    double* values;
    int count, size, spans;
} kept_nodes;

static int keep_nodes(const AG_SPLINE* bs, kept_nodes* k)
{
    k->count = 0;
    k->size = bs->dim + (bs->rat ? 1 : 0);
    k->spans = bs->spans;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        ++k->count;
    k->nodes = ag_alloc(sizeof(AG_CNODE*) * (size_t)k->count);
    k->values = k->nodes ? ag_alloc_dbl(k->count * k->size) : NULL;
    if (!k->values) {
        if (k->nodes)
            ag_dealloc((void**)&k->nodes, sizeof(AG_CNODE*) * (size_t)k->count);
        return -1;
    }
    int i = 0;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next, ++i) {
        k->nodes[i] = q;
        if (q->Pw) /* the nodes before the domain's start hold knots only */
            ag_v_copy(q->Pw, k->values + (size_t)i * k->size, k->size);
    }
    return 0;
}

static void kept_free(kept_nodes* k)
{
    ag_free_dbl(&k->values, k->count * k->size);
    ag_dealloc((void**)&k->nodes, sizeof(AG_CNODE*) * (size_t)k->count);
}

static void put_back(AG_SPLINE* bs, kept_nodes* k)
{
    int i = 0;
    for (AG_CNODE* q = ag_bs_first_node(bs); q;) {
        AG_CNODE* next = q->next;
        if (i < k->count && q == k->nodes[i]) {
            if (q->Pw)
                ag_v_copy(k->values + (size_t)i * k->size, q->Pw, k->size);
            ++i;
        } else {
            /* A node the refinement made, never an end node: its knot
             * goes with the last node holding it. */
            q->prev->next = next;
            if (next)
                next->prev = q->prev;
            if (q->prev->t != q->t && !(next && next->t == q->t))
                ag_cnode_free_knot(q);
            ag_cnode_free_cv(q, k->size);
            ag_dealloc((void**)&q, sizeof(AG_CNODE));
        }
        q = next;
    }
    bs->spans = k->spans;
    bs->node = bs->node0;
    if (bs->box)
        ag_bs_box_invalidate(bs);
}

int ag_pbs_refine_monotone(AG_CNODE* first, AG_CNODE* end, AG_SPLINE* bs, double tol, int depth, int* err)
{
    if (!bs || !first || !end || !first->t || !end->t || bs->degree < 1)
        return -1;
    const double a = *first->t, b = *end->t;
    if (ag_bs_closure(bs, AG_PARAM_TOL, AG_DIST_TOL) == 2) {
        /* A periodic insertion makes the spline's nodes anew anyway: the
         * refinement is made on a copy and taken whole. */
        AG_SPLINE* work = ag_bs_copy(bs, NULL, NULL);
        if (!work) {
            ag_call_error_fn(6085, 3, 904, 2, err);
            return -1;
        }
        int r = refine(work, a, b, tol, depth, err);
        if (r == 0)
            ag_bs_replace(bs, &work);
        else
            ag_free(&work);
        return r;
    }
    kept_nodes kept;
    if (keep_nodes(bs, &kept) != 0) {
        ag_call_error_fn(6085, 3, 904, 2, err);
        return -1;
    }
    int r = refine(bs, a, b, tol, depth, err);
    if (r != 0)
        put_back(bs, &kept);
    kept_free(&kept);
    return r;
}

int ag_pbs_refine_runs(AG_SPLINE* bs, double t_end, double tol, int* err)
{
    if (!bs || !bs->node0 || bs->degree < 3)
        return 0;
    /* The spans that end by t_end: up to the last knot there. */
    AG_CNODE* end = bs->node0;
    for (AG_CNODE* q = bs->node0; q != bs->noden && q->next && *q->next->t <= t_end + tol; q = q->next)
        end = q->next;
    for (AG_CNODE* q = bs->node0; q != end && q->next; q = q->next)
        if (*q->next->t > *q->t && !span_monotone(bs, q, tol))
            return ag_pbs_refine_monotone(q, end, bs, tol, 0, err);
    return 0;
}

int ag_pbs_knot_keeps_monotone(AG_SPLINE* bs, AG_CNODE* node)
{
    if (!bs || !node || bs->degree <= 1 || node == bs->node0 || node == bs->noden || !node->t)
        return 1;
    AG_CNODE *first = node, *last = node;
    while (first->prev && first->prev->t == node->t)
        first = first->prev;
    while (last->next && last->next->t == node->t)
        last = last->next;
    if (first == bs->node0 || last == bs->noden || ag_knot_mult(node) < bs->degree || !first->prev)
        return 1;
    /* The polygons of the spans ending and starting at the knot. */
    const double tol = 1e-10;
    int before[2], after[2];
    for (int k = 0; k < 2; ++k) {
        before[k] = ag_cv_monotone_dir(bs->degree, tol, bs, first->prev, k);
        after[k] = ag_cv_monotone_dir(bs->degree, tol, bs, last, k);
        if (!before[k] || !after[k] || before[k] * after[k] == -1)
            return 0;
    }
    return 1;
}
