#pragma once
// The value types shared by windows and layout items. y points up.

#include "foundation/maths/linear_vector.h"

namespace kyUI {

class DumpContext;

using Point = kyLinear::Point2;
using Size = kyLinear::Vec2;  // x is the width, y the height

// Half away from zero.
int roundToInt(double value);

class Rectangle {
public:
    Rectangle() = default;
    Rectangle(const Point& origin, const Size& size) : m_origin(origin), m_size(size) {}
    Rectangle(double x, double y, double width, double height) : m_origin(x, y), m_size(width, height) {}
    Rectangle(const Rectangle&) = default;
    Rectangle& operator=(const Rectangle&) = default;
    virtual ~Rectangle() = default;

    double x() const { return m_origin.x; }
    double y() const { return m_origin.y; }
    double width() const { return m_size.x; }
    double height() const { return m_size.y; }
    double right() const { return m_origin.x + m_size.x; }
    double top() const { return m_origin.y + m_size.y; }
    const Point& origin() const { return m_origin; }
    const Size& size() const { return m_size; }
    void set(const Point& origin, const Size& size)
    {
        m_origin = origin;
        m_size = size;
    }
    void set(double x, double y, double width, double height)
    {
        m_origin.set(x, y);
        m_size.set(width, height);
    }
    Rectangle moved(double dx, double dy) const { return Rectangle(x() + dx, y() + dy, width(), height()); }

    bool operator==(const Rectangle& other) const { return m_origin == other.m_origin && m_size == other.m_size; }
    bool operator!=(const Rectangle& other) const { return !(*this == other); }

    bool isEmpty() const;
    // Half-open: the right and top edges are outside.
    bool contains(const Point& p) const;
    bool containsRect(const Rectangle& r) const;
    // Touching edges do not intersect; out is left alone then.
    static bool intersect(const Rectangle& a, const Rectangle& b, Rectangle& out);
    static bool unite(const Rectangle& a, const Rectangle& b, Rectangle& out);
    // The point relative to the rectangle's size, in 0..1 or (unit false) -1..1.
    Point relativePoint(const Point& point, bool unit) const;

    void dump(DumpContext& context, int indent, const char* label) const;

private:
    Point m_origin;
    Size m_size;
};

}  // namespace kyUI
