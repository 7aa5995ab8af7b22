#pragma once

// Walks a stroke's input positions and hands out positions one spacing apart
// along them, with the fraction of the current segment reached.

#include "paintcore/ops/resource.h"

namespace paintcore {

struct StrokePoint {
    float x = 0.0f, y = 0.0f;
};

class Interpolate2D : public Resource {
public:
    virtual void AddPoint(const StrokePoint& p) = 0;
    // The end of the current segment; `t` may be null.
    virtual bool NextFinalPoint(StrokePoint& p, float* t) = 0;
    // The next position one spacing further; `t` may be null.
    virtual bool NextPoint(float spacing, StrokePoint& p, float* t) = 0;
    // Unit direction of travel.
    virtual bool GetDirection(float& dx, float& dy) = 0;
    // No input follows: a walk that trails its input goes on to the last
    // input position. The walks that follow their input directly already
    // end there.
    virtual void Finish() {}
};

}  // namespace paintcore
