/* Closest parameter of a point on a spline or a curve: spans (and splines)
 * are visited in increasing distance of their control boxes, the search
 * ends at the first box farther than the best distance found, and inside a
 * span the candidates are its ends and the feet of perpendiculars, solved
 * on the span's power form. */
#include <assert.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/curves/ag_spline_internal.h"

/* Searches on three levels, curve, spline and span, that share one running best. The squared
   distance d2 goes in and out of each level: a value below -1 means nothing found yet, which is
   why the plain entry points start it at -2, and d2 and t are overwritten just when a candidate is
   nearer. That lets a later box be ruled out by a result from an earlier spline. A span is solved
   on a temporary copy over the unit parameter and mapped back. On success the winning span and
   spline stay current in the spline and the curve. */
enum { LOCAL_ENTRIES = 10, MAX_LOCAL_DEGREE = 24, POLY_MAX = 3 * MAX_LOCAL_DEGREE };

/* The answer -1 asks ag_bs_span_closest for its built-in candidates, just as a NULL generator
   does; 0 would mean that the span has none. */
int ag_closest_cand_default(AG_SPLINE* span, void* data, double** out)
{
    (void)span, (void)data, (void)out;
    return -1;
}

/* Coefficient k of coordinate j of a power-form span (homogeneous). */
static double coef(AG_CNODE** rows, int k, int j) { return rows[k]->Pw[j]; }

/* Parameters in [q0, q1] where the span is perpendicular to the vector from
 * P: the real roots of (C - P) . C' for a polynomial span, of the quotient
 * rule's numerator (X - P w) . (X' w - X w') for a rational one. The span is
 * read as power coefficients; POWER spans take and give parameter values,
 * others (POWER01) the unit parameter. `out` holds 3 * degree doubles. */
int ag_bs_foot_params(const double* P, AG_SPLINE* span, double q0, double q1, double* out)
{
    int p = span->degree, dim = span->dim;
    /* The degree limit protects the fixed arrays below. Writing the range test as a negation also
       turns away NaN bounds. */
    if (p < 1 || p > MAX_LOCAL_DEGREE || !(q1 >= q0))
        return 0;
    double t0 = ag_knot(span->node0), t1 = ag_knot(span->node0->next);
    int scaled = span->ctype == AG_POWER;
    /* The coefficients are in the unit parameter, so a POWER span's interval is mapped there and
       its roots mapped back: with knots 2 and 6, 3 becomes 0.25 and a root 0.5 returns as 4. */
    if (scaled) {
        q0 = (q0 - t0) / (t1 - t0);
        q1 = (q1 - t0) / (t1 - t0);
    }
    AG_CNODE* rows[MAX_LOCAL_DEGREE + 1];
    AG_CNODE* q = span->node0;
    for (int k = 0; k <= p; ++k, q = q->next)
        rows[k] = q;
    double f[POLY_MAX + 1] = {0};
    int deg;
    if (!span->rat) {
        deg = 2 * p - 1;
        for (int j = 0; j < dim; ++j)
            for (int a = 0; a <= p; ++a) {
                /* P comes off the constant coefficient alone. In one dimension, C = 2s and P = 1
                   give (2s - 1) * 2, so f is {-2, 4} and the root is 0.5. */
                double ca = coef(rows, a, j) - (a == 0 ? P[j] : 0.0);
                for (int b = 1; b <= p; ++b)
                    f[a + b - 1] += ca * b * coef(rows, b, j);
            }
    } else {
        /* C - P is A / w and C' is B / w^2. The denominators do not move the zeros, so the product
           A . B is enough, of degree p + (2p - 1). */
        deg = 3 * p - 1;
        double w[MAX_LOCAL_DEGREE + 1], dw[MAX_LOCAL_DEGREE + 1];
        for (int k = 0; k <= p; ++k)
            w[k] = coef(rows, k, dim);
        for (int k = 1; k <= p; ++k)
            dw[k - 1] = k * w[k];
        for (int j = 0; j < dim; ++j) {
            double X[MAX_LOCAL_DEGREE + 1], dX[MAX_LOCAL_DEGREE + 1], A[MAX_LOCAL_DEGREE + 1];
            double B[2 * MAX_LOCAL_DEGREE + 1] = {0};
            for (int k = 0; k <= p; ++k) {
                X[k] = coef(rows, k, j);
                A[k] = X[k] - P[j] * w[k];
            }
            for (int k = 1; k <= p; ++k)
                dX[k - 1] = k * X[k];
            for (int a = 0; a < p; ++a)
                for (int b = 0; b <= p; ++b)
                    B[a + b] += dX[a] * w[b] - X[b] * dw[a];
            for (int a = 0; a <= p; ++a)
                for (int b = 0; b <= 2 * p - 1; ++b)
                    f[a + b] += A[a] * B[b];
        }
    }
    int n = ag_poly_roots(f, deg, q0, 1, q1, 1, out);
    if (n < 0)
        return 0; /* perpendicular everywhere: no isolated foot */
    if (scaled)
        for (int i = 0; i < n; ++i)
            out[i] = t0 + out[i] * (t1 - t0);
    return n;
}

/* Offers the feet alone, without the span's ends, so a span with no perpendicular yields no
   candidate. data must be an AG_CLOSEST_FOOT whose cand holds size entries; feet beyond that are
   dropped. The feet are solved for foot->P but measured against the search's own P, so the two
   must agree. */
int ag_closest_cand_perp(AG_SPLINE* span, void* data, double** out)
{
    AG_CLOSEST_FOOT* foot = data;
    double roots[POLY_MAX + 1];
    int n = ag_bs_foot_params(foot->P, span, 0.0, 1.0, roots);
    if (n > foot->size)
        n = foot->size;
    for (int i = 0; i < n; ++i)
        foot->cand[i] = roots[i];
    *out = foot->cand;
    return n;
}

/* Returns 1 and updates d2 and s when a candidate beats d2, otherwise 0 with both unchanged. The
   span must already be in power form over [0, 1]. */
int ag_bs_span_closest(AG_SPLINE* span, ag_closest_cand_fn gen, void* data, const double* P, double* d2, double* s)
{
    double local[POLY_MAX + 3];
    double* cand = NULL;
    int n = gen ? gen(span, data, &cand) : -1;
    if (n == -1) {
        /* The feet are written from slot 1 on, leaving room for the end 0 before them and the end
           1 after: two feet make four candidates. */
        cand = local;
        int m = ag_bs_foot_params(P, span, 0.0, 1.0, local + 1);
        local[0] = 0.0;
        local[m + 1] = 1.0;
        n = m + 2;
    }
    if (n <= 0)
        return 0;
    int dim = span->dim, found = 0, none_before = *d2 < -1.0;
    double X[AG_MAX_DIM];
    double* values[1] = {X};
    if (dim > AG_MAX_DIM)
        return 0;
    for (int i = 0; i < n; ++i) {
        /* A foot that falls exactly on a span end would be evaluated twice. */
        if (i > 0 && cand[i] == cand[i - 1])
            continue;
        if (ag_bs_eval_derivs_values(cand[i], 0, span, values) < 0)
            continue;
        double dd = ag_v_dist2(X, P, dim);
        /* No distance is less than the starting -2, so the first candidate that evaluates is taken
           outright. After that a tie keeps the earlier one. */
        if ((none_before && !found) || dd < *d2) {
            *d2 = dd;
            *s = cand[i];
            found = 1;
        }
    }
    return found;
}

int ag_power_span_closest(AG_SPLINE* span, const double* P, double* s)
{
    double d2 = -2.0;
    return ag_bs_span_closest(span, NULL, NULL, P, &d2, s);
}

/* Squared distance from P to the box of p + 1 control points from `q`. */
static double cv_box_dist2(const AG_SPLINE* bs, AG_CNODE* q, int count, const double* P)
{
    int dim = bs->dim;
    assert(dim <= AG_MAX_DIM && count >= 1);
    double lo[AG_MAX_DIM], hi[AG_MAX_DIM], x[AG_MAX_DIM];
    for (int k = 0; k < count; ++k, q = q->next) {
        /* With rat at -1 the points are stored multiplied by their weight, which must be divided
           out before they can bound the span in the space of P. */
        if (bs->rat == -1)
            ag_v_scale(1.0 / q->Pw[dim], q->Pw, x, dim);
        else
            ag_v_copy(q->Pw, x, dim);
        for (int j = 0; j < dim; ++j) {
            if (k == 0 || x[j] < lo[j])
                lo[j] = x[j];
            if (k == 0 || x[j] > hi[j])
                hi[j] = x[j];
        }
    }
    AG_BOX box = {lo, hi};
    return ag_box_pt_dist2(&box, P, dim);
}

/* A search that could not be made: reported once, where memory ran out. */
static int closest_refused(int detail)
{
    ag_call_error_fn(AG_CLOSEST_ERR, detail, 904, 2, NULL);
    return AG_CLOSEST_REFUSED;
}

/* Searches the span that starts at bs->node, which the caller sets beforehand. Returns 1 for an
   improvement, 0 for none and AG_CLOSEST_REFUSED when the span could not be copied. */
int ag_bs_span_closest_m(AG_SPLINE* bs, ag_closest_cand_fn gen, void* data, const double* P, double* d2, double* t,
                         int* flag)
{
    if (flag)
        *flag = 0;
    if (!bs || !bs->node || bs->dim > AG_MAX_DIM || bs->degree > MAX_LOCAL_DEGREE)
        return 0;
    double a = ag_knot(bs->node), b = ag_knot(bs->node->next);
    AG_SPLINE* seg = ag_bs_span_bezier(bs, NULL);
    if (!seg)
        return closest_refused(1);
    int found = 0;
    /* The box test has to come before the conversion: afterwards the nodes hold power
       coefficients, which do not enclose the span. */
    if (!(*d2 > -1.0 && cv_box_dist2(seg, seg->node0, seg->degree + 1, P) > *d2)) {
        (void)ag_bs_bezier_to_power(seg); /* seg just made, its degree within the limit */
        seg->ctype = AG_POWER01;
        double s = 0.0;
        found = ag_bs_span_closest(seg, gen, data, P, d2, &s);
        if (found) {
            /* Rounding can carry the mapped value just past the span's end, so it is held at b. */
            double x = a + (b - a) * s;
            *t = x > b ? b : x;
        }
    }
    ag_bs_release(&seg);
    return found;
}

/* Entries (spans or splines) with their squared box distances and the
 * order in which to visit them; small counts stay on the stack. */
typedef struct visit_order {
    /* For small counts these three pointers aim at the arrays inside the same struct, so a
       visit_order must not be copied by value. */
    void** items;
    double* dist;
    int* index;
    int n;
    void* local_items[LOCAL_ENTRIES];
    double local_dist[LOCAL_ENTRIES];
    int local_index[LOCAL_ENTRIES];
} visit_order;

/* Returns -1 if one of the three allocations fails; the others may have succeeded, so the caller
   must still call order_free. */
static int order_init(visit_order* o, int n)
{
    o->n = n;
    o->items = o->local_items;
    o->dist = o->local_dist;
    o->index = o->local_index;
    if (n <= LOCAL_ENTRIES)
        return 0;
    o->items = ag_alloc(sizeof(void*) * (size_t)n);
    o->dist = ag_alloc_dbl(n);
    o->index = ag_alloc(sizeof(int) * (size_t)n);
    return o->items && o->dist && o->index ? 0 : -1;
}

static void order_free(visit_order* o)
{
    if (o->items == o->local_items)
        return;
    if (o->items)
        ag_dealloc((void**)&o->items, sizeof(void*) * (size_t)o->n);
    if (o->dist)
        ag_free_dbl(&o->dist, o->n);
    if (o->index)
        ag_dealloc((void**)&o->index, sizeof(int) * (size_t)o->n);
}

/* Returns 1 when a span improved on d2, 0 when none did and a negative code on refusal. After a
   refusal d2 and t may already hold the result of an earlier span. */
int ag_bs_closest_param_fn(AG_SPLINE* bs, ag_closest_cand_fn gen, void* data, const double* P, double* d2, double* t,
                           int* flag)
{
    if (flag)
        *flag = 0;
    if (!bs || !bs->node0 || !P || bs->dim > AG_MAX_DIM)
        return 0;
    int n = ag_bs_n_distinct_spans(bs);
    if (n < 1)
        return 0;
    visit_order o;
    if (order_init(&o, n) != 0) {
        order_free(&o);
        return closest_refused(2);
    }
    int k = 0;
    for (AG_CNODE* q = bs->node0; q != bs->noden && k < n; q = q->next) {
        /* t is a pointer, and repeated knots share one stored value, so equal addresses mark a
           span of no length. */
        if (q->t == q->next->t)
            continue;
        o.items[k] = q;
        o.dist[k] = cv_box_dist2(bs, q, bs->degree + 1, P);
        ++k;
    }
    ag_sort_index(o.dist, o.index, k);
    AG_CNODE* best = NULL;
    int r = 0;
    for (int i = 0; i < k && r >= 0; ++i) {
        int j = o.index[i];
        /* The boxes are sorted, so the ones left are at least as far: with a best of 4 and boxes
           at 0, 1 and 9, the search ends before the third. */
        if (*d2 > -1.0 && o.dist[j] > *d2)
            break;
        bs->node = o.items[j];
        int sub_flag = 0;
        r = ag_bs_span_closest_m(bs, gen, data, P, d2, t, &sub_flag);
        if (r > 0)
            best = o.items[j];
    }
    /* The loop moved bs->node to each span it tried, so it is set back to the one that gave the
       answer. */
    if (best)
        bs->node = best;
    order_free(&o);
    return r < 0 ? r : best != NULL;
}

int ag_bs_closest_param(AG_SPLINE* bs, const double* P, double* t, int* flag)
{
    double d2 = -2.0;
    return ag_bs_closest_param_fn(bs, NULL, NULL, P, &d2, t, flag);
}

/* Differs from ag_bs_closest_param in that ends do not count: it returns 0 where no span has a
   perpendicular from P. */
int ag_bs_closest_foot(AG_SPLINE* bs, void* data, const double* P, double* t, int* flag)
{
    double d2 = -2.0;
    return ag_bs_closest_param_fn(bs, ag_closest_cand_perp, data, P, &d2, t, flag);
}

int ag_crv_closest_param_fn(AG_CURVE* crv, ag_closest_cand_fn gen, void* data, const double* P, double* d2, double* t,
                            int* flag)
{
    if (flag)
        *flag = 0;
    if (!crv || !crv->bs0 || crv->nbs < 1 || !P)
        return 0;
    int n = crv->nbs;
    if (n == 1) {
        int r = ag_bs_closest_param_fn(crv->bs0, gen, data, P, d2, t, flag);
        if (r > 0)
            crv->bs = crv->bs0;
        return r;
    }
    visit_order o;
    if (order_init(&o, n) != 0) {
        order_free(&o);
        return closest_refused(2);
    }
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < n; ++i, q = q->next) {
        o.items[i] = q;
        AG_BOX* box = ag_box(q);
        /* A spline without a box gets distance 0, so it is searched early and not ruled out
           unseen. */
        o.dist[i] = box ? ag_box_pt_dist2(box, P, crv->dim) : 0.0;
    }
    ag_sort_index(o.dist, o.index, n);
    AG_SPLINE* best = NULL;
    int r = 0;
    for (int i = 0; i < n && r >= 0; ++i) {
        int j = o.index[i];
        if (*d2 > -1.0 && o.dist[j] > *d2)
            break;
        r = ag_bs_closest_param_fn(o.items[j], gen, data, P, d2, t, flag);
        if (r > 0)
            best = o.items[j];
    }
    if (best)
        crv->bs = best;
    order_free(&o);
    return r < 0 ? r : best != NULL;
}

int ag_crv_closest_param(AG_CURVE* crv, const double* P, double* t, int* flag)
{
    double d2 = -2.0;
    return ag_crv_closest_param_fn(crv, NULL, NULL, P, &d2, t, flag);
}

int ag_crv_closest_foot(AG_CURVE* crv, void* data, const double* P, double* t, int* flag)
{
    double d2 = -2.0;
    return ag_crv_closest_param_fn(crv, ag_closest_cand_perp, data, P, &d2, t, flag);
}

/* Borrows the spline itself: its two end knots become 0 and 1 for the search and are then
   restored. They are changed through the shared knot pointers, so other nodes on the same knots
   see the unit values meanwhile, and nothing may return before the restore. */
int ag_power_closest_param(AG_SPLINE* bs, const double* P, double* t)
{
    if (!bs || !bs->node0 || !bs->node0->next)
        return 0;
    int ctype = bs->ctype;
    double *ka = bs->node0->t, *kb = bs->node0->next->t;
    double t0 = *ka, t1 = *kb;
    bs->ctype = AG_POWER01;
    *ka = 0.0;
    *kb = 1.0;
    double s = 0.0;
    int found = ag_power_span_closest(bs, P, &s);
    *ka = t0;
    *kb = t1;
    bs->ctype = ctype;
    if (found)
        *t = t0 + (t1 - t0) * s;
    return found;
}
