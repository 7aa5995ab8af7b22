/* Derivative series by the Leibniz rule, implicit differentiation of
 * quotients, roots and inverses, and Faa di Bruno's formula for
 * compositions, the last summed over the partitions of the order. */
#include "geometry/ag_deriv_series.h"

#include <math.h>

#include "geometry/ag_constants.h"

/* Derivatives are stored unscaled: node k of a list, or element k of a plain array, holds the k-th
   derivative itself with no division by k!. Results go into nodes and arrays the caller supplies,
   and nothing is allocated here. Quotients, roots and implicit equations are solved order by
   order, each order using the ones already found, so the leading divisor must be nonzero. The
   graph routine chains the inverse series into the composition formula, while the surface routines
   read partials from a grid linked by unext and vnext. */
enum { MAX_ORDER = 16 };

/* A list shorter than k yields its last node, not null: three nodes and k = 5 give node 2. Callers
   must therefore supply n + 1 output nodes, or the higher orders overwrite one another in the last
   one. */
AG_CNODE* ag_dser_nth(AG_CNODE* list, int k)
{
    for (; list && k > 0 && list->next; --k)
        list = list->next;
    return list;
}

/* Order 2, for example, is h[0] D2 + 2 h[1] D1 + h[2] D0. */
void ag_dser_scale(const double* h, AG_CNODE* D, int dim, AG_CNODE* out, int n)
{
    /* From the top down, so that out may be D: entry k reads D[0..k]. */
    for (int k = n; k >= 0; --k) {
        double sum[AG_MAX_DIM] = {0};
        for (int i = 0; i <= k; ++i)
            ag_v_inc_scaled(ag_binom(k, i) * h[i], ag_dser_nth(D, k - i)->Pw, sum, dim);
        ag_v_copy(sum, ag_dser_nth(out, k)->Pw, dim);
    }
}

/* Solves N = w · out for the highest term at each order: out2 = (N2 - w[2] out0 - 2 w[1] out1) /
   w[0]. Orders must ascend because entry k needs all lower quotients. Since N is read only at k,
   before that entry is written, out may be N. w[0] must not be zero. */
void ag_dser_quot(AG_CNODE* N, int dim, const double* w, AG_CNODE* out, int n)
{
    for (int k = 0; k <= n; ++k) {
        double sum[AG_MAX_DIM];
        ag_v_copy(ag_dser_nth(N, k)->Pw, sum, dim);
        for (int j = 0; j < k; ++j)
            ag_v_dec_scaled(ag_binom(k, j) * w[k - j], ag_dser_nth(out, j)->Pw, sum, dim);
        ag_v_scale(1.0 / w[0], sum, ag_dser_nth(out, k)->Pw, dim);
    }
}

/* The factor order fixes the sign, so A stays on the left. Unlike the scaling above, this ascends
   and rereads low orders, so out must not share nodes with A or B. */
void ag_dser_cross(AG_CNODE* A, AG_CNODE* B, AG_CNODE* out, int n)
{
    for (int k = 0; k <= n; ++k) {
        double sum[3] = {0, 0, 0}, c[3];
        for (int i = 0; i <= k; ++i) {
            ag_v_cross(ag_dser_nth(A, i)->Pw, ag_dser_nth(B, k - i)->Pw, c);
            ag_v_inc_scaled(ag_binom(k, i), c, sum, 3);
        }
        ag_v_copy(sum, ag_dser_nth(out, k)->Pw, 3);
    }
}

void ag_dser_len2(AG_CNODE* D, int dim, double* out, int n)
{
    /* Terms i and k - i are equal: each pair once, doubled. */
    for (int k = 0; k <= n; ++k) {
        double sum = 0.0;
        for (int i = 0; 2 * i < k; ++i)
            sum += 2.0 * ag_binom(k, i) * ag_v_dot(ag_dser_nth(D, i)->Pw, ag_dser_nth(D, k - i)->Pw, dim);
        /* Only an even order has an unpaired middle term: order 2 is 2 D0·D2 + 2 D1·D1. */
        if (k % 2 == 0) {
            const double* m = ag_dser_nth(D, k / 2)->Pw;
            sum += ag_binom(k, k / 2) * ag_v_dot(m, m, dim);
        }
        out[k] = sum;
    }
}

/* From g · g = f, where order k contains g[k] twice, as 2 g[0] g[k]. With f = {4, 4, 2}, g becomes
   {2, 1, 0}. For n >= 1, f[0] must be positive. f[k] is read before g[k] is written, so g may be
   f. */
void ag_dser_sqrt(const double* f, double* g, int n)
{
    g[0] = sqrt(f[0]);
    for (int k = 1; k <= n; ++k) {
        double sum = f[k];
        for (int j = 1; j < k; ++j)
            sum -= ag_binom(k, j) * g[j] * g[k - j];
        g[k] = sum / (2.0 * g[0]);
    }
}

/* g[1] and up are derivatives of the parameter with respect to f's value; g[0] is merely f[0]
   copied, not a parameter. Needs f[1] nonzero and g separate from f, since later orders reread
   f[1]. With f[1] = 2 and f[2] = 4, g[1] = 0.5 and g[2] = -0.5. Nothing is written above order 4. */
void ag_dser_inverse(const double* f, double* g, int n)
{
    g[0] = f[0];
    if (n >= 1)
        g[1] = 1.0 / f[1];
    if (n >= 2)
        g[2] = -f[2] / (f[1] * f[1] * f[1]);
    if (n >= 3)
        g[3] = -(f[3] * g[1] * g[1] + 3.0 * f[2] * g[2]) * g[1] * g[1];
    if (n >= 4)
        g[4] = -(3.0 * f[2] * g[2] * g[2] + 4.0 * f[2] * g[1] * g[3] + 6.0 * f[3] * g[1] * g[1] * g[2] +
                 g[1] * g[1] * g[1] * g[1] * f[4]) *
               g[1];
}

/* The partitions of what is left of the order into parts k and up: j[k]
 * parts of size k contribute (g[k] / k!)^j[k] / j[k]!, and m parts in all
 * pick f[m]. */
static double faa_term(const double* f, const double* g, const double* fact, int left, int k, int m, double product)
{
    if (left == 0)
        return f[m] * product;
    double sum = 0.0;
    /* When what is left is smaller than the next allowed part, the loop does not run and the
       branch adds 0, which drops incomplete partitions. */
    for (; k <= left; ++k) {
        double piece = g[k] / fact[k], power = 1.0;
        for (int j = 1; j * k <= left; ++j) {
            power *= piece;
            /* The remaining order goes to strictly larger parts. */
            sum += faa_term(f, g, fact, left - j * k, k + 1, m + j, product * power / fact[j]);
        }
    }
    return sum;
}

/* f holds derivatives taken at the inner function's value, so g[0] is never read. For n = 3 the
   partitions 1+1+1, 1+2 and 3 give f[3] g[1]^3 + 3 f[2] g[1] g[2] + f[1] g[3]; the middle 3 is 3!
   / (1! · 2!). */
double ag_faa_di_bruno(const double* f, const double* g, int n)
{
    if (n <= 0)
        return f[0];
    if (n >= MAX_ORDER)
        return 0.0;
    double fact[MAX_ORDER + 1];
    fact[0] = 1.0;
    for (int i = 1; i <= n; ++i)
        fact[i] = fact[i - 1] * i;
    return fact[n] * faa_term(f, g, fact, n, 1, 0, 1.0);
}

/* Treats the curve as a graph, height along s against distance along r from q, and returns the
   height's derivatives by that distance. For (2t, 4t^2) at t = 1 with the coordinate axes, b = {2,
   2, 0} and a = {4, 8, 8}, so out = {4, 4, 2}, matching y = x^2. The tangent must not be
   perpendicular to r when n >= 1. A supplied work array needs room for every order computed, at
   most five values. */
void ag_graph_derivs(AG_CNODE* D, int n, const double* q, const double* r, const double* s, double* out, double* work,
                     int dim)
{
    double a[5], b[5], local[5];
    double* inv = work ? work : local;
    if (n < 0)
        return;
    if (n > 4)
        n = 4;
    for (int k = 0; k <= n; ++k) {
        const double* X = ag_dser_nth(D, k)->Pw;
        /* The origin q is constant, so it enters order 0 only. */
        a[k] = k == 0 ? ag_v_dot_diff(X, q, s, dim) : ag_v_dot(X, s, dim);
        b[k] = k == 0 ? ag_v_dot_diff(X, q, r, dim) : ag_v_dot(X, r, dim);
    }
    ag_dser_inverse(b, inv, n);
    for (int k = 0; k <= n; ++k)
        out[k] = ag_faa_di_bruno(a, inv, k);
}

/* Differentiates (P - Q) · Q' = 0, which ties the two parameters together. Type 1 lets Q's
   parameter drive and R follow P; type 2 lets P's drive and R follow the foot on Q. Order 1
   already reads Q's second derivative, and order 2 its third. */
void ag_foot_derivs(AG_CNODE* P, AG_CNODE* Q, AG_CNODE* R, int n, int dim, int type, int* err)
{
    *err = 0;
    if ((type != 1 && type != 2) || n < 0 || dim < 1 || dim > AG_MAX_DIM)
        return;
    if (n > 2)
        n = 2;
    const double *P0 = ag_dser_nth(P, 0)->Pw, *Q0 = ag_dser_nth(Q, 0)->Pw;
    double B[AG_MAX_DIM];
    ag_v_sub(P0, Q0, B, dim);
    if (type == 1)
        ag_v_copy(P0, R->Pw, dim);
    if (n == 0)
        return;
    const double *P1 = ag_dser_nth(P, 1)->Pw, *Q1 = ag_dser_nth(Q, 1)->Pw, *Q2 = ag_dser_nth(Q, 2)->Pw;
    double PQ = ag_v_dot(P1, Q1, dim), QQ = ag_v_dot(Q1, Q1, dim) - ag_v_dot(B, Q2, dim);
    double den = type == 1 ? PQ : QQ;
    /* Type 1 fails when the tangents are perpendicular, type 2 when P sits at Q's centre of
       curvature, as at the centre of a circle. The test is for exact zero, so a tiny divisor
       passes and gives huge derivatives. */
    if (den == 0.0) {
        *err = 1;
        return;
    }
    /* The first derivative of the other curve's parameter, d, and the
     * moving curve's point derivatives X1, X2. */
    double d = type == 1 ? QQ / PQ : PQ / QQ;
    const double* X1 = type == 1 ? P1 : Q1;
    ag_v_scale(d, X1, ag_dser_nth(R, 1)->Pw, dim);
    if (n == 1)
        return;
    const double *P2 = ag_dser_nth(P, 2)->Pw, *Q3 = ag_dser_nth(Q, 3)->Pw;
    double a[AG_MAX_DIM], b[AG_MAX_DIM], dd;
    if (type == 1) {
        ag_v_lin_diff(d, P1, 1.0, Q1, a, dim);     /* t' P1 - Q1 */
        ag_v_lin_diff(d * d, P2, 1.0, Q2, b, dim); /* t'^2 P2 - Q2 */
        /* The tie differentiated twice and solved for the second parameter derivative; it shares
           its divisor with the first, so no new zero test is needed. */
        dd = -(2.0 * ag_v_dot(a, Q2, dim) + ag_v_dot(B, Q3, dim) + ag_v_dot(b, Q1, dim)) / den;
    } else {
        ag_v_lin_diff(1.0, P2, d * d, Q2, b, dim); /* P2 - s'^2 Q2 */
        ag_v_lin_diff(1.0, P1, d, Q1, a, dim);     /* P1 - s' Q1 */
        dd = (ag_v_dot(b, Q1, dim) + d * (2.0 * ag_v_dot(a, Q2, dim) + d * ag_v_dot(B, Q3, dim))) / den;
    }
    const double* X2 = type == 1 ? P2 : Q2;
    ag_v_lin_comb(d * d, X2, dd, X1, ag_dser_nth(R, 2)->Pw, dim);
}

/* The (i, j) partial of a derivative grid, or null where it has none. */
static const double* partial(AG_SNODE* grid, int i, int j)
{
    for (; grid && i > 0; --i)
        grid = grid->unext;
    for (; grid && j > 0; --j)
        grid = grid->vnext;
    return grid ? grid->Pw : NULL;
}

/* out += s * the (i, j) partial. */
static void add_partial(double* out, double s, AG_SNODE* grid, int i, int j, int dim)
{
    /* A partial the grid does not carry counts as zero. */
    const double* S = partial(grid, i, j);
    if (S && s != 0.0)
        ag_v_inc_scaled(s, S, out, dim);
}

/* The grid must already be evaluated at the curve's (u, v) point; order 0 of uv is not read. For S
   = u v with u = t^2, v = t at t = 1, order 2 is A S_u + 2ab S_uv = 2 + 4 = 6, the second
   derivative of t^3. */
void ag_srf_crv_derivs(AG_CNODE* uv, AG_SNODE* grid, AG_CNODE* D, int n, int dim)
{
    double p[5][2] = {{0}};
    for (int k = 1; k <= n && k <= 4; ++k)
        ag_v_copy(ag_dser_nth(uv, k)->Pw, p[k], 2);
    double a = p[1][0], b = p[1][1], A = p[2][0], B = p[2][1];
    double al = p[3][0], be = p[3][1], al1 = p[4][0], be1 = p[4][1];
    for (int k = 0; k <= n; ++k) {
        double* out = ag_dser_nth(D, k)->Pw;
        ag_v_zero(out, dim);
        switch (k) {
        case 0:
            add_partial(out, 1, grid, 0, 0, dim);
            break;
        case 1:
            add_partial(out, a, grid, 1, 0, dim);
            add_partial(out, b, grid, 0, 1, dim);
            break;
        case 2:
            add_partial(out, A, grid, 1, 0, dim);
            add_partial(out, B, grid, 0, 1, dim);
            add_partial(out, a * a, grid, 2, 0, dim);
            add_partial(out, 2 * a * b, grid, 1, 1, dim);
            add_partial(out, b * b, grid, 0, 2, dim);
            break;
        case 3:
            add_partial(out, al, grid, 1, 0, dim);
            add_partial(out, be, grid, 0, 1, dim);
            add_partial(out, a * a * a, grid, 3, 0, dim);
            add_partial(out, 3 * a * a * b, grid, 2, 1, dim);
            add_partial(out, 3 * a * b * b, grid, 1, 2, dim);
            add_partial(out, b * b * b, grid, 0, 3, dim);
            add_partial(out, 3 * a * A, grid, 2, 0, dim);
            add_partial(out, 3 * (A * b + a * B), grid, 1, 1, dim);
            add_partial(out, 3 * b * B, grid, 0, 2, dim);
            break;
        case 4:
            add_partial(out, al1, grid, 1, 0, dim);
            add_partial(out, be1, grid, 0, 1, dim);
            add_partial(out, a * a * a * a, grid, 4, 0, dim);
            add_partial(out, 4 * a * a * a * b, grid, 3, 1, dim);
            add_partial(out, 6 * a * a * b * b, grid, 2, 2, dim);
            add_partial(out, 4 * a * b * b * b, grid, 1, 3, dim);
            add_partial(out, b * b * b * b, grid, 0, 4, dim);
            add_partial(out, 6 * a * a * A, grid, 3, 0, dim);
            add_partial(out, 12 * a * A * b + 6 * a * a * B, grid, 2, 1, dim);
            add_partial(out, 6 * A * b * b + 12 * a * b * B, grid, 1, 2, dim);
            add_partial(out, 6 * b * b * B, grid, 0, 3, dim);
            /* Coefficients count the ways to split four differentiations: 2+2 in three ways gives
               3 A^2, 1+3 in four gives 4 a al. */
            add_partial(out, 3 * A * A + 4 * a * al, grid, 2, 0, dim);
            add_partial(out, 4 * al * b + 6 * A * B + 4 * a * be, grid, 1, 1, dim);
            add_partial(out, 3 * B * B + 4 * b * be, grid, 0, 2, dim);
            break;
        default:
            break; /* orders above 4 stay zero */
        }
    }
}

/* The second-order part a^2 S_uu + 2ab S_uv + b^2 S_vv of a surface. */
static void second_part(AG_SNODE* grid, double a, double b, double* out)
{
    ag_v_zero(out, 3);
    add_partial(out, a * a, grid, 2, 0, 3);
    add_partial(out, 2 * a * b, grid, 1, 1, 3);
    add_partial(out, b * b, grid, 0, 2, 3);
}

/* Solves for the four surface parameters' derivatives along the intersection: three rows keep A
   and B at the same point, the fourth fixes the speed so that q · D1 = 1. */
void ag_x_srf_srf_derivs(AG_SNODE* A, AG_SNODE* B, AG_CNODE* D, const double* q, int n, int* err)
{
    *err = 0;
    if (n <= 0) {
        ag_v_mid(partial(A, 0, 0), partial(B, 0, 0), D->Pw, 3);
        return;
    }
    const double *Au = partial(A, 1, 0), *Av = partial(A, 0, 1), *Bu = partial(B, 1, 0), *Bv = partial(B, 0, 1);
    double m[4][4], inv[4][4];
    double *rows[4] = {m[0], m[1], m[2], m[3]}, *irows[4] = {inv[0], inv[1], inv[2], inv[3]};
    for (int i = 0; i < 3; ++i) {
        m[i][0] = Au[i];
        m[i][1] = Av[i];
        m[i][2] = -Bu[i];
        m[i][3] = -Bv[i];
    }
    m[3][0] = ag_v_dot(q, Au, 3);
    m[3][1] = ag_v_dot(q, Av, 3);
    m[3][2] = m[3][3] = 0.0;
    /* Singular when the surfaces are tangent or q is perpendicular to their intersection; D is
       then left unwritten. */
    if (ag_mat_invert(rows, 4, irows, NULL) != 0) {
        *err = 1;
        return;
    }
    ag_v_copy(partial(A, 0, 0), D->Pw, 3);
    double rhs[4] = {0, 0, 0, 1}, x[4], first[4] = {0, 0, 0, 0};
    for (int k = 1; k <= n; ++k) {
        double* out = ag_dser_nth(D, k)->Pw;
        if (k > 2) {
            ag_v_zero(out, 3);
            continue;
        }
        double A2[3] = {0, 0, 0};
        if (k == 2) {
            double B2[3];
            second_part(A, first[0], first[1], A2);
            second_part(B, first[2], first[3], B2);
            /* Both orders share one matrix and differ only in the right side, so a single
               inversion serves. The known second-order parts move over here, and the last entry
               makes q · D2 zero. */
            ag_v_sub(B2, A2, rhs, 3);
            rhs[3] = -ag_v_dot(q, A2, 3);
        }
        /* The rows were exchanged in place; irows holds the inverse. */
        for (int i = 0; i < 4; ++i)
            x[i] = irows[i][0] * rhs[0] + irows[i][1] * rhs[1] + irows[i][2] * rhs[2] + irows[i][3] * rhs[3];
        if (k == 1)
            ag_v_copy(x, first, 4);
        /* A's side alone suffices, since the equations make B's side equal. A2 is still zero at
           order 1. */
        ag_v_lin_comb(x[0], Au, x[1], Av, out, 3);
        ag_v_add(out, A2, out, 3);
    }
}
