#pragma once

// Walks a spline by arc length: each pen sample is projected onto the curve
// and dabs are placed one spacing apart along the curve towards it. On a
// closed curve the walk takes the shorter way round.

#include "paintcore/stamps/curve_host.h"
#include "paintcore/stamps/interpolate_2d.h"

namespace paintcore {

class CurveInterpolate2D : public Interpolate2D {
public:
    // Takes over the spline. Without a complete host nothing is ever handed out.
    CurveInterpolate2D(void* spline, const CurveHost& host);
    ~CurveInterpolate2D() override;

    void AddPoint(const StrokePoint& p) override;
    bool NextFinalPoint(StrokePoint& p, float* t) override;
    bool NextPoint(float spacing, StrokePoint& p, float* t) override;
    bool GetDirection(float& dx, float& dy) override;

    double GetTarget() const { return sTo; }
    double GetWalkPosition() const { return sCur; }
    double GetCurveLength() const { return curveLength; }
    bool IsClosed() const { return closed; }

private:
    bool Usable() const { return curve != nullptr; }
    double Projection(const StrokePoint& p);
    bool Evaluate(double s, StrokePoint& p);

    CurveHost host;
    int count = 0;
    double sFrom = 0, sTo = 0, sCur = 0;
    double tCur = 0;
    double curveLength = 0;
    void* curve = nullptr;
    bool started = false;
    bool closed = false;
};

}  // namespace paintcore
