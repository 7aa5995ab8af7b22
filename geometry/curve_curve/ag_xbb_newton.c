/* Closest approach of two splines: damped Newton steps on the two
 * perpendicularity conditions, and where their Jacobian is singular
 * (parallel tangents) a step that makes local cubic graphs of both curves
 * over their common tangent meet. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_deriv_series.h"

#include <math.h>

/* Each round of the iteration measures the gap between the curves at the current parameter pair
   and solves a two by two linear system for a parameter step. Where the tangents are too nearly
   parallel for that, it first finds where one curve meets the other's normal plane, then rewrites
   both as polynomials over a shared axis. The root or smallest gap of their difference, mapped
   back through each curve's parameter polynomial, gives the step. Both kinds of step are offsets,
   which the iteration damps and clamps to the search ranges. */
#define GRAPH_ORDER 3
/* Plane crossings of a segment of the kernel's largest degree, and the
 * most asked of a curve known through its evaluator. */
#define EV_PLANE_ROOTS 10
/* One buffer takes the roots from either plane search, so it has the larger of the two sizes. */
#define MAX_PLANE_ROOTS (AG_BERNSTEIN_MAX_DEGREE + 1 > EV_PLANE_ROOTS ? AG_BERNSTEIN_MAX_DEGREE + 1 : EV_PLANE_ROOTS)

/* Power coefficients of sum c_k (x - x0)^k. */
static void shift_to_origin(const double* c, int n, double x0, double* out)
{
    for (int i = 0; i <= n; ++i)
        out[i] = 0.0;
    /* Binomial expansion of each power: c = {0, 0, 1} with x0 = 2 gives {4, -4, 1}, which is (x -
       2)^2. The output is cleared first, so it must not overlap c. */
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i <= k; ++i)
            out[i] += c[k] * ag_binom(k, i) * ag_pow_int(-x0, k - i);
}

/* Measures the curve from M along X and N, inverts x as a function of the parameter, and composes
   y with that inverse. D[k] is the k-th derivative. Returns 1, with height and param unwritten,
   when the tangent has no component along X. */
int ag_curve_local_graph(double (*D)[3], int n, const double* M, const double* X, const double* N, double* height,
                         double* param, int dim)
{
    if (n > GRAPH_ORDER)
        n = GRAPH_ORDER;
    double x[GRAPH_ORDER + 1] = {0}, y[GRAPH_ORDER + 1] = {0}, inv[GRAPH_ORDER + 2] = {0}, yd[GRAPH_ORDER + 1];
    double ct[GRAPH_ORDER + 1], pt[GRAPH_ORDER + 1];
    for (int k = 0; k <= n; ++k) {
        x[k] = k == 0 ? ag_v_dot_diff(D[0], M, X, dim) : ag_v_dot(D[k], X, dim);
        y[k] = k == 0 ? ag_v_dot_diff(D[0], M, N, dim) : ag_v_dot(D[k], N, dim);
    }
    if (x[1] == 0.0)
        return 1;
    ag_dser_inverse(x, inv, n);
    double fact = 1.0;
    for (int k = 0; k <= n; ++k) {
        if (k > 0)
            fact *= k;
        /* The composition yields derivatives; dividing by k! makes them Taylor coefficients. param
           starts at zero because it counts from the parameter where D was taken. */
        yd[k] = ag_faa_di_bruno(y, inv, k);
        ct[k] = yd[k] / fact;
        pt[k] = k == 0 ? 0.0 : inv[k] / fact;
    }
    /* The series are in powers of x - x[0], which differs between curves. Moving both to M's
       origin lets their coefficients be subtracted. */
    shift_to_origin(ct, n, x[0], height);
    shift_to_origin(pt, n, x[0], param);
    return 0;
}

/* The real roots of the power polynomial c in [lo, hi]; 0 on failure. */
static int roots_between(const double* c, int n, double lo, double hi, double* roots)
{
    while (n > 0 && c[n] == 0.0)
        --n;
    /* A constant or identically zero polynomial, an empty range and a NaN bound all count as
       having no roots. */
    if (n < 1 || !(lo < hi))
        return 0;
    int r = ag_poly_roots(c, n, lo, 1, hi, 1, roots);
    return r < 0 ? 0 : r;
}

int ag_x_tangent_step(double (*DB)[3], double (*DA)[3], int dim, int order, double lo, double hi, double* dt,
                      double* ds)
{
    *dt = *ds = 0.0;
    double M[3] = {0, 0, 0}, u[3] = {0, 0, 0}, v[3] = {0, 0, 0}, X[3] = {0, 0, 0}, e[3] = {0, 0, 0}, N[3] = {0, 0, 0};
    ag_v_lin_comb(0.5, DB[0], 0.5, DA[0], M, dim);
    if (!ag_v_unit_tol(DB[1], u, dim, 10.0 * AG_EPS) || !ag_v_unit_tol(DA[1], v, dim, 10.0 * AG_EPS))
        return 1;
    /* Opposed tangents would cancel in the sum below. Only the unit copy is flipped, so A's
       parameter offset keeps its own sign. */
    if (ag_v_dot(u, v, dim) < 0.0)
        ag_v_scale(-1.0, v, v, dim);
    double sum[3] = {0, 0, 0};
    ag_v_add(u, v, sum, dim);
    if (!ag_v_unit_tol(sum, X, dim, 10.0 * AG_EPS))
        return 1;
    ag_v_sub(DB[0], DA[0], e, dim);
    double l1 = 0.0;
    for (int i = 0; i < dim; ++i)
        l1 += fabs(e[i]);
    /* The points already coincide, so zero offsets are a successful answer, and e is not divided
       by a vanishing length. */
    if (l1 <= 1e-6 * AG_EPS)
        return 0;
    ag_v_scale(1.0 / l1, e, e, dim);
    if (dim == 2) {
        N[0] = -X[1];
        N[1] = X[0];
        if (ag_v_dot(N, e, 2) < 0.0)
            ag_v_scale(-1.0, N, N, 2);
    } else {
        double c[3], w[3];
        /* (X x e) x X is the part of the gap e perpendicular to X. When the gap runs along X
           nothing is left, and a normal from the frame serves instead. */
        ag_v_cross(X, e, c);
        ag_v_cross(c, X, w);
        if (fabs(w[0]) + fabs(w[1]) + fabs(w[2]) <= AG_EPS) {
            double a[3], b[3];
            /* X is a unit vector: the frame refuses only a zero one. */
            (void)ag_v_ortho_frame(X, a, b, N);
        } else if (!ag_v_unit_tol(w, N, 3, 10.0 * AG_EPS)) {
            return 1;
        }
    }
    double hB[GRAPH_ORDER + 1], uB[GRAPH_ORDER + 1], hA[GRAPH_ORDER + 1], uA[GRAPH_ORDER + 1];
    if (order > GRAPH_ORDER)
        order = GRAPH_ORDER;
    if (ag_curve_local_graph(DB, order, M, X, N, hB, uB, dim) || ag_curve_local_graph(DA, order, M, X, N, hA, uA, dim))
        return 1;
    double h[GRAPH_ORDER + 1], dh[GRAPH_ORDER + 1], roots[GRAPH_ORDER + 1];
    for (int k = 0; k <= order; ++k)
        h[k] = hB[k] - hA[k];
    double xs = 0.0;
    int nr = roots_between(h, order, lo, hi, roots);
    if (nr > 0) {
        /* Of several crossings the one nearest M wins, as the local cubics describe the curves
           best there. */
        xs = roots[0];
        for (int i = 1; i < nr; ++i)
            if (fabs(roots[i]) < fabs(xs))
                xs = roots[i];
    } else {
        /* Without a crossing, the candidates are x = 0 and, on each side, the nearest extremum or
           else the range end. For h = 1.25 - x + x^2 on [-1, 1] these are 0, 0.5 and -1 with gaps
           1.25, 1 and 3.25, so xs becomes 0.5. */
        int dd = 0;
        ag_poly_deriv(h, order, dh, &dd);
        double hi2 = hi, lo2 = lo;
        int ne = roots_between(dh, dd, lo, hi, roots);
        int pos = 0, neg = 0;
        for (int i = 0; i < ne; ++i) {
            if (roots[i] > 0.0 && (!pos || roots[i] < hi2)) {
                hi2 = roots[i];
                pos = 1;
            }
            if (roots[i] < 0.0 && (!neg || roots[i] > lo2)) {
                lo2 = roots[i];
                neg = 1;
            }
        }
        double best = fabs(ag_poly_eval(h, order, 0.0));
        double at_hi = fabs(ag_poly_eval(h, order, hi2)), at_lo = fabs(ag_poly_eval(h, order, lo2));
        if (at_hi < best) {
            xs = hi2;
            best = at_hi;
        }
        if (at_lo < best)
            xs = lo2;
    }
    *dt = ag_poly_eval(uB, order, xs);
    *ds = ag_poly_eval(uA, order, xs);
    return 0;
}

static int eval_n(double t, AG_SPLINE* bs, int n, double (*D)[3])
{
    double* values[4] = {D[0], D[1], D[2], D[3]};
    /* Planar curves need the third coordinate cleared too, because the Newton loop copies three
       coordinates whatever the dimension. */
    for (int k = 0; k <= n; ++k)
        D[k][0] = D[k][1] = D[k][2] = 0.0;
    return ag_bs_eval_derivs_values(t, n, bs, values);
}

/* The singular step: A's parameter on B's normal plane, then the local
 * graphs. 0 when A has no such parameter, -1 on a failed tangent step. */
static int tangential(AG_SPLINE* B, AG_SPLINE* A, double s, double t, double s_lo, double s_hi, double t_lo,
                      double t_hi, double* ds, double* dt)
{
    int dim = A->dim;
    double DB[4][3], DA[4][3], roots[MAX_PLANE_ROOTS];
    eval_n(t, B, 3, DB);
    double normal[3] = {DB[1][0], DB[1][1], dim == 3 ? DB[1][2] : 0.0};
    /* An exact curve is asked itself: its power form is only a proxy. */
    int n = ag_bs_has_evaluator(A) ? ag_bs_ev_plane_params(DB[0], normal, A, roots, EV_PLANE_ROOTS)
                                   : ag_power_plane_params(A, DB[0], normal, roots);
    /* A search that could not read A (heard there) is a failed step, not
     * a plane A never meets. */
    if (n < 0)
        return -1;
    if (n == 0)
        return 0;
    double sa = roots[0];
    if (n > 1) {
        double best = -1.0;
        /* The first root is measured even outside the range, so there is always a candidate; later
           ones must lie within [s_lo, s_hi]. */
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (roots[i] < s_lo || roots[i] > s_hi))
                continue;
            double X[4][3];
            eval_n(roots[i], A, 0, X);
            double d = ag_v_dist2(X[0], DB[0], dim);
            if (best < 0.0 || d < best) {
                best = d;
                sa = roots[i];
            }
        }
    }
    eval_n(sa, A, 3, DA);
    double lo = (t_lo - t) * (1.0 + 2e-6), hi = (t_hi - t) * (1.0 + 2e-6);
    double cB = 0.0, cA = 0.0;
    /* cB counts from t but cA from sa, so the jump from s to sa is added: s = 0.2, sa = 0.5 and cA
       = 0.01 give a step of 0.31. */
    if (ag_x_tangent_step(DB, DA, dim, 3, lo, hi, &cB, &cA))
        return -1;
    *dt = cB;
    *ds = sa + cA - s;
    return 1;
}

/* Returns 1 when the gap is perpendicular to both tangents within tolerance, whether or not the
   curves are within eps, which out->within tells. n must be at least 1, since the closing test
   uses points evaluated in the loop. */
int ag_x_bs_bs_newton(AG_SPLINE* B, AG_SPLINE* A, int n, double s_lo, double s_hi, double t_lo, double t_hi, double s,
                      double t, double eps, AG_XBB_NEWTON* out)
{
    out->err = 0;
    out->within = 0;
    int dim = A->dim;
    double PB[4][3], PA[4][3], oldA[3] = {0, 0, 0}, oldB[3] = {0, 0, 0};
    double P = 1.0, G = 1.0, step_s = 0.0, step_t = 0.0;
    for (int i = 0; i < n; ++i) {
        double lambda = i == 0 ? 0.1 : i == 1 ? 0.3 : i == 2 ? 0.7 : 1.0;
        eval_n(t, B, 1, PB);
        eval_n(s, A, 1, PA);
        if (i >= 1) {
            if (P == 0.0)
                break;
            int settled = ag_v_dist2(PA[0], oldA, dim) <= 1e-12 && ag_v_dist2(PB[0], oldB, dim) <= 1e-12;
            /* P is the last step and G the one before. While steps shrink more than fourfold the
               run goes on, even below the tolerance: G = 1e-6 and P = 1e-9 still continues. */
            if (G <= 4.0 * P && (P <= AG_PARAM_TOL || settled))
                break;
        }
        G = P;
        ag_v_copy(PA[0], oldA, 3);
        ag_v_copy(PB[0], oldB, 3);
        double d[3] = {0, 0, 0};
        ag_v_sub(PB[0], PA[0], d, dim);
        double aa = ag_v_dot(PA[1], PA[1], dim), bb = ag_v_dot(PB[1], PB[1], dim), ab = ag_v_dot(PA[1], PB[1], dim);
        double ra = ag_v_dot(d, PA[1], dim), rb = ag_v_dot(d, PB[1], dim);
        double D = ab * ab - aa * bb;
        double Ds = 0.0, Dt = 0.0;
        /* D is -aa bb sin^2 of the angle between the tangents, so the test is relative and
           independent of parameter speed. A zero tangent makes both sides zero and also takes the
           singular branch. */
        if (fabs(D) > (ab * ab + aa * bb) * 10000.0 * AG_EPS) {
            /* aa ds - ab dt = ra, ab ds - bb dt = rb. */
            Ds = (ab * rb - ra * bb) / D;
            Dt = (aa * rb - ab * ra) / D;
        } else {
            int r = tangential(B, A, s, t, s_lo, s_hi, t_lo, t_hi, &Ds, &Dt);
            if (r == 0) {
                out->s = s;
                out->t = t;
                out->ds = out->dt = 0.0;
                return 0;
            }
            if (r < 0) {
                out->err = 1;
                break;
            }
        }
        double ns = ag_clamp(s + lambda * Ds, s_lo, s_hi), nt = ag_clamp(t + lambda * Dt, t_lo, t_hi);
        /* Steps are taken after clamping, so a run pressed into a corner of the ranges has P = 0
           and stops. */
        step_s = ns - s;
        step_t = nt - t;
        P = fabs(step_s) + fabs(step_t);
        s = ns;
        t = nt;
    }
    out->s = s;
    out->t = t;
    /* These become the window in which a new point merges with a stored one; the added tolerance
       keeps it open after a zero step. */
    out->ds = 3.0 * (fabs(step_s) + AG_PARAM_TOL);
    out->dt = 3.0 * (fabs(step_t) + AG_PARAM_TOL);
    double d[3] = {0, 0, 0};
    ag_v_sub(PB[0], PA[0], d, dim);
    out->within = ag_v_len2(d, dim) <= eps * eps;
    double aa = ag_v_dot(PA[1], PA[1], dim), bb = ag_v_dot(PB[1], PB[1], dim);
    double ra = ag_v_dot(d, PA[1], dim), rb = ag_v_dot(d, PB[1], dim);
    /* Each term is the squared length of the gap along one tangent, free of parameter speed. After
       a failed tangential step this is still computed, so err has to be read separately. */
    double res = (aa > 0.0 ? ra * ra / aa : 0.0) + (bb > 0.0 ? rb * rb / bb : 0.0);
    return res < 1e-12;
}
