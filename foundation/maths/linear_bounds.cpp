/*
 * Implements intervals and boxes in two and three dimensions, plus segment, ray and triangle tests
 * against a box. The three bound types hand their corners as spans to common per-axis loops, and a
 * template layer above those loops settles the unbounded cases first, so the loops see plain
 * numbers. An unbounded operand absorbs in unite, is neutral in intersections, contains everything
 * and lies at distance 0. nearlyEqual, regionCode and classifySegment skip that layer and compare
 * the stored corners directly.
 */
#include "foundation/maths/linear_bounds.h"

#include <cmath>
#include <limits>

namespace kyLinear {

const Box2 Box2::unit(Point2(0, 0), Point2(1, 1));

namespace {

// The three bound types share their rules; these work on the corner arrays
// of N components. Whether a bound is unbounded is decided by the caller
// (the boxes look at x only).
struct Span {
    // Points into the bound it was made from, so writing through it changes that bound, and it
    // must not outlive it.
    double* min;
    double* max;
    int n;
};

struct ConstSpan {
    const double* min;
    const double* max;
    int n;
};

ConstSpan spanOf(const Interval& i) { return {&i.min, &i.max, 1}; }
ConstSpan spanOf(const Box2& b) { return {b.min.data(), b.max.data(), 2}; }
ConstSpan spanOf(const Box3& b) { return {b.min.data(), b.max.data(), 3}; }
Span spanOf(Interval& i) { return {&i.min, &i.max, 1}; }
Span spanOf(Box2& b) { return {b.min.data(), b.max.data(), 2}; }
Span spanOf(Box3& b) { return {b.min.data(), b.max.data(), 3}; }

// A NaN coordinate fails both comparisons and leaves its axis unchanged.
void extendBy(Span s, const double* p)
{
    for (int i = 0; i < s.n; ++i) {
        if (s.min[i] > p[i])
            s.min[i] = p[i];
        if (s.max[i] < p[i])
            s.max[i] = p[i];
    }
}

void uniteWith(Span s, ConstSpan o)
{
    for (int i = 0; i < s.n; ++i) {
        if (o.min[i] < s.min[i])
            s.min[i] = o.min[i];
        if (o.max[i] > s.max[i])
            s.max[i] = o.max[i];
    }
}

// The limits are inclusive, and the negated test makes a NaN coordinate count as outside.
bool containsPoint(ConstSpan s, const double* p, double tol)
{
    for (int i = 0; i < s.n; ++i)
        if (!(s.min[i] - tol <= p[i] && p[i] <= s.max[i] + tol))
            return false;
    return true;
}

bool containsSpan(ConstSpan s, ConstSpan o, double tol)
{
    for (int i = 0; i < s.n; ++i)
        if (!(s.min[i] - tol <= o.min[i] && o.max[i] <= s.max[i] + tol))
            return false;
    return true;
}

// Bounds that merely touch do not overlap at tolerance 0: for [0, 1] and [1, 2] the test 1 >= 1
// reports separation. A tolerance of 0.1 moves the limit to 1.1 and they overlap.
bool overlapsSpan(ConstSpan s, ConstSpan o, double tol)
{
    for (int i = 0; i < s.n; ++i)
        if (o.max[i] <= s.min[i] - tol || o.min[i] >= s.max[i] + tol)
            return false;
    return true;
}

// Adds up only the axes on which the point lies outside. From the box (0, 0)-(1, 1) to the point
// (4, 5) the parts are 3 and 4, the distance 5; a point inside gives 0.
double distanceToPoint(ConstSpan s, const double* p)
{
    double sum = 0;
    for (int i = 0; i < s.n; ++i) {
        double d = 0;
        if (p[i] < s.min[i])
            d = s.min[i] - p[i];
        else if (p[i] > s.max[i])
            d = p[i] - s.max[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Measures from the end of the interval that starts first to the start of the other: [0, 1] and
// [3, 4] give 2. Overlapping or nested intervals come out negative and are reported as 0.
double gapOf(double aMin, double aMax, double bMin, double bMax)
{
    double g = aMin < bMin ? bMin - aMax : aMin - bMax;
    return g < 0 ? 0 : g;
}

double distanceBetweenSpans(ConstSpan a, ConstSpan b)
{
    double sum = 0;
    for (int i = 0; i < a.n; ++i) {
        double g = gapOf(a.min[i], a.max[i], b.min[i], b.max[i]);
        sum += g * g;
    }
    return std::sqrt(sum);
}

// Works on each axis by itself. A gap narrower than tol becomes the result: [0, 1] and [1.05, 2]
// with tol 0.1 give [1, 1.05], with the ends swapped so that min stays below max. A wider gap sets
// that axis to [0, 0] while the other axes keep their own results.
void intersectSpans(Span r, ConstSpan b, double tol)
{
    for (int i = 0; i < r.n; ++i) {
        double lo = r.min[i] > b.min[i] ? r.min[i] : b.min[i];
        double hi = r.max[i] < b.max[i] ? r.max[i] : b.max[i];
        if (hi >= lo) {
            r.min[i] = lo;
            r.max[i] = hi;
        } else if (lo - hi < tol) {
            r.min[i] = hi;
            r.max[i] = lo;
        } else {
            r.min[i] = 0;
            r.max[i] = 0;
        }
    }
}

// The comparison is strict, so a tolerance of 0 rejects even identical bounds, and a NaN corner is
// never near.
bool nearSpans(ConstSpan a, ConstSpan b, double tol)
{
    for (int i = 0; i < a.n; ++i)
        if (!(std::fabs(a.min[i] - b.min[i]) < tol))
            return false;
    for (int i = 0; i < a.n; ++i)
        if (!(std::fabs(a.max[i] - b.max[i]) < tol))
            return false;
    return true;
}

template <typename B>
B intersectBounds(const B& a, const B& b, double tol)
{
    // An unbounded operand limits nothing, so the other one is the intersection; two unbounded
    // ones give an unbounded result.
    if (a.isUnbounded())
        return b;
    if (b.isUnbounded())
        return a;
    B r(a);
    intersectSpans(spanOf(r), spanOf(b), tol);
    return r;
}

template <typename B>
double distanceBetweenBounds(const B& a, const B& b)
{
    if (a.isUnbounded() || b.isUnbounded())
        return 0;
    return distanceBetweenSpans(spanOf(a), spanOf(b));
}

// The unbounded rules, shared by the three types.
template <typename B>
B& extendBound(B& b, const double* p)
{
    // An unbounded bound already covers the point. Extending its stored corners would overwrite
    // whatever marks it as unbounded.
    if (!b.isUnbounded())
        extendBy(spanOf(b), p);
    return b;
}

template <typename B>
B& uniteBound(B& b, const B& other)
{
    // Asked first, since the corners of an unbounded operand must not enter the per-axis minimum
    // and maximum.
    if (other.isUnbounded())
        b.setUnbounded();
    else if (!b.isUnbounded())
        uniteWith(spanOf(b), spanOf(other));
    return b;
}

template <typename B>
bool boundContains(const B& b, const double* p, double tol)
{
    return b.isUnbounded() || containsPoint(spanOf(b), p, tol);
}

template <typename B>
bool boundContainsBounds(const B& b, const B& other, double tol)
{
    // The order decides the case of two unbounded bounds: the first contains the second. A bounded
    // one never contains an unbounded one.
    if (b.isUnbounded())
        return true;
    if (other.isUnbounded())
        return false;
    return containsSpan(spanOf(b), spanOf(other), tol);
}

template <typename B>
bool boundsOverlap(const B& b, const B& other, double tol)
{
    return b.isUnbounded() || other.isUnbounded() || overlapsSpan(spanOf(b), spanOf(other), tol);
}

template <typename B>
double boundDistanceTo(const B& b, const double* p)
{
    return b.isUnbounded() ? 0 : distanceToPoint(spanOf(b), p);
}

}  // namespace

// ---- Interval ------------------------------------------------------------

Interval& Interval::extend(double p) { return extendBound(*this, &p); }
Interval& Interval::unite(const Interval& other) { return uniteBound(*this, other); }
bool Interval::contains(double p, double tol) const { return boundContains(*this, &p, tol); }
bool Interval::containsBounds(const Interval& other, double tol) const
{
    return boundContainsBounds(*this, other, tol);
}
bool Interval::overlaps(const Interval& other, double tol) const { return boundsOverlap(*this, other, tol); }
double Interval::distanceTo(double p) const { return boundDistanceTo(*this, &p); }

// ---- Box2 ----------------------------------------------------------------

Point2 Box2::size() const
{
    if (isUnbounded())
        return Point2(-1, -1);
    return Point2(max.x - min.x, max.y - min.y);
}

double Box2::area() const { return isUnbounded() ? -1 : (max.x - min.x) * (max.y - min.y); }

Box2& Box2::extend(const Point2& p) { return extendBound(*this, p.data()); }

Box2& Box2::unite(const Box2& other) { return uniteBound(*this, other); }

// Takes no tolerance and, unlike intersectWithTolerance, does not reset a disjoint axis: x ranges
// [0, 1] and [3, 4] leave min.x = 3 and max.x = 1.
Box2& Box2::intersect(const Box2& other)
{
    if (other.isUnbounded())
        return *this;
    if (isUnbounded())
        return *this = other;
    for (int i = 0; i < 2; ++i) {
        if (other.min[i] > min[i])
            min[i] = other.min[i];
        if (other.max[i] < max[i])
            max[i] = other.max[i];
    }
    return *this;
}

bool Box2::contains(const Point2& p, double tol) const { return boundContains(*this, p.data(), tol); }

bool Box2::containsBounds(const Box2& other, double tol) const { return boundContainsBounds(*this, other, tol); }

bool Box2::overlaps(const Box2& other, double tol) const { return boundsOverlap(*this, other, tol); }

double Box2::distanceTo(const Point2& p) const { return boundDistanceTo(*this, p.data()); }

Box2& Box2::transformBy(const Matrix3x2& m)
{
    if (isUnbounded())
        return *this;
    // Copied before setFromPoint replaces min and max. All four corners are needed, because after
    // a rotation or shear any of them may be the outermost; the result is the axis-aligned box
    // around the transformed one, which can be larger than the shape itself.
    const Point2 corners[4] = {min, Point2(max.x, min.y), Point2(min.x, max.y), max};
    Point2 p;
    m.transformPoint(p, corners[0]);
    setFromPoint(p);
    for (int i = 1; i < 4; ++i) {
        m.transformPoint(p, corners[i]);
        extend(p);
    }
    return *this;
}

// ---- Box3 ----------------------------------------------------------------

Vec3 Box3::size() const
{
    if (isUnbounded())
        return Vec3(-1, -1, -1);
    return max - min;
}

double Box3::volume() const
{
    if (isUnbounded())
        return -1;
    return (max.x - min.x) * (max.y - min.y) * (max.z - min.z);
}

Box3& Box3::extend(const Point3& p) { return extendBound(*this, p.data()); }

Box3& Box3::unite(const Box3& other) { return uniteBound(*this, other); }

bool Box3::contains(const Point3& p, double tol) const { return boundContains(*this, p.data(), tol); }

bool Box3::containsBounds(const Box3& other, double tol) const { return boundContainsBounds(*this, other, tol); }

bool Box3::overlaps(const Box3& other, double tol) const { return boundsOverlap(*this, other, tol); }

double Box3::distanceTo(const Point3& p) const { return boundDistanceTo(*this, p.data()); }

Box3& Box3::transformBy(const Matrix4x3& m)
{
    if (isUnbounded())
        return *this;
    // Kept aside because the first pass of the loop already overwrites min and max.
    const Point3 lo = min, hi = max;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the low or high end per axis, x first: i = 5 is (hi.x, lo.y, hi.z),
        // and 0 to 7 reach all eight corners.
        Point3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        // Input and output are one object here, so transformPoint has to read its argument fully
        // before writing.
        m.transformPoint(corner, corner);
        if (i == 0)
            setFromPoint(corner);
        else
            extend(corner);
    }
    return *this;
}

// ---- free functions ------------------------------------------------------

Interval intersectWithTolerance(const Interval& a, const Interval& b, double tol) { return intersectBounds(a, b, tol); }
Box2 intersectWithTolerance(const Box2& a, const Box2& b, double tol) { return intersectBounds(a, b, tol); }
Box3 intersectWithTolerance(const Box3& a, const Box3& b, double tol) { return intersectBounds(a, b, tol); }

double gap(const Interval& a, const Interval& b)
{
    if (a.isUnbounded() || b.isUnbounded())
        return 0;
    return gapOf(a.min, a.max, b.min, b.max);
}

double distanceBetween(const Interval& a, const Interval& b) { return distanceBetweenBounds(a, b); }
double distanceBetween(const Box2& a, const Box2& b) { return distanceBetweenBounds(a, b); }
double distanceBetween(const Box3& a, const Box3& b) { return distanceBetweenBounds(a, b); }

bool nearlyEqual(const Interval& a, const Interval& b, double tol) { return nearSpans(spanOf(a), spanOf(b), tol); }
bool nearlyEqual(const Box2& a, const Box2& b, double tol) { return nearSpans(spanOf(a), spanOf(b), tol); }
bool nearlyEqual(const Box3& a, const Box3& b, double tol) { return nearSpans(spanOf(a), spanOf(b), tol); }

// One bit per side: 1 below min.x, 2 above max.x, 4 below min.y, 8 above max.y. For the box (0,
// 0)-(1, 1) the point (2, 2) gives 2 + 8 = 10. Points on the border count as inside, code 0.
int regionCode(const Box2& box, const Point2& p)
{
    int code = 0;
    if (p.x < box.min.x)
        code |= 1;
    if (p.x > box.max.x)
        code |= 2;
    if (p.y < box.min.y)
        code |= 4;
    if (p.y > box.max.y)
        code |= 8;
    return code;
}

// Returns 0 when both ends lie beyond the same side, so the segment misses; 1 when both are
// inside; 2 when one is; 3 when it runs straight through between opposite sides; 4 when the codes
// alone cannot tell. Codes 1 and 8, from the left to above, give 4: such a segment may cut the
// corner or pass it by.
int classifySegment(const Box2& box, const Point2& p, const Point2& q)
{
    int cp = regionCode(box, p), cq = regionCode(box, q);
    if (cp & cq)
        return 0;
    if (cp == 0 && cq == 0)
        return 1;
    if (cp == 0 || cq == 0)
        return 2;
    if ((cp == 1 && cq == 2) || (cp == 2 && cq == 1) || (cp == 4 && cq == 8) || (cp == 8 && cq == 4))
        return 3;
    return 4;
}

namespace {
// The parameter range in which the ray lies within [lo, hi] along one axis.
// A component below epsilon leaves the range open when the origin lies
// within the slab and empty otherwise.
bool slab(double origin, double d, double lo, double hi, double& enter, double& leave)
{
    if (std::fabs(d) < Tolerance::epsilon) {
        enter = -std::numeric_limits<double>::infinity();
        leave = std::numeric_limits<double>::infinity();
        return lo <= origin && origin <= hi;
    }
    enter = (lo - origin) / d;
    leave = (hi - origin) / d;
    // A negative direction meets the high side first. With origin 0, d = -2 and the slab [-4, -2]
    // the quotients are 2 and 1, swapped to enter at 1 and leave at 2.
    if (1.0 / d < 0) {
        double t = enter;
        enter = leave;
        leave = t;
    }
    return true;
}
}  // namespace

// Intersects the parameter ranges of the two axes and compares the rest with tMin and tMax.
// Parameters count in lengths of direction, which need not be a unit vector.
bool clipRay(const Point2& origin, const Vec2& direction, const Box2& box, double tMin, double tMax)
{
    if (box.isUnbounded())
        return true;
    double t1, t2, s1, s2;
    if (!slab(origin.x, direction.x, box.min.x, box.max.x, t1, t2))
        return false;
    if (!slab(origin.y, direction.y, box.min.y, box.max.y, s1, s2))
        return false;
    // The ray leaves one slab before it enters the other, so it is never in both at once.
    if (t1 > s2 || s1 > t2)
        return false;
    double entry = t1 > s1 ? t1 : s1;
    double exit = t2 < s2 ? t2 : s2;
    // Strict on both ends: from (-1, 0.5) along (1, 0) the box (0, 0)-(1, 1) is entered at 1, so a
    // tMax of 1 gives false.
    return entry < tMax && exit > tMin;
}

// Looks for a line that separates the two shapes, trying the box's axes first and then the normals
// of the triangle's edges; if none separates them, they overlap. Coordinates are taken relative to
// the box centre, which makes the box symmetric about 0 on each axis tried. Shapes that only touch
// count as overlapping.
bool triangleOverlapsBox(const Point2f& center, const Vec2f& halfSize, const Point2f& a, const Point2f& b,
                         const Point2f& c)
{
    const Vec2f v0 = a - center, v1 = b - center, v2 = c - center;
    auto minOf = [](float p, float q, float r) { return p < q ? (p < r ? p : r) : (q < r ? q : r); };
    auto maxOf = [](float p, float q, float r) { return p > q ? (p > r ? p : r) : (q > r ? q : r); };
    if (minOf(v0.x, v1.x, v2.x) > halfSize.x || maxOf(v0.x, v1.x, v2.x) < -halfSize.x)
        return false;
    if (minOf(v0.y, v1.y, v2.y) > halfSize.y || maxOf(v0.y, v1.y, v2.y) < -halfSize.y)
        return false;

    // Each edge's normal, tested with two vertices (the third projects onto
    // one of them).
    struct EdgeTest {
        Vec2f edge;
        const Vec2f* p;
        const Vec2f* q;
    };
    const EdgeTest tests[3] = {
        {Vec2f(v1.x - v0.x, v1.y - v0.y), &v1, &v2},
        {Vec2f(v2.x - v1.x, v2.y - v1.y), &v0, &v1},
        {Vec2f(v0.x - v2.x, v0.y - v2.y), &v1, &v2},
    };
    for (const EdgeTest& t : tests) {
        const Vec2f& e = t.edge;
        float p = t.p->x * e.y - t.p->y * e.x;
        float q = t.q->x * e.y - t.q->y * e.x;
        float lo = p < q ? p : q, hi = p < q ? q : p;
        // Half the box's extent along the edge normal, in the same unnormalised scale as p and q.
        // For half sizes (1, 1) and the triangle (3, 0), (0, 3), (3, 3) the first edge is (-3, 3):
        // p = 9, q = 18 and r = 6, so the shapes are apart although both axis tests passed.
        float r = std::fabs(e.y) * halfSize.x + std::fabs(e.x) * halfSize.y;
        if (r < lo || -r > hi)
            return false;
    }
    return true;
}

}  // namespace kyLinear
