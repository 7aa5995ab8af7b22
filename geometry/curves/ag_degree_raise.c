/* Degree elevation: by blossoms on the whole knot vector, and segment by
 * segment for splines made of Bezier segments; the ctype and weight-sign
 * clean-up that ends it. */
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

#include <stdlib.h>
#include <string.h>

enum { MAX_RAISE_DEGREE = 32, MAX_RAISE_VALUES = 24 };

/* The weights of de Boor's recurrence for the blossom of the degree-p
 * piece on the span [U[k], U[k+1]): step r at argument x mixes rows j-1
 * and j (j = p..r) with weight w[j] on row j, or leaves row j where the
 * knot interval is empty (skip[j]). */
typedef struct {
    double w[MAX_RAISE_DEGREE + 1];
    char skip[MAX_RAISE_DEGREE + 1];
} BLOSSOM_STEP;

static void step_weights(const double* U, int p, int k, int r, double x, BLOSSOM_STEP* s)
{
    for (int j = p; j >= r; --j) {
        int i = k - p + j;
        double den = U[i + p + 1 - r] - U[i];
        s->skip[j] = !(den > AG_EPS);
        if (!s->skip[j])
            s->w[j] = (x - U[i]) / den;
    }
}

/* One step r of the recurrence on rows of n values. */
static void blossom_step(double* d, int p, int r, const BLOSSOM_STEP* s, int n)
{
    for (int j = p; j >= r; --j) {
        if (s->skip[j])
            continue;
        double a = s->w[j], b = 1.0 - a;
        double *lo = d + (j - 1) * n, *hi = d + j * n;
        for (int c = 0; c < n; ++c)
            hi[c] = b * lo[c] + a * hi[c];
    }
}

/* Sum over L = 0..p of the degree-p blossoms at the p+1 arguments with
 * args[L] left out. Step r of the one leaving out args[L] is taken at
 * args[r-1] for r <= L and at args[r] after it, so the first L steps are
 * shared with every later blossom and the weights of each step are worked
 * out once; P holds homogeneous rows of n values. */
static void blossom_sum(const double* U, const double* P, int p, int k, const double* args, int n, double* sum)
{
    BLOSSOM_STEP before[MAX_RAISE_DEGREE + 1], after[MAX_RAISE_DEGREE + 1];
    for (int r = 1; r <= p; ++r) {
        step_weights(U, p, k, r, args[r - 1], &before[r]);
        step_weights(U, p, k, r, args[r], &after[r]);
    }
    double d[(MAX_RAISE_DEGREE + 1) * MAX_RAISE_VALUES], e[(MAX_RAISE_DEGREE + 1) * MAX_RAISE_VALUES];
    memcpy(d, P + (size_t)(k - p) * n, sizeof(double) * (size_t)((p + 1) * n));
    for (int c = 0; c < n; ++c)
        sum[c] = 0.0;
    for (int L = 0; L < p; ++L) {
        /* Step r reads rows r-1..p only. */
        memcpy(e + L * n, d + L * n, sizeof(double) * (size_t)((p + 1 - L) * n));
        for (int r = L + 1; r <= p; ++r)
            blossom_step(e, p, r, &after[r], n);
        for (int c = 0; c < n; ++c)
            sum[c] = sum[c] + e[p * n + c];
        blossom_step(d, p, L + 1, &before[L + 1], n);
    }
    for (int c = 0; c < n; ++c)
        sum[c] = sum[c] + d[p * n + c];
}

/* The last non-empty span of U[p..N] that starts below x, else p. Knots
 * do not decrease, so the spans starting below x form a prefix. */
static int span_below(const double* U, int p, int N, double x)
{
    int lo = p, hi = N;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (U[mid] < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int s = lo - 1; s >= p; --s)
        if (U[s] < U[s + 1])
            return s;
    return p;
}

AG_SPLINE* ag_bs_raise_degree_1(AG_SPLINE* bs)
{
    if (!bs || !bs->node0)
        return NULL;
    int p = bs->degree, dim = bs->dim, n = ag_bs_cv_size(bs);
    if (p > MAX_RAISE_DEGREE || n > MAX_RAISE_VALUES)
        return NULL;
    /* The knot vector below assumes full-multiplicity ends; clamping a copy
     * keeps the curve and makes it so. A clamped spline is only read. */
    AG_SPLINE* c = bs;
    AG_SPLINE* clamped = NULL;
    if (!ag_bs_clamped(bs)) {
        clamped = c = ag_bs_copy(bs, NULL, NULL);
        if (!c)
            return NULL;
        if (ag_bs_clamp_ends(c, 0) != 0) {
            ag_free(&clamped);
            return NULL;
        }
    }
    int N = c->spans + p;
    int nu = N + p + 1;
    /* Conventional knot vector U, the raised one V, the old homogeneous
     * points P and the new ones Q, small ones on the stack. */
    int runs = 0;
    for (AG_CNODE* q = ag_bs_first_node(c); q; q = q->next)
        if (!q->prev || q->prev->t != q->t)
            ++runs;
    int nv = nu + runs;
    int N2 = nv - (p + 2);
    size_t need = (size_t)(nu + nv) + (size_t)(N + N2) * (size_t)n;
    double local[2048];
    double* U = need <= sizeof local / sizeof *local ? local : malloc(sizeof(double) * need);
    if (!U) {
        ag_free(&clamped);
        return NULL;
    }
    double* V = U + nu;
    double* P = V + nv;
    double* Q = P + (size_t)N * n;
    int i = 1, v = 0;
    for (AG_CNODE* q = ag_bs_first_node(c); q; q = q->next)
        U[i++] = ag_knot(q);
    U[0] = U[1];
    U[nu - 1] = U[nu - 2];
    for (int j = 0; j < nu; ++j) {
        V[v++] = U[j];
        if (j + 1 == nu || U[j + 1] != U[j])
            V[v++] = U[j];
    }
    i = 0;
    for (AG_CNODE* q = c->node0; q; q = q->next, ++i) {
        double* row = P + (size_t)i * n;
        memcpy(row, q->Pw, sizeof(double) * (size_t)n);
        if (c->rat == 1)
            for (int k = 0; k < dim; ++k)
                row[k] = row[dim] * row[k];
    }
    double scale = 1.0 / (p + 1);
    for (int j = 0; j < N2; ++j) {
        /* New point j: the degree-(p+1) blossom at V[j+1..j+p+1], the mean of
         * the old blossoms leaving out each argument in turn, evaluated on a
         * span of non-zero length between the arguments. */
        const double* args = V + j + 1;
        double x = args[0];
        for (int r = 0; r <= p; ++r)
            if (args[r] > x) {
                x = args[r];
                break;
            }
        if (x == args[0])
            x = args[p];
        int k = span_below(U, p, N, x);
        double* sum = Q + (size_t)j * n;
        blossom_sum(U, P, p, k, args, n, sum);
        for (int m = 0; m < n; ++m)
            sum[m] = scale * sum[m];
        if (c->rat == 1 && sum[dim] != 0.0) {
            double w = 1.0 / sum[dim];
            for (int m = 0; m < dim; ++m)
                sum[m] = w * sum[m];
        }
    }
    AG_SPLINE* r = ag_bs_alloc(dim, NULL, NULL, 0, p + 1, N2 - (p + 1), c->rat, ag_bs_form(c));
    if (r) {
        AG_CNODE* prev = NULL;
        int j = 1;
        int ok = 1;
        for (AG_CNODE* q = ag_bs_first_node(r); ok && q; prev = q, q = q->next, ++j) {
            if (prev && V[j] == *prev->t)
                q->t = prev->t;
            else
                ag_cnode_set_knot(q, V[j]);
            ok = q->t != NULL;
        }
        j = 0;
        for (AG_CNODE* q = r->node0; ok && q; q = q->next, ++j)
            memcpy(q->Pw, Q + (size_t)j * n, sizeof(double) * (size_t)n);
        if (ok)
            r->node = r->node0;
        else
            ag_free(&r);
    }
    if (U != local)
        free(U);
    ag_free(&clamped);
    return r;
}

int ag_bs_raise_degree_to(AG_SPLINE* bs, int degree)
{
    if (!bs)
        return 2;
    if (bs->degree > degree)
        return -1;
    if (bs->degree == degree)
        return 0;
    if (ag_bs_clamp_ends(bs, 0) != 0)
        return 1;
    while (bs->degree < degree) {
        AG_SPLINE* r = ag_bs_raise_degree_1(bs);
        if (!r)
            return 1;
        ag_bs_replace(bs, &r);
    }
    (void)ag_bs_set_ctype(bs); /* answers the type it set */
    return 0;
}

/* The nodes a segment-wise raise adds after node0, one with a control point
 * after each distinct knot, made before the spline is touched so that a
 * refused one leaves it as it was: a chain through next, or null. */
static AG_CNODE* spare_nodes(const AG_SPLINE* bs, int n)
{
    AG_CNODE* chain = NULL;
    for (const AG_CNODE* r = bs->node0->next; r; r = r->next) {
        if (r->next && r->next->t == r->t)
            continue;
        AG_CNODE* s = ag_cnode_new(chain, NULL, NULL, NULL);
        if (s)
            ag_cnode_set_cv(s, n, NULL);
        if (!s || !s->Pw) {
            if (s)
                chain = s;
            ag_cnode_free_chain(&chain, n);
            return NULL;
        }
        chain = s;
    }
    return chain;
}

/* node placed between prev and next on the knot t. */
static void link_node(AG_CNODE* node, AG_CNODE* next, AG_CNODE* prev, double* t)
{
    node->next = next;
    node->prev = prev;
    node->t = t;
    if (next)
        next->prev = node;
    if (prev)
        prev->next = node;
}

int ag_bs_raise_degree_bezier(AG_SPLINE* bs)
{
    if (!bs || !bs->node0)
        return 0;
    int p = bs->degree, n = ag_bs_cv_size(bs);
    if (!ag_bs_clamped(bs))
        return 0;
    for (AG_CNODE* q = bs->node0->next; q != bs->noden; q = q->next)
        if (q->t != bs->node0->t && ag_knot_mult(q) != p)
            return 0;
    int rat = bs->rat;
    int segments = (bs->spans - 1) / p + 1;
    int N2 = segments * (p + 1) + 1;
    double* Q = malloc(sizeof(double) * (size_t)N2 * n);
    AG_CNODE* front = Q ? ag_cnode_new(NULL, NULL, NULL, NULL) : NULL;
    AG_CNODE* spare = front ? spare_nodes(bs, n) : NULL;
    if (!spare) {
        if (front)
            ag_cnode_free(&front, n);
        free(Q);
        return 0;
    }
    (void)ag_bs_to_homogeneous(bs); /* answers bs itself */
    AG_CNODE* q = bs->node0;
    double* out = Q;
    for (int s = 0; s < segments; ++s) {
        const AG_CNODE* P = q;
        if (s == 0) {
            ag_v_copy(P->Pw, out, n);
            out += n;
        }
        for (int i = 1; i <= p; ++i, out += n) {
            double a = (double)i / (p + 1);
            ag_v_lin_comb(a, P->Pw, 1.0 - a, P->next->Pw, out, n);
            P = P->next;
        }
        ag_v_copy(P->Pw, out, n);
        out += n;
        q = ag_cnode_step(q, p);
    }
    link_node(front, ag_bs_first_node(bs), NULL, bs->node0->t);
    for (AG_CNODE* r = bs->node0->next; r; r = r->next) {
        if (r->next && r->next->t == r->t)
            continue;
        AG_CNODE* s = spare;
        spare = spare->next;
        link_node(s, r->next, r, r->t);
        r = s;
    }
    /* The new front node moved node0 one place back in the count: the node
   * just after the old first node of the end run is the new noden. */
    bs->degree = p + 1;
    bs->spans += segments - 1;
    AG_CNODE* end = ag_bs_last_node(bs);
    bs->noden = ag_cnode_step(end, -p);
    bs->node0 = ag_cnode_step(ag_bs_first_node(bs), p);
    out = Q;
    for (AG_CNODE* r = bs->node0; r; r = r->next, out += n)
        ag_v_copy(out, r->Pw, n);
    free(Q);
    bs->ctype = 0;
    if (rat == 1)
        (void)ag_bs_to_nonhomogeneous(bs); /* answers bs itself */
    bs->node = bs->node0;
    ag_attr_clear(&bs->attributes);
    if (bs->box)
        ag_bs_box_invalidate(bs);
    return 1;
}

int ag_bs_set_ctype(AG_SPLINE* bs)
{
    if (!bs)
        return 0;
    bs->ctype = 0;
    if (!bs->rat && bs->degree == 1 && bs->spans == 1)
        bs->ctype = AG_LINE;
    else if (ag_bs_is_bezier(bs))
        bs->ctype = AG_BEZIER;
    if (bs->rat && bs->node0) {
        int dim = bs->dim;
        double w;
        if (ag_bs_end_clamped(bs, 0)) {
            w = bs->node0->Pw[dim];
        } else {
            double local[MAX_RAISE_VALUES + 1];
            if (dim + 1 > MAX_RAISE_VALUES)
                return bs->ctype;
            AG_CNODE out = {NULL, NULL, local, NULL};
            bs->node = bs->node0;
            /* Homogeneous evaluation on the first span has no division that
             * could fail. */
            (void)ag_bs_eval_homog(ag_knot(bs->node0), 0, bs, &out);
            w = local[dim];
        }
        if (w < 0) {
            for (AG_CNODE* q = bs->node0; q; q = q->next) {
                if (bs->rat == 1)
                    q->Pw[dim] = -q->Pw[dim];
                else
                    ag_v_neg(q->Pw, q->Pw, dim + 1);
            }
        }
    }
    bs->node = bs->node0;
    return bs->ctype;
}

int ag_bs_normalize_weights(AG_SPLINE* bs)
{
    if (!bs || !bs->rat || !bs->node0)
        return 0;
    int dim = bs->dim, count = 0;
    double sum = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++count)
        sum += fabs(q->Pw[dim]);
    if (!(sum > 0))
        return 0;
    double f = count / sum;
    for (AG_CNODE* q = bs->node0; q; q = q->next) {
        if (bs->rat == 1)
            q->Pw[dim] *= f;
        else
            ag_v_scale(f, q->Pw, q->Pw, dim + 1);
    }
    return 1;
}
