/* How a plane meets another special surface (plane, cylinder, cone,
 * sphere), decided in closed form from the special records, with the
 * points, directions, centres and radii the curve constructors need. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_analytic_pairs.h"

#define SQRT_EPS 1.4901161193847656e-08
#define TEN_EPS (10.0 * AG_EPS)
#define SIN_HALF_DEG 0.0087265354983739
#define COS_HALF_DEG 0.99996192306417

/* The four corner control points of a degree 1 x 1 plane net. */
static void plane_corners(const AG_SURFACE* srf, const double* c[4])
{
    /* Corners run round the net (node0, its u neighbour, noden, its v neighbour). The first three
       values of Pw are later read as plain x, y, z with no division by a weight, so the weights
       must be 1. */
    c[0] = srf->node0->Pw;
    c[1] = srf->node0->unext->Pw;
    c[2] = srf->noden->Pw;
    c[3] = srf->node0->vnext->Pw;
}

/* Smallest and largest signed distance of the corners to the plane (p, n). */
static void corner_range(const double* c[4], const double* p, const double* n, double* lo, double* hi)
{
    *lo = HUGE_VAL;
    *hi = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        double d = ag_v_dot_diff(c[i], p, n, 3);
        *lo = fmin(*lo, d);
        *hi = fmax(*hi, d);
    }
}

/* Returns -1 on failure, 0 for no meeting, 1 for a line given by point and dir, 2 for coincident
   planes. point and dir are written only for 1, and dist stays 0 unless the planes are parallel. */
int ag_x_pln_pln_class(AG_SURFACE* A, AG_SURFACE* B, double tol, double* point, double* dir, double* dist, int* err)
{
    const AG_PLANE_DATA* pa = ag_srf_special_get(A, err);
    const AG_PLANE_DATA* pb = pa ? ag_srf_special_get(B, err) : NULL;
    if (!pa || !pb) {
        /* An error code already set by the failed lookup is kept; 1 is only the fallback. */
        if (err && !*err)
            *err = 1;
        return -1;
    }
    const double *nA = pa->normal, *nB = pb->normal;
    /* The absolute value lets planes with opposite normals count as parallel too. */
    int parallel = fabs(ag_v_dot(nA, nB, 3)) > COS_HALF_DEG;
    *dist = 0.0;
    const double *ca[4], *cb[4];
    plane_corners(A, ca);
    plane_corners(B, cb);
    double minA, maxA, minB, maxB;
    corner_range(ca, pb->origin, nB, &minA, &maxA);
    corner_range(cb, pa->origin, nA, &minB, &maxB);
    if (parallel) {
        *dist = fmax(fmax(fabs(minA), fabs(maxA)), fmax(fabs(minB), fabs(maxB)));
        /* The worst corner decides: corners 0.001 to 0.004 away give a dist of 0.004, and the
           planes coincide only if tol is strictly larger. */
        return tol > *dist ? 2 : 0;
    }
    /* A net straddles the other plane when its extremes have strictly opposite signs, so -1 and 2
       pass but 0 and 2 do not. One straddling net is enough to go on. */
    if (!(minA * maxA < 0.0) && !(minB * maxB < 0.0))
        return 0;
    double d[3], w[3];
    ag_v_cross(nB, nA, d);
    if (!ag_v_unit_tol(d, d, 3, TEN_EPS))
        return -1;
    /* w lies in plane A at right angles to the line, so a step t along it from A's origin changes
       the distance to B by t * f. With nA = (0,0,1), nB = (1,0,0), A through 0 and B through
       (5,0,0), w is (1,0,0), f is 1 and the point is (5,0,0). */
    ag_v_cross(nA, d, w);
    double f = ag_v_dot(nB, w, 3);
    if (fabs(f) < TEN_EPS)
        return -1;
    ag_v_add_scaled(pa->origin, ag_v_dot_diff(pb->origin, pa->origin, nB, 3) / f, w, point, 3);
    ag_v_copy(d, dir, 3);
    return 1;
}

/* unit(q - p) into out with tolerance tol; 0 when it is too short. */
static int unit_from_to(const double* p, const double* q, double tol, double* out)
{
    double d[3];
    ag_v_sub(q, p, d, 3);
    return ag_v_unit_tol(d, out, 3, tol);
}

/* Returns -1 on failure, 0 for no meeting, 1 for an oblique cut, 2 for a cut square to the axis, 3
   or 4 for one tangent line, 5 for two lines. Kinds 1 and 2 give a reference point in P4; the line
   kinds fill P, Q and R. */
int ag_x_pln_cyl_class(const AG_PLANE_DATA* pln, const AG_CYLINDER_DATA* cyl, double tol, AG_PAIR_LINES* out)
{
    const double *n = pln->normal, *base = cyl->centre0, *top = cyl->centre1, *axis = cyl->axis;
    double r = cyl->radius;
    double d0 = ag_v_dot_diff(base, pln->origin, n, 3), d1 = ag_v_dot_diff(top, pln->origin, n, 3);
    double g = r + tol, c = ag_v_dot(axis, n, 3);
    if ((d0 > g && d1 > g) || (-d0 > g && -d1 > g))
        return 0;
    if (fabs(c) <= SQRT_EPS && fabs(c) <= SQRT_EPS * r) {
        double e0 = fabs(r - fabs(d0)), e1 = fabs(r - fabs(d1));
        /* The chord cut from a circle at gap e inside its rim has a squared length of about 8 * r
           * e, so the first test asks for a chord shorter than 1e-6. Both ends must touch for the
           plane to count as tangent. */
        int touch0 = e0 * 8.0 * r < 1e-12 || e0 < 1e-6, touch1 = e1 * 8.0 * r < 1e-12 || e1 < 1e-6;
        if (touch0 && touch1) {
            double v = d0 > 0.0 ? -r : r;
            ag_v_add_scaled(base, v, n, out->P, 3);
            ag_v_add_scaled(top, v, n, out->Q, 3);
            if (!unit_from_to(out->P, out->Q, 1e-6, out->R))
                return -1;
            /* The sense flips the kind: with sense 1, a base centre below the plane gives 3 and
               one above gives 4. */
            return (d0 < 0.0) != (cyl->sense == 1) ? 4 : 3;
        }
        double w[3], fb[3], ft[3];
        ag_v_cross(n, axis, w);
        ag_v_sub_scaled(base, d0, n, fb, 3);
        ag_v_sub_scaled(top, d1, n, ft, 3);
        /* Half chords at each end: r = 5 and d0 = 3 give 4. The clamp keeps the root real when an
           end centre lies slightly more than r away. */
        double hb = sqrt(fmax(0.0, r * r - d0 * d0)), ht = sqrt(fmax(0.0, r * r - d1 * d1));
        ag_v_add_scaled(fb, hb, w, out->P, 3);
        ag_v_sub_scaled(fb, hb, w, out->P2, 3);
        ag_v_add_scaled(ft, ht, w, out->Q, 3);
        ag_v_sub_scaled(ft, ht, w, out->S, 3);
        /* P to Q runs from base to top and S to P2 from top to base. Swapping both pairs reverses
           both lines and keeps them opposed, which is why P3 can be the negated R. */
        if (cyl->sense == -1) {
            ag_v_swap(out->P, out->Q, 3);
            ag_v_swap(out->S, out->P2, 3);
        }
        if (!unit_from_to(out->P, out->Q, 1e-6, out->R))
            return -1;
        ag_v_neg(out->R, out->P3, 3);
        return 5;
    }
    int kind = fabs(c) > 1.0 - SQRT_EPS ? 2 : 1;
    /* c cannot be zero here, since the parallel branch above has taken that case. d0 = -3 and c =
       0.5 put the crossing 6 along the axis from the base. */
    double l = -d0 / c;
    if (l >= 0.0 && l <= cyl->height) {
        ag_v_add_scaled(base, l, axis, out->P4, 3);
        return kind;
    }
    /* The plane crosses the axis beyond an end, so the centre of that end is projected onto the
       plane and accepted if it lands within r + tol of the axis. */
    const double* e = l < 0.0 ? base : top;
    double de = l < 0.0 ? d0 : d1;
    ag_v_sub_scaled(e, de, n, out->P4, 3);
    if (ag_v3_dist_line(out->P4, base, axis) > r + tol)
        return 0;
    return kind;
}

/* Codes 0, 1 and 2 mean a circle parallel to the plane: within tol, above or below. Otherwise 3 is
   clear above, 4 touching from above, 5 crossing, 6 touching from below and 7 clear below. pts is
   filled only for 4, 5 and 6. */
int ag_x_circle_pln_class(const double* centre, double radius, double tol, double angle, double pts[6],
                          const double* axis, const double* n, const double* q)
{
    double f = ag_v_dot_diff(centre, q, n, 3);
    if (fabs(ag_v_dot(axis, n, 3)) > 1.0 - angle * angle / 2.0)
        return f > tol ? 1 : f < -tol ? 2 : 0;
    double xp[2][3];
    int m = ag_circle_pln_x(centre, axis, radius, q, n, SQRT_EPS, tol, xp);
    if (m == 2) {
        ag_v_copy(xp[0], pts, 3);
        ag_v_copy(xp[1], pts + 3, 3);
        return 5;
    }
    if (m == 1) {
        ag_v_copy(xp[0], pts, 3);
        /* The single contact fills both slots, so a caller may read either. */
        ag_v_copy(xp[0], pts + 3, 3);
        return f > tol ? 4 : f < -tol ? 6 : -1;
    }
    return f > tol ? 3 : f < -tol ? 7 : -1;
}

/* Kind 5 or 6 of a plane touching a cone along one generator. */
static int generator_kind(int o, int sense) { return (o == 4) != (sense == 1) ? 5 : 6; }

/* Two generators P..Q and S..P2, swapped pairwise for an inward normal. */
static int two_generators(AG_PAIR_LINES* out, const double* P, const double* Q, const double* S, const double* P2,
                          int sense, double tol)
{
    ag_v_copy(P, out->P, 3);
    ag_v_copy(Q, out->Q, 3);
    ag_v_copy(S, out->S, 3);
    ag_v_copy(P2, out->P2, 3);
    if (sense == -1) {
        ag_v_swap(out->P, out->Q, 3);
        ag_v_swap(out->S, out->P2, 3);
    }
    if (!unit_from_to(out->P, out->Q, tol, out->R) || !unit_from_to(out->S, out->P2, tol, out->P3))
        return -1;
    return 7;
}

/* Whether the points a (on the larger end circle, centre c1) and b lie on
 * one generator: b within tol of the plane through a and the axis. */
static int on_one_generator(const double* a, const double* b, const double* c1, const double* axis, double tol)
{
    double r[3], m[3];
    ag_v_sub(a, c1, r, 3);
    ag_v_cross(r, axis, m);
    /* A point on the axis defines no plane with it, so the answer is no. */
    if (!ag_v_unit_tol(m, m, 3, TEN_EPS))
        return 0;
    return fabs(ag_v_dot_diff(b, a, m, 3)) <= tol;
}

/* Returns -1 on failure, 0 for no meeting, 2 for a circle, 5 or 6 for one tangent generator, 7 for
   two generators, 8 for the apex, 9 for a touch on an end circle, and 1, 3 or 4 for an ellipse,
   parabola or hyperbola. */
int ag_x_pln_cone_class(const AG_PLANE_DATA* pln, const AG_CONE_DATA* cone, double tol, AG_PAIR_LINES* out)
{
    const double *n = pln->normal, *q = pln->origin, *c0 = cone->centre0, *c1 = cone->centre1, *axis = cone->axis;
    double r0 = cone->radius0, r1 = cone->radius1, h = cone->height;
    int sense = cone->sense;
    if (r0 < tol && r1 < tol)
        return -1;
    double g = ag_v_dot_diff(c0, q, n, 3), k = ag_v_dot(axis, n, 3);
    if (fabs(k) > COS_HALF_DEG) {
        double m = -g / k;
        if (m < -tol || m > h + tol)
            return 0;
        m = ag_clamp(m, 0.0, h);
        ag_v_add_scaled(c0, m, axis, out->P4, 3);
        return (m < tol && r0 < tol) || (m > h - tol && r1 < tol) ? 8 : 2;
    }
    double mp[6], tp[6];
    const double *m1 = mp, *m2 = mp + 3, *t1 = tp, *t2 = tp + 3;
    /* o classifies the end circle at c1 and A the one at c0; the pair of codes drives all the
       cases below. */
    int o = ag_x_circle_pln_class(c1, r1, tol, SIN_HALF_DEG, mp, axis, n, q), A;
    if (r0 >= tol) {
        A = ag_x_circle_pln_class(c0, r0, tol, SIN_HALF_DEG, tp, axis, n, q);
        if (A < 3 || A > 7)
            return -1;
    } else if (g >= tol) {
        /* An end at c0 with a radius below tol is treated as a point, so it can only be above,
           below or on the plane. */
        A = 3;
    } else if (g <= -tol) {
        A = 7;
    } else {
        /* The apex lies on the plane. */
        ag_v_copy(c0, out->P4, 3);
        if (o == 3 || o == 7)
            return 8;
        if (o == 4 || o == 6) {
            ag_v_copy(c0, out->P, 3);
            ag_v_copy(m1, out->Q, 3);
            if (!unit_from_to(out->P, out->Q, tol, out->R))
                return -1;
            return generator_kind(o, sense);
        }
        if (o == 5)
            return two_generators(out, m1, c0, c0, m2, sense, tol);
        return -1;
    }
    if (o < 3 || o > 7)
        return -1;
    /* Each generator joins the two end circles, so if both lie clear on one side the whole cone
       does. */
    if ((A == 3 && o == 3) || (A == 7 && o == 7))
        return 0;
    if ((A == 4 && o == 3) || (A == 6 && o == 7)) {
        ag_v_copy(t1, out->P4, 3);
        return 9;
    }
    if ((o == 4 && A == 3) || (o == 6 && A == 7)) {
        ag_v_copy(m1, out->P4, 3);
        return 9;
    }
    if ((A == 4 && o == 4) || (A == 6 && o == 6)) {
        ag_v_copy(t1, out->P, 3);
        ag_v_copy(m1, out->Q, 3);
        if (!unit_from_to(out->P, out->Q, tol, out->R))
            return -1;
        return generator_kind(o, sense);
    }
    /* Matching points must share a generator, m1 with t1 and m2 with t2; otherwise the cut is
       treated as a conic. */
    if (A == 5 && o == 5 && on_one_generator(m1, t1, c1, axis, tol) && on_one_generator(m2, t2, c1, axis, tol))
        return two_generators(out, m1, t1, t2, m2, sense, tol);
    /* A conic: a reference point in its plane on the axis, or the mean of
     * the points found on the end circles. */
    double H = -g / k;
    /* The test on k comes first because H is useless when k is near zero. */
    if (fabs(k) > SIN_HALF_DEG && H > -TEN_EPS && H < h + TEN_EPS) {
        ag_v_add_scaled(c0, ag_clamp(H, 0.0, h), axis, out->P4, 3);
    } else {
        double sum[3] = {0.0, 0.0, 0.0};
        int count = 0;
        const double* found[4];
        if (A >= 4 && A <= 6 && r0 >= tol) {
            found[count++] = t1;
            if (A == 5)
                found[count++] = t2;
        }
        if (o >= 4 && o <= 6) {
            found[count++] = m1;
            if (o == 5)
                found[count++] = m2;
        }
        /* A single point would lie on the rim, not inside the section, so at least two are needed
           for a mean. */
        if (count < 2)
            return -1;
        for (int i = 0; i < count; ++i)
            ag_v_add(sum, found[i], sum, 3);
        ag_v_scale(1.0 / count, sum, out->P4, 3);
    }
    /* N compares the plane's tilt with the cone's half angle. With slope 1, k = 0.8 gives 0.72, an
       ellipse, and k = 0.6 gives 1.28, a hyperbola; 1 within TEN_EPS is a parabola. */
    double slope = (r1 - r0) / h, N = (slope * slope + 1.0) * (1.0 - k * k);
    return N < 1.0 - TEN_EPS ? 1 : N > 1.0 + TEN_EPS ? 4 : 3;
}

/* Returns 2 for a circle square to the sphere's axis, 3 for one whose plane holds both poles
   within tol, and 1 for any other. */
int ag_sph_circle_kind(const AG_SPHERE_DATA* sph, const double* point, const double* normal, double tol, double angle)
{
    double a = fabs(ag_v_dot(sph->axis, normal, 3));
    if (a > 1.0 - angle * angle / 2.0)
        return 2;
    if (a >= angle)
        return 1;
    double north[3], south[3];
    ag_v_add_scaled(sph->centre, sph->radius, sph->axis, north, 3);
    ag_v_sub_scaled(sph->centre, sph->radius, sph->axis, south, 3);
    return fabs(ag_v_dot_diff(north, point, normal, 3)) <= tol && fabs(ag_v_dot_diff(south, point, normal, 3)) <= tol
               ? 3
               : 1;
}

/* Returns 0 for no meeting, 4 for a single contact point with radius 0, otherwise the circle kind.
   tol affects only the pole test, not the contact margin g. */
int ag_x_pln_sph_class(const AG_PLANE_DATA* pln, const AG_SPHERE_DATA* sph, double tol, double* centre, double* radius)
{
    const double* n = pln->normal;
    double R = sph->radius, c = ag_v_dot_diff(pln->origin, sph->centre, n, 3);
    double g = fmax(1e-6, 1e-12 / (8.0 * R));
    int kind;
    if (c < -R - g)
        return 0;
    if (c < g - R)
        kind = 4;
    else if (c < R - g)
        kind = 1;
    else if (c < R + g)
        kind = 4;
    else
        return 0;
    ag_v_add_scaled(sph->centre, c, n, centre, 3);
    if (kind == 4) {
        *radius = 0.0;
        return 4;
    }
    *radius = sqrt(R * R - c * c);
    /* R = 5 and c = 3 give a circle of radius 4. */
    return ag_sph_circle_kind(sph, centre, n, tol, SIN_HALF_DEG);
}
