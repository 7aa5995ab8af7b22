/* Cutting a spline where its height along a direction turns: one Bezier
 * span at a time, a span whose control heights rise (or fall) throughout
 * is monotone as it stands; any other has its stationary points found on
 * its power form. The cuts are records of how the height behaves on each
 * side, kept in parameter order and closed into a ring. */
#include <math.h>

#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_height.h"

/* Sizes the fixed coefficient arrays; ag_bs_monotone_pieces turns away higher degrees before they
   are used. */
enum { MAX_DEGREE = 31 };

/* Kinds describe the height beside a point: 0 is flat, 1 and -1 rise or fall right up to the end,
   and 2 and -2 rise or fall but level out at the point itself. */
static int stationary_or_flat(int k) { return k == 0 || k == 2 || k == -2; }

/* Links the new record to its neighbours by overwriting their pointers. The head is set just when
   it was empty, so a caller that puts a record in front must move the head itself. If allocation
   fails, no link has changed. */
AG_MONO_PT* ag_mono_pt_new(AG_SPLINE* bs, int before, int after, AG_CNODE* node, double t, AG_MONO_PT* prev,
                           AG_MONO_PT* next, AG_MONO_PT** head)
{
    AG_MONO_PT* p = ag_alloc(sizeof *p);
    if (!p)
        return NULL;
    p->spline = bs;
    p->before = before;
    p->after = after;
    p->node = node;
    p->t = t;
    p->prev = prev;
    p->next = next;
    if (prev)
        prev->next = p;
    if (next)
        next->prev = p;
    if (!*head)
        *head = p;
    return p;
}

/* Removes the record at the cursor and steps the cursor back. Dropping the sole record leaves both
   head and cursor NULL. */
void ag_mono_pt_drop_last(AG_MONO_PT** head, AG_MONO_PT** cur)
{
    AG_MONO_PT* p = *cur;
    if (!p)
        return;
    if (p->prev && p->prev != p)
        p->prev->next = p->next == p ? NULL : p->next;
    *cur = p->prev && p->prev != p ? p->prev : NULL;
    if (*head == p)
        *head = NULL;
    void* v = p;
    ag_dealloc(&v, sizeof *p);
}

void ag_mono_pt_ring_free(AG_MONO_PT* head)
{
    AG_MONO_PT* p = head;
    while (p) {
        /* The successor is read before the record is released, and stopping at either NULL or head
           lets the same loop free an unfinished chain and a closed ring. */
        AG_MONO_PT* next = p->next == head ? NULL : p->next;
        void* v = p;
        ag_dealloc(&v, sizeof *p);
        p = next;
    }
}

/* Power-form coefficients of a scalar Bezier polynomial. */
static void bezier_to_power(const double* b, int n, double* c)
{
    double diff[MAX_DEGREE + 1];
    for (int i = 0; i <= n; ++i)
        diff[i] = b[i];
    /* Coefficient k is C(n,k) times the k-th forward difference at the start. For b = {0, 1, 0}
       the leading differences are 0, 1 and -2, giving 2s - 2s^2. */
    for (int k = 0; k <= n; ++k) {
        c[k] = ag_binom(n, k) * diff[0];
        for (int i = 0; i < n - k; ++i)
            diff[i] = diff[i + 1] - diff[i];
    }
}

static double horner(const double* c, int n, double s)
{
    double v = 0.0;
    for (int i = n; i >= 0; --i)
        v = v * s + c[i];
    return v;
}

/* The first (from = 1) or last non-zero leg sign, as 1 at the polygon's
 * end leg and 2 further in; 0 when all legs are flat. */
static int end_kind(const int* legs, int n, int from_start)
{
    /* The slope at a Bezier end is proportional to its end leg, so a flat end leg means the height
       is stationary there. Legs {0, 1, -1} give 2 from the start and -1 from the end. */
    for (int k = 0; k < n; ++k) {
        int i = from_start ? k : n - 1 - k;
        if (legs[i])
            return k == 0 ? legs[i] : 2 * legs[i];
    }
    return 0;
}

/* Writes the span's two ends and the stationary points between them, and returns how many. Heights
   {0, 1, 0} without weights over t from 2 to 4 give the derivative 2 - 4s, so the cut is at s =
   0.5, t = 3, with kinds 2 before and -2 after. */
int ag_bs_span_crit(int n, const double* h, const double* w, double t0, double t1, double* params, int* before,
                    int* after)
{
    int legs[MAX_DEGREE];
    for (int i = 0; i < n; ++i)
        legs[i] = ag_sign_tol(h[i + 1] - h[i], 1e-6);
    int S = end_kind(legs, n, 1), E = end_kind(legs, n, 0);
    params[0] = t0;
    before[0] = AG_MONO_NONE;
    /* Both kinds are zero just when every leg is flat; the whole span is then one flat stretch. */
    if (S == 0 && E == 0) {
        params[1] = t1;
        before[1] = 0;
        after[0] = 0;
        after[1] = AG_MONO_NONE;
        return 2;
    }
    after[0] = S;
    int m = 0;
    double roots[2 * MAX_DEGREE + 2], hr[2 * MAX_DEGREE + 2];
    if (n >= 2) {
        double N[MAX_DEGREE + 1], W[MAX_DEGREE + 1], b[MAX_DEGREE + 1], f[2 * MAX_DEGREE + 1];
        /* A rational height is N / W, so the numerator needs the heights multiplied by their
           weights. */
        for (int i = 0; i <= n; ++i)
            b[i] = w ? w[i] * h[i] : h[i];
        bezier_to_power(b, n, N);
        int df;
        if (w) {
            bezier_to_power(w, n, W);
            double N1[MAX_DEGREE + 1], W1[MAX_DEGREE + 1], x[2 * MAX_DEGREE + 1], y[2 * MAX_DEGREE + 1];
            int dn1, dw1, dx, dy;
            /* The derivative of N / W vanishes where N'W - NW' does; the squared denominator can
               be left out. */
            ag_poly_deriv(N, n, N1, &dn1);
            ag_poly_deriv(W, n, W1, &dw1);
            ag_poly_mul(N1, dn1, W, n, x, &dx);
            ag_poly_mul(N, n, W1, dw1, y, &dy);
            ag_poly_sub(x, dx, y, dy, f, &df);
        } else {
            ag_poly_deriv(N, n, f, &df);
        }
        /* A derivative of degree zero has no isolated root, so the root finder is skipped. A
           negative count from it is treated as no roots. */
        m = df < 1 ? 0 : ag_poly_roots(f, df, 0.0, 0, 1.0, 0, roots);
        if (m < 0)
            m = 0;
        /* When an end is itself stationary, the derivative has a root there too. That root is
           dropped, since the end already has its own entry and would be cut twice. These tests
           rely on the roots being in ascending order. */
        int first = 0;
        if (m > 0 && (S == 2 || S == -2) && roots[0] < 1e-5)
            first = 1;
        if (m > first && (E == 2 || E == -2) && roots[m - 1] > 0.99999)
            --m;
        for (int j = first; j < m; ++j) {
            roots[j - first] = roots[j];
            double s = roots[j];
            hr[j - first] = horner(N, n, s) / (w ? horner(W, n, s) : 1.0);
        }
        m -= first;
    }
    for (int j = 0; j < m; ++j) {
        /* Each side's kind comes from the height change to the neighbouring cut or span end, not
           from the second derivative, so a level inflection correctly gets the same sign on both
           sides. */
        double prev = j ? hr[j - 1] : h[0], next = j + 1 < m ? hr[j + 1] : h[n];
        params[j + 1] = t0 + roots[j] * (t1 - t0);
        before[j + 1] = 2 * ag_sign_tol(hr[j] - prev, 0.0);
        after[j + 1] = 2 * ag_sign_tol(next - hr[j], 0.0);
    }
    params[m + 1] = t1;
    before[m + 1] = E;
    after[m + 1] = AG_MONO_NONE;
    return m + 2;
}

/* The records as they are built: a chain in parameter order. */
typedef struct MONO_RUN {
    AG_SPLINE* bs;
    AG_MONO_PT* head;
    AG_MONO_PT* cur;
    /* running and e hold the kind at the end of the latest span and f the kind at the start of the
       first. open means the last record still waits for its after side, and first that no span has
       been taken yet. */
    int closed, running, first, open, f, e, failed;
} MONO_RUN;

static void add(MONO_RUN* r, int before, int after, AG_CNODE* node, double t)
{
    AG_MONO_PT* p = ag_mono_pt_new(r->bs, before, after, node, t, r->cur, NULL, &r->head);
    if (p)
        r->cur = p;
    else
        r->failed = 1;
}

/* One span's cuts (count params with their kinds) into the run. */
static void take_span(MONO_RUN* r, AG_CNODE* q, const double* params, const int* before, const int* after, int count,
                      int analysed)
{
    /* The join between two spans gets a record just where the height turns, levels out or is flat;
       a join inside a steady rise or fall leaves none. */
    int S = after[0], E = before[count - 1];
    if (r->open) {
        /* Three flat spans in a row therefore keep two records, one at each end of the stretch. */
        if (r->cur->before == 0 && S == 0)
            ag_mono_pt_drop_last(&r->head, &r->cur); /* the flat stretch goes on */
        else
            r->cur->after = S;
        r->open = 0;
    } else if (stationary_or_flat(S) || S == -r->running || (r->first && !(r->closed && !analysed))) {
        /* An open spline gets a record at its start in every case. For a closed one whose first
           span is plainly monotone it is held back, because whether the seam is a cut depends on
           the last span. */
        add(r, r->running, S, q, params[0]);
    }
    for (int j = 1; j + 1 < count; ++j)
        add(r, before[j], after[j], q, params[j]);
    if (stationary_or_flat(E)) {
        /* The after side depends on the next span, so it is left blank and the run is marked open
           until take_span or finish fills it. */
        add(r, E, AG_MONO_NONE, q, params[count - 1]);
        r->open = 1;
    }
    if (r->first)
        r->f = S;
    r->first = 0;
    r->running = r->e = E;
}

/* Open ends, or the seam of a closed spline; then the chain becomes a
 * ring. */
static void finish(MONO_RUN* r, AG_CNODE* last, double t_start, double t_end)
{
    if (!r->closed) {
        if (r->open)
            r->cur->after = AG_MONO_END;
        else
            add(r, r->e, AG_MONO_END, last, t_end);
    } else {
        /* The chain starts with a seam record just if one was added at the very start parameter. */
        AG_MONO_PT* first = r->head && r->head->t == t_start ? r->head : NULL;
        if (first && stationary_or_flat(r->f)) {
            if (stationary_or_flat(r->e)) {
                r->cur->after = AG_MONO_SEAM;
                first->before = AG_MONO_SEAM;
            } else {
                first->before = r->e;
            }
        } else if (stationary_or_flat(r->e)) {
            r->cur->after = AG_MONO_SEAM;
        } else if (r->e == -r->f) {
            /* The height turns at the seam, so a record goes in front of the chain; the head is
               then moved by hand because it was already set. */
            AG_MONO_PT* p = ag_mono_pt_new(r->bs, r->e, AG_MONO_SEAM, r->bs->node0, t_start, NULL, r->head, &r->head);
            if (p)
                r->head = p;
            else
                r->failed = 1;
        } else if (first && !stationary_or_flat(first->after)) {
            /* The seam lies inside a monotone stretch. */
            if (first->next == r->cur || !first->next) {
                /* Without the seam record at most one other would remain, so everything is
                   released and the head stays NULL. */
                ag_mono_pt_ring_free(r->head);
                r->head = r->cur = NULL;
                return;
            }
            /* The next record takes over as head before the seam record is freed, so the chain
               stays reachable. */
            r->head = first->next;
            r->head->prev = NULL;
            void* v = first;
            ag_dealloc(&v, sizeof *first);
        }
    }
    if (r->head && r->cur) {
        /* A single record ends up linked to itself. */
        r->head->prev = r->cur;
        r->cur->next = r->head;
    }
}

/* Kinds of one leg of a degree 1 spline, as a span. */
static int leg_kinds(const double* P, const double* Q, const double* d, int dim, double t0, double t1, double* params,
                     int* before, int* after)
{
    /* The height along a straight leg has a constant slope, so kinds 2 and -2 cannot occur. */
    int c = ag_sign_tol(ag_v_dot(Q, d, dim) - ag_v_dot(P, d, dim), 1e-6);
    params[0] = t0;
    params[1] = t1;
    before[0] = after[1] = AG_MONO_NONE;
    after[0] = before[1] = c;
    return 2;
}

static void cartesian(const AG_SPLINE* bs, const double* Pw, double* P, double* w)
{
    int dim = bs->dim;
    /* The weight is 1 for a non-rational spline. Coordinates are divided by it just when rat is
       -1, the layout that stores them multiplied. */
    double wt = bs->rat ? Pw[dim] : 1.0;
    for (int i = 0; i < dim; ++i)
        P[i] = bs->rat == -1 ? Pw[i] / wt : Pw[i];
    if (w)
        *w = wt;
}

void ag_bs_monotone_pieces_linear(const double* d, AG_SPLINE* bs, AG_MONO_PT** head)
{
    *head = NULL;
    MONO_RUN r = {.bs = bs, .closed = ag_bs_form(bs) != 0, .first = 1};
    /* This becomes the before side of the first record, when one is made at the start. */
    r.running = r.closed ? AG_MONO_SEAM : AG_MONO_END;
    AG_CNODE* last = NULL;
    for (AG_CNODE* q = ag_bs_first_span(bs); q && !r.failed; q = ag_bs_next_span(bs, q)) {
        double P[AG_MAX_DIM], Q[AG_MAX_DIM], params[2];
        int before[2], after[2];
        cartesian(bs, q->Pw, P, NULL);
        cartesian(bs, q->next->Pw, Q, NULL);
        leg_kinds(P, Q, d, bs->dim, *q->t, *q->next->t, params, before, after);
        take_span(&r, q, params, before, after, 2, 0);
        last = q;
    }
    if (last && !r.failed)
        finish(&r, last, *bs->node0->t, *bs->noden->t);
    if (r.failed) {
        ag_mono_pt_ring_free(r.head);
        r.head = NULL;
    }
    *head = r.head;
}

void ag_bs_monotone_pieces(const double* d, AG_SPLINE* bs, AG_MONO_PT** head, int* err)
{
    *head = NULL;
    *err = 0;
    if (!bs || !bs->node0 || bs->degree < 1 || bs->degree > MAX_DEGREE || bs->dim > AG_MAX_DIM)
        return;
    if (bs->degree == 1) {
        ag_bs_monotone_pieces_linear(d, bs, head);
        return;
    }
    MONO_RUN r = {.bs = bs, .closed = ag_bs_form(bs) != 0, .first = 1};
    r.running = r.closed ? AG_MONO_SEAM : AG_MONO_END;
    /* The loop moves bs->node to pick the span to convert, so the caller's position is kept here
       and put back after the loop, also when it ends early. */
    AG_CNODE *keep = bs->node, *last = NULL;
    int n = bs->degree;
    for (AG_CNODE* q = ag_bs_first_span(bs); q && !r.failed; q = ag_bs_next_span(bs, q)) {
        bs->node = q;
        AG_SPLINE* seg = ag_bs_span_bezier(bs, NULL);
        if (!seg) {
            *err = 1;
            r.failed = 1;
            break;
        }
        double h[MAX_DEGREE + 1], w[MAX_DEGREE + 1], params[MAX_DEGREE + 2];
        int before[MAX_DEGREE + 2], after[MAX_DEGREE + 2], legs_up = 1, legs_down = 1;
        AG_CNODE* c = seg->node0;
        for (int i = 0; i <= n; ++i, c = c->next) {
            double P[AG_MAX_DIM];
            cartesian(seg, c->Pw, P, &w[i]);
            h[i] = ag_v_dot(P, d, bs->dim);
            if (i) {
                int s = ag_sign_tol(h[i] - h[i - 1], 1e-6);
                /* A leg that is flat within the tolerance clears both flags, which sends the span
                   to the full analysis. */
                legs_up &= s == 1;
                legs_down &= s == -1;
            }
        }
        double t0 = *q->t, t1 = *q->next->t;
        /* The heights, weights and parameters have been copied out, so the temporary Bezier can go
           before the analysis. */
        ag_bs_release(&seg);
        int count, analysed = !(legs_up || legs_down);
        if (analysed) {
            count = ag_bs_span_crit(n, h, bs->rat ? w : NULL, t0, t1, params, before, after);
        } else {
            /* A monotone control polygon: a monotone span. */
            int s = legs_up ? 1 : -1;
            params[0] = t0;
            params[1] = t1;
            before[0] = after[1] = AG_MONO_NONE;
            after[0] = before[1] = s;
            count = 2;
        }
        take_span(&r, q, params, before, after, count, analysed);
        last = q;
    }
    bs->node = keep;
    if (last && !r.failed)
        finish(&r, last, *bs->node0->t, *bs->noden->t);
    /* After a failure the partial chain is freed and the caller gets NULL, never an incomplete set
       of cuts. */
    if (r.failed) {
        ag_mono_pt_ring_free(r.head);
        r.head = NULL;
    }
    *head = r.head;
}
