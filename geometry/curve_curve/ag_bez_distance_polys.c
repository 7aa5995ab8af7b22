/* Distance polynomials of one Bezier segment: the squared distance to a
 * line, a sphere or a circle as one polynomial in the segment's local
 * parameter (numerator over a power of the weight function), whose roots
 * are the meetings and whose derivative's roots the stationary distances. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"
#include "geometry/curve_curve/ag_bez_polys_internal.h"

#include <math.h>

#define DEG AG_BERNSTEIN_MAX_DEGREE
/* For degree n the squared distance D has degree at most 2n and the circle's F at most 4n, which
   sets this size. A quotient numerator N multiplies two such polynomials, so its buffers are twice
   as long. */
#define PROD AG_SEG_POLYS_PROD

int ag_poly_negligible(const double* c, int d)
{
    /* The limit is absolute, so it depends on the scale of the model. A negative degree leaves the
       sum at 0 and counts as negligible. */
    double s = 0;
    for (int i = 0; i <= d; ++i)
        s += fabs(c[i]);
    return s <= 1e-6;
}

int ag_seg_polys_setup(AG_SPLINE* seg, const double* p, AG_SEG_POLYS* sp)
{
    int n = seg->degree, dim = seg->dim;
    if (n < 1 || n > DEG || dim < 2 || dim > 3)
        return 0;
    sp->n = n;
    sp->rat = seg->rat == 1 || seg->rat == -1;
    /* The n + 1 nodes from node0 are taken as the Bezier control points, so the spline must be a
       single segment. */
    AG_CNODE* q = seg->node0;
    for (int i = 0; i <= n; ++i, q = q->next) {
        double w = sp->rat ? q->Pw[dim] : 1.0;
        for (int k = 0; k < 3; ++k) {
            /* Homogeneous coordinates are divided first: w x would be
             * weighted twice. */
            double x = k < dim ? (seg->rat == -1 ? q->Pw[k] / w : q->Pw[k]) : 0.0;
            double pk = k < dim ? p[k] : 0.0;
            /* With rat == -1, Pw[0] = 6, weight 2 and p[0] = 1, x is 3 and the stored value (3 -
               1) * 2 = 4. */
            sp->f[k][i] = (x - pk) * (sp->rat ? w : 1.0);
        }
        sp->W[i] = w;
    }
    for (int k = 0; k < 3; ++k)
        ag_bez_to_power(sp->f[k], n);
    if (sp->rat) {
        ag_bez_to_power(sp->W, n);
        ag_poly_mul(sp->W, n, sp->W, n, sp->W2, &sp->W2deg);
        ag_poly_deriv(sp->W2, sp->W2deg, sp->dW2, &sp->dW2deg);
    } else {
        /* A polynomial segment gets the constant weight 1 in power form, so callers can use W2 and
           dW2 without looking at rat. */
        sp->W[0] = 1.0;
        for (int i = 1; i <= n; ++i)
            sp->W[i] = 0.0;
        sp->W2[0] = 1.0;
        sp->W2deg = 0;
        sp->dW2[0] = 0.0;
        sp->dW2deg = 0;
    }
    return 1;
}

/* V^2 is left out because callers only look for zeros. X = 1 + u^2 over V = 1 + u gives N = 2u(1 +
   u) - (1 + u^2) = u^2 + 2u - 1. */
void ag_poly_quotient_deriv(const double* X, int dx, const double* V, int dv, const double* dV, int ddv, double* N,
                            int* dn)
{
    double dX[PROD], a[2 * PROD], b[2 * PROD];
    int ddx, da, db;
    if (dx < 1) {
        dX[0] = 0.0;
        ddx = 0;
    } else {
        ag_poly_deriv(X, dx, dX, &ddx);
    }
    ag_poly_mul(dX, ddx, V, dv, a, &da);
    ag_poly_mul(X, dx, dV, ddv, b, &db);
    ag_poly_sub(a, da, b, db, N, dn);
}

/* Maps in place from [0, 1] to the segment's knot range, so each batch of roots must pass through
   once only. With end knots 2 and 6, 0.25 becomes 3. */
void ag_params_from_unit(AG_SPLINE* seg, double* params, int count)
{
    double t0 = *seg->node0->t, t1 = *seg->noden->t;
    for (int i = 0; i < count; ++i)
        params[i] = t0 * (1.0 - params[i]) + t1 * params[i];
}

void ag_params_from_unit_trim(AG_SPLINE* seg, const double* poly, int degree, double* params, int* count)
{
    /* An end value is kept only if the polynomial passes the root test there. This has to happen
       before the mapping, while the ends are still exactly 0 and 1, and it relies on the roots
       being in ascending order. */
    int first = 0, last = *count;
    if (last > 0 && params[0] == 0.0 && !ag_poly_has_root_at(poly, degree, 0.0))
        first = 1;
    if (last > first && params[last - 1] == 1.0 && !ag_poly_has_root_at(poly, degree, 1.0))
        --last;
    int n = 0;
    for (int i = first; i < last; ++i)
        params[n++] = params[i];
    *count = n;
    ag_params_from_unit(seg, params, n);
}

int ag_poly_roots01(const double* c, int d, double* out)
{
    if (d < 0)
        return 0;
    int n = ag_poly_roots(c, d, 0.0, 1, 1.0, 1, out);
    /* A negative count would move the place where callers append their second batch, so it becomes
       0. */
    return n < 0 ? 0 : n;
}

/* Writes the meetings first and the stationary parameters after them, and returns their total. X
   is a sum of squares, so a meeting is also a minimum and can appear in both groups. The result is
   -1 when the segment lies on the line, and 0 also when setup or the frame fails. */
int ag_bez_line_params(AG_SPLINE* seg, const double* p, double* d, double* out)
{
    AG_SEG_POLYS sp;
    double P[3] = {p[0], p[1], seg->dim == 3 ? p[2] : 0.0};
    if (!ag_seg_polys_setup(seg, P, &sp))
        return 0;
    double dir[3] = {d[0], d[1], seg->dim == 3 ? d[2] : 0.0}, u[3], e1[3], e2[3];
    if (!ag_v_ortho_frame(dir, u, e1, e2))
        return 0;
    /* The caller's direction is replaced by the unit vector. */
    for (int k = 0; k < seg->dim; ++k)
        d[k] = u[k];
    int n = sp.n;
    double x[DEG + 1], y[DEG + 1], X[PROD], Y2[PROD], N[PROD * 2];
    for (int i = 0; i <= n; ++i) {
        /* Projecting the coefficients on the two axes across the line gives the offset from it,
           still as polynomials of degree n. */
        x[i] = sp.f[0][i] * e1[0] + sp.f[1][i] * e1[1] + sp.f[2][i] * e1[2];
        y[i] = sp.f[0][i] * e2[0] + sp.f[1][i] * e2[1] + sp.f[2][i] * e2[2];
    }
    int dx, dy, dn;
    ag_poly_mul(x, n, x, n, X, &dx);
    ag_poly_mul(y, n, y, n, Y2, &dy);
    ag_poly_add(X, dx, Y2, dy, X, &dx);
    if (ag_poly_negligible(X, dx))
        return -1;
    ag_poly_quotient_deriv(X, dx, sp.W2, sp.W2deg, sp.dW2, sp.dW2deg, N, &dn);
    int count = ag_poly_roots01(X, dx, out);
    ag_params_from_unit(seg, out, count);
    int more = ag_poly_roots01(N, dn, out + count);
    ag_params_from_unit(seg, out + count, more);
    return count + more;
}

int ag_bez_sphere_params(AG_SPLINE* seg, const double* p, double r, double* out_on, int* n_on, double* out_ext,
                         int* n_ext)
{
    AG_SEG_POLYS sp;
    double P[3] = {p[0], p[1], seg->dim == 3 ? p[2] : 0.0};
    *n_on = *n_ext = 0;
    /* This is the only failure return. A count of -1 in n_on means the whole segment lies on the
       sphere, and in n_ext that its distance from the centre does not change. */
    if (!ag_seg_polys_setup(seg, P, &sp))
        return -1;
    int n = sp.n, dD = 0, dt, dm, dN;
    double D[PROD] = {0}, t[PROD], m[PROD], N[PROD * 2];
    for (int k = 0; k < 3; ++k) {
        ag_poly_mul(sp.f[k], n, sp.f[k], n, t, &dt);
        ag_poly_add(D, dD, t, dt, D, &dD);
    }
    if (r != 0.0) {
        double s[PROD];
        int ds;
        /* Multiplying r^2 by W2 puts it over the same denominator as D, so m is the numerator of
           |v|^2 - r^2. */
        ag_poly_scale(r * r, sp.W2, sp.W2deg, s, &ds);
        ag_poly_sub(D, dD, s, ds, m, &dm);
    } else {
        ag_poly_copy(D, dD, m, &dm);
    }
    if (ag_poly_negligible(m, dm)) {
        *n_on = -1;
    } else {
        *n_on = ag_poly_roots01(m, dm, out_on);
        ag_params_from_unit_trim(seg, m, dm, out_on, n_on);
    }
    /* Using m in place of D changes nothing here, since the two quotients differ by the constant
       r^2. */
    ag_poly_quotient_deriv(m, dm, sp.W2, sp.W2deg, sp.dW2, sp.dW2deg, N, &dN);
    if (ag_poly_negligible(N, dN)) {
        *n_ext = -1;
    } else {
        *n_ext = ag_poly_roots01(N, dN, out_ext);
        ag_params_from_unit_trim(seg, N, dN, out_ext, n_ext);
    }
    return 0;
}

int ag_bez_circle_params(AG_SPLINE* seg, const double* center, const double* normal, double radius, double* out)
{
    AG_SEG_POLYS sp;
    double C[3] = {center[0], center[1], seg->dim == 3 ? center[2] : 0.0};
    /* H serves as the height above the circle's plane, so a 3D normal must have unit length. In 2D
       the normal becomes the z axis and H vanishes. */
    double Nn[3] = {normal[0], normal[1], seg->dim == 3 ? normal[2] : 1.0};
    if (seg->dim == 2)
        Nn[0] = Nn[1] = 0.0;
    if (!ag_seg_polys_setup(seg, C, &sp))
        return 0;
    int n = sp.n, dD = 0, dt, dH, dF, dW4, ddW4, dN;
    double D[PROD] = {0}, t[PROD], H[DEG + 1], H2[PROD], D2[PROD], F[PROD], W4[PROD], dW4p[PROD], N[PROD * 2];
    double R2 = radius * radius;
    for (int k = 0; k < 3; ++k) {
        ag_poly_mul(sp.f[k], n, sp.f[k], n, t, &dt);
        ag_poly_add(D, dD, t, dt, D, &dD);
    }
    for (int i = 0; i <= n; ++i)
        H[i] = sp.f[0][i] * Nn[0] + sp.f[1][i] * Nn[1] + sp.f[2][i] * Nn[2];
    /* F over W4 is the squared product of the distances to the nearest and farthest points of the
       circle, so for a positive radius it is zero only on the circle. With R = 1 and a point in
       the plane 3 from the centre, 81 - 18 + 0 + 1 = 64 = (2 * 4)^2. */
    dH = n;
    /* F = D^2 - 2 R^2 D W2 + 4 R^2 H^2 W2 + R^4 W4. */
    ag_poly_mul(D, dD, D, dD, F, &dF);
    ag_poly_mul(D, dD, sp.W2, sp.W2deg, D2, &dt);
    ag_poly_scale(-2.0 * R2, D2, dt, D2, &dt);
    if (dt >= 0)
        ag_poly_add(F, dF, D2, dt, F, &dF);
    ag_poly_mul(H, dH, H, dH, H2, &dt);
    ag_poly_mul(H2, dt, sp.W2, sp.W2deg, D2, &dt);
    ag_poly_scale(4.0 * R2, D2, dt, D2, &dt);
    if (dt >= 0)
        ag_poly_add(F, dF, D2, dt, F, &dF);
    ag_poly_mul(sp.W2, sp.W2deg, sp.W2, sp.W2deg, W4, &dW4);
    ag_poly_scale(R2 * R2, W4, dW4, D2, &dt);
    if (dt >= 0)
        ag_poly_add(F, dF, D2, dt, F, &dF);
    if (ag_poly_negligible(F, dF))
        return -1;
    if (dW4 < 1) {
        dW4p[0] = 0.0;
        ddW4 = 0;
    } else {
        ag_poly_deriv(W4, dW4, dW4p, &ddW4);
    }
    ag_poly_quotient_deriv(F, dF, W4, dW4, dW4p, ddW4, N, &dN);
    int count = ag_poly_roots01(F, dF, out);
    ag_params_from_unit(seg, out, count);
    /* A constant quotient has no separate stationary points, so only the meetings are returned. */
    if (!ag_poly_negligible(N, dN)) {
        int more = ag_poly_roots01(N, dN, out + count);
        ag_params_from_unit(seg, out + count, more);
        count += more;
    }
    return count;
}
