/*
 * Answers the geometric queries with a few shared steps: a parameter along a segment or line, a
 * cross product whose size exposes near-parallel input, and a line-plane intersection.
 * closestOnSecondLine, intersectPlanes, intersectThreePlanes and clipToBox all rest on
 * intersectPlane; lineIntersection lifts its 2D input to z = 0 to reuse closestOnSecondLine, and
 * intersectCylinder hands its equation to solveQuadratic. Segment parameters are fractions of
 * delta while line parameters are lengths, so the two must not be mixed. No state is kept between
 * calls, and flags or counts have to be read before the values they qualify.
 */
#include "foundation/maths/linear_geometry.h"

#include <cmath>

namespace kyLinear {

namespace {
// Expects a ≤ b; with the bounds swapped the result depends on which test comes first.
double clampParameter(double t, double a, double b) { return t < a ? a : (t > b ? b : t); }

Point3 lift(const Point2& p) { return Point3(p.x, p.y, 0); }

// A direction mapped as a vector and normalised again.
UnitVec3 mapDirection(const Matrix4x3& m, const UnitVec3& u)
{
    Vec3 d;
    m.transformVector(d, u.vec());
    return UnitVec3(d);
}

// The matrix that maps normals for m (a plain copy when m is singular).
Matrix4x3 normalMatrixOf(const Matrix4x3& m)
{
    Matrix4x3 n;
    bool ok;
    m.normalMatrix(n, ok);
    return n;
}
}  // namespace

// ---- segments ------------------------------------------------------------

Point2 Segment2::closestPoint(const Point2& p, double& t) const
{
    t = parameterOf(p);
    return pointAt(t);
}

// Clamping the parameter is enough because distance to p only grows away from the foot of the
// perpendicular; a = 0, b = 1 gives the nearest point of the segment itself.
Point2 Segment2::closestPointClamped(const Point2& p, double a, double b) const
{
    return pointAt(clampParameter(parameterOf(p), a, b));
}

bool Segment2::intersectParameters(const Segment2& other, double& t, double& s, bool& within) const
{
    const Vec2& d = delta;
    const Vec2& e = other.delta;
    Vec2 w = origin - other.origin;
    double den = d.x * e.y - e.x * d.y;
    // den is the cross product of the unnormalised deltas, so it shrinks with their lengths as
    // well as with the angle: two very short segments can count as parallel even when they are
    // perpendicular.
    if (std::fabs(den) < Tolerance::epsilon) {
        t = s = 0;
        within = false;
        return false;
    }
    t = (e.x * w.y - e.y * w.x) / den;
    s = (d.x * w.y - d.y * w.x) / den;
    within = 0 <= t && t <= 1 && 0 <= s && s <= 1;
    return true;
}

Point3 Segment3::closestPoint(const Point3& p, double& t) const
{
    t = parameterOf(p);
    return pointAt(t);
}

Point3 Segment3::closestPointClamped(const Point3& p, double a, double b) const
{
    return pointAt(clampParameter(parameterOf(p), a, b));
}

Segment3& Segment3::transformBy(const Matrix4x3& m)
{
    m.transformPoint(origin, origin);
    // Mapping delta as a vector, without normalising, keeps parameters: the point at t before the
    // transform is still at t afterwards.
    m.transformVector(delta, delta);
    return *this;
}

// ---- lines and planes ----------------------------------------------------

double Line3::distanceTo(const Point3& p) const
{
    Vec3 w = p - origin;
    return (w - direction.dot(w) * direction).length();
}

Line3& Line3::transformBy(const Matrix4x3& m)
{
    m.transformPoint(origin, origin);
    // The direction is normalised again, so t stays a length. Under a uniform scale by 2 the point
    // that was at t = 3 is found at t = 6.
    direction = mapDirection(m, direction);
    return *this;
}

void Plane3::setFromPoints(const Point3& p0, const Point3& p1, const Point3& p2)
{
    origin = p0;
    normal = cross(p1 - p0, p2 - p0);
}

void Plane3::setFromSpan(const Point3& p, const Vec3& u, const Vec3& v)
{
    origin = p;
    normal = cross(u, v);
}

double Plane3::distanceTo(const Point3& p) const { return std::fabs(signedDistance(p)); }

Plane3& Plane3::transformBy(const Matrix4x3& m, const Matrix4x3& n)
{
    m.transformPoint(origin, origin);
    // Normals need n, not m. Stretching x by 2 turns the in-plane direction (1, −1, 0) into (2,
    // −1, 0); the normal (1, 1, 0) must become parallel to (0.5, 1, 0) to stay perpendicular,
    // whereas m would give (2, 1, 0).
    normal = mapDirection(n, normal);
    return *this;
}

Plane3& Plane3::transformBy(const Matrix4x3& m) { return transformBy(m, normalMatrixOf(m)); }

// A line perpendicular to the plane projects to a single point; its projected direction is then
// zero and valid comes back false.
Line3 projectLine(const Line3& line, const Plane3& plane, bool& valid)
{
    Line3 r(plane.projectPoint(line.origin), plane.projectVector(line.direction.vec()));
    valid = r.direction.valid;
    return r;
}

bool coincides(const Line3& a, const Line3& b)
{
    return isParallel(a.direction, b.direction, Tolerance::cosAngular) && b.distanceTo(a.origin) < Tolerance::epsilon;
}

bool coincides(const Plane3& a, const Plane3& b)
{
    return isParallel(a.normal, b.normal, Tolerance::cosAngular) && b.distanceTo(a.origin) < Tolerance::epsilon;
}

// ---- plane frames --------------------------------------------------------

void PlaneFrame3::setFrame(const Point3& origin_, const UnitVec3& normal_, const Vec3& uAxis_, const Vec3& vAxis_,
                           bool keepLength)
{
    origin = origin_;
    normal = normal_;
    uAxis = uAxis_;
    vAxis = vAxis_;
    orthogonalize(keepLength);
}

void PlaneFrame3::setFromAxes(const Point3& origin_, const Vec3& uAxis_, const Vec3& vAxis_, bool keepLength)
{
    setFrame(origin_, UnitVec3(cross(uAxis_, vAxis_)), uAxis_, vAxis_, keepLength);
}

void PlaneFrame3::setFromPoints(const Point3& p0, const Point3& p1, const Point3& p2)
{
    setFromAxes(p0, p1 - p0, p2 - p0, true);
}

// uAxis is never changed; vAxis keeps only its part along normal × uAxis, on the side where it
// already was. With normal +z, uAxis (2, 0, 0) and vAxis (1, 3, 0), vAxis becomes (0, 3, 0), or
// (0, 2, 0) with keepLength.
void PlaneFrame3::orthogonalize(bool keepLength)
{
    UnitVec3 w(cross(normal, uAxis));
    vAxis = w.dot(vAxis) * w;
    if (keepLength)
        vAxis *= uAxis.length() / vAxis.length();
}

// Each coordinate is measured on its own axis, which is correct only while the axes are
// perpendicular, as orthogonalize leaves them. Coordinates count axis lengths, not distance units.
Point2 PlaneFrame3::coordinatesOf(const Point3& p) const
{
    Vec3 w = p - origin;
    return Point2(parameterAlong(w, uAxis), parameterAlong(w, vAxis));
}

Point3 PlaneFrame3::projectPoint(const Point3& p, Point2& coords) const
{
    coords = coordinatesOf(p);
    return pointAt(coords);
}

// Flipping uAxis together with the normal keeps uAxis × vAxis on the normal's side. The same point
// then has its first coordinate negated and its second unchanged.
PlaneFrame3 PlaneFrame3::reversed() const
{
    PlaneFrame3 r(*this);
    r.normal.negate();
    r.uAxis.negate();
    return r;
}

PlaneFrame3& PlaneFrame3::transformBy(const Matrix4x3& m, const Matrix4x3& n)
{
    m.transformPoint(origin, origin);
    normal = mapDirection(n, normal);
    m.transformVector(uAxis, uAxis);
    m.transformVector(vAxis, vAxis);
    // A shear or uneven scale can leave the mapped axes oblique. This step reads the normal, so
    // the normal has to be mapped first; passing false keeps the scale that m gave vAxis.
    orthogonalize(false);
    return *this;
}

PlaneFrame3& PlaneFrame3::transformBy(const Matrix4x3& m) { return transformBy(m, normalMatrixOf(m)); }

bool PlaneFrame3::operator==(const PlaneFrame3& o) const
{
    return origin == o.origin && normal.x == o.normal.x && normal.y == o.normal.y && normal.z == o.normal.z &&
           uAxis == o.uAxis && vAxis == o.vAxis;
}

bool nearlyEqual(const PlaneFrame3& a, const PlaneFrame3& b)
{
    const double eps = Tolerance::epsilon;
    return isParallel(a.normal, b.normal, Tolerance::cosAngular) && nearlyEqual(a.origin, b.origin, eps) &&
           nearlyEqual(a.uAxis, b.uAxis, eps) && nearlyEqual(a.vAxis, b.vAxis, eps);
}

// ---- intersections -------------------------------------------------------

bool intersectRaySegment(const Point2& origin, const Vec2& direction, const Point2& q0, const Point2& q1, double& t,
                         double& s, bool& determined)
{
    const double eps = Tolerance::epsilon;
    determined = false;
    if (direction.length() < eps || nearlyEqual(q0, q1, eps))
        return false;
    const Vec2& d = direction;
    Vec2 e = q1 - q0;
    Vec2 w = origin - q0;
    double den = e.y * d.x - e.x * d.y;
    double num = w.y * e.x - w.x * e.y;
    // t and s are written here even when the result is false, and then describe where the
    // unbounded lines cross.
    if (std::fabs(den) >= eps) {
        t = num / den;
        s = (w.y * d.x - w.x * d.y) / den;
        determined = true;
        return t >= 0 && 0 <= s && s <= 1;
    }
    if (std::fabs(num) >= eps) {
        // Parallel and apart.
        determined = true;
        t = s = 0;
        return false;
    }
    // On one line: compare the segment's ends with the ray's start.
    double t0 = parameterAlong(q0 - origin, d);
    double t1 = parameterAlong(q1 - origin, d);
    // The segment starts at the ray's origin and runs backwards, so they share just that point.
    // The mirrored case, with q1 at the origin, is handled below with s = 1.
    if (std::fabs(t0) < eps && t1 < 0) {
        determined = true;
        t = s = 0;
        return true;
    }
    if (std::fabs(t1) >= eps) {
        // The whole segment lies behind the ray. t and s are not written here, so they are usable
        // only when both the return value and determined are true.
        if (t0 < 0 && t1 < 0) {
            determined = true;
            return false;
        }
        return true;  // an overlap, no single point
    }
    if (t0 < 0) {
        determined = true;
        t = 0;
        s = 1;
    }
    return true;
}

bool lineIntersection(const Point2& a0, const Point2& a1, const Point2& b0, const Point2& b1, double& tA, Point2& point,
                      bool& pointValid, double tol)
{
    tA = -1;
    pointValid = false;
    Segment3 sa, sb;
    sa.setFromPoints(lift(a0), lift(a1));
    sb.setFromPoints(lift(b0), lift(b1));
    Line3 la(sa), lb(sb);
    if (!la.isValid() || !lb.isValid())
        return false;

    double t0, t1;
    Point3 p0 = sa.closestPoint(lift(b0), t0);
    Point3 p1 = sa.closestPoint(lift(b1), t1);
    double d0 = distanceSquared(p0, lift(b0));
    double d1 = distanceSquared(p1, lift(b1));
    const double tol2 = tol * tol;

    if (d0 < tol2 && d1 < tol2) {
        // B lies on A's line: they meet where the parameter ranges overlap.
        Interval range;
        range.setFromPoint(t0);
        range.extend(t1);
        if (!Interval(0, 1).overlaps(range, 0))
            return false;
        // The overlap is the range cut to [0, 1]. For A from x = 0 to 10 and B from 5 to 15 the
        // range is [0.5, 1.5], giving lo = 0.5, hi = 1: tA is 0.5 and no single point is reported.
        // With B from 10 to 20, lo = hi = 1 and the shared end is the point.
        double lo = range.min > 0 ? range.min : 0;
        double hi = range.max < 1 ? range.max : 1;
        tA = lo;
        Point3 atLo = sa.pointAt(lo);
        if (hi - lo < 0.001 && nearlyEqual(atLo, sa.pointAt(hi), tol)) {
            pointValid = true;
            point = Point2(atLo.x, atLo.y);
        }
        return true;
    }

    bool hit;
    Point3 p = closestOnSecondLine(la, lb, Tolerance::sinAngularSquared, hit);
    if (!hit)
        return false;
    // Set before the end checks, so the crossing of the two lines is available even when the
    // segments themselves miss.
    pointValid = true;
    point = Point2(p.x, p.y);
    // A crossing just beyond an end still counts when it lies within tol of
    // that end.
    auto accepts = [&](double t, const Point2& start, const Point2& end) {
        return (0 <= t && t <= 1) || (t < 0 && nearlyEqual(p, lift(start), tol)) ||
               (t > 1 && nearlyEqual(p, lift(end), tol));
    };
    double ta = sa.parameterOf(p);
    double tb = sb.parameterOf(p);
    if (accepts(ta, a0, a1) && accepts(tb, b0, b1)) {
        // May lie slightly outside [0, 1] because of the tolerance at the ends, so the return
        // value, not the sign of tA, tells whether the segments meet.
        tA = ta;
        return true;
    }
    return false;
}

Point3 intersectPlane(const Line3& line, const Plane3& plane, double tol, bool& hit)
{
    const Vec3 u = line.direction.vec();
    // With both vectors of unit length, e is the sine of the angle between line and plane, and tol
    // is compared with that. A line lying in the plane therefore also reports no hit.
    double e = plane.normal.dot(u);
    if (std::fabs(e) < tol) {
        hit = false;
        return line.origin;
    }
    // Signed distance of the line's origin divided by the approach rate. For the plane z = 2 and a
    // line from (0, 0, 5) along −z: −(−2 + 5) / −1 = 3.
    double t = -(plane.planeConstant() + plane.normal.dot(Vec3(line.origin))) / e;
    hit = true;
    return line.origin + t * u;
}

Point3 closestOnSecondLine(const Line3& a, const Line3& b, double tol, bool& hit)
{
    Vec3 c = cross(a.direction, b.direction);
    // c·c is the squared sine of the angle between the lines, so tol must be a squared sine too.
    if (c.dot(c) < tol) {
        hit = false;
        return a.origin;
    }
    // The plane through line a that holds the common perpendicular.
    Plane3 plane(a.origin, UnitVec3(cross(c, a.direction)));
    bool planeHit;
    // planeHit can be ignored: the sine compared with tol inside is at least its own square, which
    // has just passed the same tol.
    Point3 p = intersectPlane(b, plane, tol, planeHit);
    hit = true;
    return p;
}

Line3 intersectPlanes(const Plane3& a, const Plane3& b, bool& hit)
{
    UnitVec3 d(cross(a.normal, b.normal));
    if (!d.valid) {
        hit = false;
        return Line3(a.origin, a.normal);
    }
    // A line inside b that crosses a.
    Vec3 w = a.normal.vec() - a.normal.dot(b.normal) * b.normal;
    // w is a's normal with its part along b's normal removed, so this line stays in b and heads
    // straight for a; where it meets a is a point of both planes.
    Line3 inB(b.origin, w);
    Point3 x = intersectPlane(inB, a, Tolerance::epsilonSquared, hit);
    return Line3(x, d);
}

Point3 intersectThreePlanes(const Plane3& a, const Plane3& b, const Plane3& c, bool& hit)
{
    bool lineHit, pointHit;
    Line3 line = intersectPlanes(a, b, lineHit);
    Point3 p = intersectPlane(line, c, Tolerance::sinAngularSquared, pointHit);
    // Both flags are needed: when a and b are parallel, intersectPlanes returns a's normal line as
    // a fallback, and that line may well cross c.
    hit = lineHit && pointHit;
    return p;
}

int intersectCylinder(const Line3& line, const Line3& axis, double radius, double t[2])
{
    // Move the axis onto the z axis; lengths along the line are kept.
    Matrix4x3 r(1);
    r.rotateOnto(axis.direction, UnitVec3::axisZ);
    r.translate(-Vec3(axis.origin));
    Line3 l(line);
    l.transformBy(r);
    const double dx = l.direction.x, dy = l.direction.y, ox = l.origin.x, oy = l.origin.y;
    double roots[2];
    // With the axis on z only x and y matter: (ox + t·dx)² + (oy + t·dy)² = radius². A line
    // parallel to the axis has no squared term, so the solver returns fewer than 2 and the answer
    // is 0, even for a line on the surface.
    if (solveQuadratic(dx * dx + dy * dy, 2 * (ox * dx + oy * dy), ox * ox + oy * oy - radius * radius, roots) != 2)
        return 0;
    // Near tangency the two roots merge into one, and only t[0] is written.
    if (std::fabs(roots[1] - roots[0]) < Tolerance::epsilon) {
        t[0] = roots[0];
        return 1;
    }
    t[0] = roots[0];
    t[1] = roots[1];
    return 2;
}

int solveQuadratic(double a, double b, double c, double roots[2])
{
    const double eps = Tolerance::epsilon;
    // Without a squared term the equation is linear and fills only roots[0]. If b vanishes as well
    // the count is 0, whatever c is.
    if (std::fabs(a) < eps) {
        if (std::fabs(b) < eps)
            return 0;
        roots[0] = -c / b;
        return 1;
    }
    double k = b / (2 * a);
    double h = k * a * k;
    if (std::fabs(h) >= eps) {
        // Written so that neither root loses precision to cancellation.
        double g = c / h;
        if (1 - g < 0)
            return 0;
        double r = std::sqrt(1 - g);
        // The sum in the first root has two terms of equal sign, and the second root follows from
        // the product c / a. For x² − 10x + 21: k = −5, g = 0.84, r = 0.4, so x1 = 7 and x2 = 3. A
        // double root is returned twice, with count 2.
        double x1 = (-1 - r) * k;
        double x2 = g * k / (-1 - r);
        roots[0] = x1 < x2 ? x1 : x2;
        roots[1] = x1 < x2 ? x2 : x1;
        return 2;
    }
    if (std::fabs(c) < eps) {
        roots[0] = roots[1] = 0;
        return 2;
    }
    // Here the linear term is negligible, leaving x² = q; x² − 4 gives −2 and 2.
    double q = -c / a;
    if (q > 0) {
        roots[0] = -std::sqrt(q);
        roots[1] = std::sqrt(q);
        return 2;
    }
    return 0;
}

Interval parameterRange(const Box3& box, const Line3& line)
{
    Interval range;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 takes maximum x, minimum y and maximum z. The
        // parameter is linear in position, so its extremes over the box occur at corners.
        Point3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                      (i & 4) ? box.max.z : box.min.z);
        double t = line.parameterOf(corner);
        if (i == 0)
            range.setFromPoint(t);
        else
            range.extend(t);
    }
    return range;
}

Interval clipToBox(const Segment3& segment, const Box3& box)
{
    const Line3 line(segment);
    const Point3 corners[2] = {box.min, box.max};
    const UnitVec3* normals[3] = {&UnitVec3::axisZ, &UnitVec3::axisX, &UnitVec3::axisY};
    double params[6];
    int count = 0;
    for (const Point3& corner : corners)
        for (const UnitVec3* normal : normals) {
            bool hit;
            // Faces parallel to the line give no hit and are skipped. For the box from 0 to 1 on
            // each axis and a segment from (−1, 0.5, 0.5) to (3, 0.5, 0.5), only the x faces
            // count, at 0.25 and 0.5.
            Point3 p = intersectPlane(line, Plane3(corner, *normal), Tolerance::sinAngularSquared, hit);
            if (hit && box.contains(p, Tolerance::epsilon))
                params[count++] = segment.parameterOf(p);
        }
    Interval result;
    // Unbounded means no crossing here, although Interval's own tests treat it as the whole line,
    // so callers must check isUnbounded() first.
    if (count < 2) {
        result.setUnbounded();
        return result;
    }
    result.setFromPoint(params[0]);
    for (int i = 1; i < count; ++i)
        result.extend(params[i]);
    // Not cut to [0, 1]: the range can reach beyond the segment's ends.
    return result;
}

bool areCollinear(const Point3& a, const Point3& b, const Point3& c, double tol)
{
    if (nearlyEqual(a, b, tol) || nearlyEqual(a, c, tol) || nearlyEqual(b, c, tol))
        return true;
    // The farthest pair spans the line; the third point is tested against it.
    const Point3* first = &a;
    const Point3* second = &b;
    const Point3* third = &c;
    double l2 = distanceSquared(a, b);
    double ac = distanceSquared(a, c);
    if (ac > l2) {
        l2 = ac;
        second = &c;
        third = &b;
    }
    double bc = distanceSquared(b, c);
    if (bc > l2) {
        l2 = bc;
        first = &b;
        second = &c;
        third = &a;
    }
    Point3 m = midpoint(*first, *second);
    Vec3 v = *third - m;
    Vec3 d = *second - *first;
    double dv = d.dot(v);
    // Comparing squares avoids a root and a division; the test amounts to distance from the line ≤
    // tol times the span's length. With tol 0.01 and a span of 10, an offset of 0.05 passes: 0.25
    // ≤ 1. In the early checks above, tol is a plain distance instead.
    double slack = tol * l2;
    return v.dot(v) * l2 <= dv * dv + slack * slack;
}

}  // namespace kyLinear
