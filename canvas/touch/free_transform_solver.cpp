/*
 * Turns two finger positions into a new pan, zoom and rotation. begin stores the view and both
 * positions, and every update works from that stored start, so rounding does not build up from
 * sample to sample. begin must come first. The result goes to m_current even when update returns
 * false; m_lastSent moves on when a change is reported.
 */
#include "canvas/touch/free_transform_solver.h"

#include "canvas/controller/sketch_view_controller.h"
#include "foundation/maths/linear_vector.h"

#include <cmath>

void rotate2D(float x, float y, float radians, float* outX, float* outY)
{
    if (std::fabs(radians) < 1e-6f) {
        *outX = x;
        *outY = y;
        return;
    }
    const float c = std::cos(radians), s = std::sin(radians);
    *outX = x * c + y * s;
    *outY = y * c - x * s;
}

namespace {

float radiansOf(float degrees) { return static_cast<float>(kyLinear::degreesToRadians(degrees)); }

float distanceOf(ZnFreeTransformSolver::Point a, ZnFreeTransformSolver::Point b)
{
    return kyLinear::distance2(kyLinear::Point2f(a.x, a.y), kyLinear::Point2f(b.x, b.y));
}

bool isNearlyUnchanged(const ZnGestureViewState& now, const ZnGestureViewState& sent)
{
    // Measured against the last reported state, so slow drift adds up until it is reported: three
    // pan steps of 1 pixel give 1, 2, 3, and the third passes.
    return std::fabs(now.panX - sent.panX) <= 2.0f && std::fabs(now.panY - sent.panY) <= 2.0f &&
           std::fabs(now.scale - sent.scale) / sent.scale <= 0.01f && std::fabs(now.rotation - sent.rotation) <= 1.0f;
}

}  // namespace

void ZnFreeTransformSolver::begin(const ZnGestureViewState& view, Point a, Point b, bool rotationEnabled)
{
    m_start = m_current = m_lastSent = view;
    m_startA = a;
    m_startB = b;
    m_startDistance = distanceOf(a, b);
    m_rotationEnabled = rotationEnabled;
}

bool ZnFreeTransformSolver::update(Point a, Point b)
{
    const ZnGestureViewState& s = m_start;
    float rotation = s.rotation;
    if (m_rotationEnabled) {
        const kyLinear::Vec2f from(m_startB.x - m_startA.x, m_startB.y - m_startA.y);
        const kyLinear::Vec2f to(b.x - a.x, b.y - a.y);
        const float angle = static_cast<float>(kyLinear::radiansToDegrees(kyLinear::signedAngle(from, to)));
        rotation = angle + s.rotation;
        if (rotation > 360.0f)
            rotation -= 360.0f;
        // The second test catches angles just below a full turn: 358 becomes 0. A start of 350
        // turned by 12 gives 362, then 2, then 0.
        if (std::fabs(rotation) < 3.0f || std::fabs(rotation - 360.0f) < 3.0f)
            rotation = 0.0f;
        else if (std::fabs(rotation - 180.0f) < 3.0f)
            rotation = 180.0f;
    }
    // Fingers that start on the same point give no ratio, so the zoom stays as it was.
    const float ratio = m_startDistance > 0.0f ? distanceOf(a, b) / m_startDistance : 1.0f;
    const float scale = clampZoomScale(ratio * s.scale);
    float px = 0.0f, py = 0.0f;
    // Finds the canvas origin with the start rotation undone. With no rotation it is simply minus
    // the pan.
    rotate2D(-s.panX - s.centreX, -s.panY - s.centreY, radiansOf(-s.rotation), &px, &py);
    const float ox = px + s.centreX, oy = py + s.centreY;
    const float u = (m_startA.x - ox) * ratio + ox - s.centreX;
    const float v = (m_startA.y - oy) * ratio + oy - s.centreY;
    float ur = 0.0f, vr = 0.0f;
    rotate2D(u, v, radiansOf(s.rotation - rotation), &ur, &vr);
    // What is left between the scaled, turned start point and finger a goes into the pan.
    // Unrotated, with pan 0, a staying at x 100 and b going from 200 to 300, the ratio is 2, the
    // point lands at 200 and panX becomes 100.
    const float dx = ur + s.centreX - a.x, dy = vr + s.centreY - a.y;
    float tx = 0.0f, ty = 0.0f;
    rotate2D(dx, dy, radiansOf(rotation), &tx, &ty);
    m_current = ZnGestureViewState{s.panX + tx, s.panY + ty, scale, rotation, s.centreX, s.centreY};
    if (isNearlyUnchanged(m_current, m_lastSent))
        return false;
    m_lastSent = m_current;
    return true;
}
