/* Candidate point pairs on two special surfaces joined by a line normal to
 * both. Every normal line of a special surface meets its core (a sphere's
 * centre, a cylinder's or cone's axis, a torus's core circle, a plane), so
 * each generator finds core points joined by a possible common normal and
 * steps from them along it by the surfaces' offsets, both ways. Candidates
 * are checked on their surfaces by the caller. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_analytic_pairs.h"

/* Bound under which a rounded value counts as zero. It is compared with the squared sine between
   two axes and, multiplied by the size of the terms involved, with the leading coefficient of a
   quadratic. */
#define TEN_EPS (10.0 * AG_EPS)

/* Room, in roots or points, of the local arrays the generators pass to the solvers; a point array
   holds three doubles for each. A solver that can give several points per root has to stop at this
   count itself. */
enum { MAX_ROOTS = 64 };

/* ---- A polynomial in cos x plus one times sin x, with s^2 = 1 - c^2 ---------------------- */

enum { TRIG_MAX = 12 };

/* Coefficients stand in rising powers of cos x: a is the plain part, b the factor of sin x, and
   na, nb are their degrees. For example 2 + 3 cos x - sin x cos x is a = {2, 3}, na 1, b = {0,
   -1}, nb 1. A degree is an upper bound, as the leading coefficient may be zero. */
typedef struct trig {
    double a[TRIG_MAX + 1], b[TRIG_MAX + 1];
    int na, nb;
} trig;

/* Gives a0 + a1 cos x + b0 sin x, the form in which a coordinate of a point running round a circle
   enters the equations below. */
static trig trig_make(double a0, double a1, double b0)
{
    trig t = {{a0, a1}, {b0}, 1, 0};
    return t;
}

/* Gives x + sy * y, so sy -1 subtracts. A coefficient above an operand's own degree is taken as
   zero and not read, because trig_mul leaves the slots above its result's degrees unset. */
static trig trig_add(trig x, trig y, double sy)
{
    trig r = {{0}, {0}, x.na > y.na ? x.na : y.na, x.nb > y.nb ? x.nb : y.nb};
    for (int i = 0; i <= r.na; ++i)
        r.a[i] = (i <= x.na ? x.a[i] : 0.0) + sy * (i <= y.na ? y.a[i] : 0.0);
    for (int i = 0; i <= r.nb; ++i)
        r.b[i] = (i <= x.nb ? x.b[i] : 0.0) + sy * (i <= y.nb ? y.b[i] : 0.0);
    return r;
}

/* (a1 + b1 s)(a2 + b2 s) = a1 a2 + b1 b2 (1 - c^2) + (a1 b2 + a2 b1) s. */
static trig trig_mul(trig x, trig y)
{
    /* The factor 1 - c^2 that replaces s^2, in rising powers of c. It keeps each product linear in
       sin x, so products can be multiplied again. */
    static const double one_minus_c2[3] = {1.0, 0.0, -1.0};
    trig r;
    double aa[2 * TRIG_MAX + 1], bb[2 * TRIG_MAX + 1], w[2 * TRIG_MAX + 3], p[2 * TRIG_MAX + 1], q[2 * TRIG_MAX + 1];
    int daa, dbb, dw, dp, dq;
    ag_poly_mul(x.a, x.na, y.a, y.na, aa, &daa);
    ag_poly_mul(x.b, x.nb, y.b, y.nb, bb, &dbb);
    ag_poly_mul(one_minus_c2, 2, bb, dbb, w, &dw);
    ag_poly_add(aa, daa, w, dw, r.a, &r.na);
    ag_poly_mul(x.a, x.na, y.b, y.nb, p, &dp);
    ag_poly_mul(y.a, y.na, x.b, x.nb, q, &dq);
    ag_poly_add(p, dp, q, dq, r.b, &r.nb);
    if (r.na > TRIG_MAX)
        r.na = TRIG_MAX;
    if (r.nb > TRIG_MAX)
        r.nb = TRIG_MAX;
    return r;
}

static trig trig_scale(double s, trig x) { return trig_add(trig_make(0, 0, 0), x, s); }

/* ---- Supporting solvers ----------------------------------------------------------------- */

int ag_line_line_normal(const double* p, const double* q, const double* r, const double* s, double* on_pq,
                        double* on_sr)
{
    /* The lines are p + a q and s + b r, note the argument order, and q and r must be unit
       vectors: only then is 1 - qr^2 the squared sine of their angle. Lines within about 1e-5
       radians of parallel give 0, since they have no single common normal. */
    double qr = ag_v_dot(q, r, 3);
    if (fabs(1.0 - qr * qr) < 1e-10)
        return 0;
    double st[2], D[3];
    ag_v_sub(s, p, D, 3);
    /* p + a q and s + b r closest: (p + a q - s - b r) . q = 0, . r = 0. */
    if (!ag_solve_2x2(st, 1.0 * ag_v_dot(q, q, 3), -qr, ag_v_dot(D, q, 3), qr, -ag_v_dot(r, r, 3), ag_v_dot(D, r, 3)))
        return 0;
    /* With p the origin, q along x, s = (0, 5, 3) and r along y, the solution is a = 0, b = -5,
       which gives the feet (0, 0, 0) and (0, 0, 3). */
    ag_v_add_scaled(p, st[0], q, on_pq, 3);
    ag_v_add_scaled(s, st[1], r, on_sr, 3);
    double j[3];
    ag_v_sub(on_sr, on_pq, j, 3);
    /* The joining vector is tested again because a nearly singular system can be solved and still
       leave feet whose join is not perpendicular to both lines. */
    return fabs(ag_v_dot(j, q, 3)) < 1e-7 && fabs(ag_v_dot(j, r, 3)) < 1e-7;
}

/* Finds the circle points whose perpendicular to the line B + t A is also perpendicular to the
   circle's tangent. A must be a unit vector, as the foot is found by a plain dot product. Entry i
   of angles, line_pts and circle_pts belongs together, and the point arrays take three doubles per
   root. */
int ag_circle_line_normals(const double* centre, double R, const double* B, const double* A, double* angles,
                           double* line_pts, double* circle_pts, const double* axis)
{
    double n[3], e1[3], e2[3], W[3], roots[MAX_ROOTS];
    if (!ag_v_ortho_frame(axis, n, e1, e2))
        return 0;
    ag_v_sub(B, centre, W, 3);
    double a = ag_v_dot(e1, A, 3), b = ag_v_dot(e2, A, 3), g = ag_v_dot(W, A, 3);
    double d1 = ag_v_dot(e1, W, 3), d2 = ag_v_dot(e2, W, 3);
    /* With P = centre + R (c e1 + s e2) and F its foot on the line, these are the coefficients of
       (P - F) . T / R = 0 once s^2 is written as 1 - c^2. For a line parallel to the axis a = b =
       0, and with d1 = 3, d2 = 4 what is left is 3 s = 4 c: the directions towards the line and
       away from it. */
    double pa[3] = {R * a * b, g * b - d2, -2.0 * R * a * b}, pb[2] = {d1 - g * a, (a * a - b * b) * R};
    int m = ag_trig_poly_roots(pa, 2, pb, 1, roots), count = 0;
    for (int i = 0; i < m; ++i) {
        double c = cos(roots[i]), s = sin(roots[i]), P[3], F[3], T[3], PF[3];
        ag_v_lin_comb3(1.0, centre, R * c, e1, R * s, e2, P, 3);
        ag_v_lin_comb(-s * R, e1, c * R, e2, T, 3);
        ag_v_add_scaled(B, ag_v_dot_diff(P, B, A, 3), A, F, 3);
        ag_v_sub(P, F, PF, 3);
        /* Each root is put back into the geometry, and one whose join is not perpendicular to both
           tangent and line within 1e-7 is dropped. PF is not normalised, so the bound is a length. */
        if (fabs(ag_v_dot(PF, T, 3)) < 1e-7 && fabs(ag_v_dot(PF, A, 3)) < 1e-7) {
            angles[count] = roots[i];
            ag_v_copy(F, line_pts + 3 * count, 3);
            ag_v_copy(P, circle_pts + 3 * count, 3);
            ++count;
        }
    }
    return count;
}

/* Runs a point Q round circle 2, takes the point of circle 1 nearest to or farthest from it, and
   asks that their join be perpendicular to circle 2 as well. That leaves one equation in Q's
   angle. pts1 and pts2 are filled in step, with at most MAX_ROOTS pairs. */
int ag_circle_circle_normals(int* err, const double* N1, const double* N2, const double* C1, double R1,
                             const double* C2, double R2, double* pts1, double* pts2)
{
    double o[3], e[3], e2[3], x[3], V[3];
    ag_v_cross(N1, N2, o);
    /* The direction o lies in both planes, e completes it in the first and e2 in the second, so
       both circles are written on a shared axis. For parallel planes the cross product vanishes; a
       frame of N1 then serves both, and t becomes 1. */
    if (ag_v_len(o, 3) > 1e-7) {
        (void)ag_v_unit(o, 3); /* longer than 1e-7 */
        ag_v_cross(N1, o, e);
        ag_v_cross(N2, o, e2);
        if (!ag_v_unit(e, 3) || !ag_v_unit(e2, 3)) {
            *err = -1;
            return 0;
        }
    } else {
        if (!ag_v_ortho_frame(N1, x, o, e)) {
            *err = -1;
            return 0;
        }
        ag_v_copy(e, e2, 3);
    }
    ag_v_sub(C2, C1, V, 3);
    double Z = ag_v_dot(o, V, 3), g = ag_v_dot(e, V, 3), k = ag_v_dot(e2, V, 3), t = ag_v_dot(e2, e, 3);
    /* X and W are the o and e components of Q - C1, so (X, W) points from C1 towards Q's
       projection into the first circle's plane. */
    trig X = trig_make(Z, R2, 0), W = trig_make(g, 0, R2 * t), cos_x = trig_make(0, 1, 0), sin_x = trig_make(0, 0, 1);
    trig u = trig_add(trig_scale(t, trig_mul(W, cos_x)), trig_mul(X, sin_x), -1.0);
    trig v = trig_add(trig_scale(k, cos_x), trig_scale(Z, sin_x), -1.0);
    /* With T2 the tangent at Q, u is (X, W) . T2 and v is (C2 - C1) . T2. The condition R1 u / h =
       v or -v, where h = |(X, W)|, is squared to remove the root in h, giving R1^2 u^2 - v^2 (X^2
       + W^2) = 0. Squaring loses the sign, which the passes below restore. */
    trig E = trig_add(trig_scale(R1 * R1, trig_mul(u, u)),
                      trig_mul(trig_mul(v, v), trig_add(trig_mul(X, X), trig_mul(W, W), 1.0)), -1.0);
    double roots[MAX_ROOTS];
    int m = ag_trig_poly_roots(E.a, E.na, E.b, E.nb, roots), count = 0;
    /* The passes try the signs (+, +), (+, -), (-, +) and (-, -) on the components of (X, W). The
       perpendicularity test keeps the combinations that really are normals. */
    for (int pass = 0; pass < 4; ++pass) {
        double sx = pass < 2 ? 1.0 : -1.0, sw = pass % 2 ? -1.0 : 1.0;
        for (int i = 0; i < m; ++i) {
            double c = cos(roots[i]), s = sin(roots[i]);
            double Xv = Z + R2 * c, Wv = g + R2 * t * s, h = sqrt(Xv * Xv + Wv * Wv);
            /* A component near zero makes its sign change repeat an earlier point, so that pass is
               skipped; h near zero leaves no direction from C1. With parallel planes, Z = 5, g =
               0, R2 = 1 and root 0, X is 6 and W is 0: passes 0 and 2 give the near and the far
               point of circle 1, while 1 and 3 are skipped. */
            if (h < 1e-12 || (sw < 0 && !(fabs(Wv) > 1e-7)) || (sx < 0 && !(fabs(Xv) > 1e-7)))
                continue;
            double Q[3], P[3], T1[3], T2[3], d[3], r1[3];
            ag_v_lin_comb3(1.0, C2, R2 * c, o, R2 * s, e2, Q, 3);
            ag_v_lin_comb3(1.0, C1, R1 * sx * Xv / h, o, R1 * sw * Wv / h, e, P, 3);
            ag_v_sub(P, C1, r1, 3);
            ag_v_cross(N1, r1, T1);
            ag_v_lin_comb(-s, o, c, e2, T2, 3);
            ag_v_sub(P, Q, d, 3);
            if (ag_v_unit(T1, 3) && fabs(ag_v_dot(d, T1, 3)) < 1e-7 && fabs(ag_v_dot(d, T2, 3)) < 1e-7) {
                ag_v_copy(P, pts1 + 3 * count, 3);
                ag_v_copy(Q, pts2 + 3 * count, 3);
                /* One root can pass under several signs, so the pairs may outnumber the roots;
                   stopping here keeps them within the callers' arrays. */
                if (++count >= MAX_ROOTS)
                    return count;
            }
        }
    }
    return count;
}

/* Works in the cone's frame, apex at the origin and axis along z, on a circle of radius 1; callers
   scale their circle to fit. It finds the circle points where a line normal to the cone is also
   perpendicular to the circle's tangent. */
int ag_circle_cone_normals(double cot_a, double* tangents, const double* axis, double* pts, const double* centre)
{
    double n[3], e1[3], e2[3], roots[MAX_ROOTS];
    if (!ag_v_ortho_frame(axis, n, e1, e2))
        return 0;
    trig P[3], T[3];
    for (int i = 0; i < 3; ++i) {
        P[i] = trig_make(centre[i], e1[i], e2[i]);
        T[i] = trig_make(0, e2[i], -e1[i]);
    }
    trig pxy2 = trig_add(trig_mul(P[0], P[0]), trig_mul(P[1], P[1]), 1.0);
    trig dot = trig_add(trig_mul(P[0], T[0]), trig_mul(P[1], T[1]), 1.0);
    /* A cone normal through X meets the axis at height z + rho tan a or z - rho tan a.
       Perpendicularity to T then reads dot = rho tan a T[2], or its negative, and squaring covers
       both: rho^2 T[2]^2 - cot^2 a dot^2 = 0. */
    trig E = trig_add(trig_mul(pxy2, trig_mul(T[2], T[2])), trig_scale(cot_a * cot_a, trig_mul(dot, dot)), -1.0);
    int m = ag_trig_poly_roots(E.a, E.na, E.b, E.nb, roots), count = 0;
    double tan_a = 1.0 / cot_a;
    for (int i = 0; i < m && count < MAX_ROOTS; ++i) {
        double c = cos(roots[i]), s = sin(roots[i]), X[3], Tv[3];
        ag_v_lin_comb3(1.0, centre, c, e1, s, e2, X, 3);
        ag_v_lin_comb(-s, e1, c, e2, Tv, 3);
        /* The two axis points of the cone normals through X. For tan a = 1, rho = 2 and z = 3 they
           are at heights 5 and 1, and a root is kept if either join is perpendicular to the
           tangent. */
        double rho = hypot(X[0], X[1]), up[3] = {0, 0, X[2] + rho * tan_a}, down[3] = {0, 0, X[2] - rho * tan_a};
        if (fabs(ag_v_dot_diff(X, up, Tv, 3)) < 1e-6 || fabs(ag_v_dot_diff(X, down, Tv, 3)) < 1e-6) {
            ag_v_copy(X, pts + 3 * count, 3);
            ag_v_copy(Tv, tangents + 3 * count, 3);
            ++count;
        }
    }
    return count;
}

/* Unit directions normal to the cylinder axis D and at the cone normal's slope to z. D is a unit
   vector in the cone's frame. The result is 4 or 0; 0 means that the axes are parallel or that D
   is too close to z for the slope sin a to be reached. */
int ag_cone_cyl_dirs(double dirs[4][3], const double* D, double sin_a)
{
    double rho2 = 1.0 - D[2] * D[2];
    if (rho2 < TEN_EPS)
        return 0;
    /* e1 is z with its part along D removed. Its length is rho, so after scaling its own z
       component is rho, and c e1 + s e2 has z component c rho. */
    double rho = sqrt(rho2), e1[3] = {-D[2] * D[0], -D[2] * D[1], 1.0 - D[2] * D[2]}, e2[3];
    ag_v_scale(1.0 / rho, e1, e1, 3);
    ag_v_cross(D, e1, e2);
    /* For D along x and sin a = 0.5, rho is 1, c is 0.5 and s about 0.866, so the four directions
       have z components 0.5, 0.5, -0.5 and -0.5. At |c| = 1 s is 0 and the directions coincide in
       pairs. */
    double c = sin_a / rho;
    if (fabs(c) > 1.0)
        return 0;
    double s = sqrt(1.0 - c * c);
    /* u . z = +sin a twice, then -sin a twice. */
    ag_v_lin_comb(c, e1, s, e2, dirs[0], 3);
    ag_v_lin_comb(c, e1, -s, e2, dirs[1], 3);
    ag_v_lin_comb(-c, e1, s, e2, dirs[2], 3);
    ag_v_lin_comb(-c, e1, -s, e2, dirs[3], 3);
    return 4;
}

/* The roots of A s^2 + B s + C normalised by A, a discriminant within the
 * band giving one double root; none when A vanishes against the terms it
 * is made of (scale) — the candidates would not be finite. */
static int axis_quadratic(double A, double B, double C, double scale, double band, double* s)
{
    /* Written as a negated comparison so that a coefficient that is not a number is refused too. */
    if (!(fabs(A) > TEN_EPS * scale))
        return 0;
    double b = B / A, c = C / A, disc = b * b - 4.0 * c;
    if (disc < -band)
        return 0;
    /* A slightly negative discriminant also lands here: rounding at a tangency must not lose the
       double root. */
    if (disc <= band) {
        s[0] = -b / 2.0;
        return 1;
    }
    double r = sqrt(disc);
    s[0] = (-b - r) / 2.0;
    s[1] = (-b + r) / 2.0;
    return 2;
}

/* Points B + s D with K (Dxy . Pxy)^2 = G^2 |Pxy|^2. */
static int axis_pts(double K, double G, const double* D, const double* B, double band, double* pts)
{
    /* With q = |Dxy|^2, p = Dxy . Bxy and b2 = |Bxy|^2, the point at s has Dxy . Pxy = p + s q and
       |Pxy|^2 = b2 + 2 s p + s^2 q. Collecting powers of s gives the coefficients passed below. */
    double q = D[0] * D[0] + D[1] * D[1], p = D[0] * B[0] + D[1] * B[1], b2 = B[0] * B[0] + B[1] * B[1], G2 = G * G;
    double s[2];
    int n = axis_quadratic(q * (K * q - G2), 2.0 * p * (K * q - G2), K * p * p - G2 * b2,
                           fmax(1.0, fmax(K * q * q, G2 * q)), band, s);
    for (int i = 0; i < n; ++i)
        ag_v_add_scaled(B, s[i], D, pts + 3 * i, 3);
    return n;
}

/* Points on the cylinder axis from which a cone normal leaves at right angles to D. Such a normal
   runs along (Pxy, -rho tan a) or (Pxy, +rho tan a), so cot a (Dxy . Pxy) must equal rho D[2] up
   to sign. pts needs room for two points. */
int ag_cone_cyl_axis_pts(double cot_a, double* pts, const double* D, const double* B)
{
    return axis_pts(cot_a * cot_a, D[2], D, B, 1e-8, pts);
}

/* As for the cylinder, but the normal now has to meet the second axis D at the second cone's own
   slope. Its dot product with D is c sin2 rather than 0, with c +1 or -1, which adds c sin2 / sin1
   to D[2]. */
int ag_cone_cone_axis_pts(double cot1, double cot2, double c, double* pts, const double* D, const double* B)
{
    double sin1 = 1.0 / sqrt(1.0 + cot1 * cot1), sin2 = 1.0 / sqrt(1.0 + cot2 * cot2);
    return axis_pts(cot1 * cot1, c * sin2 / sin1 + D[2], D, B, 1e-10, pts);
}

/* Unit directions u with u . D = -sin2 and u . z = +s1 (first pair) or -s1 (second pair), which is
   the slope of a normal to both cones. A negative tan2 turns the sign of u . D. Up to four are
   written and counted, none for parallel axes. */
int ag_cone_cone_dirs(const double* D, double s1, double tan2, double dirs[4][3], int* err)
{
    double rho2 = 1.0 - D[2] * D[2];
    if (rho2 < TEN_EPS)
        return 0;
    double cos2 = 1.0 / sqrt(1.0 + tan2 * tan2), sin2 = tan2 * cos2;
    double e1[3] = {-D[2] * D[0], -D[2] * D[1], rho2}, e2[3];
    if (!ag_v_unit(e1, 3)) {
        *err = -1;
        return 0;
    }
    ag_v_cross(D, e1, e2);
    double rho = sqrt(rho2);
    int n = 0;
    for (int pair = 0; pair < 2; ++pair) {
        /* o is the z component that w, a unit vector across D, must have so that cos2 w - sin2 D
           has z component s1 or -s1. With D along x, tan2 = 1 and s1 = 0.5, o is 0.707 and u . z
           comes out as 0.707 * 0.707 = 0.5. */
        double o = pair == 0 ? s1 / cos2 + tan2 * D[2] : tan2 * D[2] - s1 / cos2;
        double left = rho2 - o * o;
        /* No unit vector across D has a z component beyond rho, so that pair is left out. An
           excess within rounding is kept, and the clamp below turns it into s = 0, which gives the
           same direction twice. */
        if (left <= -TEN_EPS)
            continue;
        double c = o / rho, s = sqrt(fmax(0.0, 1.0 - c * c));
        for (int sign = 1; sign >= -1; sign -= 2) {
            double w[3];
            ag_v_lin_comb(c, e1, sign * s, e2, w, 3);
            if (!ag_v_unit(w, 3)) {
                *err = -1;
                return n;
            }
            ag_v_lin_comb(cos2, w, -sin2, D, dirs[n++], 3);
        }
    }
    return n;
}

/* ---- Generators ---------------------------------------------------------------------------- */

/* A candidate pair: a to LA, b to LB; err AG_XSS_ERR_MEMORY when either
 * point cannot be kept (nothing more is added once err is set). */
static void pair(AG_CP_LIST* LA, const double* a, AG_CP_LIST* LB, const double* b, int* err)
{
    if (*err)
        return;
    /* One point goes to each list per call, so the lists match entry by entry; a caller must not
       add to one of them alone. */
    if (!ag_cp_add_pt(LA, a, 3) || !ag_cp_add_pt(LB, b, 3))
        *err = AG_XSS_ERR_MEMORY;
}

/* The four offsets along d from core points K1, K2; swap_order gives
 * (+, +), (-, +), (+, -), (-, -) instead of (+, +), (+, -), (-, +), (-, -). */
static void four_pairs(AG_CP_LIST* L1, const double* K1, double f1, AG_CP_LIST* L2, const double* K2, double f2,
                       const double* d, int swap_order, int* err)
{
    static const int plain[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}},
                     swapped[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i) {
        const int* sg = swap_order ? swapped[i] : plain[i];
        double a[3], b[3];
        ag_v_add_scaled(K1, sg[0] * f1, d, a, 3);
        ag_v_add_scaled(K2, sg[1] * f2, d, b, 3);
        pair(L1, a, L2, b, err);
    }
}

/* unit(a - b) into d; 0 with err -1 when they coincide. */
static int unit_diff(const double* a, const double* b, double* d, int* err)
{
    double w[3];
    int flag;
    ag_v_sub(a, b, w, 3);
    if (!ag_v_unit_or_axis(w, d, 3, &flag)) {
        *err = -1;
        return 0;
    }
    return 1;
}

/* Concentric spheres give nothing and no error, as every line through the centre is normal to
   both. For centres at x = 0 and 10 with radii 2 and 3, d is -x and the pairs are (-2, 7), (2, 7),
   (-2, 13), (2, 13). */
static void cpts_sph_sph(const AG_SPHERE_DATA* s1, const AG_SPHERE_DATA* s2, AG_CP_LIST* L1, AG_CP_LIST* L2, int* err)
{
    double d[3];
    if (ag_v_dist(s1->centre, s2->centre, 3) < 1e-6 || !unit_diff(s1->centre, s2->centre, d, err))
        return;
    four_pairs(L1, s1->centre, s1->radius, L2, s2->centre, s2->radius, d, 1, err);
}

/* The sphere's centre is dropped onto the cylinder's axis, which must be a unit vector, and the
   pair is then treated like two spheres. A centre on the axis gives nothing, since there the
   normals form a whole fan. */
static void cpts_sph_cyl(const AG_SPHERE_DATA* s, const AG_CYLINDER_DATA* c, AG_CP_LIST* Ls, AG_CP_LIST* Lc, int* err)
{
    double K2[3], d[3];
    ag_v_add_scaled(c->centre0, ag_v_dot_diff(s->centre, c->centre0, c->axis, 3), c->axis, K2, 3);
    if (ag_v_dist(s->centre, K2, 3) < 1e-6 || !unit_diff(s->centre, K2, d, err))
        return;
    four_pairs(Ls, s->centre, s->radius, Lc, K2, c->radius, d, 1, err);
}

/* Both candidates share the foot F of the centre on the plane. For a centre at height 5 and radius
   2 the sphere's points are at heights 7 and 3. */
static void cpts_sph_pln(const AG_SPHERE_DATA* s, const AG_PLANE_DATA* p, AG_CP_LIST* Ls, AG_CP_LIST* Lp, int* err)
{
    double F[3], a[3];
    ag_v_add_scaled(s->centre, ag_v_dot_diff(p->origin, s->centre, p->normal, 3), p->normal, F, 3);
    ag_v_add_scaled(s->centre, s->radius, p->normal, a, 3);
    pair(Ls, a, Lp, F, err);
    ag_v_sub_scaled(s->centre, s->radius, p->normal, a, 3);
    pair(Ls, a, Lp, F, err);
}

/* The two core-circle points of a torus in the direction of v's part
 * across the axis; 0 when that part is shorter than 1e-12. */
static int core_pts(const AG_TORUS_DATA* t, const double* v, double K[2][3])
{
    double w[3];
    ag_v_sub_scaled(v, ag_v_dot(v, t->axis, 3), t->axis, w, 3);
    double l = ag_v_len(w, 3);
    if (l < 1e-12)
        return 0;
    ag_v_add_scaled(t->centre, t->major_radius / l, w, K[0], 3);
    ag_v_sub_scaled(t->centre, t->major_radius / l, w, K[1], 3);
    return 1;
}

/* A common normal runs through the sphere's centre and a core point, and it is perpendicular to
   the core circle only at the points nearest to and farthest from that centre. A centre on the
   torus's axis singles out no such points, so nothing is added. */
static void cpts_tor_sph(const AG_TORUS_DATA* t, const AG_SPHERE_DATA* s, AG_CP_LIST* Lt, AG_CP_LIST* Ls, int* err)
{
    double v[3], K[2][3], d[3];
    ag_v_sub(s->centre, t->centre, v, 3);
    if (!core_pts(t, v, K))
        return;
    for (int i = 0; i < 2; ++i) {
        if (!unit_diff(K[i], s->centre, d, err))
            return;
        four_pairs(Lt, K[i], t->minor_radius, Ls, s->centre, s->radius, d, 0, err);
    }
}

/* A line along the plane's normal is perpendicular to the core circle only at these two points,
   one on either side of the centre. When the plane is square to the torus's axis every core point
   qualifies, and nothing is added. */
static void cpts_tor_pln(const AG_TORUS_DATA* t, const AG_PLANE_DATA* p, AG_CP_LIST* Lt, AG_CP_LIST* Lp, int* err)
{
    double K[2][3];
    if (!core_pts(t, p->normal, K))
        return;
    for (int i = 0; i < 2; ++i) {
        double F[3], a[3];
        ag_v_add_scaled(K[i], ag_v_dot_diff(p->origin, K[i], p->normal, 3), p->normal, F, 3);
        ag_v_add_scaled(K[i], t->minor_radius, p->normal, a, 3);
        pair(Lt, a, Lp, F, err);
        ag_v_sub_scaled(K[i], t->minor_radius, p->normal, a, 3);
        pair(Lt, a, Lp, F, err);
    }
}

static void cpts_cyl_cyl(const AG_CYLINDER_DATA* c1, const AG_CYLINDER_DATA* c2, AG_CP_LIST* L1, AG_CP_LIST* L2,
                         int* err)
{
    double K1[3], K2[3], d[3];
    if (!ag_line_line_normal(c1->centre0, c1->axis, c2->axis, c2->centre0, K1, K2))
        return;
    /* The direction comes from the axes and not from K1 - K2, so it also exists where the axes
       cross and the two feet coincide. Parallel axes have already returned above. */
    ag_v_cross(c1->axis, c2->axis, d);
    int flag;
    if (!ag_v_unit_or_axis(d, d, 3, &flag)) {
        *err = -1;
        return;
    }
    four_pairs(L1, K1, c1->radius, L2, K2, c2->radius, d, 0, err);
}

static void cpts_tor_cyl(const AG_TORUS_DATA* t, const AG_CYLINDER_DATA* c, AG_CP_LIST* Lt, AG_CP_LIST* Lc, int* err)
{
    double angles[MAX_ROOTS], lp[3 * MAX_ROOTS], cp[3 * MAX_ROOTS], d[3];
    int n = ag_circle_line_normals(t->centre, t->major_radius, c->centre0, c->axis, angles, lp, cp, t->axis);
    for (int i = 0; i < n; ++i) {
        const double *K = cp + 3 * i, *A = lp + 3 * i;
        if (!unit_diff(K, ag_v_dist(K, A, 3) < 1e-6 ? t->centre : A, d, err))
            return;
        four_pairs(Lt, K, t->minor_radius, Lc, A, c->radius, d, 0, err);
    }
}

static void cpts_tor_tor(const AG_TORUS_DATA* t1, const AG_TORUS_DATA* t2, AG_CP_LIST* L1, AG_CP_LIST* L2, int* err)
{
    double p1[3 * MAX_ROOTS], p2[3 * MAX_ROOTS];
    int n = ag_circle_circle_normals(err, t1->axis, t2->axis, t1->centre, t1->major_radius, t2->centre,
                                     t2->major_radius, p1, p2);
    for (int i = 0; i < n && !*err; ++i) {
        const double *K1 = p1 + 3 * i, *K2 = p2 + 3 * i;
        double d[3];
        ag_v_sub(K1, K2, d, 3);
        if (ag_v_len(d, 3) <= 1e-6) {
            /* Touching core circles: across both circles' tangents. */
            double r1[3], r2[3], a[3], b[3];
            ag_v_sub(t1->centre, K1, r1, 3);
            ag_v_sub(t2->centre, K2, r2, 3);
            ag_v_cross(r1, t1->axis, a);
            ag_v_cross(r2, t2->axis, b);
            ag_v_cross(a, b, d);
            /* Parallel tangents at the shared point leave a whole plane of normal directions, so
               no single one can be chosen and the point is skipped. */
            if (ag_v_len(d, 3) <= 1e-6)
                continue;
        }
        (void)ag_v_unit(d, 3); /* longer than 1e-6 on both roads */
        four_pairs(L1, K1, t1->minor_radius, L2, K2, t2->minor_radius, d, 0, err);
    }
}

/* A cone's apex, half-angle values and frame (origin the apex, z along the
 * axis from the smaller end to the larger). */
typedef struct cone_frame {
    /* V is the apex; a, x, y are the axis and two directions across it; L is the distance from the
       apex to the larger end. */
    double V[3], a[3], x[3], y[3];
    double tan_a, sin_a, cot_a, L;
} cone_frame;

static int cone_frame_of(const AG_CONE_DATA* c, cone_frame* f)
{
    double r0 = c->radius0, r1 = c->radius1, h = c->height;
    /* The apex is found from the growth of the radius, so a cone without a larger second end is
       refused and its generator adds nothing. */
    if (!(r1 > r0))
        return 0;
    /* Similar triangles give the apex distance: radii 1 and 3 over height 4 give L = 3 * 4 / 2 = 6
       and tan a = 0.5, which agrees with 3 / 6. A first radius of about zero puts the apex at that
       end. */
    f->L = r0 < AG_EPS ? h : r1 * h / (r1 - r0);
    double V[3];
    ag_v_sub_scaled(c->centre1, f->L, c->axis, V, 3);
    ag_v_clean(V, f->V, 3);
    ag_v_copy(c->axis, f->a, 3);
    double u[3];
    (void)ag_v_ortho_frame(c->axis, u, f->x, f->y); /* a cone's axis is a unit vector */
    f->tan_a = (r1 - r0) / h;
    f->sin_a = (r1 - r0) / sqrt((r1 - r0) * (r1 - r0) + h * h);
    f->cot_a = 1.0 / f->tan_a;
    return 1;
}

/* With point set, P is a position and is measured from the apex; otherwise it is a direction and
   is only turned. Mixing the two up shifts a direction by the apex. from_frame is the inverse and
   takes the same flag. */
static void to_frame(const cone_frame* f, const double* P, double* out, int point)
{
    double w[3];
    if (point)
        ag_v_sub(P, f->V, w, 3);
    else
        ag_v_copy(P, w, 3);
    double r[3] = {ag_v_dot(w, f->x, 3), ag_v_dot(w, f->y, 3), ag_v_dot(w, f->a, 3)};
    ag_v_clean(r, out, 3);
}

static void from_frame(const cone_frame* f, const double* P, double* out, int point)
{
    ag_v_lin_comb3(P[0], f->x, P[1], f->y, P[2], f->a, out, 3);
    if (point)
        ag_v_add(out, f->V, out, 3);
}

/* The axis point at height z from the apex. */
static void axis_at(const cone_frame* f, double z, double* out) { ag_v_add_scaled(f->V, z, f->a, out, 3); }

static void cpts_sph_cone(const AG_SPHERE_DATA* s, const AG_CONE_DATA* cone, AG_CP_LIST* Ls, AG_CP_LIST* Lc, int* err)
{
    cone_frame f;
    if (!cone_frame_of(cone, &f))
        return;
    const double* C = s->centre;
    double t = ag_v_dot_diff(C, f.V, f.a, 3), S[3];
    axis_at(&f, t, S);
    double e = ag_v_dist(C, S, 3);
    if (e < 1e-6)
        return;
    /* r1 / f.L is tan a, so k is how far above and below the foot S the cone normals through C
       cross the axis. */
    double r1 = cone->radius1, k = e * r1 / f.L, slant = sqrt(f.L * f.L + r1 * r1);
    double S1[3], S2[3], d1[3], d2[3], a[3], b[3];
    axis_at(&f, t + k, S1);
    axis_at(&f, t - k, S2);
    /* The distance along a normal from an axis point at height z to the cone is z sin a. With tan
       a = 1, t = 5 and e = 2 the axis points are at 7 and 3, and the distances are about 4.95 and
       2.12. */
    double rho1 = (t + k) * r1 / slant, rho2 = (t - k) * r1 / slant;
    if (!unit_diff(C, S1, d1, err) || !unit_diff(C, S2, d2, err))
        return;
    ag_v_add_scaled(S1, rho1, d1, b, 3);
    ag_v_add_scaled(C, s->radius, d1, a, 3);
    pair(Ls, a, Lc, b, err);
    ag_v_sub_scaled(C, s->radius, d1, a, 3);
    pair(Ls, a, Lc, b, err);
    /* From S2 the direction to C climbs away from the apex, while the cone's normals lean back
       towards it, so the surface point lies on the opposite side and the offset is subtracted. */
    ag_v_sub_scaled(S2, rho2, d2, b, 3);
    ag_v_add_scaled(C, s->radius, d2, a, 3);
    pair(Ls, a, Lc, b, err);
    ag_v_sub_scaled(C, s->radius, d2, a, 3);
    pair(Ls, a, Lc, b, err);
}

static void cpts_tor_cone(const AG_TORUS_DATA* t, const AG_CONE_DATA* cone, AG_CP_LIST* Lt, AG_CP_LIST* Lc, int* err)
{
    cone_frame f;
    if (!cone_frame_of(cone, &f))
        return;
    double C[3], N[3], tangents[3 * MAX_ROOTS], pts[3 * MAX_ROOTS];
    to_frame(&f, t->centre, C, 1);
    /* Scaling about the apex leaves the cone unchanged and turns the core circle into the unit
       circle the solver expects. The points found are scaled back by the major radius before they
       leave the frame. */
    ag_v_scale(1.0 / t->major_radius, C, C, 3);
    to_frame(&f, t->axis, N, 0);
    int n = ag_circle_cone_normals(f.cot_a, tangents, N, pts, C);
    double r = t->minor_radius;
    for (int i = 0; i < n; ++i) {
        double P[3], Pw[3], Ap[3], Am[3], d[3], a[3], b[3];
        ag_v_clean(pts + 3 * i, P, 3);
        ag_v_scale(t->major_radius, P, P, 3);
        from_frame(&f, P, Pw, 1);
        double rho = hypot(P[0], P[1]);
        axis_at(&f, P[2] + rho * f.tan_a, Ap);
        axis_at(&f, P[2] - rho * f.tan_a, Am);
        double rp = ag_v_dist(f.V, Ap, 3) * f.sin_a, rm = ag_v_dist(f.V, Am, 3) * f.sin_a;
        ag_v_sub(Pw, Ap, d, 3);
        if (ag_v_len(d, 3) >= 1e-6) {
            (void)ag_v_unit(d, 3); /* longer than 1e-6 */
            ag_v_add_scaled(Ap, rp, d, a, 3);
            ag_v_sub_scaled(Pw, r, d, b, 3);
            pair(Lc, a, Lt, b, err);
            ag_v_add_scaled(Pw, r, d, b, 3);
            pair(Lc, a, Lt, b, err);
            /* The second axis point is tried as well, although the root may belong to only one of
               the two; a pair from the other one is left to the caller's check. */
            ag_v_sub(Pw, Am, d, 3);
            if (ag_v_len(d, 3) >= 1e-6) {
                (void)ag_v_unit(d, 3); /* longer than 1e-6 */
                ag_v_sub_scaled(Am, rm, d, a, 3);
                ag_v_sub_scaled(Pw, r, d, b, 3);
                pair(Lc, a, Lt, b, err);
                ag_v_add_scaled(Pw, r, d, b, 3);
                pair(Lc, a, Lt, b, err);
            }
            continue;
        }
        /* The circle point lies on the cone's axis. */
        double q[3], w[3], u[2][3];
        ag_v_sub(Pw, t->centre, q, 3);
        ag_v_cross(q, t->axis, w);
        ag_v_cross(w, f.a, w);
        ag_v_add_scaled(w, f.tan_a, t->axis, u[0], 3);
        int have0 = ag_v_len(u[0], 3) >= 1e-6 && ag_v_unit(u[0], 3);
        ag_v_sub_scaled(u[0], f.tan_a, t->axis, u[1], 3);
        int have1 = have0 && ag_v_len(u[1], 3) >= 1e-6 && ag_v_unit(u[1], 3);
        for (int k = 0; k < 2; ++k) {
            if (!(k == 0 ? have0 : have1))
                continue;
            for (int sa = 1; sa >= -1; sa -= 2)
                for (int sb = -1; sb <= 1; sb += 2) {
                    ag_v_add_scaled(Ap, sa * rp, u[k], a, 3);
                    ag_v_add_scaled(Pw, sb * r, u[k], b, 3);
                    pair(Lc, a, Lt, b, err);
                }
        }
    }
}

static void cpts_cyl_cone(const AG_CYLINDER_DATA* c, const AG_CONE_DATA* cone, AG_CP_LIST* Lcyl, AG_CP_LIST* Lcone,
                          int* err)
{
    cone_frame f;
    if (!cone_frame_of(cone, &f))
        return;
    double D[3], B[3], dirs[4][3], u[4][3], q[6];
    to_frame(&f, c->axis, D, 0);
    to_frame(&f, c->centre0, B, 1);
    /* Lengths are taken in units of the cylinder's radius, so the solver's fixed discriminant band
       is relative to the cylinder's size. The points found are multiplied by rc again. */
    ag_v_scale(1.0 / c->radius, B, B, 3);
    /* The direction of a common normal depends on the two axes and the cone's angle alone, so it
       is settled before any position is sought. */
    if (ag_cone_cyl_dirs(dirs, D, f.sin_a) != 4)
        return;
    for (int i = 0; i < 4; ++i)
        from_frame(&f, dirs[i], u[i], 0);
    int n = ag_cone_cyl_axis_pts(f.cot_a, q, D, B);
    double rc = c->radius;
    for (int i = 0; i < n; ++i) {
        double Q[3], Aq[3], S1[3], S2[3];
        ag_v_scale(rc, q + 3 * i, Q, 3);
        from_frame(&f, Q, Aq, 1);
        double rho = hypot(Q[0], Q[1]);
        axis_at(&f, Q[2] + rho * f.tan_a, S1);
        axis_at(&f, Q[2] - rho * f.tan_a, S2);
        double r1 = ag_v_dist(f.V, S1, 3) * f.sin_a, r2 = ag_v_dist(f.V, S2, 3) * f.sin_a;
        /* The first sign chooses the axis point, S1 with +r1 or S2 with -r2, the second the side
           of the cylinder. The match between direction and point is not tracked, so each axis
           point yields all 16 combinations and the caller's check sorts them. */
        static const int pattern[4][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j) {
                double a[3], b[3];
                ag_v_add_scaled(pattern[k][0] > 0 ? S1 : S2, pattern[k][0] > 0 ? r1 : -r2, u[j], a, 3);
                ag_v_add_scaled(Aq, pattern[k][1] * rc, u[j], b, 3);
                pair(Lcone, a, Lcyl, b, err);
            }
    }
}

static void cpts_cone_cone(const AG_CONE_DATA* c1, const AG_CONE_DATA* c2, AG_CP_LIST* L1, AG_CP_LIST* L2, int* err)
{
    cone_frame f1, f2;
    if (!cone_frame_of(c1, &f1) || !cone_frame_of(c2, &f2))
        return;
    double J[3], K[3];
    to_frame(&f1, c2->centre0, J, 1);
    to_frame(&f1, c2->axis, K, 0);
    /* The second cone's normals may lean either way along its axis, so its angle is taken with
       both signs; for each, both signs of the slope in the axis-point equation are tried. With
       four directions, two points and two pairs each this makes at most 64 pairs. */
    for (int set = 0; set < 2; ++set) {
        double dirs[4][3], u[4][3];
        int m = ag_cone_cone_dirs(K, f1.sin_a, set == 0 ? f2.tan_a : -f2.tan_a, dirs, err);
        if (*err)
            return;
        if (m == 0)
            continue;
        for (int i = 0; i < m; ++i)
            from_frame(&f1, dirs[i], u[i], 0);
        for (int sign = 1; sign >= -1; sign -= 2) {
            double U[6];
            int n = ag_cone_cone_axis_pts(f1.cot_a, f2.cot_a, sign, U, K, J);
            for (int i = 0; i < n; ++i) {
                double Uc[3], Uw[3], S1[3], S2[3];
                ag_v_clean(U + 3 * i, Uc, 3);
                from_frame(&f1, Uc, Uw, 1);
                double rho = hypot(Uc[0], Uc[1]);
                axis_at(&f1, Uc[2] + rho * f1.tan_a, S1);
                axis_at(&f1, Uc[2] - rho * f1.tan_a, S2);
                double r1 = ag_v_dist(f1.V, S1, 3) * f1.sin_a, r2 = ag_v_dist(f1.V, S2, 3) * f1.sin_a;
                /* Distance from the second cone's axis point to its surface along a normal,
                   measured from its own apex f2.V and so computed in world coordinates. */
                double e = ag_v_dist(f2.V, Uw, 3) * f2.sin_a;
                for (int j = 0; j < m; ++j) {
                    double a[3], b[3];
                    ag_v_sub_scaled(S1, r1, u[j], a, 3);
                    ag_v_add_scaled(Uw, sign * e, u[j], b, 3);
                    pair(L1, a, L2, b, err);
                    ag_v_add_scaled(S2, r2, u[j], a, 3);
                    ag_v_add_scaled(Uw, -sign * e, u[j], b, 3);
                    pair(L1, a, L2, b, err);
                }
            }
        }
    }
}

/* Kinds in the generators' order of preference; PLNQUAD reads as PLANE. */
static int kind_of(AG_SURFACE* srf, int* err)
{
    int k = ag_x_special_kind(srf, err);
    return k == AG_SRF_PLNQUAD ? AG_SRF_PLANE : k;
}

/* Sorts the two surfaces by kind, fetches their special data and hands them to the generator for
   that pair of kinds. A surface of any other kind adds nothing and is no error. *err must be 0 on
   entry, because it is tested between the steps and pair adds nothing once it is set. */
void ag_ssx_normal_candidates(AG_SURFACE* A, AG_SURFACE* B, AG_CP_LIST* LA, AG_CP_LIST* LB, int* err)
{
    int kA = kind_of(A, err), kB = *err ? 0 : kind_of(B, err);
    if (*err || kA < AG_SRF_PLANE || kA > AG_SRF_TORUS || kB < AG_SRF_PLANE || kB > AG_SRF_TORUS)
        return;
    /* Order the pair so the generator's first kind is the larger code (a
     * torus before a sphere before a cone ...), and its lists follow. */
    AG_SURFACE *S1 = A, *S2 = B;
    AG_CP_LIST *L1 = LA, *L2 = LB;
    if (kB > kA) {
        /* The lists are exchanged together with the surfaces, so points of A still end up in LA
           whichever surface the generator takes first. */
        S1 = B, S2 = A, L1 = LB, L2 = LA;
        int k = kA;
        kA = kB;
        kB = k;
    }
    const void* d1 = ag_srf_special_get(S1, err);
    const void* d2 = d1 ? ag_srf_special_get(S2, err) : NULL;
    if (!d1 || !d2) {
        /* Missing data without an error of its own is reported as 1, so the caller can tell it
           from a pair with no candidates. */
        if (!*err)
            *err = 1;
        return;
    }
    switch (kA * 10 + kB) {
    case AG_SRF_SPHERE * 10 + AG_SRF_SPHERE:
        cpts_sph_sph(d1, d2, L1, L2, err);
        break;
    case AG_SRF_SPHERE * 10 + AG_SRF_CYLINDER:
        cpts_sph_cyl(d1, d2, L1, L2, err);
        break;
    case AG_SRF_SPHERE * 10 + AG_SRF_PLANE:
        cpts_sph_pln(d1, d2, L1, L2, err);
        break;
    case AG_SRF_SPHERE * 10 + AG_SRF_CONE:
        cpts_sph_cone(d1, d2, L1, L2, err);
        break;
    case AG_SRF_TORUS * 10 + AG_SRF_SPHERE:
        cpts_tor_sph(d1, d2, L1, L2, err);
        break;
    case AG_SRF_TORUS * 10 + AG_SRF_PLANE:
        cpts_tor_pln(d1, d2, L1, L2, err);
        break;
    case AG_SRF_TORUS * 10 + AG_SRF_CYLINDER:
        cpts_tor_cyl(d1, d2, L1, L2, err);
        break;
    case AG_SRF_TORUS * 10 + AG_SRF_TORUS:
        cpts_tor_tor(d1, d2, L1, L2, err);
        break;
    case AG_SRF_TORUS * 10 + AG_SRF_CONE:
        cpts_tor_cone(d1, d2, L1, L2, err);
        break;
    case AG_SRF_CYLINDER * 10 + AG_SRF_CYLINDER:
        cpts_cyl_cyl(d1, d2, L1, L2, err);
        break;
    case AG_SRF_CONE * 10 + AG_SRF_CYLINDER:
        /* The generator takes the cylinder first although the cone has the larger code, so data
           and lists are both passed in reverse; changing only one of them would put the points on
           the wrong surface. */
        cpts_cyl_cone(d2, d1, L2, L1, err);
        break;
    case AG_SRF_CONE * 10 + AG_SRF_CONE:
        cpts_cone_cone(d1, d2, L1, L2, err);
        break;
    default:
        break; /* pairs with a plane and a cylinder or cone, and plane/plane */
    }
}
