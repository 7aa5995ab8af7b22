#pragma once
// Strokes of points, layers of strokes and documents of layers, each with
// the bounding box of what it holds; layers and documents carry annotations.
#include "penfiles/epos_point.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace Epos {

template <class T>
class Region {
public:
    Region() = default;
    Region(const Region&) = default;
    Region(Region&&) = default;
    Region& operator=(const Region&) = default;
    Region& operator=(Region&&) = default;
    virtual ~Region() = default;

    virtual void add(const T& child)
    {
        takeCorners(child);
        elements.push_back(child);
    }
    // Readers hand over a child they built, without a deep copy.
    void add(T&& child)
    {
        takeCorners(child);
        elements.push_back(std::move(child));
    }
    virtual void append(const T& child) { add(child); }
    virtual void addFront(const T& child) = 0;
    virtual void updateBounds(const T& child) = 0;

    size_t size() const { return elements.size(); }

    Property<Point> boundsMin;
    Property<Point> boundsMax;
    std::deque<T> elements;

protected:
    void insertFront(const T& child)
    {
        takeCorners(child);
        elements.push_front(child);
    }

    // Grows the box to take in [lower, upper]; ties leave a corner alone.
    void grow(const Point& lower, const Point& upper)
    {
        const Point& min = boundsMin.get();
        if (min.x.get() > lower.x.get() || min.y.get() > lower.y.get())
            boundsMin.set(
                Point(std::min(min.x.get(), lower.x.get()), std::min(min.y.get(), lower.y.get()), 0.0, 0, 0, 0, 0));
        const Point& max = boundsMax.get();
        if (max.x.get() < upper.x.get() || max.y.get() < upper.y.get())
            boundsMax.set(
                Point(std::max(max.x.get(), upper.x.get()), std::max(max.y.get(), upper.y.get()), 0.0, 0, 0, 0, 0));
    }

private:
    // The first child gives the corners; later ones grow them.
    void takeCorners(const T& child)
    {
        if (!elements.empty()) {
            updateBounds(child);
            return;
        }
        boundsMin.set(lowerCorner(child));
        boundsMax.set(upperCorner(child));
    }

    static const Point& lowerCorner(const Point& point) { return point; }
    static const Point& upperCorner(const Point& point) { return point; }
    template <class U>
    static const Point& lowerCorner(const Region<U>& region)
    {
        return region.boundsMin.get();
    }
    template <class U>
    static const Point& upperCorner(const Region<U>& region)
    {
        return region.boundsMax.get();
    }
};

template <class T>
class AnnotatedRegion : public Region<T> {
public:
    // Annotation type to text, in byte-wise key order.
    std::map<std::string, std::string> annotations;
};

class Stroke : public Region<Point> {
public:
    void addFront(const Point& point) override { insertFront(point); }
    void updateBounds(const Point& point) override { grow(point, point); }
};

class Layer : public AnnotatedRegion<Stroke> {
public:
    void addFront(const Stroke& stroke) override { insertFront(stroke); }
    void updateBounds(const Stroke& stroke) override { grow(stroke.boundsMin.get(), stroke.boundsMax.get()); }
};

class Document : public AnnotatedRegion<Layer> {
public:
    void addFront(const Layer& layer) override { insertFront(layer); }
    void updateBounds(const Layer& layer) override { grow(layer.boundsMin.get(), layer.boundsMax.get()); }

    Property<bool> loaded{false};
};

// A cursor over the children of one region.
template <class T>
class RegionIterator {
public:
    explicit RegionIterator(Region<T>& region) : m_region(&region) {}

    T* current() const { return m_position < m_region->elements.size() ? &m_region->elements[m_position] : nullptr; }
    bool next()
    {
        if (m_position >= m_region->elements.size())
            return false;
        ++m_position;
        return true;
    }

private:
    Region<T>* m_region;
    size_t m_position = 0;
};

}  // namespace Epos
