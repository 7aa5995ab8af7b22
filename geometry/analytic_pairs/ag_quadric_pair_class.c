/* How two quadrics without a plane meet, in closed form: cylinder/cylinder,
 * cylinder/sphere and sphere/sphere fully classified; cone/cone and
 * torus/torus only tested for being one surface. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_analytic_pairs.h"

/* Two unit axes count as parallel when the size of their dot product is within this of 1. As 1 -
   cos x is near x^2 / 2, that allows a tilt of about 1.7e-4 radians. */
#define SQRT_EPS 1.4901161193847656e-08
#define TEN_EPS (10.0 * AG_EPS)
#define SIN_HALF_DEG 0.0087265354983739

/* The foot of p on the line (b, unit a). */
static void line_foot(const double* p, const double* b, const double* a, double* out)
{
    ag_v_add_scaled(b, ag_v_dot_diff(p, b, a, 3), a, out, 3);
}

/* Parallel axes: the common stretch, the mean axis distance and what it
 * makes of the two radii. */
static int cyl_cyl_parallel(const AG_CYLINDER_DATA* c1, const AG_CYLINDER_DATA* c2, double tol, AG_PAIR_LINES* out,
                            double* dist)
{
    const double *B1 = c1->centre0, *A1 = c1->axis;
    double r1 = c1->radius, r2 = c2->radius, h1 = c1->height;
    /* The ends of c2 are measured along c1's axis from centre0, so c1 itself covers 0 to h1. The
       axes may point opposite ways, hence the sorting into lo and hi. */
    double x0 = ag_v_dot_diff(c2->centre0, B1, A1, 3), x1 = ag_v_dot_diff(c2->centre1, B1, A1, 3);
    double lo = fmin(x0, x1), hi = fmax(x0, x1);
    if (hi < -tol || lo > h1 + tol)
        return 0;
    hi = fmin(hi, h1);
    lo = fmax(lo, 0.0);
    double V[3], E[3], W[3], W2[3], VW[3], EV[3];
    ag_v_add_scaled(B1, lo, A1, V, 3);
    ag_v_add_scaled(B1, hi, A1, E, 3);
    line_foot(V, c2->centre0, c2->axis, W);
    line_foot(E, c2->centre0, c2->axis, W2);
    /* The axes may be tilted a little within the parallel test, so F averages their gap at both
       ends of the common stretch. With the difference of the radii added, a total below tol means
       one surface, code 6. */
    double F = (ag_v_dist(V, W, 3) + ag_v_dist(E, W2, 3)) / 2.0;
    *dist = F + fabs(r1 - r2);
    if (tol > *dist)
        return 6;
    /* K is half the width of the band in which F counts as touching. Its second term takes over
       only when the radii add up to less than 2.5e-7. */
    double K = fmax(1e-6, 1e-12 / (4.0 * (r1 + r2))), L = r1 + r2, M = fabs(r1 - r2);
    int same = c1->sense == c2->sense;
    /* Below M - K one cylinder lies inside the other without contact. The second test keeps F = 0
       away from the divisions by F further down. */
    if (F < M - K || !(F > 0.0))
        return 0;
    ag_v_sub(W, V, VW, 3);
    ag_v_sub(E, V, EV, 3);
    ag_v_copy(A1, out->R, 3);
    if (F < M + K) {
        double D[3];
        ag_v_scale(r1 / F, VW, D, 3);
        /* The line lies beyond the smaller cylinder's axis, seen from the larger's. With r1 = 3,
           r2 = 1, F = 2 it is 3 from V towards W, so 1 past W; with the radii exchanged it is 1
           from V on the side away from W, so 3 from W. */
        if (r2 < r1) {
            ag_v_add(V, D, out->P, 3);
            ag_v_add(E, D, out->Q, 3);
        } else {
            ag_v_sub(V, D, out->P, 3);
            ag_v_sub(E, D, out->Q, 3);
        }
        return same ? 3 : 4;
    }
    if (F < L - K) {
        /* g is the fraction of VW at which the plane through both lines crosses it, and o the half
           distance between the lines. For r1 = 3, r2 = 4, F = 5: g = 0.36, which is 1.8 from V,
           and o = sqrt(9 - 3.24) = 2.4. */
        double g = (r1 * r1 - r2 * r2) / (2.0 * F * F) + 0.5, N[3], u[3], e[3];
        ag_v_add_scaled(V, g, VW, N, 3);
        ag_v_scale(1.0 / F, VW, u, 3);
        ag_v_cross(u, A1, e);
        double o = sqrt(fmax(0.0, r1 * r1 - F * F * g * g));
        ag_v_add_scaled(N, o, e, out->P, 3);
        ag_v_sub_scaled(N, o, e, out->S, 3);
        ag_v_add(out->P, EV, out->Q, 3);
        ag_v_add(out->S, EV, out->P2, 3);
        ag_v_copy(A1, out->P3, 3);
        double a[3], b[3], d[3];
        /* a and b point outward from the two axes at P, so their cross product runs along the
           first line. Its sign and the two senses decide which line is turned round; one of them
           always is, so the two end up running opposite ways. */
        ag_v_sub(out->P, W, a, 3);
        ag_v_sub(out->P, V, b, 3);
        ag_v_cross(a, b, d);
        if ((ag_v_dot(d, A1, 3) > 0.0) == same) {
            ag_v_swap(out->S, out->P2, 3);
            ag_v_neg(out->P3, out->P3, 3);
        } else {
            ag_v_swap(out->P, out->Q, 3);
            ag_v_neg(out->R, out->R, 3);
        }
        return 5;
    }
    if (F < L + K) {
        ag_v_add_scaled(V, r1 / F, VW, out->P, 3);
        ag_v_add_scaled(E, r1 / F, VW, out->Q, 3);
        /* The outward directions are opposed at an outside touch but agree at an inside one, so
           the two codes change places compared with the inside case. */
        return same ? 4 : 3;
    }
    return 0;
}

int ag_x_cyl_cyl_class(const AG_CYLINDER_DATA* c1, const AG_CYLINDER_DATA* c2, double tol, AG_PAIR_LINES* out,
                       double* dist)
{
    const double *B1 = c1->centre0, *A1 = c1->axis, *B2 = c2->centre0, *A2 = c2->axis;
    double r1 = c1->radius, r2 = c2->radius;
    *dist = 0.0;
    int parallel = fabs(ag_v_dot(A1, A2, 3)) > 1.0 - SQRT_EPS;
    double s, t, s2, t2;
    int par, uni;
    double d2 = ag_seg_seg_dist2(B1, A1, c1->height, B2, A2, c2->height, &s, &t, &s2, &t2, &par, &uni, 3);
    double reach = r1 + tol + r2;
    if (reach * reach < d2)
        return 0;
    if (parallel)
        return cyl_cyl_parallel(c1, c2, tol, out, dist);
    double c[3], a2c[3], a1c[3], D[3];
    ag_v_cross(A1, A2, c);
    ag_v_cross(A2, c, a2c);
    ag_v_cross(A1, c, a1c);
    ag_v_sub(B2, B1, D, 3);
    /* Both parameters belong to the unbounded axes and replace those of the segment test. Dotting
       D with a2c, which is square to A2 and c, leaves s alone. The divisor is the squared sine of
       the angle between the axes, kept from zero by the parallel branch above. */
    s = ag_v_dot(D, a2c, 3) / ag_v_dot(A1, a2c, 3);
    t = -ag_v_dot(D, a1c, 3) / ag_v_dot(A2, a1c, 3);
    if (!(s > -tol && s < c1->height + tol && t > -tol && t < c2->height + tol))
        return 1;
    double X1[3], X2[3];
    ag_v_add_scaled(B1, s, A1, X1, 3);
    ag_v_add_scaled(B2, t, A2, X2, 3);
    double e = r1 + r2, a = fmax(1e-6, 1e-12 / (4.0 * e)), I = ag_v_dist(X1, X2, 3);
    /* Here the common perpendicular meets both axes within their heights. Axes nearer than the sum
       of the radii give 1, which carries no geometry; the band around that sum gives 2 with the
       touching point in P4. */
    if (I < e - a)
        return 1;
    if (I < e + a) {
        double d[3];
        ag_v_sub(X2, X1, d, 3);
        ag_v_add_scaled(X1, r1 / I, d, out->P4, 3);
        return 2;
    }
    return 0;
}

int ag_x_cyl_sph_class(const AG_CYLINDER_DATA* cyl, const AG_SPHERE_DATA* sph, double tol, double* first,
                       double* second, double* touch)
{
    const double *B = cyl->centre0, *A = cyl->axis, *C = sph->centre;
    double r = cyl->radius, h = cyl->height, R = sph->radius;
    double a = ag_v_dot_diff(C, B, A, 3);
    /* first serves as working space for the foot of the sphere's centre on the axis. It is
       overwritten even when the answer is 0, and with code 6 it still holds that foot, not a
       circle centre. */
    ag_v_add_scaled(B, a, A, first, 3);
    double b = ag_v_dist(first, C, 3);
    if (b > r + R + tol)
        return 0;
    if (b >= tol) {
        if (a < -tol || a > h + tol) {
            /* e is how far the centre lies past the nearer end, and r - b its offset from the rim
               there. With b = 6, r = 2 and e = 3 the rim is 5 away, so a sphere of radius 5
               reaches it. */
            double e = a < -tol ? a : a - h, reach = R + tol;
            return reach * reach >= e * e + (r - b) * (r - b) ? 1 : 0;
        }
        if (b > r + R - tol || fabs(b + R - r) < tol) {
            double d[3];
            ag_v_sub(C, first, d, 3);
            ag_v_add_scaled(first, r / b, d, touch, 3);
            return 2;
        }
        return b + R >= r - tol ? 1 : 0;
    }
    int same = cyl->sense == sph->sense;
    if (fabs(R - r) < tol)
        return a >= -tol && a <= h + tol ? (same ? 3 : 4) : 0;
    if (r > R)
        return 0;
    /* The centre is on the axis and R is at least r, so the circles lie at a + g and a - g. With R
       = 5, r = 3, a = 10 they are at 14 and 6; equal senses put 14 first, and with h = 12 only the
       second remains, code 6. */
    double g = sqrt(R * R - r * r);
    double p1 = same ? a + g : a - g, p2 = same ? a - g : a + g;
    int in1 = p1 > -tol && p1<h + tol, in2 = p2> - tol && p2 < h + tol;
    if (in1)
        ag_v_add_scaled(B, p1, A, first, 3);
    if (in2)
        ag_v_add_scaled(B, p2, A, second, 3);
    return in1 && in2 ? 7 : in1 ? 5 : in2 ? 6 : 0;
}

int ag_x_sph_sph_class(const AG_SPHERE_DATA* s1, const AG_SPHERE_DATA* s2, double tol, AG_SPH_SPH_RESULT* out)
{
    const double *C1 = s1->centre, *C2 = s2->centre;
    double R1 = s1->radius, R2 = s2->radius, w = ag_v_dist(C1, C2, 3);
    out->dist = w + fabs(R2 - R1);
    out->radius = 0.0;
    out->kind1 = out->kind2 = 0;
    if (out->dist < tol)
        return 4;
    /* Concentric spheres of different radii do not meet, and leaving here also keeps the scaling
       by 1 / w from dividing by almost nothing. */
    if (w < tol)
        return 0;
    ag_v_sub(C2, C1, out->dir, 3);
    ag_v_scale(1.0 / w, out->dir, out->dir, 3);
    double t = fmax(1e-6, 1e-12 / (4.0 * (R1 + R2))), M = fabs(R1 - R2);
    if (w < M - t)
        return 0;
    if (w < M + t) {
        /* Touching from inside: the point lies on the far side of the
         * smaller sphere's centre from the larger's. */
        ag_v_add_scaled(C1, R1 >= R2 ? R1 : -R1, out->dir, out->point, 3);
        return 2;
    }
    /* c is the signed distance from C1 to the circle's plane. For R1 = 3, R2 = 4, w = 5 it is 1.8,
       which gives a circle of radius sqrt(9 - 3.24) = 2.4. */
    double c = (R1 * R1 - R2 * R2 + w * w) / (2.0 * w);
    if (w < R1 + R2 - t) {
        ag_v_add_scaled(C1, c, out->dir, out->point, 3);
        double G = R1 * R1 - c * c;
        if (fabs(G) >= 1e-12) {
            out->radius = sqrt(fmax(0.0, G));
            /* The turn has to come before the two kinds are asked for, since both are judged with
               the final direction. */
            if (s1->sense == s2->sense)
                ag_v_neg(out->dir, out->dir, 3);
            out->kind1 = ag_sph_circle_kind(s1, out->point, out->dir, tol, SIN_HALF_DEG);
            out->kind2 = ag_sph_circle_kind(s2, out->point, out->dir, tol, SIN_HALF_DEG);
            return 5;
        }
        ag_v_add_scaled(C1, R1, out->dir, out->point, 3);
        return w > c ? 2 : 3;
    }
    if (w < R1 + R2 + t) {
        ag_v_add_scaled(C1, R1, out->dir, out->point, 3);
        return 3;
    }
    return 1;
}

/* A cone seen from its larger end: base, unit axis towards the smaller
 * end, the radii there and at the far end, and the height. */
typedef struct cone_view {
    double base[3], axis[3], rb, rf, h;
} cone_view;

static void view_from_large_end(const AG_CONE_DATA* c, cone_view* v)
{
    ag_v_copy(c->centre1, v->base, 3);
    ag_v_neg(c->axis, v->axis, 3);
    v->rb = c->radius1;
    v->rf = c->radius0;
    v->h = c->height;
}

/* Linear in x and not clamped, so it also extends the cone past its ends: rb = 4, rf = 1, h = 6
   gives 3 at x = 2. The height must not be zero. */
static double cone_radius_at(const cone_view* v, double x) { return v->rb + (v->rf - v->rb) * x / v->h; }

int ag_cone_cone_same(int* err, AG_SURFACE* A, AG_SURFACE* B, double tol, double* dist)
{
    if (!A || !B || A->stype != AG_SRF_CONE || B->stype != AG_SRF_CONE)
        return 0;
    const AG_CONE_DATA* ca = ag_srf_special_get(A, err);
    const AG_CONE_DATA* cb = ca ? ag_srf_special_get(B, err) : NULL;
    if (!ca || !cb) {
        /* An error code already set is kept. err may be null, and it is not cleared here. */
        if (err && !*err)
            *err = 1;
        return 0;
    }
    cone_view v1, v2;
    view_from_large_end(ca, &v1);
    view_from_large_end(cb, &v2);
    if (fabs(ag_v_dot(v1.axis, v2.axis, 3)) < 1.0 - SQRT_EPS)
        return 0;
    double x0 = ag_v_dot_diff(cb->centre0, v1.base, v1.axis, 3), x1 = ag_v_dot_diff(cb->centre1, v1.base, v1.axis, 3);
    double lo = fmin(x0, x1), hi = fmax(x0, x1);
    if (hi < -tol || lo > v1.h + tol)
        return 0;
    /* Two stations are enough: along the common stretch the axis offset and the difference of the
       radii both change linearly, so their summed sizes are largest at one of its ends. */
    double xs[2] = {fmax(lo, 0.0), fmin(hi, v1.h)};
    *dist = 0.0;
    for (int i = 0; i < 2; ++i) {
        double p[3], foot[3];
        ag_v_add_scaled(v1.base, xs[i], v1.axis, p, 3);
        double s = ag_v_dot_diff(p, v2.base, v2.axis, 3);
        ag_v_add_scaled(v2.base, s, v2.axis, foot, 3);
        double m = ag_v_dist(p, foot, 3) + fabs(cone_radius_at(&v1, xs[i]) - cone_radius_at(&v2, s));
        *dist = fmax(*dist, m);
    }
    return tol > *dist ? 1 : 0;
}

int ag_tor_tor_same(AG_SURFACE* A, AG_SURFACE* B, int* err, double tol, double* dist)
{
    if (!A || !B || A->stype != AG_SRF_TORUS || B->stype != AG_SRF_TORUS)
        return 0;
    const AG_TORUS_DATA* ta = ag_srf_special_get(A, err);
    const AG_TORUS_DATA* tb = ta ? ag_srf_special_get(B, err) : NULL;
    if (!ta || !tb) {
        if (err && !*err)
            *err = 1;
        return 0;
    }
    /* Opposed axes pass too, as a torus looks the same from both sides. dist is written only past
       this test and leaves the remaining tilt out of its sum. */
    if (fabs(ag_v_dot(ta->axis, tb->axis, 3)) < 1.0 - SQRT_EPS)
        return 0;
    *dist = ag_v_dist(ta->centre, tb->centre, 3) + fabs(ta->minor_radius - tb->minor_radius) +
            fabs(ta->major_radius - tb->major_radius);
    return *dist < tol ? 1 : 0;
}
