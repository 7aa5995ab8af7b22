/* Capsules bounding pieces of a Bezier segment: made from the piece's
 * control polygon (or from an attached exact evaluator), copied, measured
 * against each other and against points. */
#include "geometry/ag_capsule.h"
#include "geometry/curves/ag_spline_internal.h"

#include <string.h>

/* Kernel error of a capsule that cannot be computed. */
#define ERR_CAPSULE 5010
/* Serves as the smallest usable chord length, the tolerance for a backward step along the axis and
   the smallest usable weight. */
#define TINY 2.22e-15
/* Largest degree and dimension a capsule is computed for. */
#define MAX_DEGREE 32

/* The zeroed capsule has no direction yet; ag_bez_capsules has to fill it before any distance is
   measured. */
AG_CAPSULE* ag_capsule_new(void)
{
    AG_CAPSULE* cap = ag_alloc(sizeof *cap);
    if (cap)
        memset(cap, 0, sizeof *cap);
    return cap;
}

void ag_capsule_free(AG_CAPSULE** pcap) { ag_dealloc((void**)pcap, sizeof(AG_CAPSULE)); }

/* A null target gets a new capsule that the caller must free, and null comes back if that
   allocation fails. A null source leaves the target unchanged. */
AG_CAPSULE* ag_capsule_copy(const AG_CAPSULE* from, AG_CAPSULE* to, int dim)
{
    (void)dim;
    if (!from)
        return to;
    if (!to)
        to = ag_capsule_new();
    if (to)
        *to = *from;
    return to;
}

/* Distance between the axis segments less both radii, never below 0. Axes 5 apart with radii 1 and
   2 give 2, and overlapping capsules give 0. */
double ag_capsule_dist(const AG_CAPSULE* a, const AG_CAPSULE* b, int dim)
{
    (void)dim;
    double s, t, s2, t2;
    int parallel, unique;
    double d2 = ag_seg_seg_dist2(a->P, a->dir, a->len, b->P, b->dir, b->len, &s, &t, &s2, &t2, &parallel, &unique, 3);
    double d = sqrt(d2 > 0.0 ? d2 : 0.0) - a->radius - b->radius;
    return d > 0.0 ? d : 0.0;
}

int ag_capsule_pt_within(const AG_CAPSULE* cap, const double* P, double tol, int dim)
{
    double X[3] = {0, 0, 0}, foot[3];
    ag_v_copy(P, X, dim < 3 ? dim : 3);
    double s = ag_v_dot_diff(X, cap->P, cap->dir, 3);
    /* The foot is held to the axis segment, so beyond an end the distance is taken to the end
       point and the capsule has rounded caps. */
    if (s >= 0.0)
        ag_v_add_scaled(cap->P, s < cap->len ? s : cap->len, cap->dir, foot, 3);
    else
        ag_v_copy(cap->P, foot, 3);
    double r = tol + cap->radius;
    /* Comparing squares saves the root; it is valid because the sum of radius and tolerance is not
       negative. */
    return ag_v_dist2(X, foot, 3) <= r * r;
}

/* Capsule of the control points Q[0..d] (3D). */
static void polygon_capsule(double (*Q)[3], int d, AG_CAPSULE* cap)
{
    double len = ag_v_dist(Q[d], Q[0], 3);
    ag_v_copy(Q[0], cap->P, 3);
    cap->len = len;
    cap->radius = cap->flat = 0.0;
    if (len < TINY) {
        /* Setting a vector answers the vector it filled. */
        (void)ag_v3_set(cap->dir, 1.0, 0.0, 0.0);
        cap->len = 0.0;
        return;
    }
    ag_v_sub(Q[d], Q[0], cap->dir, 3);
    ag_v_scale(1.0 / len, cap->dir, cap->dir, 3);
    /* A straight piece is its own axis, with radius and flatness 0. */
    if (d == 1)
        return;
    /* The axis runs through the mean of the points, level with Q0. */
    double C[3] = {0, 0, 0};
    for (int k = 0; k <= d; ++k)
        ag_v_add(C, Q[k], C, 3);
    ag_v_scale(1.0 / (d + 1), C, C, 3);
    /* C slides along the axis direction until it is level with Q0. Positions measured from C then
       run from 0 at Q0 to len at Q[d]. */
    ag_v_dec_scaled(ag_v_dot_diff(C, Q[0], cap->dir, 3), cap->dir, C, 3);
    double lo = 0.0, hi = len, r2 = ag_v_dist2(Q[0], C, 3), ratio = 1.0, prev = 0.0;
    int monotone = 1;
    for (int k = 1; k <= d; ++k) {
        /* e is the position along the axis, and the squared distance from the axis follows by
           Pythagoras as |Q - C|^2 - e^2. */
        double e = ag_v_dot_diff(Q[k], C, cap->dir, 3);
        /* An inner point beyond either end stretches the range the axis must cover and rules out a
           monotone polygon. */
        if (k < d && e > hi) {
            hi = e;
            monotone = 0;
        }
        if (k < d && e < lo) {
            lo = e;
            monotone = 0;
        }
        double off = ag_v_dist2(Q[k], C, 3) - e * e;
        if (off > r2)
            r2 = off;
        if (monotone) {
            if (e - prev <= -TINY) {
                monotone = 0;
            } else {
                double leg2 = ag_v_dist2(Q[k], Q[k - 1], 3);
                /* Squared cosine between this leg and the axis; the worst leg decides the
                   flatness. A leg going 3 along and 1 across gives 0.9, hence a flat of 0.1. A leg
                   of zero length counts as aligned. */
                double c2 = leg2 > 0.0 ? (e - prev) * (e - prev) / leg2 : 1.0;
                if (c2 < ratio)
                    ratio = c2;
            }
        }
        prev = e;
    }
    if (monotone) {
        cap->flat = 1.0 - ratio;
        ag_v_copy(C, cap->P, 3);
    } else {
        /* 3.0 lies above anything 1 - ratio can give, so a polygon that turns back never passes as
           flat and ag_bs_forms_find_pt keeps halving it. The axis is stretched to run from lo to
           hi. */
        cap->flat = 3.0;
        cap->len = hi - lo;
        ag_v_add_scaled(C, lo, cap->dir, cap->P, 3);
    }
    /* The largest distance of any control point from the axis. By the convex hull property the
       curve of a piece with positive weights stays inside too. */
    cap->radius = sqrt(r2);
}

/* Splits the homogeneous points at u: the left part stays in `pts`, the
 * right part goes to `right` (both d + 1 points of n doubles). */
static void de_casteljau(double* pts, double* right, int d, int n, double u)
{
    /* The last point belongs to the right part unchanged. Each round below then yields one more
       right point, filling that array from its end. */
    for (int i = 0; i < n; ++i)
        right[d * n + i] = pts[d * n + i];
    for (int r = 1; r <= d; ++r) {
        /* k runs downwards because pts[k] needs the old pts[k - 1]. Splitting the points 0 and 4
           at u = 0.25 leaves 0, 1 on the left and 1, 4 on the right. */
        for (int k = d; k >= r; --k)
            for (int i = 0; i < n; ++i)
                pts[k * n + i] = (1.0 - u) * pts[(k - 1) * n + i] + u * pts[k * n + i];
        for (int i = 0; i < n; ++i)
            right[(d - r) * n + i] = pts[d * n + i];
    }
}

/* Reports the kernel error and passes the same value on as status: 2 for an unusable weight, 1 for
   the other failures. */
static void fail(int value, int* status)
{
    int ignored = 0;
    ag_call_error_fn(ERR_CAPSULE, value, 904, 2, &ignored);
    *status = value;
}

static int capsule_from_evaluator(AG_SPLINE* seg, double a, double b, AG_CAPSULE* cap)
{
    double out[9];
    if (ag_bs_chord_measures(seg, a, b, out) != 0)
        return 1;
    /* The evaluator's nine numbers are the axis start, its direction, then length, radius and
       flatness. */
    ag_v_copy(out, cap->P, 3);
    ag_v_copy(out + 3, cap->dir, 3);
    cap->len = out[6];
    cap->radius = out[7];
    cap->flat = out[8];
    return 0;
}

/* Fills caps[i] for the piece from t[i] to t[i + 1]. The caller supplies n + 1 ascending
   parameters and n capsules already allocated; on failure some capsules may be filled and others
   not. */
void ag_bez_capsules(AG_SPLINE* seg, int n, const double* t, AG_CAPSULE** caps, int* status)
{
    *status = 0;
    int dim = seg->dim, d = seg->degree, rat = seg->rat != 0;
    /* An exact evaluator takes precedence over the control points, so the degree and dimension
       limits below do not apply to it. */
    if (ag_bs_has_evaluator(seg)) {
        for (int i = 0; i < n; ++i)
            if (capsule_from_evaluator(seg, t[i], t[i + 1], caps[i])) {
                fail(1, status);
                return;
            }
        return;
    }
    /* The stack arrays hold 33 points of at most three coordinates and a weight; anything larger
       would overrun them. */
    if (d > MAX_DEGREE || dim > 3 || dim < 1) {
        fail(1, status);
        return;
    }
    int stride = dim + rat;
    double pts[(MAX_DEGREE + 1) * 4], rest[(MAX_DEGREE + 1) * 4];
    AG_CNODE* q = seg->node0;
    for (int k = 0; k <= d; ++k, q = q->next) {
        double* p = pts + k * stride;
        ag_v_copy(q->Pw, p, stride);
        /* Here the stored coordinates are not yet multiplied by their weight. Subdivision is
           linear only in homogeneous form, so (2, weight 0.5) becomes (1, weight 0.5). */
        if (seg->rat == 1)
            ag_v_scale(p[dim], p, p, dim);
    }
    double a = 0.0, b = 1.0;
    if (seg->ctype != AG_BEZIER01) {
        a = ag_knot(seg->node0);
        b = ag_knot(seg->noden);
    }
    /* Whatever lies before t[0] is cut off first. A t[0] at or before the start leaves the segment
       whole. */
    double u0 = (t[0] - a) / (b - a);
    if (u0 > 0.0) {
        de_casteljau(pts, rest, d, stride, u0);
        memcpy(pts, rest, sizeof(double) * (size_t)(d + 1) * stride);
    }
    for (int i = 0; i < n; ++i) {
        double ui = (t[i] - a) / (b - a), uj = (t[i + 1] - a) / (b - a);
        double piece[(MAX_DEGREE + 1) * 4];
        memcpy(piece, pts, sizeof(double) * (size_t)(d + 1) * stride);
        if (uj < 1.0) {
            double lo = ui > 0.0 ? ui : 0.0;
            /* pts holds only what remains from lo to the end, so the cut is rescaled to that rest.
               For cuts at 0, 0.5 and 0.75 the second piece splits at (0.75 - 0.5) / 0.5 = 0.5. */
            de_casteljau(piece, rest, d, stride, (uj - lo) / (1.0 - lo));
            memcpy(pts, rest, sizeof(double) * (size_t)(d + 1) * stride);
        }
        double Q[MAX_DEGREE + 1][3];
        for (int k = 0; k <= d; ++k) {
            double* p = piece + k * stride;
            /* Missing coordinates become 0, so that planar and one-dimensional segments can use
               the same 3D capsule code. */
            Q[k][1] = Q[k][2] = 0.0;
            ag_v_copy(p, Q[k], dim);
            if (rat) {
                /* A tiny or negative weight is refused: the division would blow up or the hull
                   property fail, and the capsule would no longer bound the curve. */
                if (p[dim] < TINY) {
                    fail(2, status);
                    return;
                }
                ag_v_scale(1.0 / p[dim], Q[k], Q[k], dim);
            }
        }
        polygon_capsule(Q, d, caps[i]);
    }
}

/* True when the control points all coincide with the first. The tolerance grows with the size of
   that point, so with a first point at the origin the others must match exactly. */
int ag_bs_is_degenerate(const AG_SPLINE* bs)
{
    const double* P0 = bs->node0->Pw;
    double tol = 100.0 * AG_EPS * ag_v_len_l1(P0, bs->dim);
    for (AG_CNODE* q = bs->node0->next; q; q = q->next)
        if (ag_v_dist_l1(q->Pw, P0, bs->dim) > tol)
            return 0;
    return 1;
}
