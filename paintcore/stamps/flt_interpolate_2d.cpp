/*
 * Walks straight segments between input positions, handing out dabs one spacing apart. AddPoint
 * sets the direction and the distance left in remaining; NextPoint uses it up step by step, and
 * NextFinalPoint, once the first point is out, goes to the segment's end if any distance is left.
 * Points come out only after two inputs.
 */
#include "paintcore/stamps/flt_interpolate_2d.h"

#include <cmath>

namespace paintcore {

void FltInterpolate2D::AddPoint(const StrokePoint& p)
{
    ++count;
    if (count == 1) {
        lastX = curX = p.x;
        lastY = curY = p.y;
        return;
    }
    if (continuous) {
        carry = remaining;
        curX = lastX;
        curY = lastY;
    }
    lastX = p.x;
    lastY = p.y;
    const float dx = p.x - curX, dy = p.y - curY;
    segLength = std::sqrt(dx * dx + dy * dy);
    if (segLength > 0) {
        invLength = 1.0f / segLength;
        dirX = dx * invLength;
        dirY = dy * invLength;
    } else {
        invLength = segLength = dirX = dirY = 0;
    }
    if (continuous) {
        // Backing up by the unused distance keeps the spacing even round a corner: with 2 left
        // over and a spacing of 4, the first dab falls 2 into the new segment.
        curX -= carry * dirX;
        curY -= carry * dirY;
        remaining = segLength + carry;
    } else {
        remaining = segLength;
    }
}

bool FltInterpolate2D::NextPoint(float spacing, StrokePoint& p, float* t)
{
    if (count < 2)
        return false;
    if (firstPending) {
        firstPending = false;
    } else {
        if (remaining < spacing)
            return false;
        // A shrunken spacing never lands behind the previous input position.
        const float step = carry > spacing ? carry : spacing;
        carry = 0;
        curX += step * dirX;
        curY += step * dirY;
        remaining -= step;
    }
    p.x = curX;
    p.y = curY;
    // t is the share of the segment covered so far: with 3 left of a length of 5 it is 0.4.
    if (t)
        *t = segLength != 0 ? 1.0f - remaining * invLength : 0.0f;
    return true;
}

bool FltInterpolate2D::NextFinalPoint(StrokePoint& p, float* t)
{
    if (count < 2)
        return false;
    if (firstPending) {
        firstPending = false;
        if (t)
            *t = 0;
    } else {
        if (!(remaining > 0))
            return false;
        curX = lastX;
        curY = lastY;
        remaining = 0;
        if (t)
            *t = 1;
    }
    p.x = curX;
    p.y = curY;
    return true;
}

bool FltInterpolate2D::GetDirection(float& dx, float& dy)
{
    if (count < 2 || segLength == 0)
        return false;
    dx = dirX;
    dy = dirY;
    return true;
}

}  // namespace paintcore
