/* Section splines made to share one knot vector on which equal parameters
 * fall at (nearly) equal fractions of every section's arc length, and the
 * linear loft through them. Each copy is cut into Bezier pieces, so that
 * changing a knot value only changes the speed of the pieces beside it,
 * never the curve; its knots become cumulative length fractions; common
 * breakpoints go into every copy; and spans where the copies still
 * disagree are split further. */
#include "geometry/ag_spline_repr.h"
#include "geometry/surface_build/ag_srf_construct_internal.h"

#include <math.h>

/* Halvings of one common span; the spread of the length fractions shrinks
 * with the span, so this only stops pathological input. */
enum { MATCH_MAX_DEPTH = 16 };

static double knot_of(const AG_CNODE* q) { return *q->t; }

static void drop_length_cache(AG_SPLINE* bs)
{
    AG_LENGTH_CACHE* cache = ag_attr_take(&bs->attributes, AG_ATTR_LENGTH_CACHE);
    ag_len_cache_free(&cache);
}

int ag_bs_knots_arc_fraction(AG_LENGTH_CACHE* cache, AG_SPLINE* bs, double* min)
{
    if (!cache || !bs || !bs->node0 || !min)
        return -1;
    double total = cache->total, run = 0.0;
    AG_LEN_ENTRY* e = cache->entries;
    for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next) {
        if (q->t == q->next->t)
            continue;
        double len = 0.0;
        if (e && e->node == q) {
            len = e->length;
            e = e->next == cache->entries ? NULL : e->next;
        }
        double f = total > 0 ? len / total : 0.0;
        if (f < *min)
            *min = f;
        run += f;
        if (q->next != bs->noden)
            *q->next->t = run;
    }
    *bs->node0->t = 0.0;
    *bs->noden->t = 1.0;
    ag_box_invalidate(bs);
    return 0;
}

/* The parameter of a copy where its arc length from the start w of the
 * current span reaches the fraction x; a section without length is taken
 * as uniform. */
static double fraction_param(AG_SPLINE* bs, double len, double x, double w, double e, int* err)
{
    double span = (e - w) * len;
    if (span <= 1e-12)
        return w + (x - w);
    double P[AG_MAX_DIM + 1], t = x;
    int flag = 0;
    if (ag_bs_span_pt_at_length(bs, (x - w) * len, span, 1e-5, P, &t, &flag) < 0 || flag)
        *err = 1;
    return t;
}

/* The spread of the copies' parameters at the fraction x of the span
 * [w, e], each written to out. */
static double spread_at(AG_SPLINE* ring, int n, const double* lengths, double x, double* out, int* err)
{
    double lo = INFINITY, hi = -INFINITY;
    AG_SPLINE* c = ring;
    for (int i = 0; i < n; ++i, c = c->next) {
        /* x lies in [0, 1], every copy's domain. */
        (void)ag_bs_find_span(x, c);
        double w = knot_of(c->node), e = knot_of(c->node->next);
        out[i] = fraction_param(c, lengths[i], x, w, e, err);
        lo = out[i] < lo ? out[i] : lo;
        hi = out[i] > hi ? out[i] : hi;
    }
    return hi - lo;
}

/* Sets the knot within 1e-10 of x inside the current span to value. */
static void set_inserted_knot(AG_SPLINE* bs, double x, double value)
{
    for (AG_CNODE* q = bs->node0->next; q && q != bs->noden; q = q->next)
        if (fabs(knot_of(q) - x) <= 1e-10) {
            *q->t = value;
            return;
        }
}

static void match_span(double a, int n, AG_SPLINE* ring, const double* lengths, double tol, double* params, int* err,
                       int depth)
{
    /* a lies inside the copies' domain [0, 1]. */
    (void)ag_bs_find_span(a, ring);
    double w = knot_of(ring->node), e = knot_of(ring->node->next);
    double spread = spread_at(ring, n, lengths, a, params, err);
    if (spread < 0.9 * tol) {
        double* probe = ag_alloc_dbl(n);
        if (!probe) {
            *err = 2;
            return;
        }
        int ok = spread_at(ring, n, lengths, 0.5 * (w + a), probe, err) < 0.9 * tol &&
                 spread_at(ring, n, lengths, 0.5 * (a + e), probe, err) < 0.9 * tol;
        ag_free_dbl(&probe, n);
        if (ok)
            return;
    }
    if (depth >= MATCH_MAX_DEPTH)
        return;
    AG_SPLINE* c = ring;
    int refused = 0;
    for (int i = 0; i < n && !*err; ++i, c = c->next) {
        const int made = ag_bs_insert_knot(params[i], c->degree, c, 1e-10);
        if (made > 0)
            set_inserted_knot(c, params[i], a);
        else if (made < 0)
            *err = 2;
        else
            refused = 1;
    }
    /* A copy that cannot take the breakpoint (its point at that fraction
     * is its span's end) can never agree with the others here. */
    if (*err || refused)
        return;
    match_span(0.5 * (w + a), n, ring, lengths, tol, params, err, depth + 1);
    match_span(0.5 * (a + e), n, ring, lengths, tol, params, err, depth + 1);
}

void ag_bs_sections_match_span(double t_mid, int n, AG_SPLINE* ring, double* lengths, double tol, double* params,
                               int* err)
{
    if (ring && n > 0 && lengths && params && err)
        match_span(t_mid, n, ring, lengths, tol, params, err, 0);
}

static void free_ring(AG_SPLINE** pring)
{
    AG_SPLINE* head = *pring;
    while (head) {
        AG_SPLINE* next = head->next != head ? head->next : NULL;
        ag_free(&head);
        head = next;
    }
    *pring = NULL;
}

static void ring_append(AG_SPLINE** pring, AG_SPLINE* bs)
{
    if (!*pring) {
        bs->next = bs->prev = bs;
        *pring = bs;
        return;
    }
    AG_SPLINE* head = *pring;
    bs->next = head;
    bs->prev = head->prev;
    head->prev->next = bs;
    head->prev = bs;
}

/* The start node of the span that begins at the knot value f. */
static AG_CNODE* span_from(AG_SPLINE* bs, AG_CNODE* q, double f)
{
    while (q != bs->noden && !(knot_of(q) >= f && q->t != q->next->t))
        q = q->next;
    return q;
}

/* Common breakpoints from the start to the end of the copies; 0 when the
 * copies came out with the same span counts. */
static int common_breakpoints(AG_SPLINE* ring, int n, double* lengths, double tol, double s, double* params, int* err)
{
    double prev = 0.0;
    AG_SPLINE* c = ring;
    for (int i = 0; i < n; ++i, c = c->next)
        c->node = c->node0;
    for (;;) {
        double f = INFINITY;
        c = ring;
        for (int i = 0; i < n; ++i, c = c->next)
            f = knot_of(c->node->next) < f ? knot_of(c->node->next) : f;
        int last = 0;
        c = ring;
        for (int i = 0; i < n; ++i, c = c->next) {
            AG_CNODE* q = c->node;
            double o = knot_of(q->next);
            if (o < f + s) {
                *q->next->t = f;
                lengths[i] *= 1 - (o - f);
            } else {
                double t = fraction_param(c, lengths[i], f, prev, o, err);
                c->node = q;
                const int made = ag_bs_insert_knot(t, c->degree, c, 1e-10);
                if (made < 0) {
                    *err = 2;
                    return 1;
                }
                if (made > 0)
                    set_inserted_knot(c, t, f);
                c->node = q;
            }
            if (c->node->next->t == c->noden->t)
                last = 1;
        }
        ag_bs_sections_match_span(prev + 0.5 * (f - prev), n, ring, lengths, tol, params, err);
        if (*err == 2)
            return 1;
        if (last)
            break;
        c = ring;
        for (int i = 0; i < n; ++i, c = c->next)
            c->node = span_from(c, c->node0, f);
        prev = f;
    }
    /* Counted without the repeated knots: the degrees still differ. */
    int spans = ag_bs_n_distinct_spans(ring);
    c = ring;
    for (int i = 0; i < n; ++i, c = c->next)
        if (ag_bs_n_distinct_spans(c) != spans)
            return 1;
    return 0;
}

AG_SPLINE* ag_bs_sections_match(AG_CURVE* crv, double tol, int* err)
{
    int dummy = 0;
    if (!err)
        err = &dummy;
    if (!crv || crv->dim != 3 || crv->nbs < 2 || !crv->bs0)
        return NULL;
    if (tol <= 0)
        tol = 0.05;
    int n = crv->nbs, degree = 0, rational = 0;
    double* lengths = ag_alloc_dbl(n);
    double* params = ag_alloc_dbl(n);
    AG_SPLINE* ring = NULL;
    double total = 0.0, min = 1.0;
    int ok = lengths && params;
    if (!ok)
        *err = 2;
    AG_SPLINE* src = crv->bs0;
    for (int i = 0; ok && i < n; ++i, src = src->next) {
        degree = src->degree > degree ? src->degree : degree;
        rational = rational || src->rat;
        AG_SPLINE* c = ag_bs_copy(src, NULL, NULL);
        if (!c) {
            ok = 0;
            *err = 2;
            break;
        }
        ring_append(&ring, c);
        drop_length_cache(c);
        if (ag_bs_to_bezier_segments(c) != 0) {
            ok = 0;
            *err = 2;
            break;
        }
        int fails = 0;
        lengths[i] = ag_bs_length(c, 1e-6, &fails);
        if (fails)
            *err = 1;
        total += lengths[i];
        ag_bs_knots_arc_fraction(ag_attr_get(&c->attributes, AG_ATTR_LENGTH_CACHE), c, &min);
        drop_length_cache(c);
        c->node = c->node0;
    }
    if (ok) {
        double L = total / n, s = tol > 0.1 ? 0.01 : 0.1 * tol;
        if (0.5 * min < s)
            s = 0.5 * min;
        ok = common_breakpoints(ring, n, lengths, tol, s, params, err) == 0;
        AG_SPLINE* c = ring;
        for (int i = 0; ok && i < n; ++i, c = c->next) {
            if ((c->degree < degree && ag_bs_raise_degree_to(c, degree) != 0) ||
                (rational && ag_bs_make_rational(c) < 0)) {
                ok = 0;
                *err = 2;
                break;
            }
            ag_bs_reparam(c, 0, L);
            ag_box_invalidate(c);
        }
    }
    ag_free_dbl(&lengths, n);
    ag_free_dbl(&params, n);
    if (!ok)
        free_ring(&ring);
    return ring;
}

AG_SURFACE* ag_srf_ruled_sections(AG_CURVE* crv, double tol, int* err)
{
    AG_SPLINE* ring = ag_bs_sections_match(crv, tol, err);
    if (!ring)
        return NULL;
    AG_SURFACE* srf = ag_srf_loft_linear(crv->nbs, ring);
    free_ring(&ring);
    if (!srf)
        *err = 2;
    return srf;
}
