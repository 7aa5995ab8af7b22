#pragma once
// kyLinear points and vectors: plain value types in two and three dimensions,
// double and float precision, a direction that remembers whether it could be
// normalised, a homogeneous point, the library's tolerances and the free
// functions on them. Nothing here allocates, throws or has virtual members.
#include <cstddef>

namespace kyLinear {

// Tolerances of the whole library. They are constants, so they are valid
// before any dynamic initialiser of the program runs; the angular ones are
// sin/cos of angularToleranceDegrees.
struct Tolerance {
    static constexpr double epsilon = 1e-12;
    static constexpr double epsilonSquared = 1e-24;
    static constexpr float epsilonF = 1e-6f;
    static constexpr float epsilonSquaredF = 1e-12f;
    static constexpr double angularToleranceDegrees = 0.00001;
    static constexpr double sinAngular = 1.745329251994321e-07;
    static constexpr double sinAngularSquared = 3.046174197867056e-14;
    static constexpr double cosAngular = 0.9999999999999848;
    static constexpr double cosAngularSquared = 0.9999999999999696;
};

// Coordinate operations shared by every point and vector type. Self is the
// concrete type (so comparisons never mix points with vectors), S the scalar
// and N the number of components, stored next to each other.
template <typename Self, typename S, int N>
struct Coords {
    using Scalar = S;
    static constexpr int size = N;

    S* data() { return &static_cast<Self*>(this)->x; }
    const S* data() const { return &static_cast<const Self*>(this)->x; }
    S& operator[](int i) { return data()[i]; }
    S operator[](int i) const { return data()[i]; }

    void copyTo(Self& other) const { other = static_cast<const Self&>(*this); }
    // Reads N doubles (converted to S).
    void setFromArray(const double* values)
    {
        for (int i = 0; i < N; ++i)
            data()[i] = static_cast<S>(values[i]);
    }
    void getArray(S* values) const
    {
        for (int i = 0; i < N; ++i)
            values[i] = data()[i];
    }

    bool operator==(const Self& other) const
    {
        for (int i = 0; i < N; ++i)
            if (!(data()[i] == other.data()[i]))
                return false;
        return true;
    }
    bool operator!=(const Self& other) const { return !(*this == other); }
};

// Strict per-component test |a - b| < tol, in the scalar type of the values.
template <typename Self, typename S, int N>
bool nearlyEqual(const Coords<Self, S, N>& a, const Coords<Self, S, N>& b, typename Coords<Self, S, N>::Scalar tol)
{
    for (int i = 0; i < N; ++i) {
        S d = a[i] - b[i];
        if (!((d < 0 ? -d : d) < tol))
            return false;
    }
    return true;
}

struct Vec2;
struct Vec2f;
struct Vec3;
struct Vec3f;

struct Point2 : Coords<Point2, double, 2> {
    double x = 0, y = 0;
    Point2() = default;
    Point2(double x_, double y_) : x(x_), y(y_) {}
    explicit Point2(const Vec2& v);
    void set(double x_, double y_)
    {
        x = x_;
        y = y_;
    }
    void get(double& x_, double& y_) const
    {
        x_ = x;
        y_ = y;
    }
};

struct Vec2 : Coords<Vec2, double, 2> {
    double x = 0, y = 0;
    Vec2() = default;
    Vec2(double x_, double y_) : x(x_), y(y_) {}
    explicit Vec2(const Point2& p) : x(p.x), y(p.y) {}
    void set(double x_, double y_)
    {
        x = x_;
        y = y_;
    }
    void get(double& x_, double& y_) const
    {
        x_ = x;
        y_ = y;
    }

    Vec2& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Multiplies by the reciprocal; s = 0 gives infinities.
    Vec2& operator/=(double s) { return *this *= 1.0 / s; }
    Vec2& negate()
    {
        x = -x;
        y = -y;
        return *this;
    }
    double dot(const Vec2& o) const { return x * o.x + y * o.y; }
    double length() const;
    double lengthSquared() const { return x * x + y * y; }
    // Turned by +90 degrees.
    Vec2 perpendicular() const { return Vec2(-y, x); }
    // Unit length; false (and unchanged) when shorter than epsilon.
    bool normalize();
};

inline Point2::Point2(const Vec2& v) : x(v.x), y(v.y) {}

struct Point2f : Coords<Point2f, float, 2> {
    float x = 0, y = 0;
    Point2f() = default;
    Point2f(float x_, float y_) : x(x_), y(y_) {}
    explicit Point2f(const Vec2f& v);
    void setComponents(float x_, float y_)
    {
        x = x_;
        y = y_;
    }
    void setComponents(int x_, int y_)
    {
        x = static_cast<float>(x_);
        y = static_cast<float>(y_);
    }
};

struct Vec2f : Coords<Vec2f, float, 2> {
    float x = 0, y = 0;
    Vec2f() = default;
    Vec2f(float x_, float y_) : x(x_), y(y_) {}
    explicit Vec2f(const Point2f& p) : x(p.x), y(p.y) {}
    void setComponents(float x_, float y_)
    {
        x = x_;
        y = y_;
    }
    void setComponents(int x_, int y_)
    {
        x = static_cast<float>(x_);
        y = static_cast<float>(y_);
    }

    Vec2f& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2f& negate()
    {
        x = -x;
        y = -y;
        return *this;
    }
    float dot(const Vec2f& o) const { return x * o.x + y * o.y; }
    float length() const;
    // Unit length; both components 0 and false when the squared length is
    // not above epsilonSquaredF.
    bool normalize();
};

inline Point2f::Point2f(const Vec2f& v) : x(v.x), y(v.y) {}

struct Point3 : Coords<Point3, double, 3> {
    double x = 0, y = 0, z = 0;
    Point3() = default;
    Point3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit Point3(const Vec3& v);
    explicit Point3(const Point2& p) : x(p.x), y(p.y), z(0) {}
    void setComponents(double x_, double y_, double z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }
    // A plane point given as two doubles, lifted to z = 0.
    void setFrom2D(const double* xy) { setComponents(xy[0], xy[1], 0); }
    Point3& operator+=(const Vec3& v);
    Point3& operator-=(const Vec3& v);
};

struct Vec3 : Coords<Vec3, double, 3> {
    double x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit Vec3(const Point3& p) : x(p.x), y(p.y), z(p.z) {}
    explicit Vec3(const Vec2& v) : x(v.x), y(v.y), z(0) {}
    explicit Vec3(const Vec3f& v);
    void setComponents(double x_, double y_, double z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }
    void setFrom2D(const double* xy) { setComponents(xy[0], xy[1], 0); }

    Vec3& operator+=(const Vec3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vec3& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& negate()
    {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    double length() const;
    // Normalises through a UnitVec3 and returns its flag (a vector too short
    // to normalise becomes 0).
    bool normalize();
    // Not normalised; never parallel to this vector unless it is 0.
    Vec3 perpendicular() const;
};

inline Point3::Point3(const Vec3& v) : x(v.x), y(v.y), z(v.z) {}
inline Point3& Point3::operator+=(const Vec3& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}
inline Point3& Point3::operator-=(const Vec3& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

struct Point3f : Coords<Point3f, float, 3> {
    float x = 0, y = 0, z = 0;
    Point3f() = default;
    Point3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit Point3f(const Point2f& p) : x(p.x), y(p.y), z(0) {}
    void setComponents(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }
    void setComponents(int x_, int y_, int z_)
    {
        setComponents(static_cast<float>(x_), static_cast<float>(y_), static_cast<float>(z_));
    }
};

struct Vec3f : Coords<Vec3f, float, 3> {
    float x = 0, y = 0, z = 0;
    Vec3f() = default;
    Vec3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit Vec3f(const Vec2f& v) : x(v.x), y(v.y), z(0) {}
    explicit Vec3f(const Point3f& p) : x(p.x), y(p.y), z(p.z) {}
    explicit Vec3f(const Vec3& v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)), z(static_cast<float>(v.z))
    {}
    void setComponents(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }
    void setComponents(int x_, int y_, int z_)
    {
        setComponents(static_cast<float>(x_), static_cast<float>(y_), static_cast<float>(z_));
    }
    Vec3f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
};

inline Vec3::Vec3(const Vec3f& v) : x(v.x), y(v.y), z(v.z) {}

// A direction: either valid with length 1, or invalid with all components 0.
struct UnitVec3 : Coords<UnitVec3, double, 3> {
    double x = 0, y = 0, z = 0;
    bool valid = false;

    UnitVec3() = default;
    UnitVec3(double x_, double y_, double z_) { setComponents(x_, y_, z_); }
    explicit UnitVec3(const Vec3& v) { setComponents(v.x, v.y, v.z); }
    UnitVec3& operator=(const Vec3& v)
    {
        setComponents(v.x, v.y, v.z);
        return *this;
    }

    // Normalises the components.
    void setComponents(double x_, double y_, double z_);
    // Stores the components as they are and marks them valid: the caller
    // guarantees unit length.
    void setUnit(double x_, double y_, double z_)
    {
        x = x_;
        y = y_;
        z = z_;
        valid = true;
    }
    void setZero()
    {
        x = y = z = 0;
        valid = false;
    }
    bool isValid() const { return valid; }
    Vec3 vec() const { return Vec3(x, y, z); }

    // Keeps the flag.
    UnitVec3& negate()
    {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    UnitVec3 operator-() const;
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    double dot(const UnitVec3& o) const { return x * o.x + y * o.y + z * o.z; }

    static const UnitVec3 axisX, axisY, axisZ;
};

struct HPoint3 : Coords<HPoint3, double, 4> {
    double x = 0, y = 0, z = 0, w = 0;
    HPoint3() = default;
    HPoint3(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    void setComponents(double x_, double y_, double z_, double w_)
    {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }
    // The point it stands for; w = 0 is not tested.
    Point3 toPoint3() const;
};

// Named constants.
extern const Point2 origin2;
// The UI toolkit's default rectangle size and cursor offset.
struct Extent2 {
    double width = 0, height = 0;
};
extern const Extent2 zeroExtent2;
extern const Vec2 unitX2, unitY2, zero2;
extern const Vec2f unitX2f, unitY2f;
extern const Vec3 unitX3, unitY3, unitZ3;

// Arithmetic.
inline Point2 operator+(const Point2& p, const Vec2& v) { return Point2(p.x + v.x, p.y + v.y); }
inline Vec2 operator-(const Point2& p, const Point2& q) { return Vec2(p.x - q.x, p.y - q.y); }
inline Vec2f operator-(const Point2f& p, const Point2f& q) { return Vec2f(p.x - q.x, p.y - q.y); }
inline Point3 operator+(const Point3& p, const Vec3& v) { return Point3(p.x + v.x, p.y + v.y, p.z + v.z); }
inline Point3 operator-(const Point3& p, const Vec3& v) { return Point3(p.x - v.x, p.y - v.y, p.z - v.z); }
inline Vec3 operator-(const Point3& p, const Point3& q) { return Vec3(p.x - q.x, p.y - q.y, p.z - q.z); }
inline Vec3 operator+(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }

inline Vec2 operator*(double s, const Vec2& v) { return Vec2(s * v.x, s * v.y); }
inline Vec2f operator*(float s, const Vec2f& v) { return Vec2f(s * v.x, s * v.y); }
inline Vec3 operator*(double s, const Vec3& v) { return Vec3(s * v.x, s * v.y, s * v.z); }
inline Vec3f operator*(float s, const Vec3f& v) { return Vec3f(s * v.x, s * v.y, s * v.z); }
inline Vec3 operator*(double s, const UnitVec3& u) { return Vec3(s * u.x, s * u.y, s * u.z); }
inline Vec3 operator*(const UnitVec3& u, double s) { return s * u; }

// Division multiplies by the reciprocal, computed once; s = 0 is not tested.
inline Vec2 operator/(const Vec2& v, double s)
{
    double r = 1.0 / s;
    return Vec2(v.x * r, v.y * r);
}
inline Vec3 operator/(const Vec3& v, double s)
{
    double r = 1.0 / s;
    return Vec3(v.x * r, v.y * r, v.z * r);
}
inline Vec2f operator/(const Vec2f& v, float s)
{
    float r = 1.0f / s;
    return Vec2f(v.x * r, v.y * r);
}

inline double dot(const Vec2& a, const Vec2& b) { return a.dot(b); }
inline float dot(const Vec2f& a, const Vec2f& b) { return a.dot(b); }
inline double dot(const Vec3& a, const Vec3& b) { return a.dot(b); }
inline double dot(const Vec3& a, const UnitVec3& b) { return b.dot(a); }
inline double dot(const UnitVec3& a, const Vec3& b) { return a.dot(b); }
inline double dot(const UnitVec3& a, const UnitVec3& b) { return a.dot(b); }

Vec3 cross(const Vec3& a, const Vec3& b);
Vec3 cross(const UnitVec3& a, const UnitVec3& b);
Vec3 cross(const UnitVec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const UnitVec3& b);
Vec3f cross(const Vec3f& a, const Vec3f& b);

double distance2(const Point2& a, const Point2& b);
float distance2(const Point2f& a, const Point2f& b);
double distance3(const Point3& a, const Point3& b);
float distance3(const Point3f& a, const Point3f& b);
double distanceSquared(const Point2& a, const Point2& b);
float distanceSquared(const Point2f& a, const Point2f& b);
double distanceSquared(const Point3& a, const Point3& b);
float distanceSquared(const Point3f& a, const Point3f& b);

// (a.d)/|d|^2, the parameter of a's projection onto d; 0 when |d| < epsilon.
double parameterAlong(const Vec2& a, const Vec2& d);
double parameterAlong(const Vec3& a, const Vec3& d);

// Combinations of points and vectors, for every type above; HPoint3 combines
// all four components alike. Float types compute in float.
template <typename T>
T midpoint(const T& p, const T& q)
{
    using S = typename T::Scalar;
    T r;
    for (int i = 0; i < T::size; ++i)
        r[i] = (p[i] + q[i]) * static_cast<S>(0.5);
    return r;
}

template <typename T>
T combine(typename T::Scalar a, const T& p, typename T::Scalar b, const T& q)
{
    T r;
    for (int i = 0; i < T::size; ++i)
        r[i] = a * p[i] + b * q[i];
    return r;
}

// n >= 1.
template <typename T>
T weightedSum(int n, const typename T::Scalar* weights, const T* items)
{
    T r;
    for (int i = 0; i < T::size; ++i)
        r[i] = weights[0] * items[0][i];
    for (int k = 1; k < n; ++k)
        for (int i = 0; i < T::size; ++i)
            r[i] += weights[k] * items[k][i];
    return r;
}

// n >= 1; the reciprocal 1/n is formed in the scalar type.
template <typename T>
T average(int n, const T* items)
{
    using S = typename T::Scalar;
    T r = items[0];
    for (int k = 1; k < n; ++k)
        for (int i = 0; i < T::size; ++i)
            r[i] += items[k][i];
    S inv = static_cast<S>(1.0 / static_cast<double>(n));
    for (int i = 0; i < T::size; ++i)
        r[i] *= inv;
    return r;
}

// Scalar functions.
inline double degreesToRadians(double x) { return x * 0.017453292519943295; }
inline double radiansToDegrees(double x) { return x * 57.29577951308232; }
inline double lesser(double a, double b) { return a < b ? a : b; }
inline double greater(double a, double b) { return a < b ? b : a; }
double min3(double a, double b, double c);
double max3(double a, double b, double c);
double min4(double a, double b, double c, double d);
double max4(double a, double b, double c, double d);
inline double clampToRange(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }
bool nearlyEqual(double a, double b, double tol);
inline void swapDoubles(double& a, double& b)
{
    double t = a;
    a = b;
    b = t;
}

// Directions.
inline bool isValid(const UnitVec3& u) { return u.valid; }
// Same or opposite direction.
bool isParallel(const UnitVec3& a, const UnitVec3& b, double cosTol);
bool isPerpendicular(const UnitVec3& a, const UnitVec3& b, double tol);
// Radians; the valid flags are not looked at.
double angleBetween(const UnitVec3& a, const UnitVec3& b);
// False and pi/2 when either direction is invalid.
bool angleBetweenChecked(const UnitVec3& a, const UnitVec3& b, double& angle);
// Counter-clockwise angle from a to b in [0, 2pi).
float signedAngle(const Vec2f& a, const Vec2f& b);
// False and pi/2 when either vector has length 0.
bool signedAngleChecked(const Vec2f& a, const Vec2f& b, float& angle);
// The angle of dir in the frame of the two axes; 0 for an invalid dir; with
// positive set the result lies in [0, 2pi).
double polarAngle(const UnitVec3& dir, const Vec3& xAxis, const Vec3& yAxis, bool positive);
// Index of the component of largest magnitude; ties go to y over x, z over x
// and y over z.
int dominantAxis(const Vec3& v);
UnitVec3 dominantAxisDirection(const Vec3& v);
UnitVec3 slerp(const UnitVec3& a, const UnitVec3& b, double t);
Vec3 interpolateVector(const Vec3& a, const Vec3& b, double t);
// A right-handed turn of p about the axis through the origin; p unchanged
// when the axis is invalid.
Point3 rotateAboutAxis(const Point3& p, const UnitVec3& axis, double angle);
Vec3 rotateAboutAxis(const Vec3& v, const UnitVec3& axis, double angle);

}  // namespace kyLinear
