/* Curves and surfaces from a triangular Bezier patch: the Bezier curve
 * along an iso-parameter line, and the patch's polynomial rewritten over
 * the unit square as a one-span tensor-product surface. */
#include <string.h>

#include "geometry/ag_tribezier.h"

#define STACK_NET 112

static int net_index(int n, int iw, int iv)
{
    int s = n - iw;
    return iv + s * (s + 1) / 2;
}

/* Exponents of the three vertices in the order (w, u, v). */
typedef struct {
    int e[3];
} EXPONENTS;

static int index_of(int n, EXPONENTS a) { return net_index(n, a.e[0], a.e[2]); }

/* Moves the vertex `from` of the net's triangle a fraction x of the way
 * towards the vertex `to`: along each row of points that differ only in
 * those two exponents, n one-sided de Casteljau passes, each point taking
 * (1 - x) of itself and x of its neighbour towards `to`. */
static void move_vertex(int k, int n, double* net, int from, int to, double x)
{
    int other = 3 - from - to;
    for (int fixed = 0; fixed <= n; ++fixed) {
        int m = n - fixed;
        for (int pass = 1; pass <= m; ++pass) {
            for (int i = 0; i <= m - pass; ++i) {
                EXPONENTS a = {{0, 0, 0}}, b = {{0, 0, 0}};
                a.e[other] = b.e[other] = fixed;
                a.e[to] = i;
                a.e[from] = m - i;
                b.e[to] = i + 1;
                b.e[from] = m - i - 1;
                double* P = net + (size_t)k * index_of(n, a);
                const double* Q = net + (size_t)k * index_of(n, b);
                for (int c = 0; c < k; ++c)
                    P[c] = (1.0 - x) * P[c] + x * Q[c];
            }
        }
    }
}

/* The vertex each iso-line direction runs away from (w for 0, u for 1, v
 * for 2), and the curve's points: the edge opposite it, in curve order. */
static int curve_point_index(int n, int direction, int i)
{
    switch (direction) {
    case 1: /* u = 0 edge, w-vertex to v-vertex */
        return net_index(n, n - i, i);
    case 2: /* v = 0 edge, w-vertex to u-vertex */
        return net_index(n, n - i, 0);
    default: /* w = 0 edge, u-vertex to v-vertex */
        return net_index(n, 0, i);
    }
}

AG_SPLINE* ag_tribez_iso_bs(AG_TRIBEZIER* tb, double x, int direction, AG_SPLINE** holder)
{
    if (!tb || !tb->P || direction < 0 || direction > 2 || x > 1.0 - AG_PARAM_TOL || x < -AG_PARAM_TOL)
        return NULL;
    int n = (int)tb->degree, d = (int)tb->dim, k = d + (int)tb->rat;
    int count = k * ag_tribez_n_points(n);
    double local[STACK_NET];
    double* work = NULL;
    const double* net = tb->P;
    if (x > AG_PARAM_TOL) {
        work = count <= STACK_NET ? local : ag_alloc_dbl(count);
        if (!work)
            return NULL;
        ag_v_copy(tb->P, work, count);
        /* The line is the edge, opposite `direction`'s vertex, of the
         * triangle whose other two vertices moved x of the way to it. */
        for (int from = 0; from < 3; ++from)
            if (from != direction)
                move_vertex(k, n, work, from, direction, x);
        net = work;
    }
    AG_SPLINE* bs = holder ? *holder : NULL;
    if (bs) {
        ag_attr_clear(&bs->attributes);
        ag_box_invalidate(bs);
    } else {
        bs = ag_bs_new(n, tb->rat ? -1 : 0, AG_BEZIER, d);
        if (bs && holder)
            *holder = bs;
    }
    if (bs) {
        bs->ctype = AG_BEZIER;
        bs->form = 0;
        *bs->node0->t = 0.0;
        *bs->noden->t = 1.0 - (x > AG_PARAM_TOL ? x : 0.0);
        bs->node = bs->node0;
        AG_CNODE* node = bs->node0;
        for (int i = 0; i <= n && node; ++i, node = node->next)
            ag_v_copy(net + (size_t)k * curve_point_index(n, direction, i), node->Pw, k);
    }
    if (work && work != local)
        ag_free_dbl(&work, count);
    return bs;
}

/* ---- One-span surface ------------------------------------------------------------ */

#define STACK_POINTERS 49 /* (6 + 1)² */

/* Multinomial n!/(a! b! c!) as a product of binomials. */
static double trinomial(int a, int b, int c) { return ag_binom(a + b + c, a) * ag_binom(b + c, b); }

AG_SURFACE* ag_tribez_to_srf(AG_TRIBEZIER* tb)
{
    if (!tb || !tb->P)
        return NULL;
    int n = (int)tb->degree, d = (int)tb->dim, k = d + (int)tb->rat, side = n + 1;
    AG_SURFACE* srf = ag_srf_new(n, n, tb->rat ? -1 : 0, tb->rat ? -1 : 0, d);
    if (!srf)
        return NULL;
    srf->stype = 0;
    srf->formu = srf->formv = 0;
    srf->poleu = srf->polev = 0;
    srf->node = srf->node0;
    double** grid;
    double* local[STACK_POINTERS];
    size_t grid_bytes = (size_t)side * side * sizeof(double*);
    grid = side * side <= STACK_POINTERS ? local : ag_alloc(grid_bytes);
    if (!grid) {
        ag_free(&srf);
        return NULL;
    }
    AG_SNODE* column = srf->node0;
    for (int i = 0; i < side; ++i, column = column->unext) {
        AG_SNODE* nd = column;
        for (int j = 0; j < side; ++j, nd = nd->vnext) {
            grid[i * side + j] = nd->Pw;
            ag_v_zero(nd->Pw, k);
        }
    }
    /* Each term M·w^iw u^iu v^iv expands, with w = 1 - u - v, into the
     * monomials u^(iu + p) v^(iv + q); u^a = Σ_i C(i, a)/C(n, a) B_i(u). */
    for (int iw = 0; iw <= n; ++iw) {
        for (int iv = 0; iv <= n - iw; ++iv) {
            int iu = n - iw - iv;
            const double* P = tb->P + (size_t)k * net_index(n, iw, iv);
            double term = trinomial(iw, iu, iv);
            for (int p = 0; p <= iw; ++p) {
                for (int q = 0; q <= iw - p; ++q) {
                    double c = term * trinomial(iw - p - q, p, q) * ((p + q) % 2 ? -1.0 : 1.0);
                    int a = iu + p, b = iv + q;
                    double ca = ag_binom(n, a), cb = ag_binom(n, b);
                    for (int i = a; i <= n; ++i)
                        for (int j = b; j <= n; ++j)
                            ag_v_inc_scaled(c * ag_binom(i, a) / ca * ag_binom(j, b) / cb, P, grid[i * side + j], k);
                }
            }
        }
    }
    if (grid != local) {
        void* p = grid;
        ag_dealloc(&p, grid_bytes);
    }
    ag_box_invalidate(srf);
    return srf;
}
