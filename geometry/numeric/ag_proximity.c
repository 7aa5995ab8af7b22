/* Distances, feet of perpendiculars and closest parameters on points,
 * lines, segments, planes and parallelograms. Nothing here allocates in the
 * 3D routines: they run inside intersection loops over many patch pairs. */
#include "geometry/ag_numeric.h"

#include <math.h>

/* Small n-vectors live on the stack; larger ones come from the kernel. */

static double* work(double* local, int n) { return n <= AG_MAX_DIM ? local : ag_alloc_dbl(n); }
/* Frees w only if work took it from the heap; n must be the value given to work so that the sizes
   agree. */
static void done(double** w, const double* local, int n)
{
    if (*w != local)
        ag_free_dbl(w, n);
}

/* d must have unit length, since the dot product is used directly as the distance along the line
   to the foot. */
double ag_v_dist_line(const double* p, const double* q, const double* d, int n)
{
    double c = ag_v_dot_diff(p, q, d, n), sum = 0;
    for (int i = 0; i < n; ++i) {
        double e = p[i] - (q[i] + c * d[i]);
        sum += e * e;
    }
    return sqrt(sum);
}

double ag_v3_dist_line(const double* p, const double* q, const double* d) { return ag_v_dist_line(p, q, d, 3); }

double ag_v_dist_plane(const double* p, const double* q, const double* normal, int n)
{
    /* The dot product is a distance only for a unit normal; its sign, the side of the plane, is
       dropped here. */
    return fabs(ag_v_dot_diff(p, q, normal, n));
}

/* Returns the signed distance, positive on the side the unit normal points to, and puts the foot
   in out. */
double ag_v3_project_plane(const double* p, const double* q, const double* normal, double* out)
{
    double s = ag_v_dot_diff(p, q, normal, 3);
    ag_v_sub_scaled(p, s, normal, out, 3);
    return s;
}

/* Projects r onto the line through p and q, with t = 0 at p and t = 1 at q. The flag is 1 when p
   and q are too close to give a direction; p then serves as the foot. Returns the distance from r
   to the foot, or -1 if work memory cannot be had. */
double ag_v_project_line(const double* p, const double* q, const double* r, double* out, double* t, int n, int* flag)
{
    double local[AG_MAX_DIM];
    double* u = work(local, n);
    if (!u)
        return -1.0;
    ag_v_sub(q, p, u, n);
    /* The length is needed for t and has to be taken before u is made a unit vector in place. */
    double L = ag_v_len(u, n);
    if (ag_v_unit(u, n) && L >= ag_tol.eps10) {
        double c = ag_v_dot_diff(r, p, u, n);
        *t = c / L;
        ag_v_add_scaled(p, c, u, out, n);
        *flag = 0;
    } else {
        *t = 0.0;
        ag_v_copy(p, out, n);
        *flag = 1;
    }
    done(&u, local, n);
    return ag_v_dist(out, r, n);
}

double ag_v_project_segment(const double* p, const double* q, const double* r, double* out, double* t, int n, int* flag)
{
    *flag = 0;
    double d = ag_v_project_line(p, q, r, out, t, n, flag);
    /* Beyond an end the nearest point is that end, marked by flag 2. With p = (0, 0), q = (4, 0)
       and r = (6, 3), t comes out as 1.5, so the foot becomes q, t becomes 1 and the distance is
       √13. */
    if (*t < 0.0) {
        ag_v_copy(p, out, n);
        *t = 0.0;
        *flag = 2;
        d = ag_v_dist(out, r, n);
    } else if (*t > 1.0) {
        ag_v_copy(q, out, n);
        *t = 1.0;
        *flag = 2;
        d = ag_v_dist(out, r, n);
    }
    return d;
}

/* Closest points P1 = P + s·U and Q1 = Q + t·V of two lines with unit directions. The result is 1
   when they count as parallel; dist may be null. */
int ag_line_line(const double* P, const double* U, const double* Q, const double* V, double* dist, double* P1,
                 double* Q1, int n)
{
    double a = ag_v_dot(U, V, n);
    double qu = ag_v_dot_diff(Q, P, U, n), qv = ag_v_dot_diff(Q, P, V, n);
    double s, t;
    int parallel = fabs(1.0 - a * a) < ag_tol.sqrt_eps;
    if (parallel) {
        /* Parallel lines have no single closest pair, so each point goes half of the way along:
           with U = V and an offset of 6, s = 3 and t = -3, which leaves only the perpendicular
           gap. */
        s = qu / 2.0;
        t = -qv / 2.0;
    } else {
        s = (qu - a * qv) / (1.0 - a * a);
        t = (-qv + a * qu) / (1.0 - a * a);
    }
    ag_v_add_scaled(P, s, U, P1, n);
    ag_v_add_scaled(Q, t, V, Q1, n);
    if (dist)
        *dist = ag_v_dist(P1, Q1, n);
    return parallel;
}

/* Squared length of D + t·V - s·U. */
static double gap2(const double* D, const double* U, const double* V, double s, double t, int n)
{
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        double e = D[i] + t * V[i] - s * U[i];
        sum += e * e;
    }
    return sum;
}

/* x clamped to [0, hi]; the amount it lay outside goes to excess. */
static double clamp_excess(double x, double hi, double* excess)
{
    double c = x < 0.0 ? 0.0 : x > hi ? hi : x;
    if (excess)
        *excess = fabs(x - c);
    return c;
}

/* Squared distance between P + s·U, s in [0, la], and Q + t·V, t in [0, lb], for unit U and V. s2
   and t2 may be null and are written only when *unique is 0, so a caller must test that first.
   Returns -1 if work memory cannot be had. */
double ag_seg_seg_dist2(const double* P, const double* U, double la, const double* Q, const double* V, double lb,
                        double* s, double* t, double* s2, double* t2, int* parallel, int* unique, int n)
{
    double local[AG_MAX_DIM];
    double* D = work(local, n);
    if (!D)
        return -1.0;
    ag_v_sub(Q, P, D, n);
    /* h is 1 - g², written as a product so that it keeps its digits when the directions are nearly
       parallel. */
    double g = ag_v_dot(U, V, n), h = (1.0 - g) * (1.0 + g);
    double du = ag_v_dot(D, U, n), dv = ag_v_dot(D, V, n);
    double result;
    if (h > ag_tol.eps10) {
        *parallel = 0;
        *unique = 1;
        double es, et;
        double s0 = (du - g * dv) / h;
        *s = clamp_excess(s0, la, &es);
        *t = clamp_excess(g * s0 - dv, lb, &et);
        /* The parameter that lay further outside its range stays at its end, and the other is
           solved again for that fixed point and clamped. */
        if (es > et)
            *t = clamp_excess(g * *s - dv, lb, NULL);
        else if (es < et)
            *s = clamp_excess(du + g * *t, la, NULL);
        result = gap2(D, U, V, *s, *t, n);
    } else {
        *parallel = 1;
        /* lo and hi bound the second segment's projection onto the first, measured from P. If it
           misses [0, la], the answer is the pair of facing ends, and the sign of g tells which end
           of the second segment faces the first. */
        double lo = fmin(du, du + g * lb), hi = fmax(du, du + g * lb);
        if (lo > la) {
            *s = la;
            *t = g > 0 ? 0.0 : lb;
            *unique = 1;
            result = gap2(D, U, V, *s, *t, n);
        } else if (hi < 0.0) {
            *s = 0.0;
            *t = g > 0 ? lb : 0.0;
            *unique = 1;
            result = gap2(D, U, V, *s, *t, n);
        } else {
            /* a1 and a2 bound the overlap on the first segment, b1 and b2 are the matching
               parameters on the second. With la = 4, lb = 5, U = V and an offset of 2, lo = 2 and
               hi = 7, so the overlap runs from 2 to 4 and b from 0 to 2. */
            double a1 = fmax(lo, 0.0), a2 = fmin(hi, la);
            double b1 = g * a1 - dv, b2 = g * a2 - dv;
            double q1 = gap2(D, U, V, a1, b1, n), q2 = gap2(D, U, V, a2, b2, n);
            *unique = 1;
            /* Segments that are not quite parallel may touch at one end of the overlap only; that
               end is then the unique answer. Otherwise both ends are reported with the mean of
               their squared distances. */
            if (q1 > ag_tol.dist2 && ag_tol.dist2 >= q2) {
                *s = a2, *t = b2, result = q2;
            } else if (q1 <= ag_tol.dist2 && ag_tol.dist2 < q2) {
                *s = a1, *t = b1, result = q1;
            } else {
                *s = a1, *t = b1;
                if (s2)
                    *s2 = a2;
                if (t2)
                    *t2 = b2;
                *unique = 0;
                result = (q1 + q2) / 2.0;
            }
        }
    }
    done(&D, local, n);
    return result;
}

/* In-plane squared distance in the oblique coordinates of a parallelogram. */
static double oblique2(double f, double m, double s, double t, double c)
{
    /* This is the squared length of (f - s)·U + (m - t)·V for unit U and V with c = U·V. */
    return (m - t) * (m - t) + (f - s) * (f - s) + 2.0 * c * (m - t) * (f - s);
}

/* Squared distance from q to the parallelogram P + s·U + t·V, s in [0, a], t in [0, b]. U and V
   must be unit vectors that are not parallel, or den vanishes, and W the unit normal of their
   plane. st may be null. */
double ag_pt_pgram_dist2(const double* P, const double* U, const double* V, const double* W, double a, double b,
                         const double* q, double* st)
{
    double D[3], X[3], Y[3];
    ag_v_sub(q, P, D, 3);
    double c = ag_v_dot(U, V, 3);
    ag_v_cross(U, W, X);
    ag_v_cross(V, W, Y);
    double den = ag_v_dot(V, X, 3);
    /* X is perpendicular to U and W, and Y to V and W, so each product isolates one oblique
       coordinate: f along U, m along V. */
    double m = ag_v_dot(D, X, 3) / den, f = -ag_v_dot(D, Y, 3) / den;
    double h = ag_v_dot(D, W, 3);
    double s, t;
    if (0.0 <= f && f <= a && 0.0 <= m && m <= b) {
        s = f;
        t = m;
    } else {
        /* Fixing s on an edge moves the best t by (f - s)·c, because the axes are oblique. With a
           = b = 1, c = 0.5, f = 2 and m = 0.25, s1 = 1 and t1 = 0.75, which is in range and
           accepted. */
        double s1 = f, t1 = m;
        if (f < 0.0 || f > a) {
            s1 = f < 0.0 ? 0.0 : a;
            t1 = m + (f - s1) * c;
        }
        double t1c = clamp_excess(t1, b, NULL);
        if (t1c == t1) {
            s = s1;
            t = t1;
        } else {
            t1 = t1c;
            /* The first candidate ended in a corner or left the wrong coordinate fixed, so a
               second one clamps t first and the nearer of the two wins. */
            double s2 = f, t2 = m;
            if (m < 0.0 || m > b) {
                t2 = m < 0.0 ? 0.0 : b;
                s2 = f + (m - t2) * c;
            }
            s2 = clamp_excess(s2, a, NULL);
            if (oblique2(f, m, s2, t2, c) < oblique2(f, m, s1, t1, c))
                s = s2, t = t2;
            else
                s = s1, t = t1;
        }
    }
    if (st)
        st[0] = s, st[1] = t;
    return h * h + oblique2(f, m, s, t, c);
}

double ag_seg_pgram_dist(const double* P, const double* W, const double* U, const double* V, double a, double b,
                         const double* Q, const double* D, double length)
{
    double E[3], x[3];
    ag_v_add_scaled(Q, length, D, E, 3);
    double e = ag_v_dot_diff(E, P, W, 3), f = ag_v_dot_diff(Q, P, W, 3);
    double plane;
    /* Heights of opposite sign mean that the segment crosses the plane. With f = 3, e = -1 and
       length 8 the crossing lies 3·8 / 4 = 6 along D. Otherwise the end nearer to the plane is
       used. */
    if ((e < 0.0 && f > 0.0) || (e > 0.0 && f < 0.0)) {
        ag_v_sub(Q, P, x, 3);
        ag_v_inc_scaled(f * length / (f - e), D, x, 3);
        plane = 0.0;
    } else {
        ag_v_sub(fabs(f) < fabs(e) ? Q : E, P, x, 3);
        plane = fmin(fabs(e), fabs(f));
    }
    double h = ag_v_dot(x, U, 3), l = ag_v_dot(x, V, 3), c = ag_v_dot(U, V, 3), k = 1.0 - c * c;
    /* h - c·l is k times the coordinate along U, and l - c·h the same along V, so comparing with
       k·a and k·b avoids a division. A foot inside the parallelogram makes the distance to the
       plane the answer. */
    if (0.0 <= h - c * l && h - c * l <= k * a && 0.0 <= l - c * h && l - c * h <= k * b)
        return plane;
    double corner[4][3], dir[4][3], len[4] = {a, b, a, b};
    ag_v_copy(P, corner[0], 3);
    ag_v_add_scaled(P, a, U, corner[1], 3);
    ag_v_add_scaled(corner[1], b, V, corner[2], 3);
    ag_v_add_scaled(P, b, V, corner[3], 3);
    ag_v_copy(U, dir[0], 3);
    ag_v_copy(V, dir[1], 3);
    ag_v_neg(U, dir[2], 3);
    ag_v_neg(V, dir[3], 3);
    double best = HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        double s, t, s2, t2;
        int par, uni;
        double d2 = ag_seg_seg_dist2(Q, D, length, corner[i], dir[i], len[i], &s, &t, &s2, &t2, &par, &uni, 3);
        if (d2 < best)
            best = d2;
        /* Closer than the distance tolerance counts as contact, so the remaining edges are not
           searched for a smaller value. */
        if (best < ag_tol.dist2)
            break;
    }
    return sqrt(best);
}

/* Edges of a parallelogram in order: start, direction, length. */
static void pgram_edge(const double* P, const double* U, const double* V, double a, double b, int i, double* start,
                       double* dir, double* len)
{
    /* The edges run round the boundary, each starting where the last one ended, so edges 2 and 3
       have reversed directions. */
    switch (i) {
    case 0:
        ag_v_copy(P, start, 3), ag_v_copy(U, dir, 3), *len = a;
        break;
    case 1:
        ag_v_add_scaled(P, a, U, start, 3), ag_v_copy(V, dir, 3), *len = b;
        break;
    case 2:
        ag_v_add_scaled(P, a, U, start, 3), ag_v_inc_scaled(b, V, start, 3);
        ag_v_neg(U, dir, 3), *len = a;
        break;
    default:
        ag_v_add_scaled(P, b, V, start, 3), ag_v_neg(V, dir, 3), *len = b;
        break;
    }
}

/* Tells whether two parallelograms come within tol of each other, trying cheap tests before the
   edge tests. The direction vectors and normals must have unit length. */
int ag_pgram_pgram_near(const double* P1, const double* U1, const double* V1, double a1, double b1, const double* W1,
                        const double* P2, const double* U2, const double* V2, double a2, double b2, const double* W2,
                        double tol)
{
    double C1[3], C2[3], G[3];
    ag_v_lin_comb3(1.0, P1, a1 / 2, U1, b1 / 2, V1, C1, 3);
    ag_v_lin_comb3(1.0, P2, a2 / 2, U2, b2 / 2, V2, C2, 3);
    ag_v_sub(C2, C1, G, 3);
    double h = ag_v_len(G, 3);
    if (h <= tol)
        return 1;
    double g[3];
    /* The factor 1 / (2h) turns the full side lengths into half extents along the line of centres.
       With h = 10, half extents 3 and 4 and tol = 1, r1 + tol = 4 is less than w = 6, so the two
       are apart. */
    ag_v_scale(1.0 / (2.0 * h), G, g, 3);
    double r1 = fabs(a1 * ag_v_dot(U1, g, 3)) + fabs(b1 * ag_v_dot(V1, g, 3));
    double w = h - fabs(a2 * ag_v_dot(U2, g, 3)) - fabs(b2 * ag_v_dot(V2, g, 3));
    if (r1 + tol < w)
        return 0;
    if (ag_v_dist(P1, P2, 3) <= tol)
        return 1;
    double start[3], dir[3], len;
    /* Both rounds are needed: an edge of one may pierce the middle of the other while the other's
       edges stay far away. */
    for (int i = 0; i < 4; ++i) {
        pgram_edge(P1, U1, V1, a1, b1, i, start, dir, &len);
        if (ag_seg_pgram_dist(P2, W2, U2, V2, a2, b2, start, dir, len) <= tol)
            return 1;
    }
    for (int i = 0; i < 4; ++i) {
        pgram_edge(P2, U2, V2, a2, b2, i, start, dir, &len);
        if (ag_seg_pgram_dist(P1, W1, U1, V1, a1, b1, start, dir, len) <= tol)
            return 1;
    }
    return 0;
}
