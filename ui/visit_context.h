#pragma once
// The contexts that walk a window's layout tree: the base with the walk's
// path and stop flag, and the update, draw, hit and custom kinds.

#include "foundation/core/reference_count.h"
#include "ui/geometry.h"

#include <string>
#include <vector>

namespace kyUI {

class Window;
class WindowLayout;
class WindowLayoutItem;
class WindowUpdateContext;
class WindowDrawContext;
class WindowHitContext;
class IWindowCustomVisitContext;

using ItemPath = std::vector<WindowLayoutItem*>;

// Queries on a walk's path (start item first, current item last).
int pathIndexOf(const ItemPath& path, const WindowLayoutItem* item);
int pathIndexOfName(const ItemPath& path, const std::string& name);
int pathLastLayoutIndex(const ItemPath& path);
// Sums the positions of the entries after index.
bool pathOffsetAfter(const ItemPath& path, int index, Point& out);
bool pathOffsetFromStart(const ItemPath& path, Point& out);
bool pathOffsetFromParent(const ItemPath& path, Point& out);
bool pathOffsetFromLastLayout(const ItemPath& path, Point& out);
bool pathOffsetFromItem(const ItemPath& path, const WindowLayoutItem* item, Point& out);
bool pathOffsetFromName(const ItemPath& path, const std::string& name, Point& out);
// Appends the layouts of the path, innermost first.
int pathCollectLayouts(const ItemPath& path, std::vector<WindowLayout*>& out);

class ILayoutItemVisitContext : public ky::ReferenceCount {
public:
    enum Kind { UpdateKind = 0, DrawKind = 1, HitKind = 2, CustomKind = 3 };

    ILayoutItemVisitContext(int kind, Window* window) : kind(kind), window(window) {}

    bool isUpdate() const { return kind == UpdateKind; }
    bool isDraw() const { return kind == DrawKind; }
    bool isHit() const { return kind == HitKind; }
    bool isCustom() const { return kind == CustomKind; }
    WindowUpdateContext* asUpdate();
    WindowDrawContext* asDraw();
    WindowHitContext* asHit();
    IWindowCustomVisitContext* asCustom();

    int kind;
    Window* window;
    WindowLayoutItem* current = nullptr;
    ItemPath path;
    bool continueVisit = true;
};

class Image;

// The render walk: items draw themselves into the target image (the window's
// back buffer); the dirty rectangles are those of this render.
class WindowUpdateContext : public ILayoutItemVisitContext {
public:
    explicit WindowUpdateContext(Window* window, Image* target = nullptr)
        : ILayoutItemVisitContext(UpdateKind, window), target(target)
    {}
    Image* target;
    std::vector<Rectangle> dirtyRects;
};

class WindowDrawContext : public ILayoutItemVisitContext {
public:
    explicit WindowDrawContext(Window* window) : ILayoutItemVisitContext(DrawKind, window) {}
    virtual void drawItem(WindowLayoutItem*) {}
    bool suppressed = false;
};

class WindowHitContext : public ILayoutItemVisitContext {
public:
    WindowHitContext(Window* window, int x, int y)
        : ILayoutItemVisitContext(HitKind, window), point(x, y), localPoint(x, y)
    {}
    Point point;
    Point localPoint;
    std::vector<WindowLayout*> foundLayouts;
    WindowLayoutItem* found = nullptr;
};

// A named walk of its own; visit is called for every item, visible or not.
class IWindowCustomVisitContext : public ILayoutItemVisitContext {
public:
    IWindowCustomVisitContext(Window* window, const std::string& name)
        : ILayoutItemVisitContext(CustomKind, window), name(name)
    {}
    virtual void visit(WindowLayoutItem*) {}
    std::string name;
};

}  // namespace kyUI
