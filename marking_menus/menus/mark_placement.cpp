/*
 * Converts between ring positions, polar coordinates and menu points, with angles in the same
 * range as atan2 so that they can be compared with pointer directions.
 */
#include "marking_menus/menus/mark_placement.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

float kyMarkPlacement::angleOfPosition(int position)
{
    if (position == kListRow)
        position = 12;
    if (position < 0 || position > 15)
        return 0;
    // A sixteenth of a turn per position. Position 12 gives 3 pi / 2, which wraps to -pi / 2;
    // position 8 stays at pi.
    float angle = float(position) * 2 * kPi * 0.0625f;
    if (angle > kPi)
        angle -= 2 * kPi;
    return angle;
}

kyMarkPlacement::kyMarkPlacement(int position, float radius)
    : angle(angleOfPosition(position)), radius(radius), position(position)
{}

kyMarkPlacement kyMarkPlacement::fromPoint(float x, float y)
{
    kyMarkPlacement placement;
    placement.setPolar(std::atan2(y, x), std::sqrt(x * x + y * y));
    return placement;
}

void kyMarkPlacement::setPosition(int newPosition, float newRadius)
{
    if (newPosition >= 0 && newPosition <= 15) {
        angle = angleOfPosition(newPosition);
        position = newPosition;
    }
    radius = newRadius;
}

void kyMarkPlacement::setPolar(float newAngle, float newRadius)
{
    angle = newAngle;
    radius = newRadius;
    position = kFree;
}

void kyMarkPlacement::point(float& x, float& y) const
{
    x = radius * std::cos(angle);
    y = radius * std::sin(angle);
}

bool kyMarkPlacement::isCardinal() const { return position == 0 || position == 4 || position == 8 || position == 12; }

bool kyMarkPlacement::operator==(const kyMarkPlacement& other) const
{
    // The comparison is exact and includes the position, so a free placement never equals a ring
    // placement at the same point.
    return angle == other.angle && radius == other.radius && position == other.position;
}
