#include "guides/ellipse/ellipse_definition.h"

#include "paintcore/manager/paint_manager.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kPiF = 3.14159265f;

// Degrees to radians in double precision; the trigonometry that follows is
// single precision.
float radians(float degrees) { return float(double(degrees) * (kPi / 180.0)); }

// A point of the ellipse of half axes a and b at eccentric angle t, turned
// by theta, relative to the centre.
ZnEllipsePoint ellipseAt(float a, float b, float t, float theta)
{
    const float ct = std::cos(t), st = std::sin(t), cq = std::cos(theta), sq = std::sin(theta);
    return {a * ct * cq - b * st * sq, a * ct * sq + b * st * cq};
}

}  // namespace

ZnEllipseDefinition::ZnEllipseDefinition() : m_imageName(u"ellipse.png") {}

float ZnEllipseDefinition::halfWidth() const { return std::fabs(m_leftEnd.x - m_topEnd.x); }

float ZnEllipseDefinition::halfHeight() const { return std::fabs(m_leftEnd.y - m_topEnd.y); }

void ZnEllipseDefinition::rotatePoint(ZnEllipsePoint& out, ZnEllipsePoint in, float degrees) const
{
    if (degrees == 0.0f) {
        out = in;
        return;
    }
    const float theta = radians(-degrees);
    const float c = std::cos(theta), s = std::sin(theta);
    const float dx = in.x - m_centre.x, dy = in.y - m_centre.y;
    out = {c * dx - s * dy + m_centre.x, s * dx + c * dy + m_centre.y};
}

void ZnEllipseDefinition::updateDerivedPoints()
{
    m_centre = {m_topEnd.x, m_leftEnd.y};
    m_rightEnd = {2.0f * m_centre.x - m_leftEnd.x, m_centre.y};
    m_bottomEnd = {m_centre.x, m_leftEnd.y - halfHeight()};
}

void ZnEllipseDefinition::applyScale(float factor)
{
    m_scale = factor;
    m_leftEnd.x = m_centre.x - factor * m_baseHalfWidth;
    m_topEnd.y = m_centre.y - factor * m_baseHalfHeight;
}

void ZnEllipseDefinition::applyProportion(float factor)
{
    m_proportion = factor;
    m_topEnd.y = m_centre.y - factor * m_baseHalfHeight;
}

void ZnEllipseDefinition::unpaddedBox(int& width, int& height) const
{
    const float a = halfWidth(), b = halfHeight();
    ZnEllipsePoint r1, r2;
    rotatePoint(r1, {m_topEnd.x + a, m_topEnd.y}, m_rotation);
    rotatePoint(r2, {m_topEnd.x + a, m_leftEnd.y - b}, m_rotation);
    // The box's two right-hand corners: the one nearer the centre's height
    // gives the half width, the other the half height.
    const float r1y = std::fabs(r1.y - m_centre.y), r2y = std::fabs(r2.y - m_centre.y);
    if (r2y < r1y) {
        width = int(2.0f * std::fabs(r2.x - m_centre.x));
        height = int(2.0f * r1y);
    } else {
        width = int(2.0f * std::fabs(r1.x - m_centre.x));
        height = int(2.0f * r2y);
    }
}

void ZnEllipseDefinition::computeImageSize(int& width, int& height)
{
    unpaddedBox(width, height);
    width += int(0.2f * float(width));
    height += int(0.2f * float(height));
    m_imageWidth = width;
    m_imageHeight = height;
}

void ZnEllipseDefinition::updateImagePosition()
{
    m_imagePosition = {int32_t(m_topEnd.x) - (m_imageWidth >> 1), int32_t(m_leftEnd.y) - (m_imageHeight >> 1)};
}

void ZnEllipseDefinition::snapPoint(float& x, float& y, float) const
{
    const float a = halfWidth(), b = halfHeight();
    ZnEllipsePoint q;
    rotatePoint(q, {x, y}, -m_rotation);
    const float dx = q.x - m_topEnd.x, dy = q.y - m_leftEnd.y;
    // No direction at the centre, and no finite a/b without height.
    if (b == 0.0f || (dx == 0.0f && dy == 0.0f))
        return;

    float t;
    if (dx == 0.0f) {
        t = dy > 0.0f ? kPiF / 2.0f : -kPiF / 2.0f;
    } else {
        const float phi = std::atan(dy / dx);
        t = std::atan(float(double(std::tan(phi)) * (double(a) / double(b))));
    }
    if (dx < 0.0f)
        t += kPiF;
    else if (dy < 0.0f)
        t += 2.0f * kPiF;

    const ZnEllipsePoint p = ellipseAt(a, b, t, radians(-m_rotation));
    x = p.x + float(m_imageWidth >> 1) + float(m_imagePosition.x);
    y = p.y + float(m_imageHeight >> 1) + float(m_imagePosition.y);
}

void ZnEllipseDefinition::outline(std::vector<ZnGuideOutlinePoint>& points) const
{
    points.clear();
    const float a = halfWidth(), b = halfHeight();
    const float theta = radians(-m_rotation);
    const float hw = float(m_imageWidth >> 1), hh = float(m_imageHeight >> 1);
    for (int alpha = 0; alpha <= 360;) {
        const ZnEllipsePoint p = ellipseAt(a, b, radians(float(alpha)), theta);
        points.push_back({p.x + hw, p.y + hh, false, false});
        // Degree steps near the axis ends, where an elongated ellipse bends
        // most; two degrees elsewhere.
        const bool fine = alpha < 10 || (alpha > 80 && alpha < 100) || (alpha > 170 && alpha < 190) ||
                          (alpha > 260 && alpha < 280) || alpha > 350;
        alpha += fine ? 1 : 2;
    }
}

void ZnEllipseDefinition::handlePositions(int offset, ZnEllipsePoint& top, ZnEllipsePoint& left, ZnEllipsePoint& right,
                                          ZnEllipsePoint& bottom)
{
    updateDerivedPoints();
    const float d = float(offset);
    rotatePoint(left, {m_leftEnd.x - d, m_leftEnd.y}, m_rotation);
    rotatePoint(top, {m_topEnd.x, m_topEnd.y + d}, m_rotation);
    rotatePoint(right, {m_rightEnd.x + d, m_rightEnd.y}, m_rotation);
    rotatePoint(bottom, {m_bottomEnd.x, m_bottomEnd.y - d}, m_rotation);
}

void ZnEllipseDefinition::saveState()
{
    m_savedLeftEnd = m_leftEnd;
    m_savedTopEnd = m_topEnd;
    m_savedCentre = m_centre;
    m_savedRotation = m_rotation;
    m_savedImagePosition = m_imagePosition;
}

void ZnEllipseDefinition::restoreState()
{
    m_leftEnd = m_savedLeftEnd;
    m_topEnd = m_savedTopEnd;
    m_centre = m_savedCentre;
    m_rotation = m_savedRotation;
    m_imagePosition = m_savedImagePosition;
}

bool ZnEllipseDefinition::resetIfImageTooLarge()
{
    if (paintcore::PaintManager::Instance().IsImageSizeAllowed(m_imageWidth, m_imageHeight))
        return true;
    m_leftEnd = {400.0f, 500.0f};
    m_topEnd = {700.0f, 600.0f};
    m_rightEnd = {1000.0f, 500.0f};
    m_centre = {700.0f, 500.0f};
    m_bottomEnd = {700.0f, 400.0f};
    m_baseHalfWidth = m_centre.x - m_leftEnd.x;
    m_baseHalfHeight = m_centre.y - m_topEnd.y;
    return false;
}

bool ZnEllipseDefinition::isTripleSizeAllowed() const
{
    int width = 0, height = 0;
    unpaddedBox(width, height);
    return paintcore::PaintManager::Instance().IsImageSizeAllowed(3 * width, 3 * height);
}
