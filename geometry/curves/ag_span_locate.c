/* Span location: which span of a spline holds a parameter, found by walking
 * the node list from the span used last, plus a few node-list queries and
 * the binary search over a plain knot array. */
#include "geometry/curves/ag_spline_internal.h"

/* How a parameter on a knot is assigned: 0 either span (the walk stops at
 * the first that holds it), -1 the span on its left, +1 on its right. */
static int find_span(double t, AG_SPLINE* bs, int variant)
{
    if (!bs || !bs->node0 || !bs->noden)
        return 0;
    AG_CNODE* q = bs->node ? bs->node : bs->node0;
    /* The end node starts no span inside the domain, so the walk begins one node earlier. */
    if (q == bs->noden)
        q = q->prev;
    bs->node = q;
    double a = ag_knot(bs->noden), b = ag_knot(bs->node0);
    /* Brings t into the domain by whole periods: over 0 to 4, 9.5 becomes 1.5. The test a > b
       keeps these loops from running forever. */
    if (bs->form == 2 && a > b) {
        while (t < b)
            t += a - b;
        while (t > a)
            t -= a - b;
    }
    /* A cursor on an empty span or at an end of the list is no use as a start, so the walk
       restarts at node0. */
    if (!q->next || !q->prev || q->t == q->next->t)
        q = bs->node0;
    int forward = variant > 0 ? t >= ag_knot(q->next) : t > ag_knot(q->next);
    int backward = variant < 0 ? t <= ag_knot(q) : t < ag_knot(q);
    if (forward) {
        AG_CNODE* r = q->next;
        int stop;
        /* With knots 0, 1, 2 and t = 1, variant 1 goes on to the span from 1 to 2. Reaching noden
           without a stop answers 0 and leaves the cursor on the last span. */
        while (!(stop = variant > 0 ? t < ag_knot(r) : t <= ag_knot(r)) && r != bs->noden)
            r = r->next;
        bs->node = r->prev;
        return stop;
    }
    if (backward) {
        AG_CNODE* r = q;
        int stop;
        while (!(stop = variant < 0 ? t > ag_knot(r) : t >= ag_knot(r)) && r != bs->node0)
            r = r->prev;
        bs->node = r;
        return stop;
    }
    bs->node = q;
    return 1;
}

int ag_bs_find_span(double t, AG_SPLINE* bs) { return find_span(t, bs, 0); }
int ag_bs_find_span_left(double t, AG_SPLINE* bs) { return find_span(t, bs, -1); }
int ag_bs_find_span_right(double t, AG_SPLINE* bs) { return find_span(t, bs, 1); }

/* Finds the span without moving the cursor. With a nonzero form, t is wrapped into the half-open
   domain and written back through pt, so over 0 to 4 the value -1 becomes 3 and 4 becomes 0. With
   form 0, outside values get the first or last span. */
AG_CNODE* ag_bs_span_node(AG_SPLINE* bs, double* pt)
{
    if (!bs || !bs->node0 || !bs->noden || !bs->node0->t || !bs->noden->t || !pt)
        return NULL;
    double b = ag_knot(bs->node0), c = ag_knot(bs->noden), t = *pt;
    if (bs->form != 0 && (t < b || t >= c)) {
        double r = fmod(t - b, c - b);
        if (r < 0)
            r += c - b;
        t = b + r;
        *pt = t;
    }
    AG_CNODE* last = bs->noden->prev;
    if (t < ag_knot(bs->node0->next))
        return bs->node0;
    if (t >= ag_knot(last))
        return last;
    AG_CNODE* q = bs->node;
    int inside = 0;
    /* The cursor is only a hint and is used only if it lies from node0 up to, but not including,
       noden; otherwise the walk starts at the nearer end. */
    for (AG_CNODE* r = bs->node0; q && r && r != bs->noden; r = r->next)
        if (r == q)
            inside = 1;
    if (!inside)
        q = q ? (2 * t <= b + c ? bs->node0 : last) : NULL;
    if (!q)
        q = 2 * t <= b + c ? bs->node0 : last;
    while (q != bs->node0 && t < ag_knot(q))
        q = q->prev;
    while (q->next != bs->noden && t >= ag_knot(q->next))
        q = q->next;
    while (q->next && q->next != bs->noden && q->next->t == q->t)
        q = q->next;
    return q;
}

/* The wrapped parameter is lost to the caller here; use ag_bs_span_node when it is needed. */
AG_CNODE* ag_bs_span_node_at(AG_SPLINE* bs, double t) { return ag_bs_span_node(bs, &t); }

AG_CNODE* ag_bs_first_node(const AG_SPLINE* bs)
{
    AG_CNODE* q = bs ? bs->node0 : NULL;
    while (q && q->prev)
        q = q->prev;
    return q;
}

AG_CNODE* ag_bs_last_node(const AG_SPLINE* bs)
{
    AG_CNODE* q = bs ? bs->noden : NULL;
    while (q && q->next)
        q = q->next;
    return q;
}

double* ag_bs_last_cv(const AG_SPLINE* bs)
{
    if (!bs || !bs->noden)
        return NULL;
    /* There are spans + degree control points counted from node0, so the last lies degree - 1
       nodes past noden. */
    AG_CNODE* q = ag_cnode_step(bs->noden, bs->degree > 1 ? bs->degree - 1 : 0);
    return q ? q->Pw : NULL;
}

int ag_bs_n_distinct_spans(const AG_SPLINE* bs)
{
    if (!bs)
        return 0;
    if (bs->spans <= 1)
        return bs->spans;
    int n = 0;
    /* Pointers are compared, not values, so this relies on equal knots sharing one double. */
    for (const AG_CNODE* q = bs->node0; q && q != bs->noden; q = q->next)
        if (q->next && q->next->t != q->t)
            ++n;
    return n;
}

/* Counts the nodes passed while skipping k distinct knots, added to base. Runs of 3 and 1 nodes
   with k = 2 add 4; the end of the list stops the count early. */
int ag_cnode_skip_knots(const AG_CNODE* node, int k, int base)
{
    if (!node)
        return 0;
    int steps = 0;
    for (int i = 0; i < k && node; ++i) {
        const double* t = node->t;
        while (node && node->t == t) {
            node = node->next;
            ++steps;
        }
    }
    return base + steps;
}

/* Answers i with knots[i] <= x < knots[i + 1] inside the range, -1 below it, n - 1 on the last
   knot, n above it, and -2 for fewer than two knots. */
int ag_knot_span_index(double x, int n, const double* knots)
{
    if (n < 2)
        return -2;
    if (x < knots[0])
        return -1;
    if (x < knots[1])
        return 0;
    if (x == knots[n - 1])
        return n - 1;
    if (x > knots[n - 1])
        return n;
    if (x >= knots[n - 2])
        return n - 2;
    int lo = 0, hi = n - 1;
    while (lo + 1 < n && knots[lo + 1] == knots[0])
        ++lo;
    while (hi > 0 && knots[hi - 1] == knots[n - 1])
        --hi;
    /* Throughout, knots[lo] <= x < knots[hi], with lo the last and hi the first of its run of
       equal values, so the span found is never empty. For 0, 0, 1, 1, 2, 2 and x = 1, lo goes from
       1 to 3 and the answer is 3. */
    while (lo + 1 < hi) {
        int mid = (lo + hi) / 2;
        if (x < knots[mid]) {
            hi = mid;
            while (hi > 0 && knots[hi - 1] == knots[mid])
                --hi;
        } else {
            lo = mid;
            while (lo + 1 < n && knots[lo + 1] == knots[mid])
                ++lo;
        }
    }
    return lo;
}
