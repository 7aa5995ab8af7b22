#pragma once

// A control point of a spline or piecewise-linear profile.

namespace paintcore {

struct ProfilePoint {
    float x = 0, y = 0;
};

// The most points a spline or linear profile holds.
constexpr int kMaxProfilePoints = 60;

inline bool SameProfilePoints(const ProfilePoint* a, const ProfilePoint* b, int count)
{
    for (int i = 0; i < count; ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

}  // namespace paintcore
