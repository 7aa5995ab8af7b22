/* Triangular patches through a curved triangle: a cubic that interpolates
 * the corners and their edge tangents, and a rational sextic that also
 * meets the corners' tangent planes along the edges, built from products
 * and sums of triangular Bernstein arrays. */
#include <math.h>
#include <string.h>

#include "geometry/ag_tribezier.h"

/* Index of the entry with exponents (iw, iu, iv) in a net of degree n. */
static int entry_index(int n, int iw, int iv)
{
    /* Row s holds the entries whose w exponent is n - s, and s(s + 1)/2 entries come before it.
       For n = 3 the wuv entry has s = 2 and iv = 1, so its index is 1 + 3 = 4. */
    int s = n - iw;
    return iv + s * (s + 1) / 2;
}

/* n!/(a! b! c!) */
static double trinomial(int a, int b, int c) { return ag_binom(a + b + c, a) * ag_binom(b + c, b); }

/* Multiplies a scalar array f of degree n by g of degree m, which has k values per entry. The
   result has degree n + m. out is cleared first and then added to, so it must not overlap f or g. */
int ag_tribez_mul(double* out, int n, const double* f, int m, const double* g, int k)
{
    int nm = n + m;
    ag_v_zero(out, k * ag_tribez_n_points(nm));
    for (int aw = 0; aw <= n; ++aw) {
        for (int av = 0; av <= n - aw; ++av) {
            int au = n - aw - av;
            double fa = f[entry_index(n, aw, av)] * trinomial(aw, au, av);
            for (int bw = 0; bw <= m; ++bw) {
                for (int bv = 0; bv <= m - bw; ++bv) {
                    int bu = m - bw - bv;
                    /* The trinomials turn both Bernstein coefficients into monomial ones, and the
                       division turns the product back. For w times u the result is 1 · 1 / 2 = 0.5
                       at the wu entry of degree 2. */
                    double c = fa * trinomial(bw, bu, bv) / trinomial(aw + bw, au + bu, av + bv);
                    ag_v_inc_scaled(c, g + (size_t)k * entry_index(m, bw, bv),
                                    out + (size_t)k * entry_index(nm, aw + bw, av + bv), k);
                }
            }
        }
    }
    return m;
}

/* Both arrays must have the same degree n and k values per entry; out may be one of them, as in
   ag_tribez_sextic_net. */
void ag_tribez_add(int n, int k, double* out, const double* A, const double* B)
{
    ag_v_add(A, B, out, k * ag_tribez_n_points(n));
}

/* Replaces the last of each point's k values and leaves the rest alone, so the coordinates must
   already be multiplied by these weights. */
void ag_tribez_set_weights(int n, const double* W, double* P, int k)
{
    int count = ag_tribez_n_points(n);
    for (int i = 0; i < count; ++i)
        P[(size_t)k * i + k - 1] = W[i];
}

/* Converts monomial coefficients, in the order of entry_index, to Bernstein ones. 4.5 wuv becomes
   4.5 / 6 = 0.75 at entry 4. */
void ag_tribez_cubic_scalar(const double* c, double* out)
{
    static const double trinomials[10] = {1, 3, 3, 3, 6, 3, 1, 3, 3, 1};
    for (int i = 0; i < 10; ++i)
        out[i] = c[i] / trinomials[i];
}

void ag_tribez_scalar10(AG_TRIBEZ_SCALAR10* record, const double* values)
{
    memcpy(record->c, values, sizeof record->c);
}

/* ---- The shared cubic net ---------------------------------------------------------- */

/* Each vector given, or the chord of its edge from its corner. */
typedef struct {
    /* Holds copies, so that after fill_edges no vector is missing and the pointers of edges_view
       have something to point to. */
    double c0[3], q[3], r[3], c1[3], p2[3], p3[3], c2[3], a[3], b[3];
} FILLED_EDGES;

/* A chord in place of a missing vector puts the control point a third of the way along the
   straight edge. */
static void vector_or_chord(const double* given, const double* from, const double* to, double* out)
{
    if (given)
        ag_v_copy(given, out, 3);
    else
        ag_v_sub(to, from, out, 3);
}

/* The corners are read without a test, so callers refuse null corners first. Each corner has two
   vectors, one towards each of the other corners. */
static void fill_edges(const double* c0, const double* q, const double* r, const double* c1, const double* p2,
                       const double* p3, const double* c2, const double* a, const double* b, FILLED_EDGES* e)
{
    ag_v_copy(c0, e->c0, 3);
    ag_v_copy(c1, e->c1, 3);
    ag_v_copy(c2, e->c2, 3);
    vector_or_chord(q, c0, c1, e->q);
    vector_or_chord(r, c0, c2, e->r);
    vector_or_chord(p2, c1, c2, e->p2);
    vector_or_chord(p3, c1, c0, e->p3);
    vector_or_chord(a, c2, c0, e->a);
    vector_or_chord(b, c2, c1, e->b);
}

static void put_point(double* net, int i, const double* corner, const double* vector, double third)
{
    /* Four values per point: three coordinates and the weight. */
    double* P = net + 4 * i;
    for (int x = 0; x < 3; ++x)
        P[x] = corner[x] + third * (vector ? vector[x] : 0.0);
    P[3] = 1.0;
}

/* Corners and edge points at a third of their vectors, weights 1; the
 * centre is left zero. */
static void cubic_net(const AG_TRIBEZ_EDGES* e, double* net)
{
    memset(net, 0, 40 * sizeof(double));
    /* Entries 0, 6 and 9 belong to w³, u³ and v³, so c0 lies at w = 1, c1 at u = 1 and c2 at v =
       1. */
    put_point(net, 0, e->c0, NULL, 0.0);
    put_point(net, 6, e->c1, NULL, 0.0);
    put_point(net, 9, e->c2, NULL, 0.0);
    /* A cubic leaves its end with three times the first control leg, so a third of the vector
       makes it the edge's derivative there. */
    put_point(net, 1, e->c0, e->q, 1.0 / 3.0);
    put_point(net, 2, e->c0, e->r, 1.0 / 3.0);
    put_point(net, 3, e->c1, e->p3, 1.0 / 3.0);
    put_point(net, 7, e->c1, e->p2, 1.0 / 3.0);
    put_point(net, 5, e->c2, e->a, 1.0 / 3.0);
    put_point(net, 8, e->c2, e->b, 1.0 / 3.0);
}

/* The view points into f and is valid only as long as f is. */
static AG_TRIBEZ_EDGES edges_view(const FILLED_EDGES* f)
{
    AG_TRIBEZ_EDGES e = {f->c0, f->q, f->r, f->c1, f->p2, f->p3, f->c2, f->a, f->b};
    return e;
}

AG_TRIBEZIER* ag_tribez_cubic(const double* c0, const double* q, const double* r, const double* c1, const double* p2,
                              const double* p3, const double* c2, const double* a, const double* b)
{
    if (!c0 || !c1 || !c2)
        return NULL;
    FILLED_EDGES f;
    fill_edges(c0, q, r, c1, p2, p3, c2, a, b, &f);
    AG_TRIBEZIER* tb = ag_tribez_new(3, 3, 1);
    if (!tb)
        return NULL;
    AG_TRIBEZ_EDGES e = edges_view(&f);
    cubic_net(&e, tb->P);
    static const int plus[6] = {1, 2, 3, 5, 7, 8}, minus[3] = {0, 6, 9};
    double* centre = tb->P + 16;
    /* The six edge points less the three corners, over 3, have coefficients adding up to 1. The
       weight therefore comes out as (6 - 3) / 3 = 1, and with chords for all vectors the centre is
       the triangle's centroid. */
    for (int x = 0; x < 4; ++x) {
        double sum = 0.0;
        for (int i = 0; i < 6; ++i)
            sum += tb->P[4 * plus[i] + x];
        for (int i = 0; i < 3; ++i)
            sum -= tb->P[4 * minus[i] + x];
        centre[x] = sum / 3.0;
    }
    return tb;
}

/* ---- Cross-boundary control of the sextic -------------------------------------------- */

void ag_tribez_cross_points(const double* A, const double* B, const double* C, double* O1, double* O2, const double* D,
                            const double* E, const double* F)
{
    /* lambda takes out of A its part along B, and mu does the same for E along C. A = (1, 1, 0)
       and B = (2, 0, 0) give lambda = -0.5 and Ap = (0, 1, 0). B and C are divisors here and must
       not be zero vectors. */
    double lambda = -ag_v_dot(A, B, 3) / ag_v_len2(B, 3);
    double Ap[3], Ep[3];
    ag_v_add_scaled(A, lambda, B, Ap, 3);
    double alpha = ag_v_len(Ap, 3);
    double mu = ag_v_dot(E, C, 3) / ag_v_len2(C, 3);
    ag_v_sub_scaled(E, mu, C, Ep, 3);
    double epsilon = ag_v_len(Ep, 3);
    /* An off-edge vector along its edge leaves no direction to leave
     * the edge by: that term drops out rather than dividing by zero. */
    double Au[3] = {0, 0, 0}, Eu[3] = {0, 0, 0};
    if (alpha > 0.0)
        ag_v_scale(1.0 / alpha, Ap, Au, 3);
    if (epsilon > 0.0)
        ag_v_scale(1.0 / epsilon, Ep, Eu, 3);
    double s = lambda - mu + 1.0;
    /* h and h2 blend the two off-edge lengths at the thirds of the edge: alpha = 3 and epsilon = 6
       give h = 5 and h2 = 4. O1 leans towards E, O2 towards A. */
    double g = s / 3.0 + mu - 1.0, i = 2.0 / 3.0 * s - lambda - 1.0, h = alpha / 3.0 + 2.0 * epsilon / 3.0;
    double e3 = 2.0 / 3.0 * s + mu - 1.0, f3 = s / 3.0 - lambda - 1.0, h2 = 2.0 * alpha / 3.0 + epsilon / 3.0;
    for (int x = 0; x < 3; ++x) {
        O1[x] = h / 3.0 * Au[x] + 2.0 * h / 3.0 * Eu[x] - 4.0 / 3.0 * g * D[x] - 4.0 / 3.0 * i * F[x] -
                4.0 / 9.0 * E[x] - 1.0 / 9.0 * A[x] - 4.0 / 9.0 * (i + g) * C[x] -
                (4.0 / 9.0 * i + 1.0 / 9.0 * g) * B[x];
        O2[x] = 2.0 * h2 / 3.0 * Au[x] + h2 / 3.0 * Eu[x] - 4.0 / 3.0 * e3 * D[x] - 4.0 / 3.0 * f3 * F[x] -
                1.0 / 9.0 * E[x] - 4.0 / 9.0 * A[x] - (4.0 / 9.0 * e3 + 1.0 / 9.0 * f3) * C[x] -
                4.0 / 9.0 * (e3 + f3) * B[x];
    }
    O1[3] = O2[3] = 0.0;
}

/* g = (2/3)·a − (1/3)·b over four values. */
static void two_thirds(const double* a, const double* b, double* g)
{
    /* Solves for the two inner entries g1, g2 of an edge from 2·g1 + g2 = a and g1 + 2·g2 = b.
       With a = 3 and b = 0 they are 2 and -1. */
    for (int x = 0; x < 4; ++x)
        g[x] = 2.0 / 3.0 * a[x] - 1.0 / 3.0 * b[x];
}

/* Builds (D·F + E·G) / D in homogeneous form, where F is the cubic net and G the cross-boundary
   net. net must have room for 28 points of four values. */
void ag_tribez_sextic_net(const AG_TRIBEZ_EDGES* e, double* net)
{
    double F[40], G[40], O[6][4];
    cubic_net(e, F);
    /* One call per edge, with the corner at D owning the first result of the pair and the corner
       at F the second. */
    ag_tribez_cross_points(e->a, e->b, e->p2, O[0], O[1], e->c1, e->p3, e->c2);
    ag_tribez_cross_points(e->q, e->r, e->a, O[2], O[3], e->c2, e->b, e->c0);
    ag_tribez_cross_points(e->p2, e->p3, e->q, O[4], O[5], e->c0, e->r, e->c1);
    memset(G, 0, sizeof G);
    /* The entry next to a corner takes that corner's O as its first argument. The pair O[2], O[3]
       starts at c2, which is why entry 2, next to c0, begins with O[3]. */
    two_thirds(O[4], O[5], G + 4 * 1);
    two_thirds(O[5], O[4], G + 4 * 3);
    two_thirds(O[3], O[2], G + 4 * 2);
    two_thirds(O[2], O[3], G + 4 * 5);
    two_thirds(O[0], O[1], G + 4 * 7);
    two_thirds(O[1], O[0], G + 4 * 8);
    /* Equals a quarter of the sum of G's six edge entries, because the two entries of an edge add
       up to a third of its O pair. */
    for (int x = 0; x < 4; ++x)
        G[16 + x] = (O[0][x] + O[1][x] + O[2][x] + O[3][x] + O[4][x] + O[5][x]) / 12.0;
    /* D = (1 - w³ - u³ - v³)/3 + wuv vanishes at the corners only; E = 4.5 wuv. */
    static const double d_monomials[10] = {0, 1, 1, 1, 3, 1, 0, 1, 1, 0};
    static const double e_monomials[10] = {0, 0, 0, 0, 4.5, 0, 0, 0, 0, 0};
    static const double one[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    double Dc[10], Ec[10], DG[28 * 4], weights[28];
    ag_tribez_cubic_scalar(d_monomials, Dc);
    ag_tribez_cubic_scalar(e_monomials, Ec);
    /* A product only fills its output and answers the degree it was given. */
    (void)ag_tribez_mul(net, 3, Dc, 3, F, 4);
    (void)ag_tribez_mul(DG, 3, Ec, 3, G, 4);
    /* E vanishes on all three edges, so G shapes the inside and the slope across an edge, while
       the edge curves remain those of F. */
    ag_tribez_add(6, 4, net, net, DG);
    (void)ag_tribez_mul(weights, 3, Dc, 3, one, 1);
    /* F has weight 0 at its centre, so the fourth values of the sum are not D. They are replaced
       by D alone, raised to degree 6 by the product with one. At the corner entries both
       coordinates and weight are 0. */
    ag_tribez_set_weights(6, weights, net, 4);
}

/* Missing vectors become chords, as in the cubic; a missing corner gives NULL. */
AG_TRIBEZIER* ag_tribez_sextic(const double* c0, const double* q, const double* r, const double* c1, const double* p2,
                               const double* p3, const double* c2, const double* a, const double* b)
{
    if (!c0 || !c1 || !c2)
        return NULL;
    FILLED_EDGES f;
    fill_edges(c0, q, r, c1, p2, p3, c2, a, b, &f);
    AG_TRIBEZIER* tb = ag_tribez_new(6, 3, 1);
    if (!tb)
        return NULL;
    AG_TRIBEZ_EDGES e = edges_view(&f);
    /* The net is written straight into the new patch, whose box is still marked stale from its
       creation. */
    ag_tribez_sextic_net(&e, tb->P);
    return tb;
}
