#pragma once

// The polygon fill samples every quarter pixel; a vertex exactly on such a
// line is counted by both of its edges. Callers move such coordinates by
// 1/255 before they hand a polygon over.

#include <cmath>

namespace paintcore {

inline float KeepOffSamplingLines(float v)
{
    const float fraction = std::fabs(v - std::trunc(v));
    if (fraction == 0.0f || fraction == 0.25f || fraction == 0.5f || fraction == 0.75f)
        v += 0.0039215689f;
    return v;
}

}  // namespace paintcore
