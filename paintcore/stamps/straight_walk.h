#pragma once

// Positions one spacing apart along straight segments between input
// positions. When continuous, the distance left over at a corner is carried
// into the next segment, so positions stay one spacing apart along the
// polyline. Inline: the smoothed walk feeds it several sub-points per sample
// and asks it for every dab, and a call through the interface at each step
// would hand its point over through memory.

#include <cmath>

namespace paintcore {

class StraightWalk {
public:
    explicit StraightWalk(bool continuous) : continuous(continuous) {}

    void Add(float x, float y)
    {
        ++count;
        if (count == 1) {
            lastX = curX = x;
            lastY = curY = y;
            return;
        }
        if (continuous) {
            carry = remaining;
            curX = lastX;
            curY = lastY;
        }
        lastX = x;
        lastY = y;
        const float dx = x - curX, dy = y - curY;
        segLength = std::sqrt(dx * dx + dy * dy);
        if (segLength > 0) {
            invLength = 1.0f / segLength;
            dirX = dx * invLength;
            dirY = dy * invLength;
        } else {
            invLength = segLength = dirX = dirY = 0;
        }
        if (continuous) {
            curX -= carry * dirX;
            curY -= carry * dirY;
            remaining = segLength + carry;
        } else {
            remaining = segLength;
        }
    }

    // The next position one spacing further; `t` may be null.
    bool Next(float spacing, float& x, float& y, float* t)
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
        x = curX;
        y = curY;
        if (t)
            *t = segLength != 0 ? 1.0f - remaining * invLength : 0.0f;
        return true;
    }

    // The end of the current segment; `t` may be null.
    bool NextFinal(float& x, float& y, float* t)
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
        x = curX;
        y = curY;
        return true;
    }

    bool Direction(float& dx, float& dy) const
    {
        if (count < 2 || segLength == 0)
            return false;
        dx = dirX;
        dy = dirY;
        return true;
    }

private:
    int count = 0;
    float lastX = 0, lastY = 0;
    float curX = 0, curY = 0;
    float segLength = 0, invLength = 0;
    float remaining = 0;
    float dirX = 0, dirY = 0;
    float carry = 0;
    bool firstPending = true;
    bool continuous;
};

}  // namespace paintcore
