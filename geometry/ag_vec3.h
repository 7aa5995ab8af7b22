/* Inline three-vector arithmetic. */
#ifndef QM_GEOMETRY_AG_VEC3_H
#define QM_GEOMETRY_AG_VEC3_H

#include <math.h>

/* Three-vector forms of ag_v_copy, ag_v_dot, ag_v_dot_diff, ag_v_sub,
 * ag_v_add_scaled, ag_v_sub_scaled, ag_v_len, ag_v_dist2, ag_v_dist and
 * ag_v_cross for paths that run once per point: the same sums in the same
 * order, so that each result is bit for bit that of the n-vector call with
 * n = 3, without the call. */
static inline void ag_v3_copy(const double* a, double* out)
{
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
}
static inline double ag_v3_dot(const double* a, const double* b)
{
    return ((0.0 + a[0] * b[0]) + a[1] * b[1]) + a[2] * b[2];
}
static inline double ag_v3_dot_diff(const double* a, const double* b, const double* c)
{
    return ((0.0 + (a[0] - b[0]) * c[0]) + (a[1] - b[1]) * c[1]) + (a[2] - b[2]) * c[2];
}
static inline void ag_v3_sub(const double* a, const double* b, double* out)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}
static inline void ag_v3_add_scaled(const double* a, double s, const double* b, double* out)
{
    out[0] = a[0] + s * b[0];
    out[1] = a[1] + s * b[1];
    out[2] = a[2] + s * b[2];
}
static inline void ag_v3_sub_scaled(const double* a, double s, const double* b, double* out)
{
    out[0] = a[0] - s * b[0];
    out[1] = a[1] - s * b[1];
    out[2] = a[2] - s * b[2];
}
static inline double ag_v3_len(const double* a) { return sqrt(ag_v3_dot(a, a)); }
static inline double ag_v3_dist2(const double* a, const double* b)
{
    double d[3];
    ag_v3_sub(a, b, d);
    return ag_v3_dot(d, d);
}
static inline double ag_v3_dist(const double* a, const double* b)
{
    double d[3];
    ag_v3_sub(a, b, d);
    return sqrt(ag_v3_dot(d, d));
}
static inline void ag_v3_cross(const double* a, const double* b, double* out)
{
    double x = a[1] * b[2] - a[2] * b[1];
    double y = a[2] * b[0] - a[0] * b[2];
    double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

#endif
