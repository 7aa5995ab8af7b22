/* The adaptive piecewise-cubic fitter: a curve known only through a sample
 * callback is fitted, interval by interval, by one cubic Bezier segment per
 * block of coordinates through the interval's end samples with their
 * derivatives, bent towards the middle sample; segments that a check
 * callback rejects at the middle, quarter or eighth points are split in
 * two down to a maximum depth. Accepted segments are collected in order
 * and become C1 splines with double knots (or, for a 3D curve with its two
 * (u, v) curves, splines whose knots follow each one's own legs). */
#include <math.h>
#include <string.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

/* Each call of the recursive engine handles one interval: it builds the inner control points,
   compares the segment with true samples through the context's entries, then appends the segment
   or halves the interval, reusing the quarter samples as middles of the halves. The left half is
   finished before the right, so the accumulator receives segments in order and can derive a new
   knot span from the previous one. A depth of 0 or below marks the outermost call, which clears
   the accumulator, turns the collected points into one spline per block and releases the storage. */
#define KNOT_GAP 1e-8
enum { GROW = 32, STACK_BLOCKS = 7, STACK_COORDS = 16 };

void ag_fit_ctx_init(AG_FIT_CTX* ctx) { memset(ctx, 0, sizeof *ctx); }

/* Default value of the context's sample_entry. The engine calls the entry, not the callback, so
   another entry can be put in front of the user's sample function; the same holds for the check
   below. */
int ag_fit_sample_fwd(AG_FIT_CTX* ctx, int depth, int max_depth, void* user, int n, const int* dims, const double* tA,
                      const double* SA, const double* DA, const double* tB, const double* SB, const double* DB,
                      const double* t, double* S, double* D)
{
    return ctx->sample(depth, max_depth, user, n, dims, tA, SA, DA, tB, SB, DB, t, S, D);
}

int ag_fit_check_fwd(AG_FIT_CTX* ctx, int depth, int max_depth, void* user, int n, const int* dims,
                     const double* true_S, const double* fitted_S)
{
    return ctx->check(depth, max_depth, user, n, dims, true_S, fitted_S);
}

static int sum_dims(int n, const int* dims)
{
    int total = 0;
    for (int b = 0; b < n; ++b)
        total += dims[b];
    return total;
}

/* Recognises one curve in 3D followed by two in 2D, seven coordinates in total, which is the
   layout ag_fit_acc_splines3 has built in. */
static int is_three_curve(int n, const int* dims) { return n == 3 && dims[0] == 3 && dims[1] == 2 && dims[2] == 2; }

/* ---- Inner control points of a segment ------------------------------------ */

static void straight_inner(const double* P0, const double* P3, double* P1, double* P2, int d)
{
    /* Inner points at the thirds of the chord make a straight segment with uniform speed. */
    for (int k = 0; k < d; ++k) {
        P1[k] = (2.0 * P0[k] + P3[k]) / 3.0;
        P2[k] = (P0[k] + 2.0 * P3[k]) / 3.0;
    }
}

/* P moves towards its end point E by o/u where coordinate k crosses a
 * bound that E keeps, unless E sits very near the bound. */
static int keep_in_bounds(double* P, const double* E, const double* lower, const double* upper, int from, int to,
                          int size)
{
    int moved = 0;
    for (int k = from; k < to; ++k) {
        double o = 0.0, u = 0.0;
        if (lower && P[k] < lower[k] && E[k] > lower[k]) {
            o = E[k] - lower[k];
            u = E[k] - P[k];
        } else if (upper && P[k] > upper[k] && E[k] < upper[k]) {
            o = upper[k] - E[k];
            u = P[k] - E[k];
        } else {
            continue;
        }
        /* Shrinking by o/u puts coordinate k exactly on the bound: with E = 1, lower = 0 and P =
           -1, o = 1 and u = 2, so P becomes 1 + 0.5 (-2) = 0. If E lies within a sixteenth of the
           way, P is left outside, as the leg would almost vanish. */
        if (o < u && o > u / 16.0) {
            double f = o / u;
            /* The whole block is scaled, not just coordinate k, so that the leg keeps its
               direction and the end tangent survives. */
            for (int j = from; j < from + size; ++j)
                P[j] = E[j] + f * (P[j] - E[j]);
            moved = 1;
        }
    }
    return moved;
}

/* Fills P1 and P2 from end samples, end derivatives and the middle sample. Normally all blocks are
   fitted together as one point of total coordinates; with three set, each block gets its own
   tangents and legs. A result of -1 can come with usable points, since a degenerate block is
   filled with a straight segment, and the engine may still append them. */
int ag_fit_seg_ctrl(const double* S0, int total, int n, const int* dims, int three, const double* lower,
                    const double* upper, const double* t0, const double* t1, const double* D0, const double* S1,
                    const double* D1, const double* Sm, double* P1, double* P2)
{
    int degenerate = 0, blocks = three ? n : 1;
    double local[2 * STACK_COORDS];
    /* Holds both unit tangents, the start ones in the first total doubles and the end ones after
       them. D0 and D1 are copied because normalising works in place. */
    double* T = total <= STACK_COORDS ? local : ag_alloc_dbl(2 * total);
    if (!T)
        return -1;
    /* The comma order matters: off advances by the size of the current block before b moves on. */
    for (int b = 0, off = 0; b < blocks; off += three ? dims[b] : total, ++b) {
        int d = three ? dims[b] : total;
        double *T0 = T + off, *T3 = T + total + off;
        ag_v_copy(D0 + off, T0, d);
        ag_v_copy(D1 + off, T3, d);
        /* The segment's legs are measured along unit tangents. */
        if (!ag_v_unit(T0, d) || !ag_v_unit(T3, d) ||
            ag_bez3_fit_mid(d, S0 + off, T0, S1 + off, T3, Sm + off, P1 + off, P2 + off) < 0) {
            straight_inner(S0 + off, S1 + off, P1 + off, P2 + off, d);
            degenerate = 1;
        }
    }
    if (T != local)
        ag_free_dbl(&T, 2 * total);
    int moved = 0;
    if (lower || upper) {
        for (int b = 0, off = 0; b < blocks; off += three ? dims[b] : total, ++b) {
            int d = three ? dims[b] : total;
            moved |= keep_in_bounds(P1, S0, lower, upper, off, off + d, d);
            moved |= keep_in_bounds(P2, S1, lower, upper, off, off + d, d);
        }
    }
    /* Pulling a point inside the bounds can shrink a leg to almost nothing. Such a segment is
       reported as degenerate, which lets the engine split it. The tolerance scales with the
       block's parameter span, taken as at least 1e-10, and is squared for the comparison. */
    if (moved) {
        for (int b = 0, off = 0; b < n; off += dims[b], ++b) {
            double span = t1[b] - t0[b], tol = AG_EPS * (span > 1e-10 ? span : 1e-10);
            tol *= tol;
            int d = dims[b];
            if (ag_v_within2(S0 + off, P1 + off, tol, d) || ag_v_within2(P1 + off, P2 + off, tol, d) ||
                ag_v_within2(P2 + off, S1 + off, tol, d))
                degenerate = 1;
        }
    }
    return degenerate ? -1 : 0;
}

/* ---- Collecting accepted segments -------------------------------------------- */

/* capacity is the highest knot index the knot array holds; bytes the size
 * of the control-point array. */
static int acc_cp_slots(const AG_FIT_ACC* acc) { return acc->bytes / (int)sizeof(double) / acc->total; }

/* Takes the new sizes as counts, not increments, and they must not be smaller than the old ones,
   since the old arrays are copied whole. Both new arrays are obtained before the old ones go, so a
   failure leaves the accumulator as it was. */
static int acc_grow(AG_FIT_ACC* acc, int knots, int cps)
{
    size_t kb = sizeof(double) * (size_t)knots, cb = sizeof(double) * (size_t)cps * (size_t)acc->total;
    double* k = ag_alloc(kb);
    double* c = ag_alloc(cb);
    if (!k || !c) {
        if (k)
            ag_dealloc((void**)&k, kb);
        if (c)
            ag_dealloc((void**)&c, cb);
        return 0;
    }
    if (acc->knots) {
        size_t old_k = sizeof(double) * (size_t)(acc->capacity + 1), old_c = (size_t)acc->bytes;
        memcpy(k, acc->knots, old_k);
        memcpy(c, acc->cps, old_c);
        ag_dealloc((void**)&acc->knots, old_k);
        ag_dealloc((void**)&acc->cps, old_c);
    }
    acc->knots = k;
    acc->cps = c;
    /* The array length is always capacity + 1, and the release calls rely on this and on bytes to
       pass the size that was allocated. */
    acc->capacity = knots - 1;
    acc->bytes = (int)cb;
    return 1;
}

static void acc_release(AG_FIT_ACC* acc)
{
    if (acc->knots)
        ag_dealloc((void**)&acc->knots, sizeof(double) * (size_t)(acc->capacity + 1));
    if (acc->cps)
        ag_dealloc((void**)&acc->cps, (size_t)acc->bytes);
    acc->count = acc->capacity = acc->bytes = 0;
}

/* Appends one segment whose P0 is the joint already stored as the last control point. After each
   append there are count + 3 points and knots 0 to count. The parameters t0 and t1 are used for
   the first segment alone; later spans follow from leg lengths. A refused growth sets lost, and
   the outermost call then fails the fit. */
void ag_fit_acc_add(int total, const double* P0, const double* P1, const double* P2, const double* P3, double t0,
                    double t1, AG_FIT_ACC* acc)
{
    acc->total = total;
    if (!acc->knots) {
        acc->count = 0;
        if (!acc_grow(acc, 32, 34)) {
            acc->lost = 1;
            return;
        }
        acc->knots[0] = t0;
        acc->knots[1] = t1;
        ag_v_copy(P0, acc->cps, total);
        ag_v_copy(P1, acc->cps + total, total);
        ag_v_copy(P2, acc->cps + 2 * total, total);
        ag_v_copy(P3, acc->cps + 3 * total, total);
        acc->count = 1;
        return;
    }
    int c = acc->count, step = acc->three ? 3 : 2;
    /* The new knots reach index c + step, and the c + 3 points present grow by step. The test asks
       for one point slot more than that. */
    if (acc->capacity < c + step || acc_cp_slots(acc) < c + 3 + step + 1)
        if (!acc_grow(acc, acc->capacity + 1 + GROW, acc_cp_slots(acc) + GROW)) {
            acc->lost = 1;
            return;
        }
    double* K = acc->knots;
    /* Q is the last stored point, the joint with the segment being added. */
    double* Q = acc->cps + (size_t)(c + 2) * total;
    if (acc->three) {
        /* The joint stays a control point; the knots follow the legs at
         * the end. */
        K[c + 1] = K[c + 2] = K[c];
        K[c + 3] = K[c] + 1.0;
        ag_v_copy(P1, Q + total, total);
        ag_v_copy(P2, Q + 2 * total, total);
        ag_v_copy(P3, Q + 3 * total, total);
        acc->count += 3;
        return;
    }
    /* For legs in line, ratio is the length after the joint over the length before it. With legs 2
       and 3, num = 9, den = 6 and ratio = 1.5, so a previous span of 0.5 is followed by 0.75.
       Speed is then equal on both sides of the joint. */
    const double* P2prev = Q - total;
    double num = 0.0, den = 0.0;
    for (int k = 0; k < total; ++k) {
        num += (P1[k] - Q[k]) * (P1[k] - Q[k]);
        den += (Q[k] - P2prev[k]) * (P1[k] - Q[k]);
    }
    double ratio = den != 0.0 ? num / den : 1.0;
    /* Legs that vanish or turn back (a failed or degenerate segment) give
     * no usable ratio: the span would be empty, reversed or absurd. */
    if (!(ratio > 1e-6 && ratio < 1e6))
        ratio = 1.0;
    /* The double knot makes the joint implied: it divides the line from the previous P2 to the new
       P1 in the ratio of the two spans. So P1 overwrites the joint, and each further segment adds
       two points and two knots. */
    K[c + 1] = K[c];
    K[c + 2] = K[c] + (K[c] - K[c - 1]) * ratio;
    ag_v_copy(P1, Q, total);
    ag_v_copy(P2, Q + total, total);
    ag_v_copy(P3, Q + 2 * total, total);
    acc->count += 2;
}

/* ---- Output splines ------------------------------------------------------------ */

static AG_SPLINE* line_block(const double* P, const double* Q, int d, double a, double b)
{
    AG_SPLINE* bs = ag_bs_line_params(a, b, P, Q, d);
    return bs;
}

/* A degree-3 spline with count spans whose knots are K[0..count] (equal
 * values sharing one double) and control points from the block at off. */
static AG_SPLINE* block_spline(const double* K, int count, const double* cps, int total, int off, int d)
{
    /* The spline starts with no knots or points set. Nodes before node0 share its knot and nodes
       after the last span share the last one, which gives the clamped ends. */
    AG_SPLINE* bs = ag_bs_alloc(d, NULL, NULL, 0, 3, count, 0, 0);
    if (!bs)
        return NULL;
    AG_CNODE* q = bs->node0;
    ag_cnode_set_knot(q, K[0]);
    for (AG_CNODE* r = q->prev; r; r = r->prev)
        r->t = q->t;
    for (int i = 1; i <= count; ++i) {
        q = q->next;
        if (K[i] == K[i - 1])
            q->t = q->prev->t;
        else
            ag_cnode_set_knot(q, K[i]);
    }
    for (AG_CNODE* r = q->next; r; r = r->next)
        r->t = q->t;
    /* A refused knot leaves a node without one: no spline rather than a
     * broken one. */
    for (AG_CNODE* r = bs->node0; r; r = r->next)
        if (!r->t) {
            ag_bs_free((void**)&bs);
            return NULL;
        }
    /* Points go to the nodes from node0 to the end of the list, so cps must hold one for each of
       them, total doubles apart. The block's own d coordinates begin at off. */
    int i = 0;
    for (AG_CNODE* r = bs->node0; r; r = r->next, ++i)
        ag_v_copy(cps + (size_t)i * total + off, r->Pw, d);
    bs->node = bs->node0;
    ag_box_invalidate(bs);
    ag_bs_form_reset(bs);
    return bs;
}

/* Makes the splines for the normal layout, where all blocks share one knot vector. The knots array
   is changed in place, and an entry of out is null when its spline could not be made. */
void ag_fit_acc_splines(const double* S0, int count, double* knots, const double* cps, const double* t0,
                        const double* t1, const double* S1, int total, int n, const int* dims, AG_SPLINE** out)
{
    if (count == 0) {
        for (int b = 0, off = 0; b < n; off += dims[b], ++b)
            out[b] = line_block(S0 + off, S1 + off, dims[b], t0[b], t1[b]);
        return;
    }
    /* Spans derived from leg ratios add up to an arbitrary length, so they are stretched to the
       first block's interval. Knots 0, 1, 1, 3 with a wanted length of 1.5 become 0, 0.5, 0.5,
       1.5. A common factor keeps the span ratios, and with them the matching speeds. */
    double range = knots[count] - knots[0], want = t1[0] - t0[0];
    if (want > 1e-10 && range > 1e-10 && want != range)
        for (int i = 1; i <= count; ++i)
            knots[i] = knots[0] + (knots[i] - knots[0]) * want / range;
    /* The ends are remembered because widening narrow gaps can push the last knot outwards; the
       finished splines are then mapped back to this interval. */
    double first = knots[0], last = knots[count];
    int moved = 0;
    for (int i = 1; i <= count; ++i) {
        if (knots[i] == knots[i - 1])
            continue;
        double prev = knots[i - 1];
        if (knots[i] - prev < KNOT_GAP) {
            double v = prev + KNOT_GAP;
            for (int j = i; j <= count && (j == i || knots[j] == knots[i]); ++j)
                knots[j] = v;
            moved = 1;
        }
    }
    for (int b = 0, off = 0; b < n; off += dims[b], ++b) {
        out[b] = block_spline(knots, count, cps, total, off, dims[b]);
        if (out[b] && moved)
            ag_bs_reparam(out[b], first, last);
    }
}

void ag_fit_knots_from_legs(double length, double* knots, int segments, double* const* cps, int dim)
{
    /* knots[0], knots[1] hold the first segment's interval; cps are the
     * 3 segments + 1 points of the block, joints included. */
    for (int j = 1; j < segments; ++j) {
        const double *before = cps[3 * j - 1], *joint = cps[3 * j], *after = cps[3 * j + 1];
        double lb = ag_v_dist(before, joint, dim), la = ag_v_dist(joint, after, dim);
        /* The next span is the previous one times the leg after the joint over the leg before it:
           a span of 4 with legs 1 and 1.5 is followed by 6. A zero leg before the joint gives no
           ratio, so the span is repeated. */
        double h = knots[j] - knots[j - 1];
        knots[j + 1] = knots[j] + (lb > 0.0 ? h * la / lb : h);
    }
    /* Scaling assumes knots[0] is zero. The last knot is assigned rather than multiplied, so that
       blocks given the same length end on exactly the same value. */
    double f = knots[segments] > 0.0 ? length / knots[segments] : 1.0;
    for (int j = 1; j < segments; ++j)
        knots[j] *= f;
    knots[segments] = length;
}

void ag_fit_acc_splines3(const double* S1, const double* cps, const double* S0, int count, double* knots,
                         AG_SPLINE** out)
{
    static const int dims[3] = {3, 2, 2};
    if (count == 0) {
        for (int b = 0, off = 0; b < 3; off += dims[b], ++b)
            out[b] = line_block(S0 + off, S1 + off, dims[b], 0.0, 1.0);
        return;
    }
    /* In this layout count runs 1, 4, 7, so m is the number of segments, and the joints are still
       among the 3m + 1 points. */
    const int total = 7, m = (count + 2) / 3, np = 3 * m + 1;
    /* L is the length of the whole control polygon and first that of the first segment, both
       measured in the 3D block. All three splines are laid out on 0 to L, so they share a domain
       although their inner knots differ. */
    double L = 0.0, first = 0.0;
    for (int i = 0; i + 1 < np; ++i) {
        double leg = ag_v_dist(cps + (size_t)i * total, cps + (size_t)(i + 1) * total, 3);
        L += leg;
        if (i < 3)
            first += leg;
    }
    double** pts = ag_alloc(sizeof(double*) * (size_t)np);
    double* U = ag_alloc_dbl(m + 1);
    double* K = ag_alloc_dbl(2 * m);
    double* merged = ag_alloc_dbl((2 * m + 2) * total);
    /* Without memory, or with a first segment of no length in 3D, each block falls back to a
       straight line on 0 to 1. */
    if (!pts || !U || !K || !merged || !(first > 0.0)) {
        for (int b = 0, off = 0; b < 3; off += dims[b], ++b)
            out[b] = line_block(S0 + off, S1 + off, dims[b], 0.0, 1.0);
        goto done;
    }
    (void)knots; /* placeholders: each block's knots follow its legs */
    for (int b = 0, off = 0; b < 3; off += dims[b], ++b) {
        for (int i = 0; i < np; ++i)
            pts[i] = (double*)cps + (size_t)i * total + off;
        U[0] = 0.0;
        U[1] = first;
        ag_fit_knots_from_legs(L, U, m, pts, dims[b]);
        /* Double knots at the joints; the joints themselves are dropped. */
        int c = 0;
        K[c] = U[0];
        for (int j = 1; j < m; ++j) {
            K[++c] = U[j];
            K[++c] = U[j];
        }
        K[++c] = U[m];
        /* For m = 3 there are 10 points; dropping joints 3 and 6 leaves 8, which matches the 5
           spans in c plus 3. The double knots make those joints implied, as each block's spans
           follow its own legs. */
        int r = 0;
        for (int i = 0; i < np; ++i)
            if (i == 0 || i == np - 1 || i % 3 != 0)
                ag_v_copy(pts[i], merged + (size_t)(r++) * total, dims[b]);
        /* The offset is 0 because merged holds just the current block, still spaced by total. It
           is refilled for the next block, so the spline must have taken its points by then, and
           block_spline copies them. */
        out[b] = block_spline(K, c, merged, total, 0, dims[b]);
    }
done:
    if (pts)
        ag_dealloc((void**)&pts, sizeof(double*) * (size_t)np);
    if (U)
        ag_free_dbl(&U, m + 1);
    if (K)
        ag_free_dbl(&K, 2 * m);
    if (merged)
        ag_free_dbl(&merged, (2 * m + 2) * total);
}

/* ---- The recursive engine ------------------------------------------------------ */

/* Work arrays of one interval: parameters of the quarter and eighth
 * samples, their points and derivatives, the fitted sample and the inner
 * control points. */
typedef struct WORK {
    /* The record must stay where it was opened: its pointers may lead into its own stores. */
    double pstore[6 * STACK_BLOCKS];
    double sstore[9 * STACK_COORDS];
    double *p, *s;
    int n, total;
    double *tL, *tR, *tE, *sL, *sR, *sE;
    double *SL, *DL, *SR, *DR, *SE, *DE, *F, *P1, *P2;
} WORK;

/* Returns 0 if either array is refused. The other may have been allocated, so work_close is called
   in that case too. */
static int work_open(WORK* w, int n, int total)
{
    w->n = n;
    w->total = total;
    w->p = n < STACK_BLOCKS ? w->pstore : ag_alloc_dbl(6 * n);
    w->s = total < STACK_COORDS ? w->sstore : ag_alloc_dbl(9 * total);
    if (!w->p || !w->s)
        return 0;
    double** pp[6] = {&w->tL, &w->tR, &w->tE, &w->sL, &w->sR, &w->sE};
    for (int i = 0; i < 6; ++i)
        *pp[i] = w->p + (size_t)i * n;
    double** sp[9] = {&w->SL, &w->DL, &w->SR, &w->DR, &w->SE, &w->DE, &w->F, &w->P1, &w->P2};
    for (int i = 0; i < 9; ++i)
        *sp[i] = w->s + (size_t)i * total;
    return 1;
}

static void work_close(WORK* w)
{
    if (w->p && w->p != w->pstore)
        ag_free_dbl(&w->p, 6 * w->n);
    if (w->s && w->s != w->sstore)
        ag_free_dbl(&w->s, 9 * w->total);
}

/* One sample of the interval's test: the true sample between A and B (its
 * parameters written first), and the fitted point of every block nearest
 * to it within the block's bracket; s receives the parameters found. 1
 * when the check fails, -1 when the sample callback failed. */
typedef struct SEGMENT {
    AG_FIT_CTX* ctx;
    void* user;
    int n, depth, max_depth;
    const int* dims;
    const double *P0, *P1, *P2, *P3;
} SEGMENT;

static int test_point(SEGMENT* g, const double* tA, const double* SA, const double* DA, const double* tB,
                      const double* SB, const double* DB, double* t, double* S, double* D, const double* lo,
                      const double* hi, double* s, double* F, int given)
{
    /* With given set, t and S already hold the sample, as for the interval's middle. Otherwise the
       midpoint parameters are a proposal written to t before the call, and the callback receives t
       along with S and D. */
    if (!given) {
        for (int b = 0; b < g->n; ++b)
            t[b] = 0.5 * (tA[b] + tB[b]);
        if (g->ctx->sample_entry(g->ctx, g->depth, g->max_depth, g->user, g->n, g->dims, tA, SA, DA, tB, SB, DB, t, S,
                                 D) < 0)
            return -1;
    }
    for (int b = 0, off = 0; b < g->n; off += g->dims[b], ++b) {
        /* A null lo or hi stands for the segment's end, 0 or 1. The bracket comes from parameters
           found for neighbouring samples, which keeps the search on the matching stretch of the
           curve; they may come out reversed, hence the swap. */
        double a = lo ? lo[b] : 0.0, c = hi ? hi[b] : 1.0;
        if (a > c) {
            double x = a;
            a = c;
            c = x;
        }
        double x = 0.5 * (a + c);
        int r = ag_bez3_closest_t(g->dims[b], g->P0 + off, g->P1 + off, g->P2 + off, g->P3 + off, a, c, S + off, -1.0,
                                  ag_tol.sqrt_eps, 8, &x);
        /* When the search fails, the middle of the bracket serves as the parameter, so the check
           still gets a point for each block. */
        if (r < 0)
            x = 0.5 * (a + c);
        if (s)
            s[b] = x;
        ag_bez3_eval(g->dims[b], g->P0 + off, g->P1 + off, g->P2 + off, g->P3 + off, x, F + off, NULL);
    }
    return g->ctx->check_entry(g->ctx, g->depth, g->max_depth, g->user, g->n, g->dims, S, F) != 0;
}

/* Returns 0 when the check passed everywhere, -1 when no splines result, and 10 when a sample
   callback failed. An interval that is not split gives 1 to 7 for its first failing sample, or 8
   or 9 if degenerate; after a split, such codes become 1. Positive results still deliver splines.
   The accumulator must be zeroed before its first use, because the outermost call releases
   whatever it holds. */
int ag_fit_adaptive_ctx(AG_FIT_CTX* ctx, void* user, int n, const int* dims, const double* lower, const double* upper,
                        const double* t0, const double* S0, const double* D0, const double* tm, const double* Sm,
                        const double* Dm, const double* t1, const double* S1, const double* D1, int max_depth,
                        int depth, AG_SPLINE** out, AG_FIT_ACC* acc)
{
    if (!ctx || !acc || n < 1 || !dims || !out)
        return -1;
    /* The seven-coordinate mode is considered for a starting depth of -3 alone; the test comes
       before depth is reset to 0. */
    if (depth == -3)
        acc->three = is_three_curve(n, dims);
    int top = depth <= 0;
    int total = sum_dims(n, dims);
    if (top) {
        acc_release(acc);
        acc->lost = 0;
        acc->total = total;
        if (max_depth < 0)
            max_depth = 0;
        depth = 0;
    }
    WORK w;
    if (!work_open(&w, n, total)) {
        work_close(&w);
        if (top)
            acc_release(acc);
        return -1;
    }
    int result = 0, degenerate = 0, append = 0, split = 0;
    if (ag_fit_seg_ctrl(S0, total, n, dims, acc->three, lower, upper, t0, t1, D0, S1, D1, Sm, w.P1, w.P2) < 0) {
        degenerate = 1;
        /* From depth 3 on, a degenerate segment gets 9, which stops further splitting below. */
        result = depth >= 3 ? 9 : 8;
        /* A degenerate whole interval is allowed one split even if the caller asked for none, and
           the raised limit is passed on to both halves. */
        if (depth == 0 && max_depth == 0)
            max_depth = 1;
    }
    /* The user hook is asked once in 100 intervals, counted over the whole recursion. A nonzero
       answer ends the fit with -1, and nothing is appended or split. */
    if (++acc->calls % 100 == 0 && ag_call_user_hook()) {
        result = -1;
    } else if (!degenerate || depth < max_depth) {
        SEGMENT g = {ctx, user, n, depth, max_depth, dims, S0, w.P1, w.P2, S1};
        int steps = acc->three ? 3 : 7, failed = -1, sample_failed = 0;
        for (int step = 0; step < steps; ++step) {
            /* Steps 0 to 2 run even after a rejection, because a split needs the quarter samples
               with their derivatives as middles of the halves. The four eighth samples serve the
               check alone, so the first rejection ends them. */
            if (step >= 3 && failed >= 0)
                break;
            int r = 0;
            switch (step) {
            case 0: /* s0 into sE */
                /* The parameter found for the middle sample goes into sE and bounds the searches
                   of later steps, so this step has to come first. */
                r = test_point(&g, NULL, NULL, NULL, NULL, NULL, NULL, (double*)tm, (double*)Sm, NULL, NULL, NULL, w.sE,
                               w.F, 1);
                break;
            case 1: /* [0, s0], s1 into sL */
                r = test_point(&g, t0, S0, D0, tm, Sm, Dm, w.tL, w.SL, w.DL, NULL, w.sE, w.sL, w.F, 0);
                break;
            case 2: /* [s0, 1], s2 into sR */
                r = test_point(&g, tm, Sm, Dm, t1, S1, D1, w.tR, w.SR, w.DR, w.sE, NULL, w.sR, w.F, 0);
                break;
            case 3:
                /* This and the remaining steps share tE, SE and DE, as their samples are not
                   needed again. They pass null for s, which leaves the bracket values in sL, sE
                   and sR intact. The order is 3/8, 5/8, 1/8, 7/8. */
                r = test_point(&g, w.tL, w.SL, w.DL, tm, Sm, Dm, w.tE, w.SE, w.DE, w.sL, w.sE, NULL, w.F, 0);
                break;
            case 4:
                r = test_point(&g, tm, Sm, Dm, w.tR, w.SR, w.DR, w.tE, w.SE, w.DE, w.sE, w.sR, NULL, w.F, 0);
                break;
            case 5:
                r = test_point(&g, t0, S0, D0, w.tL, w.SL, w.DL, w.tE, w.SE, w.DE, NULL, w.sL, NULL, w.F, 0);
                break;
            default:
                r = test_point(&g, w.tR, w.SR, w.DR, t1, S1, D1, w.tE, w.SE, w.DE, w.sR, NULL, NULL, w.F, 0);
                break;
            }
            if (r < 0) {
                sample_failed = 1;
                break;
            }
            if (r > 0 && failed < 0)
                failed = step;
        }
        if (sample_failed) {
            /* The segment built so far is kept when sampling fails, so the collected curve has no
               hole. */
            result = 10;
            append = 1;
        } else if (result == 9) {
            append = 1;
        } else if ((failed >= 0 || degenerate) && depth < max_depth) {
            split = 1;
        } else {
            append = 1;
            /* At full depth a rejected segment is accepted all the same and the result names the
               sample: a first miss at step 1, the first quarter, gives 2. */
            if (failed >= 0 && !degenerate)
                result = failed + 1;
        }
    } else {
        append = 1;
    }
    if (split) {
        /* The left half must come first, since the accumulator joins each segment to the last one
           stored. Its ends are t0 and tm with the quarter sample as its middle, so nothing is
           sampled twice. */
        int r1 = ag_fit_adaptive_ctx(ctx, user, n, dims, lower, upper, t0, S0, D0, w.tL, w.SL, w.DL, tm, Sm, Dm,
                                     max_depth, depth + 1, out, acc);
        int r2 = r1 == -1 ? -1
                          : ag_fit_adaptive_ctx(ctx, user, n, dims, lower, upper, tm, Sm, Dm, w.tR, w.SR, w.DR, t1, S1,
                                                D1, max_depth, depth + 1, out, acc);
        /* The worse outcome wins: -1 for an aborted fit, then 10 for a failed sample, then 1 for
           any other miss. Zero needs both halves to be zero. */
        result = r1 == -1 || r2 == -1 ? -1 : r1 == 10 || r2 == 10 ? 10 : r1 == 0 && r2 == 0 ? 0 : 1;
    } else if (append) {
        ag_fit_acc_add(total, S0, w.P1, w.P2, S1, t0[0], t1[0], acc);
    }
    /* The halves read their middle samples from this record, so it is closed after both have
       returned. */
    work_close(&w);
    if (top) {
        if (!acc->knots || acc->lost)
            result = -1;
        if (result != -1) {
            if (acc->three)
                ag_fit_acc_splines3(S1, acc->cps, S0, acc->count, acc->knots, out);
            else
                ag_fit_acc_splines(S0, acc->count, acc->knots, acc->cps, t0, t1, S1, total, n, dims, out);
            /* A block that could not be made fails the whole fit. */
            int missing = 0;
            for (int b = 0; b < n; ++b)
                missing |= !out[b];
            if (missing) {
                /* The splines that did succeed are freed as well, so the caller receives either
                   all blocks or none. */
                for (int b = 0; b < n; ++b)
                    if (out[b])
                        ag_bs_free((void**)&out[b]);
                result = -1;
            }
        } else {
            for (int b = 0; b < n; ++b)
                out[b] = NULL;
        }
        acc_release(acc);
    }
    return result;
}

/* Entry for callers with plain callbacks: it wraps them in a context with the forwarding entries
   and uses a local accumulator, which the outermost engine call empties before it returns. A depth
   of -3 is passed through and asks for the seven-coordinate mode. */
int ag_fit_adaptive(ag_fit_check_fn check, ag_fit_sample_fn sample, void* user, int n, const int* dims,
                    const double* lower, const double* upper, const double* t0, const double* S0, const double* D0,
                    const double* tm, const double* Sm, const double* Dm, const double* t1, const double* S1,
                    const double* D1, int max_depth, int depth, AG_SPLINE** out)
{
    if (!check || !sample)
        return -1;
    AG_FIT_CTX ctx;
    ag_fit_ctx_init(&ctx);
    ctx.check_entry = ag_fit_check_fwd;
    ctx.sample_entry = ag_fit_sample_fwd;
    ctx.check = check;
    ctx.sample = sample;
    AG_FIT_ACC acc;
    memset(&acc, 0, sizeof acc);
    /* Always a fit of its own: a positive depth would leave the collected
     * segments unfinished. */
    return ag_fit_adaptive_ctx(&ctx, user, n, dims, lower, upper, t0, S0, D0, tm, Sm, Dm, t1, S1, D1, max_depth,
                               depth > 0 ? 0 : depth, out, &acc);
}
