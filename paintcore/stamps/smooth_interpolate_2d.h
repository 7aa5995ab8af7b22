#pragma once

// Smooths the input positions per axis into N sub-points each and walks
// between the sub-points with a straight-segment interpolator. The smoothed
// path trails the input; once the input is finished, the walk goes on from
// the last sub-point straight to the last input position.

#include "paintcore/stamps/interpolate_2d.h"
#include "paintcore/stamps/path_smoother.h"
#include "paintcore/stamps/straight_walk.h"

#include <vector>

namespace paintcore {

class SmoothInterpolate2D : public Interpolate2D {
public:
    SmoothInterpolate2D(float gain, float damping, int subPoints);

    void AddPoint(const StrokePoint& p) override;
    bool NextFinalPoint(StrokePoint& p, float* t) override;
    bool NextPoint(float spacing, StrokePoint& p, float* t) override;
    bool GetDirection(float& dx, float& dy) override { return inner.Direction(dx, dy); }
    void Finish() override { finishing = true; }

private:
    // Feeds sub-points to the inner walk until `ask` gives a position.
    template <typename Ask>
    bool Walk(Ask ask, float* t);

    AxisSmoother smoothX, smoothY;
    int subCount;
    std::vector<float> bufX, bufY;
    int readIndex = 0;
    int produced = 0;
    float invCount = 0;
    StrokePoint lastInput;
    bool finishing = false;
    bool tailAdded = false;
    StraightWalk inner{true};
};

}  // namespace paintcore
