#pragma once
// Two custom walks over a layout tree: finding an item (by identity or by
// name) with its place relative to the start item, and offering an input
// event to the items one after another until one takes it.

#include "ui/events.h"
#include "ui/visit_context.h"

#include <string>
#include <vector>

namespace kyUI {

class WindowLayout;

class ItemFindContext : public IWindowCustomVisitContext {
public:
    ItemFindContext(WindowLayoutItem* target, const std::string& name);
    void visit(WindowLayoutItem* item) override;

    WindowLayoutItem* target() const { return m_target; }
    const ItemPath& foundPath() const { return m_foundPath; }
    const std::string& soughtName() const { return m_name; }
    bool matched() const { return m_matched; }

private:
    WindowLayoutItem* m_target;
    ItemPath m_foundPath;
    std::string m_name;
    bool m_matched = false;
};

class EventForwardContext : public IWindowCustomVisitContext {
public:
    enum Type : unsigned { MouseType = 0, WheelType = 1, KeyType = 2, EnterType = 3, LeaveType = 4 };

    EventForwardContext(InputEvent* event, unsigned type);
    void visit(WindowLayoutItem* item) override;
    WindowLayoutItem* handler() const { return m_handler; }

private:
    InputEvent* m_event;
    WindowLayoutItem* m_handler = nullptr;
    unsigned m_type;
};

class LayoutItemFinder {
public:
    LayoutItemFinder() = default;
    LayoutItemFinder(const LayoutItemFinder&) = delete;
    LayoutItemFinder& operator=(const LayoutItemFinder&) = delete;

    bool findItem(WindowLayoutItem* start, WindowLayoutItem* item);
    // The first item in visit order with that exact name.
    WindowLayoutItem* findItemByName(WindowLayoutItem* start, const std::string& name);

    // Only after a successful search.
    WindowLayoutItem* foundItem() const;
    // In the start item's coordinates; false for the start item itself or
    // an item without a size.
    bool foundFrame(Rectangle& out) const;
    int foundLayouts(std::vector<WindowLayout*>& out) const;
    bool holdsResult() const { return static_cast<bool>(m_context); }

private:
    bool search(WindowLayoutItem* start, ItemFindContext* context);
    ky::RefPtr<ItemFindContext> m_context;
};

WindowLayoutItem* forwardMouseEvent(WindowLayoutItem* start, MouseEvent& event);
WindowLayoutItem* forwardWheelEvent(WindowLayoutItem* start, WheelEvent& event);
WindowLayoutItem* forwardKeyEvent(WindowLayoutItem* start, KeyEvent& event);
WindowLayoutItem* forwardEnter(WindowLayoutItem* start);
WindowLayoutItem* forwardLeave(WindowLayoutItem* start);

}  // namespace kyUI
