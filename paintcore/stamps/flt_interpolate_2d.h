/*
 * Adapts StraightWalk to the Interpolate2D interface; the walk holds all the state, so one object
 * serves one stroke at a time.
 */
#pragma once

// Straight segments between input positions, as a stroke's walk.

#include "paintcore/stamps/interpolate_2d.h"
#include "paintcore/stamps/straight_walk.h"

namespace paintcore {

class FltInterpolate2D : public Interpolate2D {
public:
    explicit FltInterpolate2D(bool continuous) : walk(continuous) {}

    // Only x and y of the sample are handed to the walk.
    void AddPoint(const StrokePoint& p) override { walk.Add(p.x, p.y); }
    bool NextFinalPoint(StrokePoint& p, float* t) override { return walk.NextFinal(p.x, p.y, t); }
    bool NextPoint(float spacing, StrokePoint& p, float* t) override { return walk.Next(spacing, p.x, p.y, t); }
    bool GetDirection(float& dx, float& dy) override { return walk.Direction(dx, dy); }

private:
    StraightWalk walk;
};

}  // namespace paintcore
