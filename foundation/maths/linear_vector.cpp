/*
 * Supplies the vector arithmetic that needs square roots, trigonometry or case distinctions, along
 * with the shared constants. Normalising a UnitVec3 settles whether a direction is usable, and the
 * angle, turning and interpolation functions branch on that flag or on the zero components that go
 * with it. slerp combines the cross product, angleBetween and rotateAboutAxis, and
 * interpolateVector adds lengths on top of it.
 */
#include "foundation/maths/linear_vector.h"

#include <cmath>

namespace kyLinear {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

const Point2 origin2(0, 0);
const Extent2 zeroExtent2{};
const Vec2 unitX2(1, 0), unitY2(0, 1), zero2(0, 0);
const Vec2f unitX2f(1, 0), unitY2f(0, 1);
const Vec3 unitX3(1, 0, 0), unitY3(0, 1, 0), unitZ3(0, 0, 1);
const UnitVec3 UnitVec3::axisX(1, 0, 0), UnitVec3::axisY(0, 1, 0), UnitVec3::axisZ(0, 0, 1);

double Vec2::length() const { return std::sqrt(x * x + y * y); }

// A vector that is too short keeps its components here, whereas Vec2f and Vec3 set theirs to 0.
bool Vec2::normalize()
{
    double l = length();
    if (std::fabs(l) < Tolerance::epsilon)
        return false;
    *this *= 1.0 / l;
    return true;
}

float Vec2f::length() const { return std::sqrt(x * x + y * y); }

bool Vec2f::normalize()
{
    float s = x * x + y * y;
    // Written as a negated > so that a NaN also ends in the zero result.
    if (!(s > Tolerance::epsilonSquaredF)) {
        x = y = 0;
        return false;
    }
    float r = static_cast<float>(1.0 / std::sqrt(static_cast<double>(s)));
    x *= r;
    y *= r;
    return true;
}

double Vec3::length() const { return std::sqrt(x * x + y * y + z * z); }

bool Vec3::normalize()
{
    UnitVec3 u(*this);
    setComponents(u.x, u.y, u.z);
    return u.valid;
}

Vec3 Vec3::perpendicular() const
{
    // Flipping the sign of the helper keeps (c, x, y) from being parallel to
    // this vector when all components have the same sign.
    double c = (x * y > 0 && y * z > 0) ? -z : z;
    // For (1, 1, 1) the helper is (-1, 1, 1) and the result (0, 2, -2); without the flip the
    // helper would be (1, 1, 1) itself and the cross product 0.
    return cross(Vec3(c, x, y), *this);
}

void UnitVec3::setComponents(double x_, double y_, double z_)
{
    double s = x_ * x_ + y_ * y_ + z_ * z_;
    // The squared length is compared with the squared tolerance, which avoids a root for rejected
    // input. A NaN fails the test and gives an invalid direction.
    if (s > Tolerance::epsilonSquared) {
        double r = 1.0 / std::sqrt(s);
        x = x_ * r;
        y = y_ * r;
        z = z_ * r;
        valid = true;
    } else {
        setZero();
    }
}

UnitVec3 UnitVec3::operator-() const
{
    UnitVec3 r(*this);
    return r.negate();
}

Point3 HPoint3::toPoint3() const
{
    double r = 1.0 / w;
    return Point3(x * r, y * r, z * r);
}

namespace {
// A template because Vec3 and UnitVec3 are unrelated types. The result is not normalised: for two
// unit directions its length is the sine of their angle.
template <typename A, typename B>
Vec3 crossOf(const A& a, const B& b)
{
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
}  // namespace

Vec3 cross(const Vec3& a, const Vec3& b) { return crossOf(a, b); }
Vec3 cross(const UnitVec3& a, const UnitVec3& b) { return crossOf(a, b); }
Vec3 cross(const UnitVec3& a, const Vec3& b) { return crossOf(a, b); }
Vec3 cross(const Vec3& a, const UnitVec3& b) { return crossOf(a, b); }

Vec3f cross(const Vec3f& a, const Vec3f& b)
{
    return Vec3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double distanceSquared(const Point2& a, const Point2& b) { return (a - b).lengthSquared(); }

float distanceSquared(const Point2f& a, const Point2f& b)
{
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double distanceSquared(const Point3& a, const Point3& b)
{
    Vec3 d = a - b;
    return d.dot(d);
}

float distanceSquared(const Point3f& a, const Point3f& b)
{
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

double distance2(const Point2& a, const Point2& b) { return std::sqrt(distanceSquared(a, b)); }
float distance2(const Point2f& a, const Point2f& b) { return std::sqrt(distanceSquared(a, b)); }
double distance3(const Point3& a, const Point3& b) { return std::sqrt(distanceSquared(a, b)); }
float distance3(const Point3f& a, const Point3f& b) { return std::sqrt(distanceSquared(a, b)); }

double parameterAlong(const Vec2& a, const Vec2& d)
{
    if (d.length() < Tolerance::epsilon)
        return 0;
    // For a = (3, 4) and d = (2, 0) this is 6 / 4 = 1.5, so the projection of a is 1.5·d.
    return a.dot(d) / d.lengthSquared();
}

double parameterAlong(const Vec3& a, const Vec3& d)
{
    if (d.length() < Tolerance::epsilon)
        return 0;
    return a.dot(d) / d.dot(d);
}

double min3(double a, double b, double c)
{
    double m = a;
    if (b < m)
        m = b;
    if (c < m)
        m = c;
    return m;
}

double max3(double a, double b, double c)
{
    double m = a;
    if (b > m)
        m = b;
    if (c > m)
        m = c;
    return m;
}

double min4(double a, double b, double c, double d)
{
    double m = min3(a, b, c);
    return d < m ? d : m;
}

double max4(double a, double b, double c, double d)
{
    double m = max3(a, b, c);
    return d > m ? d : m;
}

bool nearlyEqual(double a, double b, double tol) { return std::fabs(a - b) < tol; }

bool isParallel(const UnitVec3& a, const UnitVec3& b, double cosTol)
{
    return a.valid && b.valid && std::fabs(a.dot(b)) >= cosTol;
}

bool isPerpendicular(const UnitVec3& a, const UnitVec3& b, double tol)
{
    // tol bounds the cosine, not an angle. The flags matter because an invalid direction has a dot
    // product of 0 and would otherwise pass.
    return a.valid && b.valid && std::fabs(a.dot(b)) <= tol;
}

double angleBetween(const UnitVec3& a, const UnitVec3& b)
{
    double d = a.dot(b);
    // Rounding can push the dot product of unit vectors slightly past ±1, where acos returns NaN.
    if (d < -1)
        d = -1;
    if (d > 1)
        d = 1;
    return std::acos(d);
}

bool angleBetweenChecked(const UnitVec3& a, const UnitVec3& b, double& angle)
{
    if (!a.valid || !b.valid) {
        angle = kHalfPi;
        return false;
    }
    angle = angleBetween(a, b);
    return true;
}

float signedAngle(const Vec2f& a, const Vec2f& b)
{
    Vec2f na(a), nb(b);
    na.normalize();
    nb.normalize();
    float d = na.dot(nb);
    if (d < -1.0f)
        d = -1.0f;
    if (d > 1.0f)
        d = 1.0f;
    float theta = std::acos(d);
    // The sign of the cross product picks the side: from (1, 0) to (0, -1) acos gives pi/2 and the
    // cross product is -1, so the result is 3pi/2. The small margin keeps nearly equal directions
    // near 0 instead of jumping to almost 2pi.
    if (na.x * nb.y - na.y * nb.x < -1e-6f)
        return static_cast<float>(kTwoPi) - theta;
    return theta;
}

bool signedAngleChecked(const Vec2f& a, const Vec2f& b, float& angle)
{
    if (a.length() == 0.0f || b.length() == 0.0f) {
        angle = static_cast<float>(kHalfPi);
        return false;
    }
    angle = signedAngle(a, b);
    return true;
}

double polarAngle(const UnitVec3& dir, const Vec3& xAxis, const Vec3& yAxis, bool positive)
{
    if (!dir.valid)
        return 0;
    // Just the ratio of the two dot products counts, so the axes need equal length but not unit
    // length. For dir = -yAxis the angle is -pi/2, or 3pi/2 with positive set.
    double angle = std::atan2(dir.dot(yAxis), dir.dot(xAxis));
    if (positive && angle < 0)
        angle += kTwoPi;
    return angle;
}

int dominantAxis(const Vec3& v)
{
    double a = std::fabs(v.x), b = std::fabs(v.y), c = std::fabs(v.z);
    if (a > b)
        return a > c ? 0 : 2;
    return b < c ? 2 : 1;
}

UnitVec3 dominantAxisDirection(const Vec3& v)
{
    int axis = dominantAxis(v);
    Vec3 d;
    // The component is 0 here just when v is zero, and the returned direction is then invalid.
    d[axis] = v[axis] > 0 ? 1 : (v[axis] < 0 ? -1 : 0);
    return UnitVec3(d);
}

Vec3 rotateAboutAxis(const Vec3& v, const UnitVec3& axis, double angle)
{
    if (!axis.valid)
        return v;
    // The part along the axis stays fixed, while the rest turns in the plane it spans with axis ×
    // across. A quarter turn of (1, 0, 5) about z keeps (0, 0, 5) and takes (1, 0, 0) to (0, 1,
    // 0), giving (0, 1, 5).
    Vec3 along = axis.dot(v) * axis;
    Vec3 across = v - along;
    return along + std::cos(angle) * across + std::sin(angle) * cross(axis, across);
}

Point3 rotateAboutAxis(const Point3& p, const UnitVec3& axis, double angle)
{
    return Point3(rotateAboutAxis(Vec3(p), axis, angle));
}

UnitVec3 slerp(const UnitVec3& a, const UnitVec3& b, double t)
{
    if (!a.valid || !b.valid)
        return a;
    UnitVec3 axis(cross(a, b));
    double theta = angleBetween(a, b);
    if (!axis.valid) {
        if (theta <= kPi / 2)
            return a;
        // Opposite directions: any axis across a turns it onto b.
        axis = a.vec().perpendicular();
    }
    // t is not clamped, so values outside 0 to 1 continue along the same arc. Normalising again
    // removes rounding drift in the length.
    return UnitVec3(rotateAboutAxis(a.vec(), axis, t * theta));
}

Vec3 interpolateVector(const Vec3& a, const Vec3& b, double t)
{
    double la = a.length(), lb = b.length();
    // Direction follows the arc while length changes linearly: halfway from (2, 0, 0) to (0, 4, 0)
    // the length is 3 at 45 degrees, not the straight-line midpoint (1, 2, 0).
    UnitVec3 dir = slerp(UnitVec3(a), UnitVec3(b), t);
    return ((1 - t) * la + t * lb) * dir;
}

}  // namespace kyLinear
