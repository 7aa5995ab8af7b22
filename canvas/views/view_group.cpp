/*
 * Passes pen events, redraws, moves and visibility on to the child views it owns. A press chooses
 * one child by hit test; the drags and the release then go to that child without another test,
 * until the release clears it. Pen events search the list from its end, so the topmost child
 * answers first.
 */
#include "canvas/views/view_group.h"

#include <algorithm>

ZnViewGroup::~ZnViewGroup()
{
    for (ZnView* view : m_children)
        delete view;
}

bool ZnViewGroup::onHover(const ZnPenEvent& event)
{
    // There is no hit test here: the children are offered the event in turn, and the first to take
    // it ends the walk.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->onHover(event))
            return true;
    return false;
}

bool ZnViewGroup::onDrag(const ZnPenEvent& event) { return m_pressedChild ? m_pressedChild->onDrag(event) : false; }

bool ZnViewGroup::onPress(const ZnPenEvent& event)
{
    // A press that hits no child stores null, so the group itself is pressed and its release makes
    // the click.
    m_pressedChild = childHitBy(event);
    if (m_pressedChild)
        return m_pressedChild->onPress(event);
    return ZnView::onPress(event);
}

bool ZnViewGroup::onRelease(const ZnPenEvent& event)
{
    if (ZnView* pressed = m_pressedChild) {
        const bool taken = pressed->onRelease(event);
        m_pressedChild = nullptr;
        return taken;
    }
    return ZnView::onRelease(event);
}

void ZnViewGroup::redraw()
{
    draw();
    redrawChildren();
}

void ZnViewGroup::moveTo(ZnViewPoint p)
{
    // The distance has to be taken before setPosition below: going from x 10 to x 25 shifts the
    // children by 15.
    const int dx = p.x - position().x, dy = p.y - position().y;
    for (ZnView* view : m_children)
        view->moveTo({view->position().x + dx, view->position().y + dy});
    setPosition(p);
}

void ZnViewGroup::onVisibilityChanged(bool visible)
{
    for (ZnView* view : m_children)
        view->setVisible(visible);
}

void ZnViewGroup::addChild(ZnView* view)
{
    view->setParent(this);
    m_children.push_back(view);
}

ZnView* ZnViewGroup::childHitBy(const ZnPenEvent& event)
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->hitTest(event))
            return *it;
    return nullptr;
}

ZnView* ZnViewGroup::childById(int id) const
{
    for (ZnView* view : m_children)
        if (view->id() == id)
            return view;
    return nullptr;
}

bool ZnViewGroup::removeChildAt(int index)
{
    if (index < 0 || index >= childCount())
        return false;
    ZnView* view = m_children[std::size_t(index)];
    // Forgetting the pressed child before the delete keeps later drags and the release from
    // reaching a destroyed view.
    if (view == m_pressedChild)
        m_pressedChild = nullptr;
    m_children.erase(m_children.begin() + index);
    delete view;
    return true;
}

bool ZnViewGroup::removeChild(ZnView* view)
{
    auto it = std::find(m_children.begin(), m_children.end(), view);
    // A view that is not in the list is not deleted, and the answer is false.
    return it != m_children.end() && removeChildAt(int(it - m_children.begin()));
}

void ZnViewGroup::redrawChildren()
{
    for (ZnView* view : m_children)
        view->redraw();
}

void ZnViewGroup::reloadChildImages()
{
    for (ZnView* view : m_children)
        view->reloadImages();
}
