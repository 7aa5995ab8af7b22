/* Element-wise n-vector arithmetic and measures. Every output element
 * depends only on the same element of the inputs, so outputs may alias. */
#include "geometry/ag_numeric.h"
#include "geometry/ag_vec3.h"

#include <math.h>

/* Loops over the one statement that follows and relies on a length named n being in scope. */
#define EACH for (int i = 0; i < n; ++i)

void ag_v_copy(const double* a, double* out, int n) { EACH out[i] = a[i]; }
void ag_v_zero(double* a, int n) { EACH a[i] = 0.0; }
void ag_v_fill(double* a, double x, int n) { EACH a[i] = x; }
void ag_v_swap(double* a, double* b, int n)
{
    EACH
    {
        double x = a[i];
        a[i] = b[i];
        b[i] = x;
    }
}
void ag_v_neg(const double* a, double* out, int n) { EACH out[i] = -a[i]; }
void ag_v_add(const double* a, const double* b, double* out, int n) { EACH out[i] = a[i] + b[i]; }
void ag_v_sub(const double* a, const double* b, double* out, int n) { EACH out[i] = a[i] - b[i]; }
void ag_v_add_scalar(double s, const double* a, double* out, int n) { EACH out[i] = s + a[i]; }
void ag_v_scale(double s, const double* a, double* out, int n) { EACH out[i] = s * a[i]; }
void ag_v_add_scaled(const double* a, double s, const double* b, double* out, int n) { EACH out[i] = a[i] + s * b[i]; }
void ag_v_sub_scaled(const double* a, double s, const double* b, double* out, int n) { EACH out[i] = a[i] - s * b[i]; }
void ag_v_scale_add(double s, const double* a, const double* b, double* out, int n) { EACH out[i] = s * a[i] + b[i]; }
void ag_v_scale_sub(double s, const double* a, const double* b, double* out, int n) { EACH out[i] = s * a[i] - b[i]; }
void ag_v_inc_scaled(double s, const double* a, double* b, int n) { EACH b[i] += s * a[i]; }
void ag_v_dec_scaled(double s, const double* a, double* b, int n) { EACH b[i] -= s * a[i]; }
void ag_v_lin_comb(double s, const double* a, double t, const double* b, double* out, int n)
{
    EACH out[i] = s * a[i] + t * b[i];
}
void ag_v_lin_diff(double s, const double* a, double t, const double* b, double* out, int n)
{
    EACH out[i] = s * a[i] - t * b[i];
}
void ag_v_add_lin_comb(const double* c, double s, const double* a, double t, const double* b, double* out, int n)
{
    EACH out[i] = c[i] + s * a[i] + t * b[i];
}
void ag_v_lin_comb_add(double s, const double* a, double t, const double* b, const double* c, double* out, int n)
{
    EACH out[i] = s * a[i] + t * b[i] + c[i];
}
void ag_v_lin_comb_sub(double s, const double* a, double t, const double* b, const double* c, double* out, int n)
{
    EACH out[i] = s * a[i] + t * b[i] - c[i];
}
void ag_v_lin_comb3(double s, const double* a, double t, const double* b, double u, const double* c, double* out, int n)
{
    EACH out[i] = s * a[i] + t * b[i] + u * c[i];
}
void ag_v_lin_comb4(double s, const double* a, double t, const double* b, double u, const double* c, double w,
                    const double* d, double* out, int n)
{
    EACH out[i] = s * a[i] + t * b[i] + u * c[i] + w * d[i];
}
void ag_v_lerp(const double* a, double x, const double* b, double* out, int n)
{
    /* At x = 0 this gives a exactly, while at x = 1 rounding may leave a slight difference from b.
       Values of x outside 0 to 1 extrapolate. */
    EACH out[i] = a[i] + x * (b[i] - a[i]);
}
void ag_v_mid(const double* a, const double* b, double* out, int n) { EACH out[i] = (a[i] + b[i]) * 0.5; }
void ag_v_mul(const double* a, const double* b, double* out, int n) { EACH out[i] = a[i] * b[i]; }
void ag_v_scale_mul(double s, const double* a, const double* b, double* out, int n) { EACH out[i] = s * a[i] * b[i]; }
/* The threshold is absolute and does not scale with the vector, so a vector whose elements are all
   tiny becomes zero. */
void ag_v_clean(const double* a, double* out, int n) { EACH out[i] = fabs(a[i]) < ag_tol.eps ? 0.0 : a[i]; }
double* ag_v2_set(double* out, double x, double y)
{
    out[0] = x;
    out[1] = y;
    return out;
}
double* ag_v3_set(double* out, double x, double y, double z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
    return out;
}
double* ag_v4_set(double* out, double x, double y, double z, double w)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
    return out;
}

double ag_v_dot(const double* a, const double* b, int n)
{
    double s = 0.0;
    EACH s += a[i] * b[i];
    return s;
}
/* Measures a - b along c without needing a temporary vector. */
double ag_v_dot_diff(const double* a, const double* b, const double* c, int n)
{
    double s = 0.0;
    EACH s += (a[i] - b[i]) * c[i];
    return s;
}
double ag_v_len2(const double* a, int n) { return ag_v_dot(a, a, n); }
double ag_v_len(const double* a, int n) { return sqrt(ag_v_len2(a, n)); }
double ag_v_len_l1(const double* a, int n)
{
    double s = 0.0;
    EACH s += fabs(a[i]);
    return s;
}
double ag_v_dist2(const double* a, const double* b, int n)
{
    double s = 0.0;
    EACH
    {
        double d = a[i] - b[i];
        s += d * d;
    }
    return s;
}
double ag_v_dist(const double* a, const double* b, int n) { return sqrt(ag_v_dist2(a, b, n)); }
double ag_v_dist_l1(const double* a, const double* b, int n)
{
    double s = 0.0;
    EACH s += fabs(a[i] - b[i]);
    return s;
}
double ag_v_sum(const double* a, int n)
{
    double s = 0.0;
    EACH s += a[i];
    return s;
}
/* Returning out lets the product be nested as an argument, as the triple product does. */
double* ag_v_cross(const double* a, const double* b, double* out)
{
    ag_v3_cross(a, b, out);
    return out;
}
double ag_v_cross2d(const double* a, const double* b) { return a[0] * b[1] - a[1] * b[0]; }
double ag_v_triple(const double* a, const double* b, const double* c)
{
    double x[3];
    return ag_v_dot(a, ag_v_cross(b, c, x), 3);
}
/* In the plane a is not read and the result is b x c; otherwise it is a . (b x c) on three
   components, whatever n says. */
double ag_v_det(const double* a, const double* b, const double* c, int n)
{
    return n == 2 ? ag_v_cross2d(b, c) : ag_v_triple(a, b, c);
}
double ag_v3_cross_len2(const double* a, const double* b)
{
    double x[3];
    return ag_v_len2(ag_v_cross(a, b, x), 3);
}
double ag_v3_cross_len(const double* a, const double* b) { return sqrt(ag_v3_cross_len2(a, b)); }

/* A vector shorter than ag_tol.eps10 has no usable direction, and the angle is reported as 0. */
double ag_v_angle(const double* a, const double* b, int n)
{
    double la = ag_v_len(a, n), lb = ag_v_len(b, n);
    if (la < ag_tol.eps10 || lb < ag_tol.eps10)
        return 0.0;
    double c = ag_v_dot(a, b, n) / (la * lb);
    /* Rounding can push the cosine of parallel vectors just past 1, where acos would give NaN, so
       both ends are answered directly. */
    if (c >= 1.0)
        return 0.0;
    if (c <= -1.0)
        return AG_PI;
    return acos(c);
}

/* Signed curvature is (d1 x d2) / |d1|^3 from the first and second derivatives. On a circle of
   radius 2, d1 = (0, 2) and d2 = (-2, 0) give 4 / 8 = 0.5. A null normal selects the planar form;
   otherwise normal should have unit length, since it scales the result. */
double ag_signed_curvature(const double* d1, const double* d2, const double* normal, int flip)
{
    int n = normal ? 3 : 2;
    double len = ag_v_len(d1, n);
    /* With almost no speed the quotient is meaningless, so a fixed -1e10 is returned, whatever
       flip says. */
    if (len < ag_tol.eps)
        return -1e10;
    double x[3];
    double k = normal ? ag_v_dot(normal, ag_v_cross(d1, d2, x), 3) : ag_v_cross2d(d1, d2);
    k /= len * len * len;
    return flip ? -k : k;
}

int ag_v_unit(double* a, int n)
{
    /* Most calls are for three-vectors: their sum and scaling unrolled,
     * the same operations in the same order. */
    double len2 = n == 3 ? ag_v3_dot(a, a) : ag_v_len2(a, n);
    /* The squared length is tested, which saves the root for vectors that fail. A failing vector
       is overwritten with zeros, so the caller loses its old value. */
    if (len2 < ag_tol.eps2) {
        ag_v_zero(a, n);
        return 0;
    }
    double f = 1.0 / sqrt(len2);
    if (n == 3) {
        a[0] = f * a[0];
        a[1] = f * a[1];
        a[2] = f * a[2];
    } else {
        ag_v_scale(f, a, a, n);
    }
    return 1;
}

/* Unlike ag_v_unit, a vector that is too short is passed on unscaled, not zeroed. A tol below
   ag_tol.eps has no effect, as both limits apply. */
int ag_v_unit_tol(const double* a, double* out, int n, double tol)
{
    double len = ag_v_len(a, n);
    if (len < tol || len < ag_tol.eps) {
        if (out != a)
            ag_v_copy(a, out, n);
        return 0;
    }
    ag_v_scale(1.0 / len, a, out, n);
    return 1;
}

/* For n >= 1, out ends as a unit vector in either case: the scaled input, or the last axis when
   the input is too short. The flag of -1 and the return value 0 tell the caller that the axis was
   substituted. */
int ag_v_unit_or_axis(const double* a, double* out, int n, int* flag)
{
    *flag = 0;
    if (n < 1)
        return 0;
    if (out != a)
        ag_v_copy(a, out, n);
    if (ag_v_unit(out, n))
        return 1;
    /* ag_v_unit has already worked on out, so the fallback is written over it from scratch. */
    ag_v_zero(out, n);
    out[n - 1] = 1.0;
    *flag = -1;
    return 0;
}

void ag_v_unit_l1(const double* a, double* out, int n, int* status)
{
    double s = ag_v_len_l1(a, n);
    /* A zero sum cannot be scaled: the error function is called and out keeps what it held. On
       success the absolute values add up to 1, so (1, -3) becomes (0.25, -0.75). */
    if (s == 0.0) {
        ag_call_error_fn(7122, 1, 902, 2, status);
        return;
    }
    ag_v_scale(1.0 / s, a, out, n);
}

/* The partial sum can only grow, so the loop may stop as soon as it passes tol2. A distance
   exactly at the tolerance counts as within. */
int ag_v_within2(const double* a, const double* b, double tol2, int n)
{
    double s = 0.0;
    EACH
    {
        double d = a[i] - b[i];
        s += d * d;
        if (s > tol2)
            return 0;
    }
    return 1;
}
/* tol is squared to avoid a root, so its sign is lost. */
int ag_v_within(const double* a, const double* b, double tol, int n) { return ag_v_within2(a, b, tol * tol, n); }
int ag_v_within_l1(const double* a, const double* b, double tol, int n)
{
    double s = 0.0;
    EACH
    {
        s += fabs(a[i] - b[i]);
        if (s > tol)
            return 0;
    }
    return 1;
}
int ag_v_is_small2(const double* a, double tol2, int n)
{
    double s = 0.0;
    EACH
    {
        s += a[i] * a[i];
        if (s > tol2)
            return 0;
    }
    return 1;
}
int ag_v_is_small(const double* a, double tol, int n) { return ag_v_is_small2(a, tol * tol, n); }
int ag_v_is_small_l1(const double* a, double tol, int n)
{
    double s = 0.0;
    EACH
    {
        s += fabs(a[i]);
        if (s > tol)
            return 0;
    }
    return 1;
}
int ag_v_identical(const double* a, const double* b, int n)
{
    /* The comparison is exact: 0.0 and -0.0 match, while a NaN never matches, not even itself. */
    EACH if (a[i] != b[i]) return 0;
    return 1;
}

int ag_v_equal(const double* a, const double* b, int n)
{
    double diff = 0.0, size = 0.0;
    EACH
    {
        double d = a[i] - b[i];
        diff += d * d;
        size += a[i] * a[i] + b[i] * b[i];
    }
    /* The squared difference is judged against the combined squared size, but never against less
       than n squared. For n = 3 that floor is 9, so two tiny vectors compare equal even where
       their directions differ. */
    double floor2 = (double)n * (double)n;
    return diff <= (size > floor2 ? size : floor2) * ag_tol.eps;
}

/* The result is 1 for the same direction, -1 for opposite, 0 for neither, 3 when a is negligible
   beside b and 2 when b is negligible beside a. Two zero vectors give 3. Here tol is the allowed
   shortfall of the cosine from 1, not an angle. */
int ag_v_parallel(const double* a, const double* b, double tol, int n)
{
    double la = ag_v_len(a, n), lb = ag_v_len(b, n);
    if (la <= ag_tol.eps * lb)
        return 3;
    if (lb <= ag_tol.eps * la)
        return 2;
    double c = ag_v_dot(a, b, n) / (la * lb);
    if (c >= 1.0 - tol)
        return 1;
    if (c <= tol - 1.0)
        return -1;
    return 0;
}

int ag_v_is_parallel(const double* a, const double* b, int n)
{
    /* For a small angle, 1 - cos is close to sin^2 / 2, which turns the squared-sine tolerance
       into the cosine tolerance needed. The code is returned as it is, so a non-zero result also
       covers opposite and negligible vectors. */
    return ag_v_parallel(a, b, ag_tol.sin2_angle / 2.0, n);
}

/* out is written whatever the result. Bits 1 and 2 mark a or b as negligible beside the other, and
   both are set for two zero vectors; 4 means nearly parallel. */
int ag_v_cross_check(const double* a, const double* b, double* out)
{
    ag_v_cross(a, b, out);
    double la = ag_v_len(a, 3), lb = ag_v_len(b, 3);
    int flags = 0;
    if (la <= ag_tol.eps10 * lb)
        flags |= 1;
    if (lb <= ag_tol.eps10 * la)
        flags |= 2;
    if (flags)
        return flags;
    /* |a x b| is |a| |b| times the sine of the angle, so this bounds the sine by ag_tol.sqrt_eps. */
    return ag_v_len(out, 3) <= ag_tol.sqrt_eps * la * lb ? 4 : 0;
}

void ag_v_homog(const double* src, double* dst, int n)
{
    double w = src[n];
    EACH dst[i] = src[i] * w;
    dst[n] = w;
}

/* Undoes ag_v_homog and needs a non-zero weight: (2, 4) with weight 2 becomes (1, 2), and the
   weight is kept. */
void ag_v_dehomog(const double* src, double* dst, int n)
{
    double w = src[n];
    EACH dst[i] = src[i] / w;
    dst[n] = w;
}

/* The sign of a rat value gives the layout: 0 has no weight, positive keeps plain coordinates
   beside the weight, negative keeps coordinates already multiplied by it. */
void ag_v_convert_rat(const double* src, int src_rat, double* dst, int dst_rat, int n)
{
    if (src_rat == 0) {
        ag_v_copy(src, dst, n);
        /* With a weight of 1 both rational layouts hold the same coordinates, so the copy suits
           either. */
        if (dst_rat != 0)
            dst[n] = 1.0;
        return;
    }
    double w = src[n];
    if (src_rat > 0 && dst_rat < 0)
        ag_v_scale(w, src, dst, n);
    else if (src_rat < 0 && dst_rat >= 0)
        ag_v_scale(1.0 / w, src, dst, n);
    else
        ag_v_copy(src, dst, n);
    if (dst_rat != 0)
        dst[n] = w;
}

void ag_v_perp(const double* normal, int flag, const double* d, double* out, int n)
{
    if (n == 3) {
        ag_v_cross(normal, d, out);
        if (flag)
            ag_v_neg(out, out, 3);
        return;
    }
    /* Both inputs are read before out is written, so the planar turn works in place. (x, y)
       becomes (-y, x), the same turn as in space with the normal along +z; normal itself is not
       read. */
    double x = d[0], y = d[1];
    out[0] = flag ? y : -y;
    out[1] = flag ? -x : x;
}

/* Builds a right-handed orthonormal frame with u along d. If d is too short the result is NULL, u
   is zero, and v and w are not written. */
double* ag_v_ortho_frame(const double* d, double* u, double* v, double* w)
{
    ag_v_copy(d, u, 3);
    if (!ag_v_unit(u, 3))
        return NULL;
    double ax = fabs(u[0]), ay = fabs(u[1]), az = fabs(u[2]);
    /* The largest component of a unit vector is at least 1 / sqrt(3), so building v from it keeps
       e well away from zero. For d = (0, 0, 2), i is 2 and j is 0, giving v along x and w along y. */
    int i = (az > ax && az > ay) ? 2 : (ay > ax ? 1 : 0);
    int j = (i + 1) % 3, k = (i + 2) % 3;
    double e = sqrt(u[i] * u[i] + u[j] * u[j]);
    v[i] = -u[j] / e;
    v[j] = u[i] / e;
    v[k] = 0.0;
    return ag_v_cross(u, v, w);
}

/* The axis must have unit length and passes through the origin. The turn follows the right-hand
   rule: a quarter turn about z takes (1, 0, 0) to (0, 1, 0). */
void ag_v3_rotate(const double* p, double angle, const double* axis, double* out)
{
    double e[3] = {0.0, 0.0, 0.0};
    if (fabs(axis[0]) > 0.5)
        e[1] = 1.0;
    else if (fabs(axis[1]) > 0.5)
        e[2] = 1.0;
    else
        e[0] = 1.0;
    double v[3], u[3];
    ag_v_cross(axis, e, v);
    /* e is an axis a unit axis is never along: the cross does not vanish. */
    (void)ag_v_unit_tol(v, v, 3, ag_tol.eps10);
    ag_v_cross(v, axis, u);
    /* p is split over the right-handed frame u, v, axis. Just the u and v parts turn; the part
       along the axis is carried over unchanged. */
    double b = ag_v_dot(p, u, 3), c = ag_v_dot(p, v, 3), a = ag_v_dot(p, axis, 3);
    double cs = cos(angle), sn = sin(angle);
    ag_v_lin_comb3(b * cs - c * sn, u, b * sn + c * cs, v, a, axis, out, 3);
}
