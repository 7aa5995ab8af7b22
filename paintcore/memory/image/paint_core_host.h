#pragma once

// What the paint core asks of the application that hosts it. The application
// installs its own implementation at start-up; until then the defaults answer.

#include "foundation/maths/color_rgba.h"

class PaintCoreHostCallbacks {
public:
    virtual ~PaintCoreHostCallbacks() = default;
    // A debug code that switches diagnostic behaviour; 0 means none.
    virtual int debugSwitch() { return 0; }

    // The installed callbacks (a default instance when none was installed).
    static PaintCoreHostCallbacks& current();
    // Installs `callbacks` (not owned); null restores the default.
    static void install(PaintCoreHostCallbacks* callbacks);
};

// The paint manager's view of the layer stacks, as far as the image classes
// need it; implemented by the paint-core facade.
class PaintManager {
public:
    virtual ~PaintManager() = default;
    // Background colour of a layer stack (-2: the current one); null when there
    // is no such stack.
    virtual const kyColorRGBA* GetBackgroundColor(int stackIndex) = 0;

    // The installed manager, or null.
    static PaintManager* current();
    static void install(PaintManager* manager);
};
