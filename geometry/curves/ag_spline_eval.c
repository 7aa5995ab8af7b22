/* Spline evaluation: de Boor's triangle on one span with derivatives by
 * differences, the rational quotient rule, the side rule at knots, power
 * forms by Horner's scheme, and homogeneous evaluation. Ordinary degrees and
 * dimensions are evaluated without any heap allocation. */
#include <assert.h>

#include "geometry/curves/ag_spline_internal.h"

/* Work arrays bigger than these go to a scratch chain released per call. */
enum { STACK_ROW_DOUBLES = 8192, STACK_ROWS = 64, STACK_KNOTS = 128 };

typedef struct eval_work {
    double row_store[STACK_ROW_DOUBLES];
    double* row_ptrs[STACK_ROWS];
    double knot_store[STACK_KNOTS];
    double** rows;
    double* knots;
    AG_SCRATCH* scratch;
} eval_work;

/* Sizes the rows (R + 1 rows of D + 1 doubles) and the knot array (2R). */
static int work_setup(eval_work* w, int degree, int n, int dim)
{
    int R = degree > 6 ? degree : 6;
    if (n > R)
        R = n;
    int D = dim > 4 ? dim : 4;
    w->scratch = NULL;
    size_t row_doubles = (size_t)(R + 1) * (D + 1);
    double* store =
        row_doubles <= STACK_ROW_DOUBLES ? w->row_store : ag_scratch_alloc(&w->scratch, row_doubles * sizeof(double));
    w->rows = R + 1 <= STACK_ROWS ? w->row_ptrs : ag_scratch_alloc(&w->scratch, (R + 1) * sizeof(double*));
    w->knots = 2 * R <= STACK_KNOTS ? w->knot_store : ag_scratch_alloc(&w->scratch, 2 * R * sizeof(double));
    if (!store || !w->rows || !w->knots) {
        ag_scratch_release(&w->scratch);
        return -1;
    }
    for (int k = 0; k <= R; ++k)
        w->rows[k] = store + (size_t)k * (D + 1);
    return 0;
}

/* Quotient rule on homogeneous rows 0..n: rows become the derivatives of
 * the rational curve. `inv` is 1/w, or 1 where the weight is not divided. */
static void quotient_rule(double** rows, int n, int dim, double inv)
{
    double w[64];
    int m = n < 63 ? n : 63;
    for (int j = 0; j <= m; ++j)
        w[j] = rows[j][dim];
    ag_v_scale(inv, rows[0], rows[0], dim);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i && j <= m; ++j)
            ag_v_dec_scaled(ag_binom(i, j) * w[j], rows[i - j], rows[i], dim);
        ag_v_scale(inv, rows[i], rows[i], dim);
    }
}

static void load_row(const AG_SPLINE* bs, const double* Pw, double* row)
{
    int dim = bs->dim;
    if (bs->rat == 1) {
        ag_v_scale(Pw[dim], Pw, row, dim);
        row[dim] = Pw[dim];
    } else {
        ag_v_copy(Pw, row, ag_bs_cv_size(bs));
    }
}

/* With `homog` set a rational spline is evaluated as a curve of one more
 * dimension whose last coordinate is the weight. */
static int eval_span_work(double t, int n, AG_SPLINE* bs, double** values, int homog, eval_work* w)
{
    int p = bs->degree, dim = bs->dim, hd = ag_bs_cv_size(bs);
    assert(p >= 1); /* the knot window below starts p - 1 places in */
    AG_CNODE* node = bs->node;
    double ta = ag_knot(node), tb = ag_knot(node->next);
    assert(!(ta > tb)); /* knots never decrease */
    if (ta == tb)
        return -1;
    double** row = w->rows;
    double* K = w->knots + (p - 1); /* K[-(p - 1)] .. K[p] */
    if (t - ta <= tb - t) {
        AG_CNODE* q = node;
        for (int j = 0; j <= p; ++j, q = q->next) {
            K[j] = ag_knot(q);
            load_row(bs, q->Pw, row[j]);
        }
        q = node->prev;
        for (int i = 1; i < p; ++i, q = q->prev)
            K[-i] = ag_knot(q);
    } else {
        K[1] = ta;
        K[0] = tb;
        AG_CNODE* q = node->prev;
        for (int i = 1; i < p; ++i, q = q->prev)
            K[1 + i] = ag_knot(q);
        q = node->next->next;
        for (int i = 1; i < p; ++i, q = q->next)
            K[-i] = ag_knot(q);
        q = node;
        for (int j = 0; j <= p; ++j, q = q->next)
            load_row(bs, q->Pw, row[p - j]);
    }
    for (int k = p + 1; k <= n; ++k)
        ag_v_zero(row[k], hd);
    for (int j = 0; j < p; ++j) {
        for (int k = 0; k < p - j; ++k) {
            double left = K[1 - p + j + k], right = K[1 + k], d = right - left;
            double a = fabs(d) > ag_tol.eps ? (t - left) / d : 1.0;
            ag_v_lin_comb(1.0 - a, row[k], a, row[k + 1], row[k], hd);
        }
    }
    int c = n < p ? n : p;
    for (int j = 1; j <= c; ++j) {
        int m = p - j + 1;
        for (int k = c; k >= j; --k) {
            double d = K[k - j + 1] - t;
            double u = fabs(d) > ag_tol.eps ? m / d : 0.0;
            ag_v_sub(row[k], row[k - 1], row[k], hd);
            ag_v_scale(u, row[k], row[k], hd);
        }
    }
    if (bs->rat && !homog) {
        if (row[0][dim] == 0.0)
            return -1;
        quotient_rule(row, n, dim, 1.0 / row[0][dim]);
    }
    int out = homog ? hd : dim;
    for (int k = 0; k <= n; ++k)
        if (values[k])
            ag_v_copy(row[k], values[k], out);
    return 0;
}

/* A straight span (degree 1, not rational, n at most 1) by the very steps
 * the triangle takes for it, in the same order from the same end, without
 * its work rows: point and derivative are bit for bit the general ones.
 * -2 when the span is not such a case. */
/* The two steps on end points A and B: the point at the fraction a and,
 * for n = 1, the derivative as u times B less the point. */
static inline void straight_steps(const double* A, const double* B, double a, double u, int n, int dim,
                                  double** values)
{
    double C[4], D[4];
    for (int i = 0; i < dim; ++i)
        C[i] = (1.0 - a) * A[i] + a * B[i];
    if (n == 1) {
        for (int i = 0; i < dim; ++i)
            D[i] = u * (B[i] - C[i]);
        for (int i = 0; values[1] && i < dim; ++i)
            values[1][i] = D[i];
    }
    for (int i = 0; values[0] && i < dim; ++i)
        values[0][i] = C[i];
}

static int eval_straight_span(double t, int n, AG_SPLINE* bs, double** values)
{
    int dim = bs->dim;
    if (bs->degree != 1 || bs->rat || n > 1 || dim > 4)
        return -2;
    AG_CNODE* node = bs->node;
    double ta = ag_knot(node), tb = ag_knot(node->next);
    if (ta == tb)
        return -1;
    int from_b = !(t - ta <= tb - t);
    const double *A = from_b ? node->next->Pw : node->Pw, *B = from_b ? node->Pw : node->next->Pw;
    double left = from_b ? tb : ta, right = from_b ? ta : tb;
    double d = right - left, a = fabs(d) > ag_tol.eps ? (t - left) / d : 1.0;
    double e = right - t, u = n == 1 && fabs(e) > ag_tol.eps ? 1 / e : 0.0;
    /* Space curves, the common case, get the steps at a fixed length. */
    if (dim == 3)
        straight_steps(A, B, a, u, n, 3, values);
    else
        straight_steps(A, B, a, u, n, dim, values);
    return 0;
}

/* A cubic polynomial span, the common case of drawn outlines, by the very
 * steps the triangle takes for it (same products and sums, same order,
 * from the same end) on rows of fixed size: every double is the general
 * one's. Up to four coordinates; -2 when the span is not such a case. */
static inline void cubic_steps(double t, const double* K, const double* const* P, int n, int dim, double** values)
{
    double row[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < dim; ++i)
            row[j][i] = P[j][i];
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3 - j; ++k) {
            double left = K[j + k - 2], right = K[1 + k], d = right - left;
            double a = fabs(d) > ag_tol.eps ? (t - left) / d : 1.0;
            for (int i = 0; i < dim; ++i)
                row[k][i] = (1.0 - a) * row[k][i] + a * row[k + 1][i];
        }
    }
    for (int j = 1; j <= n; ++j) {
        int m = 4 - j;
        for (int k = n; k >= j; --k) {
            double d = K[k - j + 1] - t;
            double u = fabs(d) > ag_tol.eps ? m / d : 0.0;
            for (int i = 0; i < dim; ++i)
                row[k][i] = u * (row[k][i] - row[k - 1][i]);
        }
    }
    for (int k = 0; k <= n; ++k)
        for (int i = 0; values[k] && i < dim; ++i)
            values[k][i] = row[k][i];
}

static int eval_cubic_span(double t, int n, AG_SPLINE* bs, double** values)
{
    int dim = bs->dim;
    if (bs->degree != 3 || bs->rat || n > 3 || dim > 4)
        return -2;
    AG_CNODE* node = bs->node;
    double ta = ag_knot(node), tb = ag_knot(node->next);
    if (ta == tb)
        return -1;
    double knots[6];
    double* K = knots + 2; /* K[-2] .. K[3] */
    const double* P[4];
    if (t - ta <= tb - t) {
        AG_CNODE* q = node;
        for (int j = 0; j < 4; ++j, q = q->next) {
            K[j] = ag_knot(q);
            P[j] = q->Pw;
        }
        q = node->prev;
        K[-1] = ag_knot(q);
        K[-2] = ag_knot(q->prev);
    } else {
        K[1] = ta;
        K[0] = tb;
        AG_CNODE* q = node->prev;
        K[2] = ag_knot(q);
        K[3] = ag_knot(q->prev);
        q = node->next->next;
        K[-1] = ag_knot(q);
        K[-2] = ag_knot(q->next);
        q = node;
        for (int j = 0; j < 4; ++j, q = q->next)
            P[3 - j] = q->Pw;
    }
    /* Space curves get the steps at a fixed length. */
    if (dim == 3)
        cubic_steps(t, K, P, n, 3, values);
    else
        cubic_steps(t, K, P, n, dim, values);
    return 0;
}

/* The triangle on its work rows, kept out of line: their frame runs to
 * tens of kilobytes, which the straight spans above need none of. */
static __attribute__((noinline)) int eval_span_rows(double t, int n, AG_SPLINE* bs, double** values, int homog)
{
    eval_work w;
    if (work_setup(&w, bs->degree, n, bs->dim) != 0)
        return -1;
    int r = eval_span_work(t, n, bs, values, homog, &w);
    ag_scratch_release(&w.scratch);
    return r;
}

static int eval_span_mode(double t, int n, AG_SPLINE* bs, double** values, int homog)
{
    if (n < 0)
        n = 0;
    int p = bs->degree;
    if ((!bs->rat || homog) && n > p) {
        int out = homog ? ag_bs_cv_size(bs) : bs->dim;
        for (int k = p + 1; k <= n; ++k)
            if (values[k])
                ag_v_zero(values[k], out);
        n = p;
    }
    if (!bs->node || !bs->node->next)
        return -1;
    int r = eval_straight_span(t, n, bs, values);
    if (r == -2)
        r = eval_cubic_span(t, n, bs, values);
    return r != -2 ? r : eval_span_rows(t, n, bs, values, homog);
}

int ag_bs_eval_span(double t, int n, AG_SPLINE* bs, double** values) { return eval_span_mode(t, n, bs, values, 0); }

int ag_bs_eval_kernel(double t, int n, AG_SPLINE* bs, double** values)
{
    if (!bs)
        return -4;
    ag_bs_evaluator_fn fn = ag_bs_evaluator_entry(bs);
    if (fn)
        return fn(t, n, bs, values) != 0 ? -3 : 0;
    return ag_bs_eval_span(t, n, bs, values);
}

int ag_bs_eval_pt(double t, AG_SPLINE* bs, double* P)
{
    double* v[1] = {P};
    return ag_bs_eval_kernel(t, 0, bs, v);
}

int ag_bs_eval_d1(double t, AG_SPLINE* bs, double* P, double* D1)
{
    double* v[2] = {P, D1};
    return ag_bs_eval_kernel(t, 1, bs, v);
}

int ag_bs_eval_d2(double t, AG_SPLINE* bs, double* P, double* D1, double* D2)
{
    double* v[3] = {P, D1, D2};
    return ag_bs_eval_kernel(t, 2, bs, v);
}

/* Output pointers gathered from a chain; entries past its end are null. */
static void list_values(AG_CNODE* list, int n, double** values)
{
    for (int k = 0; k <= n; ++k) {
        values[k] = list ? list->Pw : NULL;
        if (list)
            list = list->next;
    }
}

#define WITH_LIST_VALUES(list, n, call)                                                                              \
    do {                                                                                                             \
        double* stack_values[STACK_ROWS];                                                                            \
        AG_SCRATCH* scratch = NULL;                                                                                  \
        double** values = (n) < STACK_ROWS ? stack_values : ag_scratch_alloc(&scratch, ((n) + 1) * sizeof(double*)); \
        if (!values)                                                                                                 \
            return -1;                                                                                               \
        list_values(list, n, values);                                                                                \
        int result_ = (call);                                                                                        \
        ag_scratch_release(&scratch);                                                                                \
        return result_;                                                                                              \
    } while (0)

int ag_bs_eval_list(double t, int n, AG_SPLINE* bs, AG_CNODE* list)
{
    if (n < 0)
        n = 0;
    WITH_LIST_VALUES(list, n, ag_bs_eval_kernel(t, n, bs, values));
}

/* Horner's scheme and repeated synthetic division on the monomial
 * coefficients, then the quotient rule for rational forms. */
static int power_eval_work(double t, int n, AG_SPLINE* bs, double** values, eval_work* w)
{
    int p = bs->degree, dim = bs->dim, hd = ag_bs_cv_size(bs);
    double** b = w->rows;
    double t0 = ag_knot(bs->node0), t1 = ag_knot(bs->node0->next);
    double s = t, f = 1.0;
    if (bs->ctype != AG_POWER01 && bs->ctype != AG_POWER_STD) {
        f = 1.0 / (t1 - t0);
        s = (t - t0) * f;
    }
    AG_CNODE* q = bs->node0;
    for (int j = 0; j <= p; ++j, q = q->next)
        ag_v_copy(q->Pw, b[j], hd);
    int m = n < p ? n : p;
    for (int k = 0; k <= m; ++k)
        for (int j = p - 1; j >= k; --j)
            ag_v_inc_scaled(s, b[j + 1], b[j], hd);
    double fact = 1.0;
    for (int k = 1; k <= m; ++k) {
        fact *= k;
        ag_v_scale(fact, b[k], b[k], hd);
    }
    for (int k = m + 1; k <= n; ++k)
        ag_v_zero(b[k], hd);
    if (bs->rat) {
        double wt = b[0][dim];
        quotient_rule(b, n, dim, wt >= ag_tol.eps ? 1.0 / wt : 1.0);
    }
    double scale = 1.0;
    for (int k = 0; k <= n; ++k, scale *= f)
        if (values[k])
            ag_v_scale(scale, b[k], values[k], dim);
    return 0;
}

int ag_bs_eval_derivs_values(double t, int n, AG_SPLINE* bs, double** values)
{
    if (!bs || !bs->node0)
        return -1;
    if (n < 0)
        n = 0;
    eval_work w;
    if (work_setup(&w, bs->degree, n, bs->dim) != 0)
        return -1;
    int r = power_eval_work(t, n, bs, values, &w);
    ag_scratch_release(&w.scratch);
    return r;
}

int ag_bs_eval_derivs(double t, int n, AG_SPLINE* bs, AG_CNODE* list)
{
    if (n < 0)
        n = 0;
    WITH_LIST_VALUES(list, n, ag_bs_eval_derivs_values(t, n, bs, values));
}

int ag_bs_power_eval_d1(double t, AG_SPLINE* bs, double* D1)
{
    if (!bs)
        return -1;
    double* v[2] = {NULL, D1};
    return ag_bs_eval_derivs_values(t, 1, bs, v) < 0 ? -1 : 0;
}

/* A BEZIER01 span is read on [0, 1]: its two knot doubles are set for the
 * call and restored afterwards. */
typedef struct unit_span {
    double *a, *b;
    double va, vb;
} unit_span;

static void unit_span_enter(AG_SPLINE* bs, unit_span* u)
{
    u->a = NULL;
    if (bs->ctype != AG_BEZIER01 || !bs->node || !bs->node->next)
        return;
    u->a = bs->node->t;
    u->b = bs->node->next->t;
    u->va = *u->a;
    u->vb = *u->b;
    *u->a = 0.0;
    *u->b = 1.0;
}

static void unit_span_leave(unit_span* u)
{
    if (!u->a)
        return;
    *u->a = u->va;
    *u->b = u->vb;
}

int ag_bs_eval_in_span(double t, int n, AG_SPLINE* bs, AG_CNODE* list)
{
    if (!bs)
        return -2;
    if (!bs->node || !bs->node->next)
        return -1;
    unit_span u;
    unit_span_enter(bs, &u);
    int inside = ag_knot(bs->node) <= t && t <= ag_knot(bs->node->next);
    int r = ag_bs_eval_list(t, n, bs, list);
    unit_span_leave(&u);
    return r < 0 ? -1 : inside;
}

int ag_bs_eval_homog(double t, int n, AG_SPLINE* bs, AG_CNODE* list)
{
    if (!bs)
        return -4;
    if (n < 0)
        n = 0;
    WITH_LIST_VALUES(list, n, eval_span_mode(t, n, bs, values, 1));
}

int ag_bs_domain(void* ob, double* out)
{
    AG_SPLINE* bs = ob;
    if (!bs || !out)
        return -1;
    if (bs->ctype == AG_POWER01 || bs->ctype == AG_BEZIER01) {
        out[0] = 0.0;
        out[1] = 1.0;
        return 0;
    }
    if (!bs->node0 || !bs->noden || !bs->node0->t || !bs->noden->t)
        return -1;
    out[0] = ag_knot(bs->node0);
    out[1] = ag_knot(bs->noden);
    return 0;
}

static int is_power_form(const AG_SPLINE* bs)
{
    return bs->ctype == AG_POWER || bs->ctype == AG_POWER01 || bs->ctype == AG_POWER_STD;
}

int ag_bs_eval_side(double t, void* ob, int side, int n, double** values)
{
    AG_SPLINE* bs = ob;
    if (!bs || !bs->node0 || !bs->noden)
        return -1;
    if (is_power_form(bs))
        return ag_bs_eval_derivs_values(t, n, bs, values) < 0 ? -1 : 0;
    unit_span u;
    if (bs->ctype == AG_BEZIER01)
        bs->node = bs->node0;
    unit_span_enter(bs, &u);
    double d0 = ag_knot(bs->node0), d1 = ag_knot(bs->noden);
    int closed = bs->form > 0;
    if (closed)
        ag_param_wrap(d0, d1, &t);
    (void)ag_bs_find_span(t, bs); /* outside the domain: the end span nearest */
    AG_CNODE* q = ag_knot_run_last(bs->node, bs->noden->prev);
    double tol = (d1 - d0) * ag_tol.eps;
    const AG_CNODE* knot = NULL;
    if (fabs(t - ag_knot(q)) <= tol && (q != bs->node0 || closed)) {
        knot = q;
        if (side < 0) {
            if (q == bs->node0) {
                q = bs->noden->prev;
                t = d1;
            } else {
                AG_CNODE* r = q;
                while (r->prev->t == q->t)
                    r = r->prev;
                q = r->prev;
            }
        }
    } else if (fabs(t - ag_knot(q->next)) <= tol && (q->next != bs->noden || closed)) {
        knot = q->next;
        if (side > 0) {
            if (q->next == bs->noden) {
                q = bs->node0;
                t = d0;
            } else {
                q = ag_knot_run_last(q->next, bs->noden->prev);
            }
        }
    }
    int flag = knot && n > bs->degree - ag_knot_mult(knot);
    bs->node = q;
    int r = ag_bs_eval_kernel(t, n, bs, values);
    unit_span_leave(&u);
    return r < 0 ? -1 : flag;
}
