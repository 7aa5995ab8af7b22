// Special records filled by hand for the pair classifiers, so that a test
// states the geometry (and the orientation sign) it means directly.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/ag_analytic_pairs.h"

namespace pair_test {

using V3 = std::vector<double>;

inline void set3(double* out, const V3& v)
{
    for (int i = 0; i < 3; ++i)
        out[i] = v[i];
}

inline V3 unit(const V3& v)
{
    double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / l, v[1] / l, v[2] / l};
}

inline AG_PLANE_DATA plane(const V3& origin, const V3& normal)
{
    AG_PLANE_DATA d;
    std::memset(&d, 0, sizeof d);
    set3(d.origin, origin);
    set3(d.normal, unit(normal));
    return d;
}

// The end centres, unit axis and height of a record running from p to q.
template <class Rec>
void set_axis(Rec& d, const V3& p, const V3& q)
{
    set3(d.centre0, p);
    set3(d.centre1, q);
    V3 a = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    d.height = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    set3(d.axis, unit(a));
}

inline AG_CYLINDER_DATA cylinder(const V3& base, const V3& top, double r, int sense = 1)
{
    AG_CYLINDER_DATA d;
    std::memset(&d, 0, sizeof d);
    set_axis(d, base, top);
    d.radius = r;
    d.sense = sense;
    return d;
}

// c0 is the smaller end (r0 < r1), as the cone records keep it.
inline AG_CONE_DATA cone(const V3& c0, double r0, const V3& c1, double r1, int sense = 1)
{
    AG_CONE_DATA d;
    std::memset(&d, 0, sizeof d);
    set_axis(d, c0, c1);
    d.radius0 = r0;
    d.radius1 = r1;
    d.sense = sense;
    return d;
}

inline AG_SPHERE_DATA sphere(const V3& c, double r, int sense = 1, const V3& axis = {0, 0, 1})
{
    AG_SPHERE_DATA d;
    std::memset(&d, 0, sizeof d);
    set3(d.centre, c);
    set3(d.axis, unit(axis));
    d.radius = r;
    d.sense = sense;
    return d;
}

inline double dist(const double* a, const V3& b)
{
    double s = 0;
    for (int i = 0; i < 3; ++i)
        s += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(s);
}

}  // namespace pair_test
