/* Splines from data that is not a plain interpolation problem: Hermite
 * splines through points with derivatives, least-squares control points
 * for fixed knots, a cubic fitted within a tolerance of the full
 * interpolant, and control points from the value and derivatives at an
 * end. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_fit.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

/* Three of the constructions turn values and derivatives into control points by closed formulas,
   while the least-squares one accumulates a banded linear system and the tolerance fit loops
   between refitting and knot insertion. They do not call one another, but share one layout:
   control point i sits in the i-th node from node0, and equal knots are nodes pointing at one
   shared double. Because control points are written straight into the nodes, the cached box has to
   be invalidated afterwards. */
#define knot ag_fit_knot
/* Offsets of the band store of the normal equations: -19 .. 19. */
enum { MAX_OFFSET = 19 };

/* Control points come directly from the data, with no system to solve. Degree 2n+1 and interior
   knots repeated n+1 times give every point its own n+1 control points. With 3 points and n = 1
   this is a cubic with 3 spans and 3 + 3 = 6 control points, two per point. */
AG_SPLINE* ag_bs_hermite(int count, int n, int dim, const double* params, AG_SP_ARRAY* data)
{
    if (count < 2 || n < 0 || dim < 1 || !params || !data || !data->sp1)
        return NULL;
    int c = 2 * n + 1, spans = (n + 1) * (count - 2) + 1;
    AG_SPLINE* bs = ag_bs_alloc(dim, NULL, NULL, 0, c, spans, 0, 0);
    if (!bs)
        return NULL;
    AG_CNODE* q = ag_bs_first_node(bs);
    for (int i = 0; i < count && q; ++i) {
        /* End knots are repeated as often as the degree, interior knots n+1 times. */
        int times = i == 0 || i == count - 1 ? c : n + 1;
        ag_cnode_set_knot(q, params[i]);
        AG_CNODE* run = q;
        /* The repeats share the first node's double, so a later write through one of them moves
           the whole multiple knot. */
        for (int k = 1; k < times && q->next; ++k) {
            q = q->next;
            q->t = run->t;
        }
        q = q->next;
    }
    AG_SPOINT* sp = data->sp1;
    q = bs->node0;
    for (int i = 0; i < count && sp; ++i, sp = sp->vnext) {
        /* Signed distances to the neighbouring parameters. At the first and last point the missing
           neighbour gives 0, which makes the outermost control point equal the data point itself. */
        double dm = i > 0 ? params[i - 1] - params[i] : 0.0;
        double dp = i < count - 1 ? params[i + 1] - params[i] : 0.0;
        const double* D[64];
        AG_SPOINT* d = sp;
        /* A chain shorter than n leaves NULL entries, which count as zero derivatives in the sum
           below. */
        for (int k = 0; k <= n && k < 64; ++k, d = d ? d->unext : NULL)
            D[k] = d ? d->P : NULL;
        /* Control point j of this point depends on n-j copies of the previous parameter and j
           copies of the next one. H and G carry the binomial factors, powers of dm and dp and
           degree divisors from term to term. For n = 1 the two results are D0 + dm/3 D1 and D0 +
           dp/3 D1. */
        for (int j = 0; j <= n && q; ++j, q = q->next) {
            ag_v_zero(q->Pw, dim);
            double H = 1.0;
            for (int k = 0; k <= n - j; ++k) {
                double G = H;
                for (int l = 0; l <= j; ++l) {
                    if (D[k + l])
                        ag_v_inc_scaled(G, D[k + l], q->Pw, dim);
                    G *= dp * (j - l) / ((double)(c - k - l) * (l + 1));
                }
                H *= dm * (n - j - k) / ((double)(c - k) * (k + 1));
            }
        }
    }
    bs->node = bs->node0;
    ag_box_invalidate(bs);
    return bs;
}

/* The band store of the normal equations: one lazily made diagonal per
 * offset. */
typedef struct BAND {
    /* Index offset + MAX_OFFSET, so the main diagonal is diag[19]; NULL until first touched. */
    double* diag[2 * MAX_OFFSET + 1];
    /* N is the length of each diagonal; lo and hi bound the offsets used so far and start at 0. */
    int N, lo, hi;
} BAND;

/* Address of matrix element (row, row + offset), creating its diagonal zero-filled on first use
   and widening lo..hi to cover it. Returns NULL if the allocation fails. The caller keeps offset
   within -19 .. 19. */
static double* band_entry(BAND* b, int row, int offset)
{
    double** d = &b->diag[offset + MAX_OFFSET];
    if (!*d) {
        *d = ag_alloc_dbl(b->N);
        if (!*d)
            return NULL;
        ag_v_zero(*d, b->N);
    }
    if (offset < b->lo)
        b->lo = offset;
    if (offset > b->hi)
        b->hi = offset;
    return &(*d)[row];
}

static void band_free(BAND* b)
{
    for (int k = 0; k < 2 * MAX_OFFSET + 1; ++k)
        if (b->diag[k])
            ag_free_dbl(&b->diag[k], b->N);
}

/* Accumulates the normal equations one data point at a time and solves them in place. The first h0
   and last h1 control points are held; the others are zeroed early, so their old values are lost
   even if the call then fails. err becomes 1 when the degree needs a wider band and 2 when the
   solver reports failure. */
void ag_bs_lsq_cvs(AG_SPLINE* bs, int m, const double* u, double** X, int h0, int h1, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!bs || !bs->node0 || m < 0 || (m > 0 && (!u || !X)))
        return;
    int p = bs->degree, s = bs->spans, N = s + p, dim = bs->dim;
    double* store = ag_alloc_dbl(s + 2 * p - 1);
    double** cv = ag_alloc(sizeof(double*) * (size_t)N);
    BAND band = {{NULL}, N, 0, 0};
    if (!store || !cv)
        goto done;
    /* Shifted so that K[0] is the start of the domain and K[s] its end; the p-1 extra knots before
       it have negative indices. */
    double* K = store + (p - 1);
    (void)ag_bs_knots_to_array(bs, K); /* refuses null arguments only */
    AG_CNODE* q = bs->node0;
    for (int i = 0; i < N; ++i, q = q->next)
        cv[i] = q->Pw;
    /* Free control points double as the right-hand side and must start at zero; held ones keep
       their values. */
    for (int i = h0; i < N - h1; ++i)
        ag_v_zero(cv[i], dim);
    /* The main diagonal must exist even if no data row touches it, since the held rows write to it
       directly. */
    if (!band_entry(&band, 0, 0))
        goto done;
    double B[MAX_OFFSET + 2];
    int k = 0;
    for (int i = 0; i < m; ++i) {
        double x = u[i];
        /* k carries over from the previous point, so sorted parameters need few steps, yet any
           order works. A parameter on a knot goes to the span at its right, and one outside the
           domain uses the nearest end span. */
        if (s == 1 || x < K[1]) {
            k = 0;
        } else if (x >= K[s - 1]) {
            k = s - 1;
        } else {
            while (k > 0 && x < K[k])
                --k;
            while (k < s - 1 && x >= K[k + 1])
                ++k;
        }
        if (p <= MAX_OFFSET + 1) {
            ag_basis_deriv(K + k, p, x, B, 0);
        } else {
            /* No room for the basis: the band could not hold the rows. */
            for (int j = 0; j <= p && j < MAX_OFFSET + 2; ++j)
                B[j] = 1.0;
        }
        for (int j = 0; j <= p; ++j) {
            int r = k + j;
            /* The negated comparison drops a NaN basis value along with negligible ones. Rows of
               held control points are skipped here and filled in after the loop. */
            if (j > MAX_OFFSET + 1 || !(B[j] > 1e-10) || r < h0 || r >= N - h1)
                continue;
            ag_v_inc_scaled(B[j], X[i], cv[r], dim);
            /* Column r + o runs over all p+1 control points of the span. Degree 20 would reach
               offset 20 from j = 0, which the band cannot hold. */
            for (int o = -j; o <= p - j; ++o) {
                if (o < -MAX_OFFSET || o > MAX_OFFSET) {
                    *err = 1;
                    goto done;
                }
                double* e = band_entry(&band, r, o);
                if (!e)
                    goto done;
                *e += B[j] * B[j + o];
            }
        }
    }
    /* A held control point gets an identity row with its own value on the right-hand side, so it
       solves to itself. Its columns stay in the free rows, which is how those take it into
       account. */
    for (int i = 0; i < N; ++i)
        if (i < h0 || i >= N - h1)
            band.diag[MAX_OFFSET][i] = 1.0;
    {
        int nsub = -band.lo, nsuper = band.hi;
        double* rows[2 * MAX_OFFSET + 1];
        /* The solver takes the diagonals in order from lowest to highest offset, so an untouched
           one in between is created as zeros. */
        for (int o = band.lo; o <= band.hi; ++o) {
            double** d = &band.diag[o + MAX_OFFSET];
            if (!*d && !band_entry(&band, 0, o))
                goto done;
            rows[o - band.lo] = *d;
        }
        int status = 0;
        ag_solve_band(N, rows, nsub, nsuper, cv, dim, &status);
        if (status)
            *err = 2;
        ag_box_invalidate(bs);
    }
done:
    band_free(&band);
    if (cv)
        ag_dealloc((void**)&cv, sizeof(double*) * (size_t)N);
    if (store)
        ag_free_dbl(&store, s + 2 * p - 1);
}

/* Starts from a coarse cubic C and halves the spans that stray from the cubic interpolant R. The
   caller owns whatever is returned, and a non-null result does not imply success: C comes back as
   it stands with errors 4, 5 and 6, and error 7 means the interpolant itself is returned. */
AG_SPLINE* ag_bs_fit_pts_interp(int dim, int count, double** pts, double* T0, double* T1, double tol, double fit_tol,
                                int spans, const double* kparams, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    if (dim <= 0 || dim > AG_MAX_DIM || count <= 1 || !pts || spans <= 0) {
        *err = 1;
        return NULL;
    }
    *err = 0;
    /* The interpolant through the caller's arrays, held by a list of our
     * own that owns none of them. */
    AG_CPOINT* cps = ag_alloc(sizeof(AG_CPOINT) * (size_t)count);
    if (!cps) {
        *err = 2;
        return NULL;
    }
    for (int i = 0; i < count; ++i) {
        cps[i].P = pts[i];
        cps[i].next = i + 1 < count ? &cps[i + 1] : NULL;
        cps[i].prev = i ? &cps[i - 1] : NULL;
    }
    AG_CP_LIST list = {AG_CP_LIST_ID, NULL, NULL, dim, count, &cps[0], &cps[count - 1], NULL};
    int e = 0;
    /* An end without a given tangent falls back to the four-point condition. */
    AG_SPLINE* R = ag_bs_interp_cubic(&list, T0, T0 ? AG_END_UNIT_TANGENT : AG_END_FOUR_POINT, T1,
                                      T1 ? AG_END_UNIT_TANGENT : AG_END_FOUR_POINT, 0, &e);
    ag_dealloc((void**)&cps, sizeof(AG_CPOINT) * (size_t)count);
    if (e || !R) {
        if (R)
            ag_bs_free((void**)&R);
        *err = 2;
        return NULL;
    }
    AG_SPLINE* C = ag_bs_alloc_knots(dim, NULL, NULL, 0, 3, spans, 0, 0, 1);
    if (!C) {
        ag_bs_free((void**)&R);
        *err = 3;
        return NULL;
    }
    double t0 = knot(R->node0), te = knot(R->noden);
    *C->node0->t = t0;
    *C->noden->t = te;
    /* A kparams range this small cannot be divided by when the interior knots are scaled. */
    if (kparams && fabs(kparams[spans] - kparams[0]) < AG_PARAM_TOL) {
        *err = 4;
        ag_bs_free((void**)&R);
        return C;
    }
    /* kparams is mapped linearly onto the interpolant's domain: 0, 1, 4 on the domain 0 .. 2 puts
       the interior knot at 0.5. Without it the spans are equal. */
    AG_CNODE* q = C->node0->next;
    for (int v = 1; v < spans; ++v, q = q->next)
        *q->t = kparams ? t0 + (te - t0) * (kparams[v] - kparams[0]) / (kparams[spans] - kparams[0])
                        : t0 + (te - t0) * v / spans;
    double* u = ag_alloc_dbl(count);
    AG_SPLINE* scratch = NULL;
    if (!u) {
        *err = 3;
        ag_bs_free((void**)&R);
        return C;
    }
    /* The interpolant's successive knots are the parameters of the points, so C is fitted at the
       same parameters. */
    q = R->node0;
    for (int i = 0; i < count; ++i, q = q->next)
        u[i] = knot(q);
    AG_SPLINE* result = C;
    for (;;) {
        if (ag_bs_fit_step(C, count, pts, u, pts[0], T0, pts[count - 1], T1, 0.5 * fit_tol, 0.5 * fit_tol) != 0) {
            *err = 5;
            break;
        }
        /* The knots are copied before the pass because insertion changes C while it is being
           walked; new halves wait until the next refit. */
        int spans0 = C->spans, inserted = 0, outgrown = 0, failed = 0;
        double* k = ag_alloc_dbl(spans0 + 1);
        if (!k) {
            *err = 6;
            break;
        }
        q = C->node0;
        for (int i = 0; i <= spans0; ++i, q = q->next)
            k[i] = knot(q);
        for (int i = 0; i < spans0; ++i) {
            /* Spans this short are not split, which also skips repeated knots. */
            if (k[i + 1] - k[i] <= AG_PARAM_TOL)
                continue;
            /* The search makes the span holding mid current, and the power form below is taken
               from that current span. */
            double mid = 0.5 * (k[i] + k[i + 1]);
            (void)ag_bs_find_span(mid, C); /* mid lies inside the domain */
            AG_SPLINE* S = ag_bs_span_power(C, scratch, NULL);
            if (!S) {
                failed = 1;
                break;
            }
            scratch = S;
            const int made = ag_bs_span_within_tol(S, R, tol) ? 0 : ag_bs_insert_knot(mid, 1, C, AG_PARAM_TOL);
            if (made < 0) {
                failed = 1;
                break;
            }
            inserted += made > 0;
            /* Once C has more than one span beyond R it is no longer the simpler curve; with 10
               spans in R, the 12th in C ends the search. */
            if (C->spans > R->spans + 1) {
                outgrown = 1;
                break;
            }
        }
        ag_free_dbl(&k, spans0 + 1);
        C->node = C->node0;
        if (failed) {
            *err = 6;
            break;
        }
        if (outgrown) {
            *err = 7;
            ag_bs_free((void**)&C);
            result = R;
            /* Ownership passes to result, so the cleanup below must not free the interpolant. */
            R = NULL;
            break;
        }
        /* A pass without insertions ends the loop with C as last fitted. After any insertion every
           span is fitted and tested again. */
        if (!inserted)
            break;
    }
    ag_free_dbl(&u, count);
    if (scratch)
        ag_bs_release(&scratch);
    if (R)
        ag_bs_free((void**)&R);
    if (result)
        ag_box_invalidate(result);
    return result;
}

/* Turns the value and first m-1 derivatives at one end into the m control points nearest it. With
   V NULL the derivatives are read from those control points' own storage; otherwise V's rows are
   overwritten and end up holding the old control points. The end knot must be repeated as often as
   the degree, since the end control point takes the value unchanged. */
void ag_bs_derivs_to_cvs(AG_SPLINE* bs, int m, double** V, int end)
{
    if (!bs || !bs->node0 || m < 1 || m > bs->degree + 1 || m > 64)
        return;
    int p = bs->degree, dim = bs->dim;
    double* W[64];
    AG_CNODE* cv[64];
    AG_CNODE* q = end ? ag_bs_last_node(bs) : bs->node0;
    for (int k = 0; k < m; ++k, q = end ? q->prev : q->next) {
        cv[k] = q;
        W[k] = V ? V[k] : q->Pw;
    }
    double base = knot(end ? bs->noden : bs->node0);
    AG_CNODE* kn = end ? bs->noden : bs->node0;
    for (int i = 1; i < m; ++i) {
        kn = end ? kn->prev : kn->next;
        /* Negative at the far end, which supplies the sign changes for derivatives taken
           backwards. */
        double h = knot(kn) - base;
        /* k must descend, because each step needs W[k-1] from before this pass changes it. For a
           cubic with m = 2 the single step gives W1 = W0 + h/3 D1. */
        for (int k = m - 1; k >= i; --k) {
            double f = h / (p + i - k);
            for (int j = 0; j < dim; ++j)
                W[k][j] = W[k - 1][j] + f * W[k][j];
        }
    }
    if (V)
        for (int k = 0; k < m; ++k)
            ag_v_swap(W[k], cv[k]->Pw, dim);
    ag_box_invalidate(bs);
}

/* V holds m derivatives at the start and W the remaining p+1-m at the end, both counted from the
   value itself, so each control point is set exactly once. A given bs is reused only if it is a
   non-rational single span of matching degree and dimension; NULL makes a new one. */
AG_SPLINE* ag_bs_bez_from_derivs(AG_SPLINE* bs, double** V, double** W, int m, int p, int dim)
{
    if (m > p + 1 || m < 0 || p < 1 || dim < 1)
        return NULL;
    if (bs && (bs->degree != p || bs->dim != dim || bs->spans != 1 || bs->rat > 0))
        return NULL;
    if (!bs)
        bs = ag_bs_new(p, 0, AG_BEZIER, dim);
    if (!bs)
        return NULL;
    double h = knot(bs->node0->next) - knot(bs->node0);
    double* cv[65];
    AG_CNODE* q = bs->node0;
    for (int i = 0; i <= p && i < 65; ++i, q = q->next)
        cv[i] = q->Pw;
    double f = 1.0;
    /* The i-th forward difference of the control points equals f V[i], with f = h^i (p-i)!/p!.
       Solving for the newest point needs only the earlier ones, so i must ascend. For a cubic, cv1
       = cv0 + h/3 V1. */
    for (int i = 0; i < m; ++i) {
        if (i > 0)
            f *= h / (p - i + 1);
        ag_v_scale(f, V[i], cv[i], dim);
        for (int j = 1; j <= i; ++j)
            ag_v_inc_scaled(j % 2 ? ag_binom(i, j) : -ag_binom(i, j), cv[i - j], cv[i], dim);
    }
    f = 1.0;
    /* Mirror image from the end, with -h for the reversed direction: for a cubic, cv2 = cv3 - h/3
       W1. */
    for (int j = 0; j <= p - m; ++j) {
        if (j > 0)
            f *= -h / (p - j + 1);
        ag_v_scale(f, W[j], cv[p - j], dim);
        for (int k = 1; k <= j; ++k)
            ag_v_inc_scaled(k % 2 ? ag_binom(j, k) : -ag_binom(j, k), cv[p - j + k], cv[p - j], dim);
    }
    ag_box_invalidate(bs);
    return bs;
}
