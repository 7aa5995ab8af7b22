/*
 * Tests points against rectangles and circles in whole numbers and picks the containing item with
 * the nearest centre. Distances stay squared, so no roots are needed.
 */
#include "ui/hot_regions/hot_region.h"

#include <cstdint>

kyHotItem::kyHotItem(int id, int x, int y, int width, int height)
    : x(x), y(y), width(width), height(height), isCircle(false), id(id)
{}

// isCircle keeps its default of true. Unsigned multiplication has defined wrapping, and a negative
// radius acts like a positive one: -5 also gives 25.
kyHotItem::kyHotItem(int id, int x, int y, int radius)
    : x(x), y(y), radiusSquared(static_cast<int>(static_cast<uint32_t>(radius) * static_cast<uint32_t>(radius))), id(id)
{}

bool kyHotItem::contains(int px, int py) const
{
    if (isCircle)
        return static_cast<uint32_t>(distanceSquared(px, py)) <= static_cast<uint32_t>(radiusSquared);
    // Strict on all four sides, so a width or height of zero or less contains nothing.
    return x < px && px < x + width && y < py && py < y + height;
}

int kyHotItem::distanceSquared(int px, int py) const
{
    // The halves truncate toward zero, as the callers' layouts assume.
    const int cx = isCircle ? x : x + width / 2;
    const int cy = isCircle ? y : y + height / 2;
    // Wrapping 32-bit arithmetic: far-off points compare as unsigned anyway.
    const uint32_t dx = static_cast<uint32_t>(cx) - static_cast<uint32_t>(px);
    // Going below zero does no harm, as the square wraps back: a difference of -3 still adds 9.
    const uint32_t dy = static_cast<uint32_t>(cy) - static_cast<uint32_t>(py);
    return static_cast<int>(dx * dx + dy * dy);
}

kyHotRegion& kyHotRegion::operator=(const kyHotRegion& other)
{
    if (this != &other)
        items = other.items;
    return *this;
}

kyHotRegion::~kyHotRegion() = default;

void kyHotRegion::clear() { items.clear(); }

void kyHotRegion::addRect(int id, int x, int y, int width, int height) { items.emplace_back(id, x, y, width, height); }

void kyHotRegion::addCircle(int id, int x, int y, int radius) { items.emplace_back(id, x, y, radius); }

int kyHotRegion::hitTest(int x, int y) const
{
    uint32_t best = UINT32_MAX;
    int result = -1;
    for (const kyHotItem& item : items) {
        if (!item.contains(x, y))
            continue;
        const uint32_t distance = static_cast<uint32_t>(item.distanceSquared(x, y));
        // Strictly less, so that among equal distances the item added first stays chosen.
        if (distance < best) {
            best = distance;
            result = item.id;
        }
    }
    return result;
}
