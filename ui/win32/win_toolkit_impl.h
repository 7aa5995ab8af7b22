#pragma once
// The Win32 side that every native toolkit object adds to its ToolkitImpl.

#include "platform/w32/core/types.h"

namespace kyUI {

class WinToolkitImpl {
public:
    virtual ~WinToolkitImpl() = default;
    virtual w32::HWND windowHandle() = 0;
    virtual w32::HWND nativeControlsParent() { return nullptr; }
};

}  // namespace kyUI
