/*
 * Does the rectangle arithmetic: corner tests, overlap, union and relative positions, all in
 * doubles with y up.
 */
#include "ui/geometry.h"

#include "ui/dump_context.h"

#include <algorithm>
#include <cmath>

namespace kyUI {

int roundToInt(double value) { return static_cast<int>(value > 0 ? value + 0.5 : value - 0.5); }

// Both sides must be practically zero; a rectangle 5 wide and 0 high is not empty.
bool Rectangle::isEmpty() const { return std::fabs(width()) < 1e-12 && std::fabs(height()) < 1e-12; }

bool Rectangle::contains(const Point& p) const { return x() <= p.x && p.x < right() && y() <= p.y && p.y < top(); }

bool Rectangle::containsRect(const Rectangle& r) const
{
    // The top right corner falls under the half-open rule too, so a rectangle does not contain
    // itself.
    return contains(r.origin()) && contains(Point(r.right(), r.top()));
}

bool Rectangle::intersect(const Rectangle& a, const Rectangle& b, Rectangle& out)
{
    if (a.x() >= b.right() || a.right() <= b.x() || a.y() >= b.top() || a.top() <= b.y())
        return false;
    const double x = std::max(a.x(), b.x());
    const double y = std::max(a.y(), b.y());
    // The four values are computed before set writes them, so out may be a or b.
    out.set(x, y, std::min(a.right(), b.right()) - x, std::min(a.top(), b.top()) - y);
    return !out.isEmpty();
}

bool Rectangle::unite(const Rectangle& a, const Rectangle& b, Rectangle& out)
{
    const double x = std::min(a.x(), b.x());
    const double y = std::min(a.y(), b.y());
    out.set(x, y, std::max(a.right(), b.right()) - x, std::max(a.top(), b.top()) - y);
    return !out.isEmpty();
}

Point Rectangle::relativePoint(const Point& point, bool unit) const
{
    // Expects the point measured from the rectangle's own corner. With width 101, x = 100 gives 1
    // and x = 50 gives 0.5, or 0 when unit is false. A side of 1 would divide by zero.
    Point r(point.x / (width() - 1), point.y / (height() - 1));
    if (!unit)
        r.set(r.x * 2 - 1, r.y * 2 - 1);
    return r;
}

void Rectangle::dump(DumpContext& context, int indent, const char* label) const
{
    if (label)
        context.print(indent, "Rectangle 0x%p %s:\n", static_cast<const void*>(this), label);
    else
        context.print(indent, "Rectangle 0x%p:\n", static_cast<const void*>(this));
    context.print(indent + 1, "Origin = (%f, %f)\n", x(), y());
    context.print(indent + 1, "Size = (%f, %f)\n", width(), height());
}

}  // namespace kyUI
