#include "canvas/pen_input/pen_input_services.h"

namespace {
ZnPenInputServices& installed()
{
    static ZnPenInputServices services;
    return services;
}
}  // namespace

const ZnPenInputServices& penInputServices() { return installed(); }
void installPenInputServices(const ZnPenInputServices& services) { installed() = services; }

float penPressureMultiplier() { return installed().pressureMultiplier ? installed().pressureMultiplier() : 1.0f; }

bool penPointerType(w32::UINT32 pointerId, w32::POINTER_INPUT_TYPE* type)
{
    return installed().getPointerType && installed().getPointerType(pointerId, type);
}

bool penPointerPenInfo(w32::UINT32 pointerId, w32::POINTER_PEN_INFO* info)
{
    return installed().getPointerPenInfo && installed().getPointerPenInfo(pointerId, info);
}

bool penPointerTouchInfo(w32::UINT32 pointerId, w32::POINTER_TOUCH_INFO* info)
{
    return installed().getPointerTouchInfo && installed().getPointerTouchInfo(pointerId, info);
}

bool penPointerFrameHistory(w32::UINT32 pointerId, w32::UINT32* entries, w32::UINT32* pointers,
                            w32::POINTER_PEN_INFO* info)
{
    return installed().getPointerFramePenInfoHistory &&
           installed().getPointerFramePenInfoHistory(pointerId, entries, pointers, info);
}

void penPointerSkipFrame(w32::UINT32 pointerId)
{
    if (installed().skipPointerFrameMessages)
        installed().skipPointerFrameMessages(pointerId);
}

float penDpiScaleX() { return installed().dpiScaleX ? installed().dpiScaleX() : 1.0f; }
float penDpiScaleY() { return installed().dpiScaleY ? installed().dpiScaleY() : 1.0f; }
