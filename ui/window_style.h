#pragma once
// How a window's native side should look and follow the main window.

#include "foundation/core/reference_count.h"

namespace kyUI {

class WindowStyle : public ky::ReferenceCount {
public:
    // Top-left, bottom-left, top-right, bottom-right, in platform orientation.
    int cornerRadii[4] = {0, 0, 0, 0};
    float opacity = 1.0f;
    bool followsMainWindow = false;
};

}  // namespace kyUI
