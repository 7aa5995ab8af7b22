/*
 * Holds the behaviour that canvas views share: a press sets a flag which the release turns into a
 * click, and the setters store the new state before they call the virtual hooks that show it.
 * Points are converted between a view and one of its ancestors by adding up positions along the
 * parent chain.
 */
#include "canvas/views/view.h"

#include "canvas/views/view_group.h"

namespace {
constexpr float kDisabledFactor = 0.3f;
}

ZnView::ZnView(ZnViewPoint position, int id) : m_position(position), m_id(id) {}

bool ZnView::onHover(const ZnPenEvent&) { return false; }
bool ZnView::onDrag(const ZnPenEvent&) { return false; }

bool ZnView::onPress(const ZnPenEvent&)
{
    setPressed(true);
    return false;
}

bool ZnView::onRelease(const ZnPenEvent& event)
{
    if (isPressed()) {
        // The pressed flag is still set while the click runs and is cleared only afterwards.
        performClick(event);
        setPressed(false);
    }
    return false;
}

void ZnView::setPressed(bool pressed)
{
    if (pressed)
        m_flags |= kPressedFlag;
    else
        m_flags &= ~kPressedFlag;
}

void ZnView::setVisible(bool visible)
{
    // State 2 counts as visible too, so showing such a view again does not throw it back to state
    // 1.
    if (visible == isVisible())
        return;
    m_state = visible ? kNormal : kHidden;
    redraw();
    onVisibilityChanged(visible);
}

void ZnView::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_enabledFactor = enabled ? 1.0f : kDisabledFactor;
    // The view's own opacity stays untouched: 0.5 is applied as 0.15 while disabled and as 0.5
    // again once enabled.
    applyOpacity(m_opacity * m_enabledFactor);
}

void ZnView::setOpacity(float opacity)
{
    m_opacity = opacity;
    applyOpacity(opacity * m_enabledFactor);
}

ZnViewPoint ZnView::center() { return {m_position.x + width() / 2, m_position.y + height() / 2}; }

int ZnView::chainOffset(const ZnView* ancestor, bool yAxis) const
{
    int offset = yAxis ? m_position.y : m_position.x;
    // An ancestor that is not in the chain, or null, makes the walk go up to the topmost parent.
    for (const ZnView* view = m_parent; view && view != ancestor; view = view->parent())
        offset += yAxis ? view->position().y : view->position().x;
    return offset;
}

ZnViewPoint ZnView::toLocal(ZnViewPoint point, const ZnView* ancestor) const
{
    return {point.x - chainOffset(ancestor, false), point.y - chainOffset(ancestor, true)};
}

ZnViewPoint ZnView::fromLocal(ZnViewPoint point, const ZnView* ancestor) const
{
    return {point.x + chainOffset(ancestor, false), point.y + chainOffset(ancestor, true)};
}
