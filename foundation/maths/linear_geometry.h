#pragma once
// kyLinear segments, lines, planes and plane frames, and the queries that
// combine them: closest points, distances, projections, intersections, a
// quadratic solver and a collinearity test. Queries that can fail say so
// through a bool or hit flag and leave a defined fallback value.
#include "foundation/maths/linear_bounds.h"
#include "foundation/maths/linear_matrix.h"
#include "foundation/maths/linear_vector.h"

namespace kyLinear {

// The points origin + t·delta; t = 0 is the start, t = 1 the end.
struct Segment2 {
    Point2 origin;
    Vec2 delta;

    void setFromPoints(const Point2& p0, const Point2& p1)
    {
        origin = p0;
        delta = p1 - p0;
    }
    const Vec2& getDelta() const { return delta; }
    Point2 pointAt(double t) const { return origin + t * delta; }
    // 0 for a zero-length segment.
    double parameterOf(const Point2& p) const { return parameterAlong(p - origin, delta); }
    // On the unbounded line.
    Point2 closestPoint(const Point2& p, double& t) const;
    Point2 closestPointClamped(const Point2& p, double a, double b) const;
    // Parameters t along this segment and s along other of the crossing of
    // the two lines; within tells whether both lie in [0, 1]. False (and all
    // outputs 0) for parallel segments.
    bool intersectParameters(const Segment2& other, double& t, double& s, bool& within) const;

    bool operator==(const Segment2& o) const { return origin == o.origin && delta == o.delta; }
    bool operator!=(const Segment2& o) const { return !(*this == o); }
};

struct Segment3 {
    Point3 origin;
    Vec3 delta;

    void setFromPoints(const Point3& p0, const Point3& p1)
    {
        origin = p0;
        delta = p1 - p0;
    }
    const Vec3& getDelta() const { return delta; }
    UnitVec3 getDirection() const { return UnitVec3(delta); }
    Point3 pointAt(double t) const { return origin + t * delta; }
    double parameterOf(const Point3& p) const { return parameterAlong(p - origin, delta); }
    Point3 closestPoint(const Point3& p, double& t) const;
    Point3 closestPointClamped(const Point3& p, double a, double b) const;
    Segment3& translate(const Vec3& v)
    {
        origin += v;
        return *this;
    }
    Segment3& translateBack(const Vec3& v)
    {
        origin -= v;
        return *this;
    }
    Segment3& transformBy(const Matrix4x3& m);

    bool operator==(const Segment3& o) const { return origin == o.origin && delta == o.delta; }
    bool operator!=(const Segment3& o) const { return !(*this == o); }
};

// The points origin + t·direction, t in length units; usable when the
// direction is valid.
struct Line3 {
    Point3 origin;
    UnitVec3 direction;

    Line3() = default;
    Line3(const Point3& origin_, const UnitVec3& direction_) : origin(origin_), direction(direction_) {}
    Line3(const Point3& origin_, const Vec3& direction_) : origin(origin_), direction(direction_) {}
    explicit Line3(const Segment3& s) : origin(s.origin), direction(s.delta) {}
    void setFromPoints(const Point3& p0, const Point3& p1)
    {
        origin = p0;
        direction = p1 - p0;
    }
    bool isValid() const { return direction.valid; }
    const UnitVec3& getDirection() const { return direction; }

    Point3 pointAt(double t) const { return origin + t * direction; }
    double parameterOf(const Point3& p) const { return direction.dot(p - origin); }
    Point3 closestPoint(const Point3& p) const { return pointAt(parameterOf(p)); }
    Point3 closestPoint(const Point3& p, double& t) const
    {
        t = parameterOf(p);
        return pointAt(t);
    }
    double distanceTo(const Point3& p) const;
    Line3 reversed() const { return Line3(origin, -direction); }
    Line3& translate(const Vec3& v)
    {
        origin += v;
        return *this;
    }
    Line3& translateBack(const Vec3& v)
    {
        origin -= v;
        return *this;
    }
    Line3& transformBy(const Matrix4x3& m);
};

// The points p with (p − origin)·normal = 0; the normal points to the
// positive side.
struct Plane3 {
    Point3 origin;
    UnitVec3 normal;

    Plane3() = default;
    Plane3(const Point3& origin_, const UnitVec3& normal_) : origin(origin_), normal(normal_) {}
    void setFromPoints(const Point3& p0, const Point3& p1, const Point3& p2);
    void setFromSpan(const Point3& p, const Vec3& u, const Vec3& v);
    bool isValid() const { return normal.valid; }
    const UnitVec3& getNormal() const { return normal; }

    double signedDistance(const Point3& p) const { return normal.dot(p - origin); }
    double distanceTo(const Point3& p) const;
    double planeConstant() const { return -normal.dot(Vec3(origin)); }
    bool isOnPositiveSide(const Point3& p, double tol) const { return signedDistance(p) >= -tol; }
    Point3 projectPoint(const Point3& p) const { return p - signedDistance(p) * normal; }
    Vec3 projectVector(const Vec3& v) const { return v - normal.dot(v) * normal; }
    Plane3 reversed() const { return Plane3(origin, -normal); }
    Plane3& translate(const Vec3& v)
    {
        origin += v;
        return *this;
    }
    Plane3& translateBack(const Vec3& v)
    {
        origin -= v;
        return *this;
    }
    // n is the normal matrix of m.
    Plane3& transformBy(const Matrix4x3& m, const Matrix4x3& n);
    Plane3& transformBy(const Matrix4x3& m);
};

// A plane with two in-plane axes: origin + a·uAxis + b·vAxis.
struct PlaneFrame3 {
    Point3 origin;
    UnitVec3 normal;
    Vec3 uAxis;
    Vec3 vAxis;

    void setFrame(const Point3& origin_, const UnitVec3& normal_, const Vec3& uAxis_, const Vec3& vAxis_,
                  bool keepLength);
    void setFromAxes(const Point3& origin_, const Vec3& uAxis_, const Vec3& vAxis_, bool keepLength);
    void setFromPoints(const Point3& p0, const Point3& p1, const Point3& p2);
    // Makes vAxis perpendicular to uAxis inside the plane; with keepLength
    // it also gets uAxis's length.
    void orthogonalize(bool keepLength);

    Point3 pointAt(double a, double b) const { return origin + a * uAxis + b * vAxis; }
    Point3 pointAt(const Point2& ab) const { return pointAt(ab.x, ab.y); }
    Point2 coordinatesOf(const Point3& p) const;
    Point3 projectPoint(const Point3& p, Point2& coords) const;
    // Keeps the handedness.
    PlaneFrame3 reversed() const;
    const UnitVec3& getNormal() const { return normal; }
    PlaneFrame3& translate(const Vec3& v)
    {
        origin += v;
        return *this;
    }
    PlaneFrame3& translateBack(const Vec3& v)
    {
        origin -= v;
        return *this;
    }
    PlaneFrame3& transformBy(const Matrix4x3& m, const Matrix4x3& n);
    PlaneFrame3& transformBy(const Matrix4x3& m);

    bool operator==(const PlaneFrame3& o) const;
    bool operator!=(const PlaneFrame3& o) const { return !(*this == o); }
};

bool nearlyEqual(const PlaneFrame3& a, const PlaneFrame3& b);

// A numeric function of one variable; implemented by its users.
class evalFunction {
public:
    virtual ~evalFunction() = default;
    virtual double evaluate(double x) const = 0;
};

Line3 projectLine(const Line3& line, const Plane3& plane, bool& valid);
bool coincides(const Line3& a, const Line3& b);
bool coincides(const Plane3& a, const Plane3& b);

// 2D ray against a 2D segment; determined tells whether t and s name a
// single meeting point.
bool intersectRaySegment(const Point2& origin, const Vec2& direction, const Point2& q0, const Point2& q1, double& t,
                         double& s, bool& determined);
// Whether the 2D segments a0a1 and b0b1 meet; tA is the parameter on the
// first (−1 when they do not meet) and point, when pointValid, the single
// meeting point (or where the two lines cross).
bool lineIntersection(const Point2& a0, const Point2& a1, const Point2& b0, const Point2& b1, double& tA, Point2& point,
                      bool& pointValid, double tol);
// Where line meets plane; the line's origin and hit = false when parallel.
Point3 intersectPlane(const Line3& line, const Plane3& plane, double tol, bool& hit);
// The point of b nearest to a; a's origin and hit = false when parallel.
Point3 closestOnSecondLine(const Line3& a, const Line3& b, double tol, bool& hit);
Line3 intersectPlanes(const Plane3& a, const Plane3& b, bool& hit);
Point3 intersectThreePlanes(const Plane3& a, const Plane3& b, const Plane3& c, bool& hit);
// Parameters along line where it meets the cylinder of radius about axis,
// ascending; returns their number 0, 1 or 2.
int intersectCylinder(const Line3& line, const Line3& axis, double radius, double t[2]);
// Real roots of a·x² + b·x + c = 0, ascending; returns their number.
int solveQuadratic(double a, double b, double c, double roots[2]);
Interval parameterRange(const Box3& box, const Line3& line);
// Segment parameters where the segment's line runs inside the box; an
// unbounded interval when the line does not cross two faces.
Interval clipToBox(const Segment3& segment, const Box3& box);
bool areCollinear(const Point3& a, const Point3& b, const Point3& c, double tol);

}  // namespace kyLinear
