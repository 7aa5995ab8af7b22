/* Derivatives of the rational tensor-product basis of one surface span, for
 * fitting code that needs the basis functions themselves rather than a
 * point. The work tables live in the caller's work record and grow to the
 * largest request, so repeated calls allocate nothing. */
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

AG_BASIS_TABLE* ag_basis_table_new(void)
{
    AG_BASIS_TABLE* t = ag_alloc(sizeof *t);
    if (t) {
        /* A degree and order of -1 mark a table that holds no storage: a valid request then fails
           the capacity test in ag_basis_table_fit, and the sizes worked out from them come to 0. */
        t->degree = t->order = -1;
        t->values = NULL;
        t->rows = NULL;
    }
    return t;
}

AG_PROD_TABLE* ag_prod_table_new(void)
{
    AG_PROD_TABLE* t = ag_alloc(sizeof *t);
    if (t) {
        t->p = t->q = t->du = t->dv = -1;
        t->blocks = t->sums = NULL;
    }
    return t;
}

/* The free calls need the allocated sizes, which are worked out from degree and order, so both
   must still describe the storage here and are reset last. */
static void empty_basis_table(AG_BASIS_TABLE* t)
{
    if (t->values)
        ag_free_dbl(&t->values, (t->order + 1) * (t->degree + 1));
    if (t->rows) {
        void* rows = t->rows;
        ag_dealloc(&rows, (size_t)(t->order + 1) * sizeof(double*));
        t->rows = NULL;
    }
    t->degree = t->order = -1;
}

/* Counts one block per pair of derivative orders: du = 2 and dv = 1 give 3 * 2 = 6 blocks. */
static int prod_block_count(const AG_PROD_TABLE* t) { return (t->du + 1) * (t->dv + 1); }
static int prod_block_size(const AG_PROD_TABLE* t) { return (t->p + 1) * (t->q + 1); }

static void empty_prod_table(AG_PROD_TABLE* t)
{
    if (t->blocks)
        ag_free_dbl(&t->blocks, prod_block_count(t) * prod_block_size(t));
    if (t->sums)
        ag_free_dbl(&t->sums, prod_block_count(t));
    t->p = t->q = t->du = t->dv = -1;
}

/* Frees the storage before the record, since the record holds the sizes, and clears the caller's
   pointer so that a second release does nothing. */
void ag_basis_table_release(AG_BASIS_TABLE** pt)
{
    if (!pt || !*pt)
        return;
    empty_basis_table(*pt);
    void* t = *pt;
    ag_dealloc(&t, sizeof **pt);
    *pt = NULL;
}

void ag_prod_table_release(AG_PROD_TABLE** pt)
{
    if (!pt || !*pt)
        return;
    empty_prod_table(*pt);
    void* t = *pt;
    ag_dealloc(&t, sizeof **pt);
    *pt = NULL;
}

/* Answers 0 when the table can hold the request, -1 for a bad argument or refused memory, and -2
   when degree 0 has emptied it. Old values are not carried over when the storage is replaced. */
int ag_basis_table_fit(AG_BASIS_TABLE* t, int degree, int order)
{
    if (!t)
        return -1;
    if (degree == 0) {
        empty_basis_table(t);
        return -2;
    }
    if (degree < 1 || order < 0)
        return -1;
    /* Both capacities must suffice. A replacement takes the requested sizes, not the larger of old
       and new: a table of degree 3 and order 1 asked for degree 2 and order 2 ends up at 2 and 2. */
    if (t->degree >= degree && t->order >= order)
        return 0;
    empty_basis_table(t);
    t->values = ag_alloc_dbl((order + 1) * (degree + 1));
    t->rows = ag_alloc((size_t)(order + 1) * sizeof(double*));
    /* Either allocation may have succeeded alone. empty_basis_table cannot clean up here, because
       degree and order are still -1 and would give it wrong sizes. */
    if (!t->values || !t->rows) {
        if (t->values)
            ag_free_dbl(&t->values, (order + 1) * (degree + 1));
        if (t->rows) {
            void* rows = t->rows;
            ag_dealloc(&rows, (size_t)(order + 1) * sizeof(double*));
            t->rows = NULL;
        }
        return -1;
    }
    t->degree = degree;
    t->order = order;
    /* Rows are spaced by the table's own degree: with degree 3, row 2 starts at values[8]. */
    for (int k = 0; k <= order; ++k)
        t->rows[k] = t->values + k * (degree + 1);
    return 0;
}

int ag_prod_table_fit(AG_PROD_TABLE* t, int p, int du, int q, int dv)
{
    if (!t)
        return -1;
    if (p == 0 || q == 0) {
        empty_prod_table(t);
        return -2;
    }
    if (p < 1 || q < 1 || du < 0 || dv < 0)
        return -1;
    if (t->p >= p && t->q >= q && t->du >= du && t->dv >= dv)
        return 0;
    empty_prod_table(t);
    int blocks = (du + 1) * (dv + 1);
    t->blocks = ag_alloc_dbl(blocks * (p + 1) * (q + 1));
    t->sums = ag_alloc_dbl(blocks);
    if (!t->blocks || !t->sums) {
        if (t->blocks)
            ag_free_dbl(&t->blocks, blocks * (p + 1) * (q + 1));
        if (t->sums)
            ag_free_dbl(&t->sums, blocks);
        return -1;
    }
    t->p = p;
    t->q = q;
    t->du = du;
    t->dv = dv;
    return 0;
}

void ag_basis_work_release(AG_BASIS_WORK* work)
{
    if (!work)
        return;
    ag_basis_table_release(&work->basis_u);
    ag_basis_table_release(&work->basis_v);
    ag_prod_table_release(&work->products);
}

/* The work record's basis tables, made on first use; -1 when memory runs
 * out. */
static int ready_basis_tables(AG_BASIS_WORK* work)
{
    /* If just one of the two can be made it stays in the record, and a later call makes the other. */
    if (!work->basis_u)
        work->basis_u = ag_basis_table_new();
    if (!work->basis_v)
        work->basis_v = ag_basis_table_new();
    return work->basis_u && work->basis_v ? 0 : -1;
}

static int ready_prod_table(AG_BASIS_WORK* work)
{
    if (work->products)
        return 0;
    return (work->products = ag_prod_table_new()) ? 0 : -1;
}

/* The product table must already be large enough, as it is checked here but not grown; the two
   basis tables are fitted on the way. */
static int fill_products(AG_BASIS_WORK* work, const double* uk, const double* vk, int p, int q, double u, double v,
                         AG_PROD_TABLE* t, int du, int dv)
{
    if (!t || p < 1 || q < 1 || du < 0 || dv < 0 || t->p < p || t->q < q || t->du < du || t->dv < dv)
        return -1;
    if (ready_basis_tables(work) < 0)
        return -1;
    AG_BASIS_TABLE *bu = work->basis_u, *bv = work->basis_v;
    if (ag_basis_table_fit(bu, p, du) < 0 || ag_basis_table_fit(bv, q, dv) < 0)
        return -1;
    ag_basis_derivs(uk, p, u, bu->rows, du);
    ag_basis_derivs(vk, q, v, bv->rows, dv);
    /* The row stride follows the table's capacity, not the request. A table fitted for q = 3 and
       filled with q = 2 has stride 4, so entry (1, 0) is at index 4 and index 3 is left untouched. */
    int stride = t->q + 1;
    for (int k = 0; k <= du; ++k)
        for (int l = 0; l <= dv; ++l) {
            double* block = ag_prod_block(t, k, l);
            for (int i = 0; i <= p; ++i)
                for (int j = 0; j <= q; ++j)
                    block[i * stride + j] = bu->rows[k][i] * bv->rows[l][j];
        }
    return 0;
}

int ag_srf_basis_products(AG_BASIS_WORK* work, const double* uk, const double* vk, int p, int q, double u, double v,
                          AG_PROD_TABLE* t, int du, int dv)
{
    if (!work || work->products_busy)
        return -1;
    if (p == 0) {
        /* Storage only: the records stay. */
        /* Emptying a table asks for no memory and always succeeds. */
        if (work->basis_u)
            (void)ag_basis_table_fit(work->basis_u, 0, 0);
        if (work->basis_v)
            (void)ag_basis_table_fit(work->basis_v, 0, 0);
        return -2;
    }
    /* fill_products has several exits, so the flag is set and cleared around the call to keep a
       failure from leaving the record busy. */
    work->products_busy = 1;
    int r = fill_products(work, uk, vk, p, q, u, v, t, du, dv);
    work->products_busy = 0;
    return r;
}

/* Works in place: t comes in with the plain products up to (du, dv) and leaves with the
   derivatives of the rational basis. After a return of 1, block (0, 0) is already multiplied by
   the weights, so t must be refilled before another try. */
int ag_rat_basis_quotient(AG_PROD_TABLE* t, const double* const* w, int p, int q, int du, int dv)
{
    int stride = t->q + 1;
    double* T00 = ag_prod_block(t, 0, 0);
    double W = 0.0;
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j)
            W += T00[i * stride + j] *= w[i][j];
    if (W == 0.0)
        return 1;
    /* Weighted products over W; their sums are the weight function's
     * derivatives over W. */
    for (int k = 0; k <= du; ++k)
        for (int l = 0; l <= dv; ++l) {
            double* T = ag_prod_block(t, k, l);
            double sum = 0.0;
            for (int i = 0; i <= p; ++i)
                for (int j = 0; j <= q; ++j) {
                    /* Block (0, 0) got its weights while W was summed, so here it is only divided;
                       weighting it again would square them. */
                    double* x = &T[i * stride + j];
                    *x = (k || l) ? *x * w[i][j] / W : *x / W;
                    sum += *x;
                }
            /* Packed by the requested dv, not the table's, so the read below must use the same dv
               + 1. */
            t->sums[k * (dv + 1) + l] = sum;
        }
    /* The quotient rule for R = wNM / W: every lower block is final by the
     * time a block needs it, in this order. */
    for (int k = 0; k <= du; ++k)
        for (int l = 0; l <= dv; ++l) {
            if (!k && !l)
                continue;
            double* T = ag_prod_block(t, k, l);
            for (int a = 0; a <= k; ++a)
                for (int b = 0; b <= l; ++b) {
                    /* This term is the block being solved for, with factor W / W = 1. */
                    if (a == k && b == l)
                        continue;
                    /* In one direction alone, take N = (0.5, 0.5), N' = (-1, 1) and weights (1,
                       3). W is 2, R is (0.25, 0.75), the weighted derivatives over W are (-0.5,
                       1.5) and their sum is 1. Subtracting 1 * R leaves (-0.75, 0.75), which adds
                       up to 0 as the derivatives of a basis summing to 1 must. */
                    double c = ag_binom(l, b) * ag_binom(k, a) * t->sums[(k - a) * (dv + 1) + (l - b)];
                    const double* S = ag_prod_block(t, a, b);
                    for (int i = 0; i <= p; ++i)
                        for (int j = 0; j <= q; ++j)
                            T[i * stride + j] -= c * S[i * stride + j];
                }
        }
    return 0;
}

static int rational_derivs(AG_BASIS_WORK* work, const double* uk, const double* vk, const double* const* w, int p,
                           int q, double u, double v, double** out, int du, int dv)
{
    /* A zero q has to stop here: ag_prod_table_fit would answer it with -2, which the test below
       would report as refused memory. */
    if (p < 1 || q < 1 || du < 0 || dv < 0 || !w || !out)
        return -1;
    /* Every table made first: with the request checked, a table that cannot
     * be had is memory refused, told apart from the other failures. */
    if (ready_prod_table(work) < 0 || ag_prod_table_fit(work->products, p, du, q, dv) < 0 ||
        ready_basis_tables(work) < 0 || ag_basis_table_fit(work->basis_u, p, du) < 0 ||
        ag_basis_table_fit(work->basis_v, q, dv) < 0)
        return AG_SRF_RAT_BASIS_REFUSED;
    AG_PROD_TABLE* t = work->products;
    if (ag_srf_basis_products(work, uk, vk, p, q, u, v, t, du, dv) < 0)
        return -1;
    if (ag_rat_basis_quotient(t, w, p, q, du, dv))
        return -1;
    const double* block = ag_prod_block(t, du, dv);
    /* Copied row by row because table rows may be wider than q + 1. out needs p + 1 rows with room
       for q + 1 values, and receives just the (du, dv) block; the lower ones serve the quotient
       rule. */
    for (int i = 0; i <= p; ++i)
        memcpy(out[i], block + i * (t->q + 1), (size_t)(q + 1) * sizeof(double));
    return 0;
}

/* rat_busy is separate from products_busy because this path calls ag_srf_basis_products, which
   would refuse to run if the two shared a flag. */
int ag_srf_rat_basis_derivs(AG_BASIS_WORK* work, const double* uk, const double* vk, const double* const* w, int p,
                            int q, double u, double v, double** out, int du, int dv)
{
    if (!work || work->rat_busy)
        return -1;
    /* Degree 0 gives up the product storage and returns 1 with out unwritten; the basis tables
       keep theirs. */
    if (p == 0) {
        if (work->products)
            (void)ag_prod_table_fit(work->products, 0, 0, 0, 0); /* emptying: cannot fail */
        return 1;
    }
    work->rat_busy = 1;
    int r = rational_derivs(work, uk, vk, w, p, q, u, v, out, du, dv);
    work->rat_busy = 0;
    return r;
}
