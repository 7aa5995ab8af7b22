/* Conic arcs as one-span rational quadratics: from three points and a
 * weight, a shoulder ratio or a shoulder point, and from the parametric
 * forms of parabola, hyperbola and ellipse (short elliptic arcs are cut out
 * of a wider one, where the shoulder construction is well conditioned). */
#include "geometry/ag_conic_arcs.h"

#include "geometry/ag_vec3.h"
#include "geometry/curves/ag_spline_internal.h"

/* The type decision's slack about w = 1 (rho = 0.5). */
#define TYPE_SLACK (10.0 * AG_EPS)
/* Arcs up to this sweep are widened before they are built. */
#define SMALL_SWEEP 0.05
/* Radians added at each end; a sweep of 0.05 is thus built as 1.05 and trimmed back. */
#define WIDEN 0.5

/* Starts a node-by-node fill: bs->node is the cursor that ag_bs_build_next moves on, so this call
   has to come first. The nodes before the first share its knot. P is stored as given, not
   multiplied by w. */
void ag_bs_build_start(AG_SPLINE* bs, double t, const double* P, double w)
{
    bs->node = bs->node0;
    ag_cnode_set_knot(bs->node0, t);
    for (AG_CNODE* q = bs->node0->prev; q; q = q->prev)
        q->t = bs->node0->t;
    if (bs->dim == 3)
        ag_v3_copy(P, bs->node0->Pw);
    else
        ag_v_copy(P, bs->node0->Pw, bs->dim);
    if (bs->rat)
        bs->node0->Pw[bs->dim] = w;
}

/* Fills the node after the cursor; a NULL t repeats the previous knot by sharing it. The next node
   is not tested, so a caller must not ask for more points than the spline was allocated for. */
void ag_bs_build_next(AG_SPLINE* bs, const double* t, const double* P, double w)
{
    AG_CNODE* prev = bs->node;
    AG_CNODE* q = prev->next;
    bs->node = q;
    if (t)
        ag_cnode_set_knot(q, *t);
    else
        q->t = prev->t;
    if (bs->dim == 3)
        ag_v3_copy(P, q->Pw);
    else
        ag_v_copy(P, q->Pw, bs->dim);
    if (bs->rat)
        q->Pw[bs->dim] = w;
}

/* The estimate is the length of the two chords through the shoulder point. For (0,0), (1,1), (2,0)
   with w = 1, f is 0.5, the shoulder (1,0.5) and the length 2.236. w = -1 would divide by zero and
   is taken as f = 0. */
double ag_conic_length_est(const double* P0, const double* P1, const double* P2, double w, int dim)
{
    double f = w == -1.0 ? 0.0 : w / (w + 1.0);
    double L = 0.0;
    double d0 = 0.0, d2 = 0.0;
    for (int k = 0; k < dim; ++k) {
        double m = (1.0 - f) * 0.5 * (P0[k] + P2[k]) + f * P1[k];
        d0 += (P0[k] - m) * (P0[k] - m);
        d2 += (m - P2[k]) * (m - P2[k]);
    }
    L = sqrt(d0) + sqrt(d2);
    return L;
}

static int ctype_of_weight(double w)
{
    if (w > 1.0 + TYPE_SLACK)
        return AG_HYPERBOLA;
    if (w < 1.0 - TYPE_SLACK)
        return AG_ELLIPSE;
    return AG_PARABOLA;
}

/* A missing t0 means 0, and a missing t1 means t0 plus the estimated length. A negative ctype lets
   the weight decide the type; any other value is stored unchecked. */
AG_SPLINE* ag_bs_conic(const double* P0, const double* P1, const double* P2, double w, const double* t0,
                       const double* t1, int dim, int ctype)
{
    if (!P0 || !P1 || !P2 || dim < 1 || !isfinite(w))
        return NULL;
    if (ctype < 0)
        ctype = ctype_of_weight(w);
    double a = t0 ? *t0 : 0.0;
    double b = t1 ? *t1 : a + ag_conic_length_est(P0, P1, P2, w, dim);
    /* Written this way round, the test also refuses a NaN, as well as three coincident points,
       whose estimated length is 0. */
    if (!(b > a))
        return NULL;
    AG_SPLINE* bs = ag_bs_alloc(dim, NULL, NULL, ctype, 2, 1, 1, 0);
    if (!bs)
        return NULL;
    /* The ends get weight 1, so w alone shapes the curve. The middle point brings the end knot and
       the last one shares it, which conic_param relies on. */
    ag_bs_build_start(bs, a, P0, 1.0);
    ag_bs_build_next(bs, &b, P1, w);
    ag_bs_build_next(bs, NULL, P2, 1.0);
    /* A refused knot makes no conic. */
    if (!bs->node0->t || !bs->noden->t) {
        ag_bs_free((void**)&bs);
        return NULL;
    }
    bs->node = bs->node0;
    return bs;
}

AG_CURVE* ag_crv_conic(const double* P0, const double* P1, const double* P2, double w, const double* t0,
                       const double* t1, int dim, int ctype)
{
    AG_SPLINE* bs = ag_bs_conic(P0, P1, P2, w, t0, t1, dim, ctype);
    return bs ? ag_crv_from_bs(bs) : NULL;
}

/* rho tells how far the shoulder lies from the chord's middle towards P1. 0.5 gives w = 1, and
   0.75 gives w = 3, a hyperbola. Values within the slack are set to 0.5, so a parabola gets a
   weight of exactly 1. */
AG_SPLINE* ag_bs_conic_rho(const double* P0, const double* P1, const double* P2, double rho, int dim)
{
    if (!(rho > 0.0 && rho < 1.0))
        return NULL;
    int ctype = AG_PARABOLA;
    if (rho < 0.5 - TYPE_SLACK)
        ctype = AG_ELLIPSE;
    else if (rho > 0.5 + TYPE_SLACK)
        ctype = AG_HYPERBOLA;
    else
        rho = 0.5;
    return ag_bs_conic(P0, P1, P2, rho / (1.0 - rho), NULL, NULL, dim, ctype);
}

static void to3(const double* p, int dim, double* out)
{
    out[0] = p[0];
    out[1] = p[1];
    out[2] = dim > 2 ? p[2] : 0.0;
}

/* S may be any point inside the arc, not just its shoulder. Its area coordinates in the triangle
   P0 P1 P2 are A1, A0 and A2, and w = A0 / (2 sqrt(A1 A2)). For (0,0), (1,1), (2,0) and S (1,0.5)
   they stand as 1 : 2 : 1, so w = 1. */
AG_SPLINE* ag_bs_conic_shoulder(const double* P0, const double* P1, const double* P2, const double* S, int dim)
{
    if (dim != 2 && dim != 3)
        return NULL;
    double a[3], b[3], c[3], s[3], n[3];
    to3(P0, dim, a);
    to3(P1, dim, b);
    to3(P2, dim, c);
    to3(S, dim, s);
    /* Collinear control points span no triangle and give no conic. */
    if (ag_plane_normal3(a, b, c, n))
        return NULL;
    double u[3], v[3], x[3], cr[3];
    ag_v3_sub(c, s, u);
    ag_v3_sub(b, s, v);
    ag_v3_sub(a, s, x);
    ag_v3_cross(u, v, cr);
    double A1 = ag_v3_dot(n, cr);
    ag_v3_cross(v, x, cr);
    double A2 = ag_v3_dot(n, cr);
    ag_v3_cross(x, u, cr);
    double A0 = fabs(ag_v3_dot(n, cr));
    double w = 1.0;
    /* Areas this small say nothing about the weight, so w stays at 1. */
    if (fabs(A1) * fabs(A2) > AG_EPS && A0 > AG_EPS)
        w = A0 / (2.0 * sqrt(fabs(A1) * fabs(A2)));
    int ctype = ctype_of_weight(w);
    if (ctype == AG_PARABOLA)
        w = 1.0;
    return ag_bs_conic(P0, P1, P2, w, NULL, NULL, dim, ctype);
}

/* Brings both end weights to 1 without changing the shape, though points move to other parameter
   values. The weights 4, 3, 1 have s = 2 and become 1, 1.5, 1. Other splines, and end weights of
   opposite sign or zero, are left alone. */
void ag_bs_conic_normalize(AG_SPLINE* bs)
{
    if (!bs || !bs->rat || bs->degree != 2 || bs->spans != 1)
        return;
    int d = bs->dim;
    AG_CNODE *n0 = bs->node0, *n1 = n0->next, *n2 = n1->next;
    double w0 = n0->Pw[d], w2 = n2->Pw[d];
    if ((w0 == 1.0 && w2 == 1.0) || !(w0 * w2 > 0.0))
        return;
    double s = sqrt(w0 * w2);
    /* Scaling the weights by 1/w0, s/w0 / w2 ... is a change of parameter:
     * the middle weight divides by sqrt(w0 w2), the ends become 1. */
    double nw[3] = {1.0, n1->Pw[d] / s, 1.0};
    AG_CNODE* node[3] = {n0, n1, n2};
    for (int i = 0; i < 3; ++i) {
        double* Pw = node[i]->Pw;
        /* A negative rat marks points stored multiplied by their weight. They have to be rescaled
           while the old weight is still there to divide by. */
        if (bs->rat < 0) {
            double f = nw[i] / Pw[d];
            ag_v_scale(f, Pw, Pw, d);
        }
        Pw[d] = nw[i];
    }
    ag_bs_geometry_changed(bs);
}

/* Finds the closest points of the lines P + uT and Q + vU and puts X halfway between them. The
   result is 1 when they come within ag_tol.dist. For P (1,0), T (0,1), Q (0,1), U (1,0), u = v = 1
   and X is (1,1). T and U need not be unit vectors. */
int ag_tangent_apex(const double* P, const double* T, const double* Q, const double* U, double* X, int dim)
{
    double a, b, c;
    if (dim == 3) {
        a = ag_v3_dot(T, T), b = ag_v3_dot(T, U), c = ag_v3_dot(U, U);
    } else {
        a = ag_v_dot(T, T, dim), b = ag_v_dot(T, U, dim), c = ag_v_dot(U, U, dim);
    }
    double d = 0.0, e = 0.0;
    for (int k = 0; k < dim; ++k) {
        d += T[k] * (P[k] - Q[k]);
        e += U[k] * (P[k] - Q[k]);
    }
    /* D / (a c) is the squared sine of the angle between the lines, so the test does not depend on
       their lengths. Parallel or zero directions leave the middle of PQ in X, so X is written in
       every case. */
    double D = a * c - b * b;
    if (!(D > AG_EPS * a * c) || a == 0.0 || c == 0.0) {
        ag_v_mid(P, Q, X, dim);
        return 0;
    }
    double u = (b * e - c * d) / D, v = (a * e - b * d) / D;
    double dist2 = 0.0;
    for (int k = 0; k < dim; ++k) {
        double p = P[k] + u * T[k], q = Q[k] + v * U[k];
        X[k] = 0.5 * (p + q);
        dist2 += (p - q) * (p - q);
    }
    return dist2 <= ag_tol.dist * ag_tol.dist;
}

/* ---- Parametric pieces --------------------------------------------------------- */

/* Point and tangent of one of the three parametric forms. */
typedef void (*form_fn)(const double* p, const double* q, const double* r, double u, int dim, double* C, double* T);

static void parabola_at(const double* p, const double* q, const double* r, double u, int dim, double* C, double* T)
{
    for (int k = 0; k < dim; ++k) {
        C[k] = p[k] + u * q[k] + u * u * r[k];
        T[k] = q[k] + 2.0 * u * r[k];
    }
}

static void hyperbola_at(const double* p, const double* q, const double* r, double u, int dim, double* C, double* T)
{
    /* s is at least 1, so the division below is sound, and its sign keeps the curve on the one
       branch that opens towards r. */
    double s = sqrt(u * u + 1.0);
    for (int k = 0; k < dim; ++k) {
        C[k] = p[k] + u * q[k] + s * r[k];
        T[k] = q[k] + (u / s) * r[k];
    }
}

/* At u = 0 the point is p + q and at a quarter turn p + r; q and r carry the lengths of the half
   axes. */
static void ellipse_at(const double* p, const double* q, const double* r, double u, int dim, double* C, double* T)
{
    double c = cos(u), s = sin(u);
    for (int k = 0; k < dim; ++k) {
        C[k] = p[k] + c * q[k] + s * r[k];
        T[k] = -s * q[k] + c * r[k];
    }
}

/* The conic through the form's points at a and b with its tangents there,
 * through its point at the middle parameter. */
static AG_SPLINE* form_piece(form_fn form, const double* p, const double* q, const double* r, double a, double b,
                             int dim)
{
    if (dim != 2 && dim != 3)
        return NULL;
    double A[3], TA[3], B[3], TB[3], S[3], TS[3], X[3];
    form(p, q, r, a, dim, A, TA);
    form(p, q, r, b, dim, B, TB);
    /* The shoulder construction takes any point of the arc, so the middle parameter serves even
       where it is not the shoulder. Its tangent is not needed. */
    form(p, q, r, 0.5 * (a + b), dim, S, TS);
    if (!ag_v_unit(TA, dim) || !ag_v_unit(TB, dim))
        return NULL;
    /* Parallel end tangents come only from a straight piece: the chord's
     * middle it leaves as apex is then the right one. */
    (void)ag_tangent_apex(A, TA, B, TB, X, dim);
    return ag_bs_conic_shoulder(A, X, B, S, dim);
}

AG_SPLINE* ag_bs_parabola_piece(const double* p, const double* q, const double* r, double a, double b, int dim)
{
    return form_piece(parabola_at, p, q, r, a, b, dim);
}

AG_SPLINE* ag_bs_hyperbola_piece(const double* p, const double* q, const double* r, double a, double b, int dim)
{
    /* The ends may come in either order, but parameters this close give no arc. */
    if (fabs(a - b) <= AG_PARAM_TOL)
        return NULL;
    return form_piece(hyperbola_at, p, q, r, a, b, dim);
}

/* The parameter of a point X of a one-span conic: with X = a P0 + b P1 + c
 * P2 (a + b + c = 1) in the conic's plane, the rational Bernstein weights
 * give s / (1 - s) = sqrt(c / a). 0 when X is not on the arc's side. */
static int conic_param(AG_SPLINE* bs, const double* X, double* t)
{
    int d = bs->dim;
    AG_CNODE *n0 = bs->node0, *n1 = n0->next, *n2 = n1->next;
    double P[3][3], x[3], e0[3], e2[3], rel[3];
    AG_CNODE* node[3] = {n0, n1, n2};
    for (int i = 0; i < 3; ++i) {
        /* Points stored multiplied by their weight are divided back, so the geometry below works
           on real positions. */
        double w = bs->rat < 0 ? node[i]->Pw[d] : 1.0;
        double y[3] = {0, 0, 0};
        for (int k = 0; k < d && k < 3; ++k)
            y[k] = node[i]->Pw[k] / w;
        ag_v_copy(y, P[i], 3);
    }
    to3(X, d, x);
    ag_v_sub(P[0], P[1], e0, 3);
    ag_v_sub(P[2], P[1], e2, 3);
    ag_v_sub(x, P[1], rel, 3);
    /* Solves X - P1 = alpha e0 + gamma e2 by least squares, which ignores any offset from the
       conic's plane. alpha and gamma are the shares of P0 and P2. */
    double g00 = ag_v_dot(e0, e0, 3), g02 = ag_v_dot(e0, e2, 3), g22 = ag_v_dot(e2, e2, 3);
    double r0 = ag_v_dot(rel, e0, 3), r2 = ag_v_dot(rel, e2, 3);
    double D = g00 * g22 - g02 * g02;
    if (!(D > AG_EPS * g00 * g22))
        return 0;
    double alpha = (r0 * g22 - r2 * g02) / D, gamma = (r2 * g00 - r0 * g02) / D;
    /* Rounding can push a point at an end slightly outside, and a negative share would break the
       square root. */
    if (alpha < 0.0)
        alpha = 0.0;
    if (gamma < 0.0)
        gamma = 0.0;
    double sa = sqrt(alpha), sc = sqrt(gamma);
    if (!(sa + sc > 0.0))
        return 0;
    /* This holds while both end weights are equal, as ag_bs_conic makes them. At P0, gamma is 0
       and s = 0; alpha = gamma = 0.25 gives s = 0.5. The middle node holds the end knot, hence n1
       below. */
    double s = sc / (sa + sc);
    *t = ag_knot(n0) + s * (ag_knot(n1) - ag_knot(n0));
    return 1;
}

AG_SPLINE* ag_bs_ellipse_small(const double* p, const double* q, const double* r, double ta, double tb, int dim,
                               int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    if (dim != 2 && dim != 3) {
        *err = 1;
        return NULL;
    }
    double A[3], B[3], T[3], M[3];
    ellipse_at(p, q, r, ta, dim, A, T);
    ellipse_at(p, q, r, tb, dim, B, T);
    /* Ends this close are joined by a parabola with its middle point on the chord, as trimming
       could not tell them apart. */
    if (ag_v_within(A, B, ag_tol.dist, dim)) {
        ag_v_mid(A, B, M, dim);
        return ag_bs_conic(A, M, B, 1.0, NULL, NULL, dim, -1);
    }
    /* s follows the direction of the sweep, so both ends move outwards even when tb is below ta. */
    double s = tb >= ta ? 1.0 : -1.0;
    AG_SPLINE* bs = form_piece(ellipse_at, p, q, r, ta - s * WIDEN, tb + s * WIDEN, dim);
    double sA = 0.0, sB = 0.0;
    /* Both parameters are found before any trimming, because trimming can change the end weights
       that conic_param needs equal. */
    int ok = bs && conic_param(bs, A, &sA) && conic_param(bs, B, &sB) && sB > sA;
    if (ok) {
        ok = ag_bs_trim_start(bs, sA) && ag_bs_trim_end(bs, sB);
    }
    if (ok) {
        /* Both trimmed ends are compared with the points of the ellipse itself; a miss beyond
           ag_tol.dist discards the piece and sets err to 1. */
        double C[3];
        ok = ag_bs_eval_pt(ag_knot(bs->node0), bs, C) == 0 && ag_v_within(C, A, ag_tol.dist, dim);
        ok = ok && ag_bs_eval_pt(ag_knot(bs->noden), bs, C) == 0 && ag_v_within(C, B, ag_tol.dist, dim);
    }
    if (!ok) {
        *err = 1;
        if (bs)
            ag_bs_free((void**)&bs);
        return NULL;
    }
    /* Brings the weights left by trimming back to ends of 1, so that the middle weight can be
       compared with 1 for the type. */
    ag_bs_conic_normalize(bs);
    if (bs->node0->next->Pw[dim] == 1.0)
        bs->ctype = AG_PARABOLA;
    bs->node = bs->node0;
    return bs;
}

AG_SPLINE* ag_bs_ellipse_piece(const double* p, const double* q, const double* r, double ta, double tb, int dim,
                               int* err)
{
    /* err is cleared here because ag_bs_ellipse_small writes it on failure only. A longer piece
       that fails leaves it 0, so callers test the pointer as well. */
    if (err)
        *err = 0;
    if (fabs(ta - tb) <= SMALL_SWEEP)
        return ag_bs_ellipse_small(p, q, r, ta, tb, dim, err);
    return form_piece(ellipse_at, p, q, r, ta, tb, dim);
}

/* The curve is V + u Q + u² / (4f) R with Q and R made unit length: for f = 1, u = 2 lies one unit
   up the axis. A negative f opens it the other way. */
AG_SPLINE* ag_bs_parabola(const double* V, const double* Q, const double* R, double f, const double* start,
                          const double* end, int dim)
{
    if ((dim != 2 && dim != 3) || !isfinite(f) || fabs(f) < AG_EPS)
        return NULL;
    double q[3], r[3];
    ag_v_copy(Q, q, dim);
    ag_v_copy(R, r, dim);
    if (!ag_v_unit(q, dim) || !ag_v_unit(r, dim))
        return NULL;
    ag_v_scale(1.0 / (4.0 * f), r, r, dim);
    /* start and end count only by their distance along Q, so they need not lie exactly on the
       parabola. */
    double a = ag_v_dot_diff(start, V, q, dim), e = ag_v_dot_diff(end, V, q, dim);
    if (fabs(a - e) <= AG_PARAM_TOL)
        return NULL;
    return ag_bs_parabola_piece(V, q, r, a, e, dim);
}

/* Q and R are not normalised here, unlike in ag_bs_parabola, so they must come in as perpendicular
   unit vectors. The arc lies on the branch towards b R. The test for a zero a protects the
   divisions below. */
AG_SPLINE* ag_bs_hyperbola(const double* C, const double* Q, double a, const double* R, double b, const double* start,
                           const double* end, int dim)
{
    if ((dim != 2 && dim != 3) || !(fabs(a) > 0.0) || !isfinite(a) || !isfinite(b))
        return NULL;
    double q[3], r[3];
    ag_v_scale(a, Q, q, dim);
    ag_v_scale(b, R, r, dim);
    double ua = ag_v_dot_diff(start, C, Q, dim) / a, ub = ag_v_dot_diff(end, C, Q, dim) / a;
    return ag_bs_hyperbola_piece(C, q, r, ua, ub, dim);
}

/* Q and R include the half-axis lengths, and the angles are in radians. A sweep too small or not
   finite gives NULL with err 0; a piece that fails gives NULL with err 1. */
AG_SPLINE* ag_bs_ellipse_arc(const double* C, const double* Q, const double* R, double ta, double tb, int dim, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    double delta = fabs(tb - ta);
    if (!(delta > AG_PARAM_TOL) || !isfinite(delta))
        return NULL;
    double cut[5];
    int pieces;
    /* Each piece covers at most a quarter turn, and the tolerance keeps exact quarters from being
       split again. From 0 to 3 there are two pieces, cut at 1.5. */
    if (delta <= AG_PI / 2 + AG_PARAM_TOL) {
        pieces = 1;
    } else if (delta <= AG_PI + AG_PARAM_TOL) {
        pieces = 2;
    } else if (delta <= 1.5 * AG_PI + AG_PARAM_TOL) {
        pieces = 3;
    } else {
        pieces = 4;
        /* More than one turn would retrace the ellipse, so the sweep is cut to one turn in its own
           direction. */
        if (delta > 2.0 * AG_PI)
            tb = ta + (tb > ta ? 2.0 * AG_PI : -2.0 * AG_PI);
    }
    for (int i = 0; i <= pieces; ++i)
        cut[i] = ((pieces - i) * ta + i * tb) / pieces;
    /* The blend above may round, so the ends are set to the exact angles asked for. */
    cut[0] = ta;
    cut[pieces] = tb;
    AG_SPLINE* bs = NULL;
    for (int i = 0; i < pieces; ++i) {
        int e = 0;
        AG_SPLINE* piece = ag_bs_ellipse_piece(C, Q, R, cut[i], cut[i + 1], dim, &e);
        /* An arc that lacks one of its spans is no answer. */
        if (e || !piece) {
            ag_bs_release(&piece);
            ag_bs_release(&bs);
            *err = 1;
            return NULL;
        }
        /* The first piece becomes the result and the later ones are joined to its end, so the
           order of the cuts matters. */
        if (!bs)
            bs = piece;
        else /* quadratic pieces: end weights read without work memory, no failure */
            (void)ag_bs_join(bs, &piece);
    }
    if (bs) {
        ag_bs_form_reset(bs);
        bs->node = bs->node0;
    }
    return bs;
}

static double point_angle(const double* P, const double* C, const double* Q, double a, const double* R, double b,
                          int dim)
{
    /* This gives the ellipse's parameter, not the angle seen from the centre: multiplying
       crosswise by a and b cancels the axes. With a = 2, b = 1 the point (1.414,0.707) yields 45
       degrees, though it is seen at about 27. */
    double th = atan2(ag_v_dot_diff(P, C, R, dim) * a, ag_v_dot_diff(P, C, Q, dim) * b);
    /* A tiny negative angle from rounding would otherwise turn into almost a full turn. */
    if (fabs(th) < TYPE_SLACK)
        th = 0.0;
    if (th < 0.0)
        th += 2.0 * AG_PI;
    return th;
}

AG_SPLINE* ag_bs_ellipse_arc_pts(const double* C, const double* Q, double a, const double* R, double b,
                                 const double* start, const double* end, int dim, int* err)
{
    if (dim != 2 && dim != 3) {
        if (err)
            *err = 1;
        return NULL;
    }
    double ts = point_angle(start, C, Q, a, R, b, dim), te = point_angle(end, C, Q, a, R, b, dim);
    /* Start and end at the same angle mean the whole ellipse; ag_tol.dist serves as an angle here. */
    if (fabs(te - ts) < ag_tol.dist)
        te = ts + 2.0 * AG_PI;
    double q[3], r[3];
    /* The axes are scaled only now, because point_angle takes the directions and the lengths
       apart. */
    ag_v_scale(a, Q, q, dim);
    ag_v_scale(b, R, r, dim);
    return ag_bs_ellipse_arc(C, q, r, ts, te, dim, err);
}
