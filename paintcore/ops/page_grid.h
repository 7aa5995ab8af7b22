#pragma once

namespace paintcore {

// Rounds v down (toward minus infinity) to the page grid of the given step.
inline int FloorToGrid(int v, int step)
{
    if (step == 128)
        return v & -128;
    int q = v / step;
    if (v % step != 0 && v < 0)
        --q;
    return q * step;
}

}  // namespace paintcore
