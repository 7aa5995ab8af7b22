#pragma once

// Colours that the layer records build from 8-bit channel values.

#include "foundation/maths/color_rgba.h"

namespace paintcore {

inline kyColorRGBA ColorFromBytes(int r, int g, int b, int a)
{
    return kyColorRGBA(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
}

}  // namespace paintcore
