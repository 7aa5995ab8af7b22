#pragma once
// kyHotRegion: an ordered table of rectangles and circles, each with an id.
// A point picks the item that contains it and whose centre lies nearest;
// the region knows nothing of windows, so callers choose the coordinate
// space and rebuild the table whenever their layout changes.
#include <vector>

struct kyHotItem {
    int x = 0;  // rectangle: left edge; circle: centre
    int y = 0;  // rectangle: top edge; circle: centre
    int width = 0;
    int height = 0;
    int radiusSquared = 0;
    bool isCircle = true;
    int id = 0;

    kyHotItem() = default;
    kyHotItem(int id, int x, int y, int width, int height);
    kyHotItem(int id, int x, int y, int radius);

    // Rectangles leave their edges out; circles keep their boundary.
    bool contains(int px, int py) const;
    int distanceSquared(int px, int py) const;
};

class kyHotRegion {
public:
    kyHotRegion() = default;
    kyHotRegion(const kyHotRegion& other) = default;
    kyHotRegion& operator=(const kyHotRegion& other);
    virtual ~kyHotRegion();

    void clear();
    void addRect(int id, int x, int y, int width, int height);
    void addCircle(int id, int x, int y, int radius);
    // The id of the containing item nearest by centre (the first of equals),
    // or -1 when no item contains the point.
    int hitTest(int x, int y) const;

    std::vector<kyHotItem> items;
};
