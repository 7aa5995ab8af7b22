#pragma once
// What the Marlo library window asks of the program around it: making a
// picked colour the paint colour (as the program's colour-change action of
// the given owner, which calls every colour view back), choosing the tool
// of the current brush, and showing or hiding the window through the
// program's editor toggle. The program installs its implementation with
// ZnMarloLibraryController::setHost; without one a pick changes only the
// library.
#include "foundation/maths/color_rgba.h"

class ZnMarloLibraryHost {
public:
    virtual ~ZnMarloLibraryHost() = default;
    virtual void submitColorChange(const kyColorRGBA& color, const void* owner) = 0;
    // Flood fill for a flood-fill brush, flood fill all for its kin, else the
    // brush tool.
    virtual void selectToolForCurrentBrush() = 0;
    virtual void toggleLibraryWindow() = 0;
};
