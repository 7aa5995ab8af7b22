#include "ui/visit_context.h"

#include "ui/layout.h"

namespace kyUI {

WindowUpdateContext* ILayoutItemVisitContext::asUpdate() { return dynamic_cast<WindowUpdateContext*>(this); }
WindowDrawContext* ILayoutItemVisitContext::asDraw() { return dynamic_cast<WindowDrawContext*>(this); }
WindowHitContext* ILayoutItemVisitContext::asHit() { return dynamic_cast<WindowHitContext*>(this); }
IWindowCustomVisitContext* ILayoutItemVisitContext::asCustom()
{
    return dynamic_cast<IWindowCustomVisitContext*>(this);
}

int pathIndexOf(const ItemPath& path, const WindowLayoutItem* item)
{
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == item)
            return static_cast<int>(i);
    return -1;
}

int pathIndexOfName(const ItemPath& path, const std::string& name)
{
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i]->name() == name)
            return static_cast<int>(i);
    return -1;
}

int pathLastLayoutIndex(const ItemPath& path)
{
    for (int i = static_cast<int>(path.size()) - 2; i >= 0; --i)
        if (path[i]->isLayout())
            return i;
    return -1;
}

bool pathOffsetAfter(const ItemPath& path, int index, Point& out)
{
    if (index < 0 || !(index + 1 < static_cast<int>(path.size())))
        return false;
    Point sum;
    for (size_t i = index + 1; i < path.size(); ++i)
        sum.set(sum.x + path[i]->position().x, sum.y + path[i]->position().y);
    out = sum;
    return true;
}

bool pathOffsetFromStart(const ItemPath& path, Point& out) { return pathOffsetAfter(path, 0, out); }

bool pathOffsetFromParent(const ItemPath& path, Point& out)
{
    return pathOffsetAfter(path, static_cast<int>(path.size()) - 2, out);
}

bool pathOffsetFromLastLayout(const ItemPath& path, Point& out)
{
    return pathOffsetAfter(path, pathLastLayoutIndex(path), out);
}

bool pathOffsetFromItem(const ItemPath& path, const WindowLayoutItem* item, Point& out)
{
    return pathOffsetAfter(path, pathIndexOf(path, item), out);
}

bool pathOffsetFromName(const ItemPath& path, const std::string& name, Point& out)
{
    return pathOffsetAfter(path, pathIndexOfName(path, name), out);
}

int pathCollectLayouts(const ItemPath& path, std::vector<WindowLayout*>& out)
{
    int appended = 0;
    for (auto entry = path.rbegin(); entry != path.rend(); ++entry)
        if ((*entry)->isLayout()) {
            out.push_back(static_cast<WindowLayout*>(*entry));
            ++appended;
        }
    return appended;
}

}  // namespace kyUI
