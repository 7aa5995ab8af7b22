#pragma once
// kyLinear axis-aligned bounds: Interval, Box2 and Box3, and clipping tests
// in the plane. A bound whose maximum lies below its minimum (for the boxes:
// along x) is unbounded: it stands for the whole line, plane or space, so it
// contains and overlaps everything, is at distance 0, absorbs a union, is
// neutral in an intersection and reports its size as −1.
#include "foundation/maths/linear_matrix.h"
#include "foundation/maths/linear_vector.h"

namespace kyLinear {

struct Interval {
    double min = 0, max = 0;

    Interval() = default;
    // Stored as given, not ordered.
    Interval(double min_, double max_) : min(min_), max(max_) {}
    void setCorners(double min_, double max_)
    {
        min = min_;
        max = max_;
    }
    void setFromPoint(double p) { min = max = p; }
    void setUnbounded()
    {
        min = 1;
        max = 0;
    }
    bool isUnbounded() const { return max < min; }
    double minCorner() const { return min; }
    double maxCorner() const { return max; }
    void getCorners(double& min_, double& max_) const
    {
        min_ = min;
        max_ = max;
    }
    double center() const { return (min + max) * 0.5; }
    // −1 when unbounded.
    double length() const { return isUnbounded() ? -1 : max - min; }

    Interval& extend(double p);
    Interval& unite(const Interval& other);
    bool contains(double p, double tol) const;
    bool containsBounds(const Interval& other, double tol) const;
    bool overlaps(const Interval& other, double tol) const;
    double distanceTo(double p) const;

    bool operator==(const Interval& o) const { return min == o.min && max == o.max; }
    bool operator!=(const Interval& o) const { return !(*this == o); }
};

struct Box2 {
    Point2 min, max;

    Box2() = default;
    Box2(const Point2& min_, const Point2& max_) : min(min_), max(max_) {}
    void setCorners(const Point2& min_, const Point2& max_)
    {
        min = min_;
        max = max_;
    }
    void setFromPoint(const Point2& p) { min = max = p; }
    void setFromPoint(const Point2f& p) { setFromPoint(Point2(p.x, p.y)); }
    void setFromPoint(double x, double y) { setFromPoint(Point2(x, y)); }
    // Ordered corners.
    void setFromPoints(const Point2& p, const Point2& q)
    {
        setFromPoint(p);
        extend(q);
    }
    void setUnbounded()
    {
        min = Point2(1, 1);
        max = Point2(0, 0);
    }
    bool isUnbounded() const { return max.x < min.x; }
    const Point2& minCorner() const { return min; }
    const Point2& maxCorner() const { return max; }
    void getCorners(Point2& min_, Point2& max_) const
    {
        min_ = min;
        max_ = max;
    }
    Point2 center() const { return Point2((min.x + max.x) * 0.5, (min.y + max.y) * 0.5); }
    // (−1, −1) when unbounded.
    Point2 size() const;
    double area() const;

    Box2& extend(const Point2& p);
    Box2& extend(const Point2f& p) { return extend(Point2(p.x, p.y)); }
    Box2& extend(double x, double y) { return extend(Point2(x, y)); }
    Box2& unite(const Box2& other);
    // Per axis the larger minimum and the smaller maximum; boxes that are
    // apart along x give a maximum below the minimum, which reads as
    // unbounded.
    Box2& intersect(const Box2& other);
    bool contains(const Point2& p, double tol) const;
    bool containsBounds(const Box2& other, double tol) const;
    bool overlaps(const Box2& other, double tol) const;
    double distanceTo(const Point2& p) const;
    Box2& transformBy(const Matrix3x2& m);

    bool operator==(const Box2& o) const { return min == o.min && max == o.max; }
    bool operator!=(const Box2& o) const { return !(*this == o); }

    // (0, 0)–(1, 1).
    static const Box2 unit;
};

struct Box3 {
    Point3 min, max;

    Box3() = default;
    Box3(const Point3& min_, const Point3& max_) : min(min_), max(max_) {}
    void setCorners(const Point3& min_, const Point3& max_)
    {
        min = min_;
        max = max_;
    }
    void setFromPoint(const Point3& p) { min = max = p; }
    void setFromPoint(const Point3f& p) { setFromPoint(Point3(p.x, p.y, p.z)); }
    void setFromPoint(double x, double y, double z) { setFromPoint(Point3(x, y, z)); }
    void setUnbounded()
    {
        min = Point3(1, 1, 1);
        max = Point3(0, 0, 0);
    }
    bool isUnbounded() const { return max.x < min.x; }
    const Point3& minCorner() const { return min; }
    const Point3& maxCorner() const { return max; }
    void getCorners(Point3& min_, Point3& max_) const
    {
        min_ = min;
        max_ = max;
    }
    Point3 center() const { return midpoint(min, max); }
    // (−1, −1, −1) when unbounded.
    Vec3 size() const;
    double volume() const;

    Box3& extend(const Point3& p);
    Box3& extend(const Point3f& p) { return extend(Point3(p.x, p.y, p.z)); }
    Box3& extend(double x, double y, double z) { return extend(Point3(x, y, z)); }
    Box3& unite(const Box3& other);
    bool contains(const Point3& p, double tol) const;
    bool containsBounds(const Box3& other, double tol) const;
    bool overlaps(const Box3& other, double tol) const;
    double distanceTo(const Point3& p) const;
    Box3& transformBy(const Matrix4x3& m);

    bool operator==(const Box3& o) const { return min == o.min && max == o.max; }
    bool operator!=(const Box3& o) const { return !(*this == o); }
};

// The common part of a and b; when they miss each other by less than tol the
// gap itself, otherwise [0, 0] (per axis for the boxes).
Interval intersectWithTolerance(const Interval& a, const Interval& b, double tol);
Box2 intersectWithTolerance(const Box2& a, const Box2& b, double tol);
Box3 intersectWithTolerance(const Box3& a, const Box3& b, double tol);

// Space between two ranges; 0 when they overlap or either is unbounded.
double gap(const Interval& a, const Interval& b);
double distanceBetween(const Interval& a, const Interval& b);
double distanceBetween(const Box2& a, const Box2& b);
double distanceBetween(const Box3& a, const Box3& b);

bool nearlyEqual(const Interval& a, const Interval& b, double tol);
bool nearlyEqual(const Box2& a, const Box2& b, double tol);
bool nearlyEqual(const Box3& a, const Box3& b, double tol);

// Bits 1, 2, 4, 8 for left of, right of, below and above the box; points on
// the border are inside.
int regionCode(const Box2& box, const Point2& p);
// 0 both ends beyond one side, 1 inside, 2 one end inside, 3 the ends on
// opposite sides of one axis, 4 any other pair of outside codes.
int classifySegment(const Box2& box, const Point2& p, const Point2& q);
// Whether origin + t·direction meets the box for some t strictly inside
// (tMin, tMax). A direction nearly parallel to one axis clips against the
// other axis only.
bool clipRay(const Point2& origin, const Vec2& direction, const Box2& box, double tMin, double tMax);
// Separating-axis test of triangle abc against center ± halfSize; touching
// counts as overlapping.
bool triangleOverlapsBox(const Point2f& center, const Vec2f& halfSize, const Point2f& a, const Point2f& b,
                         const Point2f& c);

}  // namespace kyLinear
