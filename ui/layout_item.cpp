/*
 * Stores an item's geometry, label and flags, and carries visits through it. A visit enters at
 * accept, which offers it to the hook for its kind; if the hook declines, traverse puts the item
 * on the context's path and hands it to the window, or straight to visitSelf when there is none.
 * One context serves the whole walk and collects the hit results.
 */
#include "ui/layout_item.h"

#include "ui/layout.h"
#include "ui/rep.h"
#include "ui/window.h"

namespace kyUI {

Point roundHitPoint(const Point& p) { return Point(int(p.x + 0.5), int(p.y + 0.5)); }

WindowLayoutItem::WindowLayoutItem(const std::string& name) : m_name(name) {}

// Drops the rep while the label is still alive; left to member destruction, m_label would go
// first, being declared later.
WindowLayoutItem::~WindowLayoutItem() { m_rep.reset(); }

void WindowLayoutItem::sendGeometry()
{
    Message message(this, Geometry);
    send(message);
}

WindowLayoutItem* WindowLayoutItem::setPosition(double x, double y)
{
    m_position.set(x, y);
    m_positionSet = true;
    // Value and flag are set before this, so a receiver that calls getPosition reads the new
    // place. An equal position is announced again.
    sendGeometry();
    return this;
}

WindowLayoutItem* WindowLayoutItem::setPosition(int x, int y) { return setPosition(double(x), double(y)); }

WindowLayoutItem* WindowLayoutItem::setSize(double width, double height)
{
    m_size.set(width, height);
    m_sizeSet = true;
    sendGeometry();
    return this;
}

WindowLayoutItem* WindowLayoutItem::setSize(int width, int height) { return setSize(double(width), double(height)); }

WindowLayoutItem* WindowLayoutItem::setFrame(const Rectangle& frame)
{
    m_position = frame.origin();
    m_size = frame.size();
    m_positionSet = m_sizeSet = true;
    sendGeometry();
    return this;
}

bool WindowLayoutItem::getPosition(double& x, double& y) const
{
    if (!m_positionSet)
        return false;
    x = m_position.x;
    y = m_position.y;
    return true;
}

bool WindowLayoutItem::getPosition(int& x, int& y) const
{
    if (!m_positionSet)
        return false;
    x = roundToInt(m_position.x);
    y = roundToInt(m_position.y);
    return true;
}

bool WindowLayoutItem::getSize(double& width, double& height) const
{
    if (!m_sizeSet)
        return false;
    width = m_size.x;
    height = m_size.y;
    return true;
}

bool WindowLayoutItem::getSize(int& width, int& height) const
{
    if (!m_sizeSet)
        return false;
    width = roundToInt(m_size.x);
    height = roundToInt(m_size.y);
    return true;
}

WindowLayoutItem* WindowLayoutItem::clearPosition()
{
    // The coordinates stay in m_position, so frame() and hitTest go on using them; no message is
    // sent.
    m_positionSet = false;
    return this;
}

WindowLayoutItem* WindowLayoutItem::clearSize()
{
    m_sizeSet = false;
    return this;
}

WindowLayoutItem* WindowLayoutItem::storeSize(int width, int height)
{
    // After storeSize(80, 20) on an item whose size is unset, getSize still returns false, while
    // size() and hit tests use 80 by 20.
    m_size.set(width, height);
    return this;
}

WindowLayoutItem* WindowLayoutItem::setMargins(int left, int top, int right, int bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    return this;
}

void WindowLayoutItem::getMargins(int& left, int& top, int& right, int& bottom) const
{
    left = m_margins[0];
    top = m_margins[1];
    right = m_margins[2];
    bottom = m_margins[3];
}

WindowLayoutItem* WindowLayoutItem::setRep(WindowLayoutItemRep* rep)
{
    m_rep = rep;
    return this;
}

WindowLayoutItem* WindowLayoutItem::setVisible(bool visible)
{
    m_visible = visible;
    return this;
}

WindowLayoutItem* WindowLayoutItem::setHitTestable(bool hitTestable)
{
    m_hitTestable = hitTestable;
    return this;
}

WindowLayoutItem* WindowLayoutItem::setLabel(const std::string& label)
{
    // An equal label stops here, so a receiver that sets the same label again starts no endless
    // round of messages.
    if (label != m_label) {
        m_label = label;
        Message message(this, Label);
        send(message);
    }
    return this;
}

bool WindowLayoutItem::hasNativeRep() const { return m_rep && m_rep->isNative(); }

// Update, draw and hit visits end at a hidden item before its hook runs. Custom visits do not, so
// a visitor that cares must test isVisible itself. The casts rely on context.kind matching the
// context's real type.
void WindowLayoutItem::accept(ILayoutItemVisitContext& context)
{
    bool handled = false;
    switch (context.kind) {
    case ILayoutItemVisitContext::UpdateKind:
        if (!m_visible)
            return;
        handled = updateHook(static_cast<WindowUpdateContext&>(context));
        break;
    case ILayoutItemVisitContext::DrawKind:
        if (!m_visible)
            return;
        handled = drawHook(static_cast<WindowDrawContext&>(context));
        break;
    case ILayoutItemVisitContext::HitKind:
        if (!m_visible)
            return;
        handled = hitHook(static_cast<WindowHitContext&>(context));
        break;
    case ILayoutItemVisitContext::CustomKind:
        handled = customHook(static_cast<IWindowCustomVisitContext&>(context));
        break;
    }
    if (!handled)
        traverse(context);
}

void WindowLayoutItem::traverse(ILayoutItemVisitContext& context)
{
    context.path.push_back(this);
    WindowLayoutItem* previous = context.current;
    context.current = this;
    if (context.window)
        context.window->visitItem(context, this);
    else
        visitSelf(context);
    context.current = previous;
    context.path.pop_back();
}

bool WindowLayoutItem::visitSelf(ILayoutItemVisitContext& context)
{
    switch (context.kind) {
    case ILayoutItemVisitContext::CustomKind:
        static_cast<IWindowCustomVisitContext&>(context).visit(this);
        return true;
    case ILayoutItemVisitContext::DrawKind: {
        auto& draw = static_cast<WindowDrawContext&>(context);
        if (!m_visible || draw.suppressed)
            return false;
        draw.drawItem(this);
        return true;
    }
    case ILayoutItemVisitContext::HitKind:
        if (!m_visible)
            return false;
        // The answer is not passed on: a miss also returns true here, and the outcome is read from
        // the context.
        hitTest(static_cast<WindowHitContext&>(context));
        return true;
    case ILayoutItemVisitContext::UpdateKind:
        if (!m_visible)
            return false;
        if (m_rep)
            m_rep->update(this);
        return true;
    }
    return false;
}

bool WindowLayoutItem::hitTest(WindowHitContext& context)
{
    if (!m_hitTestable)
        return false;
    const Point p = roundHitPoint(context.localPoint);
    if (!frame().contains(p))
        return false;
    if (m_rep && m_rep->hasHitTest()) {
        // The rep gets the point relative to the item's origin: (12, 9) with the item at (10, 5)
        // becomes (2, 4).
        if (!m_rep->hitTest(this, roundToInt(p.x - m_position.x), roundToInt(p.y - m_position.y)))
            return false;
    }
    // Written after all the tests have passed, so a miss leaves an earlier hit in place, while a
    // later hit replaces it.
    context.found = this;
    pathCollectLayouts(context.path, context.foundLayouts);
    // A layout asks for the visit to go on, as an item inside it may be hit too; a plain item does
    // not.
    context.continueVisit = isLayout();
    return true;
}

}  // namespace kyUI
