/* Axis-aligned boxes: the prefilter of closest-point, point-on and
 * intersection searches. The dimension is never stored in the box. */
#include "geometry/ag_numeric.h"

#include <math.h>
#include <stdio.h>

/* Creates, combines and measures boxes held as a min and a max array, whose dimension n the caller
   must pass consistently to each call. A new box is deliberately inverted to mean empty;
   ag_box_is_set recognises that state and ag_box_add_pt replaces it with the first point. The
   distance functions add up per-coordinate interval gaps and return squares, so that searches can
   compare without a square root. Yes-or-no tests mostly count touching borders as contact, the
   segment test being stricter. */
AG_BOX* ag_box_new(int n)
{
    if (n <= 0)
        return NULL;
    AG_BOX* box = ag_alloc(sizeof *box);
    if (!box)
        return NULL;
    box->min = ag_alloc_dbl(n);
    box->max = ag_alloc_dbl(n);
    /* Both pointers are assigned before either is tested, so a half-built box can go through
       ag_box_free without reading an unset member. */
    if (!box->min || !box->max) {
        ag_box_free(&box, n);
        return NULL;
    }
    /* Min 1 above max -1 marks the box as empty. Were these values merged like real bounds, a
       first point at 5 would give 1..5 instead of 5..5. */
    ag_v_fill(box->min, 1.0, n);
    ag_v_fill(box->max, -1.0, n);
    return box;
}

/* n must be the dimension given to ag_box_new, since it is passed on when the arrays are released. */
void ag_box_free(AG_BOX** pbox, int n)
{
    if (!pbox || !*pbox)
        return;
    ag_free_dbl(&(*pbox)->min, n);
    ag_free_dbl(&(*pbox)->max, n);
    ag_dealloc((void**)pbox, sizeof(AG_BOX));
}

void ag_box_copy(const AG_BOX* src, AG_BOX* dst, int n)
{
    if (!src || !dst)
        return;
    ag_v_copy(src->min, dst->min, n);
    ag_v_copy(src->max, dst->max, n);
}

/* A null operand counts as absent and the other box is copied. out may be a or b, as each
   coordinate is read before it is overwritten. */
void ag_box_union(const AG_BOX* a, const AG_BOX* b, AG_BOX* out, int n)
{
    if (!out || (!a && !b))
        return;
    if (!a || !b) {
        ag_box_copy(a ? a : b, out, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        out->min[i] = fmin(a->min[i], b->min[i]);
        out->max[i] = fmax(a->max[i], b->max[i]);
    }
}

void ag_box_add_pt(const AG_BOX* in, const double* p, AG_BOX* out, int n)
{
    if (!out || (!in && !p))
        return;
    if (!in) {
        ag_v_copy(p, out->min, n);
        ag_v_copy(p, out->max, n);
        return;
    }
    if (!p) {
        ag_box_copy(in, out, n);
        return;
    }
    /* An empty box holds no point yet: the result is the point alone. */
    int empty = !ag_box_is_set(in);
    /* The emptiness is settled before this loop because, with in and out the same box, writing
       coordinate 0 would already make it look set. */
    for (int i = 0; i < n; ++i) {
        out->min[i] = empty ? p[i] : fmin(in->min[i], p[i]);
        out->max[i] = empty ? p[i] : fmax(in->max[i], p[i]);
    }
}

/* Touching boxes intersect: 0..2 and 2..5 give 2..2. out may be null, and on a miss it keeps its
   old contents. A dimension of 0 or less returns 1 ahead of the null checks, also without writing
   out. */
int ag_box_intersect(const AG_BOX* a, const AG_BOX* b, AG_BOX* out, int n)
{
    if (n <= 0)
        return 1;
    if (!a || !b)
        return 0;
    for (int i = 0; i < n; ++i)
        if (a->min[i] > b->max[i] || b->min[i] > a->max[i])
            return 0;
    if (out) {
        for (int i = 0; i < n; ++i) {
            out->min[i] = fmax(a->min[i], b->min[i]);
            out->max[i] = fmin(a->max[i], b->max[i]);
        }
    }
    return 1;
}

/* Boxes overlap while the gap in each coordinate is at most tol; 0..1 and 1.5..2 pass with tol =
   0.5. */
int ag_box_overlap(const AG_BOX* a, const AG_BOX* b, double tol, int n)
{
    for (int i = 0; i < n; ++i)
        if (b->min[i] - a->max[i] > tol || a->min[i] - b->max[i] > tol)
            return 0;
    return 1;
}

int ag_box_inside(const AG_BOX* a, const AG_BOX* b, int n)
{
    for (int i = 0; i < n; ++i)
        if (b->min[i] > a->min[i] || a->max[i] > b->max[i])
            return 0;
    return 1;
}

int ag_box_equal(const AG_BOX* a, const AG_BOX* b, double tol, int n)
{
    return ag_v_dist_l1(a->min, b->min, n) <= tol && ag_v_dist_l1(a->max, b->max, n) <= tol;
}

/* Returns 0 for boxes that agree, 3 for a negative n, 4 when the minima differ and 5 when the
   maxima do. A missing box also gives 0. */
int ag_box_compare(const AG_BOX* a, const AG_BOX* b, int n)
{
    if (n < 0)
        return 3;
    if (!a || !b || n == 0)
        return 0;
    /* The factor applies to a squared length, so corners may differ by 1% of a's diagonal: 0.1 for
       a diagonal of 10. Only a sets the scale, so swapping the boxes can change the answer. */
    double diag2 = 0.0001 * ag_v_dist2(a->min, a->max, n);
    if (ag_v_dist2(a->min, b->min, n) > diag2)
        return 4;
    if (ag_v_dist2(a->max, b->max, n) > diag2)
        return 5;
    return 0;
}

/* Returns 0 for a consistent box, otherwise a code for the first problem met. With n = 0 the
   arrays must be absent. A fresh box from ag_box_new yields 6, because empty is stored as
   inverted. */
int ag_box_check(const AG_BOX* box, int n)
{
    if (!box)
        return 0;
    if (n < 0)
        return 1;
    if (n == 0) {
        if (box->min)
            return 2;
        if (box->max)
            return 3;
        return 0;
    }
    if (!box->min)
        return 4;
    if (!box->max)
        return 5;
    for (int i = 0; i < n; ++i)
        if (box->max[i] < box->min[i])
            return 6;
    return 0;
}

/* Only coordinate 0 is inspected, which suffices for the inverted state set by ag_box_new. */
int ag_box_is_set(const AG_BOX* box) { return box && box->min && box->max && box->max[0] >= box->min[0]; }

int ag_box_pt_in(const double* p, const AG_BOX* box, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] < box->min[i] || p[i] > box->max[i])
            return 0;
    return 1;
}

double ag_interval_dist(double x, double lo, double hi)
{
    if (x < lo)
        return lo - x;
    if (x > hi)
        return x - hi;
    return 0.0;
}

/* Positive when the intervals are apart, negative by the depth when they overlap: 0..2 and 5..6
   give 3, 0..4 and 3..6 give -1. */
double ag_interval_gap(double a0, double a1, double b0, double b1) { return fmax(b0 - a1, a0 - b1); }

/* Despite the 2 in its name the result is a plain distance; ag_box_dist2 does the squaring. */
double ag_interval_dist2(double a0, double a1, double b0, double b1)
{
    double g = ag_interval_gap(a0, a1, b0, b1);
    return g > 0.0 ? g : 0.0;
}

/* Squared distance to the nearest point of the box, 0 inside. For the unit square and (4, 5) it is
   9 + 16 = 25. */
double ag_box_pt_dist2(const AG_BOX* box, const double* p, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        double d = ag_interval_dist(p[i], box->min[i], box->max[i]);
        if (d != 0.0)
            s += d * d;
    }
    return s;
}

/* tol2 is a squared distance. The sum can only grow, so the loop stops as soon as it exceeds the
   limit. */
int ag_box_pt_near(const AG_BOX* box, const double* p, double tol2, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        double d = ag_interval_dist(p[i], box->min[i], box->max[i]);
        if (d != 0.0) {
            s += d * d;
            if (s > tol2)
                return 0;
        }
    }
    return 1;
}

double ag_box_dist2(const AG_BOX* a, const AG_BOX* b, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        double g = ag_interval_dist2(a->min[i], a->max[i], b->min[i], b->max[i]);
        if (g != 0.0)
            s += g * g;
    }
    return s;
}

/* Squared upper bound reached by the two points farthest apart, one in each box. In one coordinate
   0..1 and 3..5 contribute 5 * 5. */
double ag_box_max_dist2(const AG_BOX* a, const AG_BOX* b, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        double e = fmax(b->max[i] - a->min[i], a->max[i] - b->min[i]);
        s += e * e;
    }
    return s;
}

/* Compares the centre's offset along the normal with the box's half extent projected on it. The
   normal should have unit length for tol to be a distance. This one reads three coordinates
   whatever the box holds. */
int ag_box_plane_near(const double* point, const double* normal, const AG_BOX* box, double tol)
{
    double reach = tol, dist = 0.0;
    for (int i = 0; i < 3; ++i) {
        double centre = (box->min[i] + box->max[i]) * 0.5;
        dist += (point[i] - centre) * normal[i];
        reach += fabs(normal[i]) * (box->max[i] - box->min[i]) * 0.5;
    }
    return fabs(dist) <= reach;
}

/* Clips the segment's range s0..s1 by the slab of each coordinate and fails once it becomes empty.
   From (-1, 0.5) to (3, 0.5) across the unit square, u leaves 0.25..0.5. */
int ag_box_seg_hit(const AG_BOX* box, const double* a, const double* b, int n, double tol)
{
    double s0 = 0.0, s1 = 1.0;
    const double tiny = sqrt(AG_EPS);
    for (int i = 0; i < n; ++i) {
        double lo = box->min[i] - tol, hi = box->max[i] + tol;
        /* A segment that merely touches a widened face from outside is rejected here. */
        if ((a[i] <= lo && b[i] <= lo) || (a[i] >= hi && b[i] >= hi))
            return 0;
        double d = b[i] - a[i];
        /* Almost no movement in this coordinate: the rejection above has already placed it within
           the slab, and dividing by d would be unstable. */
        if (fabs(d) >= tiny) {
            double enter = (lo - a[i]) / d, leave = (hi - a[i]) / d;
            if (d < 0.0) {
                double x = enter;
                enter = leave;
                leave = x;
            }
            if (enter > s0)
                s0 = enter;
            if (leave < s1)
                s1 = leave;
            if (s0 > s1)
                return 0;
        }
    }
    return 1;
}

/* Picks the farther bound per coordinate, max on a tie, and writes at most three coordinates. */
void ag_box_farthest_corner(const AG_BOX* box, const double* p, double* out, int n)
{
    for (int i = 0; i < n && i < 3; ++i)
        out[i] = fabs(p[i] - box->min[i]) > fabs(p[i] - box->max[i]) ? box->min[i] : box->max[i];
}

void ag_box_center(const AG_BOX* box, double* out, int n) { ag_v_mid(box->min, box->max, out, n); }

int ag_box_translate(AG_BOX* box, const double* v, int n)
{
    if (!box || !v || !box->min || !box->max || n <= 0)
        return -1;
    ag_v_add(box->min, v, box->min, n);
    ag_v_add(box->max, v, box->max, n);
    return 0;
}

/* Scales about p, which stays fixed: 2..4 about 2 with s = 3 becomes 2..8. Keep s at 0 or above so
   that min does not pass max. */
int ag_box_scale(AG_BOX* box, const double* p, double s, int n)
{
    if (!box || !p || !box->min || !box->max || n <= 0)
        return -1;
    ag_v_lin_comb(s, box->min, 1.0 - s, p, box->min, n);
    ag_v_lin_comb(s, box->max, 1.0 - s, p, box->max, n);
    return 0;
}

int ag_box_mem_size(const AG_BOX* box, int n)
{
    if (!box)
        return 0;
    int size = 8;
    if (box->min)
        size += 8 * n;
    if (box->max)
        size += 8 * n;
    return size;
}

void ag_set_box_init(void) { fputs("Should NOT be calling ag_set_box_init\n", stdout); }
