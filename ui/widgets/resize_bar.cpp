#include "ui/widgets/resize_bar.h"

#include "ui/message.h"
#include "ui/rep.h"
#include "ui/window.h"

#include <algorithm>

namespace kyUI {

namespace {

// One resize drag at a time in the whole toolkit.
struct ResizeDrag {
    Point start;
    int startSize = 0;
    int lowerDelta = 0, upperDelta = 0;
    int lastDelta = 0;
};
ResizeDrag& resizeDrag()
{
    static ResizeDrag drag;
    return drag;
}

}  // namespace

ResizeBar::ResizeBar(Window* window, WindowLayout* target, int edge, int thickness)
    : WindowLayoutItem("resizeBar"), m_window(window), m_edge(edge), m_target(target), m_thickness(thickness)
{
    setSize(thickness, thickness);
    if (m_target) {
        Entity::connectMessages(m_target, this, &ResizeBar::onTargetMessage);
        m_target->destroyedSignal.connect(kyRTB::bind(this, &ResizeBar::onTargetDestroyed), trackingSignal);
    }
}

ResizeBar::~ResizeBar() = default;

void ResizeBar::setLimits(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void ResizeBar::onTargetDestroyed(Entity*) { m_target = nullptr; }

void ResizeBar::onTargetMessage(const Message&)
{
    int w = 0, h = 0;
    if (!m_target || !m_target->getSize(w, h))
        return;
    const int width = isHorizontalEdge() ? w : m_thickness;
    const int height = isHorizontalEdge() ? m_thickness : h;
    int ownWidth = -1, ownHeight = -1;
    getSize(ownWidth, ownHeight);
    // The length is taken once; later changes of the layout are the user's.
    m_target->messageSignal.disconnectObject(this);
    if (width != ownWidth || height != ownHeight)
        setSize(width, height);
}

Point ResizeBar::nativePoint(const MouseEvent& event) const
{
    Point p = event.screenPoint();
    if (m_window)
        m_window->flipToNative(p);
    return p;
}

bool ResizeBar::onMouseEvent(MouseEvent& event)
{
    if (rep())
        rep()->setState(WindowLayoutItemRep::Highlighted);
    ResizeDrag& drag = resizeDrag();
    if (event.isInitialPress()) {
        m_dragging = true;
        drag.start = nativePoint(event);
        int w = 0, h = 0;
        if (m_target)
            m_target->getSize(w, h);
        drag.startSize = isHorizontalEdge() ? h : w;
        drag.lowerDelta = m_minimum - drag.startSize;
        drag.upperDelta = m_maximum - drag.startSize;
        dragStarted.emit();
    } else if (event.isFinalRelease()) {
        m_dragging = false;
        drag.lastDelta = 0;
        dragEnded.emit();
    } else if (event.isDown()) {
        if (!m_dragging)
            return false;
        const Point p = nativePoint(event);
        double moved = 0;
        switch (m_edge) {
        case 0:
            moved = -(p.y - drag.start.y);
            break;
        case 1:
            moved = p.y - drag.start.y;
            break;
        case 2:
            moved = -(p.x - drag.start.x);
            break;
        default:
            moved = p.x - drag.start.x;
            break;
        }
        int delta = static_cast<int>(moved);
        delta = std::max(delta, drag.lowerDelta);
        delta = std::min(delta, drag.upperDelta);
        if (delta != drag.lastDelta) {
            drag.lastDelta = delta;
            resized.emit<int>(drag.startSize + delta);
        }
    }
    return true;
}

bool ResizeBar::onMouseLeave()
{
    m_dragging = false;
    if (rep())
        rep()->setState(WindowLayoutItemRep::Normal);
    return true;
}

}  // namespace kyUI
