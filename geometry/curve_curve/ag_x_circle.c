/* Curve/curve cases with a circle: a span against a circle through the
 * span's distance polynomial to the centre, and two circles through the
 * line their planes (or their radical axis) share. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

/* Converts Bernstein coefficients of degree n to power coefficients on [0, 1] in place, by n
   rounds of differences and then the binomial factors. With n = 2, {1, 3, 4} becomes {1, 2, -1}
   and then {1, 4, -1}, that is 1 + 4s - s^2, which is 4 at s = 1 like the last coefficient. */
void ag_bez_to_power(double* c, int n)
{
    /* j runs downwards so that c[j - 1] still holds the value of the previous round. */
    for (int i = 1; i <= n; ++i)
        for (int j = n; j >= i; --j)
            c[j] -= c[j - 1];
    for (int i = 1; i <= n; ++i)
        c[i] *= ag_binom(n, i);
}

/* Control points of a one-span spline as Cartesian points and weights. */
static void span_cvs(AG_SPLINE* bs, double P[][AG_MAX_DIM], double* w)
{
    int dim = bs->dim;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i <= bs->degree; ++i, q = q->next) {
        /* With rat == -1 the stored coordinates carry the weight and are divided by it below;
           otherwise they are copied as they are. */
        w[i] = bs->rat ? q->Pw[dim] : 1.0;
        for (int k = 0; k < dim; ++k)
            P[i][k] = bs->rat == -1 ? q->Pw[k] / w[i] : q->Pw[k];
    }
}

/* The zeros of g(s) = |w(C - centre)|^2 - radius^2 w^2 are where the span meets the sphere, in 2D
   the circle. Returns their count as parameters of bs, or -1 when g vanishes because the span lies
   on the sphere. bs must be a single Bezier span, as the first degree + 1 nodes are read. */
int ag_bez_sphere_roots(AG_SPLINE* bs, const double* centre, double radius, double* roots)
{
    int n = bs->degree, dim = bs->dim;
    if (n < 1 || n > AG_BERNSTEIN_MAX_DEGREE)
        return 0;
    double P[AG_BERNSTEIN_MAX_DEGREE + 1][AG_MAX_DIM], w[AG_BERNSTEIN_MAX_DEGREE + 1];
    span_cvs(bs, P, w);
    double sum[2 * AG_BERNSTEIN_MAX_DEGREE + 1] = {0}, sq[2 * AG_BERNSTEIN_MAX_DEGREE + 1];
    int dsum = 0, dsq = 0;
    for (int k = 0; k < dim; ++k) {
        double c[AG_BERNSTEIN_MAX_DEGREE + 1];
        for (int i = 0; i <= n; ++i)
            c[i] = (P[i][k] - centre[k]) * (bs->rat ? w[i] : 1.0);
        ag_bez_to_power(c, n);
        ag_poly_mul(c, n, c, n, sq, &dsq);
        ag_poly_add(sum, dsum, sq, dsq, sum, &dsum);
    }
    double W[AG_BERNSTEIN_MAX_DEGREE + 1], W2[2 * AG_BERNSTEIN_MAX_DEGREE + 1], g[2 * AG_BERNSTEIN_MAX_DEGREE + 1];
    int dW2 = 0, dg = 0;
    for (int i = 0; i <= n; ++i)
        W[i] = bs->rat ? w[i] : 1.0;
    ag_bez_to_power(W, n);
    ag_poly_mul(W, n, W, n, W2, &dW2);
    ag_poly_scale(radius * radius, W2, dW2, W2, &dW2);
    /* For the segment (-2, 0) to (2, 0) and radius 1 about the origin, sum is 4 - 16s + 16s^2 and
       g is 3 - 16s + 16s^2, with roots 0.25 and 0.75. */
    ag_poly_sub(sum, dsum, W2, dW2, g, &dg);
    double size = 0;
    for (int i = 0; i <= dg; ++i)
        size += fabs(g[i]);
    if (size <= 1e-6)
        return -1;
    double r[2 * AG_BERNSTEIN_MAX_DEGREE + 3];
    int nr = ag_poly_roots(g, dg, 0.0, 1, 1.0, 1, r);
    if (nr <= 0)
        return 0;
    int first = 0, last = nr;
    /* A root reported exactly at 0 or 1 is kept if ag_poly_has_root_at confirms it. */
    if (r[0] == 0.0 && !ag_poly_has_root_at(g, dg, 0.0))
        first = 1;
    if (last > first && r[last - 1] == 1.0 && !ag_poly_has_root_at(g, dg, 1.0))
        --last;
    double t0 = *bs->node0->t, t1 = *bs->noden->t;
    int count = 0;
    for (int i = first; i < last; ++i)
        roots[count++] = t0 * (1.0 - r[i]) + t1 * r[i];
    return count;
}

/* Solves (p + s dir - q) . normal = 0 as s = a / b. Returns 1 with the point in out, 0 for a line
   parallel to the plane and off it, -1 for a line within it; out is written for 1 alone. */
int ag_line_plane_pt(const double* p, const double* dir, const double* q, const double* normal, double* out, int dim)
{
    double b = ag_v_dot(dir, normal, dim);
    double d[AG_MAX_DIM];
    ag_v_sub(q, p, d, dim);
    double a = ag_v_dot(d, normal, dim);
    if (fabs(b) < 1e-6)
        return fabs(a) < 1e-6 ? -1 : 0;
    if (fabs(a) < 1e-6)
        a = 0.0;
    for (int k = 0; k < dim; ++k)
        out[k] = p[k] + (a / b) * dir[k];
    return 1;
}

/* Solves a s^2 + 2 b s + c - r^2 = 0 for p + s e and returns the number of points. e need not be
   of unit length but must not be zero, since a divides. With p = (-5, 0), e = (1, 0) and r = 3
   about the origin, disc is 9 and the points are x = 3, then x = -3. */
int ag_line_sphere_pts(const double* p, const double* e, const double* centre, double r, double* first, double* second,
                       int dim)
{
    double d[AG_MAX_DIM];
    ag_v_sub(p, centre, d, dim);
    double b = ag_v_dot(d, e, dim), c = ag_v_dot(d, d, dim), a = ag_v_dot(e, e, dim);
    double disc = b * b - a * (c - r * r);
    if (disc < -1e-6)
        return 0;
    /* A tangent touch within the band is one point, never two close ones. */
    if (fabs(disc) <= 1e-6) {
        for (int k = 0; k < dim; ++k)
            first[k] = p[k] - (b / a) * e[k];
        return 1;
    }
    double s = sqrt(disc);
    for (int k = 0; k < dim; ++k) {
        first[k] = p[k] + ((s - b) / a) * e[k];
        second[k] = p[k] + ((-s - b) / a) * e[k];
    }
    return 2;
}

int ag_planes_line(const double* p1, const double* n1, const double* p2, const double* n2, double* point, double* dir)
{
    ag_v_cross(n1, n2, dir);
    if (ag_v_len(dir, 3) < sqrt(AG_EPS))
        return 0;
    /* across lies in plane 1 at right angles to the shared line, so walking along it from p1 stays
       in plane 1 until it meets plane 2. For z = 0 through the origin and x = 4, across is (-1, 0,
       0) and the point (4, 0, 0). */
    double across[3];
    ag_v_cross(n1, dir, across);
    int r = ag_line_plane_pt(p1, across, p2, n2, point, 3);
    return r < 0 ? 0 : r;
}

/* A circle spline's current span (its first when none is current). */
static int circle_of(AG_SPLINE* bs, double* centre, double* r, double* normal)
{
    /* The chosen node stays set in bs after the call. */
    if (!bs->node)
        bs->node = bs->node0;
    centre[2] = normal[2] = 0.0;
    return ag_conic_circle(bs, NULL, centre, r, normal);
}

/* A span lying on the circle: the ends of what the two share, each end of
 * either curve that lies on the other, in order along A; a stretch runs on
 * from a point while the middle to the next lies on both. */
static void arc_overlap(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int swap, int* incomplete)
{
    int dim = A->dim, err = 0;
    double ta[4], tb[4], X[4][AG_MAX_DIM];
    int n = 0;
    double ends[4] = {*A->node0->t, *A->noden->t, *B->node0->t, *B->noden->t};
    for (int e = 0; e < 4; ++e) {
        AG_SPLINE* own = e < 2 ? A : B;
        AG_SPLINE* other = e < 2 ? B : A;
        double P[AG_MAX_DIM], u;
        if (ag_eval_pt(ends[e], own, P) < 0) {
            *incomplete = 1;
            continue;
        }
        int on = ag_bs_pt_param(other, P, &u, ag_tol.dist, &err);
        if (err)
            *incomplete = 1;
        if (!on)
            continue;
        double a = e < 2 ? ends[e] : u, b = e < 2 ? u : ends[e];
        int dup = 0;
        /* An end common to both curves turns up once from A and once from B; the second is dropped
           here. */
        for (int i = 0; i < n; ++i)
            dup |= ag_v_dist2(X[i], P, dim) <= ag_tol.dist * ag_tol.dist;
        if (dup)
            continue;
        int i = n++;
        for (; i > 0 && ta[i - 1] > a; --i) {
            ta[i] = ta[i - 1];
            tb[i] = tb[i - 1];
            ag_v_copy(X[i - 1], X[i], dim);
        }
        ta[i] = a;
        tb[i] = b;
        ag_v_copy(P, X[i], dim);
    }
    for (int i = 0; i < n; ++i) {
        ag_xcc_pt_append(list, ta[i], tb[i], X[i], dim, swap);
        double M[AG_MAX_DIM], u;
        if (i + 1 == n)
            continue;
        /* If A runs from 0 to 10 and B covers it from 4 on, the points are at 4 and 10; the middle
           at 7 lies on B, so the point at 4 is marked. Two arcs that complete each other to a
           circle share both ends but fail this test. */
        if (ag_eval_pt(0.5 * (ta[i] + ta[i + 1]), A, M) < 0) {
            *incomplete = 1;
            continue;
        }
        if (ag_bs_pt_param(B, M, &u, ag_tol.dist, &err))
            list->pt0->prev->mark = 1;
        if (err)
            *incomplete = 1;
    }
}

/* Returns 0 when the pair does not suit this method and 1 when it was dealt with, even without
   points. The roots belong to the sphere around the circle, so the test on B is what rejects
   points off the circle's plane or beyond the arc's ends. */
int ag_x_bs_circle(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int swap, int* incomplete)
{
    if (incomplete)
        *incomplete = 0;
    int local = 0;
    int* inc = incomplete ? incomplete : &local;
    if (A->dim != B->dim)
        return 0;
    double centre[3], r, normal[3];
    if (!circle_of(B, centre, &r, normal))
        return 0;
    double roots[2 * AG_BERNSTEIN_MAX_DEGREE + 3];
    int nr = ag_bez_sphere_roots(A, centre, r, roots);
    if (nr < 0) {
        arc_overlap(A, B, list, swap, inc);
        return 1;
    }
    for (int i = 0; i < nr; ++i) {
        double P[AG_MAX_DIM], tb;
        int err = 0;
        if (ag_eval_pt(roots[i], A, P) < 0) {
            *inc = 1;
            continue;
        }
        if (ag_bs_pt_param(B, P, &tb, ag_tol.dist, &err))
            ag_xcc_pt_append(list, roots[i], tb, P, A->dim, swap);
        if (err)
            *inc = 1;
    }
    return 1;
}

int ag_x_circle_circle(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int* incomplete)
{
    if (incomplete)
        *incomplete = 0;
    int dim = A->dim;
    if (dim != B->dim)
        return 0;
    double cA[3], cB[3], nA[3], nB[3], rA, rB;
    if (!circle_of(A, cA, &rA, nA) || !circle_of(B, cB, &rB, nB))
        return 0;
    double p[3] = {0, 0, 0}, e[3] = {0, 0, 0};
    int have_line = 1;
    /* Planes more than half a degree apart meet in a usable line; closer ones are treated as
       parallel, and the circles then have to be coplanar. */
    if (dim == 3 && fabs(ag_v_dot(nA, nB, 3)) <= cos(0.5 * AG_DEG_TO_RAD)) {
        have_line = ag_planes_line(cA, nA, cB, nB, p, e);
    } else {
        double d[3] = {0, 0, 0};
        ag_v_sub(cB, cA, d, dim);
        if (dim == 3 && fabs(ag_v_dot(d, nA, 3)) > 1e-6)
            return 0;
        double L2 = ag_v_dot(d, d, dim);
        if (sqrt(L2) < 1e-6)
            return 0;
        /* k places the radical axis along the line of centres. With both radii 5 and centres 6
           apart, k = 36 / 72 = 0.5, and the axis cuts circle A 4 to either side of that line. */
        double k = (L2 + rA * rA - rB * rB) / (2.0 * L2);
        for (int i = 0; i < dim; ++i)
            p[i] = cA[i] + k * d[i];
        if (dim == 3) {
            ag_v_cross(d, nA, e);
        } else {
            e[0] = -d[1];
            e[1] = d[0];
        }
    }
    if (!have_line)
        return 1;
    double X[2][3] = {{0, 0, 0}, {0, 0, 0}};
    int n = ag_line_sphere_pts(p, e, cA, rA, X[0], X[1], dim);
    for (int i = 0; i < n; ++i) {
        double ta, tb;
        int errA = 0, errB = 0;
        /* The points were computed from A's sphere alone, so both arcs are tested; ta and tb are
           both set when on is true. */
        int on = ag_bs_pt_param(A, X[i], &ta, ag_tol.dist, &errA) && ag_bs_pt_param(B, X[i], &tb, ag_tol.dist, &errB);
        if (on)
            ag_xcc_pt_append(list, ta, tb, X[i], dim, 0);
        if ((errA || errB) && incomplete)
            *incomplete = 1;
    }
    return 1;
}
