/* A tilted plane that dips by less than the tolerance into a torus near
 * its top or bottom circle. Inside the loop it cuts the surfaces lie
 * within the tolerance of each other, too close for the tracer to tell
 * the loop from its touching point. The loop is exact meridian by
 * meridian: the meridian half-plane at angle phi (direction m, seen as
 * rho along m and z along the axis a from the centre) meets the plane in
 * the line A rho + B z = s0, A = n.m, B = n.a, s0 = n.(O - c), and the
 * tube circle (rho - R)^2 + z^2 = r^2 where the line passes the tube's
 * centre (R, 0) by delta = (s0 - A R) / |(A, B)| < r, at
 * foot +- sqrt(r^2 - delta^2) along the line. A = |n_perp| cos(phi) from
 * the plane's lean n_perp, so the dip r - |delta| is largest on the
 * meridian of the lean or the one opposite, and the loop spans the
 * meridians phi_e +- w about it where the dip stays above zero. A loop
 * narrower across than the point tolerance cannot be told from the point
 * the surfaces touch at, its middle, which answers it. */
#include <math.h>

#include "geometry/ag_analytic_xss.h"
#include "geometry/ag_constants.h"

/* Pieces of the first fit, and the most a loop is given. */
#define FIRST_PIECES 64
#define MOST_PIECES 8192
/* The share of the tolerance a piece may leave either surface by. */
#define FIT_SHARE 0.1

typedef struct LOOP_FRAME {
    double c[3], a[3], u[3], v[3];
    double R, r, np, B, s0;
    /* The meridian of the deepest dip and the loop's half-width in
     * angle about it. */
    double phi_e, w;
} LOOP_FRAME;

/* How far the plane's line passes the tube's centre on the meridian phi,
 * signed as s0 - A R. */
static double pass_at(const LOOP_FRAME* f, double phi, double* A, double* L)
{
    *A = f->np * cos(phi);
    *L = hypot(*A, f->B);
    return (f->s0 - *A * f->R) / *L;
}

/* The point of the plane's line on the meridian phi, side (-1, 0 or 1)
 * half chords along it from its foot nearest the tube's centre. */
static void meridian_point(const LOOP_FRAME* f, double phi, double side, double* P)
{
    double A, L;
    double delta = pass_at(f, phi, &A, &L), h = fabs(delta);
    /* (r - h)(r + h) keeps the digits of the half chord near the tips. */
    double half = side * (h < f->r ? sqrt((f->r - h) * (f->r + h)) : 0.0);
    double rho = f->R + (delta * A - half * f->B) / L, z = (delta * f->B + half * A) / L;
    double m[3];
    for (int i = 0; i < 3; ++i)
        m[i] = cos(phi) * f->u[i] + sin(phi) * f->v[i];
    for (int i = 0; i < 3; ++i)
        P[i] = f->c[i] + rho * m[i] + z * f->a[i];
}

/* The loop's point at tau in [0, 2 pi]: meridian phi_e + w cos(tau), the
 * side of the foot by the sign of sin(tau), so that the two sides meet
 * smoothly at the tips. */
static void loop_point(const LOOP_FRAME* f, double tau, double* P)
{
    meridian_point(f, f->phi_e + f->w * cos(tau), sin(tau) < 0.0 ? -1.0 : 1.0, P);
}

/* What the plane cuts about the meridian phi_e. */
enum { NO_LOOP, LOOP, TOUCH };

/* The frame of the loop about the meridian phi_e (0: the lean's, pi: the
 * opposite one) when the plane dips into the torus there by no more than
 * tol, misses it by more than tol on the other, and passes the tube's
 * centre monotonically between them, so that the loop is the whole
 * crossing: LOOP, or TOUCH when the loop is narrower across than the
 * point tolerance and cannot be told from its touching point; else
 * NO_LOOP. */
static int loop_frame(LOOP_FRAME* f, double phi_e, double tol, double width)
{
    double A, L;
    f->phi_e = phi_e;
    double dip = f->r - fabs(pass_at(f, phi_e, &A, &L));
    double other = fabs(pass_at(f, phi_e + AG_PI, &A, &L)) - f->r;
    /* The pass changes sign of slope over phi only where R B^2 <= |s0 A|. */
    if (!(dip > 0.0 && dip <= tol && other > tol && f->R * f->B * f->B > fabs(f->s0) * f->np))
        return NO_LOOP;
    /* The loop's width across on the deepest meridian, the tube's chord:
     * 2 sqrt(2 dip / k) to first order, k = 1 / r the difference of the
     * curvatures across it (the plane's being none). */
    if (2.0 * sqrt(dip * (2.0 * f->r - dip)) < width)
        return TOUCH;
    double lo = 0.0, hi = AG_PI;
    for (int it = 0; it < 200 && hi - lo > 0.0; ++it) {
        double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi)
            break;
        if (f->r - fabs(pass_at(f, phi_e + mid, &A, &L)) > 0.0)
            lo = mid;
        else
            hi = mid;
    }
    f->w = lo;
    return lo > 0.0 ? LOOP : NO_LOOP;
}

/* The derivative of the loop by tau, by central differences: only the
 * pieces' legs take it, and their fit is checked against the exact loop.
 * The half chord at the tips carries the rounding of the dip under its
 * root, some 1e-8 of length: the step is long enough for that noise to
 * stay out of the legs. */
static void loop_derivative(const LOOP_FRAME* f, double tau, double* D)
{
    const double h = 1e-3;
    double P[3], Q[3];
    loop_point(f, tau - h, P);
    loop_point(f, tau + h, Q);
    ag_v_sub(Q, P, D, 3);
    ag_v_scale(0.5 / h, D, D, 3);
}

/* How the loop's angles are told apart: rounding of tau. */
#define TAU_NOISE 1e-12
/* The most knots read in each direction of the torus. */
#define MOST_KNOTS 64

/* The azimuth of P about the axis from the lean, and its angle about the
 * tube's centre circle from the outer equator towards the axis a. */
static void torus_angles(const LOOP_FRAME* f, const double* P, double* phi, double* theta)
{
    double d[3];
    ag_v_sub(P, f->c, d, 3);
    double x = ag_v_dot(d, f->u, 3), y = ag_v_dot(d, f->v, 3);
    *phi = atan2(y, x);
    *theta = atan2(ag_v_dot(d, f->a, 3), hypot(x, y) - f->R);
}

/* The loop's parameters in [0, 2 pi) on the meridian phi, into taus from
 * n (the room being checked by the caller): the two sides' where the
 * loop spans it, else none; the new count. */
static int meridian_taus(const LOOP_FRAME* f, double phi, double* taus, int n)
{
    double d = remainder(phi - f->phi_e, 2.0 * AG_PI);
    if (fabs(d) > f->w)
        return n;
    double t = acos(fmax(-1.0, fmin(1.0, d / f->w)));
    taus[n++] = t;
    taus[n++] = 2.0 * AG_PI - t;
    return n;
}

/* The loop's parameters where it crosses the tube circle at angle theta:
 * there the circle's point (R + r cos(theta), r sin(theta)) of the
 * meridian phi lies on the plane, A (R + r cos(theta)) + B r sin(theta) =
 * s0 with A = |n_perp| cos(phi), and of the loop's two sides on such a
 * meridian the one at theta. */
static int circle_taus(const LOOP_FRAME* f, double theta, double* taus, int n)
{
    double q = (f->s0 - f->B * f->r * sin(theta)) / (f->np * (f->R + f->r * cos(theta)));
    if (!(fabs(q) <= 1.0))
        return n;
    for (int k = 0; k < 2; ++k) {
        double side[4];
        int m = meridian_taus(f, k ? -acos(q) : acos(q), side, 0);
        double best = HUGE_VAL, tau = 0.0;
        for (int i = 0; i < m; ++i) {
            double P[3], phi, th;
            loop_point(f, side[i], P);
            torus_angles(f, P, &phi, &th);
            double miss = fabs(remainder(th - theta, 2.0 * AG_PI));
            if (miss < best)
                best = miss, tau = side[i];
        }
        if (m)
            taus[n++] = tau;
    }
    return n;
}

/* The loop's parameters where it crosses the knot lines of the torus ts
 * (its seams among them: a closed direction's first and last knot),
 * sorted, distinct, inside (0, 2 pi): the count, or -1 when a knot line
 * cannot be placed or there are more knots than are read. Each knot line
 * is a meridian or a tube circle, told by which angle stays along it. */
static int knot_taus(const LOOP_FRAME* f, AG_SURFACE* ts, double* taus, int cap)
{
    double U[2], V[2], knots[MOST_KNOTS];
    (void)ag_srf_domain(ts, U, V); /* the torus being intersected has one */
    int n = 0;
    for (int dir = 0; dir < 2; ++dir) {
        int nk = ag_srf_iso_knots(ts, dir, knots, MOST_KNOTS);
        if (nk >= MOST_KNOTS)
            return -1;
        const double* other = dir == 0 ? V : U;
        for (int i = 0; i < nk; ++i) {
            double P[2][3], phi[2], theta[2];
            for (int k = 0; k < 2; ++k) {
                double o = other[0] + (other[1] - other[0]) * (k + 1) / 3.0;
                if (ag_srf_eval_pt(dir == 0 ? knots[i] : o, dir == 0 ? o : knots[i], ts, P[k]) != 1)
                    return -1;
                torus_angles(f, P[k], &phi[k], &theta[k]);
            }
            if (n + 4 > cap)
                return -1;
            if (fabs(remainder(phi[1] - phi[0], 2.0 * AG_PI)) < fabs(remainder(theta[1] - theta[0], 2.0 * AG_PI)))
                n = meridian_taus(f, phi[0], taus, n);
            else
                n = circle_taus(f, theta[0], taus, n);
        }
    }
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && taus[j] < taus[j - 1]; --j) {
            double t = taus[j];
            taus[j] = taus[j - 1];
            taus[j - 1] = t;
        }
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (taus[i] > TAU_NOISE && taus[i] < 2.0 * AG_PI - TAU_NOISE && (m == 0 || taus[i] - taus[m - 1] > TAU_NOISE))
            taus[m++] = taus[i];
    return m;
}

/* One cubic piece of the loop from s0 to s1 of its parameter s (tau =
 * sense s) between the points and derivatives by s given, appended to
 * crv: 1, 0 when it cannot be had. *off grows to the farthest its
 * quarter points lie from the loop's points at the same s. */
static int add_piece(AG_CURVE* crv, const LOOP_FRAME* f, double sense, double s0, double s1, const double* P0,
                     const double* D0, const double* P1, const double* D1, double* off)
{
    AG_SPLINE* bs = ag_bs_new(3, 0, AG_BEZIER, 3);
    if (!bs)
        return 0;
    double h = s1 - s0;
    AG_CNODE* q = bs->node0;
    ag_v_copy(P0, q->Pw, 3);
    ag_v_add_scaled(P0, h / 3.0, D0, q->next->Pw, 3);
    ag_v_add_scaled(P1, -h / 3.0, D1, q->next->next->Pw, 3);
    ag_v_copy(P1, q->next->next->next->Pw, 3);
    ag_bs_reparam(bs, s0, s1);
    ag_box_invalidate(bs);
    for (int k = 1; k < 4; ++k) {
        double X[3], E[3], s = s0 + 0.25 * k * h;
        if (ag_eval_pt(s, bs, X) < 0) {
            ag_bs_free((void**)&bs);
            return 0;
        }
        loop_point(f, sense * s, E);
        *off = fmax(*off, ag_v_dist(X, E, 3));
    }
    ag_crv_append_bs(crv, bs);
    return 1;
}

/* The loop as cubic pieces through its points at even steps of tau, some
 * n to the turn, ending where it crosses the torus's knot lines (ends,
 * the values of tau sorted), so that each piece lies in one span of the
 * torus and its (u, v) image never jumps across a seam; run the way
 * sense gives (+-1) from tau = 0. NULL with err AG_XSS_ERR_MEMORY when a
 * piece cannot be had. *off: how far the pieces' quarter points lie from
 * the loop's points at the same tau. Their distance to the surfaces would
 * not do: the surfaces being nearly tangent, a point within a fraction of
 * the tolerance of both may lie far along them from the loop. */
static AG_CURVE* loop_curve(const LOOP_FRAME* f, const double* ends, int n_ends, int n, double sense, double* off,
                            int* err)
{
    AG_CURVE* crv = ag_crv_new(3);
    if (!crv) {
        *err = AG_XSS_ERR_MEMORY;
        return NULL;
    }
    const double turn = 2.0 * AG_PI;
    double P0[3], D0[3], s0 = 0.0;
    loop_point(f, 0.0, P0);
    loop_derivative(f, 0.0, D0);
    ag_v_scale(sense, D0, D0, 3);
    const double start[3] = {P0[0], P0[1], P0[2]};
    *off = 0.0;
    for (int e = 0; e <= n_ends; ++e) {
        /* The ends in the order the loop runs. */
        double end = e == n_ends ? turn : sense > 0.0 ? ends[e] : turn - ends[n_ends - 1 - e];
        const double a = s0;
        int m = (int)ceil((end - a) * n / turn);
        for (int i = 1; i <= m; ++i) {
            double s1 = i == m ? end : a + (end - a) * i / m, P1[3], D1[3];
            if (e == n_ends && i == m)
                ag_v_copy(start, P1, 3);
            else
                loop_point(f, sense * s1, P1);
            loop_derivative(f, sense * s1, D1);
            ag_v_scale(sense, D1, D1, 3);
            if (!add_piece(crv, f, sense, s0, s1, P0, D0, P1, D1, off)) {
                void* p = crv;
                ag_crv_free(&p);
                *err = AG_XSS_ERR_MEMORY;
                return NULL;
            }
            s0 = s1;
            ag_v_copy(P1, P0, 3);
            ag_v_copy(D1, D0, 3);
        }
    }
    return crv;
}

/* P lies on both surfaces within tol (their domains may cut it off): 1,
 * 0 when not or on err. */
static int on_surfaces(const double* P, AG_SURFACE* ts, AG_SURFACE* ps, double tol, int* err)
{
    double u, v, d;
    for (int s = 0; s < 2; ++s)
        if (!ag_srf_special_project(s ? ps : ts, P, &u, &v, tol, &d, err) || *err)
            return 0;
    return 1;
}

/* Every point of the loop at the steps of tau lies on both surfaces
 * within tol: 1, 0 when not or on err. */
static int loop_on_surfaces(const LOOP_FRAME* f, AG_SURFACE* ts, AG_SURFACE* ps, double tol, int* err)
{
    for (int i = 0; i < FIRST_PIECES; ++i) {
        double P[3];
        loop_point(f, 2.0 * AG_PI * i / FIRST_PIECES, P);
        if (!on_surfaces(P, ts, ps, tol, err))
            return 0;
    }
    return 1;
}

int ag_x_pln_torus_loop(AG_XSS_3D_HEADER* hdr, int flag, const AG_PLANE_DATA* pln, const AG_TORUS_DATA* tor, double tol,
                        double on_tol, int* err)
{
    AG_SURFACE* ps = flag ? hdr->srfA : hdr->srfB;
    AG_SURFACE* ts = flag ? hdr->srfB : hdr->srfA;
    LOOP_FRAME f;
    ag_v_copy(tor->centre, f.c, 3);
    ag_v_copy(tor->axis, f.a, 3);
    f.R = tor->major_radius, f.r = tor->minor_radius;
    f.B = ag_v_dot(pln->normal, f.a, 3);
    f.s0 = ag_v_dot_diff(pln->origin, f.c, pln->normal, 3);
    double lean[3];
    ag_v_add_scaled(pln->normal, -f.B, f.a, lean, 3);
    f.np = ag_v_len(lean, 3);
    if (!(f.np > 0.0))
        return 0;
    ag_v_scale(1.0 / f.np, lean, f.u, 3);
    ag_v_cross(f.a, f.u, f.v);
    int kind = NO_LOOP;
    for (int e = 0; e < 2 && kind == NO_LOOP; ++e)
        kind = loop_frame(&f, e * AG_PI, tol, on_tol);
    if (kind == TOUCH) {
        /* The loop's middle, on the plane and within the dip of the torus. */
        double M[3];
        meridian_point(&f, f.phi_e, 0.0, M);
        if (!on_surfaces(M, ts, ps, on_tol, err))
            return *err ? -1 : 0;
        return ag_xss_pt_add(hdr, M, err) ? 1 : -1;
    }
    if (kind == NO_LOOP || !loop_on_surfaces(&f, ts, ps, on_tol, err))
        return *err ? -1 : 0;
    /* The crossing runs along nB x nA, the torus's normal its tube's
     * outward one turned by its sense; read where the loop's sides are
     * widest apart, so that the normals differ the most. */
    double P[3], D[3], d[3], nt[3], T[3];
    loop_point(&f, 0.5 * AG_PI, P);
    loop_derivative(&f, 0.5 * AG_PI, D);
    ag_v_sub(P, f.c, d, 3);
    double z = ag_v_dot(d, f.a, 3), e[3];
    ag_v_add_scaled(d, -z, f.a, e, 3);
    (void)ag_v_unit(e, 3); /* the loop runs near the tube's core circle, away from the axis */
    double tube[3];
    ag_v_add_scaled(f.c, f.R, e, tube, 3);
    ag_v_sub(P, tube, nt, 3);
    ag_v_scale(tor->sense, nt, nt, 3);
    if (flag)
        ag_v_cross(nt, pln->normal, T);
    else
        ag_v_cross(pln->normal, nt, T);
    double sense = ag_v_dot(T, D, 3) < 0.0 ? -1.0 : 1.0;
    /* Knot lines the torus has more of than are read are the general
     * route's to cross. */
    double ends[4 * 2 * MOST_KNOTS];
    int n_ends = knot_taus(&f, ts, ends, (int)(sizeof ends / sizeof ends[0]));
    if (n_ends < 0)
        return 0;
    for (int n = FIRST_PIECES; n <= MOST_PIECES; n *= 2) {
        double off = 0.0;
        AG_CURVE* crv = loop_curve(&f, ends, n_ends, n, sense, &off, err);
        if (!crv)
            return -1;
        if (off <= FIT_SHARE * on_tol)
            return ag_xss_crv_add(&hdr->x_crvs, crv, err) ? 1 : -1;
        void* p = crv;
        ag_crv_free(&p);
    }
    /* No fit within reach follows the loop: the pair is refused. */
    *err = AG_XSS_ERR_UNTRACED;
    return -1;
}
