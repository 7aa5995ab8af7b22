/* The conic a quadratic span describes: classified from its three weighted
 * control points as line, parabola, circle, ellipse or hyperbola, with the
 * geometric data of each kind derived in closed form. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>
#include <string.h>

/* Turns the three weighted control points of a quadratic span into a conic type and then into
   centre, foci, vertices and axes. ag_bs_conic_data fills an AG_CONIC_DATA with the vectors f and
   g from the middle point to the ends, their products, and the shape numbers u, k1, c1 and c2. The
   function for each kind fetches that record through current, which reuses or recomputes it, and
   returns 0 when the type is not its own. Positions are then built as a base point plus multiples
   of f and g or of a unit axis. */
#define SHAPE_TOL 1e-12
#define CIRCLE_TOL 1e-6

/* Control points of a one-span spline as Cartesian points and weights,
 * whichever way the spline stores them. */
static int span_points(AG_SPLINE* span, AG_CONIC_DATA* cd)
{
    AG_CNODE* q = span->node0;
    double* P[3] = {cd->P0, cd->P1, cd->P2};
    double* w[3] = {&cd->w0, &cd->w1, &cd->w2};
    int dim = span->dim;
    for (int i = 0; i < 3; ++i, q = q->next) {
        if (!q || !q->Pw)
            return 0;
        double wi = span->rat ? q->Pw[dim] : 1.0;
        if (span->rat && wi == 0.0)
            return 0;
        for (int k = 0; k < dim; ++k)
            P[i][k] = span->rat == -1 ? q->Pw[k] / wi : q->Pw[k];
        /* The slot after the last coordinate takes the weight, or 0 for a non-rational span. For a
           planar curve that is index 2, which is why later code puts 0.0 in place of the third
           coordinate unless dim is 3. */
        P[i][dim] = span->rat ? wi : 0.0;
        *w[i] = wi;
    }
    cd->t0 = *span->node0->t;
    cd->t1 = *span->noden->t;
    return 1;
}

int ag_bs_conic_data(AG_SPLINE* bs, AG_CONIC_DATA* cd)
{
    if (!cd)
        return 0;
    if (!bs) {
        cd->type = 0;
        return 0;
    }
    if (bs->degree == 1) {
        cd->type = 1;
        return 1;
    }
    cd->type = 0;
    if (bs->degree != 2 || bs->dim < 2 || bs->dim > 3)
        return 0;
    AG_SPLINE* span = bs->spans == 1 ? bs : ag_bs_span_bezier(bs, NULL);
    if (!span)
        return 0;
    memset(cd->P0, 0, sizeof cd->P0);
    memset(cd->P1, 0, sizeof cd->P1);
    memset(cd->P2, 0, sizeof cd->P2);
    int ok = span_points(span, cd);
    if (span != bs)
        ag_bs_release(&span);
    if (!ok)
        return 0;
    /* The caller's spline and its current node identify the record for current. They are set
       before the collinearity test, so a span rejected there is remembered as type 0 and not
       computed again. */
    cd->bs = bs;
    cd->node = bs->node;
    cd->dim = bs->dim;
    double f[3] = {0, 0, 0}, g[3] = {0, 0, 0};
    ag_v_sub(cd->P0, cd->P1, f, cd->dim);
    ag_v_sub(cd->P2, cd->P1, g, cd->dim);
    ag_v_copy(f, cd->f, 3);
    ag_v_copy(g, cd->g, 3);
    cd->ff = ag_v_dot(f, f, 3);
    cd->fg = ag_v_dot(f, g, 3);
    cd->gg = ag_v_dot(g, g, 3);
    cd->det = cd->fg * cd->fg - cd->ff * cd->gg;
    /* det is minus the squared area spanned by f and g, so a value near zero means control points
       almost on one line. */
    if (fabs(cd->det) < 10.0 * AG_EPS)
        return 0;
    cd->d02 = cd->ff + cd->gg - 2.0 * cd->fg;
    cd->s02 = cd->d02 + 4.0 * cd->fg;
    /* The sign of k1 decides the kind: weights 1, 1, 1 give u = 0.25 and k1 = 0, a parabola;
       weights 1, 2, 1 give u = 0.0625 and k1 = -0.75, a hyperbola. */
    cd->u = cd->w0 * cd->w2 / (4.0 * cd->w1 * cd->w1);
    cd->k1 = 4.0 * cd->u - 1.0;
    cd->gram = cd->ff * cd->gg - cd->fg * cd->fg;
    cd->c1 = cd->fg + cd->d02 * cd->u;
    cd->c2 = cd->k1 * cd->gram;
    if (cd->dim == 3) {
        double n[3];
        ag_v_cross(g, f, n);
        double len = ag_v_len(n, 3);
        if (!(len >= AG_EPS))
            return 0;
        for (int k = 0; k < 3; ++k)
            cd->normal[k] = n[k] / len;
    } else {
        cd->normal[0] = cd->normal[1] = 0.0;
        cd->normal[2] = g[1] * f[0] - f[1] * g[0] > 0 ? 1.0 : -1.0;
    }
    /* The ratio c2 / c1^2 is 1 when the roots of x^2 - 2 c1 x + c2 coincide, which makes the
       semi-axes equal. Points (1,0), (1,1), (0,1) with end weights 1 and w1^2 = 0.5 give u = 0.5
       and k1 = c1 = c2 = 1, a circle. */
    if (cd->k1 > SHAPE_TOL)
        cd->type = fabs(1.0 - cd->c2 / (cd->c1 * cd->c1)) < CIRCLE_TOL ? AG_CIRCLE : AG_ELLIPSE;
    else if (cd->k1 < -SHAPE_TOL)
        cd->type = AG_HYPERBOLA;
    else
        cd->type = AG_PARABOLA;
    return cd->type;
}

int ag_bs_conic_type(AG_SPLINE* bs)
{
    AG_CONIC_DATA cd;
    memset(&cd, 0, sizeof cd);
    /* The answer is cd.type, read below; a span that cannot be had reads
     * as no conic and takes the general route. */
    (void)ag_bs_conic_data(bs, &cd);
    return cd.type;
}

/* The record to work from: the caller's when it is current, else one
 * recomputed (into the caller's record, or a local one). */
static AG_CONIC_DATA* current(AG_SPLINE* bs, AG_CONIC_DATA* given, AG_CONIC_DATA* local, int type)
{
    /* A caller's record must be zeroed or filled beforehand, because its bs and node are read to
       see whether it is current; moving bs->node to another span forces a recomputation. */
    AG_CONIC_DATA* cd = given ? given : local;
    if (!given)
        memset(local, 0, sizeof *local);
    /* The answer is cd->type, compared below. */
    if (cd->bs != bs || cd->node != bs->node || !given)
        (void)ag_bs_conic_data(bs, cd);
    return cd->type == type ? cd : NULL;
}

/* p = base + a f + b g over three coordinates. */
static void combine(const double* base, double a, const double* f, double b, const double* g, double* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = base[k] + a * f[k] + b * g[k];
}

int ag_conic_circle(AG_SPLINE* bs, AG_CONIC_DATA* given, double* centre, double* radius, double* normal)
{
    AG_CONIC_DATA local;
    AG_CONIC_DATA* cd = bs ? current(bs, given, &local, AG_CIRCLE) : NULL;
    if (!cd)
        return 0;
    double v[3], d[3] = {0, 0, 0};
    combine(cd->g, -cd->fg / cd->ff, cd->f, 0.0, cd->f, v);
    double len = ag_v_len(v, 3);
    if (!(len > 0))
        return 0;
    for (int k = 0; k < 3; ++k)
        v[k] /= len;
    ag_v_sub(cd->P2, cd->P0, d, cd->dim);
    /* v is perpendicular to the tangent at P0, so the centre is P0 + r v; r follows from the
       centre also lying on the perpendicular to g at P2. For P0 = (1,0), P1 = (1,1), P2 = (0,1), v
       = (-1,0) and r = 1 give centre (0,0). */
    double r = ag_v_dot(cd->g, d, 3) / ag_v_dot(cd->g, v, 3);
    double P0[3] = {cd->P0[0], cd->P0[1], cd->dim == 3 ? cd->P0[2] : 0.0};
    combine(P0, r, v, 0.0, v, centre);
    *radius = r;
    ag_v_copy(cd->normal, normal, 3);
    return 1;
}

int ag_conic_parabola(AG_SPLINE* bs, AG_CONIC_DATA* given, double* focus, double* vertex, double* normal, int* err)
{
    if (err)
        *err = 0;
    AG_CONIC_DATA local;
    AG_CONIC_DATA* cd = bs ? current(bs, given, &local, AG_PARABOLA) : NULL;
    if (!cd)
        return 0;
    double e = cd->s02;
    double P1[3] = {cd->P1[0], cd->P1[1], cd->dim == 3 ? cd->P1[2] : 0.0};
    combine(P1, cd->gg / e, cd->f, cd->ff / e, cd->g, focus);
    /* a + b = 1, so the vertex is the curve point at local parameter b. With P1 at the origin, f =
       (1,0) and g = (0,1), e is 2, the focus (0.5,0.5) and the vertex (0.25,0.25). */
    double a = (cd->fg + cd->gg) / e, b = (cd->ff + cd->fg) / e;
    combine(P1, a * a, cd->f, b * b, cd->g, vertex);
    ag_v_copy(cd->normal, normal, 3);
    return 1;
}

void ag_conic_axis_dir(double ff, double fg, double gg, double u, double gram, double lambda, double* alpha,
                       double* beta)
{
    double l = (2.0 * u - 1.0) * gram;
    double m = lambda * ff - (gram + l);
    double h = lambda * gg - (gram + l);
    double l2 = l - lambda * fg;
    double r = l2, o = m;
    /* Either row of the singular 2x2 system gives the axis direction; the one with the larger
       diagonal entry is less exposed to rounding. For a circle both rows vanish and t is zero, so
       circles must be sorted out before this call. */
    if (fabs(m) < fabs(h)) {
        r = h;
        o = l2;
    }
    double t = sqrt(ff * r * r + 2.0 * fg * r * o + gg * o * o);
    *alpha = r / t;
    *beta = o / t;
}

/* The centre of a central conic and the direction alpha f + beta g. */
static void centre_of(const AG_CONIC_DATA* cd, double* centre)
{
    /* A parabola has k1 = 0 and no centre, so this is for ellipses and hyperbolas only. */
    double a = 2.0 * cd->u / cd->k1;
    double P1[3] = {cd->P1[0], cd->P1[1], cd->dim == 3 ? cd->P1[2] : 0.0};
    combine(P1, a, cd->f, a, cd->g, centre);
}

/* An axis direction turned towards P2's side of the centre. */
static void axis_towards_p2(const AG_CONIC_DATA* cd, double lambda, const double* centre, double* h)
{
    double alpha, beta, zero[3] = {0, 0, 0};
    ag_conic_axis_dir(cd->ff, cd->fg, cd->gg, cd->u, cd->gram, lambda, &alpha, &beta);
    combine(zero, alpha, cd->f, beta, cd->g, h);
    double P2[3] = {cd->P2[0], cd->P2[1], cd->dim == 3 ? cd->P2[2] : 0.0};
    if (ag_v_dot(P2, h, 3) <= ag_v_dot(centre, h, 3))
        for (int k = 0; k < 3; ++k)
            h[k] = -h[k];
}

int ag_conic_ellipse(AG_SPLINE* bs, AG_CONIC_DATA* given, double* centre, double* focus1, double* focus2,
                     double* major_vertex, double* minor_vertex, double* major, double* minor, double* normal, int* err)
{
    if (err)
        *err = 0;
    AG_CONIC_DATA local;
    AG_CONIC_DATA* cd = bs ? current(bs, given, &local, AG_ELLIPSE) : NULL;
    if (!cd)
        return 0;
    centre_of(cd, centre);
    double e = sqrt(cd->c1 * cd->c1 - cd->c2);
    /* Taking the smaller root from the product c2 avoids subtracting nearly equal numbers. The
       smaller root belongs to the major axis: f = (0,-1), g = (-2,0) and u = 0.5 give roots 4 and
       1, G = 4, A = 2 and B = 1. */
    double lambda1 = cd->c1 + e, lambda2 = cd->c2 / lambda1;
    double G = 2.0 * cd->u / cd->k1 * cd->gram;
    double A = sqrt(G / lambda2), B = sqrt(G / lambda1);
    double h[3], j[3], alpha, beta, zero[3] = {0, 0, 0};
    axis_towards_p2(cd, lambda2, centre, h);
    ag_conic_axis_dir(cd->ff, cd->fg, cd->gg, cd->u, cd->gram, lambda1, &alpha, &beta);
    combine(zero, alpha, cd->f, beta, cd->g, j);
    combine(centre, A, h, 0.0, h, major_vertex);
    combine(centre, B, j, 0.0, j, minor_vertex);
    double c = sqrt(A * A - B * B);
    combine(centre, c, h, 0.0, h, focus1);
    combine(centre, -c, h, 0.0, h, focus2);
    *major = A;
    *minor = B;
    ag_v_copy(cd->normal, normal, 3);
    return 1;
}

int ag_conic_hyperbola(AG_SPLINE* bs, AG_CONIC_DATA* given, double* centre, double* focus, double* vertex,
                       double* semi_a, double* plus, double* minus, double* normal, int* err)
{
    if (err)
        *err = 0;
    AG_CONIC_DATA local;
    AG_CONIC_DATA* cd = bs ? current(bs, given, &local, AG_HYPERBOLA) : NULL;
    if (!cd)
        return 0;
    centre_of(cd, centre);
    double root = sqrt(cd->c1 * cd->c1 - cd->c2);
    /* The negative root is needed here, since k1 is negative too and the quotient under the next
       square root must be positive. For c1 > 0 it is formed as a quotient because c1 - root would
       lose digits. */
    double lambda = cd->c1 > 0 ? cd->c2 / (root + cd->c1) : cd->c1 - root;
    double a = sqrt(2.0 * cd->u / cd->k1 * cd->gram / lambda);
    double e[3];
    axis_towards_p2(cd, lambda, centre, e);
    combine(centre, a, e, 0.0, e, vertex);
    double P2[3] = {cd->P2[0], cd->P2[1], cd->dim == 3 ? cd->P2[2] : 0.0};
    double P0[3] = {cd->P0[0], cd->P0[1], cd->dim == 3 ? cd->P0[2] : 0.0};
    double d[3];
    ag_v_sub(P2, vertex, d, 3);
    /* P2 may itself be the vertex, which would make l zero and the quotient for m undefined; P0
       then serves as the curve point. */
    if (ag_v_len(d, 3) < 1e-12)
        ag_v_sub(P0, vertex, d, 3);
    double l = fabs(ag_v_dot(d, e, 3));
    /* This is b^2 / a^2, solved from the hyperbola's equation at the curve point lying l beyond
       the vertex along the axis. */
    double m = (ag_v_dot(d, d, 3) - l * l) / (l * (l + 2.0 * a));
    double b = a * sqrt(m);
    combine(centre, a * sqrt(m + 1.0), e, 0.0, e, focus);
    double w[3] = {0, 0, 0};
    if (cd->dim == 3) {
        double n[3];
        ag_v_cross(cd->f, cd->g, n);
        double len = ag_v_len(n, 3);
        if (!(len >= AG_EPS))
            return 0;
        for (int k = 0; k < 3; ++k)
            n[k] /= len;
        ag_v_cross(n, e, w);
    } else {
        w[0] = -e[1];
        w[1] = e[0];
    }
    combine(vertex, b, w, 0.0, w, plus);
    combine(vertex, -b, w, 0.0, w, minus);
    *semi_a = a;
    ag_v_copy(cd->normal, normal, 3);
    return 1;
}
