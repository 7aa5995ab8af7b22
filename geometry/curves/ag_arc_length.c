/* Arc length of splines and curves, span by span with adaptive
 * Gauss-Kronrod integration of the speed, cached on the spline so that
 * repeated queries integrate each span once; and the point and parameter at
 * a given length. */
#include <assert.h>

#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

static const double LEN_TOL = 1e-6;

/* ---- The length cache ----------------------------------------------------------------- */

AG_LENGTH_CACHE* ag_len_cache_new(double tolerance)
{
    AG_LENGTH_CACHE* cache = ag_alloc(sizeof *cache);
    if (!cache)
        return NULL;
    cache->tolerance = tolerance;
    cache->total = 0.0;
    cache->entries = NULL;
    return cache;
}

AG_LEN_ENTRY* ag_len_cache_add(AG_LEN_ENTRY* after, AG_CNODE* node, double length)
{
    AG_LEN_ENTRY* e = ag_alloc(sizeof *e);
    if (!e)
        return NULL;
    e->node = node;
    e->length = length;
    if (after) {
        e->next = after->next;
        e->prev = after;
        after->next->prev = e;
        after->next = e;
    } else {
        e->next = e->prev = e;
    }
    return e;
}

void ag_len_cache_free(AG_LENGTH_CACHE** pcache)
{
    if (!pcache || !*pcache)
        return;
    AG_LEN_ENTRY* first = (*pcache)->entries;
    if (first) {
        first->prev->next = NULL;
        for (AG_LEN_ENTRY* e = first; e;) {
            AG_LEN_ENTRY* next = e->next;
            ag_dealloc((void**)&e, sizeof *e);
            e = next;
        }
    }
    ag_dealloc((void**)pcache, sizeof(AG_LENGTH_CACHE));
}

void ag_len_cache_release(void** pdata)
{
    AG_LENGTH_CACHE* cache = *pdata;
    ag_len_cache_free(&cache);
    *pdata = NULL;
}

/* ---- Span lengths ------------------------------------------------------------------------ */

/* Speed of a non-rational power-form span: the first derivative by the
 * same two Horner passes, scaling and sum of squares as the general power
 * evaluator, without its set-up, on the rows the derivative needs. */
static double power_speed(const AG_SPLINE* bs, double t)
{
    int p = bs->degree, dim = bs->dim;
    double s = t, f = 1.0;
    if (bs->ctype != AG_POWER01) {
        f = 1.0 / (ag_knot(bs->node0->next) - ag_knot(bs->node0));
        s = (t - ag_knot(bs->node0)) * f;
    }
    double b[(AG_SPEED_MAX_DEGREE + 1) * AG_MAX_DIM];
    const AG_CNODE* q = bs->node0->next;
    for (int j = 1; j <= p; ++j, q = q->next)
        for (int i = 0; i < dim; ++i)
            b[j * dim + i] = q->Pw[i];
    for (int pass = 0; pass < 2; ++pass)
        for (int j = p - 1; j >= 1; --j)
            for (int i = 0; i < dim; ++i)
                b[j * dim + i] += s * b[(j + 1) * dim + i];
    double sum = 0.0;
    for (int i = 0; i < dim; ++i) {
        double d = f * b[dim + i];
        sum += d * d;
    }
    return sqrt(sum);
}

double ag_bs_speed_fn(double t, void* ob)
{
    AG_SPLINE* bs = ob;
    double P[AG_MAX_DIM], D[AG_MAX_DIM];
    double* values[2] = {P, D};
    if (bs->dim > AG_MAX_DIM)
        return 0.0;
    int r;
    if (bs->ctype == AG_POWER || bs->ctype == AG_POWER01) {
        if (!bs->rat && bs->degree >= 1 && bs->degree <= AG_SPEED_MAX_DEGREE)
            return power_speed(bs, t);
        r = bs->rat ? ag_bs_eval_derivs_values(t, 1, bs, values) : ag_bs_power_eval_d1(t, bs, D);
    } else {
        r = ag_bs_eval_kernel(t, 1, bs, values);
    }
    /* NaN, never a speed from a derivative not written: the integral
     * that meets it stops. */
    return r < 0 ? NAN : ag_v_len(D, bs->dim);
}

/* The length is the Gauss-Kronrod integral of the speed, asked for within a
 * quarter of the tolerance: its error estimate bounds the error of the
 * lower-order sum, which the returned higher-order one undercuts by far. */
double ag_bs_length_between(AG_SPLINE* bs, double a, double b, double tol, int* flag)
{
    AG_SPAN_SPEED sp;
    ag_span_speed_init(&sp, bs);
    double out = 0.0;
    int r = ag_span_speed_integrate(&sp, a, b, 0.25 * tol, &out);
    if (flag)
        *flag = r;
    return out;
}

double ag_arc_length_3pt(const double* P, const double* Q, const double* R, int dim)
{
    double c = ag_v_dist(P, Q, dim), e = ag_v_dist(Q, R, dim), g = ag_v_dist(P, R, dim);
    if (c * e <= 1e-12)
        return 0.0;
    double cq = (e * e + c * c - g * g) / (2.0 * c * e);
    double s = sqrt(fabs(1.0 - cq * cq));
    if (s < ldexp(1.0, -26))
        return cq < 0.0 ? e + c : AG_PI * c;
    return acos(-cq) * g / s;
}

/* Point on the spline at t inside its current span; nonzero when it
 * cannot be evaluated. */
static int span_point(AG_SPLINE* bs, double t, double* X)
{
    double* values[1] = {X};
    return ag_bs_eval_kernel(t, 0, bs, values);
}

/* The length of a circular span from three of its points: flag 2 and 0
 * when one cannot be evaluated. */
static double circle_length(AG_SPLINE* bs, double a, double b, int* flag)
{
    double P[AG_MAX_DIM], Q[AG_MAX_DIM], R[AG_MAX_DIM];
    if (bs->dim > AG_MAX_DIM)
        return 0.0;
    if (span_point(bs, a, P) != 0 || span_point(bs, 0.5 * (a + b), Q) != 0 || span_point(bs, b, R) != 0) {
        if (flag)
            *flag = 2;
        return 0.0;
    }
    return ag_arc_length_3pt(P, Q, R, bs->dim);
}

double ag_bs_span_length(AG_SPLINE* bs, double tol, int* flag)
{
    assert(bs && bs->node && bs->node->next);
    if (flag)
        *flag = 0;
    AG_CNODE* node = bs->node;
    if (node->t == node->next->t)
        return 0.0;
    double ta = ag_knot(node), tb = ag_knot(node->next);
    int dim = bs->dim;
    if (bs->degree == 1) {
        double a[AG_MAX_DIM], b[AG_MAX_DIM];
        if (dim > AG_MAX_DIM)
            return 0.0;
        ag_v_copy(node->Pw, a, dim);
        ag_v_copy(node->next->Pw, b, dim);
        if (bs->rat == -1) {
            ag_v_scale(1.0 / node->Pw[dim], a, a, dim);
            ag_v_scale(1.0 / node->next->Pw[dim], b, b, dim);
        }
        return ag_v_dist(a, b, dim);
    }
    if (bs->ctype == AG_CIRCLE)
        return circle_length(bs, ta, tb, flag);
    return ag_bs_length_between(bs, ta, tb, tol, flag);
}

/* ---- Spline and curve lengths -------------------------------------------------------------- */

static AG_LENGTH_CACHE* cache_of(AG_SPLINE* bs) { return ag_attr_get(&bs->attributes, AG_ATTR_LENGTH_CACHE); }

double ag_bs_length(AG_SPLINE* bs, double tol, int* fails)
{
    if (!bs || !bs->node0)
        return 0.0;
    if (fails)
        *fails = 0;
    if (tol <= 0.0)
        tol = LEN_TOL;
    AG_LENGTH_CACHE* cache = cache_of(bs);
    if (cache && cache->tolerance - LEN_TOL < tol)
        return cache->total;
    if (cache) {
        cache = ag_attr_take(&bs->attributes, AG_ATTR_LENGTH_CACHE);
        ag_len_cache_free(&cache);
    }
    /* The cache only saves later work: a spline whose cache or entries
     * cannot be had is measured whole all the same, and keeps no cache
     * (a cache missing spans would give short lengths to a parameter). */
    cache = ag_len_cache_new(tol);
    if (cache && ag_attr_set(&bs->attributes, cache, AG_ATTR_LENGTH_CACHE, (int)sizeof *cache, 0) < 0)
        ag_len_cache_free(&cache);
    int spans = bs->spans > 0 ? bs->spans : 1;
    double span_tol = tol / spans;
    /* Spans read their speed straight from the control points where they
     * can; the others are measured in power form. */
    int convert = bs->ctype != AG_POWER && bs->ctype != AG_POWER01 && bs->ctype != AG_CIRCLE && bs->degree > 1 &&
                  (bs->degree > AG_SPEED_MAX_DEGREE || bs->dim >= AG_MAX_DIM || ag_bs_evaluator_entry(bs));
    AG_SPLINE* work = NULL;
    double total = 0.0;
    int fail_count = 0;
    AG_LEN_ENTRY* last = NULL;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i < bs->spans && q && q->next; ++i, q = q->next) {
        if (q->t == q->next->t)
            continue;
        bs->node = q;
        int flag = 0;
        double len;
        if (convert && !work)
            work = ag_bs_new(bs->degree, bs->rat, bs->ctype, bs->dim);
        if (convert && work && !ag_bs_span_power(bs, work, NULL)) {
            len = 0.0; /* a span whose power form cannot be had goes unmeasured */
            flag = 2;
        } else if (convert && work) {
            work->node = work->node0;
            len = ag_bs_span_length(work, span_tol, &flag);
        } else {
            len = ag_bs_span_length(bs, span_tol, &flag);
            /* Without the power form the span's measure is only an
             * estimate: counted as a span whose work ran out. */
            if (convert)
                flag = 1;
        }
        if (flag)
            ++fail_count;
        /* A span not measured at all keeps no cache that later calls would
         * answer from as if it were. */
        if (flag == 2 && cache) {
            cache = ag_attr_take(&bs->attributes, AG_ATTR_LENGTH_CACHE);
            ag_len_cache_free(&cache);
        }
        if (cache) {
            AG_LEN_ENTRY* added = ag_len_cache_add(last, q, len);
            if (added) {
                last = added;
                if (!cache->entries)
                    cache->entries = last;
            } else {
                cache = ag_attr_take(&bs->attributes, AG_ATTR_LENGTH_CACHE);
                ag_len_cache_free(&cache);
            }
        }
        total += len;
    }
    if (work)
        ag_bs_release(&work);
    if (cache)
        cache->total = total;
    if (fails)
        *fails = fail_count;
    return total;
}

double ag_crv_length(AG_CURVE* crv, double tol, int* count)
{
    if (!crv || !crv->bs0)
        return 0.0;
    if (tol < LEN_TOL)
        tol = LEN_TOL;
    tol /= crv->nbs > 0 ? crv->nbs : 1;
    double total = 0.0;
    int n = 0;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        int fails = 0;
        total += ag_bs_length(q, tol, &fails);
        if (fails)
            ++n;
    }
    if (count)
        *count = n;
    return total;
}

double ag_bs_span_length_to(AG_SPLINE* bs, double t, double tol, int* flag)
{
    if (flag)
        *flag = 0;
    AG_CNODE* node = bs->node;
    double a = ag_knot(node);
    int dim = bs->dim;
    if (dim > AG_MAX_DIM)
        return 0.0;
    double X[AG_MAX_DIM], Y[AG_MAX_DIM];
    if (bs->degree == 1) {
        if (bs->rat == -1)
            ag_v_scale(1.0 / node->Pw[dim], node->Pw, X, dim);
        else
            ag_v_copy(node->Pw, X, dim);
        if (span_point(bs, t, Y) != 0) {
            if (flag)
                *flag = 2;
            return 0.0;
        }
        return ag_v_dist(X, Y, dim);
    }
    if (bs->ctype == AG_CIRCLE)
        return circle_length(bs, a, t, flag);
    return ag_bs_length_between(bs, a, t, tol, flag);
}

double ag_bs_length_to(AG_SPLINE* bs, double t, double tol, int* flag)
{
    if (flag)
        *flag = 0;
    if (!bs || !bs->node0)
        return 0.0;
    (void)ag_bs_form(bs); /* cached for the span search; a form it cannot tell leaves it open */
    int fails = 0;
    ag_bs_length(bs, tol, &fails);
    if (fails && flag)
        *flag = 1;
    if (!ag_bs_find_span(t, bs))
        return 0.0;
    if (t < ag_knot(bs->node0) || t > ag_knot(bs->noden))
        return 0.0;
    AG_CNODE* span = bs->node;
    AG_LENGTH_CACHE* cache = cache_of(bs);
    double acc = 0.0;
    AG_LEN_ENTRY* e = cache ? cache->entries : NULL;
    if (e) {
        do {
            if (e->node == span)
                break;
            acc += e->length;
            e = e->next;
        } while (e != cache->entries);
    }
    bs->node = span;
    int f = 0;
    acc += ag_bs_span_length_to(bs, t, tol, &f);
    if (f && flag)
        *flag = 1;
    return acc;
}

double ag_crv_length_to(AG_CURVE* crv, double t, double tol, int* flag)
{
    if (flag)
        *flag = 0;
    if (!crv || !crv->bs0)
        return 0.0;
    if (tol < LEN_TOL)
        tol = LEN_TOL;
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0) {
        if (flag)
            *flag = 1;
        return 0.0;
    }
    if (t < d[0] + AG_PARAM_TOL)
        return 0.0;
    int count = 0;
    double total = ag_crv_length(crv, tol, &count);
    if (t > d[1] - AG_PARAM_TOL) {
        if (count && flag)
            *flag = 1;
        return total;
    }
    double acc = 0.0;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        if (ag_knot(q->noden) < t - AG_PARAM_TOL) {
            int fails = 0;
            acc += ag_bs_length(q, tol, &fails);
            if (fails && flag)
                *flag = 1;
            continue;
        }
        if (t > ag_knot(q->node0) + AG_PARAM_TOL) {
            int f = 0;
            acc += ag_bs_length_to(q, t, tol, &f);
            if (f && flag)
                *flag = 1;
        }
        break;
    }
    return acc;
}

/* ---- Points at a length ------------------------------------------------------------------------ */

int ag_circ_span_param(const double* P0, double w0, const double* P1, const double* P2, double w2, double c, int dim,
                       double* u, int* fallback)
{
    const double eps = AG_EPS;
    double g = ag_v_dist(P0, P2, dim), l = ag_v_dist(P0, P1, dim);
    *fallback = 0;
    *u = c;
    if (l * l < eps)
        goto fall;
    double alpha = acos(sqrt(fmax(0.0, 1.0 - g * g / (4.0 * l * l))));
    double beta = (AG_PI - 2.0 * alpha) / 2.0;
    double g0 = beta * c;
    if (fabs(sin(beta)) < eps)
        goto fall;
    double d = g * sin(g0) / sin(beta);
    double px = sqrt(fmax(0.0, l * l + d * d - 2.0 * l * d * cos(g0)));
    if (px < eps)
        goto fall;
    double sg = sin(g0) * d / px;
    if (sg > 1.0)
        sg = 1.0;
    double cg = sqrt(fmax(0.0, 1.0 - sg * sg));
    if (l * l + px * px < d * d)
        cg = -cg;
    double gamma = atan2(sg, cg);
    double sy = sin(AG_PI - gamma - beta);
    if (fabs(sy) < eps || fabs(g) < eps)
        goto fall;
    double lambda = l * sg / (sy * g);
    if (w2 * (1.0 - lambda) < 0.0)
        goto fall;
    double a = sqrt(w0 * lambda), b = sqrt(w2 * (1.0 - lambda));
    if (a + b < eps)
        goto fall;
    *u = a / (a + b);
    return 0;
fall:
    *fallback = 1;
    *u = c;
    return 1;
}

/* Weight of a control point: its last coordinate for rational splines. */
static double weight(const AG_SPLINE* bs, const double* Pw) { return bs->rat ? Pw[bs->dim] : 1.0; }

static void cv_point(const AG_SPLINE* bs, const double* Pw, double* X)
{
    if (bs->rat == -1)
        ag_v_scale(1.0 / Pw[bs->dim], Pw, X, bs->dim);
    else
        ag_v_copy(Pw, X, bs->dim);
}

/* The parameter at fraction g of a circular span's length; *flag 1 when
 * only the linear estimate could be had, 2 when an end of the span cannot
 * be evaluated. */
static double circle_span_param(AG_SPLINE* bs, double ta, double tb, double g, int* flag)
{
    AG_CNODE* n = bs->node;
    int dim = bs->dim;
    assert(dim <= AG_MAX_DIM);
    double S[AG_MAX_DIM], E[AG_MAX_DIM], M[AG_MAX_DIM];
    double w0 = weight(bs, n->Pw), w1 = weight(bs, n->next->Pw), w2 = weight(bs, n->next->next->Pw);
    double ws, we;
    if (n->prev && n->prev->t == n->t) {
        cv_point(bs, n->Pw, S);
        ws = w0;
    } else {
        if (span_point(bs, ta, S) != 0) {
            *flag = 2;
            return ta;
        }
        double tp = n->prev ? ag_knot(n->prev) : ta;
        double f = (ta - tp) / (tb - tp);
        ws = (1.0 - f) * w0 + f * w1;
    }
    AG_CNODE* e = n->next;
    if (e->next && e->next->t == e->t) {
        cv_point(bs, n->next->next->Pw, E);
        we = w2;
    } else {
        if (span_point(bs, tb, E) != 0) {
            *flag = 2;
            return ta;
        }
        double tn = e->next ? ag_knot(e->next) : tb;
        double f = (tb - ta) / (tn - ta);
        we = (1.0 - f) * w1 + f * w2;
    }
    cv_point(bs, n->next->Pw, M);
    double u;
    int fb = 0;
    double t;
    /* Their answers repeat fb, read below. */
    if (g < 0.506571) {
        (void)ag_circ_span_param(S, ws, M, E, we, g, dim, &u, &fb);
        t = ta + u * (tb - ta);
    } else {
        (void)ag_circ_span_param(E, we, M, S, ws, 1.0 - g, dim, &u, &fb);
        t = ta + (1.0 - u) * (tb - ta);
    }
    if (fb)
        *flag = 1;
    return t;
}

/* Integrations of one search before its error budget stops halving, and the
 * most steps it takes. */
enum { SEARCH_HALVINGS = 6, SEARCH_STEPS = 64 };

/* Parameter at length s from the start of the current span [ta, tb] of
 * length L: Newton's method on the length, whose derivative is the speed,
 * inside a bracket of parameters with known lengths, which is halved
 * instead where a step would leave it or shrinks too slowly. Each length is
 * integrated from the nearer end of the bracket. The search stops when the
 * length is within a quarter of the tolerance; the integrations share less
 * than another half, so the answer holds within the tolerance however many
 * steps it took. */
static double span_param_at_length(AG_SPLINE* bs, double ta, double tb, double s, double L, double tol, int* flag)
{
    AG_SPAN_SPEED sp;
    ag_span_speed_init(&sp, bs);
    double lo = ta, hi = tb, l_lo = 0.0, l_hi = L;
    double u = ta + s * (tb - ta) / L;
    double budget = 0.125 * tol, last_step = tb - ta, step_before = tb - ta;
    for (int step = 0; step < SEARCH_STEPS; ++step) {
        double piece = 0.0, l;
        int f;
        if (u - lo <= hi - u) {
            f = ag_span_speed_integrate(&sp, lo, u, budget, &piece);
            l = l_lo + piece;
        } else {
            f = ag_span_speed_integrate(&sp, u, hi, budget, &piece);
            l = l_hi - piece;
        }
        if (step < SEARCH_HALVINGS)
            budget *= 0.5;
        else
            budget = 0.5 * tol / 256.0;
        double g = s - l;
        if (f)
            *flag = 1;
        if (f || fabs(g) < 0.25 * tol)
            return u;
        if (g > 0.0) {
            lo = u;
            l_lo = l;
        } else {
            hi = u;
            l_hi = l;
        }
        double step_now = g / ag_span_speed(&sp, u), next = u + step_now;
        if (!(next > lo && next < hi) || !(fabs(step_now) <= 0.5 * fabs(step_before))) {
            next = 0.5 * (lo + hi);
            step_now = next - u;
            if (!(next > lo && next < hi))
                break;
        }
        step_before = last_step;
        last_step = step_now;
        u = next;
    }
    *flag = 1;
    return u;
}

int ag_bs_span_pt_at_length(AG_SPLINE* bs, double s, double L, double tol, double* P, double* t, int* flag)
{
    assert(bs && bs->node && bs->node->next && flag);
    *flag = 0;
    if (tol < LEN_TOL)
        tol = LEN_TOL;
    AG_CNODE* n = bs->node;
    double ta = ag_knot(n), tb = ag_knot(n->next), x;
    if (s < tol) {
        x = ta;
    } else if (L - s < tol) {
        x = tb;
    } else if (bs->degree == 1) {
        double g = s / L, u = g;
        if (bs->rat) {
            double w0 = n->Pw[bs->dim], w1 = n->next->Pw[bs->dim];
            u = g * w0 / (g * w0 + (1.0 - g) * w1);
        }
        x = ta + u * (tb - ta);
    } else if (bs->ctype == AG_CIRCLE) {
        x = circle_span_param(bs, ta, tb, s / L, flag);
        if (*flag == 2) /* an end of the span cannot be evaluated */
            return -1;
    } else {
        x = span_param_at_length(bs, ta, tb, s, L, tol, flag);
    }
    *t = x;
    bs->node = n;
    return ag_bs_eval_pt(x, bs, P);
}

/* Answers 0 after one report in the error hook: a point at a length that
 * cannot be had (detail 1 the point cannot be evaluated, 2 the spline kept
 * no length cache to search). */
static int point_unavailable(int detail)
{
    ag_call_error_fn(AG_ARC_LENGTH_ERR, detail, 0, 0, NULL);
    return 0;
}

/* The end point and its parameter; nonzero when it cannot be evaluated. */
static int eval_end(AG_SPLINE* bs, int end, double* P, double* t)
{
    if (end) {
        bs->node = bs->noden->prev;
        while (bs->node->t == bs->node->next->t && bs->node != bs->node0)
            bs->node = bs->node->prev;
        *t = ag_knot(bs->noden);
    } else {
        bs->node = bs->node0;
        *t = ag_knot(bs->node0);
    }
    return ag_bs_eval_pt(*t, bs, P);
}

int ag_bs_pt_at_length(AG_SPLINE* bs, double s, double tol, double* P, double* t, int* flag)
{
    if (flag)
        *flag = 0;
    if (!bs || !bs->node0)
        return 0;
    if (tol < LEN_TOL)
        tol = LEN_TOL;
    int fails = 0;
    double L = ag_bs_length(bs, tol, &fails);
    if (fails && flag)
        *flag = 1;
    if (s < tol)
        return eval_end(bs, 0, P, t) == 0 ? 2 : point_unavailable(1);
    if (s > L - tol)
        return eval_end(bs, 1, P, t) == 0 ? 3 : point_unavailable(1);
    AG_LENGTH_CACHE* cache = cache_of(bs);
    if (!cache || !cache->entries)
        return point_unavailable(2);
    AG_LEN_ENTRY* e = cache->entries;
    double acc = 0.0;
    while (s > acc + e->length && e->next != cache->entries) {
        acc += e->length;
        e = e->next;
    }
    bs->node = e->node;
    int f = 0;
    if (ag_bs_span_pt_at_length(bs, s - acc, e->length, tol, P, t, &f) != 0)
        return point_unavailable(1);
    if (f && flag)
        *flag = 1;
    return 1;
}

int ag_bs_pt_at_length_frac(AG_SPLINE* bs, double f, double tol, double* P, double* t, int* flag)
{
    if (flag)
        *flag = 0;
    if (!bs)
        return 0;
    if (tol < LEN_TOL)
        tol = LEN_TOL;
    double L = ag_bs_length(bs, tol, NULL);
    return ag_bs_pt_at_length(bs, f * L, tol, P, t, flag);
}

int ag_crv_pt_at_length(AG_CURVE* crv, double s, double tol, double* P, double* t, int* flag)
{
    if (flag)
        *flag = 0;
    if (!crv || !crv->bs0)
        return 0;
    if (tol < LEN_TOL)
        tol = LEN_TOL;
    int count = 0;
    double L = ag_crv_length(crv, tol, &count);
    if (count && flag)
        *flag = 1;
    if (s < tol) {
        crv->bs = crv->bs0;
        return eval_end(crv->bs0, 0, P, t) == 0 ? 2 : point_unavailable(1);
    }
    if (s > L - tol) {
        crv->bs = crv->bs0->prev;
        return eval_end(crv->bs, 1, P, t) == 0 ? 3 : point_unavailable(1);
    }
    double acc = 0.0;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        double len = ag_bs_length(q, tol, NULL);
        if (s <= acc + len || i == crv->nbs - 1)
            break;
        acc += len;
    }
    crv->bs = q;
    int f = 0;
    if (ag_bs_pt_at_length(q, s - acc, tol, P, t, &f) == 0)
        return 0; /* heard there */
    if (f && flag)
        *flag = 1;
    return 1;
}

int ag_crv_pt_at_length_frac(AG_CURVE* crv, double f, double tol, double* P, double* t, int* flag)
{
    if (flag)
        *flag = 0;
    if (!crv)
        return 0;
    if (tol < LEN_TOL)
        tol = LEN_TOL;
    return ag_crv_pt_at_length(crv, f * ag_crv_length(crv, tol, NULL), tol, P, t, flag);
}

int ag_crv_pt_at_length_from(AG_CURVE* crv, double t0, double s, double tol, double* P, double* t, int* flag)
{
    if (flag)
        *flag = 0;
    if (!crv)
        return 0;
    if (tol < LEN_TOL)
        tol = LEN_TOL;
    return ag_crv_pt_at_length(crv, s + ag_crv_length_to(crv, t0, tol, NULL), tol, P, t, flag);
}

int ag_crv_pt_at_end(const double* P, AG_CURVE* crv, double tol, double* t)
{
    double X[AG_MAX_DIM];
    if (!crv || !crv->bs0 || crv->dim > AG_MAX_DIM)
        return 0;
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0 || ag_crv_end_pt(crv, 0, X) != 0) {
        (void)point_unavailable(1);
        return 2;
    }
    if (ag_v_dist(X, P, crv->dim) <= tol) {
        *t = d[0];
        return -1;
    }
    if (ag_crv_end_pt(crv, 1, X) != 0) {
        (void)point_unavailable(1);
        return 2;
    }
    if (ag_v_dist(X, P, crv->dim) <= tol) {
        *t = d[1];
        return 1;
    }
    return 0;
}

int ag_obj_arc_length(void* ob, const double* P, const double* t, double* length)
{
    if (!length)
        return -1;
    *length = 0.0;
    if (!ob)
        return -2;
    AG_CURVE* crv = NULL;
    int owned = 0;
    if (ag_type(ob) == AG_CURVE_ID) {
        crv = ob;
    } else if (ag_type(ob) == AG_SPLINE_ID) {
        crv = ag_crv_new(((AG_SPLINE*)ob)->dim);
        ag_crv_append_bs(crv, ag_bs_copy(ob, NULL, NULL));
        owned = 1;
    } else {
        return -3;
    }
    int r = 0, flag = 0;
    if (t) {
        *length = ag_crv_length_to(crv, *t, LEN_TOL, &flag);
        if (flag)
            r = -6;
    } else {
        double tt;
        int end = ag_crv_pt_at_end(P, crv, LEN_TOL, &tt);
        if (end == 2) {
            r = -4; /* heard there */
        } else if (end < 0) {
            *length = 0.0;
        } else if (end > 0) {
            int count = 0;
            *length = ag_crv_length(crv, LEN_TOL, &count);
            if (count)
                r = -5;
        } else if (ag_crv_closest_param(crv, P, &tt, &flag) != 1) {
            r = -4;
        } else {
            *length = ag_crv_length_to(crv, tt, LEN_TOL, &flag);
            if (flag)
                r = -6;
        }
    }
    if (owned)
        ag_free(&crv);
    return r;
}

/* ---- Query wrappers ------------------------------------------------------------------------------ */

int ag_crv_pt_at(void* ob, double t, double* P)
{
    if (!P)
        return -1;
    if (!ob)
        return -2;
    return ag_eval_pt(t, ob, P) < 0 ? -3 : 0;
}

int ag_crv_tangent_at(void* ob, double t, double* D)
{
    if (!D)
        return -1;
    if (!ob)
        return -2;
    double P[AG_MAX_DIM];
    if (ag_dim(ob) > AG_MAX_DIM)
        return -3;
    return ag_eval_d1(t, ob, P, D) < 0 ? -3 : 0;
}

int ag_crv_curvature_at(void* ob, double t, double* K)
{
    if (!K)
        return -1;
    if (!ob)
        return -2;
    return ag_eval_curvature(t, ob, K) < 0 ? -3 : 0;
}

int ag_crv_eval_at(void* crv, double t, double* P, double* D, double* K)
{
    if (!P || !D || !K)
        return -1;
    if (!crv)
        return -2;
    if (ag_crv_pt_at(crv, t, P) != 0)
        return -3;
    if (ag_crv_tangent_at(crv, t, D) != 0)
        return -4;
    if (ag_crv_curvature_at(crv, t, K) != 0)
        return -5;
    return 0;
}
