/* Conversions between the ways a spline's control data is stored: (x, w)
 * and homogeneous (w·x, w), one span as a Bezier segment, and a Bezier
 * segment as monomial coefficients. */
#include "geometry/curves/ag_spline_internal.h"

/* Mode 1 multiplies the dim coordinates by the weight stored after them, any other mode divides;
   the weight itself stays, so (2, 3) with weight 2 becomes (4, 6) with weight 2. */
void ag_cnode_list_rat_convert(int mode, AG_CNODE* list, int count, int dim)
{
    for (int i = 0; list && i < count; ++i, list = list->next) {
        double w = list->Pw[dim];
        /* A zero weight cannot be divided by, so such a point keeps its coordinates in both
           directions. */
        if (w == 0.0 || w == 1.0)
            continue;
        ag_v_scale(mode == 1 ? w : 1.0 / w, list->Pw, list->Pw, dim);
    }
}

AG_SPLINE* ag_bs_to_homogeneous(AG_SPLINE* bs)
{
    if (!bs)
        return NULL;
    /* rat tells the storage: 0 has no weights, 1 holds (x, w), -1 holds (w·x, w). Testing and
       flipping it makes a second call do nothing instead of applying the weight twice. */
    if (bs->rat == 1) {
        ag_cnode_list_rat_convert(1, bs->node0, bs->spans + bs->degree, bs->dim);
        bs->rat = -1;
    }
    return bs;
}

AG_SPLINE* ag_bs_to_nonhomogeneous(AG_SPLINE* bs)
{
    if (!bs)
        return NULL;
    if (bs->rat == -1) {
        ag_cnode_list_rat_convert(0, bs->node0, bs->spans + bs->degree, bs->dim);
        bs->rat = 1;
    }
    return bs;
}

/* Turns derivatives of order 0 to n into Taylor coefficients, so both arrays need n + 1 entries:
   6, 6, 6, 6 gives 6, 6, 3, 1. src and dst may be the same array. */
void ag_v_div_factorial(const double* src, double* dst, int n)
{
    double f = 1.0;
    for (int k = 0; k <= n; ++k) {
        if (k > 0)
            f *= k;
        dst[k] = src[k] / f;
    }
}

/* Bezier control points of the current span, homogeneous, into rows: point
 * i is the blossom with i arguments at the span end and p - i at its start. */
static int span_bezier_rows(AG_SPLINE* bs, double** out)
{
    AG_CNODE* node = bs->node;
    if (!node || !node->next || bs->spans < 1)
        return 1;
    int p = bs->degree, dim = bs->dim, hd = ag_bs_cv_size(bs);
    double a = ag_knot(node), b = ag_knot(node->next);
    if (a == b)
        return 1;
    double kstore[2 * 64], local[64 * 8];
    double* Kbase = 2 * p <= 128 ? kstore : ag_alloc_dbl(2 * p);
    double* work = (p + 1) * hd <= 64 * 8 ? local : ag_alloc_dbl((p + 1) * hd);
    if (!Kbase || !work)
        return 1;
    /* Shifted so that K[0] and K[1] are the span's ends and the index runs from 1 - p to p. The
       list must therefore reach p - 1 nodes before the current one and p after it. */
    double* K = Kbase + (p - 1);
    AG_CNODE* q = node;
    for (int j = 0; j <= p; ++j, q = q->next)
        K[j] = ag_knot(q);
    q = node->prev;
    for (int i = 1; i < p; ++i, q = q->prev)
        K[-i] = ag_knot(q);
    for (int i = 0; i <= p; ++i) {
        q = node;
        for (int j = 0; j <= p; ++j, q = q->next) {
            double* row = work + (size_t)j * hd;
            /* The weights are applied to the work copy, so bs keeps its own form. The points are
               reloaded for each i because the passes below overwrite them. */
            if (bs->rat == 1) {
                ag_v_scale(q->Pw[dim], q->Pw, row, dim);
                row[dim] = q->Pw[dim];
            } else {
                ag_v_copy(q->Pw, row, hd);
            }
        }
        for (int j = 0; j < p; ++j) {
            /* Pass j consumes one blossom argument: for p = 2 and i = 1 the first pass uses b and
               the second a. */
            double x = j < i ? b : a;
            for (int k = 0; k < p - j; ++k) {
                double left = K[1 - p + j + k], right = K[1 + k], d = right - left;
                /* Where the two knots coincide the right-hand point is taken whole, which avoids
                   dividing by zero. */
                double al = fabs(d) > ag_tol.eps ? (x - left) / d : 1.0;
                double* rk = work + (size_t)k * hd;
                /* Row k is overwritten from rows k and k + 1, so k must rise: row k + 1 still
                   holds the previous pass. After p passes the result is in row 0. */
                ag_v_lin_comb(1.0 - al, rk, al, rk + hd, rk, hd);
            }
        }
        ag_v_copy(work, out[i], hd);
    }
    if (Kbase != kstore)
        ag_free_dbl(&Kbase, 2 * p);
    if (work != local)
        ag_free_dbl(&work, (p + 1) * hd);
    return 0;
}

AG_SPLINE* ag_bs_span_bezier(AG_SPLINE* bs, AG_SPLINE* target)
{
    if (!bs || !bs->node || !bs->node->next || bs->spans < 1)
        return NULL;
    if (ag_knot(bs->node) == ag_knot(bs->node->next))
        return NULL;
    int made = !target;
    if (made)
        target = ag_bs_new(bs->degree, bs->rat, bs->ctype, bs->dim);
    if (!target)
        return NULL;
    /* The rows come out homogeneous whichever rational form bs has, so target is marked that way
       first and converted back below only if bs stores (x, w). */
    target->rat = bs->rat ? -1 : 0;
    *target->node0->t = ag_knot(bs->node);
    *target->noden->t = ag_knot(bs->node->next);
    double* rows[64];
    double** out = bs->degree < 64 ? rows : ag_alloc(sizeof(double*) * (bs->degree + 1));
    AG_CNODE* q = target->node0;
    for (int i = 0; i <= bs->degree; ++i, q = q->next)
        out[i] = q->Pw;
    int r = span_bezier_rows(bs, out);
    if (out != rows)
        ag_dealloc((void**)&out, sizeof(double*) * (bs->degree + 1));
    if (r != 0) {
        /* Only a target made here is released; one passed in stays with the caller. */
        if (made)
            ag_bs_release(&target);
        return NULL;
    }
    if (bs->rat == 1)
        (void)ag_bs_to_nonhomogeneous(target); /* answers target itself */
    if (target->box)
        ag_bs_box_invalidate(target);
    target->node = target->node0;
    return target;
}

/* With rows set, array is a table of row pointers; otherwise it is one block with the points
   packed hd doubles apart. Answers 0 on success and 1 on failure. */
int ag_bs_span_bezier_cvs(AG_SPLINE* bs, void* array, int rows)
{
    if (!bs || !array)
        return 1;
    int p = bs->degree, hd = ag_bs_cv_size(bs);
    if (!rows && p > 50)
        return 1;
    double* ptrs[51];
    double** out = rows ? (double**)array : ptrs;
    if (!rows)
        for (int i = 0; i <= p; ++i)
            ptrs[i] = (double*)array + (size_t)i * hd;
    if (span_bezier_rows(bs, out) != 0)
        return 1;
    /* Points go out in the form bs uses; one with zero weight keeps its homogeneous coordinates. */
    if (bs->rat == 1)
        for (int i = 0; i <= p; ++i)
            if (out[i][bs->dim] != 0.0)
                ag_v_scale(1.0 / out[i][bs->dim], out[i], out[i], bs->dim);
    return 0;
}

AG_SPLINE* ag_bs_bezier_to_power(AG_SPLINE* bs)
{
    if (!bs || !bs->node0)
        return NULL;
    (void)ag_bs_to_homogeneous(bs); /* answers bs itself */
    int p = bs->degree, hd = ag_bs_cv_size(bs);
    double* b[64];
    if (p >= 64)
        return NULL;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i <= p; ++i, q = q->next)
        b[i] = q->Pw;
    /* Forward differences in place; k runs downwards so that b[k - 1] is still the previous order.
       Points 0, 1, 4 become 0, 1, 2, and the binomial factors below make them 0, 2, 2, that is 2u
       + 2u². */
    for (int i = 1; i <= p; ++i)
        for (int k = p; k >= i; --k)
            ag_v_sub(b[k], b[k - 1], b[k], hd);
    for (int i = 1; i < p; ++i)
        ag_v_scale(ag_binom(p, i), b[i], b[i], hd);
    bs->ctype = bs->ctype == AG_BEZIER01 ? AG_POWER01 : AG_POWER;
    return bs;
}

AG_SPLINE* ag_bs_power_to_bezier(AG_SPLINE* bs)
{
    if (!bs || !bs->node0)
        return NULL;
    int p = bs->degree, hd = ag_bs_cv_size(bs);
    double* a[64];
    if (p >= 64)
        return NULL;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i <= p; ++i, q = q->next)
        a[i] = q->Pw;
    bs->ctype = bs->ctype == AG_POWER01 ? AG_BEZIER01 : AG_BEZIER;
    /* Point i needs the coefficients up to i, so working from p down leaves the lower ones unread
       by none and unchanged until used. With p = 2, 0, 2, 2 gives 2 + 2 = 4, then 2 / 2 = 1, then
       0. */
    for (int i = p; i >= 0; --i) {
        ag_v_scale(1.0 / ag_binom(p, i), a[i], a[i], hd);
        for (int j = 0; j < i; ++j)
            ag_v_inc_scaled(ag_binom(i, j) / ag_binom(p, j), a[j], a[i], hd);
    }
    (void)ag_bs_to_nonhomogeneous(bs); /* answers bs itself */
    bs->form = -2;
    (void)ag_bs_classify_type(bs); /* answers the type it set */
    return bs;
}

/* Swaps between powers of u = (t - t0) / (t1 - t0) and powers of t by substituting beta·x + gamma
   for the variable. Other types and splines of several spans come back unchanged. */
AG_SPLINE* ag_bs_power_std_convert(AG_SPLINE* bs)
{
    if (!bs || bs->spans != 1 || (bs->ctype != AG_POWER && bs->ctype != AG_POWER_STD))
        return bs;
    double t0 = ag_knot(bs->node0), t1 = ag_knot(bs->noden);
    double beta, gamma;
    if (bs->ctype == AG_POWER) {
        beta = 1.0 / (t1 - t0);
        gamma = -beta * t0;
    } else {
        beta = t1 - t0;
        gamma = t0;
    }
    int p = bs->degree, hd = ag_bs_cv_size(bs);
    double* a[64];
    if (p >= 64)
        return bs;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i <= p; ++i, q = q->next)
        a[i] = q->Pw;
    double bi = 1.0;
    /* Coefficient i gathers the higher ones, which are still unconverted because i rises. On the
       span 2 to 4, 2u + 2u² has beta 0.5 and gamma -1 and becomes -t + 0.5t², still 4 at t = 4. */
    for (int i = 0; i <= p; ++i, bi *= beta) {
        double gj = gamma;
        for (int j = i + 1; j <= p; ++j, gj *= gamma)
            ag_v_inc_scaled(ag_binom(j, i) * gj, a[j], a[i], hd);
        ag_v_scale(bi, a[i], a[i], hd);
    }
    bs->ctype = bs->ctype == AG_POWER ? AG_POWER_STD : AG_POWER;
    return bs;
}
