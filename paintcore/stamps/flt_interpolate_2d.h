#pragma once

// Straight segments between input positions. When continuous, the distance
// left over at a corner is carried into the next segment, so positions stay
// one spacing apart along the polyline.

#include "paintcore/stamps/interpolate_2d.h"

namespace paintcore {

class FltInterpolate2D : public Interpolate2D {
public:
    explicit FltInterpolate2D(bool continuous) : continuous(continuous) {}

    void AddPoint(const StrokePoint& p) override;
    bool NextFinalPoint(StrokePoint& p, float* t) override;
    bool NextPoint(float spacing, StrokePoint& p, float* t) override;
    bool GetDirection(float& dx, float& dy) override;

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
