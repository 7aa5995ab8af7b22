#include "tools/selection/affine_2d.h"

#include <cmath>

namespace tools {

void Affine2D::setIdentity()
{
    m_[0] = 1.0f;
    m_[1] = 0.0f;
    m_[2] = 0.0f;
    m_[3] = 0.0f;
    m_[4] = 1.0f;
    m_[5] = 0.0f;
}

bool Affine2D::equals(const Affine2D& other) const
{
    for (int i = 0; i < 6; ++i)
        if (!(m_[i] == other.m_[i]))
            return false;
    return true;
}

bool Affine2D::isIdentity() const { return equals(Affine2D()); }

void Affine2D::transformPoint(float* x, float* y) const
{
    const float ox = *x, oy = *y;
    *x = m_[0] * ox + m_[1] * oy + m_[2];
    *y = m_[3] * ox + m_[4] * oy + m_[5];
}

void Affine2D::transformVector(float* x, float* y) const
{
    float ox = 0.0f, oy = 0.0f;
    transformPoint(&ox, &oy);
    transformPoint(x, y);
    *x -= ox;
    *y -= oy;
}

const Affine2D& Affine2D::multiply(const Affine2D& left, const Affine2D& right)
{
    static Affine2D scratch;
    scratch.setIdentity();
    const float* l = left.m_;
    const float* r = right.m_;
    scratch.m_[0] = l[0] * r[0] + l[1] * r[3];
    scratch.m_[1] = l[0] * r[1] + l[1] * r[4];
    scratch.m_[2] = l[0] * r[2] + l[1] * r[5] + l[2];
    scratch.m_[3] = l[3] * r[0] + l[4] * r[3];
    scratch.m_[4] = l[3] * r[1] + l[4] * r[4];
    scratch.m_[5] = l[3] * r[2] + l[4] * r[5] + l[5];
    return scratch;
}

const Affine2D& Affine2D::translation(float tx, float ty)
{
    static Affine2D scratch;
    scratch.setIdentity();
    scratch.m_[2] = tx;
    scratch.m_[5] = ty;
    return scratch;
}

const Affine2D& Affine2D::rotationAbout(float px, float py, float degrees)
{
    static Affine2D scratch;
    // The float nearest 1/180, as the stored angles were computed with it.
    const double radians = static_cast<double>(degrees) * 3.141592653589793 * static_cast<double>(0.0055555557f);
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    scratch.m_[0] = c;
    scratch.m_[1] = -s;
    scratch.m_[2] = px + (s * py - c * px);
    scratch.m_[3] = s;
    scratch.m_[4] = c;
    scratch.m_[5] = py - (s * px + c * py);
    return scratch;
}

const Affine2D& Affine2D::scaleAbout(float px, float py, float sx, float sy)
{
    static Affine2D scratch;
    scratch.m_[0] = sx;
    scratch.m_[1] = 0.0f;
    scratch.m_[2] = px - sx * px;
    scratch.m_[3] = 0.0f;
    scratch.m_[4] = sy;
    scratch.m_[5] = py - sy * py;
    return scratch;
}

void Affine2D::decompose(float* sx, float* sy, float* degrees, float* tx, float* ty) const
{
    float ox = 0.0f, oy = 0.0f, ux = 1.0f, uy = 0.0f, vx = 0.0f, vy = 1.0f;
    transformPoint(&ox, &oy);
    transformPoint(&ux, &uy);
    transformPoint(&vx, &vy);
    const float a = ux - ox, c = uy - oy;
    const float b = vx - ox, d = vy - oy;
    *tx = ox;
    *ty = oy;
    *sx = std::sqrt(a * a + c * c);
    *sy = std::sqrt(b * b + d * d);
    float angle = std::acos(d / *sy);
    if (b / *sx > 0.0f)
        angle = -angle;
    *degrees = static_cast<float>(static_cast<double>(angle) * static_cast<double>(57.29578f));
}

const paintcore::ViewTransform& Affine2D::toViewTransform() const
{
    static paintcore::ViewTransform scratch;
    float sx, sy, degrees, tx, ty;
    decompose(&sx, &sy, &degrees, &tx, &ty);
    scratch.scaleX = sx;
    scratch.scaleY = sy;
    scratch.Update();
    scratch.centerX = 0.0f;
    scratch.centerY = 0.0f;
    scratch.rotation = degrees;
    scratch.Update();
    scratch.panX = tx;
    scratch.panY = ty;
    return scratch;
}

}  // namespace tools
