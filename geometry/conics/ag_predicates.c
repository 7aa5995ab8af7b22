/* Geometric predicates: the shape of three points, collinearity and
 * coplanarity, planes through segments, quadrilaterals and control
 * polygons, coincident lines, splines with the same control data, and the
 * relative difference of two numbers. */
#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_proximity.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

/* Vectors up to this dimension use a stack buffer; longer ones are allocated and must be freed. */
enum { LOCAL_DIM = 10 };

/* Sorts the three points by their squared side lengths and then by the angle facing the longest
   side. Returns 2 when the shortest side is at most ratio times the longest, 1 when that angle is
   within angle of a straight one, 3 when even the longest side is no more than ratio, and 0 for a
   proper triangle. With ratio 0.1, sides of 1 and 10 already give 2. */
int ag_v_triangle_class(const double* P, const double* Q, const double* R, double angle, double ratio, int dim)
{
    double a = ag_v_dist2(Q, R, dim), b = ag_v_dist2(P, R, dim), c = ag_v_dist2(P, Q, dim);
    double s = fmin(a, fmin(b, c)), l = fmax(a, fmax(b, c)), k2 = ratio * ratio;
    if (k2 * l >= s)
        return 2;
    /* V becomes the corner facing the longest side, where the angle is widest. For (0,0), (1,0),
       (2,0) the longest side is PR, so V = Q and the angle there is pi. */
    const double *V = P, *X = Q, *Y = R;
    if (l == b)
        V = Q, X = P, Y = R;
    else if (l == c)
        V = R, X = P, Y = Q;
    double local[2 * LOCAL_DIM];
    double* u = dim <= LOCAL_DIM ? local : ag_alloc_dbl(2 * dim);
    if (!u)
        return 0;
    double* v = u + dim;
    ag_v_sub(X, V, u, dim);
    ag_v_sub(Y, V, v, dim);
    /* Both sides are at least the shortest, which the ratio test above
     * found to be no point. */
    (void)ag_v_unit(u, dim);
    (void)ag_v_unit(v, dim);
    double cosine = ag_v_dot(u, v, dim);
    if (u != local)
        ag_free_dbl(&u, 2 * dim);
    /* Rounding can push the cosine of unit vectors just past 1, where acos gives NaN. */
    double alpha = acos(cosine < -1.0 ? -1.0 : cosine > 1.0 ? 1.0 : cosine);
    if (AG_PI - alpha <= angle)
        return 1;
    return k2 >= l ? 3 : 0;
}

/* Measures Q against the unbounded line through P and R, so the order of the points matters. When
   P and R coincide there is no line: the result is 1 whatever Q is, and flag tells this case
   apart. */
int ag_v_collinear3(const double* P, const double* Q, const double* R, int dim, int* flag)
{
    double local[LOCAL_DIM];
    if (flag)
        *flag = 0;
    double d = ag_v_dist(P, R, dim);
    if (d <= ag_tol.dist) {
        if (flag)
            *flag = 1;
        return 1;
    }
    double* u = dim <= LOCAL_DIM ? local : ag_alloc_dbl(dim);
    if (!u)
        return 0;
    ag_v_sub(R, P, u, dim);
    ag_v_scale(1.0 / d, u, u, dim);
    int r = ag_v_dist_line(Q, P, u, dim) <= ag_tol.dist;
    if (u != local)
        ag_free_dbl(&u, dim);
    return r;
}

/* The line through P along D against the one through S along E, with R a further point that must
   lie on the first. Checking points both ways as well as the directions keeps a small angle from
   passing on one near point alone. */
int ag_line_coincident(const double* P, const double* D, const double* R, const double* S, const double* E, double tol,
                       int dim)
{
    if (ag_v_dist_line(S, P, D, dim) > tol || ag_v_dist_line(R, P, D, dim) > tol)
        return 0;
    if (ag_v_dist_line(P, S, E, dim) > tol)
        return 0;
    int par = ag_v_parallel(D, E, 0.05 * ag_tol.sin2_angle, dim);
    return par == 1 || par == -1;
}

/* Whether three points make a proper triangle by the kernel's tolerances. */
static int proper_triangle(const double* A, const double* B, const double* C)
{
    return ag_v_triangle_class(A, B, C, ag_tol.sin_angle, ag_tol.eps10, 3) == 0;
}

/* Normal at corner Q from its neighbours R and P, with S the opposite corner. Returns 1 with a
   unit N. Where a side at Q fails the cross check, 3 means that the remaining three corners still
   form a triangle; N is then not written, nor is it for 0. */
int ag_v_plane_normal4(const double* P, const double* Q, const double* R, const double* S, double* N)
{
    double U[3], W[3], X[3];
    ag_v_sub(R, Q, U, 3);
    ag_v_sub(P, Q, W, 3);
    switch (ag_v_cross_check(U, W, X)) {
    case 0:
        (void)ag_v_unit(X, 3); /* case 0: a cross product of full length */
        ag_v_copy(X, N, 3);
        return 1;
    case 1:
        return proper_triangle(R, S, P) ? 3 : 0;
    case 2:
        return proper_triangle(Q, R, S) ? 3 : 0;
    default:
        return 0;
    }
}

int ag_v_coplanar4(const double* P, const double* Q, const double* R, const double* S)
{
    double a[3], b[3], X[3];
    ag_v_sub(P, Q, a, 3);
    ag_v_sub(R, Q, b, 3);
    ag_v_cross(a, b, X);
    double len = ag_v_len(X, 3);
    /* P, Q and R on one line share a plane with any fourth point. */
    if (len < AG_EPS)
        return 1;
    ag_v_scale(1.0 / len, X, X, 3);
    return ag_v_dist_plane(S, Q, X, 3) < ag_tol.dist;
}

/* N must have unit length, or the product is not a distance. */
int ag_v_on_plane(const double* P, const double* Q, const double* N)
{
    return fabs(ag_v_dot_diff(P, Q, N, 3)) < ag_tol.dist;
}

/* Takes the line of the longer segment, whose direction suffers less from rounding, and spans the
   plane with the end of the other segment farthest from it. Returns -2 when both segments are
   shorter than the tolerance, -1 when they are on one line, else whether the remaining end is on
   the plane. N is set even when that answer is 0. */
int ag_v_segments_plane(const double* P, const double* Q, const double* R, const double* S, double* N)
{
    const double *C = P, *C2 = Q, *A = R, *B = S;
    if (ag_v_dist2(P, Q, 3) < ag_v_dist2(R, S, 3))
        C = R, C2 = S, A = P, B = Q;
    double D[3], F[3];
    ag_v_sub(C2, C, D, 3);
    double len = ag_v_len(D, 3);
    if (len < ag_tol.dist)
        return -2;
    ag_v_scale(1.0 / len, D, D, 3);
    double da = ag_v_dist_line(A, C, D, 3), db = ag_v_dist_line(B, C, D, 3);
    if (da < ag_tol.dist && db < ag_tol.dist)
        return -1;
    const double *far = da >= db ? A : B, *near = da >= db ? B : A;
    ag_v_sub(far, C, F, 3);
    ag_v_cross(D, F, N);
    (void)ag_v_unit(N, 3); /* far lies off the line: the cross cannot vanish */
    return ag_v_on_plane(near, C, N) ? 1 : 0;
}

/* Returns 4 when the normals at all corners agree, otherwise 3 or 0 from the first corner without
   a normal. A flat quadrilateral that is concave or crosses itself gives 0 as well, since its
   corner normals point to opposite sides. */
int ag_v_quad_planar(const double* P, const double* Q, const double* R, const double* S)
{
    const double* c[4] = {P, Q, R, S};
    double N[4][3];
    for (int i = 0; i < 4; ++i) {
        int r = ag_v_plane_normal4(c[(i + 1) % 4], c[i], c[(i + 3) % 4], c[(i + 2) % 4], N[i]);
        if (r != 1)
            return r;
    }
    for (int i = 0; i < 4; ++i)
        if (ag_v_dot(N[i], N[(i + 1) % 4], 3) < ag_tol.cos_angle)
            return 0;
    return 4;
}

/* Control point of a node as a 3D point (z = 0 in the plane). */
static void cv_point(const AG_SPLINE* bs, const AG_CNODE* q, double* X)
{
    int dim = bs->dim < 3 ? bs->dim : 3;
    /* A zero weight is not divided by; the stored coordinates are then taken as they are. */
    double w = bs->rat == -1 && q->Pw[bs->dim] != 0.0 ? q->Pw[bs->dim] : 1.0;
    ag_v_zero(X, 3);
    for (int i = 0; i < dim; ++i)
        X[i] = q->Pw[i] / w;
}

/* Fixes A and B as the first two control points and moves C on until the three bend, then tests
   the rest against that plane. Returns 1 when planar, 0 when not or when the input does not
   qualify, -1 when no bend is found, -2 without spans or when C falls back on A first, and -3 when
   the orientation fails. */
int ag_bs_plane_normal(AG_SPLINE* bs, double* N)
{
    if (!bs || !bs->node0)
        return 0;
    if (bs->spans < 1)
        return -2;
    /* Past this test there are at least three control points, which the two steps from node0 below
       rely on. */
    if (bs->spans + bs->degree < 3)
        return -1;
    if (bs->dim > 3)
        return 0;
    double A[3], B[3], C[3], X[3];
    cv_point(bs, bs->node0, A);
    cv_point(bs, bs->node0->next, B);
    AG_CNODE* q = bs->node0->next->next;
    for (;; q = q->next) {
        if (!q)
            return -1;
        cv_point(bs, q, C);
        int same;
        if (!ag_v_collinear3(A, B, C, 3, &same))
            break;
        if (same)
            return -2;
    }
    /* A, B and C are not collinear here: the normal is a proper one. */
    (void)ag_plane_normal(A, B, C, bs->dim == 2 ? 2 : 3, N);
    for (q = q->next; q; q = q->next) {
        cv_point(bs, q, X);
        if (!ag_v_on_plane(X, A, N))
            return 0;
    }
    /* A closed spline's normal is chosen so that its orientation about it is
   * never counter-clockwise. */
    if (bs->dim == 3 && ag_bs_form(bs) > 0) {
        int turn = ag_bs_orientation(bs, N);
        if (turn == AG_ORIENTATION_FAILED)
            return -3;
        if (turn == 1)
            ag_v_neg(N, N, 3);
    }
    return 1;
}

/* The next control point of the curve after (*pbs, *pq), crossing into the
 * next spline; null when the walk comes back to the first spline. */
static AG_CNODE* next_crv_cv(const AG_CURVE* crv, AG_SPLINE** pbs, AG_CNODE* q)
{
    if (q->next)
        return q->next;
    *pbs = (*pbs)->next;
    return *pbs == crv->bs0 ? NULL : (*pbs)->node0;
}

/* Same search as for a spline, but over the ring of splines. N starts as the z axis and is
   replaced on success alone, since the work is done in M. A plane curve has its answer at once. */
int ag_crv_plane_normal(AG_CURVE* crv, double* N)
{
    if (!N)
        return 0;
    N[0] = N[1] = 0.0;
    N[2] = 1.0;
    if (!crv || !crv->bs0 || crv->dim > 3 || crv->dim < 2)
        return 0;
    if (crv->dim == 2)
        return 1;
    AG_SPLINE* bs = crv->bs0;
    double A[3], B[3], C[3], X[3];
    AG_CNODE* q = bs->node0;
    cv_point(bs, q, A);
    /* Neighbouring splines repeat their joint as two control points, so points that coincide are
       stepped over. */
    do {
        if (!(q = next_crv_cv(crv, &bs, q)))
            return -1;
        cv_point(bs, q, B);
    } while (ag_v_dist(A, B, 3) <= ag_tol.dist);
    do {
        if (!(q = next_crv_cv(crv, &bs, q)))
            return -1;
        cv_point(bs, q, C);
    } while (ag_v_dist(B, C, 3) <= ag_tol.dist);
    for (;;) {
        int same;
        if (!ag_v_collinear3(A, B, C, 3, &same))
            break;
        /* C back on A gives no line to measure B against. For (0,0,0), (1,0,0), (0,0,0) the window
           becomes (1,0,0), (0,0,0), and a next point (0,1,0) then gives the plane. */
        if (same) { /* the window moves on */
            ag_v_copy(B, A, 3);
            ag_v_copy(C, B, 3);
        }
        if (!(q = next_crv_cv(crv, &bs, q)))
            return -1;
        cv_point(bs, q, C);
    }
    double M[3];
    /* A, B and C are not collinear here: the normal is a proper one. */
    (void)ag_plane_normal(A, B, C, 3, M);
    while ((q = next_crv_cv(crv, &bs, q))) {
        cv_point(bs, q, X);
        if (!ag_v_on_plane(X, A, M))
            return 0;
    }
    if (ag_crv_form(crv) > 0) {
        int turn = ag_crv_orientation(crv, M);
        if (turn == AG_ORIENTATION_FAILED)
            return -3;
        if (turn == 1)
            ag_v_neg(M, M, 3);
    }
    ag_v_copy(M, N, 3);
    return 1;
}

int ag_bs_on_plane(const AG_SPLINE* bs, const double* P, const double* N)
{
    if (!bs || !bs->node0)
        return 0;
    double X[3];
    for (const AG_CNODE* q = bs->node0; q; q = q->next) {
        cv_point(bs, q, X);
        if (!ag_v_on_plane(X, P, N))
            return 0;
    }
    return 1;
}

/* Compares the planes of both splines where they have one; a straight or point-like spline is
   tested against the other's plane. If neither has a plane, the end points decide as two segments,
   so -1 and -2 can also be returned. */
int ag_bs_common_plane(AG_SPLINE* a, AG_SPLINE* b, double* N)
{
    double N1[3], N2[3], M[3], A0[3], B0[3];
    int r1 = ag_bs_plane_normal(a, N1), r2 = ag_bs_plane_normal(b, N2);
    if (r1 == -3 || r2 == -3)
        return -3;
    if (r1 == 0 || r2 == 0)
        return 0;
    cv_point(a, a->node0, A0);
    cv_point(b, b->node0, B0);
    /* The plane passes midway between the first control points, sharing a gap evenly: parallel
       planes 1.5 tolerances apart each lie 0.75 from it and pass. */
    ag_v_mid(A0, B0, M, 3);
    if (r1 == 1 && r2 == 1) {
        if (ag_v3_cross_len(N1, N2) > ag_tol.sin_angle)
            return 0;
        /* Opposite normals would cancel in the average: (0,0,1) and (0,0,-1) give zero. */
        if (ag_v_dot(N1, N2, 3) < 0.0)
            ag_v_neg(N2, N2, 3);
        ag_v_mid(N1, N2, N, 3);
        return ag_bs_on_plane(a, M, N) && ag_bs_on_plane(b, M, N);
    }
    if (r1 == 1) {
        ag_v_copy(N1, N, 3);
        return ag_bs_on_plane(b, M, N);
    }
    if (r2 == 1) {
        ag_v_copy(N2, N, 3);
        return ag_bs_on_plane(a, M, N);
    }
    double P[3], Q[3], R[3], S[3];
    /* Sized beyond three because a spline of two control points returns -1 above before its
       dimension is checked. */
    double e[AG_MAX_DIM];
    if (a->dim > AG_MAX_DIM || b->dim > AG_MAX_DIM)
        return 0;
    double* ends[4] = {P, Q, R, S};
    for (int k = 0; k < 4; ++k) {
        AG_SPLINE* bs = k < 2 ? a : b;
        ag_v_zero(ends[k], 3);
        if (ag_bs_end_pt(bs, k % 2, e) < 0) {
            ag_call_error_fn(AG_CONIC_EVAL_ERR, 3, 904, 2, NULL);
            return -3;
        }
        ag_v_copy(e, ends[k], bs->dim < 3 ? bs->dim : 3);
    }
    return ag_v_segments_plane(P, Q, R, S, N);
}

/* Knot interval i (from node0) of a spline, counting backwards when rev. */
static double interval(const AG_SPLINE* bs, int i, int rev)
{
    /* Backwards, i = 0 is the interval that ends at noden. */
    const AG_CNODE* q = rev ? ag_cnode_step(bs->noden, -i - 1) : ag_cnode_step(bs->node0, i);
    return ag_knot(q->next) - ag_knot(q);
}

static int same_order(const AG_SPLINE* a, const AG_SPLINE* b, double tol, int rev)
{
    int n = ag_bs_cv_size(a);
    int N = a->spans + a->degree;
    const AG_CNODE *qa = a->node0, *qb = rev ? ag_bs_last_node(b) : b->node0;
    for (int i = 0; i < N; ++i, qa = qa->next, qb = rev ? qb->prev : qb->next) {
        int ends = i == 0 || i == N - 1;
        /* The caller has matched the reversed ends by coordinates, leaving out their weights. */
        if (ends && rev)
            continue;
        if (!ag_v_within_l1(qa->Pw, qb->Pw, tol, n))
            return 0;
    }
    /* Lengths are compared, not knots, so a shifted parameter range still matches: 0, 1, 3 equals
       5, 6, 8, and reversed it equals 0, 2, 3. */
    for (int i = 0; i < a->spans; ++i)
        if (fabs(interval(a, i, 0) - interval(b, i, rev)) > ag_tol.param)
            return 0;
    return 1;
}

/* Returns 1 for the same control data in the same order, -1 for reversed order and 0 otherwise.
   The end points choose which order is compared. */
int ag_bs_same_geometry(const AG_SPLINE* a, const AG_SPLINE* b, double tol, int* result)
{
    int r = 0;
    if (a && b && a->node0 && b->node0 && a->dim == b->dim && a->spans == b->spans && a->degree == b->degree &&
        a->rat == b->rat) {
        int n = ag_bs_cv_size(a);
        const double *a0 = a->node0->Pw, *a1 = ag_bs_last_node(a)->Pw;
        const double *b0 = b->node0->Pw, *b1 = ag_bs_last_node(b)->Pw;
        if (ag_v_within_l1(a0, b0, tol, n) && ag_v_within_l1(a1, b1, tol, n)) {
            r = same_order(a, b, tol, 0);
        } else if (ag_v_within_l1(a0, b1, tol, a->dim) && ag_v_within_l1(a1, b0, tol, a->dim)) {
            r = same_order(a, b, tol, 1) ? -1 : 0;
        }
    }
    if (result)
        *result = r;
    return r;
}

/* Compares two single-span clamped splines as point sets: control points must agree, but weights
   may differ by a change of parameter. Any direction other than 1 reads b backwards. */
int ag_bez_same_geometry(const AG_SPLINE* a, const AG_SPLINE* b, double tol, int direction)
{
    if (!a || !b || a->spans != 1 || b->spans != 1 || a->dim != b->dim || a->degree != b->degree || a->rat != b->rat ||
        !ag_bs_clamped(a) || !ag_bs_clamped(b))
        return 0;
    int p = a->degree, dim = a->dim;
    if (p > 64)
        return 0;
    const double *A[65], *B[65];
    const AG_CNODE *qa = a->node0, *qb = b->node0;
    for (int i = 0; i <= p; ++i, qa = qa->next, qb = qb->next) {
        A[i] = qa->Pw;
        B[direction == 1 ? i : p - i] = qb->Pw;
    }
    for (int i = 0; i <= p; ++i) {
        double x[AG_MAX_DIM], y[AG_MAX_DIM];
        if (dim > AG_MAX_DIM)
            return 0;
        for (int k = 0; k < dim; ++k) {
            double wa = a->rat == -1 ? A[i][dim] : 1.0, wb = b->rat == -1 ? B[i][dim] : 1.0;
            x[k] = A[i][k] / wa;
            y[k] = B[i][k] / wb;
        }
        if (!ag_v_within(x, y, tol, dim))
            return 0;
    }
    if (!a->rat)
        return 1;
    const double e = ag_tol.sqrt_eps;
    for (int i = 1; i < p; ++i) {
        double a0 = A[i - 1][dim], a1 = A[i][dim], a2 = A[i + 1][dim];
        double b0 = B[i - 1][dim], b1 = B[i][dim], b2 = B[i + 1][dim];
        if (fabs(a0 - b0) <= e && fabs(a1 - b1) <= e && fabs(a2 - b2) <= e)
            continue;
        /* Scaling the weights or reparametrizing the span leaves w1 * w1 / (w0 * w2) unchanged;
           the products compare it without dividing. Weights 1, 1, 1 and 1, 2, 4 give 4 on both
           sides. */
        double x = a1 * a1 * b0 * b2, y = b1 * b1 * a0 * a2;
        if (!(fabs(x - y) < 100.0 * e * (fabs(x) + fabs(y))))
            return 0;
    }
    return 1;
}

/* With mode set, gives a difference that is relative for large numbers and absolute for small
   ones. Otherwise it compares the reciprocals of the magnitudes, treats magnitudes up to 1/d as
   zero, and explains special cases in code: 1 equal, 2 both small without a common sign, 3 equal
   but for the sign, 4 only a small, 5 only b small. */
double ag_num_rel_diff(double a, double b, double c, double d, int mode, int* code)
{
    double g = 1.0 / d;
    double A = fabs(a), B = fabs(b);
    int same_sign = (a > 0 && b > 0) || (a < 0 && b < 0);
    int dummy;
    if (!code)
        code = &dummy;
    if (mode) {
        *code = 0;
        double M = fmax(A, B);
        if (M > 1.0)
            return fabs(a - b) / (A + B);
        if (M >= g) {
            /* h runs from 0 at M = 1 to 1 at M = g, so the two measures blend without a jump. With
               d = 100, a = 0.1 and b = 0.06, h is 0.5 and the result 0.125 + 0.02 = 0.145. */
            double h = log(M) / log(g);
            return fabs(a - b) / (A + B) * (1.0 - h) + fabs(a - b) * h;
        }
        return fabs(a - b);
    }
    if (A <= g && B <= g) {
        *code = same_sign ? 1 : 2;
        return 0.0;
    }
    if (A <= g) {
        *code = 4;
        return 1.0;
    }
    if (B <= g) {
        *code = 5;
        return 1.0;
    }
    double ra = 1.0 / A, rb = 1.0 / B;
    if (fabs(ra - rb) <= c) {
        *code = same_sign ? 1 : 3;
        return 0.0;
    }
    *code = 0;
    /* Equals |A - B| / (A + B): 2 and 6 give 0.5. Signs play no part in the value. */
    return fabs(ra - rb) / (ra + rb);
}
