/* A cone's generator against a quadric (cylinder, cone or sphere): the
 * quadratic whose roots are the generator's meeting points, its
 * discriminant as a trigonometric polynomial of the angle, the branch
 * points and their tangents, and the angles where the branches meet. The
 * polynomials in cos and sin of the angle are kept as coefficient rows, so
 * their derivatives and the critical-angle equation come out exactly. */
#include <math.h>

#include "geometry/ag_analytic_families.h"

/* l0 + l1 cos + l2 sin. */
typedef struct LIN {
    double l[3];
} LIN;
/* 1, cos, sin, cos^2, cos sin, sin^2. */
typedef struct TRIG2 {
    double a[6];
} TRIG2;

/* D(theta) . X for the record's generator. */
static LIN gen_dot(const AG_CONE_QUADRIC_PAIR* p, const double* X)
{
    LIN r = {{ag_v_dot(p->Z, X, 3), p->k * ag_v_dot(p->W, X, 3), p->k * ag_v_dot(p->U, X, 3)}};
    return r;
}

static TRIG2 lin_mul(LIN x, LIN y)
{
    TRIG2 r = {{x.l[0] * y.l[0], x.l[0] * y.l[1] + x.l[1] * y.l[0], x.l[0] * y.l[2] + x.l[2] * y.l[0], x.l[1] * y.l[1],
                x.l[1] * y.l[2] + x.l[2] * y.l[1], x.l[2] * y.l[2]}};
    return r;
}

/* Value and first two theta derivatives. */
static void lin_at(LIN x, double c, double s, double* v)
{
    v[0] = x.l[0] + x.l[1] * c + x.l[2] * s;
    v[1] = -x.l[1] * s + x.l[2] * c;
    v[2] = -x.l[1] * c - x.l[2] * s;
}

static void trig2_at(const TRIG2* t, double c, double s, double* v)
{
    const double* a = t->a;
    double cc = c * c - s * s, cs = c * s;
    v[0] = a[0] + a[1] * c + a[2] * s + a[3] * c * c + a[4] * cs + a[5] * s * s;
    v[1] = -a[1] * s + a[2] * c - 2.0 * a[3] * cs + a[4] * cc + 2.0 * a[5] * cs;
    v[2] = -a[1] * c - a[2] * s - 2.0 * a[3] * cc - 4.0 * a[4] * cs + 2.0 * a[5] * cc;
}

/* q, p (as rows) and c of the record. */
static void forms(const AG_CONE_QUADRIC_PAIR* pr, TRIG2* q, LIN* p, double* c)
{
    LIN de = gen_dot(pr, pr->E), ad = gen_dot(pr, pr->a);
    double ae = ag_v_dot(pr->a, pr->E, 3);
    *q = lin_mul(de, de);
    for (int i = 0; i < 6; ++i)
        q->a[i] *= -pr->mu;
    q->a[0] += pr->k * pr->k + 1.0; /* D . D: Z, U, W are orthonormal */
    for (int i = 0; i < 3; ++i)
        p->l[i] = ad.l[i] - pr->mu * ae * de.l[i];
    *c = ag_v_dot(pr->a, pr->a, 3) - pr->mu * ae * ae - pr->rho;
}

double ag_x_cone_quadric_disc(double theta, const AG_CONE_QUADRIC_PAIR* pair, double* qpc, double* d1, double* d2)
{
    TRIG2 q;
    LIN p;
    double c, cs = cos(theta), sn = sin(theta), qv[3], pv[3];
    forms(pair, &q, &p, &c);
    trig2_at(&q, cs, sn, qv);
    lin_at(p, cs, sn, pv);
    if (qpc) {
        qpc[0] = qv[0];
        qpc[1] = pv[0];
        qpc[2] = c;
    }
    double disc = pv[0] * pv[0] - qv[0] * c;
    if (d1) {
        d1[0] = qv[1];
        d1[1] = pv[1];
        d1[2] = 2.0 * pv[0] * pv[1] - qv[1] * c;
    }
    if (d2) {
        d2[0] = qv[2];
        d2[1] = pv[2];
        d2[2] = 2.0 * (pv[1] * pv[1] + pv[0] * pv[2]) - qv[2] * c;
    }
    return disc;
}

static void gen_dirs(const AG_CONE_QUADRIC_PAIR* p, double theta, double* D, double* D1)
{
    double c = cos(theta), s = sin(theta);
    for (int i = 0; i < 3; ++i) {
        D[i] = p->k * c * p->W[i] + p->k * s * p->U[i] + p->Z[i];
        D1[i] = -p->k * s * p->W[i] + p->k * c * p->U[i];
    }
}

/* The generator parameter of the point: 1 (and *root 1 for the double
 * root), 0 when there is none. A vanishing q leaves one finite root,
 * -c / (p + sign(p) sqrt(disc)), which both branches take. */
static int gen_param(const AG_CONE_QUADRIC_PAIR* pr, const double* qpc, double disc, double* s, int* kind)
{
    double q = qpc[0], p = qpc[1], c = qpc[2];
    if (disc < -1e-8)
        return 0;
    double sq = sqrt(fmax(disc, 0.0));
    if (fabs(q) < 1e-8) {
        double den = p + (p < 0.0 ? -sq : sq);
        if (fabs(den) < 1e-12)
            return 0;
        *s = -c / den;
        *kind = 2;
        return 1;
    }
    double eps = pr->disc_scaled ? pr->disc_eps * fmax(q, 1.0) : pr->disc_eps;
    if (disc < eps) {
        *s = -p / q;
        *kind = 1;
        return 1;
    }
    *s = (-p + pr->sigma * sq) / q;
    *kind = 0;
    return 1;
}

int ag_x_cone_quadric_pt(double theta, void* data, double* P)
{
    const AG_CONE_QUADRIC_PAIR* pr = data;
    double qpc[3], s, D[3], D1[3];
    int kind;
    if (!gen_param(pr, qpc, ag_x_cone_quadric_disc(theta, pr, qpc, NULL, NULL), &s, &kind))
        return 0;
    gen_dirs(pr, theta, D, D1);
    ag_v_add_scaled(pr->O, s, D, P, 3);
    return 1;
}

int ag_x_cone_quadric_tan(double theta, const AG_CONE_QUADRIC_PAIR* pr, double* T)
{
    double qpc[3], d1[3], d2[3], D[3], D1[3];
    double disc = ag_x_cone_quadric_disc(theta, pr, qpc, d1, d2);
    double q = qpc[0], p = qpc[1], c = qpc[2], eps = pr->tan_eps, sigma = pr->sigma;
    if (disc < -1e-8)
        return 0;
    gen_dirs(pr, theta, D, D1);
    double s = 0.0, s1 = 0.0;
    if (fabs(q) < 1e-8) {
        double sq = sqrt(fmax(disc, 0.0)), sg = p < 0.0 ? -1.0 : 1.0, den = p + sg * sq;
        if (fabs(den) < 1e-12)
            return 0;
        s = -c / den;
        s1 = sq > 0.0 ? c * (d1[1] + sg * d1[2] / (2.0 * sq)) / (den * den) : c * d1[1] / (den * den);
    } else if (disc < eps) {
        /* The branches meet: along the generator while the discriminant
         * changes sign, else the second-order form at a piece's end. */
        if (d1[2] < -eps || d1[2] > eps) {
            ag_v_scale(d1[2] < 0.0 ? -sigma : sigma, D, T, 3);
            if (!ag_v_unit(T, 3))
                ag_v_zero(T, 3);
            return 1;
        }
        s = -p / q;
        double r = sqrt(fabs(d2[2]) / 2.0);
        const AG_ANGLE_WORK* w = pr->work;
        if (w && theta == w->start)
            s1 = (q * (sigma * r - d1[1]) + d1[0] * p) / (q * q);
        else if (w && theta == w->end)
            s1 = (q * (-sigma * r - d1[1]) + d1[0] * p) / (q * q);
        else if (!pr->keep_s)
            s = 0.0;
    } else {
        double sq = sqrt(disc);
        s = (-p + sigma * sq) / q;
        s1 = (q * (-d1[1] + sigma * d1[2] / (2.0 * sq)) - d1[0] * (-p + sigma * sq)) / (q * q);
    }
    for (int i = 0; i < 3; ++i)
        T[i] = s1 * D[i] + s * D1[i];
    if (ag_v_len(T, 3) < pr->tan_min || !ag_v_unit(T, 3))
        ag_v_zero(T, 3);
    return 1;
}

int ag_x_cone_quadric_eval(double theta, void* data, double* P, double* T)
{
    if (P && !ag_x_cone_quadric_pt(theta, data, P))
        return 1; /* no point on the branch here */
    if (T && !ag_x_cone_quadric_tan(theta, data, T))
        ag_v_zero(T, 3);
    return 0;
}

/* Appends x to the list: 0 when it is full. */
static int push_angle(double* angles, int* n, int cap, double x)
{
    if (*n >= cap)
        return 0;
    angles[(*n)++] = x;
    return 1;
}

int ag_x_cone_quadric_crit_angles(const AG_CONE_QUADRIC_PAIR* pair, double* angles, int* n, int cap)
{
    TRIG2 q, d;
    LIN p;
    double c;
    forms(pair, &q, &p, &c);
    d = lin_mul(p, p);
    for (int i = 0; i < 6; ++i)
        d.a[i] -= c * q.a[i];
    /* d0 + d1 c + d2 s + d3 c^2 + d4 c s + d5 (1 - c^2) = a(c) + b(c) s. */
    double a[3] = {d.a[0] + d.a[5], d.a[1], d.a[3] - d.a[5]}, b[2] = {d.a[2], d.a[4]}, out[12];
    int m = ag_trig_poly_roots(a, 2, b, 1, out); /* degrees 2 and 1 */
    for (int i = 0; i < m; ++i)
        if (fabs(ag_x_cone_quadric_disc(out[i], pair, NULL, NULL, NULL)) < 1e-6 && !push_angle(angles, n, cap, out[i]))
            return 0;
    return 1;
}

int ag_x_cone_gen_perp_angles(const double* v, double k, const double* U, const double* W, const double* axis,
                              double* angles, int* n, int cap)
{
    double a[2] = {-ag_v_dot(axis, v, 3), k * ag_v_dot(W, v, 3)}, b[1] = {k * ag_v_dot(U, v, 3)}, out[8];
    int m = ag_trig_poly_roots(a, 1, b, 0, out); /* degrees 1 and 0 */
    for (int i = 0; i < m; ++i)
        if (!push_angle(angles, n, cap, out[i]))
            return -1;
    return m > 0 ? m : 0;
}
