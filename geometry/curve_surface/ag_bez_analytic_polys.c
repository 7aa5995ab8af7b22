/* A Bezier span substituted into the implicit equation of a plane,
 * cylinder, cone or torus: the roots of the resulting polynomial are
 * where the span lies on the surface, the roots of its derivative (over
 * the homogenising power of the weight) the candidates for touching
 * points. The case routines turn both lists into points of the span's
 * header. */
#include "geometry/ag_surface_analytic.h"
#include "geometry/curve_curve/ag_bez_polys_internal.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

/* Reduces each meeting of span and surface to root finding in one variable. The params routines
   here build a numerator f from the span's homogeneous polynomials, measured from a point of the
   surface's own frame, and hand it with the matching power of the weight to finish, which fills
   both lists. The case routines fetch the surface's record through the header, call a solver and
   pass its lists to points. Their err is 0 on success, 1 without a record, 2 when making the
   points fails and 3 when the solver refuses its input. */
#define PROD AG_SEG_POLYS_PROD

/* Works coefficient by coefficient, so out has n + 1 entries and keeps the nominal degree n even
   where the leading terms cancel. */
static void dot_poly(const AG_SEG_POLYS* sp, const double* e, double* out)
{
    for (int i = 0; i <= sp->n; ++i)
        out[i] = sp->f[0][i] * e[0] + sp->f[1][i] * e[1] + sp->f[2][i] * e[2];
}

/* a += s b. */
static void add_scaled(double* a, int* da, double s, const double* b, int db)
{
    double t[2 * PROD];
    int dt;
    ag_poly_scale(s, b, db, t, &dt);
    /* A negative degree marks an empty product; a then stays as it is. */
    if (dt >= 0)
        ag_poly_add(a, *da, t, dt, a, da);
}

/* Roots of f and of (f / Wk)'s numerator, each -1 when negligible. */
static void finish(AG_SPLINE* span, const double* f, int df, const double* Wk, int dwk, double* roots, int* nroots,
                   double* stat, int* nstat)
{
    /* A negligible f means that the span lies on the surface all along, which no list of roots can
       express. The -1 keeps this apart from 0, a span that never meets it. */
    if (ag_poly_negligible(f, df)) {
        *nroots = -1;
    } else {
        *nroots = ag_poly_roots01(f, df, roots);
        ag_params_from_unit_trim(span, f, df, roots, nroots);
    }
    double dW[2 * PROD], g[4 * PROD];
    int ddw = 0, dg;
    /* A constant weight has the zero polynomial as its derivative, given here with degree 0 so
       that the quotient rule below needs no case of its own. */
    if (dwk < 1)
        dW[0] = 0.0;
    else
        ag_poly_deriv(Wk, dwk, dW, &ddw);
    ag_poly_quotient_deriv(f, df, Wk, dwk, dW, ddw, g, &dg);
    /* Here -1 means that f / Wk is constant. A line parallel to a plane at distance 5, with weight
       1, has f = 5: no root, so nroots is 0, but a zero derivative, so nstat is -1. */
    if (ag_poly_negligible(g, dg)) {
        *nstat = -1;
    } else {
        *nstat = ag_poly_roots01(g, dg, stat);
        ag_params_from_unit_trim(span, g, dg, stat, nstat);
    }
}

/* The polynomials come back relative to p, and the solvers rely on it: none subtracts the
   surface's origin again. */
static int setup(AG_SPLINE* span, const double* p, AG_SEG_POLYS* sp)
{
    return span && span->dim == 3 && ag_seg_polys_setup(span, p, sp);
}

/* D is n . (C - p) times the weight, so the length of n scales D without moving its roots or
   stationary points. Returns 0 with both counts 0 when the setup fails. */
int ag_bez_plane_params(AG_SPLINE* span, const double* p, const double* n, double* roots, int* nroots, double* stat,
                        int* nstat)
{
    AG_SEG_POLYS sp;
    *nroots = *nstat = 0;
    if (!setup(span, p, &sp))
        return 0;
    double D[PROD];
    dot_poly(&sp, n, D);
    finish(span, D, sp.n, sp.W, sp.rat ? sp.n : 0, roots, nroots, stat, nstat);
    return 1;
}

/* X^2 + Y^2 across the unit axis a. */
static int radial2(const AG_SEG_POLYS* sp, const double* a, double* out, double* z)
{
    /* The squares of two coordinates across the axis add up to the squared distance from it, with
       no square root to spoil the polynomial. Returns the degree, or -1 when no frame can be built
       on a. */
    double u[3], e1[3], e2[3], x[PROD], y[PROD], t[PROD];
    if (!ag_v_ortho_frame(a, u, e1, e2))
        return -1;
    dot_poly(sp, e1, x);
    dot_poly(sp, e2, y);
    if (z)
        dot_poly(sp, u, z);
    int d, dt;
    ag_poly_mul(x, sp->n, x, sp->n, out, &d);
    ag_poly_mul(y, sp->n, y, sp->n, t, &dt);
    ag_poly_add(out, d, t, dt, out, &d);
    return d;
}

int ag_bez_cyl_params(AG_SPLINE* span, const double* p, const double* a, double r, double* roots, int* nroots,
                      double* stat, int* nstat)
{
    AG_SEG_POLYS sp;
    *nroots = *nstat = 0;
    if (!setup(span, p, &sp))
        return 0;
    double f[2 * PROD];
    int df = radial2(&sp, a, f, NULL);
    if (df < 0)
        return 0;
    /* In homogeneous form the radius needs the squared weight too. With r = 2, a point stored as x
       = 4, w = 2 lies at distance 2, and 16 - 4 * 4 = 0 puts it on the cylinder. */
    add_scaled(f, &df, -r * r, sp.W2, sp.W2deg);
    finish(span, f, df, sp.W2, sp.W2deg, roots, nroots, stat, nstat);
    return 1;
}

/* The radius is rc at c and falls to zero at distance b along a, so f is b^2 (X^2 + Y^2) - rc^2 (b
   W - Z)^2. With rc = 2 and b = 4 the radius at height 2 is 1, and 16 * 1 - 4 * (4 - 2)^2 = 0.
   Squaring admits the mirrored nappe beyond the apex as well. */
int ag_bez_cone_params(AG_SPLINE* span, const double* c, const double* a, double rc, double b, double* roots,
                       int* nroots, double* stat, int* nstat)
{
    AG_SEG_POLYS sp;
    *nroots = *nstat = 0;
    if (!setup(span, c, &sp))
        return 0;
    double f[2 * PROD], z[PROD], h[PROD], h2[2 * PROD];
    int df = radial2(&sp, a, f, z);
    if (df < 0)
        return 0;
    ag_poly_scale(b * b, f, df, f, &df);
    /* h = b W - Z. */
    int n = sp.n, dh, dh2;
    /* Without weights only W[0] counts; the higher coefficients are taken as 0. */
    for (int i = 0; i <= n; ++i)
        h[i] = b * (sp.rat || i == 0 ? sp.W[i] : 0.0) - z[i];
    dh = n;
    ag_poly_mul(h, dh, h, dh, h2, &dh2);
    add_scaled(f, &df, -rc * rc, h2, dh2);
    finish(span, f, df, sp.W2, sp.W2deg, roots, nroots, stat, nstat);
    return 1;
}

/* Z enters f squared beside R and r, so a must be a unit vector here. With R = 3 and r = 1 the
   outermost point has S = 16 and Z = 0, and 256 - 20 * 16 + 64 = 0. */
int ag_bez_torus_params(AG_SPLINE* span, const double* c, const double* a, double R, double r, double* roots,
                        int* nroots, double* stat, int* nstat)
{
    AG_SEG_POLYS sp;
    *nroots = *nstat = 0;
    if (!setup(span, c, &sp))
        return 0;
    int n = sp.n, dS = 0, dt, dZ2, dW4, df;
    double S[2 * PROD] = {0}, t[2 * PROD], Z[PROD], Z2[2 * PROD], W4[4 * PROD], f[4 * PROD], m[4 * PROD];
    for (int k = 0; k < 3; ++k) {
        ag_poly_mul(sp.f[k], n, sp.f[k], n, t, &dt);
        ag_poly_add(S, dS, t, dt, S, &dS);
    }
    dot_poly(&sp, a, Z);
    ag_poly_mul(Z, n, Z, n, Z2, &dZ2);
    ag_poly_mul(sp.W2, sp.W2deg, sp.W2, sp.W2deg, W4, &dW4);
    double R2 = R * R, r2 = r * r;
    /* f = S^2 - 2 (R^2 + r^2) S W^2 + 4 R^2 Z^2 W^2 + (R^2 - r^2)^2 W^4. */
    ag_poly_mul(S, dS, S, dS, f, &df);
    ag_poly_mul(S, dS, sp.W2, sp.W2deg, m, &dt);
    add_scaled(f, &df, -2.0 * (R2 + r2), m, dt);
    ag_poly_mul(Z2, dZ2, sp.W2, sp.W2deg, m, &dt);
    add_scaled(f, &df, 4.0 * R2, m, dt);
    add_scaled(f, &df, (R2 - r2) * (R2 - r2), W4, dW4);
    finish(span, f, df, W4, dW4, roots, nroots, stat, nstat);
    return 1;
}

/* ---- Case routines ------------------------------------------------------------------ */

static void points(AG_SPLINE* span, AG_XCS_HEADER* hdr, const double* roots, const int* nroots, const double* stat,
                   const int* nstat, int* err)
{
    int e = 0;
    /* Counts of -1 are passed on unchanged. err is written only on failure, so the caller's 0
       stands otherwise. */
    ag_xcs_points_from_params(span, hdr, *nroots, roots, *nstat, stat, &e);
    if (e)
        *err = 2;
}

/* The record comes back untyped and each case routine reads it as its own kind, so a routine must
   be called only for a surface of that kind. */
static void* data_of(AG_XCS_HEADER* hdr, int* err)
{
    /* A record refused for want of memory fails the span here like a missing one. */
    void* d = ag_srf_special_get(hdr->srf, NULL);
    if (!d)
        *err = 1;
    return d;
}

void ag_x_bez_plane(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat, int* err)
{
    *err = 0;
    *nroots = *nstat = 0;
    AG_PLANE_DATA* d = data_of(hdr, err);
    if (!d)
        return;
    if (!ag_bez_plane_params(span, d->origin, d->normal, roots, nroots, stat, nstat)) {
        *err = 3;
        return;
    }
    points(span, hdr, roots, nroots, stat, nstat, err);
}

void ag_x_bez_cyl(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat, int* err)
{
    *err = 0;
    *nroots = *nstat = 0;
    AG_CYLINDER_DATA* d = data_of(hdr, err);
    if (!d)
        return;
    if (!ag_bez_cyl_params(span, d->centre0, d->axis, d->radius, roots, nroots, stat, nstat)) {
        *err = 3;
        return;
    }
    points(span, hdr, roots, nroots, stat, nstat, err);
}

void ag_x_bez_cone(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat, int* err)
{
    *err = 0;
    *nroots = *nstat = 0;
    AG_CONE_DATA* d = data_of(hdr, err);
    if (!d)
        return;
    double r1 = d->radius0, r2 = d->radius1, h = d->height, eps = hdr->eps;
    int taken;
    /* The solver wants the larger end as its base, with the apex ahead along the axis. Radii 3 and
       1 at height 4 give b = 3 * 4 / 2 = 6, and the radius at height 4 is 3 * (6 - 4) / 6 = 1, as
       it should be. */
    if (r2 + eps < r1) {
        taken = ag_bez_cone_params(span, d->centre0, d->axis, r1, r1 * h / (r1 - r2), roots, nroots, stat, nstat);
    } else if (r1 + eps < r2) {
        /* The cone widens along its axis, so it is measured from centre1 with the axis turned
           round. */
        double back[3];
        ag_v_neg(d->axis, back, 3);
        taken = ag_bez_cone_params(span, d->centre1, back, r2, r2 * h / (r2 - r1), roots, nroots, stat, nstat);
    } else {
        /* Radii within eps of each other would put the apex very far off, or divide by zero; the
           cylinder of radius r1 stands in. */
        taken = ag_bez_cyl_params(span, d->centre0, d->axis, r1, roots, nroots, stat, nstat);
    }
    if (!taken) {
        *err = 3;
        return;
    }
    points(span, hdr, roots, nroots, stat, nstat, err);
}

void ag_x_bez_sphere(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat,
                     int* err)
{
    *err = 0;
    *nroots = *nstat = 0;
    AG_SPHERE_DATA* d = data_of(hdr, err);
    if (!d)
        return;
    /* Only a negative result counts as failure here, whereas the other solvers signal it with 0. */
    if (ag_bez_sphere_params(span, d->centre, d->radius, roots, nroots, stat, nstat) < 0) {
        *err = 3;
        return;
    }
    points(span, hdr, roots, nroots, stat, nstat, err);
}

void ag_x_bez_torus(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat, int* err)
{
    *err = 0;
    *nroots = *nstat = 0;
    AG_TORUS_DATA* d = data_of(hdr, err);
    if (!d)
        return;
    if (!ag_bez_torus_params(span, d->centre, d->axis, d->major_radius, d->minor_radius, roots, nroots, stat, nstat)) {
        *err = 3;
        return;
    }
    /* f / W^4 is a product of two factors, one for the nearest and one for the farthest point of
       the tube's centre circle, so its stationary points match those of the distance to that
       circle only where the span touches the torus. The candidates are therefore refined against
       the circle itself. With nstat at -1 the loop does not run. */
    for (int i = 0; i < *nstat; ++i)
        ag_bs_circle_refine(&stat[i], span, d->centre, d->major_radius, d->axis, 1e-9, 6);
    points(span, hdr, roots, nroots, stat, nstat, err);
}
