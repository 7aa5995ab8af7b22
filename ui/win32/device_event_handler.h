#pragma once
// What the pen input receivers call when they serve a toolkit window instead
// of a program window: the window to collect on, the pen events, and whether
// tablet input is wanted and the Wintab path is on. The pen operations do
// nothing unless a window overrides them.

#include "platform/w32/core/types.h"

class ZnPenEvent;

class ZnDeviceEventHandler {
public:
    virtual ~ZnDeviceEventHandler() = default;
    virtual w32::HWND windowHandle() = 0;
    virtual void onPenDown(const ZnPenEvent&) {}
    virtual void onPenDrag(const ZnPenEvent&) {}
    virtual void onPenUp(const ZnPenEvent&) {}
    virtual void onEraserSide() {}
    virtual void onTipSide() {}
    virtual bool acceptsTabletInput() { return false; }
    virtual bool isWintabOpen() { return false; }
};
