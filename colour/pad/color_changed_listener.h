#pragma once
// Told of a colour being dragged (repeatedly) and of the final colour (once).
#include "foundation/maths/color_rgba.h"

class IColorChangedListener {
public:
    virtual ~IColorChangedListener() = default;
    virtual void colorChanging(const kyColorRGBA& colour) = 0;
    virtual void colorChanged(const kyColorRGBA& colour) = 0;
};
