// The transform record of a smart image and the geometry that uses it:
// points and boxes are moved through the four-corner quad.

#include "paintcore/memory/image/il_quad.h"
#include "paintcore/memory/smart/smart_image.h"

#include <algorithm>
#include <cmath>

namespace {

// T(p) = R(S (p - c)) + S c, step by step as the quad does it.
void forward(Quad& quad, const SmartImageTransform& t)
{
    // Without rotation the pivot cancels out. With scale 2 and pivot x 10, a point at x 15 becomes
    // 5, then 10, then 10 + 20 = 30, which is just 2 * 15.
    const float sx = t.xScale.factor, sy = t.yScale.factor;
    // The coordinates are already scaled at the last step, so the pivot has to be added back in
    // scaled units.
    quad.Translate(-t.pivotX, -t.pivotY).Scale(sx, sy).Rotate(t.angle).Translate(t.pivotX * sx, t.pivotY * sy);
}

}  // namespace

SmartImageTransform& ilSmartImage::transformRecord()
{
    // Getters come through here as well, so reading a setting from an image without a record
    // creates one holding the defaults.
    if (!transform)
        transform = std::make_unique<SmartImageTransform>();
    return *transform;
}

void ilSmartImage::setTransformScale(float sx, float sy)
{
    SmartImageTransform& t = transformRecord();
    // Each changed axis drops its cached table.
    t.xScale.setFactor(sx);
    t.yScale.setFactor(sy);
    t.unrotated = true;
}

void ilSmartImage::getTransformScale(float& sx, float& sy)
{
    SmartImageTransform& t = transformRecord();
    sx = t.xScale.factor;
    sy = t.yScale.factor;
}

void ilSmartImage::setMinifyFilter(int kind) { transformRecord().minifyFilter = kind; }
int ilSmartImage::getMinifyFilter() { return transformRecord().minifyFilter; }
void ilSmartImage::setMagnifyFilter(int kind) { transformRecord().magnifyFilter = kind; }
int ilSmartImage::getMagnifyFilter() { return transformRecord().magnifyFilter; }

void ilSmartImage::setTransform(float sx, float sy, float angle, float pivotX, float pivotY)
{
    // Whole turns are removed or added until the angle is in range: 725 becomes 5 and -90 becomes
    // 270, while exactly 360 stays 360.
    while (angle > 360)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    // This call sets unrotated to true, so it must run before the branch on the angle, which gives
    // the flag its final value.
    setTransformScale(sx, sy);
    SmartImageTransform& t = transformRecord();
    const double radians = 2 * 3.1415926535 * angle / 360;
    t.cosAngle = static_cast<float>(std::cos(radians));
    t.sinAngle = static_cast<float>(std::sin(radians));
    if (angle < 0.001f) {
        t.angle = 0;
        t.unrotated = true;
    } else {
        t.angle = angle;
        t.unrotated = false;
    }
    t.pivotX = pivotX;
    t.pivotY = pivotY;
}

void ilSmartImage::setTransformTranslation(float x, float y)
{
    SmartImageTransform& t = transformRecord();
    t.translateX = x;
    t.translateY = y;
}

void ilSmartImage::getTransformTranslation(float& x, float& y)
{
    SmartImageTransform& t = transformRecord();
    x = t.translateX;
    y = t.translateY;
}

ilPointF ilSmartImage::transformPoint(const ilPointF& p)
{
    Quad quad;
    // The point enters as a rectangle of zero size, so its four corners start out equal and the
    // minimum below stands for the point itself.
    quad.SetRect(p.x, p.y, 0, 0);
    forward(quad, transformRecord());
    ilPointF out{quad.x(0), quad.y(0)};
    for (int i = 1; i < 4; ++i) {
        out.x = std::min(out.x, quad.x(i));
        out.y = std::min(out.y, quad.y(i));
    }
    return out;
}

ilPointF ilSmartImage::inverseTransformPoint(const ilPointF& q)
{
    const SmartImageTransform& t = transformRecord();
    const float sx = t.xScale.factor, sy = t.yScale.factor;
    Quad quad;
    quad.SetRect(q.x, q.y, 0, 0);
    // Undoes the steps of forward in reverse order: with scale 2, pivot x 10 and no angle, 30
    // becomes 10, then 5, then 15. Both scale factors must be nonzero because they are divided by.
    quad.Translate(-t.pivotX * sx, -t.pivotY * sy).Rotate(-t.angle).Scale(1 / sx, 1 / sy).Translate(t.pivotX, t.pivotY);
    return ilPointF{quad.x(0), quad.y(0)};
}

void ilSmartImage::getTransformedBoxF(int x, int y, int w, int h, float& outW, float& outH, float& outX, float& outY)
{
    Quad quad;
    quad.SetRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    forward(quad, transformRecord());
    // Starting from corner 0 and widening over the other three gives the upright box around the
    // turned quad.
    float x0 = quad.x(0), x1 = quad.x(0), y0 = quad.y(0), y1 = quad.y(0);
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, quad.x(i));
        x1 = std::max(x1, quad.x(i));
        y0 = std::min(y0, quad.y(i));
        y1 = std::max(y1, quad.y(i));
    }
    outX = x0;
    outY = y0;
    outW = x1 - x0;
    outH = y1 - y0;
}

void ilSmartImage::getTransformedBox(int x, int y, int w, int h, int& outW, int& outH, int& outX, int& outY)
{
    float fw = 0, fh = 0, fx = 0, fy = 0;
    getTransformedBoxF(x, y, w, h, fw, fh, fx, fy);
    // Both edges are cut toward zero and the size is taken between the cut edges: x 1.5 with width
    // 3.7 ends at 5.2, giving x 1 and width 5 - 1 = 4.
    outX = static_cast<int>(fx);
    outY = static_cast<int>(fy);
    outW = static_cast<int>(fx + fw) - outX;
    outH = static_cast<int>(fy + fh) - outY;
}
