#pragma once
// The screen colour picker as the eyedropper tool sees it: it captures the
// pointer over the whole screen, previews the colour under it as it moves
// and answers the colour of the pixel at the release. The program installs
// the factory of its picker; without one no pick can start.
#include "foundation/maths/color_rgba.h"

#include <functional>
#include <memory>

class ZnScreenColorPicker {
public:
    virtual ~ZnScreenColorPicker() = default;
    // True when at least one screen pixel was read; the colour then holds
    // the last one, alpha 1. x and y are device pixels of the press.
    virtual bool pick(kyColorRGBA& colour, float x, float y) = 0;

    // Set before the pick when the eyedropper is spring-loaded by Alt.
    bool springLoaded = false;
    // The picker's answer: Alt went up during a spring-loaded pick.
    bool altReleased = false;
};

using ZnScreenColorPickerFactory = std::function<std::unique_ptr<ZnScreenColorPicker>()>;
void setScreenColorPickerFactory(ZnScreenColorPickerFactory factory);
// A new picker, or null.
std::unique_ptr<ZnScreenColorPicker> createScreenColorPicker();
