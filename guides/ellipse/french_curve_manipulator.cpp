/*
 * Turns pen events on a guide's handles into calls on the handler interface. The base class loads,
 * places and turns the pictures and records the press, while subclasses decide what a gesture
 * means. Move, rotate and scale report during the drag; switch, flip and close act on release, and
 * only with the pen still on the handle. A press must come before a drag, since move and scale
 * rely on what it stored.
 */
#include "guides/ellipse/french_curve_manipulator.h"

#include "guides/ellipse/ellipse_manipulator.h"
#include "guides/ellipse/guide_outline.h"
#include "guides/snap/guide_view.h"
#include "guides/snap/ruler_manipulator.h"
#include "windows/records/pen_event.h"

#include <cmath>

namespace {

constexpr float kPiF = 3.14159265f;

int halfWidthPlus6(int width) { return width / 2 + 6; }
int halfWidthLess6(int width) { return width / 2 - 6; }

ZnEllipseIntPoint viewPixel(const ZnPenEvent& event)
{
    return {roundedViewPixel(event.x(), event.scale()), roundedViewPixel(event.y(), event.scale())};
}

}  // namespace

bool ZnFrenchCurveManipulator::create()
{
    const bool made = m_look.create(normalImageName(), overImageName(), pressedImageName());
    int x = 0, y = 0;
    m_look.centre(x, y);
    setPosition(x, y);
    return made;
}

// The base create is named in full because subclasses override create to call this method; a
// virtual call would recurse without end. It runs with a first margin, and the one from the loaded
// width, 26 for a width of 40 with halfWidthPlus6, counts from the next setPosition.
bool ZnFrenchCurveManipulator::createWithMargin(int (*margin)(int width))
{
    m_margin = margin(m_look.width());
    const bool made = ZnFrenchCurveManipulator::create();
    m_margin = margin(m_look.width());
    return made;
}

ZnEllipseIntPoint ZnFrenchCurveManipulator::clamped(int x, int y) const
{
    return clampHandleIntoView(x, y, m_look.width(), m_look.height(), m_margin);
}

void ZnFrenchCurveManipulator::setPosition(int x, int y)
{
    const ZnEllipseIntPoint p = clamped(x, y);
    m_look.setCentre(p.x, p.y);
}

ZnEllipseIntPoint ZnFrenchCurveManipulator::position() const
{
    ZnEllipseIntPoint p;
    m_look.centre(p.x, p.y);
    return p;
}

// Compares with the last angle applied, so small turns add up: from 0, a call with 1.5 does
// nothing and a later one with 2.5 turns the pictures.
void ZnFrenchCurveManipulator::setAngle(float degrees)
{
    // Small turns are not worth new pictures.
    if (std::fabs(degrees - m_angle) < 2.0f)
        return;
    m_angle = degrees;
    // The pictures turn from the upright ones, so turns do not blur them.
    if (!m_upright[0])
        for (int state = 0; state < 3; ++state)
            m_upright[state] = ilImageRef(m_look.picture(state));
    if (!m_upright[0])
        return;
    ilImageRef turned[3];
    for (int state = 0; state < 3; ++state)
        if (m_upright[state])
            turned[state] = turnedPicture(m_upright[state].get(), degrees);
    m_look.replacePictures(turned);
}

void ZnFrenchCurveManipulator::penDown(const ZnPenEvent& event)
{
    m_press = viewPixel(event);
    m_last = m_press;
    onPressed();
}

bool ZnFrenchCurveMoveManipulator::create() { return createWithMargin(halfWidthPlus6); }

void ZnFrenchCurveMoveManipulator::onPressed()
{
    m_started = false;
    m_handler->beginDrag();
}

void ZnFrenchCurveMoveManipulator::onDragged(const ZnPenEvent& event)
{
    const ZnEllipseIntPoint pen = viewPixel(event);
    const ZnEllipseIntPoint p = clamped(pen.x, pen.y);
    // The outline waits for the first drag event, so a plain tap never swaps the picture, and
    // onReleased restores it only if it was swapped.
    if (!m_started) {
        m_handler->showOutline();
        m_started = true;
    }
    m_handler->moveTo(p);
}

void ZnFrenchCurveMoveManipulator::onReleased(const ZnPenEvent&)
{
    if (m_started) {
        m_handler->showFullPicture();
        m_started = false;
    }
    m_handler->endDrag();
}

void ZnFrenchCurveRotateManipulator::onDragged(const ZnPenEvent& event)
{
    // The handle sits on the curve's rotated x axis and stays under the pen.
    const ZnEllipseIntPoint c = m_handler->centre();
    const float dx = event.x() * event.scale() - float(c.x), dy = event.y() * event.scale() - float(c.y);
    float theta;
    // atan covers only the right half plane, so pi is added on the left and a full turn to
    // negative results. An offset of (-1, 1) gives -0.785 + 3.142 = 2.356, or 135 degrees.
    if (dx != 0.0f) {
        theta = std::atan(dy / dx);
        if (dx < 0.0f)
            theta += kPiF;
    } else {
        theta = dy >= 0.0f ? kPiF / 2.0f : 4.712389f;
    }
    if (theta < 0.0f)
        theta += 2.0f * kPiF;
    m_handler->rotateTo(theta);
}

void ZnFrenchCurveScaleManipulator::penDown(const ZnPenEvent& event)
{
    // Each drag event scales from this value, not from the last result, so errors do not build up.
    m_scaleAtPress = m_handler->curveScale();
    ZnFrenchCurveManipulator::penDown(event);
}

void ZnFrenchCurveScaleManipulator::onDragged(const ZnPenEvent& event)
{
    const ZnEllipseIntPoint c = m_handler->centre();
    const float px = float(m_press.x - c.x), py = float(m_press.y - c.y);
    const float d0 = px * px + py * py;
    // A press on the centre has no distance to compare with: the scale stays.
    if (d0 == 0.0f)
        return;
    const float x = event.x() * event.scale() - float(c.x), y = event.y() * event.scale() - float(c.y);
    // One root of the ratio of squares gives the ratio of distances. A press at (30, 40) from the
    // centre and a pen at (60, 80) give 10000 / 2500 = 4, so the scale doubles.
    m_handler->scaleTo(m_scaleAtPress * std::sqrt((x * x + y * y) / d0));
}

const char16_t* ZnFrenchCurveSwitchManipulator::normalImageName() const
{
    // Index 0 shows picture 2 and index 1 picture 1; the table in overImageName must keep the same
    // order.
    static const char16_t* const names[3] = {u"French_Curve_Handle2.png", u"French_Curve_Handle1.png",
                                             u"French_Curve_Handle3.png"};
    return names[m_index];
}

const char16_t* ZnFrenchCurveSwitchManipulator::overImageName() const
{
    static const char16_t* const names[3] = {u"French_Curve_Handle2_over.png", u"French_Curve_Handle1_over.png",
                                             u"French_Curve_Handle3_over.png"};
    return names[m_index];
}

void ZnFrenchCurveSwitchManipulator::setCurveIndex(int index)
{
    // Refusing other values keeps m_index a valid index into the three-name tables.
    if (index == m_index || index < 0 || index > 2)
        return;
    m_index = index;
    const int state = m_look.imageState();
    m_look.load(normalImageName(), overImageName(), pressedImageName());
    m_look.setImageState(state);
}

void ZnFrenchCurveSwitchManipulator::onReleased(const ZnPenEvent& event)
{
    if (hitTest(event))
        m_handler->nextCurve();
}

bool ZnFrenchCurveFlipManipulator::create() { return createWithMargin(halfWidthLess6); }

void ZnFrenchCurveFlipManipulator::onReleased(const ZnPenEvent& event)
{
    if (hitTest(event))
        m_handler->flipCurve();
}

bool ZnFrenchCurveCloseManipulator::create() { return createWithMargin(halfWidthLess6); }

void ZnFrenchCurveCloseManipulator::onReleased(const ZnPenEvent& event)
{
    // The call comes last, so the handler may delete this handle while closing.
    if (hitTest(event))
        m_handler->close();
}
