/* Crossings of lines with trimming loops in parameter space: the count of
 * crossings of the upward ray from a point with one edge's pedge (its
 * parity over a loop says inside or outside), and the lowest crossing of a
 * line u = X (or v = Y) with a loop. Each loop vertex is judged once, at
 * the spline that arrives there. */
#include <math.h>

#include "geometry/topology/ag_uv_trim_internal.h"

static const double VERTEX_TOL = 1e-10;

static int between(double y, double a, double b) { return (a <= y && y <= b) || (b <= y && y <= a); }

/* Only a spline whose last point is at X answers here. One that merely starts at X gives 0,
   because the spline arriving at that vertex accounts for it. Negative means the point is on the
   loop. */
int ag_bs_ray_end_crossing(double X, double Y, double tol, AG_TEDGE* te, AG_SPLINE* bs)
{
    double F[2], L[2];
    if (!ag_uv_ends(bs, F, L) || fabs(X - L[0]) >= tol)
        return 0;
    /* Both ends at X make the spline run along the ray: the point is on it or it adds nothing, and
       the parity is left to the splines on either side. */
    if (fabs(X - F[0]) < tol)
        return between(Y, F[1], L[1]) ? -1 : 0;
    AG_TEDGE* at = NULL;
    AG_SPLINE* S = ag_uv_walk_past(te, bs, 0, X, tol, &at);
    double G[2], H[2];
    if (!S || !ag_uv_ends(S, G, H))
        return 0;
    /* The stretch from the arrival to the start of S runs along X, so a point level with it is on
       the loop. */
    if (between(Y, L[1], G[1]))
        return -1;
    /* The vertex is above the point and counts only if the loop passes through X. Arriving from u
       = 0 at X = 1, a next end at u = 2 gives 1, while one at u = 0 turns back and gives 0. */
    if (Y < L[1]) {
        if (L[0] <= F[0])
            return L[0] < H[0] ? 0 : 1;
        return L[0] >= H[0] ? 0 : 1;
    }
    return 0;
}

/* Relies on the splines being monotone in u and v, so that the box of the end points bounds the
   whole piece and a line X inside it is crossed once. */
int ag_te_ray_crossings(double X, double Y, AG_TEDGE* te, int* status)
{
    int count = 0;
    *status = 0;
    if (!te || !te->pedge)
        return 0;
    AG_SPLINE* bs = te->pedge->bs0;
    for (int i = 0; i < te->pedge->nbs && bs && count >= 0; ++i, bs = bs->next) {
        double mn[2], mx[2];
        if (!ag_uv_ends(bs, mn, mx))
            continue;
        ag_bs_end_box(bs, mn, mx);
        if (Y > mx[1])
            continue;
        double tol = 1e-10 * fmax(1.0, (mx[0] - mn[0]) + 0.5 * fabs(mx[0] + mn[0]));
        int r;
        if (mn[0] + tol <= X && X <= mx[0] - tol) {
            /* Below the whole box, the crossing is certainly above the point and needs no root
               search. */
            if (Y < mn[1]) {
                r = 1;
            } else {
                int st = 0;
                r = ag_bs_mono_side(X, Y, bs, &st);
                if (st)
                    *status = 1;
            }
        } else {
            r = ag_bs_ray_end_crossing(X, Y, tol, te, bs);
        }
        /* A negative answer replaces the sum and ends the loop, so the caller sees it undiluted. */
        if (r < 0)
            count = r;
        else
            count += r;
    }
    return count;
}

/* ---- Lowest crossings; axis 0 the line u = X answering v, 1 the line
 * v = Y answering u. ---- */

static int bs_end_low(int a, double x, AG_SPLINE* bs, double* best, double* t, int* kind)
{
    int o = 1 - a;
    double F[2], L[2];
    *kind = 0;
    if (!ag_uv_ends(bs, F, L) || fabs(x - L[a]) >= VERTEX_TOL)
        return 0;
    /* The spline lies along the line, so its lower end is the candidate, the start on a tie; kind
       2 marks this case. */
    if (fabs(x - F[a]) < VERTEX_TOL) {
        int lower_last = L[o] < F[o];
        double low = lower_last ? L[o] : F[o];
        if (*best < low)
            return 0;
        *best = low;
        *t = *(lower_last ? bs->noden : bs->node0)->t;
        *kind = 2;
        return 1;
    }
    /* An equal value is still accepted, which lets a vertex replace a crossing found at the same
       height. */
    if (*best < L[o])
        return 0;
    *best = L[o];
    *t = *bs->noden->t;
    *kind = 1;
    return 1;
}

/* best is both limit and answer: the caller's value bounds the search and is overwritten only on
   success. kind becomes 1 when the crossing is within knot_tol of an end of its knot span. */
static int bs_low_cross(int a, double X, AG_SPLINE* bs, double knot_tol, double* best, double* t, int* kind,
                        int* status)
{
    *kind = 0;
    *status = 0;
    double v = *best;
    int st = 0;
    int found = a == 0 ? ag_bs_mono_v_at_u(X, bs, &v, t, &st) : ag_bs_mono_u_at_v(X, bs, &v, t, &st);
    if (st)
        *status = 1;
    if (!found)
        return 0;
    (void)ag_bs_find_span(*t, bs); /* outside the domain: the end span nearest */
    int near = (*t - *bs->node->t < knot_tol) || (*bs->node->next->t - *t < knot_tol);
    if (v < *best || near) {
        *best = v;
        *kind = near;
        return 1;
    }
    return 0;
}

/* Keeps the lowest candidate over the edge's splines. When nothing is taken, best, t and kind stay
   as the caller left them. */
static int te_low_cross(int a, double X, AG_TEDGE* te, double knot_tol, double* best, double* t, int* kind, int* status)
{
    const double tol1 = 10.0 * ldexp(1.0, -52);
    int o = 1 - a, taken = 0;
    *status = 0;
    if (!te || !te->pedge)
        return 0;
    AG_SPLINE* bs = te->pedge->bs0;
    for (int i = 0; i < te->pedge->nbs && bs; ++i, bs = bs->next) {
        double mn[2], mx[2];
        int meets = ag_uv_line_meets(bs, a, X, tol1, mn, mx);
        /* A spline that starts above the best value so far cannot improve on it. */
        if (!meets || *best < mn[o])
            continue;
        double lb = *best, lt = 0.0;
        int lk = 0, ls = 0, r;
        if (meets == 1) {
            r = bs_low_cross(a, X, bs, knot_tol, &lb, &lt, &lk, &ls);
            if (ls)
                *status = 1;
        } else {
            /* At a side of the box the side's own coordinate replaces X, so the rounding slack in
               tol1 does not carry into the vertex test. */
            r = bs_end_low(a, meets == 2 ? mn[a] : mx[a], bs, &lb, &lt, &lk);
        }
        /* Candidates are judged on copies, so a rejected one leaves best alone. A tie wins only
           with a nonzero kind, so the caller learns that the crossing is at a vertex or knot. */
        if (r && (lb < *best || lk > 0)) {
            *best = lb;
            *t = lt;
            *kind = lk;
            taken = 1;
        }
    }
    return taken;
}

/* Answers 1 with the edge, parameter and kind, or -1 when nothing at or below the incoming best is
   taken; t is then not written. */
static int bnd_low_cross(int a, double X, AG_BOUNDARY* bnd, double* best, AG_TEDGE** te_out, double* t, int* kind,
                         int* status)
{
    const double tol1 = 10.0 * ldexp(1.0, -52), knot_tol = 1e-9;
    int o = 1 - a, result = -1;
    *status = 0;
    *te_out = NULL;
    *kind = 0;
    if (!bnd || !bnd->te0)
        return -1;
    AG_TEDGE* te = bnd->te0;
    do {
        /* Seam edges are passed over, as are edges without a pedge or a box. */
        AG_BOX* box = te->pedge && !ag_te_is_seam(te) ? ag_box(te->pedge) : NULL;
        if (box && !(*best < box->min[o]) && X >= box->min[a] - tol1 && X <= box->max[a] + tol1) {
            double lb = *best, lt = 0.0;
            int lk = 0, ls = 0;
            int r = te_low_cross(a, X, te, knot_tol, &lb, &lt, &lk, &ls);
            if (ls)
                *status = 1;
            if (r && (lb < *best || lk > 0)) {
                *best = lb;
                *t = lt;
                *te_out = te;
                *kind = lk;
                result = 1;
            }
        }
        te = te->next;
    } while (te && te != bnd->te0);
    return result;
}

/* best must be set before the call, to a value above the loop if there is no limit. */
int ag_bnd_low_cross_u(double X, AG_BOUNDARY* bnd, double unused, double* best, AG_TEDGE** te, double* t, int* kind,
                       int* status)
{
    (void)unused;
    return bnd_low_cross(0, X, bnd, best, te, t, kind, status);
}

int ag_bnd_low_cross_v(double Y, AG_BOUNDARY* bnd, double unused, double* best, AG_TEDGE** te, double* t, int* kind,
                       int* status)
{
    (void)unused;
    return bnd_low_cross(1, Y, bnd, best, te, t, kind, status);
}

/* Unlike the loop search, the caller chooses the knot tolerance here, and kind is not cleared when
   the answer is 0. */
int ag_te_low_cross_u(double X, AG_TEDGE* te, double knot_tol, double* best, double* t, int* kind, int* status)
{
    return te_low_cross(0, X, te, knot_tol, best, t, kind, status);
}

int ag_te_low_cross_v(double Y, AG_TEDGE* te, double knot_tol, double* best, double* t, int* kind, int* status)
{
    return te_low_cross(1, Y, te, knot_tol, best, t, kind, status);
}

/* The span search works on the spline itself, and its current node is not put back afterwards. */
int ag_bs_low_cross_u(double X, AG_SPLINE* bs, double knot_tol, double* best, double* t, int* kind, int* status)
{
    return bs_low_cross(0, X, bs, knot_tol, best, t, kind, status);
}

int ag_bs_low_cross_v(double Y, AG_SPLINE* bs, double knot_tol, double* best, double* t, int* kind, int* status)
{
    return bs_low_cross(1, Y, bs, knot_tol, best, t, kind, status);
}

/* Gives 0 when only the first point is at x, so walking a loop spline by spline does not report a
   vertex twice. */
int ag_bs_end_low_u(double x, AG_SPLINE* bs, double* best, double* t, int* kind)
{
    return bs_end_low(0, x, bs, best, t, kind);
}

int ag_bs_end_low_v(double y, AG_SPLINE* bs, double* best, double* t, int* kind)
{
    return bs_end_low(1, y, bs, best, t, kind);
}
