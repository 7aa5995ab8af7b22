#include "guides/ellipse/ellipse_manipulator.h"

#include "guides/snap/guide_view.h"
#include "guides/snap/ruler_manipulator.h"
#include "windows/records/pen_event.h"

#include <cmath>

namespace {

constexpr float kPiF = 3.14159265f;

}  // namespace

bool ZnEllipseManipulator::create()
{
    const bool made = m_look.create(normalImageName(), overImageName(), pressedImageName());
    int x = 0, y = 0;
    m_look.centre(x, y);
    setPosition(x, y);
    return made;
}

ZnEllipseIntPoint clampHandleIntoView(int x, int y, int w, int h, int margin)
{
    int viewWidth = 0, viewHeight = 0;
    guideViewSize(viewWidth, viewHeight);
    if (x < w + margin)
        x = w + margin;
    else if (x > viewWidth - w - margin)
        x = viewWidth - w - margin;
    if (y < h + margin)
        y = h + margin;
    else if (y > viewHeight - h - margin)
        y = viewHeight - h - margin;
    return {x, y};
}

ZnEllipseIntPoint ZnEllipseManipulator::clamped(int x, int y) const
{
    return clampHandleIntoView(x, y, m_look.width(), m_look.height(), m_margin);
}

void ZnEllipseManipulator::setPosition(int x, int y)
{
    const ZnEllipseIntPoint p = clamped(x, y);
    m_look.setCentre(p.x, p.y);
}

ZnEllipseIntPoint ZnEllipseManipulator::position() const
{
    ZnEllipseIntPoint p;
    m_look.centre(p.x, p.y);
    return p;
}

void ZnEllipseManipulator::setAngle(float degrees)
{
    // Small turns are not worth new pictures.
    if (std::fabs(degrees - m_angle) < 0.2f)
        return;
    m_angle = degrees;
}

void ZnEllipseManipulator::penDown(const ZnPenEvent& event)
{
    m_press = {roundedViewPixel(event.x(), event.scale()), roundedViewPixel(event.y(), event.scale())};
    m_last = m_press;
    onPressed();
}

bool ZnEllipseMoveManipulator::create()
{
    m_margin = m_look.width() / 2 + 6;
    const bool made = ZnEllipseManipulator::create();
    m_margin = m_look.width() / 2 + 6;
    return made;
}

void ZnEllipseMoveManipulator::onPressed()
{
    m_moved = false;
    m_handler->beginDrag();
}

void ZnEllipseMoveManipulator::onDragged(const ZnPenEvent& event)
{
    const ZnEllipseIntPoint p =
        clamped(roundedViewPixel(event.x(), event.scale()), roundedViewPixel(event.y(), event.scale()));
    if (!m_moved) {
        m_handler->showOutlineOnly();
        m_moved = true;
    }
    m_handler->moveTo(p);
}

void ZnEllipseMoveManipulator::onReleased(const ZnPenEvent&)
{
    if (m_moved) {
        m_handler->showFullGuide();
        m_moved = false;
    }
    m_handler->endDrag();
}

void ZnEllipseRotateManipulator::onDragged(const ZnPenEvent& event)
{
    // The right axis end turns to point at the pointer.
    const ZnEllipsePoint c = m_handler->centre();
    const float dx = event.x() * event.scale() - c.x, dy = event.y() * event.scale() - c.y;
    float theta;
    if (dx != 0.0f) {
        theta = std::atan(dy / dx);
        if (dx < 0.0f)
            theta += kPiF;
    } else {
        theta = dy >= 0.0f ? kPiF / 2.0f : 3.0f * kPiF / 2.0f;
    }
    if (theta < 0.0f)
        theta += 2.0f * kPiF;
    m_handler->rotateTo(theta);
}

void ZnEllipseAxisManipulator::penDown(const ZnPenEvent& event)
{
    m_startFactor = 1.0f;
    ZnEllipseManipulator::penDown(event);
}

void ZnEllipseAxisManipulator::onDragged(const ZnPenEvent& event)
{
    const ZnEllipsePoint c = m_handler->centre();
    const float px = float(m_press.x) - c.x, py = float(m_press.y) - c.y;
    const float d0 = px * px + py * py;
    // A press on the centre has no distance to compare with.
    if (d0 == 0.0f)
        return;
    const float x = event.x() * event.scale() - c.x, y = event.y() * event.scale() - c.y;
    applyFactor(m_startFactor * std::sqrt((x * x + y * y) / d0));
}

bool ZnEllipseCloseManipulator::create()
{
    m_margin = m_look.width() / 2 - 6;
    const bool made = ZnEllipseManipulator::create();
    m_margin = m_look.width() / 2 - 6;
    return made;
}

void ZnEllipseCloseManipulator::onReleased(const ZnPenEvent& event)
{
    if (hitTest(event))
        m_handler->close();
}
