/* The derivative of a spline as a spline (the hodograph): exact for
 * polynomial splines, through the quotient rule for rational ones, split at
 * corners into a chain of smooth pieces; and the test of tangent continuity
 * at the interior knots that finds those corners. */
#include "geometry/ag_spline_repr.h"
#include "geometry/spline_arith/ag_bs_arith_internal.h"
#include "geometry/curves/ag_spline_internal.h"

#include <math.h>

/* Differentiates a spline by differences of its control points, and finds the knots where its
   tangent jumps. ag_bs_derivative first runs ag_bs_tangent_test, which passes a failing knot back
   through bs->node; it then splits there and recurs, linking the derivatives through next and
   prev. A smooth piece goes to poly_derivative, and if rational it goes there in homogeneous form
   with the weight as an extra coordinate, after which quotient_rule restores the division. Working
   copies have dim and rat changed for this and set back before release. */
static AG_CNODE* run_end(AG_CNODE* q)
{
    while (q->next && q->next->t == q->t)
        q = q->next;
    return q;
}

static int index_of(const AG_SPLINE* bs, const AG_CNODE* node)
{
    /* Counts from the very first node, including those before node0. The index carries a position
       between a spline and its copy, whose nodes are different objects. */
    int i = 0;
    for (const AG_CNODE* q = ag_bs_first_node(bs); q && q != node; q = q->next)
        ++i;
    return i;
}

static AG_CNODE* node_at(const AG_SPLINE* bs, int index)
{
    AG_CNODE* q = ag_bs_first_node(bs);
    for (int i = 0; i < index && q; ++i)
        q = q->next;
    return q;
}

/* Mode 0 or 1 from the node q on; 0 with the node of the failing knot,
 * -4 (reported here) when a knot's tangents or the work memory cannot be
 * had. */
static int test_knots(AG_SPLINE* bs, AG_CNODE* q, double limit, int unit, AG_CNODE** failed)
{
    int dim = bs->dim, result = 1;
    double local[4 * (AG_MAX_DIM + 1)];
    double* buf = dim <= AG_MAX_DIM ? local : ag_alloc_dbl(4 * dim);
    if (!buf) {
        ag_call_error_fn(AG_SPLINE_ARITH_ERR, 3, 904, 2, NULL);
        return -4;
    }
    double *P = buf, *g = buf + dim, *o = buf + 2 * dim, *d = buf + 3 * dim;
    double end = *bs->noden->t;
    /* Starts after the run of equal knots holding q and stops before the end knot, so only
       interior knots are tested, each once. */
    for (AG_CNODE* r = run_end(q)->next; r && *r->t < end; r = run_end(r)->next) {
        AG_CNODE* last = run_end(r);
        /* Below full multiplicity the spline is at least C1 at the knot, so no corner is possible. */
        if (ag_knot_mult(r) < bs->degree)
            continue;
        double t = *r->t;
        if (ag_eval_d1(t, bs, P, g) < 0 || ag_eval_d1_left(t, bs, P, o) < 0) {
            ag_call_error_fn(AG_SPLINE_ARITH_ERR, 2, 904, 2, NULL);
            result = -4;
            break;
        }
        double s;
        if (unit) {
            /* A vanishing side stays zero, and the difference judges it
             * against the other side's unit tangent. */
            (void)ag_v_unit(g, dim);
            (void)ag_v_unit(o, dim);
            s = sqrt(AG_EPS);
        } else {
            /* Compared with a squared length, hence the squared factor; it is relative to the size
               of both derivatives, so rounding in large ones does not count as a corner. */
            s = AG_EPS * AG_EPS * (ag_v_len2(g, dim) + ag_v_len2(o, dim));
        }
        if (limit > s)
            s = limit;
        ag_v_sub(g, o, d, dim);
        if (ag_v_len2(d, dim) > s) {
            *failed = last;
            result = 0;
            break;
        }
    }
    if (buf != local)
        ag_free_dbl(&buf, 4 * dim);
    return result;
}

int ag_bs_tangent_test(AG_SPLINE* bs, double tol, int mode)
{
    if (tol < 0.0)
        return -2;
    if (mode < -1 || mode > 1)
        return -3;
    if (!bs || bs->spans <= 1)
        return 1;
    AG_CNODE* saved = bs->node;
    AG_CNODE* q = bs->node;
    if (q) {
        /* The search may start only inside the domain, with the end excluded. Written as a
           negation, it also turns away a parameter that is not a number. */
        if (!(*q->t >= *bs->node0->t && *q->t < *bs->noden->t))
            return -1;
    } else {
        q = bs->node0;
    }
    if (run_end(q) == bs->noden)
        return 1;
    if (mode == -1 && bs->rat) {
        AG_SPLINE* h = ag_bs_copy(bs, NULL, NULL);
        if (!h)
            return -1;
        (void)ag_bs_to_homogeneous(h); /* cannot fail on a spline */
        /* With rat 0 and one more dimension, the weight stored after the coordinates is tested
           like a coordinate. This asks for more than a smooth curve: the weight's own derivative
           must not jump either. */
        h->rat = 0;
        h->dim += 1;
        AG_CNODE* failed = NULL;
        int r = test_knots(h, node_at(h, index_of(bs, q)), tol * tol, 0, &failed);
        int at = failed ? index_of(h, failed) : 0;
        h->dim -= 1;
        h->rat = -1;
        ag_bs_release(&h);
        /* The failing node belongs to the released copy, so it is found again in bs by its index. */
        bs->node = r == 0 ? node_at(bs, at) : saved;
        return r;
    }
    int unit = mode == 1;
    if (unit) {
        if (tol >= AG_PI / 2.0)
            return -2;
        double s = sin(tol);
        /* Equals tan(tol / 2), so an angle of 0.2 becomes about 0.1003. For tiny angles 1 -
           cos(tol) rounds to zero, and tol is then kept as it is. */
        if (s > 0.0 && (1.0 - cos(tol)) / s != 0.0)
            tol = (1.0 - cos(tol)) / s;
    }
    AG_CNODE* failed = NULL;
    int r = test_knots(bs, q, tol * tol, unit, &failed);
    bs->node = r == 0 ? failed : saved;
    return r;
}

/* The derivative of a polynomial spline (rat 0; a homogeneous spline's
 * coordinates and weight taken as dim + 1 coordinates). */
static AG_SPLINE* poly_derivative(AG_SPLINE* bs)
{
    int d = bs->degree, hd = bs->dim;
    /* n and nk shrink when knots are dropped below; n0 and nk0 keep the allocated sizes for the
       frees. */
    int n = bs->spans + d, nk = n + d - 1, n0 = n, nk0 = nk;
    double *k = ag_alloc_dbl(nk0), *P = ag_alloc_dbl(n0 * hd);
    AG_SPLINE* out = NULL;
    if (!k || !P)
        goto done;
    int i = 0;
    for (AG_CNODE* q = ag_bs_first_node(bs); q && i < nk; q = q->next)
        k[i++] = *q->t;
    i = 0;
    for (AG_CNODE* q = bs->node0; q && i < n; q = q->next)
        ag_v_copy(q->Pw, P + (size_t)i++ * hd, hd);
    /* The slope is constant, and it is stored as a degree 1 spline with two equal points. Any
       change of slope was split off before, so the first and last points suffice: from 1 to 7 over
       0..2 gives 3 and 3. */
    if (d == 1) {
        double t0 = *bs->node0->t, t1 = *bs->noden->t, knots[2] = {t0, t1};
        double Q[2 * (AG_MAX_DIM + 1)];
        if (hd > AG_MAX_DIM + 1)
            goto done;
        ag_v_sub(P + (size_t)(n - 1) * hd, P, Q, hd);
        ag_v_scale(1.0 / (t1 - t0), Q, Q, hd);
        ag_v_copy(Q, Q + hd, hd);
        int err = 0;
        out = ag_bs_build(1, 1, knots, hd, Q, hd, 0, &err);
        goto done;
    }
    /* A knot of full multiplicity where the spline is C1 loses one copy and
     * the point on the curve there (exact). */
    for (int j = d; j < nk - d;) {
        int m = 1;
        while (j + m < nk && k[j + m] == k[j])
            ++m;
        if (m != d) {
            j += m;
            continue;
        }
        /* For degree 2, the knots 0 0 1 1 2 2 become 0 0 1 2 2, and point 2 of the five, the one
           at t = 1, goes too. */
        for (int a = j; a + 1 < nk; ++a)
            k[a] = k[a + 1];
        --nk;
        for (int a = j; a + 1 < n; ++a)
            ag_v_copy(P + (size_t)(a + 1) * hd, P + (size_t)a * hd, hd);
        --n;
        j += m - 1;
    }
    /* Going upwards allows the work in place, as point i + 1 is still the old one when read.
       Degree 2 on 0 0 1 1 with points 0, 1, 4 gives 2 and 6. */
    for (i = 0; i + 1 < n; ++i) {
        double* Q = P + (size_t)i * hd;
        double den = k[i + d] - k[i];
        ag_v_sub(P + (size_t)(i + 1) * hd, Q, Q, hd);
        ag_v_scale(den != 0.0 ? d / den : 0.0, Q, Q, hd);
    }
    int err = 0;
    /* One point fewer and one degree lower need two knots fewer, so the first and last are left
       out. */
    out = ag_bs_build(d - 1, n - 1 - (d - 1), k + 1, hd, P, hd, 0, &err);
done:
    if (k)
        ag_free_dbl(&k, nk0);
    if (P)
        ag_free_dbl(&P, n0 * hd);
    if (out)
        ag_bs_finish(out);
    return out;
}

/* (W N' - W' N) / W^2 from the homogeneous form H and its derivative D. */
static AG_SPLINE* quotient_rule(AG_SPLINE* H, AG_SPLINE* D, int dim)
{
    AG_SPLINE* N = ag_bs_coords_spline(H, 0, dim);
    AG_SPLINE* W = ag_bs_coords_spline(H, dim, 1);
    AG_SPLINE* dN = ag_bs_coords_spline(D, 0, dim);
    AG_SPLINE* dW = ag_bs_coords_spline(D, dim, 1);
    AG_SPLINE* WdN = W && dN ? ag_bs_scalar_mul(W, dN) : NULL;
    AG_SPLINE* dWN = dW && N ? ag_bs_scalar_mul(dW, N) : NULL;
    AG_SPLINE* num = WdN && dWN ? ag_bs_sub(WdN, dWN) : NULL;
    AG_SPLINE* W2 = W ? ag_bs_scalar_mul(W, W) : NULL;
    AG_SPLINE* out = NULL;
    if (num && W2) {
        /* The numerator and W^2 become coordinates and weight of the same points, which needs
           equal degree and knots. For degree 2 they have degrees 3 and 4, so num is raised. */
        int degree = num->degree > W2->degree ? num->degree : W2->degree;
        if (ag_bs_raise_degree_to(num, degree) == 0 && ag_bs_raise_degree_to(W2, degree) == 0 &&
            ag_bs_merge_knots(num, W2, AG_PARAM_TOL) == 0 && ag_bs_match_mult(num, W2, AG_PARAM_TOL) == 0 &&
            num->spans == W2->spans && ag_bs_make_rational(num) >= 0) {
            AG_CNODE* w = W2->node0;
            for (AG_CNODE* q = num->node0; q && w; q = q->next, w = w->next)
                q->Pw[dim] = w->Pw[0];
            /* The coordinates already hold the numerator, so the spline is homogeneous as it
               stands and nothing is divided. */
            num->rat = -1;
            out = num;
            num = NULL;
        }
    }
    AG_SPLINE* all[] = {N, W, dN, dW, WdN, dWN, num, W2};
    for (size_t i = 0; i < sizeof all / sizeof all[0]; ++i)
        ag_bs_release(&all[i]);
    if (out) {
        out->next = out->prev = NULL;
        out->form = 0;
        ag_bs_finish(out);
    }
    return out;
}

AG_SPLINE* ag_bs_derivative(AG_SPLINE* bs)
{
    if (!bs || !bs->node0 || bs->degree < 1)
        return NULL;
    if (bs->spans > 1) {
        AG_CNODE* saved = bs->node;
        bs->node = bs->node0;
        int r = ag_bs_tangent_test(bs, 0.0, -1);
        /* Must be read before the node is restored, because on a result of 0 it marks the corner. */
        double t = bs->node ? *bs->node->t : 0.0;
        bs->node = saved;
        if (r < 0)
            return NULL;
        if (r == 0) {
            AG_SPLINE* after = ag_bs_copy(bs, NULL, NULL);
            if (!after)
                return NULL;
            after->form = 0;
            /* The part before t is returned and after keeps the rest. As t is the first failing
               knot, only the rest can contain further corners. */
            AG_SPLINE* before = ag_bs_split(after, t);
            AG_SPLINE* d0 = before ? ag_bs_derivative(before) : NULL;
            AG_SPLINE* d1 = d0 ? ag_bs_derivative(after) : NULL;
            ag_bs_release(&before);
            ag_bs_release(&after);
            if (!d1) {
                ag_bs_release(&d0);
                return NULL;
            }
            /* d1 may already head a chain of its own, which stays linked behind it. */
            d0->next = d1;
            d1->prev = d0;
            return d0;
        }
    }
    AG_SPLINE* h = ag_bs_copy(bs, NULL, NULL);
    if (!h)
        return NULL;
    h->next = h->prev = NULL;
    int dim = bs->dim, rational = bs->rat != 0;
    if (rational) {
        (void)ag_bs_to_homogeneous(h); /* cannot fail on a spline */
        h->rat = 0;
        h->dim = dim + 1;
    }
    AG_SPLINE* D = poly_derivative(h);
    AG_SPLINE* out = D;
    if (rational) {
        out = D ? quotient_rule(h, D, dim) : NULL;
        ag_bs_release(&D);
        /* Gives h back the dimension and form its storage was made with before it is released. */
        h->dim = dim;
        h->rat = -1;
    }
    ag_bs_release(&h);
    if (out)
        out->next = out->prev = NULL;
    return out;
}
