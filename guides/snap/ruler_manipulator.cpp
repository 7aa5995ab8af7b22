/*
 * Turns pen events on a handle into calls on the ruler. ZnRulerManipulator rounds the pen to whole
 * view pixels, remembers the press and last points, and passes on to the hooks onPressed(),
 * onDragged() and onReleased(); the move, rotate and close handles fill those in. Drag hooks read
 * the point back through clampedDragPoint().
 */
#include "guides/snap/ruler_manipulator.h"

#include "guides/snap/guide_view.h"
#include "windows/records/pen_event.h"

#include <cstdlib>

int roundedViewPixel(float coordinate, float scale) { return int(coordinate * scale + 0.5f); }

void ZnRulerManipulator::penDown(const ZnPenEvent& event)
{
    m_pressX = m_lastX = roundedViewPixel(event.x(), event.scale());
    m_pressY = m_lastY = roundedViewPixel(event.y(), event.scale());
    onPressed();
}

void ZnRulerManipulator::penDrag(const ZnPenEvent& event)
{
    const int x = roundedViewPixel(event.x(), event.scale());
    const int y = roundedViewPixel(event.y(), event.scale());
    // A drag within the same whole pixel changes nothing, so it costs no redraw.
    if (x == m_lastX && y == m_lastY)
        return;
    m_lastX = x;
    m_lastY = y;
    onDragged();
}

void ZnRulerManipulator::clampedDragPoint(int& x, int& y) const
{
    int viewWidth = 0, viewHeight = 0;
    guideViewSize(viewWidth, viewHeight);
    const int w = m_look.width(), h = m_look.height();
    x = m_lastX;
    y = m_lastY;
    // A handle 20 wide in a view 100 wide keeps x within 21 to 79.
    if (x < w + 1)
        x = w + 1;
    else if (x > viewWidth - w - 1)
        x = viewWidth - w - 1;
    if (y < h + 1)
        y = h + 1;
    else if (y > viewHeight - h - 1)
        y = viewHeight - h - 1;
}

void ZnRulerMoveManipulator::onDragged()
{
    int x = 0, y = 0;
    clampedDragPoint(x, y);
    m_handler->moveTo(x, y);
}

void ZnRulerRotateManipulator::onDragged()
{
    int x = 0, y = 0;
    clampedDragPoint(x, y);
    float cx = 0, cy = 0;
    m_handler->centre(cx, cy);
    const int mx = int(cx), my = int(cy);
    const int w = m_look.width(), h = m_look.height();
    const int dx = mx - x, dy = my - y;
    // Too close only when both distances are short; the point then moves a handle size away on
    // both axes, to the side it was on.
    if (std::abs(dx) < w && std::abs(dy) < h) {
        x = dx < 1 ? mx + w : mx - w;
        y = dy < 1 ? my + h : my - h;
    }
    m_handler->rotateTo(x, y);
}

void ZnRulerRotateManipulator::doubleTap()
{
    // The bracket finishes the layer edit first and ends with a redraw outside a drag, which lays
    // the ruler's body again.
    m_handler->beginDrag();
    m_handler->straighten();
    m_handler->endDrag();
}

void ZnRulerCloseManipulator::onReleased(const ZnPenEvent& event)
{
    if (hitTest(event))
        m_handler->close();
}
