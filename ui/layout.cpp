#include "ui/layout.h"

#include "ui/rep.h"

#include <algorithm>

namespace kyUI {

WindowLayout::WindowLayout(const std::string& name, int kind) : WindowLayoutItem(name), m_kind(kind)
{
    setHitTestable(false);
}

WindowLayout::~WindowLayout()
{
    std::vector<WindowLayoutItem*> children;
    children.swap(m_children);
    for (WindowLayoutItem* child : children)
        child->release();
}

WindowLayoutItem* WindowLayout::appendItem(WindowLayoutItem* item)
{
    item->retain();
    m_children.push_back(item);
    return item;
}

WindowLayoutItem* WindowLayout::prependItem(WindowLayoutItem* item)
{
    item->retain();
    m_children.insert(m_children.begin(), item);
    return item;
}

bool WindowLayout::removeItem(WindowLayoutItem* item)
{
    const auto entries = std::count(m_children.begin(), m_children.end(), item);
    if (entries == 0)
        return false;
    m_children.erase(std::remove(m_children.begin(), m_children.end(), item), m_children.end());
    for (long i = 0; i < entries; ++i)
        item->release();
    return true;
}

void WindowLayout::doLayout()
{
    computeContentSize();
    arrangeChildren();
}

Size WindowLayout::computeContentSize()
{
    double W = 0, H = 0;
    for (WindowLayoutItem* child : m_children) {
        if (!child->isVisible())
            continue;
        Size size = child->size();
        if (!child->hasSize()) {
            // A leaf without a size takes no room; a layout is measured.
            if (!child->isLayout())
                continue;
            size = static_cast<WindowLayout*>(child)->computeContentSize();
        }
        const double cw = child->marginLeft() + child->marginRight() + size.x;
        const double ch = child->marginTop() + child->marginBottom() + size.y;
        if (isAlongX()) {
            W += cw;
            H = std::max(H, ch);
        } else {
            H += ch;
            W = std::max(W, cw);
        }
    }
    if (isRoot()) {
        W += marginLeft() + marginRight();
        H += marginTop() + marginBottom();
    }
    setSize(W, H);
    return Size(W, H);
}

void WindowLayout::arrangeChildren()
{
    double x = 0, y = 0;
    if (isRoot()) {
        x = marginLeft();
        y = marginBottom();
    }
    for (WindowLayoutItem* child : m_children) {
        if (!child->isVisible() || !child->hasSize())
            continue;
        const Size& size = child->size();
        if (child->hasPosition()) {
            if (isAlongX())
                x += child->position().x + size.x + child->marginRight();
            else
                y += child->position().y + size.y + child->marginTop();
            continue;
        }
        if (isAlongX()) {
            x += child->marginLeft();
            child->setPosition(x, y + child->marginBottom());
            x += child->marginRight() + size.x;
        } else {
            y += child->marginBottom();
            child->setPosition(x + child->marginLeft(), y);
            y += child->marginTop() + size.y;
        }
        if (child->isLayout())
            static_cast<WindowLayout*>(child)->arrangeChildren();
    }
}

bool WindowLayout::rejectsHit(WindowHitContext& context)
{
    const Point p = roundHitPoint(context.localPoint);
    const Rectangle frame = isRoot() ? Rectangle(0, 0, size().x, size().y) : this->frame();
    return !frame.contains(p);
}

void WindowLayout::traverse(ILayoutItemVisitContext& context)
{
    WindowHitContext* hit = context.isHit() ? static_cast<WindowHitContext*>(&context) : nullptr;
    if (hit && rejectsHit(*hit))
        return;
    WindowLayoutItem::traverse(context);
    if (!context.continueVisit)
        return;

    Point p;
    WindowLayoutItem* foundBefore = nullptr;
    if (hit) {
        p = roundHitPoint(hit->localPoint);
        foundBefore = hit->found;
        Point origin;
        if (!isRoot()) {
            int ox = 0, oy = 0;
            getPosition(ox, oy);
            origin.set(ox, oy);
        }
        hit->localPoint.set(p.x - origin.x, p.y - origin.y);
    }

    context.path.push_back(this);
    // Children may be removed while they are visited; the walk keeps them alive.
    std::vector<ky::RefPtr<WindowLayoutItem>> children(m_children.begin(), m_children.end());
    for (const auto& child : children) {
        child->accept(context);
        if (!context.continueVisit)
            break;
    }

    if (hit) {
        if (foundBefore && hit->continueVisit)
            hit->continueVisit = false;
        const bool endedInHere = !hit->continueVisit && hit->found && !foundBefore;
        if (!endedInHere)
            hit->localPoint = p;
    }
    context.path.pop_back();
}

RootWindowLayout::RootWindowLayout() : WindowLayout("window.layout.root", 0)
{
    setRep(new WindowLayoutItemRep("window.layout.root.rep"));
}

RootWindowLayout::~RootWindowLayout() { m_nativeControls.clear(); }

void RootWindowLayout::addNativeControl(Entity* control) { m_nativeControls.emplace_back(control); }

}  // namespace kyUI
