/* Splines as functions of their parameter: point-wise maps, products of
 * Bezier spans by the Bernstein product rule (span by span for splines),
 * and sums and differences, rational ones over a common denominator. */
#include "geometry/ag_spline_repr.h"
#include "geometry/spline_arith/ag_bs_arith_internal.h"
#include "geometry/curves/ag_spline_internal.h"

/* Computes new splines from the control points and knots of given ones. The point-wise maps run
   through map_cvs, which keeps the knots and rewrites the control points. ag_bez_product
   multiplies single spans; ag_bs_product cuts longer splines into spans on common knots,
   multiplies them in pairs and strings the results together in a PIECES. Sums go through
   ag_bs_combine, which falls back on products when the weights differ. Everywhere rat 0 means no
   weight, 1 plain coordinates followed by a weight, and -1 coordinates already multiplied by it.
   ag_bs_finish comes last because it reads the final rat, dim and spans. */
void ag_bs_finish(AG_SPLINE* bs)
{
    if (!bs)
        return;
    if (bs->degree == 1 && bs->spans == 1 && !bs->rat)
        bs->ctype = AG_LINE;
    else if (bs->spans == 1 && ag_bs_clamped(bs))
        bs->ctype = AG_BEZIER;
    else
        bs->ctype = AG_NOTHING_SPECIAL;
    /* Makes the first weight positive without moving the curve. With rat -1 the coordinates change
       sign along with the weight: (-2, -4; -2) becomes (2, 4; 2), still the point (1, 2). With rat
       1 the coordinates are the point itself, so only the weight is flipped. */
    if (bs->rat && bs->node0->Pw[bs->dim] < 0.0) {
        int from = bs->rat == 1 ? bs->dim : 0, to = bs->dim + 1;
        for (AG_CNODE* q = bs->node0; q; q = q->next)
            for (int k = from; k < to; ++k)
                q->Pw[k] = -q->Pw[k];
    }
    /* Callers may have rewritten control points in place, so a box worked out earlier no longer
       holds. */
    ag_bs_box_invalidate(bs);
    bs->node = bs->node0;
}

/* Spans here include the zero-length ones between copies of a knot, so this holds for repeated
   knots too: degree 3 with 4 spans has 7 points. */
static int n_cvs(const AG_SPLINE* bs) { return bs->spans + bs->degree; }

/* A new spline on bs's knots with the given dimension and rational flag;
 * map writes each control point. */
typedef void (*cv_map_fn)(const AG_SPLINE* bs, const double* in, double* out, const void* data);

static AG_SPLINE* map_cvs(const AG_SPLINE* bs, int dim, int rat, cv_map_fn map, const void* data)
{
    /* The null check lets the weight, coordinate and reciprocal splines be chained without testing
       each step. */
    if (!bs)
        return NULL;
    AG_SPLINE* out = ag_bs_alloc_like(bs, dim, NULL, NULL, 0, rat, 0, 0.0);
    if (!out)
        return NULL;
    AG_CNODE* q = bs->node0;
    for (AG_CNODE* r = out->node0; q && r; q = q->next, r = r->next)
        map(bs, q->Pw, r->Pw, data);
    /* Must be set before ag_bs_finish, which chooses by it the numbers to negate. */
    out->rat = rat;
    ag_bs_finish(out);
    return out;
}

static void weight_map(const AG_SPLINE* bs, const double* in, double* out, const void* data)
{
    (void)data;
    out[0] = bs->rat ? in[bs->dim] : 1.0;
}

AG_SPLINE* ag_bs_weights_spline(const AG_SPLINE* bs) { return map_cvs(bs, 1, 0, weight_map, NULL); }

static void scale_map(const AG_SPLINE* bs, const double* in, double* out, const void* data)
{
    /* The weight stays as it is in both rational forms: s times x, or s times w x over w, is the
       point scaled by s. */
    ag_v_scale(*(const double*)data, in, out, bs->dim);
    if (bs->rat)
        out[bs->dim] = in[bs->dim];
}

AG_SPLINE* ag_bs_scale_copy(const AG_SPLINE* bs, double s)
{
    return bs ? map_cvs(bs, bs->dim, bs->rat, scale_map, &s) : NULL;
}

/* Homogeneous coordinates move by w v, so that the point moves by v. */
static void translate_map(const AG_SPLINE* bs, const double* in, double* out, const void* data)
{
    const double* v = data;
    /* With rat -1 and w = 2, the point 3 is stored as 6; moving it by 1 stores 6 + 2 = 8, which is
       4 after division. With rat 1 the stored coordinate is the point, so v is added unscaled. */
    double w = bs->rat == -1 ? in[bs->dim] : 1.0;
    for (int k = 0; k < bs->dim; ++k)
        out[k] = in[k] + w * v[k];
    if (bs->rat)
        out[bs->dim] = in[bs->dim];
}

AG_SPLINE* ag_bs_translate_copy(const AG_SPLINE* bs, const double* v)
{
    return bs ? map_cvs(bs, bs->dim, bs->rat, translate_map, v) : NULL;
}

AG_SPLINE* ag_bs_translate_neg(const AG_SPLINE* bs, const double* v)
{
    if (!bs)
        return NULL;
    double neg[AG_MAX_DIM];
    /* Guards neg, which has a fixed size. */
    if (bs->dim > AG_MAX_DIM)
        return NULL;
    ag_v_scale(-1.0, v, neg, bs->dim);
    return ag_bs_translate_copy(bs, neg);
}

static void dot_map(const AG_SPLINE* bs, const double* in, double* out, const void* data)
{
    /* The dot product is linear, so a homogeneous input gives a homogeneous result and the weight
       passes through under the same rat. */
    out[0] = ag_v_dot(in, (const double*)data, bs->dim);
    if (bs->rat)
        out[1] = in[bs->dim];
}

AG_SPLINE* ag_bs_dot_vec(const AG_SPLINE* bs, const double* v)
{
    return bs ? map_cvs(bs, 1, bs->rat, dot_map, v) : NULL;
}

/* f = v (weight w): 1 / f has the homogeneous coordinate w and the weight
 * v w (rat 1), w and v (rat -1, v already times w), or 1 and v. */
static void reciprocal_map(const AG_SPLINE* bs, const double* in, double* out, const void* data)
{
    (void)data;
    /* For f = 3 with weight 2, rat 1 stores (3, 2) and rat -1 stores (6, 2); both come out as (2,
       6), which is 1/3. Where f is -3 without a weight, (1, -3) is turned into (-1, 3) by
       ag_bs_finish if it is the first point. */
    double v = in[0], w = bs->rat ? in[1] : 1.0;
    out[0] = w;
    out[1] = bs->rat == 1 ? v * w : v;
}

AG_SPLINE* ag_bs_reciprocal(const AG_SPLINE* bs)
{
    if (!bs || bs->dim != 1)
        return NULL;
    /* The result is declared homogeneous whatever bs was, because reciprocal_map writes that form
       for every input. */
    return map_cvs(bs, 1, -1, reciprocal_map, NULL);
}

/* ---- Products ---------------------------------------------------------------- */

static int product_dim(int type, int out_dim, const AG_SPLINE* A, const AG_SPLINE* B)
{
    switch (type) {
    case AG_PRODUCT_CALLBACK:
        return out_dim;
    /* Relies on A being the scalar factor; ag_bs_product swaps its operands to ensure this. */
    case AG_PRODUCT_SCALAR:
        return B->dim;
    case AG_PRODUCT_DOT:
        return 1;
    case AG_PRODUCT_CROSS:
        return 3;
    default:
        return A->dim;
    }
}

/* op(P, Q) into out, scaled by c. */
static void product_term(int type, const double* P, int pdim, const double* Q, int qdim, ag_cv_product_fn fn, void* aux,
                         double c, double* out, int odim, double* work)
{
    /* Each case adds to out and does not overwrite it, so the caller must zero out first. The
       callback writes its odim values to work, and they are scaled from there. The Bernstein rule
       sums over pairs of points, so a callback has to be linear in P and in Q for the result to be
       the true product. */
    switch (type) {
    case AG_PRODUCT_CALLBACK:
        fn(P, Q, aux, work);
        ag_v_inc_scaled(c, work, out, odim);
        break;
    case AG_PRODUCT_SCALAR:
        ag_v_inc_scaled(c * P[0], Q, out, qdim);
        break;
    case AG_PRODUCT_DOT:
        out[0] += c * ag_v_dot(P, Q, pdim);
        break;
    case AG_PRODUCT_CROSS: {
        double x[3];
        ag_v_cross(P, Q, x);
        ag_v_inc_scaled(c, x, out, 3);
        break;
    }
    default:
        for (int k = 0; k < odim; ++k)
            out[k] += c * P[k] * Q[k];
    }
}

static double* cv_at(AG_SPLINE* bs, int i)
{
    /* Walks from node0 on every call, so the cost grows with i; an index beyond the last node
       gives null. */
    AG_CNODE* q = bs->node0;
    for (int k = 0; k < i && q; ++k)
        q = q->next;
    return q ? q->Pw : NULL;
}

AG_SPLINE* ag_bez_product(int out_dim, AG_SPLINE* A, AG_SPLINE* B, int type, ag_cv_product_fn fn, void* aux)
{
    if (!A || !B)
        return NULL;
    /* Both factors must be single spans: only the first m + 1 and n + 1 points are read. The
       product of degrees m and n is exactly of degree m + n. */
    int m = A->degree, n = B->degree, d = m + n;
    int odim = product_dim(type, out_dim, A, B);
    if (odim < 1 || odim > AG_MAX_DIM)
        return NULL;
    int rat = A->rat || B->rat ? -1 : 0;
    AG_SPLINE* R = ag_bs_new(d, rat, AG_BEZIER, odim);
    if (!R)
        return NULL;
    /* A shared parameter interval is kept, since pieces_add takes the knots of a longer product
       from the ends of these spans. Factors on different intervals are each taken over their own
       whole range, and the result runs from 0 to 1. */
    double a0 = *A->node0->t, a1 = *A->noden->t, b0 = *B->node0->t, b1 = *B->noden->t;
    int same = a0 == b0 && a1 == b1 && A->ctype != AG_BEZIER01 && B->ctype != AG_BEZIER01;
    *R->node0->t = same ? a0 : 0.0;
    *R->noden->t = same ? a1 : 1.0;
    double work[AG_MAX_DIM];
    AG_CNODE* r = R->node0;
    for (int i = 0; i <= d; ++i, r = r->next) {
        ag_v_zero(r->Pw, odim + (rat ? 1 : 0));
        double wsum = 0.0;
        /* Keeps both j within 0..m and i - j within 0..n. For m = 2, n = 1, i = 2 this gives j = 1
           and 2, with the factors 2 * 1 / 3 and 1 * 1 / 3, which add up to 1. */
        int lo = i - n > 0 ? i - n : 0, hi = i < m ? i : m;
        for (int j = lo; j <= hi; ++j) {
            const double* P = cv_at(A, j);
            const double* Q = cv_at(B, i - j);
            double c = ag_binom(m, j) * ag_binom(n, i - j) / ag_binom(d, i);
            double wa = A->rat ? P[A->dim] : 1.0, wb = B->rat ? Q[B->dim] : 1.0;
            /* Non-homogeneous coordinates carry their weight in the sum. */
            double cc = c * (A->rat == 1 ? wa : 1.0) * (B->rat == 1 ? wb : 1.0);
            product_term(type, P, A->dim, Q, B->dim, fn, aux, cc, r->Pw, odim, work);
            /* The weight of the product is the Bernstein product of the two weights, with 1
               standing in for a factor that has none. */
            wsum += c * wa * wb;
        }
        if (rat)
            r->Pw[odim] = wsum;
    }
    R->rat = rat;
    R->next = R->prev = NULL;
    R->spans = 1;
    ag_bs_finish(R);
    return R;
}

static int product_ok(int type, int out_dim, const AG_SPLINE* A, const AG_SPLINE* B)
{
    switch (type) {
    case AG_PRODUCT_CALLBACK:
        return out_dim > 0;
    case AG_PRODUCT_SCALAR:
        /* Either operand may be the scalar one; the order is put right later in ag_bs_product. */
        return A->dim == 1 || B->dim == 1;
    case AG_PRODUCT_DOT:
    case AG_PRODUCT_COMPONENTS:
        return A->dim == B->dim;
    case AG_PRODUCT_CROSS:
        return A->dim == 3 && B->dim == 3;
    default:
        return 0;
    }
}

/* The span after q's of nonzero length, or null at the end. */
static AG_CNODE* next_span(const AG_SPLINE* bs, AG_CNODE* q)
{
    /* Copies of one knot share the same t pointer, so comparing pointers finds zero-length spans
       without comparing parameter values. */
    for (q = q->next; q && q != bs->noden; q = q->next)
        if (q->next && q->t != q->next->t)
            return q;
    return NULL;
}

static AG_CNODE* first_span(const AG_SPLINE* bs)
{
    for (AG_CNODE* q = bs->node0; q && q != bs->noden; q = q->next)
        if (q->next && q->t != q->next->t)
            return q;
    return NULL;
}

/* A growing piecewise-Bezier spline in arrays: d copies of every break. */
typedef struct PIECES {
    /* hd is the number of doubles stored per point, dim plus one for a weight. n_cvs counts
       points, whereas cap_cvs counts doubles. */
    int degree, dim, hd, rat;
    int n_cvs, n_knots, cap_cvs, cap_knots;
    double* cvs;
    double* knots;
} PIECES;

static int grow(double** a, int* cap, int need)
{
    if (need <= *cap)
        return 1;
    /* Starts at 64 and doubles, so a need of 100 gives 128. If the allocation fails, the old array
       and its capacity stay as they were and pieces_free can still release them. */
    int c = *cap ? *cap : 64;
    while (c < need)
        c *= 2;
    double* b = ag_alloc_dbl(c);
    if (!b)
        return 0;
    for (int i = 0; i < *cap; ++i)
        b[i] = (*a)[i];
    /* The old capacity is passed to the free, so *cap may be updated only afterwards. */
    if (*a)
        ag_free_dbl(a, *cap);
    *a = b;
    *cap = c;
    return 1;
}

/* Appends a Bezier span; after the first, its first point (the last one
 * already in) is left out. */
static int pieces_add(PIECES* pc, AG_SPLINE* span)
{
    int first = pc->n_cvs == 0, d = pc->degree;
    int add = first ? d + 1 : d;
    if (!grow(&pc->cvs, &pc->cap_cvs, (pc->n_cvs + add) * pc->hd) ||
        !grow(&pc->knots, &pc->cap_knots, pc->n_knots + 2 * d))
        return 0;
    AG_CNODE* q = span->node0;
    if (!first)
        q = q->next;
    for (; q && add > 0; q = q->next, --add)
        ag_v_copy(q->Pw, pc->cvs + (size_t)pc->n_cvs++ * pc->hd, pc->hd);
    /* The start knot is written once and each end knot d times. Two cubic spans on 0, 1, 2 give 7
       points and the 9 knots 0 0 0 1 1 1 2 2 2. */
    double t0 = *span->node0->t, t1 = *span->noden->t;
    if (first)
        for (int i = 0; i < d; ++i)
            pc->knots[pc->n_knots++] = t0;
    for (int i = 0; i < d; ++i)
        pc->knots[pc->n_knots++] = t1;
    return 1;
}

static AG_SPLINE* pieces_build(PIECES* pc)
{
    int err = 0;
    /* n_cvs minus degree counts zero-length spans as well: 7 points of degree 3 make 4 spans. The
       builder gets only a yes or no for rational, so the homogeneous form -1 is put back
       afterwards. */
    AG_SPLINE* bs =
        ag_bs_build(pc->degree, pc->n_cvs - pc->degree, pc->knots, pc->hd, pc->cvs, pc->dim, pc->rat != 0, &err);
    if (bs)
        bs->rat = pc->rat;
    return bs;
}

static void pieces_free(PIECES* pc)
{
    if (pc->cvs)
        ag_free_dbl(&pc->cvs, pc->cap_cvs);
    if (pc->knots)
        ag_free_dbl(&pc->knots, pc->cap_knots);
}

AG_SPLINE* ag_bs_product(AG_SPLINE* A, AG_SPLINE* B, int type, ag_cv_product_fn fn, void* aux, int out_dim)
{
    if (!A || !B || !product_ok(type, out_dim, A, B))
        return NULL;
    /* Puts the one-dimensional factor first, as product_dim and product_term expect. This must
       come before pc.dim is worked out. */
    if (type == AG_PRODUCT_SCALAR && A->dim != 1) {
        AG_SPLINE* t = A;
        A = B;
        B = t;
    }
    if (ag_bs_is_bezier(A) && ag_bs_is_bezier(B))
        return ag_bez_product(out_dim, A, B, type, fn, aux);
    /* Merging inserts knots, so it is done on copies and the caller's splines keep theirs. */
    AG_SPLINE* cA = ag_bs_copy(A, NULL, NULL);
    AG_SPLINE* cB = ag_bs_copy(B, NULL, NULL);
    AG_SPLINE* result = NULL;
    PIECES pc = {0};
    pc.degree = A->degree + B->degree;
    pc.dim = product_dim(type, out_dim, A, B);
    pc.rat = A->rat || B->rat ? -1 : 0;
    pc.hd = pc.dim + (pc.rat ? 1 : 0);
    if (cA && cB && ag_bs_merge_knots(cA, cB, AG_PARAM_TOL) == 0) {
        int ok = 1;
        AG_CNODE *qa = first_span(cA), *qb = first_span(cB);
        while (ok && qa && qb) {
            /* The node selects which span is extracted. After the merge both copies have the same
               breaks, so qa and qb move on in step. */
            cA->node = qa;
            cB->node = qb;
            AG_SPLINE* sa = ag_bs_span_bezier(cA, NULL);
            AG_SPLINE* sb = sa ? ag_bs_span_bezier(cB, NULL) : NULL;
            AG_SPLINE* p = sb ? ag_bez_product(out_dim, sa, sb, type, fn, aux) : NULL;
            ok = p && pieces_add(&pc, p);
            /* Released on success and failure alike, since pieces_add has copied the numbers it
               needs. */
            ag_bs_release(&sa);
            ag_bs_release(&sb);
            ag_bs_release(&p);
            qa = next_span(cA, qa);
            qb = next_span(cB, qb);
        }
        if (ok && pc.n_cvs > pc.degree)
            result = pieces_build(&pc);
    }
    pieces_free(&pc);
    ag_bs_release(&cA);
    ag_bs_release(&cB);
    if (result) {
        result->next = result->prev = NULL;
        ag_bs_finish(result);
    }
    return result;
}

AG_SPLINE* ag_bs_scalar_mul(AG_SPLINE* A, AG_SPLINE* B)
{
    return ag_bs_product(A, B, AG_PRODUCT_SCALAR, NULL, NULL, 0);
}

AG_SPLINE* ag_bs_dot(AG_SPLINE* A, AG_SPLINE* B) { return ag_bs_product(A, B, AG_PRODUCT_DOT, NULL, NULL, 0); }

/* ---- Sums and differences ------------------------------------------------------ */

int ag_bs_cv_combine(AG_SPLINE* A, const AG_SPLINE* B, int type, ag_cv_combine_fn fn, void* aux)
{
    AG_CNODE* q = B->node0;
    /* Works in place on A and touches only its dim coordinates, so A's weights stay. A callback
       gets the same array as first input and as output and must cope with that. The caller has to
       match degree and knots beforehand, because points are simply paired in order. */
    for (AG_CNODE* p = A->node0; p && q; p = p->next, q = q->next) {
        if (type == AG_COMBINE_CALLBACK)
            fn(p->Pw, q->Pw, aux, p->Pw);
        else if (type == AG_COMBINE_ADD)
            ag_v_add(p->Pw, q->Pw, p->Pw, A->dim);
        else
            ag_v_sub(p->Pw, q->Pw, p->Pw, A->dim);
    }
    return 0;
}

typedef struct COORDS {
    int first, count;
} COORDS;

static void coords_map(const AG_SPLINE* bs, const double* in, double* out, const void* data)
{
    (void)bs;
    const COORDS* c = data;
    ag_v_copy(in + c->first, out, c->count);
}

AG_SPLINE* ag_bs_coords_spline(const AG_SPLINE* bs, int first, int count)
{
    COORDS c = {first, count};
    return map_cvs(bs, count, 0, coords_map, &c);
}

static int same_values(const AG_SPLINE* a, const AG_SPLINE* b)
{
    /* Exact equality is wanted here: only with identical weights and knots may numerators be added
       directly. It looks at the first coordinate alone, which is enough for the one-dimensional
       weight splines. */
    if (n_cvs(a) != n_cvs(b) || a->degree != b->degree)
        return 0;
    const AG_CNODE *p = a->node0, *q = b->node0;
    for (; p && q; p = p->next, q = q->next)
        if (p->Pw[0] != q->Pw[0] || *p->t != *q->t)
            return 0;
    return 1;
}

/* (N1 W2 +- N2 W1) / (W1 W2) from the homogeneous copies. */
static AG_SPLINE* combine_quotients(AG_SPLINE* hA, AG_SPLINE* hB, int type, ag_cv_combine_fn fn, void* aux)
{
    AG_SPLINE* W1 = ag_bs_weights_spline(hA);
    AG_SPLINE* W2 = ag_bs_weights_spline(hB);
    AG_SPLINE* result = NULL;
    if (W1 && W2 && same_values(W1, W2)) {
        /* With equal weights the sum is (N1 +- N2) / W, so the copy of hA keeps its weights and
           its degree. */
        result = ag_bs_copy(hA, NULL, NULL);
        if (result)
            (void)ag_bs_cv_combine(result, hB, type, fn, aux); /* always 0 */
    } else if (W1 && W2) {
        /* Failures need no checks on the way, since the products and the reciprocal return null
           for a null operand. */
        AG_SPLINE* N1 = ag_bs_coords_spline(hA, 0, hA->dim);
        AG_SPLINE* N2 = ag_bs_coords_spline(hB, 0, hB->dim);
        AG_SPLINE* P1 = ag_bs_scalar_mul(W2, N1);
        AG_SPLINE* P2 = ag_bs_scalar_mul(W1, N2);
        /* P1 and P2 carry no weights, so this call takes the polynomial branch of ag_bs_combine
           and recurs no further. A callback sees coordinates multiplied by weights, so it must be
           linear for the quotient to hold. */
        AG_SPLINE* num = P1 && P2 ? ag_bs_combine(P1, P2, type, fn, aux) : NULL;
        AG_SPLINE* den = ag_bs_scalar_mul(W1, W2);
        AG_SPLINE* rec = ag_bs_reciprocal(den);
        /* rec has numerator 1 and weight W1 W2, so this makes the denominator the weight of num.
           Each product adds degrees: two inputs of degree 2 give num and den of degree 4 and a
           result of degree 8. */
        result = num && rec ? ag_bs_scalar_mul(rec, num) : NULL;
        ag_bs_release(&N1);
        ag_bs_release(&N2);
        ag_bs_release(&P1);
        ag_bs_release(&P2);
        ag_bs_release(&num);
        ag_bs_release(&den);
        ag_bs_release(&rec);
    }
    ag_bs_release(&W1);
    ag_bs_release(&W2);
    return result;
}

AG_SPLINE* ag_bs_combine(AG_SPLINE* A, AG_SPLINE* B, int type, ag_cv_combine_fn fn, void* aux)
{
    if (!A || !B || A->dim != B->dim)
        return NULL;
    AG_SPLINE* cA = ag_bs_copy(A, NULL, NULL);
    AG_SPLINE* cB = ag_bs_copy(B, NULL, NULL);
    AG_SPLINE* result = NULL;
    int ok = cA && cB;
    if (ok) {
        /* Points can be added in pairs only on equal degree and knots. For degrees 2 and 3 the
           first copy is raised to 3; for equal degrees the target is the degree cB already has. */
        AG_SPLINE* low = cA->degree < cB->degree ? cA : cB;
        int degree = cA->degree > cB->degree ? cA->degree : cB->degree;
        ok = ag_bs_raise_degree_to(low, degree) == 0 && ag_bs_merge_knots(cA, cB, AG_PARAM_TOL) == 0;
    }
    if (ok && !A->rat && !B->rat) {
        if (ag_bs_match_mult(cA, cB, AG_PARAM_TOL) == 0 && n_cvs(cA) == n_cvs(cB)) {
            (void)ag_bs_cv_combine(cA, cB, type, fn, aux); /* always 0 */
            /* Hands the copy over as the result; the null keeps the release below from freeing it. */
            result = cA;
            cA = NULL;
        }
    } else if (ok && ag_bs_make_rational(cA) >= 0 && ag_bs_make_rational(cB) >= 0) {
        /* Neither conversion can fail on a spline. */
        (void)ag_bs_to_homogeneous(cA);
        (void)ag_bs_to_homogeneous(cB);
        /* One rational operand is enough to come here, and then both copies are homogeneous with
           one point count. */
        if (ag_bs_match_mult(cA, cB, AG_PARAM_TOL) == 0 && n_cvs(cA) == n_cvs(cB))
            result = combine_quotients(cA, cB, type, fn, aux);
    }
    ag_bs_release(&cA);
    ag_bs_release(&cB);
    if (result) {
        result->next = result->prev = NULL;
        result->form = 0;
        ag_bs_finish(result);
    }
    return result;
}

AG_SPLINE* ag_bs_add(AG_SPLINE* A, AG_SPLINE* B) { return ag_bs_combine(A, B, AG_COMBINE_ADD, NULL, NULL); }

AG_SPLINE* ag_bs_sub(AG_SPLINE* A, AG_SPLINE* B) { return ag_bs_combine(A, B, AG_COMBINE_SUB, NULL, NULL); }
