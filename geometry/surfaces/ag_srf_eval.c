/* Evaluation of a surface's point and partial derivatives on one span:
 * B-spline basis derivatives in each direction, their tensor product over
 * the homogeneous control points, and the quotient rule for rational
 * surfaces. Work arrays live on the stack for the sizes in common use. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

enum {
    MAX_DEGREE = 64,     /* the basis routine's limit */
    MAX_ORDER = 32,      /* highest derivative order asked for */
    LOCAL_DOUBLES = 4096 /* work doubles kept on the stack */
};

/* 2p knots around the span at N: from p - 1 steps before it to p after. */
static void gather_knots(AG_SNODE* N, int p, int along_u, double* out)
{
    AG_SNODE* nd = N;
    for (int i = 0; i < p - 1; ++i)
        nd = along_u ? nd->uprev : nd->vprev;
    for (int i = 0; i < 2 * p; ++i, nd = along_u ? nd->unext : nd->vnext)
        out[i] = *(along_u ? nd->u : nd->v);
}

#if defined(__GNUC__)
#define AG_SRF_INLINE static inline __attribute__((always_inline))
#else
#define AG_SRF_INLINE static inline
#endif

/* The two tensor-product passes over the span's (mu + 1)(mv + 1) control
 * points. Inlined with c and dim constants for the usual point sizes, so that the
 * innermost loops unroll. */
AG_SRF_INLINE void combine(const AG_SURFACE* srf, double* const* Nu, double* const* Nv, int ru, int rv, int du, int dv,
                           double* T, double* table, int c, int dim)
{
    int mu = srf->mu, mv = srf->mv;
    int M = du > dv ? du : dv;
    int rational = c > dim;
    int homogeneous = srf->ratu == -1 || srf->ratv == -1;
    /* Rows of the patch combined in u first: T[k][j] = sum_i Nu[k][i] H(i, j). */
    AG_SNODE* row = srf->node;
    for (int j = 0; j <= mv; ++j, row = row->vnext) {
        double* tj = T + (size_t)j * c;
        for (int k = 0; k <= ru; ++k)
            for (int x = 0; x < c; ++x)
                tj[(size_t)k * (mv + 1) * c + x] = 0.0;
        AG_SNODE* nd = row;
        for (int i = 0; i <= mu; ++i, nd = nd->unext) {
            const double* P = nd->Pw;
            double scale = rational && !homogeneous ? P[dim] : 1.0;
            for (int k = 0; k <= ru; ++k) {
                double b = Nu[k][i], bs = b * scale;
                double* t = tj + (size_t)k * (mv + 1) * c;
                for (int x = 0; x < dim; ++x)
                    t[x] += bs * P[x];
                if (rational)
                    t[dim] += b * P[dim];
            }
        }
    }
    for (int l = 0; l <= dv; ++l)
        for (int k = 0; k <= du && k + l <= M; ++k) {
            double* out = table + (size_t)ag_srf_table_index(k, l) * c;
            for (int x = 0; x < c; ++x)
                out[x] = 0.0;
            if (k > ru || l > rv)
                continue; /* beyond the degree the homogeneous partials vanish */
            for (int j = 0; j <= mv; ++j) {
                double b = Nv[l][j];
                const double* t = T + ((size_t)k * (mv + 1) + j) * c;
                for (int x = 0; x < c; ++x)
                    out[x] += b * t[x];
            }
        }
}

/* Derivatives of the homogeneous coordinates H(k, l), k <= du, l <= dv,
 * k + l <= M, into table[ag_srf_table_index(k, l)] (c doubles each). */
static int homogeneous_table(double u, double v, int du, int dv, AG_SURFACE* srf, double* table, int c)
{
    int mu = srf->mu, mv = srf->mv;
    int ru = du < mu ? du : mu, rv = dv < mv ? dv : mv; /* orders with non-zero basis */
    double ku[2 * MAX_DEGREE], kv[2 * MAX_DEGREE];
    gather_knots(srf->node, mu, 1, ku);
    gather_knots(srf->node, mv, 0, kv);
    double bu[(MAX_ORDER + 1) * (MAX_DEGREE + 1)], bv[(MAX_ORDER + 1) * (MAX_DEGREE + 1)];
    double* Nu[MAX_ORDER + 1];
    double* Nv[MAX_ORDER + 1];
    for (int k = 0; k <= ru; ++k)
        Nu[k] = bu + k * (mu + 1);
    for (int l = 0; l <= rv; ++l)
        Nv[l] = bv + l * (mv + 1);
    ag_basis_derivs(ku + mu - 1, mu, u, Nu, ru);
    ag_basis_derivs(kv + mv - 1, mv, v, Nv, rv);

    size_t need = (size_t)(ru + 1) * (mv + 1) * c;
    double local[LOCAL_DOUBLES];
    double* T = need <= LOCAL_DOUBLES ? local : ag_alloc_dbl((int)need);
    if (!T)
        return -1;
    if (c == 3 && srf->dim == 3)
        combine(srf, Nu, Nv, ru, rv, du, dv, T, table, 3, 3);
    else if (c == 4 && srf->dim == 3)
        combine(srf, Nu, Nv, ru, rv, du, dv, T, table, 4, 3);
    else
        combine(srf, Nu, Nv, ru, rv, du, dv, T, table, c, srf->dim);
    if (T != local)
        ag_free_dbl(&T, (int)need);
    return 0;
}

/* Quotient rule, each entry after those it depends on:
 * S(k,l) = (A(k,l) - sum C(k,i) C(l,j) w(i,j) S(k-i,l-j)) / w(0,0). A weight
 * too small to divide by fails instead of giving infinities. */
int ag_srf_rat_partials(double* table, int du, int dv, int dim, int c)
{
    int M = du > dv ? du : dv;
    double w0 = table[dim];
    if (!(fabs(w0) > ag_tol.eps))
        return -1;
    for (int n = 0; n <= M; ++n)
        for (int l = 0; l <= n && l <= dv; ++l) {
            int k = n - l;
            if (k > du)
                continue;
            double* S = table + (size_t)ag_srf_table_index(k, l) * c;
            for (int i = 0; i <= k; ++i)
                for (int j = 0; j <= l; ++j) {
                    if (i == 0 && j == 0)
                        continue;
                    double f = ag_binom(k, i) * ag_binom(l, j) * table[(size_t)ag_srf_table_index(i, j) * c + dim];
                    if (f != 0.0)
                        ag_v_dec_scaled(f, table + (size_t)ag_srf_table_index(k - i, l - j) * c, S, dim);
                }
            ag_v_scale(1.0 / w0, S, S, dim);
        }
    return 0;
}

int ag_srf_eval_table(double u, double v, int du, int dv, AG_SURFACE* srf, double* table)
{
    if (du < 0 || dv < 0 || du > MAX_ORDER || dv > MAX_ORDER || srf->mu > MAX_DEGREE || srf->mv > MAX_DEGREE)
        return -1;
    int c = ag_srf_cv_size(srf);
    if (homogeneous_table(u, v, du, dv, srf, table, c) < 0)
        return -1;
    if (c > srf->dim && ag_srf_rat_partials(table, du, dv, srf->dim, c) < 0)
        return -1;
    return 0;
}

/* Runs the table evaluation with its storage on the stack when it fits and
 * copies the entries out through `put`. */
static int eval_into(double u, double v, int du, int dv, AG_SURFACE* srf, double** list, int total_order)
{
    int M = du > dv ? du : dv;
    int entries = (M + 1) * (M + 2) / 2;
    int c = ag_srf_cv_size(srf);
    double local[LOCAL_DOUBLES];
    int need = entries * c;
    double* table = need <= LOCAL_DOUBLES ? local : ag_alloc_dbl(need);
    if (!table)
        return -1;
    ag_srf_evaluator_fn exact = srf->attr ? ag_srf_evaluator_entry(srf) : NULL;
    int r;
    if (exact) {
        /* The attached evaluator answers in list order, straight into the
         * table's entries. */
        double* slots[(MAX_ORDER + 1) * (MAX_ORDER + 2) / 2];
        int n = 0;
        for (int l = 0; l <= dv; ++l)
            for (int k = 0; k <= du && k + l <= M; ++k)
                slots[n++] = table + (size_t)ag_srf_table_index(k, l) * c;
        r = exact(u, v, du, dv, srf, slots) == 0 ? 0 : -1;
    } else {
        r = srf->stype == AG_POWER || srf->stype == AG_POWER01 ? ag_srf_eval_power(u, v, du, dv, srf, table)
                                                               : ag_srf_eval_table(u, v, du, dv, srf, table);
    }
    if (r == 0) {
        int n = 0;
        if (total_order) {
            for (int s = 0; s <= M; ++s)
                for (int l = 0; l <= s; ++l, ++n)
                    if (list[n] && s - l <= du && l <= dv)
                        memcpy(list[n], table + (size_t)ag_srf_table_index(s - l, l) * c,
                               (size_t)srf->dim * sizeof(double));
        } else {
            for (int l = 0; l <= dv; ++l)
                for (int k = 0; k <= du && k + l <= M; ++k, ++n)
                    if (list[n])
                        memcpy(list[n], table + (size_t)ag_srf_table_index(k, l) * c,
                               (size_t)srf->dim * sizeof(double));
        }
    }
    if (table != local)
        ag_free_dbl(&table, need);
    return r;
}

int ag_srf_eval_list(double u, double v, int du, int dv, AG_SURFACE* srf, double** list)
{
    return eval_into(u, v, du, dv, srf, list, 0);
}

int ag_srf_eval_prepare(AG_SURFACE* srf, double* u, double* v)
{
    if (!srf || !srf->node0)
        return 0;
    if (srf->formu > 0)
        ag_param_wrap(*srf->node0->u, *srf->noden->u, u);
    if (srf->formv > 0)
        ag_param_wrap(*srf->node0->v, *srf->noden->v, v);
    return ag_srf_find_span(*u, *v, srf);
}

int ag_srf_eval_pt(double u, double v, AG_SURFACE* srf, double* S)
{
    if (!srf)
        return 0;
    if (ag_srf_is_bilinear(srf))
        return ag_srf_eval_bilinear(u, v, srf, S);
    int r = ag_srf_eval_prepare(srf, &u, &v);
    double* list[1] = {S};
    return ag_srf_eval_list(u, v, 0, 0, srf, list) < 0 ? -1 : r;
}

int ag_srf_eval_d1(double u, double v, AG_SURFACE* srf, double* S, double* Su, double* Sv)
{
    if (!srf)
        return 0;
    int r = ag_srf_eval_prepare(srf, &u, &v);
    double* list[3] = {S, Su, Sv};
    return ag_srf_eval_list(u, v, 1, 1, srf, list) < 0 ? -1 : r;
}

int ag_srf_eval_d2(double u, double v, AG_SURFACE* srf, double* S, double* Su, double* Sv, double* Suu, double* Suv,
                   double* Svv)
{
    if (!srf)
        return 0;
    int r = ag_srf_eval_prepare(srf, &u, &v);
    double* list[6] = {S, Su, Suu, Sv, Suv, Svv};
    return ag_srf_eval_list(u, v, 2, 2, srf, list) < 0 ? -1 : r;
}

int ag_srf_eval_d1_at_node(double u, double v, AG_SURFACE* srf, double* S, double* Su, double* Sv)
{
    double* list[3] = {S, Su, Sv};
    return ag_srf_eval_list(u, v, 1, 1, srf, list);
}

/* Side of each direction for a quadrant: 1 from above, -1 from below. */
static void quadrant_sides(int quadrant, double* su, double* sv)
{
    *su = quadrant == 2 || quadrant == 3 ? -1.0 : quadrant == 1 || quadrant == 4 ? 1.0 : 0.0;
    *sv = quadrant == 3 || quadrant == 4 ? -1.0 : quadrant == 1 || quadrant == 2 ? 1.0 : 0.0;
}

int ag_srf_eval_quadrant(double u, double v, AG_SURFACE* srf, int quadrant, int n, double** out)
{
    return ag_srf_eval_m(u, v, srf, quadrant, n, n, out);
}

int ag_srf_eval_m(double u, double v, void* ob, int quadrant, int nu, int nv, double** out)
{
    AG_SURFACE* srf = ob;
    if (!srf || !srf->node0 || nu < 0 || nv < 0 || !out)
        return -1;
    if (srf->formu > 0)
        ag_param_wrap(*srf->node0->u, *srf->noden->u, &u);
    if (srf->formv > 0)
        ag_param_wrap(*srf->node0->v, *srf->noden->v, &v);
    double su, sv;
    quadrant_sides(quadrant, &su, &sv);
    /* Off the domain the edge span is the one evaluated, as in every
     * evaluation; only the node matters here. */
    (void)ag_srf_find_span_side(u, v, su, sv, srf);
    return eval_into(u, v, nu, nv, srf, out, 1) < 0 ? -1 : 0;
}

int ag_eval_srf(double u, double v, void* ob, int quadrant, int n, double** out)
{
    if (n < 0 || !out || !ob || !ag_isa(ag_type(ob), AG_POB2_ID))
        return -1;
    int result;
    if (ag_state.srf_subst_eval && ag_state.srf_subst_eval(u, v, ob, quadrant, n, out, &result))
        return result;
    AG_CLASS* cls = ag_class_of(ag_type(ob));
    if (!cls || !cls->methods.eval.s)
        return -1;
    return cls->methods.eval.s(u, v, ob, quadrant, n, n, out);
}

/* The Pw arrays of a derivative node grid in the output list's order:
 * row l along vnext, column k along unext; entries the grid lacks are
 * skipped. */
static void grid_list(AG_SNODE* grid, int du, int dv, double** list)
{
    int M = du > dv ? du : dv, n = 0;
    AG_SNODE* row = grid;
    for (int l = 0; l <= dv; ++l, row = row ? row->vnext : NULL) {
        AG_SNODE* nd = row;
        for (int k = 0; k <= du && k + l <= M; ++k, nd = nd ? nd->unext : NULL)
            list[n++] = nd ? nd->Pw : NULL;
    }
}

int ag_srf_eval_part(double u, double v, int du, int dv, AG_SURFACE* srf, AG_SNODE* grid)
{
    if (!srf)
        return 0;
    if (du < 0 || dv < 0 || du > MAX_ORDER || dv > MAX_ORDER)
        return -1;
    double* list[(MAX_ORDER + 1) * (MAX_ORDER + 2) / 2];
    grid_list(grid, du, dv, list);
    return ag_srf_eval_list(u, v, du, dv, srf, list);
}

int ag_srf_eval_derivs(double u, double v, int du, int dv, AG_SURFACE* srf, AG_SNODE* grid)
{
    if (!srf)
        return 0;
    int r = ag_srf_eval_prepare(srf, &u, &v);
    return ag_srf_eval_part(u, v, du, dv, srf, grid) < 0 ? -1 : r;
}

int ag_srf_eval_pts(AG_SURFACE* srf, AG_CP_LIST* list)
{
    if (!srf || !list || list->n <= 0)
        return 0;
    AG_CPOINT* cp = list->cp1;
    for (int i = 0; i < list->n && cp; ++i, cp = cp->next)
        if (cp->P && ag_srf_eval_pt(cp->P[0], cp->P[1], srf, cp->P) < 0)
            return -1;
    return 0;
}
