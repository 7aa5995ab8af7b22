/* Zeros of a scalar spline within a tolerance: spans are classified by the
 * signs of their control values (a span whose values keep one sign cannot
 * cross zero), the others are solved as Bezier polynomials by isolating
 * roots between the roots of the derivative; stretches where |f| stays
 * within the tolerance come back as zero intervals. */
#include "geometry/ag_spline_arith.h"
#include "geometry/curves/ag_spline_internal.h"

#include <math.h>

/* Walks the knot spans of a one-dimensional spline from left to right and builds a doubly linked,
   ascending chain of zero records. Cheap tests on control values settle a span first; what is left
   is converted to Bezier form and handed to the recursive root finder. A zero_chain carries the
   list and two failure flags through the walk, and its last record is what lets neighbouring spans
   merge intervals and drop repeated zeros. A second pass, run once the chain is complete, samples
   between neighbours to fill in kinds and sides. Any failure discards the whole chain, so callers
   must read err to tell a null result from a spline without zeros. */
#define SQRT_EPS 1.4901161193847656e-08
#define HALF_EPS 1.1102230246251565e-16
#define ROOT_STEPS 63
/* Polynomials up to this degree use stack buffers; higher degrees go to the heap, and each release
   must pass the same count as its allocation. */
#define MAX_LOCAL 10

/* Appends after the tail of the list that last belongs to, so last may be any record of it. A null
   last starts a new list. */
AG_ZERO* ag_zero_new(AG_ZERO* last)
{
    AG_ZERO* z = ag_alloc(sizeof *z);
    if (!z)
        return NULL;
    z->t = 0.0;
    z->next = z->prev = NULL;
    z->kind = z->before = z->after = z->pos = z->isolated = 0;
    if (last) {
        while (last->next)
            last = last->next;
        last->next = z;
        z->prev = last;
    }
    return z;
}

/* Accepts any record of the chain, since it rewinds to the head before freeing. Returns 1 when
   there is nothing to free, otherwise 0 with the caller's pointer cleared. */
int ag_zero_free(AG_ZERO** pfirst)
{
    if (!pfirst || !*pfirst)
        return 1;
    AG_ZERO* z = *pfirst;
    while (z->prev)
        z = z->prev;
    while (z) {
        /* The successor is read first because the record is gone after the release. */
        AG_ZERO* next = z->next;
        ag_dealloc((void**)&z, sizeof *z);
        z = next;
    }
    *pfirst = NULL;
    return 0;
}

/* Updates runs of consecutive values, not totals. A zero value extends both sign runs, so 1, 0, 2,
   3 gives a positive run of 4, while the negative run ends at 0. After d + 1 values a run longer
   than d therefore means that all of them qualified. */
void ag_sign_runs(double v, double x, int* neg_run, int* pos_run, int* small_run)
{
    *small_run = fabs(v) <= x ? *small_run + 1 : 0;
    if (v > 0.0) {
        ++*pos_run;
        *neg_run = 0;
    } else if (v < 0.0) {
        ++*neg_run;
        *pos_run = 0;
    } else {
        ++*pos_run;
        ++*neg_run;
    }
}

/* De Casteljau evaluation on a scratch copy, leaving c unchanged. A caller's work array needs n +
   1 slots. If no scratch can be had, the outputs are not written, which is why callers initialise
   them. */
void ag_bez1_eval(const double* c, double s, int n, double* value, double* deriv, double* work)
{
    double local[MAX_LOCAL + 1] = {0};
    double* w = work ? work : (n <= MAX_LOCAL ? local : ag_alloc_dbl(n + 1));
    if (!w)
        return;
    for (int i = 0; i <= n; ++i)
        w[i] = c[i];
    double d = 0.0;
    /* With two values left, their difference times n is the derivative, so it has to be taken
       before the last reduction overwrites w[0]. */
    for (int k = n; k >= 1; --k) {
        if (k == 1)
            d = n * (w[1] - w[0]);
        for (int i = 0; i < k; ++i)
            w[i] = (1.0 - s) * w[i] + s * w[i + 1];
    }
    *value = w[0];
    if (deriv)
        *deriv = n == 0 ? 0.0 : d;
    if (!work && w != local)
        ag_free_dbl(&w, n + 1);
}

static double bez_value(const double* c, int n, double s)
{
    double v = 0.0;
    ag_bez1_eval(c, s, n, &v, NULL, NULL);
    return v;
}

typedef struct BEZ1 {
    const double* c;
    int n;
} BEZ1;

static double bez_cb(double s, void* data)
{
    const BEZ1* b = data;
    return bez_value(b->c, b->n, s);
}

/* Finds one root in [a, b] and needs a sign change between the ends. It answers -1.0 without one,
   which cannot be mistaken for a root because parameters lie in [0, 1]. */
double ag_bez1_root_bracketed(double a, double b, int n, double* work, const double* c)
{
    double fa = 0.0, fb = 0.0, da = 0.0;
    ag_bez1_eval(c, a, n, &fa, &da, work);
    ag_bez1_eval(c, b, n, &fb, NULL, work);
    if (fa == 0.0)
        return a;
    if (fb == 0.0)
        return b;
    if ((fa > 0.0) == (fb > 0.0))
        return -1.0;
    if (n == 2) {
        /* The quadratic in closed form, where it lands inside. */
        double A = c[0] - 2.0 * c[1] + c[2], B = 2.0 * (c[1] - c[0]), C = c[0];
        double disc = B * B - 4.0 * A * C;
        if (A != 0.0 && disc >= 0.0) {
            /* Adding a root of the same sign as B avoids cancellation; the second root comes from
               the product C / A. For c = {-1, 0, 3}, A = 2, B = 2, C = -1 and q is about -2.732,
               giving -1.366 and 0.366. Unless a root evaluates to exactly zero it only narrows the
               bracket for the iteration below. */
            double q = -0.5 * (B + (B >= 0 ? sqrt(disc) : -sqrt(disc)));
            double r[2] = {q / A, q != 0.0 ? C / q : -1.0};
            for (int i = 0; i < 2; ++i)
                if (r[i] > a && r[i] < b) {
                    double fr = bez_value(c, n, r[i]);
                    if (fr == 0.0)
                        return r[i];
                    if ((fr > 0.0) == (fa > 0.0)) {
                        a = r[i];
                        fa = fr;
                    } else {
                        b = r[i];
                        fb = fr;
                    }
                }
        }
    }
    /* Doubling the width lets the first Newton step go anywhere inside the bracket. */
    double t = b, step = b - a, last = 2.0 * step;
    for (int k = 0; k < ROOT_STEPS; ++k) {
        double f = 0.0, d = 0.0;
        ag_bez1_eval(c, t, n, &f, &d, work);
        if (f == 0.0)
            return t;
        if ((f > 0.0) == (fa > 0.0))
            a = t, fa = f;
        else
            b = t, fb = f;
        /* A zero slope yields a value left of a, which forces the bisection below. */
        double next = d != 0.0 ? t - f / d : a - 1.0;
        /* Bisects when Newton leaves the bracket or moves more than half as far as the step before
           the previous one, so slow or cycling steps cannot persist. */
        if (next <= a || next >= b || fabs(next - t) > 0.5 * fabs(last)) {
            next = 0.5 * (a + b);
        }
        last = step;
        step = next - t;
        t = next;
        if (fabs(step) <= HALF_EPS * fabs(t))
            break;
    }
    double ft = bez_value(c, n, t);
    double small = fabs(fa) < fabs(fb) ? fabs(fa) : fabs(fb);
    /* Brent's method takes over when the residual at t is not small against the better bracket
       end; a and b still hold opposite signs here. */
    if (fabs(ft) >= AG_EPS * small && a < b) {
        BEZ1 data = {c, n};
        t = ag_zero_brent(a, b, fa, fb, HALF_EPS * fabs(t), bez_cb, &data);
    }
    return t;
}

/* Roots in [0, 1] in ascending order, returned as a count. Both b and *pn may be changed, because
   a polynomial of lower true degree is rewritten in place. */
int ag_bez1_roots(double* b, int* pn, double* roots, double* work)
{
    int n = *pn;
    /* A vanishing third difference means the cubic is really a quadratic. {0, 1, 2, 3} becomes {0,
       1.5, 3}, then the next test reduces it to the line {0, 3}. */
    if (n == 3 && 3.0 * (b[2] - b[1]) + b[0] - b[3] == 0.0) {
        b[1] = (3.0 * (b[1] + b[2]) - b[0] - b[3]) / 4.0;
        b[2] = b[3];
        n = 2;
    }
    if (n == 2 && b[0] - 2.0 * b[1] + b[2] == 0.0) {
        b[1] = b[2];
        n = 1;
    }
    *pn = n;
    int count = 0;
    if (b[0] == 0.0) {
        roots[count++] = 0.0;
        int k = 1;
        while (k <= n && b[k] == 0.0)
            ++k;
        int opposite = 0;
        for (int j = k + 1; j <= n; ++j)
            opposite |= (b[j] > 0.0) != (b[k] > 0.0) && b[j] != 0.0;
        if (n == 1 || k > n || !opposite)
            return count;
    }
    if (n == 1) {
        if ((b[0] > 0.0) != (b[1] > 0.0) || b[1] == 0.0) {
            /* Linear interpolation between the end values: {1, -3} gives 1 / 4 = 0.25. */
            double r = b[1] == 0.0 ? 1.0 : b[0] / (b[0] - b[1]);
            if (r > 0.0 || count == 0)
                roots[count++] = r;
        }
        return count;
    }
    double local[2 * MAX_LOCAL + 2];
    /* One buffer holds the derivative's coefficients in the first n + 1 slots and its roots in the
       rest. */
    double* w = n <= MAX_LOCAL ? local : (work ? work : ag_alloc_dbl(2 * n + 2));
    if (!w)
        return count;
    double* db = w;
    double* dr = w + n + 1;
    for (int i = 0; i < n; ++i)
        db[i] = b[i + 1] - b[i];
    int dn = n - 1;
    /* The recursion stops at degree 1, which is solved directly above; it may overwrite db, which
       is not used afterwards. */
    int nd = ag_bez1_roots(db, &dn, dr, NULL);
    /* The interval ends: 0, the derivative's roots, 1. */
    double ends[2 * MAX_LOCAL + 4];
    double* e = nd + 2 <= 2 * MAX_LOCAL + 4 ? ends : ag_alloc_dbl(nd + 2);
    int ne = 0;
    e[ne++] = 0.0;
    for (int i = 0; i < nd; ++i)
        if (dr[i] > 0.0 && dr[i] < 1.0)
            e[ne++] = dr[i];
    e[ne++] = 1.0;
    /* Between neighbouring ends the polynomial is monotone, so one sign change means one root. A
       touch shows up as an exact zero at an end: {1, -1, 1} has its derivative root at 0.5, where
       the value is 0. */
    for (int i = 0; i + 1 < ne; ++i) {
        double fa = bez_value(b, n, e[i]), fb = bez_value(b, n, e[i + 1]);
        /* A shared end is recorded only as the left end of the later interval, and 0 was already
           handled before the recursion. */
        if (fa == 0.0 && e[i] > 0.0 && (count == 0 || roots[count - 1] != e[i]))
            roots[count++] = e[i];
        if (fa != 0.0 && fb != 0.0 && (fa > 0.0) != (fb > 0.0)) {
            double r = ag_bez1_root_bracketed(e[i], e[i + 1], n, NULL, b);
            if (r >= 0.0)
                roots[count++] = r;
        }
        if (i + 2 == ne && fb == 0.0 && (count == 0 || roots[count - 1] != 1.0))
            roots[count++] = 1.0;
    }
    if (e != ends)
        ag_free_dbl(&e, nd + 2);
    if (w != local && w != work)
        ag_free_dbl(&w, 2 * n + 2);
    return count;
}

/* ---- Scalar splines ----------------------------------------------------------- */

static int sign_of(double v) { return v > 0.0 ? 1 : v < 0.0 ? -1 : -99; }

/* f, f' and f'' of the scalar spline at t, from the side given; -1 when
 * the spline cannot be evaluated there. */
static int derivs(AG_SPLINE* bs, double t, int side, double* f)
{
    double P[1] = {0}, D1[1] = {0}, D2[1] = {0};
    if ((side < 0 ? ag_eval_d2_left(t, bs, P, D1, D2) : ag_eval_d2(t, bs, P, D1, D2)) < 0)
        return -1;
    f[0] = P[0];
    f[1] = D1[0];
    f[2] = D2[0];
    return 0;
}

/* The sign f takes beyond an end of the domain, from its derivatives. */
static int outward_sign(const double* f, int before)
{
    /* Going left reverses the effect of the slope but not of the second derivative. A slope of 2
       gives -1 before the start, while slope 0 with f'' = 2 gives 1 on either side. */
    int s = f[1] != 0.0 ? sign_of(f[1]) : sign_of(f[2]);
    if (s == -99)
        return -99;
    return before && f[1] != 0.0 ? -s : s;
}

/* The zeros found so far; failed once a record could not be had,
 * unreadable once the spline could not be evaluated. */
typedef struct zero_chain {
    /* Records must be added in ascending t, because merging and duplicate checks look at last
       alone. */
    AG_ZERO* first;
    AG_ZERO* last;
    int failed;
    int unreadable;
} zero_chain;

static AG_ZERO* add(zero_chain* ch, double t, int kind, int pos, int isolated)
{
    AG_ZERO* z = ag_zero_new(ch->last);
    if (!z) {
        ch->failed = 1;
        return NULL;
    }
    z->t = t;
    z->kind = kind;
    z->pos = pos;
    z->isolated = isolated;
    z->before = z->after = -99;
    if (!ch->first)
        ch->first = z;
    ch->last = z;
    return z;
}

/* A zero interval over [ta, tb], joined to one that ends at ta. */
static void add_interval(zero_chain* ch, double ta, double tb, int first_span, int last_span)
{
    /* An interval is a pair of non-isolated records, its start and its end; extending it just
       moves the end record, so [0, 1] followed by [1, 2] stays one pair. */
    if (ch->last && !ch->last->isolated && ch->last->t == ta) {
        ch->last->t = tb;
        ch->last->pos = last_span ? 2 : 1;
        return;
    }
    add(ch, ta, 2, first_span ? -2 : -1, 0);
    add(ch, tb, 2, last_span ? 2 : 1, 0);
}

/* An isolated zero at t, unless the chain already has one there. */
static void add_zero(zero_chain* ch, double t, int pos)
{
    /* A root at a knot is found by the spans on both sides, and the first one found keeps its
       position code. This also drops a zero that sits on the end of an interval just recorded. */
    if (ch->last && fabs(ch->last->t - t) <= AG_PARAM_TOL * (1.0 + fabs(t)))
        return;
    add(ch, t, 0, pos, 1);
}

/* The chain, or null with nothing kept: err 1 when a record of it could
 * not be had, 2 (reported here) when the spline could not be evaluated. */
static AG_ZERO* chain_end(zero_chain* ch, int* err)
{
    if (!ch->failed && !ch->unreadable)
        return ch->first;
    (void)ag_zero_free(&ch->first); /* a free: nothing to answer */
    *err = ch->failed ? 1 : 2;
    if (!ch->failed)
        ag_call_error_fn(AG_SPLINE_ARITH_ERR, 1, 904, 2, NULL);
    return NULL;
}

/* Codes where a zero lies: -2 and 2 for the spline's own start and end, -1 and 1 for the start and
   end of a span at an inner knot, 0 inside a span. */
static int span_pos(double s, int first_span, int last_span)
{
    if (s <= 0.0)
        return first_span ? -2 : -1;
    if (s >= 1.0)
        return last_span ? 2 : 1;
    return 0;
}

/* The tolerance x decides which stretches count as zero and which touches are accepted, while the
   Bezier solver looks for roots of f itself. Null with *err at 0 means that no zero was found or
   that bs is not a scalar spline. */
AG_ZERO* ag_bs1_zeros(AG_SPLINE* bs, double x, int* err)
{
    *err = 0;
    if (!bs || bs->dim != 1)
        return NULL;
    AG_BOX* box = ag_box(bs);
    if (!box) {
        *err = 1;
        return NULL;
    }
    double lo = box->min[0], hi = box->max[0];
    double t0 = *bs->node0->t, t1 = *bs->noden->t;
    zero_chain ch = {NULL, NULL, 0, 0};
    if (x < lo || hi < -x)
        return NULL;
    if (lo >= -x && hi <= x) {
        add(&ch, t0, 2, -2, 0);
        add(&ch, t1, 2, 2, 0);
        return chain_end(&ch, err);
    }
    /* The current node is moved to select the span for conversion, so it is saved here and put
       back after the last evaluation. */
    AG_CNODE* saved = bs->node;
    int d = bs->degree;
    double local[MAX_LOCAL + 1];
    double* c = d <= MAX_LOCAL ? local : ag_alloc_dbl(d + 1);
    if (!c) {
        *err = 1;
        return NULL;
    }
    for (AG_CNODE* q = bs->node0; q && q != bs->noden && !ch.failed && !ch.unreadable; q = q->next) {
        /* Repeated knots may share one t pointer, which this loop skips; the value test after it
           catches equal knots stored separately. */
        while (q->next && q->next != bs->noden && q->t == q->next->t)
            q = q->next;
        if (!q->next || *q->t == *q->next->t)
            continue;
        double ta = *q->t, tb = *q->next->t;
        int first_span = ta == t0, last_span = tb == t1;
        /* The numerator values of the control points of this span. */
        int neg = 0, pos = 0, small = 0;
        AG_CNODE* r = q;
        for (int i = 0; i <= d && r; ++i, r = r->next) {
            double v = r->Pw[0] * (bs->rat == 1 ? r->Pw[1] : 1.0);
            ag_sign_runs(v, x, &neg, &pos, &small);
        }
        /* All d + 1 control values lie within x, and so does the whole span. */
        if (small > d) {
            add_interval(&ch, ta, tb, first_span, last_span);
            continue;
        }
        if (pos > d || neg > d) {
            /* No crossing inside: only a touch at an end of the span. */
            for (int e = 0; e < 2 && !ch.unreadable; ++e) {
                double f[3];
                /* Evaluating from inside the span keeps a jump at the knot from bringing in the
                   neighbour's value. */
                ch.unreadable = derivs(bs, e ? tb : ta, e ? -1 : 1, f) < 0;
                if (!ch.unreadable && fabs(f[0]) <= x)
                    add_zero(&ch, e ? tb : ta, span_pos(e, first_span, last_span));
            }
            continue;
        }
        bs->node = q;
        AG_SPLINE* seg = ag_bs_span_bezier(bs, NULL);
        if (!seg) {
            ch.failed = 1;
            continue;
        }
        AG_CNODE* s = seg->node0;
        double cmin = INFINITY, cmax = -INFINITY;
        for (int i = 0; i <= d; ++i, s = s->next) {
            c[i] = s->Pw[0] * (seg->rat == 1 ? s->Pw[1] : 1.0);
            cmin = fmin(cmin, c[i]);
            cmax = fmax(cmax, c[i]);
        }
        ag_bs_release(&seg);
        /* Bezier control values hug the span more closely than the spline's, so both band tests
           are worth repeating before solving. */
        if (cmin >= -x && cmax <= x) {
            add_interval(&ch, ta, tb, first_span, last_span);
            continue;
        }
        if (cmin > x || cmax < -x)
            continue;
        double few[MAX_LOCAL + 1];
        double* roots = d <= MAX_LOCAL ? few : ag_alloc_dbl(d + 1);
        if (!roots) {
            ch.failed = 1;
            continue;
        }
        int n = d, nr = ag_bez1_roots(c, &n, roots, NULL);
        for (int i = 0; i < nr; ++i) {
            /* Maps the local root to the spline's parameter: 0.25 on [2, 4] gives 2.5. Roots
               within rounding of a knot are then set exactly onto it, which the comparisons with
               t0 and t1 further down depend on. */
            double t = ta + (tb - ta) * roots[i];
            int p = span_pos(roots[i], first_span, last_span);
            if (fabs(t - ta) <= AG_EPS * (tb - ta)) {
                t = ta;
                p = span_pos(0, first_span, last_span);
            } else if (fabs(t - tb) <= AG_EPS * (tb - ta)) {
                t = tb;
                p = span_pos(1, first_span, last_span);
            }
            add_zero(&ch, t, p);
        }
        if (roots && roots != few)
            ag_free_dbl(&roots, d + 1);
    }
    if (c != local)
        ag_free_dbl(&c, d + 1);
    /* Kinds and sides of the isolated zeros. */
    for (AG_ZERO* z = ch.failed ? NULL : ch.first; z && !ch.unreadable; z = z->next) {
        if (!z->isolated)
            continue;
        double f[3];
        if (derivs(bs, z->t, z->t >= t1 ? -1 : 1, f) < 0) {
            ch.unreadable = 1;
            break;
        }
        /* Kind 0 has a clear slope, kind 1 a flat slope but clear curvature, and kind 2 neither. */
        z->kind = fabs(f[1]) > SQRT_EPS ? 0 : fabs(f[2]) > SQRT_EPS ? 1 : 2;
        double mid[3] = {0, 0, 0};
        if (z->t <= t0) {
            z->before = outward_sign(f, 1);
        } else {
            /* The sign is sampled midway to the previous record, with no other recorded zero
               between. For zeros at 1 and 3 the side before 3 is read at 2. This needs the
               finished chain, hence the separate pass. */
            double a = z->prev ? z->prev->t : t0;
            ch.unreadable = derivs(bs, 0.5 * (a + z->t), 1, mid) < 0;
            z->before = sign_of(mid[0]);
        }
        if (z->t >= t1) {
            z->after = outward_sign(f, 0);
        } else {
            double b = z->next ? z->next->t : t1;
            /* Or-ing keeps a failure from the sample on the other side. */
            ch.unreadable |= derivs(bs, 0.5 * (z->t + b), 1, mid) < 0;
            z->after = sign_of(mid[0]);
        }
    }
    bs->node = saved;
    return chain_end(&ch, err);
}

/* Scales the tolerance with the height of the bounding box but never below SQRT_EPS: a height of
   200 gives about 3e-6, a height of 0.01 still about 1.5e-8. */
AG_ZERO* ag_bs1_zeros_auto(AG_SPLINE* bs, int* err)
{
    *err = 0;
    if (!bs)
        return NULL;
    AG_BOX* box = ag_box(bs);
    if (!box) {
        *err = 1;
        return NULL;
    }
    double h = box->max[0] - box->min[0];
    return ag_bs1_zeros(bs, SQRT_EPS * (h < 1.0 ? 1.0 : h), err);
}
