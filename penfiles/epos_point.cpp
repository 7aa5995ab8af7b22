/*
 * Treats a pen sample as a vector from the origin in the x/y plane; z, pressure, tilt and
 * timestamp take no part in the geometry. rotate() goes through length() and angle() in float
 * precision, whereas rotateAndTranslate() applies a rotation matrix to the stored doubles and then
 * shifts. Both change the point in place.
 */
#include "penfiles/epos_point.h"

#include <cmath>

namespace Epos {

Point::Point() : Point(0.0, 0.0, 0.0, 0, 0, 0, 0) {}

Point::Point(double x, double y, double z, unsigned int pressure, int tiltX, int tiltY, unsigned long timestamp)
    : x(x), y(y), z(z), pressure(pressure), tiltX(tiltX), tiltY(tiltY), timestamp(timestamp)
{}

Point& Point::operator=(const Point& other)
{
    x = other.x;
    y = other.y;
    z = other.z;
    pressure = other.pressure;
    tiltX = other.tiltX;
    tiltY = other.tiltY;
    timestamp = other.timestamp;
    return *this;
}

bool Point::operator==(const Point& other) const { return x == other.x && y == other.y && z == other.z; }

float Point::length() const
{
    float fx = static_cast<float>(x.get());
    float fy = static_cast<float>(y.get());
    return std::sqrt(fx * fx + fy * fy);
}

float Point::angle() const
{
    float fx = static_cast<float>(x.get());
    float fy = static_cast<float>(y.get());
    if (fx == 0.0f)
        return fy >= 0.0f ? 1.570795f : 4.712385f;
    if (fy == 0.0f)
        return fx > 0.0f ? 0.0f : 3.14159f;
    // atan covers only the right half-plane, so a negative x needs half a turn more: (-1, 1) gives
    // about -3.927, the same direction as 2.356.
    float a = std::atan(fy / fx);
    return fx < 0.0f ? a - 3.14159f : a;
}

void Point::rotate(float delta)
{
    float r = length();
    if (delta == 0.0f || r == 0.0f)
        return;
    float a = angle() + delta;
    x.set(static_cast<float>(std::cos(a)) * r);
    y.set(static_cast<float>(std::sin(a)) * r);
}

void Point::translate(double dx, double dy)
{
    x.set(x.get() + dx);
    y.set(y.get() + dy);
}

void Point::rotateAndTranslate(float angle, float dx, float dy)
{
    float c = static_cast<float>(std::cos(angle));
    float s = static_cast<float>(std::sin(angle));
    // Both lines below need the old x, which the first one overwrites.
    double oldX = x.get();
    double oldY = y.get();
    x.set(c * oldX - s * oldY + dx);
    y.set(s * oldX + c * oldY + dy);
}

}  // namespace Epos
