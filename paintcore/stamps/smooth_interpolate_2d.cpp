/*
 * Turns each input point into smoothed sub-points and feeds them one at a time to the inner walk,
 * until it yields a position. A false result asks for the next AddPoint, which restarts the
 * buffers, so positions should be drawn until then.
 */
#include "paintcore/stamps/smooth_interpolate_2d.h"

#include <cstddef>

namespace paintcore {

SmoothInterpolate2D::SmoothInterpolate2D(float gain, float damping, int subPoints)
    : subCount(subPoints),
      bufX(static_cast<size_t>(subPoints > 0 ? subPoints : 0)),
      bufY(bufX.size())
{
    smoothX.Init(gain, damping);
    smoothY.Init(gain, damping);
}

void SmoothInterpolate2D::AddPoint(const StrokePoint& p)
{
    if (subCount != produced) {
        produced = subCount;
        if (subCount > 0)
            invCount = 1.0f / static_cast<float>(subCount);
    }
    smoothX.Smooth(p.x, produced, bufX.data());
    smoothY.Smooth(p.y, produced, bufY.data());
    readIndex = subCount - produced;
    lastInput = p;
}

template <typename Ask>
bool SmoothInterpolate2D::Walk(Ask ask, float* t)
{
    bool found = ask();
    while (!found && readIndex < produced) {
        inner.Add(bufX[readIndex], bufY[readIndex]);
        ++readIndex;
        found = ask();
    }
    // The last input is added once, after the remaining sub-points are used up.
    if (!found && finishing && !tailAdded) {
        inner.Add(lastInput.x, lastInput.y);
        tailAdded = true;
        found = ask();
    }
    if (!found)
        return false;
    if (tailAdded) {
        // The way to the last input belongs to the end of the last sample.
        if (t)
            *t = 1;
        return true;
    }
    // Converts a segment's t to the whole sample's: with 4 sub-points, 3 read and t = 0.5, it is
    // (2 + 0.5) / 4 = 0.625. Before the first is read it would be negative, hence the limit.
    if (t) {
        *t = (static_cast<float>(readIndex - 1) + *t) * invCount;
        if (*t < 0)
            *t = 0;
    }
    return true;
}

bool SmoothInterpolate2D::NextPoint(float spacing, StrokePoint& p, float* t)
{
    return Walk([&] { return inner.Next(spacing, p.x, p.y, t); }, t);
}

bool SmoothInterpolate2D::NextFinalPoint(StrokePoint& p, float* t)
{
    return Walk([&] { return inner.NextFinal(p.x, p.y, t); }, t);
}

}  // namespace paintcore
