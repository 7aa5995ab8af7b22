#include "ui/item_finder.h"

#include "ui/layout.h"

namespace kyUI {

ItemFindContext::ItemFindContext(WindowLayoutItem* target, const std::string& name)
    : IWindowCustomVisitContext(nullptr, "com.vrnt.qmp.ItemFinder"), m_target(target), m_name(name)
{}

void ItemFindContext::visit(WindowLayoutItem* item)
{
    const bool match = m_target ? item == m_target : item->name() == m_name;
    if (!match)
        return;
    m_matched = true;
    m_target = item;
    continueVisit = false;
    m_foundPath = path;
}

bool LayoutItemFinder::search(WindowLayoutItem* start, ItemFindContext* context)
{
    m_context = context;
    start->accept(*context);
    if (context->matched())
        return true;
    m_context.reset();
    return false;
}

bool LayoutItemFinder::findItem(WindowLayoutItem* start, WindowLayoutItem* item)
{
    return search(start, new ItemFindContext(item, std::string()));
}

WindowLayoutItem* LayoutItemFinder::findItemByName(WindowLayoutItem* start, const std::string& name)
{
    return search(start, new ItemFindContext(nullptr, name)) ? m_context->target() : nullptr;
}

WindowLayoutItem* LayoutItemFinder::foundItem() const { return m_context ? m_context->target() : nullptr; }

bool LayoutItemFinder::foundFrame(Rectangle& out) const
{
    if (!m_context)
        return false;
    Point offset;
    if (!pathOffsetFromStart(m_context->foundPath(), offset))
        return false;
    double width = 0, height = 0;
    if (!m_context->target()->getSize(width, height))
        return false;
    out.set(offset.x, offset.y, width, height);
    return true;
}

int LayoutItemFinder::foundLayouts(std::vector<WindowLayout*>& out) const
{
    return m_context ? pathCollectLayouts(m_context->foundPath(), out) : 0;
}

EventForwardContext::EventForwardContext(InputEvent* event, unsigned type)
    : IWindowCustomVisitContext(nullptr, "com.vrnt.qmp.eventForwardContext"), m_event(event), m_type(type)
{}

void EventForwardContext::visit(WindowLayoutItem* item)
{
    bool taken = false;
    switch (m_type) {
    case MouseType:
        taken = item->handleMouseEvent(static_cast<MouseEvent&>(*m_event));
        break;
    case WheelType:
        taken = item->handleWheelEvent(static_cast<WheelEvent&>(*m_event));
        break;
    case KeyType:
        taken = item->handleKeyEvent(static_cast<KeyEvent&>(*m_event));
        break;
    case EnterType:
        taken = item->handleMouseEnter();
        break;
    case LeaveType:
        taken = item->handleMouseLeave();
        break;
    }
    if (taken) {
        m_handler = item;
        continueVisit = false;
    }
}

namespace {

WindowLayoutItem* forwardTo(WindowLayoutItem* start, InputEvent* event, unsigned type)
{
    ky::RefPtr<EventForwardContext> context(new EventForwardContext(event, type));
    start->accept(*context);
    return context->handler();
}

}  // namespace

WindowLayoutItem* forwardMouseEvent(WindowLayoutItem* start, MouseEvent& event)
{
    return forwardTo(start, &event, EventForwardContext::MouseType);
}
WindowLayoutItem* forwardWheelEvent(WindowLayoutItem* start, WheelEvent& event)
{
    return forwardTo(start, &event, EventForwardContext::WheelType);
}
WindowLayoutItem* forwardKeyEvent(WindowLayoutItem* start, KeyEvent& event)
{
    return forwardTo(start, &event, EventForwardContext::KeyType);
}
WindowLayoutItem* forwardEnter(WindowLayoutItem* start)
{
    return forwardTo(start, nullptr, EventForwardContext::EnterType);
}
WindowLayoutItem* forwardLeave(WindowLayoutItem* start)
{
    return forwardTo(start, nullptr, EventForwardContext::LeaveType);
}

}  // namespace kyUI
