#pragma once

#include "paintcore/ops/round_half_away.h"

namespace paintcore {

// Scales a span given by origin and extent from one resolution to another.
// Both ends are rounded, not the extent, so that neighbouring spans still meet.
inline void ScaleSpan(float scale, int& origin, int& extent)
{
    if (scale == 1.0f)
        return;
    const int start = RoundHalfAway(scale * static_cast<float>(origin));
    extent = RoundHalfAway(scale * static_cast<float>(origin + extent)) - start;
    origin = start;
}

}  // namespace paintcore
